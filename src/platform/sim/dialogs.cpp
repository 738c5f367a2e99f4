#include "platform/sim/dialogs.h"

namespace orv::platform::sim {

int32_t SimDialogs::messageBox(std::string_view text, std::string_view title, uint32_t style) {
    boxes_.push_back(ShownBox{std::string(text), std::string(title), style, 0});
    if (boxScript_.empty()) {
        throw UnscriptedDialog("unscripted message box \"" + std::string(title) +
                               "\": " + std::string(text));
    }
    BoxScript entry = std::move(boxScript_.front());
    boxScript_.pop_front();
    if (!entry.title.empty() && entry.title != title) {
        throw UnscriptedDialog("message box \"" + std::string(title) + "\" shown where \"" +
                               entry.title + "\" was scripted: " + std::string(text));
    }
    if (entry.whileShown) {
        entry.whileShown();
    }
    // The record may have grown while the box was up: answer this box's own entry.
    for (auto it = boxes_.rbegin(); it != boxes_.rend(); ++it) {
        if (it->answer == 0 && it->title == title && it->text == text) {
            it->answer = entry.answer;
            break;
        }
    }
    return entry.answer;
}

std::optional<std::string> SimDialogs::browseForFolder(std::string_view title, uint32_t flags) {
    if (pickerScript_.empty()) {
        pickers_.push_back(ShownPicker{std::string(title), flags, std::nullopt});
        throw UnscriptedDialog("unscripted folder picker: " + std::string(title));
    }
    std::optional<std::string> answer = std::move(pickerScript_.front());
    pickerScript_.pop_front();
    pickers_.push_back(ShownPicker{std::string(title), flags, answer});
    return answer;
}

void SimDialogs::expectBox(std::string title, int32_t answer, std::function<void()> whileShown) {
    boxScript_.push_back(BoxScript{std::move(title), answer, std::move(whileShown)});
}

void SimDialogs::expectPicker(std::optional<std::string> answer) {
    pickerScript_.push_back(std::move(answer));
}

void SimDialogs::clearRecords() {
    boxes_.clear();
    pickers_.clear();
}

}  // namespace orv::platform::sim
