// The GDI facility on Windows: every call is the real GDI or window-manager call.
#pragma once

#include "platform/gdi.h"

namespace orv::platform::win32 {

class Win32Gdi final : public Gdi {
  public:
    RegionHandle createRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    int32_t combineRgn(RegionHandle dest, RegionHandle src1, RegionHandle src2,
                       int32_t mode) override;
    int32_t offsetRgn(RegionHandle region, int32_t dx, int32_t dy) override;
    bool deleteObject(GdiObject object) override;
    bool setWindowRgn(WindowHandle window, RegionHandle region, bool redraw) override;
    DibSection createDibSection(DcHandle dc, const DibHeader& header) override;
    BitmapHandle createCompatibleBitmap(DcHandle dc, int32_t width, int32_t height) override;
    std::optional<BitmapInfo> getObject(GdiObject object) override;
    BitmapHandle loadBitmapResource(std::string_view name) override;
    DcHandle createCompatibleDc(DcHandle dc) override;
    DcHandle createDc(std::string_view driver) override;
    bool deleteDc(DcHandle dc) override;
    WindowHandle desktopWindow() override;
    DcHandle getDc(WindowHandle window) override;
    bool releaseDc(WindowHandle window, DcHandle dc) override;
    GdiObject selectObject(DcHandle dc, GdiObject object) override;
    bool bitBlt(DcHandle dest, int32_t x, int32_t y, int32_t width, int32_t height, DcHandle src,
                int32_t xSrc, int32_t ySrc, uint32_t rop) override;
};

}  // namespace orv::platform::win32
