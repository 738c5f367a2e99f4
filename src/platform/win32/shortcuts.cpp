#include "platform/win32/shortcuts.h"

#include <charconv>

#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

namespace {

// INFOTIPSIZE: the longest description and arguments that a shell link keeps.
constexpr int kLongText = 1024;

ComPtr<IShellLinkW> createShellLink() {
    ComPtr<IShellLinkW> link;
    checkHresult(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                    reinterpret_cast<void**>(link.receive())));
    return link;
}

ComPtr<IPersistFile> persistFileOf(IShellLinkW* link) {
    ComPtr<IPersistFile> file;
    checkHresult(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(file.receive())));
    return file;
}

template <typename Getter>
std::string readText(int size, Getter getter) {
    std::wstring buffer(static_cast<size_t>(size), L'\0');
    checkHresult(getter(buffer.data(), size));
    return toUtf8(buffer.c_str());
}

std::string_view trimBlanks(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

}  // namespace

IconLocation parseIconLocation(std::string_view text) {
    const size_t comma = text.rfind(',');
    if (comma != std::string_view::npos) {
        const std::string_view digits = trimBlanks(text.substr(comma + 1));
        int index = 0;
        const auto [end, error] =
            std::from_chars(digits.data(), digits.data() + digits.size(), index);
        if (!digits.empty() && error == std::errc() && end == digits.data() + digits.size()) {
            return IconLocation{std::string(text.substr(0, comma)), index};
        }
    }
    return IconLocation{std::string(text), 0};
}

std::string formatIconLocation(const IconLocation& location) {
    if (location.file.empty()) {
        return {};
    }
    return location.file + "," + std::to_string(location.index);
}

void Win32Shortcuts::save(std::string_view path, const ShortcutProperties& properties) {
    const ComPtr<IShellLinkW> link = createShellLink();
    checkHresult(link.get()->SetDescription(toWide(properties.description).c_str()));
    checkHresult(link.get()->SetPath(toWide(properties.targetPath).c_str()));
    checkHresult(link.get()->SetArguments(toWide(properties.arguments).c_str()));
    checkHresult(link.get()->SetWorkingDirectory(toWide(properties.workingDirectory).c_str()));
    if (!properties.iconLocation.empty()) {
        const IconLocation icon = parseIconLocation(properties.iconLocation);
        checkHresult(link.get()->SetIconLocation(toWide(icon.file).c_str(), icon.index));
    }
    checkHresult(link.get()->SetShowCmd(properties.windowStyle));
    const ComPtr<IPersistFile> file = persistFileOf(link.get());
    checkHresult(file.get()->Save(toWide(path).c_str(), TRUE));
}

ShortcutProperties Win32Shortcuts::load(std::string_view path) {
    const ComPtr<IShellLinkW> link = createShellLink();
    const ComPtr<IPersistFile> file = persistFileOf(link.get());
    checkHresult(file.get()->Load(toWide(path).c_str(), STGM_READ));
    IShellLinkW* shellLink = link.get();
    ShortcutProperties properties;
    properties.description = readText(kLongText, [&](wchar_t* buffer, int size) {
        return shellLink->GetDescription(buffer, size);
    });
    properties.targetPath = readText(MAX_PATH, [&](wchar_t* buffer, int size) {
        return shellLink->GetPath(buffer, size, nullptr, SLGP_RAWPATH);
    });
    properties.arguments = readText(kLongText, [&](wchar_t* buffer, int size) {
        return shellLink->GetArguments(buffer, size);
    });
    properties.workingDirectory = readText(MAX_PATH, [&](wchar_t* buffer, int size) {
        return shellLink->GetWorkingDirectory(buffer, size);
    });
    IconLocation icon;
    icon.file = readText(MAX_PATH, [&](wchar_t* buffer, int size) {
        return shellLink->GetIconLocation(buffer, size, &icon.index);
    });
    properties.iconLocation = formatIconLocation(icon);
    int show = 0;
    checkHresult(shellLink->GetShowCmd(&show));
    properties.windowStyle = show;
    return properties;
}

}  // namespace orv::platform::win32
