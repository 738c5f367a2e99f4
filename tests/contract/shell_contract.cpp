// The shell's results for starts that cannot happen, held against both backends. Only
// missing files are started, so nothing runs.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "contract/backend.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/shell.h"

namespace orv::contract {
namespace {

struct StartRow {
    const char* what;
    std::string file;  // below the scratch folder
    bool quoted;
    std::intptr_t expected;
    // Wine answers "file not found" for a missing folder as well.
    bool differsUnderWine;
    std::intptr_t underWine;
};

TEST(ShellContract, MissingFilesAndFoldersGiveTheirResultCodes) {
    auto backend = makeBackend();
    const std::string scratch = backend->scratchFolder();
    const std::vector<StartRow> rows{
        {"missing program", "\\Missing Program.exe", false, 2, false, 0},
        {"missing document", "\\Missing Notes.txt", false, 2, false, 0},
        {"missing program in quotes", "\\Missing Program.exe", true, 2, false, 0},
        {"missing folder", "\\No Such Folder\\Missing.exe", false, 3, true, 2},
        {"missing folder in quotes", "\\No Such Folder\\Missing.exe", true, 3, true, 2},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const StartRow& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.what);
        std::string file = scratch + row.file;
        if (row.quoted) {
            file = "\"" + file + "\"";
        }
        const std::intptr_t result =
            platform::shell().execute("Open", file, "", "", platform::sw::kShowNormal);
        if (row.differsUnderWine && backend->underWine() && result == row.underWine) {
            continue;  // differs under Wine
        }
        EXPECT_EQ(result, row.expected);
    }
}

TEST(ShellContract, SpecialFoldersHaveNoTrailingBackslash) {
    auto backend = makeBackend();
    for (int32_t csidl :
         {platform::csidl::kAppData, platform::csidl::kDesktop, platform::csidl::kPrograms}) {
        SCOPED_TRACE(testing::Message() << "CSIDL " << csidl);
        const std::optional<std::string> path = platform::shell().specialFolder(csidl);
        ASSERT_TRUE(path.has_value());
        ASSERT_GE(path->size(), 3u);
        EXPECT_EQ((*path)[1], ':');
        EXPECT_NE(path->back(), '\\');
    }
}

}  // namespace
}  // namespace orv::contract
