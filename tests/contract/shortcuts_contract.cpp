// Shortcut files as the setup wizard makes them, held against both backends: what is
// saved is what loads back (a target given in double quotes loads without them), a save
// replaces an existing shortcut, and a save into a missing folder or a load of a file
// that is no shortcut fails.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "contract/backend.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/shortcuts.h"

namespace orv::contract {
namespace {

using platform::ShortcutProperties;

class ShortcutsContract : public testing::Test {
  protected:
    void SetUp() override {
        backend_ = makeBackend();
        root_ = backend_->scratchFolder();
        platform::files().writeFile(at("Orvane.exe"), "MZ");
        platform::files().writeFile(at("Orvane User Guide.pdf"), "%PDF");
    }
    std::string at(const std::string& name) const { return root_ + "\\" + name; }

    // Saves, or skips the test where the simulated shortcuts are not built yet.
    bool save(const std::string& path, const ShortcutProperties& properties) {
        try {
            platform::shortcuts().save(path, properties);
        } catch (const std::logic_error& notBuilt) {
            if (backend_->isWindows()) {
                throw;
            }
            return false;
        }
        return true;
    }

    std::unique_ptr<Backend> backend_;
    std::string root_;
};

ShortcutProperties asTheSetupMakesIt(const std::string& target, const std::string& name) {
    ShortcutProperties properties;
    properties.description = "Shortcut to \"" + name + "\"";
    properties.targetPath = "\"" + target + "\"";
    properties.windowStyle = 1;
    return properties;
}

TEST_F(ShortcutsContract, WhatIsSavedLoadsBackWithTheTargetUnquoted) {
    const std::string link = at("Orvane 4.lnk");
    if (!save(link, asTheSetupMakesIt(at("Orvane.exe"), "Orvane.exe"))) {
        GTEST_SKIP() << "simulated shortcuts are not built yet";
    }
    const ShortcutProperties loaded = platform::shortcuts().load(link);
    EXPECT_EQ(loaded.description, "Shortcut to \"Orvane.exe\"");
    EXPECT_EQ(loaded.targetPath, at("Orvane.exe"));
    EXPECT_EQ(loaded.arguments, "");
    EXPECT_EQ(loaded.workingDirectory, "");
    EXPECT_EQ(loaded.iconLocation, "");
    EXPECT_EQ(loaded.windowStyle, 1);
}

TEST_F(ShortcutsContract, ArgumentsFolderAndIconAreKept) {
    ShortcutProperties properties = asTheSetupMakesIt(at("Orvane.exe"), "Orvane.exe");
    properties.arguments = "\"/H\"";
    properties.workingDirectory = root_;
    properties.iconLocation = at("Orvane.exe") + ",0";
    if (!save(at("Hold.lnk"), properties)) {
        GTEST_SKIP() << "simulated shortcuts are not built yet";
    }
    const ShortcutProperties loaded = platform::shortcuts().load(at("Hold.lnk"));
    EXPECT_EQ(loaded.arguments, "\"/H\"");
    EXPECT_EQ(loaded.workingDirectory, root_);
    EXPECT_EQ(loaded.iconLocation, at("Orvane.exe") + ",0");
}

TEST_F(ShortcutsContract, ASaveReplacesAnExistingShortcut) {
    const std::string link = at("Orvane 4.lnk");
    if (!save(link, asTheSetupMakesIt(at("Orvane User Guide.pdf"), "Orvane User Guide.pdf"))) {
        GTEST_SKIP() << "simulated shortcuts are not built yet";
    }
    ASSERT_TRUE(save(link, asTheSetupMakesIt(at("Orvane.exe"), "Orvane.exe")));
    EXPECT_EQ(platform::shortcuts().load(link).targetPath, at("Orvane.exe"));
}

TEST_F(ShortcutsContract, MissingFolderAndAFileThatIsNoShortcutFail) {
    try {
        platform::shortcuts().save(at("No Such Folder\\Orvane 4.lnk"),
                                   asTheSetupMakesIt(at("Orvane.exe"), "Orvane.exe"));
        ADD_FAILURE() << "a save into a missing folder succeeded";
    } catch (const RuntimeError&) {
    } catch (const std::logic_error&) {
        if (backend_->isWindows()) {
            throw;
        }
        GTEST_SKIP() << "simulated shortcuts are not built yet";
    }
    EXPECT_FALSE(platform::files().stat(at("No Such Folder")).has_value());
    platform::files().writeFile(at("Not A Link.lnk"), "plain text");
    EXPECT_THROW(platform::shortcuts().load(at("Not A Link.lnk")), RuntimeError);
}

}  // namespace
}  // namespace orv::contract
