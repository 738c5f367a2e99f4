// The dialog-answering helper against the real message boxes and folder picker, and
// against a window of the test's own: it finds a window by its title, class or text,
// reads its text, presses a button by its standard identifier or by its caption, picks a
// folder in the picker, and lists the windows of a program, so that the scenarios can
// answer the program as a user would, in any language the machine is set to.
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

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
// window itself; then how long the test looks for a window that has not shown yet (a busy
// machine may be slow to show it), and gives a closed window to go. Together the bound of
// one window, well inside the test program's time limit in ctest.
constexpr DWORD kHelperSeconds = 15;
constexpr DWORD kMarginMs = 5000;
constexpr DWORD kCloseMs = 5000;
constexpr DWORD kShowMs = 15000;

std::string textOf(HWND window) {
    wchar_t text[256] = {};
    ::InternalGetWindowText(window, text, 256);
    return toUtf8(text);
}

std::string classOf(HWND window) {
    wchar_t name[256] = {};
    ::GetClassNameW(window, name, 256);
    return toUtf8(name);
}

// '"Answer Test" (#32770)'.
std::string named(HWND window) {
    return inQuotes(textOf(window)) + " (" + classOf(window) + ")";
}

// The visible top-level windows of the thread. Their texts are read without a message to
// them, which their thread may not answer.
std::vector<HWND> visibleWindowsOf(DWORD thread) {
    std::vector<HWND> found;
    ::EnumThreadWindows(
        thread,
        [](HWND window, LPARAM list) -> BOOL {
            if (::IsWindowVisible(window)) {
                reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

// Every visible top-level window, one a line, with its process.
std::string allVisibleWindows() {
    std::string lines;
    ::EnumWindows(
        [](HWND window, LPARAM text) -> BOOL {
            if (::IsWindowVisible(window)) {
                DWORD process = 0;
                ::GetWindowThreadProcessId(window, &process);
                *reinterpret_cast<std::string*>(text) +=
                    "  " + named(window) + ", process " + std::to_string(process) + "\n";
            }
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&lines));
    return lines.empty() ? "  (none)\n" : lines;
}

// Closes a dialog as a click on its Cancel button would, or on No or OK where it has none
// (a message box ends on any of its buttons); any other window as by its close box.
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

// The helper's command line: the helper beside this test, its arguments, its time limit
// and its log.
std::wstring helperCommandLine(std::string_view arguments, DWORD seconds, const std::string& log) {
    const std::string program = platform::system().programFolder() + "\\answer-dialog.exe";
    std::string commandLine = inQuotes(program);
    commandLine.append(" ").append(arguments);
    commandLine.append(" --timeout ").append(std::to_string(seconds));
    commandLine.append(" --log ").append(inQuotes(log));
    return toWide(commandLine);
}

// Starts the helper; null when it could not be started.
FileHandle startHelper(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW,
                          nullptr, nullptr, &startup, &started)) {
        return FileHandle();
    }
    ::CloseHandle(started.hThread);
    return FileHandle(started.hProcess);
}

std::string logOf(const std::string& log) {
    try {
        return platform::files().readFile(log);
    } catch (const RuntimeError& e) {
        return "(none: " + e.description() + ")";
    }
}

// The dialog-answering helper, started with its arguments while the test shows the window
// that it answers. The test never waits on a window that nobody answers: when the helper
// cannot start, gives up, still runs after its own limit and a margin, or pressed a button
// that did not close the window, the helper is ended, and each window that the test's
// thread shows is closed as by its Cancel button for as long as the call that shows it has
// not returned, so that the call returns and the test fails, with what the helper saw (its
// log). The watcher knows no title: the title may be in the machine's language, or be what
// the helper failed to find. Should no window show, or the call not return once it has been
// closed, the test program ends there, failed, rather than hold the display for the other
// test programs.
class Helper {
  public:
    Helper(contract::Backend& backend, std::string_view arguments,
           DWORD helperSeconds = kHelperSeconds)
        : bound_(helperSeconds * 1000 + kMarginMs),
          log_(backend.scratchFolder() + "\\answer-dialog.log"),
          testThread_(::GetCurrentThreadId()),
          returned_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)) {
        process_ = startHelper(helperCommandLine(arguments, helperSeconds, log_));
        if (!process_) {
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
        ADD_FAILURE() << outcome_ << ". The helper's log:\n" << logOf(log_);
        return false;
    }

  private:
    void finish() {
        ::SetEvent(returned_.get());
        if (watchdog_.joinable()) {
            watchdog_.join();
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
        // The helper did not answer: each window of the test's thread goes as soon as it
        // shows, until the call returns.
        std::vector<HWND> closed;
        const ULONGLONG started = ::GetTickCount64();
        ULONGLONG lastClosed = 0;
        while (!callReturned(50)) {
            for (HWND window : visibleWindowsOf(testThread_)) {
                if (std::find(closed.begin(), closed.end(), window) == closed.end()) {
                    outcome_ += "; the window " + named(window) + " has been closed by the test";
                    closeDialog(window);
                    closed.push_back(window);
                    lastClosed = ::GetTickCount64();
                }
            }
            const ULONGLONG now = ::GetTickCount64();
            if (closed.empty() && now - started >= kShowMs) {
                endTheProgram(outcome_ + ", and the test's thread showed no window within " +
                              std::to_string(kShowMs / 1000) + " s more");
            }
            if (!closed.empty() && now - lastClosed >= kCloseMs) {
                endTheProgram(outcome_ + ", and the call that showed it did not return within " +
                              std::to_string(kCloseMs / 1000) + " s");
            }
        }
    }

    [[noreturn]] void endTheProgram(const std::string& what) const {
        std::string windows;
        for (HWND window : visibleWindowsOf(testThread_)) {
            windows += "  " + named(window) + "\n";
        }
        const testing::TestInfo* test = testing::UnitTest::GetInstance()->current_test_info();
        std::printf(
            "[  FAILED  ] %s.%s: %s: the test program ends here.\nThe visible windows of the "
            "test's thread:\n%sAll visible top-level windows:\n%sThe helper's log:\n%s\n",
            test != nullptr ? test->test_suite_name() : "?", test != nullptr ? test->name() : "?",
            what.c_str(), windows.empty() ? "  (none)\n" : windows.c_str(),
            allVisibleWindows().c_str(), logOf(log_).c_str());
        std::fflush(stdout);
        std::_Exit(1);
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

    DWORD bound_;  // from the helper's start to its end, in milliseconds
    std::string log_;
    DWORD testThread_;
    FileHandle returned_;  // set once the call that showed the window has returned
    FileHandle process_;
    std::string outcome_;  // empty while the helper answered
    std::thread watchdog_;
};

// Runs the helper when it is to answer no window of the test: its exit code, or -1 when
// it could not be started or still ran after its limit and the margin (it is ended then).
int runHelper(std::string_view arguments, DWORD seconds, const std::string& log) {
    const FileHandle process = startHelper(helperCommandLine(arguments, seconds, log));
    if (!process) {
        return -1;
    }
    if (::WaitForSingleObject(process.get(), seconds * 1000 + kMarginMs) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 1);
        ::WaitForSingleObject(process.get(), kCloseMs);
        return -1;
    }
    DWORD code = 0;
    ::GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

// A small top-level window of the test's own, whose title and captions are the test's and
// so the same in every language: a "Stay" button, then a "&Go On" button. A click on either
// ends it.
class OwnWindow {
  public:
    static constexpr int kStay = 101;
    static constexpr int kGoOn = 102;
    static constexpr const wchar_t* kClass = L"OrvAnswerTestWindow";

    OwnWindow() : instance_(::GetModuleHandleW(nullptr)) {
        WNDCLASSEXW type{};
        type.cbSize = sizeof type;
        type.lpfnWndProc = procedure;
        type.hInstance = instance_;
        type.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
        type.lpszClassName = kClass;
        registered_ = ::RegisterClassExW(&type) != 0;
        window_ = ::CreateWindowExW(0, kClass, L"Own Caption Test",
                                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT,
                                    CW_USEDEFAULT, 300, 120, nullptr, nullptr, instance_, this);
        addButton(L"Stay", kStay, 20);
        addButton(L"&Go On", kGoOn, 160);
        ::ShowWindow(window_, SW_SHOWNORMAL);
    }
    ~OwnWindow() {
        if (window_ != nullptr && ::IsWindow(window_)) {
            ::DestroyWindow(window_);
        }
        if (registered_) {
            ::UnregisterClassW(kClass, instance_);
        }
    }
    OwnWindow(const OwnWindow&) = delete;
    OwnWindow& operator=(const OwnWindow&) = delete;

    bool shown() const { return window_ != nullptr && ::IsWindowVisible(window_); }

    // Runs the thread's messages until a button has been clicked or the window has been
    // closed: the id of the button, or 0.
    int clicked() {
        while (::IsWindow(window_)) {
            ::MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
            MSG message;
            while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
                ::TranslateMessage(&message);
                ::DispatchMessageW(&message);
            }
        }
        return clicked_;
    }

  private:
    void addButton(const wchar_t* caption, int id, int left) {
        ::CreateWindowExW(0, L"Button", caption, WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, left, 30,
                          100, 28, window_, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                          instance_, nullptr);
    }

    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) {
            ::SetWindowLongPtrW(window, GWLP_USERDATA,
                                reinterpret_cast<LONG_PTR>(
                                    reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams));
        }
        auto* self = reinterpret_cast<OwnWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
        if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED && self != nullptr) {
            self->clicked_ = LOWORD(wParam);
            ::DestroyWindow(window);
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }

    HINSTANCE instance_;
    bool registered_ = false;
    HWND window_ = nullptr;
    int clicked_ = 0;
};

// This test program's file name, without its folder.
std::string thisProgramName() {
    wchar_t path[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    const std::wstring full = path;
    return toUtf8(full.substr(full.find_last_of(L'\\') + 1));
}

struct AnswerRow {
    uint32_t buttons;
    const char* answer;
    int32_t expected;
};

// The box's buttons are pressed by their identifiers: their captions are in the machine's
// language.
TEST(AnswerDialog, PressesTheStandardAnswersOfAMessageBox) {
    auto backend = contract::makeBackend();
    const std::string texts = backend->scratchFolder() + "\\texts.txt";
    const AnswerRow rows[] = {
        {platform::mb::kYesNo, "No", platform::answer::kNo},
        {platform::mb::kYesNo, "Yes", platform::answer::kYes},
        {platform::mb::kOkCancel | platform::mb::kDefButton2, "OK", platform::answer::kOk},
        {platform::mb::kOkCancel, "Cancel", platform::answer::kCancel},
    };
    for (const AnswerRow& row : rows) {
        SCOPED_TRACE(row.answer);
        Helper helper(*backend, "--title \"Answer Test\" --class #32770 --text-to " +
                                    inQuotes(texts) + " --answer " + row.answer);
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

struct CaptionRow {
    const char* press;
    int expected;
};

// The program's own buttons are pressed by their captions, without the "&"; the first
// button with another caption is not taken for it.
TEST(AnswerDialog, PressesAButtonByItsCaption) {
    auto backend = contract::makeBackend();
    const CaptionRow rows[] = {
        {"Go On", OwnWindow::kGoOn},
        {"Stay", OwnWindow::kStay},
    };
    for (const CaptionRow& row : rows) {
        SCOPED_TRACE(row.press);
        OwnWindow window;
        ASSERT_TRUE(window.shown());
        Helper helper(*backend,
                      std::string("--title \"Own Caption Test\" --press ") + inQuotes(row.press));
        const int clicked = window.clicked();
        if (helper.answered()) {
            EXPECT_EQ(clicked, row.expected);
        }
    }
}

struct UnansweredRow {
    const char* arguments;
    const char* helperSaid;
};

// A helper that does not find the window gives up; the test closes the window itself, as
// by its Cancel button, and fails at once with what the helper saw. The test finds the
// window on its own thread, whatever its title: here, one that the helper was not told.
TEST(AnswerDialog, AWindowThatTheHelperDoesNotAnswerIsClosedAndFailsTheTest) {
    const UnansweredRow rows[] = {
        {"--title \"Answer Test\" --containing \"Words that the box lacks\" --press OK",
         "no window \"Answer Test\" containing \"Words that the box lacks\" within 2 s"},
        {"--title \"Another Title\" --answer OK", "no window \"Another Title\" within 2 s"},
    };
    for (const UnansweredRow& row : rows) {
        SCOPED_TRACE(row.arguments);
        auto backend = contract::makeBackend();
        Helper helper(*backend, row.arguments, 2);
        const ULONGLONG started = ::GetTickCount64();
        const int32_t answer =
            platform::dialogs().messageBox("First line.", "Answer Test", platform::mb::kOkCancel);
        testing::TestPartResultArray failures;
        bool answered = true;
        {
            const testing::ScopedFakeTestPartResultReporter intercept(
                testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &failures);
            answered = helper.answered();
        }
        EXPECT_FALSE(answered);
        ASSERT_EQ(failures.size(), 1);
        const std::string told = failures.GetTestPartResult(0).message();
        EXPECT_NE(told.find("the helper gave up (exit code 1); the window \"Answer Test\" "
                            "(#32770) has been closed by the test. The helper's log:"),
                  std::string::npos)
            << told;
        EXPECT_NE(told.find(row.helperSaid), std::string::npos) << told;
        EXPECT_EQ(answer, platform::answer::kCancel);
        EXPECT_LT(::GetTickCount64() - started, 2000 + kMarginMs);
    }
}

// The folder lies where the other test programs change nothing while the picker is open:
// the picker does not find a folder one of whose parents changed after it listed them. Its
// title is in the machine's language; its text is the program's.
TEST(AnswerDialog, PicksAFolderInTheFolderPicker) {
    auto backend = contract::makeBackend();
    const std::string folder = backend->quietScratchFolder() + "\\Moved Server";
    platform::files().createFolder(folder);
    Helper helper(*backend,
                  "--class #32770 --containing \"Choose the new folder\" --select-folder " +
                      inQuotes(folder) + " --answer OK");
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
    Helper helper(*backend,
                  "--class #32770 --containing \"Choose the new folder\" --answer Cancel");
    const bool picked =
        platform::dialogs()
            .browseForFolder("Choose the new folder...", platform::bif::kNewDialogStyle)
            .has_value();
    if (helper.answered()) {
        EXPECT_FALSE(picked);
    }
}

struct WindowsOfRow {
    std::string program;
    int expected;
    std::string said;
};

// What a program shows now, by its program file's name in any case: this test program its
// own window, the helper (a console program started without a console) none, and a program
// that does not run nothing.
TEST(AnswerDialog, ListsTheWindowsOfAProgram) {
    auto backend = contract::makeBackend();
    OwnWindow window;
    ASSERT_TRUE(window.shown());
    std::string upperCase = thisProgramName();
    std::transform(upperCase.begin(), upperCase.end(), upperCase.begin(),
                   [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    const WindowsOfRow rows[] = {
        {upperCase, 0,
         "\"Own Caption Test\" (OrvAnswerTestWindow, process " +
             std::to_string(::GetCurrentProcessId()) + ")"},
        {"answer-dialog.exe", 1, "no visible top-level window of \"answer-dialog.exe\""},
        {"No Such Program.exe", 1, "no process of \"No Such Program.exe\""},
    };
    int number = 0;
    for (const WindowsOfRow& row : rows) {
        SCOPED_TRACE(row.program);
        const std::string log =
            backend->scratchFolder() + "\\windows-of-" + std::to_string(++number) + ".log";
        EXPECT_EQ(runHelper("--windows-of " + inQuotes(row.program), 5, log), row.expected);
        const std::string said = logOf(log);
        EXPECT_NE(said.find(row.said), std::string::npos) << said;
    }
}

struct ArgumentsRow {
    const char* arguments;
    int expected;
};

// Wrong arguments end the helper at once (3); right ones look for the window, which does
// not show here (1).
TEST(AnswerDialog, TellsWrongArgumentsFromRightOnes) {
    auto backend = contract::makeBackend();
    const ArgumentsRow rows[] = {
        {"--class #32770 --answer OK", 3},
        {"--title \"No Such Window\" --answer Maybe", 3},
        {"--title \"No Such Window\" --press OK --answer OK", 3},
        {"--windows-of answer-dialog.exe --title \"No Such Window\"", 3},
        {"--title \"No Such Window\" --answer yes", 1},
        {"--containing \"No Such Text\" --answer RETRY", 1},
        {"--title \"No Such Window\" --class #32770 --press Go", 1},
    };
    const std::string log = backend->scratchFolder() + "\\arguments.log";
    for (const ArgumentsRow& row : rows) {
        SCOPED_TRACE(row.arguments);
        EXPECT_EQ(runHelper(row.arguments, 0, log), row.expected);
    }
}

}  // namespace
}  // namespace orv::e2e
