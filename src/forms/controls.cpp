#include "forms/controls.h"

#include <stdexcept>
#include <utility>

#include "forms/form.h"
#include "platform/context.h"
#include "platform/error.h"

namespace orv::forms {

namespace {

constexpr int32_t kLongestInterval = 65535;

platform::FontSpec fontOf(const std::optional<platform::FontSpec>& own, const Form& form) {
    return own ? *own : form.design().font;
}

}  // namespace

// ---- Label ----------------------------------------------------------------------------------

Label::Label(Form& form, std::string name, LabelDesign design)
    : PlacedControl(form, std::move(name), design.bounds, design.visible),
      design_(std::move(design)) {}

platform::ControlId Label::create(platform::WindowHandle window) {
    resetPlacement();
    caption_ = design_.caption;
    platform::LabelSpec spec;
    if (design_.container != nullptr) {
        spec.container = design_.container->handle();
        if (!spec.container) {
            throw std::logic_error("the picture box of label " + Name() +
                                   " must be declared before it");
        }
    }
    spec.bounds = pixelBounds();
    spec.caption = caption_;
    spec.font = fontOf(design_.font, form());
    spec.foreColour = design_.foreColour;
    spec.transparent = design_.transparent;
    spec.backColour = design_.backColour;
    spec.visible = visibleNow();
    return platform::ui().createLabel(window, spec);
}

const std::string& Label::Caption() const {
    requireLoaded();
    return caption_;
}

void Label::setCaption(std::string caption) {
    platform::Ui& windows = ui();
    caption_ = std::move(caption);
    windows.setText(handle(), caption_);
}

// ---- CommandButton ----------------------------------------------------------------------------

CommandButton::CommandButton(Form& form, std::string name, ButtonDesign design,
                             std::function<void()> onClick)
    : PlacedControl(form, std::move(name), design.bounds, design.visible),
      design_(std::move(design)),
      onClick_(std::move(onClick)) {}

platform::ControlId CommandButton::create(platform::WindowHandle window) {
    resetPlacement();
    caption_ = design_.caption;
    enabled_ = design_.enabled;
    picture_ = platform::BitmapHandle{};
    platform::ButtonSpec spec;
    spec.bounds = pixelBounds();
    spec.caption = caption_;
    spec.font = fontOf(design_.font, form());
    spec.visible = visibleNow();
    spec.enabled = enabled_;
    return platform::ui().createButton(window, spec);
}

void CommandButton::handleClick() {
    if (onClick_) {
        onClick_();
    }
}

const std::string& CommandButton::Caption() const {
    requireLoaded();
    return caption_;
}

void CommandButton::setCaption(std::string caption) {
    platform::Ui& windows = ui();
    caption_ = std::move(caption);
    windows.setText(handle(), caption_);
}

bool CommandButton::Enabled() const {
    requireLoaded();
    return enabled_;
}

void CommandButton::setEnabled(bool enabled) {
    platform::Ui& windows = ui();
    enabled_ = enabled;
    windows.setEnabled(handle(), enabled_);
}

platform::BitmapHandle CommandButton::Picture() const {
    requireLoaded();
    return picture_;
}

void CommandButton::setPicture(platform::BitmapHandle picture) {
    platform::Ui& windows = ui();
    picture_ = picture;
    windows.setPicture(handle(), picture_);
}

// ---- PictureBox -------------------------------------------------------------------------------

PictureBox::PictureBox(Form& form, std::string name, PictureBoxDesign design,
                       std::function<void()> onClick)
    : PlacedControl(form, std::move(name), design.bounds, design.visible),
      design_(std::move(design)),
      onClick_(std::move(onClick)) {}

platform::ControlId PictureBox::create(platform::WindowHandle window) {
    resetPlacement();
    picture_ = platform::BitmapHandle{};
    platform::PictureBoxSpec spec;
    spec.bounds = pixelBounds();
    spec.backColour = design_.backColour;
    spec.visible = visibleNow();
    return platform::ui().createPictureBox(window, spec);
}

void PictureBox::handleClick() {
    if (onClick_) {
        onClick_();
    }
}

platform::BitmapHandle PictureBox::Picture() const {
    requireLoaded();
    return picture_;
}

void PictureBox::setPicture(platform::BitmapHandle picture) {
    platform::Ui& windows = ui();
    picture_ = picture;
    windows.setPicture(handle(), picture_);
}

// ---- Shape ------------------------------------------------------------------------------------

Shape::Shape(Form& form, std::string name, ShapeDesign design)
    : PlacedControl(form, std::move(name), design.bounds, design.visible),
      design_(std::move(design)) {}

platform::ControlId Shape::create(platform::WindowHandle window) {
    resetPlacement();
    platform::ShapeSpec spec;
    spec.bounds = pixelBounds();
    spec.filled = design_.filled;
    spec.fillColour = design_.fillColour;
    spec.borderColour = design_.borderColour;
    spec.visible = visibleNow();
    return platform::ui().createShape(window, spec);
}

// ---- Line -------------------------------------------------------------------------------------

Line::Line(Form& form, std::string name, LineDesign design)
    : Control(form, std::move(name)), design_(design), visible_(design.visible) {}

platform::ControlId Line::create(platform::WindowHandle window) {
    visible_ = design_.visible;
    platform::LineSpec spec;
    const platform::PixelRect from = toPixels(Bounds{design_.x1, design_.y1, 0, 0});
    const platform::PixelRect to = toPixels(Bounds{design_.x2, design_.y2, 0, 0});
    spec.x1 = from.left;
    spec.y1 = from.top;
    spec.x2 = to.left;
    spec.y2 = to.top;
    spec.colour = design_.colour;
    spec.visible = visible_;
    return platform::ui().createLine(window, spec);
}

int32_t Line::X1() const {
    requireLoaded();
    return design_.x1;
}

int32_t Line::Y1() const {
    requireLoaded();
    return design_.y1;
}

int32_t Line::X2() const {
    requireLoaded();
    return design_.x2;
}

int32_t Line::Y2() const {
    requireLoaded();
    return design_.y2;
}

bool Line::Visible() const {
    requireLoaded();
    return visible_;
}

void Line::setVisible(bool visible) {
    platform::Ui& windows = ui();
    visible_ = visible;
    windows.setVisible(handle(), visible_);
}

// ---- Timer ------------------------------------------------------------------------------------

Timer::Timer(Form& form, std::string name, int32_t intervalMs, std::function<void()> onTimer)
    : Control(form, std::move(name)),
      designInterval_(intervalMs),
      onTimer_(std::move(onTimer)),
      interval_(intervalMs) {
    if (intervalMs < 0 || intervalMs > kLongestInterval) {
        throw std::logic_error("timer " + Name() + " designed with an invalid interval");
    }
}

uint32_t Timer::running() const {
    return enabled_ ? static_cast<uint32_t>(interval_) : 0;
}

platform::ControlId Timer::create(platform::WindowHandle window) {
    interval_ = designInterval_;
    enabled_ = true;
    return platform::ui().createTimer(window, running());
}

void Timer::handleTimer() {
    if (onTimer_) {
        onTimer_();
    }
}

int32_t Timer::Interval() const {
    requireLoaded();
    return interval_;
}

void Timer::setInterval(int32_t intervalMs) {
    platform::Ui& windows = ui();
    if (intervalMs < 0 || intervalMs > kLongestInterval) {
        throw RuntimeError(err::kInvalidPropertyValue);
    }
    interval_ = intervalMs;
    windows.setInterval(handle(), running());
}

bool Timer::Enabled() const {
    requireLoaded();
    return enabled_;
}

void Timer::setEnabled(bool enabled) {
    platform::Ui& windows = ui();
    enabled_ = enabled;
    windows.setInterval(handle(), running());
}

}  // namespace orv::forms
