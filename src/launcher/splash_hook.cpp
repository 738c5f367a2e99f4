#include "launcher/splash_hook.h"

#include "forms/instances.h"
#include "launcher/frmSplash.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"

namespace orv::launcher {

namespace {

// Kept with the process's window objects, so that each simulated machine starts afresh.
struct SplashHook {
    platform::ProcedureRef previous;
    platform::WindowHandle hookedWindow = 0;  // the window the hook is on now; 0: none
};

SplashHook& hook() {
    return forms::processObject<SplashHook>();
}

}  // namespace

platform::ProcedureRef PrevWndProc() {
    return hook().previous;
}

void HookSplashWindow() {
    const platform::WindowHandle window = frmSplash().hWnd();
    hook().previous = platform::ui().replaceWindowProcedure(window, &SplashWindowProc);
    hook().hookedWindow = window;
}

void UnhookSplashWindow() {
    SplashHook& state = hook();
    if (state.hookedWindow == 0 || !frmSplash().isLoaded() ||
        frmSplash().hWnd() != state.hookedWindow) {
        return;
    }
    (void)platform::ui().restoreWindowProcedure(state.hookedWindow, state.previous);
    state.hookedWindow = 0;
}

std::intptr_t SplashWindowProc(platform::WindowHandle hWnd, uint32_t uMsg, std::uintptr_t wParam,
                               std::intptr_t lParam) {
    if (uMsg == platform::wm::kActivateApp && wParam == 0) {
        try {
            frmSplash().Unload();
        } catch (const RuntimeError&) {
            // Nothing crosses a window procedure; the message still goes on.
        }
    }
    return platform::ui().callWindowProcedure(hook().previous, hWnd, uMsg, wParam, lParam);
}

}  // namespace orv::launcher
