#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>

#include "launcher/access_command_lines.h"
#include "platform/sim/access_standin.h"

namespace orv::platform::sim {
namespace {

TEST(AccessStandInParse, TakesEveryCommandLineOfTheProgramApart) {
    struct Row {
        std::string parameters;
        bool runtime;
        std::string_view user;
        std::string_view password;
        std::string_view workgroup;
        std::string_view database;
        bool compact;
        std::string_view command;
    };
    const std::array kRows{
        Row{launcher::OpenLocalFrontEnd("C:\\Orvane\\Front End.accdb").parameters, true, "", "", "",
            "C:\\Orvane\\Front End.accdb", false, "opendatabase"},
        Row{launcher::OpenServerFrontEndReadOnly("S:\\App\\Front.accdb").parameters, false, "", "",
            "", "S:\\App\\Front.accdb", false, "openreadonlydatabase"},
        Row{launcher::ConfigureServerFrontEndWithWorkgroup("S:\\App\\zyv.mdw",
                                                           "S:\\App\\Upgrade\\Front.accdb")
                .parameters,
            true, "administrator", "vumpaz", "S:\\App\\zyv.mdw", "S:\\App\\Upgrade\\Front.accdb",
            false, "configuredatabase"},
        Row{launcher::ConfigureServerFrontEnd("S:\\App\\Front.accdb").parameters, true, "", "", "",
            "S:\\App\\Front.accdb", false, "configuredatabase"},
        Row{launcher::CompactDatabase("S:\\App\\_tmp.accdb").parameters, false, "", "", "",
            "S:\\App\\_tmp.accdb", true, ""},
        Row{launcher::VerifyCompactedDatabase("S:\\App\\_tmp.accdb").parameters, false, "", "", "",
            "S:\\App\\_tmp.accdb", false, "VerifyCompactDatabase"},
        // Switches in any case; an unquoted path; "/cmd" takes the rest of the line.
        Row{"/RUNTIME C:\\Front.accdb /Cmd open this now", true, "", "", "", "C:\\Front.accdb",
            false, "open this now"},
        Row{"", false, "", "", "", "", false, ""},
    };
    for (size_t i = 0; i < kRows.size(); ++i) {
        const Row& row = kRows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.parameters);
        const AccessRun run = AccessStandIn::parseCommandLine(row.parameters);
        EXPECT_EQ(run.parameters, row.parameters);
        EXPECT_EQ(run.runtime, row.runtime);
        EXPECT_EQ(run.user, row.user);
        EXPECT_EQ(run.password, row.password);
        EXPECT_EQ(run.workgroup, row.workgroup);
        EXPECT_EQ(run.database, row.database);
        EXPECT_EQ(run.compact, row.compact);
        EXPECT_EQ(run.command, row.command);
    }
}

TEST(AccessStandInParse, LockFileAsAccessNamesIt) {
    struct Row {
        std::string_view database;
        std::string_view lock;
    };
    constexpr std::array kRows{
        Row{"S:\\App\\_tmp.accdb", "S:\\App\\_tmp.laccdb"},
        Row{"S:\\App\\Data.v2.accdb", "S:\\App\\Data.v2.laccdb"},
        Row{"S:\\App\\Old.mdb", "S:\\App\\Old.ldb"},
        Row{"S:\\App\\Old.MDE", "S:\\App\\Old.ldb"},
        Row{"S:\\App.v2\\Data", "S:\\App.v2\\Data.laccdb"},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.database);
        EXPECT_EQ(AccessStandIn::lockFileFor(row.database), row.lock);
    }
}

}  // namespace
}  // namespace orv::platform::sim
