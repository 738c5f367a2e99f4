#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string_view>

#include "launcher/access_command_lines.h"

namespace orv::launcher {
namespace {

TEST(AccessCommandLines, EveryCommandLineByteForByte) {
    struct Row {
        std::string_view what;
        AccessCommand command;
        std::string_view parameters;
        int32_t showCommand;
    };
    const std::array kRows{
        Row{"open local front end",
            OpenLocalFrontEnd("C:\\Users\\ann\\AppData\\Roaming\\Orvane\\Orvane.accdb"),
            "/runtime \"C:\\Users\\ann\\AppData\\Roaming\\Orvane\\Orvane.accdb\" /cmd "
            "opendatabase",
            1},
        Row{"read-only, accdb: full Access",
            OpenServerFrontEndReadOnly("S:\\Apps\\Orvane\\Orvane.accdb"),
            "\"S:\\Apps\\Orvane\\Orvane.accdb\" /cmd openreadonlydatabase", 1},
        Row{"read-only, ACCDB in other case: runtime",
            OpenServerFrontEndReadOnly("S:\\Apps\\Orvane\\Orvane.ACCDB"),
            "/runtime \"S:\\Apps\\Orvane\\Orvane.ACCDB\" /cmd openreadonlydatabase", 1},
        Row{"read-only, accde: runtime",
            OpenServerFrontEndReadOnly("S:\\Apps\\Orvane\\Orvane.accde"),
            "/runtime \"S:\\Apps\\Orvane\\Orvane.accde\" /cmd openreadonlydatabase", 1},
        Row{"read-only, name ending in accdb without a dot",
            OpenServerFrontEndReadOnly("S:\\Apps\\Orvane\\Frontaccdb"),
            "\"S:\\Apps\\Orvane\\Frontaccdb\" /cmd openreadonlydatabase", 1},
        Row{"configure with workgroup",
            ConfigureServerFrontEndWithWorkgroup("S:\\Apps\\zyv.mdw",
                                                 "S:\\Apps\\Upgrade\\Orvane.accdb"),
            "/runtime /user administrator /pwd vumpaz /wrkgrp \"S:\\Apps\\zyv.mdw\" "
            "\"S:\\Apps\\Upgrade\\Orvane.accdb\" /cmd configuredatabase",
            2},
        Row{"configure without workgroup", ConfigureServerFrontEnd("S:\\Apps\\Orvane.accdb"),
            "/runtime \"S:\\Apps\\Orvane.accdb\" /cmd configuredatabase", 2},
        Row{"compact", CompactDatabase("S:\\Apps\\_tmp.accdb"), "\"S:\\Apps\\_tmp.accdb\" /compact",
            2},
        Row{"verify", VerifyCompactedDatabase("S:\\Apps\\_tmp.accdb"),
            "\"S:\\Apps\\_tmp.accdb\" /cmd VerifyCompactDatabase", 2},
        Row{"UNC path with blanks", OpenLocalFrontEnd("\\\\srv\\Shared Apps\\My Front.accdb"),
            "/runtime \"\\\\srv\\Shared Apps\\My Front.accdb\" /cmd opendatabase", 1},
    };
    for (const Row& row : kRows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(row.command.parameters, row.parameters);
        EXPECT_EQ(row.command.showCommand, row.showCommand);
    }
}

TEST(AccessCommandLines, UpgradeIsTakenOffOnlyAsAWholeFolderName) {
    struct Row {
        std::string_view serverFolder;
        std::string_view base;
    };
    constexpr std::array kRows{
        Row{"S:\\App\\Upgrade", "S:\\App"},
        Row{"S:\\App\\Upgrade\\", "S:\\App\\"},
        Row{"S:\\App\\Upgrade\\V5", "S:\\App\\V5"},
        Row{"S:\\Upgrade\\App\\Upgrade", "S:\\App"},
        Row{"S:\\App\\Upgrade\\Upgrade", "S:\\App"},
        Row{"S:\\App\\upgrade", "S:\\App\\upgrade"},  // letter case counts
        Row{"S:\\App\\Upgraded", "S:\\App\\Upgraded"},
        Row{"S:\\App\\Upgrades\\Upgrade", "S:\\App\\Upgrades"},
        Row{"S:\\App\\Upgrade2\\Upgrade", "S:\\App\\Upgrade2"},
        Row{"S:\\OldUpgrade", "S:\\OldUpgrade"},
        Row{"\\\\srv\\Upgrade\\Apps", "\\\\srv\\Apps"},
        Row{"\\\\Upgrade\\Apps\\Upgrade", "\\\\Upgrade\\Apps"},  // a server's name stays
        Row{"S:\\App", "S:\\App"},
        Row{"", ""},
    };
    for (size_t i = 0; i < kRows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << kRows[i].serverFolder);
        EXPECT_EQ(WorkgroupBaseFolder(kRows[i].serverFolder), kRows[i].base);
    }
}

}  // namespace
}  // namespace orv::launcher
