// Windows error codes to the program's error numbers.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/error.h"
#include "platform/win32/errors.h"

namespace orv::platform::win32 {
namespace {

TEST(WindowsErrorCodes, MapToThePositiveNumbersOfTheProgram) {
    struct Row {
        uint32_t code;
        int32_t number;
    };
    constexpr std::array rows{
        Row{2, err::kFileNotFound},
        Row{3, err::kPathNotFound},
        Row{5, err::kPermissionDenied},
        Row{8, err::kOutOfMemory},
        Row{15, err::kDeviceUnavailable},
        Row{19, err::kPermissionDenied},
        Row{21, err::kDiskNotReady},
        Row{32, err::kPermissionDenied},
        Row{33, err::kPermissionDenied},
        Row{39, err::kDiskFull},
        Row{53, err::kPathNotFound},
        Row{67, err::kPathNotFound},
        Row{80, err::kFileAlreadyExists},
        Row{87, err::kInvalidProcedureCall},
        Row{112, err::kDiskFull},
        Row{123, err::kBadFileName},
        Row{145, err::kPathFileAccessError},
        Row{183, err::kFileAlreadyExists},
        Row{206, err::kBadFileName},
        Row{267, err::kPathNotFound},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        const RuntimeError error = errorForCode(row.code);
        EXPECT_EQ(error.number(), row.number);
        EXPECT_EQ(error.description(), errorText(row.number));
    }
}

TEST(WindowsErrorCodes, CodesWithoutARowStayPositiveAndNameTheCode) {
    for (const uint32_t code : {0u, 1u, 1234u, 0xFFFFFFFFu}) {
        SCOPED_TRACE(code);
        const RuntimeError error = errorForCode(code);
        EXPECT_EQ(error.number(), err::kUnexpected);
        EXPECT_NE(error.description().find("(Windows error " + std::to_string(code) + ")"),
                  std::string::npos)
            << error.description();
    }
}

TEST(WindowsErrorCodes, FailedComCalls) {
    struct Row {
        uint32_t hresult;
        int32_t number;
    };
    constexpr std::array rows{
        Row{0x80070002u, err::kFileNotFound},  // a Windows error as an HRESULT
        Row{0x80070003u, err::kPathNotFound},         Row{0x80070005u, err::kPermissionDenied},
        Row{0x8007000Eu, err::kOutOfMemory},           // E_OUTOFMEMORY
        Row{0x80070057u, err::kInvalidProcedureCall},  // E_INVALIDARG
        Row{0x80040154u, err::kCannotCreateObject},    // class not registered
        Row{0x800401F0u, err::kCannotCreateObject},    // COM not initialised
        Row{0x80004005u, err::kAutomationError},       // E_FAIL
        Row{0x80030002u, err::kAutomationError},       // a storage failure without a row
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.hresult);
        const RuntimeError error = errorForHresultBits(row.hresult);
        EXPECT_EQ(error.number(), row.number) << error.description();
        EXPECT_FALSE(error.description().empty());
    }
}

}  // namespace
}  // namespace orv::platform::win32
