#include "platform/sim/profile.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/machine.h"

namespace orv::platform::sim {
namespace {

using OptString = std::optional<std::string>;

std::string withLineBreaks(std::string text, const std::string& lineBreak) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text.compare(i, 2, "\r\n") == 0) {
            out += lineBreak;
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

const char* const kFixture =
    "preamble=before any section\r\n"
    "[Client]\r\n"
    "ServerPath=S:\\Apps\r\n"
    "  Offline = yes  \r\n"
    "Quoted=\"  spaced  \"\r\n"
    "Single='x'\r\n"
    "Lone=\"\r\n"
    "Mismatched=\"abc'\r\n"
    "Empty=\r\n"
    "Blanks=   \r\n"
    "Tabs=\tvalue\t\r\n"
    "no equals here\r\n"
    "Dup=first\r\n"
    "Dup=second\r\n"
    "a=b=c\r\n"
    "[ Server ]\r\n"
    "InstalledClients=PC1 PC2\r\n"
    "[client]\r\n"
    "Later=in the second section of that name\r\n"
    "[Broken\r\n"
    "x=1\r\n"
    "[Identification]\r\n"
    "Last=no line break";

class SimProfileTest : public testing::Test {
  protected:
    SimFileSystem& files() { return machine_->files(); }
    SimProfileFiles& profiles() { return machine_->profiles(); }

    ScopedMachine machine_;
};

TEST_F(SimProfileTest, ReadsKeysByTheRulesOfGetPrivateProfileString) {
    struct Row {
        const char* section;
        const char* key;
        OptString expected;
    };
    const std::array rows{
        Row{"Client", "ServerPath", "S:\\Apps"},
        Row{"CLIENT", "serverpath", "S:\\Apps"},
        Row{"Client", "Offline", "yes"},
        Row{"Client", "Quoted", "  spaced  "},
        Row{"Client", "Single", "x"},
        Row{"Client", "Lone", "\""},
        Row{"Client", "Mismatched", "\"abc'"},
        Row{"Client", "Empty", ""},
        Row{"Client", "Blanks", ""},
        Row{"Client", "Tabs", "value"},
        Row{"Client", "no equals here", std::nullopt},
        Row{"Client", "Dup", "first"},
        Row{"Client", "a", "b=c"},
        Row{"Server", "InstalledClients", "PC1 PC2"},
        Row{"Client", "Later", std::nullopt},
        Row{"Client", "x", std::nullopt},
        Row{"Identification", "Last", "no line break"},
        Row{"Client", "preamble", std::nullopt},
        Row{"", "preamble", std::nullopt},
        Row{"Client", "", std::nullopt},
        Row{"Client", "Missing", std::nullopt},
        Row{"Missing", "ServerPath", std::nullopt},
    };
    for (const char* lineBreak : {"\r\n", "\r", "\n"}) {
        files().writeFile("C:\\Settings.ini", withLineBreaks(kFixture, lineBreak));
        for (size_t i = 0; i < rows.size(); ++i) {
            const Row& row = rows[i];
            SCOPED_TRACE(testing::Message()
                         << "line break " << testing::PrintToString(std::string(lineBreak))
                         << ", row " << i << ": [" << row.section << "] " << row.key);
            EXPECT_EQ(profiles().readString("C:\\settings.INI", row.section, row.key),
                      row.expected);
        }
    }
}

TEST_F(SimProfileTest, ReadsNothingFromFilesItCannotReadAndSurvivesBadContent) {
    files().createFolder("C:\\Apps");
    EXPECT_EQ(profiles().readString("C:\\Apps\\Settings.ini", "Client", "A"), std::nullopt);
    EXPECT_EQ(profiles().readString("C:\\None\\Settings.ini", "Client", "A"), std::nullopt);
    EXPECT_EQ(profiles().readString("", "Client", "A"), std::nullopt);
    EXPECT_EQ(profiles().readString("C:\\Apps", "Client", "A"), std::nullopt);
    files().writeFile("C:\\Apps\\Settings.ini", "[Client]\r\nA=1\r\n");
    files().holdOpen("C:\\Apps\\Settings.ini");
    EXPECT_EQ(profiles().readString("C:\\Apps\\Settings.ini", "Client", "A"), std::nullopt);
    files().releaseHold("C:\\Apps\\Settings.ini");
    EXPECT_EQ(profiles().readString("C:\\Apps\\Settings.ini", "Client", "A"), "1");

    std::string binary;
    for (int i = 0; i < 4096; ++i) {
        binary += static_cast<char>((i * 37) % 256);
    }
    const std::string longValue(100000, 'v');
    struct Row {
        std::string content;
        OptString expected;
    };
    const std::vector<Row> rows{
        {"", std::nullopt},
        {binary, std::nullopt},
        {binary + "\r\n[Client]\r\nA=1", "1"},
        {"[Client]\r\n" + std::string(1, '\0') + "A=1\r\n", std::nullopt},
        {"[Client]\r\nA=" + longValue, longValue},
        {"[Client]\r\n" + std::string(200000, 'x'), std::nullopt},
        {"[Client]\r\nA", std::nullopt},
        {"[Client", std::nullopt},
        {"]\r\n[\r\n=\r\n[Client]\r\nA=ok", "ok"},
        {"\xef\xbb\xbf[Other]\r\nA=1\r\n[Client]\r\nA=2\r\n", "2"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        files().writeFile("C:\\Apps\\Settings.ini", rows[i].content);
        EXPECT_EQ(profiles().readString("C:\\Apps\\Settings.ini", "Client", "A"), rows[i].expected);
    }
}

TEST_F(SimProfileTest, WritesEditTheFileInPlace) {
    struct Row {
        const char* what;
        OptString before;  // no value: no file
        const char* section;
        const char* key;
        OptString value;  // no value: delete the key
        const char* after;
    };
    const std::vector<Row> rows{
        {"new file", std::nullopt, "Client", "Key", "Value", "[Client]\r\nKey=Value\r\n"},
        {"empty file", "", "Client", "Key", "Value", "[Client]\r\nKey=Value\r\n"},
        {"new key at the end of its section", "[Client]\r\nA=1\r\n[Server]\r\nB=2\r\n", "client",
         "C", "3", "[Client]\r\nA=1\r\nC=3\r\n[Server]\r\nB=2\r\n"},
        {"new section at the end", "[Client]\r\nA=1\r\n", "Server", "B", "2",
         "[Client]\r\nA=1\r\n[Server]\r\nB=2\r\n"},
        {"replaced value, key spelling kept", "[client]\r\nserverpath=old\r\nX=1\r\n", "Client",
         "ServerPath", "new", "[client]\r\nserverpath=new\r\nX=1\r\n"},
        {"empty text writes key=", "[Client]\r\nA=1\r\n", "Client", "A", "", "[Client]\r\nA=\r\n"},
        {"value written as given", "", "Client", "A", " v ", "[Client]\r\nA= v \r\n"},
        {"bytes before the first section kept", "garbage\r\n; note\r\n[Client]\r\nA=1\r\n",
         "Client", "A", "2", "garbage\r\n; note\r\n[Client]\r\nA=2\r\n"},
        {"line break added before an appended section", "[Client]\r\nA=1", "Server", "B", "2",
         "[Client]\r\nA=1\r\n[Server]\r\nB=2\r\n"},
        {"line break added before an appended key", "[Client]\r\nA=1", "Client", "B", "2",
         "[Client]\r\nA=1\r\nB=2\r\n"},
        {"new key before blank lines", "[Client]\r\nA=1\r\n\r\n[Server]\r\n", "Client", "B", "2",
         "[Client]\r\nA=1\r\nB=2\r\n\r\n[Server]\r\n"},
        {"new key in an empty section", "[Client]\r\n[Server]\r\n", "Client", "B", "2",
         "[Client]\r\nB=2\r\n[Server]\r\n"},
        {"CR-only file keeps its lines", "[Client]\rA=1\r", "Client", "B", "2",
         "[Client]\rA=1\rB=2\r\n"},
        {"first of two sections", "[Client]\r\nA=1\r\n[Client]\r\nB=2\r\n", "Client", "B", "3",
         "[Client]\r\nA=1\r\nB=3\r\n[Client]\r\nB=2\r\n"},
        {"delete a key", "[Client]\r\nA=1\r\nB=2\r\n", "Client", "a", std::nullopt,
         "[Client]\r\nB=2\r\n"},
        {"delete the last key keeps the header", "[Client]\r\nA=1\r\n", "Client", "A", std::nullopt,
         "[Client]\r\n"},
        {"delete an unterminated last key", "[Client]\r\nA=1", "Client", "A", std::nullopt,
         "[Client]\r\n"},
        {"delete a missing key", "[Client]\r\nA=1", "Client", "B", std::nullopt, "[Client]\r\nA=1"},
        {"delete in a missing section", "[Client]\r\nA=1\r\n", "Server", "A", std::nullopt,
         "[Client]\r\nA=1\r\n"},
        {"delete in a missing file", std::nullopt, "Client", "A", std::nullopt, ""},
    };
    files().createFolder("C:\\Apps");
    const std::string path = "C:\\Apps\\Settings.ini";
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        if (files().exists(path)) {
            files().deleteFile(path, true);
        }
        if (row.before) {
            files().writeFile(path, *row.before);
        }
        const Status status = profiles().writeString(path, row.section, row.key, row.value);
        EXPECT_TRUE(status.isOk());
        ASSERT_TRUE(files().exists(path));
        EXPECT_EQ(testing::PrintToString(files().readFile(path)),
                  testing::PrintToString(std::string(row.after)));
    }
}

TEST_F(SimProfileTest, ARefusedWriteReturnsTheFailureAndLeavesTheFileAsItWas) {
    const std::string before = "[Client]\r\nA=1\r\n";
    struct Row {
        const char* what;
        std::function<void(SimFileSystem&)> refuse;
        int32_t expected;
        std::vector<OptString> values;
    };
    const std::vector<OptString> everyWrite{OptString("22"), OptString(), OptString("")};
    const std::vector<Row> rows{
        {"read-only file",
         [](SimFileSystem& f) { f.setAttributes("C:\\Apps\\Settings.ini", kAttrReadOnly); },
         err::kPermissionDenied, everyWrite},
        {"folder that denies writes", [](SimFileSystem& f) { f.denyWrites("C:\\Apps"); },
         err::kPermissionDenied, everyWrite},
        {"file held open without sharing",
         [](SimFileSystem& f) { f.holdOpen("C:\\Apps\\Settings.ini"); }, err::kPermissionDenied,
         everyWrite},
        // A deletion on a full disk makes the file smaller, and succeeds.
        {"full disk",
         [](SimFileSystem& f) { f.setCapacity("C:", f.usedBytes("C:")); },
         err::kDiskFull,
         {OptString("22")}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScopedMachine machine;
        SimFileSystem& fs = machine->files();
        fs.createFolder("C:\\Apps");
        fs.writeFile("C:\\Apps\\Settings.ini", before);
        row.refuse(fs);
        for (const OptString& value : row.values) {
            const Status status =
                machine->profiles().writeString("C:\\Apps\\Settings.ini", "Client", "A", value);
            ASSERT_FALSE(status.isOk());
            EXPECT_EQ(status.error().number(), row.expected);
        }
        const Status added =
            machine->profiles().writeString("C:\\Apps\\Settings.ini", "Server", "B", "1");
        EXPECT_FALSE(added.isOk());
        fs.releaseHold("C:\\Apps\\Settings.ini");
        EXPECT_EQ(fs.readFile("C:\\Apps\\Settings.ini"), before);
    }
}

TEST_F(SimProfileTest, AWriteWhereNoFileCanBeMadeCreatesNothing) {
    files().createFolder("C:\\Locked");
    files().denyWrites("C:\\Locked");
    struct Row {
        const char* path;
        int32_t expected;
    };
    const std::array rows{
        Row{"C:\\Locked\\Settings.ini", err::kPermissionDenied},
        Row{"C:\\None\\Settings.ini", err::kPathNotFound},
        Row{"", err::kPermissionDenied},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        for (const OptString& value : {OptString("1"), OptString()}) {
            const Status status = profiles().writeString(row.path, "Client", "A", value);
            ASSERT_FALSE(status.isOk());
            EXPECT_EQ(status.error().number(), row.expected);
        }
    }
    EXPECT_TRUE(files().list("C:\\Locked").empty());
}

TEST_F(SimProfileTest, SeesChangesAtOnceAndCanFailUnexpectedly) {
    files().writeFile("C:\\S.ini", "[Client]\r\nA=1\r\n");
    EXPECT_EQ(profiles().readString("C:\\S.ini", "Client", "A"), "1");
    files().writeFile("C:\\S.ini", "[Client]\r\nA=2\r\n");
    EXPECT_EQ(profiles().readString("C:\\S.ini", "Client", "A"), "2");
    files().deleteFile("C:\\S.ini", false);
    EXPECT_EQ(profiles().readString("C:\\S.ini", "Client", "A"), std::nullopt);

    profiles().failNextRead(RuntimeError(err::kOutOfMemory));
    EXPECT_THROW(profiles().readString("C:\\S.ini", "Client", "A"), RuntimeError);
    EXPECT_EQ(profiles().readString("C:\\S.ini", "Client", "A"), std::nullopt);
    profiles().failNextWrite(RuntimeError(err::kOutOfMemory));
    EXPECT_THROW((void)profiles().writeString("C:\\S.ini", "Client", "A", "3"), RuntimeError);
    EXPECT_FALSE(files().exists("C:\\S.ini"));
    EXPECT_TRUE(profiles().writeString("C:\\S.ini", "Client", "A", "3").isOk());
}

TEST_F(SimProfileTest, CheckedReadTellsAFileThatCouldNotBeReadFromAMissingKey) {
    struct Row {
        const char* what;
        std::function<void(SimFileSystem&)> arrange;
        const char* path;
        const char* key;
        OptString value;  // when the file was read
        int32_t failure;  // the checked read's error number; 0: none
    };
    const std::string settings = "C:\\Apps\\Settings.ini";
    const std::vector<Row> rows{
        {"value", [](SimFileSystem&) {}, "C:\\Apps\\Settings.ini", "A", "1", 0},
        {"empty value", [](SimFileSystem&) {}, "C:\\Apps\\Settings.ini", "Empty", "", 0},
        {"missing key", [](SimFileSystem&) {}, "C:\\Apps\\Settings.ini", "B", std::nullopt, 0},
        {"missing file", [](SimFileSystem&) {}, "C:\\Apps\\Other.ini", "A", std::nullopt,
         err::kFileNotFound},
        {"missing folder", [](SimFileSystem&) {}, "C:\\None\\Settings.ini", "A", std::nullopt,
         err::kPathNotFound},
        {"folder in the file's place", [](SimFileSystem&) {}, "C:\\Apps", "A", std::nullopt,
         err::kPermissionDenied},
        {"held open without sharing",
         [](SimFileSystem& f) { f.holdOpen("C:\\Apps\\Settings.ini"); }, "C:\\Apps\\Settings.ini",
         "A", std::nullopt, err::kPermissionDenied},
        {"read refused",
         [](SimFileSystem& f) {
             f.failNext(FileOp::Read, "C:\\Apps\\Settings.ini",
                        RuntimeError(err::kPathFileAccessError));
         },
         "C:\\Apps\\Settings.ini", "A", std::nullopt, err::kPathFileAccessError},
        {"drive not ready", [](SimFileSystem& f) { f.setVolumeReady("C:", false); },
         "C:\\Apps\\Settings.ini", "A", std::nullopt, err::kDiskNotReady},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScopedMachine machine;
        machine->files().createFolder("C:\\Apps");
        machine->files().writeFile(settings, "[Client]\r\nA=1\r\nEmpty=\r\n");
        row.arrange(machine->files());
        if (row.failure == 0) {
            EXPECT_EQ(machine->profiles().readStringChecked(row.path, "Client", row.key),
                      row.value);
            continue;
        }
        try {
            (void)machine->profiles().readStringChecked(row.path, "Client", row.key);
            ADD_FAILURE() << "no failure";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), row.failure);
        }
        // The plain read cannot tell, and gives no value.
        row.arrange(machine->files());
        EXPECT_EQ(machine->profiles().readString(row.path, "Client", row.key), std::nullopt);
    }
}

TEST_F(SimProfileTest, ReadsOfAFileFailAGivenNumberOfTimes) {
    files().createFolder("C:\\Apps");
    files().writeFile("C:\\Apps\\Settings.ini", "[Client]\r\nA=1\r\n");
    files().writeFile("C:\\Apps\\Other.ini", "[Client]\r\nA=2\r\n");
    profiles().failReads("c:\\apps\\SETTINGS.INI", 3, RuntimeError(err::kPermissionDenied));

    // Another file, and the file itself through the file system, are not touched.
    EXPECT_EQ(profiles().readStringChecked("C:\\Apps\\Other.ini", "Client", "A"), "2");
    EXPECT_EQ(files().readFile("C:\\Apps\\Settings.ini"), "[Client]\r\nA=1\r\n");
    // Three reads of either kind fail, then the file reads again.
    EXPECT_THROW((void)profiles().readStringChecked("C:\\Apps\\Settings.ini", "Client", "A"),
                 RuntimeError);
    EXPECT_EQ(profiles().readString("C:\\Apps\\Settings.ini", "Client", "A"), std::nullopt);
    try {
        (void)profiles().readStringChecked("C:\\Apps\\Settings.ini", "Client", "A");
        ADD_FAILURE() << "the third read did not fail";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), err::kPermissionDenied);
    }
    EXPECT_EQ(profiles().readStringChecked("C:\\Apps\\Settings.ini", "Client", "A"), "1");
    EXPECT_EQ(profiles().readString("C:\\Apps\\Settings.ini", "Client", "A"), "1");

    // No times left: the fault is gone.
    profiles().failReads("C:\\Apps\\Settings.ini", 5, RuntimeError(err::kPermissionDenied));
    profiles().failReads("C:\\Apps\\Settings.ini", 0, RuntimeError(err::kPermissionDenied));
    EXPECT_EQ(profiles().readStringChecked("C:\\Apps\\Settings.ini", "Client", "A"), "1");
}

}  // namespace
}  // namespace orv::platform::sim
