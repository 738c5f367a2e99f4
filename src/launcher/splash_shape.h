// Giving the splash window the outline of its picture.
#pragma once

namespace orv::launcher {

// When frmSplash is still loaded and its picture box holds a picture: cuts every magenta
// pixel (red 255, green 0, blue 255) of the picture out of the window through a CRegion,
// then processes the pending window messages once. A splash without a picture keeps its
// rectangle. Run-time errors of the region calls reach the caller.
void ShapeSplash();

}  // namespace orv::launcher
