#include "support/install_fixture.h"

#include "launcher/run_state.h"
#include "platform/constants.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/profile.h"
#include "platform/sim/shell.h"
#include "platform/sim/system.h"

namespace orv::testsupport {

namespace {

std::string join(std::string_view folder, std::string_view name) {
    std::string path(folder);
    path += '\\';
    path += name;
    return path;
}

std::string parentOf(std::string_view path) {
    const size_t separator = path.rfind('\\');
    return std::string(path.substr(0, separator == std::string_view::npos ? 0 : separator));
}

}  // namespace

InstallFixture::InstallFixture(platform::sim::Machine& machine) : machine_(machine) {
    launcher::resetRunState();
    machine_.files().addVolume("S:");
}

std::string InstallFixture::appDataFolder() const {
    return machine_.shell().specialFolder(platform::csidl::kAppData).value_or("");
}

std::string InstallFixture::clientFolder() const {
    return join(appDataFolder(), "Orvane");
}

std::string InstallFixture::serverSettings() const {
    return join(serverFolder_, "Settings.ini");
}

std::string InstallFixture::clientSettings() const {
    return join(clientFolder(), "Settings.ini");
}

std::string InstallFixture::settingsText(const std::optional<std::string>& serverPath,
                                         std::string_view installedClients, bool offline) const {
    std::string text = "[Client]\r\n";
    if (serverPath) {
        text += "ServerPath=" + *serverPath + "\r\n";
    }
    if (offline) {
        text += "Offline=YES\r\n";
    }
    text += "FEApplication=" + files_.feApplication + "\r\n";
    text += "UserGuide=" + files_.userGuide + "\r\n";
    text += "FEDatabase=" + files_.feDatabase + "\r\n";
    text += "BEDatabase=" + files_.beDatabase + "\r\n";
    text += "[Identification]\r\n";
    text += "Product=" + files_.product + "\r\n";
    text += "Organisation=" + files_.organisation + "\r\n";
    text += "[Server]\r\n";
    text += "InstalledClients=" + std::string(installedClients) + "\r\n";
    return text;
}

void InstallFixture::layOutServer() {
    const std::string computer = machine_.system().computerName().value_or("");
    writeFile(serverSettings(), settingsText(serverFolder_, computer, false));
    writeFile(join(serverFolder_, files_.feDatabase), "server front end");
    writeFile(join(serverFolder_, files_.beDatabase), "back end");
    writeFile(join(serverFolder_, files_.userGuide), "user guide");
    writeFile(join(serverFolder_, "Pendrel 4.exe"), "setup program");
}

void InstallFixture::layOutClient() {
    const std::string computer = machine_.system().computerName().value_or("");
    writeFile(clientSettings(), settingsText(serverFolder_, computer, false));
    writeFile(join(clientFolder(), files_.feApplication), "launcher");
    writeFile(join(clientFolder(), files_.userGuide), "user guide");
    writeFile(join(clientFolder(), files_.feDatabase), "local front end");
}

void InstallFixture::layOutOfflineClient() {
    writeFile(clientSettings(), settingsText(clientFolder(), "", true));
    writeFile(join(clientFolder(), files_.feApplication), "launcher");
    writeFile(join(clientFolder(), files_.userGuide), "user guide");
    writeFile(join(clientFolder(), files_.feDatabase), "local front end");
    writeFile(join(join(clientFolder(), "Offline"), files_.beDatabase), "offline back end");
}

void InstallFixture::runFromClientFolder() {
    machine_.system().setProgram(clientFolder(), "Orvane");
}

void InstallFixture::runFromServerFolder(std::string baseName) {
    machine_.system().setProgram(serverFolder_, std::move(baseName));
}

std::optional<std::string> InstallFixture::setting(std::string_view file, std::string_view section,
                                                   std::string_view key) const {
    return machine_.profiles().readString(file, section, key);
}

void InstallFixture::setSetting(std::string_view file, std::string_view section,
                                std::string_view key, std::optional<std::string> value) {
    const Status written = machine_.profiles().writeString(file, section, key, value);
    if (!written) {
        throw written.error();
    }
}

void InstallFixture::makeFolder(std::string_view path) {
    machine_.files().createFolderTree(path);
}

void InstallFixture::writeFile(std::string_view path, std::string_view content) {
    makeFolder(parentOf(path));
    machine_.files().writeFile(path, content);
}

void InstallFixture::removeFile(std::string_view path) {
    machine_.files().deleteFile(path, true);
}

bool InstallFixture::exists(std::string_view path) const {
    return machine_.files().stat(path).has_value();
}

std::string InstallFixture::read(std::string_view path) const {
    return machine_.files().readFile(path);
}

}  // namespace orv::testsupport
