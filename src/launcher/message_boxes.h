// The three kinds of message box the launcher's checks show. Every one is
// system-modal and has no owner window.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/constants.h"

namespace orv::launcher {

// OK, critical icon, system-modal (4112).
inline constexpr uint32_t kCriticalBox =
    platform::mb::kOk | platform::mb::kIconError | platform::mb::kSystemModal;
// OK, exclamation icon, system-modal (4144).
inline constexpr uint32_t kWarningBox =
    platform::mb::kOk | platform::mb::kIconExclamation | platform::mb::kSystemModal;
// Yes and No, exclamation icon, system-modal (4148).
inline constexpr uint32_t kQuestionBox =
    platform::mb::kYesNo | platform::mb::kIconExclamation | platform::mb::kSystemModal;

// Two paragraphs of a message: the first, two line breaks (CR LF CR LF), the second.
std::string paragraphs(std::string_view first, std::string_view second);

void showCriticalBox(std::string_view text, std::string_view title);
void showWarningBox(std::string_view text, std::string_view title);
// True only when the user answered Yes.
bool askYesNo(std::string_view text, std::string_view title);

}  // namespace orv::launcher
