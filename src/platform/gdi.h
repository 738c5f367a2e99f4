// GDI: regions, device-independent bitmaps and device contexts.
#pragma once

namespace orv::platform {

class Gdi {
  public:
    virtual ~Gdi() = default;
};

}  // namespace orv::platform
