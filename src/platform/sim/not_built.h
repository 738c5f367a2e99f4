// Placeholder for simulated calls that are not built yet.
#pragma once

#include <stdexcept>

namespace orv::platform::sim {

[[noreturn]] inline void notBuilt(const char* call) {
    throw std::logic_error(std::string("simulated call not built yet: ") + call);
}

}  // namespace orv::platform::sim
