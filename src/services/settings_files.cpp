#include "services/settings_files.h"

#include <string>

#include "platform/context.h"
#include "platform/error.h"
#include "platform/profile.h"
#include "services/error_log.h"

namespace orv {

namespace {

std::string_view trimSpaces(std::string_view text) {
    while (!text.empty() && text.front() == ' ') {
        text.remove_prefix(1);
    }
    while (!text.empty() && text.back() == ' ') {
        text.remove_suffix(1);
    }
    return text;
}

// The log line written when Windows refuses a settings write. The caller decides what
// the user is told.
void logRefusedWrite(std::string_view file, std::string_view section, std::string_view key,
                     const RuntimeError& refusal) {
    const std::string description = "Could not write [" + std::string(section) + "] " +
                                    std::string(key) + " to " + std::string(file) + ": " +
                                    refusal.description();
    sysLogError(kFrameworkTitle, "winSetINISetting", refusal.number(), description, false);
}

// A value as read, trimmed; no value for a missing key or an empty value.
OptText settingOf(const std::optional<std::string>& value) {
    if (!value || value->empty()) {
        return OptText::none();
    }
    return OptText(std::string(trimSpaces(*value)));
}

}  // namespace

OptText winGetINISetting(std::string_view file, std::string_view section, std::string_view key) {
    try {
        return settingOf(platform::profiles().readString(file, section, key));
    } catch (const RuntimeError& error) {
        reportRuntimeError("winGetINISetting", error.number(), error.description());
        return OptText::none();
    }
}

OptText winGetINISettingChecked(std::string_view file, std::string_view section,
                                std::string_view key) {
    return settingOf(platform::profiles().readStringChecked(file, section, key));
}

bool winSetINISetting(std::string_view file, std::string_view section, std::string_view key,
                      const OptText& value) {
    try {
        const Status status =
            platform::profiles().writeString(file, section, key, value.optional());
        if (!status) {
            logRefusedWrite(file, section, key, status.error());
            return false;
        }
        return true;
    } catch (const RuntimeError& error) {
        reportRuntimeError("winSetINISetting", error.number(), error.description());
        return false;
    }
}

OptText winGetBaseFileName(std::string_view path, bool stripExtension) {
    try {
        const size_t separator = path.rfind('\\');
        const std::string_view name =
            separator == std::string_view::npos ? path : path.substr(separator + 1);
        if (!stripExtension) {
            return OptText(std::string(name));
        }
        const size_t dot = name.find('.');
        if (dot == std::string_view::npos) {
            throw RuntimeError(err::kInvalidProcedureCall);
        }
        return OptText(std::string(name.substr(0, dot)));
    } catch (const RuntimeError& error) {
        reportRuntimeError("winGetBaseFileName", error.number(), error.description());
        return OptText::none();
    }
}

}  // namespace orv
