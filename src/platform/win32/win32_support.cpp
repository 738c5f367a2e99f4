#include "platform/win32/win32_support.h"

#include "platform/win32/errors.h"

#include <array>
#include <cstdio>

namespace orv::platform::win32 {

std::wstring toWide(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int needed = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<size_t>(needed), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), needed);
    return wide;
}

std::string toUtf8(std::wstring_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int needed =
        ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, text.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

std::string toCodePage(std::string_view text) {
    const std::wstring wide = toWide(text);
    if (wide.empty()) {
        return {};
    }
    const int length = static_cast<int>(wide.size());
    const int needed =
        ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string narrow(static_cast<size_t>(needed), '\0');
    ::WideCharToMultiByte(CP_ACP, 0, wide.data(), length, narrow.data(), needed, nullptr, nullptr);
    return narrow;
}

std::string toUtf8(const wchar_t* text) {
    return text == nullptr ? std::string() : toUtf8(std::wstring_view(text));
}

namespace {

struct CodeRow {
    DWORD code;
    int32_t number;
};

// One row per Windows error code that the program's numbers have a meaning for.
constexpr std::array kCodeTable{
    CodeRow{ERROR_FILE_NOT_FOUND, err::kFileNotFound},
    CodeRow{ERROR_PATH_NOT_FOUND, err::kPathNotFound},
    CodeRow{ERROR_TOO_MANY_OPEN_FILES, err::kPathFileAccessError},
    CodeRow{ERROR_ACCESS_DENIED, err::kPermissionDenied},
    CodeRow{ERROR_INVALID_HANDLE, err::kBadFileName},
    CodeRow{ERROR_NOT_ENOUGH_MEMORY, err::kOutOfMemory},
    CodeRow{ERROR_OUTOFMEMORY, err::kOutOfMemory},
    CodeRow{ERROR_INVALID_DRIVE, err::kDeviceUnavailable},
    CodeRow{ERROR_CURRENT_DIRECTORY, err::kPermissionDenied},
    CodeRow{ERROR_NOT_SAME_DEVICE, err::kPathFileAccessError},
    CodeRow{ERROR_WRITE_PROTECT, err::kPermissionDenied},
    CodeRow{ERROR_NOT_READY, err::kDiskNotReady},
    CodeRow{ERROR_CRC, err::kDeviceIoError},
    CodeRow{ERROR_SEEK, err::kDeviceIoError},
    CodeRow{ERROR_WRITE_FAULT, err::kDeviceIoError},
    CodeRow{ERROR_READ_FAULT, err::kDeviceIoError},
    CodeRow{ERROR_GEN_FAILURE, err::kDeviceIoError},
    CodeRow{ERROR_SHARING_VIOLATION, err::kPermissionDenied},
    CodeRow{ERROR_LOCK_VIOLATION, err::kPermissionDenied},
    CodeRow{ERROR_HANDLE_DISK_FULL, err::kDiskFull},
    CodeRow{ERROR_BAD_NETPATH, err::kPathNotFound},
    CodeRow{ERROR_NETWORK_ACCESS_DENIED, err::kPermissionDenied},
    CodeRow{ERROR_BAD_NET_NAME, err::kPathNotFound},
    CodeRow{ERROR_FILE_EXISTS, err::kFileAlreadyExists},
    CodeRow{ERROR_INVALID_PARAMETER, err::kInvalidProcedureCall},
    CodeRow{ERROR_DISK_FULL, err::kDiskFull},
    CodeRow{ERROR_INVALID_NAME, err::kBadFileName},
    CodeRow{ERROR_DIR_NOT_EMPTY, err::kPathFileAccessError},
    CodeRow{ERROR_BAD_PATHNAME, err::kPathNotFound},
    CodeRow{ERROR_ALREADY_EXISTS, err::kFileAlreadyExists},
    CodeRow{ERROR_FILENAME_EXCED_RANGE, err::kBadFileName},
    CodeRow{ERROR_DIRECTORY, err::kPathNotFound},
    CodeRow{ERROR_DEVICE_NOT_CONNECTED, err::kDeviceUnavailable},
    CodeRow{ERROR_USER_MAPPED_FILE, err::kPermissionDenied},
    CodeRow{ERROR_TIMEOUT, err::kTimedOut},
};

const CodeRow* findRow(DWORD code) {
    for (const auto& row : kCodeTable) {
        if (row.code == code) {
            return &row;
        }
    }
    return nullptr;
}

// The system's message for a code, without its trailing line break.
std::string systemMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD flags =
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS;
    const DWORD length =
        ::FormatMessageW(flags, nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::string text;
    if (length > 0 && buffer != nullptr) {
        text = toUtf8(std::wstring_view(buffer, length));
    }
    ::LocalFree(buffer);
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) {
        text.pop_back();
    }
    return text;
}

}  // namespace

int32_t errorNumberFor(DWORD code) {
    const CodeRow* row = findRow(code);
    return row != nullptr ? row->number : err::kUnexpected;
}

RuntimeError errorFor(DWORD code) {
    if (const CodeRow* row = findRow(code)) {
        return RuntimeError(row->number);
    }
    std::string text = code == ERROR_SUCCESS ? std::string() : systemMessage(code);
    if (text.empty()) {
        text = std::string(errorText(err::kUnexpected));
    }
    return RuntimeError(err::kUnexpected, text + " (Windows error " + std::to_string(code) + ")");
}

RuntimeError lastError() {
    return errorFor(::GetLastError());
}

RuntimeError errorForHresult(HRESULT hr) {
    const auto code = static_cast<DWORD>(hr);
    if (HRESULT_FACILITY(hr) == FACILITY_WIN32) {
        return errorFor(HRESULT_CODE(hr));
    }
    switch (hr) {
        case E_OUTOFMEMORY:
            return RuntimeError(err::kOutOfMemory);
        case E_ACCESSDENIED:
            return RuntimeError(err::kPermissionDenied);
        case E_INVALIDARG:
            return RuntimeError(err::kInvalidProcedureCall);
        case REGDB_E_CLASSNOTREG:
        case CO_E_NOTINITIALIZED:
            return RuntimeError(err::kCannotCreateObject);
        default:
            break;
    }
    std::string text = systemMessage(code);
    if (text.empty()) {
        text = std::string(errorText(err::kAutomationError));
    }
    char hex[16];
    std::snprintf(hex, sizeof hex, "0x%08lX", static_cast<unsigned long>(code));
    return RuntimeError(err::kAutomationError, text + " (" + hex + ")");
}

RuntimeError errorForCode(uint32_t code) {
    return errorFor(static_cast<DWORD>(code));
}

RuntimeError errorForHresultBits(uint32_t hresult) {
    return errorForHresult(static_cast<HRESULT>(hresult));
}

void checkWin32(BOOL ok) {
    if (!ok) {
        throw lastError();
    }
}

void checkHresult(HRESULT hr) {
    if (FAILED(hr)) {
        throw errorForHresult(hr);
    }
}

ComApartment::ComApartment() noexcept {
    const HRESULT hr = ::CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    // S_FALSE: already initialised on this thread, which still needs its CoUninitialize.
    initialised_ = SUCCEEDED(hr);
}

ComApartment::~ComApartment() {
    if (initialised_) {
        ::CoUninitialize();
    }
}

}  // namespace orv::platform::win32
