#include "setup/add_shortcut.h"

#include <string>

#include "launcher/message_boxes.h"
#include "launcher/product.h"
#include "launcher/settings_keys.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/shortcuts.h"
#include "platform/system.h"
#include "setup/file_steps.h"
#include "setup/setup_texts.h"

namespace orv::setup {

namespace {

// Yes and No, question icon, system-modal.
constexpr uint32_t kReplaceQuestion =
    platform::mb::kYesNo | platform::mb::kIconQuestion | platform::mb::kSystemModal;

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerCased(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = lowerAscii(c);
    }
    return lowered;
}

bool endsWith(std::string_view text, std::string_view end) {
    return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// The last three characters of the target, all of it when shorter.
std::string_view lastThree(std::string_view path) {
    return path.size() <= 3 ? path : path.substr(path.size() - 3);
}

bool isShortcutFile(std::string_view path) {
    return endsWith(lowerCased(path), ".lnk");
}

// This program, started with the shortcut's own path among its arguments, would start
// itself through the shortcut again. Both tests take the texts literally.
bool pointsAtItself(std::string_view ShortcutPath, std::string_view TargetPath,
                    std::string_view Arguments) {
    const std::string program = platform::system().programBaseName() + ".exe";
    return Arguments.find(ShortcutPath) != std::string_view::npos && endsWith(TargetPath, program);
}

std::string quoted(std::string_view text) {
    std::string result = "\"";
    result += text;
    result += '"';
    return result;
}

platform::ShortcutProperties propertiesFor(std::string_view TargetPath, std::string_view Arguments,
                                           std::string_view WorkingDirectory,
                                           std::string_view IconLocation) {
    platform::ShortcutProperties properties;
    properties.description = "Shortcut to " + quoted(fileNameOf(TargetPath));
    properties.targetPath = quoted(TargetPath);
    if (!Arguments.empty()) {
        properties.arguments = quoted(Arguments);
    }
    properties.workingDirectory = std::string(WorkingDirectory);
    properties.iconLocation = std::string(IconLocation);
    properties.windowStyle = platform::sw::kShowNormal;
    return properties;
}

bool screenedAndWritten(std::string_view ShortcutPath, std::string_view TargetPath,
                        std::string_view Arguments, std::string_view WorkingDirectory,
                        std::string_view IconLocation, bool ReplaceExisting) {
    const std::string extension = lowerCased(lastThree(TargetPath));
    if (extension == "nal") {
        launcher::showWarningBox(text::shortcutTypeRefused(launcher::upperCased(extension)),
                                 launcher::kProductTitle);
        return false;
    }
    if (!isFile(TargetPath) && !isFolder(TargetPath)) {
        return false;
    }
    if (isFile(ShortcutPath) && !ReplaceExisting) {
        const int32_t answer = platform::dialogs().messageBox(
            text::kReplaceShortcut, launcher::kProductTitle, kReplaceQuestion);
        if (answer != platform::answer::kYes) {
            return false;
        }
    }
    if (isShortcutFile(TargetPath)) {
        copyWholeFile(TargetPath, ShortcutPath);
        return true;
    }
    if (pointsAtItself(ShortcutPath, TargetPath, Arguments)) {
        launcher::showWarningBox(text::shortcutPointsAtItself(stemOf(fileNameOf(ShortcutPath))),
                                 launcher::kProductTitle);
        return false;
    }
    platform::shortcuts().save(
        ShortcutPath, propertiesFor(TargetPath, Arguments, WorkingDirectory, IconLocation));
    return true;
}

}  // namespace

bool AddShortcut(std::string_view ShortcutPath, std::string_view TargetPath,
                 std::string_view Arguments, std::string_view WorkingDirectory,
                 std::string_view IconLocation, bool ReplaceExisting) {
    try {
        return screenedAndWritten(ShortcutPath, TargetPath, Arguments, WorkingDirectory,
                                  IconLocation, ReplaceExisting);
    } catch (const RuntimeError& error) {
        launcher::showCriticalBox(error.description(), text::kSetupError);
        return false;
    }
}

}  // namespace orv::setup
