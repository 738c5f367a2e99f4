// How the program tells a failure that one of its window handlers caught: one text for
// each kind of failure, the same in every window.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

namespace orv::forms {

// A failure as the user is told of it.
struct FailureReport {
    int32_t number = 0;
    std::string description;
};

// A RuntimeError: its own number and description. Out of memory (std::bad_alloc):
// err::kOutOfMemory and "Out of memory". Any other standard exception: err::kUnexpected
// and its own text (what()). Anything else: err::kUnexpected and "An unexpected error
// occurred.".
FailureReport describeFailure(const std::exception_ptr& failure);

// For a handler that tells the user of its own failures, inside its catch (...): the
// failure being handled, described. A failure that the platform passes on instead (on
// the simulated machine, a programming or test-script error) leaves by this call.
FailureReport caughtFailure();

}  // namespace orv::forms
