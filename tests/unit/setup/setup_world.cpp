#include "unit/setup/setup_world.h"

#include "launcher/run_state.h"
#include "launcher/validate_application.h"
#include "platform/constants.h"
#include "platform/sim/shell.h"

namespace orv::setup::testing {

namespace {

std::string join(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '\\';
    path += name;
    return path;
}

}  // namespace

SetupWorld::SetupWorld(int32_t launchMode) {
    install.layOutServer();
    setInstalledClients("PC7 PC8");
    install.runFromServerFolder();
    // The start procedure validates before it chooses the run mode.
    launcher::LaunchMode = launcher::mode::kNone;
    (void)launcher::ValidateApplication();
    launcher::LaunchMode = launchMode;
}

std::string SetupWorld::server(std::string_view name) {
    return join(install.serverFolder(), name);
}

std::string SetupWorld::client(std::string_view name) {
    return join(install.clientFolder(), name);
}

std::string SetupWorld::desktop(std::string_view name) {
    return join(m.machine().shell().specialFolder(platform::csidl::kDesktop).value_or(""), name);
}

std::string SetupWorld::programs(std::string_view name) {
    return join(m.machine().shell().specialFolder(platform::csidl::kPrograms).value_or(""), name);
}

void SetupWorld::setInstalledClients(std::optional<std::string> list) {
    install.setSetting(install.serverSettings(), "Server", "InstalledClients", std::move(list));
}

std::optional<std::string> SetupWorld::installedClients() {
    return install.setting(install.serverSettings(), "Server", "InstalledClients");
}

std::vector<std::string> SetupWorld::boxTitles() {
    std::vector<std::string> titles;
    for (const auto& box : m.machine().dialogs().boxes()) {
        titles.push_back(box.title);
    }
    return titles;
}

}  // namespace orv::setup::testing
