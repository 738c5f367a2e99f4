#include "platform/sim/gdi.h"

#include <algorithm>
#include <cctype>
#include <sstream>
#include <stdexcept>
#include <utility>

#include "platform/constants.h"
#include "platform/sim/bmp_reader.h"

namespace orv::platform::sim {

namespace {

int64_t value(GdiObject h) {
    return static_cast<int64_t>(h.value);
}
int64_t value(DcHandle h) {
    return static_cast<int64_t>(h.value);
}

std::string hex(uintptr_t handle) {
    std::ostringstream out;
    out << "0x" << std::hex << handle;
    return out.str();
}

std::string upperCased(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    }
    return out;
}

PixelFormat monochrome() {
    PixelFormat format;
    format.bitsPerPixel = 1;
    format.palette = {0x000000, 0xFFFFFF};
    return format;
}

PixelFormat directFormat(uint16_t bitsPerPixel) {
    PixelFormat format;
    format.bitsPerPixel = bitsPerPixel;
    format.masks = standardMasks(bitsPerPixel);
    return format;
}

bool knownMode(int32_t mode) {
    return mode >= rgn::kAnd && mode <= rgn::kCopy;
}

}  // namespace

SimGdi::SimGdi() {
    auto pixels = SimBitmap::make(1, 1, monochrome(), false);
    stockBitmap_ = addBitmap(std::move(*pixels), false);
    bitmaps_.at(stockBitmap_.value).stock = true;
}

// ---- Bookkeeping ------------------------------------------------------------------------

bool SimGdi::record(GdiCall call, std::vector<int64_t> args, bool succeeded) {
    if (logging_) {
        calls_.push_back({call, std::move(args), succeeded});
    }
    return succeeded;
}

bool SimGdi::injectedFailure(GdiCall call) {
    auto it = failures_.find(call);
    if (it == failures_.end()) {
        return false;
    }
    Failure& f = it->second;
    if (f.skip > 0) {
        --f.skip;
        return false;
    }
    if (f.count == 0) {
        return false;
    }
    if (f.count > 0) {
        --f.count;
    }
    return true;
}

void SimGdi::fault(std::string text) {
    faults_.push_back(std::move(text));
}

std::string SimGdi::describeBad(uintptr_t handle) const {
    if (handle == 0) {
        return "a null handle";
    }
    if (deleted_.count(handle) != 0) {
        return "handle " + hex(handle) + ", which was deleted";
    }
    return "handle " + hex(handle) + ", which is not a live object of its kind";
}

uintptr_t SimGdi::nextHandle() {
    next_ += 4;
    return next_;
}

bool SimGdi::isWindow(WindowHandle window) const {
    if (window == 0) {
        return false;
    }
    return window == kDesktopWindow || !isWindow_ || isWindow_(window);
}

SimGdi::RegionObject* SimGdi::usableRegion(const char* call, RegionHandle handle) {
    auto it = regions_.find(handle.value);
    if (it == regions_.end()) {
        fault(std::string(call) + ": " + describeBad(handle.value));
        return nullptr;
    }
    if (it->second.owner != 0) {
        fault(std::string(call) + ": region " + hex(handle.value) + " belongs to a window");
        return nullptr;
    }
    return &it->second;
}

SimGdi::BitmapObject* SimGdi::liveBitmap(GdiObject handle) {
    auto it = bitmaps_.find(handle.value);
    return it == bitmaps_.end() ? nullptr : &it->second;
}

SimGdi::DcObject* SimGdi::usableDc(const char* call, DcHandle dc) {
    auto it = dcs_.find(dc.value);
    if (it == dcs_.end()) {
        fault(std::string(call) + ": device context " + describeBad(dc.value));
        return nullptr;
    }
    return &it->second;
}

BitmapHandle SimGdi::addBitmap(SimBitmap pixels, bool dibSection) {
    const BitmapHandle handle{nextHandle()};
    bitmaps_.emplace(handle.value, BitmapObject{std::move(pixels), dibSection, false, {}});
    return handle;
}

// ---- Regions ----------------------------------------------------------------------------

RegionHandle SimGdi::createRectRgn(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    if (injectedFailure(GdiCall::CreateRectRgn)) {
        record(GdiCall::CreateRectRgn, {left, top, right, bottom}, false);
        return {};
    }
    const RegionHandle handle{nextHandle()};
    regions_.emplace(handle.value,
                     RegionObject{RegionShape::rectangle(left, top, right, bottom), 0});
    record(GdiCall::CreateRectRgn, {left, top, right, bottom}, true);
    return handle;
}

int32_t SimGdi::combineShapes(RegionObject& dest, const RegionObject& a, const RegionObject* b,
                              int32_t mode) {
    if (mode == rgn::kCopy) {
        if (&dest != &a) {
            dest.shape = a.shape;
        }
    } else if (&dest == &a) {
        dest.shape.combine(b->shape, mode);
    } else {
        RegionShape result = a.shape;
        result.combine(b->shape, mode);
        dest.shape = std::move(result);
    }
    return dest.shape.kind();
}

int32_t SimGdi::combineRgn(RegionHandle dest, RegionHandle src1, RegionHandle src2, int32_t mode) {
    const std::vector<int64_t> args{value(dest), value(src1), value(src2), mode};
    if (injectedFailure(GdiCall::CombineRgn)) {
        record(GdiCall::CombineRgn, args, false);
        return rgnkind::kError;
    }
    if (!knownMode(mode)) {
        fault("CombineRgn: unknown mode " + std::to_string(mode));
        record(GdiCall::CombineRgn, args, false);
        return rgnkind::kError;
    }
    RegionObject* d = usableRegion("CombineRgn", dest);
    RegionObject* a = d ? usableRegion("CombineRgn", src1) : nullptr;
    RegionObject* b = (a && mode != rgn::kCopy) ? usableRegion("CombineRgn", src2) : nullptr;
    if (!d || !a || (mode != rgn::kCopy && !b)) {
        record(GdiCall::CombineRgn, args, false);
        return rgnkind::kError;
    }
    const int32_t kind = combineShapes(*d, *a, b, mode);
    record(GdiCall::CombineRgn, args, true);
    return kind;
}

int32_t SimGdi::offsetRgn(RegionHandle region, int32_t dx, int32_t dy) {
    const std::vector<int64_t> args{value(region), dx, dy};
    if (injectedFailure(GdiCall::OffsetRgn)) {
        record(GdiCall::OffsetRgn, args, false);
        return rgnkind::kError;
    }
    RegionObject* r = usableRegion("OffsetRgn", region);
    if (!r || !r->shape.offset(dx, dy)) {
        record(GdiCall::OffsetRgn, args, false);
        return rgnkind::kError;
    }
    record(GdiCall::OffsetRgn, args, true);
    return r->shape.kind();
}

bool SimGdi::deleteBitmap(GdiObject object) {
    BitmapObject& b = bitmaps_.at(object.value);
    if (b.stock) {
        return true;
    }
    if (b.selectedInto) {
        fault("DeleteObject: bitmap " + hex(object.value) +
              " is still selected into device context " + hex(b.selectedInto.value));
        return false;
    }
    bitmaps_.erase(object.value);
    deleted_.insert(object.value);
    return true;
}

bool SimGdi::deleteObject(GdiObject object) {
    if (injectedFailure(GdiCall::DeleteObject)) {
        return record(GdiCall::DeleteObject, {value(object)}, false);
    }
    bool ok = false;
    if (bitmaps_.count(object.value) != 0) {
        ok = deleteBitmap(object);
    } else if (usableRegion("DeleteObject", object) != nullptr) {
        regions_.erase(object.value);
        deleted_.insert(object.value);
        ok = true;
    }
    return record(GdiCall::DeleteObject, {value(object)}, ok);
}

bool SimGdi::setWindowRgn(WindowHandle window, RegionHandle region, bool redraw) {
    const std::vector<int64_t> args{static_cast<int64_t>(window), value(region), redraw};
    if (injectedFailure(GdiCall::SetWindowRgn)) {
        return record(GdiCall::SetWindowRgn, args, false);
    }
    if (!isWindow(window)) {
        fault("SetWindowRgn: window " + hex(window) + " is not a window");
        return record(GdiCall::SetWindowRgn, args, false);
    }
    RegionObject* r = nullptr;
    if (region && (r = usableRegion("SetWindowRgn", region)) == nullptr) {
        return record(GdiCall::SetWindowRgn, args, false);
    }
    windowDestroyed(window);  // the region the window had before goes
    if (r != nullptr) {
        r->owner = window;
        windowRegions_[window] = region.value;
    }
    if (redraw) {
        ++redraws_[window];
    }
    return record(GdiCall::SetWindowRgn, args, true);
}

// ---- Bitmaps ----------------------------------------------------------------------------

DibSection SimGdi::createDibSection(DcHandle dc, const DibHeader& h) {
    const std::vector<int64_t> args{value(dc), h.biWidth, h.biHeight, h.biBitCount};
    if (injectedFailure(GdiCall::CreateDIBSection)) {
        record(GdiCall::CreateDIBSection, args, false);
        return {};
    }
    const bool depthOk = h.biBitCount == 16 || h.biBitCount == 24 || h.biBitCount == 32;
    if (h.biSize < 40 || h.biWidth <= 0 || h.biHeight == 0 || h.biPlanes != 1 || !depthOk ||
        h.biCompression != bi::kRgb) {
        fault("CreateDIBSection: the header does not describe a bitmap it can make");
        record(GdiCall::CreateDIBSection, args, false);
        return {};
    }
    const int32_t rows = h.biHeight < 0 ? -h.biHeight : h.biHeight;
    auto pixels = SimBitmap::make(h.biWidth, rows, directFormat(h.biBitCount), h.biHeight < 0);
    if (!pixels) {
        record(GdiCall::CreateDIBSection, args, false);
        return {};
    }
    const BitmapHandle handle = addBitmap(std::move(*pixels), true);
    record(GdiCall::CreateDIBSection, args, true);
    return {handle, bitmaps_.at(handle.value).pixels.bits()};
}

BitmapHandle SimGdi::createCompatibleBitmap(DcHandle dc, int32_t width, int32_t height) {
    const std::vector<int64_t> args{value(dc), width, height};
    if (injectedFailure(GdiCall::CreateCompatibleBitmap)) {
        record(GdiCall::CreateCompatibleBitmap, args, false);
        return {};
    }
    DcObject* d = usableDc("CreateCompatibleBitmap", dc);
    if (d == nullptr || width < 0 || height < 0) {
        if (d != nullptr) {
            fault("CreateCompatibleBitmap: a negative size");
        }
        record(GdiCall::CreateCompatibleBitmap, args, false);
        return {};
    }
    PixelFormat format = directFormat(displayBitsPerPixel_);
    if (d->kind == DcKind::Memory) {
        format = bitmaps_.at(d->selected.value).pixels.format();
    }
    if (width == 0 || height == 0) {
        width = height = 1;
        format = monochrome();
    }
    auto pixels = SimBitmap::make(width, height, std::move(format), false);
    if (!pixels) {
        record(GdiCall::CreateCompatibleBitmap, args, false);
        return {};
    }
    const bool dib = d->kind == DcKind::Memory && bitmaps_.at(d->selected.value).dibSection;
    const BitmapHandle handle = addBitmap(std::move(*pixels), dib);
    record(GdiCall::CreateCompatibleBitmap, args, true);
    return handle;
}

std::optional<BitmapInfo> SimGdi::getObject(GdiObject object) {
    if (injectedFailure(GdiCall::GetObject)) {
        record(GdiCall::GetObject, {value(object)}, false);
        return std::nullopt;
    }
    const BitmapObject* b = liveBitmap(object);
    if (b == nullptr) {
        if (regions_.count(object.value) == 0) {
            fault("GetObject: " + describeBad(object.value));
        }
        record(GdiCall::GetObject, {value(object)}, false);
        return std::nullopt;
    }
    const SimBitmap& p = b->pixels;
    BitmapInfo info;
    info.bmWidth = p.width();
    info.bmHeight = p.height();
    // Device-dependent bitmaps pad their rows to 2 bytes, sections to 4.
    info.bmWidthBytes =
        b->dibSection ? static_cast<int32_t>(p.stride())
                      : static_cast<int32_t>((int64_t{p.width()} * p.bitsPerPixel() + 15) / 16 * 2);
    info.bmPlanes = 1;
    info.bmBitsPixel = p.bitsPerPixel();
    record(GdiCall::GetObject, {value(object)}, true);
    return info;
}

BitmapHandle SimGdi::loadBitmapResource(std::string_view name) {
    if (injectedFailure(GdiCall::LoadBitmapResource)) {
        record(GdiCall::LoadBitmapResource, {}, false);
        return {};
    }
    const auto it = resources_.find(upperCased(name));
    std::optional<SimBitmap> pixels;
    if (it != resources_.end()) {
        pixels = readBmp(it->second);
    }
    if (!pixels) {
        record(GdiCall::LoadBitmapResource, {}, false);
        return {};
    }
    const BitmapHandle handle = addBitmap(std::move(*pixels), true);
    record(GdiCall::LoadBitmapResource, {value(handle)}, true);
    return handle;
}

// ---- Device contexts --------------------------------------------------------------------

DcHandle SimGdi::createCompatibleDc(DcHandle dc) {
    if (injectedFailure(GdiCall::CreateCompatibleDC)) {
        record(GdiCall::CreateCompatibleDC, {value(dc)}, false);
        return {};
    }
    if (dc && usableDc("CreateCompatibleDC", dc) == nullptr) {
        record(GdiCall::CreateCompatibleDC, {value(dc)}, false);
        return {};
    }
    const DcHandle handle{nextHandle()};
    dcs_.emplace(handle.value, DcObject{DcKind::Memory, stockBitmap_, 0});
    record(GdiCall::CreateCompatibleDC, {value(dc)}, true);
    return handle;
}

DcHandle SimGdi::createDc(std::string_view driver) {
    if (injectedFailure(GdiCall::CreateDC)) {
        record(GdiCall::CreateDC, {}, false);
        return {};
    }
    if (upperCased(driver) != "DISPLAY") {
        fault("CreateDC: no driver \"" + std::string(driver) + "\"");
        record(GdiCall::CreateDC, {}, false);
        return {};
    }
    const DcHandle handle{nextHandle()};
    dcs_.emplace(handle.value, DcObject{DcKind::Display, {}, 0});
    record(GdiCall::CreateDC, {}, true);
    return handle;
}

bool SimGdi::deleteDc(DcHandle dc) {
    if (injectedFailure(GdiCall::DeleteDC)) {
        return record(GdiCall::DeleteDC, {value(dc)}, false);
    }
    DcObject* d = usableDc("DeleteDC", dc);
    if (d == nullptr) {
        return record(GdiCall::DeleteDC, {value(dc)}, false);
    }
    if (d->kind == DcKind::Window) {
        fault("DeleteDC: device context " + hex(dc.value) + " came from GetDC");
        return record(GdiCall::DeleteDC, {value(dc)}, false);
    }
    if (BitmapObject* b = liveBitmap(d->selected); b != nullptr && !b->stock) {
        b->selectedInto = {};
    }
    dcs_.erase(dc.value);
    deleted_.insert(dc.value);
    return record(GdiCall::DeleteDC, {value(dc)}, true);
}

WindowHandle SimGdi::desktopWindow() {
    record(GdiCall::GetDesktopWindow, {}, true);
    return kDesktopWindow;
}

DcHandle SimGdi::getDc(WindowHandle window) {
    const std::vector<int64_t> args{static_cast<int64_t>(window)};
    if (injectedFailure(GdiCall::GetDC)) {
        record(GdiCall::GetDC, args, false);
        return {};
    }
    if (window != 0 && !isWindow(window)) {
        fault("GetDC: window " + hex(window) + " is not a window");
        record(GdiCall::GetDC, args, false);
        return {};
    }
    const DcHandle handle{nextHandle()};
    dcs_.emplace(handle.value, DcObject{DcKind::Window, {}, window});
    record(GdiCall::GetDC, args, true);
    return handle;
}

bool SimGdi::releaseDc(WindowHandle window, DcHandle dc) {
    const std::vector<int64_t> args{static_cast<int64_t>(window), value(dc)};
    if (injectedFailure(GdiCall::ReleaseDC)) {
        return record(GdiCall::ReleaseDC, args, false);
    }
    DcObject* d = usableDc("ReleaseDC", dc);
    if (d == nullptr) {
        return record(GdiCall::ReleaseDC, args, false);
    }
    // GetDC(0) gives the screen; the desktop window's context is given back for either.
    const bool sameWindow = d->window == window || (d->window == 0 && window == kDesktopWindow) ||
                            (d->window == kDesktopWindow && window == 0);
    if (d->kind != DcKind::Window || !sameWindow) {
        fault("ReleaseDC: device context " + hex(dc.value) + " was not taken for window " +
              hex(window));
        return record(GdiCall::ReleaseDC, args, false);
    }
    dcs_.erase(dc.value);
    deleted_.insert(dc.value);
    return record(GdiCall::ReleaseDC, args, true);
}

GdiObject SimGdi::selectObject(DcHandle dc, GdiObject object) {
    const std::vector<int64_t> args{value(dc), value(object)};
    if (injectedFailure(GdiCall::SelectObject)) {
        record(GdiCall::SelectObject, args, false);
        return {};
    }
    DcObject* d = usableDc("SelectObject", dc);
    BitmapObject* b = d ? liveBitmap(object) : nullptr;
    if (d != nullptr && b == nullptr) {
        fault("SelectObject: " + describeBad(object.value) + " (only bitmaps are selected)");
    } else if (d != nullptr && d->kind != DcKind::Memory) {
        b = nullptr;  // Windows selects bitmaps into memory device contexts only
    } else if (b != nullptr && !b->stock && b->selectedInto && b->selectedInto != dc) {
        fault("SelectObject: bitmap " + hex(object.value) + " is selected into device context " +
              hex(b->selectedInto.value));
        b = nullptr;
    }
    if (b == nullptr) {
        record(GdiCall::SelectObject, args, false);
        return {};
    }
    const BitmapHandle previous = d->selected;
    if (BitmapObject* p = liveBitmap(previous); p != nullptr && !p->stock) {
        p->selectedInto = {};
    }
    d->selected = object;
    if (!b->stock) {
        b->selectedInto = dc;
    }
    record(GdiCall::SelectObject, args, true);
    return previous;
}

bool SimGdi::bitBlt(DcHandle dest, int32_t x, int32_t y, int32_t width, int32_t height,
                    DcHandle src, int32_t xSrc, int32_t ySrc, uint32_t rop) {
    const std::vector<int64_t> args{value(dest), x, y, width, height, value(src), xSrc, ySrc, rop};
    if (injectedFailure(GdiCall::BitBlt)) {
        return record(GdiCall::BitBlt, args, false);
    }
    if (!knownRasterOperation(rop)) {
        fault("BitBlt: a raster operation the simulation does not carry out");
        return record(GdiCall::BitBlt, args, false);
    }
    DcObject* d = usableDc("BitBlt", dest);
    const bool readsSource = rasterOperationReadsSource(rop);
    DcObject* s = (d != nullptr && readsSource) ? usableDc("BitBlt", src) : nullptr;
    if (d == nullptr || (readsSource && s == nullptr)) {
        return record(GdiCall::BitBlt, args, false);
    }
    // The screen and windows keep no pixels here: drawing there is accepted and lost,
    // and copying from there leaves the destination as it was.
    if (d->kind == DcKind::Memory && (!readsSource || s->kind == DcKind::Memory)) {
        const SimBitmap* from = readsSource ? &bitmaps_.at(s->selected.value).pixels : nullptr;
        SimBitmap& to = bitmaps_.at(d->selected.value).pixels;
        if (from == &to) {
            const SimBitmap copy = *from;
            blit(to, x, y, width, height, &copy, xSrc, ySrc, rop);
        } else {
            blit(to, x, y, width, height, from, xSrc, ySrc, rop);
        }
    }
    return record(GdiCall::BitBlt, args, true);
}

// ---- Set-up and inspection --------------------------------------------------------------

void SimGdi::registerBitmapResource(std::string name, std::vector<uint8_t> bmpFile) {
    resources_[upperCased(name)] = std::move(bmpFile);
}

void SimGdi::setWindowValidator(std::function<bool(WindowHandle)> isWindow) {
    isWindow_ = std::move(isWindow);
}

void SimGdi::windowDestroyed(WindowHandle window) {
    const auto it = windowRegions_.find(window);
    if (it == windowRegions_.end()) {
        return;
    }
    regions_.erase(it->second);
    deleted_.insert(it->second);
    windowRegions_.erase(it);
}

void SimGdi::failCall(GdiCall call, int skip, int count) {
    failures_[call] = Failure{skip, count};
}

int SimGdi::liveRegions() const {
    return static_cast<int>(regions_.size() - windowRegions_.size());
}

int SimGdi::liveBitmaps() const {
    return static_cast<int>(bitmaps_.size()) - 1;  // the stock bitmap is the system's
}

int SimGdi::liveDcs() const {
    return static_cast<int>(std::count_if(dcs_.begin(), dcs_.end(), [](const auto& entry) {
        return entry.second.kind != DcKind::Window;
    }));
}

int SimGdi::takenDcs() const {
    return static_cast<int>(dcs_.size()) - liveDcs();
}

const RegionShape& SimGdi::region(RegionHandle handle) const {
    const auto it = regions_.find(handle.value);
    if (it == regions_.end()) {
        throw std::logic_error("not a live region: " + hex(handle.value));
    }
    return it->second.shape;
}

const SimBitmap& SimGdi::bitmap(BitmapHandle handle) const {
    const auto it = bitmaps_.find(handle.value);
    if (it == bitmaps_.end()) {
        throw std::logic_error("not a live bitmap: " + hex(handle.value));
    }
    return it->second.pixels;
}

SimBitmap& SimGdi::bitmap(BitmapHandle handle) {
    return const_cast<SimBitmap&>(std::as_const(*this).bitmap(handle));
}

BitmapHandle SimGdi::selectedBitmap(DcHandle dc) const {
    const auto it = dcs_.find(dc.value);
    return it == dcs_.end() ? BitmapHandle{} : it->second.selected;
}

std::optional<RegionShape> SimGdi::windowRegion(WindowHandle window) const {
    const auto it = windowRegions_.find(window);
    if (it == windowRegions_.end()) {
        return std::nullopt;
    }
    return regions_.at(it->second).shape;
}

int SimGdi::redrawCount(WindowHandle window) const {
    const auto it = redraws_.find(window);
    return it == redraws_.end() ? 0 : it->second;
}

std::vector<GdiCallRecord> SimGdi::callsOf(GdiCall call) const {
    std::vector<GdiCallRecord> out;
    std::copy_if(calls_.begin(), calls_.end(), std::back_inserter(out),
                 [call](const GdiCallRecord& r) { return r.call == call; });
    return out;
}

void SimGdi::clearRecords() {
    calls_.clear();
    faults_.clear();
}

}  // namespace orv::platform::sim
