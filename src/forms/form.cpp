#include "forms/form.h"

#include <algorithm>
#include <utility>

#include "forms/control.h"
#include "forms/guard.h"
#include "forms/instances.h"
#include "forms/twips.h"
#include "platform/context.h"
#include "platform/error.h"

namespace orv::forms {

namespace {

// The program's window that was activated last; it gets no second Form_Activate until
// another of the program's windows has been active.
struct ActiveForm {
    const Form* form = nullptr;
};

const Form*& activeForm() {
    return processObject<ActiveForm>().form;
}

// Marks the window as being shown for the length of a showWindow call.
class ShowingScope {
  public:
    explicit ShowingScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~ShowingScope() { flag_ = false; }
    ShowingScope(const ShowingScope&) = delete;
    ShowingScope& operator=(const ShowingScope&) = delete;

  private:
    bool& flag_;
};

}  // namespace

Form::Form(std::string name, FormDesign design)
    : name_(std::move(name)), design_(std::move(design)) {}

void Form::requireLoaded() const {
    if (phase_ == Phase::Unloaded) {
        throw RuntimeError(err::kObjectUnloaded);
    }
}

std::string Form::procedure(const std::string& handler) const {
    return name_ + "." + handler;
}

// ---- Showing and loading ------------------------------------------------------------------

void Form::Show() {
    if (phase_ == Phase::Unloading) {
        return;
    }
    if (phase_ == Phase::Unloaded) {
        load();
        if (phase_ != Phase::Loaded) {
            return;  // Form_Load unloaded the window
        }
    }
    showNative();
    if (phase_ == Phase::Loaded && visible_) {
        activate();
    }
}

void Form::load() {
    phase_ = Phase::Loading;
    caption_ = design_.caption;
    picture_ = platform::BitmapHandle{};
    visible_ = false;
    platform::processState().loadedWindows.push_back(name_);
    try {
        createNative();
    } catch (...) {
        const platform::WindowHandle made = window_;
        forget();
        if (made != 0) {
            platform::ui().destroyWindow(made);
        }
        throw;
    }
    runHandler(procedure("Form_Load"), [this] { Form_Load(); });
    if (phase_ == Phase::Loading) {
        phase_ = Phase::Loaded;
    }
}

void Form::createNative() {
    platform::WindowSpec spec;
    spec.caption = caption_;
    spec.border = design_.borderStyle;
    spec.client =
        platform::PixelSize{twipsToPixels(design_.scaleWidth), twipsToPixels(design_.scaleHeight)};
    spec.centred = design_.centred;
    spec.iconResource = design_.iconResource;
    spec.backColour = design_.backColour;
    window_ = platform::ui().createWindow(spec, *this);
    for (Control* control : controls_) {
        control->id_ = control->create(window_);
    }
}

void Form::showNative() {
    {
        ShowingScope showing(showing_);
        platform::ui().showWindow(window_);
    }
    if (isLoaded()) {
        visible_ = true;
    }
}

void Form::activate() {
    if (activeForm() == this) {
        return;
    }
    activeForm() = this;
    runHandler(procedure("Form_Activate"), [this] { Form_Activate(); });
}

void Form::Hide() {
    if (phase_ == Phase::Unloaded) {
        return;
    }
    platform::ui().hideWindow(window_);
    visible_ = false;
    if (activeForm() == this) {
        activeForm() = nullptr;
    }
}

// ---- Unloading ----------------------------------------------------------------------------

void Form::Unload() {
    if (phase_ == Phase::Unloaded || phase_ == Phase::Unloading) {
        return;
    }
    const Phase before = phase_;
    phase_ = Phase::Unloading;
    bool cancel = false;
    try {
        runHandler(procedure("Form_Unload"), [this, &cancel] { Form_Unload(cancel); });
    } catch (...) {
        phase_ = before;
        throw;
    }
    if (cancel) {
        phase_ = before;
        return;
    }
    const platform::WindowHandle window = window_;
    forget();
    platform::ui().destroyWindow(window);
}

// The object's side of an unload: no native window, no controls, not in the list.
void Form::forget() {
    phase_ = Phase::Unloaded;
    window_ = 0;
    visible_ = false;
    for (Control* control : controls_) {
        control->id_ = platform::ControlId{};
    }
    auto& loaded = platform::processState().loadedWindows;
    const auto it = std::find(loaded.begin(), loaded.end(), name_);
    if (it != loaded.end()) {
        loaded.erase(it);
    }
    if (activeForm() == this) {
        activeForm() = nullptr;
    }
}

// ---- Properties ---------------------------------------------------------------------------

platform::WindowHandle Form::hWnd() const {
    requireLoaded();
    return window_;
}

bool Form::Visible() const {
    requireLoaded();
    return visible_;
}

const std::string& Form::Caption() const {
    requireLoaded();
    return caption_;
}

void Form::setCaption(std::string caption) {
    requireLoaded();
    caption_ = std::move(caption);
    platform::ui().setWindowCaption(window_, caption_);
}

platform::BitmapHandle Form::Picture() const {
    requireLoaded();
    return picture_;
}

void Form::setPicture(platform::BitmapHandle picture) {
    requireLoaded();
    picture_ = picture;
    platform::ui().setWindowPicture(window_, picture_);
}

platform::BorderStyle Form::borderStyle() const {
    requireLoaded();
    return design_.borderStyle;
}

int32_t Form::Width() const {
    requireLoaded();
    return pixelsToTwips(platform::ui().windowOuterSize(window_).width);
}

int32_t Form::Height() const {
    requireLoaded();
    return pixelsToTwips(platform::ui().windowOuterSize(window_).height);
}

int32_t Form::ScaleWidth() const {
    requireLoaded();
    return design_.scaleWidth;
}

int32_t Form::ScaleHeight() const {
    requireLoaded();
    return design_.scaleHeight;
}

// ---- Events from the platform ---------------------------------------------------------------

Control* Form::findControl(platform::ControlId id) const {
    for (Control* control : controls_) {
        if (control->id_ == id) {
            return control;
        }
    }
    return nullptr;
}

void Form::onActivate(const platform::ActivateEvent& /*event*/) {
    // While Show runs, or before the load is over, Show itself runs the activation.
    if (!showing_ && phase_ == Phase::Loaded) {
        activate();
    }
}

void Form::onAppActivate(const platform::AppActivateEvent& /*event*/) {
    // The program's windows have no event for it; a window that needs it replaces its
    // window procedure.
}

void Form::onClick(const platform::ClickEvent& event) {
    if (Control* control = findControl(event.control)) {
        runHandler(procedure(control->Name() + "_Click"), [control] { control->handleClick(); });
    }
}

void Form::onTimer(const platform::TimerEvent& event) {
    if (Control* control = findControl(event.timer)) {
        runHandler(procedure(control->Name() + "_Timer"), [control] { control->handleTimer(); });
    }
}

void Form::onCloseRequest(platform::CloseRequest& request) {
    Unload();
    if (isLoaded()) {
        request.refuse = true;
    }
}

void Form::onDestroy(const platform::DestroyEvent& /*event*/) {
    // Destroyed by Unload, which has already let go of it, or by the system.
    if (phase_ != Phase::Unloaded) {
        forget();
    }
}

}  // namespace orv::forms
