#include "platform/win32/filesystem.h"

#include <algorithm>
#include <limits>
#include <optional>
#include <string>

#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

namespace {

FileTime fileTimeOf(const FILETIME& t) {
    return static_cast<FileTime>((static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

uint64_t sizeOf(DWORD high, DWORD low) {
    return (static_cast<uint64_t>(high) << 32) | low;
}

DirEntry entryOf(const WIN32_FIND_DATAW& data) {
    DirEntry entry;
    entry.name = toUtf8(data.cFileName);
    entry.attributes = data.dwFileAttributes;
    entry.size = sizeOf(data.nFileSizeHigh, data.nFileSizeLow);
    entry.created = fileTimeOf(data.ftCreationTime);
    entry.modified = fileTimeOf(data.ftLastWriteTime);
    return entry;
}

bool isDotEntry(const wchar_t* name) {
    return (name[0] == L'.' && name[1] == L'\0') ||
           (name[0] == L'.' && name[1] == L'.' && name[2] == L'\0');
}

// Every entry FindFirstFile/FindNextFile give for a pattern, in their order, without
// "." and "..". When the first call finds nothing, onEmpty gets its error code (and may
// throw).
template <typename OnEmpty>
std::vector<DirEntry> search(const std::wstring& pattern, OnEmpty onEmpty) {
    std::vector<DirEntry> entries;
    WIN32_FIND_DATAW data{};
    FindHandle handle(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, 0));
    if (!handle) {
        onEmpty(::GetLastError());
        return entries;
    }
    do {
        if (!isDotEntry(data.cFileName)) {
            entries.push_back(entryOf(data));
        }
    } while (::FindNextFileW(handle.get(), &data));
    const DWORD code = ::GetLastError();
    if (code != ERROR_NO_MORE_FILES) {
        throw errorFor(code);
    }
    return entries;
}

bool hasWildcard(std::string_view path) {
    return path.find_first_of("*?") != std::string_view::npos;
}

bool isDriveRoot(std::string_view path) {
    return (path.size() == 3 && path[1] == ':' && path[2] == '\\') ||
           (path.size() == 2 && path[1] == ':');
}

std::string lastComponent(std::string_view path) {
    while (!path.empty() && path.back() == '\\') {
        path.remove_suffix(1);
    }
    const size_t slash = path.rfind('\\');
    return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

// The entry of a path itself, as FindFirstFile gives it: a link's own, not its target's.
// No value when the search finds nothing.
std::optional<WIN32_FIND_DATAW> ownEntry(const std::wstring& path) {
    WIN32_FIND_DATAW data{};
    FindHandle handle(::FindFirstFileExW(path.c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, 0));
    if (!handle) {
        return std::nullopt;
    }
    return data;
}

// The name as stored on disk (its case kept), or the path's own last name where no search
// gives one (a drive or share root).
std::string storedName(std::string_view path) {
    if (!hasWildcard(path) && !isDriveRoot(path)) {
        if (const std::optional<WIN32_FIND_DATAW> data = ownEntry(toWide(path))) {
            return toUtf8(data->cFileName);
        }
    }
    return lastComponent(path);
}

void clearReadOnly(const std::wstring& path, DWORD attributes) {
    if ((attributes & FILE_ATTRIBUTE_READONLY) != 0) {
        checkWin32(::SetFileAttributesW(path.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY));
    }
}

void writeAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk =
            static_cast<DWORD>(std::min<size_t>(bytes.size(), std::numeric_limits<int32_t>::max()));
        DWORD written = 0;
        checkWin32(::WriteFile(file, bytes.data(), chunk, &written, nullptr));
        if (written == 0) {
            throw RuntimeError(err::kDiskFull);
        }
        bytes.remove_prefix(written);
    }
}

// The reparse tag of an entry itself, not of what it may point at; 0 when it cannot be
// read.
DWORD ownReparseTag(const std::wstring& path) {
    const std::optional<WIN32_FIND_DATAW> data = ownEntry(path);
    if (!data || (data->dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return 0;
    }
    return data->dwReserved0;
}

// Removes a folder with everything in it. A folder that is a link is never entered:
// RemoveDirectory removes the link itself and what it points at stays.
void deleteFolder(const std::wstring& folder, DWORD attributes, DWORD reparseTag, bool force) {
    if (force) {
        clearReadOnly(folder, attributes);
    }
    if (isFolderLink(attributes, reparseTag)) {
        checkWin32(::RemoveDirectoryW(folder.c_str()));
        return;
    }
    WIN32_FIND_DATAW data{};
    const std::wstring pattern = folder + L"\\*";
    FindHandle handle(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data,
                                         FindExSearchNameMatch, nullptr, 0));
    if (!handle) {
        throw lastError();
    }
    do {
        if (isDotEntry(data.cFileName)) {
            continue;
        }
        const std::wstring path = folder + L"\\" + data.cFileName;
        const DWORD entryAttributes = data.dwFileAttributes;
        if ((entryAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            // A listing gives an entry's reparse tag beside its attributes.
            deleteFolder(path, entryAttributes, data.dwReserved0, force);
            continue;
        }
        if (force) {
            clearReadOnly(path, entryAttributes);
        }
        checkWin32(::DeleteFileW(path.c_str()));  // a link to a file goes, not its target
    } while (::FindNextFileW(handle.get(), &data));
    const DWORD code = ::GetLastError();
    if (code != ERROR_NO_MORE_FILES) {
        throw errorFor(code);
    }
    handle.reset();  // the folder cannot go while it is being searched
    checkWin32(::RemoveDirectoryW(folder.c_str()));
}

std::wstring withoutTrailingSlash(std::string_view path) {
    while (path.size() > 1 && path.back() == '\\' && !isDriveRoot(path)) {
        path.remove_suffix(1);
    }
    return toWide(path);
}

}  // namespace

bool isFolderLink(uint32_t attributes, uint32_t reparseTag) {
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) == 0) {
        return false;
    }
    // No reparse point has the tag 0: one whose tag could not be read (Wine gives 0 for the
    // host's symbolic links) is never entered.
    return reparseTag == 0 || IsReparseTagNameSurrogate(reparseTag) != 0;
}

std::vector<DirEntry> Win32FileSystem::find(std::string_view pattern) {
    return search(toWide(pattern), [](DWORD code) {
        // A missing file or folder means nothing was found; a bad name or drive fails.
        if (code != ERROR_FILE_NOT_FOUND && code != ERROR_PATH_NOT_FOUND &&
            code != ERROR_NO_MORE_FILES) {
            throw errorFor(code);
        }
    });
}

std::vector<DirEntry> Win32FileSystem::list(std::string_view folder) {
    std::wstring pattern = toWide(folder);
    if (pattern.empty() || pattern.back() != L'\\') {
        pattern += L'\\';
    }
    pattern += L'*';
    return search(pattern, [&folder](DWORD code) {
        // Only an empty drive root, which has no "." and "..", finds nothing at all.
        if (code == ERROR_FILE_NOT_FOUND) {
            return;
        }
        // No folder there (nothing, or a file: Windows names that in more than one way).
        const DWORD attributes = ::GetFileAttributesW(toWide(folder).c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            throw RuntimeError(err::kPathNotFound);
        }
        throw errorFor(code);
    });
}

std::optional<DirEntry> Win32FileSystem::stat(std::string_view path) {
    WIN32_FILE_ATTRIBUTE_DATA data{};
    if (!::GetFileAttributesExW(toWide(path).c_str(), GetFileExInfoStandard, &data)) {
        const DWORD code = ::GetLastError();
        if (code == ERROR_FILE_NOT_FOUND || code == ERROR_PATH_NOT_FOUND ||
            code == ERROR_INVALID_NAME || code == ERROR_BAD_NETPATH || code == ERROR_BAD_NET_NAME) {
            return std::nullopt;
        }
        throw errorFor(code);
    }
    DirEntry entry;
    entry.name = storedName(path);
    entry.attributes = data.dwFileAttributes;
    entry.size = sizeOf(data.nFileSizeHigh, data.nFileSizeLow);
    entry.created = fileTimeOf(data.ftCreationTime);
    entry.modified = fileTimeOf(data.ftLastWriteTime);
    return entry;
}

void Win32FileSystem::createFolder(std::string_view path) {
    checkWin32(::CreateDirectoryW(toWide(path).c_str(), nullptr));
}

void Win32FileSystem::removeFolder(std::string_view path) {
    checkWin32(::RemoveDirectoryW(toWide(path).c_str()));
}

void Win32FileSystem::deleteFolderTree(std::string_view path, bool force) {
    const std::wstring folder = withoutTrailingSlash(path);
    const DWORD attributes = ::GetFileAttributesW(folder.c_str());  // a link's own
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD code = ::GetLastError();
        throw code == ERROR_FILE_NOT_FOUND ? RuntimeError(err::kPathNotFound) : errorFor(code);
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        throw RuntimeError(err::kPathNotFound);
    }
    const bool reparsePoint = (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0;
    deleteFolder(folder, attributes, reparsePoint ? ownReparseTag(folder) : 0, force);
}

void Win32FileSystem::deleteFile(std::string_view path, bool force) {
    const std::wstring file = toWide(path);
    if (force) {
        const DWORD attributes = ::GetFileAttributesW(file.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            clearReadOnly(file, attributes);
        }
    }
    checkWin32(::DeleteFileW(file.c_str()));
}

void Win32FileSystem::copyFile(std::string_view from, std::string_view to, bool overwrite) {
    checkWin32(::CopyFileW(toWide(from).c_str(), toWide(to).c_str(), overwrite ? FALSE : TRUE));
}

void Win32FileSystem::replaceFile(std::string_view from, std::string_view to) {
    checkWin32(::MoveFileExW(toWide(from).c_str(), toWide(to).c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH));
}

void Win32FileSystem::appendText(std::string_view path, std::string_view text) {
    // Other writers may append at the same time: each write lands at the end.
    FileHandle file(::CreateFileW(toWide(path).c_str(), FILE_APPEND_DATA,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw lastError();
    }
    writeAll(file.get(), toCodePage(text));
}

std::string Win32FileSystem::readFile(std::string_view path) {
    FileHandle file(::CreateFileW(toWide(path).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw lastError();
    }
    std::string content;
    char buffer[64 * 1024];
    for (;;) {
        DWORD read = 0;
        checkWin32(::ReadFile(file.get(), buffer, sizeof buffer, &read, nullptr));
        if (read == 0) {
            return content;
        }
        content.append(buffer, read);
    }
}

void Win32FileSystem::writeFile(std::string_view path, std::string_view bytes) {
    // OPEN_ALWAYS and truncating, not CREATE_ALWAYS: that refuses hidden or system files.
    FileHandle file(::CreateFileW(toWide(path).c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                  OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) {
        throw lastError();
    }
    checkWin32(::SetEndOfFile(file.get()));
    writeAll(file.get(), bytes);
}

void Win32FileSystem::setAttributes(std::string_view path, uint32_t attributes) {
    DWORD value =
        attributes & ~static_cast<DWORD>(FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
    if (value == 0) {
        value = FILE_ATTRIBUTE_NORMAL;
    }
    checkWin32(::SetFileAttributesW(toWide(path).c_str(), value));
}

}  // namespace orv::platform::win32
