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

// Window messages (WM_*) that the window layer passes through a window's procedure.
namespace wm {
inline constexpr uint32_t kDestroy = 0x0002;
inline constexpr uint32_t kActivate = 0x0006;
inline constexpr uint32_t kClose = 0x0010;
inline constexpr uint32_t kActivateApp = 0x001C;
inline constexpr uint32_t kCommand = 0x0111;
inline constexpr uint32_t kTimer = 0x0113;
}  // namespace wm

// The system's colours as window colours: the system colour index (COLOR_*) with the top
// bit set, told apart from a red-green-blue value and looked up when drawn.
namespace syscolour {
inline constexpr uint32_t kWindow = 0x80000005;
inline constexpr uint32_t kWindowText = 0x80000008;
inline constexpr uint32_t kButtonFace = 0x8000000F;
inline constexpr uint32_t kButtonShadow = 0x80000010;
inline constexpr uint32_t kButtonText = 0x80000012;
}  // namespace syscolour

// Region combination modes (RGN_*) for CombineRgn.
namespace rgn {
inline constexpr int32_t kAnd = 1;
inline constexpr int32_t kOr = 2;
inline constexpr int32_t kXor = 3;
inline constexpr int32_t kDiff = 4;
inline constexpr int32_t kCopy = 5;
}  // namespace rgn

// What CombineRgn and OffsetRgn return: the kind of region that results, or an error.
namespace rgnkind {
inline constexpr int32_t kError = 0;
inline constexpr int32_t kNull = 1;     // empty
inline constexpr int32_t kSimple = 2;   // one rectangle
inline constexpr int32_t kComplex = 3;  // more than one rectangle
}  // namespace rgnkind

// Raster operations for BitBlt.
namespace rop {
inline constexpr uint32_t kSrcCopy = 0x00CC0020;
inline constexpr uint32_t kSrcPaint = 0x00EE0086;
inline constexpr uint32_t kSrcAnd = 0x008800C6;
inline constexpr uint32_t kSrcInvert = 0x00660046;
inline constexpr uint32_t kNotSrcCopy = 0x00330008;
inline constexpr uint32_t kDstInvert = 0x00550009;
inline constexpr uint32_t kBlackness = 0x00000042;
inline constexpr uint32_t kWhiteness = 0x00FF0062;
}  // namespace rop

// Compression of a device-independent bitmap (BI_*).
namespace bi {
inline constexpr uint32_t kRgb = 0;
inline constexpr uint32_t kBitFields = 3;
}  // namespace bi

}  // namespace orv::platform
