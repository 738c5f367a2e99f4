#include "platform/sim/shell.h"

namespace orv::platform::sim {

std::intptr_t SimShell::execute(std::string_view, std::string_view, std::string_view,
                                std::string_view, int32_t) {
    notBuilt("execute");
}

std::optional<std::string> SimShell::specialFolder(int32_t) {
    notBuilt("specialFolder");
}

void SimShell::registerProgram(std::string file, ProgramHandler handler) {
    programs_.emplace_back(std::move(file), std::move(handler));
}

void SimShell::failNextStart(std::intptr_t result) {
    nextResult_ = result;
}

void SimShell::setSpecialFolder(int32_t csidl, std::optional<std::string> path) {
    specialFolders_[csidl] = std::move(path);
}

}  // namespace orv::platform::sim
