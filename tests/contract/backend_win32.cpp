#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "contract/backend.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "platform/win32/machine.h"
#include "platform/win32/system.h"
#include "platform/win32/win32_support.h"

// After <windows.h>, which the line above includes.
#include <tlhelp32.h>
#include <winioctl.h>

namespace orv::contract {

namespace {

using platform::win32::FileHandle;
using platform::win32::toWide;

// Makes the empty folder `link` a junction to `target` (NTFS takes one without special
// rights). False when the file system refuses.
bool makeJunction(const std::wstring& link, const std::wstring& target) {
    const std::wstring substitute = L"\\??\\" + target;
    const size_t substituteBytes = substitute.size() * sizeof(wchar_t);
    const size_t printBytes = target.size() * sizeof(wchar_t);
    // The header of a mount-point reparse buffer, then both names, each ended by a NUL.
    struct MountPointHeader {
        DWORD tag;
        WORD dataLength;
        WORD reserved;
        WORD substituteOffset;
        WORD substituteLength;
        WORD printOffset;
        WORD printLength;
    };
    const size_t namesBytes = substituteBytes + printBytes + 2 * sizeof(wchar_t);
    std::vector<char> buffer(sizeof(MountPointHeader) + namesBytes, 0);
    const MountPointHeader header{
        IO_REPARSE_TAG_MOUNT_POINT,
        static_cast<WORD>(8 + namesBytes),
        0,
        0,
        static_cast<WORD>(substituteBytes),
        static_cast<WORD>(substituteBytes + sizeof(wchar_t)),
        static_cast<WORD>(printBytes),
    };
    std::memcpy(buffer.data(), &header, sizeof header);
    char* names = buffer.data() + sizeof header;
    std::memcpy(names, substitute.data(), substituteBytes);
    std::memcpy(names + header.printOffset, target.data(), printBytes);

    if (!::CreateDirectoryW(link.c_str(), nullptr)) {
        return false;
    }
    bool made = false;
    {
        FileHandle folder(::CreateFileW(link.c_str(), GENERIC_WRITE, 0, nullptr, OPEN_EXISTING,
                                        FILE_FLAG_BACKUP_SEMANTICS | FILE_FLAG_OPEN_REPARSE_POINT,
                                        nullptr));
        DWORD returned = 0;
        made = folder &&
               ::DeviceIoControl(folder.get(), FSCTL_SET_REPARSE_POINT, buffer.data(),
                                 static_cast<DWORD>(buffer.size()), nullptr, 0, &returned, nullptr);
    }
    if (!made) {
        ::RemoveDirectoryW(link.c_str());
    }
    return made;
}

// The host system's path of a Windows path, through Wine's own export.
std::string hostPathOf(const std::wstring& path) {
    using HostPathOf = char*(CDECL*)(LPCWSTR);
    // Through a pointer to a function without arguments, as GCC wants for such casts.
    const auto hostPath = reinterpret_cast<HostPathOf>(reinterpret_cast<void (*)()>(
        ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "wine_get_unix_file_name")));
    char* text = hostPath != nullptr ? hostPath(path.c_str()) : nullptr;
    if (text == nullptr) {
        return {};
    }
    std::string result(text);
    ::HeapFree(::GetProcessHeap(), 0, text);
    return result;
}

// Runs a program of the host system: Wine starts one as it starts a Windows program, but
// cannot wait for it. Waits up to five seconds until `done` holds.
template <typename Done>
bool runOnHost(const std::wstring& program, std::wstring commandLine, Done done) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(program.c_str(), commandLine.data(), nullptr, nullptr, FALSE,
                          CREATE_NO_WINDOW, nullptr, nullptr, &startup, &process)) {
        return false;
    }
    ::CloseHandle(process.hThread);
    ::CloseHandle(process.hProcess);
    for (int i = 0; i < 250 && !done(); ++i) {
        ::Sleep(20);
    }
    return done();
}

bool isFolderLink(const std::wstring& path) {
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    return attributes != INVALID_FILE_ATTRIBUTES &&
           (attributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) ==
               (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT);
}

// Whether a path lies in the folder (at any depth), compared as Windows compares names.
bool liesIn(const std::wstring& path, std::wstring folder) {
    if (folder.empty()) {
        return false;
    }
    if (folder.back() != L'\\') {
        folder += L'\\';
    }
    return path.size() > folder.size() &&
           ::CompareStringOrdinal(path.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                                  static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

// The long form of a path: a folder or a program file may be named in its short form (a
// temporary folder often is).
std::wstring longPathOf(const std::wstring& path) {
    std::wstring buffer(32768, L'\0');
    const DWORD length =
        ::GetLongPathNameW(path.c_str(), buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0 || length >= buffer.size()) {
        return path;
    }
    buffer.resize(length);
    return buffer;
}

// The user's profile folder.
std::string profileFolder() {
    wchar_t buffer[MAX_PATH] = {};
    const HRESULT result = ::SHGetFolderPathW(nullptr, CSIDL_PROFILE, nullptr, 0, buffer);
    if (FAILED(result)) {
        throw platform::win32::errorForHresult(result);
    }
    return platform::win32::toUtf8(buffer);
}

// A program that a test started, held by a handle, so that its process id, once free,
// cannot be taken for another program's.
struct StartedProgram {
    std::wstring path;
    FileHandle process;
};

// The programs still running that this test program started from a program file in one
// of the folders (long forms): what a test starts lies in its scratch folder or beside the
// test program, unlike the helpers that Wine itself starts.
std::vector<StartedProgram> runningPrograms(const std::vector<std::wstring>& folders) {
    std::vector<StartedProgram> programs;
    const FileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
    if (!snapshot) {
        ADD_FAILURE() << "the running programs cannot be listed: error " << ::GetLastError();
        return programs;
    }
    const DWORD self = ::GetCurrentProcessId();
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
         more = ::Process32NextW(snapshot.get(), &entry)) {
        if (entry.th32ParentProcessID != self || entry.th32ProcessID == self) {
            continue;
        }
        FileHandle process(
            ::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE | PROCESS_QUERY_LIMITED_INFORMATION,
                          FALSE, entry.th32ProcessID));
        if (!process || ::WaitForSingleObject(process.get(), 0) == WAIT_OBJECT_0) {
            continue;  // ended by now
        }
        std::wstring path(32768, L'\0');
        DWORD length = static_cast<DWORD>(path.size());
        if (!::QueryFullProcessImageNameW(process.get(), 0, path.data(), &length)) {
            continue;
        }
        path.resize(length);
        path = longPathOf(path);
        for (const std::wstring& folder : folders) {
            if (liesIn(path, folder)) {
                programs.push_back({std::move(path), std::move(process)});
                break;
            }
        }
    }
    return programs;
}

// How long a program that a test started may take to end after the test, and how long a
// scratch folder's removal is tried again while something lets go of it.
constexpr DWORD kProgramEndLimitMs = 10000;
constexpr DWORD kRemovalRetryMs = 5000;
constexpr DWORD kRetryPauseMs = 50;

// Every file and folder below a folder, by path below it; empty when it cannot be listed.
std::vector<std::string> entriesBelow(const std::string& folder) {
    std::vector<std::string> entries;
    try {
        for (const platform::DirEntry& entry : platform::files().list(folder)) {
            entries.push_back(entry.name);
            if (entry.isFolder() && (entry.attributes & platform::kAttrReparsePoint) == 0) {
                for (const std::string& below : entriesBelow(folder + "\\" + entry.name)) {
                    entries.push_back(entry.name + "\\" + below);
                }
            }
        }
    } catch (const RuntimeError&) {
    }
    return entries;
}

// The real Windows API. Each test gets its own folders under the user's temporary and
// profile folders and its own registry keys, removed with everything in them when the
// test ends, once the programs it started have ended.
class Win32Backend final : public Backend {
  public:
    ~Win32Backend() override {
        awaitStartedPrograms();
        removeRegistryKeys();
        // Wine does not remove the host's links: the host does.
        for (const HostLink& link : hostLinks_) {
            runOnHost(L"Z:\\bin\\rm", L"rm -f -- \"" + link.hostPath + L"\"", [&] {
                return ::GetFileAttributesW(link.path.c_str()) == INVALID_FILE_ATTRIBUTES;
            });
        }
        for (const std::string& folder : {scratch_, quietScratch_}) {
            if (!folder.empty()) {
                removeScratchFolder(folder);
            }
        }
    }

    std::string scratchFolder() override {
        if (scratch_.empty()) {
            scratch_ = freshFolder(platform::win32::temporaryFolder());
        }
        return scratch_;
    }
    std::string quietScratchFolder() override {
        if (quietScratch_.empty()) {
            quietScratch_ = freshFolder(profileFolder());
        }
        return quietScratch_;
    }
    std::string registryKey(const std::string& parent, const std::string& stem) override {
        const bool madeParent = makeKey(parent);
        if (madeParent) {
            madeParents_.push_back(parent);
        }
        for (int number = 1; number < 1000; ++number) {
            std::string path = parent;
            path.append("\\").append(stem);
            if (number > 1) {
                path.append("-").append(std::to_string(number));
            }
            if (makeKey(path)) {
                registryKeys_.push_back(path);
                return path;
            }
        }
        throw RuntimeError(err::kFileAlreadyExists, "no free key name for " + parent + "\\" + stem);
    }
    int64_t steadyMilliseconds() override { return static_cast<int64_t>(::GetTickCount64()); }
    bool isWindows() const override { return true; }
    bool underWine() const override { return platform::win32::runningUnderWine(); }
    FolderLink makeFolderLink(const std::string& link, const std::string& target) override {
        if (makeJunction(toWide(link), toWide(target))) {
            return FolderLink::Link;
        }
        if (!platform::win32::runningUnderWine()) {
            return FolderLink::None;
        }
        const std::string hostLink = hostPathOf(toWide(link));
        const std::string hostTarget = hostPathOf(toWide(target));
        if (hostLink.empty() || hostTarget.empty()) {
            return FolderLink::None;
        }
        const std::wstring commandLine =
            L"ln -s -- \"" + toWide(hostTarget) + L"\" \"" + toWide(hostLink) + L"\"";
        if (!runOnHost(L"Z:\\bin\\ln", commandLine, [&] { return isFolderLink(toWide(link)); })) {
            return FolderLink::None;
        }
        hostLinks_.push_back({toWide(link), toWide(hostLink)});
        return FolderLink::HostLinkUnderWine;
    }
    // A placeholder belongs to a cloud-sync client's file-system driver, which neither a
    // test machine nor Wine has.
    bool makePlaceholderFolder(const std::string&) override { return false; }

  private:
    // A new folder "orv-contract-<process id>-<n>" in the parent, with the next number that
    // no folder has, as the system's own temporary names are made: a folder left by an
    // earlier run under the same process id is passed by.
    static std::string freshFolder(const std::string& parent) {
        static int counter = 0;
        const std::string stem =
            parent + "\\orv-contract-" + std::to_string(platform::system().processId()) + "-";
        for (int tries = 0; tries < 1000; ++tries) {
            const std::string path = stem + std::to_string(++counter);
            try {
                platform::files().createFolder(path);
                return path;
            } catch (const RuntimeError& e) {
                if (e.number() != err::kFileAlreadyExists) {
                    throw;
                }
            }
        }
        throw RuntimeError(err::kFileAlreadyExists, "no free scratch folder name for " + stem);
    }

    // Creates the key in HKEY_CURRENT_USER (and the keys above it that are missing);
    // whether it is new.
    static bool makeKey(const std::string& path) {
        HKEY key = nullptr;
        DWORD disposition = 0;
        const LSTATUS status =
            ::RegCreateKeyExW(HKEY_CURRENT_USER, toWide(path).c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &key, &disposition);
        if (status != ERROR_SUCCESS) {
            throw platform::win32::errorFor(static_cast<DWORD>(status));
        }
        ::RegCloseKey(key);
        return disposition == REG_CREATED_NEW_KEY;
    }

    // Waits for the programs that the test started to end. One that still runs at the
    // limit fails the test, named, and is ended, so that it holds no file of the test and
    // answers no later test's window.
    void awaitStartedPrograms() {
        std::vector<std::wstring> folders{longPathOf(toWide(platform::system().programFolder()))};
        for (const std::string& folder : {scratch_, quietScratch_}) {
            if (!folder.empty()) {
                folders.push_back(longPathOf(toWide(folder)));
            }
        }
        const ULONGLONG deadline = ::GetTickCount64() + kProgramEndLimitMs;
        for (const StartedProgram& program : runningPrograms(folders)) {
            const ULONGLONG now = ::GetTickCount64();
            const DWORD left = now < deadline ? static_cast<DWORD>(deadline - now) : 0;
            if (::WaitForSingleObject(program.process.get(), left) == WAIT_OBJECT_0) {
                continue;
            }
            const bool ended =
                ::TerminateProcess(program.process.get(), 1) &&
                ::WaitForSingleObject(program.process.get(), kProgramEndLimitMs) == WAIT_OBJECT_0;
            ADD_FAILURE() << "the program " << platform::win32::toUtf8(program.path)
                          << ", started by the test, still ran " << kProgramEndLimitMs / 1000
                          << " s after the test's end"
                          << (ended ? "; it has been ended" : ", and could not be ended");
        }
    }

    // The test's keys, then the parents that this backend made: a parent that was there
    // before stays, with whatever it holds.
    void removeRegistryKeys() {
        for (const std::string& path : registryKeys_) {
            const LSTATUS status = ::RegDeleteTreeW(HKEY_CURRENT_USER, toWide(path).c_str());
            if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
                ADD_FAILURE() << "the test's registry key HKEY_CURRENT_USER\\" << path
                              << " could not be removed: error " << status;
            }
        }
        for (const std::string& parent : madeParents_) {
            const LSTATUS status = ::RegDeleteKeyW(HKEY_CURRENT_USER, toWide(parent).c_str());
            if (status != ERROR_SUCCESS && status != ERROR_FILE_NOT_FOUND) {
                ADD_FAILURE() << "the registry key HKEY_CURRENT_USER\\" << parent
                              << ", made for the test's keys, could not be removed: error "
                              << status;
            }
        }
    }

    // Removes a scratch folder, trying again for a while as long as something still
    // holds a file in it; what stays after that fails the test, named.
    static void removeScratchFolder(const std::string& folder) {
        const ULONGLONG deadline = ::GetTickCount64() + kRemovalRetryMs;
        for (;;) {
            try {
                platform::files().deleteFolderTree(folder, true);
                return;
            } catch (const RuntimeError& e) {
                if (::GetTickCount64() >= deadline) {
                    std::string stayed;
                    for (const std::string& entry : entriesBelow(folder)) {
                        stayed += "\n  " + entry;
                    }
                    ADD_FAILURE() << "the scratch folder " << folder << " could not be removed ("
                                  << e.description() << "); it still holds:" << stayed;
                    return;
                }
            }
            ::Sleep(kRetryPauseMs);
        }
    }

    platform::win32::ScopedWin32Machine machine_;
    std::string scratch_;
    std::string quietScratch_;
    std::vector<std::string> registryKeys_;
    std::vector<std::string> madeParents_;
    struct HostLink {
        std::wstring path;
        std::wstring hostPath;
    };
    std::vector<HostLink> hostLinks_;  // made under Wine
};

}  // namespace

std::unique_ptr<Backend> makeBackend() {
    return std::make_unique<Win32Backend>();
}

}  // namespace orv::contract
