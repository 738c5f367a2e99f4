#include <memory>

#include "contract/backend.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"

namespace orv::contract {

namespace {

class SimBackend final : public Backend {
  public:
    std::string scratchFolder() override { return "C:\\Scratch"; }
    bool isWindows() const override { return false; }

  private:
    platform::sim::ScopedMachine machine_;
};

}  // namespace

std::unique_ptr<Backend> makeBackend() {
    return std::make_unique<SimBackend>();
}

}  // namespace orv::contract
