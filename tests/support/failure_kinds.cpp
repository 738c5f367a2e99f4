#include "support/failure_kinds.h"

#include <new>
#include <stdexcept>

#include "platform/error.h"

namespace orv::testsupport {

namespace {

// Thrown by code that throws what it likes.
struct NotAStandardException {
    int code = 0;
};

}  // namespace

std::vector<FailureKind> failureKinds() {
    return {
        {"run-time error", std::make_exception_ptr(RuntimeError(err::kDeviceIoError)),
         "Device I/O error"},
        {"out of memory", std::make_exception_ptr(std::bad_alloc()), "Out of memory"},
        {"another standard exception",
         std::make_exception_ptr(std::runtime_error("The network name is no longer available.")),
         "The network name is no longer available."},
        {"no standard exception", std::make_exception_ptr(NotAStandardException{42}),
         "An unexpected error occurred."},
    };
}

std::exception_ptr windowLayerMisuse() {
    return std::make_exception_ptr(std::logic_error("no such control: 4711"));
}

}  // namespace orv::testsupport
