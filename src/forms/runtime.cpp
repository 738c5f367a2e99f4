#include "forms/runtime.h"

#include "platform/context.h"
#include "platform/error.h"
#include "platform/ui.h"

namespace orv::forms {

void DoEvents() {
    platform::ui().processPendingMessages();
}

void runUntilAllFormsUnloaded() {
    platform::ui().runMessageLoop();
}

int32_t ScreenObject::MousePointer() const {
    return platform::ui().busyPointer() ? mousePointer::kHourglass : mousePointer::kDefault;
}

void ScreenObject::setMousePointer(int32_t pointer) const {
    if (pointer != mousePointer::kDefault && pointer != mousePointer::kHourglass) {
        throw RuntimeError(err::kInvalidPropertyValue);
    }
    platform::ui().setBusyPointer(pointer == mousePointer::kHourglass);
}

}  // namespace orv::forms
