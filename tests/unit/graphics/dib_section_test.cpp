// cDIBSection: the 24-bit buffer, its row layout, the copy of a picture into it and
// the handles it holds after every routine.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/dib_section.h"
#include "platform/constants.h"
#include "platform/error.h"
#include "platform/sim/gdi.h"
#include "platform/sim/machine.h"
#include "unit/graphics/bmp_fixture.h"

namespace orv::graphics {
namespace {

using platform::sim::GdiCall;
using test::BmpLayout;
using test::Drawing;

class DibSectionTest : public testing::Test {
  protected:
    platform::sim::SimGdi& gdi() { return m->gdi(); }
    // The handles a holding buffer keeps: its section and its memory device context.
    void expectHolding(const cDIBSection& dib) {
        EXPECT_EQ(gdi().liveBitmaps() - pictures_, 1);
        EXPECT_EQ(gdi().liveDcs(), 1);
        EXPECT_EQ(gdi().takenDcs(), 0);
        EXPECT_NE(dib.DIBSectionBitsPtr(), nullptr);
    }
    void expectEmpty(const cDIBSection& dib) {
        EXPECT_EQ(gdi().liveBitmaps() - pictures_, 0);
        EXPECT_EQ(gdi().liveDcs(), 0);
        EXPECT_EQ(gdi().takenDcs(), 0);
        EXPECT_EQ(gdi().liveRegions(), 0);
        EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    }
    platform::BitmapHandle picture(const Drawing& drawing, const BmpLayout& layout = {}) {
        ++pictures_;
        return test::loadDrawing(drawing, layout);
    }
    // The bytes of stored row r.
    static std::vector<uint8_t> storedRow(const cDIBSection& dib, int32_t r) {
        const uint8_t* row = dib.DIBSectionBitsPtr() + r * dib.BytesPerScanLine();
        return {row, row + 3 * dib.Width()};
    }

    platform::sim::ScopedMachine m;
    int pictures_ = 0;
};

TEST_F(DibSectionTest, RowsArePaddedToFourBytes) {
    struct Row {
        int32_t width;
        int32_t bytes;
    };
    for (const Row row :
         {Row{1, 4}, Row{2, 8}, Row{3, 12}, Row{4, 12}, Row{5, 16}, Row{439, 1320}}) {
        SCOPED_TRACE(row.width);
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(row.width, 2));
        EXPECT_EQ(dib.BytesPerScanLine(), row.bytes);
        EXPECT_EQ(gdi()
                      .bitmap(gdi().selectedBitmap(platform::DcHandle{static_cast<uintptr_t>(
                          gdi().callsOf(GdiCall::SelectObject).back().args[0])}))
                      .stride(),
                  static_cast<size_t>(row.bytes));
    }
}

TEST_F(DibSectionTest, CreateDescribesAndSelectsA24BitBottomUpSection) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(439, 248));
    EXPECT_EQ(dib.Width(), 439);
    EXPECT_EQ(dib.Height(), 248);
    const platform::DibHeader& h = dib.header();
    EXPECT_EQ(h.biSize, 40u);
    EXPECT_EQ(h.biPlanes, 1);
    EXPECT_EQ(h.biBitCount, 24);
    EXPECT_EQ(h.biCompression, platform::bi::kRgb);
    EXPECT_EQ(h.biSizeImage, 248u * 1320u);
    EXPECT_EQ(h.biXPelsPerMeter, 0);
    EXPECT_EQ(h.biClrUsed, 0u);

    const auto select = gdi().callsOf(GdiCall::SelectObject).back();
    const platform::DcHandle dc{static_cast<uintptr_t>(select.args[0])};
    const platform::BitmapHandle section{static_cast<uintptr_t>(select.args[1])};
    EXPECT_EQ(gdi().selectedBitmap(dc), section);
    const auto& pixels = gdi().bitmap(section);
    EXPECT_EQ(pixels.bits(), dib.DIBSectionBitsPtr());
    EXPECT_EQ(pixels.bitsPerPixel(), 24);
    EXPECT_FALSE(pixels.topDown());
    expectHolding(dib);
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(DibSectionTest, ASizeThatIsNotPositiveMakesNothing) {
    for (const auto& [w, h] :
         {std::pair{0, 0}, std::pair{0, 5}, std::pair{5, 0}, std::pair{4, -4}, std::pair{-4, 4}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        cDIBSection dib;
        EXPECT_FALSE(dib.Create(w, h));
        EXPECT_EQ(dib.Width(), w);
        EXPECT_EQ(dib.Height(), h);
        expectEmpty(dib);
    }
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(DibSectionTest, EachFailingStepOfCreateLeavesNothing) {
    struct Row {
        GdiCall call;
        int skip;       // calls of that kind that succeed first
        int32_t width;  // the size the header then reports
    };
    // Without a device context the header is not touched; after it, it holds the size
    // asked for. The selection that fails is the new section's, not the put-back of
    // the old one.
    for (const Row& row :
         {Row{GdiCall::CreateCompatibleDC, 0, 8}, Row{GdiCall::CreateDIBSection, 0, 16},
          Row{GdiCall::SelectObject, 1, 16}}) {
        SCOPED_TRACE(static_cast<int>(row.call));
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(8, 8));
        gdi().failCall(row.call, row.skip);
        EXPECT_FALSE(dib.Create(16, 4));
        EXPECT_EQ(dib.Width(), row.width);
        expectEmpty(dib);
    }
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(DibSectionTest, ASizeBeyond32BitsIsAnOverflowAndLeavesNothing) {
    for (const auto& [w, h] : {std::pair{800'000'000, 1}, std::pair{1000, 3'000'000}}) {
        SCOPED_TRACE(testing::Message() << w << " x " << h);
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(4, 4));
        try {
            (void)dib.Create(w, h);
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& e) {
            EXPECT_EQ(e.number(), err::kOverflow);
        }
        expectEmpty(dib);
    }
}

TEST_F(DibSectionTest, ClearUpFreesAllAndKeepsTheSize) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(5, 3));
    ASSERT_TRUE(dib.Create(7, 2));  // the first buffer is freed first
    expectHolding(dib);
    dib.ClearUp();
    expectEmpty(dib);
    EXPECT_EQ(dib.Width(), 7);
    EXPECT_EQ(dib.Height(), 2);
    EXPECT_EQ(dib.BytesPerScanLine(), 24);
    dib.ClearUp();
    expectEmpty(dib);
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(DibSectionTest, CreateDibHandsTheSectionToTheCallerAndKeepsNoAddressOfIt) {
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(4, 4));
    platform::BitmapHandle mine;
    ASSERT_TRUE(dib.CreateDIB({}, 8, 6, mine));
    EXPECT_TRUE(mine);
    // What the object held is freed; the new section is the caller's alone.
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(dib.Width(), 8);
    EXPECT_EQ(dib.Height(), 6);
    EXPECT_EQ(dib.header().biSizeImage, 6u * 24u);
    EXPECT_EQ(gdi().liveDcs(), 0);
    EXPECT_EQ(gdi().liveBitmaps(), 1);
    EXPECT_EQ(gdi().bitmap(mine).width(), 8);
    EXPECT_TRUE(gdi().deleteObject(mine));
    dib.ClearUp();
    expectEmpty(dib);

    gdi().failCall(GdiCall::CreateDIBSection);
    EXPECT_FALSE(dib.CreateDIB({}, 3, 3, mine));
    EXPECT_FALSE(mine);
    EXPECT_EQ(dib.Width(), 3);
    expectEmpty(dib);
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(DibSectionTest, CreateFromPictureStoresTheBottomRowFirst) {
    const platform::BitmapHandle pic = picture({"rgb", "kwm"});
    cDIBSection dib;
    dib.CreateFromPicture(pic);
    ASSERT_EQ(dib.Width(), 3);
    ASSERT_EQ(dib.Height(), 2);
    EXPECT_EQ(storedRow(dib, 0), (std::vector<uint8_t>{0, 0, 0, 255, 255, 255, 255, 0, 255}));
    EXPECT_EQ(storedRow(dib, 1), (std::vector<uint8_t>{0, 0, 255, 0, 255, 0, 255, 0, 0}));
    expectHolding(dib);
    EXPECT_TRUE(gdi().faults().empty());
    // The picture is back in no device context: it can go.
    EXPECT_TRUE(gdi().deleteObject(pic));
}

TEST_F(DibSectionTest, EveryDepthComesOutAsBlueGreenRedBytes) {
    const Drawing drawing{"mwkrgb", "bgrkwm"};
    const std::vector<uint8_t> bottom{255, 0, 0, 0,   255, 0,   0,   0, 255,
                                      0,   0, 0, 255, 255, 255, 255, 0, 255};
    for (uint16_t depth : {4, 8, 16, 24, 32}) {
        SCOPED_TRACE(depth);
        const platform::BitmapHandle pic = picture(drawing, {depth, false, false, true});
        cDIBSection dib;
        dib.CreateFromPicture(pic);
        EXPECT_EQ(storedRow(dib, 0), bottom);
    }
}

TEST_F(DibSectionTest, CreateFromPictureOfNoBitmapLeavesItEmpty) {
    const platform::RegionHandle notABitmap = gdi().createRectRgn(0, 0, 3, 3);
    cDIBSection dib;
    ASSERT_TRUE(dib.Create(4, 4));
    dib.CreateFromPicture(notABitmap);
    EXPECT_EQ(dib.Width(), 0);
    EXPECT_EQ(dib.Height(), 0);
    EXPECT_EQ(dib.DIBSectionBitsPtr(), nullptr);
    EXPECT_EQ(gdi().liveHandles(), 1);  // the region itself
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(DibSectionTest, AFailedCopyLeavesTheBufferAllocatedButUnfilled) {
    for (const auto& [call, skip] :
         {std::pair{GdiCall::GetDC, 0}, std::pair{GdiCall::CreateCompatibleDC, 1},
          std::pair{GdiCall::SelectObject, 1}}) {
        SCOPED_TRACE(static_cast<int>(call));
        const platform::BitmapHandle pic = picture({"ww", "ww"});
        cDIBSection dib;
        gdi().failCall(call, skip);
        dib.CreateFromPicture(pic);
        EXPECT_EQ(dib.Width(), 2);
        expectHolding(dib);
        EXPECT_EQ(storedRow(dib, 0), std::vector<uint8_t>(6, 0));
    }
    EXPECT_TRUE(gdi().faults().empty());
}

TEST_F(DibSectionTest, LoadPictureBltCopiesTheAskedPart) {
    const platform::BitmapHandle pic = picture({"rgb", "kwm"});
    const platform::DcHandle source = gdi().createCompatibleDc({});
    const platform::GdiObject previous = gdi().selectObject(source, pic);
    struct Row {
        const char* what;
        int32_t width;
        int32_t height;
        std::vector<uint8_t> top;  // stored row 1, the picture's top row
    };
    const std::vector<Row> rows{
        {"-1 is the whole buffer", -1, -1, {0, 0, 255, 0, 255, 0, 255, 0, 0}},
        {"0 copies nothing", 0, 2, std::vector<uint8_t>(9, 0)},
        {"a part", 2, 1, {0, 0, 255, 0, 255, 0, 0, 0, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        cDIBSection dib;
        ASSERT_TRUE(dib.Create(3, 2));
        dib.LoadPictureBlt(source, 0, 0, row.width, row.height);
        EXPECT_EQ(storedRow(dib, 1), row.top);
    }
    gdi().selectObject(source, previous);
    EXPECT_TRUE(gdi().deleteDc(source));
}

TEST_F(DibSectionTest, MovingHandsTheBufferOver) {
    cDIBSection first;
    ASSERT_TRUE(first.Create(3, 3));
    uint8_t* bits = first.DIBSectionBitsPtr();
    cDIBSection second(std::move(first));
    EXPECT_EQ(second.DIBSectionBitsPtr(), bits);
    EXPECT_EQ(first.DIBSectionBitsPtr(), nullptr);  // NOLINT: moved-from is empty
    cDIBSection third;
    ASSERT_TRUE(third.Create(5, 5));
    third = std::move(second);
    EXPECT_EQ(third.DIBSectionBitsPtr(), bits);
    expectHolding(third);
}

}  // namespace
}  // namespace orv::graphics
