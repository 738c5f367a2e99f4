// The message loop of the real window backend ends when its last window goes, also when
// the window goes inside GetMessage: a close sent by another thread or program (as a
// tool or a shutdown sends it) runs there without GetMessage returning.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>

#include "contract/backend.h"
#include "platform/context.h"
#include "platform/ui.h"
#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {
namespace {

class Quiet final : public WindowEvents {
  public:
    void onActivate(const ActivateEvent&) override {}
    void onAppActivate(const AppActivateEvent&) override {}
    void onClick(const ClickEvent&) override {}
    void onTimer(const TimerEvent&) override {}
    void onCloseRequest(CloseRequest&) override {}  // closing is allowed
    void onDestroy(const DestroyEvent&) override {}
};

TEST(Win32MessageLoop, EndsWhenASentCloseTakesTheLastWindow) {
    const auto backend = contract::makeBackend();
    Quiet sink;
    WindowSpec spec;
    spec.caption = "Orvane message loop test";
    spec.client = PixelSize{120, 80};
    const WindowHandle window = ui().createWindow(spec, sink);
    ui().showWindow(window);
    ui().processPendingMessages();

    const HWND hwnd = reinterpret_cast<HWND>(window);
    const DWORD uiThread = ::GetCurrentThreadId();
    std::atomic<bool> loopEnded{false};
    std::thread closer([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ::SendMessageW(hwnd, WM_CLOSE, 0, 0);  // runs on the user-interface thread
        // Should the loop not end, wake it after a while, so the test fails and ends.
        for (int i = 0; i < 50 && !loopEnded; ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(100));
        }
        ::PostThreadMessageW(uiThread, WM_NULL, 0, 0);
    });
    // Timed by the time since the system started: this compiler's steady_clock goes with
    // the system's date and time, which can be set while the test runs.
    const ULONGLONG started = ::GetTickCount64();
    ui().runMessageLoop();
    loopEnded = true;
    const ULONGLONG took = ::GetTickCount64() - started;
    closer.join();
    EXPECT_FALSE(::IsWindow(hwnd));
    EXPECT_LT(took, 3000u) << "the message loop went on waiting after its last window was gone";
}

}  // namespace
}  // namespace orv::platform::win32
