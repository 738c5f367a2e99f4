// The hold splash's hook on its window procedure: the splash closes when the
// application loses activation, which the window layer has no event for.
#pragma once

#include <cstdint>

#include "platform/handles.h"
#include "platform/ui.h"

namespace orv::launcher {

// The procedure that HookSplashWindow replaced; none until the hook was first installed,
// and it keeps its value after the hook is taken away.
platform::ProcedureRef PrevWndProc();

// Puts SplashWindowProc in front of the loaded frmSplash's own procedure.
void HookSplashWindow();
// Puts PrevWndProc back, when the hook is on the window frmSplash has now.
void UnhookSplashWindow();

// The replacement procedure: unloads frmSplash when the application is being
// deactivated (WM_ACTIVATEAPP with wParam 0), and passes every message on to PrevWndProc.
std::intptr_t SplashWindowProc(platform::WindowHandle hWnd, uint32_t uMsg, std::uintptr_t wParam,
                               std::intptr_t lParam);

}  // namespace orv::launcher
