// Windows private-profile (settings) files through GetPrivateProfileStringW and
// WritePrivateProfileStringW. The files stay in the system code page, as Windows keeps them.
#pragma once

#include "platform/profile.h"

namespace orv::platform::win32 {

class Win32ProfileFiles final : public ProfileFiles {
  public:
    std::optional<std::string> readString(std::string_view file, std::string_view section,
                                          std::string_view key) override;
    // The file is held open for reading, and read through, while the value is read.
    std::optional<std::string> readStringChecked(std::string_view file, std::string_view section,
                                                 std::string_view key) override;
    Status writeString(std::string_view file, std::string_view section, std::string_view key,
                       const std::optional<std::string>& value) override;
};

}  // namespace orv::platform::win32
