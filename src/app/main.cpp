// The program's entry. It is linked for the Windows GUI subsystem (no console window);
// the command line is read through the platform, so the standard entry serves.
#include <exception>

#include "forms/failure.h"
#include "forms/runtime.h"
#include "launcher/message_boxes.h"
#include "launcher/modMain.h"
#include "platform/win32/machine.h"

int main() {
    orv::platform::win32::ScopedWin32Machine machine;
    try {
        orv::launcher::Main();
        // The process lives on while a window is loaded.
        orv::forms::runUntilAllFormsUnloaded();
    } catch (...) {
        // Only a fault of the program itself gets here; the user still hears of it.
        orv::launcher::showCriticalBox(
            orv::forms::describeFailure(std::current_exception()).description, "Fatal Error");
        return 1;
    }
    return 0;
}
