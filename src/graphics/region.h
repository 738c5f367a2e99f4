// CRegion: the window region of a picture, every pixel of one transparent colour cut
// away, for giving a window the outline of its picture.
//
// Region coordinates are the picture's pixels: origin at its top-left pixel, x to the
// right, y downwards.
#pragma once

#include <cstdint>

#include "graphics/dib_section.h"
#include "graphics/region_form.h"
#include "platform/gdi.h"
#include "platform/gdi_handles.h"
#include "platform/handles.h"

namespace orv::graphics {

class CRegion {
  public:
    CRegion() = default;
    CRegion(CRegion&&) noexcept = default;
    CRegion& operator=(CRegion&&) noexcept = default;
    CRegion(const CRegion&) = delete;
    CRegion& operator=(const CRegion&) = delete;
    ~CRegion() = default;  // deletes the held region, then frees the pixel buffer

    // The region the last scan built; 0 before the first.
    platform::RegionHandle hndRegion() const { return hndRegion_.get(); }
    // The object takes the region given and deletes the one it held before (unless it
    // is the same one).
    void hndRegion(platform::RegionHandle value) { hndRegion_.reset(value); }

    // Gives the window a copy of the held region, which from then on is the window's.
    void ApplyRgn(platform::WindowHandle hWnd);
    // Builds the region of the picture's pixels whose colour is not transColor (a
    // colour value: red in bits 0-7, green 8-15, blue 16-23). A transColor of 1 takes
    // the colour of the picture's bottom-left pixel and writes it back. A picture without
    // a usable bitmap gives the empty region; with transColor 1 it throws RuntimeError
    // (subscript out of range) after the empty region is made.
    void ScanPicture(platform::BitmapHandle picture, uint32_t& transColor);
    void ScanPicture(platform::BitmapHandle picture);
    // Moves the region right by the form's frame and down by its frame and title bar, so
    // that the picture's top-left pixel lands on the client area's. A borderless form is
    // left as it is; a bordered one is set to pixels. Throws RuntimeError (overflow) for
    // a size beyond 32 bits.
    void OffsetHeader(RegionForm& tmpForm);

  private:
    void addRun(int32_t left, int32_t right, int32_t y);

    // Declared first so that it ends last: the region is deleted before the buffer.
    cDIBSection dibPicture;
    platform::UniqueGdiObject hndRegion_;
};

}  // namespace orv::graphics
