// The raster cache's two tiers: ready rasters and compressed ones, each within its budget.
#include "platform/desktop/RasterCache.h"

#include <cairo.h>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace fd;

namespace {

const std::string kArt = std::string(FD_TEST_DIR) + "/fixtures/render/art/";

std::vector<unsigned char> pixelsOf(cairo_surface_t* s) {
    cairo_surface_flush(s);
    const unsigned char* d = cairo_image_surface_get_data(s);
    return {d, d + size_t(cairo_image_surface_get_stride(s)) * size_t(cairo_image_surface_get_height(s))};
}

size_t rasterBytes(int w, int h) { return size_t(cairo_format_stride_for_width(CAIRO_FORMAT_ARGB32, w)) * h; }

} // namespace

TEST(RasterCacheTest, APicturePushedToTheCompressedTierComesBackPixelIdentical) {
    struct Case {
        const char* file;
        int pw, ph;
        double boxW, boxH;
    } cases[] = {
        {"night_house.svg", 1280, 768, 1280, 768}, // a painted full screen
        {"old_key.svg", 123, 77, 80, 50},          // odd sizes: rows padded to the stride
        {"tile.png", 300, 200, 30, 20},            // a stretched PNG
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        RasterCache cache;
        const std::string path = kArt + c.file;
        const auto key = RasterCache::keyOf(path, c.pw, c.ph, c.boxW, c.boxH);
        cache.beginFrame();
        cairo_surface_t* first = cache.raster(path, c.pw, c.ph, c.boxW, c.boxH);
        ASSERT_TRUE(first);
        const std::vector<unsigned char> drawn = pixelsOf(first);
        cache.evict();

        // A later frame without it, and no room for ready rasters: it leaves to be packed.
        cache.beginFrame();
        cache.setBudget(0);
        cache.waitForPrefetch();
        EXPECT_FALSE(cache.isReady(key));
        ASSERT_TRUE(cache.isPacked(key));
        EXPECT_LT(cache.packedBytes(), drawn.size() / 2) << "flat art packs well";

        cache.beginFrame();
        cairo_surface_t* back = cache.raster(path, c.pw, c.ph, c.boxW, c.boxH);
        ASSERT_TRUE(back);
        EXPECT_EQ(cache.rasterisations(), 1u) << "restored, not drawn again";
        EXPECT_EQ(cache.unpacked(), 1u);
        EXPECT_TRUE(pixelsOf(back) == drawn) << "the restored pixels differ";
    }
}

TEST(RasterCacheTest, BothTiersKeepToTheirBudgetsAndTheNearestAskedForAreReady) {
    // The budgets follow the screen's pixels: a screen of three times the density costs far
    // less than nine times the memory, and a tiny window still gets a floor.
    auto one = RasterCache::budgetsFor(1280, 768), dense = RasterCache::budgetsFor(3840, 2304),
         tiny = RasterCache::budgetsFor(320, 192);
    EXPECT_GE(one.ready, 3 * rasterBytes(1280, 768)) << "a scene and what is near it";
    EXPECT_LT(dense.ready + dense.packed, 3 * (one.ready + one.packed));
    EXPECT_GE(tiny.ready, one.ready / 2);

    RasterCache cache;
    const std::string night = kArt + "night_house.svg";
    const size_t full = rasterBytes(640, 384);
    const RasterCache::Budgets budgets{full * 3, full};
    cache.setBudgets(budgets);
    // Scene after scene, each drawn at a size of its own while the next ones are asked for.
    for (int scene = 0; scene < 12; ++scene) {
        SCOPED_TRACE("scene " + std::to_string(scene));
        const int w = 640 + 4 * scene, h = 384 + 4 * scene;
        cache.beginFrame();
        ASSERT_TRUE(cache.raster(night, w, h, 1280, 768));
        cache.evict();
        std::vector<RasterCache::Ask> ahead;
        for (int next = 1; next <= 6; ++next) {
            const int nw = w + 4 * next, nh = h + 4 * next;
            ahead.push_back({RasterCache::keyOf(night, nw, nh, 1280, 768), 1280, 768});
        }
        cache.prefetch(ahead, SIZE_MAX);
        cache.waitForPrefetch();
        EXPECT_LE(cache.bytes(), budgets.ready);
        EXPECT_LE(cache.packedBytes(), budgets.packed);
        // On screen and the nearest next one ready; beyond the ready half, packed only.
        EXPECT_TRUE(cache.isReady(RasterCache::keyOf(night, w, h, 1280, 768)));
        EXPECT_TRUE(cache.isReady(ahead[0].key));
        EXPECT_FALSE(cache.isReady(ahead[2].key));
        EXPECT_TRUE(cache.isPacked(ahead[2].key));
    }
    const uint64_t drawn = cache.rasterisations();
    EXPECT_EQ(drawn, 1u) << "every later scene was found ahead";
}
