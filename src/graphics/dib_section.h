// cDIBSection: a 24-bit, bottom-up device-independent bitmap selected into a memory
// device context of its own, whose pixels can be drawn through the context and read or
// written in place through DIBSectionBitsPtr.
//
// Stored row r of the pixels begins at DIBSectionBitsPtr() + r * BytesPerScanLine();
// stored row 0 is the picture's bottom row. Pixel x of a row is the bytes 3x (blue),
// 3x + 1 (green) and 3x + 2 (red); a row is padded to a multiple of 4 bytes.
#pragma once

#include <cstdint>

#include "platform/constants.h"
#include "platform/gdi.h"

namespace orv::graphics {

class cDIBSection {
  public:
    cDIBSection() = default;
    ~cDIBSection();
    cDIBSection(cDIBSection&& other) noexcept;
    cDIBSection& operator=(cDIBSection&& other) noexcept;
    cDIBSection(const cDIBSection&) = delete;
    cDIBSection& operator=(const cDIBSection&) = delete;

    // Frees what the object holds, describes a lWidth x lHeight buffer in the header and
    // makes a DIB section of it for the caller, who owns the handle put in hDib (0 on
    // failure). The object keeps no pixel address of it: DIBSectionBitsPtr only ever
    // points into a section the object holds. True when a section was made.
    bool CreateDIB(platform::DcHandle lHDC, int32_t lWidth, int32_t lHeight,
                   platform::BitmapHandle& hDib);
    // Makes the buffer the size of the picture's bitmap and copies the picture into it,
    // converted to 24 bits per pixel. A picture without a bitmap leaves it empty.
    void CreateFromPicture(platform::BitmapHandle picThis);
    // Frees what the object holds and makes a new buffer of that size, selected into a
    // new memory device context. True on success.
    bool Create(int32_t lWidth, int32_t lHeight);

    // The length of one stored row in bytes. Throws RuntimeError (overflow) when it
    // does not fit in 32 bits.
    int32_t BytesPerScanLine() const;
    // The size last asked for, kept after ClearUp.
    int32_t Width() const { return bmInfo.biWidth; }
    int32_t Height() const { return bmInfo.biHeight; }
    // The header as CreateDIB last filled it.
    const platform::DibHeader& header() const { return bmInfo; }

    // BitBlt from lHDC into the buffer at 0, 0; a negative width or height means the
    // buffer's own, 0 copies nothing.
    void LoadPictureBlt(platform::DcHandle lHDC, int32_t lSrcLeft = 0, int32_t lSrcTop = 0,
                        int32_t lSrcWidth = -1, int32_t lSrcHeight = -1,
                        uint32_t eRop = platform::rop::kSrcCopy);
    // The pixel memory of the held section; null when the object holds none.
    std::uint8_t* DIBSectionBitsPtr() const { return lBitsPtr; }
    // Frees the section and the device context; the header stays.
    void ClearUp();

  private:
    platform::DibSection makeSection(platform::DcHandle lHDC, int32_t lWidth, int32_t lHeight);

    platform::BitmapHandle hDibSection;
    platform::BitmapHandle hPrevBitmap;
    platform::DcHandle hMemDC;
    std::uint8_t* lBitsPtr = nullptr;
    platform::DibHeader bmInfo{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};  // all zero until CreateDIB
};

}  // namespace orv::graphics
