// The items that earlier versions of the client left behind.
#pragma once

#include <string_view>

namespace orv::setup {

// The legacy maker folder, under the application-data and the Start menu's programs
// folders.
inline constexpr std::string_view kLegacyMakerFolder = "Dravelle Software";

// The icon file of an earlier client in the install folder: the front end's name before
// its first ".", then "4.ico". Deleted when it is a file.
void RemoveLegacyIcon(std::string_view installFolder, std::string_view feDatabase);

// The Desktop shortcut named after the product alone, deleted when it is a file, then
// the maker folders, deleted with all they hold when they are folders (a file of that
// name is left alone). Failures throw RuntimeError.
void RemoveLegacyShortcutAndFolders(std::string_view appDataFolder, std::string_view programsFolder,
                                    std::string_view desktopFolder);

}  // namespace orv::setup
