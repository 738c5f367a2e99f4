// The GDI facility against the real API: region results, handle errors, DIB sections,
// compatible bitmaps and the conversion of a 5-5-5 source into 24 bits.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "contract/backend.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/gdi.h"

namespace orv::contract {
namespace {

using platform::DibHeader;
using platform::Gdi;

DibHeader header(int32_t width, int32_t height, uint16_t bitCount) {
    DibHeader h;
    h.biWidth = width;
    h.biHeight = height;
    h.biBitCount = bitCount;
    return h;
}

// Two regions are equal when their exclusive or is empty.
bool sameRegion(Gdi& gdi, platform::RegionHandle a, platform::RegionHandle b) {
    const platform::RegionHandle x = gdi.createRectRgn(0, 0, 0, 0);
    const int32_t kind = gdi.combineRgn(x, a, b, platform::rgn::kXor);
    EXPECT_TRUE(gdi.deleteObject(x));
    return kind == platform::rgnkind::kNull;
}

TEST(GdiContract, RegionsCombineIntoTheKindWindowsReports) {
    auto backend = makeBackend();
    Gdi& gdi = platform::gdi();
    const auto dest = gdi.createRectRgn(0, 0, 0, 0);
    const auto left = gdi.createRectRgn(0, 0, 2, 2);
    const auto right = gdi.createRectRgn(2, 0, 4, 2);
    const auto whole = gdi.createRectRgn(4, 2, 0, 0);  // corners in any order
    const auto corner = gdi.createRectRgn(3, 3, 4, 4);
    struct Row {
        const char* what;
        platform::RegionHandle src1;
        platform::RegionHandle src2;
        int32_t mode;
        int32_t kind;
    };
    const std::vector<Row> rows{
        {"empty with empty", dest, dest, platform::rgn::kOr, platform::rgnkind::kNull},
        {"copy ignores the second source",
         left,
         {},
         platform::rgn::kCopy,
         platform::rgnkind::kSimple},
        {"touching halves make one rectangle", left, right, platform::rgn::kOr,
         platform::rgnkind::kSimple},
        {"apart", left, corner, platform::rgn::kOr, platform::rgnkind::kComplex},
        {"a difference that leaves nothing", left, whole, platform::rgn::kDiff,
         platform::rgnkind::kNull},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(gdi.combineRgn(dest, row.src1, row.src2, row.mode), row.kind);
    }
    ASSERT_EQ(gdi.combineRgn(dest, left, right, platform::rgn::kOr), platform::rgnkind::kSimple);
    EXPECT_TRUE(sameRegion(gdi, dest, whole));
    EXPECT_EQ(gdi.offsetRgn(dest, 3, 23), platform::rgnkind::kSimple);
    EXPECT_FALSE(sameRegion(gdi, dest, whole));
    EXPECT_EQ(gdi.offsetRgn(dest, -3, -23), platform::rgnkind::kSimple);
    EXPECT_TRUE(sameRegion(gdi, dest, whole));
    for (auto h : {dest, left, right, whole, corner}) {
        EXPECT_TRUE(gdi.deleteObject(h));
    }
}

TEST(GdiContract, ADeletedHandleIsRefused) {
    auto backend = makeBackend();
    Gdi& gdi = platform::gdi();
    const auto region = gdi.createRectRgn(0, 0, 1, 1);
    const auto other = gdi.createRectRgn(0, 0, 1, 1);
    ASSERT_TRUE(gdi.deleteObject(region));
    EXPECT_FALSE(gdi.deleteObject(region));
    EXPECT_EQ(gdi.combineRgn(other, other, region, platform::rgn::kOr), platform::rgnkind::kError);
    EXPECT_EQ(gdi.offsetRgn(region, 1, 1), platform::rgnkind::kError);
    EXPECT_FALSE(gdi.getObject(region).has_value());
    const auto dc = gdi.createCompatibleDc({});
    ASSERT_TRUE(gdi.deleteDc(dc));
    EXPECT_FALSE(gdi.deleteDc(dc));
    EXPECT_TRUE(gdi.deleteObject(other));
}

TEST(GdiContract, DibSectionsAndCompatibleBitmaps) {
    auto backend = makeBackend();
    Gdi& gdi = platform::gdi();
    const auto dib = gdi.createDibSection({}, header(5, 3, 24));
    ASSERT_TRUE(dib.bitmap);
    ASSERT_NE(dib.bits, nullptr);
    const auto info = gdi.getObject(dib.bitmap);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->bmWidth, 5);
    EXPECT_EQ(info->bmHeight, 3);
    EXPECT_EQ(info->bmWidthBytes, 16);
    EXPECT_EQ(info->bmBitsPixel, 24);
    EXPECT_FALSE(gdi.createDibSection({}, header(0, 3, 24)).bitmap);

    const auto memory = gdi.createCompatibleDc({});
    const auto display = gdi.createDc("DISPLAY");
    ASSERT_TRUE(memory && display);
    struct Row {
        const char* what;
        platform::DcHandle dc;
        int32_t width;
        int32_t bmWidth;
        bool monochrome;
    };
    for (const Row& row : {Row{"a new memory context is monochrome", memory, 4, 4, true},
                           Row{"a side of 0 gives 1 x 1 monochrome", display, 0, 1, true},
                           Row{"the display is in colour", display, 4, 4, false}}) {
        SCOPED_TRACE(row.what);
        const auto b = gdi.createCompatibleBitmap(row.dc, row.width, 4);
        ASSERT_TRUE(b);
        EXPECT_EQ(gdi.getObject(b)->bmWidth, row.bmWidth);
        EXPECT_EQ(gdi.getObject(b)->bmBitsPixel == 1, row.monochrome);
        EXPECT_TRUE(gdi.deleteObject(b));
    }
    // One device context at a time.
    const auto second = gdi.createCompatibleDc({});
    const auto previous = gdi.selectObject(memory, dib.bitmap);
    EXPECT_TRUE(previous);
    EXPECT_FALSE(gdi.selectObject(second, dib.bitmap));
    EXPECT_TRUE(gdi.selectObject(memory, previous));
    EXPECT_TRUE(gdi.deleteObject(dib.bitmap));
    for (auto dc : {memory, display, second}) {
        EXPECT_TRUE(gdi.deleteDc(dc));
    }
}

TEST(GdiContract, BitBltWidensAFiveBitChannelTo255) {
    auto backend = makeBackend();
    Gdi& gdi = platform::gdi();
    const auto target = gdi.createDibSection({}, header(2, 1, 24));
    const auto source = gdi.createDibSection({}, header(2, 1, 16));
    const uint16_t pixels[2] = {0x7C1F, 0x0421};  // magenta, and 1 in every channel
    std::memcpy(source.bits, pixels, sizeof pixels);
    const auto to = gdi.createCompatibleDc({});
    const auto from = gdi.createCompatibleDc({});
    const auto oldTo = gdi.selectObject(to, target.bitmap);
    const auto oldFrom = gdi.selectObject(from, source.bitmap);
    ASSERT_TRUE(gdi.bitBlt(to, 0, 0, 2, 1, from, 0, 0, platform::rop::kSrcCopy));
    const std::vector<uint8_t> bytes(target.bits, target.bits + 6);
    EXPECT_EQ(bytes, (std::vector<uint8_t>{255, 0, 255, 8, 8, 8}));
    gdi.selectObject(to, oldTo);
    gdi.selectObject(from, oldFrom);
    EXPECT_TRUE(gdi.deleteDc(to) && gdi.deleteDc(from));
    EXPECT_TRUE(gdi.deleteObject(target.bitmap) && gdi.deleteObject(source.bitmap));
}

TEST(GdiContract, AWindowThatIsNoneLeavesTheRegionWithTheCaller) {
    auto backend = makeBackend();
    Gdi& gdi = platform::gdi();
    const auto region = gdi.createRectRgn(0, 0, 4, 4);
    EXPECT_FALSE(gdi.setWindowRgn(0, region, true));
    EXPECT_TRUE(gdi.deleteObject(region));
    const auto screen = gdi.getDc(gdi.desktopWindow());
    ASSERT_TRUE(screen);
    EXPECT_TRUE(gdi.releaseDc(gdi.desktopWindow(), screen));
}

}  // namespace
}  // namespace orv::contract
