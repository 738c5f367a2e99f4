// What the program's code does with the windows as a whole: processing the pending
// window messages, the end of the process, and the screen's mouse pointer.
#pragma once

#include <cstdint>

namespace orv::forms {

// Delivers every pending window message, input and due timer, then returns.
void DoEvents();

// Runs the message loop until no window of the program is loaded: the process ends when
// the start procedure has returned and the last window has been unloaded.
void runUntilAllFormsUnloaded();

// The values of Screen.MousePointer that the program uses.
namespace mousePointer {
inline constexpr int32_t kDefault = 0;
inline constexpr int32_t kHourglass = 11;
}  // namespace mousePointer

// The screen object: Screen().setMousePointer(mousePointer::kHourglass).
class ScreenObject {
  public:
    int32_t MousePointer() const;
    // kDefault or kHourglass; another value raises RuntimeError err::kInvalidPropertyValue.
    void setMousePointer(int32_t pointer) const;
};

inline ScreenObject Screen() {
    return ScreenObject{};
}

}  // namespace orv::forms
