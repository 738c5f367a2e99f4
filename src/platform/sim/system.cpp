#include "platform/sim/system.h"

#include "platform/constants.h"
#include "platform/error.h"

namespace orv::platform::sim {

int32_t SimSystem::deviceCaps(WindowHandle /*window*/, int32_t index) {
    if (deviceContextFails_) {
        throw RuntimeError(err::kUnexpected, "The device context could not be obtained.");
    }
    ++deviceContextsTaken_;
    if (index == caps::kLogPixelsX || index == caps::kLogPixelsY) {
        return pixelsPerInch_;
    }
    return 0;
}

}  // namespace orv::platform::sim
