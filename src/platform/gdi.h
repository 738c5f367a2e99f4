// GDI: regions, device-independent bitmaps and device contexts.
#pragma once

#include <cstdint>

namespace orv::platform {

// A GDI object (a region or a bitmap): pointer-sized and opaque; 0 is none.
struct GdiObject {
    std::uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(GdiObject, GdiObject) = default;
};
using RegionHandle = GdiObject;
using BitmapHandle = GdiObject;

// A device context; 0 is none.
struct DcHandle {
    std::uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(DcHandle, DcHandle) = default;
};

class Gdi {
public:
    virtual ~Gdi() = default;
};

}  // namespace orv::platform
