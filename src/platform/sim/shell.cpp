#include "platform/sim/shell.h"

#include <algorithm>
#include <utility>

#include "platform/constants.h"
#include "platform/error.h"
#include "platform/sim/clock.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"

namespace orv::platform::sim {

namespace {

// The shell's failure codes for a missing file and a missing folder.
constexpr std::intptr_t kFileNotFound = 2;
constexpr std::intptr_t kPathNotFound = 3;

char foldLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool samePath(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return foldLower(x) == foldLower(y);
           });
}

// The file without one pair of surrounding double quotes.
std::string_view unquoted(std::string_view file) {
    if (file.size() >= 2 && file.front() == '"' && file.back() == '"') {
        return file.substr(1, file.size() - 2);
    }
    return file;
}

// The folder that holds the path's last part; a drive's root keeps its "\".
std::string parentFolder(std::string_view path) {
    const size_t last = path.rfind('\\');
    if (last == std::string_view::npos) {
        return {};
    }
    std::string folder(path.substr(0, last));
    if (folder.size() == 2 && folder[1] == ':') {
        folder += '\\';
    }
    return folder;
}

}  // namespace

SimShell::SimShell(Machine& machine) : machine_(machine) {
    for (auto& [csidl, path] : defaultSpecialFolders()) {
        specialFolders_[csidl] = path;
    }
}

std::vector<std::pair<int32_t, std::string>> SimShell::defaultSpecialFolders() {
    return {
        {csidl::kDesktop, "C:\\Users\\user\\Desktop"},
        {csidl::kPrograms,
         "C:\\Users\\user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
        {csidl::kAppData, "C:\\Users\\user\\AppData\\Roaming"},
    };
}

std::intptr_t SimShell::execute(std::string_view verb, std::string_view file,
                                std::string_view parameters, std::string_view directory,
                                int32_t showCommand) {
    const ShellStart start{
        std::string(verb),      std::string(file), std::string(parameters),
        std::string(directory), showCommand,       machine_.clock().elapsedMilliseconds()};
    starts_.push_back(start);
    if (nextResult_) {
        const std::intptr_t forced = *nextResult_;
        nextResult_.reset();
        return forced;
    }
    const std::string_view target = unquoted(file);
    if (!exists(target)) {
        const std::string folder = parentFolder(target);
        return !folder.empty() && !exists(folder) ? kPathNotFound : kFileNotFound;
    }
    for (const auto& [program, handler] : programs_) {
        if (samePath(program, target)) {
            return handler(start);
        }
    }
    return kStarted;
}

bool SimShell::exists(std::string_view path) {
    try {
        return machine_.files().stat(path).has_value();
    } catch (const RuntimeError&) {
        return false;  // an invalid name or a drive that is not ready: nothing there
    }
}

std::optional<std::string> SimShell::specialFolder(int32_t csidl) {
    auto it = specialFolders_.find(csidl);
    return it == specialFolders_.end() ? std::nullopt : it->second;
}

void SimShell::registerProgram(std::string file, ProgramHandler handler) {
    for (auto& [program, existing] : programs_) {
        if (samePath(program, file)) {
            existing = std::move(handler);
            return;
        }
    }
    programs_.emplace_back(std::move(file), std::move(handler));
}

void SimShell::failNextStart(std::intptr_t result) {
    nextResult_ = result;
}

void SimShell::setSpecialFolder(int32_t csidl, std::optional<std::string> path) {
    specialFolders_[csidl] = std::move(path);
}

}  // namespace orv::platform::sim
