#include "services/error_log.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/dates.h"
#include "platform/error.h"
#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/filesystem.h"
#include "platform/sim/machine.h"
#include "platform/sim/system.h"

namespace orv {
namespace {

using platform::sim::ScopedMachine;
using platform::sim::ShownBox;
namespace answer = platform::answer;

constexpr uint32_t kCriticalBoxStyle = 0x1010;  // OK, critical icon, system-modal
const char* const kLogPath = "S:\\Apps\\Pendrel 4.log";

std::string errorBoxText(const std::string& title, const std::string& procedure,
                         const std::string& number, const std::string& description) {
    return "A critical run-time error has occurred. If this error is unable to be resolved "
           "document your "
           "actions prior to the error occurring and contact the developer.\r\n\r\n"
           "Module:                 " +
           title + "\r\nSub/Function:       " + procedure + "\r\nError Number:        " + number +
           "\r\nError Description:   " + description;
}

// The program "S:\Apps\Pendrel 4.exe" on computer PC7 at 09/12/2026 14:05:07.123.
class ErrorLogTest : public testing::Test {
  protected:
    void SetUp() override {
        machine_->files().addVolume("S:");
        machine_->files().createFolder("S:\\Apps");
        machine_->system().setProgram("S:\\Apps", "Pendrel 4");
        machine_->system().setComputerName("PC7");
        machine_->clock().setNow(platform::DateTime{2026, 12, 9, 14, 5, 7, 123});
    }

    std::string log() { return machine_->files().readFile(kLogPath); }
    bool logExists() { return machine_->files().exists(kLogPath); }
    const std::vector<ShownBox>& boxes() { return machine_->dialogs().boxes(); }

    ScopedMachine machine_;
};

TEST_F(ErrorLogTest, AnErrorWritesItsLineAndShowsTheCriticalBox) {
    machine_->dialogs().expectBox("Pendrel 4 Error", answer::kOk);
    sysLogError("Calvarine 2", "winGetINISetting", 53, "File not found", true);
    EXPECT_EQ(log(),
              "09/12/26 14:05:07.123\tPC7\tRun-Time Error\tCalvarine 2:winGetINISetting\t53\tFile "
              "not found\r\n");
    ASSERT_EQ(boxes().size(), 1u);
    EXPECT_EQ(boxes()[0].text,
              errorBoxText("Calvarine 2", "winGetINISetting", "53", "File not found"));
    EXPECT_EQ(boxes()[0].title, "Pendrel 4 Error");
    EXPECT_EQ(boxes()[0].style, kCriticalBoxStyle);
}

TEST_F(ErrorLogTest, KindsDescriptionsAndWhenTheBoxIsShown) {
    struct Row {
        int32_t number;
        const char* description;
        bool show;
        const char* line;  // after the time stamp and computer name
        bool box;
    };
    const std::vector<Row> rows{
        {53, "File not found", false, "Run-Time Error\tT:P\t53\tFile not found", false},
        {0, "", true, "Action\tT:P\t0\tExit", false},
        {0, "", false, "Action\tT:P\t0\tExit", false},
        {0, "Installed", true, "Action\tT:P\t0\tInstalled", false},
        {-2147221164, "Class not registered", true,
         "Run-Time Error\tT:P\t-2147221164\tClass not registered", true},
        {5, "", true, "Run-Time Error\tT:P\t5\t", true},
        {440, "tab\there\r\nand a new line", false,
         "Run-Time Error\tT:P\t440\ttab\there\r\nand a new line", false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message()
                     << row.number << " " << row.description << " show " << row.show);
        machine_->dialogs().clearRecords();
        if (row.box) {
            machine_->dialogs().expectBox("Pendrel 4 Error", answer::kOk);
        }
        sysLogError("T", "P", row.number, row.description, row.show);
        EXPECT_EQ(log(), std::string("09/12/26 14:05:07.123\tPC7\t") + row.line + "\r\n");
        ASSERT_EQ(boxes().size(), row.box ? 1u : 0u);
        if (row.box) {
            EXPECT_EQ(boxes()[0].text,
                      errorBoxText("T", "P", std::to_string(row.number), row.description));
        }
        machine_->files().deleteFile(kLogPath, false);
    }
}

TEST_F(ErrorLogTest, LinesAreAppendedToTheLogBesideTheProgram) {
    machine_->files().writeFile(kLogPath, "earlier line\r\n");
    sysLogError("T", "First", 0, "", true);
    machine_->clock().advance(1877);
    sysLogError("T", "Second", 0, "", true);
    EXPECT_EQ(log(),
              "earlier line\r\n"
              "09/12/26 14:05:07.123\tPC7\tAction\tT:First\t0\tExit\r\n"
              "09/12/26 14:05:09.000\tPC7\tAction\tT:Second\t0\tExit\r\n");

    // At a drive root the log lies in the root.
    machine_->system().setProgram("S:\\", "Orvane");
    sysLogError("T", "Root", 0, "", true);
    EXPECT_TRUE(machine_->files().exists("S:\\Orvane.log"));
}

TEST_F(ErrorLogTest, TheTimeStampFollowsTheSystemSeparators) {
    platform::LocaleInfo locale;
    locale.dateSeparator = ".";
    locale.timeSeparator = ".";
    locale.dateOrder = platform::DateOrder::MonthDayYear;
    machine_->clock().setLocale(locale);
    machine_->clock().setNow(platform::DateTime{2026, 12, 9, 21, 0, 3, 4});
    sysLogError("T", "P", 0, "", false);
    EXPECT_EQ(log(), "09.12.26 21.00.03.004\tPC7\tAction\tT:P\t0\tExit\r\n");
}

TEST_F(ErrorLogTest, AnUnavailableComputerNameLeavesItsFieldEmpty) {
    machine_->system().setComputerName(std::nullopt);
    EXPECT_EQ(winGetHostName(), "");
    EXPECT_FALSE(logExists());
    sysLogError("T", "P", 0, "", false);
    EXPECT_EQ(log(), "09/12/26 14:05:07.123\t\tAction\tT:P\t0\tExit\r\n");
    machine_->system().setComputerName("PC7");
    EXPECT_EQ(winGetHostName(), "PC7");
}

// A clock whose every reading is one millisecond later, starting just before midnight.
class TickingClock final : public platform::Clock {
  public:
    platform::DateTime now() override {
        ++readings;
        return platform::dateTimeFromMilliseconds(start_ + readings - 1);
    }
    void sleep(uint32_t) override {}
    platform::LocaleInfo locale() override { return {}; }

    int readings = 0;

  private:
    int64_t start_ =
        platform::millisecondsSince1601(platform::DateTime{2026, 12, 9, 23, 59, 59, 999});
};

TEST_F(ErrorLogTest, TheTimeStampComesFromOneClockReading) {
    TickingClock clock;
    machine_->platform().clock = &clock;
    sysLogError("T", "P", 0, "", false);
    EXPECT_EQ(clock.readings, 1);
    EXPECT_EQ(log(), "09/12/26 23:59:59.999\tPC7\tAction\tT:P\t0\tExit\r\n");
}

TEST_F(ErrorLogTest, WhenTheLogCannotBeWrittenTheUserStillSeesTheError) {
    struct Row {
        const char* what;
        std::function<void(platform::sim::Machine&)> breakLog;
        const char* failureText;
    };
    const std::vector<Row> rows{
        {"folder denies writes",
         [](platform::sim::Machine& m) { m.files().denyWrites("S:\\Apps"); }, "Permission denied"},
        {"log is read-only",
         [](platform::sim::Machine& m) {
             m.files().writeFile(kLogPath, "old\r\n");
             m.files().setAttributes(kLogPath, platform::kAttrReadOnly);
         },
         "Permission denied"},
        {"program folder gone",
         [](platform::sim::Machine& m) { m.system().setProgram("S:\\Gone", "Pendrel 4"); },
         "Path not found"},
        {"disk full",
         [](platform::sim::Machine& m) { m.files().setCapacity("S:", m.files().usedBytes("S:")); },
         "Disk full"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        ScopedMachine machine;
        machine->files().addVolume("S:");
        machine->files().createFolder("S:\\Apps");
        machine->system().setProgram("S:\\Apps", "Pendrel 4");
        row.breakLog(machine.machine());
        const std::string before =
            machine->files().exists(kLogPath) ? machine->files().readFile(kLogPath) : "";

        machine->dialogs().expectBox("Pendrel 4", answer::kOk);
        machine->dialogs().expectBox("Pendrel 4 Error", answer::kOk);
        sysLogError("Calvarine 2", "winSetINISetting", 70, "Permission denied", true);
        const std::vector<ShownBox>& shown = machine->dialogs().boxes();
        ASSERT_EQ(shown.size(), 2u);
        EXPECT_EQ(shown[0].text, row.failureText);
        EXPECT_EQ(shown[0].style, kCriticalBoxStyle);
        EXPECT_EQ(shown[1].text,
                  errorBoxText("Calvarine 2", "winSetINISetting", "70", "Permission denied"));

        // Without the show flag, and for an action, only the box about the log.
        machine->dialogs().clearRecords();
        machine->dialogs().expectBox("Pendrel 4", answer::kOk);
        machine->dialogs().expectBox("Pendrel 4", answer::kOk);
        sysLogError("Calvarine 2", "winSetINISetting", 70, "Permission denied", false);
        sysLogError("Calvarine 2", "Form_Load", 0, "", true);
        EXPECT_EQ(machine->dialogs().boxes().size(), 2u);
        EXPECT_EQ(machine->files().exists(kLogPath) ? machine->files().readFile(kLogPath) : "",
                  before);
    }
}

// A system whose computer-name lookup fails unexpectedly.
class FailingNameSystem final : public platform::System {
  public:
    explicit FailingNameSystem(platform::System& inner) : inner_(inner) {}
    std::optional<std::string> computerName() override {
        ++lookups;
        throw RuntimeError(err::kOutOfMemory);
    }
    std::string programFolder() override { return inner_.programFolder(); }
    std::string programBaseName() override { return inner_.programBaseName(); }
    uint32_t processId() override { return inner_.processId(); }
    std::string commandLineArguments() override { return inner_.commandLineArguments(); }
    int32_t deviceCaps(platform::WindowHandle window, int32_t index) override {
        return inner_.deviceCaps(window, index);
    }

    int lookups = 0;

  private:
    platform::System& inner_;
};

TEST_F(ErrorLogTest, AFailingNameLookupIsReportedOnceWithoutEndlessRecursion) {
    FailingNameSystem system(machine_->system());
    machine_->platform().system = &system;
    machine_->dialogs().expectBox("Pendrel 4 Error", answer::kOk);
    EXPECT_EQ(winGetHostName(), "");
    EXPECT_EQ(log(),
              "09/12/26 14:05:07.123\t\tRun-Time Error\tCalvarine 2:winGetHostName\t7\tOut of "
              "memory\r\n");
    EXPECT_EQ(boxes().size(), 1u);
    EXPECT_EQ(system.lookups, 2);  // the service's own and the one for its report's line

    // A report during which the lookup fails gives an empty name and no second report.
    machine_->files().deleteFile(kLogPath, false);
    sysLogError("T", "P", 0, "", true);
    EXPECT_EQ(log(), "09/12/26 14:05:07.123\t\tAction\tT:P\t0\tExit\r\n");
}

TEST_F(ErrorLogTest, OnlyRunTimeErrorsAreCaught) {
    // A box that no script answers fails the test instead of being swallowed.
    EXPECT_THROW(sysLogError("T", "P", 5, "x", true), platform::sim::UnscriptedDialog);
}

}  // namespace
}  // namespace orv
