#include "launcher/front_end_refresh.h"

#include "launcher/run_state.h"
#include "launcher/settings_dates.h"
#include "launcher/settings_keys.h"
#include "launcher/writable_copy.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "services/modZYVAPI.h"

namespace orv::launcher {

namespace {

constexpr std::string_view kDownloadExtension = ".download";

uint64_t sizeOf(std::string_view path) {
    const auto entry = platform::files().stat(path);
    if (!entry || entry->isFolder()) {
        throw RuntimeError(err::kFileNotFound);
    }
    return entry->size;
}

// Removes the download file when one is there; a failure to do so is not the caller's
// concern (the next refresh overwrites it).
void removeDownload(const std::string& download) {
    try {
        if (platform::files().stat(download)) {
            platform::files().deleteFile(download, true);
        }
    } catch (const RuntimeError&) {
    }
}

OptText lastCompacted(std::string_view settingsFile) {
    return winGetINISetting(settingsFile, ini::kServer, ini::kLastCompacted);
}

}  // namespace

FrontEndPaths frontEndPaths() {
    FrontEndPaths paths;
    paths.serverFrontEnd = joinPath(
        ServerFolder, winGetINISetting(serverSettingsFile(), ini::kClient, ini::kFEDatabase));
    paths.localFrontEnd = joinPath(
        ClientFolder, winGetINISetting(clientSettingsFile(), ini::kClient, ini::kFEDatabase));
    return paths;
}

std::string frontEndDownloadFile(std::string_view localFrontEnd) {
    return std::string(localFrontEnd) + std::string(kDownloadExtension);
}

bool frontEndRefreshDue(const OptText& serverLastCompacted, const OptText& clientLastCompacted) {
    const auto server = settingsDate(serverLastCompacted);
    if (!server) {
        return false;
    }
    const auto client = settingsDate(clientLastCompacted);
    return !client || *client < *server;
}

void replaceLocalFrontEnd(std::string_view serverFrontEnd, std::string_view localFrontEnd) {
    platform::FileSystem& files = platform::files();
    const std::string download = frontEndDownloadFile(localFrontEnd);
    try {
        files.copyFile(serverFrontEnd, download, true);
        if (sizeOf(download) != sizeOf(serverFrontEnd)) {
            throw RuntimeError(err::kDeviceIoError);
        }
        // A read-only local front end would also open read-only in Access.
        dropReadOnlyMark(download);
        putCopyInPlace(download, localFrontEnd);
    } catch (const RuntimeError&) {
        removeDownload(download);
        throw;
    }
}

void refreshFrontEndIfCompacted(const FrontEndPaths& paths) {
    if (!frontEndRefreshDue(lastCompacted(serverSettingsFile()),
                            lastCompacted(clientSettingsFile()))) {
        return;
    }
    replaceLocalFrontEnd(paths.serverFrontEnd, paths.localFrontEnd);
    // The text as the server holds it now, unchanged; winSetINISetting logs a refusal.
    (void)winSetINISetting(clientSettingsFile(), ini::kServer, ini::kLastCompacted,
                           lastCompacted(serverSettingsFile()));
}

}  // namespace orv::launcher
