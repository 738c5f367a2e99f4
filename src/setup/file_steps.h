// The file operations of the client installation: exact existence tests and copies that
// are whole or absent.
#pragma once

#include <string>
#include <string_view>

namespace orv::setup {

// Whether a file (not a folder) is at the path, taken literally (no wildcards). Any
// failure of the file system gives false.
bool isFile(std::string_view path);
// Whether a folder (not a file) is at the path, taken literally.
bool isFolder(std::string_view path);

// The text after the last "\" of a path (all of it when there is none).
std::string_view fileNameOf(std::string_view path);
// A file name before its first "." (all of it when there is none).
std::string_view stemOf(std::string_view fileName);

// The temporary file beside a destination that a copy is made in before it takes the
// destination's place: "~" + name + ".tmp" in the same folder.
std::string partnerOf(std::string_view destination);

// Copies a file to a destination so that the destination is either the old file,
// untouched, or the whole copy: the copy is made beside the destination and then put in
// its place in one step. The copy keeps the source's attributes but the read-only mark,
// so that the installed file can be replaced and written again. A failure throws
// RuntimeError, and the partial copy is removed.
void copyWholeFile(std::string_view from, std::string_view to);

// The steps of copyWholeFile, for a copy that is changed before it takes its place:
// makePartnerCopy makes the copy beside the destination and returns its path; putInPlace
// moves it over the destination, waiting a moment for a file that is held open
// (launcher::putCopyInPlace); discardPartner removes it, quietly. Both throwing steps
// remove the partner when they fail.
std::string makePartnerCopy(std::string_view from, std::string_view to);
void putInPlace(std::string_view partner, std::string_view to);
void discardPartner(std::string_view partner) noexcept;

}  // namespace orv::setup
