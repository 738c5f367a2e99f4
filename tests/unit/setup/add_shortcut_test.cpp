#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/error.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/shortcuts.h"
#include "platform/sim/system.h"
#include "setup/add_shortcut.h"

namespace orv::setup {
namespace {

using platform::answer::kNo;
using platform::answer::kOk;
using platform::answer::kYes;

class Shortcut : public ::testing::Test {
  protected:
    static platform::ShortcutProperties linkTo(const std::string& target) {
        platform::ShortcutProperties properties;
        properties.targetPath = target;
        return properties;
    }

    void SetUp() override {
        m->system().setProgram("S:\\Apps\\Orvane", "Pendrel 4");
        m->files().createFolderTree("C:\\Links");
        m->files().createFolderTree("C:\\App\\Docs");
        m->files().writeFile("C:\\App\\Orvane.exe", "program");
        m->files().writeFile("C:\\App\\Journal", "a file named Journal");
    }

    bool add(const std::string& target, const std::string& arguments = "", bool replace = true,
             const std::string& link = kLink) {
        return AddShortcut(link, target, arguments, "", "", replace);
    }
    platform::ShortcutProperties saved(const std::string& link = kLink) {
        return m->shortcuts().load(link);
    }
    bool exists(const std::string& path) { return m->files().exists(path); }
    const std::vector<platform::sim::ShownBox>& boxes() { return m->dialogs().boxes(); }

    static constexpr const char* kLink = "C:\\Links\\Orvane 4.lnk";
    platform::sim::ScopedMachine m;
};

TEST_F(Shortcut, PropertiesAreWrittenOnlyWhenGiven) {
    ASSERT_TRUE(add("C:\\App\\Orvane.exe"));
    platform::ShortcutProperties expected;
    expected.description = "Shortcut to \"Orvane.exe\"";
    expected.targetPath = "C:\\App\\Orvane.exe";
    expected.windowStyle = 1;
    EXPECT_EQ(saved(), expected);

    ASSERT_TRUE(AddShortcut(kLink, "C:\\App\\Orvane.exe", "/H \"x\"", "C:\\App",
                            "C:\\App\\Orvane.exe,0", true));
    expected.arguments = "\"/H \"x\"\"";
    expected.workingDirectory = "C:\\App";
    expected.iconLocation = "C:\\App\\Orvane.exe,0";
    EXPECT_EQ(saved(), expected);
    EXPECT_TRUE(boxes().empty());
}

TEST_F(Shortcut, FolderTargetIsLinked) {
    ASSERT_TRUE(add("C:\\App\\Docs"));
    EXPECT_EQ(saved().description, "Shortcut to \"Docs\"");
}

TEST_F(Shortcut, TargetsEndingInNalAreRefusedBeforeAnythingElse) {
    for (const std::string target :
         {"C:\\App\\App.nal", "C:\\App\\APP.NAL", "C:\\App\\Journal", "nal"}) {
        SCOPED_TRACE(target);
        m->dialogs().expectBox("Orvane 4", kOk);
        EXPECT_FALSE(add(target));
        EXPECT_EQ(boxes().back().text,
                  "Orvane 4 is unable to create shortcuts for NAL file types.");
        EXPECT_EQ(boxes().back().style, 0x1030u);
    }
    EXPECT_FALSE(exists(kLink));
}

TEST_F(Shortcut, MissingTargetIsRefusedSilently) {
    EXPECT_FALSE(add("C:\\App\\Missing.exe"));
    EXPECT_FALSE(add("C:\\App\\Missing\\"));
    EXPECT_TRUE(boxes().empty());
    EXPECT_FALSE(exists(kLink));
}

TEST_F(Shortcut, ExistingShortcutIsReplacedOnlyWhenAllowedOrConfirmed) {
    m->files().writeFile(kLink, "old");
    m->dialogs().expectBox("Orvane 4", kNo);
    EXPECT_FALSE(add("C:\\App\\Orvane.exe", "", false));
    EXPECT_EQ(m->files().readFile(kLink), "old");
    EXPECT_EQ(boxes().back().text,
              "Do you want to replace the existing shortcut with the same name?");
    EXPECT_EQ(boxes().back().style, 0x1024u);

    m->dialogs().expectBox("Orvane 4", kYes);
    EXPECT_TRUE(add("C:\\App\\Orvane.exe", "", false));
    EXPECT_EQ(saved().targetPath, "C:\\App\\Orvane.exe");

    EXPECT_TRUE(add("C:\\App\\Docs", "", true));
    EXPECT_EQ(boxes().size(), 2u);
    EXPECT_EQ(saved().targetPath, "C:\\App\\Docs");
}

TEST_F(Shortcut, OnlyATargetNamedLikeAShortcutIsCopied) {
    m->shortcuts().save("C:\\App\\Existing.LNK", linkTo("C:\\App\\Orvane.exe"));
    ASSERT_TRUE(add("C:\\App\\Existing.LNK"));
    EXPECT_EQ(m->files().readFile(kLink), m->files().readFile("C:\\App\\Existing.LNK"));
    EXPECT_EQ(m->shortcuts().saves(), 1);

    // ".lnk" elsewhere in the path is no shortcut of its own.
    m->files().createFolderTree("C:\\Old.lnk.d");
    m->files().writeFile("C:\\Old.lnk.d\\Tool.exe", "tool");
    ASSERT_TRUE(add("C:\\Old.lnk.d\\Tool.exe"));
    EXPECT_EQ(saved().targetPath, "C:\\Old.lnk.d\\Tool.exe");
    EXPECT_EQ(m->shortcuts().saves(), 2);
}

TEST_F(Shortcut, ProgramThatWouldStartItselfThroughTheShortcutIsRefused) {
    m->files().writeFile("C:\\App\\Pendrel 4.exe", "setup");
    struct Row {
        const char* what;
        std::string link;
        std::string target;
        std::string arguments;
        bool refused;
    };
    const std::vector<Row> rows{
        {"own path among the arguments", kLink, "C:\\App\\Pendrel 4.exe",
         std::string("/H ") + kLink, true},
        {"another program", kLink, "C:\\App\\Orvane.exe", kLink, false},
        {"letter case differs", kLink, "C:\\App\\Pendrel 4.exe", "c:\\links\\orvane 4.lnk", false},
        // Paths are texts, not patterns: "[" is a character like any other.
        {"brackets in the path", "C:\\Links\\[Orvane] 4.lnk", "C:\\App\\Pendrel 4.exe",
         "C:\\Links\\[Orvane] 4.lnk", true},
        {"pattern that would match", "C:\\Links\\[Orvane] 4.lnk", "C:\\App\\Pendrel 4.exe",
         "C:\\Links\\O 4.lnk", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (row.refused) {
            m->dialogs().expectBox("Orvane 4", kOk);
        }
        const size_t before = boxes().size();
        EXPECT_EQ(add(row.target, row.arguments, true, row.link), !row.refused);
        EXPECT_EQ(boxes().size(), before + (row.refused ? 1 : 0));
    }
    EXPECT_EQ(boxes().front().text,
              "Unable to create the Orvane 4 shortcut as the shortcut's target program would "
              "point to itself.");
    EXPECT_EQ(boxes().back().text,
              "Unable to create the [Orvane] 4 shortcut as the shortcut's target program would "
              "point to itself.");
}

TEST_F(Shortcut, FailuresAreShownAsSetupErrorsAndWriteNothing) {
    m->shortcuts().failNextSave(RuntimeError(err::kPermissionDenied, "Access is denied."));
    m->dialogs().expectBox("Setup Error", kOk);
    EXPECT_FALSE(add("C:\\App\\Orvane.exe"));
    EXPECT_EQ(boxes().back().text, "Access is denied.");
    EXPECT_EQ(boxes().back().style, 0x1010u);
    EXPECT_FALSE(exists(kLink));

    m->dialogs().expectBox("Setup Error", kOk);
    EXPECT_FALSE(add("C:\\App\\Orvane.exe", "", true, "C:\\No Folder\\Orvane 4.lnk"));
    EXPECT_EQ(boxes().back().text, "Path not found");

    m->shortcuts().save("C:\\App\\Big.lnk", linkTo(std::string(3000, 'x')));
    m->files().setCapacity("C:", m->files().usedBytes("C:") + 100);
    m->dialogs().expectBox("Setup Error", kOk);
    EXPECT_FALSE(add("C:\\App\\Big.lnk"));
    EXPECT_EQ(boxes().back().text, "Disk full");
    EXPECT_FALSE(exists(kLink));
    EXPECT_FALSE(exists("C:\\Links\\~Orvane 4.lnk.tmp"));
}

}  // namespace
}  // namespace orv::setup
