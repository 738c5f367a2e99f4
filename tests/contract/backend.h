// The backend under contract test: the simulated machine natively, the real Windows
// API in the Windows build.
#pragma once

#include <memory>
#include <string>

#include "platform/context.h"

namespace orv::contract {

// One backend for the lifetime of a test, installed as the process context.
class Backend {
  public:
    virtual ~Backend() = default;
    // A fresh, empty, writable folder for this test (a Windows path, no trailing "\").
    virtual std::string scratchFolder() = 0;
    // Whether this is the real Windows API (rows marked "differs under Wine" look here).
    virtual bool isWindows() const = 0;
};

std::unique_ptr<Backend> makeBackend();

}  // namespace orv::contract
