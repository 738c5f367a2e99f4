#include "launcher/run_state.h"

namespace orv::launcher {

int32_t LaunchMode = mode::kNone;
std::string ServerFolder;
std::string ClientFolder;

void resetRunState() {
    LaunchMode = mode::kNone;
    ServerFolder.clear();
    ClientFolder.clear();
}

}  // namespace orv::launcher
