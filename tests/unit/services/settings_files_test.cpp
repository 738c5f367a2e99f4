#include "services/settings_files.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/error.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/profile.h"
#include "platform/sim/system.h"

namespace orv {
namespace {

using platform::sim::FileOp;
using platform::sim::ScopedMachine;
namespace answer = platform::answer;

const char* const kSettings = "S:\\Apps\\Settings.ini";
const char* const kLogPath = "S:\\Apps\\Pendrel 4.log";
const char* const kStamp = "09/12/26 14:05:07.000\tPC7\t";

// The program "S:\Apps\Pendrel 4.exe" on computer PC7, with its Settings.ini.
class SettingsFilesTest : public testing::Test {
  protected:
    void SetUp() override {
        files().addVolume("S:");
        files().createFolder("S:\\Apps");
        machine_->system().setProgram("S:\\Apps", "Pendrel 4");
        machine_->system().setComputerName("PC7");
    }

    platform::sim::SimFileSystem& files() { return machine_->files(); }
    std::string log() { return files().exists(kLogPath) ? files().readFile(kLogPath) : ""; }
    size_t boxCount() { return machine_->dialogs().boxes().size(); }

    ScopedMachine machine_;
};

TEST_F(SettingsFilesTest, ReadsTrimmedValuesAndNoValueForNothing) {
    const std::string longValue(3000, 'L');
    files().writeFile(kSettings,
                      "[Server]\r\n"
                      "Plain=S:\\Apps\r\n"
                      "Spaced=  PC1 PC2  \r\n"
                      "Empty=\r\n"
                      "Blanks=    \r\n"
                      "QuotedBlanks=\"   \"\r\n"
                      "QuotedSpaced=\"  x  \"\r\n"
                      "Long=" +
                          longValue + "\r\n");
    struct Row {
        const char* key;
        bool hasValue;
        std::string value;
    };
    const std::vector<Row> rows{
        {"Plain", true, "S:\\Apps"}, {"plain", true, "S:\\Apps"}, {"Spaced", true, "PC1 PC2"},
        {"Empty", false, ""},        {"Blanks", false, ""},       {"QuotedBlanks", true, ""},
        {"QuotedSpaced", true, "x"}, {"Long", true, longValue},   {"Missing", false, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.key);
        const OptText value = winGetINISetting(kSettings, "Server", row.key);
        EXPECT_EQ(value.hasValue(), row.hasValue);
        EXPECT_EQ(value.str(), row.value);
        const OptText checked = winGetINISettingChecked(kSettings, "Server", row.key);
        EXPECT_EQ(checked.hasValue(), row.hasValue);
        EXPECT_EQ(checked.str(), row.value);
    }
    EXPECT_FALSE(winGetINISetting("S:\\Apps\\None.ini", "Server", "Plain").hasValue());
    EXPECT_FALSE(winGetINISetting(kSettings, "Client", "Plain").hasValue());
    EXPECT_EQ(boxCount(), 0u);
    EXPECT_EQ(log(), "");
}

TEST_F(SettingsFilesTest, OnlyTheCheckedReadTellsAFileThatCouldNotBeRead) {
    files().writeFile(kSettings, "[Server]\r\nInstalledClients=PC1 PC2\r\n");
    files().holdOpen(kSettings);
    EXPECT_FALSE(winGetINISetting(kSettings, "Server", "InstalledClients").hasValue());
    try {
        (void)winGetINISettingChecked(kSettings, "Server", "InstalledClients");
        ADD_FAILURE() << "a file held open was read";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), err::kPermissionDenied);
    }
    EXPECT_THROW((void)winGetINISettingChecked("S:\\Apps\\None.ini", "Server", "A"), RuntimeError);
    // The caller tells the user: nothing is logged or shown.
    EXPECT_EQ(boxCount(), 0u);
    EXPECT_EQ(log(), "");
}

TEST_F(SettingsFilesTest, WritesKeysAndNoValueRemovesThem) {
    EXPECT_TRUE(winSetINISetting(kSettings, "Client", "ServerPath", "S:\\Apps"));
    EXPECT_TRUE(winSetINISetting(kSettings, "Server", "InstalledClients", "PC1 PC7"));
    EXPECT_TRUE(winSetINISetting(kSettings, "Client", "Offline", ""));
    EXPECT_EQ(
        files().readFile(kSettings),
        "[Client]\r\nServerPath=S:\\Apps\r\nOffline=\r\n[Server]\r\nInstalledClients=PC1 PC7\r\n");

    // A value copied from a file where it reads empty removes the key in the target.
    files().writeFile("S:\\Apps\\Source.ini", "[Client]\r\nServerPath=\r\n");
    EXPECT_TRUE(winSetINISetting(kSettings, "Client", "ServerPath",
                                 winGetINISetting("S:\\Apps\\Source.ini", "Client", "ServerPath")));
    EXPECT_TRUE(
        winSetINISetting(kSettings, "Server", "InstalledClients",
                         winGetINISetting("S:\\Apps\\Source.ini", "Server", "InstalledClients")));
    EXPECT_EQ(files().readFile(kSettings), "[Client]\r\nOffline=\r\n[Server]\r\n");
    EXPECT_EQ(boxCount(), 0u);
}

TEST_F(SettingsFilesTest, AValueIsReadWholeSoARewriteKeepsEveryEntry) {
    std::string clients;
    for (int i = 1; i <= 60; ++i) {
        if (i > 1) {
            clients += ' ';
        }
        clients += "CLIENT-PC" + std::to_string(i);
    }
    ASSERT_GT(clients.size(), 254u);
    files().writeFile(kSettings, "[Server]\r\nInstalledClients=" + clients + "\r\n");
    const std::string read = winGetINISetting(kSettings, "Server", "InstalledClients").str();
    EXPECT_EQ(read, clients);
    EXPECT_TRUE(winSetINISetting(kSettings, "Server", "InstalledClients", read + " PC7"));
    EXPECT_EQ(files().readFile(kSettings), "[Server]\r\nInstalledClients=" + clients + " PC7\r\n");
}

TEST_F(SettingsFilesTest, ARefusedWriteReturnsFalseAndLogsALineWithoutABox) {
    struct Row {
        const char* what;
        std::function<void(platform::sim::SimFileSystem&)> refuse;
        const char* reason;
        int32_t number;
    };
    const std::vector<Row> rows{
        {"read-only file",
         [](platform::sim::SimFileSystem& f) {
             f.setAttributes(kSettings, platform::kAttrReadOnly);
         },
         "Permission denied", 70},
        {"folder that denies writes",
         [](platform::sim::SimFileSystem& f) { f.denyWrites("S:\\Apps"); }, "Permission denied",
         70},
        {"file held open", [](platform::sim::SimFileSystem& f) { f.holdOpen(kSettings); },
         "Permission denied", 70},
        {"disk full",
         [](platform::sim::SimFileSystem& f) { f.setCapacity("S:", f.usedBytes("S:")); },
         "Disk full", 61},
    };
    const std::string before = "[Server]\r\nInstalledClients=PC1\r\n";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScopedMachine machine;
        machine->files().addVolume("S:");
        machine->files().createFolder("S:\\Apps");
        machine->system().setProgram("S:\\Apps", "Pendrel 4");
        machine->system().setComputerName("PC7");
        machine->files().writeFile(kSettings, before);
        // The log lies on another drive, so that the refusal can still be logged.
        machine->system().setProgram("C:\\Program", "Pendrel 4");
        row.refuse(machine->files());

        EXPECT_FALSE(winSetINISetting(kSettings, "Server", "InstalledClients", "PC1 PC7"));
        machine->files().releaseHold(kSettings);
        EXPECT_EQ(machine->files().readFile(kSettings), before);
        EXPECT_EQ(machine->files().readFile("C:\\Program\\Pendrel 4.log"),
                  std::string(kStamp) + "Run-Time Error\tCalvarine 2:winSetINISetting\t" +
                      std::to_string(row.number) +
                      "\tCould not write [Server] InstalledClients to S:\\Apps\\Settings.ini: " +
                      row.reason + "\r\n");
        EXPECT_TRUE(machine->dialogs().boxes().empty());
    }
}

TEST_F(SettingsFilesTest, UnexpectedFailuresAreReportedAndGiveTheEmptyResult) {
    files().writeFile(kSettings, "[Client]\r\nA=1\r\n");
    machine_->profiles().failNextRead(RuntimeError(err::kOutOfMemory));
    machine_->dialogs().expectBox("Pendrel 4 Error", answer::kOk);
    EXPECT_FALSE(winGetINISetting(kSettings, "Client", "A").hasValue());

    machine_->profiles().failNextWrite(RuntimeError(err::kOutOfMemory));
    machine_->dialogs().expectBox("Pendrel 4 Error", answer::kOk);
    EXPECT_FALSE(winSetINISetting(kSettings, "Client", "A", "2"));

    EXPECT_EQ(log(), std::string(kStamp) +
                         "Run-Time Error\tCalvarine 2:winGetINISetting\t7\tOut of memory\r\n" +
                         kStamp +
                         "Run-Time Error\tCalvarine 2:winSetINISetting\t7\tOut of memory\r\n");
    ASSERT_EQ(boxCount(), 2u);
    EXPECT_NE(machine_->dialogs().boxes()[1].text.find("Sub/Function:       winSetINISetting\r\n"),
              std::string::npos);
    EXPECT_EQ(files().readFile(kSettings), "[Client]\r\nA=1\r\n");
}

TEST_F(SettingsFilesTest, BaseFileNames) {
    struct Row {
        const char* path;
        bool strip;
        bool hasValue;
        const char* expected;
    };
    const std::vector<Row> rows{
        {"C:\\Apps\\Front.accdb", false, true, "Front.accdb"},
        {"C:\\Apps\\Front.accdb", true, true, "Front"},
        {"C:\\Apps\\Front.old.accdb", true, true, "Front"},
        {"C:\\Apps\\.hidden", true, true, ""},
        {"Front.accdb", false, true, "Front.accdb"},
        {"Front.accdb", true, true, "Front"},
        {"C:\\Apps\\", false, true, ""},
        {"C:/Apps/Front.accdb", false, true, "C:/Apps/Front.accdb"},
        {"C:\\Apps/Front.accdb", true, true, "Apps/Front"},
        {"\\\\Server\\Share\\Pendrel 4.exe", true, true, "Pendrel 4"},
        {"", false, true, ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.path << " strip " << row.strip);
        const OptText name = winGetBaseFileName(row.path, row.strip);
        EXPECT_EQ(name.hasValue(), row.hasValue);
        EXPECT_EQ(name.str(), row.expected);
    }
    EXPECT_EQ(boxCount(), 0u);
}

TEST_F(SettingsFilesTest, ANameWithoutAnExtensionIsAnInvalidArgumentWhenStripping) {
    for (const char* path : {"C:\\Apps\\README", "C:\\Apps\\", ""}) {
        SCOPED_TRACE(path);
        machine_->dialogs().clearRecords();
        if (files().exists(kLogPath)) {
            files().deleteFile(kLogPath, false);
        }
        machine_->dialogs().expectBox("Pendrel 4 Error", answer::kOk);
        EXPECT_FALSE(winGetBaseFileName(path, true).hasValue());
        EXPECT_EQ(log(), std::string(kStamp) +
                             "Run-Time Error\tCalvarine 2:winGetBaseFileName\t5\tInvalid procedure "
                             "call or argument\r\n");
        ASSERT_EQ(boxCount(), 1u);
        EXPECT_EQ(machine_->dialogs().boxes()[0].style, 0x1010u);
    }
}

TEST_F(SettingsFilesTest, ExistenceTestsFollowDirectorySearchRules) {
    files().writeFile("S:\\Apps\\Front.accdb", "fe");
    files().writeFile("S:\\Apps\\Hidden.accdb", "h");
    files().setAttributes("S:\\Apps\\Hidden.accdb", platform::kAttrHidden);
    files().writeFile("S:\\Apps\\System.dat", "s");
    files().setAttributes("S:\\Apps\\System.dat", platform::kAttrSystem | platform::kAttrHidden);
    files().createFolder("S:\\Apps\\Restore");
    files().createFolder("S:\\Apps\\Secret");
    files().setAttributes("S:\\Apps\\Secret", platform::kAttrHidden);
    files().addVolume("R:");
    files().setVolumeReady("R:", false);
    struct Row {
        const char* path;
        bool folderExists;
        bool fileExists;
    };
    const std::vector<Row> rows{
        {"", false, false},
        {"S:\\Apps", true, false},
        {"s:\\APPS", true, false},
        {"S:\\Apps\\", true, false},
        {"S:\\", true, false},
        {"S:\\Apps\\Front.accdb", true, true},
        {"S:\\apps\\FRONT.ACCDB", true, true},
        {"S:\\Apps\\Hidden.accdb", true, true},
        {"S:\\Apps\\System.dat", true, true},
        {"S:\\Apps\\Restore", true, false},
        {"S:\\Apps\\Secret", true, false},
        {"S:\\Apps\\Missing.accdb", false, false},
        {"S:\\Missing\\Front.accdb", false, false},
        {"S:\\Apps\\Front.accdb\\", false, false},
        {"S:\\Apps\\*.accdb", true, true},
        {"S:\\Apps\\F?ont.*", true, true},
        {"S:\\Apps\\Re*", true, false},
        {"S:\\Apps\\*.mdb", false, false},
        {"S:\\Apps\\Restore\\*", false, false},
        {"Apps\\Front.accdb", false, false},
        {"S:\\A*\\Front.accdb", false, false},
        {"S:\\Apps\\a|b", false, false},
        {"R:\\Apps", false, false},
        {"Q:\\Apps", false, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(winFolderExists(row.path), row.folderExists);
        EXPECT_EQ(winFileExists(row.path), row.fileExists);
    }
    files().failAlways(FileOp::Stat, "S:\\Apps\\Front.accdb", RuntimeError(err::kDeviceIoError));
    EXPECT_FALSE(winFileExists("S:\\Apps\\Front.accdb"));
    EXPECT_FALSE(winFolderExists("S:\\Apps\\Front.accdb"));
    // Quiet: no box, no log line.
    EXPECT_EQ(boxCount(), 0u);
    EXPECT_EQ(log(), "");
}

std::vector<std::string> entryNames(platform::sim::SimFileSystem& files, const char* folder) {
    std::vector<std::string> names;
    for (const platform::DirEntry& entry : files.list(folder)) {
        names.push_back(entry.name);
    }
    return names;
}

TEST_F(SettingsFilesTest, TheWriteProbeLeavesNothingBehind) {
    files().writeFile("S:\\Apps\\Front.accdb", "fe");
    EXPECT_TRUE(winFolderIsWritable("S:\\Apps"));
    EXPECT_EQ(entryNames(files(), "S:\\Apps"), std::vector<std::string>{"Front.accdb"});
    EXPECT_TRUE(winFolderIsWritable("S:\\"));

    EXPECT_FALSE(winFolderIsWritable("S:\\Missing"));
    EXPECT_FALSE(winFolderIsWritable("S:\\Apps\\Front.accdb"));
    EXPECT_FALSE(winFolderIsWritable(""));
    files().createFolder("S:\\Locked");
    files().denyWrites("S:\\Locked");
    EXPECT_FALSE(winFolderIsWritable("S:\\Locked"));
    EXPECT_TRUE(files().list("S:\\Locked").empty());
    EXPECT_EQ(boxCount(), 0u);
    EXPECT_EQ(log(), "");
}

TEST_F(SettingsFilesTest, TheWriteProbeIsNamedPerProcessAndPassesOverLeftovers) {
    // The probe carries the computer name and the process id.
    files().failNext(FileOp::CreateFolder, "S:\\Apps\\~PC7-4242",
                     RuntimeError(err::kPermissionDenied));
    EXPECT_FALSE(winFolderIsWritable("S:\\Apps"));

    // Another user's process on this computer probing at the same moment, a probe left by
    // the old naming, and a leftover of this process id do not block the test.
    files().createFolder("S:\\Apps\\~PC7-1111");
    files().createFolder("S:\\Apps\\~PC7");
    files().createFolder("S:\\Apps\\~PC7-4242");
    EXPECT_TRUE(winFolderIsWritable("S:\\Apps"));
    EXPECT_EQ(entryNames(files(), "S:\\Apps"),
              (std::vector<std::string>{"~PC7", "~PC7-1111", "~PC7-4242"}));

    machine_->system().setProcessId(77);
    machine_->system().setComputerName(std::nullopt);
    EXPECT_TRUE(winFolderIsWritable("S:\\Apps"));

    // A probe that cannot be removed again fails the test and stays.
    machine_->system().setComputerName("PC7");
    files().failNext(FileOp::RemoveFolder, "S:\\Apps\\~PC7-77",
                     RuntimeError(err::kPermissionDenied));
    EXPECT_FALSE(winFolderIsWritable("S:\\Apps"));
    EXPECT_TRUE(files().exists("S:\\Apps\\~PC7-77"));
    EXPECT_EQ(boxCount(), 0u);
}

}  // namespace
}  // namespace orv
