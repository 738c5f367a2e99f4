// Starting programs and documents through the shell, and special folders.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::platform {

class Shell {
  public:
    virtual ~Shell() = default;

    // ShellExecute with no owner window. Returns the shell's result: above 32 is
    // success, 0 to 32 the shell's error codes.
    virtual std::intptr_t execute(std::string_view verb, std::string_view file,
                                  std::string_view parameters, std::string_view directory,
                                  int32_t showCommand) = 0;
    // SHGetSpecialFolderLocation + SHGetPathFromIDList: the folder's path without a
    // trailing "\", or no value when the location call fails.
    virtual std::optional<std::string> specialFolder(int32_t csidl) = 0;
};

}  // namespace orv::platform
