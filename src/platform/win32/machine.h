// The real Windows machine: one backend object per facility, and COM initialised for the
// thread that creates it (the user-interface thread).
#pragma once

#include <memory>

#include "platform/context.h"

namespace orv::platform::win32 {

class ComApartment;
class Win32System;
class Win32Clock;
class Win32FileSystem;
class Win32ProfileFiles;
class Win32Dialogs;
class Win32Shell;
class Win32Registry;
class Win32Shortcuts;
class Win32Gdi;
class Win32Ui;

class Win32Machine {
  public:
    Win32Machine();
    ~Win32Machine();
    Win32Machine(const Win32Machine&) = delete;
    Win32Machine& operator=(const Win32Machine&) = delete;

    // The context that points at this machine's facilities.
    Platform& platform() { return platform_; }

  private:
    std::unique_ptr<ComApartment> com_;  // first in, last out
    std::unique_ptr<Win32System> system_;
    std::unique_ptr<Win32Clock> clock_;
    std::unique_ptr<Win32FileSystem> files_;
    std::unique_ptr<Win32ProfileFiles> profiles_;
    std::unique_ptr<Win32Dialogs> dialogs_;
    std::unique_ptr<Win32Shell> shell_;
    std::unique_ptr<Win32Registry> registry_;
    std::unique_ptr<Win32Shortcuts> shortcuts_;
    std::unique_ptr<Win32Gdi> gdi_;
    std::unique_ptr<Win32Ui> ui_;
    Platform platform_;
};

// The Windows machine installed as the process context for its lifetime: what the
// program's entry holds while it runs.
class ScopedWin32Machine {
  public:
    ScopedWin32Machine() : scope_(machine_.platform()) {}
    Win32Machine& machine() { return machine_; }

  private:
    Win32Machine machine_;
    PlatformScope scope_;
};

}  // namespace orv::platform::win32
