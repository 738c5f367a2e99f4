// The Windows registry, call for call. Every call returns the registry's status code
// (status::kSuccess, status::kFileNotFound, ... in platform/constants.h); neither backend
// throws for a status. Text data passes as UTF-8 bytes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace orv::platform {

// A registry key handle: pointer-sized and opaque.
struct RegKey {
    std::uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(RegKey, RegKey) = default;
};

inline constexpr RegKey kHkeyCurrentUser{0x80000001u};
inline constexpr RegKey kHkeyLocalMachine{0x80000002u};

class Registry {
  public:
    virtual ~Registry() = default;

    // RegCreateKeyEx: opens or creates the key and any missing keys on its path.
    virtual int32_t createKey(RegKey root, std::string_view subKey, uint32_t access,
                              RegKey& result) = 0;
    // RegOpenKeyEx: opens an existing key; a missing key gives status::kFileNotFound and
    // leaves result 0.
    virtual int32_t openKey(RegKey root, std::string_view subKey, uint32_t access,
                            RegKey& result) = 0;
    // RegQueryValueEx: type, data and size as Windows fills them. With a data buffer
    // too small: status::kMoreData, the needed size in *size and the buffer untouched.
    virtual int32_t queryValue(RegKey key, std::string_view name, uint32_t* type, uint8_t* data,
                               uint32_t* size) = 0;
    // RegSetValueEx.
    virtual int32_t setValue(RegKey key, std::string_view name, uint32_t type,
                             std::span<const uint8_t> data) = 0;
    // RegEnumKey: the name of the index-th sub key; status::kNoMoreItems past the last.
    virtual int32_t enumKey(RegKey key, uint32_t index, std::string& name) = 0;
    // RegCloseKey.
    virtual int32_t closeKey(RegKey key) = 0;
};

}  // namespace orv::platform
