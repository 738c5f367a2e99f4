#include "compact/pause.h"

#include "forms/wait.h"

namespace orv::compact {

void pauseProcessingMessages(uint32_t milliseconds) {
    // A wait whose condition holds after its first pause.
    (void)forms::waitProcessingMessages([] { return true; },
                                        forms::WaitPlan{milliseconds, 0, milliseconds});
}

}  // namespace orv::compact
