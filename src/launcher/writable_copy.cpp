#include "launcher/writable_copy.h"

#include <cstdint>
#include <optional>

#include "forms/wait.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/filesystem.h"

namespace orv::launcher {

namespace {

constexpr forms::WaitPlan kWhileHeld{.firstPauseMs = 0, .pollMs = 250, .limitMs = 5000};

}  // namespace

void dropReadOnlyMark(std::string_view copiedFile) {
    platform::FileSystem& files = platform::files();
    const auto copied = files.stat(copiedFile);
    if (copied && (copied->attributes & platform::kAttrReadOnly) != 0) {
        files.setAttributes(copiedFile, copied->attributes & ~uint32_t{platform::kAttrReadOnly});
    }
}

void putCopyInPlace(std::string_view finishedCopy, std::string_view target) {
    std::optional<RuntimeError> refusal;
    const auto inPlace = [&] {
        try {
            platform::files().replaceFile(finishedCopy, target);
            return true;
        } catch (const RuntimeError& error) {
            if (error.number() != err::kPermissionDenied) {
                throw;
            }
            refusal = error;
            return false;
        }
    };
    if (!forms::waitProcessingMessages(inPlace, kWhileHeld)) {
        throw *refusal;
    }
}

}  // namespace orv::launcher
