// Simulated windows and controls: headless, driven by tests.
//
// The simulated machine keeps every window and control with its whole state for a test
// to read. As on Windows, input and timers reach the program only while it processes
// window messages:
// - a test posts input (postClick, postClose, postDeactivateApp, postActivateApp), which
//   waits in the queue until the program runs the message loop or processes pending
//   messages; click(), pressClose(), deactivateApp() and activateApp() post and then
//   process the queue at once, as the idle message loop or a message box's own loop
//   would (use them from the test's body or from a box's whileShown callback);
// - a timer falls due on the virtual clock and fires from the next processing of
//   pending messages, once however many intervals have passed; the message loop, when
//   nothing is pending, moves the clock on to the next timer or scheduled action;
// - schedule() makes a test action (the user clicking, say) happen at a virtual time;
// - the simulated Sleep only moves the clock: it delivers nothing.
//
// Messages that pass through a top-level window's procedure (and so through a
// procedure the program put in its place): wm::kActivate (wParam 1), wm::kActivateApp
// (wParam 1 or 0), wm::kCommand for a button click (the button's ControlId in wParam and
// lParam), wm::kTimer (the timer's ControlId in wParam), wm::kClose and wm::kDestroy.
// A click on a picture box is the picture box's own message and goes to the sink
// directly. A click reaches a control only when the control and its window are visible
// and enabled when the click is taken from the queue; otherwise it is lost.
//
// When the active window is hidden or destroyed, the newest other visible window of the
// program becomes active; when there is none, the application is deactivated
// (wm::kActivateApp with wParam 0 to every window, the leaving one included, before its
// wm::kDestroy), as Windows does.
//
// A fixed-dialog window has a 3-pixel frame and a 20-pixel caption bar: its outer size
// is its client size plus 6 pixels across and 26 down.
#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <functional>
#include <initializer_list>
#include <map>
#include <optional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/error.h"
#include "platform/ui.h"

namespace orv::platform::sim {

class Machine;

// The message loop would wait for ever: windows are left, but no input, timer or
// scheduled action is to come. On Windows the program would hang; here the test fails.
class LoopStalled : public std::logic_error {
  public:
    using std::logic_error::logic_error;
};

enum class ControlKind { Label, Button, PictureBox, Shape, Line, Timer };

// One control's state; the fields that do not belong to its kind keep their defaults.
struct SimControl {
    ControlKind kind = ControlKind::Label;
    ControlId id;
    WindowHandle window = 0;
    ControlId container;  // labels: the picture box that holds them
    PixelRect bounds;
    std::string text;
    FontSpec font;
    Colour foreColour = 0;
    Colour backColour = 0;
    bool transparent = false;
    BitmapHandle picture;
    bool filled = false;
    Colour fillColour = 0;
    Colour borderColour = 0;
    LineSpec line;
    bool visible = true;
    bool enabled = true;
    uint32_t interval = 0;  // timers; 0 is stopped
    uint64_t dueAt = 0;     // timers: virtual time of the next tick
    int changes = 0;        // how often the program changed the control after creating it
};

struct SimWindow {
    WindowHandle handle = 0;
    WindowSpec spec;  // caption and picture as they are now
    bool visible = false;
    ProcedureRef procedure;           // the window's procedure now
    std::vector<ControlId> controls;  // in creation order
    WindowEvents* sink = nullptr;     // not owned
    bool destroying = false;
};

// One call of a top-level window's procedure with a message of the window.
struct SimMessage {
    WindowHandle window = 0;
    uint32_t message = 0;
    std::uintptr_t wParam = 0;
    std::intptr_t lParam = 0;
    // The procedure that got the message: SimUi::kSystemProcedure for the window's own.
    ProcedureRef procedure{};
    friend bool operator==(const SimMessage&, const SimMessage&) = default;
};
// For test failure messages.
void PrintTo(const SimMessage& message, std::ostream* out);

class SimUi final : public Ui {
  public:
    // The procedure every simulated window starts with.
    static constexpr ProcedureRef kSystemProcedure{0x5157};

    explicit SimUi(Machine& machine) : machine_(machine) {}

    WindowHandle createWindow(const WindowSpec& spec, WindowEvents& sink) override;
    void destroyWindow(WindowHandle window) override;
    void showWindow(WindowHandle window) override;
    void hideWindow(WindowHandle window) override;
    void setWindowCaption(WindowHandle window, std::string_view caption) override;
    void setWindowPicture(WindowHandle window, BitmapHandle picture) override;
    PixelSize windowOuterSize(WindowHandle window) override;

    ControlId createLabel(WindowHandle window, const LabelSpec& spec) override;
    ControlId createButton(WindowHandle window, const ButtonSpec& spec) override;
    ControlId createPictureBox(WindowHandle window, const PictureBoxSpec& spec) override;
    ControlId createShape(WindowHandle window, const ShapeSpec& spec) override;
    ControlId createLine(WindowHandle window, const LineSpec& spec) override;
    ControlId createTimer(WindowHandle window, uint32_t intervalMs) override;

    void setText(ControlId control, std::string_view text) override;
    void setBounds(ControlId control, const PixelRect& bounds) override;
    void setVisible(ControlId control, bool visible) override;
    void setEnabled(ControlId control, bool enabled) override;
    void setPicture(ControlId control, BitmapHandle picture) override;
    void setInterval(ControlId timer, uint32_t intervalMs) override;

    void processPendingMessages() override;
    void runMessageLoop() override;
    void setBusyPointer(bool busy) override { busy_ = busy; }
    bool busyPointer() override { return busy_; }

    ProcedureRef replaceWindowProcedure(WindowHandle window, WindowProcedure procedure) override;
    ProcedureRef restoreWindowProcedure(WindowHandle window, ProcedureRef procedure) override;
    std::intptr_t callWindowProcedure(ProcedureRef procedure, WindowHandle window, uint32_t message,
                                      std::uintptr_t wParam, std::intptr_t lParam) override;
    void handlerFailed(std::exception_ptr failure) override;
    void failureCaught(std::exception_ptr failure) override;

    // ---- For tests: reading the state --------------------------------------------------

    bool exists(WindowHandle window) const { return windows_.count(window) != 0; }
    bool exists(ControlId control) const { return controls_.count(control.value) != 0; }
    const SimWindow& window(WindowHandle window) const;
    const SimControl& control(ControlId control) const;
    // The live windows, in creation order.
    std::vector<WindowHandle> windows() const;
    WindowHandle activeWindow() const { return active_; }
    bool applicationActive() const { return appActive_; }
    // Every call of a top-level window's procedure, in the order of the calls: each
    // message sent to a window, with the procedure the window had then, and each message
    // that a procedure passed on (callWindowProcedure), with the procedure it went to. A
    // message with kSystemProcedure reached the window's own procedure, which acts on it.
    const std::vector<SimMessage>& messages() const { return messages_; }
    // The run-time errors that reached the window layer's guard.
    const std::vector<RuntimeError>& handlerErrors() const { return handlerErrors_; }
    // How often the program processed pending messages (DoEvents).
    int pendingMessageRuns() const { return pendingRuns_; }

    // ---- For tests: input ------------------------------------------------------------------

    // The user clicks a button or a picture box.
    void postClick(ControlId control);
    // The user presses the close box of a window with a title bar.
    void postClose(WindowHandle window);
    // The user switches to another application, or back to this one.
    void postDeactivateApp();
    void postActivateApp();
    void click(ControlId control);
    void pressClose(WindowHandle window);
    void deactivateApp();
    void activateApp();
    // Runs the action when virtual time reaches atElapsedMs (SimClock::elapsedMilliseconds),
    // from the message loop or the next processing of pending messages.
    void schedule(uint64_t atElapsedMs, std::function<void()> action);
    // The next createWindow throws this failure, whatever its type.
    void failNextWindowCreation(std::exception_ptr failure) {
        nextCreateFailure_ = std::move(failure);
    }
    void failNextWindowCreation(RuntimeError failure) {
        failNextWindowCreation(std::make_exception_ptr(std::move(failure)));
    }
    // The next change the program makes to a control of this kind (its text, bounds,
    // visibility, enabled state, picture or timer interval) throws this failure, whatever
    // its type, and changes nothing.
    void failNextChange(ControlKind kind, std::exception_ptr failure) {
        nextChangeFailures_[kind] = std::move(failure);
    }

  private:
    struct Input {
        enum class Kind { Click, Close, DeactivateApp, ActivateApp } kind;
        ControlId control;
        WindowHandle window = 0;
    };

    SimWindow& requireWindow(WindowHandle window);
    SimControl& requireControl(ControlId control);
    SimControl& requireControl(ControlId control, std::initializer_list<ControlKind> kinds,
                               const char* call);
    ControlId addControl(WindowHandle window, SimControl control);
    void throwIfChangeFails(const SimControl& control);
    uint64_t now() const;
    std::intptr_t send(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                       std::intptr_t lParam);
    std::intptr_t systemProcedure(WindowHandle window, uint32_t message, std::uintptr_t wParam);
    void activate(WindowHandle window);
    void passActivationOn(WindowHandle leaving);
    void setApplicationActive(bool active);
    bool deliverPending();
    void deliver(const Input& input);
    void deliverClick(ControlId control);
    bool runDueActions();
    bool fireDueTimers();
    std::optional<uint64_t> nextEventTime() const;

    Machine& machine_;
    std::map<WindowHandle, SimWindow> windows_;
    std::map<std::uintptr_t, SimControl> controls_;
    std::map<std::uintptr_t, WindowProcedure> procedures_;
    std::deque<Input> input_;
    std::multimap<uint64_t, std::function<void()>> scheduled_;
    std::vector<SimMessage> messages_;
    std::vector<RuntimeError> handlerErrors_;
    std::exception_ptr nextCreateFailure_;
    std::map<ControlKind, std::exception_ptr> nextChangeFailures_;
    WindowHandle nextWindow_ = 0x10000;
    std::uintptr_t nextControl_ = 1000;
    WindowHandle active_ = 0;
    WindowHandle lastActive_ = 0;
    bool appActive_ = false;
    bool busy_ = false;
    int pendingRuns_ = 0;
};

}  // namespace orv::platform::sim
