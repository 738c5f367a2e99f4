// The error reporter and application log, and the computer-name service.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/text.h"

namespace orv {

// The title every reporting service passes to the error reporter.
inline constexpr std::string_view kFrameworkTitle = "Calvarine 2";

// Appends one line to the application log beside the program and, for an error
// (number not 0) with the show flag set, shows the critical error box. When the log
// cannot be written, a box with that failure's text comes first and the error box still
// follows. Never throws a RuntimeError.
void sysLogError(std::string_view title, std::string_view procedure, int32_t number,
                 std::string_view description, bool show);

// The computer's name; empty text when Windows cannot give it, no value after a
// reported run-time failure. The reporter's own lines never report a failing lookup, so
// the two cannot call each other without end.
OptText winGetHostName();

// Reports a caught run-time failure under the failure-handling convention.
void reportRuntimeError(std::string_view procedure, int32_t number, std::string_view description);

}  // namespace orv
