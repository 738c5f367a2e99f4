#include "graphics/mem_dc.h"

#include <utility>

#include "platform/constants.h"
#include "platform/context.h"
#include "platform/gdi_handles.h"

namespace orv::graphics {

namespace {
constexpr std::string_view kDisplayDriver = "DISPLAY";
}  // namespace

CMemDC::~CMemDC() {
    DestroyMemDC();
}

CMemDC::CMemDC(CMemDC&& other) noexcept
    : hMemDC(std::exchange(other.hMemDC, {})),
      hBitmap(std::exchange(other.hBitmap, {})),
      hPrevBitmap(std::exchange(other.hPrevBitmap, {})),
      lDCWidth(std::exchange(other.lDCWidth, 0)),
      lDCHeight(std::exchange(other.lDCHeight, 0)) {}

CMemDC& CMemDC::operator=(CMemDC&& other) noexcept {
    if (this != &other) {
        DestroyMemDC();
        hMemDC = std::exchange(other.hMemDC, {});
        hBitmap = std::exchange(other.hBitmap, {});
        hPrevBitmap = std::exchange(other.hPrevBitmap, {});
        lDCWidth = std::exchange(other.lDCWidth, 0);
        lDCHeight = std::exchange(other.lDCHeight, 0);
    }
    return *this;
}

void CMemDC::Width(int32_t Value) {
    if (Value == lDCWidth) {
        return;
    }
    if (hMemDC && Value > lDCWidth) {
        CreateMemDC(Value, lDCHeight);
        return;
    }
    lDCWidth = Value;
    (void)hDC(lDCWidth, lDCHeight);
}

void CMemDC::Height(int32_t Value) {
    if (Value == lDCHeight) {
        return;
    }
    if (hMemDC && Value > lDCHeight) {
        CreateMemDC(lDCWidth, Value);
        return;
    }
    lDCHeight = Value;
    (void)hDC(lDCWidth, lDCHeight);
}

platform::DcHandle CMemDC::hDC(int32_t Width, int32_t Height) {
    if (!hMemDC) {
        if (Width > 0 && Height > 0) {
            CreateMemDC(Width, Height);
        }
    } else if (Width > lDCWidth || Height > lDCHeight) {
        CreateMemDC(Width, Height);
    }
    return hMemDC;
}

void CMemDC::Draw(platform::DcHandle hDC, int32_t xSrc, int32_t ySrc, int32_t WidthSrc,
                  int32_t HeightSrc, int32_t xDst, int32_t yDst) {
    (void)platform::gdi().bitBlt(hDC, xDst, yDst, WidthSrc > 0 ? WidthSrc : lDCWidth,
                                 HeightSrc > 0 ? HeightSrc : lDCHeight, hMemDC, xSrc, ySrc,
                                 platform::rop::kSrcCopy);
}

void CMemDC::CreateFromPicture(platform::BitmapHandle sPic) {
    platform::Gdi& gdi = platform::gdi();
    const platform::BitmapInfo bitmap = gdi.getObject(sPic).value_or(platform::BitmapInfo{});
    Width(bitmap.bmWidth);
    Height(bitmap.bmHeight);
    if (!hMemDC || bitmap.bmWidth <= 0 || bitmap.bmHeight <= 0) {
        return;  // no surface, or no picture to copy
    }
    const platform::UniqueDc display(gdi.createDc(kDisplayDriver));
    if (!display) {
        return;
    }
    const platform::UniqueDc source(gdi.createCompatibleDc(display.get()));
    if (!source) {
        return;
    }
    const platform::ScopedSelection picture(source.get(), sPic);
    if (picture.selected()) {
        (void)gdi.bitBlt(hMemDC, 0, 0, bitmap.bmWidth, bitmap.bmHeight, source.get(), 0, 0,
                         platform::rop::kSrcCopy);
    }
}

void CMemDC::CreateMemDC(int32_t lWidth, int32_t lHeight) {
    DestroyMemDC();
    // A side of 0 would give a 1 x 1 bitmap that the stored size overstates.
    if (lWidth <= 0 || lHeight <= 0) {
        return;
    }
    platform::Gdi& gdi = platform::gdi();
    const platform::UniqueDc display(gdi.createDc(kDisplayDriver));
    if (!display) {
        return;
    }
    hMemDC = gdi.createCompatibleDc(display.get());
    if (hMemDC) {
        hBitmap = gdi.createCompatibleBitmap(display.get(), lWidth, lHeight);
    }
    if (hBitmap) {
        hPrevBitmap = gdi.selectObject(hMemDC, hBitmap);
    }
    if (!hPrevBitmap) {
        DestroyMemDC();
        return;
    }
    lDCWidth = lWidth;
    lDCHeight = lHeight;
}

void CMemDC::DestroyMemDC() {
    if (!hMemDC && !hBitmap && !hPrevBitmap) {
        lDCWidth = 0;
        lDCHeight = 0;
        return;
    }
    platform::Gdi& gdi = platform::gdi();
    if (hPrevBitmap) {
        (void)gdi.selectObject(hMemDC, hPrevBitmap);
        hPrevBitmap = {};
    }
    if (hBitmap) {
        (void)gdi.deleteObject(hBitmap);
        hBitmap = {};
    }
    if (hMemDC) {
        (void)gdi.deleteDc(hMemDC);
        hMemDC = {};
    }
    lDCWidth = 0;
    lDCHeight = 0;
}

}  // namespace orv::graphics
