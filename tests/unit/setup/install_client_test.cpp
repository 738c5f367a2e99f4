#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "launcher/run_state.h"
#include "platform/constants.h"
#include "platform/error.h"
#include "platform/registry.h"
#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/profile.h"
#include "platform/sim/registry.h"
#include "platform/sim/shell.h"
#include "platform/sim/shortcuts.h"
#include "platform/sim/system.h"
#include "setup/install_client.h"
#include "support/failure_kinds.h"
#include "unit/setup/setup_world.h"

namespace orv::setup {
namespace {

using platform::answer::kCancel;
using platform::answer::kOk;
using platform::sim::FileOp;
using testing::kCriticalStyle;
using Strings = std::vector<std::string>;

// The installation's side of the window: every progress value and step text, with the
// virtual time it came at.
class RecordingWindow final : public InstallWindow {
  public:
    RecordingWindow(platform::sim::SimClock& clock, std::string folder)
        : clock_(clock), folder_(std::move(folder)) {}

    void SetProgress(int32_t Percent) override {
        note("progress " + std::to_string(Percent));
        if (const auto action = atProgress.find(Percent); action != atProgress.end()) {
            action->second();
        }
    }
    void setProgressCaption(std::string_view caption) override {
        note("label " + std::string(caption));
    }
    const std::string& installFolder() const override { return folder_; }

    Strings journal;
    // Done when the installation reaches a progress value (a fault that should strike
    // only what comes after it).
    std::map<int32_t, std::function<void()>> atProgress;

  private:
    void note(const std::string& what) {
        journal.push_back(std::to_string(clock_.elapsedMilliseconds()) + " " + what);
    }
    platform::sim::SimClock& clock_;
    std::string folder_;
};

// One simulated machine with the setup program in its server folder, and the window's
// side of the installation.
struct Installer {
    explicit Installer(int32_t launchMode = launcher::mode::kSetup) : world(launchMode) {}

    bool installClient() {
        window.journal.clear();
        return InstallClient(window);
    }
    platform::sim::Machine& machine() { return world.m.machine(); }
    platform::sim::SimFileSystem& files() { return machine().files(); }
    platform::sim::SimDialogs& dialogs() { return machine().dialogs(); }
    void expectBox(const std::string& title, int32_t answer = kOk) {
        dialogs().expectBox(title, answer);
    }
    std::string clientText(const std::string& name) {
        return world.install.read(world.client(name));
    }
    Strings clientFolderNames() {
        Strings names;
        for (const auto& entry : files().list(world.install.clientFolder())) {
            names.push_back(entry.name);
        }
        return names;
    }
    const platform::sim::ShownBox& lastBox() { return dialogs().boxes().back(); }
    std::string mainShortcut() { return world.programs("Orvane\\Orvane 4.lnk"); }
    std::string guideShortcut() { return world.programs("Orvane\\User Guide.lnk"); }
    std::string desktopShortcut() { return world.desktop("Orvane 4.lnk"); }

    testing::SetupWorld world;
    RecordingWindow window{machine().clock(), world.install.clientFolder()};
};

class Install : public ::testing::Test, protected Installer {};

// ---- The whole installation -------------------------------------------------------------

TEST_F(Install, FreshInstallCopiesRegistersAndLinksStepByStep) {
    const std::string serverSettingsBefore = world.install.read(world.install.serverSettings());
    ASSERT_TRUE(installClient());

    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_EQ(clientFolderNames(),
              (Strings{"Orvane Guide.pdf", "Orvane.accdb", "Orvane.exe", "Settings.ini"}));
    EXPECT_EQ(clientText("Orvane.exe"), "setup program");
    EXPECT_EQ(clientText("Orvane Guide.pdf"), "user guide");
    EXPECT_EQ(clientText("Orvane.accdb"), "server front end");
    // The client copy holds the list as it was before this computer was added.
    EXPECT_EQ(clientText("Settings.ini"), serverSettingsBefore);
    EXPECT_EQ(world.installedClients(), "PC7 PC8 PC1");

    auto& shortcuts = machine().shortcuts();
    const platform::ShortcutProperties program = shortcuts.load(mainShortcut());
    EXPECT_EQ(program.description, "Shortcut to \"Orvane.exe\"");
    EXPECT_EQ(program.targetPath, world.client("Orvane.exe"));
    EXPECT_EQ(program.arguments, "");
    EXPECT_EQ(program.workingDirectory, "");
    EXPECT_EQ(program.iconLocation, "");
    EXPECT_EQ(program.windowStyle, 1);
    EXPECT_EQ(shortcuts.load(desktopShortcut()), program);
    EXPECT_EQ(shortcuts.load(guideShortcut()).targetPath, world.client("Orvane Guide.pdf"));
    EXPECT_EQ(shortcuts.load(guideShortcut()).description, "Shortcut to \"Orvane Guide.pdf\"");

    EXPECT_EQ(
        window.journal,
        (Strings{"0 progress 5", "0 label Checking for valid Microsoft Access installation",
                 "500 progress 10", "500 label Checking Microsoft Access security/trust settings",
                 "1000 progress 20",
                 "1000 label Checking for required permissions on application folders",
                 "1500 progress 30", "1500 label Checking for required application files",
                 "2000 progress 40", "2000 label Copying application files to your computer",
                 "2500 progress 50", "2500 progress 60", "2500 progress 70", "2500 progress 80",
                 "2500 progress 90",
                 "2500 label Adding application shortcuts to your Start Menu and Desktop",
                 "3000 progress 100", "3000 label Complete"}));
}

TEST_F(Install, SecondInstallOverwritesTheCopiesAndRegistersOnce) {
    ASSERT_TRUE(installClient());
    world.install.writeFile(world.server("Orvane.accdb"), "new server front end");
    world.install.writeFile(world.desktop("Orvane 4.lnk"), "something else");
    ASSERT_TRUE(installClient());
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_EQ(clientText("Orvane.accdb"), "new server front end");
    EXPECT_EQ(world.installedClients(), "PC7 PC8 PC1");
    EXPECT_EQ(machine().shortcuts().load(desktopShortcut()).targetPath, world.client("Orvane.exe"));
    EXPECT_EQ(clientFolderNames().size(), 4u);
}

TEST_F(Install, ReadOnlyServerFilesAreInstalledAsWritableCopies) {
    for (const char* name : {"Orvane.accdb", "Orvane Guide.pdf", "Pendrel 4.exe"}) {
        files().setAttributes(world.server(name), platform::kAttrReadOnly);
    }
    ASSERT_TRUE(installClient());
    ASSERT_TRUE(installClient());
    EXPECT_EQ(files().stat(world.client("Orvane.accdb"))->attributes & platform::kAttrReadOnly, 0u);
    EXPECT_TRUE(dialogs().boxes().empty());
}

// ---- The environment checks -------------------------------------------------------------

TEST(InstallNow, EveryCheckRunsAndAnyFailureStopsBeforeTheCopies) {
    struct Row {
        const char* what;
        std::function<void(Installer&)> arrange;
        Strings boxes;
    };
    const std::vector<Row> rows{
        {"Access missing",
         [](Installer& t) { t.files().deleteFile(t.world.access.programFile(), true); },
         {"Microsoft Access Not Found"}},
        {"trusted locations refused",
         [](Installer& t) {
             t.machine().registry().denyWrites(platform::kHkeyCurrentUser,
                                               "Software\\Microsoft\\Office");
         },
         {"Trusted Locations Denied"}},
        {"server folder not writable",
         [](Installer& t) { t.files().denyWrites(t.world.install.serverFolder()); },
         {"Insufficient Permissions"}},
        {"upgrade under way",
         [](Installer& t) {
             t.world.install.setSetting(t.world.install.serverSettings(), "Server", "Upgrade",
                                        "InProgress");
         },
         {"Validation Warning"}},
        {"server missing its user guide",
         [](Installer& t) { t.world.install.removeFile(t.world.server("Orvane Guide.pdf")); },
         {"Validation Error"}},
        {"all four",
         [](Installer& t) {
             t.files().deleteFile(t.world.access.programFile(), true);
             t.world.install.removeFile(t.world.server("Orvane Guide.pdf"));
             t.files().denyWrites(t.world.install.serverFolder());
         },
         // Without Access the trusted-location check says nothing of its own.
         {"Microsoft Access Not Found", "Insufficient Permissions", "Validation Error"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Installer t(launcher::mode::kSetupInstallNow);
        row.arrange(t);
        for (const std::string& title : row.boxes) {
            t.expectBox(title);
        }
        EXPECT_FALSE(t.installClient());
        EXPECT_EQ(t.world.boxTitles(), row.boxes);
        EXPECT_EQ(t.dialogs().pendingBoxes(), 0u);
        // All four checks ran; nothing was copied into the new client folder.
        EXPECT_EQ(t.window.journal.back(), "1500 label Checking for required application files");
        EXPECT_TRUE(t.files().exists(t.world.install.clientFolder()));
        EXPECT_TRUE(t.clientFolderNames().empty());
        EXPECT_EQ(t.world.installedClients(), "PC7 PC8");
    }
}

// ---- The in-use prompt ------------------------------------------------------------------

TEST_F(Install, OpenFrontEndAsksFirstAndCancelCopiesNothing) {
    world.install.layOutClient();
    world.install.writeFile(world.client("Orvane.laccdb"), "lock");
    expectBox("Setup - Client Install", kCancel);
    EXPECT_FALSE(installClient());
    const auto& box = lastBox();
    EXPECT_EQ(box.text,
              "Setup has detected that Orvane 4 may still be open.\r\n\r\nPlease close the "
              "application before continuing with the install.");
    EXPECT_EQ(box.style, 0x1131u);
    EXPECT_EQ(clientText("Orvane.accdb"), "local front end");
    EXPECT_EQ(world.installedClients(), "PC7 PC8");
    EXPECT_EQ(window.journal.back(), "2000 label Copying application files to your computer");
}

TEST_F(Install, OpenFrontEndWithOkInstallsOverIt) {
    world.install.layOutClient();
    world.install.writeFile(world.client("Orvane.laccdb"), "lock");
    expectBox("Setup - Client Install", kOk);
    EXPECT_TRUE(installClient());
    EXPECT_EQ(clientText("Orvane.accdb"), "server front end");
}

TEST_F(Install, FrontEndHeldOpenAfterOkFailsWithTheOldCopyWhole) {
    world.install.layOutClient();
    world.install.writeFile(world.client("Orvane.laccdb"), "lock");
    files().holdOpen(world.client("Orvane.accdb"));
    expectBox("Setup - Client Install", kOk);
    expectBox("Setup Error");
    EXPECT_FALSE(installClient());
    EXPECT_EQ(lastBox().text, "Permission denied");
    EXPECT_EQ(lastBox().style, kCriticalStyle);
    files().releaseHold(world.client("Orvane.accdb"));
    EXPECT_EQ(clientText("Orvane.accdb"), "local front end");
    EXPECT_FALSE(files().exists(world.client("~Orvane.accdb.tmp")));
}

// ---- The settings merge -----------------------------------------------------------------

TEST_F(Install, MergeKeepsTheClientsOfflineValueOrItsAbsence) {
    struct Row {
        const char* what;
        std::optional<std::string> oldOffline;  // no value: no old client copy at all
        bool oldCopy;
        std::optional<std::string> serverOffline;
        std::optional<std::string> expected;
    };
    const std::vector<Row> rows{
        {"no old copy, server online", std::nullopt, false, std::nullopt, std::nullopt},
        {"no old copy, server offline", std::nullopt, false, "YES", "YES"},
        {"old copy offline", "YES", true, std::nullopt, "YES"},
        {"old copy offline in small letters", "yes", true, "NO", "yes"},
        {"old copy without the key", std::nullopt, true, "YES", std::nullopt},
        {"old copy with an empty value", "", true, "YES", std::nullopt},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Installer t;
        auto& install = t.world.install;
        install.setSetting(install.serverSettings(), "Client", "Offline", row.serverOffline);
        if (row.oldCopy) {
            install.layOutClient();
            install.setSetting(install.clientSettings(), "Client", "Offline", row.oldOffline);
            install.setSetting(install.clientSettings(), "Client", "ServerPath", "X:\\Old");
        }
        const std::string server = install.read(install.serverSettings());
        ASSERT_TRUE(t.installClient());
        EXPECT_EQ(install.setting(install.clientSettings(), "Client", "Offline"), row.expected);
        EXPECT_EQ(install.setting(install.clientSettings(), "Client", "ServerPath"),
                  install.serverFolder());
        if (row.serverOffline == row.expected) {
            EXPECT_EQ(install.read(install.clientSettings()), server);
        }
    }
}

TEST_F(Install, MergeWritesTheKeptValueAtTheEndOfTheClientSection) {
    world.install.layOutClient();
    world.install.setSetting(world.install.clientSettings(), "Client", "Offline", "YES");
    ASSERT_TRUE(installClient());
    EXPECT_EQ(clientText("Settings.ini"),
              "[Client]\r\nServerPath=S:\\Apps\\Orvane\r\nFEApplication=Orvane.exe\r\n"
              "UserGuide=Orvane Guide.pdf\r\nFEDatabase=Orvane.accdb\r\n"
              "BEDatabase=Orvane Data.accdb\r\nOffline=YES\r\n[Identification]\r\n"
              "Product=Orvane\r\nOrganisation=Pendrel Health Trust\r\n[Server]\r\n"
              "InstalledClients=PC7 PC8\r\n");
}

TEST_F(Install, RefusedOfflineWriteFailsAndLeavesTheOldSettingsWhole) {
    world.install.layOutClient();
    world.install.setSetting(world.install.clientSettings(), "Client", "Offline", "YES");
    const std::string before = clientText("Settings.ini");
    files().failNext(FileOp::Write, world.client("~Settings.ini.tmp"),
                     RuntimeError(err::kPermissionDenied));
    expectBox("Setup Error");
    EXPECT_FALSE(installClient());
    EXPECT_EQ(lastBox().text,
              "Setup was unable to keep the Offline setting of your client in its settings file '" +
                  world.client("Settings.ini") +
                  "'. The client's settings have been left as they were.\r\n\r\nPlease make sure "
                  "that you have permission to change this file, then run Setup again.");
    EXPECT_EQ(lastBox().style, kCriticalStyle);
    EXPECT_EQ(clientText("Settings.ini"), before);
    EXPECT_FALSE(files().exists(world.client("~Settings.ini.tmp")));
    EXPECT_EQ(world.installedClients(), "PC7 PC8");
}

TEST_F(Install, OldClientSettingsThatCannotBeReadAreNotTakenForOnline) {
    struct Row {
        const char* what;
        std::function<void(Installer&)> fault;
    };
    const std::vector<Row> rows{
        {"held open by another program",
         [](Installer& t) { t.files().holdOpen(t.world.client("Settings.ini")); }},
        {"read of the value fails after the file tested readable",
         [](Installer& t) {
             t.machine().profiles().failReads(t.world.client("Settings.ini"), 1,
                                              RuntimeError(err::kPermissionDenied));
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Installer t;
        t.world.install.layOutClient();
        t.world.install.setSetting(t.world.install.clientSettings(), "Client", "Offline", "YES");
        const std::string before = t.clientText("Settings.ini");
        row.fault(t);
        t.expectBox("Setup Error");
        EXPECT_FALSE(t.installClient());
        ASSERT_EQ(t.dialogs().boxes().size(), 1u);
        EXPECT_EQ(t.lastBox().text, "Permission denied");
        t.files().releaseHold(t.world.client("Settings.ini"));
        EXPECT_EQ(t.clientText("Settings.ini"), before);
        EXPECT_EQ(t.world.installedClients(), "PC7 PC8");
    }
}

// ---- The installed-clients list ---------------------------------------------------------

TEST_F(Install, ComputerIsAddedToTheListAsAWholeName) {
    std::string longList;
    for (int i = 0; i < 400; ++i) {
        longList += "WORKSTATION-" + std::to_string(i) + " ";
    }
    longList.pop_back();
    struct Row {
        const char* what;
        std::optional<std::string> list;
        std::string expected;
    };
    const std::vector<Row> rows{
        {"no key", std::nullopt, "PC1"},
        {"empty", "", "PC1"},
        {"others", "PC7 PC8", "PC7 PC8 PC1"},
        {"present", "PC7 PC1 PC8", "PC7 PC1 PC8"},
        {"prefix of another name", "PC10 PC2", "PC10 PC2 PC1"},
        {"other letter case", "pc1", "pc1 PC1"},
        {"long list", longList, longList + " PC1"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Installer t;
        t.world.setInstalledClients(row.list);
        ASSERT_TRUE(t.installClient());
        EXPECT_EQ(t.world.installedClients(), row.expected);
        EXPECT_TRUE(t.dialogs().boxes().empty());
    }
}

TEST_F(Install, RegistrationThatDoesNotHoldIsTriedOnceMore) {
    files().failNext(FileOp::Write, world.install.serverSettings(),
                     RuntimeError(err::kPermissionDenied));
    ASSERT_TRUE(installClient());
    EXPECT_EQ(world.installedClients(), "PC7 PC8 PC1");
    EXPECT_TRUE(dialogs().boxes().empty());
    // The refused first write went to the application log.
    EXPECT_NE(world.install.read(world.server("Pendrel 4.log")).find("InstalledClients"),
              std::string::npos);
}

TEST_F(Install, ListIsRewrittenOnlyFromAReadOfTheFileThatWorked) {
    struct Row {
        const char* what;
        std::optional<std::string> list;  // no value: no key
        // Armed once the names of the files have been read from the server's copy.
        std::function<void(Installer&)> fault;
        std::optional<std::string> expected;  // no value: the install fails
        uint64_t elapsedMs;                   // virtual time at the end
    };
    const auto server = [](Installer& t) { return t.world.install.serverSettings(); };
    const auto noFault = [](Installer&) {};
    const std::vector<Row> rows{
        {"value read fails once", "PC7 PC8",
         [&](Installer& t) {
             t.machine().profiles().failReads(server(t), 1, RuntimeError(err::kPermissionDenied));
         },
         "PC7 PC8 PC1", 3500},
        {"file read fails once", "PC7 PC8",
         [&](Installer& t) {
             t.files().failNext(FileOp::Read, server(t), RuntimeError(err::kPermissionDenied));
         },
         "PC7 PC8 PC1", 3500},
        {"key missing", std::nullopt, noFault, "PC1", 3000},
        {"key empty", "", noFault, "PC1", 3000},
        {"value read keeps failing", "PC7 PC8",
         [&](Installer& t) {
             t.machine().profiles().failReads(server(t), 2, RuntimeError(err::kPermissionDenied));
         },
         std::nullopt, 3000},
        {"file read keeps failing", "PC7 PC8",
         [&](Installer& t) {
             t.files().failAlways(FileOp::Read, server(t), RuntimeError(err::kDeviceIoError));
         },
         std::nullopt, 3000},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Installer t;
        t.world.setInstalledClients(row.list);
        const std::string before = t.world.install.read(server(t));
        t.window.atProgress[80] = [&] { row.fault(t); };
        if (row.expected) {
            EXPECT_TRUE(t.installClient());
            EXPECT_EQ(t.world.installedClients(), row.expected);
            EXPECT_TRUE(t.dialogs().boxes().empty());
            EXPECT_TRUE(t.files().exists(t.mainShortcut()));
        } else {
            t.expectBox("Setup Error");
            EXPECT_FALSE(t.installClient());
            t.files().clearFailures();
            EXPECT_EQ(t.world.install.read(server(t)), before);
            ASSERT_EQ(t.dialogs().boxes().size(), 1u);
            EXPECT_EQ(t.lastBox().text,
                      "Setup was unable to read the list of installed clients in the server's "
                      "settings file 'S:\\Apps\\Orvane\\Settings.ini', so this computer cannot "
                      "be registered. The list has been left as it was.\r\n\r\nPlease make "
                      "sure that you have permission to read this file, then run Setup again.");
            EXPECT_EQ(t.lastBox().style, kCriticalStyle);
            EXPECT_FALSE(t.files().exists(t.mainShortcut()));
        }
        EXPECT_EQ(t.machine().clock().elapsedMilliseconds(), row.elapsedMs);
    }
}

TEST_F(Install, RegistrationThatCannotBeMadeFailsTheInstallPlainly) {
    struct Row {
        const char* what;
        std::function<void(Installer&)> arrange;
        std::string text;
    };
    const std::string refused =
        "Setup was unable to register this computer (PC1) in the list of installed clients of "
        "the server's settings file 'S:\\Apps\\Orvane\\Settings.ini'. Without it the client "
        "would ask for an upgrade at every start.\r\n\r\nPlease make sure that you have "
        "permission to change this file, then run Setup again.";
    const std::vector<Row> rows{
        {"read-only server copy",
         [](Installer& t) {
             t.files().setAttributes(t.world.install.serverSettings(), platform::kAttrReadOnly);
         },
         refused},
        {"every write refused",
         [](Installer& t) {
             t.files().failAlways(FileOp::Write, t.world.install.serverSettings(),
                                  RuntimeError(err::kPermissionDenied));
         },
         refused},
        {"no computer name",
         [](Installer& t) { t.machine().system().setComputerName(std::nullopt); },
         "Setup was unable to find the name of this computer, so the computer cannot be "
         "registered in the server's list of installed clients.\r\n\r\nPlease check the "
         "computer's name in Windows, then run Setup again."},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Installer t;
        row.arrange(t);
        t.expectBox("Setup Error");
        EXPECT_FALSE(t.installClient());
        ASSERT_EQ(t.dialogs().boxes().size(), 1u);
        EXPECT_EQ(t.lastBox().text, row.text);
        EXPECT_EQ(t.lastBox().style, kCriticalStyle);
        EXPECT_EQ(t.world.installedClients(), "PC7 PC8");
        // The copies stand; no shortcut was made.
        EXPECT_EQ(t.clientFolderNames().size(), 4u);
        EXPECT_FALSE(t.files().exists(t.mainShortcut()));
    }
}

// ---- Shortcuts and the legacy clean-up --------------------------------------------------

TEST_F(Install, ShortcutThatCannotBeSavedIsToldAndTheInstallGoesOn) {
    machine().shortcuts().failNextSave(RuntimeError(err::kPermissionDenied));
    expectBox("Setup Error");
    EXPECT_TRUE(installClient());
    EXPECT_EQ(lastBox().text, "Permission denied");
    EXPECT_FALSE(files().exists(mainShortcut()));
    EXPECT_TRUE(files().exists(guideShortcut()));
    EXPECT_TRUE(files().exists(desktopShortcut()));
}

TEST_F(Install, LegacyItemsAreRemovedButOnlyFoldersCountAsFolders) {
    const std::string appData = world.install.appDataFolder();
    world.install.writeFile(world.client("Orvane4.ico"), "icon");
    world.install.writeFile(world.desktop("Orvane.lnk"), "old shortcut");
    world.install.writeFile(appData + "\\Dravelle Software\\Orvane\\Settings.ini", "old");
    files().setAttributes(appData + "\\Dravelle Software\\Orvane\\Settings.ini",
                          platform::kAttrReadOnly);
    world.install.writeFile(world.programs("Dravelle Software"), "a file of that name");
    ASSERT_TRUE(installClient());
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_FALSE(files().exists(world.client("Orvane4.ico")));
    EXPECT_FALSE(files().exists(world.desktop("Orvane.lnk")));
    EXPECT_FALSE(files().exists(appData + "\\Dravelle Software"));
    EXPECT_EQ(world.install.read(world.programs("Dravelle Software")), "a file of that name");
}

TEST_F(Install, LegacyProgramsFolderIsRemovedWithItsShortcuts) {
    world.install.writeFile(world.programs("Dravelle Software\\Orvane\\Orvane.lnk"), "old");
    world.install.writeFile(world.client("Orvane4.ico.bak"), "kept");
    ASSERT_TRUE(installClient());
    EXPECT_FALSE(files().exists(world.programs("Dravelle Software")));
    EXPECT_TRUE(files().exists(world.client("Orvane4.ico.bak")));
}

TEST_F(Install, LegacyFolderThatIsALinkIsRemovedAsALink) {
    // A link counts as a folder and goes alone (the simulated link holds nothing).
    const std::string appData = world.install.appDataFolder();
    files().createFolderLink(appData + "\\Dravelle Software");
    world.install.writeFile(world.programs("Dravelle Software\\Orvane\\Orvane.lnk"), "old");
    ASSERT_TRUE(installClient());
    EXPECT_TRUE(dialogs().boxes().empty());
    EXPECT_FALSE(files().exists(appData + "\\Dravelle Software"));
    EXPECT_FALSE(files().exists(world.programs("Dravelle Software")));
}

// ---- Faults mid-install -----------------------------------------------------------------

TEST_F(Install, FailedCopyLeavesNothingHalfWrittenAndNothingRegistered) {
    struct Row {
        const char* what;
        std::function<void(Installer&)> arrange;
        std::string text;   // of the "Setup Error" box
        Strings installed;  // the client folder afterwards
    };
    const std::vector<Row> rows{
        {"user guide missing on the server",
         [](Installer& t) { t.world.install.removeFile(t.world.server("Orvane Guide.pdf")); },
         "File not found",
         {"Orvane.exe"}},
        {"front end refused",
         [](Installer& t) {
             t.files().failNext(FileOp::Copy, t.world.server("Orvane.accdb"),
                                RuntimeError(err::kPermissionDenied));
         },
         "Permission denied",
         {"Orvane Guide.pdf", "Orvane.exe"}},
        {"disk full in the front end",
         [](Installer& t) {
             t.world.install.writeFile(t.world.server("Orvane.accdb"), std::string(5000, 'x'));
             t.files().setCapacity("C:", t.files().usedBytes("C:") + 2000);
         },
         "Disk full",
         {"Orvane Guide.pdf", "Orvane.exe"}},
        {"install folder denies writes",
         [](Installer& t) {
             t.world.install.makeFolder(t.world.install.clientFolder());
             t.files().denyWrites(t.world.install.clientFolder());
         },
         "Permission denied",
         {}},
        {"settings copy refused",
         [](Installer& t) {
             t.files().failNext(FileOp::Copy, t.world.install.serverSettings(),
                                RuntimeError(err::kPathFileAccessError));
         },
         "Path/File access error",
         {"Orvane Guide.pdf", "Orvane.accdb", "Orvane.exe"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Installer t;
        row.arrange(t);
        t.expectBox("Setup Error");
        EXPECT_FALSE(t.installClient());
        ASSERT_EQ(t.dialogs().boxes().size(), 1u);
        EXPECT_EQ(t.lastBox().text, row.text);
        EXPECT_EQ(t.lastBox().style, kCriticalStyle);
        EXPECT_EQ(t.clientFolderNames(), row.installed);
        EXPECT_EQ(t.world.installedClients(), "PC7 PC8");
        EXPECT_FALSE(t.files().exists(t.mainShortcut()));
    }
}

TEST(InstallFailure, FailureOfAnyKindIsToldAsASetupErrorAndNothingIsRegistered) {
    for (const testsupport::FailureKind& kind : testsupport::failureKinds()) {
        SCOPED_TRACE(kind.what);
        Installer t;
        // Strikes once the copies have begun.
        t.window.atProgress[50] = [&kind] { std::rethrow_exception(kind.failure); };
        t.expectBox("Setup Error");
        EXPECT_FALSE(t.installClient());
        ASSERT_EQ(t.dialogs().boxes().size(), 1u);
        EXPECT_EQ(t.lastBox().text, kind.told);
        EXPECT_EQ(t.lastBox().style, kCriticalStyle);
        EXPECT_EQ(t.world.installedClients(), "PC7 PC8");
        EXPECT_FALSE(t.files().exists(t.mainShortcut()));
    }
}

TEST(InstallFailure, TestScriptFailureReachesTheTestUntold) {
    Installer t;
    t.window.atProgress[50] = [] { std::rethrow_exception(testsupport::windowLayerMisuse()); };
    EXPECT_THROW(t.installClient(), std::logic_error);
    EXPECT_TRUE(t.dialogs().boxes().empty());
}

TEST(InstallOverHeldFile, ProgramCopyHeldForAMomentIsWaitedForAndALastingHoldFails) {
    constexpr uint64_t kCopyStarts = 2500;  // the program copy follows progress 50
    struct Row {
        const char* what;
        std::function<void(Installer&, const std::string& target)> arrange;
        bool installed;
        uint64_t copyTookMs;
        std::string error;  // the "Setup Error" text when not installed
    };
    // The installed program is held from the moment its copy begins, as a scanner holds a
    // file that is being written.
    const auto heldFor = [](std::optional<uint32_t> ms) {
        return [ms](Installer& t, const std::string& target) {
            t.window.atProgress[50] = [&t, target, ms] { t.files().holdOpen(target, ms); };
        };
    };
    const std::vector<Row> rows{
        {"held for 1.1 s", heldFor(1100), true, 1250, ""},
        {"held for 4.9 s", heldFor(4900), true, 5000, ""},
        {"held for 5.3 s", heldFor(5300), false, 5000, "Permission denied"},
        {"held until released", heldFor(std::nullopt), false, 5000, "Permission denied"},
        {"move refused once",
         [](Installer& t, const std::string& target) {
             t.files().failNext(FileOp::Replace, target, RuntimeError(err::kPermissionDenied));
         },
         true, 250, ""},
        {"move failing otherwise",
         [](Installer& t, const std::string& target) {
             t.files().failNext(FileOp::Replace, target, RuntimeError(err::kPathFileAccessError));
         },
         false, 0, "Path/File access error"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Installer t;
        t.world.install.layOutClient();
        const std::string target = t.world.client("Orvane.exe");
        row.arrange(t, target);
        if (!row.installed) {
            t.expectBox("Setup Error");
        }
        EXPECT_EQ(t.installClient(), row.installed);
        t.files().releaseHold(target);
        if (row.installed) {
            EXPECT_TRUE(t.dialogs().boxes().empty());
            EXPECT_EQ(t.clientText("Orvane.exe"), "setup program");
            EXPECT_EQ(t.world.installedClients(), "PC7 PC8 PC1");
            const std::string copied =
                std::to_string(kCopyStarts + row.copyTookMs) + " progress 60";
            EXPECT_NE(std::find(t.window.journal.begin(), t.window.journal.end(), copied),
                      t.window.journal.end());
        } else {
            ASSERT_EQ(t.dialogs().boxes().size(), 1u);
            EXPECT_EQ(t.lastBox().text, row.error);
            EXPECT_EQ(t.lastBox().style, kCriticalStyle);
            EXPECT_EQ(t.machine().clock().elapsedMilliseconds(), kCopyStarts + row.copyTookMs);
            EXPECT_EQ(t.clientText("Orvane.exe"), "launcher");
            EXPECT_EQ(t.world.installedClients(), "PC7 PC8");
        }
        EXPECT_FALSE(t.files().exists(t.world.client("~Orvane.exe.tmp")));
    }
}

TEST_F(Install, FailedReinstallKeepsTheEarlierClientWhole) {
    world.install.layOutClient();
    world.install.writeFile(world.server("Orvane.accdb"), std::string(5000, 'x'));
    files().setCapacity("C:", files().usedBytes("C:") + 2000);
    expectBox("Setup Error");
    EXPECT_FALSE(installClient());
    EXPECT_EQ(clientText("Orvane.accdb"), "local front end");
    EXPECT_EQ(clientFolderNames(),
              (Strings{"Orvane Guide.pdf", "Orvane.accdb", "Orvane.exe", "Settings.ini"}));
}

// ---- Bad input --------------------------------------------------------------------------

TEST_F(Install, SpecialFolderThatCannotBeFoundStopsBeforeAnythingIsMade) {
    struct Row {
        int32_t csidl;
        const char* name;
    };
    const std::vector<Row> rows{
        {platform::csidl::kAppData, "application data"},
        {platform::csidl::kPrograms, "Start Menu programs"},
        {platform::csidl::kDesktop, "Desktop"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Installer t;
        const std::string clientFolder = t.world.install.clientFolder();
        t.machine().shell().setSpecialFolder(row.csidl, std::nullopt);
        t.expectBox("Setup Error");
        EXPECT_FALSE(t.installClient());
        EXPECT_EQ(t.lastBox().text, std::string("Setup was unable to locate your ") + row.name +
                                        " folder, so the client application cannot be "
                                        "installed.\r\n\r\nPlease make sure that your Windows "
                                        "user profile is complete, then run Setup again.");
        EXPECT_FALSE(t.files().exists(clientFolder));
        EXPECT_TRUE(t.window.journal.empty());
    }
}

TEST_F(Install, InstallFolderFormedWithoutTheApplicationDataFolderIsRefused) {
    RecordingWindow rootless(machine().clock(), "\\Orvane");
    expectBox("Setup Error");
    EXPECT_FALSE(InstallClient(rootless));
    // Refused as such, before anything is begun; not left to fail on the folder's path.
    ASSERT_EQ(dialogs().boxes().size(), 1u);
    EXPECT_EQ(lastBox().text,
              "Setup was unable to locate your application data folder, so the client "
              "application cannot be installed.\r\n\r\nPlease make sure that your Windows user "
              "profile is complete, then run Setup again.");
    EXPECT_TRUE(rootless.journal.empty());
}

TEST_F(Install, FileNamesThatCannotBeInstalledAreRefusedAfterTheChecks) {
    struct Row {
        const char* what;
        std::function<void(Installer&)> arrange;
        std::string text;
    };
    const auto text = [](const std::string& key, const std::string& kind) {
        return "The settings file 'S:\\Apps\\Orvane\\Settings.ini' does not name a valid " + kind +
               " ([Client] " + key +
               "), so the client application cannot be installed.\r\n\r\nPlease restore a "
               "valid copy of the Settings.ini file from your backup.";
    };
    const std::vector<Row> rows{
        {"empty program name",
         [](Installer& t) {
             t.world.install.setSetting(t.world.install.serverSettings(), "Client", "FEApplication",
                                        "");
         },
         text("FEApplication", "client program file")},
        {"program name of a folder",
         [](Installer& t) { t.world.install.makeFolder(t.world.client("Orvane.exe")); },
         text("FEApplication", "client program file")},
        {"no user guide",
         [](Installer& t) {
             t.world.install.setSetting(t.world.install.serverSettings(), "Client", "UserGuide",
                                        std::nullopt);
         },
         text("UserGuide", "user guide file")},
        {"no front end",
         [](Installer& t) {
             t.world.install.setSetting(t.world.install.serverSettings(), "Client", "FEDatabase",
                                        "");
         },
         text("FEDatabase", "front-end database file")},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Installer t;
        row.arrange(t);
        t.expectBox("Setup Error");
        EXPECT_FALSE(t.installClient());
        ASSERT_EQ(t.dialogs().boxes().size(), 1u);
        EXPECT_EQ(t.lastBox().text, row.text);
        EXPECT_EQ(t.window.journal.back(), "1500 label Checking for required application files");
        EXPECT_FALSE(t.files().exists(t.world.client("Settings.ini")));
    }
}

}  // namespace
}  // namespace orv::setup
