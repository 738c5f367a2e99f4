// CMemDC: an off-screen drawing surface, a memory device context holding a bitmap
// compatible with the display, that grows on demand, can be filled from a picture and
// copied onto another device context.
#pragma once

#include <cstdint>

#include "platform/gdi.h"

namespace orv::graphics {

class CMemDC {
  public:
    CMemDC() = default;
    ~CMemDC();
    CMemDC(CMemDC&& other) noexcept;
    CMemDC& operator=(CMemDC&& other) noexcept;
    CMemDC(const CMemDC&) = delete;
    CMemDC& operator=(const CMemDC&) = delete;

    // The stored size in pixels: the surface's after a creation, what was last written
    // while there is none, 0 after DestroyMemDC.
    int32_t Width() const { return lDCWidth; }
    int32_t Height() const { return lDCHeight; }
    // A new size. On an object without a surface it is stored and the surface is made
    // once both sizes are positive. On a surface, a larger value makes the surface anew
    // at the new size (its content is lost) and a smaller one is stored, so that Draw
    // with its default sizes never reads beyond the surface. An equal value does nothing.
    void Width(int32_t Value);
    void Height(int32_t Value);

    // The memory device context, made first when there is none and both sizes are
    // positive, or made anew at exactly this size when either is larger than the stored
    // one. 0 when there is no surface.
    platform::DcHandle hDC(int32_t Width, int32_t Height);
    // Copies the surface onto hDC at xDst, yDst; a width or height of 0 or less means
    // the stored one.
    void Draw(platform::DcHandle hDC, int32_t xSrc = 0, int32_t ySrc = 0, int32_t WidthSrc = 0,
              int32_t HeightSrc = 0, int32_t xDst = 0, int32_t yDst = 0);
    // Sizes the surface to the picture's bitmap and copies the picture onto it.
    void CreateFromPicture(platform::BitmapHandle sPic);

  private:
    void CreateMemDC(int32_t lWidth, int32_t lHeight);
    void DestroyMemDC();

    platform::DcHandle hMemDC;
    platform::BitmapHandle hBitmap;
    platform::BitmapHandle hPrevBitmap;
    int32_t lDCWidth = 0;
    int32_t lDCHeight = 0;
};

}  // namespace orv::graphics
