// Shell and window services.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/handles.h"
#include "platform/text.h"

namespace orv {

// Starts a program or opens a document through the shell; shows "File Open Error"
// and returns false when the shell refuses.
bool winOpenFile(std::string_view file, std::string_view parameters, int32_t showCommand,
                 bool runAs);
// The message text of a shell error code, or empty text.
OptText winGetShellExecuteError(int32_t code);
// The path of a special folder (CSIDL number), or empty text. Unexpected failures
// reach the caller.
std::string winGetSpecialFolder(int32_t csidl);
// Lets the user pick a folder; empty text when cancelled.
OptText winBrowseFolder(std::string_view title, bool newStyle);
// Whether a window of that name (any letter case) is loaded.
bool sysIsFormLoaded(std::string_view windowName);
// Pixels to twips at the screen's density, read once per process.
int32_t winPixelsToTwips(int32_t pixels, int32_t index, platform::WindowHandle window);

}  // namespace orv
