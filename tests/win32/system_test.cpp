// The Windows system, clock, shell and shortcut backends against the real API.
#include <gtest/gtest.h>

#include <ostream>
#include <string>

#include "contract/backend.h"
#include "platform/clock.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/shell.h"
#include "platform/shortcuts.h"
#include "platform/system.h"
#include "platform/win32/system.h"

namespace orv::platform {

void PrintTo(const ShortcutProperties& p, std::ostream* os) {
    *os << "{description \"" << p.description << "\", target \"" << p.targetPath
        << "\", arguments \"" << p.arguments << "\", folder \"" << p.workingDirectory
        << "\", icon \"" << p.iconLocation << "\", style " << p.windowStyle << "}";
}

namespace {

class Win32SystemTest : public ::testing::Test {
  protected:
    std::unique_ptr<contract::Backend> backend_ = contract::makeBackend();
    std::string dir_ = backend_->scratchFolder();
};

bool isFolder(const std::string& path) {
    const auto entry = files().stat(path);
    return entry.has_value() && entry->isFolder();
}

TEST_F(Win32SystemTest, ProgramIdentity) {
    EXPECT_EQ(system().programBaseName(), "orv_win32_tests");
    const std::string folder = system().programFolder();
    EXPECT_TRUE(isFolder(folder)) << folder;
    EXPECT_TRUE(files().stat(folder + "\\orv_win32_tests.exe").has_value()) << folder;
    const auto name = system().computerName();
    ASSERT_TRUE(name.has_value());
    EXPECT_FALSE(name->empty());
}

TEST_F(Win32SystemTest, ScreenDensity) {
    const int32_t x = system().deviceCaps(0, caps::kLogPixelsX);
    EXPECT_GE(x, 72);
    EXPECT_LE(x, 480);
    EXPECT_EQ(system().deviceCaps(0, caps::kLogPixelsY), x);
}

TEST_F(Win32SystemTest, SleepPassesRealTime) {
    const DateTime before = clock().now();
    clock().sleep(120);
    const DateTime after = clock().now();
    const auto ms = [](const DateTime& t) {
        return ((int64_t{t.hour} * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond;
    };
    const int64_t elapsed = ms(after) - ms(before);
    if (before.day == after.day) {
        EXPECT_GE(elapsed, 100);
    }
    EXPECT_GE(before.year, 2020);
    EXPECT_GE(before.month, 1);
    EXPECT_LE(before.month, 12);
}

TEST_F(Win32SystemTest, LocaleHasSeparatorsAndAPattern) {
    const LocaleInfo locale = clock().locale();
    EXPECT_FALSE(locale.dateSeparator.empty());
    EXPECT_FALSE(locale.timeSeparator.empty());
    EXPECT_NE(locale.shortDatePattern.find('y'), std::string::npos) << locale.shortDatePattern;
}

TEST_F(Win32SystemTest, SpecialFoldersAreExistingFoldersWithoutTrailingSeparator) {
    for (const int32_t csidl : {csidl::kAppData, csidl::kDesktop, csidl::kPrograms}) {
        SCOPED_TRACE(csidl);
        const auto folder = shell().specialFolder(csidl);
        ASSERT_TRUE(folder.has_value());
        ASSERT_FALSE(folder->empty());
        EXPECT_NE(folder->back(), '\\');
        EXPECT_TRUE(isFolder(*folder)) << *folder;
    }
    EXPECT_FALSE(shell().specialFolder(0x7F).has_value());  // no such folder
}

TEST_F(Win32SystemTest, ShellReportsAMissingFile) {
    const std::intptr_t result =
        shell().execute("open", dir_ + "\\missing.exe", "", "", sw::kShowNormal);
    EXPECT_EQ(result, 2);
}

TEST_F(Win32SystemTest, ShortcutRoundTrip) {
    files().writeFile(dir_ + "\\Orvane.exe", "");
    ShortcutProperties saved;
    saved.description = "Shortcut to \"Orvane.exe\"";
    saved.targetPath = dir_ + "\\Orvane.exe";
    saved.arguments = "\"/C\" x";
    saved.workingDirectory = dir_;
    saved.iconLocation = dir_ + "\\Orvane.exe,0";
    saved.windowStyle = sw::kShowNormal;
    const std::string link = dir_ + "\\Orvane.lnk";
    shortcuts().save(link, saved);
    EXPECT_EQ(shortcuts().load(link), saved);

    // Saving again replaces every property.
    saved.description = "replaced";
    saved.arguments.clear();
    saved.iconLocation.clear();
    shortcuts().save(link, saved);
    EXPECT_EQ(shortcuts().load(link), saved);
}

TEST_F(Win32SystemTest, ShortcutKeepsAMaximisedWindowStyle) {
    ShortcutProperties saved;
    saved.targetPath = dir_ + "\\x.exe";
    saved.windowStyle = 3;  // maximised
    shortcuts().save(dir_ + "\\x.lnk", saved);
    const int32_t loaded = shortcuts().load(dir_ + "\\x.lnk").windowStyle;
    if (win32::runningUnderWine()) {
        EXPECT_EQ(loaded, sw::kShowNormal) << "differs under Wine: the style is not kept";
    } else {
        EXPECT_EQ(loaded, 3);
    }
}

TEST_F(Win32SystemTest, ShortcutFailures) {
    try {
        shortcuts().save(dir_ + "\\Missing\\x.lnk", ShortcutProperties{});
        ADD_FAILURE() << "saved into a missing folder";
    } catch (const RuntimeError& e) {
        EXPECT_GT(e.number(), 0);
    }
    files().writeFile(dir_ + "\\not a link.lnk", "plain text");
    EXPECT_THROW(shortcuts().load(dir_ + "\\not a link.lnk"), RuntimeError);
    EXPECT_THROW(shortcuts().load(dir_ + "\\missing.lnk"), RuntimeError);
}

}  // namespace
}  // namespace orv::platform
