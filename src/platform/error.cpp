#include "platform/error.h"

#include <array>

namespace orv {

namespace {

struct ErrorRow {
    int32_t number;
    std::string_view text;
};

constexpr std::array kErrorTable{
    ErrorRow{err::kInvalidProcedureCall, "Invalid procedure call or argument"},
    ErrorRow{err::kOverflow, "Overflow"},
    ErrorRow{err::kOutOfMemory, "Out of memory"},
    ErrorRow{err::kSubscriptOutOfRange, "Subscript out of range"},
    ErrorRow{err::kDivisionByZero, "Division by zero"},
    ErrorRow{err::kTypeMismatch, "Type mismatch"},
    ErrorRow{err::kBadFileName, "Bad file name or number"},
    ErrorRow{err::kFileNotFound, "File not found"},
    ErrorRow{err::kFileAlreadyOpen, "File already open"},
    ErrorRow{err::kDeviceIoError, "Device I/O error"},
    ErrorRow{err::kFileAlreadyExists, "File already exists"},
    ErrorRow{err::kDiskFull, "Disk full"},
    ErrorRow{err::kDeviceUnavailable, "Device unavailable"},
    ErrorRow{err::kPermissionDenied, "Permission denied"},
    ErrorRow{err::kDiskNotReady, "Disk not ready"},
    ErrorRow{err::kPathFileAccessError, "Path/File access error"},
    ErrorRow{err::kPathNotFound, "Path not found"},
    ErrorRow{err::kObjectNotSet, "Object variable or With block variable not set"},
    ErrorRow{err::kObjectUnloaded, "Object was unloaded"},
    ErrorRow{err::kInvalidPropertyValue, "Invalid property value"},
    ErrorRow{err::kCannotCreateObject, "ActiveX component can't create object"},
    ErrorRow{err::kAutomationError, "Automation error"},
    ErrorRow{err::kTimedOut, "The operation timed out"},
    ErrorRow{err::kUnexpected, "Application-defined or object-defined error"},
};

}  // namespace

std::string_view errorText(int32_t number) {
    for (const auto& row : kErrorTable) {
        if (row.number == number) {
            return row.text;
        }
    }
    return "Application-defined or object-defined error";
}

}  // namespace orv
