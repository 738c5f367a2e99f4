// The client installation: the working routine of the setup wizard.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace orv::setup {

// What the installation needs of the wizard's window.
class InstallWindow {
  public:
    // Moves the progress bar to a percentage.
    virtual void SetProgress(int32_t Percent) = 0;
    // The text of the step under way (lblProgress).
    virtual void setProgressCaption(std::string_view caption) = 0;
    // The per-user client folder that the window installs into (m_InstallFolder).
    virtual const std::string& installFolder() const = 0;

  protected:
    ~InstallWindow() = default;
};

// The user guide's shortcut in the product's Start-menu folder (the program's two are
// named after the product title).
inline constexpr std::string_view kUserGuideShortcut = "User Guide.lnk";

// Installs the client for the current user from ServerFolder into the window's install
// folder:
// - the four environment checks (Access present, trusted locations, folder permissions,
//   installation validation), always all four;
// - the in-use prompt while the client's front end seems open;
// - whole copies of this program (under its [Client] FEApplication name), the user
//   guide, the front end, and the server's Settings.ini keeping the client's own
//   [Client] Offline;
// - this computer in the server's [Server] InstalledClients, read back;
// - the Start-menu folder and the three shortcuts, and the removal of what earlier
//   versions left.
// Moves the window's progress bar and step text, with a pause after each labelled step.
// True only when every step went through; every failure has been shown in a box by the
// time it returns false. Nothing done before a failure is undone, and no copy is ever
// left half-written.
bool InstallClient(InstallWindow& window);

}  // namespace orv::setup
