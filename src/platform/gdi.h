// GDI: regions, device-independent bitmaps and device contexts.
//
// Each call keeps the contract of the Windows call it is named after: a handle of 0, a
// false result or rgnkind::kError is that call's failure, nothing is thrown. Handles are
// pointer-sized and opaque; 0 is none.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "platform/handles.h"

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

// The fields of a BITMAPINFOHEADER. A positive height stores the rows bottom-up, a
// negative one top-down; each stored row is padded to a multiple of 4 bytes.
struct DibHeader {
    uint32_t biSize = 40;
    int32_t biWidth = 0;
    int32_t biHeight = 0;
    uint16_t biPlanes = 1;
    uint16_t biBitCount = 0;
    uint32_t biCompression = 0;  // bi::kRgb
    uint32_t biSizeImage = 0;
    int32_t biXPelsPerMeter = 0;
    int32_t biYPelsPerMeter = 0;
    uint32_t biClrUsed = 0;
    uint32_t biClrImportant = 0;
};

// What CreateDIBSection gives: the bitmap and the address of its pixel memory, which
// belongs to the bitmap and is valid until the bitmap is deleted.
struct DibSection {
    BitmapHandle bitmap;
    std::uint8_t* bits = nullptr;
};

// The fields of a BITMAP record as GetObject fills it for a bitmap.
struct BitmapInfo {
    int32_t bmWidth = 0;
    int32_t bmHeight = 0;
    int32_t bmWidthBytes = 0;
    uint16_t bmPlanes = 0;
    uint16_t bmBitsPixel = 0;
};

class Gdi {
  public:
    virtual ~Gdi() = default;

    // ---- Regions ----------------------------------------------------------------------

    // CreateRectRgn: the pixels left <= x < right, top <= y < bottom.
    virtual RegionHandle createRectRgn(int32_t left, int32_t top, int32_t right,
                                       int32_t bottom) = 0;
    // CombineRgn with a mode of rgn::; dest may be one of the sources. Returns the kind
    // of the resulting region (rgnkind::), rgnkind::kError on failure.
    virtual int32_t combineRgn(RegionHandle dest, RegionHandle src1, RegionHandle src2,
                               int32_t mode) = 0;
    // OffsetRgn: moves the region; returns its kind, rgnkind::kError on failure.
    virtual int32_t offsetRgn(RegionHandle region, int32_t dx, int32_t dy) = 0;
    // DeleteObject of a region or a bitmap. False for a handle that is not a live
    // object, and for a bitmap that is still selected into a device context.
    virtual bool deleteObject(GdiObject object) = 0;
    // SetWindowRgn. On success the window owns the region (0 removes the window's
    // region): the caller must neither use nor delete it again. On failure the region
    // stays the caller's.
    virtual bool setWindowRgn(WindowHandle window, RegionHandle region, bool redraw) = 0;

    // ---- Bitmaps ----------------------------------------------------------------------

    // CreateDIBSection with DIB_RGB_COLORS and no colour table, so only the depths that
    // need none (16, 24, 32 bits per pixel). The device context is not used for them.
    // A bitmap of 0 and no bits on failure.
    virtual DibSection createDibSection(DcHandle dc, const DibHeader& header) = 0;
    // CreateCompatibleBitmap: a bitmap of the format of the device the context draws to
    // (for a memory device context: of the bitmap selected into it).
    virtual BitmapHandle createCompatibleBitmap(DcHandle dc, int32_t width, int32_t height) = 0;
    // GetObject of a bitmap; no value for anything that is not a live bitmap.
    virtual std::optional<BitmapInfo> getObject(GdiObject object) = 0;
    // A bitmap from the program's resources by name, as a device-independent bitmap of
    // the picture's own depth (LoadImage with LR_CREATEDIBSECTION); 0 when there is no
    // such picture or it cannot be read. The caller owns it.
    virtual BitmapHandle loadBitmapResource(std::string_view name) = 0;

    // ---- Device contexts --------------------------------------------------------------

    // CreateCompatibleDC; a dc of 0 gives a memory device context compatible with the
    // screen. It starts out holding a 1 x 1 monochrome bitmap of the system's.
    virtual DcHandle createCompatibleDc(DcHandle dc) = 0;
    // CreateDC(driver, no device, no output, no mode): "DISPLAY" is the screen.
    virtual DcHandle createDc(std::string_view driver) = 0;
    // DeleteDC of a context made by createCompatibleDc or createDc.
    virtual bool deleteDc(DcHandle dc) = 0;
    // GetDesktopWindow.
    virtual WindowHandle desktopWindow() = 0;
    // GetDC of a window (0: the whole screen); give it back with releaseDc.
    virtual DcHandle getDc(WindowHandle window) = 0;
    virtual bool releaseDc(WindowHandle window, DcHandle dc) = 0;
    // SelectObject of a bitmap into a memory device context: returns the bitmap the
    // context held before, 0 on failure (a bitmap can be selected into one context
    // at a time).
    virtual GdiObject selectObject(DcHandle dc, GdiObject object) = 0;
    // BitBlt with a raster operation of rop::, converting between the two bitmaps'
    // formats.
    virtual bool bitBlt(DcHandle dest, int32_t x, int32_t y, int32_t width, int32_t height,
                        DcHandle src, int32_t xSrc, int32_t ySrc, uint32_t rop) = 0;
};

}  // namespace orv::platform
