#include <memory>
#include <string>

#include "contract/backend.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"

namespace orv::contract {

namespace {

class SimBackend final : public Backend {
  public:
    SimBackend() {
        machine_->files().createFolder(kScratch);
        machine_->files().createFolderTree(kQuietScratch);
    }
    std::string scratchFolder() override { return kScratch; }
    std::string quietScratchFolder() override { return kQuietScratch; }
    // The machine is the test's own: no key is there before, and all goes with it.
    std::string registryKey(const std::string& parent, const std::string& stem) override {
        return parent + "\\" + stem;
    }
    int64_t steadyMilliseconds() override {
        return static_cast<int64_t>(machine_->clock().elapsedMilliseconds());
    }
    bool isWindows() const override { return false; }
    bool underWine() const override { return false; }
    // What the link points at is not simulated: the link is never gone through.
    FolderLink makeFolderLink(const std::string& link, const std::string&) override {
        machine_->files().createFolderLink(link);
        return FolderLink::Link;
    }
    bool makePlaceholderFolder(const std::string& folder) override {
        machine_->files().markAsPlaceholder(folder);
        return true;
    }

  private:
    static constexpr const char* kScratch = "C:\\Scratch";
    static constexpr const char* kQuietScratch = "C:\\Users\\Tester\\Scratch";
    platform::sim::ScopedMachine machine_;
};

}  // namespace

std::unique_ptr<Backend> makeBackend() {
    return std::make_unique<SimBackend>();
}

}  // namespace orv::contract
