#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/access_command_lines.h"
#include "launcher/database_lock.h"
#include "platform/constants.h"
#include "platform/sim/access_standin.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/machine.h"
#include "platform/sim/shell.h"
#include "support/install_fixture.h"

namespace orv::launcher {
namespace {

using platform::sim::AccessStandIn;

class AccessStart : public ::testing::Test {
  protected:
    platform::sim::ScopedMachine m;
    testsupport::InstallFixture install{m.machine()};
    AccessStandIn access{m.machine(), "C:\\Program Files\\Microsoft Office\\root\\Office16", 16};
};

TEST_F(AccessStart, StartsTheInstalledAccessWithTheCommandLine) {
    install.layOutServer();
    const std::string frontEnd = install.serverFolder() + "\\Orvane.accdb";
    EXPECT_TRUE(StartMSAccess(OpenServerFrontEndReadOnly(frontEnd)));
    const auto& starts = m->shell().starts();
    ASSERT_EQ(starts.size(), 1u);
    EXPECT_EQ(starts[0].verb, "Open");
    EXPECT_EQ(starts[0].file, "C:\\Program Files\\Microsoft Office\\root\\Office16\\MSACCESS.EXE");
    EXPECT_EQ(starts[0].parameters, "\"" + frontEnd + "\" /cmd openreadonlydatabase");
    EXPECT_EQ(starts[0].showCommand, 1);
    ASSERT_EQ(access.runs().size(), 1u);
    EXPECT_EQ(access.runs()[0].database, frontEnd);
    EXPECT_EQ(access.runs()[0].command, "openreadonlydatabase");
    EXPECT_TRUE(IsDatabaseInUse(frontEnd));  // Access has it open
}

TEST_F(AccessStart, InstallRootWithTrailingBackslashStartsTheSameProgram) {
    platform::sim::ScopedMachine fresh;
    testsupport::InstallFixture freshInstall(fresh.machine());
    AccessStandIn trailing(fresh.machine(), "C:\\Office16\\", 16);
    EXPECT_TRUE(StartMSAccess(CompactDatabase("C:\\Data\\_tmp.accdb")));
    ASSERT_EQ(fresh->shell().starts().size(), 1u);
    EXPECT_EQ(fresh->shell().starts()[0].file, "C:\\Office16\\MSACCESS.EXE");
    EXPECT_EQ(trailing.runs().size(), 1u);
}

TEST_F(AccessStart, RefusedStartIsToldByTheShellService) {
    access.scriptNextStart({.shellResult = 5});
    m->dialogs().expectBox("File Open Error", platform::answer::kOk);
    EXPECT_FALSE(StartMSAccess(OpenLocalFrontEnd(install.clientFolder() + "\\Orvane.accdb")));
    ASSERT_EQ(m->dialogs().boxes().size(), 1u);
    EXPECT_EQ(m->dialogs().boxes()[0].text,
              "Orvane has encountered the following unexpected event while attempting the file "
              "operation. The operating system denied access to the specified file.\r\n\r\n"
              "Please resolve this error before attempting this operation again.");
    ASSERT_EQ(access.runs().size(), 1u);
    EXPECT_FALSE(access.runs()[0].started);
}

TEST_F(AccessStart, ConfigureUsesTheWorkgroupOfTheBaseFolderWhenItIsThere) {
    struct Row {
        const char* what;
        std::string serverFolder;
        std::string workgroupDataIn;  // empty: no "zyvdata.mdb" anywhere
        std::string parameters;
    };
    const std::vector<Row> rows{
        {"no workgroup", "S:\\App", "", "/runtime \"S:\\App\\Front.accdb\" /cmd configuredatabase"},
        {"workgroup in the server folder", "S:\\App", "S:\\App",
         "/runtime /user administrator /pwd vumpaz /wrkgrp \"S:\\App\\zyv.mdw\" "
         "\"S:\\App\\Front.accdb\" /cmd configuredatabase"},
        {"upgrade folder: workgroup one level up", "S:\\App\\Upgrade", "S:\\App",
         "/runtime /user administrator /pwd vumpaz /wrkgrp \"S:\\App\\zyv.mdw\" "
         "\"S:\\App\\Upgrade\\Front.accdb\" /cmd configuredatabase"},
        {"upgrade folder: the workgroup inside it does not count", "S:\\App\\Upgrade",
         "S:\\App\\Upgrade", "/runtime \"S:\\App\\Upgrade\\Front.accdb\" /cmd configuredatabase"},
        {"Upgraded is no upgrade folder", "S:\\App\\Upgraded", "S:\\App\\Upgraded",
         "/runtime /user administrator /pwd vumpaz /wrkgrp \"S:\\App\\Upgraded\\zyv.mdw\" "
         "\"S:\\App\\Upgraded\\Front.accdb\" /cmd configuredatabase"},
        {"lower-case upgrade is kept", "S:\\App\\upgrade", "S:\\App",
         "/runtime \"S:\\App\\upgrade\\Front.accdb\" /cmd configuredatabase"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::sim::ScopedMachine fresh;
        testsupport::InstallFixture freshInstall(fresh.machine());
        freshInstall.setServerFolder(row.serverFolder);
        freshInstall.makeFolder(row.serverFolder);
        if (!row.workgroupDataIn.empty()) {
            freshInstall.writeFile(row.workgroupDataIn + "\\zyvdata.mdb", "workgroup data");
        }
        const AccessCommand command = ConfigureDatabase(row.serverFolder, "Front.accdb");
        EXPECT_EQ(command.parameters, row.parameters);
        EXPECT_EQ(command.showCommand, 2);
    }
}

}  // namespace
}  // namespace orv::launcher
