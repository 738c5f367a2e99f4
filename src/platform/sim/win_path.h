// Windows path rules for the simulated file system: how a path text names a volume and
// the entries on the way, how names compare, and how FindFirstFile patterns match.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace orv::platform::sim {

// A path taken apart. The volume is a drive ("C:") or a share ("\\server\share").
struct WindowsPath {
    std::string volumeKey;                // folded, for lookups: "C:", "\\SERVER\SHARE"
    std::string volumeText;               // as written: "c:", "\\Server\Share"
    std::vector<std::string> components;  // the names below the volume, as written
    bool trailingSeparator = false;       // the text ended in "\" (or "/")

    bool isRoot() const { return components.empty(); }
    // The path as written, resolved: "C:\Apps\Front.accdb", "C:\" for a root.
    std::string text() const;
    // The folded text of the whole path ("C:\APPS\FRONT.ACCDB"), for comparing paths.
    std::string key() const;
    // The folded text of the parent folder's path; the volume key for a root's child.
    std::string parentKey() const;
};

// Reads a path as Windows does: a drive path "C:\..." or a UNC path "\\server\share\...";
// "\" and "/" both separate; repeated separators, "." and ".." are resolved; trailing
// dots and blanks of the last name are dropped. Relative paths, "C:" without a "\",
// device and "\\?\" paths, and names with a control character or one of < > : " |
// throw err::kBadFileName; so do "*" and "?", except in the last name when
// allowWildcards is set.
WindowsPath parseWindowsPath(std::string_view path, bool allowWildcards = false);

// A name folded for case-insensitive comparison: ASCII and Latin-1 letters are
// upper-cased (as NTFS's upcase table does for them), everything else is kept. Two names
// are the same name when their folded forms are equal, and folded forms order names the
// way NTFS lists a folder (ordinal comparison of the upper-cased characters).
std::string foldName(std::string_view name);

bool hasWildcards(std::string_view name);

// FindFirstFile's matching of a name against a pattern, without regard to case: "*"
// matches any run of characters and "?" any one character, with the DOS rules Windows
// applies: "*.*" matches every name, "*." matches names without a ".", a "?" before a "."
// or at the end also matches nothing ("a?.txt" matches "a.txt"), and ".*" at the end also
// matches the end of a name without a "." ("a.*" matches "a"). 8.3 short names are not
// simulated.
bool matchesPattern(std::string_view pattern, std::string_view name);

}  // namespace orv::platform::sim
