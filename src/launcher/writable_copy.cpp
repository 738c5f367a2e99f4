#include "launcher/writable_copy.h"

#include <cstdint>

#include "platform/context.h"
#include "platform/filesystem.h"

namespace orv::launcher {

void dropReadOnlyMark(std::string_view copiedFile) {
    platform::FileSystem& files = platform::files();
    const auto copied = files.stat(copiedFile);
    if (copied && (copied->attributes & platform::kAttrReadOnly) != 0) {
        files.setAttributes(copiedFile, copied->attributes & ~uint32_t{platform::kAttrReadOnly});
    }
}

}  // namespace orv::launcher
