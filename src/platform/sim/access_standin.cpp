#include "platform/sim/access_standin.h"

#include <algorithm>
#include <functional>

#include "platform/constants.h"
#include "platform/error.h"
#include "platform/sim/clock.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/registry.h"
#include "platform/sim/shell.h"
#include "platform/sim/system.h"

namespace orv::platform::sim {

namespace {

// The command word on which the front end verifies a compacted copy.
constexpr std::string_view kVerifyCommand = "VerifyCompactDatabase";

std::string lowerCased(std::string_view text) {
    std::string result(text);
    for (char& c : result) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return result;
}

// The length of a path's root: "C:" or "\\server\share".
size_t rootLength(std::string_view path) {
    if (path.substr(0, 2) == "\\\\") {
        const size_t share = path.find('\\', 2);
        if (share == std::string_view::npos) {
            return path.size();
        }
        const size_t end = path.find('\\', share + 1);
        return end == std::string_view::npos ? path.size() : end;
    }
    const size_t first = path.find('\\');
    return first == std::string_view::npos ? path.size() : first;
}

// Creates every missing folder of the path, one level at a time.
void createFolders(FileSystem& files, std::string_view folder) {
    size_t end = rootLength(folder);
    while (end < folder.size()) {
        end = folder.find('\\', end + 1);
        if (end == std::string_view::npos) {
            end = folder.size();
        }
        const std::string_view level = folder.substr(0, end);
        if (!files.stat(level)) {
            files.createFolder(level);
        }
    }
}

std::string folderOf(std::string_view path) {
    const size_t separator = path.rfind('\\');
    return std::string(separator == std::string_view::npos ? std::string_view()
                                                           : path.substr(0, separator));
}

// The next word from position on, passing over blanks first.
std::string_view nextWord(std::string_view text, size_t& position) {
    position = std::min(text.find_first_not_of(' ', position), text.size());
    const size_t end = std::min(text.find(' ', position), text.size());
    const std::string_view word = text.substr(position, end - position);
    position = end;
    return word;
}

// The next quoted path from position on (position at its opening quote).
std::string_view nextQuoted(std::string_view text, size_t& position) {
    const size_t end = std::min(text.find('"', position + 1), text.size());
    const std::string_view path = text.substr(position + 1, end - position - 1);
    position = std::min(end + 1, text.size());
    return path;
}

struct Event {
    uint64_t due = 0;
    std::function<void()> action;
};

}  // namespace

struct AccessStandIn::State {
    explicit State(Machine& m) : machine(m) {}

    Machine& machine;
    std::string installFolder;
    std::string programFile;
    AccessBehaviour defaultBehaviour;
    std::deque<AccessBehaviour> script;
    std::vector<AccessRun> runs;
    std::vector<Event> pending;  // in the order they were scheduled

    uint64_t now() { return machine.clock().elapsedMilliseconds(); }

    AccessBehaviour nextBehaviour() {
        if (script.empty()) {
            return defaultBehaviour;
        }
        AccessBehaviour behaviour = script.front();
        script.pop_front();
        return behaviour;
    }

    // Runs now what is due now, and schedules the rest on the clock.
    void at(uint64_t due, std::function<void()> action) {
        if (due <= now()) {
            action();
            return;
        }
        pending.push_back(Event{due, std::move(action)});
    }

    void runDue(uint64_t elapsed) {
        for (;;) {
            auto next =
                std::min_element(pending.begin(), pending.end(),
                                 [](const Event& a, const Event& b) { return a.due < b.due; });
            if (next == pending.end() || next->due > elapsed) {
                return;
            }
            const auto action = std::move(next->action);
            pending.erase(next);
            action();
        }
    }

    // File work of the outside world: a failure (a folder removed meanwhile, say) leaves
    // things as they are rather than failing the program's own call that moved the clock.
    void quietly(const std::function<void()>& work) {
        try {
            work();
        } catch (const RuntimeError&) {
        }
    }

    void createLock(const std::string& database) {
        quietly([&] {
            const std::string name = machine.system().computerName().value_or("");
            machine.files().writeFile(lockFileFor(database), name);
        });
    }

    void close(const AccessRun& run, const AccessBehaviour& behaviour) {
        quietly([&] {
            if (run.compact && machine.files().stat(run.database)) {
                std::string content;
                if (!behaviour.compactsToEmpty) {
                    content = machine.files().readFile(run.database);
                    content += kCompactMarker;
                }
                machine.files().writeFile(run.database, content);
            }
        });
        quietly([&] {
            if (behaviour.verificationFails && run.command == kVerifyCommand) {
                machine.files().writeFile(folderOf(run.database) + "\\_tmp.log",
                                          "Verification failed: " + run.database + "\r\n");
            }
        });
        quietly([&] {
            const std::string lock = lockFileFor(run.database);
            if (behaviour.removesLock && machine.files().stat(lock)) {
                machine.files().deleteFile(lock, true);
            }
        });
    }

    std::intptr_t start(const ShellStart& shellStart) {
        AccessRun run = parseCommandLine(shellStart.parameters);
        run.showCommand = shellStart.showCommand;
        run.atMilliseconds = now();
        const AccessBehaviour behaviour = nextBehaviour();
        run.started = behaviour.shellResult > 32;
        run.databaseFound =
            run.started && !run.database.empty() && machine.files().stat(run.database).has_value();
        runs.push_back(run);
        if (run.databaseFound) {
            open(run, behaviour);
        }
        return behaviour.shellResult;
    }

    void open(const AccessRun& run, const AccessBehaviour& behaviour) {
        const uint64_t opened = now() + behaviour.lockAfterMilliseconds;
        const bool verification = run.command == kVerifyCommand;
        if (behaviour.createsLock && (behaviour.verificationCreatesLock || !verification)) {
            at(opened, [this, database = run.database] { createLock(database); });
        }
        if (behaviour.closesAfterMilliseconds) {
            at(opened + *behaviour.closesAfterMilliseconds,
               [this, run, behaviour] { close(run, behaviour); });
        }
    }
};

AccessStandIn::AccessStandIn(Machine& machine, std::string installFolder)
    : state_(std::make_shared<State>(machine)) {
    state_->installFolder = std::move(installFolder);
    std::string program = state_->installFolder;
    if (program.empty() || program.back() != '\\') {
        program += '\\';
    }
    program += "MSACCESS.EXE";
    state_->programFile = program;

    createFolders(machine.files(), folderOf(program));
    machine.files().writeFile(program, "MZ stand-in Microsoft Access");

    // The shell and the clock keep their callbacks for the machine's lifetime: they reach
    // the stand-in only while it lives.
    std::weak_ptr<State> weak = state_;
    machine.shell().registerProgram(program, [weak](const ShellStart& start) -> std::intptr_t {
        if (const auto state = weak.lock()) {
            return state->start(start);
        }
        return 2;  // the file is there but nothing answers: "file not found"
    });
    machine.clock().onAdvance([weak](uint64_t elapsed) {
        if (const auto state = weak.lock()) {
            state->runDue(elapsed);
        }
    });
}

AccessStandIn::AccessStandIn(Machine& machine, std::string installFolder, int32_t version,
                             bool wow6432Node)
    : AccessStandIn(machine, std::move(installFolder)) {
    registerInstallRoot(version, wow6432Node);
}

AccessStandIn::~AccessStandIn() = default;

void AccessStandIn::registerInstallRoot(int32_t version, bool wow6432Node) {
    std::string subKey = wow6432Node ? "Software\\Wow6432Node\\Microsoft\\Office\\"
                                     : "Software\\Microsoft\\Office\\";
    subKey += std::to_string(version) + ".0\\Access\\InstallRoot";
    Registry& registry = state_->machine.registry();
    RegKey key;
    if (registry.createKey(kHkeyLocalMachine, subKey, key::kAllAccess, key) != status::kSuccess) {
        throw RuntimeError(err::kUnexpected, "The InstallRoot key could not be created.");
    }
    const std::string& folder = state_->installFolder;
    std::vector<uint8_t> data(folder.begin(), folder.end());
    data.push_back(0);
    const int32_t written = registry.setValue(key, "Path", regtype::kSz, data);
    (void)registry.closeKey(key);
    if (written != status::kSuccess) {
        throw RuntimeError(err::kUnexpected, "The InstallRoot path could not be written.");
    }
}

const std::string& AccessStandIn::installFolder() const {
    return state_->installFolder;
}

const std::string& AccessStandIn::programFile() const {
    return state_->programFile;
}

void AccessStandIn::setDefaultBehaviour(AccessBehaviour behaviour) {
    state_->defaultBehaviour = behaviour;
}

void AccessStandIn::scriptNextStart(AccessBehaviour behaviour) {
    state_->script.push_back(behaviour);
}

const std::vector<AccessRun>& AccessStandIn::runs() const {
    return state_->runs;
}

std::string AccessStandIn::lockFileFor(std::string_view database) {
    const size_t nameStart =
        database.rfind('\\') == std::string_view::npos ? 0 : database.rfind('\\') + 1;
    const size_t dot = database.rfind('.');
    const bool hasExtension = dot != std::string_view::npos && dot >= nameStart;
    const std::string_view stem = hasExtension ? database.substr(0, dot) : database;
    const std::string extension = hasExtension ? lowerCased(database.substr(dot)) : std::string();
    std::string lock(stem);
    lock += extension == ".mdb" || extension == ".mde" ? ".ldb" : ".laccdb";
    return lock;
}

AccessRun AccessStandIn::parseCommandLine(std::string_view parameters) {
    AccessRun run;
    run.parameters = std::string(parameters);
    bool workgroupNext = false;
    size_t position = 0;
    while ((position = parameters.find_first_not_of(' ', position)) != std::string_view::npos) {
        if (parameters[position] == '"') {
            const std::string path(nextQuoted(parameters, position));
            (workgroupNext ? run.workgroup : run.database) = path;
            workgroupNext = false;
            continue;
        }
        const std::string word = lowerCased(nextWord(parameters, position));
        if (word == "/cmd") {
            const size_t rest =
                std::min(parameters.find_first_not_of(' ', position), parameters.size());
            run.command = std::string(parameters.substr(rest));
            break;
        }
        if (word == "/runtime") {
            run.runtime = true;
        } else if (word == "/compact") {
            run.compact = true;
        } else if (word == "/user") {
            run.user = std::string(nextWord(parameters, position));
        } else if (word == "/pwd") {
            run.password = std::string(nextWord(parameters, position));
        } else if (word == "/wrkgrp") {
            workgroupNext = true;
        } else if (run.database.empty()) {
            run.database = std::string(parameters.substr(position - word.size(), word.size()));
        }
    }
    return run;
}

}  // namespace orv::platform::sim
