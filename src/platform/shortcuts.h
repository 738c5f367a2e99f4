// Windows shortcut files (".lnk").
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::platform {

struct ShortcutProperties {
    std::string description;
    std::string targetPath;
    std::string arguments;
    std::string workingDirectory;
    std::string iconLocation;
    int32_t windowStyle = 1;

    friend bool operator==(const ShortcutProperties&, const ShortcutProperties&) = default;
};

class Shortcuts {
  public:
    virtual ~Shortcuts() = default;

    // Writes the shortcut file, creating or replacing it; its folder must exist. A target
    // path given in double quotes is stored without them, as the shell link does; the
    // other texts are stored as given. Throws RuntimeError on failure.
    virtual void save(std::string_view path, const ShortcutProperties& properties) = 0;
    // Reads a shortcut file back. Throws RuntimeError when it is not one.
    virtual ShortcutProperties load(std::string_view path) = 0;
};

}  // namespace orv::platform
