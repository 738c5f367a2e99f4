// Simulated file system: in memory, with Windows path rules (see win_path.h).
//
// Volumes: drive C: exists from the start; a test adds drives ("D:") and shares
// ("\\server\share") with addVolume. A path on a volume that does not exist is a path
// that is not found.
//
// Listing order: list() and find() give a folder's entries in the order NTFS lists them,
// an ordinal comparison of the upper-cased names ("A", "b", "C", "_d": "_" sorts after
// the letters because it does after their capitals). Never "." or "..".
//
// Times: creating a file or folder sets its creation and modification times from the
// machine's clock; writing and appending set the modification time; adding or removing
// an entry sets the folder's modification time. A copy keeps the source's modification
// time and gets a creation time of its own (an overwritten destination keeps its own).
//
// Attributes: new files have the archive bit. A copy takes over the source's
// attributes. Read-only files cannot be written, appended to, replaced, or deleted
// without force; a copy onto a read-only or hidden file is refused, as CopyFile does.
//
// Links: createFolderLink makes an entry that stands for a junction or symbolic link to
// a folder. It is listed and found as a folder with the link mark (kAttrReparsePoint),
// with times of its own. The simulation never goes through a link: nothing lies below
// one, so listing it fails as for a missing folder and a path through it is not found.
// Removing it as a folder (removeFolder, deleteFolderTree, also as part of a tree)
// removes the link alone.
//
// Placeholders: markAsPlaceholder gives a folder the reparse-point mark of a kind that is
// no link, as a cloud-sync client's placeholder folder has. It is listed and found with
// the mark (kAttrReparsePoint), and otherwise is a folder like any other: it holds
// entries, paths go through it and deletion empties and removes it.
//
// Failures throw RuntimeError: err::kFileNotFound (53) for a missing file,
// err::kPathNotFound (76) for a missing folder on the way (or volume) and for removing
// a file as a folder,
// err::kFileAlreadyExists (58), err::kPermissionDenied (70) for read-only entries,
// denied folders, held files and entries of the wrong kind, err::kPathFileAccessError
// (75) for removing a folder that is not empty, err::kDiskFull (61), err::kDiskNotReady
// (71) and err::kBadFileName (52) for a path Windows would not take.
//
// Test controls:
// - denyWrites(folder): an access rule, not the read-only attribute. Creating, writing,
//   appending to, copying into, replacing, deleting and changing attributes of anything
//   inside the folder, at any depth, fails with err::kPermissionDenied. Reading and
//   listing still work. The folder itself follows its parent's rule.
// - setCapacity(volume, bytes): the total size of the files on the volume may not pass
//   it. A write, append or copy that does not fit writes the bytes that fit and then
//   fails with err::kDiskFull, as a disk filling up under Windows leaves a partly
//   written file; an overwritten destination has lost its old content by then.
//   replaceFile and rewriteFile never leave a partial file.
// - holdOpen(path): another process holds the file open without sharing: reading,
//   writing, appending, copying from or onto it, replacing it (or with it) and deleting
//   it (or its folder tree) fail with err::kPermissionDenied, like a sharing violation.
//   Its attributes can still be read and listed. Given a delay, the hold ends by itself
//   once that much virtual time has passed (as a scanner's or indexer's brief hold does);
//   otherwise it lasts until releaseHold.
// - failNext / failAlways: a chosen operation on a chosen path throws a chosen error
//   (see FileOp); the error's number and text are the caller's.
// - onNext: another process acts at the moment a chosen operation on a chosen path
//   begins, before that operation looks at its paths or checks its rules and faults;
//   once. (A copy or a replacement matches either of its two paths here too.)
// - setVolumeReady(volume, false): every call on the volume throws err::kDiskNotReady.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/sim/clock.h"
#include "platform/sim/win_path.h"

namespace orv::platform::sim {

// The operations a test can make fail. A copy or a replacement matches when either of
// its two paths matches; Any matches every operation.
enum class FileOp {
    Any,
    Find,
    List,
    Stat,
    CreateFolder,
    RemoveFolder,
    DeleteFolderTree,
    DeleteFile,
    Copy,
    Replace,
    Append,
    Read,
    Write,
    SetAttributes,
};

class SimFileSystem final : public FileSystem {
  public:
    explicit SimFileSystem(SimClock& clock);
    ~SimFileSystem() override;
    SimFileSystem(const SimFileSystem&) = delete;
    SimFileSystem& operator=(const SimFileSystem&) = delete;

    std::vector<DirEntry> find(std::string_view pattern) override;
    std::vector<DirEntry> list(std::string_view folder) override;
    std::optional<DirEntry> stat(std::string_view path) override;
    void createFolder(std::string_view path) override;
    void removeFolder(std::string_view path) override;
    void deleteFolderTree(std::string_view path, bool force) override;
    void deleteFile(std::string_view path, bool force) override;
    void copyFile(std::string_view from, std::string_view to, bool overwrite) override;
    void replaceFile(std::string_view from, std::string_view to) override;
    void appendText(std::string_view path, std::string_view text) override;
    std::string readFile(std::string_view path) override;
    void writeFile(std::string_view path, std::string_view bytes) override;
    void setAttributes(std::string_view path, uint32_t attributes) override;

    // Writes a whole file in one step or not at all: every rule is checked first (and
    // FileOp::Write faults), so a refused or failed write leaves the file byte-identical.
    // The settings-file engine writes through this.
    Status rewriteFile(std::string_view path, std::string_view bytes);

    // ---- Test controls ----

    // Adds a drive ("D:") or a share ("\\server\share"), empty. Adding one that exists
    // changes nothing.
    void addVolume(std::string_view root);
    void setVolumeReady(std::string_view root, bool ready);
    // No value: no limit (the default).
    void setCapacity(std::string_view root, std::optional<uint64_t> bytes);
    // The total size of the files on a volume.
    uint64_t usedBytes(std::string_view root);

    // Creates a folder and every missing folder above it (fixtures; rules apply).
    void createFolderTree(std::string_view path);
    // Creates a link to a folder at a free path whose parent folder exists (fixtures;
    // rules apply). What it points at is not simulated.
    void createFolderLink(std::string_view path);
    // Marks an existing folder as a placeholder (see above; fixtures).
    void markAsPlaceholder(std::string_view folder);
    void setTimes(std::string_view path, FileTime created, FileTime modified);

    void denyWrites(std::string_view folder);
    void allowWrites(std::string_view folder);
    void holdOpen(std::string_view path,
                  std::optional<uint32_t> releasedAfterMilliseconds = std::nullopt);
    void releaseHold(std::string_view path);

    void failNext(FileOp op, std::string_view path, RuntimeError error);
    void failAlways(FileOp op, std::string_view path, RuntimeError error);
    void clearFailures();
    void onNext(FileOp op, std::string_view path, std::function<void()> action);

    bool exists(std::string_view path);

  private:
    struct Node;
    struct Volume;
    struct Fault {
        FileOp op;
        std::string key;
        RuntimeError error;
        bool once;
    };
    struct Action {
        FileOp op;
        std::string key;
        std::function<void()> run;
    };
    struct Located;

    // Path resolution.
    Volume* volumeOf(const WindowsPath& path);
    Located locate(const WindowsPath& path);
    Located locateExisting(std::string_view path, FileOp op);
    Node& requireParentFolder(const Located& at);
    // The place of a file about to be written whole or appended to, once every rule of
    // such a write holds: its folder is there, it is neither a folder nor read-only, the
    // volume takes writes and nobody holds the file open.
    Located locateForWrite(std::string_view path, FileOp op);
    // The file at a place that locateForWrite found, added when it is not there yet.
    Node& fileAt(const Located& at);

    // Rules. The actions waiting for an operation on a path run, each once, as it begins;
    // a copy's or a replacement's target is acted on before either path is looked at.
    void runActions(FileOp op, const std::string& key);
    void runActionsForTarget(FileOp op, std::string_view target);
    void checkFault(FileOp op, const WindowsPath& path);
    void checkWritable(const WindowsPath& path);
    void checkNotHeld(const WindowsPath& path);
    uint64_t freeBytes(Volume& volume) const;

    // Changes.
    Node& addNode(Node& parent, const std::string& name, bool folder);
    void removeNode(Node& parent, const std::string& name);
    void storeBytes(Volume& volume, Node& file, std::string_view bytes, bool append);
    void deleteTree(const WindowsPath& path, Node& parent, Node& folder, bool force);

    DirEntry entryOf(const Node& node) const;
    FileTime now();

    SimClock& clock_;
    std::map<std::string, std::unique_ptr<Volume>> volumes_;
    std::set<std::string> deniedFolders_;
    std::map<std::string, uint64_t> heldFiles_;  // until this elapsed virtual time
    std::vector<Fault> faults_;
    std::vector<Action> actions_;
};

}  // namespace orv::platform::sim
