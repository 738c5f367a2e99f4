// Windows and controls.
#pragma once

namespace orv::platform {

class Ui {
  public:
    virtual ~Ui() = default;
};

}  // namespace orv::platform
