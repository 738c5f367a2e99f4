// The process-wide platform context: the one place through which code above the
// platform layer reaches Windows (or the simulated machine of a test).
//
// The program's entry installs the Windows backends; a test fixture installs a fresh
// simulated machine. Nothing else is global besides the run state the program names.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

namespace orv::platform {

class System;
class Clock;
class FileSystem;
class ProfileFiles;
class Dialogs;
class Shell;
class Registry;
class Shortcuts;
class Ui;
class Gdi;

// Process-wide state that belongs to the process rather than to one facility.
struct ProcessState {
    // Pixels per logical inch as the twips conversion first read it; 0 until read.
    int32_t twipsPixelsPerInch = 0;
    // Names of the loaded windows, in load order, kept by the window layer.
    std::vector<std::string> loadedWindows;
    // The window layer's objects that live as long as the process, one per type: the
    // persistent window instances (each created on first use) and the layer's own
    // bookkeeping. Destroying them never touches the platform.
    std::map<std::type_index, std::shared_ptr<void>> windowObjects;
};

// The facilities of one machine. The pointers are not owned.
struct Platform {
    System* system = nullptr;
    Clock* clock = nullptr;
    FileSystem* files = nullptr;
    ProfileFiles* profiles = nullptr;
    Dialogs* dialogs = nullptr;
    Shell* shell = nullptr;
    Registry* registry = nullptr;
    Shortcuts* shortcuts = nullptr;
    Ui* ui = nullptr;
    Gdi* gdi = nullptr;
    ProcessState state;
};

// The installed context; throws std::logic_error when none is installed.
Platform& current();

// Each accessor returns the installed facility; a missing one is a std::logic_error.
System& system();
Clock& clock();
FileSystem& files();
ProfileFiles& profiles();
Dialogs& dialogs();
Shell& shell();
Registry& registry();
Shortcuts& shortcuts();
Ui& ui();
Gdi& gdi();
ProcessState& processState();

// Installs a context for its own lifetime and puts the one before it back at its end.
class PlatformScope {
  public:
    explicit PlatformScope(Platform& platform);
    ~PlatformScope();
    PlatformScope(const PlatformScope&) = delete;
    PlatformScope& operator=(const PlatformScope&) = delete;

  private:
    Platform* previous_;
};

}  // namespace orv::platform
