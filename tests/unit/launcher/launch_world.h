// A machine on which the launcher can run from start to end: an installed server and
// client, Microsoft Access 16 (the stand-in, whose databases stay open), and the
// program's pictures.
#pragma once

#include <string>
#include <vector>

#include "platform/registry.h"
#include "platform/resources.h"
#include "platform/sim/access_standin.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/gdi.h"
#include "platform/sim/machine.h"
#include "platform/sim/registry.h"
#include "platform/sim/system.h"
#include "support/install_fixture.h"
#include "unit/graphics/bmp_fixture.h"

namespace orv::testsupport {

inline constexpr const char* kAccessFolder = "C:\\Program Files\\Microsoft Office\\root\\Office16";

struct LaunchWorld {
    platform::sim::ScopedMachine m;
    InstallFixture install{m.machine()};
    platform::sim::AccessStandIn access{m.machine(), kAccessFolder, 16};

    LaunchWorld() {
        for (const auto& picture : platform::res::kPictureResources) {
            m->gdi().registerBitmapResource(std::string(picture.name),
                                            test::resourceFile(std::string(picture.fileName)));
        }
        platform::sim::AccessBehaviour staysOpen;
        staysOpen.closesAfterMilliseconds.reset();
        access.setDefaultBehaviour(staysOpen);
    }

    // The usual client: the server and the client folder laid out, the program run as
    // the installed launcher with the given argument text.
    void clientRun(const std::string& arguments = "") {
        install.layOutServer();
        install.layOutClient();
        install.runFromClientFolder();
        m->system().setCommandLineArguments(arguments);
    }

    std::string server(const std::string& name) const {
        return install.serverFolder() + "\\" + name;
    }
    std::string client(const std::string& name) const {
        return install.clientFolder() + "\\" + name;
    }
    // The titles of the message boxes shown so far.
    std::vector<std::string> boxTitles() {
        std::vector<std::string> titles;
        for (const auto& box : m->dialogs().boxes()) {
            titles.push_back(box.title);
        }
        return titles;
    }
};

}  // namespace orv::testsupport
