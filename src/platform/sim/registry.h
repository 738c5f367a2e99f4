// Simulated registry: in memory, counting open handles.
#pragma once

#include "platform/registry.h"
#include "platform/sim/not_built.h"

namespace orv::platform::sim {

class SimRegistry final : public Registry {
  public:
    int32_t createKey(RegKey, std::string_view, uint32_t, RegKey&) override {
        notBuilt("createKey");
    }
    int32_t openKey(RegKey, std::string_view, uint32_t, RegKey&) override { notBuilt("openKey"); }
    int32_t queryValue(RegKey, std::string_view, uint32_t*, uint8_t*, uint32_t*) override {
        notBuilt("queryValue");
    }
    int32_t setValue(RegKey, std::string_view, uint32_t, std::span<const uint8_t>) override {
        notBuilt("setValue");
    }
    int32_t enumKey(RegKey, uint32_t, std::string&) override { notBuilt("enumKey"); }
    int32_t closeKey(RegKey) override { notBuilt("closeKey"); }
};

}  // namespace orv::platform::sim
