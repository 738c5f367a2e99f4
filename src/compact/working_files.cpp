#include "compact/working_files.h"

#include "launcher/settings_keys.h"

namespace orv::compact {

std::string folderOf(std::string_view path) {
    const size_t separator = path.rfind('\\');
    return std::string(separator == std::string_view::npos ? std::string_view()
                                                           : path.substr(0, separator));
}

std::string fileNameOf(std::string_view path) {
    const size_t separator = path.rfind('\\');
    return std::string(separator == std::string_view::npos ? path : path.substr(separator + 1));
}

WorkingFiles workingFilesBeside(std::string_view databasePath) {
    const std::string folder = folderOf(databasePath);
    return WorkingFiles{launcher::joinPath(folder, kTemporaryCopyName),
                        launcher::joinPath(folder, kErrorLogName),
                        launcher::joinPath(folder, kReplacementName)};
}

}  // namespace orv::compact
