// The Windows registry backend against the real API: the predefined roots, and text
// data converted between UTF-8 and UTF-16 with sizes counted in UTF-8 bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <span>
#include <string>
#include <tuple>
#include <vector>

#include "contract/backend.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/registry.h"
#include "platform/system.h"
#include "platform/win32/win32_support.h"

namespace orv::platform {
namespace {

std::span<const uint8_t> bytesOf(std::string_view text) {
    return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

class Win32RegistryTest : public ::testing::Test {
  protected:
    void SetUp() override {
        path_ = backend_->registryKey("Software\\Orvane Backend Tests",
                                      std::to_string(system().processId()));
        ASSERT_EQ(registry().createKey(kHkeyCurrentUser, path_, key::kAllAccess, key_),
                  status::kSuccess);
    }
    void TearDown() override { EXPECT_EQ(registry().closeKey(key_), status::kSuccess); }

    void set(std::string_view name, uint32_t type, std::string_view data) {
        ASSERT_EQ(registry().setValue(key_, name, type, bytesOf(data)), status::kSuccess);
    }

    std::unique_ptr<contract::Backend> backend_ = contract::makeBackend();
    std::string path_;
    RegKey key_;
};

TEST_F(Win32RegistryTest, TextSizesCountUtf8Bytes) {
    struct Row {
        const char* what;
        std::string written;
        std::string stored;
    };
    const std::array rows{
        Row{"ascii with terminator", std::string("abc", 4), std::string("abc", 4)},
        Row{"ascii without terminator", "abc", "abc"},
        Row{"two-byte letters", std::string("caf\xC3\xA9", 6), std::string("caf\xC3\xA9", 6)},
        Row{"three-byte letters", std::string("\xE6\x97\xA5\xE6\x9C\xAC", 7),
            std::string("\xE6\x97\xA5\xE6\x9C\xAC", 7)},
        Row{"outside the basic plane", std::string("\xF0\x9F\x98\x80", 5),
            std::string("\xF0\x9F\x98\x80", 5)},
        Row{"empty with terminator", std::string(1, '\0'), std::string(1, '\0')},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        set("Text", regtype::kSz, row.written);
        uint32_t type = 0;
        uint32_t size = 0;
        ASSERT_EQ(registry().queryValue(key_, "Text", &type, nullptr, &size), status::kSuccess);
        EXPECT_EQ(type, regtype::kSz);
        EXPECT_EQ(size, row.stored.size());
        std::vector<uint8_t> buffer(row.stored.size() + 1, 0xCC);
        size = static_cast<uint32_t>(row.stored.size());
        ASSERT_EQ(registry().queryValue(key_, "Text", &type, buffer.data(), &size),
                  status::kSuccess);
        EXPECT_EQ(size, row.stored.size());
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + size), row.stored);
        EXPECT_EQ(buffer.back(), 0xCC) << "written past the size given";
    }
}

TEST_F(Win32RegistryTest, SmallBufferGetsTheNeededSizeAndStaysUntouched) {
    set("Path", regtype::kSz, std::string("C:\\Caf\xC3\xA9", 9));
    std::array<uint8_t, 8> buffer;
    buffer.fill(0xAB);
    uint32_t size = 8;
    uint32_t type = 0;
    EXPECT_EQ(registry().queryValue(key_, "Path", &type, buffer.data(), &size), status::kMoreData);
    EXPECT_EQ(size, 9u);
    EXPECT_EQ(type, regtype::kSz);
    for (const uint8_t b : buffer) {
        EXPECT_EQ(b, 0xAB);
    }
}

TEST_F(Win32RegistryTest, OtherTypesPassUnchanged) {
    const std::string dword("\x05\x01\x00\x00", 4);
    set("Number", regtype::kDword, dword);
    const std::string binary("\xC3\xA9\x00\xFF", 4);  // not converted, even if it looks like text
    set("Blob", regtype::kBinary, binary);
    for (const auto& [name, expected, type] : {std::tuple{"Number", dword, regtype::kDword},
                                               std::tuple{"Blob", binary, regtype::kBinary}}) {
        SCOPED_TRACE(name);
        std::array<uint8_t, 16> buffer{};
        uint32_t size = buffer.size();
        uint32_t got = 0;
        ASSERT_EQ(registry().queryValue(key_, name, &got, buffer.data(), &size), status::kSuccess);
        EXPECT_EQ(got, type);
        EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + size), expected);
    }
}

TEST_F(Win32RegistryTest, MultiStringKeepsItsInnerTerminators) {
    const std::string multi("one\0tw\xC3\xB6\0\0", 10);
    set("List", regtype::kMultiSz, multi);
    std::array<uint8_t, 32> buffer{};
    uint32_t size = buffer.size();
    ASSERT_EQ(registry().queryValue(key_, "List", nullptr, buffer.data(), &size), status::kSuccess);
    EXPECT_EQ(std::string(buffer.begin(), buffer.begin() + size), multi);
}

TEST_F(Win32RegistryTest, MissingValueAndKey) {
    uint32_t size = 77;
    EXPECT_EQ(registry().queryValue(key_, "Missing", nullptr, nullptr, &size),
              status::kFileNotFound);
    EXPECT_EQ(size, 0u);
    std::array<uint8_t, 4> buffer{};
    size = 4;
    EXPECT_EQ(registry().queryValue(key_, "Missing", nullptr, buffer.data(), &size),
              status::kFileNotFound);
    EXPECT_EQ(size, 4u);
    RegKey opened{123};
    EXPECT_EQ(registry().openKey(kHkeyCurrentUser, path_ + "\\Missing", key::kRead, opened),
              status::kFileNotFound);
    EXPECT_EQ(opened, RegKey{});
}

TEST_F(Win32RegistryTest, KeysOpenFromBothRootsAndEnumerate) {
    for (const char* name : {"Location1", "Location0", "b_key", "A-key"}) {
        RegKey child;
        ASSERT_EQ(registry().createKey(key_, name, key::kAllAccess, child), status::kSuccess);
        EXPECT_EQ(registry().closeKey(child), status::kSuccess);
    }
    RegKey opened;
    ASSERT_EQ(registry().openKey(kHkeyCurrentUser, path_, key::kRead, opened), status::kSuccess);
    std::vector<std::string> names;
    std::string name;
    uint32_t index = 0;
    while (registry().enumKey(opened, index, name) == status::kSuccess) {
        names.push_back(name);
        ++index;
    }
    EXPECT_EQ(registry().enumKey(opened, index, name), status::kNoMoreItems);
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"A-key", "Location0", "Location1", "b_key"}));
    EXPECT_EQ(registry().closeKey(opened), status::kSuccess);

    RegKey machine;
    ASSERT_EQ(registry().openKey(kHkeyLocalMachine, "Software", key::kRead, machine),
              status::kSuccess);
    EXPECT_EQ(registry().closeKey(machine), status::kSuccess);
}

// Other programs read and write these values with the system's own text: what the
// backend writes is UTF-16 in the registry, and UTF-16 written by Windows reads as UTF-8.
TEST_F(Win32RegistryTest, TextIsWindowsTextInTheRegistry) {
    HKEY raw = nullptr;
    ASSERT_EQ(
        ::RegOpenKeyExW(HKEY_CURRENT_USER, win32::toWide(path_).c_str(), 0, KEY_ALL_ACCESS, &raw),
        ERROR_SUCCESS);
    const std::string text("C:\\Caf\xC3\xA9 \xE6\x97\xA5\xE6\x9C\xAC", 15);  // "C:\Café 日本"
    const std::wstring wide(L"C:\\Caf\u00E9 \u65E5\u672C", 10);

    set("Ours", regtype::kSz, text);
    std::array<wchar_t, 32> stored{};
    DWORD size = sizeof stored;
    DWORD type = REG_NONE;
    EXPECT_EQ(::RegQueryValueExW(raw, L"Ours", nullptr, &type,
                                 reinterpret_cast<BYTE*>(stored.data()), &size),
              ERROR_SUCCESS);
    EXPECT_EQ(type, DWORD{REG_SZ});
    EXPECT_EQ(std::wstring(stored.data(), size / sizeof(wchar_t)), wide);

    // As programs write it, the terminator counted.
    EXPECT_EQ(
        ::RegSetValueExW(raw, L"Theirs", 0, REG_SZ, reinterpret_cast<const BYTE*>(wide.c_str()),
                         static_cast<DWORD>((wide.size() + 1) * sizeof(wchar_t))),
        ERROR_SUCCESS);
    std::array<uint8_t, 32> read{};
    uint32_t length = read.size();
    EXPECT_EQ(registry().queryValue(key_, "Theirs", nullptr, read.data(), &length),
              status::kSuccess);
    EXPECT_EQ(std::string(read.begin(), read.begin() + length), text + '\0');
    ::RegCloseKey(raw);
}

}  // namespace
}  // namespace orv::platform
