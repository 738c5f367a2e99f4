// This computer in the server's list of installed clients, [Server] InstalledClients.
#pragma once

#include <string_view>

namespace orv::setup {

// Adds this computer's name to the list in the server's settings file unless it is
// listed already (as a whole name), and reads the list back to see it there. When it is
// not there (another computer's write overtook ours, or the file refused the write), it
// tries once more. False, with a box, when the computer has no name or is still not
// listed: the launcher would otherwise ask this client for an upgrade at every start.
bool RegisterClient(std::string_view serverSettingsFile);

}  // namespace orv::setup
