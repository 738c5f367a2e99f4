// What the program relies on from GetPrivateProfileString and WritePrivateProfileString,
// held against both backends.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "contract/backend.h"
#include "contract/skipped_row.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/profile.h"

namespace orv::contract {
namespace {

using OptString = std::optional<std::string>;

class ProfileContract : public testing::Test {
  protected:
    void SetUp() override {
        backend_ = makeBackend();
        path_ = backend_->scratchFolder() + "\\Settings.ini";
    }

    std::string fileText() { return platform::files().readFile(path_); }
    bool fileExists() { return platform::files().stat(path_).has_value(); }
    void removeFile() {
        if (fileExists()) {
            platform::files().setAttributes(path_, platform::kAttrNormal);
            platform::files().deleteFile(path_, true);
        }
    }

    std::unique_ptr<Backend> backend_;
    std::string path_;
};

std::string toCrOnly(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') {
            ++i;
        }
    }
    return out;
}

TEST_F(ProfileContract, Reading) {
    const std::string longValue(1000, 'v');
    const std::string fixture =
        "[Client]\r\n"
        "ServerPath=S:\\Apps\r\n"
        "  Spaced  =   padded value   \r\n"
        "Quoted=\"  in quotes  \"\r\n"
        "Empty=\r\n"
        "not a key\r\n"
        "Long=" +
        longValue +
        "\r\n"
        "[ Server ]\r\n"
        "InstalledClients=PC1 PC2\r\n";
    struct Row {
        const char* section;
        const char* key;
        OptString expected;
    };
    const std::vector<Row> rows{
        {"Client", "ServerPath", "S:\\Apps"},
        {"CLIENT", "serverpath", "S:\\Apps"},
        {"Client", "Spaced", "padded value"},
        {"Client", "Quoted", "  in quotes  "},
        {"Client", "Empty", ""},
        {"Client", "not a key", std::nullopt},
        {"Client", "Long", longValue},
        {"Server", "InstalledClients", "PC1 PC2"},
        {"Client", "Missing", std::nullopt},
        {"Missing", "ServerPath", std::nullopt},
    };
    for (const std::string& text : {fixture, toCrOnly(fixture)}) {
        platform::files().writeFile(path_, text);
        for (const Row& row : rows) {
            SCOPED_TRACE(testing::Message() << (text == fixture ? "CR LF" : "CR only") << ": ["
                                            << row.section << "] " << row.key);
            EXPECT_EQ(platform::profiles().readString(path_, row.section, row.key), row.expected);
        }
    }
    removeFile();
    EXPECT_EQ(platform::profiles().readString(path_, "Client", "ServerPath"), std::nullopt);
}

TEST_F(ProfileContract, CheckedReadTellsAFileThatCouldNotBeReadFromAMissingKey) {
    platform::files().writeFile(path_, "[Server]\r\nInstalledClients=PC1 PC2\r\nEmpty=\r\n");
    const std::string folder = backend_->scratchFolder() + "\\Folder.ini";
    platform::files().createFolder(folder);
    struct Row {
        const char* what;
        std::string file;
        const char* key;
        OptString value;  // when the file was read
        int32_t failure;  // the error number; 0: none
    };
    const std::vector<Row> rows{
        {"value", path_, "InstalledClients", "PC1 PC2", 0},
        {"empty value", path_, "Empty", "", 0},
        {"missing key", path_, "Missing", std::nullopt, 0},
        {"missing file", backend_->scratchFolder() + "\\None.ini", "InstalledClients", std::nullopt,
         err::kFileNotFound},
        {"missing folder", backend_->scratchFolder() + "\\None\\Settings.ini", "InstalledClients",
         std::nullopt, err::kPathNotFound},
        {"folder in the file's place", folder, "InstalledClients", std::nullopt,
         err::kPermissionDenied},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        EXPECT_EQ(platform::profiles().readString(row.file, "Server", row.key), row.value);
        if (row.failure == 0) {
            EXPECT_EQ(platform::profiles().readStringChecked(row.file, "Server", row.key),
                      row.value);
            continue;
        }
        try {
            (void)platform::profiles().readStringChecked(row.file, "Server", row.key);
            ADD_FAILURE() << "no failure";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), row.failure) << error.description();
        }
    }
    platform::files().removeFolder(folder);
}

TEST_F(ProfileContract, WritingExactBytes) {
    struct Row {
        const char* what;
        OptString before;  // no value: no file
        const char* section;
        const char* key;
        OptString value;  // no value: delete the key
        const char* after;
        bool differsUnderWine;
    };
    const std::vector<Row> rows{
        {"file and section made on first write", std::nullopt, "Client", "Key", "Value",
         "[Client]\r\nKey=Value\r\n", false},
        {"new key at the end of its section", "[Client]\r\nA=1\r\n[Server]\r\nB=2\r\n", "Client",
         "C", "3", "[Client]\r\nA=1\r\nC=3\r\n[Server]\r\nB=2\r\n", false},
        {"new section at the end", "[Client]\r\nA=1\r\n", "Server", "B", "2",
         "[Client]\r\nA=1\r\n[Server]\r\nB=2\r\n", false},
        {"value replaced, found without regard to case", "[Client]\r\nA=1\r\nB=2\r\n", "client",
         "a", "9", "[Client]\r\nA=9\r\nB=2\r\n", false},
        {"empty text writes key=", "[Client]\r\nA=1\r\n", "Client", "A", "", "[Client]\r\nA=\r\n",
         false},
        {"no value deletes the key", "[Client]\r\nA=1\r\nB=2\r\n", "Client", "A", std::nullopt,
         "[Client]\r\nB=2\r\n", false},
        {"deleting the last key leaves the header", "[Client]\r\nA=1\r\n", "Client", "A",
         std::nullopt, "[Client]\r\n", false},
        {"deleting a missing key changes nothing", "[Client]\r\nA=1\r\n", "Client", "B",
         std::nullopt, "[Client]\r\nA=1\r\n", false},
        {"bytes before the first section kept", "junk line\r\n[Client]\r\nA=1\r\n", "Client", "A",
         "2", "junk line\r\n[Client]\r\nA=2\r\n", false},
        {"deleting in a missing file leaves an empty file", std::nullopt, "Client", "A",
         std::nullopt, "", true},
        {"a missing final line break is added before an appended section", "[Client]\r\nA=1",
         "Server", "B", "2", "[Client]\r\nA=1\r\n[Server]\r\nB=2\r\n", true},
    };
    for (const Row& row : rows) {
        if (row.differsUnderWine && backend_->underWine()) {
            reportSkippedRow(row.what, "differs under Wine");
            continue;
        }
        SCOPED_TRACE(row.what);
        removeFile();
        if (row.before) {
            platform::files().writeFile(path_, *row.before);
        }
        const Status status =
            platform::profiles().writeString(path_, row.section, row.key, row.value);
        EXPECT_TRUE(status.isOk());
        ASSERT_TRUE(fileExists());
        EXPECT_EQ(testing::PrintToString(fileText()),
                  testing::PrintToString(std::string(row.after)));
    }
}

TEST_F(ProfileContract, ARefusedWriteLeavesTheFileByteIdentical) {
    if (backend_->underWine()) {
        // Differs under Wine: run as root, it writes read-only files.
        GTEST_SKIP() << "differs under Wine";
    }
    const std::string before = "[Client]\r\nA=1\r\n";
    platform::files().writeFile(path_, before);
    platform::files().setAttributes(path_, platform::kAttrReadOnly);
    for (const OptString& value : {OptString("2"), OptString()}) {
        const Status status = platform::profiles().writeString(path_, "Client", "A", value);
        ASSERT_FALSE(status.isOk());
        EXPECT_EQ(status.error().number(), err::kPermissionDenied);
    }
    EXPECT_FALSE(platform::profiles().writeString(path_, "Server", "B", "1").isOk());
    EXPECT_EQ(fileText(), before);
    EXPECT_EQ(platform::profiles().readString(path_, "Client", "A"), "1");
    removeFile();
}

TEST_F(ProfileContract, AWriteIntoAMissingFolderFails) {
    const std::string missing = backend_->scratchFolder() + "\\Missing\\Settings.ini";
    const Status status = platform::profiles().writeString(missing, "Client", "A", "1");
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().number(), err::kPathNotFound);
    EXPECT_FALSE(platform::files().stat(missing).has_value());
}

}  // namespace
}  // namespace orv::contract
