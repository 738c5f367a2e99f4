// Simulated shell: records every start and answers as scripted.
#pragma once

#include "platform/shell.h"
#include "platform/sim/not_built.h"

namespace orv::platform::sim {

class Machine;

class SimShell final : public Shell {
  public:
    explicit SimShell(Machine& machine) : machine_(machine) {}
    std::intptr_t execute(std::string_view, std::string_view, std::string_view, std::string_view,
                          int32_t) override {
        notBuilt("execute");
    }
    std::optional<std::string> specialFolder(int32_t) override { notBuilt("specialFolder"); }

  private:
    Machine& machine_;
};

}  // namespace orv::platform::sim
