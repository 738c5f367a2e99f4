// Whether a database is open in Microsoft Access, told by its lock file.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::launcher {

// Every name of a lock file that Access may keep beside the database, without repeats:
// the file name before its first "." with ".laccdb", the file name with its last
// extension replaced by ".laccdb", and the same two with ".ldb" for the older file
// formats. A file name without "." gains the extension. "S:\App\Data.v2.accdb" gives
// "S:\App\Data.laccdb", "S:\App\Data.v2.laccdb", "S:\App\Data.ldb", "S:\App\Data.v2.ldb".
std::vector<std::string> DatabaseLockFiles(std::string_view databasePath);

// True when any of the database's lock files exists.
bool IsDatabaseInUse(std::string_view databasePath);

}  // namespace orv::launcher
