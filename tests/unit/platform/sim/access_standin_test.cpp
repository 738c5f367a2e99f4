#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "platform/constants.h"
#include "platform/registry.h"
#include "platform/sim/access_standin.h"
#include "platform/sim/clock.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/registry.h"
#include "platform/sim/shell.h"

namespace orv::platform::sim {
namespace {

const std::string kOffice = "C:\\Program Files\\Microsoft Office\\root\\Office16";
const std::string kCopy = "C:\\Data\\_tmp.accdb";
const std::string kLock = "C:\\Data\\_tmp.laccdb";
const std::string kLog = "C:\\Data\\_tmp.log";

class AccessStandInTest : public ::testing::Test {
  protected:
    ScopedMachine m;
    AccessStandIn access{m.machine(), kOffice};

    void SetUp() override {
        m->files().createFolderTree("C:\\Data");
        m->files().writeFile(kCopy, "database");
    }
    std::intptr_t start(const std::string& parameters, int32_t show = sw::kShowMinimized) {
        return m->shell().execute("Open", access.programFile(), parameters, "", show);
    }
    bool exists(const std::string& path) { return m->files().stat(path).has_value(); }
};

TEST_F(AccessStandInTest, InstallsItsExecutableAndRegistersOnlyWhenAsked) {
    EXPECT_EQ(access.programFile(), kOffice + "\\MSACCESS.EXE");
    EXPECT_TRUE(exists(kOffice + "\\MSACCESS.EXE"));
    EXPECT_FALSE(m->registry().hasKey(kHkeyLocalMachine, "Software\\Microsoft\\Office\\16.0"));
    access.registerInstallRoot(16);
    access.registerInstallRoot(15, true);
    const std::vector<uint8_t> path(kOffice.begin(), kOffice.end());
    auto withNul = path;
    withNul.push_back(0);
    EXPECT_EQ(
        m->registry().readValue(kHkeyLocalMachine,
                                "Software\\Microsoft\\Office\\16.0\\Access\\InstallRoot", "Path"),
        (RegData{regtype::kSz, withNul}));
    EXPECT_EQ(m->registry().readValue(
                  kHkeyLocalMachine,
                  "Software\\Wow6432Node\\Microsoft\\Office\\15.0\\Access\\InstallRoot", "Path"),
              (RegData{regtype::kSz, withNul}));
}

TEST_F(AccessStandInTest, OpenDatabaseKeepsItsLockUntilItCloses) {
    EXPECT_GT(start("\"" + kCopy + "\" /cmd VerifyCompactDatabase"), 32);
    ASSERT_EQ(access.runs().size(), 1u);
    EXPECT_TRUE(access.runs()[0].started);
    EXPECT_TRUE(access.runs()[0].databaseFound);
    EXPECT_EQ(access.runs()[0].showCommand, sw::kShowMinimized);
    EXPECT_TRUE(exists(kLock));
    m->clock().advance(2999);
    EXPECT_TRUE(exists(kLock));
    m->clock().advance(1);
    EXPECT_FALSE(exists(kLock));
    EXPECT_FALSE(exists(kLog));  // verified
    EXPECT_EQ(m->files().readFile(kCopy), "database");
}

TEST_F(AccessStandInTest, CompactAppendsTheMarkerWhenItCloses) {
    start("\"" + kCopy + "\" /compact");
    EXPECT_EQ(m->files().readFile(kCopy), "database");
    m->clock().advance(3000);
    EXPECT_EQ(m->files().readFile(kCopy),
              std::string("database") + std::string(AccessStandIn::kCompactMarker));
    EXPECT_FALSE(exists(kLock));
}

TEST_F(AccessStandInTest, VerificationWithoutItsLockStillLocksEverythingElse) {
    access.setDefaultBehaviour({.verificationCreatesLock = false});
    for (const char* command : {"/cmd VerifyCompactDatabase", "/compact", "/cmd opendatabase"}) {
        SCOPED_TRACE(command);
        const bool verification = std::string(command) == "/cmd VerifyCompactDatabase";
        start("\"" + kCopy + "\" " + command);
        EXPECT_EQ(exists(kLock), !verification);
        m->clock().advance(3000);
        EXPECT_FALSE(exists(kLock));
    }
    ASSERT_EQ(access.runs().size(), 3u);
    EXPECT_TRUE(access.runs()[0].databaseFound);
}

TEST_F(AccessStandInTest, EmptyingCompactionLeavesZeroBytesWhenItCloses) {
    access.setDefaultBehaviour({.compactsToEmpty = true});
    start("\"" + kCopy + "\" /cmd VerifyCompactDatabase");
    m->clock().advance(3000);
    EXPECT_EQ(m->files().readFile(kCopy), "database");  // only "/compact" empties it
    start("\"" + kCopy + "\" /compact");
    EXPECT_TRUE(exists(kLock));
    EXPECT_EQ(m->files().readFile(kCopy), "database");
    m->clock().advance(3000);
    EXPECT_EQ(m->files().readFile(kCopy), "");
    EXPECT_FALSE(exists(kLock));
}

TEST_F(AccessStandInTest, FailedVerificationLeavesTheLogBesideTheCopy) {
    access.scriptNextStart({.verificationFails = true});
    start("\"" + kCopy + "\" /cmd VerifyCompactDatabase");
    EXPECT_FALSE(exists(kLog));
    m->clock().advance(3000);
    EXPECT_TRUE(exists(kLog));
    // A failing verification does not leave a log after another command word.
    m->files().deleteFile(kLog, true);
    access.scriptNextStart({.verificationFails = true});
    start("\"" + kCopy + "\" /compact");
    m->clock().advance(3000);
    EXPECT_FALSE(exists(kLog));
}

TEST_F(AccessStandInTest, LateLockNoLockLockLeftBehindAndHang) {
    struct Row {
        const char* what;
        AccessBehaviour behaviour;
        bool lockAt0;
        bool lockAt5000;
        bool lockAt9000;
        bool lockAtEnd;
        bool compacted;
    };
    const std::vector<Row> rows{
        {"late lock", {.lockAfterMilliseconds = 5000}, false, true, false, false, true},
        {"never a lock", {.createsLock = false}, false, false, false, false, true},
        {"lock left behind", {.removesLock = false}, true, true, true, true, true},
        {"hangs", {.closesAfterMilliseconds = std::nullopt}, true, true, true, true, false},
        {"late lock that stays",
         {.lockAfterMilliseconds = 5000, .removesLock = false},
         false,
         true,
         true,
         true,
         true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScopedMachine fresh;
        AccessStandIn standIn(fresh.machine(), kOffice);
        fresh->files().createFolderTree("C:\\Data");
        fresh->files().writeFile(kCopy, "database");
        standIn.scriptNextStart(row.behaviour);
        fresh->shell().execute("Open", standIn.programFile(), "\"" + kCopy + "\" /compact", "", 2);
        auto lockThere = [&] { return fresh->files().stat(kLock).has_value(); };
        EXPECT_EQ(lockThere(), row.lockAt0);
        fresh->clock().advance(5000);
        EXPECT_EQ(lockThere(), row.lockAt5000);
        fresh->clock().advance(4000);
        EXPECT_EQ(lockThere(), row.lockAt9000);
        fresh->clock().advance(600000);
        EXPECT_EQ(lockThere(), row.lockAtEnd);
        EXPECT_EQ(fresh->files().readFile(kCopy) != "database", row.compacted);
    }
}

TEST_F(AccessStandInTest, RefusedStartDoesNothingButRecord) {
    access.scriptNextStart({.shellResult = 31});
    EXPECT_EQ(start("\"" + kCopy + "\" /compact"), 31);
    ASSERT_EQ(access.runs().size(), 1u);
    EXPECT_FALSE(access.runs()[0].started);
    EXPECT_FALSE(exists(kLock));
    m->clock().advance(10000);
    EXPECT_EQ(m->files().readFile(kCopy), "database");
}

TEST_F(AccessStandInTest, MissingDatabaseOpensNothing) {
    EXPECT_GT(start("\"C:\\Data\\Missing.accdb\" /cmd opendatabase"), 32);
    ASSERT_EQ(access.runs().size(), 1u);
    EXPECT_TRUE(access.runs()[0].started);
    EXPECT_FALSE(access.runs()[0].databaseFound);
    EXPECT_FALSE(exists("C:\\Data\\Missing.laccdb"));
}

TEST_F(AccessStandInTest, ScriptedStartsComeFirstThenTheDefault) {
    access.setDefaultBehaviour({.createsLock = false});
    access.scriptNextStart({.shellResult = 2});
    access.scriptNextStart({});
    EXPECT_EQ(start("\"" + kCopy + "\" /compact"), 2);
    EXPECT_GT(start("\"" + kCopy + "\" /compact"), 32);
    EXPECT_TRUE(exists(kLock));
    m->clock().advance(3000);
    EXPECT_GT(start("\"" + kCopy + "\" /compact"), 32);
    EXPECT_FALSE(exists(kLock));  // the default keeps no lock
    EXPECT_EQ(access.runs().size(), 3u);
}

TEST_F(AccessStandInTest, OutlivedByItsMachineItAnswersNothing) {
    auto standIn = std::make_unique<AccessStandIn>(m.machine(), "C:\\Office15");
    const std::string program = standIn->programFile();
    standIn->scriptNextStart({.closesAfterMilliseconds = 1000});
    m->shell().execute("Open", program, "\"" + kCopy + "\"", "", 1);
    standIn.reset();
    m->clock().advance(5000);  // its pending close does not run
    EXPECT_TRUE(exists(kLock));
    EXPECT_LE(m->shell().execute("Open", program, "", "", 1), 32);
}

}  // namespace
}  // namespace orv::platform::sim
