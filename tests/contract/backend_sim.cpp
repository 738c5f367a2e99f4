#include <memory>

#include "contract/backend.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"

namespace orv::contract {

namespace {

class SimBackend final : public Backend {
  public:
    SimBackend() { machine_->files().createFolder(kScratch); }
    std::string scratchFolder() override { return kScratch; }
    bool isWindows() const override { return false; }

  private:
    static constexpr const char* kScratch = "C:\\Scratch";
    platform::sim::ScopedMachine machine_;
};

}  // namespace

std::unique_ptr<Backend> makeBackend() {
    return std::make_unique<SimBackend>();
}

}  // namespace orv::contract
