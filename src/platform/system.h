// System information: the computer's name, the running program's identity and the
// screen's device capabilities.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "platform/handles.h"

namespace orv::platform {

class System {
  public:
    virtual ~System() = default;

    // The computer's name (GetComputerName); no value when the call fails.
    virtual std::optional<std::string> computerName() = 0;
    // The folder that holds the running program file, as Windows gives it: no trailing
    // "\" except at a drive root ("C:\").
    virtual std::string programFolder() = 0;
    // The running program's file name without its final extension ("Pendrel 4").
    virtual std::string programBaseName() = 0;
    // The running process's id (GetCurrentProcessId): unique among the processes that
    // run on the computer at the same time.
    virtual uint32_t processId() = 0;
    // The argument text that follows the program's own name on the command line.
    virtual std::string commandLineArguments() = 0;
    // GetDeviceCaps(index) on the device context of the window (GetDC/ReleaseDC).
    // Throws RuntimeError when the device context cannot be had.
    virtual int32_t deviceCaps(WindowHandle window, int32_t index) = 0;
};

}  // namespace orv::platform
