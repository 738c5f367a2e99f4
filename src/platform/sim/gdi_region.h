// The pixel set of a simulated region, kept in one normal form so that two regions
// that cover the same pixels compare equal.
#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <vector>

namespace orv::platform::sim {

// A rectangle that excludes its right and bottom edges.
struct Rect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;
    friend bool operator==(const Rect&, const Rect&) = default;
};

// Normal form: horizontal bands from top to bottom that do not overlap; no band is
// empty, and two bands that touch never hold the same spans (they would be one band).
// Within a band the spans are sorted and neither overlap nor touch.
class RegionShape {
  public:
    struct Span {
        int32_t left = 0;
        int32_t right = 0;
        friend bool operator==(const Span&, const Span&) = default;
    };
    struct Band {
        int32_t top = 0;
        int32_t bottom = 0;
        std::vector<Span> spans;
        friend bool operator==(const Band&, const Band&) = default;
    };

    // The empty region.
    RegionShape() = default;
    // The rectangle between two corners given in any order (empty when it has no area).
    static RegionShape rectangle(int32_t left, int32_t top, int32_t right, int32_t bottom);
    // The union of rectangles.
    static RegionShape unionOf(const std::vector<Rect>& rects);

    bool empty() const { return bands_.empty(); }
    // rgnkind::kNull, kSimple or kComplex.
    int32_t kind() const;
    bool contains(int32_t x, int32_t y) const;
    // The number of pixels covered.
    int64_t area() const;
    std::optional<Rect> bounds() const;
    // One rectangle per span of each band, top to bottom, left to right.
    std::vector<Rect> rects() const;
    const std::vector<Band>& bands() const { return bands_; }

    // This region combined with another by a mode of rgn:: other than kCopy.
    void combine(const RegionShape& other, int32_t mode);
    // Moves the region; false (and unchanged) when a coordinate would leave 32 bits.
    bool offset(int32_t dx, int32_t dy);

    friend bool operator==(const RegionShape&, const RegionShape&) = default;

  private:
    // Unites a one-rectangle region without a sweep where it can; false where it cannot.
    bool addRectangle(const RegionShape& other);

    std::vector<Band> bands_;
};

std::ostream& operator<<(std::ostream& out, const RegionShape& shape);

}  // namespace orv::platform::sim
