// Drawing what the program's windows paint themselves: backgrounds, pictures, labels,
// rectangle shapes, lines and the face of a button that carries a picture.
#pragma once

#include "platform/ui.h"
#include "platform/win32/ui.h"
#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

// A colour of the window layer as GDI takes it: system colours looked up now.
COLORREF resolveColour(Colour colour);
RECT toRect(const PixelRect& bounds);

void fillBackground(HDC dc, const RECT& rect, Colour colour);
// A picture (a bitmap the window does not own) at its own size, from (x, y).
void drawPicture(HDC dc, BitmapHandle picture, int x, int y);
void drawLabel(HDC dc, const ControlRecord& label, HFONT font);
void drawShape(HDC dc, const ControlRecord& shape);
void drawLine(HDC dc, const ControlRecord& line);
// An owner-drawn button: its picture stretched over the face, the caption centred on it.
void drawButton(const DRAWITEMSTRUCT& item, const ControlRecord& button, HFONT font);

}  // namespace orv::platform::win32
