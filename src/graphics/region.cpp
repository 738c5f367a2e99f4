#include "graphics/region.h"

#include <cmath>
#include <cstddef>
#include <span>

#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"

namespace orv::graphics {

namespace {

constexpr uint32_t kTakeFromPicture = 1;

// To the nearest whole number, a half to the even neighbour; beyond 32 bits (or not a
// number) an overflow.
int32_t roundHalfEven(double value) {
    if (!(value > -2147483648.5 && value < 2147483647.5)) {
        throw RuntimeError(err::kOverflow);
    }
    const double down = std::floor(value);
    const double fraction = value - down;
    double rounded = down;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(down, 2.0) != 0.0)) {
        rounded = down + 1.0;
    }
    if (rounded > 2147483647.0) {
        throw RuntimeError(err::kOverflow);
    }
    return static_cast<int32_t>(rounded);
}

// A read-only view of the buffer's pixel bytes; it never owns them. With no pixel
// memory it has no rows.
class PixelView {
  public:
    explicit PixelView(const cDIBSection& dib)
        : width_(dib.Width()), stride_(static_cast<size_t>(dib.BytesPerScanLine())) {
        const std::uint8_t* bits = dib.DIBSectionBitsPtr();
        if (bits != nullptr && dib.Width() > 0 && dib.Height() > 0) {
            rows_ = dib.Height();
            bytes_ = std::span<const std::uint8_t>(bits, stride_ * static_cast<size_t>(rows_));
        }
    }
    int32_t width() const { return width_; }
    int32_t rows() const { return rows_; }
    // The colour value of pixel x of stored row r (row 0 is the picture's bottom row).
    uint32_t colour(int32_t r, int32_t x) const {
        const std::uint8_t* p = bytes_.data() + static_cast<size_t>(r) * stride_ + 3 * size_t(x);
        return uint32_t{p[2]} | (uint32_t{p[1]} << 8) | (uint32_t{p[0]} << 16);
    }

  private:
    int32_t width_;
    int32_t rows_ = 0;
    size_t stride_;
    std::span<const std::uint8_t> bytes_;
};

}  // namespace

void CRegion::ApplyRgn(platform::WindowHandle hWnd) {
    platform::Gdi& gdi = platform::gdi();
    platform::UniqueGdiObject copy(gdi.createRectRgn(0, 0, 0, 0));
    if (copy && hndRegion_) {
        (void)gdi.combineRgn(copy.get(), hndRegion_.get(), copy.get(), platform::rgn::kOr);
    }
    // Once the window has it the copy is the window's; when it is refused it stays
    // ours and goes with the guard.
    if (gdi.setWindowRgn(hWnd, copy.get(), true)) {
        (void)copy.release();
    }
}

void CRegion::ScanPicture(platform::BitmapHandle picture) {
    uint32_t transColor = kTakeFromPicture;
    ScanPicture(picture, transColor);
}

void CRegion::ScanPicture(platform::BitmapHandle picture, uint32_t& transColor) {
    hndRegion_.reset();
    hndRegion_.reset(platform::gdi().createRectRgn(0, 0, 0, 0));
    dibPicture.CreateFromPicture(picture);

    const PixelView view(dibPicture);
    if (transColor == kTakeFromPicture) {
        if (view.rows() == 0) {
            throw RuntimeError(err::kSubscriptOutOfRange);
        }
        transColor = view.colour(0, 0);
    }
    const int32_t height = view.rows();
    for (int32_t r = 0; r < height; ++r) {
        const int32_t y = height - 1 - r;  // stored bottom-up, regions run top-down
        int32_t x = 0;
        while (x < view.width()) {
            while (x < view.width() && view.colour(r, x) == transColor) {
                ++x;
            }
            const int32_t left = x;
            while (x < view.width() && view.colour(r, x) != transColor) {
                ++x;
            }
            if (left < x) {
                addRun(left, x, y);
            }
        }
    }
}

void CRegion::addRun(int32_t left, int32_t right, int32_t y) {
    platform::Gdi& gdi = platform::gdi();
    const platform::UniqueGdiObject run(gdi.createRectRgn(left, y, right, y + 1));
    if (run) {
        (void)gdi.combineRgn(hndRegion_.get(), hndRegion_.get(), run.get(), platform::rgn::kOr);
    }
}

void CRegion::OffsetHeader(RegionForm& tmpForm) {
    if (tmpForm.BorderStyle() == 0) {
        return;
    }
    tmpForm.ScaleMode(scale::kPixels);
    const float outerWidth = tmpForm.ScaleX(tmpForm.Width(), scale::kTwips, scale::kPixels);
    const int32_t frame = roundHalfEven((outerWidth - tmpForm.ScaleWidth()) / 2.0f);
    const float outerHeight = tmpForm.ScaleY(tmpForm.Height(), scale::kTwips, scale::kPixels);
    const int32_t header =
        roundHalfEven(outerHeight - tmpForm.ScaleHeight() - static_cast<float>(frame));
    if (hndRegion_) {
        (void)platform::gdi().offsetRgn(hndRegion_.get(), frame, header);
    }
}

}  // namespace orv::graphics
