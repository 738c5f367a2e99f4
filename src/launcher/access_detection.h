// Finding the installed Microsoft Access, and the folder-permission check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::launcher {

// The lowest and highest Office versions searched for.
inline constexpr int32_t kFirstAccessVersion = 15;
inline constexpr int32_t kLastAccessVersion = 99;

// The folder of the Access executable: the "Path" value of the first InstallRoot key,
// from version 15 upward, the native key before the Wow6432Node one, whose folder holds
// MSACCESS.EXE; empty text when there is none. The value is returned as stored.
std::string GetMSAccessPath();
// The major version of the same hit, 0 when there is none.
int32_t GetMSAccessVersion();
// The Access executable in an install folder, joined with a single "\" whether or not
// the stored folder ends in one.
std::string MSAccessProgramFile(std::string_view installFolder);

// True when Access is installed; otherwise shows "Microsoft Access Not Found".
bool ValidateMSAccessRuntime();
// True when the user may write to ClientFolder and then ServerFolder; otherwise shows
// "Insufficient Permissions" for the first folder that fails.
bool ValidateFolderPermissions();

}  // namespace orv::launcher
