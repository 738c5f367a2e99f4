// Starting programs and documents through the Windows shell, and special folders.
#pragma once

#include "platform/shell.h"

namespace orv::platform::win32 {

class Win32Shell final : public Shell {
  public:
    std::intptr_t execute(std::string_view verb, std::string_view file, std::string_view parameters,
                          std::string_view directory, int32_t showCommand) override;
    std::optional<std::string> specialFolder(int32_t csidl) override;
};

}  // namespace orv::platform::win32
