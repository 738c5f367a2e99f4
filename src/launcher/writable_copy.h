// Copies of the server's files that the client keeps and later replaces.
#pragma once

#include <string_view>

namespace orv::launcher {

// Takes the read-only mark off a file that a copy from the server has just made: a copy
// keeps its source's attributes, and a read-only one could not be replaced later.
void dropReadOnlyMark(std::string_view copiedFile);

}  // namespace orv::launcher
