// What the window region class needs of a form to move a region past the form's frame
// and title bar. The window layer gives its forms this face.
#pragma once

#include <cstdint>

namespace orv::graphics {

// Units of a form's coordinate system (its scale mode).
namespace scale {
inline constexpr int32_t kTwips = 1;
inline constexpr int32_t kPixels = 3;
}  // namespace scale

class RegionForm {
  public:
    virtual ~RegionForm() = default;

    // 0 when the form has no frame and no title bar.
    virtual int32_t BorderStyle() const = 0;
    // Sets the unit in which ScaleWidth and ScaleHeight are given (scale::).
    virtual void ScaleMode(int32_t mode) = 0;
    // The outer size of the form, frame and title bar included, in twips.
    virtual float Width() const = 0;
    virtual float Height() const = 0;
    // The size of the client area in the form's scale mode.
    virtual float ScaleWidth() const = 0;
    virtual float ScaleHeight() const = 0;
    // A width or a height converted from one unit (scale::) to another.
    virtual float ScaleX(float width, int32_t fromScale, int32_t toScale) const = 0;
    virtual float ScaleY(float height, int32_t fromScale, int32_t toScale) const = 0;
};

}  // namespace orv::graphics
