// Windows message boxes and the shell's folder picker.
#pragma once

#include "platform/dialogs.h"

namespace orv::platform::win32 {

// The folder picker needs COM on the calling thread (Win32Machine initialises it).
class Win32Dialogs final : public Dialogs {
  public:
    int32_t messageBox(std::string_view text, std::string_view title, uint32_t style) override;
    std::optional<std::string> browseForFolder(std::string_view title, uint32_t flags) override;
};

}  // namespace orv::platform::win32
