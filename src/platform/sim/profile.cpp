#include "platform/sim/profile.h"

#include "platform/sim/profile_text.h"

namespace orv::platform::sim {

namespace {

void throwPending(std::optional<RuntimeError>& failure) {
    if (failure) {
        const RuntimeError error = *failure;
        failure.reset();
        throw error;
    }
}

}  // namespace

std::optional<std::string> SimProfileFiles::readString(std::string_view file,
                                                       std::string_view section,
                                                       std::string_view key) {
    throwPending(nextReadFailure_);
    if (file.empty()) {
        return std::nullopt;
    }
    std::string text;
    try {
        text = files_.readFile(file);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
    return profile::readValue(text, section, key);
}

Status SimProfileFiles::writeString(std::string_view file, std::string_view section,
                                    std::string_view key, const std::optional<std::string>& value) {
    throwPending(nextWriteFailure_);
    if (file.empty()) {
        return RuntimeError(err::kPermissionDenied);
    }
    try {
        if (!files_.exists(file)) {
            const std::optional<std::string> created = profile::writeValue("", section, key, value);
            return files_.rewriteFile(file, created.value_or(""));
        }
        const std::string text = files_.readFile(file);
        const std::optional<std::string> updated = profile::writeValue(text, section, key, value);
        if (!updated) {
            return Status::ok();
        }
        return files_.rewriteFile(file, *updated);
    } catch (const RuntimeError& error) {
        return error;
    }
}

}  // namespace orv::platform::sim
