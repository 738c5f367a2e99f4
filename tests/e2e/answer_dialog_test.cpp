// The dialog-answering helper against the real message boxes and folder picker: it finds
// a box by its title, reads its text, presses a button by its caption, and picks a folder
// in the picker, so that the scenarios can answer the program as a user would.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "contract/backend.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/system.h"
#include "platform/win32/win32_support.h"

namespace orv::e2e {
namespace {

using platform::win32::FileHandle;
using platform::win32::toUtf8;
using platform::win32::toWide;

std::string inQuotes(std::string_view text) {
    std::string quoted = "\"";
    quoted += text;
    quoted += '"';
    return quoted;
}

// The helper's own time limit, and how much longer the test gives it before it closes the
// window itself; with the time a closed window may take to go, the bound of one window,
// well inside the test program's time limit in ctest.
constexpr DWORD kHelperSeconds = 15;
constexpr DWORD kMarginMs = 5000;
constexpr DWORD kCloseMs = 5000;

// The top-level window of the thread with the title, or null. The title is read without a
// message to the window, which its thread may not answer.
HWND windowOfThread(DWORD thread, const std::wstring& title) {
    struct Search {
        const std::wstring& title;
        HWND found = nullptr;
    } search{title};
    ::EnumThreadWindows(
        thread,
        [](HWND window, LPARAM parameter) -> BOOL {
            auto& s = *reinterpret_cast<Search*>(parameter);
            wchar_t text[256] = {};
            ::InternalGetWindowText(window, text, 256);
            if (s.title == text) {
                s.found = window;
                return FALSE;
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&search));
    return search.found;
}

// Closes a dialog as a click on its Cancel button would, or on No or OK where it has none
// (a message box ends on any of its buttons).
void closeDialog(HWND window) {
    for (const int id : {IDCANCEL, IDNO, IDOK}) {
        if (const HWND button = ::GetDlgItem(window, id)) {
            ::PostMessageW(window, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                           reinterpret_cast<LPARAM>(button));
            return;
        }
    }
    ::PostMessageW(window, WM_CLOSE, 0, 0);
}

// The dialog-answering helper (beside this test), started with its arguments while the
// test shows the window `title` that it answers. The test never waits on a window that
// nobody answers: when the helper cannot start, gives up, still runs after its own limit
// and a margin, or pressed a button that did not close the window, the helper is ended and
// the window closed as by its Cancel button, so that the call that shows it returns and
// the test fails, with what the helper saw (its log). Should the window not close even so,
// the test program ends there, failed, rather than hold the display for the other test
// programs.
class Helper {
  public:
    Helper(contract::Backend& backend, std::string_view title, std::string_view arguments,
           DWORD helperSeconds = kHelperSeconds)
        : title_(toWide(title)),
          bound_(helperSeconds * 1000 + kMarginMs),
          log_(backend.scratchFolder() + "\\answer-dialog.log"),
          testThread_(::GetCurrentThreadId()),
          returned_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        const std::string program = platform::system().programFolder() + "\\answer-dialog.exe";
        std::string commandLine = inQuotes(program);
        commandLine.append(" --title ").append(inQuotes(title)).append(" ").append(arguments);
        commandLine.append(" --timeout ").append(std::to_string(helperSeconds));
        commandLine.append(" --log ").append(inQuotes(log_));
        std::wstring wide = toWide(commandLine);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION started{};
        if (::CreateProcessW(nullptr, wide.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                             nullptr, nullptr, &startup, &started)) {
            ::CloseHandle(started.hThread);
            process_.reset(started.hProcess);
        } else {
            outcome_ =
                "the helper could not be started (error " + std::to_string(::GetLastError()) + ")";
        }
        watchdog_ = std::thread([this] { watch(); });
    }
    ~Helper() { finish(); }
    Helper(const Helper&) = delete;
    Helper& operator=(const Helper&) = delete;

    // Called once the call that showed the window has returned: whether the helper answered
    // it. When it did not, the test fails here, naming what the helper saw.
    bool answered() {
        finish();
        if (outcome_.empty()) {
            return true;
        }
        ADD_FAILURE() << outcome_ << ". The helper's log:\n" << helperLog();
        return false;
    }

  private:
    void finish() {
        ::SetEvent(returned_.get());
        if (watchdog_.joinable()) {
            watchdog_.join();
        }
    }

    std::string helperLog() const {
        try {
            return platform::files().readFile(log_);
        } catch (const RuntimeError& e) {
            return "(none: " + e.description() + ")";
        }
    }

    bool callReturned(DWORD milliseconds) const {
        return ::WaitForSingleObject(returned_.get(), milliseconds) == WAIT_OBJECT_0;
    }

    // Runs beside the test while the window shows.
    void watch() {
        if (process_) {
            watchHelper();
        }
        if (outcome_.empty()) {
            return;
        }
        // The helper did not answer: the window goes, as soon as it shows.
        HWND window = nullptr;
        for (DWORD waited = 0; !callReturned(0) && waited < kCloseMs; waited += 50) {
            if ((window = windowOfThread(testThread_, title_)) != nullptr) {
                break;
            }
            ::Sleep(50);
        }
        if (window == nullptr) {
            return;  // not shown, or gone by now
        }
        outcome_ += "; the window \"" + toUtf8(title_) + "\" has been closed by the test";
        closeDialog(window);
        if (!callReturned(kCloseMs)) {
            std::printf(
                "[  FAILED  ] %s, and did not go within %lu s: the test program ends "
                "here. The helper's log:\n%s\n",
                outcome_.c_str(), kCloseMs / 1000, helperLog().c_str());
            std::fflush(stdout);
            std::_Exit(1);
        }
    }

    // Sets the outcome when the helper did not answer; ends it when it still runs.
    void watchHelper() {
        const HANDLE both[] = {process_.get(), returned_.get()};
        DWORD which = ::WaitForMultipleObjects(2, both, FALSE, bound_);
        if (which == WAIT_OBJECT_0 + 1) {
            // The window went first: the helper ends by itself after its click.
            which = ::WaitForSingleObject(process_.get(), bound_);
        }
        if (which == WAIT_TIMEOUT) {
            ::TerminateProcess(process_.get(), 1);
            ::WaitForSingleObject(process_.get(), kCloseMs);
            outcome_ = "the helper still ran " + std::to_string(bound_ / 1000) +
                       " s after its start, and has been ended";
            return;
        }
        DWORD code = 0;
        ::GetExitCodeProcess(process_.get(), &code);
        if (code != 0) {
            outcome_ = "the helper gave up (exit code " + std::to_string(code) + ")";
        } else if (!callReturned(kCloseMs)) {
            outcome_ = "the helper pressed its button, but the window stayed";
        }
    }

    std::wstring title_;
    DWORD bound_;  // from the helper's start to its end, in milliseconds
    std::string log_;
    DWORD testThread_;
    FileHandle returned_;  // set once the call that showed the window has returned
    FileHandle process_;
    std::string outcome_;  // empty while the helper answered
    std::thread watchdog_;
};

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
        Helper helper(
            *backend, "Answer Test",
            "--class #32770 --text-to " + inQuotes(texts) + " --press " + inQuotes(row.press));
        const int32_t answer = platform::dialogs().messageBox(
            "First line.\r\n\r\nSecond line.", "Answer Test",
            row.buttons | platform::mb::kIconExclamation | platform::mb::kSystemModal);
        if (!helper.answered()) {
            continue;
        }
        EXPECT_EQ(answer, row.expected);
        const std::string written = platform::files().readFile(texts);
        EXPECT_EQ(written.substr(0, written.find('\n')), "Answer Test");
        EXPECT_NE(written.find("First line."), std::string::npos) << written;
        EXPECT_NE(written.find("Second line."), std::string::npos) << written;
    }
}

// A helper that does not find the window gives up; the test closes the window itself, as
// by its Cancel button, and fails at once with what the helper saw.
TEST(AnswerDialog, AWindowThatTheHelperDoesNotAnswerIsClosedAndFailsTheTest) {
    auto backend = contract::makeBackend();
    Helper helper(*backend, "Answer Test", "--containing \"Words that the box lacks\" --press OK",
                  2);
    const ULONGLONG started = ::GetTickCount64();
    const int32_t answer =
        platform::dialogs().messageBox("First line.", "Answer Test", platform::mb::kOkCancel);
    testing::TestPartResultArray failures;
    bool answered = true;
    {
        const testing::ScopedFakeTestPartResultReporter intercept(
            testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &failures);
        answered = helper.answered();
    }
    EXPECT_FALSE(answered);
    ASSERT_EQ(failures.size(), 1);
    const std::string told = failures.GetTestPartResult(0).message();
    EXPECT_NE(told.find("the helper gave up (exit code 1); the window \"Answer Test\" has been "
                        "closed by the test. The helper's log:"),
              std::string::npos)
        << told;
    EXPECT_NE(told.find("no window \"Answer Test\" within 2 s"), std::string::npos) << told;
    EXPECT_EQ(answer, platform::answer::kCancel);
    EXPECT_LT(::GetTickCount64() - started, 2000 + kMarginMs);
}

// The folder lies where the other test programs change nothing while the picker is open:
// the picker does not find a folder one of whose parents changed after it listed them.
TEST(AnswerDialog, PicksAFolderInTheFolderPicker) {
    auto backend = contract::makeBackend();
    const std::string folder = backend->quietScratchFolder() + "\\Moved Server";
    platform::files().createFolder(folder);
    Helper helper(*backend, "Browse for Folder",
                  "--containing \"Choose the new folder\" --select-folder " + inQuotes(folder) +
                      " --press OK");
    const std::optional<std::string> picked = platform::dialogs().browseForFolder(
        "Choose the new folder...", platform::bif::kNewDialogStyle);
    if (!helper.answered()) {
        return;
    }
    ASSERT_TRUE(picked.has_value());
    EXPECT_EQ(*picked, folder);
}

TEST(AnswerDialog, CancelledFolderPickerGivesNoValue) {
    auto backend = contract::makeBackend();
    Helper helper(*backend, "Browse for Folder", "--press Cancel");
    const bool picked =
        platform::dialogs()
            .browseForFolder("Choose the new folder...", platform::bif::kNewDialogStyle)
            .has_value();
    if (helper.answered()) {
        EXPECT_FALSE(picked);
    }
}

}  // namespace
}  // namespace orv::e2e
