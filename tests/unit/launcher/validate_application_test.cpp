#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "launcher/run_state.h"
#include "launcher/validate_application.h"
#include "platform/constants.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/shell.h"
#include "platform/sim/system.h"
#include "support/install_fixture.h"

namespace orv::launcher {
namespace {

using platform::answer::kNo;
using platform::answer::kOk;
using platform::answer::kYes;

constexpr uint32_t kCritical = 4112;
constexpr uint32_t kQuestion = 4148;

const std::string kClientInvalid =
    "The Client Settings.ini file is invalid.\r\n\r\nPlease re-run the Pendrel program to "
    "reinstall your local client.";
const std::string kServerInvalid =
    "The Server Settings.ini file is invalid.\r\n\r\nPlease restore a valid copy of the "
    "Settings.ini file from your backup.";
const std::string kClientFilesMissing =
    "The client installation is missing 1 or more required application file(s).\r\n\r\nPlease "
    "re-run the Pendrel program from the server application folder to update your local client.";
const std::string kServerFilesMissing =
    "The server installation is missing 1 or more required application file(s).\r\n\r\nPlease "
    "restore the missing file(s) from your backup.";
const std::string kUpgradeInProgress =
    "The application is currently in being upgraded.\r\n\r\nPlease wait for the upgrade to "
    "complete.";
const std::string kUpgradeRequired =
    "A new version of Orvane 4 has been installed on the server which requires your local copy "
    "of the application to be upgraded.\r\n\r\nWould you like to upgrade your local copy of "
    "Orvane 4 now?";

std::string folderNotFound(const std::string& folder) {
    return "Unable to locate the server application folder '" + folder +
           "'.  If you have recently moved or renamed the application folder you will need to "
           "redirect the application to the new folder.\r\n\r\nWould you like to choose another "
           "application folder?";
}

std::string redirectNotSaved(const std::string& folder, const std::string& file) {
    return "Unable to redirect the application to the folder '" + folder +
           "': the settings file '" + file +
           "' could not be changed.\r\n\r\nPlease make sure that you have permission to change "
           "this file, then start the application again.";
}

struct Box {
    std::string title;
    std::string text;
    uint32_t style;
};

class Validation : public ::testing::Test {
  protected:
    platform::sim::ScopedMachine m;
    testsupport::InstallFixture install{m.machine()};

    void SetUp() override {
        install.layOutServer();
        install.layOutClient();
        install.runFromClientFolder();
    }

    std::string server(const std::string& name) const {
        return install.serverFolder() + "\\" + name;
    }
    std::string client(const std::string& name) const {
        return install.clientFolder() + "\\" + name;
    }

    void expectBoxes(const std::vector<Box>& expected) {
        const auto& shown = m->dialogs().boxes();
        ASSERT_EQ(shown.size(), expected.size());
        for (size_t i = 0; i < expected.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "box " << i);
            EXPECT_EQ(shown[i].title, expected[i].title);
            EXPECT_EQ(shown[i].text, expected[i].text);
            EXPECT_EQ(shown[i].style, expected[i].style);
        }
        EXPECT_EQ(m->dialogs().pendingBoxes(), 0u);
    }
    // The program's shell starts other than of the stand-ins.
    const std::vector<platform::sim::ShellStart>& starts() { return m->shell().starts(); }
};

// ---- Main paths ----

TEST_F(Validation, ClientRunWithSeparateServerPassesAndCopiesTheIdentification) {
    install.setSetting(install.serverSettings(), "Identification", "Product", "Orvane Plus");
    install.setSetting(install.serverSettings(), "Identification", "Organisation", "North Trust");
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({});
    EXPECT_EQ(ClientFolder, install.clientFolder());
    EXPECT_EQ(ServerFolder, install.serverFolder());
    EXPECT_EQ(install.read(install.clientSettings()),
              "[Client]\r\n"
              "ServerPath=S:\\Apps\\Orvane\r\n"
              "FEApplication=Orvane.exe\r\n"
              "UserGuide=Orvane Guide.pdf\r\n"
              "FEDatabase=Orvane.accdb\r\n"
              "BEDatabase=Orvane Data.accdb\r\n"
              "[Identification]\r\n"
              "Product=Orvane Plus\r\n"
              "Organisation=North Trust\r\n"
              "[Server]\r\n"
              "InstalledClients=PC1\r\n");
    EXPECT_TRUE(starts().empty());
}

TEST_F(Validation, IdentificationLostOnTheServerIsRemovedFromTheClient) {
    install.setSetting(install.serverSettings(), "Identification", "Product", std::nullopt);
    EXPECT_TRUE(ValidateApplication());
    EXPECT_EQ(install.setting(install.clientSettings(), "Identification", "Product"), std::nullopt);
    EXPECT_EQ(install.setting(install.clientSettings(), "Identification", "Organisation"),
              "Pendrel Health Trust");
    // The next validation finds the client copy incomplete.
    m->dialogs().expectBox("Validation Error", kOk);
    EXPECT_FALSE(ValidateApplication());
    expectBoxes({{"Validation Error", kClientInvalid, kCritical}});
}

TEST_F(Validation, ServerRunUsesTheProgramsFolderForBoth) {
    install.runFromServerFolder();
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({});
    EXPECT_EQ(ClientFolder, install.serverFolder());
    EXPECT_EQ(ServerFolder, install.serverFolder());
}

TEST_F(Validation, ServerRunFillsAnEmptyServerPathWithItsOwnFolder) {
    install.setSetting(install.serverSettings(), "Client", "ServerPath", std::nullopt);
    install.runFromServerFolder();
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({});
    EXPECT_EQ(install.read(install.serverSettings()),
              "[Client]\r\n"
              "FEApplication=Orvane.exe\r\n"
              "UserGuide=Orvane Guide.pdf\r\n"
              "FEDatabase=Orvane.accdb\r\n"
              "BEDatabase=Orvane Data.accdb\r\n"
              "ServerPath=S:\\Apps\\Orvane\r\n"
              "[Identification]\r\n"
              "Product=Orvane\r\n"
              "Organisation=Pendrel Health Trust\r\n"
              "[Server]\r\n"
              "InstalledClients=PC1\r\n");
}

TEST_F(Validation, ServerRunOnAUncFolder) {
    m->files().addVolume("\\\\fileserver\\apps");
    install.setServerFolder("\\\\fileserver\\apps\\Orvane");
    install.layOutServer();
    install.runFromServerFolder();
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({});
    EXPECT_EQ(ServerFolder, "\\\\fileserver\\apps\\Orvane");
}

TEST_F(Validation, ClientFolderSpelledInOtherCaseIsAServerRun) {
    // The same folder to the file system, but not the per-user client folder's text.
    m->system().setProgram("C:\\Users\\user\\AppData\\Roaming\\ORVANE", "Orvane");
    m->dialogs().expectBox("Validation Error", kOk);
    EXPECT_FALSE(ValidateApplication());
    EXPECT_EQ(ServerFolder, "C:\\Users\\user\\AppData\\Roaming\\ORVANE");
    EXPECT_EQ(ClientFolder, ServerFolder);
    // A server run checks the back end in its own folder, where a client has none.
    expectBoxes({{"Validation Error", kServerFilesMissing, kCritical}});
}

TEST_F(Validation, SetupWizardRunIsTrueAfterSettingTheFolders) {
    install.removeFile(install.clientSettings());
    LaunchMode = mode::kSetup;
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({});
    EXPECT_EQ(ClientFolder, install.clientFolder());
    EXPECT_EQ(ServerFolder, "");
}

TEST_F(Validation, ImmediateInstallRunsEveryCheck) {
    install.removeFile(install.clientSettings());
    LaunchMode = mode::kSetupInstallNow;
    m->dialogs().expectBox("Validation Error", kOk);
    EXPECT_FALSE(ValidateApplication());
    expectBoxes({{"Validation Error", kClientInvalid, kCritical}});
}

// ---- Required keys ----

TEST_F(Validation, EveryRequiredKeyOfTheCopyBesideTheProgram) {
    struct Row {
        const char* section;
        const char* key;
        std::optional<std::string> value;  // no value: removed
    };
    const std::vector<Row> rows{
        {"Client", "BEDatabase", std::nullopt},
        {"Client", "FEDatabase", std::nullopt},
        {"Client", "UserGuide", std::nullopt},
        {"Client", "FEApplication", std::nullopt},
        {"Identification", "Organisation", std::nullopt},
        {"Identification", "Product", std::nullopt},
        {"Client", "FEDatabase", ""},
        {"Identification", "Product", "   "},
        {"Identification", "Product", "\"\""},
    };
    for (const bool clientRun : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message()
                         << (clientRun ? "client run: " : "server run: ") << row.section << "."
                         << row.key << "=" << row.value.value_or("(removed)"));
            platform::sim::ScopedMachine fresh;
            testsupport::InstallFixture freshInstall(fresh.machine());
            freshInstall.layOutServer();
            freshInstall.layOutClient();
            const std::string file =
                clientRun ? freshInstall.clientSettings() : freshInstall.serverSettings();
            freshInstall.setSetting(file, row.section, row.key, row.value);
            if (clientRun) {
                freshInstall.runFromClientFolder();
            } else {
                freshInstall.runFromServerFolder();
            }
            fresh->dialogs().expectBox("Validation Error", kOk);
            EXPECT_FALSE(ValidateApplication());
            const auto& boxes = fresh->dialogs().boxes();
            ASSERT_EQ(boxes.size(), 1u);
            EXPECT_EQ(boxes[0].text, clientRun ? kClientInvalid : kServerInvalid);
            EXPECT_EQ(boxes[0].style, kCritical);
        }
    }
}

TEST_F(Validation, MissingOrMalformedSettingsFileIsInvalid) {
    struct Row {
        const char* what;
        std::optional<std::string> content;  // no value: no file
    };
    const std::vector<Row> rows{
        {"no file", std::nullopt},
        {"empty file", ""},
        {"no sections", "FEApplication=Orvane.exe\r\nUserGuide=Guide.pdf\r\n"},
        {"binary junk", std::string("\x00\xff[\x01=\x02", 6)},
        {"keys under another section",
         "[Clients]\r\nFEApplication=a\r\nUserGuide=b\r\nFEDatabase=c\r\nBEDatabase=d\r\n"
         "[Identification]\r\nProduct=e\r\nOrganisation=f\r\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::sim::ScopedMachine fresh;
        testsupport::InstallFixture freshInstall(fresh.machine());
        freshInstall.layOutServer();
        freshInstall.layOutClient();
        freshInstall.runFromClientFolder();
        if (row.content) {
            freshInstall.writeFile(freshInstall.clientSettings(), *row.content);
        } else {
            freshInstall.removeFile(freshInstall.clientSettings());
        }
        fresh->dialogs().expectBox("Validation Error", kOk);
        EXPECT_FALSE(ValidateApplication());
        ASSERT_EQ(fresh->dialogs().boxes().size(), 1u);
        EXPECT_EQ(fresh->dialogs().boxes()[0].text, kClientInvalid);
    }
}

TEST_F(Validation, KeysWithBlanksAndQuotesNameTheirFiles) {
    // Blanks around a value are not part of it; one pair of quotes is taken off.
    install.setSetting(install.clientSettings(), "Client", "UserGuide", "  Orvane Guide.pdf  ");
    install.setSetting(install.clientSettings(), "Client", "FEDatabase", "\"Orvane.accdb\"");
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({});
}

// ---- Server folder and the redirect ----

TEST_F(Validation, ClientWithoutServerPathIsAskedWithNothingBetweenTheQuotes) {
    install.setSetting(install.clientSettings(), "Client", "ServerPath", std::nullopt);
    m->dialogs().expectBox("Database File Not Found", kNo);
    EXPECT_FALSE(ValidateApplication());
    expectBoxes({{"Database File Not Found", folderNotFound(""), kQuestion}});
    EXPECT_TRUE(m->dialogs().pickers().empty());
    EXPECT_EQ(ServerFolder, "");
}

TEST_F(Validation, CancelledPickerAsksAgainUntilTheUserGivesUp) {
    install.setSetting(install.clientSettings(), "Client", "ServerPath", "S:\\Apps\\Moved");
    m->dialogs().expectBox("Database File Not Found", kYes);
    m->dialogs().expectPicker(std::nullopt);  // cancelled
    m->dialogs().expectBox("Database File Not Found", kYes);
    m->dialogs().expectPicker("S:\\Apps\\Nowhere");  // not a folder that exists
    m->dialogs().expectBox("Database File Not Found", kNo);
    const std::string clientBefore = install.read(install.clientSettings());
    EXPECT_FALSE(ValidateApplication());
    expectBoxes({{"Database File Not Found", folderNotFound("S:\\Apps\\Moved"), kQuestion},
                 {"Database File Not Found", folderNotFound("S:\\Apps\\Moved"), kQuestion},
                 {"Database File Not Found", folderNotFound("S:\\Apps\\Moved"), kQuestion}});
    const auto& pickers = m->dialogs().pickers();
    ASSERT_EQ(pickers.size(), 2u);
    EXPECT_EQ(pickers[0].title, "Choose the new application folder...");
    EXPECT_EQ(pickers[0].flags, 0x41u);
    EXPECT_EQ(install.read(install.clientSettings()), clientBefore);
    EXPECT_EQ(ServerFolder, "S:\\Apps\\Moved");
}

TEST_F(Validation, RedirectToTheMovedFolderWritesBothCopiesAndGoesOn) {
    // The server folder was renamed: its copy still names the old place.
    const std::string moved = "S:\\Apps\\Orvane 2027";
    install.setServerFolder(moved);
    install.layOutServer();
    install.setSetting(install.serverSettings(), "Client", "ServerPath", "S:\\Apps\\Orvane");
    m->files().deleteFolderTree("S:\\Apps\\Orvane", true);

    m->dialogs().expectBox("Database File Not Found", kYes);
    m->dialogs().expectPicker(moved);
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({{"Database File Not Found", folderNotFound("S:\\Apps\\Orvane"), kQuestion}});
    EXPECT_EQ(ServerFolder, moved);
    EXPECT_EQ(install.setting(install.serverSettings(), "Client", "ServerPath"), moved);
    EXPECT_EQ(install.setting(install.clientSettings(), "Client", "ServerPath"), moved);
}

TEST_F(Validation, ServerCopyWithoutServerPathIsRedirectedToTheSameFolder) {
    install.setSetting(install.serverSettings(), "Client", "ServerPath", std::nullopt);
    m->dialogs().expectBox("Database File Not Found", kYes);
    m->dialogs().expectPicker(install.serverFolder());
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({{"Database File Not Found", folderNotFound(install.serverFolder()), kQuestion}});
    EXPECT_EQ(install.setting(install.serverSettings(), "Client", "ServerPath"),
              install.serverFolder());
    EXPECT_EQ(install.setting(install.clientSettings(), "Client", "ServerPath"),
              install.serverFolder());
}

TEST_F(Validation, PickedFolderWithoutSettingsGetsOneAndTheChecksGoOnThere) {
    install.setSetting(install.clientSettings(), "Client", "ServerPath", "S:\\Gone");
    install.makeFolder("S:\\Empty");
    m->dialogs().expectBox("Database File Not Found", kYes);
    m->dialogs().expectPicker("S:\\Empty");
    m->dialogs().expectBox("Validation Error", kOk);
    EXPECT_FALSE(ValidateApplication());
    expectBoxes({{"Database File Not Found", folderNotFound("S:\\Gone"), kQuestion},
                 {"Validation Error", kClientFilesMissing, kCritical}});
    EXPECT_EQ(install.read("S:\\Empty\\Settings.ini"), "[Client]\r\nServerPath=S:\\Empty\r\n");
    EXPECT_EQ(ServerFolder, "S:\\Empty");
}

TEST_F(Validation, AfterARedirectTheUpgradeChecksUseTheNewFolder) {
    install.setSetting(install.clientSettings(), "Client", "ServerPath", "S:\\Gone");
    install.setSetting(install.serverSettings(), "Server", "Upgrade", "InProgress");
    m->dialogs().expectBox("Database File Not Found", kYes);
    m->dialogs().expectPicker(install.serverFolder());
    m->dialogs().expectBox("Validation Warning", kOk);
    EXPECT_FALSE(ValidateApplication());
    expectBoxes({{"Database File Not Found", folderNotFound("S:\\Gone"), kQuestion},
                 {"Validation Warning", kUpgradeInProgress, kCritical}});
}

TEST_F(Validation, RefusedRedirectWriteIsToldAndFails) {
    struct Row {
        const char* what;
        bool refuseServerCopy;
        bool refuseClientCopy;
        bool namesClientCopy;
    };
    const std::vector<Row> rows{
        {"new server copy refused", true, false, false},
        {"client copy refused", false, true, true},
        {"both refused: the first is named", true, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::sim::ScopedMachine fresh;
        testsupport::InstallFixture freshInstall(fresh.machine());
        freshInstall.layOutServer();
        freshInstall.layOutClient();
        freshInstall.runFromClientFolder();
        freshInstall.setSetting(freshInstall.clientSettings(), "Client", "ServerPath", "S:\\Gone");
        if (row.refuseServerCopy) {
            fresh->files().setAttributes(freshInstall.serverSettings(), platform::kAttrReadOnly);
        }
        if (row.refuseClientCopy) {
            fresh->files().setAttributes(freshInstall.clientSettings(), platform::kAttrReadOnly);
        }
        const std::string serverBefore = freshInstall.read(freshInstall.serverSettings());
        fresh->dialogs().expectBox("Database File Not Found", kYes);
        fresh->dialogs().expectPicker(freshInstall.serverFolder());
        fresh->dialogs().expectBox("Validation Error", kOk);
        EXPECT_FALSE(ValidateApplication());
        const auto& boxes = fresh->dialogs().boxes();
        ASSERT_EQ(boxes.size(), 2u);
        EXPECT_EQ(boxes[1].title, "Validation Error");
        EXPECT_EQ(boxes[1].text,
                  redirectNotSaved(freshInstall.serverFolder(),
                                   row.namesClientCopy ? freshInstall.clientSettings()
                                                       : freshInstall.serverSettings()));
        EXPECT_EQ(boxes[1].style, kCritical);
        if (row.refuseServerCopy) {
            EXPECT_EQ(freshInstall.read(freshInstall.serverSettings()), serverBefore);
        }
        if (row.refuseClientCopy) {
            EXPECT_EQ(freshInstall.setting(freshInstall.clientSettings(), "Client", "ServerPath"),
                      "S:\\Gone");
        }
    }
}

TEST_F(Validation, ServerPathThatNamesAFileIsNoServerFolder) {
    // The file exists, but there is no settings file under it to name the server.
    install.setSetting(install.clientSettings(), "Client", "ServerPath", server("Orvane.accdb"));
    m->dialogs().expectBox("Database File Not Found", kNo);
    EXPECT_FALSE(ValidateApplication());
    expectBoxes({{"Database File Not Found", folderNotFound(server("Orvane.accdb")), kQuestion}});
}

// ---- Offline client ----

TEST_F(Validation, OfflineClientNeedsOnlyItsOwnFiles) {
    platform::sim::ScopedMachine fresh;
    testsupport::InstallFixture offline(fresh.machine());
    offline.layOutOfflineClient();
    offline.runFromClientFolder();
    // Offline clients have no upgrade checks.
    offline.setSetting(offline.clientSettings(), "Server", "Upgrade", "INPROGRESS");
    offline.setSetting(offline.clientSettings(), "Server", "InstalledClients", "PC2");
    EXPECT_TRUE(ValidateApplication());
    EXPECT_TRUE(fresh->dialogs().boxes().empty());
    EXPECT_EQ(ServerFolder, offline.clientFolder());
    EXPECT_EQ(ClientFolder, offline.clientFolder());
}

TEST_F(Validation, OfflineClientMissingAFile) {
    const std::vector<std::string> files{"Orvane.exe", "Orvane Guide.pdf", "Orvane.accdb",
                                         "Offline\\Orvane Data.accdb"};
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        platform::sim::ScopedMachine fresh;
        testsupport::InstallFixture offline(fresh.machine());
        offline.layOutOfflineClient();
        offline.runFromClientFolder();
        offline.removeFile(offline.clientFolder() + "\\" + file);
        fresh->dialogs().expectBox("Validation Error", kOk);
        EXPECT_FALSE(ValidateApplication());
        ASSERT_EQ(fresh->dialogs().boxes().size(), 1u);
        EXPECT_EQ(fresh->dialogs().boxes()[0].text, kClientFilesMissing);
    }
}

TEST_F(Validation, OfflineClientWithoutServerPathIsAskedForTheServerFolder) {
    platform::sim::ScopedMachine fresh;
    testsupport::InstallFixture offline(fresh.machine());
    offline.layOutOfflineClient();
    offline.runFromClientFolder();
    offline.setSetting(offline.clientSettings(), "Client", "ServerPath", std::nullopt);
    fresh->dialogs().expectBox("Database File Not Found", kNo);
    EXPECT_FALSE(ValidateApplication());
    ASSERT_EQ(fresh->dialogs().boxes().size(), 1u);
    EXPECT_EQ(fresh->dialogs().boxes()[0].text, folderNotFound(offline.clientFolder()));
}

TEST_F(Validation, OfflineMarkInAnyCaseButNoOtherWord) {
    struct Row {
        const char* value;
        bool offline;
    };
    const std::vector<Row> rows{{"YES", true},   {"yes", true},   {"  Yes  ", true}, {"Y", false},
                                {"TRUE", false}, {"YES!", false}, {"Y E S", false},  {"1", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.value);
        platform::sim::ScopedMachine fresh;
        testsupport::InstallFixture offline(fresh.machine());
        offline.layOutOfflineClient();
        offline.runFromClientFolder();
        offline.setSetting(offline.clientSettings(), "Client", "Offline", row.value);
        if (!row.offline) {
            // Online now: its server folder is ServerPath, the client folder itself, whose
            // back end is not in the folder.
            fresh->dialogs().expectBox("Validation Error", kOk);
        }
        EXPECT_EQ(ValidateApplication(), row.offline);
        if (!row.offline) {
            ASSERT_EQ(fresh->dialogs().boxes().size(), 1u);
            EXPECT_EQ(fresh->dialogs().boxes()[0].text, kServerFilesMissing);
        }
    }
}

TEST_F(Validation, ServerRunMarkedOfflineIsAnOfflineClientInItsOwnFolder) {
    install.runFromServerFolder();
    install.setSetting(install.serverSettings(), "Client", "Offline", "yes");
    install.writeFile(server("Orvane.exe"), "launcher");
    m->dialogs().expectBox("Validation Error", kOk);
    EXPECT_FALSE(ValidateApplication());  // its back end is not in "Offline"
    expectBoxes({{"Validation Error", kClientFilesMissing, kCritical}});
    install.writeFile(server("Offline\\Orvane Data.accdb"), "offline back end");
    EXPECT_TRUE(ValidateApplication());
}

// ---- Required files ----

TEST_F(Validation, ServerInstallationMissingAFile) {
    for (const std::string file : {"Orvane Guide.pdf", "Orvane.accdb", "Orvane Data.accdb"}) {
        SCOPED_TRACE(file);
        platform::sim::ScopedMachine fresh;
        testsupport::InstallFixture freshInstall(fresh.machine());
        freshInstall.layOutServer();
        freshInstall.runFromServerFolder();
        freshInstall.removeFile(freshInstall.serverFolder() + "\\" + file);
        fresh->dialogs().expectBox("Validation Error", kOk);
        EXPECT_FALSE(ValidateApplication());
        ASSERT_EQ(fresh->dialogs().boxes().size(), 1u);
        EXPECT_EQ(fresh->dialogs().boxes()[0].text, kServerFilesMissing);
    }
}

TEST_F(Validation, ClientInstallationMissingAFile) {
    struct Row {
        const char* what;
        std::function<std::string(testsupport::InstallFixture&)> file;
    };
    const std::vector<Row> rows{
        {"user guide", [](auto& i) { return i.clientFolder() + "\\Orvane Guide.pdf"; }},
        {"local front end", [](auto& i) { return i.clientFolder() + "\\Orvane.accdb"; }},
        {"server back end", [](auto& i) { return i.serverFolder() + "\\Orvane Data.accdb"; }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::sim::ScopedMachine fresh;
        testsupport::InstallFixture freshInstall(fresh.machine());
        freshInstall.layOutServer();
        freshInstall.layOutClient();
        freshInstall.runFromClientFolder();
        freshInstall.removeFile(row.file(freshInstall));
        fresh->dialogs().expectBox("Validation Error", kOk);
        EXPECT_FALSE(ValidateApplication());
        ASSERT_EQ(fresh->dialogs().boxes().size(), 1u);
        EXPECT_EQ(fresh->dialogs().boxes()[0].text, kClientFilesMissing);
    }
}

TEST_F(Validation, ClientFilesAreNamedByTheClientCopy) {
    // The server renamed its front end; the client still names its own.
    install.setSetting(install.serverSettings(), "Client", "FEDatabase", "Orvane5.accdb");
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({});
}

// ---- Upgrades ----

TEST_F(Validation, UpgradeInProgressInAnyCaseBlocksBeforeTheUpgradePrompt) {
    struct Row {
        const char* value;
        bool blocks;
    };
    const std::vector<Row> rows{{"INPROGRESS", true},   {"inprogress", true}, {"InProgress", true},
                                {"IN PROGRESS", false}, {"DONE", false},      {"", false}};
    for (const bool clientRun : {true, false}) {
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message()
                         << (clientRun ? "client run: " : "server run: ") << row.value);
            platform::sim::ScopedMachine fresh;
            testsupport::InstallFixture freshInstall(fresh.machine());
            freshInstall.layOutServer();
            freshInstall.layOutClient();
            freshInstall.setSetting(freshInstall.serverSettings(), "Server", "Upgrade", row.value);
            // Not listed either: the warning still comes first.
            freshInstall.setSetting(freshInstall.serverSettings(), "Server", "InstalledClients",
                                    "PC2");
            if (clientRun) {
                freshInstall.runFromClientFolder();
            } else {
                freshInstall.runFromServerFolder();
            }
            if (row.blocks) {
                fresh->dialogs().expectBox("Validation Warning", kOk);
            } else if (clientRun) {
                fresh->dialogs().expectBox("Upgrade Required", kNo);
            }
            EXPECT_EQ(ValidateApplication(), !row.blocks && !clientRun);
            const auto& boxes = fresh->dialogs().boxes();
            if (row.blocks) {
                ASSERT_EQ(boxes.size(), 1u);
                EXPECT_EQ(boxes[0].text, kUpgradeInProgress);
                EXPECT_EQ(boxes[0].style, kCritical);
            }
        }
    }
}

TEST_F(Validation, ComputerFoundOnlyByWholeName) {
    struct Row {
        const char* list;
        bool listed;
    };
    const std::vector<Row> rows{{"PC1", true},  {"PC0 PC1 PC2", true}, {"PC10 PC22", false},
                                {"pc1", false}, {"", false},           {"XPC1", false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.list);
        platform::sim::ScopedMachine fresh;
        testsupport::InstallFixture freshInstall(fresh.machine());
        freshInstall.layOutServer();
        freshInstall.layOutClient();
        freshInstall.runFromClientFolder();
        freshInstall.setSetting(freshInstall.serverSettings(), "Server", "InstalledClients",
                                row.list);
        if (!row.listed) {
            fresh->dialogs().expectBox("Upgrade Required", kNo);
        }
        EXPECT_EQ(ValidateApplication(), row.listed);
        EXPECT_EQ(fresh->dialogs().boxes().size(), row.listed ? 0u : 1u);
    }
}

TEST_F(Validation, LongInstalledClientsListIsReadWhole) {
    std::string list;
    for (int i = 100; i < 160; ++i) {
        list += "WORKSTATION" + std::to_string(i) + " ";
    }
    list += "PC1";
    ASSERT_GT(list.size(), 254u);
    install.setSetting(install.serverSettings(), "Server", "InstalledClients", list);
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({});
}

TEST_F(Validation, UpgradePromptAnsweredNoStartsNothing) {
    install.setSetting(install.serverSettings(), "Server", "InstalledClients", "PC2");
    m->dialogs().expectBox("Upgrade Required", kNo);
    EXPECT_FALSE(ValidateApplication());
    expectBoxes({{"Upgrade Required", kUpgradeRequired, kQuestion}});
    EXPECT_TRUE(starts().empty());
}

TEST_F(Validation, AnUnreadableComputerNameDoesNotAskForAnUpgrade) {
    // The client cannot be registered without a name, so the setup could never satisfy
    // the check: the launch goes on.
    install.setSetting(install.serverSettings(), "Server", "InstalledClients", "PC2");
    m->system().setComputerName("");
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({});
    EXPECT_TRUE(starts().empty());
}

TEST_F(Validation, UpgradePromptAnsweredYesStartsTheSetupProgram) {
    struct Row {
        const char* what;
        bool release;
        bool beta;
        std::string started;
        bool fileOpenError;
    };
    const std::vector<Row> rows{
        {"release and beta: release", true, true, "Pendrel 4.exe", false},
        {"beta only", false, true, "Pendrel 4 Beta.exe", false},
        {"neither: the beta is tried", false, false, "Pendrel 4 Beta.exe", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        platform::sim::ScopedMachine fresh;
        testsupport::InstallFixture freshInstall(fresh.machine());
        freshInstall.layOutServer();
        freshInstall.layOutClient();
        freshInstall.runFromClientFolder();
        freshInstall.setSetting(freshInstall.serverSettings(), "Server", "InstalledClients",
                                "PC10 PC22");
        if (!row.release) {
            freshInstall.removeFile(freshInstall.serverFolder() + "\\Pendrel 4.exe");
        }
        if (row.beta) {
            freshInstall.writeFile(freshInstall.serverFolder() + "\\Pendrel 4 Beta.exe", "beta");
        }
        fresh->dialogs().expectBox("Upgrade Required", kYes);
        if (row.fileOpenError) {
            fresh->dialogs().expectBox("File Open Error", kOk);
        }
        EXPECT_FALSE(ValidateApplication());
        const auto& shellStarts = fresh->shell().starts();
        ASSERT_EQ(shellStarts.size(), 1u);
        EXPECT_EQ(shellStarts[0].verb, "Open");
        EXPECT_EQ(shellStarts[0].file, freshInstall.serverFolder() + "\\" + row.started);
        EXPECT_EQ(shellStarts[0].parameters, "");
        EXPECT_EQ(shellStarts[0].showCommand, 5);
        EXPECT_EQ(fresh->dialogs().boxes().size(), row.fileOpenError ? 2u : 1u);
        EXPECT_EQ(fresh->dialogs().pendingBoxes(), 0u);
    }
}

TEST_F(Validation, RunTwiceGivesTheSameAnswer) {
    // A normal launch validates at start-up and again in the splash.
    EXPECT_TRUE(ValidateApplication());
    EXPECT_TRUE(ValidateApplication());
    expectBoxes({});
}

}  // namespace
}  // namespace orv::launcher
