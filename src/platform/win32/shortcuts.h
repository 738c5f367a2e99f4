// Windows shortcut files through the shell's link object (IShellLinkW, IPersistFile).
#pragma once

#include <string>
#include <string_view>

#include "platform/shortcuts.h"

namespace orv::platform::win32 {

// Needs COM on the calling thread (Win32Machine initialises it).
class Win32Shortcuts final : public Shortcuts {
  public:
    void save(std::string_view path, const ShortcutProperties& properties) override;
    ShortcutProperties load(std::string_view path) override;
};

// An icon location as the program writes it: a file, then optionally "," and the icon's
// index ("C:\App\x.exe,0", "C:\App\x.exe, 2"). Without an index the index is 0.
struct IconLocation {
    std::string file;
    int index = 0;
};
IconLocation parseIconLocation(std::string_view text);
// The text of an icon location: "file,index", or empty text when there is no icon file.
std::string formatIconLocation(const IconLocation& location);

}  // namespace orv::platform::win32
