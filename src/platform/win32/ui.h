// The real windows and controls.
//
// One window class serves the top-level windows and the picture boxes; one window
// procedure binds each of them to its Surface at WM_NCCREATE and lets no exception out.
// Buttons are the system's BUTTON controls (owner-drawn while they carry a picture);
// labels, shapes and lines are painted by the surface that holds them. Timers are the
// system's timers of the top-level window, with the control's id as the timer id.
#pragma once

#include <initializer_list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui.h"
#include "platform/win32/win32_support.h"

namespace orv::platform::win32 {

enum class ControlKind { Label, Button, PictureBox, Shape, Line, Timer };

struct ControlRecord {
    ControlKind kind = ControlKind::Label;
    ControlId id;
    HWND owner = nullptr;  // the top-level window
    HWND hwnd = nullptr;   // buttons and picture boxes: their own window
    ControlId container;   // labels: the picture box that paints them
    PixelRect bounds;
    std::wstring text;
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
};

// A window of our class: a top-level window or a picture box.
class Win32Ui;

struct Surface {
    Win32Ui* ui = nullptr;  // not owned: the facility that made the window
    HWND hwnd = nullptr;
    bool topLevel = true;
    ControlId self;                // a picture box: its own id
    WindowEvents* sink = nullptr;  // top-level windows; not owned
    Colour backColour = 0;
    BitmapHandle picture;               // not owned
    std::vector<ControlId> controls;    // top-level windows: every control, in creation order
    WindowProcedure program = nullptr;  // the program's procedure in place of ours
    HICON bigIcon = nullptr;
    HICON smallIcon = nullptr;
    bool mouseDown = false;
    int depth = 0;           // calls of the window procedure under way for this window
    bool destroyed = false;  // WM_NCDESTROY seen; freed when depth falls to 0
};

class Win32Ui final : public Ui {
  public:
    Win32Ui();
    ~Win32Ui() override;
    Win32Ui(const Win32Ui&) = delete;
    Win32Ui& operator=(const Win32Ui&) = delete;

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
    void setBusyPointer(bool busy) override;
    bool busyPointer() override { return busy_; }

    ProcedureRef replaceWindowProcedure(WindowHandle window, WindowProcedure procedure) override;
    ProcedureRef restoreWindowProcedure(WindowHandle window, ProcedureRef procedure) override;
    std::intptr_t callWindowProcedure(ProcedureRef procedure, WindowHandle window, uint32_t message,
                                      std::uintptr_t wParam, std::intptr_t lParam) override;
    void handlerFailed(std::exception_ptr failure) override;
    // Every failure is told: nothing to do.
    void failureCaught(std::exception_ptr /*failure*/) override {}

    // ---- For the window procedure (ui_procedure.cpp) ----------------------------------

    // The surface bound to a window of ours, or null.
    static Surface* surfaceOf(HWND hwnd);
    // Every message of our class, after binding; never throws.
    LRESULT handle(Surface& surface, UINT message, WPARAM wParam, LPARAM lParam);
    // Called at WM_NCCREATE and WM_NCDESTROY.
    void bind(Surface& surface, HWND hwnd);
    void unbind(Surface& surface);
    // Frees a destroyed surface once no call of its window procedure is under way.
    void release(Surface* surface);

    // ---- For tests that read back what Windows shows -----------------------------------

    // The window of a button or a picture box.
    HWND nativeWindow(ControlId control);

  private:
    Surface& requireTopLevel(WindowHandle window);
    ControlRecord& requireControl(ControlId control);
    ControlRecord& requireControl(ControlId control, std::initializer_list<ControlKind> kinds,
                                  const char* call);
    ControlRecord& addControl(HWND owner, ControlRecord record);
    ControlId nextId() { return ControlId{nextControl_++}; }
    HWND createSurfaceWindow(std::unique_ptr<Surface> surface, DWORD exStyle, DWORD style,
                             const std::wstring& caption, const RECT& rect, HWND parent,
                             ControlId id);
    HFONT font(const FontSpec& spec);
    void invalidateHolder(const ControlRecord& record);
    void dispatch(MSG& msg);
    int liveTopLevelWindows() const;
    Surface* holderOf(const ControlRecord& record);

    LRESULT handleTopLevel(Surface& surface, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handlePictureBox(Surface& surface, UINT message, WPARAM wParam, LPARAM lParam);
    void paint(Surface& surface);
    void onDestroyed(Surface& surface);

    std::vector<std::unique_ptr<Surface>> surfaces_;  // owned, live or waiting to be freed
    std::map<HWND, Surface*> live_;                   // not owned: bound windows
    std::map<std::uintptr_t, ControlRecord> controls_;
    std::map<HWND, ControlId> childControls_;  // a button's or picture box's window
    std::map<std::wstring, HFONT> fonts_;
    std::uintptr_t nextControl_ = 1000;
    bool busy_ = false;
};

}  // namespace orv::platform::win32
