// A stand-in for MSACCESS.EXE in the end-to-end runs of the program under Wine: it
// appends the argument text it was started with, as one line, to "command-line.txt"
// beside itself, and ends.
#include "platform/context.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "platform/win32/machine.h"

int main() {
    orv::platform::win32::ScopedWin32Machine machine;
    orv::platform::System& system = orv::platform::system();
    orv::platform::files().appendText(system.programFolder() + "\\command-line.txt",
                                      system.commandLineArguments() + "\n");
    return 0;
}
