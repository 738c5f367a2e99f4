// The database files of the server folder that a compaction run works on.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::compact {

// The names (not paths) of the files lying directly in the folder whose name contains
// ".zyv", ".accde" or ".accdb" anywhere (exact case), in the folder listing's order.
// The compaction's own temporary copy "_tmp.accdb" (in any letter case) is not a
// database. Lock files (".laccdb") do not match. A folder without databases gives an
// empty list. A folder that cannot be listed raises the file system's RuntimeError.
std::vector<std::string> ListDatabaseFiles(std::string_view folder);

}  // namespace orv::compact
