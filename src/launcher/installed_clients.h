// The list of installed client computers, [Server] InstalledClients: computer names
// separated by one blank.
#pragma once

#include <string>
#include <string_view>

namespace orv::launcher {

// Whether the computer's name is one of the blank-separated names of the list, as a
// whole name and with letter case significant ("PC1" is not listed because "PC10" is,
// nor is "pc10"). An empty name is never listed.
bool IsClientListed(std::string_view installedClients, std::string_view computerName);

// The list with the computer's name added at its end (one blank before it, no blank at
// either end of the result); the list unchanged when the name is already listed or empty.
std::string WithClientListed(std::string_view installedClients, std::string_view computerName);

}  // namespace orv::launcher
