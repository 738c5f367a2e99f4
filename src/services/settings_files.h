// Settings-file services and file-system tests.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace orv {

// The key's value, trimmed, read whole; no value for a missing key or an empty value.
OptText winGetINISetting(std::string_view file, std::string_view section, std::string_view key);
// Writes the value (no value removes the key). False when the write was refused or
// failed; a refusal is written to the application log without a box.
bool winSetINISetting(std::string_view file, std::string_view section, std::string_view key,
                      const OptText& value);
// The file name after the last "\", without its extension (the part before the first
// ".") when stripExtension is set.
OptText winGetBaseFileName(std::string_view path, bool stripExtension);

bool winFolderExists(std::string_view path);
bool winFileExists(std::string_view path);
bool winFolderIsWritable(std::string_view folder);

}  // namespace orv
