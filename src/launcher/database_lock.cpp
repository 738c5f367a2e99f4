#include "launcher/database_lock.h"

#include <algorithm>

#include "services/modZYVAPI.h"

namespace orv::launcher {

namespace {

// The path up to the end of the file name's stem: before the name's first "." when
// firstDot is set, before its last "." otherwise; the whole path when the name has none.
std::string_view stemOf(std::string_view path, bool firstDot) {
    const size_t separator = path.rfind('\\');
    const size_t nameStart = separator == std::string_view::npos ? 0 : separator + 1;
    const std::string_view name = path.substr(nameStart);
    const size_t dot = firstDot ? name.find('.') : name.rfind('.');
    if (dot == std::string_view::npos) {
        return path;
    }
    return path.substr(0, nameStart + dot);
}

}  // namespace

std::vector<std::string> DatabaseLockFiles(std::string_view databasePath) {
    std::vector<std::string> locks;
    for (const std::string_view extension : {".laccdb", ".ldb"}) {
        for (const bool firstDot : {true, false}) {
            std::string lock(stemOf(databasePath, firstDot));
            lock += extension;
            if (std::find(locks.begin(), locks.end(), lock) == locks.end()) {
                locks.push_back(std::move(lock));
            }
        }
    }
    return locks;
}

bool IsDatabaseInUse(std::string_view databasePath) {
    const auto locks = DatabaseLockFiles(databasePath);
    return std::any_of(locks.begin(), locks.end(),
                       [](const std::string& lock) { return winFileExists(lock); });
}

}  // namespace orv::launcher
