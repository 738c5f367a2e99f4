#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/sim/clock.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/shell.h"

namespace orv::platform::sim {
namespace {

constexpr const char* kAccess = "C:\\Program Files\\Office\\MSACCESS.EXE";

class SimShellTest : public ::testing::Test {
  protected:
    SimShellTest() {
        m->files().createFolderTree("C:\\Program Files\\Office");
        m->files().writeFile(kAccess, "MZ");
        m->files().createFolderTree("C:\\Users\\user\\Orvane");
        m->files().writeFile("C:\\Users\\user\\Orvane\\Front End.accdb", "db");
    }
    std::intptr_t start(std::string_view file, std::string_view parameters = "") {
        return m->shell().execute("Open", file, parameters, "", sw::kShowNormal);
    }

    ScopedMachine m;
};

TEST_F(SimShellTest, AnswersFromTheFileSystem) {
    struct Row {
        const char* file;
        std::intptr_t result;
    };
    const std::vector<Row> rows{
        {kAccess, SimShell::kStarted},
        {"c:\\program files\\OFFICE\\msaccess.exe", SimShell::kStarted},
        {"\"C:\\Program Files\\Office\\MSACCESS.EXE\"", SimShell::kStarted},
        {"C:\\Users\\user\\Orvane\\Front End.accdb", SimShell::kStarted},
        {"C:\\Users\\user\\Orvane", SimShell::kStarted},  // a folder opens too
        {"C:\\Program Files\\Office\\Missing.exe", 2},
        {"\"C:\\Program Files\\Office\\Missing.exe\"", 2},
        {"C:\\Users\\user\\Orvane\\Missing.txt", 2},
        {"C:\\Missing.exe", 2},
        {"Missing.exe", 2},
        {"C:\\Program Files\\Gone\\MSACCESS.EXE", 3},
        {"\"C:\\No Folder\\Deeper\\x.exe\"", 3},
        {"Q:\\Office\\MSACCESS.EXE", 3},  // a drive that does not exist
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        EXPECT_EQ(start(row.file), row.result);
    }
    EXPECT_EQ(m->shell().starts().size(), rows.size());
}

TEST_F(SimShellTest, RecordsEveryStartAsMadeWithItsVirtualTime) {
    m->clock().advance(2500);
    EXPECT_EQ(
        m->shell().execute("runas", "\"C:\\X.exe\"", "/a \"b c\"", "C:\\Work", sw::kShowMinimized),
        2);
    m->clock().advance(500);
    EXPECT_EQ(start(kAccess, "/runtime"), SimShell::kStarted);

    const auto& starts = m->shell().starts();
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[0].verb, "runas");
    EXPECT_EQ(starts[0].file, "\"C:\\X.exe\"");
    EXPECT_EQ(starts[0].parameters, "/a \"b c\"");
    EXPECT_EQ(starts[0].directory, "C:\\Work");
    EXPECT_EQ(starts[0].showCommand, sw::kShowMinimized);
    EXPECT_EQ(starts[0].atMilliseconds, 2500u);
    EXPECT_EQ(starts[1].parameters, "/runtime");
    EXPECT_EQ(starts[1].atMilliseconds, 3000u);
}

TEST_F(SimShellTest, RegisteredProgramsGetTheirStartsWhileTheirFileExists) {
    std::vector<ShellStart> seen;
    m->shell().registerProgram("c:\\PROGRAM FILES\\office\\msaccess.exe",
                               [&seen](const ShellStart& s) {
                                   seen.push_back(s);
                                   return std::intptr_t{77};
                               });
    EXPECT_EQ(start(kAccess, "/cmd opendatabase"), 77);
    EXPECT_EQ(start("\"" + std::string(kAccess) + "\""), 77);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].file, kAccess);
    EXPECT_EQ(seen[0].parameters, "/cmd opendatabase");

    // A later registration replaces the earlier one.
    m->shell().registerProgram(kAccess, [](const ShellStart&) { return std::intptr_t{5}; });
    EXPECT_EQ(start(kAccess), 5);

    m->files().deleteFile(kAccess, false);
    EXPECT_EQ(start(kAccess), 2);
    EXPECT_EQ(seen.size(), 2u);
}

TEST_F(SimShellTest, AProgramMayStartAnotherWhileItStarts) {
    m->shell().registerProgram(kAccess, [this](const ShellStart&) {
        return m->shell().execute("Open", "C:\\Users\\user\\Orvane\\Front End.accdb", "", "", 1);
    });
    EXPECT_EQ(start(kAccess), SimShell::kStarted);
    ASSERT_EQ(m->shell().starts().size(), 2u);
    EXPECT_EQ(m->shell().starts()[0].file, kAccess);
}

TEST_F(SimShellTest, AForcedResultAnswersTheNextStartOnly) {
    int calls = 0;
    m->shell().registerProgram(kAccess, [&calls](const ShellStart&) {
        ++calls;
        return SimShell::kStarted;
    });
    m->shell().failNextStart(31);
    EXPECT_EQ(start(kAccess), 31);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(start(kAccess), SimShell::kStarted);
    EXPECT_EQ(calls, 1);
    m->shell().failNextStart(99);  // a forced success, even for a missing file
    EXPECT_EQ(start("C:\\Nowhere\\x.exe"), 99);
    EXPECT_EQ(m->shell().starts().size(), 3u);
}

TEST(SimShellFolders, TheSpecialFoldersStartAtTheUsersFoldersWhichExist) {
    ScopedMachine m;
    const std::vector<std::pair<int32_t, std::string>> expected{
        {csidl::kDesktop, "C:\\Users\\user\\Desktop"},
        {csidl::kPrograms,
         "C:\\Users\\user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
        {csidl::kAppData, "C:\\Users\\user\\AppData\\Roaming"},
    };
    EXPECT_EQ(SimShell::defaultSpecialFolders(), expected);
    for (const auto& [id, path] : expected) {
        SCOPED_TRACE(path);
        EXPECT_EQ(m->shell().specialFolder(id), path);
        const auto entry = m->files().stat(path);
        ASSERT_TRUE(entry.has_value());
        EXPECT_TRUE(entry->isFolder());
    }
    EXPECT_EQ(m->shell().specialFolder(0x05), std::nullopt);
    m->shell().setSpecialFolder(csidl::kAppData, std::nullopt);
    EXPECT_EQ(m->shell().specialFolder(csidl::kAppData), std::nullopt);
    m->shell().setSpecialFolder(csidl::kAppData, "D:\\Roaming");
    EXPECT_EQ(m->shell().specialFolder(csidl::kAppData), "D:\\Roaming");
}

}  // namespace
}  // namespace orv::platform::sim
