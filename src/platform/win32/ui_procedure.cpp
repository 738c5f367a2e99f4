#include "platform/win32/ui_procedure.h"

#include "platform/win32/ui.h"
#include "platform/win32/ui_paint.h"

namespace orv::platform::win32 {

namespace {

constexpr wchar_t kClassName[] = L"OrvaneWindow";
constexpr WPARAM kInactive = 0;  // WA_INACTIVE

// Counts a call of a window's procedure; the last one out frees a destroyed surface.
class DispatchScope {
  public:
    explicit DispatchScope(Surface& surface) noexcept : surface_(surface) { ++surface_.depth; }
    ~DispatchScope() {
        if (--surface_.depth == 0 && surface_.destroyed) {
            surface_.ui->release(&surface_);
        }
    }
    DispatchScope(const DispatchScope&) = delete;
    DispatchScope& operator=(const DispatchScope&) = delete;

  private:
    Surface& surface_;
};

LRESULT CALLBACK windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        auto* surface = static_cast<Surface*>(create->lpCreateParams);
        surface->ui->bind(*surface, hwnd);
    }
    Surface* surface = Win32Ui::surfaceOf(hwnd);
    if (surface == nullptr) {
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
    DispatchScope scope(*surface);
    return surface->ui->handle(*surface, message, wParam, lParam);
}

// In front of windowProc while the program has its own procedure on the window.
LRESULT CALLBACK hookProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Surface* surface = Win32Ui::surfaceOf(hwnd);
    if (surface == nullptr || surface->program == nullptr) {
        return ::CallWindowProcW(windowProc, hwnd, message, wParam, lParam);
    }
    DispatchScope scope(*surface);
    const WindowProcedure program = surface->program;
    try {
        return program(reinterpret_cast<WindowHandle>(hwnd), message, wParam, lParam);
    } catch (...) {
        // The program's procedure must not throw; the message still gets its answer.
        return ::DefWindowProcW(hwnd, message, wParam, lParam);
    }
}

}  // namespace

const wchar_t* windowClassName() {
    static const bool registered = [] {
        WNDCLASSEXW windowClass{};
        windowClass.cbSize = sizeof windowClass;
        windowClass.style = CS_HREDRAW | CS_VREDRAW;
        windowClass.lpfnWndProc = windowProc;
        windowClass.hInstance = ::GetModuleHandleW(nullptr);
        windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        windowClass.lpszClassName = kClassName;
        return ::RegisterClassExW(&windowClass) != 0 ||
               ::GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
    }();
    if (!registered) {
        throw lastError();
    }
    return kClassName;
}

WNDPROC classProcedure() {
    return windowProc;
}

WNDPROC hookProcedure() {
    return hookProc;
}

// ---- Win32Ui: the messages of our windows --------------------------------------------------

Surface* Win32Ui::surfaceOf(HWND hwnd) {
    return reinterpret_cast<Surface*>(::GetWindowLongPtrW(hwnd, GWLP_USERDATA));
}

void Win32Ui::bind(Surface& surface, HWND hwnd) {
    surface.hwnd = hwnd;
    ::SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(&surface));
    live_[hwnd] = &surface;
}

void Win32Ui::unbind(Surface& surface) {
    live_.erase(surface.hwnd);
    ::SetWindowLongPtrW(surface.hwnd, GWLP_USERDATA, 0);
    surface.destroyed = true;
    if (surface.topLevel && liveTopLevelWindows() == 0) {
        // The last window can go inside GetMessage, which runs sent messages (a close sent
        // by another program, a shutdown) without returning: this wakes the message loop,
        // which then sees that no window is left and ends.
        ::PostThreadMessageW(::GetCurrentThreadId(), WM_NULL, 0, 0);
    }
}

void Win32Ui::release(Surface* surface) {
    for (auto it = surfaces_.begin(); it != surfaces_.end(); ++it) {
        if (it->get() == surface) {
            if (surface->bigIcon != nullptr) {
                ::DestroyIcon(surface->bigIcon);
            }
            if (surface->smallIcon != nullptr) {
                ::DestroyIcon(surface->smallIcon);
            }
            surfaces_.erase(it);
            return;
        }
    }
}

LRESULT Win32Ui::handle(Surface& surface, UINT message, WPARAM wParam, LPARAM lParam) {
    try {
        return surface.topLevel ? handleTopLevel(surface, message, wParam, lParam)
                                : handlePictureBox(surface, message, wParam, lParam);
    } catch (...) {
        // Nothing may cross the window procedure: the window layer above has already
        // reported what its handlers threw.
        return ::DefWindowProcW(surface.hwnd, message, wParam, lParam);
    }
}

LRESULT Win32Ui::handleTopLevel(Surface& surface, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = surface.hwnd;
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client{};
            ::GetClientRect(hwnd, &client);
            fillBackground(reinterpret_cast<HDC>(wParam), client, surface.backColour);
            return 1;
        }
        case WM_PAINT:
            paint(surface);
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) != kInactive && surface.sink != nullptr) {
                surface.sink->onActivate(ActivateEvent{});
            }
            break;
        case WM_ACTIVATEAPP:
            if (surface.sink != nullptr) {
                surface.sink->onAppActivate(AppActivateEvent{wParam != 0});
            }
            return 0;
        case WM_COMMAND: {
            const auto it = childControls_.find(reinterpret_cast<HWND>(lParam));
            if (HIWORD(wParam) == BN_CLICKED && lParam != 0 && it != childControls_.end() &&
                surface.sink != nullptr) {
                surface.sink->onClick(ClickEvent{it->second});
            }
            return 0;
        }
        case WM_DRAWITEM: {
            const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
            const auto it = childControls_.find(item.hwndItem);
            if (it != childControls_.end()) {
                const ControlRecord& button = controls_.at(it->second.value);
                drawButton(item, button, font(button.font));
                return TRUE;
            }
            break;
        }
        case WM_TIMER: {
            const auto it = controls_.find(static_cast<std::uintptr_t>(wParam));
            if (it != controls_.end() && it->second.kind == ControlKind::Timer &&
                it->second.owner == hwnd && surface.sink != nullptr) {
                surface.sink->onTimer(TimerEvent{it->second.id});
            }
            return 0;
        }
        case WM_CLOSE: {
            CloseRequest request;
            if (surface.sink != nullptr) {
                surface.sink->onCloseRequest(request);
            }
            if (!request.refuse && ::IsWindow(hwnd)) {
                ::DestroyWindow(hwnd);
            }
            return 0;
        }
        case WM_SETCURSOR:
            if (busy_) {
                ::SetCursor(::LoadCursorW(nullptr, IDC_WAIT));
                return TRUE;
            }
            break;
        case WM_DESTROY:
            onDestroyed(surface);
            return 0;
        case WM_NCDESTROY:
            unbind(surface);
            break;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

LRESULT Win32Ui::handlePictureBox(Surface& surface, UINT message, WPARAM wParam, LPARAM lParam) {
    const HWND hwnd = surface.hwnd;
    switch (message) {
        case WM_ERASEBKGND: {
            RECT client{};
            ::GetClientRect(hwnd, &client);
            fillBackground(reinterpret_cast<HDC>(wParam), client, surface.backColour);
            return 1;
        }
        case WM_PAINT:
            paint(surface);
            return 0;
        case WM_LBUTTONDOWN:
            ::SetCapture(hwnd);
            surface.mouseDown = true;
            return 0;
        case WM_LBUTTONUP: {
            if (!surface.mouseDown) {
                return 0;
            }
            surface.mouseDown = false;
            ::ReleaseCapture();
            const POINT at{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
            RECT client{};
            ::GetClientRect(hwnd, &client);
            Surface* window = surfaceOf(::GetParent(hwnd));
            if (::PtInRect(&client, at) && window != nullptr && window->sink != nullptr) {
                window->sink->onClick(ClickEvent{surface.self});
            }
            return 0;
        }
        case WM_CAPTURECHANGED:
            surface.mouseDown = false;
            break;
        case WM_NCDESTROY:
            unbind(surface);
            break;
        default:
            break;
    }
    return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

// A surface paints its picture, then what it holds: a window its labels, shapes and
// lines, a picture box its labels, in creation order.
void Win32Ui::paint(Surface& surface) {
    PAINTSTRUCT paintStruct{};
    HDC dc = ::BeginPaint(surface.hwnd, &paintStruct);
    if (dc == nullptr) {
        return;
    }
    if (surface.picture) {
        drawPicture(dc, surface.picture, 0, 0);
    }
    Surface* window = surface.topLevel ? &surface : surfaceOf(::GetParent(surface.hwnd));
    const ControlId holder = surface.topLevel ? ControlId{} : surface.self;
    if (window != nullptr) {
        for (ControlId id : window->controls) {
            const auto it = controls_.find(id.value);
            if (it == controls_.end() || !it->second.visible) {
                continue;
            }
            const ControlRecord& control = it->second;
            if (control.kind == ControlKind::Label && control.container == holder) {
                drawLabel(dc, control, font(control.font));
            } else if (surface.topLevel && control.kind == ControlKind::Shape) {
                drawShape(dc, control);
            } else if (surface.topLevel && control.kind == ControlKind::Line) {
                drawLine(dc, control);
            }
        }
    }
    ::EndPaint(surface.hwnd, &paintStruct);
}

void Win32Ui::onDestroyed(Surface& surface) {
    if (surface.sink != nullptr) {
        WindowEvents* sink = surface.sink;
        surface.sink = nullptr;  // nothing reaches it after this
        sink->onDestroy(DestroyEvent{});
    }
    for (ControlId id : surface.controls) {
        const auto it = controls_.find(id.value);
        if (it == controls_.end()) {
            continue;
        }
        if (it->second.kind == ControlKind::Timer) {
            ::KillTimer(surface.hwnd, id.value);
        }
        if (it->second.hwnd != nullptr) {
            childControls_.erase(it->second.hwnd);
        }
        controls_.erase(it);
    }
    surface.controls.clear();
}

}  // namespace orv::platform::win32
