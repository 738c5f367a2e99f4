// The file system with Windows path rules.
//
// Paths are Windows texts ("C:\Apps\x.accdb", "\\server\share\x"), "\" separated,
// never normalised by the program; names compare case-insensitively and keep their
// case. Failures throw RuntimeError with the program's numbers (err::kFileNotFound,
// err::kPathNotFound, err::kPermissionDenied, err::kFileAlreadyExists, err::kDiskFull,
// err::kPathFileAccessError, ...).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace orv::platform {

// File attribute bits, as Windows numbers them.
enum FileAttribute : uint32_t {
    kAttrReadOnly = 0x1,
    kAttrHidden = 0x2,
    kAttrSystem = 0x4,
    kAttrDirectory = 0x10,
    kAttrArchive = 0x20,
    kAttrNormal = 0x80,
    // A reparse point. On a folder it is a link when it stands for another name (a
    // junction, a symbolic link or a mount point); a folder that is a reparse point of
    // another kind, as a cloud-sync client's placeholder folder is, has the bit too and is
    // no link.
    kAttrReparsePoint = 0x400,
};

// A point in time as Windows file times count it: 100 ns units since 1601-01-01 UTC.
using FileTime = int64_t;

struct DirEntry {
    std::string name;  // the entry's own name, as stored (case kept)
    uint32_t attributes = 0;
    uint64_t size = 0;
    FileTime created = 0;
    FileTime modified = 0;

    bool isFolder() const { return (attributes & kAttrDirectory) != 0; }
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;

    // FindFirstFile/FindNextFile: the entries that match the pattern, whose last
    // component may hold "*" and "?", in listing order and never "." or "..". Nothing
    // found, also below a folder that does not exist, is an empty result; an invalid path
    // or a drive that is not ready throws.
    virtual std::vector<DirEntry> find(std::string_view pattern) = 0;
    // The entries lying directly in a folder (no "." or ".."), in the order Windows
    // lists them (NTFS: by upper-cased name). Throws err::kPathNotFound when the folder
    // does not exist. A link is listed with its own attributes (kAttrReparsePoint) and
    // times, not its target's.
    virtual std::vector<DirEntry> list(std::string_view folder) = 0;
    // The entry at a path, or no value when nothing is there. A drive root ("C:\") and a
    // folder named with a trailing "\" are found; a file named with one is not. A link
    // gives its own entry, as in a listing.
    virtual std::optional<DirEntry> stat(std::string_view path) = 0;

    // Creates one folder level (CreateDirectory): throws when it exists or its parent
    // is missing.
    virtual void createFolder(std::string_view path) = 0;
    // Removes an empty folder (RemoveDirectory).
    virtual void removeFolder(std::string_view path) = 0;
    // Removes a folder with everything in it; force also removes read-only entries.
    // Links are never followed: a folder that is a junction, a symbolic link or a mount
    // point, given here or found inside the tree, is removed as a link and what it points
    // at stays whole, and so is a reparse point whose kind cannot be read. A reparse point
    // of another kind (a cloud-sync placeholder) is an ordinary folder: entered, emptied
    // and removed.
    virtual void deleteFolderTree(std::string_view path, bool force) = 0;
    // Deletes a file; force also removes a read-only file.
    virtual void deleteFile(std::string_view path, bool force) = 0;
    // Copies a file to a full destination path, with its attributes; without overwrite an
    // existing destination throws err::kFileAlreadyExists, and a read-only or hidden one
    // is refused with err::kPermissionDenied (as CopyFile does).
    virtual void copyFile(std::string_view from, std::string_view to, bool overwrite) = 0;
    // Puts a file in the place of another in one step, replacing it (MoveFileEx with
    // MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH). On failure both stay as they were.
    virtual void replaceFile(std::string_view from, std::string_view to) = 0;

    // Appends text at the end of a file, creating it when missing. The text is written in
    // the system's code page, as the single-byte calls of Windows write it (the simulated
    // machine's code page passes every byte through).
    virtual void appendText(std::string_view path, std::string_view text) = 0;
    // The whole content of a file.
    virtual std::string readFile(std::string_view path) = 0;
    // Creates or replaces a file with the given content.
    virtual void writeFile(std::string_view path, std::string_view bytes) = 0;
    // Sets the attribute bits of a file or folder (the directory and reparse-point bits
    // are ignored).
    virtual void setAttributes(std::string_view path, uint32_t attributes) = 0;
};

}  // namespace orv::platform
