#include "platform/sim/profile.h"

#include "platform/sim/profile_text.h"
#include "platform/sim/win_path.h"

namespace orv::platform::sim {

namespace {

void throwPending(std::optional<RuntimeError>& failure) {
    if (failure) {
        const RuntimeError error = *failure;
        failure.reset();
        throw error;
    }
}

// The folded path a read fault is kept under; the text itself for a path Windows would
// not take, which no read of a real file matches.
std::string faultKey(std::string_view file) {
    try {
        return parseWindowsPath(file).key();
    } catch (const RuntimeError&) {
        return std::string(file);
    }
}

}  // namespace

void SimProfileFiles::failReads(std::string_view file, int times, RuntimeError error) {
    if (times <= 0) {
        readFaults_.erase(faultKey(file));
        return;
    }
    readFaults_.insert_or_assign(faultKey(file), ReadFault{times, std::move(error)});
}

void SimProfileFiles::throwReadFault(std::string_view file) {
    const auto fault = readFaults_.find(faultKey(file));
    if (fault == readFaults_.end()) {
        return;
    }
    const RuntimeError error = fault->second.error;
    if (--fault->second.remaining == 0) {
        readFaults_.erase(fault);
    }
    throw error;
}

std::optional<std::string> SimProfileFiles::readString(std::string_view file,
                                                       std::string_view section,
                                                       std::string_view key) {
    throwPending(nextReadFailure_);
    if (file.empty()) {
        return std::nullopt;
    }
    try {
        return readStringChecked(file, section, key);
    } catch (const RuntimeError&) {
        return std::nullopt;
    }
}

std::optional<std::string> SimProfileFiles::readStringChecked(std::string_view file,
                                                              std::string_view section,
                                                              std::string_view key) {
    throwPending(nextReadFailure_);
    throwReadFault(file);
    return profile::readValue(files_.readFile(file), section, key);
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
