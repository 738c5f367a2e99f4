#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/error.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/registry.h"
#include "services/registry_services.h"

namespace orv {
namespace {

using platform::kHkeyCurrentUser;
using platform::kHkeyLocalMachine;
using platform::sim::RegCall;
using platform::sim::RegData;
namespace regtype = platform::regtype;
namespace status = platform::status;

constexpr std::string_view kTrusted =
    "Software\\Microsoft\\Office\\16.0\\Access\\Security\\Trusted Locations";

std::vector<uint8_t> bytesOf(std::string_view text) {
    return {text.begin(), text.end()};
}

// Every test ends with every key handle closed, no box shown and nothing logged: the
// registry services never report.
class RegistryServicesTest : public ::testing::Test {
  protected:
    void TearDown() override {
        EXPECT_EQ(reg().openHandleCount(), 0u);
        EXPECT_TRUE(m->dialogs().boxes().empty());
        EXPECT_FALSE(m->files().stat("C:\\Program\\Orvane.log").has_value());
    }
    platform::sim::SimRegistry& reg() { return m->registry(); }
    uint32_t lastAccess() {
        const auto& openings = reg().openings();
        return openings.empty() ? 0 : openings.back().access;
    }

    platform::sim::ScopedMachine m;
};

struct GetValueRow {
    const char* what;
    uint32_t type;
    std::string bytes;
    std::string expected;
};

TEST_F(RegistryServicesTest, GetValueReadsTextAndNumbersAndNothingElse) {
    const std::string longest(1023, 'p');
    const std::vector<GetValueRow> rows{
        {"string with NUL", regtype::kSz, std::string("C:\\Apps\0", 8), "C:\\Apps"},
        {"string without NUL", regtype::kSz, "C:\\Apps", "C:\\Apps"},
        {"string of blanks", regtype::kSz, std::string("  \0", 3), "  "},
        {"expand string not expanded", regtype::kExpandSz, std::string("%TEMP%\\x\0", 9),
         "%TEMP%\\x"},
        {"dword 0", regtype::kDword, std::string("\0\0\0\0", 4), "0"},
        {"dword 1", regtype::kDword, std::string("\1\0\0\0", 4), "1"},
        {"dword 0x105", regtype::kDword, std::string("\x05\x01\0\0", 4), "261"},
        {"dword with the top bit", regtype::kDword, std::string("\0\0\0\x80", 4), "2147483648"},
        {"short dword", regtype::kDword, std::string("\x07", 1), "7"},
        {"multi string", regtype::kMultiSz, std::string("a\0b\0\0", 5), ""},
        {"binary", regtype::kBinary, "01", ""},
        {"qword", regtype::kQword, std::string("\1\0\0\0\0\0\0\0", 8), ""},
        {"empty string", regtype::kSz, "", ""},
        {"empty dword", regtype::kDword, "", ""},
        {"1024 bytes fill the buffer", regtype::kSz, longest + '\0', longest},
        {"1024 bytes without NUL", regtype::kSz, longest + 'q', longest + 'q'},
        {"1025 bytes do not fit", regtype::kSz, longest + std::string("q\0", 2), ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << rows[i].what);
        reg().putValue(kHkeyLocalMachine, "Software\\V", "Path", rows[i].type,
                       bytesOf(rows[i].bytes));
        EXPECT_EQ(winRegGetValue(kHkeyLocalMachine, "Software\\V", "path"), rows[i].expected);
        EXPECT_EQ(lastAccess(), platform::key::kRead);
        EXPECT_EQ(reg().openHandleCount(), 0u);
    }
}

TEST_F(RegistryServicesTest, GetValueOfAMissingValueOrKeyIsEmptyAndCreatesNothing) {
    reg().putString(kHkeyCurrentUser, "Software\\V", "Other", "x");
    EXPECT_EQ(winRegGetValue(kHkeyCurrentUser, "Software\\V", "Path"), "");
    EXPECT_EQ(winRegGetValue(kHkeyCurrentUser, "Software\\Missing\\Key", "Path"), "");
    EXPECT_FALSE(reg().hasKey(kHkeyCurrentUser, "Software\\Missing"));
    EXPECT_EQ(winRegGetValue(kHkeyCurrentUser, "", "Path"), "");
}

TEST_F(RegistryServicesTest, GetValueFailuresGiveEmptyTextAndCloseTheKey) {
    reg().putString(kHkeyCurrentUser, "Software\\V", "Path", "x");
    reg().failNext(RegCall::QueryValue, status::kAccessDenied);
    EXPECT_EQ(winRegGetValue(kHkeyCurrentUser, "Software\\V", "Path"), "");
    EXPECT_EQ(reg().openHandleCount(), 0u);

    reg().throwNext(RegCall::QueryValue, RuntimeError(err::kOutOfMemory));
    EXPECT_EQ(winRegGetValue(kHkeyCurrentUser, "Software\\V", "Path"), "");
    EXPECT_EQ(reg().openHandleCount(), 0u);

    reg().throwNext(RegCall::OpenKey, RuntimeError(err::kUnexpected));
    EXPECT_EQ(winRegGetValue(kHkeyCurrentUser, "Software\\V", "Path"), "");

    // A close that throws does not change the value that was read.
    reg().throwNext(RegCall::CloseKey, RuntimeError(err::kUnexpected));
    EXPECT_EQ(winRegGetValue(kHkeyCurrentUser, "Software\\V", "Path"), "x");
    const std::vector<platform::RegKey> left = reg().openHandles();
    ASSERT_EQ(left.size(), 1u);  // the one the failed close left open
    EXPECT_EQ(reg().closeKey(left[0]), status::kSuccess);
}

struct SetValueRow {
    const char* what;
    RegValue value;
    bool written;
    uint32_t type;
    std::string bytes;
};

TEST_F(RegistryServicesTest, SetValueWritesNumbersAsDwordAndTextAsTerminatedString) {
    const std::vector<SetValueRow> rows{
        {"16-bit 1", RegValue{int16_t{1}}, true, regtype::kDword, std::string("\1\0\0\0", 4)},
        {"16-bit -1", RegValue{int16_t{-1}}, true, regtype::kDword, "\xFF\xFF\xFF\xFF"},
        {"32-bit 0", RegValue{int32_t{0}}, true, regtype::kDword, std::string("\0\0\0\0", 4)},
        {"32-bit 0x01020304", RegValue{int32_t{0x01020304}}, true, regtype::kDword,
         "\x04\x03\x02\x01"},
        {"text", RegValue{std::string("S:\\Apps")}, true, regtype::kSz,
         std::string("S:\\Apps\0", 8)},
        {"empty text", RegValue{std::string()}, true, regtype::kSz, std::string("\0", 1)},
        {"floating point", RegValue{1.5}, false, 0, ""},
        {"date", RegValue{platform::DateTime{2026, 12, 9, 14, 5, 0, 0}}, false, 0, ""},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i << ": " << rows[i].what);
        const std::string name = "Value" + std::to_string(i);
        reg().putKey(kHkeyCurrentUser, kTrusted);
        EXPECT_EQ(winRegSetValue(kHkeyCurrentUser, kTrusted, name, rows[i].value), rows[i].written);
        EXPECT_EQ(lastAccess(), platform::key::kAllAccess);
        const auto stored = reg().readValue(kHkeyCurrentUser, kTrusted, name);
        if (rows[i].written) {
            EXPECT_EQ(stored, (RegData{rows[i].type, bytesOf(rows[i].bytes)}));
        } else {
            EXPECT_EQ(stored, std::nullopt);
        }
        EXPECT_EQ(reg().openHandleCount(), 0u);
    }
}

TEST_F(RegistryServicesTest, SetValueFailsWithoutWritingWhenTheKeyIsMissingOrRefuses) {
    EXPECT_FALSE(winRegSetValue(kHkeyCurrentUser, kTrusted, "AllowNetworkLocations", int32_t{1}));
    EXPECT_FALSE(reg().hasKey(kHkeyCurrentUser, "Software\\Microsoft"));

    reg().putKey(kHkeyCurrentUser, kTrusted);
    reg().denyWrites(kHkeyCurrentUser, kTrusted);
    EXPECT_FALSE(winRegSetValue(kHkeyCurrentUser, kTrusted, "AllowNetworkLocations", int32_t{1}));

    reg().putKey(kHkeyCurrentUser, "Software\\Open");
    reg().failNext(RegCall::SetValue, status::kAccessDenied);
    EXPECT_FALSE(winRegSetValue(kHkeyCurrentUser, "Software\\Open", "v", std::string("x")));
    reg().throwNext(RegCall::SetValue, RuntimeError(err::kUnexpected));
    EXPECT_FALSE(winRegSetValue(kHkeyCurrentUser, "Software\\Open", "v", std::string("x")));
    EXPECT_EQ(reg().readValue(kHkeyCurrentUser, "Software\\Open", "v"), std::nullopt);
}

TEST_F(RegistryServicesTest, CreateKeyMakesTheKeyWithItsParentsOrOpensItUnchanged) {
    EXPECT_TRUE(winRegCreateKey(kHkeyCurrentUser, kTrusted));
    EXPECT_TRUE(reg().hasKey(kHkeyCurrentUser, kTrusted));
    EXPECT_EQ(lastAccess(), platform::key::kAllAccess);

    reg().putString(kHkeyCurrentUser, std::string(kTrusted) + "\\Location0", "Path", "S:\\A");
    EXPECT_TRUE(winRegCreateKey(kHkeyCurrentUser, kTrusted));
    EXPECT_EQ(reg().subKeyNames(kHkeyCurrentUser, kTrusted), std::vector<std::string>{"Location0"});
    EXPECT_EQ(reg().readValue(kHkeyCurrentUser, std::string(kTrusted) + "\\Location0", "Path"),
              (RegData{regtype::kSz, bytesOf(std::string("S:\\A\0", 5))}));
}

TEST_F(RegistryServicesTest, CreateKeyFailuresGiveFalse) {
    reg().denyWrites(kHkeyCurrentUser, "Software\\Policies");
    EXPECT_FALSE(winRegCreateKey(kHkeyCurrentUser, "Software\\Policies\\Orvane"));
    EXPECT_FALSE(reg().hasKey(kHkeyCurrentUser, "Software\\Policies\\Orvane"));

    reg().failNext(RegCall::CreateKey, status::kAccessDenied);
    EXPECT_FALSE(winRegCreateKey(kHkeyCurrentUser, "Software\\A"));
    reg().throwNext(RegCall::CreateKey, RuntimeError(err::kUnexpected));
    EXPECT_FALSE(winRegCreateKey(kHkeyCurrentUser, "Software\\A"));
    EXPECT_FALSE(reg().hasKey(kHkeyCurrentUser, "Software\\A"));
}

TEST_F(RegistryServicesTest, EnumKeysListsSubKeysInRegistryOrderFoundInAnyCase) {
    for (const char* name : {"Location2", "Location10", "Location0", "location1"}) {
        reg().putKey(kHkeyCurrentUser, std::string(kTrusted) + "\\" + name);
    }
    reg().putString(kHkeyCurrentUser, kTrusted, "AllowNetworkLocations", "1");
    const RegKeyNames names = winRegEnumKeys(kHkeyCurrentUser, kTrusted);
    EXPECT_EQ(names.names(),
              (std::vector<std::string>{"Location0", "location1", "Location10", "Location2"}));
    EXPECT_EQ(names.count(), 4u);
    EXPECT_EQ(names.item(1), "Location0");
    EXPECT_EQ(names.item(4), "Location2");
    EXPECT_TRUE(names.contains("LOCATION1"));
    EXPECT_TRUE(names.contains("location10"));
    EXPECT_FALSE(names.contains("Location"));
    EXPECT_FALSE(names.contains("Location3"));
    EXPECT_EQ(lastAccess(), platform::key::kRead);
}

TEST_F(RegistryServicesTest, EnumKeysOfAMissingKeyOrAKeyWithoutSubKeysIsEmpty) {
    EXPECT_TRUE(winRegEnumKeys(kHkeyCurrentUser, kTrusted).empty());
    reg().putString(kHkeyCurrentUser, kTrusted, "AllowNetworkLocations", "1");
    EXPECT_TRUE(winRegEnumKeys(kHkeyCurrentUser, kTrusted).empty());
    reg().failNext(RegCall::OpenKey, status::kAccessDenied);
    reg().putKey(kHkeyCurrentUser, std::string(kTrusted) + "\\Location0");
    EXPECT_TRUE(winRegEnumKeys(kHkeyCurrentUser, kTrusted).empty());
}

TEST_F(RegistryServicesTest, EnumKeysOfAnEmptySubKeyListsTheRootItself) {
    reg().putKey(kHkeyLocalMachine, "SOFTWARE");
    reg().putKey(kHkeyLocalMachine, "SYSTEM");
    EXPECT_EQ(winRegEnumKeys(kHkeyLocalMachine, "").names(),
              (std::vector<std::string>{"SOFTWARE", "SYSTEM"}));
    EXPECT_EQ(reg().handlesOpened(), 0u);
}

TEST_F(RegistryServicesTest, EnumKeysStopsAtTheFirstFailureAndLetsThrownErrorsThrough) {
    for (const char* name : {"A", "B", "C"}) {
        reg().putKey(kHkeyCurrentUser, std::string("Software\\E\\") + name);
    }
    reg().failNext(RegCall::EnumKey, status::kAccessDenied, 1);
    EXPECT_EQ(winRegEnumKeys(kHkeyCurrentUser, "Software\\E").names(),
              std::vector<std::string>{"A"});

    reg().throwNext(RegCall::EnumKey, RuntimeError(err::kOutOfMemory), 2);
    try {
        (void)winRegEnumKeys(kHkeyCurrentUser, "Software\\E");
        ADD_FAILURE() << "the failure did not reach the caller";
    } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), err::kOutOfMemory);
    }
    EXPECT_EQ(reg().openHandleCount(), 0u);
}

}  // namespace
}  // namespace orv
