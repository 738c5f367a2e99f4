// CMemDC: the off-screen surface that grows on demand, its copy onto another device
// context, and the handles it holds after every routine.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/mem_dc.h"
#include "platform/constants.h"
#include "platform/sim/gdi.h"
#include "platform/sim/machine.h"
#include "unit/graphics/bmp_fixture.h"

namespace orv::graphics {
namespace {

using platform::sim::GdiCall;
using test::Drawing;

class MemDcTest : public testing::Test {
  protected:
    platform::sim::SimGdi& gdi() { return m->gdi(); }
    // The size of the bitmap selected into the surface's device context.
    std::pair<int32_t, int32_t> surfaceSize(platform::DcHandle dc) {
        const auto& b = gdi().bitmap(gdi().selectedBitmap(dc));
        return {b.width(), b.height()};
    }
    // Exactly one surface: its device context and its bitmap, nothing else of ours.
    void expectOneSurface(int pictures = 0) {
        EXPECT_EQ(gdi().liveDcs(), 1);
        EXPECT_EQ(gdi().liveBitmaps(), 1 + pictures);
        EXPECT_EQ(gdi().takenDcs(), 0);
    }
    // A memory device context holding a black 24-bit bitmap to draw on.
    platform::DcHandle target(int32_t width, int32_t height) {
        platform::DibHeader header;
        header.biWidth = width;
        header.biHeight = height;
        header.biBitCount = 24;
        targetBitmap_ = gdi().createDibSection({}, header).bitmap;
        const platform::DcHandle dc = gdi().createCompatibleDc({});
        targetPrevious_ = gdi().selectObject(dc, targetBitmap_);
        return dc;
    }
    void freeTarget(platform::DcHandle dc) {
        gdi().selectObject(dc, targetPrevious_);
        EXPECT_TRUE(gdi().deleteDc(dc));
        EXPECT_TRUE(gdi().deleteObject(targetBitmap_));
    }
    const platform::sim::SimBitmap& targetPixels() { return gdi().bitmap(targetBitmap_); }

    platform::sim::ScopedMachine m;
    platform::BitmapHandle targetBitmap_;
    platform::GdiObject targetPrevious_;
};

TEST_F(MemDcTest, ANewObjectMakesNothing) {
    CMemDC memDc;
    EXPECT_EQ(memDc.Width(), 0);
    EXPECT_EQ(memDc.Height(), 0);
    EXPECT_FALSE(memDc.hDC(0, 0));
    EXPECT_FALSE(memDc.hDC(5, 0));
    EXPECT_TRUE(gdi().calls().empty());
}

TEST_F(MemDcTest, WritingBothSizesMakesTheSurface) {
    {
        CMemDC memDc;
        memDc.Width(100);
        EXPECT_EQ(gdi().liveHandles(), 0);  // a side of 0 still
        EXPECT_EQ(memDc.Width(), 100);
        memDc.Height(50);
        const platform::DcHandle dc = memDc.hDC(memDc.Width(), memDc.Height());
        ASSERT_TRUE(dc);
        EXPECT_EQ(surfaceSize(dc), std::make_pair(100, 50));
        EXPECT_EQ(gdi().bitmap(gdi().selectedBitmap(dc)).bitsPerPixel(), 32);  // the display's
        expectOneSurface();
        // The display context the surface was made for is gone again.
        EXPECT_EQ(gdi().callsOf(GdiCall::CreateDC).size(), gdi().callsOf(GdiCall::DeleteDC).size());
    }
    EXPECT_EQ(gdi().liveHandles(), 0);
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(MemDcTest, AnEqualSizeWriteDoesNothing) {
    CMemDC memDc;
    memDc.Width(0);
    memDc.Height(0);
    EXPECT_TRUE(gdi().calls().empty());
    memDc.Width(10);
    memDc.Height(10);
    gdi().clearRecords();
    memDc.Width(10);
    memDc.Height(10);
    EXPECT_TRUE(gdi().calls().empty());
}

TEST_F(MemDcTest, hDCGrowsTheSurfaceToExactlyTheSizeAsked) {
    CMemDC memDc;
    const platform::DcHandle first = memDc.hDC(40, 30);
    ASSERT_TRUE(first);
    EXPECT_EQ(memDc.hDC(20, 30), first);
    EXPECT_EQ(memDc.hDC(40, 10), first);
    EXPECT_EQ(surfaceSize(first), std::make_pair(40, 30));

    const platform::DcHandle grown = memDc.hDC(41, 5);
    ASSERT_TRUE(grown);
    EXPECT_NE(grown, first);
    EXPECT_EQ(surfaceSize(grown), std::make_pair(41, 5));
    EXPECT_EQ(memDc.Width(), 41);
    EXPECT_EQ(memDc.Height(), 5);
    expectOneSurface();
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(MemDcTest, DrawWithTheDefaultsNeverReadsBeyondTheSurface) {
    struct Row {
        const char* what;
        int32_t width;  // written after a 20 x 10 surface is made
        int32_t height;
        std::pair<int32_t, int32_t> surface;
    };
    const std::vector<Row> rows{
        {"a larger width makes it anew", 30, 10, {30, 10}},
        {"a larger height makes it anew", 20, 16, {20, 16}},
        {"a smaller width keeps it", 8, 10, {20, 10}},
        {"smaller then larger", 8, 12, {8, 12}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CMemDC memDc;
        ASSERT_TRUE(memDc.hDC(20, 10));
        memDc.Width(row.width);
        memDc.Height(row.height);
        EXPECT_EQ(memDc.Width(), row.width);
        EXPECT_EQ(memDc.Height(), row.height);
        const platform::DcHandle dc = memDc.hDC(0, 0);
        EXPECT_EQ(surfaceSize(dc), row.surface);
        const platform::DcHandle onto = target(40, 40);
        gdi().clearRecords();
        memDc.Draw(onto);
        const auto blit = gdi().callsOf(GdiCall::BitBlt).at(0);
        EXPECT_EQ(blit.args, (std::vector<int64_t>{
                                 static_cast<int64_t>(onto.value), 0, 0, row.width, row.height,
                                 static_cast<int64_t>(dc.value), 0, 0, platform::rop::kSrcCopy}));
        EXPECT_LE(row.width, row.surface.first);
        EXPECT_LE(row.height, row.surface.second);
        freeTarget(onto);
    }
    EXPECT_EQ(gdi().liveHandles(), 0);
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(MemDcTest, CreateFromPictureAndDrawCopyThePicture) {
    const platform::BitmapHandle picture = test::loadDrawing({"rgb", "kwm"});
    {
        CMemDC memDc;
        memDc.CreateFromPicture(picture);
        EXPECT_EQ(memDc.Width(), 3);
        EXPECT_EQ(memDc.Height(), 2);
        expectOneSurface(1);

        const platform::DcHandle onto = target(5, 4);
        memDc.Draw(onto, 0, 0, 0, 0, 1, 2);  // the whole surface, moved
        const auto& p = targetPixels();
        EXPECT_EQ(p.colourAt(1, 2), test::kRed);
        EXPECT_EQ(p.colourAt(3, 2), test::kBlue);
        EXPECT_EQ(p.colourAt(3, 3), test::kMagenta);
        EXPECT_EQ(p.colourAt(0, 2), test::kBlack);
        EXPECT_EQ(p.colourAt(4, 3), test::kBlack);
        memDc.Draw(onto, 1, 1, 1, 1);  // one pixel from 1, 1 to 0, 0
        EXPECT_EQ(targetPixels().colourAt(0, 0), test::kWhite);
        freeTarget(onto);
    }
    EXPECT_TRUE(gdi().deleteObject(picture));
    EXPECT_EQ(gdi().liveHandles(), 0);
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(MemDcTest, CreateFromPictureOnAnExistingSurface) {
    const platform::BitmapHandle picture = test::loadDrawing({"www", "www"});
    struct Row {
        const char* what;
        int32_t width;
        int32_t height;
        std::pair<int32_t, int32_t> surface;
    };
    for (const Row& row :
         {Row{"larger: kept", 10, 10, {10, 10}}, Row{"narrower: grows", 2, 10, {3, 10}},
          Row{"lower: grows to the stored width", 10, 1, {3, 2}}}) {
        SCOPED_TRACE(row.what);
        CMemDC memDc;
        ASSERT_TRUE(memDc.hDC(row.width, row.height));
        memDc.CreateFromPicture(picture);
        EXPECT_EQ(memDc.Width(), 3);
        EXPECT_EQ(memDc.Height(), 2);
        const platform::DcHandle dc = memDc.hDC(0, 0);
        EXPECT_EQ(surfaceSize(dc), row.surface);
        EXPECT_EQ(gdi().bitmap(gdi().selectedBitmap(dc)).colourAt(2, 1), test::kWhite);
        expectOneSurface(1);
    }
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(MemDcTest, AFailedCreationLeavesNoSurface) {
    struct Row {
        GdiCall call;
        int skip;
    };
    for (const Row& row :
         {Row{GdiCall::CreateDC, 0}, Row{GdiCall::CreateCompatibleDC, 0},
          Row{GdiCall::CreateCompatibleBitmap, 0}, Row{GdiCall::SelectObject, 0}}) {
        SCOPED_TRACE(static_cast<int>(row.call));
        CMemDC memDc;
        gdi().failCall(row.call, row.skip);
        memDc.Width(100);
        memDc.Height(50);
        EXPECT_EQ(memDc.Width(), 0);
        EXPECT_EQ(memDc.Height(), 0);
        EXPECT_FALSE(memDc.hDC(0, 0));
        EXPECT_EQ(gdi().liveHandles(), 0);
    }
    // A size the display cannot provide.
    CMemDC memDc;
    EXPECT_FALSE(memDc.hDC(100000, 100000));
    EXPECT_EQ(memDc.Width(), 0);
    EXPECT_EQ(gdi().liveHandles(), 0);
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(MemDcTest, DrawWithoutASurfaceIsRefusedByTheSystem) {
    CMemDC memDc;
    const platform::DcHandle onto = target(2, 2);
    memDc.Draw(onto);
    ASSERT_EQ(gdi().faults().size(), 1u);
    EXPECT_NE(gdi().faults()[0].find("BitBlt"), std::string::npos);
    freeTarget(onto);
}

TEST_F(MemDcTest, MovingHandsTheSurfaceOver) {
    CMemDC first;
    const platform::DcHandle dc = first.hDC(4, 4);
    CMemDC second(std::move(first));
    EXPECT_EQ(second.hDC(0, 0), dc);
    EXPECT_EQ(first.Width(), 0);  // NOLINT: moved-from is empty
    CMemDC third;
    ASSERT_TRUE(third.hDC(9, 9));
    third = std::move(second);
    EXPECT_EQ(third.hDC(4, 4), dc);
    expectOneSurface();
}

}  // namespace
}  // namespace orv::graphics
