#include "forms/control.h"

#include <utility>

#include "forms/form.h"
#include "forms/twips.h"
#include "platform/context.h"
#include "platform/error.h"

namespace orv::forms {

platform::PixelRect toPixels(const Bounds& bounds) {
    return platform::PixelRect{twipsToPixels(bounds.left), twipsToPixels(bounds.top),
                               twipsToPixels(bounds.width), twipsToPixels(bounds.height)};
}

// ---- Control --------------------------------------------------------------------------------

Control::Control(Form& form, std::string name) : form_(form), name_(std::move(name)) {
    form_.addControl(*this);
}

void Control::requireLoaded() const {
    form_.requireLoaded();
}

platform::ControlId Control::handle() const {
    requireLoaded();
    return id_;
}

platform::Ui& Control::ui() const {
    requireLoaded();
    return platform::ui();
}

// ---- PlacedControl ----------------------------------------------------------------------------

PlacedControl::PlacedControl(Form& form, std::string name, const Bounds& bounds, bool visible)
    : Control(form, std::move(name)),
      designBounds_(bounds),
      designVisible_(visible),
      bounds_(bounds),
      visible_(visible) {}

void PlacedControl::resetPlacement() {
    bounds_ = designBounds_;
    visible_ = designVisible_;
}

platform::PixelRect PlacedControl::pixelBounds() const {
    return toPixels(bounds_);
}

int32_t PlacedControl::Left() const {
    requireLoaded();
    return bounds_.left;
}

int32_t PlacedControl::Top() const {
    requireLoaded();
    return bounds_.top;
}

int32_t PlacedControl::Width() const {
    requireLoaded();
    return bounds_.width;
}

int32_t PlacedControl::Height() const {
    requireLoaded();
    return bounds_.height;
}

bool PlacedControl::Visible() const {
    requireLoaded();
    return visible_;
}

void PlacedControl::place(const Bounds& bounds) {
    platform::Ui& windows = ui();
    if (bounds.width < 0 || bounds.height < 0) {
        throw RuntimeError(err::kInvalidPropertyValue);
    }
    bounds_ = bounds;
    windows.setBounds(handle(), toPixels(bounds_));
}

void PlacedControl::setLeft(int32_t twips) {
    requireLoaded();
    Bounds bounds = bounds_;
    bounds.left = twips;
    place(bounds);
}

void PlacedControl::setTop(int32_t twips) {
    requireLoaded();
    Bounds bounds = bounds_;
    bounds.top = twips;
    place(bounds);
}

void PlacedControl::setWidth(int32_t twips) {
    requireLoaded();
    Bounds bounds = bounds_;
    bounds.width = twips;
    place(bounds);
}

void PlacedControl::setHeight(int32_t twips) {
    requireLoaded();
    Bounds bounds = bounds_;
    bounds.height = twips;
    place(bounds);
}

void PlacedControl::Move(const Bounds& bounds) {
    place(bounds);
}

void PlacedControl::setVisible(bool visible) {
    platform::Ui& windows = ui();
    visible_ = visible;
    windows.setVisible(handle(), visible_);
}

}  // namespace orv::forms
