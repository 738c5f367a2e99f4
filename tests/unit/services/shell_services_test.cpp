#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/shell.h"
#include "platform/sim/system.h"
#include "services/shell_services.h"

namespace orv {
namespace {

using platform::sim::ShownBox;
namespace answer = platform::answer;
namespace csidl = platform::csidl;

constexpr uint32_t kCriticalSystemModal = 0x1010;

// Whether a box is the error reporter's critical box for that procedure and error.
::testing::AssertionResult isReport(const ShownBox& box, std::string_view procedure, int32_t number,
                                    std::string_view description) {
    const std::string expected =
        "A critical run-time error has occurred. If this error is unable to be resolved "
        "document your actions prior to the error occurring and contact the developer.\r\n"
        "\r\n"
        "Module:                 Calvarine 2\r\n"
        "Sub/Function:       " +
        std::string(procedure) + "\r\nError Number:        " + std::to_string(number) +
        "\r\nError Description:   " + std::string(description);
    if (box.text != expected || box.title != "Orvane Error" || box.style != kCriticalSystemModal) {
        return ::testing::AssertionFailure()
               << "box \"" << box.title << "\" (style " << box.style << "): " << box.text;
    }
    return ::testing::AssertionSuccess();
}

// The application log's content without its time stamps, one line per report.
std::vector<std::string> loggedReports(platform::sim::Machine& machine) {
    const std::string log = "C:\\Program\\Orvane.log";
    if (!machine.files().stat(log)) {
        return {};
    }
    std::vector<std::string> reports;
    const std::string text = machine.files().readFile(log);
    size_t start = 0;
    for (size_t end; (end = text.find("\r\n", start)) != std::string::npos; start = end + 2) {
        const std::string line = text.substr(start, end - start);
        reports.push_back(line.substr(line.find('\t') + 1));
    }
    return reports;
}

std::string fileOpenErrorText(std::string_view program, std::string_view reason) {
    return std::string(program) +
           " has encountered the following unexpected event while attempting the file "
           "operation. " +
           std::string(reason) +
           "\r\n\r\nPlease resolve this error before attempting this operation again.";
}

// A shell whose calls fail as an unexpected run-time failure would.
class FailingShell final : public platform::Shell {
  public:
    std::intptr_t execute(std::string_view, std::string_view, std::string_view, std::string_view,
                          int32_t) override {
        throw RuntimeError(err::kOutOfMemory);
    }
    std::optional<std::string> specialFolder(int32_t) override {
        throw RuntimeError(err::kPermissionDenied);
    }
};

// Boxes as the simulated machine shows them, but a folder picker that fails.
class FailingPicker final : public platform::Dialogs {
  public:
    explicit FailingPicker(platform::Dialogs& boxes) : boxes_(boxes) {}
    int32_t messageBox(std::string_view text, std::string_view title, uint32_t style) override {
        return boxes_.messageBox(text, title, style);
    }
    std::optional<std::string> browseForFolder(std::string_view, uint32_t) override {
        throw RuntimeError(err::kCannotCreateObject);
    }

  private:
    platform::Dialogs& boxes_;  // not owned
};

struct ShellErrorRow {
    int32_t code;
    std::string text;
};

const std::vector<ShellErrorRow>& shellErrorRows() {
    static const std::vector<ShellErrorRow> rows{
        {0, "The operating system is out of memory or resources."},
        {2, "The specified file was not found."},
        {3, "The specified path was not found."},
        {5, "The operating system denied access to the specified file."},
        {8, "There was not enough memory to complete the operation."},
        {11, "The .exe file is invalid (non-Win32\xC2\xAE .exe or error in .exe image)."},
        {26, "A sharing violation occurred."},
        {27, "The file name association is incomplete or invalid."},
        {28, "The DDE transaction could not be completed because the request timed out."},
        {29, "The DDE transaction failed."},
        {30,
         "The DDE transaction could not be completed because other DDE transactions were being "
         "processed."},
        {31, "There is no application associated with the given file name extension."},
        {32, "The specified dynamic-link library was not found."},
        // Codes outside the table have no text.
        {1, ""},
        {4, ""},
        {6, ""},
        {25, ""},
        {33, ""},
        {42, ""},
        {-1, ""},
        {std::numeric_limits<int32_t>::min(), ""},
    };
    return rows;
}

TEST(ShellExecuteErrorText, EveryCodeGivesItsTextOrEmptyText) {
    platform::sim::ScopedMachine m;
    for (const auto& row : shellErrorRows()) {
        SCOPED_TRACE(testing::Message() << "code " << row.code);
        const OptText text = winGetShellExecuteError(row.code);
        EXPECT_TRUE(text.hasValue());
        EXPECT_EQ(text.str(), row.text);
    }
}

TEST(OpenFile, EachShellFailureShowsFileOpenErrorWithItsTextAndGivesFalse) {
    std::vector<ShellErrorRow> rows = shellErrorRows();
    rows.erase(std::remove_if(rows.begin(), rows.end(), [](const auto& r) { return r.code > 32; }),
               rows.end());
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "code " << row.code);
        platform::sim::ScopedMachine m;
        m->system().setProgram("S:\\Apps", "Pendrel 4");
        m->shell().failNextStart(row.code);
        m->dialogs().expectBox("File Open Error", answer::kOk);

        EXPECT_FALSE(winOpenFile("C:\\Office\\MSACCESS.EXE", "/runtime", 1, false));
        ASSERT_EQ(m->dialogs().boxes().size(), 1u);
        const ShownBox& box = m->dialogs().boxes()[0];
        EXPECT_EQ(box.text, fileOpenErrorText("Pendrel 4", row.text));
        EXPECT_EQ(box.title, "File Open Error");
        EXPECT_EQ(box.style, kCriticalSystemModal);
    }
}

TEST(OpenFile, AResultBeyondThirtyTwoBitsIsNotTakenForACodeOfTheTable) {
    if constexpr (sizeof(std::intptr_t) > 4) {
        platform::sim::ScopedMachine m;
        m->shell().failNextStart(-(std::intptr_t{1} << 32) + 2);  // low 32 bits read 2
        m->dialogs().expectBox("File Open Error", answer::kOk);
        EXPECT_FALSE(winOpenFile("C:\\A.exe", "", 1, false));
        EXPECT_EQ(m->dialogs().boxes().at(0).text, fileOpenErrorText("Orvane", ""));
    }
}

TEST(OpenFile, AResultAbove32StartsWithTheGivenVerbParametersAndShowCommand) {
    struct Row {
        bool runAs;
        int32_t show;
        std::intptr_t result;
        const char* verb;
    };
    const std::vector<Row> rows{
        {false, platform::sw::kShowNormal, 33, "Open"},
        {false, platform::sw::kShowMinimized, 42, "Open"},
        {true, platform::sw::kShow, std::intptr_t{1} << 20, "runas"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message() << "verb " << row.verb << ", result " << row.result);
        platform::sim::ScopedMachine m;
        m->clock().advance(1500);
        m->shell().failNextStart(row.result);
        EXPECT_TRUE(winOpenFile("C:\\Program Files\\Office\\MSACCESS.EXE",
                                "/runtime \"C:\\Users\\user\\Front End.accdb\" /cmd opendatabase",
                                row.show, row.runAs));
        ASSERT_EQ(m->shell().starts().size(), 1u);
        const auto& start = m->shell().starts()[0];
        EXPECT_EQ(start.verb, row.verb);
        EXPECT_EQ(start.file, "C:\\Program Files\\Office\\MSACCESS.EXE");
        EXPECT_EQ(start.parameters,
                  "/runtime \"C:\\Users\\user\\Front End.accdb\" /cmd opendatabase");
        EXPECT_EQ(start.directory, "");
        EXPECT_EQ(start.showCommand, row.show);
        EXPECT_EQ(start.atMilliseconds, 1500u);
        EXPECT_TRUE(m->dialogs().boxes().empty());
    }
}

TEST(OpenFile, PathsWithBlanksOrQuotesStartAndMissingOnesExplainWhy) {
    struct Row {
        const char* file;
        bool started;
        std::string reason;  // the explanation in the "File Open Error" box
    };
    const std::vector<Row> rows{
        {"C:\\Program Files\\Office 16\\MSACCESS.EXE", true, ""},
        {"\"C:\\Program Files\\Office 16\\MSACCESS.EXE\"", true, ""},
        {"C:\\Users\\user\\Orvane\\User Guide.pdf", true, ""},
        {"C:\\Program Files\\Office 16\\Missing.exe", false, "The specified file was not found."},
        {"\"C:\\Users\\user\\Orvane\\Missing Guide.pdf\"", false,
         "The specified file was not found."},
        {"C:\\Program Files\\Office 15\\MSACCESS.EXE", false, "The specified path was not found."},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        platform::sim::ScopedMachine m;
        m->files().createFolderTree("C:\\Program Files\\Office 16");
        m->files().writeFile("C:\\Program Files\\Office 16\\MSACCESS.EXE", "MZ");
        m->files().createFolderTree("C:\\Users\\user\\Orvane");
        m->files().writeFile("C:\\Users\\user\\Orvane\\User Guide.pdf", "%PDF");
        if (!row.started) {
            m->dialogs().expectBox("File Open Error", answer::kOk);
        }
        EXPECT_EQ(winOpenFile(row.file, "", platform::sw::kShowNormal, false), row.started);
        ASSERT_EQ(m->shell().starts().size(), 1u);
        EXPECT_EQ(m->shell().starts()[0].file, row.file);
        if (row.started) {
            EXPECT_TRUE(m->dialogs().boxes().empty());
        } else {
            ASSERT_EQ(m->dialogs().boxes().size(), 1u);
            EXPECT_EQ(m->dialogs().boxes()[0].text, fileOpenErrorText("Orvane", row.reason));
        }
    }
}

TEST(OpenFile, AnUnexpectedFailureIsReportedAndGivesFalse) {
    platform::sim::ScopedMachine m;
    FailingShell failing;
    platform::Platform withFailingShell = m->platform();
    withFailingShell.shell = &failing;
    platform::PlatformScope scope(withFailingShell);

    m->dialogs().expectBox("Orvane Error", answer::kOk);
    EXPECT_FALSE(winOpenFile("C:\\A.exe", "", 1, false));
    ASSERT_EQ(m->dialogs().boxes().size(), 1u);
    EXPECT_TRUE(isReport(m->dialogs().boxes()[0], "winOpenFile", 7, "Out of memory"));
    EXPECT_EQ(
        loggedReports(m.machine()),
        std::vector<std::string>{"PC1\tRun-Time Error\tCalvarine 2:winOpenFile\t7\tOut of memory"});
}

TEST(SpecialFolder, GivesThePathOfEachFolderOrEmptyTextWhenTheLocationFails) {
    platform::sim::ScopedMachine m;
    struct Row {
        int32_t csidl;
        std::string expected;
    };
    const std::vector<Row> defaults{
        {csidl::kAppData, "C:\\Users\\user\\AppData\\Roaming"},
        {csidl::kDesktop, "C:\\Users\\user\\Desktop"},
        {csidl::kPrograms,
         "C:\\Users\\user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"},
        {0x05, ""},  // a folder the machine does not know
    };
    for (const auto& row : defaults) {
        SCOPED_TRACE(testing::Message() << "CSIDL " << row.csidl);
        EXPECT_EQ(winGetSpecialFolder(row.csidl), row.expected);
    }

    m->shell().setSpecialFolder(csidl::kAppData, "D:\\Profiles\\Ann Lee\\Roaming");
    EXPECT_EQ(winGetSpecialFolder(csidl::kAppData), "D:\\Profiles\\Ann Lee\\Roaming");
    m->shell().setSpecialFolder(csidl::kDesktop, std::string("E:\\Desk\0    ", 12));
    EXPECT_EQ(winGetSpecialFolder(csidl::kDesktop), "E:\\Desk");
    m->shell().setSpecialFolder(csidl::kPrograms, std::nullopt);
    EXPECT_EQ(winGetSpecialFolder(csidl::kPrograms), "");
    EXPECT_TRUE(m->dialogs().boxes().empty());
}

TEST(SpecialFolder, AnUnexpectedFailureReachesTheCaller) {
    platform::sim::ScopedMachine m;
    FailingShell failing;
    platform::Platform withFailingShell = m->platform();
    withFailingShell.shell = &failing;
    platform::PlatformScope scope(withFailingShell);
    EXPECT_THROW((void)winGetSpecialFolder(csidl::kAppData), RuntimeError);
    EXPECT_TRUE(m->dialogs().boxes().empty());
    EXPECT_TRUE(loggedReports(m.machine()).empty());
}

TEST(BrowseFolder, PassesTitleAndFlagsAndGivesThePickedFolderOrEmptyTextOnCancel) {
    struct Row {
        const char* title;
        bool newStyle;
        std::optional<std::string> picked;
        uint32_t flags;
        std::string expected;
    };
    const std::vector<Row> rows{
        {"Select the server folder", false, "\\\\server\\share\\Orvane", 0x01,
         "\\\\server\\share\\Orvane"},
        {"Select the server folder", true, "S:\\Apps\\Orvane 2", 0x41, "S:\\Apps\\Orvane 2"},
        {"Pick", true, std::nullopt, 0x41, ""},
        {"Pick", false, std::string("C:\\Data\0junk", 12), 0x01, "C:\\Data"},
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(testing::Message() << "row " << i);
        platform::sim::ScopedMachine m;
        m->dialogs().expectPicker(rows[i].picked);
        const OptText result = winBrowseFolder(rows[i].title, rows[i].newStyle);
        EXPECT_TRUE(result.hasValue());
        EXPECT_EQ(result.str(), rows[i].expected);
        ASSERT_EQ(m->dialogs().pickers().size(), 1u);
        EXPECT_EQ(m->dialogs().pickers()[0].title, rows[i].title);
        EXPECT_EQ(m->dialogs().pickers()[0].flags, rows[i].flags);
        EXPECT_TRUE(m->dialogs().boxes().empty());
        EXPECT_TRUE(loggedReports(m.machine()).empty());
    }
}

TEST(BrowseFolder, AnUnexpectedFailureIsReportedAndGivesNoValue) {
    platform::sim::ScopedMachine m;
    FailingPicker failing(m->dialogs());
    platform::Platform withFailingPicker = m->platform();
    withFailingPicker.dialogs = &failing;
    platform::PlatformScope scope(withFailingPicker);

    m->dialogs().expectBox("Orvane Error", answer::kOk);
    EXPECT_FALSE(winBrowseFolder("Pick", true).hasValue());
    ASSERT_EQ(m->dialogs().boxes().size(), 1u);
    EXPECT_TRUE(isReport(m->dialogs().boxes()[0], "winBrowseFolder", 429,
                         "ActiveX component can't create object"));
    EXPECT_EQ(loggedReports(m.machine()),
              std::vector<std::string>{"PC1\tRun-Time Error\tCalvarine 2:winBrowseFolder\t429\t"
                                       "ActiveX component can't create object"});
}

TEST(IsFormLoaded, ComparesNamesWithoutRegardToCase) {
    platform::sim::ScopedMachine m;
    m->platform().state.loadedWindows = {"frmSplash", "frmCompact"};
    struct Row {
        const char* name;
        bool loaded;
    };
    const std::vector<Row> rows{
        {"frmCompact", true}, {"FRMCOMPACT", true},   {"frmsplash", true}, {"frmSetup", false},
        {"frmCompac", false}, {"frmCompact ", false}, {"", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(sysIsFormLoaded(row.name), row.loaded);
    }
    m->platform().state.loadedWindows.clear();
    EXPECT_FALSE(sysIsFormLoaded("frmSplash"));
}

TEST(PixelsToTwips, ConvertsAtTheScreenDensityRoundingHalvesToEven) {
    struct Row {
        int32_t pixelsPerInch;
        int32_t pixels;
        int32_t twips;
    };
    const std::vector<Row> rows{
        {96, 4, 60},     {120, 4, 48},     {96, 1, 15},   {96, 0, 0},   {96, -4, -60},
        {144, 3, 30},    {72, 1, 20},      {100, 7, 101}, {960, 1, 2},  {960, 3, 4},
        {960, 5, 8},     {960, -1, -2},    {960, -3, -4}, {2880, 1, 0}, {2880, 3, 2},
        {96, 498, 7470}, {120, 439, 5268},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.pixels << " pixels at " << row.pixelsPerInch << " pixels per inch");
        platform::sim::ScopedMachine m;
        m->system().setPixelsPerInch(row.pixelsPerInch);
        EXPECT_EQ(winPixelsToTwips(row.pixels, platform::caps::kLogPixelsX, 0x10), row.twips);
        EXPECT_EQ(platform::processState().twipsPixelsPerInch, row.pixelsPerInch);
        EXPECT_EQ(m->system().deviceContextsTaken(), 1);
    }
}

TEST(PixelsToTwips, TheFirstReadingServesEveryLaterCall) {
    platform::sim::ScopedMachine m;
    m->system().setPixelsPerInch(120);
    EXPECT_EQ(winPixelsToTwips(4, platform::caps::kLogPixelsX, 0x10), 48);
    m->system().setPixelsPerInch(96);
    EXPECT_EQ(winPixelsToTwips(4, platform::caps::kLogPixelsX, 0x20), 48);
    EXPECT_EQ(winPixelsToTwips(8, 8, 0x20), 96);  // another index reads nothing anew
    EXPECT_EQ(m->system().deviceContextsTaken(), 1);
    EXPECT_EQ(platform::processState().twipsPixelsPerInch, 120);
}

TEST(PixelsToTwips, AZeroReadingIsReportedGivesZeroAndIsReadAgainNextTime) {
    platform::sim::ScopedMachine m;
    m->system().setPixelsPerInch(0);
    m->dialogs().expectBox("Orvane Error", answer::kOk);
    EXPECT_EQ(winPixelsToTwips(4, platform::caps::kLogPixelsX, 0x10), 0);
    ASSERT_EQ(m->dialogs().boxes().size(), 1u);
    EXPECT_TRUE(isReport(m->dialogs().boxes()[0], "winPixelsToTwips", 11, "Division by zero"));
    EXPECT_EQ(loggedReports(m.machine()),
              std::vector<std::string>{
                  "PC1\tRun-Time Error\tCalvarine 2:winPixelsToTwips\t11\tDivision by zero"});
    EXPECT_EQ(platform::processState().twipsPixelsPerInch, 0);

    m->system().setPixelsPerInch(120);
    EXPECT_EQ(winPixelsToTwips(4, platform::caps::kLogPixelsX, 0x10), 48);
    EXPECT_EQ(m->system().deviceContextsTaken(), 2);
}

TEST(PixelsToTwips, OtherFailuresAreReportedAndGiveZero) {
    struct Row {
        const char* what;
        bool deviceContextFails;
        int32_t pixels;
        int32_t number;
        std::string description;
        int32_t cached;
    };
    const std::vector<Row> rows{
        {"no device context", true, 4, err::kUnexpected,
         "The device context could not be obtained.", 0},
        {"result beyond 32 bits", false, std::numeric_limits<int32_t>::max(), err::kOverflow,
         "Overflow", 96},
        {"negative result beyond 32 bits", false, std::numeric_limits<int32_t>::min(),
         err::kOverflow, "Overflow", 96},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.what);
        platform::sim::ScopedMachine m;
        m->system().setDeviceContextFails(row.deviceContextFails);
        m->dialogs().expectBox("Orvane Error", answer::kOk);
        EXPECT_EQ(winPixelsToTwips(row.pixels, platform::caps::kLogPixelsX, 0x10), 0);
        ASSERT_EQ(m->dialogs().boxes().size(), 1u);
        EXPECT_TRUE(
            isReport(m->dialogs().boxes()[0], "winPixelsToTwips", row.number, row.description));
        EXPECT_EQ(platform::processState().twipsPixelsPerInch, row.cached);
    }
}

}  // namespace
}  // namespace orv
