// The Windows registry, call for call, through the wide registry calls. Text data is
// converted between UTF-8 and UTF-16 at this edge; sizes are given in UTF-8 bytes.
#pragma once

#include "platform/registry.h"

namespace orv::platform::win32 {

class Win32Registry final : public Registry {
  public:
    int32_t createKey(RegKey root, std::string_view subKey, uint32_t access,
                      RegKey& result) override;
    int32_t openKey(RegKey root, std::string_view subKey, uint32_t access, RegKey& result) override;
    int32_t queryValue(RegKey key, std::string_view name, uint32_t* type, uint8_t* data,
                       uint32_t* size) override;
    int32_t setValue(RegKey key, std::string_view name, uint32_t type,
                     std::span<const uint8_t> data) override;
    int32_t enumKey(RegKey key, uint32_t index, std::string& name) override;
    int32_t closeKey(RegKey key) override;
};

}  // namespace orv::platform::win32
