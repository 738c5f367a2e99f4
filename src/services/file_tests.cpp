// The quiet file-system tests of the settings-file services: they never report, and
// any failure of the platform gives false.
#include <string>
#include <vector>

#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "services/error_log.h"
#include "services/settings_files.h"

namespace orv {

namespace {

using platform::DirEntry;

bool hasWildcards(std::string_view path) {
    const size_t separator = path.find_last_of("\\/");
    const std::string_view name =
        separator == std::string_view::npos ? path : path.substr(separator + 1);
    return name.find_first_of("*?") != std::string_view::npos;
}

// The entries a directory search of the path finds, hidden and system entries
// included: the entry itself, or every entry that a pattern in the last name matches.
std::vector<DirEntry> search(std::string_view path) {
    if (hasWildcards(path)) {
        return platform::files().find(path);
    }
    // stat also answers for drive roots and "folder\", which a search has no name for.
    std::optional<DirEntry> entry = platform::files().stat(path);
    return entry ? std::vector<DirEntry>{*entry} : std::vector<DirEntry>{};
}

// Probe names already taken by another process (or left behind) are passed over.
constexpr int kProbeAttempts = 16;

bool probeOnce(const std::string& probe) {
    platform::files().createFolder(probe);
    platform::files().removeFolder(probe);
    return true;
}

}  // namespace

bool winFolderExists(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    try {
        return !search(path).empty();
    } catch (const RuntimeError&) {
        return false;
    }
}

// System files count as files: an existing file is never reported missing (a caller
// would otherwise try to create it in its place).
bool winFileExists(std::string_view path) {
    if (path.empty()) {
        return false;
    }
    try {
        for (const DirEntry& entry : search(path)) {
            if (!entry.isFolder()) {
                return true;
            }
        }
        return false;
    } catch (const RuntimeError&) {
        return false;
    }
}

// Creates and removes a probe folder named after the computer and this process
// ("~PC7-4242"), so that two users of one computer never meet on one name. A name
// that is taken (a probe of a process that ended before removing it) is passed over
// for the next ("~PC7-4242-2"), so a leftover probe cannot fail every later test.
bool winFolderIsWritable(std::string_view folder) {
    try {
        const std::string base = std::string(folder) + "\\~" + winGetHostName().str() + "-" +
                                 std::to_string(platform::system().processId());
        for (int attempt = 1; attempt <= kProbeAttempts; ++attempt) {
            const std::string probe = attempt == 1 ? base : base + "-" + std::to_string(attempt);
            try {
                return probeOnce(probe);
            } catch (const RuntimeError& error) {
                if (error.number() != err::kFileAlreadyExists) {
                    return false;
                }
            }
        }
        return false;
    } catch (const RuntimeError&) {
        return false;
    }
}

}  // namespace orv
