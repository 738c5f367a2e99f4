#include "platform/win32/ui_paint.h"

namespace orv::platform::win32 {

namespace {

// A GDI object of our own, deleted at the end of its scope.
class OwnedObject {
  public:
    explicit OwnedObject(HGDIOBJ object) noexcept : object_(object) {}
    ~OwnedObject() {
        if (object_ != nullptr) {
            ::DeleteObject(object_);
        }
    }
    OwnedObject(const OwnedObject&) = delete;
    OwnedObject& operator=(const OwnedObject&) = delete;
    HGDIOBJ get() const noexcept { return object_; }

  private:
    HGDIOBJ object_;
};

// An object selected into a device context, the previous one put back at the end.
class Selection {
  public:
    Selection(HDC dc, HGDIOBJ object) noexcept
        : dc_(dc), previous_(object != nullptr ? ::SelectObject(dc, object) : nullptr) {}
    ~Selection() {
        if (previous_ != nullptr && previous_ != HGDI_ERROR) {
            ::SelectObject(dc_, previous_);
        }
    }
    Selection(const Selection&) = delete;
    Selection& operator=(const Selection&) = delete;
    bool ok() const noexcept { return previous_ != nullptr && previous_ != HGDI_ERROR; }

  private:
    HDC dc_;
    HGDIOBJ previous_;
};

// A memory device context compatible with another, deleted at the end.
class MemoryDc {
  public:
    explicit MemoryDc(HDC like) noexcept : dc_(::CreateCompatibleDC(like)) {}
    ~MemoryDc() {
        if (dc_ != nullptr) {
            ::DeleteDC(dc_);
        }
    }
    MemoryDc(const MemoryDc&) = delete;
    MemoryDc& operator=(const MemoryDc&) = delete;
    HDC get() const noexcept { return dc_; }

  private:
    HDC dc_;
};

HBITMAP bitmapOf(BitmapHandle picture) {
    return reinterpret_cast<HBITMAP>(picture.value);
}

// Copies a picture into the rectangle, stretched to fit when the sizes differ.
void blitPicture(HDC dc, BitmapHandle picture, const RECT& rect, bool stretch) {
    BITMAP info{};
    if (!picture || ::GetObjectW(bitmapOf(picture), sizeof info, &info) == 0) {
        return;
    }
    MemoryDc memory(dc);
    if (memory.get() == nullptr) {
        return;
    }
    Selection selected(memory.get(), bitmapOf(picture));
    if (!selected.ok()) {
        return;
    }
    if (stretch) {
        ::SetStretchBltMode(dc, COLORONCOLOR);
        ::StretchBlt(dc, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top,
                     memory.get(), 0, 0, info.bmWidth, info.bmHeight, SRCCOPY);
    } else {
        ::BitBlt(dc, rect.left, rect.top, info.bmWidth, info.bmHeight, memory.get(), 0, 0, SRCCOPY);
    }
}

}  // namespace

COLORREF resolveColour(Colour colour) {
    if ((colour & 0x80000000u) != 0) {
        return ::GetSysColor(static_cast<int>(colour & 0xFFu));
    }
    return static_cast<COLORREF>(colour & 0x00FFFFFFu);
}

RECT toRect(const PixelRect& bounds) {
    return RECT{bounds.left, bounds.top, bounds.left + bounds.width, bounds.top + bounds.height};
}

void fillBackground(HDC dc, const RECT& rect, Colour colour) {
    OwnedObject brush(::CreateSolidBrush(resolveColour(colour)));
    if (brush.get() != nullptr) {
        ::FillRect(dc, &rect, static_cast<HBRUSH>(brush.get()));
    }
}

void drawPicture(HDC dc, BitmapHandle picture, int x, int y) {
    blitPicture(dc, picture, RECT{x, y, x, y}, false);
}

void drawLabel(HDC dc, const ControlRecord& label, HFONT font) {
    RECT rect = toRect(label.bounds);
    if (!label.transparent) {
        fillBackground(dc, rect, label.backColour);
    }
    Selection selected(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, resolveColour(label.foreColour));
    ::DrawTextW(dc, label.text.c_str(), static_cast<int>(label.text.size()), &rect,
                DT_LEFT | DT_WORDBREAK | DT_NOPREFIX);
}

void drawShape(HDC dc, const ControlRecord& shape) {
    if (shape.bounds.width <= 0 || shape.bounds.height <= 0) {
        return;
    }
    OwnedObject pen(::CreatePen(PS_SOLID, 1, resolveColour(shape.borderColour)));
    OwnedObject brush(shape.filled ? ::CreateSolidBrush(resolveColour(shape.fillColour)) : nullptr);
    Selection penSelected(dc, pen.get());
    Selection brushSelected(dc, shape.filled ? brush.get() : ::GetStockObject(HOLLOW_BRUSH));
    const RECT rect = toRect(shape.bounds);
    ::Rectangle(dc, rect.left, rect.top, rect.right, rect.bottom);
}

void drawLine(HDC dc, const ControlRecord& line) {
    OwnedObject pen(::CreatePen(PS_SOLID, 1, resolveColour(line.line.colour)));
    Selection selected(dc, pen.get());
    ::MoveToEx(dc, line.line.x1, line.line.y1, nullptr);
    ::LineTo(dc, line.line.x2, line.line.y2);
}

void drawButton(const DRAWITEMSTRUCT& item, const ControlRecord& button, HFONT font) {
    HDC dc = item.hDC;
    RECT face = item.rcItem;
    const bool pressed = (item.itemState & ODS_SELECTED) != 0;
    const bool disabled = (item.itemState & ODS_DISABLED) != 0;
    ::FillRect(dc, &face, ::GetSysColorBrush(COLOR_BTNFACE));
    blitPicture(dc, button.picture, face, true);
    ::DrawEdge(dc, &face, pressed ? EDGE_SUNKEN : EDGE_RAISED, BF_RECT);

    RECT text = face;
    if (pressed) {
        ::OffsetRect(&text, 1, 1);
    }
    Selection selected(dc, font);
    ::SetBkMode(dc, TRANSPARENT);
    ::SetTextColor(dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
    ::DrawTextW(dc, button.text.c_str(), static_cast<int>(button.text.size()), &text,
                DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    if ((item.itemState & ODS_FOCUS) != 0) {
        RECT focus = face;
        ::InflateRect(&focus, -3, -3);
        ::DrawFocusRect(dc, &focus);
    }
}

}  // namespace orv::platform::win32
