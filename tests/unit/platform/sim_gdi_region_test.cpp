// The simulated regions: one normal form, the combination modes and Windows' results.
#include <gtest/gtest.h>

#include <vector>

#include "platform/constants.h"
#include "platform/sim/gdi.h"
#include "platform/sim/gdi_region.h"
#include "platform/sim/machine.h"

namespace orv::platform::sim {
namespace {

using Rects = std::vector<Rect>;

TEST(SimRegionShape, SamePixelsGiveEqualShapes) {
    struct Row {
        const char* what;
        Rects a;
        Rects b;
    };
    const std::vector<Row> rows{
        {"two halves side by side and the whole", {{0, 0, 2, 4}, {2, 0, 4, 4}}, {{0, 0, 4, 4}}},
        {"two halves stacked and the whole", {{0, 0, 4, 2}, {0, 2, 4, 4}}, {{0, 0, 4, 4}}},
        {"overlapping and the union",
         {{0, 0, 3, 3}, {1, 1, 4, 4}},
         {{0, 0, 3, 1}, {0, 1, 4, 3}, {1, 3, 4, 4}}},
        {"one row at a time, bottom up, and the rectangle",
         {{0, 3, 5, 4}, {0, 2, 5, 3}, {0, 1, 5, 2}, {0, 0, 5, 1}},
         {{0, 0, 5, 4}}},
        {"runs of one row in any order",
         {{6, 0, 8, 1}, {0, 0, 2, 1}, {3, 0, 5, 1}},
         {{0, 0, 2, 1}, {3, 0, 5, 1}, {6, 0, 8, 1}}},
        {"touching runs join", {{0, 0, 2, 1}, {2, 0, 5, 1}}, {{0, 0, 5, 1}}},
        {"a rectangle inside another", {{0, 0, 9, 9}, {2, 2, 4, 4}}, {{0, 0, 9, 9}}},
        {"empty rectangles add nothing",
         {{3, 3, 3, 9}, {0, 0, 1, 1}, {5, 5, 9, 5}},
         {{0, 0, 1, 1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const RegionShape a = RegionShape::unionOf(row.a);
        const RegionShape b = RegionShape::unionOf(row.b);
        EXPECT_EQ(a, b);
        EXPECT_EQ(a.area(), b.area());
    }
}

TEST(SimRegionShape, NormalFormKeepsBandsApartAndSpansSorted) {
    const RegionShape shape =
        RegionShape::unionOf({{4, 0, 6, 2}, {0, 0, 2, 2}, {0, 2, 6, 3}, {0, 3, 2, 5}});
    const std::vector<RegionShape::Band> expected{
        {0, 2, {{0, 2}, {4, 6}}},
        {2, 3, {{0, 6}}},
        {3, 5, {{0, 2}}},
    };
    EXPECT_EQ(shape.bands(), expected);
    EXPECT_EQ(shape.bounds(), (Rect{0, 0, 6, 5}));
}

TEST(SimRegionShape, CombinationModes) {
    const RegionShape a = RegionShape::rectangle(0, 0, 4, 4);
    const RegionShape b = RegionShape::rectangle(2, 2, 6, 6);
    struct Row {
        int32_t mode;
        Rects expected;
    };
    const std::vector<Row> rows{
        {rgn::kAnd, {{2, 2, 4, 4}}},
        {rgn::kOr, {{0, 0, 4, 2}, {0, 2, 6, 4}, {2, 4, 6, 6}}},
        {rgn::kXor, {{0, 0, 4, 2}, {0, 2, 2, 4}, {4, 2, 6, 4}, {2, 4, 6, 6}}},
        {rgn::kDiff, {{0, 0, 4, 2}, {0, 2, 2, 4}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.mode);
        RegionShape result = a;
        result.combine(b, row.mode);
        EXPECT_EQ(result.rects(), row.expected);
        EXPECT_EQ(result, RegionShape::unionOf(row.expected));
    }
}

// Every mode against a grid of pixels, over many seeded random rectangles: the shape
// always holds exactly the grid's pixels and stays in its normal form.
TEST(SimRegionShape, AgreesWithAPixelGridForEveryMode) {
    constexpr int kSize = 12;
    std::vector<std::vector<bool>> grid(kSize, std::vector<bool>(kSize, false));
    RegionShape shape;
    uint32_t seed = 7;
    auto next = [&seed](uint32_t bound) {
        seed = seed * 1103515245 + 12345;
        return static_cast<int32_t>((seed >> 16) % bound);
    };
    for (int step = 0; step < 400; ++step) {
        const int32_t mode = 1 + next(4);
        const int32_t left = next(kSize);
        const int32_t top = next(kSize);
        // Often one row, as a scan adds them; sometimes a block.
        const int32_t right = left + 1 + next(kSize - left);
        const int32_t bottom = next(3) == 0 ? top + 1 + next(kSize - top) : top + 1;
        SCOPED_TRACE(testing::Message() << "step " << step << " mode " << mode << " (" << left
                                        << "," << top << ")-(" << right << "," << bottom << ")");
        shape.combine(RegionShape::rectangle(left, top, right, bottom), mode);
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const bool in = x >= left && x < right && y >= top && y < bottom;
                const bool was = grid[y][x];
                grid[y][x] = mode == rgn::kAnd   ? (was && in)
                             : mode == rgn::kOr  ? (was || in)
                             : mode == rgn::kXor ? (was != in)
                                                 : (was && !in);
            }
        }
        int64_t count = 0;
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                ASSERT_EQ(shape.contains(x, y), grid[y][x]) << x << "," << y;
                count += grid[y][x] ? 1 : 0;
            }
        }
        ASSERT_EQ(shape.area(), count);
        const auto& bands = shape.bands();
        for (size_t i = 0; i < bands.size(); ++i) {
            ASSERT_FALSE(bands[i].spans.empty());
            ASSERT_LT(bands[i].top, bands[i].bottom);
            for (size_t k = 1; k < bands[i].spans.size(); ++k) {
                ASSERT_LT(bands[i].spans[k - 1].right, bands[i].spans[k].left);
            }
            if (i > 0) {
                ASSERT_LE(bands[i - 1].bottom, bands[i].top);
                ASSERT_FALSE(bands[i - 1].bottom == bands[i].top &&
                             bands[i - 1].spans == bands[i].spans);
            }
        }
    }
}

TEST(SimRegionShape, RectangleCornersInAnyOrder) {
    EXPECT_EQ(RegionShape::rectangle(5, 7, 1, 2), RegionShape::rectangle(1, 2, 5, 7));
    EXPECT_TRUE(RegionShape::rectangle(1, 1, 1, 9).empty());
    EXPECT_TRUE(RegionShape::rectangle(0, 0, 0, 0).empty());
}

TEST(SimGdiRegions, CallsReturnTheKindOfTheResult) {
    ScopedMachine m;
    SimGdi& gdi = m->gdi();
    const RegionHandle dest = gdi.createRectRgn(0, 0, 0, 0);
    const RegionHandle one = gdi.createRectRgn(0, 0, 2, 2);
    const RegionHandle other = gdi.createRectRgn(4, 0, 6, 2);
    EXPECT_EQ(gdi.combineRgn(dest, dest, dest, rgn::kOr), rgnkind::kNull);
    EXPECT_EQ(gdi.combineRgn(dest, one, dest, rgn::kOr), rgnkind::kSimple);
    EXPECT_EQ(gdi.combineRgn(dest, dest, other, rgn::kOr), rgnkind::kComplex);
    EXPECT_EQ(gdi.combineRgn(dest, one, {}, rgn::kCopy), rgnkind::kSimple);
    EXPECT_EQ(gdi.offsetRgn(dest, 10, 20), rgnkind::kSimple);
    EXPECT_EQ(gdi.region(dest), RegionShape::rectangle(10, 20, 12, 22));
    EXPECT_EQ(gdi.combineRgn(dest, dest, one, 9), rgnkind::kError);
    EXPECT_EQ(gdi.faults().size(), 1u);
    EXPECT_EQ(gdi.offsetRgn(dest, 0x7FFFFFFF, 0), rgnkind::kError);
    EXPECT_EQ(gdi.region(dest), RegionShape::rectangle(10, 20, 12, 22));
}

TEST(SimGdiRegions, BadHandlesFailAsOnWindows) {
    ScopedMachine m;
    SimGdi& gdi = m->gdi();
    const RegionHandle gone = gdi.createRectRgn(0, 0, 1, 1);
    const RegionHandle live = gdi.createRectRgn(0, 0, 1, 1);
    ASSERT_TRUE(gdi.deleteObject(gone));

    EXPECT_FALSE(gdi.deleteObject(gone));
    EXPECT_EQ(gdi.combineRgn(live, live, gone, rgn::kOr), rgnkind::kError);
    EXPECT_EQ(gdi.combineRgn(gone, live, live, rgn::kOr), rgnkind::kError);
    EXPECT_EQ(gdi.offsetRgn(gone, 1, 1), rgnkind::kError);
    EXPECT_FALSE(gdi.deleteObject(RegionHandle{}));
    EXPECT_EQ(gdi.combineRgn(live, {}, live, rgn::kOr), rgnkind::kError);
    ASSERT_EQ(gdi.faults().size(), 6u);
    EXPECT_NE(gdi.faults()[0].find("deleted"), std::string::npos) << gdi.faults()[0];
    EXPECT_EQ(gdi.liveRegions(), 1);
}

TEST(SimGdiWindowRegions, TheWindowOwnsWhatItIsGiven) {
    ScopedMachine m;
    SimGdi& gdi = m->gdi();
    const WindowHandle window = 0x5000;
    const RegionHandle first = gdi.createRectRgn(0, 0, 5, 5);
    ASSERT_TRUE(gdi.setWindowRgn(window, first, true));
    EXPECT_EQ(gdi.liveRegions(), 0);
    EXPECT_EQ(gdi.windowRegion(window), RegionShape::rectangle(0, 0, 5, 5));
    EXPECT_EQ(gdi.redrawCount(window), 1);

    // The window's region is not the program's any more.
    EXPECT_FALSE(gdi.deleteObject(first));
    EXPECT_EQ(gdi.offsetRgn(first, 1, 1), rgnkind::kError);
    EXPECT_EQ(gdi.faults().size(), 2u);

    // A second region replaces the first, which the system deletes.
    const RegionHandle second = gdi.createRectRgn(1, 1, 2, 2);
    ASSERT_TRUE(gdi.setWindowRgn(window, second, false));
    EXPECT_THROW(gdi.region(first), std::logic_error);
    EXPECT_EQ(gdi.windowRegionCount(), 1);
    EXPECT_EQ(gdi.redrawCount(window), 1);

    // A destroyed window takes its region with it.
    gdi.windowDestroyed(window);
    EXPECT_EQ(gdi.windowRegionCount(), 0);
    EXPECT_THROW(gdi.region(second), std::logic_error);
    EXPECT_EQ(gdi.liveHandles(), 0);
}

TEST(SimGdiWindowRegions, ARefusedRegionStaysTheCallers) {
    ScopedMachine m;
    SimGdi& gdi = m->gdi();
    gdi.setWindowValidator([](WindowHandle w) { return w == 0x5000; });
    const RegionHandle region = gdi.createRectRgn(0, 0, 5, 5);
    EXPECT_FALSE(gdi.setWindowRgn(0x6000, region, true));
    EXPECT_FALSE(gdi.setWindowRgn(0, region, true));
    EXPECT_EQ(gdi.liveRegions(), 1);
    EXPECT_TRUE(gdi.deleteObject(region));

    // No region removes the window's region.
    ASSERT_TRUE(gdi.setWindowRgn(0x5000, gdi.createRectRgn(0, 0, 1, 1), true));
    ASSERT_TRUE(gdi.setWindowRgn(0x5000, {}, true));
    EXPECT_EQ(gdi.windowRegion(0x5000), std::nullopt);
    EXPECT_EQ(gdi.liveHandles(), 0);
}

TEST(SimGdiFailures, AChosenCallFailsAfterTheOnesSkipped) {
    ScopedMachine m;
    SimGdi& gdi = m->gdi();
    gdi.failCall(GdiCall::CreateRectRgn, 1, 2);
    std::vector<bool> made;
    for (int i = 0; i < 4; ++i) {
        const RegionHandle h = gdi.createRectRgn(0, 0, 1, 1);
        made.push_back(static_cast<bool>(h));
        if (h) {
            EXPECT_TRUE(gdi.deleteObject(h));
        }
    }
    EXPECT_EQ(made, (std::vector<bool>{true, false, false, true}));
    EXPECT_TRUE(gdi.faults().empty());
    const auto records = gdi.callsOf(GdiCall::CreateRectRgn);
    ASSERT_EQ(records.size(), 4u);
    EXPECT_FALSE(records[1].succeeded);
}

}  // namespace
}  // namespace orv::platform::sim
