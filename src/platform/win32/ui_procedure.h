// The window class of the program's windows and picture boxes, and the two window
// procedures: the class's own, and the one put in front of it while the program has
// replaced a window's procedure.
#pragma once

#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

// Registers the class once per process; its name for CreateWindowEx.
const wchar_t* windowClassName();
WNDPROC classProcedure();
WNDPROC hookProcedure();

}  // namespace orv::platform::win32
