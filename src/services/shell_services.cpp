#include "services/shell_services.h"

#include <array>
#include <cmath>
#include <limits>

#include "platform/constants.h"
#include "platform/context.h"
#include "platform/dialogs.h"
#include "platform/error.h"
#include "platform/shell.h"
#include "platform/system.h"
#include "services/error_log.h"

namespace orv {

namespace {

struct ShellErrorRow {
    int32_t code;
    std::string_view text;
};

constexpr std::array kShellErrors{
    ShellErrorRow{0, "The operating system is out of memory or resources."},
    ShellErrorRow{2, "The specified file was not found."},
    ShellErrorRow{3, "The specified path was not found."},
    ShellErrorRow{5, "The operating system denied access to the specified file."},
    ShellErrorRow{8, "There was not enough memory to complete the operation."},
    ShellErrorRow{11, "The .exe file is invalid (non-Win32\u00AE .exe or error in .exe image)."},
    ShellErrorRow{26, "A sharing violation occurred."},
    ShellErrorRow{27, "The file name association is incomplete or invalid."},
    ShellErrorRow{28, "The DDE transaction could not be completed because the request timed out."},
    ShellErrorRow{29, "The DDE transaction failed."},
    ShellErrorRow{30,
                  "The DDE transaction could not be completed because other DDE transactions "
                  "were being processed."},
    ShellErrorRow{31, "There is no application associated with the given file name extension."},
    ShellErrorRow{32, "The specified dynamic-link library was not found."},
};

// Text that Windows handed back in a buffer ends at its first NUL.
std::string untilNul(std::string text) {
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
    }
    return text;
}

char lowerAscii(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string lowerCase(std::string_view text) {
    std::string lowered(text);
    for (char& c : lowered) {
        c = lowerAscii(c);
    }
    return lowered;
}

// The "File Open Error" explanation of a failed start.
std::string fileOpenErrorText(std::intptr_t result) {
    // Only a code of the table has an explanation; a result beyond 32 bits has none.
    const bool fits = result >= std::numeric_limits<int32_t>::min() &&
                      result <= std::numeric_limits<int32_t>::max();
    const OptText reason = fits ? winGetShellExecuteError(static_cast<int32_t>(result)) : OptText();
    return platform::system().programBaseName() +
           " has encountered the following unexpected event while attempting the file "
           "operation. " +
           reason.str() +
           "\r\n\r\n"
           "Please resolve this error before attempting this operation again.";
}

// The nearest whole number, halves going to the even neighbour; a result outside the
// 32-bit range is an overflow.
int32_t roundHalfEven(double value) {
    double whole = std::floor(value);
    const double fraction = value - whole;
    if (fraction > 0.5 || (fraction == 0.5 && std::fmod(whole, 2.0) != 0.0)) {
        whole += 1.0;
    }
    if (!(whole >= std::numeric_limits<int32_t>::min() &&
          whole <= std::numeric_limits<int32_t>::max())) {
        throw RuntimeError(err::kOverflow);
    }
    return static_cast<int32_t>(whole);
}

}  // namespace

bool winOpenFile(std::string_view file, std::string_view parameters, int32_t showCommand,
                 bool runAs) {
    try {
        const std::intptr_t result =
            platform::shell().execute(runAs ? "runas" : "Open", file, parameters, "", showCommand);
        if (result > 32) {
            return true;
        }
        (void)platform::dialogs().messageBox(
            fileOpenErrorText(result), "File Open Error",
            platform::mb::kOk | platform::mb::kIconError | platform::mb::kSystemModal);
        return false;
    } catch (const RuntimeError& e) {
        reportRuntimeError("winOpenFile", e.number(), e.description());
        return false;
    }
}

OptText winGetShellExecuteError(int32_t code) {
    for (const auto& row : kShellErrors) {
        if (row.code == code) {
            return std::string(row.text);
        }
    }
    return std::string();
}

std::string winGetSpecialFolder(int32_t csidl) {
    std::optional<std::string> path = platform::shell().specialFolder(csidl);
    return path ? untilNul(std::move(*path)) : std::string();
}

OptText winBrowseFolder(std::string_view title, bool newStyle) {
    try {
        const uint32_t flags =
            platform::bif::kReturnOnlyFsDirs | (newStyle ? platform::bif::kNewDialogStyle : 0u);
        std::optional<std::string> picked = platform::dialogs().browseForFolder(title, flags);
        return picked ? untilNul(std::move(*picked)) : std::string();
    } catch (const RuntimeError& e) {
        reportRuntimeError("winBrowseFolder", e.number(), e.description());
        return OptText::none();
    }
}

bool sysIsFormLoaded(std::string_view windowName) {
    try {
        const std::string wanted = lowerCase(windowName);
        for (const std::string& loaded : platform::processState().loadedWindows) {
            if (lowerCase(loaded) == wanted) {
                return true;
            }
        }
        return false;
    } catch (const RuntimeError& e) {
        reportRuntimeError("sysIsFormLoaded", e.number(), e.description());
        return false;
    }
}

int32_t winPixelsToTwips(int32_t pixels, int32_t index, platform::WindowHandle window) {
    int32_t& pixelsPerInch = platform::processState().twipsPixelsPerInch;
    try {
        // Read once per process: the first call's index decides for every later call.
        if (pixelsPerInch == 0) {
            pixelsPerInch = platform::system().deviceCaps(window, index);
        }
        if (pixelsPerInch == 0) {
            throw RuntimeError(err::kDivisionByZero);
        }
        return roundHalfEven(1440.0 / pixelsPerInch * pixels);
    } catch (const RuntimeError& e) {
        reportRuntimeError("winPixelsToTwips", e.number(), e.description());
        return 0;
    }
}

}  // namespace orv
