// The one include point of <windows.h> for the Windows backends, with what they share:
// UTF-8 <-> UTF-16 conversion at the edge, the mapping of Windows error codes to the
// program's error numbers, and a move-only handle template.
//
// Only files in src/platform/win32/ include this header.
#pragma once

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef _WIN32_WINNT
#define _WIN32_WINNT 0x0601  // Windows 7
#endif
#ifndef WINVER
#define WINVER _WIN32_WINNT
#endif

#include <windows.h>

// After windows.h: the COM and shell headers build on it.
#include <objbase.h>
#include <shellapi.h>
#include <shlobj.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/error.h"

namespace orv::platform::win32 {

// ---- Text at the edge ---------------------------------------------------------------

// UTF-8 to UTF-16. Embedded NULs pass through; invalid UTF-8 becomes U+FFFD.
std::wstring toWide(std::string_view text);
// UTF-16 to UTF-8. Embedded NULs pass through; a lone surrogate becomes U+FFFD.
std::string toUtf8(std::wstring_view text);
// UTF-8 to the system's ANSI code page, as the single-byte calls would pass it; a
// character the code page lacks becomes its default character.
std::string toCodePage(std::string_view text);
// The text of a NUL-terminated wide buffer, up to its first NUL.
std::string toUtf8(const wchar_t* text);

// ---- Errors --------------------------------------------------------------------------

// The program's error number for a Windows error code (GetLastError or a registry
// status). Always positive: 0 and codes without a row give err::kUnexpected.
int32_t errorNumberFor(DWORD code);
// The failure for a Windows error code: the program's number with its conventional
// text, or for a code without a row the system's own message for it.
RuntimeError errorFor(DWORD code);
// errorFor(GetLastError()), read at once after the failing call.
RuntimeError lastError();
// The failure for a failed COM call.
RuntimeError errorForHresult(HRESULT hr);
// Throws errorFor(GetLastError()) when ok is FALSE.
void checkWin32(BOOL ok);
void checkHresult(HRESULT hr);

// ---- Handles -------------------------------------------------------------------------

// A move-only owner of one handle. Traits name the handle type, its empty value, which
// values are valid and how one is closed.
template <typename Traits>
class UniqueHandle {
  public:
    using Type = typename Traits::Type;

    UniqueHandle() noexcept : value_(Traits::empty()) {}
    explicit UniqueHandle(Type value) noexcept : value_(value) {}
    ~UniqueHandle() { reset(); }
    UniqueHandle(UniqueHandle&& other) noexcept : value_(other.release()) {}
    UniqueHandle& operator=(UniqueHandle&& other) noexcept {
        if (this != &other) {
            reset(other.release());
        }
        return *this;
    }
    UniqueHandle(const UniqueHandle&) = delete;
    UniqueHandle& operator=(const UniqueHandle&) = delete;

    explicit operator bool() const noexcept { return Traits::isValid(value_); }
    Type get() const noexcept { return value_; }
    // Gives the handle up without closing it.
    Type release() noexcept {
        Type value = value_;
        value_ = Traits::empty();
        return value;
    }
    void reset(Type value = Traits::empty()) noexcept {
        if (Traits::isValid(value_)) {
            Traits::close(value_);
        }
        value_ = value;
    }
    // For calls that return a handle through an out-parameter: closes the current one.
    Type* receive() noexcept {
        reset();
        return &value_;
    }

  private:
    Type value_;
};

// Kernel object handles: CreateFile and friends return INVALID_HANDLE_VALUE, others
// NULL; both mean there is nothing to close.
struct KernelHandleTraits {
    using Type = HANDLE;
    static Type empty() noexcept { return nullptr; }
    static bool isValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(Type h) noexcept { ::CloseHandle(h); }
};
using FileHandle = UniqueHandle<KernelHandleTraits>;

// FindFirstFile search handles.
struct FindHandleTraits {
    using Type = HANDLE;
    static Type empty() noexcept { return INVALID_HANDLE_VALUE; }
    static bool isValid(Type h) noexcept { return h != nullptr && h != INVALID_HANDLE_VALUE; }
    static void close(Type h) noexcept { ::FindClose(h); }
};
using FindHandle = UniqueHandle<FindHandleTraits>;

// Shell item identifier lists, allocated by the shell with the COM task allocator.
struct ItemListTraits {
    using Type = LPITEMIDLIST;
    static Type empty() noexcept { return nullptr; }
    static bool isValid(Type p) noexcept { return p != nullptr; }
    static void close(Type p) noexcept { ::CoTaskMemFree(p); }
};
using ItemList = UniqueHandle<ItemListTraits>;

// COM interface pointers: one reference each.
template <typename Interface>
struct ComTraits {
    using Type = Interface*;
    static Type empty() noexcept { return nullptr; }
    static bool isValid(Type p) noexcept { return p != nullptr; }
    static void close(Type p) noexcept { p->Release(); }
};
template <typename Interface>
using ComPtr = UniqueHandle<ComTraits<Interface>>;

// A window's device context, from GetDC, given back with ReleaseDC.
class WindowDc {
  public:
    explicit WindowDc(HWND window) noexcept : window_(window), dc_(::GetDC(window)) {}
    ~WindowDc() {
        if (dc_ != nullptr) {
            ::ReleaseDC(window_, dc_);
        }
    }
    WindowDc(const WindowDc&) = delete;
    WindowDc& operator=(const WindowDc&) = delete;

    explicit operator bool() const noexcept { return dc_ != nullptr; }
    HDC get() const noexcept { return dc_; }

  private:
    HWND window_;
    HDC dc_;
};

// Initialises COM for the calling thread (single-threaded apartment, as the shell's
// dialogs and shell links need) for the object's lifetime.
class ComApartment {
  public:
    ComApartment() noexcept;
    ~ComApartment();
    ComApartment(const ComApartment&) = delete;
    ComApartment& operator=(const ComApartment&) = delete;

  private:
    bool initialised_ = false;
};

}  // namespace orv::platform::win32
