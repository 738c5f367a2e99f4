// Simulated shortcut files: a small record file at the shortcut's path.
#pragma once

#include "platform/shortcuts.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/not_built.h"

namespace orv::platform::sim {

class SimShortcuts final : public Shortcuts {
  public:
    explicit SimShortcuts(SimFileSystem& files) : files_(files) {}
    void save(std::string_view, const ShortcutProperties&) override { notBuilt("save"); }
    ShortcutProperties load(std::string_view) override { notBuilt("load"); }

  private:
    SimFileSystem& files_;
};

}  // namespace orv::platform::sim
