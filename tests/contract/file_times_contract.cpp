// File and folder times as the compact wizard and the front-end refresh rely on them,
// held against both backends: a new entry's creation time follows the order of
// creation, adding to a folder changes its modified time but not its creation time,
// writing changes a file's modified time only, and a copy keeps the source's modified
// time while a new copy gets a creation time of its own (an overwritten one keeps its).
//
// Differs under Wine: Wine reports the time of an entry's last change as its creation
// time (so writing moves it, never backwards), and a new copy there carries its
// source's. Restore points are not changed after they are made, so their order by
// creation time holds under Wine as well.
#include <gtest/gtest.h>

#include <string>

#include "contract/backend.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/filesystem.h"

namespace orv::contract {
namespace {

using platform::DirEntry;

class FileTimesContract : public testing::Test {
  protected:
    void SetUp() override {
        backend_ = makeBackend();
        root_ = backend_->scratchFolder();
    }
    std::string at(const std::string& name) const { return root_ + "\\" + name; }
    platform::FileSystem& files() { return platform::files(); }
    DirEntry entry(const std::string& name) {
        const std::optional<DirEntry> found = files().stat(at(name));
        EXPECT_TRUE(found.has_value()) << name;
        return found.value_or(DirEntry{});
    }
    // Times must differ by more than the file system's resolution.
    static void pause() { platform::clock().sleep(60); }
    // The creation time after a change: kept (Windows), or moved on (Wine).
    void expectCreationKept(platform::FileTime after, platform::FileTime before) {
        if (backend_->underWine() && after > before) {
            return;  // differs under Wine
        }
        EXPECT_EQ(after, before);
    }

    std::unique_ptr<Backend> backend_;
    std::string root_;
};

TEST_F(FileTimesContract, CreationTimesFollowTheOrderOfCreation) {
    files().createFolder(at("Restore"));
    for (const char* name :
         {"Compact_09-12-2026_14-05-07", "Compact_01-01-2020_10-00-00", "Hand"}) {
        files().createFolder(at(std::string("Restore\\") + name));
        pause();
    }
    const auto listed = files().list(at("Restore"));
    ASSERT_EQ(listed.size(), 3u);
    // Listed by name; created in the order above.
    const DirEntry& older = listed[1];  // Compact_09-12-2026...
    const DirEntry& newer = listed[0];  // Compact_01-01-2020..., made after it
    const DirEntry& newest = listed[2];
    EXPECT_LT(older.created, newer.created);
    EXPECT_LT(newer.created, newest.created);
    for (const DirEntry& folder : listed) {
        SCOPED_TRACE(folder.name);
        EXPECT_TRUE(folder.isFolder());
        EXPECT_EQ(files().stat(at("Restore\\" + folder.name))->created, folder.created);
    }
}

TEST_F(FileTimesContract, AddingToAFolderChangesItsModifiedTimeOnly) {
    files().createFolder(at("Point"));
    const DirEntry before = entry("Point");
    pause();
    files().writeFile(at("Point\\Settings.ini"), "[Client]\r\n");
    const DirEntry after = entry("Point");
    expectCreationKept(after.created, before.created);
    EXPECT_GT(after.modified, before.modified);
}

TEST_F(FileTimesContract, WritingChangesTheModifiedTimeOnly) {
    files().writeFile(at("Front.accdb"), "version 1");
    const DirEntry written = entry("Front.accdb");
    EXPECT_LE(written.created, written.modified);
    pause();
    files().appendText(at("Front.accdb"), " and more");
    const DirEntry appended = entry("Front.accdb");
    expectCreationKept(appended.created, written.created);
    EXPECT_GT(appended.modified, written.modified);
    pause();
    files().writeFile(at("Front.accdb"), "version 2");
    const DirEntry rewritten = entry("Front.accdb");
    expectCreationKept(rewritten.created, appended.created);
    EXPECT_GT(rewritten.modified, appended.modified);
}

TEST_F(FileTimesContract, ACopyKeepsTheModifiedTimeOfItsSource) {
    files().writeFile(at("Server.accdb"), "version 1");
    const DirEntry source = entry("Server.accdb");
    pause();
    files().copyFile(at("Server.accdb"), at("Local.accdb"), false);
    const DirEntry copy = entry("Local.accdb");
    EXPECT_EQ(copy.modified, source.modified);
    if (!(backend_->underWine() && copy.created == source.created)) {  // differs under Wine
        EXPECT_GT(copy.created, source.created);
    }

    pause();
    files().writeFile(at("Server.accdb"), "version 2");
    const DirEntry changed = entry("Server.accdb");
    pause();
    files().copyFile(at("Server.accdb"), at("Local.accdb"), true);
    const DirEntry overwritten = entry("Local.accdb");
    EXPECT_EQ(overwritten.modified, changed.modified);
    expectCreationKept(overwritten.created, copy.created);
    EXPECT_EQ(files().readFile(at("Local.accdb")), "version 2");
}

}  // namespace
}  // namespace orv::contract
