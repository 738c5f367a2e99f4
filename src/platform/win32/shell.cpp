#include "platform/win32/shell.h"

#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

namespace {

// Empty text passes as no text at all: the shell's default verb, no parameters, the
// current folder.
const wchar_t* orNull(const std::wstring& text) {
    return text.empty() ? nullptr : text.c_str();
}

}  // namespace

std::intptr_t Win32Shell::execute(std::string_view verb, std::string_view file,
                                  std::string_view parameters, std::string_view directory,
                                  int32_t showCommand) {
    const std::wstring wideVerb = toWide(verb);
    const std::wstring wideFile = toWide(file);
    const std::wstring wideParameters = toWide(parameters);
    const std::wstring wideDirectory = toWide(directory);
    const HINSTANCE result =
        ::ShellExecuteW(nullptr, orNull(wideVerb), wideFile.c_str(), orNull(wideParameters),
                        orNull(wideDirectory), showCommand);
    return reinterpret_cast<std::intptr_t>(result);
}

std::optional<std::string> Win32Shell::specialFolder(int32_t csidl) {
    ItemList location;
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, location.receive())) || !location) {
        return std::nullopt;
    }
    wchar_t path[MAX_PATH + 1] = {};
    if (!::SHGetPathFromIDListW(location.get(), path)) {
        return std::string();  // a virtual folder has no path
    }
    return toUtf8(path);
}

}  // namespace orv::platform::win32
