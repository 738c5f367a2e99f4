// Simulated message boxes and folder picker.
//
// Every box and every folder picker is answered from a script that the test writes
// beforehand, in order, and every one is recorded. A box or picker that no script
// answers, or that does not match its script entry, throws UnscriptedDialog: it is not a
// RuntimeError, so no handler of the program swallows it and the test fails.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/dialogs.h"

namespace orv::platform::sim {

class UnscriptedDialog : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

struct ShownBox {
    std::string text;
    std::string title;
    uint32_t style = 0;
    int32_t answer = 0;
};

struct ShownPicker {
    std::string title;
    uint32_t flags = 0;
    std::optional<std::string> answer;
};

class SimDialogs final : public Dialogs {
  public:
    int32_t messageBox(std::string_view text, std::string_view title, uint32_t style) override;
    std::optional<std::string> browseForFolder(std::string_view title, uint32_t flags) override;

    // Scripts the next message box: it must carry this title (empty: any title) and is
    // answered with the given answer. whileShown runs while the box is up, before it is
    // answered (for example to let another user open a file, or to click a control).
    void expectBox(std::string title, int32_t answer, std::function<void()> whileShown = {});
    // Scripts the next folder picker: a folder, or no value for Cancel.
    void expectPicker(std::optional<std::string> answer);

    const std::vector<ShownBox>& boxes() const { return boxes_; }
    const std::vector<ShownPicker>& pickers() const { return pickers_; }
    // Script entries not used yet.
    size_t pendingBoxes() const { return boxScript_.size(); }
    size_t pendingPickers() const { return pickerScript_.size(); }
    void clearRecords();

  private:
    struct BoxScript {
        std::string title;
        int32_t answer;
        std::function<void()> whileShown;
    };
    std::deque<BoxScript> boxScript_;
    std::deque<std::optional<std::string>> pickerScript_;
    std::vector<ShownBox> boxes_;
    std::vector<ShownPicker> pickers_;
};

}  // namespace orv::platform::sim
