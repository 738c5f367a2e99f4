// answer-dialog.exe: answers a window of the program as a user would, for the end-to-end
// tests. It waits for a visible top-level window that matches every one of --title,
// --class and --containing that is given, and then, in this order and each only when
// asked: waits for a button of a page, writes the window's texts to a file, asks the
// scenario runner for a screenshot, selects a folder in the folder picker, and presses a
// button (BM_CLICK), by its caption or by its standard identifier. The timeout bounds the
// whole run: every wait, and every message it sends to the window, ends by then.
//
//     answer-dialog.exe [--title TEXT] [--class NAME] [--containing TEXT] [--button CAPTION]
//                       [--button-disabled CAPTION] [--text-to FILE] [--shot FILE]
//                       [--select-folder PATH] [--press CAPTION | --answer ID]
//                       [--timeout SECONDS] [--log FILE]
//     answer-dialog.exe --windows-of PROGRAM [--timeout SECONDS] [--log FILE]
//
// At least one of --title and --containing is needed. The system translates its own words
// into the machine's language: the captions of a message box's buttons and the title of
// the folder picker. Such windows are found by their class and the program's own text in
// them, and their buttons pressed with --answer, by identifiers that stay the same in
// every language.
//
//   --title TEXT        only windows with exactly that title
//   --class NAME        only windows of that class ("#32770": message boxes and the folder
//                       picker)
//   --containing TEXT   only windows with a child control whose text contains TEXT
//   --button CAPTION    wait until a visible, enabled button with that caption is there
//   --button-disabled CAPTION  the same for a visible, disabled button (a working page)
//   --text-to FILE      the title and each child control's text, one per line (UTF-8)
//   --shot FILE         creates FILE and waits until the runner has removed it
//   --select-folder P   BFFM_SETSELECTION with P in the folder picker
//   --press CAPTION     the visible, enabled button whose caption, without "&", is CAPTION
//   --answer ID         the visible, enabled button whose dialog item id is the standard
//                       identifier ID: OK, Cancel, Abort, Retry, Ignore, Yes or No (IDOK,
//                       IDCANCEL, ...; in any case). Not together with --press
//   --windows-of PROGRAM  lists the visible top-level windows of every process whose
//                       program file has the name PROGRAM ("Orvane.exe", in any case), with
//                       their titles and classes, and ends: whether a program showed a
//                       window at all. Waits for none
//   --timeout SECONDS   the bound of the whole run [60]
//   --log FILE          appends a line for each step, what it looked for, found and did, with
//                       the milliseconds since the start; and the visible windows when it
//                       gives up (a program started through the shell has no console that
//                       anybody reads)
//
// Exit codes: 0 done, 1 no such window (or page) within the timeout, 2 the button or the
// folder could not be had within it, 3 wrong arguments. With --windows-of: 0 the program
// shows at least one window, 1 it shows none, or does not run.
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "win_text.h"

#include <commctrl.h>
#include <tlhelp32.h>

namespace orv::e2e {
namespace {

constexpr UINT kSetSelectionW = WM_USER + 103;  // BFFM_SETSELECTIONW

// The standard identifiers of --answer: the dialog item ids of a message box's buttons, and
// of the OK and Cancel buttons of the system's dialogs.
struct StandardAnswer {
    const wchar_t* name;
    int id;
};
constexpr StandardAnswer kStandardAnswers[] = {
    {L"OK", IDOK},         {L"Cancel", IDCANCEL}, {L"Abort", IDABORT}, {L"Retry", IDRETRY},
    {L"Ignore", IDIGNORE}, {L"Yes", IDYES},       {L"No", IDNO},
};

struct Options {
    std::wstring title;
    std::wstring className;
    std::wstring containing;
    std::wstring waitButton;
    std::wstring waitDisabledButton;
    std::wstring textTo;
    std::wstring shot;
    std::wstring selectFolder;
    std::wstring press;
    const StandardAnswer* answer = nullptr;
    std::wstring windowsOf;
    std::wstring log;
    DWORD timeoutMilliseconds = 60000;
};

// The run's bound, and what it tells of itself: to stderr and, when asked, to the log.
class Run {
  public:
    explicit Run(const Options& options)
        : log_(options.log),
          started_(::GetTickCount64()),
          deadline_(started_ + options.timeoutMilliseconds) {}

    // Milliseconds left before the run's end; 0 once it has come.
    DWORD left() const {
        const ULONGLONG now = ::GetTickCount64();
        return now < deadline_ ? static_cast<DWORD>(deadline_ - now) : 0;
    }

    // One line, after the milliseconds since the start. The log is opened for each line, and
    // standard error (which the C runtime may buffer when it is a file or a pipe) flushed,
    // so that what was written stays when the helper is ended from outside.
    void say(const std::string& line) const {
        const std::string text =
            std::to_string(::GetTickCount64() - started_) + " ms: " + line + "\n";
        std::fputs(text.c_str(), stderr);
        std::fflush(stderr);
        if (!log_.empty()) {
            appendToFile(log_, text);
        }
    }

  private:
    std::wstring log_;
    ULONGLONG started_;
    ULONGLONG deadline_;
};

std::string quoted(const std::wstring& text) {
    std::string result = "\"";
    result.append(toUtf8(text)).append("\"");
    return result;
}

std::wstring windowText(HWND window) {
    const int length = ::GetWindowTextLengthW(window);
    std::wstring text(static_cast<size_t>(length) + 1, L'\0');
    const int read = ::GetWindowTextW(window, text.data(), length + 1);
    text.resize(static_cast<size_t>(read > 0 ? read : 0));
    return text;
}

std::wstring classOf(HWND window) {
    wchar_t name[256] = {};
    const int length = ::GetClassNameW(window, name, 256);
    return std::wstring(name, static_cast<size_t>(length > 0 ? length : 0));
}

std::wstring withoutAmpersands(std::wstring text) {
    std::wstring result;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'&' && i + 1 < text.size()) {
            ++i;  // "&&" stands for one "&"
        }
        result += text[i];
    }
    return result;
}

std::vector<HWND> children(HWND window) {
    std::vector<HWND> found;
    ::EnumChildWindows(
        window,
        [](HWND child, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(child);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

std::vector<HWND> topLevelWindows() {
    std::vector<HWND> found;
    ::EnumWindows(
        [](HWND window, LPARAM list) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(list)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
}

bool hasChildContaining(HWND window, const std::wstring& text) {
    for (HWND child : children(window)) {
        if (windowText(child).find(text) != std::wstring::npos) {
            return true;
        }
    }
    return false;
}

bool matches(HWND window, const Options& options) {
    return ::IsWindowVisible(window) &&
           (options.title.empty() || windowText(window) == options.title) &&
           (options.className.empty() || classOf(window) == options.className) &&
           (options.containing.empty() || hasChildContaining(window, options.containing));
}

// A visible button with that caption (without "&"), enabled or disabled as asked.
HWND findButton(HWND window, const std::wstring& caption, bool enabled = true) {
    for (HWND child : children(window)) {
        if (::CompareStringOrdinal(classOf(child).c_str(), -1, L"Button", -1, TRUE) == CSTR_EQUAL &&
            ::IsWindowVisible(child) && (::IsWindowEnabled(child) != FALSE) == enabled &&
            withoutAmpersands(windowText(child)) == caption) {
            return child;
        }
    }
    return nullptr;
}

// The window's visible, enabled button with that dialog item id, or null.
HWND findStandardButton(HWND window, int id) {
    const HWND button = ::GetDlgItem(window, id);
    if (button != nullptr &&
        ::CompareStringOrdinal(classOf(button).c_str(), -1, L"Button", -1, TRUE) == CSTR_EQUAL &&
        ::IsWindowVisible(button) && ::IsWindowEnabled(button)) {
        return button;
    }
    return nullptr;
}

// What the window is looked for by, for the messages: 'window "Answer Test"', 'window of
// class #32770 containing "Choose the new folder"'.
std::string described(const Options& options) {
    std::string text = "window";
    if (!options.title.empty()) {
        text.append(" ").append(quoted(options.title));
    }
    if (!options.className.empty()) {
        text.append(" of class ").append(toUtf8(options.className));
    }
    if (!options.containing.empty()) {
        text.append(" containing ").append(quoted(options.containing));
    }
    return text;
}

// Polls until found() gives a window or the run's time is up.
template <typename Find>
HWND waitFor(const Run& run, Find found) {
    for (;;) {
        if (const HWND window = found()) {
            return window;
        }
        if (run.left() == 0) {
            return nullptr;
        }
        ::Sleep(100);
    }
}

std::string windowLine(HWND window, DWORD processId) {
    return "  " + quoted(windowText(window)) + " (" + toUtf8(classOf(window)) + ", process " +
           std::to_string(processId) + ")";
}

void listWindows(const Run& run) {
    run.say("visible top-level windows:");
    for (HWND window : topLevelWindows()) {
        if (::IsWindowVisible(window)) {
            DWORD processId = 0;
            ::GetWindowThreadProcessId(window, &processId);
            run.say(windowLine(window, processId));
        }
    }
}

// The ids of the processes whose program file has that name (without its folder), in any
// case.
std::vector<DWORD> processesOf(const Run& run, const std::wstring& program) {
    std::vector<DWORD> found;
    const HANDLE handle = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (handle == INVALID_HANDLE_VALUE) {
        run.say("the processes could not be listed: error " + std::to_string(::GetLastError()));
        return found;
    }
    const std::unique_ptr<void, decltype(&::CloseHandle)> snapshot(handle, &::CloseHandle);
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof entry;
    for (BOOL more = ::Process32FirstW(handle, &entry); more;
         more = ::Process32NextW(handle, &entry)) {
        const std::wstring path = entry.szExeFile;
        const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
        if (::CompareStringOrdinal(name.c_str(), -1, program.c_str(), -1, TRUE) == CSTR_EQUAL) {
            found.push_back(entry.th32ProcessID);
        }
    }
    return found;
}

// --windows-of: what the program shows now, without waiting. 0 when it shows a window.
int listWindowsOf(const Run& run, const std::wstring& program) {
    const std::vector<DWORD> processes = processesOf(run, program);
    if (processes.empty()) {
        run.say("no process of " + quoted(program));
        return 1;
    }
    std::string ids;
    for (const DWORD id : processes) {
        ids += (ids.empty() ? "" : ", ") + std::to_string(id);
    }
    std::vector<std::string> lines;
    for (HWND window : topLevelWindows()) {
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window, &processId);
        if (::IsWindowVisible(window)) {
            for (const DWORD id : processes) {
                if (id == processId) {
                    lines.push_back(windowLine(window, processId));
                }
            }
        }
    }
    if (lines.empty()) {
        run.say("no visible top-level window of " + quoted(program) + " (process " + ids + ")");
        return 1;
    }
    run.say("visible top-level windows of " + quoted(program) + " (process " + ids + "):");
    for (const std::string& line : lines) {
        run.say(line);
    }
    return 0;
}

// Sends a message that the window's own thread answers, waiting no longer than the run
// lasts: a window whose thread does not answer cannot hold the helper beyond its time.
bool sendWithin(const Run& run, HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                LRESULT& result) {
    DWORD_PTR answer = 0;
    const DWORD left = run.left();
    if (left == 0 || ::SendMessageTimeoutW(window, message, wParam, lParam,
                                           SMTO_NORMAL | SMTO_ABORTIFHUNG, left, &answer) == 0) {
        return false;
    }
    result = static_cast<LRESULT>(answer);
    return true;
}

void writeTexts(HWND window, const std::wstring& file) {
    std::string texts = toUtf8(windowText(window)) + "\n";
    for (HWND child : children(window)) {
        const std::wstring text = windowText(child);
        if (!text.empty()) {
            texts += toUtf8(text) + "\n";
        }
    }
    writeFile(file, texts);
}

// The runner takes the screenshot while the marker exists, then removes it.
void requestScreenshot(HWND window, const std::wstring& marker) {
    ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_ALLCHILDREN);
    writeFile(marker, toUtf8(windowText(window)));
    const ULONGLONG end = ::GetTickCount64() + 30000;
    while (fileExists(marker) && ::GetTickCount64() < end) {
        ::Sleep(100);
    }
}

// Memory in another process, for messages that carry pointers; freed at the end.
class RemoteMemory {
  public:
    RemoteMemory(HWND window, SIZE_T bytes) : bytes_(bytes) {
        DWORD processId = 0;
        ::GetWindowThreadProcessId(window, &processId);
        process_ = ::OpenProcess(PROCESS_VM_OPERATION | PROCESS_VM_READ | PROCESS_VM_WRITE, FALSE,
                                 processId);
        if (process_ != nullptr) {
            address_ = ::VirtualAllocEx(process_, nullptr, bytes, MEM_COMMIT, PAGE_READWRITE);
        }
    }
    ~RemoteMemory() {
        if (address_ != nullptr) {
            ::VirtualFreeEx(process_, address_, 0, MEM_RELEASE);
        }
        if (process_ != nullptr) {
            ::CloseHandle(process_);
        }
    }
    RemoteMemory(const RemoteMemory&) = delete;
    RemoteMemory& operator=(const RemoteMemory&) = delete;

    explicit operator bool() const { return address_ != nullptr; }
    char* at(SIZE_T offset) const { return static_cast<char*>(address_) + offset; }
    bool write(SIZE_T offset, const void* data, SIZE_T size) const {
        return offset + size <= bytes_ &&
               ::WriteProcessMemory(process_, at(offset), data, size, nullptr) != FALSE;
    }
    bool read(SIZE_T offset, void* data, SIZE_T size) const {
        return offset + size <= bytes_ &&
               ::ReadProcessMemory(process_, at(offset), data, size, nullptr) != FALSE;
    }

  private:
    HANDLE process_ = nullptr;
    void* address_ = nullptr;
    SIZE_T bytes_;
};

HWND treeOf(HWND picker) {
    for (HWND child : children(picker)) {
        if (classOf(child) == L"SysTreeView32") {
            return child;
        }
    }
    return nullptr;
}

// The text of the tree's selected item ("" when there is none, or no answer came).
std::wstring selectedItemText(const Run& run, HWND tree) {
    LRESULT selected = 0;
    if (!sendWithin(run, tree, TVM_GETNEXTITEM, TVGN_CARET, 0, selected) || selected == 0) {
        return {};
    }
    const auto item = reinterpret_cast<HTREEITEM>(selected);
    constexpr int kChars = 512;
    RemoteMemory memory(tree, sizeof(TVITEMW) + kChars * sizeof(wchar_t));
    if (!memory) {
        return {};
    }
    TVITEMW request{};
    request.mask = TVIF_TEXT;
    request.hItem = item;
    request.pszText = reinterpret_cast<wchar_t*>(memory.at(sizeof(TVITEMW)));
    request.cchTextMax = kChars;
    wchar_t text[kChars] = {};
    LRESULT got = 0;
    if (!memory.write(0, &request, sizeof request) ||
        !sendWithin(run, tree, TVM_GETITEMW, 0, reinterpret_cast<LPARAM>(memory.at(0)), got) ||
        got == 0 || !memory.read(sizeof(TVITEMW), text, sizeof text)) {
        return {};
    }
    text[kChars - 1] = L'\0';
    return text;
}

// BFFM_SETSELECTION with the path, put into the picker's own address space. The picker
// makes its first selection itself while it starts, which may come after ours: the
// selection is made until the tree shows the folder's name selected, within the run.
bool selectFolder(const Run& run, HWND picker, const std::wstring& folder) {
    const std::wstring name = folder.substr(folder.find_last_of(L'\\') + 1);
    const SIZE_T bytes = (folder.size() + 1) * sizeof(wchar_t);
    RemoteMemory memory(picker, bytes);
    if (!memory || !memory.write(0, folder.c_str(), bytes)) {
        run.say("the folder could not be put into the picker's memory: error " +
                std::to_string(::GetLastError()));
        return false;
    }
    const HWND tree = treeOf(picker);
    if (tree == nullptr) {
        run.say("the picker has no tree; its selection is not checked");
    }
    for (int attempt = 1; run.left() > 0; ++attempt) {
        LRESULT result = 0;
        const bool answered = sendWithin(run, picker, kSetSelectionW, TRUE,
                                         reinterpret_cast<LPARAM>(memory.at(0)), result);
        const DWORD error = answered ? 0 : ::GetLastError();
        ::Sleep(200);
        const std::wstring selected = tree != nullptr ? selectedItemText(run, tree) : name;
        run.say("selection " + std::to_string(attempt) + ": " +
                (answered ? std::string("the picker answered")
                          : "no answer (error " + std::to_string(error) + ")") +
                ", the tree shows " + quoted(selected) + " selected");
        if (selected == name) {
            return true;
        }
    }
    return false;
}

bool parse(int argc, wchar_t** argv, Options& options) {
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::wstring name = argv[i];
        const std::wstring value = argv[i + 1];
        if (name == L"--title") {
            options.title = value;
        } else if (name == L"--class") {
            options.className = value;
        } else if (name == L"--containing") {
            options.containing = value;
        } else if (name == L"--button") {
            options.waitButton = value;
        } else if (name == L"--button-disabled") {
            options.waitDisabledButton = value;
        } else if (name == L"--text-to") {
            options.textTo = value;
        } else if (name == L"--shot") {
            options.shot = value;
        } else if (name == L"--select-folder") {
            options.selectFolder = value;
        } else if (name == L"--press") {
            options.press = value;
        } else if (name == L"--answer") {
            options.answer = nullptr;
            for (const StandardAnswer& answer : kStandardAnswers) {
                if (::CompareStringOrdinal(value.c_str(), -1, answer.name, -1, TRUE) ==
                    CSTR_EQUAL) {
                    options.answer = &answer;
                }
            }
            if (options.answer == nullptr) {
                return false;
            }
        } else if (name == L"--windows-of") {
            options.windowsOf = value;
        } else if (name == L"--log") {
            options.log = value;
        } else if (name == L"--timeout") {
            options.timeoutMilliseconds =
                static_cast<DWORD>(std::wcstoul(value.c_str(), nullptr, 10)) * 1000;
        } else {
            return false;
        }
    }
    if (argc % 2 == 0) {
        return false;
    }
    if (!options.windowsOf.empty()) {
        return options.title.empty() && options.className.empty() && options.containing.empty() &&
               options.waitButton.empty() && options.waitDisabledButton.empty() &&
               options.textTo.empty() && options.shot.empty() && options.selectFolder.empty() &&
               options.press.empty() && options.answer == nullptr;
    }
    if (!options.press.empty() && options.answer != nullptr) {
        return false;
    }
    return !options.title.empty() || !options.containing.empty();
}

// The button that --press or --answer names, for the messages: 'button "Finish"', 'Yes
// button (id 6)'.
std::string buttonNamed(const Options& options) {
    if (options.answer != nullptr) {
        return toUtf8(options.answer->name) + " button (id " + std::to_string(options.answer->id) +
               ")";
    }
    return "button " + quoted(options.press);
}

int run(int argc, wchar_t** argv) {
    Options options;
    if (!parse(argc, argv, options)) {
        std::fputs(
            "usage: answer-dialog.exe [--title TEXT] [--containing TEXT] [options], at least one "
            "of the two; or answer-dialog.exe --windows-of PROGRAM (see the source)\n",
            stderr);
        return 3;
    }
    const Run run(options);
    if (!options.windowsOf.empty()) {
        return listWindowsOf(run, options.windowsOf);
    }
    run.say("looking for the " + described(options) + " for " +
            std::to_string(options.timeoutMilliseconds / 1000) + " s");
    const HWND window = waitFor(run, [&]() -> HWND {
        for (HWND candidate : topLevelWindows()) {
            if (matches(candidate, options) &&
                (options.waitButton.empty() || findButton(candidate, options.waitButton)) &&
                (options.waitDisabledButton.empty() ||
                 findButton(candidate, options.waitDisabledButton, false))) {
                return candidate;
            }
        }
        return nullptr;
    });
    if (window == nullptr) {
        run.say("answer-dialog: no " + described(options) + " within " +
                std::to_string(options.timeoutMilliseconds / 1000) + " s");
        listWindows(run);
        return 1;
    }
    DWORD processId = 0;
    ::GetWindowThreadProcessId(window, &processId);
    run.say("found " + quoted(windowText(window)) + " (" + toUtf8(classOf(window)) +
            "), in process " + std::to_string(processId));
    if (!options.textTo.empty()) {
        writeTexts(window, options.textTo);
    }
    if (!options.shot.empty()) {
        requestScreenshot(window, options.shot);
        run.say("screenshot taken");
    }
    if (!options.selectFolder.empty() && !selectFolder(run, window, options.selectFolder)) {
        run.say("answer-dialog: the folder " + quoted(options.selectFolder) +
                " could not be selected");
        return 2;
    }
    if (!options.press.empty() || options.answer != nullptr) {
        const HWND button = waitFor(run, [&] {
            return options.answer != nullptr ? findStandardButton(window, options.answer->id)
                                             : findButton(window, options.press);
        });
        if (button == nullptr) {
            run.say("answer-dialog: no visible, enabled " + buttonNamed(options) + " in the " +
                    described(options));
            return 2;
        }
        const std::wstring caption = windowText(button);  // before the window may go
        // Returns at once: the click runs in the program's own thread, which may work on
        // (an install, say) long after this program has ended.
        ::SendNotifyMessageW(button, BM_CLICK, 0, 0);
        run.say("pressed the " + buttonNamed(options) + ", captioned " + quoted(caption));
    }
    return 0;
}

}  // namespace
}  // namespace orv::e2e

int wmain(int argc, wchar_t** argv) {
    return orv::e2e::run(argc, argv);
}
