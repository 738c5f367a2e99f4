#include "platform/win32/gdi.h"

#include "platform/constants.h"
#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

namespace {

// Our handles carry the native ones' values.
template <typename Native>
Native native(uintptr_t value) {
    return reinterpret_cast<Native>(value);
}
HGDIOBJ object(GdiObject h) {
    return native<HGDIOBJ>(h.value);
}
HRGN region(RegionHandle h) {
    return native<HRGN>(h.value);
}
HDC context(DcHandle h) {
    return native<HDC>(h.value);
}
HWND window(WindowHandle h) {
    return native<HWND>(h);
}
GdiObject ours(HGDIOBJ h) {
    return GdiObject{reinterpret_cast<uintptr_t>(h)};
}
DcHandle ours(HDC h) {
    return DcHandle{reinterpret_cast<uintptr_t>(h)};
}

BITMAPINFOHEADER nativeHeader(const DibHeader& h) {
    BITMAPINFOHEADER n{};
    n.biSize = sizeof(BITMAPINFOHEADER);
    n.biWidth = h.biWidth;
    n.biHeight = h.biHeight;
    n.biPlanes = h.biPlanes;
    n.biBitCount = h.biBitCount;
    n.biCompression = h.biCompression;
    n.biSizeImage = h.biSizeImage;
    n.biXPelsPerMeter = h.biXPelsPerMeter;
    n.biYPelsPerMeter = h.biYPelsPerMeter;
    n.biClrUsed = h.biClrUsed;
    n.biClrImportant = h.biClrImportant;
    return n;
}

}  // namespace

RegionHandle Win32Gdi::createRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    return ours(::CreateRectRgn(left, top, right, bottom));
}

int32_t Win32Gdi::combineRgn(RegionHandle dest, RegionHandle src1, RegionHandle src2,
                             int32_t mode) {
    return ::CombineRgn(region(dest), region(src1), region(src2), mode);
}

int32_t Win32Gdi::offsetRgn(RegionHandle r, int32_t dx, int32_t dy) {
    return ::OffsetRgn(region(r), dx, dy);
}

bool Win32Gdi::deleteObject(GdiObject o) {
    return ::DeleteObject(object(o)) != FALSE;
}

bool Win32Gdi::setWindowRgn(WindowHandle w, RegionHandle r, bool redraw) {
    return ::SetWindowRgn(window(w), region(r), redraw ? TRUE : FALSE) != 0;
}

DibSection Win32Gdi::createDibSection(DcHandle dc, const DibHeader& header) {
    // No colour table is passed: a depth that needs one would be read past the header.
    const bool depthOk =
        header.biBitCount == 16 || header.biBitCount == 24 || header.biBitCount == 32;
    if (!depthOk || header.biCompression != bi::kRgb || header.biSize < 40) {
        return {};
    }
    BITMAPINFO info{};
    info.bmiHeader = nativeHeader(header);
    void* bits = nullptr;
    HBITMAP made = ::CreateDIBSection(context(dc), &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (made == nullptr) {
        return {};
    }
    return {ours(made), static_cast<std::uint8_t*>(bits)};
}

BitmapHandle Win32Gdi::createCompatibleBitmap(DcHandle dc, int32_t width, int32_t height) {
    return ours(::CreateCompatibleBitmap(context(dc), width, height));
}

std::optional<BitmapInfo> Win32Gdi::getObject(GdiObject o) {
    if (::GetObjectType(object(o)) != OBJ_BITMAP) {
        return std::nullopt;
    }
    BITMAP bm{};
    if (::GetObjectW(object(o), sizeof(bm), &bm) == 0) {
        return std::nullopt;
    }
    BitmapInfo info;
    info.bmWidth = bm.bmWidth;
    info.bmHeight = bm.bmHeight;
    info.bmWidthBytes = bm.bmWidthBytes;
    info.bmPlanes = bm.bmPlanes;
    info.bmBitsPixel = bm.bmBitsPixel;
    return info;
}

BitmapHandle Win32Gdi::loadBitmapResource(std::string_view name) {
    const std::wstring wide = toWide(name);
    HANDLE image = ::LoadImageW(::GetModuleHandleW(nullptr), wide.c_str(), IMAGE_BITMAP, 0, 0,
                                LR_CREATEDIBSECTION);
    return ours(static_cast<HGDIOBJ>(image));
}

DcHandle Win32Gdi::createCompatibleDc(DcHandle dc) {
    return ours(::CreateCompatibleDC(context(dc)));
}

DcHandle Win32Gdi::createDc(std::string_view driver) {
    const std::wstring wide = toWide(driver);
    return ours(::CreateDCW(wide.c_str(), nullptr, nullptr, nullptr));
}

bool Win32Gdi::deleteDc(DcHandle dc) {
    return ::DeleteDC(context(dc)) != FALSE;
}

WindowHandle Win32Gdi::desktopWindow() {
    return reinterpret_cast<WindowHandle>(::GetDesktopWindow());
}

DcHandle Win32Gdi::getDc(WindowHandle w) {
    return ours(::GetDC(window(w)));
}

bool Win32Gdi::releaseDc(WindowHandle w, DcHandle dc) {
    return ::ReleaseDC(window(w), context(dc)) == 1;
}

GdiObject Win32Gdi::selectObject(DcHandle dc, GdiObject o) {
    HGDIOBJ previous = ::SelectObject(context(dc), object(o));
    if (previous == nullptr || previous == HGDI_ERROR) {
        return {};
    }
    return ours(previous);
}

bool Win32Gdi::bitBlt(DcHandle dest, int32_t x, int32_t y, int32_t width, int32_t height,
                      DcHandle src, int32_t xSrc, int32_t ySrc, uint32_t rop) {
    return ::BitBlt(context(dest), x, y, width, height, context(src), xSrc, ySrc, rop) != FALSE;
}

}  // namespace orv::platform::win32
