#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "launcher/access_detection.h"
#include "launcher/run_state.h"
#include "platform/constants.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "platform/sim/access_standin.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/registry.h"
#include "support/install_fixture.h"

namespace orv::launcher {
namespace {

using platform::sim::AccessStandIn;

const std::string kOffice15 = "C:\\Program Files\\Microsoft Office\\Office15";
const std::string kOffice16 = "C:\\Program Files\\Microsoft Office\\root\\Office16";
const std::string kOffice16x86 = "C:\\Program Files (x86)\\Microsoft Office\\root\\Office16";

std::string installRoot(int version, bool wow6432Node) {
    return std::string(wow6432Node ? "Software\\Wow6432Node\\Microsoft\\Office\\"
                                   : "Software\\Microsoft\\Office\\") +
           std::to_string(version) + ".0\\Access\\InstallRoot";
}

// A fresh machine with Access installs on it.
struct AccessWorld {
    platform::sim::ScopedMachine m;
    testsupport::InstallFixture install{m.machine()};
    std::vector<std::unique_ptr<AccessStandIn>> installs;

    // An install whose executable is there.
    void installAccess(const std::string& folder, int version, bool wow6432Node = false) {
        installs.push_back(
            std::make_unique<AccessStandIn>(m.machine(), folder, version, wow6432Node));
    }
    // A registration whose folder holds no executable (a version that was removed).
    void registerOnly(const std::string& folder, int version, bool wow6432Node = false) {
        m->registry().putString(platform::kHkeyLocalMachine, installRoot(version, wow6432Node),
                                "Path", folder);
    }
};

TEST(AccessDetection, LowestVersionFirstNativeBeforeWow6432Node) {
    struct Row {
        const char* what;
        std::function<void(AccessWorld&)> setUp;
        std::string path;
        int32_t version;
    };
    const std::vector<Row> rows{
        {"nothing registered", [](AccessWorld&) {}, "", 0},
        {"16 native", [](AccessWorld& w) { w.installAccess(kOffice16, 16); }, kOffice16, 16},
        {"16 only under Wow6432Node",
         [](AccessWorld& w) { w.installAccess(kOffice16x86, 16, true); }, kOffice16x86, 16},
        {"15 and 16: the lower wins",
         [](AccessWorld& w) {
             w.installAccess(kOffice16, 16);
             w.installAccess(kOffice15, 15);
         },
         kOffice15, 15},
        {"15 removed, 16 complete",
         [](AccessWorld& w) {
             w.registerOnly(kOffice15, 15);
             w.installAccess(kOffice16, 16);
         },
         kOffice16, 16},
        {"native and Wow6432Node of one version: native",
         [](AccessWorld& w) {
             w.installAccess(kOffice16x86, 16, true);
             w.installAccess(kOffice16, 16);
         },
         kOffice16, 16},
        {"native removed, Wow6432Node complete",
         [](AccessWorld& w) {
             w.registerOnly(kOffice16, 16);
             w.installAccess(kOffice16x86, 16, true);
         },
         kOffice16x86, 16},
        {"Wow6432Node of 15 before native 16",
         [](AccessWorld& w) {
             w.installAccess(kOffice16, 16);
             w.installAccess(kOffice15, 15, true);
         },
         kOffice15, 15},
        {"14 and 100 are never found",
         [](AccessWorld& w) {
             w.installAccess("C:\\Office14", 14);
             w.installAccess("C:\\Office100", 100);
         },
         "", 0},
        {"99 is found", [](AccessWorld& w) { w.installAccess("C:\\Office99", 99); }, "C:\\Office99",
         99},
        {"a trailing backslash is kept",
         [](AccessWorld& w) { w.installAccess(kOffice16 + "\\", 16); }, kOffice16 + "\\", 16},
        {"an empty Path is no hit",
         [](AccessWorld& w) {
             w.registerOnly("", 15);
             w.installAccess(kOffice16, 16);
         },
         kOffice16, 16},
        {"an MSACCESS.EXE that is a folder is no hit",
         [](AccessWorld& w) {
             w.install.makeFolder(kOffice15 + "\\MSACCESS.EXE");
             w.registerOnly(kOffice15, 15);
         },
         "", 0},
        {"a DWORD Path names no folder",
         [](AccessWorld& w) {
             w.m->registry().putDword(platform::kHkeyLocalMachine, installRoot(15, false), "Path",
                                      15);
             w.installAccess(kOffice16, 16);
         },
         kOffice16, 16},
        {"a failing registry call is passed over",
         [](AccessWorld& w) {
             w.installAccess(kOffice16, 16);
             w.m->registry().throwNext(platform::sim::RegCall::OpenKey,
                                       RuntimeError(err::kUnexpected, "registry failure"));
         },
         kOffice16, 16},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AccessWorld world;
        row.setUp(world);
        EXPECT_EQ(GetMSAccessPath(), row.path);
        EXPECT_EQ(GetMSAccessVersion(), row.version);
        EXPECT_TRUE(world.m->dialogs().boxes().empty());
    }
}

TEST(AccessDetection, ProgramFileHasOneSeparatorWithOrWithoutTrailingBackslash) {
    EXPECT_EQ(MSAccessProgramFile(kOffice16), kOffice16 + "\\MSACCESS.EXE");
    EXPECT_EQ(MSAccessProgramFile(kOffice16 + "\\"), kOffice16 + "\\MSACCESS.EXE");
}

TEST(AccessDetection, RuntimeCheckPassesSilentlyWhenInstalled) {
    AccessWorld world;
    world.installAccess(kOffice16, 16);
    EXPECT_TRUE(ValidateMSAccessRuntime());
    EXPECT_TRUE(world.m->dialogs().boxes().empty());
}

TEST(AccessDetection, RuntimeCheckTellsTheUserWhenNotInstalled) {
    AccessWorld world;
    world.registerOnly(kOffice16, 16);  // registered, but the executable is gone
    world.m->dialogs().expectBox("Microsoft Access Not Found", platform::answer::kOk);
    EXPECT_FALSE(ValidateMSAccessRuntime());
    const auto& boxes = world.m->dialogs().boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text,
              "The setup program was unable to locate the required Microsoft Access Runtime "
              "program files.\r\n\r\nPlease refer to our website for further information on "
              "installing the prerequisite Microsoft Access Runtime.");
    EXPECT_EQ(boxes[0].style, 4144u);
}

std::string permissionsText(const std::string& folder) {
    return "You do not have the required security permissions on the '" + folder +
           "' application folder.\r\n\r\nPlease have your system administrator provide the Full "
           "Control security permission to the application folder and any folder share if using "
           "a shared network drive mapping.";
}

TEST(FolderPermissions, ClientFolderFirstThenServerFolder) {
    enum class Folder { Writable, Missing, Denied };
    struct Row {
        const char* what;
        Folder client;
        Folder server;
        bool sameFolder;
        bool result;
        const char* boxFor;  // "client", "server" or nothing
    };
    const std::vector<Row> rows{
        {"both writable", Folder::Writable, Folder::Writable, false, true, nullptr},
        {"one folder for both", Folder::Writable, Folder::Writable, true, true, nullptr},
        {"client missing: the server is not tested", Folder::Missing, Folder::Missing, false, false,
         "client"},
        {"client denies writes", Folder::Denied, Folder::Writable, false, false, "client"},
        {"server missing", Folder::Writable, Folder::Missing, false, false, "server"},
        {"server denies writes", Folder::Writable, Folder::Denied, false, false, "server"},
        {"one folder for both, denied", Folder::Denied, Folder::Denied, true, false, "client"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        AccessWorld world;
        const std::string client = world.install.clientFolder();
        const std::string server = row.sameFolder ? client : world.install.serverFolder();
        auto prepare = [&](const std::string& folder, Folder state) {
            if (state != Folder::Missing) {
                world.install.makeFolder(folder);
            }
            if (state == Folder::Denied) {
                world.m->files().denyWrites(folder);
            }
        };
        prepare(client, row.client);
        prepare(server, row.server);
        ClientFolder = client;
        ServerFolder = server;
        if (row.boxFor != nullptr) {
            world.m->dialogs().expectBox("Insufficient Permissions", platform::answer::kOk);
        }
        EXPECT_EQ(ValidateFolderPermissions(), row.result);
        const auto& boxes = world.m->dialogs().boxes();
        ASSERT_EQ(boxes.size(), row.boxFor != nullptr ? 1u : 0u);
        if (row.boxFor != nullptr) {
            EXPECT_EQ(boxes[0].text,
                      permissionsText(std::string(row.boxFor) == "client" ? client : server));
            EXPECT_EQ(boxes[0].style, 4112u);
        }
        // No probe is left behind.
        for (const auto& [folder, state] : {std::pair{client, row.client}, {server, row.server}}) {
            if (state == Folder::Writable) {
                EXPECT_TRUE(world.m->files().list(folder).empty()) << folder;
            }
        }
    }
}

}  // namespace
}  // namespace orv::launcher
