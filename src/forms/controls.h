// The controls of the program's windows, with the properties and events their designs
// use. Labels, shapes and lines are drawn by the surface that holds them (the window,
// or for labels a picture box); buttons and picture boxes lie above them.
//
// A control's handler (click, timer) is given when the control is declared, as a member
// of its window, and runs through the window layer's guard.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "forms/control.h"
#include "platform/ui.h"

namespace orv::forms {

class PictureBox;

struct LabelDesign {
    const PictureBox* container = nullptr;  // declared before the label; none: the window
    Bounds bounds{};
    std::string caption{};
    std::optional<platform::FontSpec> font{};  // none: the window's font
    platform::Colour foreColour = platform::syscolour::kButtonText;
    bool transparent = false;
    platform::Colour backColour = platform::syscolour::kButtonFace;
    bool visible = true;
};

struct ButtonDesign {
    Bounds bounds{};
    std::string caption{};
    std::optional<platform::FontSpec> font{};  // none: the window's font
    bool visible = true;
    bool enabled = true;
};

struct PictureBoxDesign {
    Bounds bounds{};
    platform::Colour backColour = platform::syscolour::kButtonFace;
    bool visible = true;
};

struct ShapeDesign {  // a rectangle
    Bounds bounds{};
    bool filled = false;
    platform::Colour fillColour = platform::rgb(0, 0, 0);
    platform::Colour borderColour = platform::syscolour::kWindowText;
    bool visible = true;
};

struct LineDesign {  // from (x1, y1) to (x2, y2), in twips
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    platform::Colour colour = platform::syscolour::kWindowText;
    bool visible = true;
};

class Label : public PlacedControl {
  public:
    Label(Form& form, std::string name, LabelDesign design);
    const std::string& Caption() const;
    void setCaption(std::string caption);

  private:
    platform::ControlId create(platform::WindowHandle window) override;

    LabelDesign design_;
    std::string caption_;
};

// A push button, with an optional picture as its face beneath the caption.
class CommandButton : public PlacedControl {
  public:
    CommandButton(Form& form, std::string name, ButtonDesign design,
                  std::function<void()> onClick = {});
    const std::string& Caption() const;
    void setCaption(std::string caption);
    bool Enabled() const;
    void setEnabled(bool enabled);
    // Not owned: the picture must outlive its use by the button.
    platform::BitmapHandle Picture() const;
    void setPicture(platform::BitmapHandle picture);

  private:
    platform::ControlId create(platform::WindowHandle window) override;
    void handleClick() override;

    ButtonDesign design_;
    std::function<void()> onClick_;
    std::string caption_;
    bool enabled_ = true;
    platform::BitmapHandle picture_;
};

// A picture box without border: shows its picture from its top-left corner and can
// hold labels.
class PictureBox : public PlacedControl {
  public:
    PictureBox(Form& form, std::string name, PictureBoxDesign design,
               std::function<void()> onClick = {});
    // Not owned: the picture must outlive its use by the picture box.
    platform::BitmapHandle Picture() const;
    void setPicture(platform::BitmapHandle picture);

  private:
    platform::ControlId create(platform::WindowHandle window) override;
    void handleClick() override;

    PictureBoxDesign design_;
    std::function<void()> onClick_;
    platform::BitmapHandle picture_;
};

class Shape : public PlacedControl {
  public:
    Shape(Form& form, std::string name, ShapeDesign design);

  private:
    platform::ControlId create(platform::WindowHandle window) override;

    ShapeDesign design_;
};

class Line : public Control {
  public:
    Line(Form& form, std::string name, LineDesign design);
    int32_t X1() const;
    int32_t Y1() const;
    int32_t X2() const;
    int32_t Y2() const;
    bool Visible() const;
    void setVisible(bool visible);

  private:
    platform::ControlId create(platform::WindowHandle window) override;

    LineDesign design_;
    bool visible_ = true;
};

// Fires its handler every Interval milliseconds while it is enabled and the interval is
// not 0. Setting the interval or enabling the timer starts the count anew.
class Timer : public Control {
  public:
    Timer(Form& form, std::string name, int32_t intervalMs, std::function<void()> onTimer);
    int32_t Interval() const;
    // 0 to 65535; anything else raises RuntimeError err::kInvalidPropertyValue.
    void setInterval(int32_t intervalMs);
    bool Enabled() const;
    void setEnabled(bool enabled);

  private:
    platform::ControlId create(platform::WindowHandle window) override;
    void handleTimer() override;
    uint32_t running() const;

    int32_t designInterval_;
    std::function<void()> onTimer_;
    int32_t interval_ = 0;
    bool enabled_ = true;
};

}  // namespace orv::forms
