// copy_timing.exe: the program's own copies, timed inside the process, for
// tools/bench-wine.sh to hold against Windows' copy and xcopy under Wine.
//
//   copy_timing.exe refresh SOURCE DESTINATION [N]  the front-end refresh: one file
//                                                copied over the local one, N times
//                                                (default 1)
//   copy_timing.exe restore SERVER-FOLDER        a restore point: every file lying in the
//                                                folder copied into a new dated folder
//                                                SERVER-FOLDER\Restore\Compact_...
//   copy_timing.exe noop                         copies nothing: the start and end of
//                                                the process, to take off a timing
//                                                from outside
//
// Both are the program's own routines (the launcher's refresh, the compact wizard's
// restore point), on the Windows backend. Prints the milliseconds of the copying alone
// ("ms=<n>"); exit code 1 when a copy fails.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "compact/restore_points.h"
#include "launcher/front_end_refresh.h"
#include "platform/clock.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/win32/machine.h"

namespace {

using namespace orv;

// The launcher's own routine: a download beside the local front end, then put in its
// place.
void refresh(const std::string& source, const std::string& destination) {
    launcher::replaceLocalFrontEnd(source, destination);
}

// The compact wizard's own routine.
void restorePoint(const std::string& server) {
    compact::CreateRestorePoint(server, platform::clock().now());
}

}  // namespace

int main(int argc, char** argv) {
    platform::win32::ScopedWin32Machine machine;
    const std::string mode = argc > 1 ? argv[1] : "";
    if (!((mode == "refresh" && (argc == 4 || argc == 5)) || (mode == "restore" && argc == 3) ||
          (mode == "noop" && argc == 2))) {
        std::fputs(
            "usage: copy_timing.exe refresh SOURCE DESTINATION [N] | restore FOLDER | noop\n",
            stderr);
        return 2;
    }
    const auto started = std::chrono::steady_clock::now();
    try {
        if (mode == "refresh") {
            const int times = argc == 5 ? std::atoi(argv[4]) : 1;
            for (int i = 0; i < times; ++i) {
                refresh(argv[2], argv[3]);
            }
        } else if (mode == "restore") {
            restorePoint(argv[2]);
        }
    } catch (const RuntimeError& error) {
        std::fprintf(stderr, "copy failed: %s\n", error.what());
        return 1;
    }
    const auto elapsed = std::chrono::steady_clock::now() - started;
    std::printf("ms=%lld\n",
                static_cast<long long>(
                    std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
    return 0;
}
