#include <gtest/gtest.h>

#include <string>

#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "setup/file_steps.h"

namespace orv::setup {
namespace {

using platform::sim::FileOp;

class WholeCopy : public ::testing::Test {
  protected:
    void SetUp() override {
        files().createFolderTree("C:\\Server");
        files().createFolderTree("C:\\Client");
        files().writeFile(kFrom, "new content");
    }
    platform::sim::SimFileSystem& files() { return m->files(); }
    int32_t copyFailure() {
        try {
            copyWholeFile(kFrom, kTo);
        } catch (const RuntimeError& error) {
            return error.number();
        }
        return 0;
    }

    static constexpr const char* kFrom = "C:\\Server\\Orvane.accdb";
    static constexpr const char* kTo = "C:\\Client\\Orvane.accdb";
    static constexpr const char* kPartner = "C:\\Client\\~Orvane.accdb.tmp";
    platform::sim::ScopedMachine m;
};

TEST_F(WholeCopy, CopyTakesThePlaceOfTheOldFileAndLeavesNoPartner) {
    files().writeFile(kTo, "old");
    files().writeFile(kPartner, "left by an install that was cut short");
    files().setAttributes(kPartner, platform::kAttrReadOnly);
    files().setAttributes(kFrom, platform::kAttrReadOnly | platform::kAttrArchive);
    EXPECT_EQ(copyFailure(), 0);
    EXPECT_EQ(files().readFile(kTo), "new content");
    EXPECT_EQ(files().stat(kTo)->attributes, uint32_t{platform::kAttrArchive});
    EXPECT_FALSE(files().exists(kPartner));
}

TEST_F(WholeCopy, FailureAtEitherStepLeavesTheOldFileAndNoPartner) {
    struct Row {
        const char* what;
        FileOp op;
        const char* path;
        int32_t error;
    };
    const Row rows[] = {
        {"copy refused", FileOp::Copy, kFrom, err::kPermissionDenied},
        {"replacement refused", FileOp::Replace, kTo, err::kPathFileAccessError},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        files().writeFile(kTo, "old");
        files().failNext(row.op, row.path, RuntimeError(row.error));
        EXPECT_EQ(copyFailure(), row.error);
        EXPECT_EQ(files().readFile(kTo), "old");
        EXPECT_FALSE(files().exists(kPartner));
    }
    files().setCapacity("C:", files().usedBytes("C:") + 4);
    EXPECT_EQ(copyFailure(), err::kDiskFull);
    EXPECT_EQ(files().readFile(kTo), "old");
    EXPECT_FALSE(files().exists(kPartner));
}

TEST(FileNames, NamesAndStems) {
    EXPECT_EQ(fileNameOf("S:\\Apps\\Sales.Main.accdb"), "Sales.Main.accdb");
    EXPECT_EQ(fileNameOf("Guide.pdf"), "Guide.pdf");
    EXPECT_EQ(stemOf("Sales.Main.accdb"), "Sales");
    EXPECT_EQ(stemOf("Journal"), "Journal");
    EXPECT_EQ(partnerOf("C:\\Client\\Settings.ini"), "C:\\Client\\~Settings.ini.tmp");
}

}  // namespace
}  // namespace orv::setup
