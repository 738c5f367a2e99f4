// The dialog-answering helper against the real message boxes and folder picker: it finds
// a box by its title, reads its text, presses a button by its caption, and picks a folder
// in the picker, so that the scenarios can answer the program as a user would.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "contract/backend.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/dialogs.h"
#include "platform/filesystem.h"
#include "platform/shell.h"
#include "platform/system.h"

namespace orv::e2e {
namespace {

std::string inQuotes(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// Starts the helper (beside this test) with its arguments; it runs while the test shows
// the box.
void startHelper(std::string_view arguments) {
    const std::string helper = platform::system().programFolder() + "\\answer-dialog.exe";
    ASSERT_GT(platform::shell().execute("Open", helper, arguments, "", platform::sw::kHide), 32);
}

struct AnswerRow {
    uint32_t buttons;
    const char* press;
    int32_t expected;
};

TEST(AnswerDialog, PressesTheButtonNamedByItsCaption) {
    auto backend = contract::makeBackend();
    const std::string texts = backend->scratchFolder() + "\\texts.txt";
    const AnswerRow rows[] = {
        {platform::mb::kYesNo, "No", platform::answer::kNo},
        {platform::mb::kYesNo, "Yes", platform::answer::kYes},
        {platform::mb::kOkCancel | platform::mb::kDefButton2, "OK", platform::answer::kOk},
        {platform::mb::kOkCancel, "Cancel", platform::answer::kCancel},
    };
    for (const AnswerRow& row : rows) {
        SCOPED_TRACE(row.press);
        startHelper("--title \"Answer Test\" --class #32770 --text-to " + inQuotes(texts) +
                    " --press " + inQuotes(row.press) + " --timeout 20");
        const int32_t answer = platform::dialogs().messageBox(
            "First line.\r\n\r\nSecond line.", "Answer Test",
            row.buttons | platform::mb::kIconExclamation | platform::mb::kSystemModal);
        EXPECT_EQ(answer, row.expected);
        const std::string written = platform::files().readFile(texts);
        EXPECT_EQ(written.substr(0, written.find('\n')), "Answer Test");
        EXPECT_NE(written.find("First line."), std::string::npos) << written;
        EXPECT_NE(written.find("Second line."), std::string::npos) << written;
    }
}

TEST(AnswerDialog, PicksAFolderInTheFolderPicker) {
    auto backend = contract::makeBackend();
    const std::string folder = backend->scratchFolder() + "\\Moved Server";
    platform::files().createFolder(folder);
    startHelper(
        "--title \"Browse for Folder\" --containing \"Choose the new folder\""
        " --select-folder " +
        inQuotes(folder) + " --press OK --timeout 20");
    const std::optional<std::string> picked = platform::dialogs().browseForFolder(
        "Choose the new folder...", platform::bif::kNewDialogStyle);
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, folder);
}

TEST(AnswerDialog, CancelledFolderPickerGivesNoValue) {
    auto backend = contract::makeBackend();
    startHelper("--title \"Browse for Folder\" --press Cancel --timeout 20");
    EXPECT_FALSE(platform::dialogs()
                     .browseForFolder("Choose the new folder...", platform::bif::kNewDialogStyle)
                     .has_value());
}

}  // namespace
}  // namespace orv::e2e
