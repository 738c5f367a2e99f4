// Simulated windows and controls: headless, driven by tests.
#pragma once

#include "platform/ui.h"

namespace orv::platform::sim {

class Machine;

class SimUi final : public Ui {
  public:
    explicit SimUi(Machine& machine) : machine_(machine) {}

  private:
    Machine& machine_;
};

}  // namespace orv::platform::sim
