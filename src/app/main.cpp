// The program's entry. It is linked for the Windows GUI subsystem (no console window);
// the command line is read through the platform, so the standard entry serves.
#include "platform/win32/machine.h"

int main() {
    orv::platform::win32::ScopedWin32Machine machine;
    // The start-up procedure runs here once it exists; until then the start validates
    // nothing and ends cleanly.
    return 0;
}
