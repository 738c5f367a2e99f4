// Simulated settings files: the private-profile rules applied to simulated files.
#pragma once

#include "platform/profile.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/not_built.h"

namespace orv::platform::sim {

class SimProfileFiles final : public ProfileFiles {
  public:
    explicit SimProfileFiles(SimFileSystem& files) : files_(files) {}
    std::optional<std::string> readString(std::string_view, std::string_view,
                                          std::string_view) override {
        notBuilt("readString");
    }
    Status writeString(std::string_view, std::string_view, std::string_view,
                       const std::optional<std::string>&) override {
        notBuilt("writeString");
    }

  private:
    SimFileSystem& files_;
};

}  // namespace orv::platform::sim
