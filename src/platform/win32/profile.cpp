#include "platform/win32/profile.h"

#include <utility>
#include <vector>

#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

namespace {

// Given as the default: no line of a file can hold a line break, so a result that starts
// with one is the default and the key is missing.
constexpr wchar_t kMissingSentinel[] = L"\n<no value>";

// The largest value read; a file holding more is beyond any settings file.
constexpr size_t kMaximumBuffer = 64u * 1024 * 1024;

struct ProfileValue {
    std::optional<std::string> value;
    DWORD lastError = ERROR_SUCCESS;  // as the last call left it
};

ProfileValue readProfileValue(std::string_view file, std::string_view section,
                              std::string_view key) {
    const std::wstring wideFile = toWide(file);
    const std::wstring wideSection = toWide(section);
    const std::wstring wideKey = toWide(key);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        ::SetLastError(ERROR_SUCCESS);
        const DWORD length =
            ::GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), kMissingSentinel,
                                       buffer.data(), size, wideFile.c_str());
        const DWORD lastError = ::GetLastError();
        // A result of size - 1 may have been cut: read again with more room.
        if (length + 1 < size || buffer.size() >= kMaximumBuffer) {
            if (length > 0 && buffer[0] == L'\n') {
                return {std::nullopt, lastError};
            }
            return {toUtf8(std::wstring_view(buffer.data(), length)), lastError};
        }
        buffer.resize(buffer.size() * 4);
    }
}

// Whether the code that a private-profile read left behind says that it could not read
// the file. Windows documents no code for a read that worked, and a missing key leaves
// ERROR_FILE_NOT_FOUND; so only the codes of a file that could not be opened or read
// count.
bool isFailedRead(DWORD code) {
    switch (code) {
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        case ERROR_NOT_READY:
        case ERROR_CRC:
        case ERROR_READ_FAULT:
        case ERROR_GEN_FAILURE:
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
        case ERROR_TOO_MANY_OPEN_FILES:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
        case ERROR_NETNAME_DELETED:
        case ERROR_UNEXP_NET_ERR:
        case ERROR_NETWORK_ACCESS_DENIED:
        case ERROR_DEV_NOT_EXIST:
        case ERROR_SEM_TIMEOUT:
        case ERROR_NETWORK_UNREACHABLE:
        case ERROR_CONNECTION_ABORTED:
        case ERROR_DEVICE_NOT_CONNECTED:
            return true;
        default:
            return false;
    }
}

// Reads an open file through to its end; a read that fails throws.
void readThrough(HANDLE file) {
    char buffer[16 * 1024];
    for (;;) {
        DWORD read = 0;
        checkWin32(::ReadFile(file, buffer, sizeof buffer, &read, nullptr));
        if (read == 0) {
            return;
        }
    }
}

}  // namespace

std::optional<std::string> Win32ProfileFiles::readString(std::string_view file,
                                                         std::string_view section,
                                                         std::string_view key) {
    return readProfileValue(file, section, key).value;
}

std::optional<std::string> Win32ProfileFiles::readStringChecked(std::string_view file,
                                                                std::string_view section,
                                                                std::string_view key) {
    // Held open for reading while the value is read: the file is there and its bytes can
    // be read, and until the handle is closed no other process can open it without
    // sharing reading, nor delete or rename it.
    const FileHandle held(::CreateFileW(toWide(file).c_str(), GENERIC_READ,
                                        FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                        FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!held) {
        throw lastError();
    }
    readThrough(held.get());
    ProfileValue read = readProfileValue(file, section, key);
    // What is left is a read of the value that failed on its own (a share that dropped).
    if (!read.value && isFailedRead(read.lastError)) {
        throw errorFor(read.lastError);
    }
    return std::move(read.value);
}

Status Win32ProfileFiles::writeString(std::string_view file, std::string_view section,
                                      std::string_view key,
                                      const std::optional<std::string>& value) {
    const std::wstring wideValue = value ? toWide(*value) : std::wstring();
    ::SetLastError(ERROR_SUCCESS);
    const BOOL written =
        ::WritePrivateProfileStringW(toWide(section).c_str(), toWide(key).c_str(),
                                     value ? wideValue.c_str() : nullptr, toWide(file).c_str());
    if (!written) {
        return lastError();
    }
    return Status::ok();
}

}  // namespace orv::platform::win32
