// One run-time failure type for the whole program: an error number and its text.
#pragma once

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace orv {

// Error numbers the program raises and reports. Every number is positive: the error
// reporter shows nothing for a number of 0 or below, so platform codes are mapped to these.
namespace err {
inline constexpr int32_t kInvalidProcedureCall = 5;
inline constexpr int32_t kOverflow = 6;
inline constexpr int32_t kOutOfMemory = 7;
inline constexpr int32_t kSubscriptOutOfRange = 9;
inline constexpr int32_t kDivisionByZero = 11;
inline constexpr int32_t kTypeMismatch = 13;
inline constexpr int32_t kBadFileName = 52;
inline constexpr int32_t kFileNotFound = 53;
inline constexpr int32_t kFileAlreadyOpen = 55;
inline constexpr int32_t kDeviceIoError = 57;
inline constexpr int32_t kFileAlreadyExists = 58;
inline constexpr int32_t kDiskFull = 61;
inline constexpr int32_t kDeviceUnavailable = 68;
inline constexpr int32_t kPermissionDenied = 70;
inline constexpr int32_t kDiskNotReady = 71;
inline constexpr int32_t kPathFileAccessError = 75;
inline constexpr int32_t kPathNotFound = 76;
inline constexpr int32_t kObjectNotSet = 91;
inline constexpr int32_t kObjectUnloaded = 364;
inline constexpr int32_t kInvalidPropertyValue = 380;
inline constexpr int32_t kCannotCreateObject = 429;
inline constexpr int32_t kAutomationError = 440;
// The program's own failures that have no conventional number.
inline constexpr int32_t kTimedOut = 1460;
inline constexpr int32_t kUnexpected = 1000;
}  // namespace err

// The conventional text of an error number; a generic text for numbers outside the table.
std::string_view errorText(int32_t number);

class RuntimeError : public std::runtime_error {
  public:
    RuntimeError(int32_t number, std::string description)
        : std::runtime_error(description), number_(number), description_(std::move(description)) {}
    // An error with the conventional text of its number.
    explicit RuntimeError(int32_t number) : RuntimeError(number, std::string(errorText(number))) {}

    int32_t number() const { return number_; }
    const std::string& description() const { return description_; }

  private:
    int32_t number_;
    std::string description_;
};

// Success, or the failure that happened instead.
class [[nodiscard]] Status {
  public:
    Status() = default;
    Status(RuntimeError error) : error_(std::move(error)) {}  // NOLINT: implicit by design
    static Status ok() { return Status(); }

    bool isOk() const { return !error_.has_value(); }
    explicit operator bool() const { return isOk(); }
    // Only meaningful when !isOk().
    const RuntimeError& error() const { return *error_; }

  private:
    std::optional<RuntimeError> error_;
};

}  // namespace orv
