#include <gtest/gtest.h>

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "launcher/database_lock.h"

namespace orv::launcher {
namespace {

TEST(DatabaseLockFiles, EveryNameAccessMayUseWithoutRepeats) {
    struct Row {
        std::string_view database;
        std::vector<std::string> locks;
    };
    const std::array kRows{
        Row{"S:\\App\\Data.accdb", {"S:\\App\\Data.laccdb", "S:\\App\\Data.ldb"}},
        Row{"S:\\App\\Data.v2.accdb",
            {"S:\\App\\Data.laccdb", "S:\\App\\Data.v2.laccdb", "S:\\App\\Data.ldb",
             "S:\\App\\Data.v2.ldb"}},
        Row{"S:\\App\\Old.mdb", {"S:\\App\\Old.laccdb", "S:\\App\\Old.ldb"}},
        // A "." in a folder name is no extension of the file.
        Row{"S:\\App.v4\\Data", {"S:\\App.v4\\Data.laccdb", "S:\\App.v4\\Data.ldb"}},
        Row{"S:\\App.v4\\Data.accdb", {"S:\\App.v4\\Data.laccdb", "S:\\App.v4\\Data.ldb"}},
        Row{"\\\\server\\share\\Front End.accde",
            {"\\\\server\\share\\Front End.laccdb", "\\\\server\\share\\Front End.ldb"}},
        Row{"C:\\Orvane\\_tmp.accdb", {"C:\\Orvane\\_tmp.laccdb", "C:\\Orvane\\_tmp.ldb"}},
        Row{"Data.accdb", {"Data.laccdb", "Data.ldb"}},
    };
    for (size_t i = 0; i < kRows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << kRows[i].database);
        EXPECT_EQ(DatabaseLockFiles(kRows[i].database), kRows[i].locks);
    }
}

}  // namespace
}  // namespace orv::launcher
