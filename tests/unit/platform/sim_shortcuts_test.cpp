#include <gtest/gtest.h>

#include "platform/error.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/shortcuts.h"

namespace orv::platform::sim {
namespace {

class SimShortcutsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        m->files().createFolderTree("C:\\Links");
        properties.description = "Shortcut to \"Orvane.exe\"";
        properties.targetPath = "\"C:\\App\\Orvane.exe\"";
        properties.workingDirectory = "C:\\App";
    }

    int32_t saveFailure(const std::string& path) {
        try {
            m->shortcuts().save(path, properties);
        } catch (const RuntimeError& error) {
            return error.number();
        }
        return 0;
    }

    ScopedMachine m;
    ShortcutProperties properties;
};

TEST_F(SimShortcutsTest, RecordIsReadableTextAtTheShortcutsPath) {
    m->shortcuts().save("C:\\Links\\Orvane 4.lnk", properties);
    EXPECT_EQ(m->files().readFile("C:\\Links\\Orvane 4.lnk"),
              "[Simulated Shortcut]\r\n"
              "Description=Shortcut to \"Orvane.exe\"\r\n"
              "TargetPath=C:\\App\\Orvane.exe\r\n"
              "Arguments=\r\n"
              "WorkingDirectory=C:\\App\r\n"
              "IconLocation=\r\n"
              "WindowStyle=1\r\n");
    EXPECT_EQ(m->shortcuts().saves(), 1);
}

TEST_F(SimShortcutsTest, RefusedSavesLeaveTheOldShortcutAsItWas) {
    const std::string link = "C:\\Links\\Orvane 4.lnk";
    m->shortcuts().save(link, properties);
    const std::string before = m->files().readFile(link);
    properties.targetPath = "C:\\Other Programs\\Other.exe";

    m->shortcuts().failNextSave(RuntimeError(err::kPermissionDenied));
    EXPECT_EQ(saveFailure(link), err::kPermissionDenied);
    m->files().setAttributes(link, kAttrReadOnly);
    EXPECT_EQ(saveFailure(link), err::kPermissionDenied);
    m->files().setAttributes(link, kAttrArchive);
    m->files().denyWrites("C:\\Links");
    EXPECT_EQ(saveFailure(link), err::kPermissionDenied);
    m->files().allowWrites("C:\\Links");
    m->files().setCapacity("C:", m->files().usedBytes("C:"));
    EXPECT_EQ(saveFailure(link), err::kDiskFull);
    EXPECT_EQ(saveFailure("C:\\Missing\\Orvane 4.lnk"), err::kPathNotFound);

    EXPECT_EQ(m->files().readFile(link), before);
    EXPECT_EQ(m->shortcuts().saves(), 1);
    m->files().setCapacity("C:", std::nullopt);
    EXPECT_EQ(saveFailure(link), 0);
    EXPECT_EQ(m->shortcuts().load(link).targetPath, "C:\\Other Programs\\Other.exe");
}

TEST_F(SimShortcutsTest, OnlyRecordsLoad) {
    m->files().writeFile("C:\\Links\\Bad.lnk", "[Simulated Shortcut]\r\nColour=blue\r\n");
    EXPECT_THROW((void)m->shortcuts().load("C:\\Links\\Bad.lnk"), RuntimeError);
    m->files().writeFile("C:\\Links\\Style.lnk", "[Simulated Shortcut]\r\nWindowStyle=x\r\n");
    EXPECT_THROW((void)m->shortcuts().load("C:\\Links\\Style.lnk"), RuntimeError);
    m->files().writeFile("C:\\Links\\Good.lnk", SimShortcuts::recordText(properties));
    EXPECT_EQ(m->shortcuts().load("C:\\Links\\Good.lnk").workingDirectory, "C:\\App");
}

}  // namespace
}  // namespace orv::platform::sim
