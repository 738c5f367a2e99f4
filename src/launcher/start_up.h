// The start procedure: the program's role from its file name and switch, the run mode,
// and the one window it shows.
#pragma once

#include <string>
#include <string_view>

namespace orv::launcher {

// The switch: the first two characters of the argument text, upper-cased (blanks before
// it are passed over).
std::string LaunchSwitch(std::string_view argumentText);
// Whether the program's file name (without extension) is the setup name: it begins with
// "Pendrel" in any letter case.
bool IsSetupName(std::string_view programBaseName);

// Validates the installation, then by the switch and the program's name: "/C" runs the
// folder-permission and trusted-location checks (both) and shows the compact wizard;
// under the setup name "/I" starts Microsoft Access to configure the server front end,
// any other switch shows the setup wizard ("/R": installing at once); under any other
// name the splash is shown ("/H": the hold splash) and then shaped. Sets LaunchMode
// before it shows a window. Any run-time error unloads every window and is shown in a
// "Fatal Error" box. Never waits: the caller runs the message loop afterwards.
void Main();

}  // namespace orv::launcher
