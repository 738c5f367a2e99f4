// Failures of every kind that a window's handler can meet, each with the text that
// tells it to the user, for the tests of the handlers that tell their own failures.
#pragma once

#include <exception>
#include <string>
#include <vector>

namespace orv::testsupport {

struct FailureKind {
    const char* what;
    std::exception_ptr failure;
    std::string told;  // the text of the box that tells it
};

// A run-time error of the program, out of memory, another standard exception, and a
// thrown value that is no standard exception at all.
std::vector<FailureKind> failureKinds();

// What the simulated machine raises when a test script goes wrong or the window layer is
// misused: it must reach the test, not be told.
std::exception_ptr windowLayerMisuse();

}  // namespace orv::testsupport
