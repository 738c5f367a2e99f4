#include "platform/sim/gdi_region.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <stdexcept>

#include "platform/constants.h"

namespace orv::platform::sim {

namespace {

using Span = RegionShape::Span;
using Band = RegionShape::Band;
using Spans = std::vector<Span>;

bool applies(int32_t mode, bool inA, bool inB) {
    switch (mode) {
        case rgn::kAnd:
            return inA && inB;
        case rgn::kOr:
            return inA || inB;
        case rgn::kXor:
            return inA != inB;
        case rgn::kDiff:
            return inA && !inB;
        default:
            throw std::logic_error("region combination mode without a pixel rule");
    }
}

// Appends [left, right) to sorted spans, joining it to the last span when they touch.
void appendSpan(Spans& spans, int32_t left, int32_t right) {
    if (!spans.empty() && spans.back().right == left) {
        spans.back().right = right;
    } else {
        spans.push_back({left, right});
    }
}

// The edges of sorted spans, in order.
std::vector<int32_t> edgesOf(const Spans& spans) {
    std::vector<int32_t> edges;
    edges.reserve(2 * spans.size());
    for (const Span& s : spans) {
        edges.push_back(s.left);
        edges.push_back(s.right);
    }
    return edges;
}

// Two sorted lists of edges merged into one without repeats.
std::vector<int32_t> mergedEdges(const std::vector<int32_t>& a, const std::vector<int32_t>& b) {
    std::vector<int32_t> edges;
    edges.reserve(a.size() + b.size());
    std::merge(a.begin(), a.end(), b.begin(), b.end(), std::back_inserter(edges));
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    return edges;
}

// The spans of one row combined by a mode: a walk over every edge of both rows.
Spans combineSpans(const Spans& a, const Spans& b, int32_t mode) {
    const std::vector<int32_t> edges = mergedEdges(edgesOf(a), edgesOf(b));
    Spans out;
    size_t ia = 0;
    size_t ib = 0;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const int32_t x0 = edges[k];
        while (ia < a.size() && a[ia].right <= x0) {
            ++ia;
        }
        while (ib < b.size() && b[ib].right <= x0) {
            ++ib;
        }
        const bool inA = ia < a.size() && a[ia].left <= x0;
        const bool inB = ib < b.size() && b[ib].left <= x0;
        if (applies(mode, inA, inB)) {
            appendSpan(out, x0, edges[k + 1]);
        }
    }
    return out;
}

// Appends a band, joining it to the last band when they touch and hold the same spans.
void appendBand(std::vector<Band>& bands, int32_t top, int32_t bottom, Spans spans) {
    if (spans.empty()) {
        return;
    }
    if (!bands.empty() && bands.back().bottom == top && bands.back().spans == spans) {
        bands.back().bottom = bottom;
        return;
    }
    bands.push_back({top, bottom, std::move(spans)});
}

// The spans of the band of [first, last) that covers row y; empty when none does.
// `index` walks forward as y grows.
const Spans& spansAt(const Band* first, const Band* last, size_t& index, int32_t y) {
    static const Spans kNone;
    const size_t count = static_cast<size_t>(last - first);
    while (index < count && first[index].bottom <= y) {
        ++index;
    }
    return (index < count && first[index].top <= y) ? first[index].spans : kNone;
}

// Two runs of bands combined row interval by row interval over every band edge.
std::vector<Band> sweep(const Band* aFirst, const Band* aLast, const Band* bFirst,
                        const Band* bLast, int32_t mode) {
    // Bands are sorted and apart, so the edges of each run are in order already.
    auto edgesOfBands = [](const Band* first, const Band* last) {
        std::vector<int32_t> edges;
        edges.reserve(2 * static_cast<size_t>(last - first));
        for (const Band* band = first; band != last; ++band) {
            edges.push_back(band->top);
            edges.push_back(band->bottom);
        }
        return edges;
    };
    const std::vector<int32_t> edges =
        mergedEdges(edgesOfBands(aFirst, aLast), edgesOfBands(bFirst, bLast));

    std::vector<Band> out;
    size_t ia = 0;
    size_t ib = 0;
    for (size_t k = 0; k + 1 < edges.size(); ++k) {
        const Spans& a = spansAt(aFirst, aLast, ia, edges[k]);
        const Spans& b = spansAt(bFirst, bLast, ib, edges[k]);
        if (a.empty() && b.empty()) {
            continue;
        }
        appendBand(out, edges[k], edges[k + 1], combineSpans(a, b, mode));
    }
    return out;
}

// Adds [left, right) to sorted spans that neither overlap nor touch, keeping them so.
void addSpan(Spans& spans, Span span) {
    const auto first = std::partition_point(spans.begin(), spans.end(),
                                            [&span](const Span& s) { return s.right < span.left; });
    auto last = first;
    while (last != spans.end() && last->left <= span.right) {
        span.left = std::min(span.left, last->left);
        span.right = std::max(span.right, last->right);
        ++last;
    }
    if (first == last) {
        spans.insert(first, span);
        return;
    }
    *first = span;
    spans.erase(first + 1, last);
}

// Joins bands[i] into bands[i - 1] when they touch and hold the same spans.
void joinAt(std::vector<Band>& bands, size_t i) {
    if (i == 0 || i >= bands.size()) {
        return;
    }
    Band& above = bands[i - 1];
    if (above.bottom == bands[i].top && above.spans == bands[i].spans) {
        above.bottom = bands[i].bottom;
        bands.erase(bands.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

bool fits32(int64_t value) {
    return value >= std::numeric_limits<int32_t>::min() &&
           value <= std::numeric_limits<int32_t>::max();
}

}  // namespace

RegionShape RegionShape::rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom) {
    RegionShape shape;
    if (left > right) {
        std::swap(left, right);
    }
    if (top > bottom) {
        std::swap(top, bottom);
    }
    if (left < right && top < bottom) {
        shape.bands_.push_back({top, bottom, {{left, right}}});
    }
    return shape;
}

RegionShape RegionShape::unionOf(const std::vector<Rect>& rects) {
    RegionShape shape;
    for (const Rect& r : rects) {
        shape.combine(rectangle(r.left, r.top, r.right, r.bottom), rgn::kOr);
    }
    return shape;
}

int32_t RegionShape::kind() const {
    if (bands_.empty()) {
        return rgnkind::kNull;
    }
    return (bands_.size() == 1 && bands_[0].spans.size() == 1) ? rgnkind::kSimple
                                                               : rgnkind::kComplex;
}

bool RegionShape::contains(int32_t x, int32_t y) const {
    for (const Band& band : bands_) {
        if (y < band.top || y >= band.bottom) {
            continue;
        }
        return std::any_of(band.spans.begin(), band.spans.end(),
                           [x](const Span& s) { return s.left <= x && x < s.right; });
    }
    return false;
}

int64_t RegionShape::area() const {
    int64_t total = 0;
    for (const Band& band : bands_) {
        for (const Span& s : band.spans) {
            total += int64_t{band.bottom - band.top} * (s.right - s.left);
        }
    }
    return total;
}

std::optional<Rect> RegionShape::bounds() const {
    if (bands_.empty()) {
        return std::nullopt;
    }
    Rect box{bands_.front().spans.front().left, bands_.front().top,
             bands_.front().spans.back().right, bands_.back().bottom};
    for (const Band& band : bands_) {
        box.left = std::min(box.left, band.spans.front().left);
        box.right = std::max(box.right, band.spans.back().right);
    }
    return box;
}

std::vector<Rect> RegionShape::rects() const {
    std::vector<Rect> out;
    for (const Band& band : bands_) {
        for (const Span& s : band.spans) {
            out.push_back({s.left, band.top, s.right, band.bottom});
        }
    }
    return out;
}

void RegionShape::combine(const RegionShape& other, int32_t mode) {
    if (&other == this) {
        const RegionShape copy = other;
        combine(copy, mode);
        return;
    }
    if (mode == rgn::kAnd || other.empty()) {
        if (mode == rgn::kAnd) {
            bands_ = sweep(bands_.data(), bands_.data() + bands_.size(), other.bands_.data(),
                           other.bands_.data() + other.bands_.size(), mode);
        }
        return;
    }
    if (mode == rgn::kOr && addRectangle(other)) {
        return;
    }
    // Union, difference and exclusive or leave the bands outside the other region's rows
    // as they are: only the bands that meet those rows are swept and put back.
    const int32_t top = other.bands_.front().top;
    const int32_t bottom = other.bands_.back().bottom;
    const auto first = std::partition_point(bands_.begin(), bands_.end(),
                                            [top](const Band& b) { return b.bottom <= top; });
    const auto last = std::partition_point(first, bands_.end(),
                                           [bottom](const Band& b) { return b.top < bottom; });
    std::vector<Band> swept =
        sweep(bands_.data() + (first - bands_.begin()), bands_.data() + (last - bands_.begin()),
              other.bands_.data(), other.bands_.data() + other.bands_.size(), mode);
    const size_t at = static_cast<size_t>(first - bands_.begin());
    const size_t count = swept.size();
    bands_.erase(first, last);
    bands_.insert(bands_.begin() + static_cast<std::ptrdiff_t>(at),
                  std::make_move_iterator(swept.begin()), std::make_move_iterator(swept.end()));
    joinAt(bands_, at + count);
    joinAt(bands_, at);
}

bool RegionShape::addRectangle(const RegionShape& other) {
    if (other.bands_.size() != 1 || other.bands_[0].spans.size() != 1) {
        return false;
    }
    // A rectangle that lies in the rows of one band exactly, or in rows no band has, goes
    // straight in: the common case of a region built a row of runs at a time.
    const Band& rect = other.bands_[0];
    const auto at = std::partition_point(bands_.begin(), bands_.end(),
                                         [&rect](const Band& b) { return b.bottom <= rect.top; });
    const auto index = static_cast<size_t>(at - bands_.begin());
    if (at == bands_.end() || at->top >= rect.bottom) {
        bands_.insert(at, rect);
    } else if (at->top == rect.top && at->bottom == rect.bottom) {
        addSpan(at->spans, rect.spans[0]);
    } else {
        return false;
    }
    joinAt(bands_, index + 1);
    joinAt(bands_, index);
    return true;
}

bool RegionShape::offset(int32_t dx, int32_t dy) {
    if (const auto box = bounds()) {
        if (!fits32(int64_t{box->left} + dx) || !fits32(int64_t{box->right} + dx) ||
            !fits32(int64_t{box->top} + dy) || !fits32(int64_t{box->bottom} + dy)) {
            return false;
        }
    }
    for (Band& band : bands_) {
        band.top += dy;
        band.bottom += dy;
        for (Span& s : band.spans) {
            s.left += dx;
            s.right += dx;
        }
    }
    return true;
}

std::ostream& operator<<(std::ostream& out, const RegionShape& shape) {
    out << "{";
    bool firstRect = true;
    for (const Rect& r : shape.rects()) {
        out << (firstRect ? "" : ", ") << "(" << r.left << "," << r.top << ")-(" << r.right << ","
            << r.bottom << ")";
        firstRect = false;
    }
    return out << "}";
}

}  // namespace orv::platform::sim
