// The text rules of Windows private-profile files, on a file's bytes in memory.
//
// Reading: lines end with CR LF, LF or CR alone. A line whose text (blanks trimmed)
// starts with "[" and holds a "]" is a section header; the name between "[" and the
// last "]" is trimmed. Any other line holding "=" is a key: the name before the first
// "=" and the value after it are trimmed of blanks, and a value enclosed in a pair of
// the same quotes (" or ') loses them. Lines without "=" are not keys. Sections and
// keys are found without regard to case; the first of several of the same name counts.
//
// Writing edits the text in place: a key's value is replaced where it stands; a new key
// goes after the last non-empty line of its section; a new section goes at the end of
// the file, after a CR LF when the file does not end in a line break. Every line
// written ends in CR LF and has no blanks around "=". Deleting a key removes its line.
// Everything else is kept byte for byte.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace orv::platform::sim::profile {

// The value of a key; no value when the section or key is missing or either name is
// empty.
std::optional<std::string> readValue(std::string_view text, std::string_view section,
                                     std::string_view key);

// The text after writing a key (value) or deleting it (no value); no value when the
// text stays as it is (deleting a key that is not there).
std::optional<std::string> writeValue(std::string_view text, std::string_view section,
                                      std::string_view key,
                                      const std::optional<std::string>& value);

}  // namespace orv::platform::sim::profile
