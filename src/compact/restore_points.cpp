#include "compact/restore_points.h"

#include <optional>
#include <vector>

#include "compact/compact_messages.h"
#include "forms/wait.h"
#include "launcher/message_boxes.h"
#include "launcher/settings_keys.h"
#include "platform/context.h"
#include "platform/dates.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "services/modZYVAPI.h"

namespace orv::compact {

namespace {

constexpr std::string_view kRestoreFolderName = "Restore";
constexpr uint32_t kPauseBeforeDeletionMs = 1000;

std::vector<platform::DirEntry> subfoldersOf(std::string_view folder) {
    std::vector<platform::DirEntry> folders;
    for (platform::DirEntry& entry : platform::files().list(folder)) {
        if (entry.isFolder()) {
            folders.push_back(std::move(entry));
        }
    }
    return folders;
}

// The oldest by creation time; the first listed among equals.
std::optional<platform::DirEntry> oldestOf(const std::vector<platform::DirEntry>& folders) {
    std::optional<platform::DirEntry> oldest;
    for (const platform::DirEntry& folder : folders) {
        if (!oldest || folder.created < oldest->created) {
            oldest = folder;
        }
    }
    return oldest;
}

void copyFilesInto(std::string_view serverFolder, const std::string& restorePoint) {
    for (const platform::DirEntry& entry : platform::files().list(serverFolder)) {
        if (entry.isFolder()) {
            continue;
        }
        platform::files().copyFile(launcher::joinPath(serverFolder, entry.name),
                                   launcher::joinPath(restorePoint, entry.name), true);
    }
}

}  // namespace

std::string RestoreFolder(std::string_view serverFolder) {
    return launcher::joinPath(serverFolder, kRestoreFolderName);
}

std::string RestorePointName(const platform::DateTime& when) {
    // "-" and "_" are no separators of the picture: they are copied as they are.
    return "Compact_" + platform::formatDateTime(when, "dd-MM-yyyy_HH-mm-ss", {});
}

std::string CreateRestorePoint(std::string_view serverFolder, const platform::DateTime& when) {
    const std::string restoreFolder = RestoreFolder(serverFolder);
    if (!winFolderExists(restoreFolder)) {
        platform::files().createFolder(restoreFolder);
    }
    const std::string restorePoint = launcher::joinPath(restoreFolder, RestorePointName(when));
    platform::files().createFolder(restorePoint);
    try {
        copyFilesInto(serverFolder, restorePoint);
    } catch (const RuntimeError&) {
        try {
            platform::files().deleteFolderTree(restorePoint, true);
        } catch (const RuntimeError& cleanup) {
            sysLogError(kFrameworkTitle, "CreateRestorePoint", cleanup.number(),
                        cleanup.description(), false);
        }
        throw;
    }
    return restorePoint;
}

void RemoveOldRestorePoints(std::string_view serverFolder, int32_t KeepCount) {
    try {
        const std::string restoreFolder = RestoreFolder(serverFolder);
        if (!winFolderExists(restoreFolder)) {
            return;
        }
        int64_t count = static_cast<int64_t>(subfoldersOf(restoreFolder).size());
        while (count > KeepCount) {
            const std::optional<platform::DirEntry> oldest = oldestOf(subfoldersOf(restoreFolder));
            if (!oldest) {
                return;
            }
            forms::pauseProcessingMessages(kPauseBeforeDeletionMs);
            platform::files().deleteFolderTree(launcher::joinPath(restoreFolder, oldest->name),
                                               true);
            --count;
        }
    } catch (const RuntimeError& e) {
        launcher::showWarningBox(restorePointWarning(e.number(), e.description()),
                                 kRestorePointWarningTitle);
    }
}

}  // namespace orv::compact
