// Lays out an installed application on the simulated machine: a server application
// folder and a per-user client folder, each with its Settings.ini and application files,
// and the running program's place. Every test of the launcher, the setup wizard and the
// compact wizard can start from it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/sim/machine.h"

namespace orv::testsupport {

// The application's files, as the Settings.ini keys name them.
struct AppFiles {
    std::string feApplication = "Orvane.exe";
    std::string userGuide = "Orvane Guide.pdf";
    std::string feDatabase = "Orvane.accdb";
    std::string beDatabase = "Orvane Data.accdb";
    std::string product = "Orvane";
    std::string organisation = "Pendrel Health Trust";
};

class InstallFixture {
  public:
    // Also puts the run state back as it is at process start, and adds the drive S:
    // that the server folder lies on.
    explicit InstallFixture(platform::sim::Machine& machine);

    const AppFiles& files() const { return files_; }
    // The user's application-data folder and the per-user client folder below it.
    std::string appDataFolder() const;
    std::string clientFolder() const;
    const std::string& serverFolder() const { return serverFolder_; }
    // Another server folder for the layouts that follow.
    void setServerFolder(std::string folder) { serverFolder_ = std::move(folder); }

    // The server folder: a complete Settings.ini (ServerPath naming the folder,
    // InstalledClients naming this computer), the front end, the back end, the user guide
    // and the setup program "Pendrel 4.exe".
    void layOutServer();
    // The client folder as the client installation leaves it: the server's Settings.ini,
    // the installed launcher, the user guide and the front end.
    void layOutClient();
    // An offline client: the client folder's Settings.ini marks it offline and names no
    // server; the back end lies in its "Offline" subfolder.
    void layOutOfflineClient();

    // The program runs as the installed launcher from the client folder.
    void runFromClientFolder();
    // The program runs from the server folder under the given name (without extension).
    void runFromServerFolder(std::string baseName = "Pendrel 4");

    // A complete Settings.ini with CR LF line ends; ServerPath only when given.
    std::string settingsText(const std::optional<std::string>& serverPath,
                             std::string_view installedClients, bool offline) const;
    std::string serverSettings() const;
    std::string clientSettings() const;

    // Through the simulated profile calls: no value for a missing key.
    std::optional<std::string> setting(std::string_view file, std::string_view section,
                                       std::string_view key) const;
    void setSetting(std::string_view file, std::string_view section, std::string_view key,
                    std::optional<std::string> value);

    // Writes a file, creating the folders on its path.
    void writeFile(std::string_view path, std::string_view content);
    void makeFolder(std::string_view path);
    void removeFile(std::string_view path);
    bool exists(std::string_view path) const;
    std::string read(std::string_view path) const;

  private:
    platform::sim::Machine& machine_;
    AppFiles files_;
    std::string serverFolder_ = "S:\\Apps\\Orvane";
};

}  // namespace orv::testsupport
