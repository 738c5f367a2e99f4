#include "platform/sim/filesystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "platform/dates.h"
#include "platform/error.h"
#include "platform/sim/machine.h"

namespace orv::platform::sim {
namespace {

using Action = std::function<void(SimFileSystem&)>;

std::vector<std::string> namesOf(const std::vector<DirEntry>& entries) {
    std::vector<std::string> names;
    for (const DirEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

// The error number an action fails with; 0 when it does not fail.
int32_t failureOf(SimFileSystem& files, const Action& action) {
    try {
        action(files);
    } catch (const RuntimeError& error) {
        return error.number();
    }
    return 0;
}

// A small tree on C:
//   C:\Apps\a.txt "abc"           C:\Apps\ro.txt (read-only)   C:\Apps\hidden.txt (hidden)
//   C:\Apps\Sub\inner.txt "in"    C:\Apps\Empty\ (folder)
class SimFileSystemTest : public testing::Test {
  protected:
    void SetUp() override {
        files().createFolder("C:\\Apps");
        files().writeFile("C:\\Apps\\a.txt", "abc");
        files().writeFile("C:\\Apps\\ro.txt", "read only");
        files().setAttributes("C:\\Apps\\ro.txt", kAttrReadOnly);
        files().writeFile("C:\\Apps\\hidden.txt", "hidden");
        files().setAttributes("C:\\Apps\\hidden.txt", kAttrHidden);
        files().createFolder("C:\\Apps\\Sub");
        files().writeFile("C:\\Apps\\Sub\\inner.txt", "in");
        files().createFolder("C:\\Apps\\Empty");
    }

    SimFileSystem& files() { return machine_->files(); }
    SimClock& clock() { return machine_->clock(); }

    ScopedMachine machine_;
};

TEST_F(SimFileSystemTest, NamesAreCaseInsensitiveAndKeepTheirCase) {
    files().writeFile("C:\\APPS\\Front.ACCDB", "fe");
    EXPECT_EQ(files().readFile("c:\\apps\\front.accdb"), "fe");
    files().writeFile("C:\\Apps\\FRONT.accdb", "new");
    const std::optional<DirEntry> entry = files().stat("C:\\apps\\FRONT.ACCDB");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->name, "Front.ACCDB");
    EXPECT_EQ(entry->size, 3u);
    EXPECT_EQ(files().readFile("C:/Apps/Sub/../front.accdb"), "new");
    EXPECT_EQ(failureOf(files(), [](SimFileSystem& f) { f.createFolder("C:\\APPS\\sub"); }),
              err::kFileAlreadyExists);
}

TEST_F(SimFileSystemTest, FailuresCarryTheProgramsNumbers) {
    struct Row {
        const char* what;
        Action action;
        int32_t expected;
    };
    const std::vector<Row> rows{
        {"read a missing file", [](SimFileSystem& f) { f.readFile("C:\\Apps\\none.txt"); },
         err::kFileNotFound},
        {"read in a missing folder", [](SimFileSystem& f) { f.readFile("C:\\None\\a.txt"); },
         err::kPathNotFound},
        {"read below a file", [](SimFileSystem& f) { f.readFile("C:\\Apps\\a.txt\\x"); },
         err::kPathNotFound},
        {"read a folder", [](SimFileSystem& f) { f.readFile("C:\\Apps\\Sub"); },
         err::kPermissionDenied},
        {"read on a missing drive", [](SimFileSystem& f) { f.readFile("Q:\\a.txt"); },
         err::kPathNotFound},
        {"read a relative path", [](SimFileSystem& f) { f.readFile("Apps\\a.txt"); },
         err::kBadFileName},
        {"write in a missing folder", [](SimFileSystem& f) { f.writeFile("C:\\None\\a", "x"); },
         err::kPathNotFound},
        {"write a read-only file", [](SimFileSystem& f) { f.writeFile("C:\\Apps\\ro.txt", "x"); },
         err::kPermissionDenied},
        {"write over a folder", [](SimFileSystem& f) { f.writeFile("C:\\Apps\\Sub", "x"); },
         err::kPermissionDenied},
        {"write a name with a trailing \\",
         [](SimFileSystem& f) { f.writeFile("C:\\Apps\\new.txt\\", "x"); }, err::kBadFileName},
        {"append to a read-only file",
         [](SimFileSystem& f) { f.appendText("C:\\Apps\\ro.txt", "x"); }, err::kPermissionDenied},
        {"append in a missing folder",
         [](SimFileSystem& f) { f.appendText("C:\\None\\log.log", "x"); }, err::kPathNotFound},
        {"create an existing folder", [](SimFileSystem& f) { f.createFolder("C:\\Apps\\Sub"); },
         err::kFileAlreadyExists},
        {"create a folder over a file", [](SimFileSystem& f) { f.createFolder("C:\\Apps\\a.txt"); },
         err::kFileAlreadyExists},
        {"create a drive root", [](SimFileSystem& f) { f.createFolder("C:\\"); },
         err::kFileAlreadyExists},
        {"create below a missing folder", [](SimFileSystem& f) { f.createFolder("C:\\None\\x"); },
         err::kPathNotFound},
        {"remove a missing folder", [](SimFileSystem& f) { f.removeFolder("C:\\Apps\\None"); },
         err::kFileNotFound},
        {"remove a folder that is not empty",
         [](SimFileSystem& f) { f.removeFolder("C:\\Apps\\Sub"); }, err::kPathFileAccessError},
        {"remove a file as a folder", [](SimFileSystem& f) { f.removeFolder("C:\\Apps\\a.txt"); },
         err::kPathNotFound},
        {"remove a drive root", [](SimFileSystem& f) { f.removeFolder("C:\\"); },
         err::kPermissionDenied},
        {"delete a missing file", [](SimFileSystem& f) { f.deleteFile("C:\\Apps\\x", false); },
         err::kFileNotFound},
        {"delete a read-only file",
         [](SimFileSystem& f) { f.deleteFile("C:\\Apps\\ro.txt", false); }, err::kPermissionDenied},
        {"delete a folder as a file", [](SimFileSystem& f) { f.deleteFile("C:\\Apps\\Sub", true); },
         err::kPermissionDenied},
        {"delete a missing tree", [](SimFileSystem& f) { f.deleteFolderTree("C:\\None", true); },
         err::kPathNotFound},
        {"delete a file as a tree",
         [](SimFileSystem& f) { f.deleteFolderTree("C:\\Apps\\a.txt", true); }, err::kPathNotFound},
        {"copy a missing file",
         [](SimFileSystem& f) { f.copyFile("C:\\Apps\\x", "C:\\Apps\\y", true); },
         err::kFileNotFound},
        {"copy onto an existing file without overwrite",
         [](SimFileSystem& f) { f.copyFile("C:\\Apps\\a.txt", "C:\\Apps\\Sub\\inner.txt", false); },
         err::kFileAlreadyExists},
        {"copy onto a read-only file",
         [](SimFileSystem& f) { f.copyFile("C:\\Apps\\a.txt", "C:\\Apps\\ro.txt", true); },
         err::kPermissionDenied},
        {"copy onto a hidden file",
         [](SimFileSystem& f) { f.copyFile("C:\\Apps\\a.txt", "C:\\Apps\\hidden.txt", true); },
         err::kPermissionDenied},
        {"copy onto a folder",
         [](SimFileSystem& f) { f.copyFile("C:\\Apps\\a.txt", "C:\\Apps\\Sub", true); },
         err::kPermissionDenied},
        {"copy a file onto itself",
         [](SimFileSystem& f) { f.copyFile("C:\\Apps\\a.txt", "C:\\APPS\\A.TXT", true); },
         err::kPermissionDenied},
        {"copy into a missing folder",
         [](SimFileSystem& f) { f.copyFile("C:\\Apps\\a.txt", "C:\\None\\a.txt", true); },
         err::kPathNotFound},
        {"replace from a missing file",
         [](SimFileSystem& f) { f.replaceFile("C:\\Apps\\x", "C:\\Apps\\a.txt"); },
         err::kFileNotFound},
        {"replace a read-only file",
         [](SimFileSystem& f) { f.replaceFile("C:\\Apps\\a.txt", "C:\\Apps\\ro.txt"); },
         err::kPermissionDenied},
        {"set attributes of a missing file",
         [](SimFileSystem& f) { f.setAttributes("C:\\Apps\\x", kAttrHidden); }, err::kFileNotFound},
        {"list a missing folder", [](SimFileSystem& f) { f.list("C:\\None"); }, err::kPathNotFound},
        {"list a file", [](SimFileSystem& f) { f.list("C:\\Apps\\a.txt"); }, err::kPathNotFound},
        {"find with a wildcard before the last name",
         [](SimFileSystem& f) { f.find("C:\\A*\\a.txt"); }, err::kBadFileName},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(failureOf(files(), row.action), row.expected);
    }
    // Nothing of the tree changed.
    EXPECT_EQ(files().readFile("C:\\Apps\\a.txt"), "abc");
    EXPECT_EQ(files().readFile("C:\\Apps\\ro.txt"), "read only");
    EXPECT_EQ(files().readFile("C:\\Apps\\hidden.txt"), "hidden");
    EXPECT_EQ(namesOf(files().list("C:\\Apps")),
              (std::vector<std::string>{"a.txt", "Empty", "hidden.txt", "ro.txt", "Sub"}));
}

TEST_F(SimFileSystemTest, ListsInNtfsOrder) {
    files().createFolder("C:\\Order");
    for (const char* name : {"b", "_d", "C", "a1", "A", "~x", "Z", "10", "9"}) {
        files().writeFile(std::string("C:\\Order\\") + name, "");
    }
    const std::vector<std::string> expected{"10", "9", "A", "a1", "b", "C", "Z", "_d", "~x"};
    EXPECT_EQ(namesOf(files().list("C:\\Order")), expected);
    EXPECT_EQ(namesOf(files().find("C:\\Order\\*")), expected);
}

TEST_F(SimFileSystemTest, FindMatchesTheLastNameAndFindsNothingQuietly) {
    files().createFolder("C:\\F");
    for (const char* name :
         {"Front.accdb", "Front.old.accdb", "README", "back.ACCDB", "_tmp.laccdb"}) {
        files().writeFile(std::string("C:\\F\\") + name, "");
    }
    files().createFolder("C:\\F\\Restore");
    struct Row {
        const char* pattern;
        std::vector<std::string> expected;
    };
    const std::vector<Row> rows{
        {"C:\\F\\*",
         {"back.ACCDB", "Front.accdb", "Front.old.accdb", "README", "Restore", "_tmp.laccdb"}},
        {"C:\\F\\*.*",
         {"back.ACCDB", "Front.accdb", "Front.old.accdb", "README", "Restore", "_tmp.laccdb"}},
        {"C:\\F\\*.accdb", {"back.ACCDB", "Front.accdb", "Front.old.accdb"}},
        {"C:\\F\\*.", {"README", "Restore"}},
        {"c:\\f\\front.*", {"Front.accdb", "Front.old.accdb"}},
        {"C:\\F\\?EADME", {"README"}},
        {"C:\\F\\Front.accdb", {"Front.accdb"}},
        {"C:\\F\\front.ACCDB", {"Front.accdb"}},
        {"C:\\F\\Restore", {"Restore"}},
        {"C:\\F\\nothing*", {}},
        {"C:\\F\\nothing", {}},
        {"C:\\None\\*", {}},
        {"C:\\F\\README\\*", {}},
        {"Q:\\*", {}},
        {"C:\\F\\", {}},
        {"C:\\", {}},
        {"C:\\F\\Restore\\*", {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(namesOf(files().find(row.pattern)), row.expected);
    }
}

TEST_F(SimFileSystemTest, StatAnswersForRootsAndFoldersWithATrailingSeparator) {
    const std::optional<DirEntry> root = files().stat("C:\\");
    ASSERT_TRUE(root.has_value());
    EXPECT_TRUE(root->isFolder());
    EXPECT_EQ(root->name, "C:\\");
    ASSERT_TRUE(files().stat("C:\\Apps\\").has_value());
    EXPECT_TRUE(files().stat("C:\\Apps\\")->isFolder());
    EXPECT_FALSE(files().stat("C:\\Apps\\a.txt\\").has_value());
    EXPECT_FALSE(files().stat("C:\\Apps\\none").has_value());
    EXPECT_FALSE(files().stat("C:\\None\\none").has_value());
    EXPECT_FALSE(files().stat("Q:\\").has_value());
    EXPECT_TRUE(files().exists("c:\\apps\\SUB\\Inner.TXT"));
}

TEST_F(SimFileSystemTest, AttributesAsWindowsReportsThem) {
    EXPECT_EQ(files().stat("C:\\Apps\\a.txt")->attributes, uint32_t{kAttrArchive});
    EXPECT_EQ(files().stat("C:\\Apps\\ro.txt")->attributes, uint32_t{kAttrReadOnly});
    EXPECT_EQ(files().stat("C:\\Apps\\Sub")->attributes, uint32_t{kAttrDirectory});
    files().setAttributes("C:\\Apps\\a.txt", 0);
    EXPECT_EQ(files().stat("C:\\Apps\\a.txt")->attributes, uint32_t{kAttrNormal});
    files().setAttributes("C:\\Apps\\Sub", kAttrHidden | kAttrSystem | kAttrDirectory);
    EXPECT_EQ(files().stat("C:\\Apps\\Sub")->attributes,
              kAttrHidden | kAttrSystem | kAttrDirectory);
    // Forced deletion takes read-only files too.
    files().deleteFile("C:\\Apps\\ro.txt", true);
    EXPECT_FALSE(files().exists("C:\\Apps\\ro.txt"));
}

TEST_F(SimFileSystemTest, TimesComeFromTheMachineClock) {
    const FileTime start = clock().fileTimeNow();
    EXPECT_EQ(start, fileTimeOf(DateTime{2026, 12, 9, 14, 5, 7, 0}));
    clock().advance(1000);
    files().writeFile("C:\\Apps\\t.txt", "1");
    const DirEntry made = *files().stat("C:\\Apps\\t.txt");
    EXPECT_EQ(made.created, start + 1000 * 10000);
    EXPECT_EQ(made.modified, made.created);
    EXPECT_EQ(files().stat("C:\\Apps")->modified, made.created);

    clock().advance(2000);
    files().appendText("C:\\Apps\\t.txt", "2");
    const DirEntry appended = *files().stat("C:\\Apps\\t.txt");
    EXPECT_EQ(appended.created, made.created);
    EXPECT_EQ(appended.modified, start + 3000 * 10000);

    // A copy keeps the source's modification time; a new copy is created now, an
    // overwritten one keeps its creation time.
    clock().advance(4000);
    files().copyFile("C:\\Apps\\t.txt", "C:\\Apps\\copy.txt", false);
    const DirEntry copy = *files().stat("C:\\Apps\\copy.txt");
    EXPECT_EQ(copy.modified, appended.modified);
    EXPECT_EQ(copy.created, start + 7000 * 10000);
    clock().advance(1000);
    files().copyFile("C:\\Apps\\a.txt", "C:\\Apps\\copy.txt", true);
    EXPECT_EQ(files().stat("C:\\Apps\\copy.txt")->created, copy.created);

    files().setTimes("C:\\Apps\\Sub", 5, 6);
    EXPECT_EQ(files().stat("C:\\Apps\\Sub")->created, 5);
    EXPECT_EQ(files().stat("C:\\Apps\\Sub")->modified, 6);
}

TEST_F(SimFileSystemTest, CopyTakesContentAndAttributes) {
    files().copyFile("C:\\Apps\\ro.txt", "C:\\Apps\\Sub\\ro copy.txt", false);
    EXPECT_EQ(files().readFile("C:\\Apps\\Sub\\ro copy.txt"), "read only");
    EXPECT_EQ(files().stat("C:\\Apps\\Sub\\ro copy.txt")->attributes, kAttrReadOnly | kAttrArchive);
    files().copyFile("C:\\Apps\\a.txt", "C:\\Apps\\Sub\\inner.txt", true);
    EXPECT_EQ(files().readFile("C:\\Apps\\Sub\\inner.txt"), "abc");
    EXPECT_EQ(files().readFile("C:\\Apps\\a.txt"), "abc");
}

TEST_F(SimFileSystemTest, ReplaceMovesAFileIntoAnothersPlace) {
    files().writeFile("C:\\Apps\\new.txt", "new content");
    files().replaceFile("C:\\Apps\\new.txt", "C:\\Apps\\Sub\\inner.txt");
    EXPECT_FALSE(files().exists("C:\\Apps\\new.txt"));
    EXPECT_EQ(files().readFile("C:\\Apps\\Sub\\inner.txt"), "new content");
    EXPECT_EQ(namesOf(files().list("C:\\Apps\\Sub")), std::vector<std::string>{"inner.txt"});
    // Onto a name that is not there, it is a move.
    files().replaceFile("C:\\Apps\\Sub\\inner.txt", "C:\\Apps\\Empty\\Moved.txt");
    EXPECT_EQ(files().readFile("C:\\Apps\\Empty\\moved.txt"), "new content");
    EXPECT_TRUE(files().list("C:\\Apps\\Sub").empty());
}

TEST_F(SimFileSystemTest, AppendCreatesAndAppends) {
    files().appendText("C:\\Apps\\Program.log", "one\r\n");
    files().appendText("C:\\Apps\\program.LOG", "two\r\n");
    EXPECT_EQ(files().readFile("C:\\Apps\\Program.log"), "one\r\ntwo\r\n");
}

TEST_F(SimFileSystemTest, TreeDeletionStopsAtAReadOnlyEntryUnlessForced) {
    files().createFolderTree("C:\\Apps\\Sub\\Deeper\\Deepest");
    files().writeFile("C:\\Apps\\Sub\\Deeper\\z.txt", "z");
    files().setAttributes("C:\\Apps\\Sub\\Deeper\\z.txt", kAttrReadOnly);
    EXPECT_EQ(
        failureOf(files(), [](SimFileSystem& f) { f.deleteFolderTree("C:\\Apps\\Sub", false); }),
        err::kPermissionDenied);
    // What came before the read-only file in listing order is gone already.
    EXPECT_FALSE(files().exists("C:\\Apps\\Sub\\Deeper\\Deepest"));
    EXPECT_TRUE(files().exists("C:\\Apps\\Sub\\Deeper\\z.txt"));
    EXPECT_TRUE(files().exists("C:\\Apps\\Sub\\inner.txt"));
    files().deleteFolderTree("C:\\Apps\\Sub", true);
    EXPECT_FALSE(files().exists("C:\\Apps\\Sub"));
    EXPECT_EQ(namesOf(files().list("C:\\Apps")),
              (std::vector<std::string>{"a.txt", "Empty", "hidden.txt", "ro.txt"}));
}

TEST_F(SimFileSystemTest, AFolderLinkIsListedWithTheLinkMarkAndNeverGoneThrough) {
    clock().advance(1000);
    files().createFolderLink("C:\\Apps\\Link");
    const uint32_t linkAttributes = kAttrDirectory | kAttrReparsePoint;
    EXPECT_EQ(files().stat("C:\\Apps\\link")->attributes, linkAttributes);
    EXPECT_EQ(files().stat("C:\\Apps\\Link\\")->attributes, linkAttributes);
    EXPECT_EQ(namesOf(files().find("C:\\Apps\\L*")), std::vector<std::string>{"Link"});
    // Listed among the folder's entries with times of its own.
    const std::vector<DirEntry> listed = files().list("C:\\Apps");
    const auto link = std::find_if(listed.begin(), listed.end(),
                                   [](const DirEntry& e) { return e.name == "Link"; });
    ASSERT_NE(link, listed.end());
    EXPECT_TRUE(link->isFolder());
    EXPECT_EQ(link->attributes, linkAttributes);
    EXPECT_EQ(link->created, clock().fileTimeNow());
    files().setTimes("C:\\Apps\\Link", 5, 6);
    EXPECT_EQ(files().stat("C:\\Apps\\Link")->created, 5);
    // Attributes of its own; the link mark stays.
    files().setAttributes("C:\\Apps\\Link", kAttrHidden | kAttrReparsePoint);
    EXPECT_EQ(files().stat("C:\\Apps\\Link")->attributes, linkAttributes | kAttrHidden);

    struct Row {
        const char* what;
        Action action;
        int32_t expected;
    };
    const std::vector<Row> rows{
        {"list it", [](SimFileSystem& f) { f.list("C:\\Apps\\Link"); }, err::kPathNotFound},
        {"write below it", [](SimFileSystem& f) { f.writeFile("C:\\Apps\\Link\\x", "x"); },
         err::kPathNotFound},
        {"create a folder below it", [](SimFileSystem& f) { f.createFolder("C:\\Apps\\Link\\x"); },
         err::kPathNotFound},
        {"make it again", [](SimFileSystem& f) { f.createFolderLink("C:\\Apps\\Link"); },
         err::kFileAlreadyExists},
        {"delete it as a file", [](SimFileSystem& f) { f.deleteFile("C:\\Apps\\Link", true); },
         err::kPermissionDenied},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(failureOf(files(), row.action), row.expected);
    }
    EXPECT_TRUE(files().find("C:\\Apps\\Link\\*").empty());
    EXPECT_FALSE(files().stat("C:\\Apps\\Link\\x").has_value());

    // A read-only link goes only by force, and alone.
    files().setAttributes("C:\\Apps\\Link", kAttrReadOnly);
    EXPECT_EQ(
        failureOf(files(), [](SimFileSystem& f) { f.deleteFolderTree("C:\\Apps\\Link", false); }),
        err::kPermissionDenied);
    files().deleteFolderTree("C:\\Apps\\Link", true);
    EXPECT_EQ(namesOf(files().list("C:\\Apps")),
              (std::vector<std::string>{"a.txt", "Empty", "hidden.txt", "ro.txt", "Sub"}));
    // Removing it as an empty folder removes it too.
    files().createFolderLink("C:\\Apps\\Sub\\Link");
    files().removeFolder("C:\\Apps\\Sub\\Link");
    EXPECT_EQ(namesOf(files().list("C:\\Apps\\Sub")), std::vector<std::string>{"inner.txt"});
}

TEST_F(SimFileSystemTest, APlaceholderFolderHasTheReparseMarkAndIsAFolderLikeAnyOther) {
    files().markAsPlaceholder("C:\\Apps\\Sub");
    const uint32_t marked = kAttrDirectory | kAttrReparsePoint;
    EXPECT_EQ(files().stat("C:\\Apps\\sub")->attributes, marked);
    EXPECT_EQ(files().find("C:\\Apps\\S*").at(0).attributes, marked);
    // Gone through like any folder.
    files().writeFile("C:\\Apps\\Sub\\new.txt", "new");
    files().createFolder("C:\\Apps\\Sub\\Deeper");
    EXPECT_EQ(namesOf(files().list("C:\\Apps\\Sub")),
              (std::vector<std::string>{"Deeper", "inner.txt", "new.txt"}));
    EXPECT_EQ(files().readFile("C:\\Apps\\Sub\\inner.txt"), "in");
    EXPECT_EQ(failureOf(files(), [](SimFileSystem& f) { f.removeFolder("C:\\Apps\\Sub"); }),
              err::kPathFileAccessError);
    // Only a folder that is no link can be one.
    files().createFolderLink("C:\\Apps\\Link");
    for (const char* path : {"C:\\Apps\\a.txt", "C:\\Apps\\Link", "C:\\Apps\\Missing"}) {
        SCOPED_TRACE(path);
        EXPECT_THROW(files().markAsPlaceholder(path), std::logic_error);
    }
    files().deleteFolderTree("C:\\Apps\\Sub", true);
    EXPECT_FALSE(files().exists("C:\\Apps\\Sub"));
}

TEST_F(SimFileSystemTest, AFolderThatDeniesWritesRefusesEveryChangeInsideIt) {
    files().createFolder("C:\\Apps\\Sub\\Deeper");
    files().denyWrites("C:\\Apps\\Sub");
    struct Row {
        const char* what;
        Action action;
    };
    const std::vector<Row> rows{
        {"create a folder", [](SimFileSystem& f) { f.createFolder("C:\\Apps\\Sub\\New"); }},
        {"create a folder deeper",
         [](SimFileSystem& f) { f.createFolder("C:\\Apps\\Sub\\Deeper\\New"); }},
        {"remove a folder", [](SimFileSystem& f) { f.removeFolder("C:\\Apps\\Sub\\Deeper"); }},
        {"write a new file", [](SimFileSystem& f) { f.writeFile("C:\\Apps\\Sub\\n.txt", "x"); }},
        {"write a file", [](SimFileSystem& f) { f.writeFile("C:\\Apps\\Sub\\inner.txt", "x"); }},
        {"append", [](SimFileSystem& f) { f.appendText("C:\\Apps\\Sub\\inner.txt", "x"); }},
        {"delete", [](SimFileSystem& f) { f.deleteFile("C:\\Apps\\Sub\\inner.txt", true); }},
        {"copy in",
         [](SimFileSystem& f) { f.copyFile("C:\\Apps\\a.txt", "C:\\Apps\\Sub\\a.txt", true); }},
        {"replace in",
         [](SimFileSystem& f) { f.replaceFile("C:\\Apps\\a.txt", "C:\\Apps\\Sub\\inner.txt"); }},
        {"move out",
         [](SimFileSystem& f) { f.replaceFile("C:\\Apps\\Sub\\inner.txt", "C:\\Apps\\x.txt"); }},
        {"set attributes",
         [](SimFileSystem& f) { f.setAttributes("C:\\Apps\\Sub\\inner.txt", 0); }},
        {"delete the tree", [](SimFileSystem& f) { f.deleteFolderTree("C:\\Apps\\Sub", true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(failureOf(files(), row.action), err::kPermissionDenied);
    }
    EXPECT_EQ(files().readFile("C:\\Apps\\Sub\\inner.txt"), "in");
    EXPECT_EQ(namesOf(files().list("C:\\Apps\\Sub")),
              (std::vector<std::string>{"Deeper", "inner.txt"}));
    EXPECT_TRUE(files().rewriteFile("C:\\Apps\\Sub\\inner.txt", "x").error().number() ==
                err::kPermissionDenied);
    // Not the read-only attribute: the folder reports none, and outside it all works.
    EXPECT_EQ(files().stat("C:\\Apps\\Sub")->attributes, uint32_t{kAttrDirectory});
    files().copyFile("C:\\Apps\\Sub\\inner.txt", "C:\\Apps\\inner copy.txt", false);
    files().allowWrites("C:\\Apps\\Sub");
    files().writeFile("C:\\Apps\\Sub\\inner.txt", "x");
    EXPECT_EQ(files().readFile("C:\\Apps\\Sub\\inner.txt"), "x");
}

TEST_F(SimFileSystemTest, AFullDiskLeavesPartlyWrittenFiles) {
    files().addVolume("D:");
    files().writeFile("D:\\big.bin", "0123456789");
    files().setCapacity("C:", files().usedBytes("C:") + 4);
    EXPECT_EQ(
        failureOf(files(), [](SimFileSystem& f) { f.writeFile("C:\\Apps\\big.txt", "123456"); }),
        err::kDiskFull);
    EXPECT_EQ(files().readFile("C:\\Apps\\big.txt"), "1234");
    // Overwriting frees the old content first.
    files().writeFile("C:\\Apps\\big.txt", "abcd");
    EXPECT_EQ(failureOf(files(), [](SimFileSystem& f) { f.appendText("C:\\Apps\\big.txt", "e"); }),
              err::kDiskFull);
    EXPECT_EQ(files().readFile("C:\\Apps\\big.txt"), "abcd");
    files().deleteFile("C:\\Apps\\big.txt", false);

    // The disk fills during a copy: the destination has lost its old content and holds
    // what fitted (4 free bytes and the 2 of the old content).
    EXPECT_EQ(failureOf(files(),
                        [](SimFileSystem& f) {
                            f.copyFile("D:\\big.bin", "C:\\Apps\\Sub\\inner.txt", true);
                        }),
              err::kDiskFull);
    EXPECT_EQ(files().readFile("C:\\Apps\\Sub\\inner.txt"), "012345");

    // Whole-file rewrites and replacements never leave a partial file.
    EXPECT_EQ(files().rewriteFile("C:\\Apps\\a.txt", "0123456789").error().number(),
              err::kDiskFull);
    EXPECT_EQ(files().readFile("C:\\Apps\\a.txt"), "abc");
    EXPECT_EQ(failureOf(files(),
                        [](SimFileSystem& f) { f.replaceFile("D:\\big.bin", "C:\\Apps\\a.txt"); }),
              err::kDiskFull);
    EXPECT_EQ(files().readFile("C:\\Apps\\a.txt"), "abc");
    EXPECT_EQ(files().readFile("D:\\big.bin"), "0123456789");
    // On the same volume a replacement needs no room.
    files().writeFile("C:\\Apps\\Sub\\inner.txt", "");
    files().replaceFile("C:\\Apps\\a.txt", "C:\\Apps\\Sub\\inner.txt");
    EXPECT_EQ(files().readFile("C:\\Apps\\Sub\\inner.txt"), "abc");

    files().setCapacity("C:", std::nullopt);
    files().writeFile("C:\\Apps\\big.txt", "123456");
    EXPECT_EQ(files().readFile("C:\\Apps\\big.txt"), "123456");
}

TEST_F(SimFileSystemTest, AFileHeldOpenWithoutSharingRefusesAccess) {
    files().holdOpen("C:\\APPS\\A.TXT");
    struct Row {
        const char* what;
        Action action;
    };
    const std::vector<Row> rows{
        {"read", [](SimFileSystem& f) { f.readFile("C:\\Apps\\a.txt"); }},
        {"write", [](SimFileSystem& f) { f.writeFile("C:\\Apps\\a.txt", "x"); }},
        {"append", [](SimFileSystem& f) { f.appendText("C:\\Apps\\a.txt", "x"); }},
        {"delete", [](SimFileSystem& f) { f.deleteFile("C:\\Apps\\a.txt", true); }},
        {"copy from",
         [](SimFileSystem& f) { f.copyFile("C:\\Apps\\a.txt", "C:\\Apps\\b.txt", true); }},
        {"copy onto",
         [](SimFileSystem& f) { f.copyFile("C:\\Apps\\hidden.txt", "C:\\Apps\\a.txt", true); }},
        {"replace it",
         [](SimFileSystem& f) { f.replaceFile("C:\\Apps\\Sub\\inner.txt", "C:\\Apps\\a.txt"); }},
        {"replace with it",
         [](SimFileSystem& f) { f.replaceFile("C:\\Apps\\a.txt", "C:\\Apps\\Sub\\inner.txt"); }},
        {"delete its tree", [](SimFileSystem& f) { f.deleteFolderTree("C:\\Apps", true); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(failureOf(files(), row.action), err::kPermissionDenied);
    }
    EXPECT_EQ(files().rewriteFile("C:\\Apps\\a.txt", "x").error().number(), err::kPermissionDenied);
    EXPECT_EQ(files().stat("C:\\Apps\\a.txt")->size, 3u);
    EXPECT_EQ(namesOf(files().find("C:\\Apps\\a.*")), std::vector<std::string>{"a.txt"});
    files().releaseHold("C:\\Apps\\a.txt");
    EXPECT_EQ(files().readFile("C:\\Apps\\a.txt"), "abc");
}

TEST_F(SimFileSystemTest, ABriefHoldEndsByItselfOnTheVirtualClock) {
    const Action read = [](SimFileSystem& f) { f.readFile("C:\\Apps\\a.txt"); };
    clock().advance(300);  // the delay counts from when the hold is taken
    files().holdOpen("C:\\Apps\\a.txt", 1000);
    clock().advance(999);
    EXPECT_EQ(failureOf(files(), read), err::kPermissionDenied);
    clock().advance(1);
    EXPECT_EQ(failureOf(files(), read), 0);

    // Taken again, a hold without a delay lasts; releaseHold ends either kind at once.
    files().holdOpen("C:\\Apps\\a.txt", 1000);
    files().holdOpen("C:\\Apps\\a.txt");
    clock().advance(60000);
    EXPECT_EQ(failureOf(files(), read), err::kPermissionDenied);
    files().holdOpen("C:\\Apps\\a.txt", 1000);
    files().releaseHold("C:\\Apps\\a.txt");
    EXPECT_EQ(failureOf(files(), read), 0);
}

TEST_F(SimFileSystemTest, InjectedFailuresCarryTheChosenNumberAndText) {
    files().failNext(FileOp::Read, "c:\\apps\\A.TXT", RuntimeError(57, "Device I/O error"));
    try {
        files().readFile("C:\\Apps\\a.txt");
        ADD_FAILURE() << "no failure";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), 57);
        EXPECT_EQ(error.description(), "Device I/O error");
    }
    // Only the next call failed, and only that operation on that path.
    EXPECT_EQ(files().readFile("C:\\Apps\\a.txt"), "abc");

    files().failAlways(FileOp::Copy, "C:\\Apps\\Sub\\inner.txt", RuntimeError(err::kDiskFull));
    for (int i = 0; i < 2; ++i) {
        EXPECT_EQ(failureOf(files(),
                            [](SimFileSystem& f) {
                                f.copyFile("C:\\Apps\\a.txt", "C:\\Apps\\Sub\\inner.txt", true);
                            }),
                  err::kDiskFull);
    }
    EXPECT_EQ(failureOf(files(),
                        [](SimFileSystem& f) {
                            f.copyFile("C:\\Apps\\Sub\\inner.txt", "C:\\Apps\\b.txt", true);
                        }),
              err::kDiskFull);
    files().writeFile("C:\\Apps\\Sub\\inner.txt", "still writable");

    files().failAlways(FileOp::Any, "C:\\Apps\\Empty", RuntimeError(err::kDeviceUnavailable));
    EXPECT_EQ(failureOf(files(), [](SimFileSystem& f) { f.list("C:\\Apps\\Empty"); }),
              err::kDeviceUnavailable);
    EXPECT_EQ(failureOf(files(), [](SimFileSystem& f) { f.stat("C:\\Apps\\Empty"); }),
              err::kDeviceUnavailable);
    files().failNext(FileOp::Write, "C:\\Apps\\a.txt", RuntimeError(err::kDiskFull));
    EXPECT_EQ(files().rewriteFile("C:\\Apps\\a.txt", "x").error().number(), err::kDiskFull);

    files().clearFailures();
    EXPECT_TRUE(files().list("C:\\Apps\\Empty").empty());
    files().copyFile("C:\\Apps\\a.txt", "C:\\Apps\\Sub\\inner.txt", true);
}

// Another process acts as an operation begins: what it does counts for that operation
// already, and it acts only once.
TEST_F(SimFileSystemTest, AnActionAtTheStartOfAnOperationRunsBeforeItsRulesOnce) {
    int runs = 0;
    files().onNext(FileOp::Replace, "c:\\apps\\A.TXT", [&] {
        ++runs;
        files().holdOpen("C:\\Apps\\a.txt");
    });
    const auto replace = [](SimFileSystem& f) {
        f.replaceFile("C:\\Apps\\Sub\\inner.txt", "C:\\Apps\\a.txt");
    };
    // Not another operation, nor the same operation on another path.
    files().writeFile("C:\\Apps\\a.txt", "abc");
    files().replaceFile("C:\\Apps\\hidden.txt", "C:\\Apps\\b.txt");
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(failureOf(files(), replace), err::kPermissionDenied);
    EXPECT_EQ(runs, 1);
    files().releaseHold("C:\\Apps\\a.txt");
    EXPECT_EQ(failureOf(files(), replace), 0);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(files().readFile("C:\\Apps\\a.txt"), "in");

    // Acting on a copy's target comes before its source is looked at: here the source goes.
    files().onNext(FileOp::Copy, "C:\\Apps\\c.txt",
                   [&] { files().deleteFile("C:\\Apps\\b.txt", false); });
    EXPECT_EQ(failureOf(files(),
                        [](SimFileSystem& f) {
                            f.copyFile("C:\\Apps\\b.txt", "C:\\Apps\\c.txt", false);
                        }),
              err::kFileNotFound);
    EXPECT_FALSE(files().exists("C:\\Apps\\c.txt"));
}

TEST_F(SimFileSystemTest, DrivesAndSharesExistOnlyOnceAdded) {
    EXPECT_EQ(
        failureOf(files(), [](SimFileSystem& f) { f.writeFile("\\\\Server\\Apps\\S.ini", "x"); }),
        err::kPathNotFound);
    EXPECT_FALSE(files().stat("\\\\Server\\Apps").has_value());
    files().addVolume("\\\\Server\\Apps");
    files().writeFile("\\\\server\\apps\\S.ini", "x");
    EXPECT_EQ(files().readFile("\\\\SERVER\\Apps\\s.ini"), "x");
    EXPECT_TRUE(files().stat("\\\\Server\\Apps")->isFolder());
    EXPECT_EQ(namesOf(files().list("\\\\Server\\Apps\\")), std::vector<std::string>{"S.ini"});

    files().addVolume("S:\\");
    files().createFolder("S:\\Orvane");
    files().setVolumeReady("S:", false);
    EXPECT_EQ(failureOf(files(), [](SimFileSystem& f) { f.stat("S:\\Orvane"); }),
              err::kDiskNotReady);
    EXPECT_EQ(failureOf(files(), [](SimFileSystem& f) { f.find("S:\\*"); }), err::kDiskNotReady);
    files().setVolumeReady("S:", true);
    EXPECT_TRUE(files().exists("S:\\Orvane"));
}

TEST_F(SimFileSystemTest, FolderTreesAreCreatedLevelByLevel) {
    files().createFolderTree("C:\\Users\\Ann\\AppData\\Roaming\\Orvane");
    EXPECT_EQ(namesOf(files().list("C:\\Users\\Ann\\AppData")),
              std::vector<std::string>{"Roaming"});
    files().createFolderTree("c:\\users\\ann");  // nothing new
    EXPECT_EQ(
        failureOf(files(), [](SimFileSystem& f) { f.createFolderTree("C:\\Apps\\a.txt\\x"); }),
        err::kPathNotFound);
}

}  // namespace
}  // namespace orv::platform::sim
