#include "platform/win32/dialogs.h"

#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

int32_t Win32Dialogs::messageBox(std::string_view text, std::string_view title, uint32_t style) {
    const int answer = ::MessageBoxW(nullptr, toWide(text).c_str(), toWide(title).c_str(), style);
    if (answer == 0) {
        throw lastError();
    }
    return answer;
}

std::optional<std::string> Win32Dialogs::browseForFolder(std::string_view title, uint32_t flags) {
    const std::wstring wideTitle = toWide(title);
    BROWSEINFOW info{};  // no owner, no root, no callback: the whole namespace
    info.lpszTitle = wideTitle.c_str();
    info.ulFlags = flags;
    const ItemList picked(::SHBrowseForFolderW(&info));
    if (!picked) {
        return std::nullopt;  // cancelled
    }
    wchar_t path[MAX_PATH + 1] = {};
    if (!::SHGetPathFromIDListW(picked.get(), path)) {
        return std::string();  // an item that is no file-system folder has no path
    }
    return toUtf8(path);
}

}  // namespace orv::platform::win32
