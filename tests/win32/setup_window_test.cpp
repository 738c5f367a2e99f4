// The setup wizard's window on the real window backend, read back from Windows itself:
// the top-level window's caption, frame, size and place, the buttons' texts and states,
// the picture boxes and the pictures they show, and the progress bar that the window
// paints. Nothing is installed.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

#include "contract/backend.h"
#include "forms/control.h"
#include "launcher/run_state.h"
#include "platform/context.h"
#include "platform/ui.h"
#include "platform/win32/ui.h"
#include "platform/win32/win32_support.h"
#include "setup/frmSetup.h"

namespace orv::setup {
namespace {

using platform::win32::toUtf8;
using platform::win32::WindowDc;

// ---- Reading Windows ------------------------------------------------------------------------

int screenPixelsPerInch() {
    const WindowDc screen(nullptr);
    return ::GetDeviceCaps(screen.get(), LOGPIXELSX);
}

// Twips of the design as the nearest pixels of this screen.
int pixels(int32_t twips) {
    static const int perInch = screenPixelsPerInch();
    return static_cast<int>(std::nearbyint(twips * perInch / 1440.0));
}

struct Place {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    friend bool operator==(const Place&, const Place&) = default;
    friend std::ostream& operator<<(std::ostream& out, const Place& place) {
        return out << "(" << place.left << ", " << place.top << ", " << place.width << " x "
                   << place.height << ")";
    }
};

Place designPlace(const forms::Bounds& twips) {
    return Place{pixels(twips.left), pixels(twips.top), pixels(twips.width), pixels(twips.height)};
}

// A child window's place in its parent's client area.
Place placeInParent(HWND child) {
    RECT rect{};
    ::GetWindowRect(child, &rect);
    ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&rect), 2);
    return Place{rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
}

std::string windowText(HWND hwnd) {
    std::array<wchar_t, 256> text{};
    ::GetWindowTextW(hwnd, text.data(), static_cast<int>(text.size()));
    return toUtf8(text.data());
}

std::string className(HWND hwnd) {
    std::array<wchar_t, 64> name{};
    ::GetClassNameW(hwnd, name.data(), static_cast<int>(name.size()));
    return toUtf8(name.data());
}

testing::AssertionResult sameColour(COLORREF shown, COLORREF expected) {
    if (shown == expected) {
        return testing::AssertionSuccess();
    }
    const auto text = [](COLORREF colour) {
        return "rgb(" + std::to_string(GetRValue(colour)) + ", " +
               std::to_string(GetGValue(colour)) + ", " + std::to_string(GetBValue(colour)) + ")";
    };
    return testing::AssertionFailure()
           << "shows " << text(shown) << ", expected " << text(expected);
}

// What a window's client area shows, copied out of its device context.
class Snapshot {
  public:
    explicit Snapshot(HWND hwnd) {
        RECT client{};
        ::GetClientRect(hwnd, &client);
        width_ = client.right;
        height_ = client.bottom;
        const WindowDc source(hwnd);
        HDC memory = ::CreateCompatibleDC(source.get());
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof info.bmiHeader;
        info.bmiHeader.biWidth = width_;
        info.bmiHeader.biHeight = -height_;  // top-down
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        info.bmiHeader.biCompression = BI_RGB;
        void* bits = nullptr;
        HBITMAP bitmap = ::CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        if (memory != nullptr && bitmap != nullptr) {
            const HGDIOBJ previous = ::SelectObject(memory, bitmap);
            ::BitBlt(memory, 0, 0, width_, height_, source.get(), 0, 0, SRCCOPY);
            ::GdiFlush();
            pixels_.resize(static_cast<size_t>(width_) * static_cast<size_t>(height_));
            std::memcpy(pixels_.data(), bits, pixels_.size() * sizeof(uint32_t));
            ::SelectObject(memory, previous);
        }
        if (bitmap != nullptr) {
            ::DeleteObject(bitmap);
        }
        if (memory != nullptr) {
            ::DeleteDC(memory);
        }
    }

    bool taken() const { return !pixels_.empty(); }
    int width() const { return width_; }
    COLORREF at(int x, int y) const {
        const uint32_t bgrx = pixels_.at(static_cast<size_t>(y) * width_ + x);
        return RGB((bgrx >> 16) & 0xFF, (bgrx >> 8) & 0xFF, bgrx & 0xFF);
    }

  private:
    int width_ = 0;
    int height_ = 0;
    std::vector<uint32_t> pixels_;
};

// A picture resource of this program as Windows loads it, to compare the screen with.
class ResourcePicture {
  public:
    explicit ResourcePicture(const wchar_t* name)
        : bitmap_(static_cast<HBITMAP>(::LoadImageW(::GetModuleHandleW(nullptr), name, IMAGE_BITMAP,
                                                    0, 0, LR_CREATEDIBSECTION))),
          dc_(::CreateCompatibleDC(nullptr)) {
        if (bitmap_ != nullptr && dc_ != nullptr) {
            previous_ = ::SelectObject(dc_, bitmap_);
        }
    }
    ~ResourcePicture() {
        if (previous_ != nullptr) {
            ::SelectObject(dc_, previous_);
        }
        if (dc_ != nullptr) {
            ::DeleteDC(dc_);
        }
        if (bitmap_ != nullptr) {
            ::DeleteObject(bitmap_);
        }
    }
    ResourcePicture(const ResourcePicture&) = delete;
    ResourcePicture& operator=(const ResourcePicture&) = delete;

    bool loaded() const { return previous_ != nullptr; }
    COLORREF at(int x, int y) const { return ::GetPixel(dc_, x, y); }

  private:
    HBITMAP bitmap_;
    HDC dc_;
    HGDIOBJ previous_ = nullptr;
};

// The points within a place that do not show the colour expected there: where
// something was drawn.
template <typename Expected>
int pointsDrawn(const Snapshot& shown, const Place& place, Expected expected) {
    int drawn = 0;
    for (int y = place.top; y < place.top + place.height; ++y) {
        for (int x = place.left; x < place.left + place.width; ++x) {
            drawn += shown.at(x, y) != expected(x, y) ? 1 : 0;
        }
    }
    return drawn;
}

// Drawn over a picture shown from the snapshot's top-left corner.
int pointsDrawnOver(const Snapshot& shown, const ResourcePicture& picture, const Place& place) {
    return pointsDrawn(shown, place, [&picture](int x, int y) { return picture.at(x, y); });
}

// Drawn on a plain background.
int pointsDrawnOn(const Snapshot& shown, COLORREF background, const Place& place) {
    return pointsDrawn(shown, place, [background](int, int) { return background; });
}

struct Point {
    int x;
    int y;
};

// Each point shows the picture's own pixel, and the points are chosen where the picture
// is not the background colour that an empty picture box would show.
void expectPictureShown(const Snapshot& shown, const ResourcePicture& picture,
                        std::initializer_list<Point> points) {
    ASSERT_TRUE(picture.loaded());
    ASSERT_TRUE(shown.taken());
    for (const Point& point : points) {
        SCOPED_TRACE(std::to_string(point.x) + ", " + std::to_string(point.y));
        EXPECT_NE(picture.at(point.x, point.y), ::GetSysColor(COLOR_BTNFACE));
        EXPECT_TRUE(sameColour(shown.at(point.x, point.y), picture.at(point.x, point.y)));
    }
}

// ---- The window -----------------------------------------------------------------------------

class Win32SetupWindowTest : public ::testing::Test {
  protected:
    void SetUp() override {
        launcher::resetRunState();
        launcher::LaunchMode = launcher::mode::kSetup;
        form_.Show();
        ASSERT_TRUE(form_.isLoaded());
        window_ = reinterpret_cast<HWND>(form_.hWnd());
        platform::ui().processPendingMessages();  // painted, as the user sees it
    }
    void TearDown() override {
        form_.Unload();
        launcher::resetRunState();
    }

    // The window that Windows has for a button or a picture box of the form.
    static HWND native(const forms::Control& control) {
        return dynamic_cast<platform::win32::Win32Ui&>(platform::ui())
            .nativeWindow(control.handle());
    }

    std::unique_ptr<contract::Backend> backend_ = contract::makeBackend();
    FrmSetup& form_ = frmSetup();
    HWND window_ = nullptr;
};

TEST_F(Win32SetupWindowTest, TheWindowIsAFixedDialogOfTheDesignedSizeCentredOnTheScreen) {
    ASSERT_TRUE(::IsWindow(window_));
    EXPECT_TRUE(::IsWindowVisible(window_));
    EXPECT_EQ(windowText(window_), "Setup - Client Install");
    EXPECT_EQ(::GetParent(window_), nullptr);
    EXPECT_EQ(::GetWindow(window_, GW_OWNER), nullptr);

    const auto style = static_cast<DWORD>(::GetWindowLongW(window_, GWL_STYLE));
    EXPECT_EQ(style & (WS_CAPTION | WS_SYSMENU), DWORD{WS_CAPTION | WS_SYSMENU});
    EXPECT_EQ(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX | WS_THICKFRAME), 0u);
    EXPECT_NE(::SendMessageW(window_, WM_GETICON, ICON_BIG, 0), 0);

    RECT client{};
    ASSERT_TRUE(::GetClientRect(window_, &client));
    EXPECT_EQ(client.right, pixels(7470));
    EXPECT_EQ(client.bottom, pixels(5400));

    RECT outer{};
    ASSERT_TRUE(::GetWindowRect(window_, &outer));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    EXPECT_NEAR(outer.left, (::GetSystemMetrics(SM_CXSCREEN) - width) / 2, 1);
    EXPECT_NEAR(outer.top, (::GetSystemMetrics(SM_CYSCREEN) - height) / 2, 1);

    std::array<wchar_t, MAX_PATH> appData{};
    ASSERT_EQ(::SHGetFolderPathW(nullptr, CSIDL_APPDATA, nullptr, 0, appData.data()), S_OK);
    EXPECT_EQ(form_.InstallFolder(), toUtf8(appData.data()) + "\\Orvane");
}

TEST_F(Win32SetupWindowTest, TheWelcomePageAsWindowsShowsIt) {
    struct Row {
        const char* name;
        HWND hwnd;
        forms::Bounds design;
        bool visible;
        const char* buttonText;  // null: a picture box
    };
    const std::array rows{
        Row{"imgSetup", native(form_.imgSetup), {0, 0, 7470, 900}, false, nullptr},
        Row{"imgSetupComplete", native(form_.imgSetupComplete), {0, 0, 7470, 4635}, true, nullptr},
        Row{"cmdRun", native(form_.cmdRun), {3585, 4845, 1755, 375}, true, "Install"},
        Row{"cmdCancel", native(form_.cmdCancel), {5505, 4845, 1755, 375}, true, "Cancel"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ASSERT_TRUE(::IsWindow(row.hwnd));
        EXPECT_EQ(::GetParent(row.hwnd), window_);
        EXPECT_EQ(::IsWindowVisible(row.hwnd) != FALSE, row.visible);
        EXPECT_EQ(placeInParent(row.hwnd), designPlace(row.design));
        if (row.buttonText != nullptr) {
            EXPECT_EQ(className(row.hwnd), "Button");
            EXPECT_EQ(windowText(row.hwnd), row.buttonText);
            EXPECT_TRUE(::IsWindowEnabled(row.hwnd));
            // Neither button is the default one.
            const auto style = static_cast<DWORD>(::GetWindowLongW(row.hwnd, GWL_STYLE));
            EXPECT_NE(style & BS_TYPEMASK, DWORD{BS_DEFPUSHBUTTON});
        }
    }

    // The tab keys follow the order of the child windows: cmdRun first.
    const HWND run = native(form_.cmdRun);
    const HWND cancel = native(form_.cmdCancel);
    std::vector<HWND> order;
    for (HWND child = ::GetWindow(window_, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == run || child == cancel) {
            order.push_back(child);
        }
    }
    EXPECT_EQ(order, (std::vector<HWND>{run, cancel}));
}

TEST_F(Win32SetupWindowTest, ThePanelShowsThePagePictureWithTheWelcomeTexts) {
    const Snapshot panel(native(form_.imgSetupComplete));
    const ResourcePicture page(L"PAGE");
    // The blue band and the white part beside and below the texts.
    expectPictureShown(panel, page, {{20, 20}, {150, 300}, {175, 300}, {490, 5}, {490, 300}});
    EXPECT_GT(pointsDrawnOver(panel, page, designPlace({2700, 240, 4455, 650})), 0)
        << "no title on the panel";
    EXPECT_GT(pointsDrawnOver(panel, page, designPlace({2700, 1200, 4335, 2700})), 0)
        << "no description on the panel";
}

TEST_F(Win32SetupWindowTest, EscapeLeavesTheWindowOpen) {
    const HWND run = native(form_.cmdRun);
    ::SetFocus(run);
    ::PostMessageW(run, WM_KEYDOWN, VK_ESCAPE, 0);
    ::PostMessageW(run, WM_KEYUP, VK_ESCAPE, 0);
    platform::ui().processPendingMessages();
    EXPECT_TRUE(::IsWindow(window_));
    EXPECT_TRUE(form_.isLoaded());
}

// The working page comes only with an install, which this test does not run: its layout
// is set here control by control, as the Install action sets it.
TEST_F(Win32SetupWindowTest, TheWorkingPageShowsTheBannerAndTheProgressBar) {
    form_.imgSetup.setVisible(true);
    form_.boxProgress.setVisible(true);
    form_.boxProgressBG.setVisible(true);
    form_.imgSetupComplete.setVisible(false);
    platform::ui().processPendingMessages();

    EXPECT_TRUE(::IsWindowVisible(native(form_.imgSetup)));
    EXPECT_FALSE(::IsWindowVisible(native(form_.imgSetupComplete)));
    const Snapshot banner(native(form_.imgSetup));
    const ResourcePicture bannerPicture(L"BANNER");
    // White, the grey rule on the second row from the bottom, the emblem.
    expectPictureShown(banner, bannerPicture, {{5, 5}, {5, 58}, {300, 58}, {490, 5}, {468, 30}});
    EXPECT_GT(pointsDrawnOver(banner, bannerPicture, designPlace({360, 150, 6135, 255})), 0)
        << "no title on the banner";

    // The task as designed; the step once the install writes one.
    const COLORREF face = ::GetSysColor(COLOR_BTNFACE);
    const Place task = designPlace({590, 1120, 6500, 255});
    const Place step = designPlace({590, 1380, 6500, 325});
    const Snapshot before(window_);
    ASSERT_TRUE(before.taken());
    EXPECT_GT(pointsDrawnOn(before, face, task), 0) << "no task";
    EXPECT_EQ(pointsDrawnOn(before, face, step), 0) << "a step before any";
    form_.lblProgress.setCaption("Copying files...");
    platform::ui().processPendingMessages();
    EXPECT_GT(pointsDrawnOn(Snapshot(window_), face, step), 0) << "the step is not shown";

    // The band's border up to the window's right edge and the line below the band; the
    // fill stops 4 pixels short of the band's end at 100 and is gone again at 0.
    const int bandTop = pixels(4485);
    const int middle = bandTop + pixels(160) / 2;
    const COLORREF fill = RGB(230, 139, 44);
    const COLORREF white = RGB(255, 255, 255);
    for (const int percent : {50, 100, 0, 5}) {
        SCOPED_TRACE(percent);
        form_.SetProgress(percent);
        platform::ui().processPendingMessages();
        const Snapshot shown(window_);
        ASSERT_TRUE(shown.taken());
        EXPECT_TRUE(sameColour(shown.at(shown.width() - 1, bandTop), RGB(186, 109, 16)));
        EXPECT_TRUE(
            sameColour(shown.at(shown.width() - 1, pixels(4630)), ::GetSysColor(COLOR_BTNSHADOW)));
        const int fillEnd = static_cast<int>(std::nearbyint((pixels(7500) - 4) * percent / 100.0));
        if (fillEnd > 2) {
            EXPECT_TRUE(sameColour(shown.at(fillEnd - 2, middle), fill));
        }
        EXPECT_TRUE(sameColour(shown.at(fillEnd + 1, middle), white));
    }
}

TEST_F(Win32SetupWindowTest, UnloadDestroysTheNativeWindows) {
    const HWND run = native(form_.cmdRun);
    const HWND panel = native(form_.imgSetupComplete);
    form_.Unload();
    EXPECT_FALSE(form_.isLoaded());
    EXPECT_FALSE(::IsWindow(window_));
    EXPECT_FALSE(::IsWindow(run));
    EXPECT_FALSE(::IsWindow(panel));
}

}  // namespace
}  // namespace orv::setup
