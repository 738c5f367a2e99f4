// The registry as the program relies on it, held against both backends. Every test works
// in a key of its own under HKEY_CURRENT_USER\Software\OrvaneContractTests, removed when
// it ends, and touches nothing else.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "contract/backend.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/registry.h"

namespace orv::contract {
namespace {

using platform::kHkeyCurrentUser;
using platform::RegKey;
namespace key = platform::key;
namespace regtype = platform::regtype;
namespace status = platform::status;

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

class RegistryContract : public ::testing::Test {
  protected:
    void SetUp() override {
        backend_ = makeBackend();
        path_ =
            backend_->registryKey("Software\\OrvaneContractTests",
                                  testing::UnitTest::GetInstance()->current_test_info()->name());
        ASSERT_EQ(reg().createKey(kHkeyCurrentUser, path_, key::kAllAccess, key_),
                  status::kSuccess);
    }
    void TearDown() override {
        if (key_) {
            EXPECT_EQ(reg().closeKey(key_), status::kSuccess);
        }
    }
    platform::Registry& reg() { return platform::registry(); }

    void createSubKey(RegKey parent, const std::string& name) {
        RegKey sub;
        ASSERT_EQ(reg().createKey(parent, name, key::kAllAccess, sub), status::kSuccess) << name;
        EXPECT_EQ(reg().closeKey(sub), status::kSuccess);
    }
    // The names of the sub keys of the test's key, or of another open key.
    std::vector<std::string> enumerate() { return enumerate(key_); }
    std::vector<std::string> enumerate(RegKey parent) {
        std::vector<std::string> names;
        std::string name;
        int32_t result = status::kSuccess;
        for (uint32_t i = 0; (result = reg().enumKey(parent, i, name)) == status::kSuccess; ++i) {
            names.push_back(name);
        }
        EXPECT_EQ(result, status::kNoMoreItems);
        return names;
    }

    std::unique_ptr<Backend> backend_;
    std::string path_;
    RegKey key_;
};

struct OrderRow {
    const char* what;
    std::vector<std::string> created;
    std::vector<std::string> expected;
    // Wine orders names compared lower-cased, so "_" comes before the letters there.
    bool differsUnderWine;
    std::vector<std::string> underWine;
};

TEST_F(RegistryContract, SubKeysEnumerateAlphabeticallyWithoutRegardToCase) {
    const std::vector<OrderRow> rows{
        {"digits and letters",
         {"Location2", "location0", "Location10", "LocationB", "Location1", "locationa", "10", "9"},
         {"10", "9", "location0", "Location1", "Location10", "Location2", "locationa", "LocationB"},
         false,
         {}},
        {"underscore",
         {"Location_1", "LocationA", "_first", "Zulu", "Location9", "a_b", "ab"},
         {"ab", "a_b", "Location9", "LocationA", "Location_1", "Zulu", "_first"},
         true,
         {"_first", "a_b", "ab", "Location9", "Location_1", "LocationA", "Zulu"}},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const OrderRow& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.what);
        RegKey rowKey;
        ASSERT_EQ(reg().createKey(key_, "Order" + std::to_string(i), key::kAllAccess, rowKey),
                  status::kSuccess);
        for (const std::string& name : row.created) {
            createSubKey(rowKey, name);
        }
        const std::vector<std::string> names = enumerate(rowKey);
        EXPECT_EQ(reg().closeKey(rowKey), status::kSuccess);
        if (row.differsUnderWine && backend_->underWine() && names == row.underWine) {
            continue;  // differs under Wine
        }
        EXPECT_EQ(names, row.expected);
    }
}

struct ValueRow {
    const char* what;
    uint32_t type;
    std::string bytes;
};

TEST_F(RegistryContract, ValuesComeBackWithTheirTypeAndExactSize) {
    const std::vector<ValueRow> rows{
        {"string", regtype::kSz, std::string("C:\\Apps\\Orvane\0", 15)},
        {"empty string", regtype::kSz, std::string("\0", 1)},
        {"expand string, not expanded", regtype::kExpandSz, std::string("%APPDATA%\\x\0", 12)},
        {"dword", regtype::kDword, std::string("\x05\x01\0\0", 4)},
        {"binary with NULs", regtype::kBinary, std::string("\0\x01\0\xFF", 4)},
        {"multi string", regtype::kMultiSz, std::string("one\0two\0\0", 9)},
        {"qword", regtype::kQword, std::string("\x01\0\0\0\0\0\0\x80", 8)},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const ValueRow& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.what);
        const std::string name = "Value" + std::to_string(i);
        ASSERT_EQ(reg().setValue(key_, name, row.type, bytesOf(row.bytes)), status::kSuccess);

        uint32_t type = 0xDEAD;
        uint32_t size = 0;
        EXPECT_EQ(reg().queryValue(key_, name, &type, nullptr, &size), status::kSuccess);
        EXPECT_EQ(type, row.type);
        EXPECT_EQ(size, row.bytes.size());

        std::array<uint8_t, 32> buffer;
        buffer.fill(0xBD);
        size = static_cast<uint32_t>(row.bytes.size());
        EXPECT_EQ(reg().queryValue(key_, name, &type, buffer.data(), &size), status::kSuccess);
        EXPECT_EQ(size, row.bytes.size());
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + size), row.bytes);
        EXPECT_EQ(buffer[size], 0xBD) << "written past the data";
    }
}

TEST_F(RegistryContract, AStringWithoutTerminatorIsTerminatedOnlyWhenThereIsRoom) {
    const std::string stored = "abcd";  // the byte after the value is not a NUL
    ASSERT_EQ(reg().setValue(key_, "Bare", regtype::kSz,
                             std::span<const uint8_t>(bytesOf(stored)).first(3)),
              status::kSuccess);
    std::array<uint8_t, 8> buffer;
    buffer.fill(0xBD);
    uint32_t size = 3;
    EXPECT_EQ(reg().queryValue(key_, "Bare", nullptr, buffer.data(), &size), status::kSuccess);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 3), "abc");
    EXPECT_EQ(buffer[3], 0xBD);

    buffer.fill(0xBD);
    size = 8;
    EXPECT_EQ(reg().queryValue(key_, "Bare", nullptr, buffer.data(), &size), status::kSuccess);
    EXPECT_EQ(size, 3u);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + 4), std::string("abc\0", 4));
    EXPECT_EQ(buffer[4], 0xBD);
}

TEST_F(RegistryContract, ATooSmallBufferGivesMoreDataTheNeededSizeAndIsLeftAlone) {
    ASSERT_EQ(reg().setValue(key_, "Long", regtype::kSz, bytesOf(std::string("abcdefgh\0", 9))),
              status::kSuccess);
    std::array<uint8_t, 16> buffer;
    buffer.fill(0xBD);
    uint32_t type = 0xDEAD;
    uint32_t size = 4;
    EXPECT_EQ(reg().queryValue(key_, "Long", &type, buffer.data(), &size), status::kMoreData);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(type, regtype::kSz);
    for (uint8_t byte : buffer) {
        EXPECT_EQ(byte, 0xBD);
    }
}

TEST_F(RegistryContract, AMissingValueGivesFileNotFound) {
    ASSERT_EQ(reg().setValue(key_, "Present", regtype::kSz, bytesOf(std::string("x\0", 2))),
              status::kSuccess);
    std::array<uint8_t, 8> buffer;
    buffer.fill(0xBD);
    uint32_t size = 8;
    EXPECT_EQ(reg().queryValue(key_, "Absent", nullptr, buffer.data(), &size),
              status::kFileNotFound);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(buffer[0], 0xBD);
    size = 8;
    EXPECT_EQ(reg().queryValue(key_, "Absent", nullptr, nullptr, &size), status::kFileNotFound);
    EXPECT_EQ(size, 0u);
    // Value names are found without regard to case.
    size = 8;
    EXPECT_EQ(reg().queryValue(key_, "PRESENT", nullptr, buffer.data(), &size), status::kSuccess);
    EXPECT_EQ(size, 2u);
}

TEST_F(RegistryContract, OpeningAMissingKeyFailsCreatesNothingAndCreateMakesItsParents) {
    RegKey missing{0x1234};
    EXPECT_EQ(reg().openKey(key_, "Missing\\Below", key::kRead, missing), status::kFileNotFound);
    EXPECT_FALSE(missing);
    EXPECT_EQ(reg().openKey(key_, "Missing", key::kRead, missing), status::kFileNotFound);
    EXPECT_TRUE(enumerate().empty());

    RegKey created;
    ASSERT_EQ(reg().createKey(key_, "Missing\\Below", key::kAllAccess, created), status::kSuccess);
    EXPECT_EQ(reg().closeKey(created), status::kSuccess);
    EXPECT_EQ(enumerate(), std::vector<std::string>{"Missing"});
    RegKey opened;
    ASSERT_EQ(reg().openKey(key_, "MISSING\\below", key::kRead, opened), status::kSuccess);
    EXPECT_EQ(reg().closeKey(opened), status::kSuccess);
}

TEST_F(RegistryContract, ALeadingBackslashIsABadPath) {
    RegKey sub;
    EXPECT_EQ(reg().createKey(key_, "\\Lead", key::kAllAccess, sub), status::kBadPathname);
    EXPECT_EQ(reg().openKey(key_, "\\Lead", key::kRead, sub), status::kBadPathname);
    EXPECT_TRUE(enumerate().empty());
}

TEST_F(RegistryContract, AReadHandleCannotWriteAndAClosedHandleIsInvalid) {
    RegKey reader;
    ASSERT_EQ(reg().openKey(kHkeyCurrentUser, path_, key::kRead, reader), status::kSuccess);
    EXPECT_EQ(reg().setValue(reader, "v", regtype::kSz, bytesOf(std::string("x\0", 2))),
              status::kAccessDenied);
    EXPECT_EQ(reg().closeKey(reader), status::kSuccess);
    EXPECT_EQ(reg().closeKey(reader), status::kInvalidHandle);
    EXPECT_EQ(reg().closeKey(kHkeyCurrentUser), status::kSuccess);
}

}  // namespace
}  // namespace orv::contract
