// Move-only owners of GDI handles and guards for the paired GDI calls, built on the
// installed Gdi facility.
#pragma once

#include <utility>

#include "platform/context.h"
#include "platform/gdi.h"

namespace orv::platform {

// Owns one handle and frees it at its end. Traits name the handle type and how one is
// freed through the Gdi facility that was installed when the handle was adopted.
template <typename Traits>
class UniqueGdiHandle {
  public:
    using Handle = typename Traits::Handle;

    UniqueGdiHandle() noexcept = default;
    explicit UniqueGdiHandle(Handle handle) { reset(handle); }
    ~UniqueGdiHandle() { reset(); }
    UniqueGdiHandle(UniqueGdiHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, Handle{})), gdi_(other.gdi_) {}
    UniqueGdiHandle& operator=(UniqueGdiHandle&& other) noexcept {
        if (this != &other) {
            reset();
            handle_ = std::exchange(other.handle_, Handle{});
            gdi_ = other.gdi_;
        }
        return *this;
    }
    UniqueGdiHandle(const UniqueGdiHandle&) = delete;
    UniqueGdiHandle& operator=(const UniqueGdiHandle&) = delete;

    explicit operator bool() const noexcept { return static_cast<bool>(handle_); }
    Handle get() const noexcept { return handle_; }
    // Gives the handle up without freeing it.
    Handle release() noexcept { return std::exchange(handle_, Handle{}); }
    // Frees the held handle (unless it is the one given) and holds the one given.
    void reset(Handle handle = Handle{}) {
        if (handle_ == handle) {
            return;
        }
        if (handle_) {
            Traits::free(*gdi_, handle_);
        }
        handle_ = handle;
        if (handle_) {
            gdi_ = &platform::gdi();
        }
    }

  private:
    Handle handle_{};
    Gdi* gdi_ = nullptr;  // not owned: the facility the handle came from
};

struct GdiObjectTraits {
    using Handle = GdiObject;
    static void free(Gdi& gdi, Handle handle) { (void)gdi.deleteObject(handle); }
};
struct MemoryDcTraits {
    using Handle = DcHandle;
    static void free(Gdi& gdi, Handle handle) { (void)gdi.deleteDc(handle); }
};

// A region or bitmap, freed with DeleteObject.
using UniqueGdiObject = UniqueGdiHandle<GdiObjectTraits>;
// A device context made by CreateCompatibleDC or CreateDC, freed with DeleteDC.
using UniqueDc = UniqueGdiHandle<MemoryDcTraits>;

// A window's device context from GetDC, given back with ReleaseDC at its end.
class ScopedWindowDc {
  public:
    explicit ScopedWindowDc(WindowHandle window)
        : gdi_(platform::gdi()), window_(window), dc_(gdi_.getDc(window)) {}
    ~ScopedWindowDc() {
        if (dc_) {
            (void)gdi_.releaseDc(window_, dc_);
        }
    }
    ScopedWindowDc(const ScopedWindowDc&) = delete;
    ScopedWindowDc& operator=(const ScopedWindowDc&) = delete;

    DcHandle get() const { return dc_; }
    // Gives the context back now.
    void release() {
        if (dc_) {
            (void)gdi_.releaseDc(window_, dc_);
            dc_ = {};
        }
    }

  private:
    Gdi& gdi_;
    WindowHandle window_;
    DcHandle dc_;
};

// Selects a bitmap into a device context and selects the one it replaced back at its
// end. When the selection fails there is nothing to put back.
class ScopedSelection {
  public:
    ScopedSelection(DcHandle dc, GdiObject object)
        : gdi_(platform::gdi()), dc_(dc), previous_(gdi_.selectObject(dc, object)) {}
    ~ScopedSelection() {
        if (previous_) {
            (void)gdi_.selectObject(dc_, previous_);
        }
    }
    ScopedSelection(const ScopedSelection&) = delete;
    ScopedSelection& operator=(const ScopedSelection&) = delete;

    // Whether the object was selected.
    bool selected() const { return static_cast<bool>(previous_); }

  private:
    Gdi& gdi_;
    DcHandle dc_;
    GdiObject previous_;
};

}  // namespace orv::platform
