#include "platform/sim/ui.h"

#include <algorithm>
#include <utility>

#include "platform/sim/clock.h"
#include "platform/sim/machine.h"

namespace orv::platform::sim {

namespace {

constexpr std::uintptr_t kActive = 1;  // WA_ACTIVE
constexpr int32_t kFrame = 3;
constexpr int32_t kCaptionBar = 20;

const char* kindName(ControlKind kind) {
    switch (kind) {
        case ControlKind::Label:
            return "label";
        case ControlKind::Button:
            return "button";
        case ControlKind::PictureBox:
            return "picture box";
        case ControlKind::Shape:
            return "shape";
        case ControlKind::Line:
            return "line";
        case ControlKind::Timer:
            return "timer";
    }
    return "control";
}

void requireSize(const PixelRect& bounds) {
    if (bounds.width < 0 || bounds.height < 0) {
        throw std::logic_error("negative control size");
    }
}

// The entry of a window or control table; a handle that is not live is a logic error.
template <typename Table>
auto& lookup(Table& table, std::uintptr_t key, const char* what) {
    const auto it = table.find(key);
    if (it == table.end()) {
        throw std::logic_error(std::string("no such ") + what + ": " + std::to_string(key));
    }
    return it->second;
}

std::uintptr_t procedureValue(WindowProcedure procedure) {
    return reinterpret_cast<std::uintptr_t>(procedure);
}

}  // namespace

void PrintTo(const SimMessage& message, std::ostream* out) {
    *out << "{window " << message.window << ", message " << message.message << ", wParam "
         << message.wParam << ", lParam " << message.lParam << ", procedure "
         << message.procedure.value << "}";
}

// ---- Windows ------------------------------------------------------------------------------

WindowHandle SimUi::createWindow(const WindowSpec& spec, WindowEvents& sink) {
    if (nextCreateFailure_) {
        std::rethrow_exception(std::exchange(nextCreateFailure_, nullptr));
    }
    if (spec.client.width < 0 || spec.client.height < 0) {
        throw std::logic_error("negative window size");
    }
    SimWindow window;
    window.handle = nextWindow_;
    nextWindow_ += 0x10;
    window.spec = spec;
    window.procedure = kSystemProcedure;
    window.sink = &sink;
    windows_.emplace(window.handle, window);
    return window.handle;
}

void SimUi::destroyWindow(WindowHandle handle) {
    SimWindow& window = requireWindow(handle);
    if (window.destroying) {
        return;
    }
    window.destroying = true;
    if (active_ == handle) {
        passActivationOn(handle);
    }
    send(handle, wm::kDestroy, 0, 0);
    for (ControlId control : windows_.at(handle).controls) {
        controls_.erase(control.value);
    }
    windows_.erase(handle);
    if (active_ == handle) {
        active_ = 0;
    }
    if (lastActive_ == handle) {
        lastActive_ = 0;
    }
}

void SimUi::showWindow(WindowHandle handle) {
    requireWindow(handle).visible = true;
    if (!appActive_) {
        setApplicationActive(true);
    }
    activate(handle);
}

void SimUi::hideWindow(WindowHandle handle) {
    requireWindow(handle).visible = false;
    if (active_ == handle) {
        passActivationOn(handle);
    }
}

void SimUi::setWindowCaption(WindowHandle handle, std::string_view caption) {
    requireWindow(handle).spec.caption = std::string(caption);
}

void SimUi::setWindowPicture(WindowHandle handle, BitmapHandle picture) {
    requireWindow(handle).spec.picture = picture;
}

PixelSize SimUi::windowOuterSize(WindowHandle handle) {
    const WindowSpec& spec = requireWindow(handle).spec;
    if (spec.border == BorderStyle::None) {
        return spec.client;
    }
    return PixelSize{spec.client.width + 2 * kFrame, spec.client.height + 2 * kFrame + kCaptionBar};
}

// ---- Controls -----------------------------------------------------------------------------

ControlId SimUi::createLabel(WindowHandle window, const LabelSpec& spec) {
    requireWindow(window);
    requireSize(spec.bounds);
    if (spec.container) {
        const SimControl& box =
            requireControl(spec.container, {ControlKind::PictureBox}, "label container");
        if (box.window != window) {
            throw std::logic_error("a label's picture box belongs to another window");
        }
    }
    SimControl control;
    control.kind = ControlKind::Label;
    control.container = spec.container;
    control.bounds = spec.bounds;
    control.text = spec.caption;
    control.font = spec.font;
    control.foreColour = spec.foreColour;
    control.transparent = spec.transparent;
    control.backColour = spec.backColour;
    control.visible = spec.visible;
    return addControl(window, control);
}

ControlId SimUi::createButton(WindowHandle window, const ButtonSpec& spec) {
    requireWindow(window);
    requireSize(spec.bounds);
    SimControl control;
    control.kind = ControlKind::Button;
    control.bounds = spec.bounds;
    control.text = spec.caption;
    control.font = spec.font;
    control.picture = spec.picture;
    control.visible = spec.visible;
    control.enabled = spec.enabled;
    return addControl(window, control);
}

ControlId SimUi::createPictureBox(WindowHandle window, const PictureBoxSpec& spec) {
    requireWindow(window);
    requireSize(spec.bounds);
    SimControl control;
    control.kind = ControlKind::PictureBox;
    control.bounds = spec.bounds;
    control.picture = spec.picture;
    control.backColour = spec.backColour;
    control.visible = spec.visible;
    return addControl(window, control);
}

ControlId SimUi::createShape(WindowHandle window, const ShapeSpec& spec) {
    requireWindow(window);
    requireSize(spec.bounds);
    SimControl control;
    control.kind = ControlKind::Shape;
    control.bounds = spec.bounds;
    control.filled = spec.filled;
    control.fillColour = spec.fillColour;
    control.borderColour = spec.borderColour;
    control.visible = spec.visible;
    return addControl(window, control);
}

ControlId SimUi::createLine(WindowHandle window, const LineSpec& spec) {
    requireWindow(window);
    SimControl control;
    control.kind = ControlKind::Line;
    control.line = spec;
    control.borderColour = spec.colour;
    control.visible = spec.visible;
    return addControl(window, control);
}

ControlId SimUi::createTimer(WindowHandle window, uint32_t intervalMs) {
    requireWindow(window);
    SimControl control;
    control.kind = ControlKind::Timer;
    control.interval = intervalMs;
    control.dueAt = now() + intervalMs;
    return addControl(window, control);
}

ControlId SimUi::addControl(WindowHandle window, SimControl control) {
    control.id = ControlId{nextControl_++};
    control.window = window;
    controls_.emplace(control.id.value, control);
    windows_.at(window).controls.push_back(control.id);
    return control.id;
}

void SimUi::throwIfChangeFails(const SimControl& control) {
    const auto it = nextChangeFailures_.find(control.kind);
    if (it == nextChangeFailures_.end()) {
        return;
    }
    const std::exception_ptr failure = it->second;
    nextChangeFailures_.erase(it);
    std::rethrow_exception(failure);
}

void SimUi::setText(ControlId id, std::string_view text) {
    SimControl& control = requireControl(id, {ControlKind::Label, ControlKind::Button}, "setText");
    throwIfChangeFails(control);
    control.text = std::string(text);
    ++control.changes;
}

void SimUi::setBounds(ControlId id, const PixelRect& bounds) {
    SimControl& control = requireControl(
        id, {ControlKind::Label, ControlKind::Button, ControlKind::PictureBox, ControlKind::Shape},
        "setBounds");
    requireSize(bounds);
    throwIfChangeFails(control);
    control.bounds = bounds;
    ++control.changes;
}

void SimUi::setVisible(ControlId id, bool visible) {
    SimControl& control =
        requireControl(id,
                       {ControlKind::Label, ControlKind::Button, ControlKind::PictureBox,
                        ControlKind::Shape, ControlKind::Line},
                       "setVisible");
    throwIfChangeFails(control);
    control.visible = visible;
    ++control.changes;
}

void SimUi::setEnabled(ControlId id, bool enabled) {
    SimControl& control =
        requireControl(id, {ControlKind::Button, ControlKind::PictureBox}, "setEnabled");
    throwIfChangeFails(control);
    control.enabled = enabled;
    ++control.changes;
}

void SimUi::setPicture(ControlId id, BitmapHandle picture) {
    SimControl& control =
        requireControl(id, {ControlKind::Button, ControlKind::PictureBox}, "setPicture");
    throwIfChangeFails(control);
    control.picture = picture;
    ++control.changes;
}

void SimUi::setInterval(ControlId id, uint32_t intervalMs) {
    SimControl& control = requireControl(id, {ControlKind::Timer}, "setInterval");
    throwIfChangeFails(control);
    control.interval = intervalMs;
    control.dueAt = now() + intervalMs;
    ++control.changes;
}

// ---- Window procedures --------------------------------------------------------------------

ProcedureRef SimUi::replaceWindowProcedure(WindowHandle handle, WindowProcedure procedure) {
    SimWindow& window = requireWindow(handle);
    if (procedure == nullptr) {
        throw std::logic_error("replaceWindowProcedure without a procedure");
    }
    if (window.procedure != kSystemProcedure) {
        throw std::logic_error("the window's procedure is already replaced");
    }
    const ProcedureRef replaced = window.procedure;
    window.procedure = ProcedureRef{procedureValue(procedure)};
    procedures_[window.procedure.value] = procedure;
    return replaced;
}

ProcedureRef SimUi::restoreWindowProcedure(WindowHandle handle, ProcedureRef procedure) {
    SimWindow& window = requireWindow(handle);
    if (procedure != kSystemProcedure && procedures_.count(procedure.value) == 0) {
        throw std::logic_error("restoreWindowProcedure with an unknown procedure");
    }
    const ProcedureRef replaced = window.procedure;
    window.procedure = procedure;
    return replaced;
}

// Sending a message to a window calls the window's procedure through here as well, so
// every call of a procedure is written down, whoever made it.
std::intptr_t SimUi::callWindowProcedure(ProcedureRef procedure, WindowHandle window,
                                         uint32_t message, std::uintptr_t wParam,
                                         std::intptr_t lParam) {
    if (procedure == kSystemProcedure) {
        messages_.push_back(SimMessage{window, message, wParam, lParam, procedure});
        return systemProcedure(window, message, wParam);
    }
    const auto it = procedures_.find(procedure.value);
    if (it == procedures_.end()) {
        throw std::logic_error("callWindowProcedure with an unknown procedure");
    }
    messages_.push_back(SimMessage{window, message, wParam, lParam, procedure});
    return it->second(window, message, wParam, lParam);
}

std::intptr_t SimUi::send(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                          std::intptr_t lParam) {
    const auto it = windows_.find(window);
    if (it == windows_.end()) {
        return 0;
    }
    return callWindowProcedure(it->second.procedure, window, message, wParam, lParam);
}

// What the window's own procedure does with each message: hands it to the sink.
std::intptr_t SimUi::systemProcedure(WindowHandle handle, uint32_t message, std::uintptr_t wParam) {
    const auto it = windows_.find(handle);
    if (it == windows_.end()) {
        return 0;
    }
    WindowEvents& sink = *it->second.sink;
    switch (message) {
        case wm::kActivate:
            if (wParam != 0) {
                sink.onActivate(ActivateEvent{});
            }
            break;
        case wm::kActivateApp:
            sink.onAppActivate(AppActivateEvent{wParam != 0});
            break;
        case wm::kCommand:
            sink.onClick(ClickEvent{ControlId{wParam}});
            break;
        case wm::kTimer:
            sink.onTimer(TimerEvent{ControlId{wParam}});
            break;
        case wm::kClose: {
            CloseRequest request;
            sink.onCloseRequest(request);
            if (!request.refuse && exists(handle)) {
                destroyWindow(handle);
            }
            break;
        }
        case wm::kDestroy:
            sink.onDestroy(DestroyEvent{});
            break;
        default:
            break;
    }
    return 0;
}

void SimUi::failureCaught(std::exception_ptr failure) {
    try {
        std::rethrow_exception(failure);
    } catch (const std::logic_error&) {
        throw;
    } catch (...) {
        // The program tells it.
    }
}

void SimUi::handlerFailed(std::exception_ptr failure) {
    failureCaught(failure);
    try {
        std::rethrow_exception(failure);
    } catch (const RuntimeError& error) {
        handlerErrors_.push_back(error);
    } catch (const std::exception& error) {
        handlerErrors_.emplace_back(err::kUnexpected, error.what());
    } catch (...) {
        handlerErrors_.emplace_back(err::kUnexpected, "unknown exception");
    }
}

// ---- Activation -----------------------------------------------------------------------------

void SimUi::activate(WindowHandle window) {
    if (active_ == window) {
        return;
    }
    active_ = window;
    lastActive_ = window;
    send(window, wm::kActivate, kActive, 0);
}

// The active window goes away: the newest other visible window of the program becomes
// active, or, with none left, another application's window does.
void SimUi::passActivationOn(WindowHandle leaving) {
    for (auto it = windows_.rbegin(); it != windows_.rend(); ++it) {
        if (it->first != leaving && it->second.visible && !it->second.destroying) {
            activate(it->first);
            return;
        }
    }
    setApplicationActive(false);
    lastActive_ = 0;
}

void SimUi::setApplicationActive(bool active) {
    appActive_ = active;
    if (!active) {
        active_ = 0;
    }
    for (WindowHandle window : windows()) {
        send(window, wm::kActivateApp, active ? 1 : 0, 0);
    }
}

// ---- Input ----------------------------------------------------------------------------------

void SimUi::postClick(ControlId id) {
    requireControl(id, {ControlKind::Button, ControlKind::PictureBox}, "click");
    input_.push_back(Input{Input::Kind::Click, id, 0});
}

void SimUi::postClose(WindowHandle window) {
    if (requireWindow(window).spec.border == BorderStyle::None) {
        throw std::logic_error("a window without a title bar has no close box");
    }
    input_.push_back(Input{Input::Kind::Close, ControlId{}, window});
}

void SimUi::postDeactivateApp() {
    input_.push_back(Input{Input::Kind::DeactivateApp, ControlId{}, 0});
}

void SimUi::postActivateApp() {
    input_.push_back(Input{Input::Kind::ActivateApp, ControlId{}, 0});
}

void SimUi::click(ControlId control) {
    postClick(control);
    deliverPending();
}

void SimUi::pressClose(WindowHandle window) {
    postClose(window);
    deliverPending();
}

void SimUi::deactivateApp() {
    postDeactivateApp();
    deliverPending();
}

void SimUi::activateApp() {
    postActivateApp();
    deliverPending();
}

void SimUi::schedule(uint64_t atElapsedMs, std::function<void()> action) {
    scheduled_.emplace(atElapsedMs, std::move(action));
}

void SimUi::deliver(const Input& input) {
    switch (input.kind) {
        case Input::Kind::Click:
            deliverClick(input.control);
            break;
        case Input::Kind::Close: {
            const auto it = windows_.find(input.window);
            if (it != windows_.end() && it->second.visible) {
                send(input.window, wm::kClose, 0, 0);
            }
            break;
        }
        case Input::Kind::DeactivateApp:
            if (appActive_) {
                setApplicationActive(false);
            }
            break;
        case Input::Kind::ActivateApp:
            if (!appActive_) {
                setApplicationActive(true);
                if (lastActive_ != 0 && windows_.at(lastActive_).visible) {
                    active_ = 0;
                    activate(lastActive_);
                }
            }
            break;
    }
}

void SimUi::deliverClick(ControlId id) {
    const auto it = controls_.find(id.value);
    if (it == controls_.end()) {
        return;
    }
    const SimControl control = it->second;
    const SimWindow& window = windows_.at(control.window);
    if (!control.visible || !control.enabled || !window.visible) {
        return;
    }
    // Clicking a window of an inactive application activates both first.
    if (!appActive_) {
        setApplicationActive(true);
    }
    activate(control.window);
    if (!exists(id)) {
        return;
    }
    if (control.kind == ControlKind::Button) {
        send(control.window, wm::kCommand, id.value, static_cast<std::intptr_t>(id.value));
    } else {
        windows_.at(control.window).sink->onClick(ClickEvent{id});
    }
}

// ---- Message processing -----------------------------------------------------------------------

uint64_t SimUi::now() const {
    return machine_.clock().elapsedMilliseconds();
}

bool SimUi::runDueActions() {
    bool ran = false;
    while (!scheduled_.empty() && scheduled_.begin()->first <= now()) {
        std::function<void()> action = std::move(scheduled_.begin()->second);
        scheduled_.erase(scheduled_.begin());
        action();
        ran = true;
    }
    return ran;
}

bool SimUi::fireDueTimers() {
    std::vector<ControlId> due;
    for (const auto& [value, control] : controls_) {
        if (control.kind == ControlKind::Timer && control.interval > 0 && control.dueAt <= now()) {
            due.push_back(control.id);
        }
    }
    for (ControlId id : due) {
        const auto it = controls_.find(id.value);
        if (it == controls_.end() || it->second.interval == 0 || it->second.dueAt > now()) {
            continue;  // stopped, destroyed or restarted by an earlier handler
        }
        it->second.dueAt = now() + it->second.interval;
        send(it->second.window, wm::kTimer, id.value, 0);
    }
    return !due.empty();
}

bool SimUi::deliverPending() {
    bool any = false;
    for (bool progress = true; progress;) {
        progress = runDueActions();
        while (!input_.empty()) {
            const Input input = input_.front();
            input_.pop_front();
            deliver(input);
            progress = true;
        }
        progress = fireDueTimers() || progress;
        any = any || progress;
    }
    return any;
}

void SimUi::processPendingMessages() {
    ++pendingRuns_;
    deliverPending();
}

std::optional<uint64_t> SimUi::nextEventTime() const {
    std::optional<uint64_t> next;
    for (const auto& [value, control] : controls_) {
        if (control.kind == ControlKind::Timer && control.interval > 0) {
            next = next ? std::min(*next, control.dueAt) : control.dueAt;
        }
    }
    if (!scheduled_.empty()) {
        const uint64_t action = scheduled_.begin()->first;
        next = next ? std::min(*next, action) : action;
    }
    return next;
}

void SimUi::runMessageLoop() {
    while (!windows_.empty()) {
        deliverPending();
        if (windows_.empty() || !input_.empty()) {
            continue;
        }
        const std::optional<uint64_t> next = nextEventTime();
        if (!next) {
            throw LoopStalled(
                "the message loop would wait for ever: " + std::to_string(windows_.size()) +
                " window(s) left and no input, timer or scheduled action to come");
        }
        if (*next > now()) {
            machine_.clock().advance(static_cast<uint32_t>(*next - now()));
        }
    }
}

// ---- Lookups ----------------------------------------------------------------------------------

SimWindow& SimUi::requireWindow(WindowHandle handle) {
    return lookup(windows_, handle, "window");
}

SimControl& SimUi::requireControl(ControlId id) {
    return lookup(controls_, id.value, "control");
}

SimControl& SimUi::requireControl(ControlId id, std::initializer_list<ControlKind> kinds,
                                  const char* call) {
    SimControl& control = requireControl(id);
    if (std::find(kinds.begin(), kinds.end(), control.kind) == kinds.end()) {
        throw std::logic_error(std::string(call) + " does not apply to a " +
                               kindName(control.kind));
    }
    return control;
}

const SimWindow& SimUi::window(WindowHandle handle) const {
    return lookup(windows_, handle, "window");
}

const SimControl& SimUi::control(ControlId id) const {
    return lookup(controls_, id.value, "control");
}

std::vector<WindowHandle> SimUi::windows() const {
    std::vector<WindowHandle> live;
    for (const auto& [handle, window] : windows_) {
        live.push_back(handle);
    }
    return live;
}

}  // namespace orv::platform::sim
