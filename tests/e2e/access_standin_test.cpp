// The stand-in Microsoft Access of the end-to-end tests, started through the shell as the
// program starts Access: what it records, the lock file it keeps, what "/compact" and a
// failing verification leave, and that a crash or a hang leaves the lock behind.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "contract/backend.h"
#include "platform/clock.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/filesystem.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "tools/win_text.h"

namespace orv::e2e {
namespace {

constexpr std::string_view kCompactMarker = "\r\n[compacted by Microsoft Access]";

bool exists(const std::string& path) {
    return platform::files().stat(path).has_value();
}

// Polls every 50 ms until the file's existence is as wanted or the time is up.
bool waitUntil(const std::string& path, bool present, uint32_t milliseconds) {
    for (uint32_t waited = 0; waited <= milliseconds; waited += 50) {
        if (exists(path) == present) {
            return true;
        }
        platform::clock().sleep(50);
    }
    return false;
}

std::vector<std::string> split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (size_t end; (end = text.find(separator, start)) != std::string_view::npos;
         start = end + 1) {
        parts.emplace_back(text.substr(start, end - start));
    }
    parts.emplace_back(text.substr(start));
    return parts;
}

// A copy of the stand-in in a folder of its own, with its control file.
class StandIn {
  public:
    StandIn(contract::Backend& backend, std::string_view behaviour) {
        folder_ = backend.scratchFolder();
        program_ = folder_ + "\\MSACCESS.EXE";
        platform::files().copyFile(platform::system().programFolder() + "\\MSACCESS.exe", program_,
                                   false);
        platform::files().writeFile(folder_ + "\\access-standin.ini",
                                    "[StandIn]\r\n" + std::string(behaviour));
    }
    const std::string& folder() const { return folder_; }

    void start(std::string_view parameters, int32_t showCommand) {
        ASSERT_GT(platform::shell().execute("Open", program_, parameters, "", showCommand), 32);
    }
    // The fields of each recorded start: time, process id, show command, parameters.
    std::vector<std::vector<std::string>> runs() {
        std::vector<std::vector<std::string>> result;
        const std::string log = folder_ + "\\access-runs.log";
        if (!exists(log)) {
            return result;
        }
        for (const std::string& line : split(platform::files().readFile(log), '\n')) {
            if (!line.empty()) {
                result.push_back(split(line.substr(0, line.size() - 1), '\t'));  // CR off
            }
        }
        return result;
    }

  private:
    std::string folder_;
    std::string program_;
};

TEST(AccessStandIn, CompactKeepsTheLockWhileOpenAndMarksTheDatabase) {
    auto backend = contract::makeBackend();
    StandIn access(*backend, "OpenMilliseconds=1500\r\n");
    const std::string database = access.folder() + "\\_tmp.accdb";
    platform::files().writeFile(database, "original");
    const std::string parameters = "\"" + database + "\" /compact";

    access.start(parameters, platform::sw::kShowMinimized);
    ASSERT_TRUE(waitUntil(access.folder() + "\\_tmp.laccdb", true, 5000));
    EXPECT_EQ(platform::files().readFile(database), "original");  // not yet compacted
    ASSERT_TRUE(waitUntil(access.folder() + "\\_tmp.laccdb", false, 8000));

    EXPECT_EQ(platform::files().readFile(database), "original" + std::string(kCompactMarker));
    const auto runs = access.runs();
    ASSERT_EQ(runs.size(), 1u);
    ASSERT_EQ(runs[0].size(), 4u);
    EXPECT_EQ(runs[0][2], "2");
    EXPECT_EQ(runs[0][3], parameters);
}

struct LockRow {
    const char* database;
    const char* lock;
};

TEST(AccessStandIn, LockFileReplacesTheLastExtension) {
    auto backend = contract::makeBackend();
    StandIn access(*backend, "OpenMilliseconds=300\r\n");
    const std::vector<LockRow> rows{
        {"Front End.accdb", "Front End.laccdb"},
        {"a.b.accde", "a.b.laccdb"},
        {"Old.MDB", "Old.ldb"},
        {"Old Tools.mde", "Old Tools.ldb"},
    };
    for (const LockRow& row : rows) {
        SCOPED_TRACE(row.database);
        const std::string database = access.folder() + "\\" + row.database;
        platform::files().writeFile(database, "db");
        access.start("/runtime \"" + database + "\" /cmd opendatabase", platform::sw::kShowNormal);
        EXPECT_TRUE(waitUntil(access.folder() + "\\" + row.lock, true, 5000));
        EXPECT_TRUE(waitUntil(access.folder() + "\\" + row.lock, false, 5000));
        EXPECT_EQ(platform::files().readFile(database), "db");  // only "/compact" changes it
    }
}

TEST(AccessStandIn, FailingVerificationLeavesTheLogBesideTheDatabase) {
    for (const bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "told to fail" : "passing");
        auto backend = contract::makeBackend();
        StandIn access(*backend, fails ? "OpenMilliseconds=300\r\nVerificationFails=1\r\n"
                                       : "OpenMilliseconds=300\r\n");
        const std::string database = access.folder() + "\\_tmp.accdb";
        platform::files().writeFile(database, "copy");
        access.start("\"" + database + "\" /cmd VerifyCompactDatabase",
                     platform::sw::kShowMinimized);
        ASSERT_TRUE(waitUntil(access.folder() + "\\_tmp.laccdb", true, 5000));
        ASSERT_TRUE(waitUntil(access.folder() + "\\_tmp.laccdb", false, 5000));
        EXPECT_EQ(exists(access.folder() + "\\_tmp.log"), fails);
        EXPECT_EQ(platform::files().readFile(database), "copy");
    }
}

TEST(AccessStandIn, VerificationToldToKeepNoLockLeavesNoneAndNoLog) {
    auto backend = contract::makeBackend();
    StandIn access(*backend, "OpenMilliseconds=300\r\nVerificationCreatesLock=0\r\n");
    const std::string database = access.folder() + "\\_tmp.accdb";
    platform::files().writeFile(database, "copy");
    access.start("\"" + database + "\" /cmd VerifyCompactDatabase", platform::sw::kShowMinimized);
    for (int i = 0; i < 100 && access.runs().empty(); ++i) {
        platform::clock().sleep(50);
    }
    ASSERT_EQ(access.runs().size(), 1u);
    EXPECT_FALSE(waitUntil(access.folder() + "\\_tmp.laccdb", true, 1500));
    EXPECT_FALSE(exists(access.folder() + "\\_tmp.log"));

    // Its compaction still keeps the lock.
    access.start("\"" + database + "\" /compact", platform::sw::kShowMinimized);
    EXPECT_TRUE(waitUntil(access.folder() + "\\_tmp.laccdb", true, 5000));
    EXPECT_TRUE(waitUntil(access.folder() + "\\_tmp.laccdb", false, 5000));
}

TEST(AccessStandIn, CompactionToldToEmptyLeavesZeroBytes) {
    auto backend = contract::makeBackend();
    StandIn access(*backend, "OpenMilliseconds=300\r\nCompactsToEmpty=1\r\n");
    const std::string database = access.folder() + "\\_tmp.accdb";
    platform::files().writeFile(database, "original");
    access.start("\"" + database + "\" /compact", platform::sw::kShowMinimized);
    ASSERT_TRUE(waitUntil(access.folder() + "\\_tmp.laccdb", true, 5000));
    ASSERT_TRUE(waitUntil(access.folder() + "\\_tmp.laccdb", false, 5000));
    EXPECT_EQ(platform::files().readFile(database), "");
}

TEST(AccessStandIn, WorkgroupPathIsNotTheDatabase) {
    auto backend = contract::makeBackend();
    StandIn access(*backend, "OpenMilliseconds=300\r\n");
    const std::string database = access.folder() + "\\Front.accdb";
    platform::files().writeFile(database, "db");
    platform::files().writeFile(access.folder() + "\\zyv.mdw", "workgroup");
    access.start("/runtime /user administrator /pwd vumpaz /wrkgrp \"" + access.folder() +
                     "\\zyv.mdw\" \"" + database + "\" /cmd configuredatabase",
                 platform::sw::kShowMinimized);
    EXPECT_TRUE(waitUntil(access.folder() + "\\Front.laccdb", true, 5000));
    EXPECT_FALSE(exists(access.folder() + "\\zyv.ldb"));
}

TEST(AccessStandIn, CrashAndHangLeaveTheLockBehind) {
    for (const char* behaviour : {"OpenMilliseconds=200\r\nCrash=1\r\n", "Hang=1\r\n"}) {
        SCOPED_TRACE(behaviour);
        auto backend = contract::makeBackend();
        StandIn access(*backend, behaviour);
        const std::string database = access.folder() + "\\_tmp.accdb";
        platform::files().writeFile(database, "copy");
        access.start("\"" + database + "\" /compact", platform::sw::kShowMinimized);
        ASSERT_TRUE(waitUntil(access.folder() + "\\_tmp.laccdb", true, 5000));
        platform::clock().sleep(1500);
        EXPECT_TRUE(exists(access.folder() + "\\_tmp.laccdb"));
        EXPECT_EQ(platform::files().readFile(database), "copy");

        // A hanging stand-in is ended here, so that it holds no file of the test.
        const auto runs = access.runs();
        ASSERT_EQ(runs.size(), 1u);
        const DWORD processId = std::stoul(runs[0][1]);
        if (const HANDLE process = ::OpenProcess(PROCESS_TERMINATE, FALSE, processId)) {
            ::TerminateProcess(process, 1);
            ::CloseHandle(process);
        }
    }
}

TEST(AccessStandIn, MissingDatabaseIsRecordedAndNothingIsCreated) {
    auto backend = contract::makeBackend();
    StandIn access(*backend, "");
    const std::string database = access.folder() + "\\Missing.accdb";
    access.start("/runtime \"" + database + "\" /cmd opendatabase", platform::sw::kShowNormal);
    for (int i = 0; i < 100 && access.runs().empty(); ++i) {
        platform::clock().sleep(50);
    }
    ASSERT_EQ(access.runs().size(), 1u);
    platform::clock().sleep(500);
    EXPECT_FALSE(exists(access.folder() + "\\Missing.laccdb"));
}

}  // namespace
}  // namespace orv::e2e
