#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "compact/restore_points.h"
#include "platform/error.h"
#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/ui.h"
#include "unit/compact/compact_fixture.h"

namespace orv::compact::test {
namespace {

constexpr platform::FileTime kDay = 24LL * 3600 * 10000000;  // in 100 ns units

// The installation with the helpers of these tests, so that a row of a table can have a
// fresh one.
class RestorePointBench : public CompactBench {
  public:
    std::string restore() const { return inServer("Restore"); }
    // A subfolder of "Restore" created the given number of days ago, holding one file.
    void addRestorePoint(const std::string& name, int64_t daysAgo) {
        const std::string folder = restore() + "\\" + name;
        fx.writeFile(folder + "\\Settings.ini", "old settings");
        const platform::FileTime created = m->clock().fileTimeNow() - daysAgo * kDay;
        m->files().setTimes(folder, created, created);
    }
    uint64_t now() { return m->clock().elapsedMilliseconds(); }
};

class RestorePointTest : public ::testing::Test, public RestorePointBench {};

TEST(RestorePointName, DayMonthYearAndTheTimeOnTheTwentyFourHourClock) {
    struct Row {
        platform::DateTime when;
        const char* name;
    };
    const std::vector<Row> rows = {
        {{2026, 12, 9, 14, 5, 7, 999}, "Compact_09-12-2026_14-05-07"},
        {{2027, 1, 2, 3, 4, 5, 0}, "Compact_02-01-2027_03-04-05"},
        {{2030, 10, 31, 23, 59, 59, 0}, "Compact_31-10-2030_23-59-59"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(RestorePointName(row.when), row.name);
    }
}

TEST_F(RestorePointTest, CopiesEveryFileOfTheServerFolderButNoSubfolder) {
    addRestorePoint("Compact_01-12-2026_10-00-00", 8);
    fx.writeFile(inServer("Docs\\Manual.pdf"), "manual");
    // Separators of the system do not change the name.
    m->clock().setLocale({.dateSeparator = ".", .timeSeparator = "."});
    const FileTree before = serverFilesOutsideRestore();

    const std::string point = CreateRestorePoint(server(), m->clock().now());
    EXPECT_EQ(point, "S:\\Apps\\Orvane\\Restore\\Compact_09-12-2026_14-05-07");

    FileTree expected;
    for (const auto& [name, content] : before) {
        if (name.find('\\') == std::string::npos) {
            expected[name] = content;
        }
    }
    EXPECT_EQ(expected.size(), 5u);
    FileTree copied;
    for (const platform::DirEntry& entry : m->files().list(point)) {
        ASSERT_FALSE(entry.isFolder()) << entry.name;
        copied[entry.name] = fx.read(point + "\\" + entry.name);
    }
    EXPECT_EQ(copied, expected);
    EXPECT_EQ(serverFilesOutsideRestore(), before);
    EXPECT_EQ(restorePoints(), (std::vector<std::string>{"Compact_01-12-2026_10-00-00",
                                                         "Compact_09-12-2026_14-05-07"}));
}

TEST_F(RestorePointTest, FailureLeavesNoPartialRestorePointAndTheServerFolderAsItWas) {
    struct Row {
        const char* what;
        std::function<void(RestorePointBench&)> arrange;
        int32_t error;
        std::vector<std::string> restorePoints;
    };
    const std::vector<Row> rows = {
        {"the disk fills",
         [](RestorePointBench& t) {
             t.m->files().setCapacity("S:", t.m->files().usedBytes("S:") + 20);
         },
         err::kDiskFull,
         {}},
        {"a file is held open",
         [](RestorePointBench& t) { t.m->files().holdOpen(t.inServer("Settings.ini")); },
         err::kPermissionDenied,
         {}},
        {"a restore point of the same second exists",
         [](RestorePointBench& t) {
             t.m->files().createFolderTree(t.restore() + "\\Compact_09-12-2026_14-05-07");
         },
         err::kFileAlreadyExists,
         {"Compact_09-12-2026_14-05-07"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RestorePointBench t;
        const FileTree before = t.serverFiles();
        row.arrange(t);
        try {
            (void)CreateRestorePoint(t.server(), t.m->clock().now());
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), row.error);
        }
        t.m->files().releaseHold(t.inServer("Settings.ini"));
        t.m->files().setCapacity("S:", std::nullopt);
        std::vector<std::string> points = t.restorePoints();
        for (const std::string& point : points) {
            t.m->files().deleteFolderTree(t.restore() + "\\" + point, true);
        }
        EXPECT_EQ(points, row.restorePoints);
        // Restore points aside, the server folder is as it was.
        FileTree after = t.serverFiles();
        EXPECT_EQ(after, before);
    }
}

TEST_F(RestorePointTest, PruningKeepsTheFiveNewestByCreationTime) {
    struct Point {
        std::string name;
        int64_t daysAgo;
    };
    struct Row {
        const char* what;
        std::vector<Point> points;
        std::vector<std::string> remaining;  // in listing order
    };
    const std::vector<Row> rows = {
        {"seven",
         {{"A", 7}, {"B", 6}, {"C", 5}, {"D", 4}, {"E", 3}, {"F", 2}, {"G", 1}},
         {"C", "D", "E", "F", "G"}},
        {"the name's date does not count",
         {{"Compact_01-01-2020_00-00-00", 1},
          {"Compact_01-12-2026_00-00-00", 9},
          {"Compact_02-12-2026_00-00-00", 6},
          {"Compact_03-12-2026_00-00-00", 5},
          {"Compact_04-12-2026_00-00-00", 4},
          {"Compact_05-12-2026_00-00-00", 3}},
         {"Compact_01-01-2020_00-00-00", "Compact_02-12-2026_00-00-00",
          "Compact_03-12-2026_00-00-00", "Compact_04-12-2026_00-00-00",
          "Compact_05-12-2026_00-00-00"}},
        {"a folder of another name counts",
         {{"Compact_1", 1},
          {"Compact_2", 2},
          {"Compact_3", 3},
          {"Compact_4", 4},
          {"Compact_5", 5},
          {"Old copies", 30}},
         {"Compact_1", "Compact_2", "Compact_3", "Compact_4", "Compact_5"}},
        {"equal times: the first listed goes first",
         {{"P", 5}, {"Q", 5}, {"R", 5}, {"S", 1}, {"T", 1}, {"U", 1}, {"V", 1}},
         {"R", "S", "T", "U", "V"}},
        {"five", {{"A", 5}, {"B", 4}, {"C", 3}, {"D", 2}, {"E", 1}}, {"A", "B", "C", "D", "E"}},
        {"fewer than five", {{"A", 5}, {"B", 4}}, {"A", "B"}},
        {"none", {}, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RestorePointBench t;
        for (const Point& point : row.points) {
            t.addRestorePoint(point.name, point.daysAgo);
        }
        t.fx.writeFile(t.restore() + "\\readme.txt", "a file is no restore point");
        const uint64_t start = t.now();

        RemoveOldRestorePoints(t.server(), 5);

        std::vector<std::string> remaining = t.restorePoints();
        std::erase(remaining, "readme.txt");
        EXPECT_EQ(remaining, row.remaining);
        const size_t deleted = row.points.size() - row.remaining.size();
        EXPECT_EQ(t.now() - start, 1000u * deleted);
        EXPECT_EQ(t.m->ui().pendingMessageRuns(), static_cast<int>(2 * deleted));
        EXPECT_TRUE(t.m->dialogs().boxes().empty());
    }
}

TEST_F(RestorePointTest, ALinkedRestorePointCountsAndIsPrunedAsALink) {
    // Links to an archived restore point in the server folder, put into "Restore" early
    // and late (the simulated links point nowhere: deleting one must remove it alone).
    fx.writeFile(inServer("Archive\\Compact_2025\\Back end.accdb"), "archived data");
    fx.writeFile(inServer("Archive\\Compact_2025\\Settings.ini"), "archived settings");
    for (const char* name : {"A", "B", "C", "D", "E"}) {
        addRestorePoint(name, 8 - (name[0] - 'A'));
    }
    for (const auto& [name, daysAgo] : {std::pair{"Early link", 30}, std::pair{"Late link", 1}}) {
        m->files().createFolderLink(restore() + "\\" + name);
        const platform::FileTime created = m->clock().fileTimeNow() - daysAgo * kDay;
        m->files().setTimes(restore() + "\\" + name, created, created);
    }
    const FileTree outside = serverFilesOutsideRestore();

    RemoveOldRestorePoints(server(), 5);

    // Seven restore points: the early link and the oldest folder go.
    EXPECT_EQ(restorePoints(), (std::vector<std::string>{"B", "C", "D", "E", "Late link"}));
    EXPECT_EQ(now(), 2000u);
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_EQ(serverFilesOutsideRestore(), outside);
}

// A server folder kept in sync by a cloud-sync client: its folders are placeholders, with
// the reparse-point mark, and are pruned like any other restore point, a link inside one
// removed as a link.
TEST_F(RestorePointTest, PlaceholderRestorePointsArePrunedLikeAnyOther) {
    struct Row {
        const char* what;
        int64_t placeholderDaysAgo;  // the others were made 1 to 5 days ago
        bool linkInside;
        std::vector<std::string> remaining;
    };
    const std::vector<Row> rows = {
        {"the oldest is a placeholder", 30, false, {"A", "B", "C", "D", "E"}},
        {"the oldest is a placeholder with a link inside", 30, true, {"A", "B", "C", "D", "E"}},
        {"a placeholder among the newest",
         0,
         false,
         {"B", "C", "Compact_09-12-2026_14-05-07", "D", "E"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        RestorePointBench t;
        t.fx.writeFile(t.inServer("Archive\\Compact_2025\\Back end.accdb"), "archived data");
        for (const char* name : {"A", "B", "C", "D", "E"}) {
            t.addRestorePoint(name, 6 - (name[0] - 'A'));
        }
        // A whole restore point of the server folder's files, as a run takes it, with a
        // read-only file and a folder of its own.
        const std::string placeholder = CreateRestorePoint(t.server(), t.m->clock().now());
        t.m->files().setAttributes(placeholder + "\\Settings.ini", platform::kAttrReadOnly);
        t.fx.writeFile(placeholder + "\\Notes\\note.txt", "note");
        if (row.linkInside) {
            t.m->files().createFolderLink(placeholder + "\\Archive");
        }
        ASSERT_EQ(t.m->files().list(placeholder).size(), row.linkInside ? 7u : 6u);
        t.m->files().markAsPlaceholder(placeholder);
        const platform::FileTime created =
            t.m->clock().fileTimeNow() - row.placeholderDaysAgo * kDay;
        t.m->files().setTimes(placeholder, created, created);
        const FileTree outside = t.serverFilesOutsideRestore();
        const uint64_t start = t.now();

        RemoveOldRestorePoints(t.server(), 5);

        EXPECT_EQ(t.restorePoints(), row.remaining);
        EXPECT_TRUE(t.m->dialogs().boxes().empty());
        EXPECT_EQ(t.now() - start, 1000u);
        EXPECT_EQ(t.serverFilesOutsideRestore(), outside);
    }
}

TEST_F(RestorePointTest, WithoutARestoreFolderPruningDoesNothing) {
    RemoveOldRestorePoints(server(), 5);
    EXPECT_FALSE(fx.exists(restore()));
    EXPECT_EQ(now(), 0u);
}

TEST_F(RestorePointTest, FailedDeletionIsAWarningAndEndsThePruning) {
    for (int i = 1; i <= 8; ++i) {
        addRestorePoint("Compact_" + std::to_string(i), 10 - i);
    }
    m->files().holdOpen(restore() + "\\Compact_1\\Settings.ini");
    expectBox("Restore Point Warning");

    RemoveOldRestorePoints(server(), 5);

    ASSERT_EQ(m->dialogs().boxes().size(), 1u);
    EXPECT_EQ(m->dialogs().boxes()[0].text,
              "The following error was encountered while removing an old restore point. "
              "\r\n\r\n70: Permission denied\r\n\r\nThis error will have no effect on the "
              "Compact And Repair operation.");
    EXPECT_EQ(m->dialogs().boxes()[0].style, 4144u);
    EXPECT_EQ(restorePoints().size(), 8u);
}

}  // namespace
}  // namespace orv::compact::test
