// Text that may have no value at all, which is not the same as empty text.
//
// Every comparison and join treats no value as empty text; written into a settings
// file, no value removes the key.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

class OptText {
  public:
    OptText() = default;                                                   // no value
    OptText(std::string text) : value_(std::move(text)) {}                 // NOLINT: implicit
    OptText(const char* text) : value_(std::string(text)) {}               // NOLINT: implicit
    OptText(std::optional<std::string> text) : value_(std::move(text)) {}  // NOLINT: implicit
    static OptText none() { return OptText(); }

    bool hasValue() const { return value_.has_value(); }
    // The text, empty when there is no value.
    const std::string& str() const { return value_ ? *value_ : empty(); }
    const std::optional<std::string>& optional() const { return value_; }
    operator std::string_view() const { return str(); }  // NOLINT: implicit, reads as text

    friend bool operator==(const OptText& a, const OptText& b) { return a.str() == b.str(); }
    friend bool operator==(const OptText& a, std::string_view b) { return a.str() == b; }
    friend bool operator==(const OptText& a, const std::string& b) { return a.str() == b; }
    friend bool operator==(const OptText& a, const char* b) { return a.str() == b; }

  private:
    static const std::string& empty() {
        static const std::string kEmpty;
        return kEmpty;
    }
    std::optional<std::string> value_;
};

}  // namespace orv
