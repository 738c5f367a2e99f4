// The Windows clock: local time, Sleep and the user's locale settings.
#pragma once

#include <optional>
#include <string_view>

#include "platform/clock.h"

namespace orv::platform::win32 {

class Win32Clock final : public Clock {
  public:
    DateTime now() override;
    void sleep(uint32_t milliseconds) override;
    LocaleInfo locale() override;
};

// The order of day, month and year in a short date picture ("dd/MM/yyyy", "yyyy-MM-dd"),
// from the first of d, M and y in it; no value when it holds none of them.
std::optional<DateOrder> dateOrderOfPattern(std::string_view pattern);

}  // namespace orv::platform::win32
