// The wizard's pause between its steps.
#pragma once

#include <cstdint>

namespace orv::compact {

// Processes the pending window messages twice, then sleeps: the window stays alive
// between the steps of a run, as it does in the run's bounded waits.
void pauseProcessingMessages(uint32_t milliseconds);

}  // namespace orv::compact
