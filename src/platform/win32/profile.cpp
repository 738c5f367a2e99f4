#include "platform/win32/profile.h"

#include <vector>

#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

namespace {

// Given as the default: no line of a file can hold a line break, so a result that starts
// with one is the default and the key is missing.
constexpr wchar_t kMissingSentinel[] = L"\n<no value>";

// The largest value read; a file holding more is beyond any settings file.
constexpr size_t kMaximumBuffer = 64u * 1024 * 1024;

}  // namespace

std::optional<std::string> Win32ProfileFiles::readString(std::string_view file,
                                                         std::string_view section,
                                                         std::string_view key) {
    const std::wstring wideFile = toWide(file);
    const std::wstring wideSection = toWide(section);
    const std::wstring wideKey = toWide(key);
    std::vector<wchar_t> buffer(256);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length =
            ::GetPrivateProfileStringW(wideSection.c_str(), wideKey.c_str(), kMissingSentinel,
                                       buffer.data(), size, wideFile.c_str());
        // A result of size - 1 may have been cut: read again with more room.
        if (length + 1 < size || buffer.size() >= kMaximumBuffer) {
            if (length > 0 && buffer[0] == L'\n') {
                return std::nullopt;
            }
            return toUtf8(std::wstring_view(buffer.data(), length));
        }
        buffer.resize(buffer.size() * 4);
    }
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
