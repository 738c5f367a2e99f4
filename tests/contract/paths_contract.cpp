// The file-system semantics with Windows path rules that the program relies on, held
// against both backends.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "contract/backend.h"
#include "contract/skipped_row.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"

namespace orv::contract {
namespace {

using platform::DirEntry;

std::vector<std::string> namesOf(const std::vector<DirEntry>& entries) {
    std::vector<std::string> names;
    for (const DirEntry& entry : entries) {
        names.push_back(entry.name);
    }
    return names;
}

class PathsContract : public testing::Test {
  protected:
    void SetUp() override {
        backend_ = makeBackend();
        root_ = backend_->scratchFolder();
    }

    std::string at(const std::string& name) const { return root_ + "\\" + name; }
    platform::FileSystem& files() { return platform::files(); }

    // The error number of a failing call; 0 when it succeeds.
    static int32_t failureOf(const std::function<void()>& call) {
        try {
            call();
        } catch (const RuntimeError& error) {
            return error.number();
        }
        return 0;
    }

    std::unique_ptr<Backend> backend_;
    std::string root_;
};

TEST_F(PathsContract, NamesAreCaseInsensitiveAndCasePreserving) {
    files().createFolder(at("Sub"));
    files().writeFile(at("Sub\\File.TXT"), "content");
    EXPECT_EQ(files().readFile(at("SUB\\file.txt")), "content");
    EXPECT_EQ(namesOf(files().list(at("sub"))), std::vector<std::string>{"File.TXT"});
    EXPECT_EQ(namesOf(files().find(at("sub\\FILE.*"))), std::vector<std::string>{"File.TXT"});
    EXPECT_EQ(failureOf([&] { files().createFolder(at("SUB")); }), err::kFileAlreadyExists);
    files().writeFile(at("sub\\FILE.txt"), "again");
    EXPECT_EQ(namesOf(files().list(at("Sub"))), std::vector<std::string>{"File.TXT"});
}

TEST_F(PathsContract, ListingOrderIsCaseInsensitiveByName) {
    files().createFolder(at("Order"));
    for (const char* name : {"b.txt", "C.txt", "a1.txt", "Z", "10", "9"}) {
        files().writeFile(at(std::string("Order\\") + name), "");
    }
    const std::vector<std::string> expected{"10", "9", "a1.txt", "b.txt", "C.txt", "Z"};
    EXPECT_EQ(namesOf(files().list(at("Order"))), expected);
    EXPECT_EQ(namesOf(files().find(at("Order\\*"))), expected);
}

TEST_F(PathsContract, FindMatchesPatternsInTheLastName) {
    files().createFolder(at("F"));
    for (const char* name :
         {"Front.accdb", "Front.old.accdb", "README", "back.ACCDB", "a.txt", "ab.txt"}) {
        files().writeFile(at(std::string("F\\") + name), "");
    }
    files().createFolder(at("F\\Restore"));
    files().createFolder(at("Empty"));
    struct Row {
        const char* pattern;
        std::vector<std::string> expected;
        bool differsUnderWine = false;
    };
    const std::vector<Row> rows{
        {"F\\*.accdb", {"back.ACCDB", "Front.accdb", "Front.old.accdb"}},
        {"F\\*.*",
         {"a.txt", "ab.txt", "back.ACCDB", "Front.accdb", "Front.old.accdb", "README", "Restore"}},
        {"F\\front.*", {"Front.accdb", "Front.old.accdb"}},
        {"F\\?EADME", {"README"}},
        // A "?" before the "." also matches nothing; Wine's "?" always takes one character.
        {"F\\a?.txt", {"a.txt", "ab.txt"}, true},
        {"F\\Re*", {"README", "Restore"}},
        {"F\\Restore", {"Restore"}},
        {"F\\none*", {}},
        {"F\\none", {}},
        {"Missing\\*", {}},
        {"Empty\\*", {}},
    };
    for (const Row& row : rows) {
        if (row.differsUnderWine && backend_->underWine()) {
            reportSkippedRow(row.pattern, "differs under Wine");
            continue;
        }
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(namesOf(files().find(at(row.pattern))), row.expected);
    }
}

TEST_F(PathsContract, StatOfFoldersFilesAndTrailingSeparators) {
    files().writeFile(at("file.txt"), "abc");
    const std::optional<DirEntry> folder = files().stat(root_ + "\\");
    ASSERT_TRUE(folder.has_value());
    EXPECT_TRUE(folder->isFolder());
    const std::optional<DirEntry> file = files().stat(at("file.txt"));
    ASSERT_TRUE(file.has_value());
    EXPECT_FALSE(file->isFolder());
    EXPECT_EQ(file->size, 3u);
    EXPECT_NE(file->attributes & platform::kAttrArchive, 0u);
    EXPECT_FALSE(files().stat(at("file.txt\\")).has_value());
    EXPECT_FALSE(files().stat(at("missing.txt")).has_value());
    EXPECT_FALSE(files().stat(at("missing\\file.txt")).has_value());
    EXPECT_TRUE(files().stat(root_.substr(0, 3))->isFolder());  // the drive root
    files().setAttributes(at("file.txt"), platform::kAttrHidden);
    EXPECT_EQ(files().stat(at("file.txt"))->attributes &
                  (platform::kAttrHidden | platform::kAttrReadOnly),
              uint32_t{platform::kAttrHidden});
}

TEST_F(PathsContract, FailuresCarryTheProgramsNumbers) {
    files().writeFile(at("a.txt"), "abc");
    files().writeFile(at("ro.txt"), "ro");
    files().setAttributes(at("ro.txt"), platform::kAttrReadOnly);
    files().createFolder(at("Full"));
    files().writeFile(at("Full\\x"), "");
    // Wine run as root writes read-only files: it cannot refuse what Unix lets root do.
    struct Row {
        const char* what;
        std::function<void()> call;
        int32_t expected;
        bool differsUnderWine = false;
    };
    const std::vector<Row> rows{
        {"read a missing file", [&] { files().readFile(at("none.txt")); }, err::kFileNotFound},
        {"read in a missing folder", [&] { files().readFile(at("None\\a.txt")); },
         err::kPathNotFound},
        {"create an existing folder", [&] { files().createFolder(at("Full")); },
         err::kFileAlreadyExists},
        {"create in a missing folder", [&] { files().createFolder(at("None\\Sub")); },
         err::kPathNotFound},
        {"remove a folder that is not empty", [&] { files().removeFolder(at("Full")); },
         err::kPathFileAccessError},
        {"delete a missing file", [&] { files().deleteFile(at("none.txt"), false); },
         err::kFileNotFound},
        {"delete a read-only file", [&] { files().deleteFile(at("ro.txt"), false); },
         err::kPermissionDenied},
        {"write a read-only file", [&] { files().writeFile(at("ro.txt"), "x"); },
         err::kPermissionDenied, true},
        {"append to a read-only file", [&] { files().appendText(at("ro.txt"), "x"); },
         err::kPermissionDenied, true},
        {"write in a missing folder", [&] { files().writeFile(at("None\\a.txt"), "x"); },
         err::kPathNotFound},
        {"copy onto an existing file", [&] { files().copyFile(at("a.txt"), at("Full\\x"), false); },
         err::kFileAlreadyExists},
        {"copy onto a read-only file", [&] { files().copyFile(at("a.txt"), at("ro.txt"), true); },
         err::kPermissionDenied, true},
        {"copy a missing file", [&] { files().copyFile(at("none.txt"), at("b.txt"), true); },
         err::kFileNotFound},
        {"list a missing folder", [&] { files().list(at("None")); }, err::kPathNotFound},
    };
    for (const Row& row : rows) {
        if (row.differsUnderWine && backend_->underWine()) {
            reportSkippedRow(row.what, "differs under Wine");
            continue;
        }
        SCOPED_TRACE(row.what);
        EXPECT_EQ(failureOf(row.call), row.expected);
    }
    EXPECT_EQ(files().readFile(at("a.txt")), "abc");
    EXPECT_EQ(files().readFile(at("ro.txt")), "ro");
    files().deleteFile(at("ro.txt"), true);
    EXPECT_FALSE(files().stat(at("ro.txt")).has_value());
}

TEST_F(PathsContract, CopyReplaceAppendAndTreeDeletion) {
    files().writeFile(at("source.txt"), "new");
    files().setAttributes(at("source.txt"), platform::kAttrReadOnly);
    files().copyFile(at("source.txt"), at("copy.txt"), false);
    EXPECT_EQ(files().readFile(at("copy.txt")), "new");
    EXPECT_NE(files().stat(at("copy.txt"))->attributes & platform::kAttrReadOnly, 0u);
    files().setAttributes(at("copy.txt"), platform::kAttrNormal);

    files().writeFile(at("target.txt"), "old");
    files().replaceFile(at("copy.txt"), at("target.txt"));
    EXPECT_FALSE(files().stat(at("copy.txt")).has_value());
    EXPECT_EQ(files().readFile(at("target.txt")), "new");

    files().appendText(at("app.log"), "one\r\n");
    files().appendText(at("APP.LOG"), "two\r\n");
    EXPECT_EQ(files().readFile(at("app.log")), "one\r\ntwo\r\n");

    files().createFolder(at("Tree"));
    files().createFolder(at("Tree\\Inner"));
    files().writeFile(at("Tree\\Inner\\locked.txt"), "x");
    files().setAttributes(at("Tree\\Inner\\locked.txt"), platform::kAttrReadOnly);
    files().deleteFolderTree(at("Tree"), true);
    EXPECT_FALSE(files().stat(at("Tree")).has_value());
    files().createFolder(at("Probe"));
    files().removeFolder(at("Probe"));
    EXPECT_FALSE(files().stat(at("Probe")).has_value());
    files().setAttributes(at("source.txt"), platform::kAttrNormal);
}

// Every file below a folder with its content, by path below it.
std::map<std::string, std::string> filesBelow(const std::string& folder) {
    std::map<std::string, std::string> tree;
    for (const DirEntry& entry : platform::files().list(folder)) {
        const std::string path = folder + "\\" + entry.name;
        if (!entry.isFolder()) {
            tree[entry.name] = platform::files().readFile(path);
            continue;
        }
        for (const auto& [name, content] : filesBelow(path)) {
            tree[entry.name + "\\" + name] = content;
        }
    }
    return tree;
}

// The pruning of restore points and the removal of old folders delete folder trees: a
// folder that is a link, given to the deletion or found in the tree, goes as a link and
// what it points at stays whole; a folder that is a reparse point of another kind (a
// cloud-sync placeholder) is emptied and removed like any other.
TEST_F(PathsContract, TreeDeletionRemovesLinksAndNeverFollowsThem) {
    enum class Mark { Link, Placeholder };
    struct Marked {
        Mark mark;
        std::string path;  // below the row's folder
    };
    struct Row {
        const char* what;
        std::vector<Marked> marks;  // made in this order
        std::string deleted;        // below the row's folder
    };
    const std::vector<Row> rows{
        {"a link given to the deletion", {{Mark::Link, "Link"}}, "Link"},
        {"a link inside the tree", {{Mark::Link, "Tree\\Link"}}, "Tree"},
        {"a placeholder given to the deletion", {{Mark::Placeholder, "Tree"}}, "Tree"},
        {"a placeholder inside the tree", {{Mark::Placeholder, "Tree\\Sub"}}, "Tree"},
        {"a link inside a placeholder",
         {{Mark::Placeholder, "Tree"}, {Mark::Link, "Tree\\Sub\\Link"}},
         "Tree"},
    };
    int number = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        const std::string folder = at("Row" + std::to_string(++number));
        const std::string target = folder + "\\Target";
        files().createFolder(folder);
        files().createFolder(target);
        files().createFolder(target + "\\Sub");
        files().writeFile(target + "\\Back end.accdb", std::string("db\0\xFF\r\n", 6));
        files().writeFile(target + "\\Sub\\kept.txt", "kept");
        files().setAttributes(target + "\\Sub\\kept.txt", platform::kAttrReadOnly);
        files().createFolder(folder + "\\Tree");
        files().writeFile(folder + "\\Tree\\a.txt", "a");
        files().createFolder(folder + "\\Tree\\Sub");
        files().writeFile(folder + "\\Tree\\Sub\\b.accdb", "b");
        files().setAttributes(folder + "\\Tree\\Sub\\b.accdb", platform::kAttrReadOnly);
        const std::map<std::string, std::string> before = filesBelow(target);

        bool hostLink = false;
        bool made = true;
        for (const Marked& marked : row.marks) {
            const std::string path = folder + "\\" + marked.path;
            if (marked.mark == Mark::Placeholder) {
                made = made && backend_->makePlaceholderFolder(path);
                continue;
            }
            const FolderLink link = backend_->makeFolderLink(path, target);
            made = made && link != FolderLink::None;
            hostLink = hostLink || link == FolderLink::HostLinkUnderWine;
        }
        if (!made) {
            reportSkippedRow(row.what, "this file system cannot make such a folder");
            continue;
        }
        for (const Marked& marked : row.marks) {
            const std::optional<DirEntry> entry = files().stat(folder + "\\" + marked.path);
            ASSERT_TRUE(entry.has_value()) << marked.path;
            EXPECT_TRUE(entry->isFolder());
            EXPECT_NE(entry->attributes & platform::kAttrReparsePoint, 0u);
        }

        const int32_t failure =
            failureOf([&] { files().deleteFolderTree(folder + "\\" + row.deleted, true); });

        ASSERT_TRUE(files().stat(target).has_value()) << "the link's target is gone";
        EXPECT_EQ(filesBelow(target), before);
        EXPECT_NE(files().stat(target + "\\Sub\\kept.txt")->attributes & platform::kAttrReadOnly,
                  0u);
        if (hostLink) {
            reportSkippedRow(row.what,
                             "the link's removal is not checked: Wine cannot remove the "
                             "host's link while its target holds files");
            continue;
        }
        EXPECT_EQ(failure, 0);
        EXPECT_FALSE(files().stat(folder + "\\" + row.deleted).has_value());
    }
}

// The compact wizard keeps the newest restore points by the creation times of their
// folders, as the listing gives them.
TEST_F(PathsContract, FolderCreationTimesOrderFoldersAndStayWhenTheFoldersFill) {
    files().createFolder(at("Older"));
    platform::clock().sleep(50);
    files().createFolder(at("Newer"));
    const auto createdOf = [&](const std::string& name) {
        for (const DirEntry& entry : files().list(root_)) {
            if (entry.name == name) {
                EXPECT_TRUE(entry.isFolder());
                return entry.created;
            }
        }
        ADD_FAILURE() << name << " not listed";
        return platform::FileTime{0};
    };
    const platform::FileTime older = createdOf("Older");
    const platform::FileTime newer = createdOf("Newer");
    EXPECT_GT(older, 0);
    EXPECT_LT(older, newer);
    EXPECT_EQ(files().stat(at("Older"))->created, older);

    // Wine gives a folder's last change as its creation time: filling it moves the time.
    const bool differsUnderWine = true;
    if (differsUnderWine && backend_->underWine()) {
        reportSkippedRow("the creation times of folders that fill", "differs under Wine");
        return;
    }
    platform::clock().sleep(50);
    files().writeFile(at("Older\\Settings.ini"), "copied");
    files().createFolder(at("Older\\Inner"));
    EXPECT_EQ(createdOf("Older"), older);
    EXPECT_LT(createdOf("Older"), createdOf("Newer"));
}

}  // namespace
}  // namespace orv::contract
