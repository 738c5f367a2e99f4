// The program's failures for Windows error codes, declared in portable types so that the
// mapping can be tested without the Windows headers. win32_support.h gives the same
// mapping in Windows' own types to the backends.
#pragma once

#include <cstdint>

#include "platform/error.h"

namespace orv::platform::win32 {

// A GetLastError code or registry status: the program's number, with its conventional
// text, or err::kUnexpected with the system's message for a code without a row (0
// included: every number is positive).
RuntimeError errorForCode(uint32_t code);
// A failed COM call's HRESULT (the bits as Windows gives them).
RuntimeError errorForHresultBits(uint32_t hresult);

}  // namespace orv::platform::win32
