// A simulated machine: every facility in memory, deterministic, with a virtual clock.
// It starts at 09/12/2026 14:05:07.000 with drive C: and the default program's folder
// ("C:\Program") in its file system.
#pragma once

#include <memory>

#include "platform/context.h"

namespace orv::platform::sim {

class SimSystem;
class SimClock;
class SimFileSystem;
class SimProfileFiles;
class SimDialogs;
class SimShell;
class SimRegistry;
class SimShortcuts;
class SimUi;
class SimGdi;

class Machine {
  public:
    Machine();
    ~Machine();
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;

    SimSystem& system() { return *system_; }
    SimClock& clock() { return *clock_; }
    SimFileSystem& files() { return *files_; }
    SimProfileFiles& profiles() { return *profiles_; }
    SimDialogs& dialogs() { return *dialogs_; }
    SimShell& shell() { return *shell_; }
    SimRegistry& registry() { return *registry_; }
    SimShortcuts& shortcuts() { return *shortcuts_; }
    SimUi& ui() { return *ui_; }
    SimGdi& gdi() { return *gdi_; }

    // The context that points at this machine's facilities.
    Platform& platform() { return platform_; }

  private:
    std::unique_ptr<SimSystem> system_;
    std::unique_ptr<SimClock> clock_;
    std::unique_ptr<SimFileSystem> files_;
    std::unique_ptr<SimProfileFiles> profiles_;
    std::unique_ptr<SimDialogs> dialogs_;
    std::unique_ptr<SimShell> shell_;
    std::unique_ptr<SimRegistry> registry_;
    std::unique_ptr<SimShortcuts> shortcuts_;
    std::unique_ptr<SimUi> ui_;
    std::unique_ptr<SimGdi> gdi_;
    Platform platform_;
};

// A fresh simulated machine installed as the process context for its lifetime: the
// fixture of every unit test.
class ScopedMachine {
  public:
    ScopedMachine() : scope_(machine_.platform()) {}
    Machine& machine() { return machine_; }
    Machine* operator->() { return &machine_; }

  private:
    Machine machine_;
    PlatformScope scope_;
};

}  // namespace orv::platform::sim
