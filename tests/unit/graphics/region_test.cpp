// CRegion: the region of a picture's pixels, its offset past a form's frame, and the
// copy a window is given, with every handle accounted for.
#include <gtest/gtest.h>

#include <vector>

#include "graphics/region.h"
#include "platform/constants.h"
#include "platform/error.h"
#include "platform/resources.h"
#include "platform/sim/gdi.h"
#include "platform/sim/machine.h"
#include "unit/graphics/bmp_fixture.h"

namespace orv::graphics {
namespace {

using platform::sim::GdiCall;
using platform::sim::Rect;
using platform::sim::RegionShape;
using test::BmpLayout;
using test::Drawing;
using test::kMagenta;

// The pixels of a 24-bit file whose colour is not the transparent one, read from the
// file's own bytes, one pixel at a time.
RegionShape opaquePixelsOf(const std::vector<uint8_t>& file, uint32_t transparent) {
    std::vector<Rect> pixels;
    const auto colours = test::pixelsOf24BitFile(file);
    for (int32_t y = 0; y < static_cast<int32_t>(colours.size()); ++y) {
        for (int32_t x = 0; x < static_cast<int32_t>(colours[y].size()); ++x) {
            if (colours[y][x] != transparent) {
                pixels.push_back({x, y, x + 1, y + 1});
            }
        }
    }
    return RegionShape::unionOf(pixels);
}

class CRegionTest : public testing::Test {
  protected:
    platform::sim::SimGdi& gdi() { return m->gdi(); }
    platform::BitmapHandle load(const std::vector<uint8_t>& file) {
        gdi().registerBitmapResource("PICTURE", file);
        return gdi().loadBitmapResource("PICTURE");
    }
    // After the object and the picture are gone nothing may be left, nothing misused.
    void expectAllFreed() {
        EXPECT_EQ(gdi().liveHandles(), 0);
        EXPECT_TRUE(gdi().faults().empty()) << gdi().faults().front();
    }

    platform::sim::ScopedMachine m;
};

TEST_F(CRegionTest, ScanKeepsExactlyTheNonMagentaPixels) {
    struct Row {
        const char* what;
        Drawing drawing;
    };
    const std::vector<Row> rows{
        {"all transparent", {"mmm", "mmm"}},
        {"none transparent", {"wkrgb", "bgrkw", "wwwww"}},
        {"one pixel", {"w"}},
        {"one transparent pixel", {"m"}},
        {"the middle of three", {"mwm"}},
        {"alone at the right edge", {"mmmmw", "wmmmm"}},
        {"one pixel wide", {"w", "m", "k", "k"}},
        {"runs touching both edges", {"wwmww", "kmmmk", "mwwwm"}},
        {"odd width 1 needs padding", {"k", "m", "w"}},
        {"odd width 5 needs padding", {"wmwmw", "mwmwm"}},
        {"odd width 7 needs padding", {"wwwmmmk", "kmmmwww", "mmmmmmm", "wmwmwmw"}},
        {"only the top-left pixel", {"wmm", "mmm", "mmm"}},
        {"one off in each channel stays", {"npqm", "mqpn"}},
        {"a ring", {"mwwwm", "wmmmw", "wmmmw", "mwwwm"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<uint8_t> file = test::bmpFile(row.drawing);
        const platform::BitmapHandle picture = load(file);
        ASSERT_TRUE(picture);
        {
            CRegion region;
            uint32_t transColor = kMagenta;
            region.ScanPicture(picture, transColor);
            EXPECT_EQ(transColor, kMagenta);
            const RegionShape expected = opaquePixelsOf(file, kMagenta);
            EXPECT_EQ(gdi().region(region.hndRegion()), expected);
            // Held: the region, the buffer's section and its device context.
            EXPECT_EQ(gdi().liveRegions(), 1);
            EXPECT_EQ(gdi().liveBitmaps(), 2);
            EXPECT_EQ(gdi().liveDcs(), 1);
            EXPECT_EQ(gdi().takenDcs(), 0);
        }
        EXPECT_TRUE(gdi().deleteObject(picture));
        expectAllFreed();
        gdi().clearRecords();
    }
}

TEST_F(CRegionTest, RowsAreCombinedBottomRowFirstOneRunAtATime) {
    const platform::BitmapHandle picture = load(test::bmpFile({"wmmw", "mwwm"}));
    gdi().clearRecords();
    CRegion region;
    uint32_t transColor = kMagenta;
    region.ScanPicture(picture, transColor);

    std::vector<Rect> runs;
    for (const auto& call : gdi().callsOf(GdiCall::CreateRectRgn)) {
        runs.push_back({static_cast<int32_t>(call.args[0]), static_cast<int32_t>(call.args[1]),
                        static_cast<int32_t>(call.args[2]), static_cast<int32_t>(call.args[3])});
    }
    EXPECT_EQ(runs, (std::vector<Rect>{{0, 0, 0, 0}, {1, 1, 3, 2}, {0, 0, 1, 1}, {3, 0, 4, 1}}));
    // Each run is combined into the held region and deleted before the next is made.
    std::vector<GdiCall> regionCalls;
    for (const auto& call : gdi().calls()) {
        if (call.call == GdiCall::CreateRectRgn || call.call == GdiCall::CombineRgn ||
            (call.call == GdiCall::DeleteObject &&
             call.args[0] != static_cast<int64_t>(picture.value))) {
            regionCalls.push_back(call.call);
        }
    }
    const std::vector<GdiCall> perRun{GdiCall::CreateRectRgn, GdiCall::CombineRgn,
                                      GdiCall::DeleteObject};
    std::vector<GdiCall> expected{GdiCall::CreateRectRgn};
    for (int i = 0; i < 3; ++i) {
        expected.insert(expected.end(), perRun.begin(), perRun.end());
    }
    EXPECT_EQ(regionCalls, expected);
    for (const auto& call : gdi().callsOf(GdiCall::CombineRgn)) {
        EXPECT_EQ(call.args[0], static_cast<int64_t>(region.hndRegion().value));
        EXPECT_EQ(call.args[1], call.args[0]);
        EXPECT_EQ(call.args[3], platform::rgn::kOr);
    }
    EXPECT_EQ(gdi().region(region.hndRegion()),
              RegionShape::unionOf({{1, 1, 3, 2}, {0, 0, 1, 1}, {3, 0, 4, 1}}));
}

TEST_F(CRegionTest, TransparentColourFromThePictureOrGiven) {
    struct Row {
        const char* what;
        Drawing drawing;
        uint32_t transColor;
        uint32_t used;
    };
    const std::vector<Row> rows{
        {"1 takes the bottom-left pixel", {"rgm", "gbg"}, 1, test::kGreen},
        {"red cuts red, keeps blue", {"rbr", "brb"}, test::kRed, test::kRed},
        {"magenta", {"mrm", "bmb"}, kMagenta, kMagenta},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::vector<uint8_t> file = test::bmpFile(row.drawing);
        const platform::BitmapHandle picture = load(file);
        CRegion region;
        uint32_t transColor = row.transColor;
        region.ScanPicture(picture, transColor);
        EXPECT_EQ(transColor, row.used);
        EXPECT_EQ(gdi().region(region.hndRegion()), opaquePixelsOf(file, row.used));
        EXPECT_TRUE(gdi().deleteObject(picture));
    }
}

TEST_F(CRegionTest, OmittedTransparentColourIsTheBottomLeftPixel) {
    const std::vector<uint8_t> file = test::bmpFile({"kkw", "wkk"});
    const platform::BitmapHandle picture = load(file);
    CRegion region;
    region.ScanPicture(picture);
    EXPECT_EQ(gdi().region(region.hndRegion()), opaquePixelsOf(file, test::kWhite));
}

TEST_F(CRegionTest, EveryDepthGivesTheRegionOfThe24BitPicture) {
    const Drawing drawing{"mwkrgbm", "bgmmmwk", "mmwwkkm"};
    const RegionShape expected = opaquePixelsOf(test::bmpFile(drawing), kMagenta);
    const std::vector<BmpLayout> layouts{
        {4, false, false, true},  {8, false, false, true}, {8, true, false, true},
        {16, false, false, true}, {16, false, true, true}, {24, true, false, true},
        {32, false, false, true}, {32, false, true, true},
    };
    for (const BmpLayout& layout : layouts) {
        SCOPED_TRACE(testing::Message()
                     << layout.bitsPerPixel << " bits" << (layout.topDown ? ", top-down" : ""));
        const platform::BitmapHandle picture = load(test::bmpFile(drawing, layout));
        {
            CRegion region;
            uint32_t transColor = kMagenta;
            region.ScanPicture(picture, transColor);
            EXPECT_EQ(gdi().region(region.hndRegion()), expected);
        }
        EXPECT_TRUE(gdi().deleteObject(picture));
        expectAllFreed();
    }
}

TEST_F(CRegionTest, APictureWithoutAUsableBitmapGivesTheEmptyRegion) {
    const platform::BitmapHandle gone = load(test::bmpFile({"w"}));
    ASSERT_TRUE(gdi().deleteObject(gone));
    const platform::RegionHandle notABitmap = gdi().createRectRgn(0, 0, 2, 2);
    struct Row {
        const char* what;
        platform::BitmapHandle picture;
        size_t faults;  // what Windows refuses of the picture itself
    };
    const std::vector<Row> rows{
        {"no picture", {}, 1},
        {"rows not padded", load(test::bmpFile({"mwk", "wkm"}, {24, false, false, false})), 1},
        {"zero width", load(test::bmpFile({"", ""})), 1},
        {"zero height", load(test::bmpFile({})), 1},
        {"not a bitmap", notABitmap, 0},
        {"a deleted bitmap", gone, 1},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        gdi().clearRecords();
        {
            CRegion region;
            uint32_t transColor = kMagenta;
            region.ScanPicture(row.picture, transColor);
            ASSERT_TRUE(region.hndRegion());
            EXPECT_TRUE(gdi().region(region.hndRegion()).empty());
            EXPECT_EQ(transColor, kMagenta);

            // Asked to take the colour from the picture, there is no pixel to take.
            uint32_t fromPicture = 1;
            try {
                region.ScanPicture(row.picture, fromPicture);
                ADD_FAILURE() << "no error";
            } catch (const RuntimeError& e) {
                EXPECT_EQ(e.number(), err::kSubscriptOutOfRange);
            }
            EXPECT_TRUE(gdi().region(region.hndRegion()).empty());
            EXPECT_EQ(fromPicture, 1u);
        }
        EXPECT_EQ(gdi().liveHandles(), 1);  // the region that stands in for a picture
        EXPECT_EQ(gdi().faults().size(), 2 * row.faults);
    }
}

TEST_F(CRegionTest, ASecondScanReplacesTheFirstRegion) {
    const platform::BitmapHandle picture = load(test::bmpFile({"wm", "mw"}));
    CRegion region;
    uint32_t transColor = kMagenta;
    region.ScanPicture(picture, transColor);
    const platform::RegionHandle first = region.hndRegion();
    region.ScanPicture(picture, transColor);
    EXPECT_NE(region.hndRegion(), first);
    EXPECT_THROW(gdi().region(first), std::logic_error);
    EXPECT_EQ(gdi().liveRegions(), 1);
    EXPECT_EQ(gdi().liveDcs(), 1);
    EXPECT_EQ(gdi().liveBitmaps(), 2);
}

TEST_F(CRegionTest, ARegionSetFromOutsideIsTheObjectsAndFreedOnce) {
    {
        CRegion region;
        const platform::RegionHandle first = gdi().createRectRgn(0, 0, 1, 1);
        region.hndRegion(first);
        EXPECT_EQ(region.hndRegion(), first);
        region.hndRegion(first);  // the same one again: kept, not deleted
        EXPECT_EQ(gdi().region(first), RegionShape::rectangle(0, 0, 1, 1));

        const platform::RegionHandle second = gdi().createRectRgn(0, 0, 2, 2);
        region.hndRegion(second);  // frees the one held before
        EXPECT_THROW(gdi().region(first), std::logic_error);
        EXPECT_EQ(gdi().liveRegions(), 1);

        region.hndRegion({});
        EXPECT_EQ(gdi().liveRegions(), 0);
        region.hndRegion(gdi().createRectRgn(0, 0, 3, 3));
    }
    expectAllFreed();
}

TEST_F(CRegionTest, TheWindowGetsACopyAndKeepsIt) {
    const platform::WindowHandle window = 0x7700;
    const platform::BitmapHandle picture = load(test::bmpFile({"mwm", "www"}));
    {
        CRegion region;
        uint32_t transColor = kMagenta;
        region.ScanPicture(picture, transColor);
        region.ApplyRgn(window);
        const RegionShape shape = RegionShape::unionOf({{1, 0, 2, 1}, {0, 1, 3, 2}});
        EXPECT_EQ(gdi().windowRegion(window), shape);
        EXPECT_EQ(gdi().region(region.hndRegion()), shape);
        EXPECT_EQ(gdi().redrawCount(window), 1);
        EXPECT_EQ(gdi().liveRegions(), 1);

        // A later call hands a fresh copy of the region as it is then; the window's
        // earlier copy goes with the system.
        (void)gdi().offsetRgn(region.hndRegion(), 3, 23);
        region.ApplyRgn(window);
        RegionShape moved = shape;
        ASSERT_TRUE(moved.offset(3, 23));
        EXPECT_EQ(gdi().windowRegion(window), moved);
        EXPECT_EQ(gdi().windowRegionCount(), 1);
        EXPECT_EQ(gdi().liveRegions(), 1);
    }
    EXPECT_TRUE(gdi().deleteObject(picture));
    EXPECT_EQ(gdi().windowRegionCount(), 1);
    expectAllFreed();
}

TEST_F(CRegionTest, ApplyBeforeAnyScanGivesAnEmptyRegion) {
    CRegion region;
    region.ApplyRgn(0x7700);
    ASSERT_TRUE(gdi().windowRegion(0x7700).has_value());
    EXPECT_TRUE(gdi().windowRegion(0x7700)->empty());
    expectAllFreed();
}

TEST_F(CRegionTest, ARefusedWindowLeavesNoCopyBehind) {
    gdi().setWindowValidator([](platform::WindowHandle) { return false; });
    CRegion region;
    region.hndRegion(gdi().createRectRgn(0, 0, 4, 4));
    region.ApplyRgn(0x7700);
    EXPECT_EQ(gdi().liveRegions(), 1);
    EXPECT_EQ(gdi().faults().size(), 1u);  // SetWindowRgn on what is not a window
}

TEST_F(CRegionTest, MovingHandsTheRegionOver) {
    const platform::BitmapHandle picture = load(test::bmpFile({"w"}));
    {
        CRegion first;
        first.ScanPicture(picture);
        const platform::RegionHandle held = first.hndRegion();
        CRegion second(std::move(first));
        EXPECT_EQ(second.hndRegion(), held);
        EXPECT_FALSE(first.hndRegion());  // NOLINT: moved-from is empty by contract
        CRegion third;
        third.hndRegion(gdi().createRectRgn(0, 0, 9, 9));
        third = std::move(second);
        EXPECT_EQ(third.hndRegion(), held);
        EXPECT_EQ(gdi().liveRegions(), 1);
    }
    EXPECT_TRUE(gdi().deleteObject(picture));
    expectAllFreed();
}

TEST_F(CRegionTest, TheSplashPictureKeepsItsWholeRectangle) {
    const std::vector<uint8_t> file = test::resourceFile("splash.bmp");
    const auto colours = test::pixelsOf24BitFile(file);
    ASSERT_EQ(colours.size(), 248u);
    ASSERT_EQ(colours.front().size(), 439u);
    for (const auto& line : colours) {
        ASSERT_EQ(std::count(line.begin(), line.end(), kMagenta), 0);
    }
    gdi().registerBitmapResource(std::string(platform::res::kSplash), file);
    const platform::BitmapHandle picture = gdi().loadBitmapResource(platform::res::kSplash);
    {
        CRegion region;
        uint32_t transColor = kMagenta;
        region.ScanPicture(picture, transColor);
        EXPECT_EQ(gdi().region(region.hndRegion()), RegionShape::rectangle(0, 0, 439, 248));
    }
    EXPECT_TRUE(gdi().deleteObject(picture));
    expectAllFreed();
}

// A form as OffsetHeader sees it: sizes in twips, 15 twips to the pixel, client sizes in
// the form's scale mode.
class FakeForm : public RegionForm {
  public:
    FakeForm(int32_t borderStyle, float outerWidthPx, float outerHeightPx, float clientWidthPx,
             float clientHeightPx)
        : border_(borderStyle),
          width_(outerWidthPx * 15),
          height_(outerHeightPx * 15),
          clientWidth_(clientWidthPx),
          clientHeight_(clientHeightPx) {}

    int32_t BorderStyle() const override { return border_; }
    void ScaleMode(int32_t mode) override { scaleMode = mode; }
    float Width() const override { return width_; }
    float Height() const override { return height_; }
    float ScaleWidth() const override { return inScale(clientWidth_); }
    float ScaleHeight() const override { return inScale(clientHeight_); }
    float ScaleX(float value, int32_t from, int32_t to) const override {
        return convert(value, from, to);
    }
    float ScaleY(float value, int32_t from, int32_t to) const override {
        return convert(value, from, to);
    }

    int32_t scaleMode = scale::kTwips;

  private:
    float inScale(float pixels) const { return scaleMode == scale::kPixels ? pixels : pixels * 15; }
    static float convert(float value, int32_t from, int32_t to) {
        const float twips = from == scale::kPixels ? value * 15 : value;
        return to == scale::kPixels ? twips / 15 : twips;
    }

    int32_t border_;
    float width_;
    float height_;
    float clientWidth_;
    float clientHeight_;
};

TEST_F(CRegionTest, OffsetMovesPastTheFrameAndTitleBar) {
    struct Row {
        const char* what;
        int32_t borderStyle;
        float outerWidth;
        float outerHeight;
        int32_t dx;
        int32_t dy;
    };
    // The client area is 439 x 248 pixels throughout.
    const std::vector<Row> rows{
        {"borderless", 0, 439, 248, 0, 0},
        {"frame 3, header 23", 2, 445, 274, 3, 23},
        {"a frame of 2.5 goes to 2", 1, 444, 274, 2, 24},
        {"a frame of 3.5 goes to 4", 1, 446, 274, 4, 22},
        {"a header of 22.5 goes to 22", 2, 445, 273.5f, 3, 22},
        {"a header of 23.5 goes to 24", 2, 445, 274.5f, 3, 24},
        {"a frame of 0", 2, 439, 260, 0, 12},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        CRegion region;
        region.hndRegion(gdi().createRectRgn(0, 0, 439, 248));
        FakeForm form(row.borderStyle, row.outerWidth, row.outerHeight, 439, 248);
        region.OffsetHeader(form);
        EXPECT_EQ(gdi().region(region.hndRegion()),
                  RegionShape::rectangle(row.dx, row.dy, 439 + row.dx, 248 + row.dy));
        EXPECT_EQ(form.scaleMode, row.borderStyle == 0 ? scale::kTwips : scale::kPixels);
    }
    expectAllFreed();
}

TEST_F(CRegionTest, AnOffsetBeyond32BitsIsAnOverflow) {
    CRegion region;
    region.hndRegion(gdi().createRectRgn(0, 0, 4, 4));
    FakeForm form(2, 6e9f, 30, 4, 4);
    try {
        region.OffsetHeader(form);
        ADD_FAILURE() << "no error";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::kOverflow);
    }
    EXPECT_EQ(gdi().region(region.hndRegion()), RegionShape::rectangle(0, 0, 4, 4));
}

}  // namespace
}  // namespace orv::graphics
