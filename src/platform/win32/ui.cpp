#include "platform/win32/ui.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "platform/win32/ui_procedure.h"

namespace orv::platform::win32 {

namespace {

constexpr int kFirstChildId = 1000;  // clear of IDOK and IDCANCEL
constexpr int kChildIds = 60000;

HWND hwndOf(WindowHandle window) {
    return reinterpret_cast<HWND>(window);
}

void requireSize(const PixelRect& bounds) {
    if (bounds.width < 0 || bounds.height < 0) {
        throw std::logic_error("negative control size");
    }
}

HMENU childId(ControlId id) {
    return reinterpret_cast<HMENU>(
        static_cast<std::uintptr_t>(kFirstChildId + static_cast<int>(id.value % kChildIds)));
}

std::wstring fontKey(const FontSpec& spec) {
    return toWide(spec.name) + L"|" + std::to_wstring(spec.points) + (spec.bold ? L"|b" : L"|n");
}

HICON loadIcon(const std::wstring& name, int sizeMetric) {
    const int size = ::GetSystemMetrics(sizeMetric);
    return static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), name.c_str(), IMAGE_ICON, size, size, 0));
}

}  // namespace

Win32Ui::Win32Ui() {
    windowClassName();
}

Win32Ui::~Win32Ui() {
    // The window objects above may be gone already: no event reaches them from here on.
    std::vector<HWND> windows;
    for (const auto& [hwnd, surface] : live_) {
        surface->sink = nullptr;
        if (surface->topLevel) {
            windows.push_back(hwnd);
        }
    }
    for (HWND hwnd : windows) {
        ::DestroyWindow(hwnd);
    }
    for (const auto& [key, handle] : fonts_) {
        ::DeleteObject(handle);
    }
}

// ---- Windows ------------------------------------------------------------------------------

WindowHandle Win32Ui::createWindow(const WindowSpec& spec, WindowEvents& sink) {
    if (spec.client.width < 0 || spec.client.height < 0) {
        throw std::logic_error("negative window size");
    }
    const bool bordered = spec.border == BorderStyle::FixedDialog;
    const DWORD style =
        WS_CLIPCHILDREN | (bordered ? (WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU) : WS_POPUP);
    const DWORD exStyle = WS_EX_APPWINDOW | (bordered ? WS_EX_DLGMODALFRAME : 0);
    RECT outer{0, 0, spec.client.width, spec.client.height};
    checkWin32(::AdjustWindowRectEx(&outer, style, FALSE, exStyle));
    const int width = outer.right - outer.left;
    const int height = outer.bottom - outer.top;
    int x = 0;
    int y = 0;
    if (spec.centred) {
        x = (::GetSystemMetrics(SM_CXSCREEN) - width) / 2;
        y = (::GetSystemMetrics(SM_CYSCREEN) - height) / 2;
    }
    auto surface = std::make_unique<Surface>();
    surface->ui = this;
    surface->sink = &sink;
    surface->backColour = spec.backColour;
    surface->picture = spec.picture;
    Surface* made = surface.get();
    const HWND hwnd = createSurfaceWindow(std::move(surface), exStyle, style, toWide(spec.caption),
                                          RECT{x, y, x + width, y + height}, nullptr, ControlId{});
    if (!spec.iconResource.empty()) {
        const std::wstring name = toWide(spec.iconResource);
        made->bigIcon = loadIcon(name, SM_CXICON);
        made->smallIcon = loadIcon(name, SM_CXSMICON);
        if (made->bigIcon != nullptr) {
            ::SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(made->bigIcon));
        }
        if (made->smallIcon != nullptr) {
            ::SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(made->smallIcon));
        }
    }
    return reinterpret_cast<WindowHandle>(hwnd);
}

HWND Win32Ui::createSurfaceWindow(std::unique_ptr<Surface> surface, DWORD exStyle, DWORD style,
                                  const std::wstring& caption, const RECT& rect, HWND parent,
                                  ControlId id) {
    Surface* raw = surface.get();
    surfaces_.push_back(std::move(surface));
    const HWND hwnd = ::CreateWindowExW(
        exStyle, windowClassName(), caption.c_str(), style, rect.left, rect.top,
        rect.right - rect.left, rect.bottom - rect.top, parent,
        parent != nullptr ? childId(id) : nullptr, ::GetModuleHandleW(nullptr), raw);
    if (hwnd == nullptr) {
        const RuntimeError failure = lastError();
        // A window that got as far as WM_NCCREATE has been freed by its WM_NCDESTROY.
        const auto it = std::find_if(surfaces_.begin(), surfaces_.end(),
                                     [raw](const auto& owned) { return owned.get() == raw; });
        if (it != surfaces_.end()) {
            surfaces_.erase(it);
        }
        throw failure;
    }
    return hwnd;
}

void Win32Ui::destroyWindow(WindowHandle window) {
    checkWin32(::DestroyWindow(requireTopLevel(window).hwnd));
}

void Win32Ui::showWindow(WindowHandle window) {
    const HWND hwnd = requireTopLevel(window).hwnd;
    ::ShowWindow(hwnd, SW_SHOW);
    ::SetForegroundWindow(hwnd);
    ::UpdateWindow(hwnd);
}

void Win32Ui::hideWindow(WindowHandle window) {
    ::ShowWindow(requireTopLevel(window).hwnd, SW_HIDE);
}

void Win32Ui::setWindowCaption(WindowHandle window, std::string_view caption) {
    checkWin32(::SetWindowTextW(requireTopLevel(window).hwnd, toWide(caption).c_str()));
}

void Win32Ui::setWindowPicture(WindowHandle window, BitmapHandle picture) {
    Surface& surface = requireTopLevel(window);
    surface.picture = picture;
    ::InvalidateRect(surface.hwnd, nullptr, TRUE);
}

PixelSize Win32Ui::windowOuterSize(WindowHandle window) {
    RECT rect{};
    checkWin32(::GetWindowRect(requireTopLevel(window).hwnd, &rect));
    return PixelSize{rect.right - rect.left, rect.bottom - rect.top};
}

// ---- Controls -----------------------------------------------------------------------------

ControlRecord& Win32Ui::addControl(HWND owner, ControlRecord record) {
    record.owner = owner;
    const ControlId id = record.id;
    ControlRecord& stored = controls_[id.value] = std::move(record);
    live_.at(owner)->controls.push_back(id);
    if (stored.hwnd != nullptr) {
        childControls_[stored.hwnd] = id;
    }
    return stored;
}

ControlId Win32Ui::createLabel(WindowHandle window, const LabelSpec& spec) {
    const HWND owner = requireTopLevel(window).hwnd;
    requireSize(spec.bounds);
    if (spec.container &&
        requireControl(spec.container, {ControlKind::PictureBox}, "label container").owner !=
            owner) {
        throw std::logic_error("a label's picture box belongs to another window");
    }
    ControlRecord record;
    record.kind = ControlKind::Label;
    record.id = nextId();
    record.container = spec.container;
    record.bounds = spec.bounds;
    record.text = toWide(spec.caption);
    record.font = spec.font;
    record.foreColour = spec.foreColour;
    record.transparent = spec.transparent;
    record.backColour = spec.backColour;
    record.visible = spec.visible;
    ControlRecord& stored = addControl(owner, std::move(record));
    invalidateHolder(stored);
    return stored.id;
}

ControlId Win32Ui::createButton(WindowHandle window, const ButtonSpec& spec) {
    const HWND owner = requireTopLevel(window).hwnd;
    requireSize(spec.bounds);
    ControlRecord record;
    record.kind = ControlKind::Button;
    record.id = nextId();
    record.bounds = spec.bounds;
    record.text = toWide(spec.caption);
    record.font = spec.font;
    record.picture = spec.picture;
    record.visible = spec.visible;
    const DWORD style = WS_CHILD | WS_TABSTOP | WS_CLIPSIBLINGS |
                        (spec.picture ? BS_OWNERDRAW : BS_PUSHBUTTON) |
                        (spec.visible ? WS_VISIBLE : 0) | (spec.enabled ? 0 : WS_DISABLED);
    record.hwnd = ::CreateWindowExW(0, L"BUTTON", record.text.c_str(), style, spec.bounds.left,
                                    spec.bounds.top, spec.bounds.width, spec.bounds.height, owner,
                                    childId(record.id), ::GetModuleHandleW(nullptr), nullptr);
    if (record.hwnd == nullptr) {
        throw lastError();
    }
    ::SendMessageW(record.hwnd, WM_SETFONT, reinterpret_cast<WPARAM>(font(spec.font)), FALSE);
    return addControl(owner, std::move(record)).id;
}

ControlId Win32Ui::createPictureBox(WindowHandle window, const PictureBoxSpec& spec) {
    const HWND owner = requireTopLevel(window).hwnd;
    requireSize(spec.bounds);
    ControlRecord record;
    record.kind = ControlKind::PictureBox;
    record.id = nextId();
    record.bounds = spec.bounds;
    record.picture = spec.picture;
    record.backColour = spec.backColour;
    record.visible = spec.visible;
    auto surface = std::make_unique<Surface>();
    surface->ui = this;
    surface->topLevel = false;
    surface->self = record.id;
    surface->backColour = spec.backColour;
    surface->picture = spec.picture;
    const DWORD style = WS_CHILD | WS_CLIPSIBLINGS | (spec.visible ? WS_VISIBLE : 0);
    const RECT rect{spec.bounds.left, spec.bounds.top, spec.bounds.left + spec.bounds.width,
                    spec.bounds.top + spec.bounds.height};
    record.hwnd =
        createSurfaceWindow(std::move(surface), 0, style, std::wstring(), rect, owner, record.id);
    return addControl(owner, std::move(record)).id;
}

ControlId Win32Ui::createShape(WindowHandle window, const ShapeSpec& spec) {
    const HWND owner = requireTopLevel(window).hwnd;
    requireSize(spec.bounds);
    ControlRecord record;
    record.kind = ControlKind::Shape;
    record.id = nextId();
    record.bounds = spec.bounds;
    record.filled = spec.filled;
    record.fillColour = spec.fillColour;
    record.borderColour = spec.borderColour;
    record.visible = spec.visible;
    ControlRecord& stored = addControl(owner, std::move(record));
    invalidateHolder(stored);
    return stored.id;
}

ControlId Win32Ui::createLine(WindowHandle window, const LineSpec& spec) {
    const HWND owner = requireTopLevel(window).hwnd;
    ControlRecord record;
    record.kind = ControlKind::Line;
    record.id = nextId();
    record.line = spec;
    record.visible = spec.visible;
    ControlRecord& stored = addControl(owner, std::move(record));
    invalidateHolder(stored);
    return stored.id;
}

ControlId Win32Ui::createTimer(WindowHandle window, uint32_t intervalMs) {
    const HWND owner = requireTopLevel(window).hwnd;
    ControlRecord record;
    record.kind = ControlKind::Timer;
    record.id = nextId();
    if (intervalMs > 0 && ::SetTimer(owner, record.id.value, intervalMs, nullptr) == 0) {
        throw lastError();
    }
    return addControl(owner, std::move(record)).id;
}

void Win32Ui::setText(ControlId id, std::string_view text) {
    ControlRecord& record =
        requireControl(id, {ControlKind::Label, ControlKind::Button}, "setText");
    record.text = toWide(text);
    if (record.kind == ControlKind::Button) {
        checkWin32(::SetWindowTextW(record.hwnd, record.text.c_str()));
    } else {
        invalidateHolder(record);
    }
}

void Win32Ui::setBounds(ControlId id, const PixelRect& bounds) {
    ControlRecord& record = requireControl(
        id, {ControlKind::Label, ControlKind::Button, ControlKind::PictureBox, ControlKind::Shape},
        "setBounds");
    requireSize(bounds);
    record.bounds = bounds;
    if (record.hwnd != nullptr) {
        checkWin32(
            ::MoveWindow(record.hwnd, bounds.left, bounds.top, bounds.width, bounds.height, TRUE));
    } else {
        invalidateHolder(record);
    }
}

void Win32Ui::setVisible(ControlId id, bool visible) {
    ControlRecord& record =
        requireControl(id,
                       {ControlKind::Label, ControlKind::Button, ControlKind::PictureBox,
                        ControlKind::Shape, ControlKind::Line},
                       "setVisible");
    record.visible = visible;
    if (record.hwnd != nullptr) {
        ::ShowWindow(record.hwnd, visible ? SW_SHOWNA : SW_HIDE);
    } else {
        invalidateHolder(record);
    }
}

void Win32Ui::setEnabled(ControlId id, bool enabled) {
    ControlRecord& record =
        requireControl(id, {ControlKind::Button, ControlKind::PictureBox}, "setEnabled");
    ::EnableWindow(record.hwnd, enabled ? TRUE : FALSE);
}

void Win32Ui::setPicture(ControlId id, BitmapHandle picture) {
    ControlRecord& record =
        requireControl(id, {ControlKind::Button, ControlKind::PictureBox}, "setPicture");
    record.picture = picture;
    if (record.kind == ControlKind::Button) {
        // A button with a picture draws itself; without one it is the system's button.
        constexpr LONG_PTR kTypeMask = 0x0F;
        const LONG_PTR style = ::GetWindowLongPtrW(record.hwnd, GWL_STYLE);
        ::SetWindowLongPtrW(record.hwnd, GWL_STYLE,
                            (style & ~kTypeMask) | (picture ? BS_OWNERDRAW : BS_PUSHBUTTON));
    } else if (Surface* surface = surfaceOf(record.hwnd)) {
        surface->picture = picture;
    }
    ::InvalidateRect(record.hwnd, nullptr, TRUE);
}

void Win32Ui::setInterval(ControlId id, uint32_t intervalMs) {
    ControlRecord& record = requireControl(id, {ControlKind::Timer}, "setInterval");
    if (intervalMs == 0) {
        ::KillTimer(record.owner, id.value);
    } else if (::SetTimer(record.owner, id.value, intervalMs, nullptr) == 0) {
        throw lastError();
    }
}

void Win32Ui::invalidateHolder(const ControlRecord& record) {
    const HWND holder = record.container ? controls_.at(record.container.value).hwnd : record.owner;
    ::InvalidateRect(holder, nullptr, TRUE);
}

HFONT Win32Ui::font(const FontSpec& spec) {
    const std::wstring key = fontKey(spec);
    const auto it = fonts_.find(key);
    if (it != fonts_.end()) {
        return it->second;
    }
    int pixelsPerInch = 96;
    if (const WindowDc screen(nullptr); screen) {
        pixelsPerInch = ::GetDeviceCaps(screen.get(), LOGPIXELSY);
    }
    const int height = -static_cast<int>(std::lround(spec.points * pixelsPerInch / 72.0));
    const HFONT made =
        ::CreateFontW(height, 0, 0, 0, spec.bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE,
                      DEFAULT_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY,
                      DEFAULT_PITCH | FF_DONTCARE, toWide(spec.name).c_str());
    if (made == nullptr) {
        return static_cast<HFONT>(::GetStockObject(DEFAULT_GUI_FONT));
    }
    fonts_.emplace(key, made);
    return made;
}

// ---- Messages -----------------------------------------------------------------------------

void Win32Ui::dispatch(MSG& msg) {
    const HWND root = msg.hwnd != nullptr ? ::GetAncestor(msg.hwnd, GA_ROOT) : nullptr;
    // The tab and arrow keys move between the buttons; neither is a default or cancel
    // button, so Enter and Escape do nothing.
    if (root != nullptr && live_.count(root) != 0 && ::IsDialogMessageW(root, &msg)) {
        return;
    }
    ::TranslateMessage(&msg);
    ::DispatchMessageW(&msg);
}

void Win32Ui::processPendingMessages() {
    MSG msg{};
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        dispatch(msg);
    }
}

int Win32Ui::liveTopLevelWindows() const {
    return static_cast<int>(std::count_if(
        live_.begin(), live_.end(), [](const auto& entry) { return entry.second->topLevel; }));
}

void Win32Ui::runMessageLoop() {
    while (liveTopLevelWindows() > 0) {
        MSG msg{};
        const BOOL got = ::GetMessageW(&msg, nullptr, 0, 0);
        if (got == -1) {
            throw lastError();
        }
        if (got == 0) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        dispatch(msg);
    }
}

void Win32Ui::setBusyPointer(bool busy) {
    busy_ = busy;
    ::SetCursor(::LoadCursorW(nullptr, busy ? IDC_WAIT : IDC_ARROW));
}

// ---- Window procedures --------------------------------------------------------------------

ProcedureRef Win32Ui::replaceWindowProcedure(WindowHandle window, WindowProcedure procedure) {
    Surface& surface = requireTopLevel(window);
    if (procedure == nullptr) {
        throw std::logic_error("replaceWindowProcedure without a procedure");
    }
    if (surface.program != nullptr) {
        throw std::logic_error("the window's procedure is already replaced");
    }
    surface.program = procedure;
    ::SetLastError(0);
    const LONG_PTR replaced = ::SetWindowLongPtrW(surface.hwnd, GWLP_WNDPROC,
                                                  reinterpret_cast<LONG_PTR>(hookProcedure()));
    if (replaced == 0 && ::GetLastError() != 0) {
        surface.program = nullptr;
        throw lastError();
    }
    return ProcedureRef{static_cast<std::uintptr_t>(replaced)};
}

ProcedureRef Win32Ui::restoreWindowProcedure(WindowHandle window, ProcedureRef procedure) {
    Surface& surface = requireTopLevel(window);
    if (!procedure) {
        throw std::logic_error("restoreWindowProcedure without a procedure");
    }
    ::SetLastError(0);
    const LONG_PTR replaced =
        ::SetWindowLongPtrW(surface.hwnd, GWLP_WNDPROC, static_cast<LONG_PTR>(procedure.value));
    if (replaced == 0 && ::GetLastError() != 0) {
        throw lastError();
    }
    if (reinterpret_cast<WNDPROC>(procedure.value) != hookProcedure()) {
        surface.program = nullptr;
    }
    return ProcedureRef{static_cast<std::uintptr_t>(replaced)};
}

std::intptr_t Win32Ui::callWindowProcedure(ProcedureRef procedure, WindowHandle window,
                                           uint32_t message, std::uintptr_t wParam,
                                           std::intptr_t lParam) {
    if (!procedure) {
        throw std::logic_error("callWindowProcedure without a procedure");
    }
    return ::CallWindowProcW(reinterpret_cast<WNDPROC>(procedure.value), hwndOf(window), message,
                             wParam, lParam);
}

void Win32Ui::handlerFailed(std::exception_ptr failure) {
    // Already in the application log; a debugger still sees it go by.
    try {
        std::rethrow_exception(failure);
    } catch (const std::exception& error) {
        ::OutputDebugStringW(toWide(error.what()).c_str());
    } catch (...) {
        ::OutputDebugStringW(L"unknown exception in a window event handler");
    }
}

// ---- Lookups ------------------------------------------------------------------------------

HWND Win32Ui::nativeWindow(ControlId control) {
    return requireControl(control, {ControlKind::Button, ControlKind::PictureBox}, "nativeWindow")
        .hwnd;
}

Surface& Win32Ui::requireTopLevel(WindowHandle window) {
    const auto it = live_.find(hwndOf(window));
    if (it == live_.end() || !it->second->topLevel) {
        throw std::logic_error("no such window: " + std::to_string(window));
    }
    return *it->second;
}

ControlRecord& Win32Ui::requireControl(ControlId id) {
    const auto it = controls_.find(id.value);
    if (it == controls_.end()) {
        throw std::logic_error("no such control: " + std::to_string(id.value));
    }
    return it->second;
}

ControlRecord& Win32Ui::requireControl(ControlId id, std::initializer_list<ControlKind> kinds,
                                       const char* call) {
    ControlRecord& record = requireControl(id);
    if (std::find(kinds.begin(), kinds.end(), record.kind) == kinds.end()) {
        throw std::logic_error(std::string(call) + " does not apply to this kind of control");
    }
    return record;
}

}  // namespace orv::platform::win32
