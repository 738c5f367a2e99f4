#include "compact/database_list.h"

#include "compact/working_files.h"
#include "launcher/settings_keys.h"
#include "platform/context.h"
#include "platform/filesystem.h"

namespace orv::compact {

namespace {

bool looksLikeDatabase(std::string_view name) {
    for (const std::string_view mark : {".zyv", ".accde", ".accdb"}) {
        if (name.find(mark) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

}  // namespace

std::vector<std::string> ListDatabaseFiles(std::string_view folder) {
    std::vector<std::string> names;
    for (const platform::DirEntry& entry : platform::files().list(folder)) {
        if (entry.isFolder() || !looksLikeDatabase(entry.name) ||
            launcher::upperCased(entry.name) == launcher::upperCased(kTemporaryCopyName)) {
            continue;
        }
        names.push_back(entry.name);
    }
    return names;
}

}  // namespace orv::compact
