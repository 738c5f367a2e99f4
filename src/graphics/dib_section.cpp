#include "graphics/dib_section.h"

#include <limits>
#include <utility>

#include "platform/context.h"
#include "platform/error.h"
#include "platform/gdi_handles.h"

namespace orv::graphics {

namespace {

int32_t checked32(int64_t value) {
    if (value < std::numeric_limits<int32_t>::min() ||
        value > std::numeric_limits<int32_t>::max()) {
        throw RuntimeError(err::kOverflow);
    }
    return static_cast<int32_t>(value);
}

}  // namespace

cDIBSection::~cDIBSection() {
    ClearUp();
}

cDIBSection::cDIBSection(cDIBSection&& other) noexcept
    : hDibSection(std::exchange(other.hDibSection, {})),
      hPrevBitmap(std::exchange(other.hPrevBitmap, {})),
      hMemDC(std::exchange(other.hMemDC, {})),
      lBitsPtr(std::exchange(other.lBitsPtr, nullptr)),
      bmInfo(other.bmInfo) {}

cDIBSection& cDIBSection::operator=(cDIBSection&& other) noexcept {
    if (this != &other) {
        ClearUp();
        hDibSection = std::exchange(other.hDibSection, {});
        hPrevBitmap = std::exchange(other.hPrevBitmap, {});
        hMemDC = std::exchange(other.hMemDC, {});
        lBitsPtr = std::exchange(other.lBitsPtr, nullptr);
        bmInfo = other.bmInfo;
    }
    return *this;
}

int32_t cDIBSection::BytesPerScanLine() const {
    return checked32(int64_t{bmInfo.biWidth} * 3 + 3) & ~int32_t{3};
}

platform::DibSection cDIBSection::makeSection(platform::DcHandle lHDC, int32_t lWidth,
                                              int32_t lHeight) {
    bmInfo = platform::DibHeader{};
    bmInfo.biWidth = lWidth;
    bmInfo.biHeight = lHeight;
    bmInfo.biBitCount = 24;
    bmInfo.biCompression = platform::bi::kRgb;
    bmInfo.biSizeImage = static_cast<uint32_t>(checked32(int64_t{lHeight} * BytesPerScanLine()));
    // The readers of the buffer take its rows as bottom-up: no section for a size that
    // is not positive (a negative height would store the rows top-down).
    if (lWidth <= 0 || lHeight <= 0) {
        return {};
    }
    return platform::gdi().createDibSection(lHDC, bmInfo);
}

bool cDIBSection::CreateDIB(platform::DcHandle lHDC, int32_t lWidth, int32_t lHeight,
                            platform::BitmapHandle& hDib) {
    ClearUp();
    hDib = {};  // stays 0 when the size overflows
    hDib = makeSection(lHDC, lWidth, lHeight).bitmap;
    return static_cast<bool>(hDib);
}

bool cDIBSection::Create(int32_t lWidth, int32_t lHeight) {
    ClearUp();
    platform::Gdi& gdi = platform::gdi();
    platform::UniqueDc dc(gdi.createCompatibleDc({}));
    if (!dc) {
        return false;
    }
    const platform::DibSection made = makeSection(dc.get(), lWidth, lHeight);
    platform::UniqueGdiObject section(made.bitmap);
    if (!section) {
        return false;
    }
    // A section that cannot be selected cannot be drawn into: the object stays empty.
    const platform::GdiObject previous = gdi.selectObject(dc.get(), section.get());
    if (!previous) {
        return false;
    }
    hPrevBitmap = previous;
    hMemDC = dc.release();
    hDibSection = section.release();
    lBitsPtr = made.bits;
    return true;
}

void cDIBSection::CreateFromPicture(platform::BitmapHandle picThis) {
    platform::Gdi& gdi = platform::gdi();
    const platform::BitmapInfo bitmap = gdi.getObject(picThis).value_or(platform::BitmapInfo{});
    if (!Create(bitmap.bmWidth, bitmap.bmHeight)) {
        return;
    }
    platform::ScopedWindowDc screen(gdi.desktopWindow());
    if (!screen.get()) {
        return;
    }
    platform::UniqueDc source(gdi.createCompatibleDc(screen.get()));
    screen.release();
    if (!source) {
        return;
    }
    const platform::ScopedSelection picture(source.get(), picThis);
    if (picture.selected()) {
        LoadPictureBlt(source.get(), 0, 0, -1, -1, platform::rop::kSrcCopy);
    }
}

void cDIBSection::LoadPictureBlt(platform::DcHandle lHDC, int32_t lSrcLeft, int32_t lSrcTop,
                                 int32_t lSrcWidth, int32_t lSrcHeight, uint32_t eRop) {
    if (!hMemDC) {
        return;  // nothing to copy into
    }
    (void)platform::gdi().bitBlt(hMemDC, 0, 0, lSrcWidth >= 0 ? lSrcWidth : bmInfo.biWidth,
                                 lSrcHeight >= 0 ? lSrcHeight : bmInfo.biHeight, lHDC, lSrcLeft,
                                 lSrcTop, eRop);
}

void cDIBSection::ClearUp() {
    if (hMemDC) {
        platform::Gdi& gdi = platform::gdi();
        if (hDibSection) {
            (void)gdi.selectObject(hMemDC, hPrevBitmap);
            (void)gdi.deleteObject(hDibSection);
        }
        (void)gdi.deleteDc(hMemDC);
    }
    hMemDC = {};
    hDibSection = {};
    hPrevBitmap = {};
    lBitsPtr = nullptr;
}

}  // namespace orv::graphics
