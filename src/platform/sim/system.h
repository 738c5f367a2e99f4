// Simulated system information: a settable computer name, program identity and
// screen density.
#pragma once

#include <optional>
#include <string>

#include "platform/system.h"

namespace orv::platform::sim {

class SimSystem final : public System {
  public:
    std::optional<std::string> computerName() override { return computerName_; }
    std::string programFolder() override { return programFolder_; }
    std::string programBaseName() override { return programBaseName_; }
    uint32_t processId() override { return processId_; }
    std::string commandLineArguments() override { return arguments_; }
    int32_t deviceCaps(WindowHandle window, int32_t index) override;

    // No value makes GetComputerName fail.
    void setComputerName(std::optional<std::string> name) { computerName_ = std::move(name); }
    // The running program's folder and its file name without extension.
    void setProgram(std::string folder, std::string baseName) {
        programFolder_ = std::move(folder);
        programBaseName_ = std::move(baseName);
    }
    void setProcessId(uint32_t id) { processId_ = id; }
    void setCommandLineArguments(std::string arguments) { arguments_ = std::move(arguments); }
    void setPixelsPerInch(int32_t value) { pixelsPerInch_ = value; }
    // How often a device context was taken for deviceCaps (each one is given back).
    int deviceContextsTaken() const { return deviceContextsTaken_; }
    // Makes deviceCaps fail as GetDC failing would.
    void setDeviceContextFails(bool fails) { deviceContextFails_ = fails; }

  private:
    std::optional<std::string> computerName_ = std::string("PC1");
    std::string programFolder_ = "C:\\Program";
    std::string programBaseName_ = "Orvane";
    uint32_t processId_ = 4242;
    std::string arguments_;
    int32_t pixelsPerInch_ = 96;
    int deviceContextsTaken_ = 0;
    bool deviceContextFails_ = false;
};

}  // namespace orv::platform::sim
