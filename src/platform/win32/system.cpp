#include "platform/win32/system.h"

#include <vector>

#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

namespace {

std::wstring modulePath() {
    std::vector<wchar_t> buffer(MAX_PATH);
    for (;;) {
        const DWORD size = static_cast<DWORD>(buffer.size());
        const DWORD length = ::GetModuleFileNameW(nullptr, buffer.data(), size);
        if (length == 0) {
            throw lastError();
        }
        if (length < size) {
            return std::wstring(buffer.data(), length);
        }
        buffer.resize(buffer.size() * 2);  // cut: the name did not fit
    }
}

bool isBlank(wchar_t c) {
    return c == L' ' || c == L'\t';
}

}  // namespace

std::string folderOfModulePath(std::string_view path) {
    const size_t slash = path.rfind('\\');
    if (slash == std::string_view::npos) {
        return {};
    }
    std::string folder(path.substr(0, slash));
    if (folder.size() == 2 && folder[1] == ':') {
        folder += '\\';  // a drive root keeps its "\"
    }
    return folder;
}

std::string baseNameOfModulePath(std::string_view path) {
    const size_t slash = path.rfind('\\');
    std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    return std::string(dot == std::string_view::npos ? name : name.substr(0, dot));
}

std::wstring_view argumentsOfCommandLine(std::wstring_view line) {
    size_t i = 0;
    if (!line.empty() && line[0] == L'"') {
        // A quoted name ends at its closing quote, even with no blank after it.
        const size_t close = line.find(L'"', 1);
        i = close == std::wstring_view::npos ? line.size() : close + 1;
    } else {
        while (i < line.size() && !isBlank(line[i])) {
            ++i;
        }
    }
    while (i < line.size() && isBlank(line[i])) {
        ++i;
    }
    return line.substr(i);
}

std::string temporaryFolder() {
    wchar_t buffer[MAX_PATH + 2] = {};
    const DWORD length = ::GetTempPathW(MAX_PATH + 2, buffer);
    if (length == 0 || length > MAX_PATH + 1) {
        throw lastError();
    }
    std::string folder = toUtf8(std::wstring_view(buffer, length));
    if (folder.size() > 3 && folder.back() == '\\') {
        folder.pop_back();
    }
    return folder;
}

bool runningUnderWine() {
    const HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll != nullptr && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

std::optional<std::string> Win32System::computerName() {
    std::vector<wchar_t> buffer(MAX_COMPUTERNAME_LENGTH + 1);
    for (int attempt = 0; attempt < 4; ++attempt) {
        DWORD size = static_cast<DWORD>(buffer.size());
        if (::GetComputerNameW(buffer.data(), &size)) {
            return toUtf8(std::wstring_view(buffer.data(), size));
        }
        if (::GetLastError() != ERROR_BUFFER_OVERFLOW || size <= buffer.size()) {
            return std::nullopt;
        }
        buffer.resize(size + 1);  // size holds the length needed
    }
    return std::nullopt;
}

std::string Win32System::programFolder() {
    return folderOfModulePath(toUtf8(modulePath()));
}

std::string Win32System::programBaseName() {
    return baseNameOfModulePath(toUtf8(modulePath()));
}

uint32_t Win32System::processId() {
    return ::GetCurrentProcessId();
}

std::string Win32System::commandLineArguments() {
    const wchar_t* line = ::GetCommandLineW();
    return line == nullptr ? std::string() : toUtf8(argumentsOfCommandLine(line));
}

int32_t Win32System::deviceCaps(WindowHandle window, int32_t index) {
    const WindowDc dc(reinterpret_cast<HWND>(window));
    if (!dc) {
        throw RuntimeError(err::kUnexpected, "The device context could not be obtained.");
    }
    return ::GetDeviceCaps(dc.get(), index);
}

}  // namespace orv::platform::win32
