#include "launcher/message_boxes.h"

#include "platform/context.h"
#include "platform/dialogs.h"

namespace orv::launcher {

std::string paragraphs(std::string_view first, std::string_view second) {
    std::string text(first);
    text += "\r\n\r\n";
    text += second;
    return text;
}

void showCriticalBox(std::string_view text, std::string_view title) {
    platform::dialogs().messageBox(text, title, kCriticalBox);
}

void showWarningBox(std::string_view text, std::string_view title) {
    platform::dialogs().messageBox(text, title, kWarningBox);
}

bool askYesNo(std::string_view text, std::string_view title) {
    return platform::dialogs().messageBox(text, title, kQuestionBox) == platform::answer::kYes;
}

}  // namespace orv::launcher
