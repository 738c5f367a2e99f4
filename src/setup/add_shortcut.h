// Windows shortcuts of the installed client.
#pragma once

#include <string_view>

namespace orv::setup {

// Writes the shortcut file ShortcutPath (its folder must exist) that opens TargetPath
// with the arguments, start-in folder and icon given (empty texts for none), after
// screening the request:
// - a target whose name ends in "nal" (any letter case) is refused with a box;
// - a target that does not exist is refused without one;
// - an existing shortcut is replaced only when ReplaceExisting is set or the user says
//   Yes;
// - a target that is itself a shortcut (name ending in ".lnk") is copied to
//   ShortcutPath instead;
// - a shortcut that would start this program with the shortcut's own path among its
//   arguments is refused with a box.
// True when a shortcut was saved or copied; false when refused, declined, or after a
// failure, which is shown in a "Setup Error" box (a copy is whole or absent).
bool AddShortcut(std::string_view ShortcutPath, std::string_view TargetPath,
                 std::string_view Arguments, std::string_view WorkingDirectory,
                 std::string_view IconLocation, bool ReplaceExisting);

}  // namespace orv::setup
