#include "platform/win32/machine.h"

#include "platform/win32/clock.h"
#include "platform/win32/dialogs.h"
#include "platform/win32/filesystem.h"
#include "platform/win32/gdi.h"
#include "platform/win32/profile.h"
#include "platform/win32/registry.h"
#include "platform/win32/shell.h"
#include "platform/win32/shortcuts.h"
#include "platform/win32/system.h"
#include "platform/win32/ui.h"
#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

Win32Machine::Win32Machine()
    : com_(std::make_unique<ComApartment>()),
      system_(std::make_unique<Win32System>()),
      clock_(std::make_unique<Win32Clock>()),
      files_(std::make_unique<Win32FileSystem>()),
      profiles_(std::make_unique<Win32ProfileFiles>()),
      dialogs_(std::make_unique<Win32Dialogs>()),
      shell_(std::make_unique<Win32Shell>()),
      registry_(std::make_unique<Win32Registry>()),
      shortcuts_(std::make_unique<Win32Shortcuts>()),
      gdi_(std::make_unique<Win32Gdi>()),
      ui_(std::make_unique<Win32Ui>()) {
    platform_.system = system_.get();
    platform_.clock = clock_.get();
    platform_.files = files_.get();
    platform_.profiles = profiles_.get();
    platform_.dialogs = dialogs_.get();
    platform_.shell = shell_.get();
    platform_.registry = registry_.get();
    platform_.shortcuts = shortcuts_.get();
    platform_.gdi = gdi_.get();
    platform_.ui = ui_.get();
}

Win32Machine::~Win32Machine() = default;

}  // namespace orv::platform::win32
