#include "services/error_log.h"

#include <string>

#include "platform/clock.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/dates.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/filesystem.h"
#include "platform/system.h"

namespace orv {

namespace {

using platform::mb::kIconError;
using platform::mb::kOk;
using platform::mb::kSystemModal;

constexpr char kTab = '\t';

// The computer name for a log line. It never reports: a report that asked the
// reporting winGetHostName could report again, without end.
std::string hostNameForLog() {
    try {
        return platform::system().computerName().value_or(std::string());
    } catch (const RuntimeError&) {
        return std::string();
    }
}

std::string logPath(const std::string& programName) {
    std::string folder = platform::system().programFolder();
    if (folder.empty() || folder.back() != '\\') {
        folder += '\\';
    }
    return folder + programName + ".log";
}

std::string logLine(std::string_view title, std::string_view procedure, int32_t number,
                    std::string_view description) {
    // One clock reading for the whole time stamp.
    const platform::DateTime now = platform::clock().now();
    const std::string stamp = platform::formatLogTimeStamp(now, platform::clock().locale());
    const std::string_view kind = number != 0 ? "Run-Time Error" : "Action";
    const std::string_view text = number == 0 && description.empty() ? "Exit" : description;
    std::string line = stamp;
    line += kTab;
    line += hostNameForLog();
    line += kTab;
    line += kind;
    line += kTab;
    line += std::string(title) + ":" + std::string(procedure);
    line += kTab;
    line += std::to_string(number);
    line += kTab;
    line += text;
    return line;
}

std::string errorBoxText(std::string_view title, std::string_view procedure, int32_t number,
                         std::string_view description) {
    return "A critical run-time error has occurred. If this error is unable to be resolved "
           "document your actions prior to the error occurring and contact the developer.\r\n"
           "\r\n"
           "Module:                 " +
           std::string(title) + "\r\nSub/Function:       " + std::string(procedure) +
           "\r\nError Number:        " + std::to_string(number) +
           "\r\nError Description:   " + std::string(description);
}

// The box about a failure of the reporter itself, when the failure has a number to show.
void showReporterFailure(const RuntimeError& failure, const std::string& programName) {
    if (failure.number() <= 0) {
        return;
    }
    try {
        platform::dialogs().messageBox(failure.description(), programName,
                                       kOk | kIconError | kSystemModal);
    } catch (const RuntimeError&) {
        // Nothing is left to tell the user with.
    }
}

}  // namespace

void sysLogError(std::string_view title, std::string_view procedure, int32_t number,
                 std::string_view description, bool show) {
    std::string programName;
    try {
        programName = platform::system().programBaseName();
        platform::files().appendText(logPath(programName),
                                     logLine(title, procedure, number, description) + "\r\n");
    } catch (const RuntimeError& failure) {
        showReporterFailure(failure, programName);
    }
    if (number == 0 || !show) {
        return;
    }
    // Shown even when the log could not be written: the user must still learn of the error.
    try {
        platform::dialogs().messageBox(errorBoxText(title, procedure, number, description),
                                       programName + " Error", kOk | kIconError | kSystemModal);
    } catch (const RuntimeError& failure) {
        showReporterFailure(failure, programName);
    }
}

OptText winGetHostName() {
    try {
        return OptText(platform::system().computerName().value_or(std::string()));
    } catch (const RuntimeError& error) {
        reportRuntimeError("winGetHostName", error.number(), error.description());
        return OptText::none();
    }
}

void reportRuntimeError(std::string_view procedure, int32_t number, std::string_view description) {
    sysLogError(kFrameworkTitle, procedure, number, description, true);
}

}  // namespace orv
