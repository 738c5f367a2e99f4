#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "launcher/database_lock.h"
#include "platform/sim/machine.h"
#include "support/install_fixture.h"

namespace orv::launcher {
namespace {

TEST(DatabaseInUse, AnyLockFileAccessMayKeepCounts) {
    struct Row {
        const char* what;
        std::string database;
        std::vector<std::string> present;
        bool inUse;
        std::vector<std::string> folders = {};
    };
    const std::vector<Row> rows{
        {"no lock", "S:\\App\\Data.v2.accdb", {}, false},
        {"stem before the first dot", "S:\\App\\Data.v2.accdb", {"S:\\App\\Data.laccdb"}, true},
        {"Access's own name", "S:\\App\\Data.v2.accdb", {"S:\\App\\Data.v2.laccdb"}, true},
        {"older format, first dot", "S:\\App\\Data.v2.mdb", {"S:\\App\\Data.ldb"}, true},
        {"older format, Access's own name", "S:\\App\\Data.v2.mdb", {"S:\\App\\Data.v2.ldb"}, true},
        {"lock of another database", "S:\\App\\Data.accdb", {"S:\\App\\Front.laccdb"}, false},
        {"lock in another folder", "S:\\App\\Data.accdb", {"S:\\Other\\Data.laccdb"}, false},
        {"letter case of the lock does not matter",
         "S:\\App\\Data.accdb",
         {"S:\\App\\DATA.LACCDB"},
         true},
        {"a folder of the lock's name is no lock",
         "S:\\App\\Data.accdb",
         {},
         false,
         {"S:\\App\\Data.laccdb"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::sim::ScopedMachine m;
        testsupport::InstallFixture install(m.machine());
        install.writeFile(row.database, "database");
        for (const auto& lock : row.present) {
            install.writeFile(lock, "PC1");
        }
        for (const auto& folder : row.folders) {
            install.makeFolder(folder);
        }
        EXPECT_EQ(IsDatabaseInUse(row.database), row.inUse);
    }
}

}  // namespace
}  // namespace orv::launcher
