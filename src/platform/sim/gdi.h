// Simulated GDI: regions in one normal form, bitmaps in real memory, counted handles.
//
// Handles are ids into tables and never come back after a delete, so a double delete
// or a use after delete is always seen: the call fails as on Windows and the refusal is
// recorded in faults(). A test shows that nothing leaks with the live counts, and that
// nothing was misused with an empty faults().
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/gdi.h"
#include "platform/sim/gdi_bitmap.h"
#include "platform/sim/gdi_region.h"

namespace orv::platform::sim {

enum class GdiCall {
    CreateRectRgn,
    CombineRgn,
    OffsetRgn,
    DeleteObject,
    SetWindowRgn,
    CreateDIBSection,
    CreateCompatibleBitmap,
    GetObject,
    LoadBitmapResource,
    CreateCompatibleDC,
    CreateDC,
    DeleteDC,
    GetDesktopWindow,
    GetDC,
    ReleaseDC,
    SelectObject,
    BitBlt,
};

// One call as it was made: its arguments in order (handles as their values, booleans
// as 0 or 1; the header of CreateDIBSection as width, height, bits per pixel) and
// whether it succeeded.
struct GdiCallRecord {
    GdiCall call;
    std::vector<int64_t> args;
    bool succeeded = false;
};

class SimGdi final : public Gdi {
  public:
    // The desktop window that desktopWindow() gives.
    static constexpr WindowHandle kDesktopWindow = 0x10010;

    SimGdi();

    RegionHandle createRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) override;
    int32_t combineRgn(RegionHandle dest, RegionHandle src1, RegionHandle src2,
                       int32_t mode) override;
    int32_t offsetRgn(RegionHandle region, int32_t dx, int32_t dy) override;
    bool deleteObject(GdiObject object) override;
    bool setWindowRgn(WindowHandle window, RegionHandle region, bool redraw) override;
    DibSection createDibSection(DcHandle dc, const DibHeader& header) override;
    BitmapHandle createCompatibleBitmap(DcHandle dc, int32_t width, int32_t height) override;
    std::optional<BitmapInfo> getObject(GdiObject object) override;
    BitmapHandle loadBitmapResource(std::string_view name) override;
    DcHandle createCompatibleDc(DcHandle dc) override;
    DcHandle createDc(std::string_view driver) override;
    bool deleteDc(DcHandle dc) override;
    WindowHandle desktopWindow() override;
    DcHandle getDc(WindowHandle window) override;
    bool releaseDc(WindowHandle window, DcHandle dc) override;
    GdiObject selectObject(DcHandle dc, GdiObject object) override;
    bool bitBlt(DcHandle dest, int32_t x, int32_t y, int32_t width, int32_t height, DcHandle src,
                int32_t xSrc, int32_t ySrc, uint32_t rop) override;

    // ---- Set-up -----------------------------------------------------------------------

    // A picture resource: the bytes of a .bmp file, found by name in any letter case.
    void registerBitmapResource(std::string name, std::vector<uint8_t> bmpFile);
    // Which window handles are windows (GetDC, SetWindowRgn); any non-zero handle is
    // one until this is set. The window layer of the simulated machine sets it.
    void setWindowValidator(std::function<bool(WindowHandle)> isWindow);
    // A destroyed window: its region is deleted, as Windows does.
    void windowDestroyed(WindowHandle window);
    // The depth of the simulated display (compatible bitmaps of the screen); 32 at first.
    void setDisplayBitsPerPixel(uint16_t bitsPerPixel) { displayBitsPerPixel_ = bitsPerPixel; }
    // Makes a call fail as Windows fails it: the next `skip` calls of that kind succeed,
    // then `count` fail (a negative count: every one after them).
    void failCall(GdiCall call, int skip = 0, int count = 1);

    // ---- Inspection -------------------------------------------------------------------

    // Live handles that the program owns (regions handed to a window do not count).
    int liveRegions() const;
    int liveBitmaps() const;
    // Device contexts made and not deleted, and those taken with GetDC and not released.
    int liveDcs() const;
    int takenDcs() const;
    int liveHandles() const { return liveRegions() + liveBitmaps() + liveDcs() + takenDcs(); }

    // The pixels of a live region; throws std::logic_error for anything else.
    const RegionShape& region(RegionHandle handle) const;
    // A live bitmap; throws std::logic_error for anything else.
    const SimBitmap& bitmap(BitmapHandle handle) const;
    SimBitmap& bitmap(BitmapHandle handle);
    // The bitmap selected into a live device context (the system's 1 x 1 monochrome
    // bitmap of a new memory context is stockBitmap()).
    BitmapHandle selectedBitmap(DcHandle dc) const;
    BitmapHandle stockBitmap() const { return stockBitmap_; }
    // The region a window owns; no value when it has none.
    std::optional<RegionShape> windowRegion(WindowHandle window) const;
    int windowRegionCount() const { return static_cast<int>(windowRegions_.size()); }
    // How often each window was given a region with the redraw flag set.
    int redrawCount(WindowHandle window) const;

    // Every call refused for a bad handle or a misuse, in words.
    const std::vector<std::string>& faults() const { return faults_; }
    const std::vector<GdiCallRecord>& calls() const { return calls_; }
    // The calls of one kind, in order.
    std::vector<GdiCallRecord> callsOf(GdiCall call) const;
    void setCallLogging(bool on) { logging_ = on; }
    void clearRecords();

  private:
    struct RegionObject {
        RegionShape shape;
        WindowHandle owner = 0;  // a window that owns it, or 0
    };
    struct BitmapObject {
        SimBitmap pixels;
        bool dibSection = false;
        bool stock = false;
        DcHandle selectedInto;
    };
    enum class DcKind { Memory, Display, Window };
    struct DcObject {
        DcKind kind = DcKind::Memory;
        BitmapHandle selected;
        WindowHandle window = 0;
    };
    struct Failure {
        int skip = 0;
        int count = 0;
    };

    bool record(GdiCall call, std::vector<int64_t> args, bool succeeded);
    bool injectedFailure(GdiCall call);
    void fault(std::string text);
    std::string describeBad(std::uintptr_t handle) const;
    uintptr_t nextHandle();
    bool isWindow(WindowHandle window) const;

    RegionObject* usableRegion(const char* call, RegionHandle handle);
    BitmapObject* liveBitmap(RegionHandle handle);
    DcObject* usableDc(const char* call, DcHandle dc);
    BitmapHandle addBitmap(SimBitmap pixels, bool dibSection);
    int32_t combineShapes(RegionObject& dest, const RegionObject& a, const RegionObject* b,
                          int32_t mode);
    bool deleteBitmap(GdiObject object);

    uintptr_t next_ = 0x1000;
    std::unordered_map<uintptr_t, RegionObject> regions_;
    std::unordered_map<uintptr_t, BitmapObject> bitmaps_;
    std::unordered_map<uintptr_t, DcObject> dcs_;
    std::unordered_set<uintptr_t> deleted_;
    std::map<WindowHandle, uintptr_t> windowRegions_;
    std::map<WindowHandle, int> redraws_;
    std::map<std::string, std::vector<uint8_t>> resources_;  // upper-cased names
    std::map<GdiCall, Failure> failures_;
    std::function<bool(WindowHandle)> isWindow_;
    BitmapHandle stockBitmap_;
    uint16_t displayBitsPerPixel_ = 32;
    bool logging_ = true;
    std::vector<GdiCallRecord> calls_;
    std::vector<std::string> faults_;
};

}  // namespace orv::platform::sim
