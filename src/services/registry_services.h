// Registry services (quiet: they never report).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/clock.h"
#include "platform/registry.h"

namespace orv {

// A value to write: whole numbers are written as REG_DWORD and text as REG_SZ; a
// floating-point number or a date is of another kind and is not written.
using RegValue = std::variant<int16_t, int32_t, std::string, double, platform::DateTime>;

// The names of a key's sub keys in enumeration order, looked up without regard to case.
class RegKeyNames {
  public:
    void add(std::string name) { names_.push_back(std::move(name)); }
    size_t count() const { return names_.size(); }
    bool empty() const { return names_.empty(); }
    // 1-based, as the callers count.
    const std::string& item(size_t position) const { return names_.at(position - 1); }
    bool contains(std::string_view name) const;
    const std::vector<std::string>& names() const { return names_; }

  private:
    std::vector<std::string> names_;
};

bool winRegCreateKey(platform::RegKey root, std::string_view subKey);
std::string winRegGetValue(platform::RegKey root, std::string_view subKey,
                           std::string_view valueName);
bool winRegSetValue(platform::RegKey root, std::string_view subKey, std::string_view valueName,
                    const RegValue& value);
// Unexpected failures reach the caller.
RegKeyNames winRegEnumKeys(platform::RegKey root, std::string_view subKey);

}  // namespace orv
