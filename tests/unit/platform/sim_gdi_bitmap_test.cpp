// The simulated bitmaps and device contexts: the .bmp reader, BitBlt between depths,
// selection and the handle errors Windows gives.
#include <gtest/gtest.h>

#include <vector>

#include "platform/constants.h"
#include "platform/sim/bmp_reader.h"
#include "platform/sim/gdi.h"
#include "platform/sim/machine.h"
#include "unit/graphics/bmp_fixture.h"

namespace orv::platform::sim {
namespace {

using test::BmpLayout;
using test::Drawing;

const Drawing kDrawing{
    "mwkrgb",
    "bgrkwm",
    "mmwwkk",
};

// The colours of a simulated bitmap, y from the top.
std::vector<std::vector<Colour>> coloursOf(const SimBitmap& b) {
    std::vector<std::vector<Colour>> out(b.height(), std::vector<Colour>(b.width()));
    for (int32_t y = 0; y < b.height(); ++y) {
        for (int32_t x = 0; x < b.width(); ++x) {
            out[y][x] = b.colourAt(x, y);
        }
    }
    return out;
}

std::vector<std::vector<Colour>> coloursOf(const Drawing& d) {
    std::vector<std::vector<Colour>> out;
    for (const std::string& row : d) {
        std::vector<Colour> line;
        for (char c : row) {
            line.push_back(test::colourOf(c));
        }
        out.push_back(line);
    }
    return out;
}

TEST(SimBmpReader, EveryDepthAndRowOrderGivesTheSameColours) {
    struct Row {
        const char* what;
        BmpLayout layout;
    };
    const std::vector<Row> rows{
        {"1 bit", {1, false, false, true}},
        {"4 bits", {4, false, false, true}},
        {"8 bits", {8, false, false, true}},
        {"8 bits top-down", {8, true, false, true}},
        {"16 bits 5-5-5", {16, false, false, true}},
        {"16 bits 5-6-5", {16, false, true, true}},
        {"24 bits", {24, false, false, true}},
        {"24 bits top-down", {24, true, false, true}},
        {"32 bits", {32, false, false, true}},
        {"32 bits with masks", {32, false, true, true}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // One bit holds two colours only.
        const Drawing drawing = row.layout.bitsPerPixel == 1 ? Drawing{"mwwm", "wmmw"} : kDrawing;
        const auto bitmap = readBmp(test::bmpFile(drawing, row.layout));
        ASSERT_TRUE(bitmap.has_value());
        EXPECT_EQ(bitmap->bitsPerPixel(), row.layout.bitsPerPixel);
        EXPECT_EQ(coloursOf(*bitmap), coloursOf(drawing));
    }
}

TEST(SimBmpReader, RefusesWhatIsNotAWholeBitmapFile) {
    const std::vector<uint8_t> good = test::bmpFile(kDrawing);
    auto patched = [&good](size_t at, std::vector<uint8_t> bytes) {
        std::vector<uint8_t> file = good;
        std::copy(bytes.begin(), bytes.end(), file.begin() + static_cast<std::ptrdiff_t>(at));
        return file;
    };
    struct Row {
        const char* what;
        std::vector<uint8_t> file;
    };
    const std::vector<Row> rows{
        {"empty", {}},
        {"not BM", patched(0, {'M', 'B'})},
        {"truncated pixels", std::vector<uint8_t>(good.begin(), good.end() - 1)},
        {"rows not padded", test::bmpFile({"mwk", "wkm"}, {24, false, false, false})},
        {"zero width", patched(18, {0, 0, 0, 0})},
        {"zero height", patched(22, {0, 0, 0, 0})},
        {"two planes", patched(26, {2, 0})},
        {"run-length compressed", patched(30, {1, 0, 0, 0})},
        {"a depth that does not exist", patched(28, {7, 0})},
        {"a core header", patched(14, {12, 0, 0, 0})},
        {"pixels beyond the end", patched(10, {0xF0, 0xFF, 0, 0})},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_FALSE(readBmp(row.file).has_value());
    }
    EXPECT_TRUE(readBmp(good).has_value());
}

TEST(SimGdiBitmaps, ResourcesLoadByNameInAnyCase) {
    ScopedMachine m;
    SimGdi& gdi = m->gdi();
    gdi.registerBitmapResource("Splash", test::bmpFile(kDrawing, {8, false, false, true}));
    const BitmapHandle picture = gdi.loadBitmapResource("SPLASH");
    ASSERT_TRUE(picture);
    const auto info = gdi.getObject(picture);
    ASSERT_TRUE(info.has_value());
    EXPECT_EQ(info->bmWidth, 6);
    EXPECT_EQ(info->bmHeight, 3);
    EXPECT_EQ(info->bmBitsPixel, 8);
    EXPECT_EQ(info->bmWidthBytes, 8);
    EXPECT_FALSE(gdi.loadBitmapResource("BANNER"));
    EXPECT_EQ(gdi.liveBitmaps(), 1);
    EXPECT_TRUE(gdi.deleteObject(picture));
    EXPECT_EQ(gdi.liveHandles(), 0);
}

TEST(SimGdiBitmaps, BitBltConvertsEveryDepthInto24Bits) {
    for (uint16_t depth : {4, 8, 16, 32}) {
        SCOPED_TRACE(depth);
        ScopedMachine m;
        SimGdi& gdi = m->gdi();
        gdi.registerBitmapResource("P", test::bmpFile(kDrawing, {depth, false, false, true}));
        const BitmapHandle picture = gdi.loadBitmapResource("P");
        DibHeader header;
        header.biWidth = 6;
        header.biHeight = 3;
        header.biBitCount = 24;
        const DibSection target = gdi.createDibSection({}, header);
        const DcHandle from = gdi.createCompatibleDc({});
        const DcHandle to = gdi.createCompatibleDc({});
        const GdiObject oldFrom = gdi.selectObject(from, picture);
        const GdiObject oldTo = gdi.selectObject(to, target.bitmap);
        ASSERT_TRUE(gdi.bitBlt(to, 0, 0, 6, 3, from, 0, 0, rop::kSrcCopy));
        // Stored row 0 is the bottom row: blue, green, red bytes in place.
        const std::vector<uint8_t> bottom(target.bits, target.bits + 18);
        EXPECT_EQ(bottom, (std::vector<uint8_t>{255, 0, 255, 255, 0, 255, 255, 255, 255, 255, 255,
                                                255, 0, 0, 0, 0, 0, 0}));
        EXPECT_EQ(coloursOf(gdi.bitmap(target.bitmap)), coloursOf(kDrawing));
        gdi.selectObject(from, oldFrom);
        gdi.selectObject(to, oldTo);
        EXPECT_TRUE(gdi.deleteDc(from) && gdi.deleteDc(to));
        EXPECT_TRUE(gdi.deleteObject(picture) && gdi.deleteObject(target.bitmap));
        EXPECT_EQ(gdi.liveHandles(), 0);
        EXPECT_TRUE(gdi.faults().empty());
    }
}

TEST(SimGdiBitmaps, BitBltClipsAndAppliesTheRasterOperation) {
    ScopedMachine m;
    SimGdi& gdi = m->gdi();
    const BitmapHandle picture = test::loadDrawing({"rg", "bw"});
    const BitmapHandle canvas = test::loadDrawing({"kkk", "kkk", "kkk"});
    const DcHandle from = gdi.createCompatibleDc({});
    const DcHandle to = gdi.createCompatibleDc({});
    gdi.selectObject(from, picture);
    gdi.selectObject(to, canvas);
    // Half of the copy lies outside the canvas, and part outside the picture.
    EXPECT_TRUE(gdi.bitBlt(to, 2, 1, 5, 5, from, 0, 0, rop::kSrcCopy));
    EXPECT_EQ(coloursOf(gdi.bitmap(canvas)), coloursOf(Drawing{"kkk", "kkr", "kkb"}));
    EXPECT_TRUE(gdi.bitBlt(to, 0, 0, 3, 1, {}, 0, 0, rop::kWhiteness));
    EXPECT_TRUE(gdi.bitBlt(to, 0, 1, 2, 1, from, 0, 0, rop::kSrcPaint));
    EXPECT_EQ(coloursOf(gdi.bitmap(canvas)), coloursOf(Drawing{"www", "rgr", "kkb"}));
    EXPECT_FALSE(gdi.bitBlt(to, 0, 0, 1, 1, {}, 0, 0, rop::kSrcCopy));
    EXPECT_FALSE(gdi.bitBlt(to, 0, 0, 1, 1, from, 0, 0, 0x00AA0029));
    EXPECT_EQ(gdi.faults().size(), 2u);
}

TEST(SimGdiDcs, SelectionFollowsWindowsRules) {
    ScopedMachine m;
    SimGdi& gdi = m->gdi();
    const BitmapHandle picture = test::loadDrawing({"rg"});
    const DcHandle one = gdi.createCompatibleDc({});
    const DcHandle two = gdi.createCompatibleDc(one);
    EXPECT_EQ(gdi.selectedBitmap(one), gdi.stockBitmap());

    EXPECT_EQ(gdi.selectObject(one, picture), gdi.stockBitmap());
    EXPECT_EQ(gdi.selectedBitmap(one), picture);
    // One context at a time, and no deleting while selected.
    EXPECT_FALSE(gdi.selectObject(two, picture));
    EXPECT_FALSE(gdi.deleteObject(picture));
    EXPECT_EQ(gdi.faults().size(), 2u);

    // A screen context holds no bitmap.
    const DcHandle screen = gdi.getDc(0);
    EXPECT_FALSE(gdi.selectObject(screen, gdi.stockBitmap()));
    EXPECT_EQ(gdi.takenDcs(), 1);
    EXPECT_FALSE(gdi.deleteDc(screen));
    EXPECT_TRUE(gdi.releaseDc(gdi.desktopWindow(), screen));
    EXPECT_FALSE(gdi.releaseDc(0, screen));

    // Deleting the context lets the bitmap go.
    EXPECT_TRUE(gdi.deleteDc(one));
    EXPECT_FALSE(gdi.deleteDc(one));
    EXPECT_TRUE(gdi.deleteObject(picture));
    EXPECT_TRUE(gdi.deleteDc(two));
    EXPECT_EQ(gdi.liveHandles(), 0);
}

TEST(SimGdiDcs, CompatibleBitmapsTakeTheDevicesFormat) {
    ScopedMachine m;
    SimGdi& gdi = m->gdi();
    const DcHandle display = gdi.createDc("DISPLAY");
    const DcHandle memory = gdi.createCompatibleDc(display);
    struct Row {
        const char* what;
        DcHandle dc;
        int32_t width;
        int32_t height;
        int32_t bmWidth;
        uint16_t bitsPixel;
    };
    const std::vector<Row> rows{
        {"the display", display, 10, 4, 10, 32},
        {"a new memory context holds a monochrome bitmap", memory, 10, 4, 10, 1},
        {"a side of 0 gives 1 x 1 monochrome", display, 0, 4, 1, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const BitmapHandle b = gdi.createCompatibleBitmap(row.dc, row.width, row.height);
        ASSERT_TRUE(b);
        EXPECT_EQ(gdi.getObject(b)->bmWidth, row.bmWidth);
        EXPECT_EQ(gdi.getObject(b)->bmBitsPixel, row.bitsPixel);
        EXPECT_TRUE(gdi.deleteObject(b));
    }
    EXPECT_FALSE(gdi.createCompatibleBitmap(display, 100000, 100000));
    EXPECT_FALSE(gdi.createDc("PRINTER"));
    EXPECT_TRUE(gdi.deleteDc(memory) && gdi.deleteDc(display));
    EXPECT_EQ(gdi.liveHandles(), 0);
}

TEST(SimGdiDcs, DibSectionsNeedAHeaderWithoutColourTable) {
    ScopedMachine m;
    SimGdi& gdi = m->gdi();
    struct Row {
        int32_t width;
        int32_t height;
        uint16_t bitCount;
        bool made;
    };
    const std::vector<Row> rows{
        {4, 4, 24, true},  {4, -4, 32, true}, {4, 4, 16, true},   {0, 4, 24, false},
        {4, 0, 24, false}, {4, 4, 8, false},  {-4, 4, 24, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.width << " x " << row.height << " x " << row.bitCount);
        DibHeader header;
        header.biWidth = row.width;
        header.biHeight = row.height;
        header.biBitCount = row.bitCount;
        const DibSection made = gdi.createDibSection({}, header);
        EXPECT_EQ(static_cast<bool>(made.bitmap), row.made);
        EXPECT_EQ(made.bits != nullptr, row.made);
        if (made.bitmap) {
            EXPECT_EQ(gdi.bitmap(made.bitmap).bits(), made.bits);
            EXPECT_TRUE(gdi.deleteObject(made.bitmap));
        }
    }
    EXPECT_EQ(gdi.liveHandles(), 0);
}

}  // namespace
}  // namespace orv::platform::sim
