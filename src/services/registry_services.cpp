#include "services/registry_services.h"

#include <algorithm>
#include <array>
#include <utility>

#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"

namespace orv {

namespace {

using platform::RegKey;

// The buffer a value is read into; a longer value is not read at all.
constexpr uint32_t kValueBufferSize = 1024;

// A key handle opened by a service, closed when the guard ends, on every path.
class OpenedKey {
  public:
    OpenedKey() = default;
    ~OpenedKey() { close(); }
    OpenedKey(const OpenedKey&) = delete;
    OpenedKey& operator=(const OpenedKey&) = delete;

    // The place the registry call writes the new handle into.
    RegKey& receive() {
        close();
        return key_;
    }
    RegKey get() const { return key_; }

  private:
    void close() noexcept {
        if (!key_) {
            return;
        }
        const RegKey key = std::exchange(key_, RegKey{});
        try {
            (void)platform::registry().closeKey(key);
        } catch (...) {
            // Nothing is left to do for a key that cannot be closed; the service's
            // result stands.
        }
    }

    RegKey key_;
};

char foldLower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

uint32_t littleEndian32(const uint8_t* bytes) {
    return static_cast<uint32_t>(bytes[0]) | (static_cast<uint32_t>(bytes[1]) << 8) |
           (static_cast<uint32_t>(bytes[2]) << 16) | (static_cast<uint32_t>(bytes[3]) << 24);
}

// The data of a value read into the buffer, as the callers see it.
std::string valueText(uint32_t type, const std::array<uint8_t, kValueBufferSize>& buffer,
                      uint32_t size) {
    if (size == 0) {
        return {};
    }
    if (type == platform::regtype::kSz || type == platform::regtype::kExpandSz) {
        const uint32_t length = buffer[size - 1] == 0 ? size - 1 : size;
        return std::string(reinterpret_cast<const char*>(buffer.data()), length);
    }
    if (type == platform::regtype::kDword) {
        // The buffer starts as NULs, so a shorter value reads as if padded with zeros.
        // The number reads unsigned, as Windows shows a DWORD.
        return std::to_string(littleEndian32(buffer.data()));
    }
    return {};
}

// The four little-endian bytes of a whole number written as REG_DWORD.
std::array<uint8_t, 4> dwordBytes(int32_t number) {
    const auto bits = static_cast<uint32_t>(number);
    return {static_cast<uint8_t>(bits), static_cast<uint8_t>(bits >> 8),
            static_cast<uint8_t>(bits >> 16), static_cast<uint8_t>(bits >> 24)};
}

int32_t writeValue(RegKey key, std::string_view valueName, const RegValue& value) {
    auto& registry = platform::registry();
    if (const auto* number16 = std::get_if<int16_t>(&value)) {
        const auto bytes = dwordBytes(*number16);
        return registry.setValue(key, valueName, platform::regtype::kDword, bytes);
    }
    if (const auto* number32 = std::get_if<int32_t>(&value)) {
        const auto bytes = dwordBytes(*number32);
        return registry.setValue(key, valueName, platform::regtype::kDword, bytes);
    }
    if (const auto* text = std::get_if<std::string>(&value)) {
        std::vector<uint8_t> bytes(text->begin(), text->end());
        bytes.push_back(0);
        return registry.setValue(key, valueName, platform::regtype::kSz, bytes);
    }
    return platform::status::kInvalidParameter;  // another kind of value is not written
}

}  // namespace

bool RegKeyNames::contains(std::string_view name) const {
    return std::any_of(names_.begin(), names_.end(), [name](const std::string& stored) {
        return stored.size() == name.size() &&
               std::equal(stored.begin(), stored.end(), name.begin(),
                          [](char a, char b) { return foldLower(a) == foldLower(b); });
    });
}

bool winRegCreateKey(RegKey root, std::string_view subKey) {
    try {
        OpenedKey key;
        const int32_t result =
            platform::registry().createKey(root, subKey, platform::key::kAllAccess, key.receive());
        return result == platform::status::kSuccess;
    } catch (const RuntimeError&) {
        return false;
    }
}

std::string winRegGetValue(RegKey root, std::string_view subKey, std::string_view valueName) {
    try {
        auto& registry = platform::registry();
        OpenedKey key;
        if (registry.openKey(root, subKey, platform::key::kRead, key.receive()) !=
            platform::status::kSuccess) {
            return {};
        }
        std::array<uint8_t, kValueBufferSize> buffer{};
        uint32_t type = platform::regtype::kNone;
        uint32_t size = kValueBufferSize;
        if (registry.queryValue(key.get(), valueName, &type, buffer.data(), &size) !=
            platform::status::kSuccess) {
            return {};
        }
        return valueText(type, buffer, std::min(size, kValueBufferSize));
    } catch (const RuntimeError&) {
        return {};
    }
}

bool winRegSetValue(RegKey root, std::string_view subKey, std::string_view valueName,
                    const RegValue& value) {
    try {
        OpenedKey key;
        if (platform::registry().openKey(root, subKey, platform::key::kAllAccess, key.receive()) !=
            platform::status::kSuccess) {
            return false;
        }
        return writeValue(key.get(), valueName, value) == platform::status::kSuccess;
    } catch (const RuntimeError&) {
        return false;
    }
}

RegKeyNames winRegEnumKeys(RegKey root, std::string_view subKey) {
    auto& registry = platform::registry();
    RegKeyNames names;
    OpenedKey opened;
    RegKey key = root;
    if (!subKey.empty()) {
        if (registry.openKey(root, subKey, platform::key::kRead, opened.receive()) !=
            platform::status::kSuccess) {
            return names;
        }
        key = opened.get();
    }
    std::string name;
    for (uint32_t index = 0; registry.enumKey(key, index, name) == platform::status::kSuccess;
         ++index) {
        const size_t nul = name.find('\0');
        names.add(nul == std::string::npos ? name : name.substr(0, nul));
    }
    return names;
}

}  // namespace orv
