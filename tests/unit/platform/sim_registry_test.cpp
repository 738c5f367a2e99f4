#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/error.h"
#include "platform/sim/registry.h"

namespace orv::platform::sim {
namespace {

constexpr RegKey kHkcu = kHkeyCurrentUser;
constexpr RegKey kHklm = kHkeyLocalMachine;

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

class SimRegistryTest : public ::testing::Test {
  protected:
    RegKey open(RegKey root, std::string_view path, uint32_t access = key::kAllAccess) {
        RegKey key;
        EXPECT_EQ(reg.openKey(root, path, access, key), status::kSuccess) << path;
        return key;
    }
    RegKey create(RegKey root, std::string_view path, uint32_t access = key::kAllAccess) {
        RegKey key;
        EXPECT_EQ(reg.createKey(root, path, access, key), status::kSuccess) << path;
        return key;
    }
    std::vector<std::string> enumerate(RegKey key) {
        std::vector<std::string> names;
        std::string name;
        int32_t result = status::kSuccess;
        for (uint32_t i = 0; (result = reg.enumKey(key, i, name)) == status::kSuccess; ++i) {
            names.push_back(name);
        }
        EXPECT_EQ(result, status::kNoMoreItems);
        return names;
    }

    SimRegistry reg;
};

TEST_F(SimRegistryTest, CreateMakesMissingParentsAndOpenFindsThemInAnyCase) {
    RegKey created = create(kHkcu, "Software\\Orvane\\Deep\\Leaf");
    EXPECT_TRUE(reg.hasKey(kHkcu, "Software\\Orvane\\Deep"));
    EXPECT_TRUE(reg.hasKey(kHkcu, "software\\ORVANE\\deep\\leaf"));
    EXPECT_FALSE(reg.hasKey(kHklm, "Software\\Orvane"));

    RegKey opened = open(kHkcu, "SOFTWARE\\orvane\\DEEP\\leaf");
    EXPECT_NE(opened, created);
    EXPECT_EQ(reg.subKeyNames(kHkcu, "Software\\Orvane\\Deep"), std::vector<std::string>{"Leaf"});
    EXPECT_EQ(reg.openHandleCount(), 2u);
    EXPECT_EQ(reg.closeKey(created), status::kSuccess);
    EXPECT_EQ(reg.closeKey(opened), status::kSuccess);
    EXPECT_EQ(reg.openHandleCount(), 0u);
    EXPECT_EQ(reg.handlesOpened(), 2u);
}

TEST_F(SimRegistryTest, OpeningAMissingKeyGivesFileNotFoundAZeroHandleAndCreatesNothing) {
    reg.putKey(kHkcu, "Software");
    RegKey key{0x1234};
    EXPECT_EQ(reg.openKey(kHkcu, "Software\\Missing\\Below", key::kRead, key),
              status::kFileNotFound);
    EXPECT_EQ(key, RegKey{});
    EXPECT_FALSE(reg.hasKey(kHkcu, "Software\\Missing"));
    EXPECT_EQ(reg.openHandleCount(), 0u);
}

TEST_F(SimRegistryTest, HandlesArePointerSizedIdsBeyondThirtyTwoBits) {
    if constexpr (sizeof(std::uintptr_t) > 4) {
        RegKey key = create(kHkcu, "Software\\A");
        EXPECT_GT(key.value, std::uintptr_t{std::numeric_limits<uint32_t>::max()});
        EXPECT_EQ(reg.closeKey(key), status::kSuccess);
    }
}

TEST_F(SimRegistryTest, ClosedHandlesAreInvalidForEveryCall) {
    RegKey key = create(kHkcu, "Software\\A");
    ASSERT_EQ(reg.closeKey(key), status::kSuccess);

    uint32_t size = 0;
    std::string name;
    RegKey sub;
    EXPECT_EQ(reg.closeKey(key), status::kInvalidHandle);
    EXPECT_EQ(reg.queryValue(key, "v", nullptr, nullptr, &size), status::kInvalidHandle);
    EXPECT_EQ(reg.setValue(key, "v", regtype::kSz, bytesOf("x")), status::kInvalidHandle);
    EXPECT_EQ(reg.enumKey(key, 0, name), status::kInvalidHandle);
    EXPECT_EQ(reg.openKey(key, "B", key::kRead, sub), status::kInvalidHandle);
    EXPECT_EQ(reg.createKey(key, "B", key::kAllAccess, sub), status::kInvalidHandle);
    EXPECT_EQ(sub, RegKey{});
    EXPECT_EQ(reg.closeKey(RegKey{}), status::kInvalidHandle);
}

TEST_F(SimRegistryTest, PredefinedRootsStayOpenWhenClosed) {
    EXPECT_EQ(reg.closeKey(kHkcu), status::kSuccess);
    EXPECT_EQ(reg.closeKey(kHklm), status::kSuccess);
    EXPECT_EQ(reg.setValue(kHkcu, "Root value", regtype::kSz, bytesOf("x")), status::kSuccess);
    EXPECT_EQ(reg.openHandleCount(), 0u);
}

TEST_F(SimRegistryTest, OperationsOnADeletedKeyGiveKeyDeleted) {
    reg.putString(kHkcu, "Software\\Gone\\Child", "v", "x");
    RegKey gone = open(kHkcu, "Software\\Gone");
    RegKey child = open(kHkcu, "Software\\Gone\\Child");
    ASSERT_TRUE(reg.deleteKey(kHkcu, "Software\\Gone"));
    EXPECT_FALSE(reg.hasKey(kHkcu, "Software\\Gone"));

    for (RegKey key : {gone, child}) {
        uint32_t size = 0;
        std::string name;
        RegKey sub;
        EXPECT_EQ(reg.queryValue(key, "v", nullptr, nullptr, &size), status::kKeyDeleted);
        EXPECT_EQ(reg.setValue(key, "v", regtype::kSz, bytesOf("y")), status::kKeyDeleted);
        EXPECT_EQ(reg.enumKey(key, 0, name), status::kKeyDeleted);
        EXPECT_EQ(reg.createKey(key, "New", key::kAllAccess, sub), status::kKeyDeleted);
        EXPECT_EQ(sub, RegKey{});
        EXPECT_EQ(reg.closeKey(key), status::kSuccess);
    }
    // A key made again under the same name is a new key: the old handles stay dead.
    reg.putKey(kHkcu, "Software\\Gone");
    EXPECT_FALSE(reg.hasKey(kHkcu, "Software\\Gone\\Child"));
    EXPECT_FALSE(reg.deleteKey(kHkcu, "Software\\Never"));
}

TEST_F(SimRegistryTest, LeadingBackslashIsABadPathAndEmptyPartsArePassedOver) {
    RegKey key{0x99};
    EXPECT_EQ(reg.createKey(kHkcu, "\\Software\\A", key::kAllAccess, key), status::kBadPathname);
    EXPECT_EQ(key, RegKey{});
    EXPECT_FALSE(reg.hasKey(kHkcu, "Software"));
    EXPECT_EQ(reg.openKey(kHkcu, "\\Software", key::kRead, key), status::kBadPathname);

    RegKey trailing = create(kHkcu, "Software\\A\\");
    RegKey doubled = open(kHkcu, "Software\\\\A");
    EXPECT_EQ(reg.subKeyNames(kHkcu, "Software"), std::vector<std::string>{"A"});
    EXPECT_EQ(reg.closeKey(trailing), status::kSuccess);
    EXPECT_EQ(reg.closeKey(doubled), status::kSuccess);
}

TEST_F(SimRegistryTest, SubKeysEnumerateSortedUpperCasedAndEndWithNoMoreItems) {
    const std::array created{"b",         "Location2", "_x", "Location10", "A",
                             "location1", "Z9",        "0",  "Location_1", "LocationA"};
    for (const char* name : created) {
        reg.putKey(kHkcu, std::string("Software\\Order\\") + name);
    }
    RegKey key = open(kHkcu, "Software\\Order", key::kRead);
    const std::vector<std::string> expected{"0",          "A",         "b",         "location1",
                                            "Location10", "Location2", "LocationA", "Location_1",
                                            "Z9",         "_x"};
    EXPECT_EQ(enumerate(key), expected);
    std::string name = "untouched";
    EXPECT_EQ(reg.enumKey(key, 100, name), status::kNoMoreItems);
    EXPECT_EQ(name, "untouched");
    EXPECT_EQ(reg.closeKey(key), status::kSuccess);
}

TEST_F(SimRegistryTest, DeletingWhileEnumeratingShiftsTheIndexes) {
    for (const char* name : {"K1", "K2", "K3"}) {
        reg.putKey(kHkcu, std::string("Software\\Del\\") + name);
    }
    RegKey key = open(kHkcu, "Software\\Del");
    std::string name;
    std::vector<std::string> removed;
    while (reg.enumKey(key, 0, name) == status::kSuccess) {
        removed.push_back(name);
        ASSERT_TRUE(reg.deleteKey(kHkcu, "Software\\Del\\" + name));
    }
    EXPECT_EQ(removed, (std::vector<std::string>{"K1", "K2", "K3"}));
    EXPECT_EQ(reg.closeKey(key), status::kSuccess);
}

// One query of a stored value, with a guarded buffer: 0xBD everywhere beforehand.
struct QueryRow {
    const char* what;
    uint32_t storedType;
    std::string storedBytes;
    bool passBuffer;
    uint32_t sizeIn;
    int32_t expectedStatus;
    uint32_t expectedSize;
    std::string expectedBuffer;  // the first bytes of the buffer afterwards
};

TEST_F(SimRegistryTest, QueryValueFillsTypeDataAndSizeAsWindowsDoes) {
    const std::string guard(4, '\xBD');
    const std::vector<QueryRow> rows{
        {"terminated string, exact fit", regtype::kSz, std::string("abc\0", 4), true, 4,
         status::kSuccess, 4, std::string("abc\0", 4) + guard},
        {"unterminated string, exact fit", regtype::kSz, "abc", true, 3, status::kSuccess, 3,
         "abc" + guard},
        {"unterminated string, room for NUL", regtype::kSz, "abc", true, 8, status::kSuccess, 3,
         std::string("abc\0", 4) + guard.substr(1)},
        {"unterminated expand string", regtype::kExpandSz, "%T%", true, 8, status::kSuccess, 3,
         std::string("%T%\0", 4)},
        {"unterminated multi string", regtype::kMultiSz, std::string("a\0b", 3), true, 8,
         status::kSuccess, 3, std::string("a\0b\0", 4)},
        {"binary gets no terminator", regtype::kBinary, "ab", true, 8, status::kSuccess, 2,
         "ab" + guard},
        {"empty string gets nothing", regtype::kSz, "", true, 8, status::kSuccess, 0, guard},
        {"buffer too small", regtype::kSz, std::string("abcdef\0", 7), true, 3, status::kMoreData,
         7, guard},
        {"no buffer: size only", regtype::kDword, std::string("\x05\0\0\0", 4), false, 99,
         status::kSuccess, 4, guard},
        {"dword", regtype::kDword, std::string("\x05\x01\0\0", 4), true, 4, status::kSuccess, 4,
         std::string("\x05\x01\0\0", 4) + guard},
        {"qword", regtype::kQword, std::string("\x01\0\0\0\0\0\0\x80", 8), true, 8,
         status::kSuccess, 8, std::string("\x01\0\0\0\0\0\0\x80", 8)},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        const QueryRow& row = rows[i];
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << row.what);
        reg.putValue(kHkcu, "Software\\Q", "Value", row.storedType, bytesOf(row.storedBytes));
        std::array<uint8_t, 32> buffer;
        buffer.fill(0xBD);
        uint32_t type = 0xDEAD;
        uint32_t size = row.sizeIn;
        RegKey key = open(kHkcu, "Software\\Q", key::kRead);
        EXPECT_EQ(
            reg.queryValue(key, "value", &type, row.passBuffer ? buffer.data() : nullptr, &size),
            row.expectedStatus);
        EXPECT_EQ(type, row.storedType);
        EXPECT_EQ(size, row.expectedSize);
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + row.expectedBuffer.size()),
                  row.expectedBuffer);
        EXPECT_EQ(reg.closeKey(key), status::kSuccess);
    }
}

TEST_F(SimRegistryTest, MissingValueGivesFileNotFoundAndKeepsTheBufferSizeAndType) {
    reg.putString(kHkcu, "Software\\Q", "Other", "x");
    RegKey key = open(kHkcu, "Software\\Q", key::kRead);
    std::array<uint8_t, 8> buffer;
    buffer.fill(0xBD);
    uint32_t type = 0xDEAD;
    uint32_t size = 8;
    EXPECT_EQ(reg.queryValue(key, "Missing", &type, buffer.data(), &size), status::kFileNotFound);
    EXPECT_EQ(size, 8u);
    EXPECT_EQ(type, 0xDEADu);
    EXPECT_EQ(buffer[0], 0xBD);

    size = 8;
    EXPECT_EQ(reg.queryValue(key, "Missing", nullptr, nullptr, &size), status::kFileNotFound);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(reg.queryValue(key, "Other", nullptr, buffer.data(), nullptr),
              status::kInvalidParameter);
    EXPECT_EQ(reg.closeKey(key), status::kSuccess);
}

TEST_F(SimRegistryTest, SetValueStoresBytesAsGivenAndReplacesByNameInAnyCase) {
    RegKey key = create(kHkcu, "Software\\S");
    EXPECT_EQ(reg.setValue(key, "Path", regtype::kSz, bytesOf("abc")), status::kSuccess);
    EXPECT_EQ(reg.readValue(kHkcu, "Software\\S", "PATH"), (RegData{regtype::kSz, bytesOf("abc")}));
    EXPECT_EQ(reg.setValue(key, "path", regtype::kDword, bytesOf(std::string("\1\0\0\0", 4))),
              status::kSuccess);
    EXPECT_EQ(reg.readValue(kHkcu, "Software\\S", "Path"),
              (RegData{regtype::kDword, bytesOf(std::string("\1\0\0\0", 4))}));
    EXPECT_EQ(reg.readValue(kHkcu, "Software\\S", "Other"), std::nullopt);
    EXPECT_EQ(reg.readValue(kHkcu, "Software\\Missing", "Path"), std::nullopt);
    EXPECT_EQ(reg.closeKey(key), status::kSuccess);
}

TEST_F(SimRegistryTest, HandleAccessLimitsTheCalls) {
    reg.putKey(kHkcu, "Software\\Acc\\Sub");
    reg.putString(kHkcu, "Software\\Acc", "v", "x");
    struct Row {
        uint32_t access;
        int32_t query;
        int32_t set;
        int32_t enumerate;
    };
    const std::array rows{
        Row{key::kRead, status::kSuccess, status::kAccessDenied, status::kSuccess},
        Row{key::kAllAccess, status::kSuccess, status::kSuccess, status::kSuccess},
        Row{0x0001, status::kSuccess, status::kAccessDenied, status::kAccessDenied},
        Row{0x80000000u, status::kSuccess, status::kAccessDenied, status::kSuccess},
        Row{0x40000000u, status::kAccessDenied, status::kSuccess, status::kAccessDenied},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message()
                     << "row " << i << ", access 0x" << std::hex << rows[i].access);
        RegKey key = open(kHkcu, "Software\\Acc", rows[i].access);
        uint32_t size = 0;
        std::string name;
        EXPECT_EQ(reg.queryValue(key, "v", nullptr, nullptr, &size), rows[i].query);
        EXPECT_EQ(reg.setValue(key, "v", regtype::kSz, bytesOf("x")), rows[i].set);
        EXPECT_EQ(reg.enumKey(key, 0, name), rows[i].enumerate);
        EXPECT_EQ(reg.closeKey(key), status::kSuccess);
    }
}

TEST_F(SimRegistryTest, KeysThatDenyWritesRefuseCreatingOpeningForWriteAndSetting) {
    reg.putString(kHkcu, "Software\\Locked\\Inner", "v", "old");
    reg.denyWrites(kHkcu, "Software\\Locked");

    RegKey key{0x77};
    EXPECT_EQ(reg.createKey(kHkcu, "Software\\Locked\\New\\Deeper", key::kAllAccess, key),
              status::kAccessDenied);
    EXPECT_EQ(key, RegKey{});
    EXPECT_FALSE(reg.hasKey(kHkcu, "Software\\Locked\\New"));
    EXPECT_EQ(reg.createKey(kHkcu, "Software\\Locked\\Inner", key::kAllAccess, key),
              status::kAccessDenied);
    EXPECT_EQ(reg.openKey(kHkcu, "Software\\Locked\\Inner", key::kAllAccess, key),
              status::kAccessDenied);
    EXPECT_EQ(reg.openHandleCount(), 0u);

    RegKey reader = open(kHkcu, "Software\\Locked\\Inner", key::kRead);
    RegKey maximum = open(kHkcu, "Software\\Locked\\Inner", 0x02000000u);
    EXPECT_EQ(reg.setValue(maximum, "v", regtype::kSz, bytesOf("new")), status::kAccessDenied);
    EXPECT_EQ(reg.readValue(kHkcu, "Software\\Locked\\Inner", "v"),
              (RegData{regtype::kSz, bytesOf(std::string("old\0", 4))}));
    EXPECT_EQ(reg.closeKey(reader), status::kSuccess);
    EXPECT_EQ(reg.closeKey(maximum), status::kSuccess);

    // Elsewhere writes go on.
    RegKey free = create(kHkcu, "Software\\Free");
    EXPECT_EQ(reg.closeKey(free), status::kSuccess);
}

TEST_F(SimRegistryTest, ScriptedFaultsHitTheChosenCallInTurn) {
    reg.putKey(kHkcu, "Software\\F\\A");
    reg.putKey(kHkcu, "Software\\F\\B");
    reg.failNext(RegCall::OpenKey, status::kAccessDenied);
    reg.failNext(RegCall::EnumKey, status::kInvalidParameter, 1);

    RegKey key{0x55};
    EXPECT_EQ(reg.openKey(kHkcu, "Software\\F", key::kRead, key), status::kAccessDenied);
    EXPECT_EQ(key, RegKey{});
    key = open(kHkcu, "Software\\F");  // the fault was used up
    std::string name;
    EXPECT_EQ(reg.enumKey(key, 0, name), status::kSuccess);
    EXPECT_EQ(reg.enumKey(key, 1, name), status::kInvalidParameter);
    EXPECT_EQ(reg.enumKey(key, 1, name), status::kSuccess);
    EXPECT_EQ(name, "B");

    reg.throwNext(RegCall::CloseKey, RuntimeError(err::kUnexpected, "boom"));
    EXPECT_THROW((void)reg.closeKey(key), RuntimeError);
    EXPECT_EQ(reg.openHandleCount(), 1u);  // a failed close closes nothing
    EXPECT_EQ(reg.closeKey(key), status::kSuccess);
}

TEST_F(SimRegistryTest, OpeningsRecordPathAccessAndStatus) {
    RegKey key = create(kHklm, "Software\\Rec", key::kAllAccess);
    RegKey sub;
    EXPECT_EQ(reg.openKey(key, "Missing", key::kRead, sub), status::kFileNotFound);
    ASSERT_EQ(reg.openings().size(), 2u);
    EXPECT_EQ(reg.openings()[0].call, RegCall::CreateKey);
    EXPECT_EQ(reg.openings()[0].path, "HKEY_LOCAL_MACHINE\\Software\\Rec");
    EXPECT_EQ(reg.openings()[0].access, key::kAllAccess);
    EXPECT_EQ(reg.openings()[1].path, "HKEY_LOCAL_MACHINE\\Software\\Rec\\Missing");
    EXPECT_EQ(reg.openings()[1].access, key::kRead);
    EXPECT_EQ(reg.openings()[1].status, status::kFileNotFound);
    EXPECT_EQ(reg.closeKey(key), status::kSuccess);
}

}  // namespace
}  // namespace orv::platform::sim
