// Restore points: whole copies of the server folder's files, taken before a compaction
// run, in dated subfolders of the server folder's "Restore" folder.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/clock.h"

namespace orv::compact {

// How many restore points a successful run keeps.
inline constexpr int32_t kRestorePointsKept = 5;

// serverFolder + "\Restore".
std::string RestoreFolder(std::string_view serverFolder);
// "Compact_dd-mm-yyyy_HH-mm-ss" of one clock reading, whatever the system's separators.
std::string RestorePointName(const platform::DateTime& when);

// Creates the "Restore" folder when it is missing and the restore point of that time in
// it, and copies every file lying directly in the server folder into it (subfolders are
// not copied). Returns the restore point's path. Any failure raises its RuntimeError;
// a restore point that could not be completed is removed again first, so that every
// restore point left behind is a whole copy.
std::string CreateRestorePoint(std::string_view serverFolder, const platform::DateTime& when);

// Deletes the subfolders of the "Restore" folder with the earliest creation times until
// KeepCount are left; every subfolder counts, whatever its name. Among equal creation
// times the one listed first goes first. Before each deletion it processes pending
// window messages twice and sleeps 1000 ms. A failure shows the "Restore Point Warning"
// box and ends the pruning; it never reaches the caller.
void RemoveOldRestorePoints(std::string_view serverFolder, int32_t KeepCount);

}  // namespace orv::compact
