// Opaque, pointer-sized handles that pass between the program and the platform layer.
#pragma once

#include <cstdint>

namespace orv::platform {

// A top-level window or control as the platform knows it; 0 is no window.
using WindowHandle = std::uintptr_t;

}  // namespace orv::platform
