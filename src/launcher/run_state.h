// The run state of the program: the run mode chosen at start-up and the two
// application folders that the installation validation works out. These are the only
// globals of the program besides the platform context.
#pragma once

#include <cstdint>
#include <string>

namespace orv::launcher {

// Run modes, as the start procedure stores them in LaunchMode.
namespace mode {
inline constexpr int32_t kNone = 0;
inline constexpr int32_t kSetup = 2;
inline constexpr int32_t kSetupInstallNow = 3;
inline constexpr int32_t kCompact = 5;
inline constexpr int32_t kHoldSplash = 6;
inline constexpr int32_t kNormalLaunch = 7;
}  // namespace mode

// Written once by the start procedure, read by every window; 0 until then.
extern int32_t LaunchMode;
// The server application folder, as read from Settings.ini, picked or derived.
// Written only by ValidateApplication.
extern std::string ServerFolder;
// The folder whose Settings.ini is the client settings. Written only by
// ValidateApplication.
extern std::string ClientFolder;

// Puts the run state back as it is at process start (for tests).
void resetRunState();

}  // namespace orv::launcher
