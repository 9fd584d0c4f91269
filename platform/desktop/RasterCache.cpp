#include "platform/desktop/RasterCache.h"

#include <algorithm>
#include <cairo.h>
#include <cmath>
#include <librsvg/rsvg.h>

namespace fd {

namespace {

// A picture file drawn into pw x ph pixels for a box of boxW x boxH design units: fitted into
// the design box, then stretched to the pixels (exact fit stretches art like everything else).
// Null with `error` set when it cannot be drawn. Needs nothing shared, so any thread may call it
// with handles of its own.
cairo_surface_t* rasteriseInto(RsvgHandle* svg, cairo_surface_t* png, int pw, int ph, double boxW,
                               double boxH, std::string& error) {
    cairo_surface_t* out = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, pw, ph);
    if (cairo_surface_status(out) != CAIRO_STATUS_SUCCESS) {
        error = "no memory for it at " + std::to_string(pw) + "x" + std::to_string(ph);
        cairo_surface_destroy(out);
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

RasterCache::Key RasterCache::keyOf(const std::string& path, int pw, int ph, double boxW, double boxH) {
    return Key{path, pw, ph, std::lround(boxW * 16), std::lround(boxH * 16)};
}

RasterCache::~RasterCache() {
    stopWorker();
    clear();
}

void RasterCache::workerLoop() {
    std::unique_lock<std::mutex> lk(mu_);
    while (true) {
        wake_.wait(lk, [this] { return stopping_ || !queue_.empty(); });
        if (stopping_) return;
        Job job = queue_.front();
        queue_.pop_front();
        working_.insert(job.key);
        lk.unlock();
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
        lk.lock();
        working_.erase(job.key);
        if (out) ready_[job.key] = Done{out, job.asked, job.rank};
        finished_.notify_all();
    }
}

bool RasterCache::want(const Key& key, uint32_t rank) {
    std::lock_guard<std::mutex> lk(mu_);
    if (auto it = rasters_.find(key); it != rasters_.end()) {
        if (it->second.lastUse < serial_ || it->second.rank) it->second.rank = rank;
        it->second.lastUse = serial_;
        return true;
    }
    if (auto it = ready_.find(key); it != ready_.end()) {
        it->second.asked = serial_;
        it->second.rank = rank;
        return true;
    }
    for (auto& j : queue_)
        if (j.key == key) {
            j.asked = serial_;
            j.rank = rank;
            return true;
        }
    return working_.count(key) > 0;
}

void RasterCache::enqueue(const Key& key, double boxW, double boxH, uint32_t rank) {
    std::lock_guard<std::mutex> lk(mu_);
    queue_.push_back({key, boxW, boxH, serial_, rank});
    if (!worker_.joinable()) worker_ = std::thread([this] { workerLoop(); });
    wake_.notify_one();
}

void RasterCache::adopt(const Key* need) {
    std::unique_lock<std::mutex> lk(mu_);
    if (need) {
        queue_.erase(
            std::remove_if(queue_.begin(), queue_.end(), [&](const Job& j) { return j.key == *need; }),
            queue_.end());
        finished_.wait(lk, [&] { return !working_.count(*need); });
    }
    for (auto& [key, done] : ready_) {
        if (rasters_.count(key)) {
            cairo_surface_destroy(done.surface);
            continue;
        }
        size_t b = surfaceBytes(done.surface);
        rasters_[key] = Raster{done.surface, b, done.asked, done.rank};
        bytes_ += b;
        ++prefetched_;
    }
    ready_.clear();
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
        queue_.clear();
    }
    wake_.notify_all();
    if (worker_.joinable()) worker_.join();
    for (auto& [k, done] : ready_)
        cairo_surface_destroy(done.surface);
    ready_.clear();
}

void RasterCache::clear() {
    for (auto& [k, r] : rasters_)
        cairo_surface_destroy(r.surface);
    rasters_.clear();
    for (auto& [k, s] : sources_) {
        if (s.svg) g_object_unref(s.svg);
        if (s.png) cairo_surface_destroy(s.png);
    }
    sources_.clear();
    bytes_ = 0;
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
    Source& src = source(path);
    if (src.failed) return nullptr;
    std::string error;
    cairo_surface_t* out = rasteriseInto(src.svg, src.png, pw, ph, boxW, boxH, error);
    if (!error.empty()) files_.reportOnce(path + "#render", "picture " + path + " " + error);
    if (!out) return nullptr;
    ++rasterisations_;
    size_t b = surfaceBytes(out);
    rasters_[key] = Raster{out, b, serial_};
    bytes_ += b;
    evict();
    return out;
}

void RasterCache::evict() {
    // Least recently drawn or asked for goes first; of one look-ahead, the farthest.
    auto before = [](const Raster& a, const Raster& b) {
        return a.lastUse != b.lastUse ? a.lastUse < b.lastUse : a.rank > b.rank;
    };
    while (bytes_ > budget_ && rasters_.size() > 1) {
        auto oldest = rasters_.end();
        for (auto it = rasters_.begin(); it != rasters_.end(); ++it)
            if (it->second.lastUse < serial_ &&
                (oldest == rasters_.end() || before(it->second, oldest->second)))
                oldest = it;
        if (oldest == rasters_.end()) return; // everything is on screen now
        bytes_ -= oldest->second.bytes;
        cairo_surface_destroy(oldest->second.surface);
        rasters_.erase(oldest);
    }
}

void RasterCache::setBudget(size_t bytes) {
    budget_ = bytes;
    evict();
}

} // namespace fd
