// System information from Windows: computer name, program identity, device capabilities.
#pragma once

#include <string>
#include <string_view>

#include "platform/system.h"

namespace orv::platform::win32 {

class Win32System final : public System {
  public:
    std::optional<std::string> computerName() override;
    std::string programFolder() override;
    std::string programBaseName() override;
    uint32_t processId() override;
    std::string commandLineArguments() override;
    int32_t deviceCaps(WindowHandle window, int32_t index) override;
};

// The rules the backend applies to the texts Windows gives, kept apart so they can be
// tested on their own.

// The folder part of a module path: no trailing "\" except at a drive root ("C:\").
std::string folderOfModulePath(std::string_view modulePath);
// The file name of a module path without its final extension.
std::string baseNameOfModulePath(std::string_view modulePath);
// The command line without the program name and the blanks after it. The program name
// is quoted ("C:\Program Files\x.exe" ...) or ends at the first blank.
std::wstring_view argumentsOfCommandLine(std::wstring_view commandLine);

// The user's folder for temporary files (GetTempPath), without its trailing "\".
std::string temporaryFolder();
// Whether the program runs under Wine rather than Windows (for tests that mark where
// Wine is known to differ).
bool runningUnderWine();

}  // namespace orv::platform::win32
