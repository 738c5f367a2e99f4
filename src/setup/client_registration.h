// This computer in the server's list of installed clients, [Server] InstalledClients.
#pragma once

#include <string_view>

namespace orv::setup {

// Adds this computer's name to the list in the server's settings file unless it is
// listed already (as a whole name), and reads the list back to see it there. When it is
// not there (another computer's write overtook ours, or the file refused the write), it
// tries once more. The list is only ever rewritten from a read of the file that worked:
// a file that is missing or cannot be read is tried once more after a pause, and when it
// still cannot be read nothing is written. False, with a box, when the computer has no
// name, when the list cannot be read, or when the computer is still not listed: the
// launcher would otherwise ask this client (or, from a list that read as empty, every
// other client) for an upgrade at every start.
bool RegisterClient(std::string_view serverSettingsFile);

}  // namespace orv::setup
