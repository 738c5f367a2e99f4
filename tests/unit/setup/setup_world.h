// The simulated machine of the setup wizard's tests: a server application folder with the
// setup program running from it, Microsoft Access installed, and the run state as the
// start procedure leaves it.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/sim/access_standin.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/machine.h"
#include "support/install_fixture.h"

namespace orv::setup::testing {

// Styles of the boxes the installation shows.
inline constexpr uint32_t kCriticalStyle = 0x1010;
inline constexpr uint32_t kWarningStyle = 0x1030;

struct SetupWorld {
    platform::sim::ScopedMachine m;
    testsupport::InstallFixture install{m.machine()};
    platform::sim::AccessStandIn access{m.machine(),
                                        "C:\\Program Files\\Microsoft Office\\root\\Office16", 16};

    // The server laid out, the setup program "Pendrel 4" running from it, and the run
    // state as the start procedure leaves it for the run mode.
    explicit SetupWorld(int32_t launchMode = 2);

    std::string server(std::string_view name);
    std::string client(std::string_view name);
    std::string desktop(std::string_view name);
    std::string programs(std::string_view name);

    // The server's list of installed clients; no value removes the key.
    void setInstalledClients(std::optional<std::string> list);
    std::optional<std::string> installedClients();

    // The titles of the boxes shown so far, in order.
    std::vector<std::string> boxTitles();
};

}  // namespace orv::setup::testing
