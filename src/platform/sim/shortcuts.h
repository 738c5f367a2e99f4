// Simulated shortcut files: each shortcut is a small record file at its own path in the
// simulated file system, so that file tests, listings and deletions see it as they see a
// ".lnk" on Windows, and a test can read its properties back.
//
// The record is text: the line "[Simulated Shortcut]", then one "Name=value" line per
// property (Description, TargetPath, Arguments, WorkingDirectory, IconLocation,
// WindowStyle), CR LF after each. The properties are stored as given, except that a
// target path given in double quotes is stored without them, as the shell link does.
//
// A save writes the whole record in one step or nothing (SimFileSystem::rewriteFile), so
// the file system's rules apply: a missing folder fails with err::kPathNotFound, a folder
// that denies writes, a read-only shortcut or a shortcut held open with
// err::kPermissionDenied, a full disk with err::kDiskFull; a failed save leaves an
// existing shortcut as it was.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/error.h"
#include "platform/shortcuts.h"
#include "platform/sim/filesystem.h"

namespace orv::platform::sim {

class SimShortcuts final : public Shortcuts {
  public:
    // The first line of every simulated shortcut file.
    static constexpr std::string_view kRecordHeader = "[Simulated Shortcut]";

    explicit SimShortcuts(SimFileSystem& files) : files_(files) {}

    void save(std::string_view path, const ShortcutProperties& properties) override;
    // Throws the file system's error for a file that cannot be read, and
    // err::kAutomationError for a file that is not a shortcut record.
    ShortcutProperties load(std::string_view path) override;

    // ---- Test controls ----

    // The next save throws this error and writes nothing, as a refused IPersistFile::Save.
    void failNextSave(RuntimeError error) { nextSaveFailure_ = std::move(error); }
    // How many shortcuts were saved.
    int saves() const { return saves_; }

    // The record text of a shortcut (for fixtures that lay out an existing shortcut).
    static std::string recordText(const ShortcutProperties& properties);

  private:
    SimFileSystem& files_;
    std::optional<RuntimeError> nextSaveFailure_;
    int saves_ = 0;
};

}  // namespace orv::platform::sim
