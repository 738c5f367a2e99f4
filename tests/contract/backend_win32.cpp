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

// The real Windows API. Each test gets its own folder under the user's temporary folder,
// removed with everything in it when the test ends.
class Win32Backend final : public Backend {
  public:
    ~Win32Backend() override {
        if (scratch_.empty()) {
            return;
        }
        // Wine does not remove the host's links: the host does.
        for (const HostLink& link : hostLinks_) {
            runOnHost(L"Z:\\bin\\rm", L"rm -f -- \"" + link.hostPath + L"\"", [&] {
                return ::GetFileAttributesW(link.path.c_str()) == INVALID_FILE_ATTRIBUTES;
            });
        }
        try {
            platform::files().deleteFolderTree(scratch_, true);
        } catch (const RuntimeError&) {
            // A file still held open stays behind in the temporary folder.
        }
    }

    std::string scratchFolder() override {
        if (scratch_.empty()) {
            static int counter = 0;
            scratch_ = platform::win32::temporaryFolder() + "\\orv-contract-" +
                       std::to_string(platform::system().processId()) + "-" +
                       std::to_string(++counter);
            platform::files().createFolder(scratch_);
        }
        return scratch_;
    }
    bool isWindows() const override { return true; }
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
    platform::win32::ScopedWin32Machine machine_;
    std::string scratch_;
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
