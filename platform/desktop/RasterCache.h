#pragma once
#include "platform/DrawRules.h"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <tuple>

typedef struct _cairo_surface cairo_surface_t;
typedef struct _RsvgHandle RsvgHandle;

namespace fd {

class Library;

// Pictures rasterised once per (file, pixel size, design box) and kept within a byte budget;
// pictures asked for ahead are drawn on a worker thread, which waits without cost while there
// is nothing to do. Everything but the worker runs on the main thread.
class RasterCache {
  public:
    using Key = std::tuple<std::string, int, int, long, long>; // path, pixels, box (1/16 units)
    static Key keyOf(const std::string& path, int pw, int ph, double boxW, double boxH);

    RasterCache() = default;
    ~RasterCache();
    RasterCache(const RasterCache&) = delete;
    RasterCache& operator=(const RasterCache&) = delete;

    PictureFiles& files() { return files_; }

    // Starts a frame: what is drawn from now on counts as used by it.
    void beginFrame() { ++serial_; }
    // The picture drawn into a box of boxW x boxH design units, as pw x ph pixels; null when it
    // cannot be drawn (said once on the log).
    cairo_surface_t* raster(const std::string& path, int pw, int ph, double boxW, double boxH);

    // A picture that may soon be drawn, `rank` its place in the request, nearest first: true
    // when it is cached or on its way (it keeps its place by this request), else false.
    bool want(const Key& key, uint32_t rank);
    // Queues a picture for the worker.
    void enqueue(const Key& key, double boxW, double boxH, uint32_t rank);
    // Takes in what the worker finished.
    void adopt() { adopt(nullptr); }
    bool prefetching();
    // Blocks until the worker has drawn everything asked for, and takes it in.
    void waitForPrefetch();

    size_t pictures() const { return rasters_.size(); }
    size_t bytes() const { return bytes_; }
    size_t budget() const { return budget_; }
    uint64_t rasterisations() const { return rasterisations_; }
    uint64_t prefetched() const { return prefetched_; }
    bool working() const { return worker_.joinable(); }
    // Rasters beyond this many bytes are dropped, least recently drawn first.
    void setBudget(size_t bytes);
    // Drops what is over budget.
    void evict();
    void clear();

  private:
    struct Source {
        RsvgHandle* svg = nullptr;
        cairo_surface_t* png = nullptr;
        bool failed = false;
    };
    struct Raster {
        cairo_surface_t* surface = nullptr;
        size_t bytes = 0;
        uint64_t lastUse = 0; // the frame that drew it or the look-ahead that asked for it
        uint32_t rank = 0;    // 0 drawn; else its place in that look-ahead, nearest first
    };
    struct Job {
        Key key;
        double boxW, boxH;
        uint64_t asked;
        uint32_t rank;
    };
    struct Done {
        cairo_surface_t* surface;
        uint64_t asked;
        uint32_t rank;
    };

    Source& source(const std::string& path);
    void workerLoop();
    // For `need`, waits while the worker draws it and takes it off the queue otherwise
    // (drawing it here is sooner).
    void adopt(const Key* need);
    void stopWorker();

    PictureFiles files_;
    std::map<std::string, Source> sources_; // file -> parsed picture
    std::map<Key, Raster> rasters_;         // file at a size -> pixels
    size_t bytes_ = 0, budget_ = size_t(256) * 1024 * 1024;
    uint64_t rasterisations_ = 0, serial_ = 0, prefetched_ = 0;

    std::mutex mu_;
    std::condition_variable wake_, finished_;
    std::deque<Job> queue_;     // waiting for the worker
    std::set<Key> working_;     // the one being drawn now
    std::map<Key, Done> ready_; // drawn, not yet in the cache
    std::thread worker_;
    bool stopping_ = false;
};

} // namespace fd
