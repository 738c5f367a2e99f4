// MSACCESS.EXE of the end-to-end tests: a stand-in for Microsoft Access, built only in
// the Windows build and never installed by the setup. It shows no window.
//
// Every start appends one line to "access-runs.log" beside the program:
//     <milliseconds since 1970 UTC> TAB <process id> TAB <show command> TAB <parameters>
// ended by CR LF (the show command from the start-up information, -1 when none was
// given; the parameters as the command line carries them after the program's name). Then, as
// Access does, it opens the database named by the first quoted path (the one after
// "/wrkgrp" is the workgroup file): it keeps the lock file beside it (the last extension
// replaced by ".laccdb", ".ldb" for ".mdb" and ".mde") while the database is open, and
// removes it when it closes. "/compact" appends kCompactMarker to the database, so that
// a test can tell a compacted file from its original (or, when told, leaves it empty);
// "/cmd VerifyCompactDatabase" leaves "_tmp.log" beside the database when the
// verification is told to fail.
//
// "access-standin.ini" beside the program, section [StandIn], tells it how to behave
// (missing keys take the defaults in brackets):
//     OpenMilliseconds=     how long the database stays open [1500]
//     LockAfterMilliseconds= how long after the start the lock appears [0]
//     CreatesLock=          0: keeps no lock file [1]
//     VerificationCreatesLock= 0: "VerifyCompactDatabase" keeps no lock file [1]
//     VerificationFails=    1: "VerifyCompactDatabase" leaves "_tmp.log" [0]
//     CompactsToEmpty=      1: "/compact" leaves the database empty (0 bytes) [0]
//     Crash=                1: ends abruptly while open, leaving the lock behind [0]
//     Hang=                 1: never closes the database [0]
//
// Exit codes: 0 closed normally, 1 no database named or the database is missing,
// 0xC0000005 the crash.
#include <algorithm>
#include <string>
#include <string_view>

#include "win_text.h"

namespace orv::e2e {
namespace {

constexpr std::string_view kCompactMarker = "\r\n[compacted by Microsoft Access]";
constexpr std::wstring_view kVerifyCommand = L"VerifyCompactDatabase";

struct Behaviour {
    DWORD openMilliseconds = 1500;
    DWORD lockAfterMilliseconds = 0;
    bool createsLock = true;
    bool verificationCreatesLock = true;
    bool verificationFails = false;
    bool compactsToEmpty = false;
    bool crash = false;
    bool hang = false;
};

struct CommandLine {
    std::wstring database;
    std::wstring workgroup;
    bool compact = false;
    std::wstring command;  // the rest of the line after "/cmd "
};

DWORD readNumber(const std::wstring& file, const wchar_t* key, DWORD fallback) {
    return ::GetPrivateProfileIntW(L"StandIn", key, static_cast<INT>(fallback), file.c_str());
}

Behaviour readBehaviour(const std::wstring& folder) {
    const std::wstring file = folder + L"\\access-standin.ini";
    Behaviour b;
    b.openMilliseconds = readNumber(file, L"OpenMilliseconds", b.openMilliseconds);
    b.lockAfterMilliseconds = readNumber(file, L"LockAfterMilliseconds", 0);
    b.createsLock = readNumber(file, L"CreatesLock", 1) != 0;
    b.verificationCreatesLock = readNumber(file, L"VerificationCreatesLock", 1) != 0;
    b.verificationFails = readNumber(file, L"VerificationFails", 0) != 0;
    b.compactsToEmpty = readNumber(file, L"CompactsToEmpty", 0) != 0;
    b.crash = readNumber(file, L"Crash", 0) != 0;
    b.hang = readNumber(file, L"Hang", 0) != 0;
    return b;
}

// The text after the program's own name on the command line, leading blanks passed over.
std::wstring_view parameterText(std::wstring_view line) {
    size_t i = 0;
    if (!line.empty() && line[0] == L'"') {
        const size_t close = line.find(L'"', 1);
        i = close == std::wstring_view::npos ? line.size() : close + 1;
    } else {
        while (i < line.size() && line[i] != L' ' && line[i] != L'\t') {
            ++i;
        }
    }
    while (i < line.size() && (line[i] == L' ' || line[i] == L'\t')) {
        ++i;
    }
    return line.substr(i);
}

std::wstring lowerCased(std::wstring_view text) {
    std::wstring result(text);
    for (wchar_t& c : result) {
        if (c >= L'A' && c <= L'Z') {
            c = static_cast<wchar_t>(c - L'A' + L'a');
        }
    }
    return result;
}

// Takes a command line apart as Access does: switches, quoted paths, the rest after "/cmd".
CommandLine parse(std::wstring_view text) {
    CommandLine line;
    bool workgroupNext = false;
    size_t i = 0;
    while ((i = text.find_first_not_of(L' ', i)) != std::wstring_view::npos) {
        if (text[i] == L'"') {
            const size_t close = std::min(text.find(L'"', i + 1), text.size());
            (workgroupNext ? line.workgroup : line.database) =
                std::wstring(text.substr(i + 1, close - i - 1));
            workgroupNext = false;
            i = std::min(close + 1, text.size());
            continue;
        }
        const size_t end = std::min(text.find(L' ', i), text.size());
        const std::wstring word = lowerCased(text.substr(i, end - i));
        i = end;
        if (word == L"/cmd") {
            const size_t rest = std::min(text.find_first_not_of(L' ', i), text.size());
            line.command = std::wstring(text.substr(rest));
            break;
        }
        if (word == L"/compact") {
            line.compact = true;
        } else if (word == L"/wrkgrp") {
            workgroupNext = true;
        } else if (word == L"/user" || word == L"/pwd") {
            i = std::min(text.find(L' ', text.find_first_not_of(L' ', i)), text.size());
        } else if (word != L"/runtime" && line.database.empty()) {
            line.database = text.substr(end - word.size(), word.size());
        }
    }
    return line;
}

std::wstring lockFileFor(const std::wstring& database) {
    const size_t nameStart =
        database.rfind(L'\\') == std::wstring::npos ? 0 : database.rfind(L'\\') + 1;
    const size_t dot = database.rfind(L'.');
    const bool hasExtension = dot != std::wstring::npos && dot >= nameStart;
    const std::wstring stem = hasExtension ? database.substr(0, dot) : database;
    const std::wstring extension = hasExtension ? lowerCased(database.substr(dot)) : L"";
    return stem + (extension == L".mdb" || extension == L".mde" ? L".ldb" : L".laccdb");
}

int showCommandOfStart() {
    STARTUPINFOW info{};
    info.cb = sizeof info;
    ::GetStartupInfoW(&info);
    return (info.dwFlags & STARTF_USESHOWWINDOW) != 0 ? info.wShowWindow : -1;
}

void record(const std::wstring& folder, std::wstring_view parameters) {
    const std::string line =
        std::to_string(unixMilliseconds()) + "\t" + std::to_string(::GetCurrentProcessId()) + "\t" +
        std::to_string(showCommandOfStart()) + "\t" + toUtf8(parameters) + "\r\n";
    appendToFile(folder + L"\\access-runs.log", line);
}

std::string computerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = {};
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    return ::GetComputerNameW(name, &size) ? toUtf8(std::wstring_view(name, size)) : "";
}

int run() {
    const std::wstring folder = folderOf(programPath());
    const std::wstring_view parameters = parameterText(::GetCommandLineW());
    record(folder, parameters);
    const Behaviour behaviour = readBehaviour(folder);
    const CommandLine line = parse(parameters);
    if (line.database.empty() || !fileExists(line.database)) {
        return 1;
    }

    const std::wstring lock = lockFileFor(line.database);
    const bool verification = line.command == kVerifyCommand;
    const bool keepsLock =
        behaviour.createsLock && (behaviour.verificationCreatesLock || !verification);
    ::Sleep(behaviour.lockAfterMilliseconds);
    if (keepsLock) {
        writeFile(lock, computerName());
    }
    if (behaviour.hang) {
        for (;;) {
            ::Sleep(INFINITE);
        }
    }
    ::Sleep(behaviour.openMilliseconds);
    if (behaviour.crash) {
        ::TerminateProcess(::GetCurrentProcess(), 0xC0000005);
    }

    if (line.compact && behaviour.compactsToEmpty) {
        writeFile(line.database, "");
    } else if (line.compact) {
        appendToFile(line.database, kCompactMarker);
    }
    if (behaviour.verificationFails && verification) {
        writeFile(folderOf(line.database) + L"\\_tmp.log",
                  "Verification failed: " + toUtf8(line.database) + "\r\n");
    }
    if (keepsLock) {
        ::DeleteFileW(lock.c_str());
    }
    return 0;
}

}  // namespace
}  // namespace orv::e2e

int main() {
    return orv::e2e::run();
}
