// Settings-file services and file-system tests.
#pragma once

#include <string_view>

#include "platform/text.h"

namespace orv {

// The key's value, trimmed, read whole; no value for a missing key or an empty value.
OptText winGetINISetting(std::string_view file, std::string_view section, std::string_view key);
// As winGetINISetting, for a value that must come from a file that was read: a file that
// is missing or could not be read (or whose read failed after a test of it had passed)
// throws RuntimeError, without a report, so that no value says only that the key is
// missing or empty. The caller tells the user.
OptText winGetINISettingChecked(std::string_view file, std::string_view section,
                                std::string_view key);
// Writes the value (no value removes the key). False when the write was refused or
// failed; a refusal is written to the application log without a box.
bool winSetINISetting(std::string_view file, std::string_view section, std::string_view key,
                      const OptText& value);
// The file name after the last "\", without its extension (the part before the first
// ".") when stripExtension is set.
OptText winGetBaseFileName(std::string_view path, bool stripExtension);

// The quiet tests: any failure gives false, without a report. A "*" or "?" in the last
// name makes a test true when any entry matches. Hidden and system entries count.
//
// True for an existing folder, and also for an existing file ("C:\", "C:\Apps\" too).
bool winFolderExists(std::string_view path);
// True for an existing file, normal, hidden or system; false for a folder.
bool winFileExists(std::string_view path);
// Whether a folder can be made (and removed again) in the folder. The probe is named
// after the computer and this process ("~PC7-4242"), and a name that is taken is passed
// over for the next ("~PC7-4242-2").
bool winFolderIsWritable(std::string_view folder);

}  // namespace orv
