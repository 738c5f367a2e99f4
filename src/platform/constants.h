// Numeric constants of the Windows API that the program's logic passes through the
// platform layer, with the values Windows gives them. They carry names of their own
// (mb::kIconError for MB_ICONERROR) so that they never meet the Windows headers' macros.
#pragma once

#include <cstdint>

namespace orv::platform {

// Message-box styles (MB_*).
namespace mb {
inline constexpr uint32_t kOk = 0x0;
inline constexpr uint32_t kOkCancel = 0x1;
inline constexpr uint32_t kYesNo = 0x4;
inline constexpr uint32_t kIconError = 0x10;
inline constexpr uint32_t kIconQuestion = 0x20;
inline constexpr uint32_t kIconExclamation = 0x30;
inline constexpr uint32_t kDefButton2 = 0x100;
inline constexpr uint32_t kSystemModal = 0x1000;
}  // namespace mb

// Message-box answers (IDOK, ...).
namespace answer {
inline constexpr int32_t kOk = 1;
inline constexpr int32_t kCancel = 2;
inline constexpr int32_t kYes = 6;
inline constexpr int32_t kNo = 7;
}  // namespace answer

// Show commands (SW_*).
namespace sw {
inline constexpr int32_t kHide = 0;
inline constexpr int32_t kShowNormal = 1;
inline constexpr int32_t kShowMinimized = 2;
inline constexpr int32_t kShow = 5;
}  // namespace sw

// Special folders (CSIDL_*).
namespace csidl {
inline constexpr int32_t kDesktop = 0x00;
inline constexpr int32_t kPrograms = 0x02;
inline constexpr int32_t kAppData = 0x1A;
}  // namespace csidl

// Folder picker flags (BIF_*).
namespace bif {
inline constexpr uint32_t kReturnOnlyFsDirs = 0x1;
inline constexpr uint32_t kNewDialogStyle = 0x40;
}  // namespace bif

// Device capabilities (GetDeviceCaps indexes).
namespace caps {
inline constexpr int32_t kLogPixelsX = 88;
inline constexpr int32_t kLogPixelsY = 90;
}  // namespace caps

// Registry access masks (KEY_*).
namespace key {
inline constexpr uint32_t kRead = 0x20019;
inline constexpr uint32_t kAllAccess = 0xF003F;
}  // namespace key

// Registry value types (REG_*).
namespace regtype {
inline constexpr uint32_t kNone = 0;
inline constexpr uint32_t kSz = 1;
inline constexpr uint32_t kExpandSz = 2;
inline constexpr uint32_t kBinary = 3;
inline constexpr uint32_t kDword = 4;
inline constexpr uint32_t kMultiSz = 7;
inline constexpr uint32_t kQword = 11;
}  // namespace regtype

// Status codes of the registry calls (ERROR_*), as Windows returns them; both
// backends return these values.
namespace status {
inline constexpr int32_t kSuccess = 0;
inline constexpr int32_t kFileNotFound = 2;
inline constexpr int32_t kAccessDenied = 5;
inline constexpr int32_t kInvalidHandle = 6;
inline constexpr int32_t kInvalidParameter = 87;
inline constexpr int32_t kBadPathname = 161;
inline constexpr int32_t kMoreData = 234;
inline constexpr int32_t kNoMoreItems = 259;
inline constexpr int32_t kKeyDeleted = 1018;
}  // namespace status

}  // namespace orv::platform
