// The base of every control wrapper of the program's windows.
//
// A control is a member of its window object and persists with it; its native control
// exists only while the window is loaded. Each load starts from the design values the
// control was declared with. Every property, read or written, needs the window loaded:
// on an unloaded window it raises RuntimeError err::kObjectUnloaded and never loads the
// window. Positions and sizes are twips, relative to the window's client area or to the
// picture box that holds the control.
#pragma once

#include <cstdint>
#include <string>

#include "platform/ui.h"

namespace orv::forms {

class Form;

// A position and size in twips.
struct Bounds {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const Bounds&, const Bounds&) = default;
};

class Control {
  public:
    Control(const Control&) = delete;
    Control& operator=(const Control&) = delete;
    virtual ~Control() = default;

    const std::string& Name() const { return name_; }
    // The control as the platform knows it.
    platform::ControlId handle() const;

  protected:
    // Registers the control with its window, in declaration order, which is the order
    // of creation and of the tab keys.
    Control(Form& form, std::string name);

    Form& form() const { return form_; }
    // The platform's windows, after checking that the window is loaded.
    platform::Ui& ui() const;
    void requireLoaded() const;

  private:
    friend class Form;
    // At each load: back to the design values, then the native control.
    virtual platform::ControlId create(platform::WindowHandle window) = 0;
    // Events the window hands on.
    virtual void handleClick() {}
    virtual void handleTimer() {}

    Form& form_;  // not owned: the window that the control is a member of
    std::string name_;
    platform::ControlId id_;
};

// A control with a place on its surface and a visibility.
class PlacedControl : public Control {
  public:
    int32_t Left() const;
    int32_t Top() const;
    int32_t Width() const;
    int32_t Height() const;
    bool Visible() const;
    // A negative width or height raises RuntimeError err::kInvalidPropertyValue.
    void setLeft(int32_t twips);
    void setTop(int32_t twips);
    void setWidth(int32_t twips);
    void setHeight(int32_t twips);
    void Move(const Bounds& bounds);
    void setVisible(bool visible);

  protected:
    PlacedControl(Form& form, std::string name, const Bounds& bounds, bool visible);
    // The design place and visibility back, for a new load.
    void resetPlacement();
    platform::PixelRect pixelBounds() const;
    bool visibleNow() const { return visible_; }

  private:
    void place(const Bounds& bounds);

    Bounds designBounds_;
    bool designVisible_;
    Bounds bounds_;
    bool visible_;
};

// A place in twips converted to the screen's pixels.
platform::PixelRect toPixels(const Bounds& bounds);

}  // namespace orv::forms
