// Windows and controls: top-level windows with the controls the program's windows are
// made of, their events, the message loop, the busy mouse pointer and the hook on a
// window's procedure.
//
// Positions and sizes are pixels, relative to the client area of the window or of the
// picture box that holds the control. Text is UTF-8. Labels, shapes and lines are drawn
// by the surface that holds them (the window or a picture box), beneath the child
// windows (buttons and picture boxes), which therefore cover them.
//
// Events reach a window's sink only while the program processes window messages (the
// message loop, processPendingMessages, or a message box's own loop), or inside the call
// that causes them, where Windows sends them at once: showWindow activates the window,
// destroyWindow reports the destruction. Every message of a top-level window passes
// through its window procedure, which the program may replace.
//
// A handle that is not a live window or control of this facility is a programming error:
// both backends throw std::logic_error for it. A failure of the system (a window that
// cannot be created) throws RuntimeError.
#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>

#include "platform/constants.h"
#include "platform/gdi.h"
#include "platform/handles.h"

namespace orv::platform {

// A Windows colour value (red in bits 0-7, green in 8-15, blue in 16-23), or one of the
// system's colours (syscolour::).
using Colour = uint32_t;

constexpr Colour rgb(uint8_t red, uint8_t green, uint8_t blue) {
    return Colour{red} | (Colour{green} << 8) | (Colour{blue} << 16);
}

// A control as the facility knows it; 0 is none. Distinct from WindowHandle: labels,
// shapes, lines and timers are no windows of their own.
struct ControlId {
    std::uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ControlId, ControlId) = default;
};

struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct PixelSize {
    int32_t width = 0;
    int32_t height = 0;
    friend bool operator==(const PixelSize&, const PixelSize&) = default;
};

struct FontSpec {
    std::string name = "MS Sans Serif";
    double points = 8.25;
    bool bold = false;
    friend bool operator==(const FontSpec&, const FontSpec&) = default;
};

enum class BorderStyle {
    None,         // no frame and no title bar
    FixedDialog,  // a dialog frame and a title bar with only the close box; not resizable
};

struct WindowSpec {
    std::string caption{};
    BorderStyle border = BorderStyle::FixedDialog;
    PixelSize client{};
    bool centred = true;         // centred on the screen; otherwise where the system puts it
    std::string iconResource{};  // the program's icon resource of that name; empty for none
    Colour backColour = syscolour::kButtonFace;
    BitmapHandle picture{};  // background, drawn from the top-left corner; not owned
};

struct LabelSpec {
    ControlId container{};  // a picture box of the same window; none for the window itself
    PixelRect bounds{};
    std::string caption{};  // wrapped at word boundaries within the width; CR LF breaks a line
    FontSpec font{};
    Colour foreColour = syscolour::kButtonText;
    bool transparent = false;  // otherwise the bounds are filled with backColour first
    Colour backColour = syscolour::kButtonFace;
    bool visible = true;
};

struct ButtonSpec {
    PixelRect bounds{};
    std::string caption{};
    FontSpec font{};
    BitmapHandle picture{};  // drawn as the button's face beneath its caption; not owned
    bool visible = true;
    bool enabled = true;
};

struct PictureBoxSpec {
    PixelRect bounds{};
    BitmapHandle picture{};  // drawn from the box's top-left corner; not owned
    Colour backColour = syscolour::kButtonFace;
    bool visible = true;
};

struct ShapeSpec {  // a rectangle
    PixelRect bounds{};
    bool filled = false;  // otherwise only the border is drawn
    Colour fillColour = rgb(0, 0, 0);
    Colour borderColour = syscolour::kWindowText;
    bool visible = true;
};

struct LineSpec {
    int32_t x1 = 0;
    int32_t y1 = 0;
    int32_t x2 = 0;
    int32_t y2 = 0;
    Colour colour = syscolour::kWindowText;
    bool visible = true;
};

// ---- Events -----------------------------------------------------------------------------

struct ActivateEvent {};  // the window became the active window
struct AppActivateEvent {
    bool active = false;  // false: a window of another application is being activated
};
struct ClickEvent {
    ControlId control{};  // a button or a picture box
};
struct TimerEvent {
    ControlId timer{};
};
// The close box was pressed. When the sink leaves refuse false and the window still
// exists afterwards, the window is destroyed.
struct CloseRequest {
    bool refuse = false;
};
struct DestroyEvent {};  // the window is being destroyed; its controls go with it

// Receives the events of one window. Not owned by the facility; it must outlive its window.
class WindowEvents {
  public:
    virtual ~WindowEvents() = default;
    virtual void onActivate(const ActivateEvent& event) = 0;
    virtual void onAppActivate(const AppActivateEvent& event) = 0;
    virtual void onClick(const ClickEvent& event) = 0;
    virtual void onTimer(const TimerEvent& event) = 0;
    virtual void onCloseRequest(CloseRequest& request) = 0;
    virtual void onDestroy(const DestroyEvent& event) = 0;
};

// ---- Window procedures --------------------------------------------------------------------

// A window procedure written by the program: it sees one message of its window and
// returns the message's result, normally by passing the message on with
// Ui::callWindowProcedure. It must not throw.
using WindowProcedure = std::intptr_t (*)(WindowHandle window, uint32_t message,
                                          std::uintptr_t wParam, std::intptr_t lParam);

// A window procedure as the facility knows it (what replacing one gives back); 0 is none.
struct ProcedureRef {
    std::uintptr_t value = 0;
    explicit operator bool() const { return value != 0; }
    friend bool operator==(ProcedureRef, ProcedureRef) = default;
};

class Ui {
  public:
    virtual ~Ui() = default;

    // ---- Windows --------------------------------------------------------------------------

    // A hidden top-level window without owner. Throws RuntimeError when it cannot be made.
    virtual WindowHandle createWindow(const WindowSpec& spec, WindowEvents& sink) = 0;
    // Destroys the window with its controls and timers; its sink gets DestroyEvent first.
    virtual void destroyWindow(WindowHandle window) = 0;
    // Shows the window modelessly and activates it (ActivateEvent, and AppActivateEvent
    // when the application was not active, inside this call).
    virtual void showWindow(WindowHandle window) = 0;
    virtual void hideWindow(WindowHandle window) = 0;
    virtual void setWindowCaption(WindowHandle window, std::string_view caption) = 0;
    virtual void setWindowPicture(WindowHandle window, BitmapHandle picture) = 0;
    // The window's outer size, frame and title bar included.
    virtual PixelSize windowOuterSize(WindowHandle window) = 0;

    // ---- Controls, in creation order (which is also the tab order) ------------------------

    virtual ControlId createLabel(WindowHandle window, const LabelSpec& spec) = 0;
    virtual ControlId createButton(WindowHandle window, const ButtonSpec& spec) = 0;
    virtual ControlId createPictureBox(WindowHandle window, const PictureBoxSpec& spec) = 0;
    virtual ControlId createShape(WindowHandle window, const ShapeSpec& spec) = 0;
    virtual ControlId createLine(WindowHandle window, const LineSpec& spec) = 0;
    // A timer of the window; an interval of 0 leaves it stopped.
    virtual ControlId createTimer(WindowHandle window, uint32_t intervalMs) = 0;

    // The caption of a label or a button.
    virtual void setText(ControlId control, std::string_view text) = 0;
    // Labels, buttons, picture boxes and shapes.
    virtual void setBounds(ControlId control, const PixelRect& bounds) = 0;
    // Every kind but timers.
    virtual void setVisible(ControlId control, bool visible) = 0;
    // Buttons and picture boxes: a disabled control takes no clicks.
    virtual void setEnabled(ControlId control, bool enabled) = 0;
    // Buttons and picture boxes; the picture is not owned.
    virtual void setPicture(ControlId control, BitmapHandle picture) = 0;
    // Starts the timer anew with this interval; 0 stops it.
    virtual void setInterval(ControlId timer, uint32_t intervalMs) = 0;

    // ---- Messages ---------------------------------------------------------------------------

    // Delivers every pending message, input and due timer, then returns (DoEvents).
    virtual void processPendingMessages() = 0;
    // Delivers messages until no window is left.
    virtual void runMessageLoop() = 0;
    // The hourglass over every window of the program, or the normal pointer.
    virtual void setBusyPointer(bool busy) = 0;
    virtual bool busyPointer() = 0;

    // SetWindowLongPtr(GWLP_WNDPROC) of a top-level window: the procedure sees every
    // message of the window from now on; returns the procedure it replaced. One program
    // procedure per window at a time.
    virtual ProcedureRef replaceWindowProcedure(WindowHandle window, WindowProcedure procedure) = 0;
    // Puts back a procedure that replaceWindowProcedure returned; returns the one it
    // replaced.
    virtual ProcedureRef restoreWindowProcedure(WindowHandle window, ProcedureRef procedure) = 0;
    // CallWindowProc: hands a message to a procedure that replaceWindowProcedure returned.
    virtual std::intptr_t callWindowProcedure(ProcedureRef procedure, WindowHandle window,
                                              uint32_t message, std::uintptr_t wParam,
                                              std::intptr_t lParam) = 0;

    // An exception that reached the window layer's guard around an event handler, after
    // the guard has logged it. Windows: nothing more happens. The simulated machine lets
    // programming and test-script errors (std::logic_error) go on to the test and keeps
    // the rest for the test to read.
    virtual void handlerFailed(std::exception_ptr failure) = 0;
    // A failure that one of the program's handlers caught to tell the user, before it is
    // told. Windows: nothing happens; every failure is told. The simulated machine lets
    // programming and test-script errors (std::logic_error) go on to the test instead.
    virtual void failureCaught(std::exception_ptr failure) = 0;
};

}  // namespace orv::platform
