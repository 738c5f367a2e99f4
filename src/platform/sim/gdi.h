// Simulated GDI: regions in normal form, counted handles.
#pragma once

#include "platform/gdi.h"

namespace orv::platform::sim {

class SimGdi final : public Gdi {};

}  // namespace orv::platform::sim
