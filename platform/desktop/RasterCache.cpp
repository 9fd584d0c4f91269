#include "platform/desktop/RasterCache.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <cstring>
#include <librsvg/rsvg.h>
#include <lz4.h>
#include <lz4hc.h>
#include <malloc.h>
#include <sys/mman.h>
#include <unistd.h>

namespace fd {

namespace {

// Pixels in pages of their own: a dropped raster gives its memory back to the system at once,
// where the allocator would keep freed screen-sized blocks and the resident size would only
// grow from level to level.
struct Pages {
    void* at;
    size_t size;
};
const cairo_user_data_key_t PAGES_KEY{};

void unmapPages(void* p) {
    auto* pages = static_cast<Pages*>(p);
    munmap(pages->at, pages->size);
    delete pages;
}

// Populated at once: a raster is written whole straight away, and one call costs less than a
// fault per page.
cairo_surface_t* newSurface(int w, int h) {
    int stride = cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w);
    size_t size = size_t(stride) * size_t(h);
    void* at = stride > 0 && size ? mmap(nullptr, size, PROT_READ | PROT_WRITE,
                                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_POPULATE, -1, 0)
                                  : MAP_FAILED;
    if (at == MAP_FAILED) return nullptr;
    cairo_surface_t* s = cairo_image_surface_create_for_data(static_cast<unsigned char*>(at),
                                                             CAIRO_FORMAT_ARGB32, w, h, stride);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS ||
        cairo_surface_set_user_data(s, &PAGES_KEY, new Pages{at, size}, unmapPages) != CAIRO_STATUS_SUCCESS) {
        cairo_surface_destroy(s);
        munmap(at, size);
        return nullptr;
    }
    return s;
}

// A picture file drawn into pw x ph pixels for a box of boxW x boxH design units: fitted into
// the design box, then stretched to the pixels (exact fit stretches art like everything else).
// Null with `error` set when it cannot be drawn. Needs nothing shared, so any thread may call it
// with handles of its own.
cairo_surface_t* rasteriseInto(RsvgHandle* svg, cairo_surface_t* png, int pw, int ph, double boxW,
                               double boxH, std::string& error) {
    cairo_surface_t* out = newSurface(pw, ph);
    if (!out) {
        error = "no memory for it at " + std::to_string(pw) + "x" + std::to_string(ph);
        return nullptr;
    }
    cairo_t* c = cairo_create(out);
    if (svg) {
        cairo_scale(c, pw / boxW, ph / boxH);
        RsvgRectangle vp{0, 0, boxW, boxH};
        GError* err = nullptr;
        if (!rsvg_handle_render_document(svg, c, &vp, &err)) {
            error = std::string("cannot be drawn: ") + (err ? err->message : "unknown error");
            if (err) g_error_free(err);
        }
    } else {
        int sw = cairo_image_surface_get_width(png), sh = cairo_image_surface_get_height(png);
        cairo_scale(c, double(pw) / sw, double(ph) / sh);
        cairo_set_source_surface(c, png, 0, 0);
        cairo_pattern_set_filter(cairo_get_source(c), CAIRO_FILTER_GOOD);
        cairo_pattern_set_extend(cairo_get_source(c), CAIRO_EXTEND_PAD);
        cairo_paint(c);
    }
    cairo_destroy(c);
    cairo_surface_flush(out);
    return out;
}

bool isSvg(const std::string& path) {
    return path.size() > 4 && path.compare(path.size() - 4, 4, ".svg") == 0;
}

size_t surfaceBytes(cairo_surface_t* s) {
    return size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s));
}

} // namespace

// --- packing

class RasterCache::Blob {
  public:
    Blob(int w, int h, int stride) : w_(w), h_(h), stride_(stride) {}
    ~Blob() {
        if (at_) munmap(at_, mapped_);
    }
    Blob(const Blob&) = delete;
    Blob& operator=(const Blob&) = delete;

    // Compresses `raw`; false when there is no memory for it.
    bool fill(const unsigned char* raw, size_t n) {
        if (n > size_t(LZ4_MAX_INPUT_SIZE)) return false;
        raw_ = n;
        size_t bound = size_t(LZ4_compressBound(int(n)));
        // Reserved at the worst case, then cut to what was used: pages never written are
        // never resident.
        void* at = mmap(nullptr, bound, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (at == MAP_FAILED) return false;
        // The high-compression mode: a quarter smaller than the fast one on painted art, as
        // quick to restore, and its cost falls on the worker.
        int got = LZ4_compress_HC(reinterpret_cast<const char*>(raw), static_cast<char*>(at), int(n),
                                  int(bound), PACK_LEVEL);
        if (got <= 0) {
            munmap(at, bound);
            return false;
        }
        size_ = size_t(got);
        if (size_ < SMALL) {
            // Small ones on the heap: a page each would be most of their size.
            small_.assign(static_cast<char*>(at), static_cast<char*>(at) + size_);
            munmap(at, bound);
            return true;
        }
        size_t page = size_t(sysconf(_SC_PAGESIZE));
        size_t keep = (size_ + page - 1) / page * page;
        if (keep < bound) munmap(static_cast<char*>(at) + keep, bound - keep);
        at_ = at;
        mapped_ = keep;
        return true;
    }
    // Restores the pixels into `raw` of rawBytes(); false when they do not come back whole.
    bool restore(unsigned char* raw) const {
        const char* from = at_ ? static_cast<const char*>(at_) : small_.data();
        return LZ4_decompress_safe(from, reinterpret_cast<char*>(raw), int(size_), int(raw_)) == int(raw_);
    }
    size_t bytes() const { return at_ ? mapped_ : small_.size(); }
    size_t rawBytes() const { return raw_; }
    int width() const { return w_; }
    int height() const { return h_; }
    int stride() const { return stride_; }

  private:
    static constexpr size_t SMALL = 64 * 1024;
    static constexpr int PACK_LEVEL = 6;
    int w_, h_, stride_;
    std::vector<char> small_;
    void* at_ = nullptr;
    size_t mapped_ = 0, size_ = 0, raw_ = 0;
};

std::shared_ptr<const RasterCache::Blob> RasterCache::pack(cairo_surface_t* s) {
    cairo_surface_flush(s);
    int w = cairo_image_surface_get_width(s), h = cairo_image_surface_get_height(s),
        stride = cairo_image_surface_get_stride(s);
    auto blob = std::make_shared<Blob>(w, h, stride);
    if (!blob->fill(cairo_image_surface_get_data(s), size_t(stride) * size_t(h))) return nullptr;
    return blob;
}

cairo_surface_t* RasterCache::unpack(const Blob& b) {
    cairo_surface_t* s = newSurface(b.width(), b.height());
    if (!s) return nullptr;
    if (cairo_image_surface_get_stride(s) != b.stride() || !b.restore(cairo_image_surface_get_data(s))) {
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_mark_dirty(s);
    return s;
}

// --- budgets

RasterCache::Budgets RasterCache::budgetsFor(int w, int h) {
    // Screens' worth of pixels, so that memory follows the screen; the floor keeps a small
    // window's level playable ahead, the cap keeps a dense phone screen from multiplying it.
    size_t screen = size_t(std::max(w, 1)) * size_t(std::max(h, 1)) * 4;
    return {std::clamp(screen * READY_SCREENS, READY_FLOOR, READY_CAP),
            std::clamp(screen * PACKED_SCREENS, PACKED_FLOOR, PACKED_CAP)};
}

RasterCache::RasterCache() { setBudgets(budgetsFor(1280, 768)); }

RasterCache::~RasterCache() {
    stopWorker();
    clear();
}

void RasterCache::setScreen(int w, int h) { setBudgets(budgetsFor(w, h)); }

RasterCache::Key RasterCache::keyOf(const std::string& path, int pw, int ph, double boxW, double boxH) {
    return Key{path, pw, ph, std::lround(boxW * 16), std::lround(boxH * 16)};
}

// --- the worker

void RasterCache::workerLoop() {
    std::unique_lock<std::mutex> lk(mu_);
    while (true) {
        wake_.wait(lk, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = std::move(queue_.front());
        queue_.pop_front();
        working_.insert(job.key);
        lk.unlock();
        Done done{nullptr, nullptr, job.asked, job.rank, false};
        if (job.work == Work::Pack) {
            done.blob = pack(job.surface);
            cairo_surface_destroy(job.surface);
        } else if (job.work == Work::Unpack) {
            done.surface = unpack(*job.blob);
            done.blob = std::move(job.blob);
        } else {
            // Its own copy of the picture: the main thread's parsed ones are not shared.
            const std::string& path = std::get<0>(job.key);
            RsvgHandle* svg = nullptr;
            cairo_surface_t* png = nullptr;
            if (isSvg(path))
                svg = rsvg_handle_new_from_file(path.c_str(), nullptr);
            else
                png = cairo_image_surface_create_from_png(path.c_str());
            cairo_surface_t* out = nullptr;
            std::string error;
            if (svg || (png && cairo_surface_status(png) == CAIRO_STATUS_SUCCESS))
                out = rasteriseInto(svg, png, std::get<1>(job.key), std::get<2>(job.key), job.boxW, job.boxH,
                                    error);
            if (svg) g_object_unref(svg);
            if (png) cairo_surface_destroy(png);
            if (out && !error.empty()) {
                cairo_surface_destroy(out); // drawn on the main thread, which reports why
                out = nullptr;
            }
            if (out) {
                done.drawn = true;
                done.blob = pack(out);
                if (job.ready || !done.blob)
                    done.surface = out;
                else
                    cairo_surface_destroy(out);
            }
        }
        lk.lock();
        working_.erase(job.key);
        if (done.surface || done.blob) ready_.emplace_back(job.key, std::move(done));
        finished_.notify_all();
        if (job.work == Work::Draw) {
            // A parsed picture leaves megabytes of freed blocks in the allocator's pools:
            // they go back to the system before the next one.
            lk.unlock();
            malloc_trim(0);
            lk.lock();
        }
    }
}

void RasterCache::start(Job job) {
    std::lock_guard<std::mutex> lk(mu_);
    // A raster waiting to be packed holds its full size: it goes before everything else.
    if (job.work == Work::Pack)
        queue_.push_front(std::move(job));
    else
        queue_.push_back(std::move(job));
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    wake_.notify_one();
}

void RasterCache::adopt(const Key* need) {
    std::vector<Job> takenBack;
    {
        std::unique_lock<std::mutex> lk(mu_);
        if (need) {
            for (auto it = queue_.begin(); it != queue_.end();)
                if (it->key == *need) {
                    takenBack.push_back(std::move(*it));
                    it = queue_.erase(it);
                } else {
                    ++it;
                }
            finished_.wait(lk, [&] { return !working_.count(*need); });
        }
        for (auto& [key, done] : ready_) {
            if (done.blob && !packed_.count(key)) {
                packed_[key] = Packed{done.blob, done.asked, done.rank};
                packedBytes_ += done.blob->bytes();
                double ratio =
                    double(done.blob->bytes()) / double(std::max<size_t>(1, done.blob->rawBytes()));
                packRatio_ = packRatio_ * 0.9 + ratio * 0.1;
            }
            if (done.surface) {
                if (rasters_.count(key)) {
                    cairo_surface_destroy(done.surface);
                } else {
                    size_t b = surfaceBytes(done.surface);
                    rasters_[key] = Raster{done.surface, b, done.asked, done.rank};
                    bytes_ += b;
                }
            }
            if (done.drawn) ++prefetched_;
        }
        ready_.clear();
    }
    // Not while a frame draws: what it has yet to draw would go.
    if (!need) trim(budget_, packedBudget_, true);
    // A raster on its way to be packed is wanted again: it stays as it is.
    for (Job& j : takenBack)
        if (j.work == Work::Pack) {
            if (rasters_.count(j.key)) {
                cairo_surface_destroy(j.surface);
                continue;
            }
            size_t b = surfaceBytes(j.surface);
            rasters_[j.key] = Raster{j.surface, b, j.asked, j.rank};
            bytes_ += b;
        }
}

bool RasterCache::prefetching() {
    std::lock_guard<std::mutex> lk(mu_);
    return !queue_.empty() || !working_.empty() || !ready_.empty();
}

void RasterCache::waitForPrefetch() {
    {
        std::unique_lock<std::mutex> lk(mu_);
        finished_.wait(lk, [this] { return queue_.empty() && working_.empty(); });
    }
    adopt();
}

void RasterCache::stopWorker() {
    {
        std::lock_guard<std::mutex> lk(mu_);
        stopping_ = true;
        for (Job& j : queue_)
            if (j.surface) cairo_surface_destroy(j.surface);
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& [k, done] : ready_)
        if (done.surface) cairo_surface_destroy(done.surface);
    ready_.clear();
}

// --- the main thread

void RasterCache::clear() {
    for (auto& [k, r] : rasters_)
        cairo_surface_destroy(r.surface);
    rasters_.clear();
    packed_.clear();
    for (auto& [k, s] : sources_) {
        if (s.svg) g_object_unref(s.svg);
        if (s.png) cairo_surface_destroy(s.png);
    }
    sources_.clear();
    bytes_ = packedBytes_ = 0;
}

RasterCache::Source& RasterCache::source(const std::string& path) {
    auto it = sources_.find(path);
    if (it != sources_.end()) return it->second;
    Source s;
    if (isSvg(path)) {
        GError* err = nullptr;
        s.svg = rsvg_handle_new_from_file(path.c_str(), &err);
        if (!s.svg) {
            files_.reportOnce(path, "picture " + path +
                                        " cannot be read: " + (err ? err->message : "unknown error"));
            if (err) g_error_free(err);
            s.failed = true;
        }
    } else {
        s.png = cairo_image_surface_create_from_png(path.c_str());
        if (cairo_surface_status(s.png) != CAIRO_STATUS_SUCCESS) {
            files_.reportOnce(path, "picture " + path + " cannot be read: " +
                                        cairo_status_to_string(cairo_surface_status(s.png)));
            cairo_surface_destroy(s.png);
            s.png = nullptr;
            s.failed = true;
        }
    }
    return sources_.emplace(path, s).first->second;
}

void RasterCache::keep(const Key& key) {
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        it->second.lastUse = serial_;
        it->second.rank = 0;
    }
    if (auto it = packed_.find(key); it != packed_.end()) {
        it->second.lastUse = serial_;
        it->second.rank = 0;
    }
}

cairo_surface_t* RasterCache::raster(const std::string& path, int pw, int ph, double boxW, double boxH) {
    Key key = keyOf(path, pw, ph, boxW, boxH);
    auto hit = [&]() -> cairo_surface_t* {
        auto it = rasters_.find(key);
        if (it == rasters_.end()) return nullptr;
        it->second.lastUse = serial_;
        it->second.rank = 0;
        return it->second.surface;
    };
    if (auto* s = hit()) return s;
    if (worker_.joinable()) {
        adopt(&key);
        if (auto* s = hit()) return s;
    }
    auto add = [&](cairo_surface_t* s) {
        size_t b = surfaceBytes(s);
        rasters_[key] = Raster{s, b, serial_};
        bytes_ += b;
        return s;
    };
    if (auto it = packed_.find(key); it != packed_.end()) {
        it->second.lastUse = serial_;
        it->second.rank = 0;
        if (cairo_surface_t* s = unpack(*it->second.blob)) {
            ++unpacked_;
            return add(s);
        }
    }
    Source& src = source(path);
    if (src.failed) return nullptr;
    std::string error;
    cairo_surface_t* out = rasteriseInto(src.svg, src.png, pw, ph, boxW, boxH, error);
    if (!error.empty()) files_.reportOnce(path + "#render", "picture " + path + " " + error);
    if (!out) return nullptr;
    ++rasterisations_;
    return add(out);
}

void RasterCache::prefetch(const std::vector<Ask>& asks, size_t budget) {
    // Whatever the worker finished since the last frame is taken in first.
    if (working()) adopt();
    // What the screen holds now stays ready beside the nearest pictures.
    size_t onScreen = 0;
    for (auto& [k, r] : rasters_)
        if (r.lastUse == serial_ && r.rank == 0) onScreen += r.bytes;
    const size_t nearLimit = std::min(budget_ / 2, budget_ > onScreen ? budget_ - onScreen : 0);
    // Far pictures stop where the packed tier would push out this request's own nearer ones.
    const double farLimit = double(packedBudget_) / 4 * 3;
    std::set<Key> asked;
    size_t near = 0, planned = 0, incomingReady = 0;
    double incomingPacked = 0;
    double far = 0;
    uint32_t rank = 0;
    for (const Ask& a : asks) {
        if (!asked.insert(a.key).second) continue;
        size_t size = size_t(std::get<1>(a.key)) * size_t(std::get<2>(a.key)) * 4;
        bool isNear = near + size <= nearLimit;
        if (isNear) {
            near += size;
        } else {
            near = nearLimit; // nearness ends at the first picture that does not fit
            auto p = packed_.find(a.key);
            far += p != packed_.end() ? double(p->second.blob->bytes()) : double(size) * packRatio_;
            if (far > farLimit) break;
        }
        ++rank;
        if (auto it = rasters_.find(a.key); it != rasters_.end()) {
            if (it->second.lastUse < serial_ || it->second.rank) it->second.rank = rank;
            it->second.lastUse = serial_;
            if (auto p = packed_.find(a.key); p != packed_.end()) p->second.lastUse = serial_;
            continue;
        }
        if (auto it = packed_.find(a.key); it != packed_.end()) {
            it->second.lastUse = serial_;
            it->second.rank = rank;
            if (isNear) {
                bool queued = false;
                {
                    std::lock_guard<std::mutex> lk(mu_);
                    for (auto& j : queue_)
                        queued = queued || j.key == a.key;
                    queued = queued || working_.count(a.key);
                }
                if (!queued) {
                    start(Job{Work::Unpack, a.key, 0, 0, serial_, rank, true, nullptr, it->second.blob});
                    incomingReady += size;
                }
            }
            continue;
        }
        {
            // Already on its way: it keeps its place by this request.
            std::lock_guard<std::mutex> lk(mu_);
            bool found = false;
            for (auto& [k, d] : ready_)
                if (k == a.key) {
                    d.asked = serial_;
                    d.rank = rank;
                    found = true;
                }
            for (auto& j : queue_)
                if (j.key == a.key) {
                    j.asked = serial_;
                    j.rank = rank;
                    j.ready = j.ready || isNear;
                    found = true;
                }
            if (found || working_.count(a.key)) continue;
        }
        if (planned + size > budget) break;
        planned += size;
        start(Job{Work::Draw, a.key, a.boxW, a.boxH, serial_, rank, isNear, nullptr, nullptr});
        if (isNear) incomingReady += size;
        incomingPacked += double(size) * packRatio_;
    }
    // Room for what is on its way, made now: older pictures go before the worker's results
    // arrive, so the tiers stay within their budgets while a still screen takes them in.
    trim(budget_ > incomingReady ? budget_ - incomingReady : 0,
         double(packedBudget_) > incomingPacked ? packedBudget_ - size_t(incomingPacked) : 0, false);
}

void RasterCache::evict() {
    // Parsed pictures serve one frame's sizes of a file; the worker parses its own.
    for (auto& [k, s] : sources_) {
        if (s.svg) g_object_unref(s.svg);
        if (s.png) cairo_surface_destroy(s.png);
    }
    sources_.clear();
    trim(budget_, packedBudget_, true);
}

void RasterCache::trim(size_t readyLimit, size_t packedLimit, bool evenAsked) {
    // Least recently drawn or asked for goes first; of one look-ahead, the farthest.
    auto before = [](uint64_t aUse, uint32_t aRank, uint64_t bUse, uint32_t bRank) {
        return aUse != bUse ? aUse < bUse : aRank > bRank;
    };
    auto candidate = [&](uint64_t lastUse, uint32_t rank) {
        return lastUse < serial_ || (evenAsked && rank);
    };
    while (bytes_ > readyLimit) {
        auto oldest = rasters_.end();
        for (auto it = rasters_.begin(); it != rasters_.end(); ++it)
            if (candidate(it->second.lastUse, it->second.rank) &&
                (oldest == rasters_.end() ||
                 before(it->second.lastUse, it->second.rank, oldest->second.lastUse, oldest->second.rank)))
                oldest = it;
        if (oldest == rasters_.end()) break; // everything is on screen now
        Raster r = oldest->second;
        Key key = oldest->first;
        rasters_.erase(oldest);
        bytes_ -= r.bytes;
        if (packed_.count(key))
            cairo_surface_destroy(r.surface);
        else
            start(Job{Work::Pack, key, 0, 0, r.lastUse, r.rank, false, r.surface, nullptr});
    }
    while (packedBytes_ > packedLimit) {
        auto oldest = packed_.end();
        for (auto it = packed_.begin(); it != packed_.end(); ++it)
            if (candidate(it->second.lastUse, it->second.rank) &&
                (oldest == packed_.end() ||
                 before(it->second.lastUse, it->second.rank, oldest->second.lastUse, oldest->second.rank)))
                oldest = it;
        if (oldest == packed_.end()) break;
        packedBytes_ -= oldest->second.blob->bytes();
        packed_.erase(oldest);
    }
}

void RasterCache::setBudget(size_t bytes) {
    budget_ = bytes;
    evict();
}

void RasterCache::setBudgets(Budgets b) {
    budget_ = b.ready;
    packedBudget_ = b.packed;
    evict();
}

} // namespace fd
