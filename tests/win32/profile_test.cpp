// The Windows settings-file backend against the real API: values read whole, missing
// keys told apart from empty ones, refused writes reported.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "contract/backend.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/profile.h"
#include "platform/win32/win32_support.h"

namespace orv::platform {
namespace {

class Win32ProfileTest : public ::testing::Test {
  protected:
    std::unique_ptr<contract::Backend> backend_ = contract::makeBackend();
    std::string ini_ = backend_->scratchFolder() + "\\Settings.ini";
};

TEST_F(Win32ProfileTest, LongValuesAreReadWhole) {
    // Around the sizes where a read buffer is full: each must come back uncut.
    for (const size_t length : {254u, 255u, 256u, 1023u, 1024u, 1025u, 40000u}) {
        SCOPED_TRACE(length);
        std::string value;
        for (size_t i = 0; i < length; ++i) {
            value += static_cast<char>('a' + i % 26);
        }
        ASSERT_TRUE(profiles().writeString(ini_, "Server", "InstalledClients", value).isOk());
        EXPECT_EQ(profiles().readString(ini_, "Server", "InstalledClients"), value);
    }
}

TEST_F(Win32ProfileTest, MissingIsNotEmpty) {
    files().writeFile(ini_,
                      "[Client]\r\nEmpty=\r\nBlank=   \r\nText=<no value>\r\nQuoted=\" a \"\r\n");
    struct Row {
        const char* section;
        const char* key;
        std::optional<std::string> value;
    };
    const std::array rows{
        Row{"Client", "Empty", ""},
        Row{"Client", "Blank", ""},
        Row{"Client", "Text", "<no value>"},
        Row{"client", "QUOTED", " a "},
        Row{"Client", "Missing", std::nullopt},
        Row{"Other", "Empty", std::nullopt},
        Row{"", "Empty", std::nullopt},
        Row{"Client", "", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.section) + "/" + row.key);
        EXPECT_EQ(profiles().readString(ini_, row.section, row.key), row.value);
    }
    EXPECT_EQ(profiles().readString(ini_ + ".missing", "Client", "Empty"), std::nullopt);
}

// Another computer's write, as a handle of this process: what it shares decides whether
// the settings file can be read meanwhile.
class OtherHandle {
  public:
    OtherHandle(const std::string& path, DWORD access, DWORD share)
        : handle_(::CreateFileW(win32::toWide(path).c_str(), access, share, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    bool isOpen() const { return static_cast<bool>(handle_); }

  private:
    win32::FileHandle handle_;
};

TEST_F(Win32ProfileTest, CheckedReadFailsWhileAnotherHandleKeepsTheFileFromBeingRead) {
    files().writeFile(ini_, "[Server]\r\nInstalledClients=PC1 PC2\r\n");
    struct Row {
        const char* what;
        DWORD access;
        DWORD share;
        bool readable;
    };
    const std::array rows{
        Row{"opened for writing, sharing nothing", GENERIC_WRITE, 0, false},
        Row{"opened for writing, sharing writes only", GENERIC_READ | GENERIC_WRITE,
            FILE_SHARE_WRITE, false},
        Row{"opened for writing, sharing reads", GENERIC_WRITE, FILE_SHARE_READ, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        OtherHandle other(ini_, row.access, row.share);
        ASSERT_TRUE(other.isOpen());
        if (row.readable) {
            EXPECT_EQ(profiles().readStringChecked(ini_, "Server", "InstalledClients"), "PC1 PC2");
            EXPECT_EQ(profiles().readStringChecked(ini_, "Server", "Missing"), std::nullopt);
        } else {
            // The plain read cannot tell this file from one without the key.
            EXPECT_EQ(profiles().readString(ini_, "Server", "InstalledClients"), std::nullopt);
            try {
                (void)profiles().readStringChecked(ini_, "Server", "InstalledClients");
                ADD_FAILURE() << "read while the file could not be read";
            } catch (const RuntimeError& error) {
                EXPECT_EQ(error.number(), err::kPermissionDenied) << error.description();
            }
        }
    }
    EXPECT_EQ(profiles().readStringChecked(ini_, "Server", "InstalledClients"), "PC1 PC2");
}

TEST_F(Win32ProfileTest, NoValueRemovesTheKey) {
    ASSERT_TRUE(profiles().writeString(ini_, "Client", "A", std::string("1")).isOk());
    ASSERT_TRUE(profiles().writeString(ini_, "Client", "B", std::string()).isOk());
    EXPECT_EQ(files().readFile(ini_), "[Client]\r\nA=1\r\nB=\r\n");
    ASSERT_TRUE(profiles().writeString(ini_, "Client", "A", std::nullopt).isOk());
    EXPECT_EQ(files().readFile(ini_), "[Client]\r\nB=\r\n");
    EXPECT_EQ(profiles().readString(ini_, "Client", "A"), std::nullopt);
    EXPECT_EQ(profiles().readString(ini_, "Client", "B"), "");
}

TEST_F(Win32ProfileTest, RefusedWriteIsReported) {
    // A folder in the file's place: no user, not even an administrator, can write it.
    files().createFolder(ini_);
    const Status status = profiles().writeString(ini_, "Client", "A", std::string("2"));
    ASSERT_FALSE(status.isOk());
    EXPECT_EQ(status.error().number(), err::kPermissionDenied);
    EXPECT_TRUE(files().list(ini_).empty());

    const std::string nowhere = backend_->scratchFolder() + "\\Missing\\Settings.ini";
    const Status missing = profiles().writeString(nowhere, "Client", "A", std::string("2"));
    ASSERT_FALSE(missing.isOk());
    EXPECT_EQ(missing.error().number(), err::kPathNotFound);
}

}  // namespace
}  // namespace orv::platform
