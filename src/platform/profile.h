// Windows private-profile files (GetPrivateProfileString / WritePrivateProfileString).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace orv::platform {

class ProfileFiles {
  public:
    virtual ~ProfileFiles() = default;

    // The value of a key, read whole however long it is, with the private-profile
    // rules applied (blanks trimmed, one pair of enclosing quotes removed). No value
    // when the file, the section or the key is missing; "" for "key=".
    virtual std::optional<std::string> readString(std::string_view file, std::string_view section,
                                                  std::string_view key) = 0;
    // As readString, but a file that could not be read is a failure, not a missing key:
    // throws RuntimeError when the file is missing (err::kFileNotFound, err::kPathNotFound)
    // or cannot be read (err::kPermissionDenied for a folder in its place, a file held open
    // by another process without sharing reading, or one the user may not read; other
    // numbers for a drive or share that fails). No value then means only that the file was
    // read and lacks the section or key.
    virtual std::optional<std::string> readStringChecked(std::string_view file,
                                                         std::string_view section,
                                                         std::string_view key) = 0;
    // Writes key=value into the section, creating file and section as needed; no value
    // removes the key. A write that Windows refuses returns the failure and leaves the
    // file as it was.
    virtual Status writeString(std::string_view file, std::string_view section,
                               std::string_view key, const std::optional<std::string>& value) = 0;
};

}  // namespace orv::platform
