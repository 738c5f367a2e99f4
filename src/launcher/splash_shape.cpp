#include "launcher/splash_shape.h"

#include <cstdint>

#include "forms/runtime.h"
#include "forms/twips.h"
#include "graphics/region.h"
#include "graphics/region_form.h"
#include "launcher/frmSplash.h"

namespace orv::launcher {

namespace {

constexpr uint32_t kMagenta = 0xFF00FF;

// A window of the window layer as the region class sees it.
class FormRegionFace final : public graphics::RegionForm {
  public:
    explicit FormRegionFace(const forms::Form& form) : form_(form) {}

    int32_t BorderStyle() const override {
        // The fixed dialog frame is style 3; a window without frame is 0.
        return form_.borderStyle() == platform::BorderStyle::None ? 0 : 3;
    }
    void ScaleMode(int32_t mode) override { scaleMode_ = mode; }
    float Width() const override { return static_cast<float>(form_.Width()); }
    float Height() const override { return static_cast<float>(form_.Height()); }
    float ScaleWidth() const override { return inScale(form_.ScaleWidth()); }
    float ScaleHeight() const override { return inScale(form_.ScaleHeight()); }
    float ScaleX(float width, int32_t fromScale, int32_t toScale) const override {
        return convert(width, fromScale, toScale);
    }
    float ScaleY(float height, int32_t fromScale, int32_t toScale) const override {
        return convert(height, fromScale, toScale);
    }

  private:
    static float twipsPerPixel() {
        return 1440.0f / static_cast<float>(forms::screenPixelsPerInch());
    }
    float inScale(int32_t twips) const {
        return scaleMode_ == graphics::scale::kPixels
                   ? static_cast<float>(forms::twipsToPixels(twips))
                   : static_cast<float>(twips);
    }
    static float convert(float value, int32_t fromScale, int32_t toScale) {
        const float twips = fromScale == graphics::scale::kPixels ? value * twipsPerPixel() : value;
        return toScale == graphics::scale::kPixels ? twips / twipsPerPixel() : twips;
    }

    const forms::Form& form_;  // not owned
    int32_t scaleMode_ = graphics::scale::kTwips;
};

}  // namespace

void ShapeSplash() {
    FrmSplash& splash = frmSplash();
    if (!splash.isLoaded()) {
        return;
    }
    const platform::BitmapHandle picture = splash.picSplash.Picture();
    if (!picture) {
        return;
    }
    graphics::CRegion region;
    uint32_t transColor = kMagenta;
    region.ScanPicture(picture, transColor);
    FormRegionFace face(splash);
    region.OffsetHeader(face);
    region.ApplyRgn(splash.hWnd());
    forms::DoEvents();
}

}  // namespace orv::launcher
