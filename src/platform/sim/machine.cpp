#include "platform/sim/machine.h"

#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/gdi.h"
#include "platform/sim/profile.h"
#include "platform/sim/registry.h"
#include "platform/sim/shell.h"
#include "platform/sim/shortcuts.h"
#include "platform/sim/system.h"
#include "platform/sim/ui.h"

namespace orv::platform::sim {

Machine::Machine()
    : system_(std::make_unique<SimSystem>()),
      clock_(std::make_unique<SimClock>()),
      files_(std::make_unique<SimFileSystem>(*clock_)),
      profiles_(std::make_unique<SimProfileFiles>(*files_)),
      dialogs_(std::make_unique<SimDialogs>()),
      shell_(std::make_unique<SimShell>(*this)),
      registry_(std::make_unique<SimRegistry>()),
      shortcuts_(std::make_unique<SimShortcuts>(*files_)),
      ui_(std::make_unique<SimUi>(*this)),
      gdi_(std::make_unique<SimGdi>()) {
    clock_->setNow(DateTime{2026, 12, 9, 14, 5, 7, 0});
    // The running program's folder exists, as it does for any running program.
    files_->createFolderTree(system_->programFolder());
    // So do the user's special folders.
    for (const auto& [csidl, path] : SimShell::defaultSpecialFolders()) {
        files_->createFolderTree(path);
    }
    platform_.system = system_.get();
    platform_.clock = clock_.get();
    platform_.files = files_.get();
    platform_.profiles = profiles_.get();
    platform_.dialogs = dialogs_.get();
    platform_.shell = shell_.get();
    platform_.registry = registry_.get();
    platform_.shortcuts = shortcuts_.get();
    platform_.ui = ui_.get();
    platform_.gdi = gdi_.get();
}

Machine::~Machine() = default;

}  // namespace orv::platform::sim
