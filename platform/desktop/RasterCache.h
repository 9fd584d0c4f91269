#pragma once
#include "platform/DrawRules.h"

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _RsvgHandle RsvgHandle;

namespace fd {

class Library;

// Pictures rasterised once per (file, pixel size, design box), in two tiers: ready rasters for
// what is on screen and what is near (one tap away), and the rest kept LZ4-compressed (painted
// flat art packs many times over and comes back in about a millisecond a screen), each tier
// within a byte budget that follows the screen's pixel count. A worker thread rasterises what
// is asked for ahead and packs and unpacks rasters; it waits without cost while there is
// nothing to do. Everything but the worker runs on the main thread.
class RasterCache {
  public:
    using Key = std::tuple<std::string, int, int, long, long>; // path, pixels, box (1/16 units)
    static Key keyOf(const std::string& path, int pw, int ph, double boxW, double boxH);

    struct Budgets {
        size_t ready = 0, packed = 0;
    };
    // The budgets for a screen of w x h pixels.
    static Budgets budgetsFor(int w, int h);
    static constexpr size_t READY_SCREENS = 3, PACKED_SCREENS = 5;
    static constexpr size_t READY_FLOOR = size_t(8) << 20, READY_CAP = size_t(24) << 20;
    static constexpr size_t PACKED_FLOOR = size_t(8) << 20, PACKED_CAP = size_t(32) << 20;

    RasterCache();
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    PictureFiles& files() { return files_; }

    // Sets both budgets for this screen size.
    void setScreen(int w, int h);
    // Starts a frame: what is drawn from now on counts as used by it.
    void beginFrame() { ++serial_; }
    // The picture drawn into a box of boxW x boxH design units, as pw x ph pixels; null when it
    // cannot be drawn (said once on the log).
    cairo_surface_t* raster(const std::string& path, int pw, int ph, double boxW, double boxH);

    // A picture on screen that this frame shows without painting it (the renderer's ready layer
    // holds it): it counts as drawn, in whichever tier it is.
    void keep(const Key& key);

    // A picture that may soon be drawn.
    struct Ask {
        Key key;
        double boxW = 0, boxH = 0;
    };
    // Pictures that may soon be drawn, nearest first, each placed once: the nearest, up to
    // half the ready budget (less what the screen holds), are made ready; the rest are kept
    // packed, up to about three quarters of the packed budget. New ones are rasterised on the
    // worker, at most `budget` bytes of new pixels.
    void prefetch(const std::vector<Ask>& asks, size_t budget);
    // Takes in what the worker finished.
    void adopt() { adopt(nullptr); }
    bool prefetching();
    // Blocks until the worker has done everything asked of it, and takes it in.
    void waitForPrefetch();

    // Ready rasters.
    size_t pictures() const { return rasters_.size(); }
    size_t bytes() const { return bytes_; }
    size_t budget() const { return budget_; }
    // Packed rasters.
    size_t packedPictures() const { return packed_.size(); }
    size_t packedBytes() const { return packedBytes_; }
    size_t packedBudget() const { return packedBudget_; }
    bool isReady(const Key& key) const { return rasters_.count(key) > 0; }
    bool isPacked(const Key& key) const { return packed_.count(key) > 0; }

    uint64_t rasterisations() const { return rasterisations_; }
    uint64_t prefetched() const { return prefetched_; }
    uint64_t unpacked() const { return unpacked_; }
    bool working() const { return worker_.joinable(); }
    // Ready rasters beyond this many bytes leave for the packed tier, least recently drawn
    // first; packed ones beyond theirs are dropped the same way.
    void setBudget(size_t bytes);
    void setBudgets(Budgets b);
    // Keeps both tiers within their budgets.
    // Also drops the parsed pictures, which serve one frame.
    void evict();
    void clear();

  private:
    struct Source {
        RsvgHandle* svg = nullptr;
        cairo_surface_t* png = nullptr;
        bool failed = false;
    };
    // LZ4 of a raster's rows, in pages of its own so that dropping it gives the memory back.
    class Blob;
    struct Raster {
        cairo_surface_t* surface = nullptr;
        size_t bytes = 0;
        uint64_t lastUse = 0; // the frame that drew it or the look-ahead that asked for it
        uint32_t rank = 0;    // 0 drawn; else its place in that look-ahead, nearest first
    };
    struct Packed {
        std::shared_ptr<const Blob> blob;
        uint64_t lastUse = 0;
        uint32_t rank = 0;
    };
    enum class Work { Draw, Pack, Unpack };
    struct Job {
        Work work;
        Key key;
        double boxW = 0, boxH = 0;
        uint64_t asked = 0;
        uint32_t rank = 0;
        bool ready = false;                 // Draw: keep the raster as well as its pack
        cairo_surface_t* surface = nullptr; // Pack: the raster, the worker's from now on
        std::shared_ptr<const Blob> blob;   // Unpack: what to restore
    };
    struct Done {
        cairo_surface_t* surface = nullptr;
        std::shared_ptr<const Blob> blob;
        uint64_t asked = 0;
        uint32_t rank = 0;
        bool drawn = false;
    };

    Source& source(const std::string& path);
    void workerLoop();
    void start(Job job);
    // Lets `key` leave the worker: waits while the worker handles it and takes it off the
    // queue otherwise (doing it here is sooner); then takes in what the worker finished.
    void adopt(const Key* need);
    void stopWorker();
    // Keeps the tiers within these limits, least recently used first; what this frame drew
    // stays, and so does what it asked for unless `evenAsked`.
    void trim(size_t readyLimit, size_t packedLimit, bool evenAsked);
    static std::shared_ptr<const Blob> pack(cairo_surface_t* s);
    static cairo_surface_t* unpack(const Blob& b);

    PictureFiles files_;
    std::map<std::string, Source> sources_; // file -> parsed picture, for one frame
    std::map<Key, Raster> rasters_;         // file at a size -> pixels
    std::map<Key, Packed> packed_;          // file at a size -> packed pixels
    size_t bytes_ = 0, budget_ = 0, packedBytes_ = 0, packedBudget_ = 0;
    double packRatio_ = 0.1; // packed bytes per raster byte so far, for planning
    uint64_t rasterisations_ = 0, serial_ = 0, prefetched_ = 0, unpacked_ = 0;

    std::mutex mu_;
    std::condition_variable wake_, finished_;
    std::deque<Job> queue_;                   // waiting for the worker
    std::set<Key> working_;                   // the one in the worker's hands now
    std::vector<std::pair<Key, Done>> ready_; // done, not yet taken in
    std::thread worker_;
    bool stopping_ = false;
};

} // namespace fd
