// The rules the Windows backends apply to the texts Windows hands them.
#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/win32/clock.h"
#include "platform/win32/shortcuts.h"
#include "platform/win32/system.h"

namespace orv::platform::win32 {
namespace {

TEST(ModulePath, FolderHasNoTrailingSeparatorExceptAtADriveRoot) {
    struct Row {
        const char* path;
        const char* folder;
        const char* baseName;
    };
    constexpr std::array rows{
        Row{"C:\\Apps\\Orvane\\Pendrel 4.exe", "C:\\Apps\\Orvane", "Pendrel 4"},
        Row{"C:\\Pendrel 4.exe", "C:\\", "Pendrel 4"},
        Row{"\\\\server\\share\\Orvane.exe", "\\\\server\\share", "Orvane"},
        Row{"D:\\x\\Front.old.exe", "D:\\x", "Front.old"},
        Row{"D:\\x\\NoExtension", "D:\\x", "NoExtension"},
        Row{"D:\\dotted.dir\\Orvane", "D:\\dotted.dir", "Orvane"},
        Row{"D:\\x\\.exe", "D:\\x", ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.path);
        EXPECT_EQ(folderOfModulePath(row.path), row.folder);
        EXPECT_EQ(baseNameOfModulePath(row.path), row.baseName);
    }
}

TEST(CommandLine, ArgumentsFollowTheProgramNameAndItsBlanks) {
    struct Row {
        const wchar_t* line;
        const wchar_t* arguments;
    };
    constexpr std::array rows{
        Row{L"\"C:\\Program Files\\Orvane\\Orvane.exe\" /C", L"/C"},
        Row{L"\"C:\\Program Files\\Orvane\\Orvane.exe\"", L""},
        Row{L"C:\\Orvane\\Orvane.exe /H extra", L"/H extra"},
        Row{L"Orvane.exe \t  /r", L"/r"},
        Row{L"Orvane.exe", L""},
        Row{L"\"C:\\a b\\x.exe\"/I", L"/I"},
        Row{L"\"C:\\a b\\x.exe\"tail /I", L"tail /I"},
        Row{L"\"C:\\unterminated quote /C", L""},
        Row{L"x.exe /C  trailing  ", L"/C  trailing  "},
        Row{L"x.exe \"quoted argument\"", L"\"quoted argument\""},
        Row{L"", L""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(std::string(row.line, row.line + std::wstring_view(row.line).size()));
        EXPECT_EQ(argumentsOfCommandLine(row.line), row.arguments);
    }
}

TEST(ShortDatePattern, OrderComesFromTheFirstField) {
    struct Row {
        const char* pattern;
        std::optional<DateOrder> order;
    };
    const std::array rows{
        Row{"dd/MM/yyyy", DateOrder::DayMonthYear},
        Row{"M/d/yyyy", DateOrder::MonthDayYear},
        Row{"yyyy-MM-dd", DateOrder::YearMonthDay},
        Row{"d.M.yy", DateOrder::DayMonthYear},
        Row{"'Date 'MM/dd/yy", DateOrder::MonthDayYear},  // quoted text is no field
        Row{"dddd, MMMM d, yyyy", DateOrder::DayMonthYear},
        Row{"", std::nullopt},
        Row{"'dMy'", std::nullopt},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.pattern);
        EXPECT_EQ(dateOrderOfPattern(row.pattern), row.order);
    }
}

TEST(IconLocationText, SplitsTheIndexAfterTheLastComma) {
    struct Row {
        const char* text;
        const char* file;
        int index;
        const char* formatted;
    };
    constexpr std::array rows{
        Row{"C:\\Apps\\Orvane.exe,0", "C:\\Apps\\Orvane.exe", 0, "C:\\Apps\\Orvane.exe,0"},
        Row{"C:\\Apps\\Orvane.exe, 2", "C:\\Apps\\Orvane.exe", 2, "C:\\Apps\\Orvane.exe,2"},
        Row{"C:\\Apps\\Orvane.exe", "C:\\Apps\\Orvane.exe", 0, "C:\\Apps\\Orvane.exe,0"},
        Row{"C:\\a,b\\icon.ico", "C:\\a,b\\icon.ico", 0, "C:\\a,b\\icon.ico,0"},
        Row{"C:\\shell32.dll,-21", "C:\\shell32.dll", -21, "C:\\shell32.dll,-21"},
        Row{"C:\\x.ico,", "C:\\x.ico,", 0, "C:\\x.ico,,0"},
        Row{"", "", 0, ""},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        const IconLocation icon = parseIconLocation(row.text);
        EXPECT_EQ(icon.file, row.file);
        EXPECT_EQ(icon.index, row.index);
        EXPECT_EQ(formatIconLocation(icon), row.formatted);
    }
}

}  // namespace
}  // namespace orv::platform::win32
