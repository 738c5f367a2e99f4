// Simulated message boxes and folder picker: scripted answers, recorded boxes.
#pragma once

#include "platform/dialogs.h"
#include "platform/sim/not_built.h"

namespace orv::platform::sim {

class SimDialogs final : public Dialogs {
  public:
    int32_t messageBox(std::string_view, std::string_view, uint32_t) override {
        notBuilt("messageBox");
    }
    std::optional<std::string> browseForFolder(std::string_view, uint32_t) override {
        notBuilt("browseForFolder");
    }
};

}  // namespace orv::platform::sim
