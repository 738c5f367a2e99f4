// Message boxes and the folder picker.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace orv::platform {

class Dialogs {
  public:
    virtual ~Dialogs() = default;

    // MessageBox with no owner window; returns the answer (answer::kOk, answer::kYes, ...).
    virtual int32_t messageBox(std::string_view text, std::string_view title, uint32_t style) = 0;
    // SHBrowseForFolder with no owner and no root, then SHGetPathFromIDList. No value
    // when the user cancelled (no item list came back).
    virtual std::optional<std::string> browseForFolder(std::string_view title, uint32_t flags) = 0;
};

}  // namespace orv::platform
