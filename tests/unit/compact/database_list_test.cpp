#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "compact/database_list.h"
#include "platform/error.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"

namespace orv::compact {
namespace {

TEST(DatabaseList, NamesThatHoldADatabaseMarkInExactCaseInListingOrder) {
    platform::sim::ScopedMachine m;
    const std::string folder = "C:\\Server";
    m->files().createFolderTree(folder + "\\Restore");
    m->files().createFolderTree(folder + "\\Folder.accdb");
    for (const char* name : {"Orvane.accdb", "Data.ACCDB", "old.accdb.bak", "x.zyv2", "zyv.mdw",
                             "Orvane.laccdb", "_tmp.accdb", "Reports.accde", "Settings.ini",
                             "a.b.accdb", "zyvdata.mdb", "Notes.Accdb"}) {
        m->files().writeFile(folder + "\\" + name, "content");
    }
    EXPECT_EQ(ListDatabaseFiles(folder),
              (std::vector<std::string>{"a.b.accdb", "old.accdb.bak", "Orvane.accdb",
                                        "Reports.accde", "x.zyv2"}));

    // The temporary copy is no database in any letter case.
    m->files().deleteFile(folder + "\\_tmp.accdb", true);
    m->files().writeFile(folder + "\\_TMP.accdb", "leftover");
    EXPECT_EQ(ListDatabaseFiles(folder).size(), 5u);
}

TEST(DatabaseList, FolderWithoutDatabasesGivesNoEntryAndAMissingFolderAnError) {
    platform::sim::ScopedMachine m;
    m->files().createFolderTree("C:\\Server");
    m->files().writeFile("C:\\Server\\Settings.ini", "[Client]\r\n");
    EXPECT_TRUE(ListDatabaseFiles("C:\\Server").empty());
    try {
        (void)ListDatabaseFiles("C:\\Missing");
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), err::kPathNotFound);
    }
}

}  // namespace
}  // namespace orv::compact
