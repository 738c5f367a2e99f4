// Copies of the server's files that the client keeps and later replaces.
#pragma once

#include <string_view>

namespace orv::launcher {

// Takes the read-only mark off a file that a copy from the server has just made: a copy
// keeps its source's attributes, and a read-only one could not be replaced later.
void dropReadOnlyMark(std::string_view copiedFile);

// Puts a finished copy in the place of its target in one step (FileSystem::replaceFile).
// A file just written is often held open for a moment by a virus scanner or the indexer,
// so a refusal with err::kPermissionDenied is tried again every 250 ms for up to 5 s,
// with the windows kept alive meanwhile; a refusal that outlasts that goes to the caller.
// Any other failure goes to the caller at once. On failure both files are as they were.
void putCopyInPlace(std::string_view finishedCopy, std::string_view target);

}  // namespace orv::launcher
