// Shortcut files as the program writes and reads them, held against both backends.
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "contract/backend.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/shortcuts.h"

namespace orv::contract {
namespace {

using platform::ShortcutProperties;

}  // namespace
}  // namespace orv::contract

namespace orv::platform {
// Readable failures.
void PrintTo(const ShortcutProperties& p, std::ostream* out) {
    *out << "{description \"" << p.description << "\", target \"" << p.targetPath
         << "\", arguments \"" << p.arguments << "\", working directory \"" << p.workingDirectory
         << "\", icon \"" << p.iconLocation << "\", window style " << p.windowStyle << "}";
}
}  // namespace orv::platform

namespace orv::contract {
namespace {

using platform::ShortcutProperties;

class ShortcutsContract : public testing::Test {
  protected:
    void SetUp() override {
        backend_ = makeBackend();
        root_ = backend_->scratchFolder();
        files().createFolder(at("App"));
        files().writeFile(at("App\\Client.exe"), "program");
        files().writeFile(at("App\\Guide.pdf"), "guide");
        files().createFolder(at("Links"));
    }

    std::string at(const std::string& name) const { return root_ + "\\" + name; }
    static platform::FileSystem& files() { return platform::files(); }
    static platform::Shortcuts& shortcuts() { return platform::shortcuts(); }

    static bool fails(const std::function<void()>& call) {
        try {
            call();
        } catch (const RuntimeError&) {
            return true;
        }
        return false;
    }

    ShortcutProperties plain(const std::string& target) const {
        ShortcutProperties properties;
        properties.description = "Shortcut to \"Client.exe\"";
        properties.targetPath = target;
        return properties;
    }

    std::unique_ptr<Backend> backend_;
    std::string root_;
};

TEST_F(ShortcutsContract, SavedPropertiesLoadBack) {
    struct Row {
        const char* what;
        std::string target;
        std::string arguments;
        std::string workingDirectory;
        std::string iconLocation;
        int32_t windowStyle;
    };
    const std::vector<Row> rows{
        {"program with every property", at("App\\Client.exe"), "/H \"a b\"", at("App"),
         at("App\\Client.exe") + ",0", 1},
        {"document, nothing optional", at("App\\Guide.pdf"), "", "", "", 1},
        {"folder", at("App"), "", "", "", 1},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const Row& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.what);
        ShortcutProperties written = plain(row.target);
        written.arguments = row.arguments;
        written.workingDirectory = row.workingDirectory;
        written.iconLocation = row.iconLocation;
        written.windowStyle = row.windowStyle;
        const std::string link = at("Links\\Row " + std::to_string(i) + ".lnk");
        shortcuts().save(link, written);
        EXPECT_EQ(shortcuts().load(link), written);
    }
}

// The shell link takes the quotes off a target path given in double quotes; arguments
// keep theirs.
TEST_F(ShortcutsContract, QuotedTargetIsStoredWithoutItsQuotes) {
    ShortcutProperties written = plain("\"" + at("App\\Client.exe") + "\"");
    written.arguments = "\"" + at("Links\\Quoted.lnk") + "\"";
    shortcuts().save(at("Links\\Quoted.lnk"), written);
    ShortcutProperties expected = written;
    expected.targetPath = at("App\\Client.exe");
    EXPECT_EQ(shortcuts().load(at("Links\\Quoted.lnk")), expected);
}

TEST_F(ShortcutsContract, ShortcutIsAFileThatTheFileSystemSees) {
    const std::string link = at("Links\\Client.lnk");
    shortcuts().save(link, plain(at("App\\Client.exe")));
    const auto entry = files().stat(link);
    ASSERT_TRUE(entry.has_value());
    EXPECT_FALSE(entry->isFolder());
    EXPECT_GT(entry->size, 0u);
    const auto found = files().find(at("Links\\*.lnk"));
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found.front().name, "Client.lnk");

    files().copyFile(link, at("Links\\Copy.lnk"), false);
    EXPECT_EQ(shortcuts().load(at("Links\\Copy.lnk")).targetPath, at("App\\Client.exe"));
    files().deleteFile(link, true);
    EXPECT_FALSE(files().stat(link).has_value());
}

TEST_F(ShortcutsContract, SaveReplacesAnExistingShortcut) {
    const std::string link = at("Links\\Client.lnk");
    ShortcutProperties first = plain(at("App\\Client.exe"));
    first.arguments = "/H";
    shortcuts().save(link, first);
    const ShortcutProperties second = plain(at("App\\Guide.pdf"));
    shortcuts().save(link, second);
    EXPECT_EQ(shortcuts().load(link), second);
    EXPECT_EQ(files().list(at("Links")).size(), 1u);
}

TEST_F(ShortcutsContract, SaveIntoAMissingFolderFailsAndWritesNothing) {
    const std::string link = at("No Such Folder\\Client.lnk");
    EXPECT_TRUE(fails([&] { shortcuts().save(link, plain(at("App\\Client.exe"))); }));
    EXPECT_FALSE(files().stat(at("No Such Folder")).has_value());
}

TEST_F(ShortcutsContract, OnlyShortcutFilesLoad) {
    files().writeFile(at("Links\\Notes.lnk"), "not a shortcut at all");
    EXPECT_TRUE(fails([&] { (void)shortcuts().load(at("Links\\Notes.lnk")); }));
    EXPECT_TRUE(fails([&] { (void)shortcuts().load(at("Links\\Missing.lnk")); }));
}

}  // namespace
}  // namespace orv::contract
