#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "forms/controls.h"
#include "forms/form.h"
#include "forms/instances.h"
#include "forms/runtime.h"
#include "forms/wait.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/machine.h"
#include "platform/sim/system.h"
#include "platform/sim/ui.h"

namespace orv::forms {
namespace {

using platform::ControlId;
using platform::PixelRect;
namespace sim = platform::sim;

FormDesign demoDesign() {
    FormDesign design;
    design.caption = "Demo";
    design.scaleWidth = 7470;
    design.scaleHeight = 5400;
    design.iconResource = "ORVANE";
    return design;
}

// A small window of each control kind, whose handlers write down that they ran and then
// do what the test asks of them.
class FrmDemo final : public Form {
  public:
    FrmDemo() : Form("frmDemo", demoDesign()) {}

    PictureBox imgBanner{
        *this, "imgBanner", {.bounds = {0, 0, 7470, 900}}, [this] { note("imgBanner_Click"); }};
    Label lblTitle{*this,
                   "lblTitle",
                   {.container = &imgBanner,
                    .bounds = {360, 150, 6135, 255},
                    .caption = "Installing Client",
                    .font = platform::FontSpec{"MS Sans Serif", 8.25, true}}};
    Label lblProgress{*this, "lblProgress", {.bounds = {590, 1380, 6500, 325}}};
    CommandButton cmdRun{
        *this, "cmdRun", {.bounds = {3585, 4845, 1755, 375}, .caption = "Install"}, [this] {
            note("cmdRun_Click");
        }};
    CommandButton cmdCancel{
        *this, "cmdCancel", {.bounds = {5505, 4845, 1755, 375}, .caption = "Cancel"}, [this] {
            note("cmdCancel_Click");
        }};
    Shape boxProgressBG{*this,
                        "boxProgressBG",
                        {.bounds = {0, 4485, 7500, 160},
                         .filled = true,
                         .fillColour = platform::rgb(255, 255, 255),
                         .borderColour = platform::rgb(186, 109, 16)}};
    Line Line1{*this,
               "Line1",
               {.x1 = 0,
                .y1 = 4630,
                .x2 = 7560,
                .y2 = 4630,
                .colour = platform::syscolour::kButtonShadow}};
    Timer tmrShutdown{*this, "tmrShutdown", 0, [this] { note("tmrShutdown_Timer"); }};

    std::vector<std::string> journal;
    std::function<void(const std::string&)> onEvent;  // runs after each note
    bool cancelUnload = false;
    int activations = 0;  // a member: persists across loads

  protected:
    void Form_Load() override { note("Form_Load"); }
    void Form_Activate() override {
        ++activations;
        note("Form_Activate");
    }
    void Form_Unload(bool& cancel) override {
        note("Form_Unload");
        cancel = cancelUnload;
    }

  private:
    void note(const std::string& what) {
        journal.push_back(what);
        if (onEvent) {
            onEvent(what);
        }
    }
};

// A second window, to show how activation moves between the program's windows.
class FrmOther final : public Form {
  public:
    FrmOther() : Form("frmOther", {.caption = "Other"}) {}
    CommandButton cmdOk{*this, "cmdOk", {.bounds = {0, 0, 900, 300}, .caption = "OK"}};
    int activations = 0;

  protected:
    void Form_Activate() override { ++activations; }
};

FrmDemo& frmDemo() {
    return formInstance<FrmDemo>();
}

FrmOther& frmOther() {
    return formInstance<FrmOther>();
}

class FormTest : public ::testing::Test {
  protected:
    sim::SimUi& ui() { return m->ui(); }
    const sim::SimControl& state(const Control& control) { return ui().control(control.handle()); }
    const std::vector<std::string>& loaded() { return platform::processState().loadedWindows; }

    sim::ScopedMachine m;
};

using Journal = std::vector<std::string>;

TEST_F(FormTest, ShowLoadsThenActivatesOnceAndShowsModeless) {
    frmDemo().Show();
    EXPECT_EQ(frmDemo().journal, (Journal{"Form_Load", "Form_Activate"}));
    EXPECT_TRUE(frmDemo().isLoaded());
    EXPECT_TRUE(frmDemo().Visible());
    EXPECT_EQ(loaded(), (Journal{"frmDemo"}));

    const sim::SimWindow& window = ui().window(frmDemo().hWnd());
    EXPECT_TRUE(window.visible);
    EXPECT_EQ(window.spec.caption, "Demo");
    EXPECT_EQ(window.spec.iconResource, "ORVANE");
    EXPECT_EQ(window.spec.client, (platform::PixelSize{498, 360}));
    EXPECT_EQ(window.controls.size(), 8u);

    frmDemo().Show();
    ui().activateApp();
    EXPECT_EQ(frmDemo().journal, (Journal{"Form_Load", "Form_Activate"}));
}

TEST_F(FormTest, LoadRunsWithTheControlsMadeAndTheNameListed) {
    std::vector<std::string> seen;
    frmDemo().onEvent = [&](const std::string& what) {
        if (what == "Form_Load") {
            seen.push_back(frmDemo().lblTitle.Caption());
            seen.push_back(loaded().empty() ? "" : loaded().front());
            seen.push_back(ui().window(frmDemo().hWnd()).visible ? "visible" : "hidden");
        }
    };
    frmDemo().Show();
    EXPECT_EQ(seen, (Journal{"Installing Client", "frmDemo", "hidden"}));
}

TEST_F(FormTest, ActivateRunsAgainOnlyAfterAnotherOfTheProgramsWindowsWasActive) {
    frmDemo().Show();
    ui().deactivateApp();
    ui().activateApp();
    EXPECT_EQ(frmDemo().activations, 1);

    frmOther().Show();
    EXPECT_EQ(frmOther().activations, 1);
    ui().click(frmDemo().cmdRun.handle());  // clicking activates the window first
    EXPECT_EQ(frmDemo().activations, 2);
    EXPECT_EQ(frmDemo().journal,
              (Journal{"Form_Load", "Form_Activate", "Form_Activate", "cmdRun_Click"}));

    frmDemo().Hide();
    frmDemo().Show();
    EXPECT_EQ(frmDemo().activations, 3);
    EXPECT_EQ(std::count(frmDemo().journal.begin(), frmDemo().journal.end(), "Form_Load"), 1);
}

TEST_F(FormTest, UnloadDestroysTheWindowAfterTheHandlerAndTheNextLoadStartsFromTheDesign) {
    frmDemo().Show();
    const platform::WindowHandle first = frmDemo().hWnd();
    frmDemo().setCaption("Setup - Client Install");
    frmDemo().lblTitle.setCaption("Done");
    frmDemo().cmdRun.setEnabled(false);
    frmDemo().cmdRun.setWidth(900);
    frmDemo().boxProgressBG.setVisible(false);
    frmDemo().tmrShutdown.setInterval(5000);

    bool windowAliveInHandler = false;
    frmDemo().onEvent = [&](const std::string& what) {
        if (what == "Form_Unload") {
            windowAliveInHandler = ui().exists(first) && frmDemo().lblTitle.Caption() == "Done";
        }
    };
    frmDemo().Unload();
    EXPECT_TRUE(windowAliveInHandler);
    EXPECT_FALSE(ui().exists(first));
    EXPECT_FALSE(frmDemo().isLoaded());
    EXPECT_TRUE(loaded().empty());

    frmDemo().onEvent = nullptr;
    frmDemo().Show();
    EXPECT_EQ(frmDemo().Caption(), "Demo");
    EXPECT_EQ(ui().window(frmDemo().hWnd()).spec.caption, "Demo");
    EXPECT_EQ(frmDemo().lblTitle.Caption(), "Installing Client");
    EXPECT_TRUE(frmDemo().cmdRun.Enabled());
    EXPECT_EQ(frmDemo().cmdRun.Width(), 1755);
    EXPECT_EQ(state(frmDemo().cmdRun).bounds, (PixelRect{239, 323, 117, 25}));
    EXPECT_TRUE(frmDemo().boxProgressBG.Visible());
    EXPECT_EQ(frmDemo().tmrShutdown.Interval(), 0);
    EXPECT_EQ(state(frmDemo().tmrShutdown).interval, 0u);
    EXPECT_EQ(frmDemo().activations, 2);  // members persist
}

TEST_F(FormTest, UnloadDuringLoadEndsTheShow) {
    frmDemo().onEvent = [](const std::string& what) {
        if (what == "Form_Load") {
            frmDemo().Unload();
        }
    };
    frmDemo().Show();
    EXPECT_EQ(frmDemo().journal, (Journal{"Form_Load", "Form_Unload"}));
    EXPECT_FALSE(frmDemo().isLoaded());
    EXPECT_TRUE(ui().windows().empty());
    EXPECT_TRUE(loaded().empty());
}

TEST_F(FormTest, UnloadDuringTheFirstActivationLeavesNothingLoaded) {
    frmDemo().onEvent = [](const std::string& what) {
        if (what == "Form_Activate") {
            frmDemo().Unload();
        }
    };
    frmDemo().Show();
    EXPECT_EQ(frmDemo().journal, (Journal{"Form_Load", "Form_Activate", "Form_Unload"}));
    EXPECT_FALSE(frmDemo().isLoaded());
    EXPECT_TRUE(ui().windows().empty());
    EXPECT_NO_THROW(runUntilAllFormsUnloaded());
}

TEST_F(FormTest, ShowInsideLoadShowsAtOnceAndActivatesAfterTheLoad) {
    bool visibleInLoad = false;
    frmDemo().onEvent = [&](const std::string& what) {
        if (what == "Form_Load") {
            frmDemo().Show();
            visibleInLoad = ui().window(frmDemo().hWnd()).visible;
        }
    };
    frmDemo().Show();
    EXPECT_TRUE(visibleInLoad);
    EXPECT_EQ(frmDemo().journal, (Journal{"Form_Load", "Form_Activate"}));
}

TEST_F(FormTest, CancelledUnloadKeepsTheWindowAgainstCloseBoxAndCode) {
    frmDemo().Show();
    frmDemo().cancelUnload = true;
    ui().pressClose(frmDemo().hWnd());
    frmDemo().Unload();
    EXPECT_TRUE(frmDemo().isLoaded());
    EXPECT_TRUE(ui().exists(frmDemo().hWnd()));

    frmDemo().cancelUnload = false;
    ui().pressClose(frmDemo().hWnd());
    EXPECT_FALSE(frmDemo().isLoaded());
    EXPECT_EQ(frmDemo().journal,
              (Journal{"Form_Load", "Form_Activate", "Form_Unload", "Form_Unload", "Form_Unload"}));
}

TEST_F(FormTest, CloseBoxDuringWorkIsRefusedUntilTheWorkIsDone) {
    bool working = false;
    frmDemo().onEvent = [&](const std::string& what) {
        if (what == "cmdRun_Click") {
            working = true;
            const bool done = waitProcessingMessages([] { return false; }, WaitPlan{0, 500, 2000});
            EXPECT_FALSE(done);
            working = false;
        }
        if (what == "Form_Unload") {
            frmDemo().cancelUnload = working;
        }
    };
    frmDemo().Show();
    ui().schedule(700, [&] { ui().postClose(frmDemo().hWnd()); });
    ui().click(frmDemo().cmdRun.handle());
    EXPECT_TRUE(frmDemo().isLoaded());
    EXPECT_EQ(frmDemo().journal.back(), "Form_Unload");

    ui().pressClose(frmDemo().hWnd());
    EXPECT_FALSE(frmDemo().isLoaded());
}

TEST_F(FormTest, AnUnloadedWindowIsNeverLoadedByTouchingIt) {
    struct Row {
        const char* name;
        std::function<void()> touch;
    };
    const std::vector<Row> rows = {
        {"form caption", [] { (void)frmDemo().Caption(); }},
        {"form caption write", [] { frmDemo().setCaption("x"); }},
        {"window handle", [] { (void)frmDemo().hWnd(); }},
        {"form visible", [] { (void)frmDemo().Visible(); }},
        {"form width", [] { (void)frmDemo().Width(); }},
        {"form picture", [] { frmDemo().setPicture(platform::BitmapHandle{3}); }},
        {"label caption", [] { (void)frmDemo().lblTitle.Caption(); }},
        {"label caption write", [] { frmDemo().lblProgress.setCaption("Copying"); }},
        {"button enabled", [] { frmDemo().cmdRun.setEnabled(false); }},
        {"button left", [] { (void)frmDemo().cmdCancel.Left(); }},
        {"shape width", [] { frmDemo().boxProgressBG.setWidth(10); }},
        {"picture box visible", [] { frmDemo().imgBanner.setVisible(false); }},
        {"line", [] { (void)frmDemo().Line1.X2(); }},
        {"timer interval", [] { frmDemo().tmrShutdown.setInterval(5000); }},
        {"control handle", [] { (void)frmDemo().cmdRun.handle(); }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        try {
            row.touch();
            ADD_FAILURE() << "no error";
        } catch (const RuntimeError& error) {
            EXPECT_EQ(error.number(), err::kObjectUnloaded);
            EXPECT_EQ(error.description(), "Object was unloaded");
        }
        EXPECT_FALSE(frmDemo().isLoaded());
    }
    frmDemo().Hide();
    frmDemo().Unload();
    EXPECT_TRUE(ui().windows().empty());
    EXPECT_TRUE(frmDemo().journal.empty());
}

TEST_F(FormTest, LoadedWindowsAreListedInLoadOrder) {
    frmDemo().Show();
    frmOther().Show();
    EXPECT_EQ(loaded(), (Journal{"frmDemo", "frmOther"}));
    frmDemo().Unload();
    EXPECT_EQ(loaded(), (Journal{"frmOther"}));
    frmDemo().Show();
    EXPECT_EQ(loaded(), (Journal{"frmOther", "frmDemo"}));
}

TEST_F(FormTest, WindowThatCannotBeMadeStaysUnloadedAndTheErrorReachesTheCaller) {
    ui().failNextWindowCreation(RuntimeError(err::kOutOfMemory));
    EXPECT_THROW(frmDemo().Show(), RuntimeError);
    EXPECT_FALSE(frmDemo().isLoaded());
    EXPECT_TRUE(loaded().empty());
    EXPECT_TRUE(frmDemo().journal.empty());

    frmDemo().Show();
    EXPECT_TRUE(frmDemo().isLoaded());
}

TEST_F(FormTest, PositionsAreTwipsConvertedAtTheScreensDensity) {
    struct Row {
        int32_t pixelsPerInch;
        PixelRect button;     // cmdRun, 3585, 4845, 1755, 375 twips
        PixelRect label;      // lblTitle, 360, 150, 6135, 255 twips, in its picture box
        int32_t lineEnd;      // Line1's x2, 7560 twips
        int32_t formWidth;    // outer width, twips
        int32_t narrowWidth;  // cmdCancel after setWidth(372), pixels
    };
    const std::vector<Row> rows = {
        {96, {239, 323, 117, 25}, {24, 10, 409, 17}, 504, 7560, 25},
        {120, {299, 404, 146, 31}, {30, 12, 511, 21}, 630, (622 + 6) * 12, 31},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pixelsPerInch);
        sim::ScopedMachine fresh;
        fresh->system().setPixelsPerInch(row.pixelsPerInch);
        frmDemo().Show();
        EXPECT_EQ(fresh->ui().control(frmDemo().cmdRun.handle()).bounds, row.button);
        EXPECT_EQ(fresh->ui().control(frmDemo().lblTitle.handle()).bounds, row.label);
        EXPECT_EQ(fresh->ui().control(frmDemo().Line1.handle()).line.x2, row.lineEnd);
        EXPECT_EQ(frmDemo().Width(), row.formWidth);
        EXPECT_EQ(frmDemo().ScaleWidth(), 7470);
        frmDemo().cmdCancel.setWidth(372);
        EXPECT_EQ(frmDemo().cmdCancel.Width(), 372);
        EXPECT_EQ(fresh->ui().control(frmDemo().cmdCancel.handle()).bounds.width, row.narrowWidth);
        EXPECT_EQ(platform::processState().twipsPixelsPerInch, row.pixelsPerInch);
        EXPECT_EQ(fresh->system().deviceContextsTaken(), 1);
    }
}

TEST_F(FormTest, NegativeSizeIsAnInvalidPropertyValue) {
    frmDemo().Show();
    try {
        frmDemo().boxProgressBG.setWidth(-1);
        FAIL() << "no error";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), err::kInvalidPropertyValue);
    }
    EXPECT_EQ(frmDemo().boxProgressBG.Width(), 7500);
    EXPECT_THROW(frmDemo().tmrShutdown.setInterval(65536), RuntimeError);
}

TEST_F(FormTest, DesignValuesReachTheControls) {
    frmDemo().Show();
    const sim::SimControl& title = state(frmDemo().lblTitle);
    EXPECT_EQ(title.container, frmDemo().imgBanner.handle());
    EXPECT_EQ(title.text, "Installing Client");
    EXPECT_TRUE(title.font.bold);
    const sim::SimControl& progress = state(frmDemo().lblProgress);
    EXPECT_EQ(progress.font, platform::FontSpec{});  // the window's font
    const sim::SimControl& band = state(frmDemo().boxProgressBG);
    EXPECT_TRUE(band.filled);
    EXPECT_EQ(band.fillColour, 0xFFFFFFu);
    EXPECT_EQ(band.borderColour, 0x106DBAu);
    EXPECT_EQ(state(frmDemo().Line1).borderColour, platform::syscolour::kButtonShadow);
    EXPECT_EQ(state(frmDemo().cmdCancel).text, "Cancel");
}

TEST_F(FormTest, ClicksAndTimersReachTheirHandlers) {
    frmDemo().Show();
    frmDemo().tmrShutdown.setInterval(5000);
    frmDemo().journal.clear();
    ui().click(frmDemo().imgBanner.handle());
    ui().click(frmDemo().cmdCancel.handle());
    m->clock().sleep(5000);
    EXPECT_EQ(frmDemo().journal, (Journal{"imgBanner_Click", "cmdCancel_Click"}));
    DoEvents();
    EXPECT_EQ(frmDemo().journal.back(), "tmrShutdown_Timer");

    frmDemo().tmrShutdown.setEnabled(false);
    m->clock().sleep(60000);
    DoEvents();
    EXPECT_EQ(frmDemo().journal.size(), 3u);
}

TEST_F(FormTest, TimerThatUnloadsTheLastWindowEndsTheProcess) {
    frmDemo().onEvent = [](const std::string& what) {
        if (what == "Form_Activate") {
            frmDemo().tmrShutdown.setInterval(5000);
        }
        if (what == "tmrShutdown_Timer") {
            frmDemo().Unload();
        }
    };
    frmDemo().Show();
    m->clock().sleep(1200);  // a Sleep after the start delivers nothing
    EXPECT_EQ(frmDemo().journal.size(), 2u);
    runUntilAllFormsUnloaded();

    EXPECT_EQ(m->clock().elapsedMilliseconds(), 5000u);
    EXPECT_EQ(frmDemo().journal,
              (Journal{"Form_Load", "Form_Activate", "tmrShutdown_Timer", "Form_Unload"}));
    EXPECT_TRUE(loaded().empty());
}

TEST_F(FormTest, InputWhileAMessageBoxIsUpReachesTheWindow) {
    frmDemo().onEvent = [](const std::string& what) {
        if (what == "cmdRun_Click") {
            platform::dialogs().messageBox("Please wait", "Setup", platform::mb::kOk);
            frmDemo().journal.push_back("box closed");
        }
    };
    frmDemo().Show();
    m->dialogs().expectBox("Setup", platform::answer::kOk,
                           [&] { ui().click(frmDemo().cmdCancel.handle()); });
    ui().click(frmDemo().cmdRun.handle());
    EXPECT_EQ(frmDemo().journal, (Journal{"Form_Load", "Form_Activate", "cmdRun_Click",
                                          "cmdCancel_Click", "box closed"}));
}

TEST_F(FormTest, BusyPointer) {
    EXPECT_EQ(Screen().MousePointer(), mousePointer::kDefault);
    Screen().setMousePointer(mousePointer::kHourglass);
    EXPECT_TRUE(ui().busyPointer());
    EXPECT_EQ(Screen().MousePointer(), 11);
    Screen().setMousePointer(mousePointer::kDefault);
    EXPECT_FALSE(ui().busyPointer());
    EXPECT_THROW(Screen().setMousePointer(1), RuntimeError);
}

// The hold splash's way of noticing that the application lost activation, on a window of
// the layer: a procedure in place of the window's own that unloads the window.
platform::ProcedureRef g_previous;

std::intptr_t unloadOnDeactivation(platform::WindowHandle window, uint32_t message,
                                   std::uintptr_t wParam, std::intptr_t lParam) {
    if (message == platform::wm::kActivateApp && wParam == 0) {
        frmDemo().Unload();
    }
    return platform::ui().callWindowProcedure(g_previous, window, message, wParam, lParam);
}

TEST_F(FormTest, ReplacedProcedureCanUnloadItsWindowOnDeactivation) {
    frmDemo().onEvent = [](const std::string& what) {
        if (what == "Form_Activate") {
            g_previous =
                platform::ui().replaceWindowProcedure(frmDemo().hWnd(), &unloadOnDeactivation);
        }
        if (what == "Form_Unload") {
            platform::ui().restoreWindowProcedure(frmDemo().hWnd(), g_previous);
        }
    };
    frmDemo().Show();
    ui().click(frmDemo().cmdRun.handle());
    EXPECT_TRUE(frmDemo().isLoaded());

    ui().schedule(3000, [&] { ui().postDeactivateApp(); });
    runUntilAllFormsUnloaded();
    EXPECT_FALSE(frmDemo().isLoaded());
    EXPECT_EQ(m->clock().elapsedMilliseconds(), 3000u);
    EXPECT_EQ(frmDemo().journal.back(), "Form_Unload");
}

TEST_F(FormTest, LabelBeforeItsPictureBoxIsAProgrammingError) {
    class FrmWrong final : public Form {
      public:
        FrmWrong() : Form("frmWrong", FormDesign{}) {}
        Label lblEarly{*this, "lblEarly", {.container = &imgLate}};
        PictureBox imgLate{*this, "imgLate", {}};
    };
    EXPECT_THROW(formInstance<FrmWrong>().Show(), std::logic_error);
    EXPECT_FALSE(formInstance<FrmWrong>().isLoaded());
    EXPECT_TRUE(ui().windows().empty());
}

TEST_F(FormTest, FailureThatReachesTheGuardGoesNoFurther) {
    frmDemo().onEvent = [](const std::string& what) {
        if (what == "cmdRun_Click") {
            throw RuntimeError(err::kFileNotFound);
        }
        if (what == "Form_Activate") {
            throw std::runtime_error("not a run-time error of ours");
        }
    };
    EXPECT_NO_THROW(frmDemo().Show());
    EXPECT_NO_THROW(ui().click(frmDemo().cmdRun.handle()));
    ui().click(frmDemo().cmdCancel.handle());

    EXPECT_EQ(frmDemo().journal,
              (Journal{"Form_Load", "Form_Activate", "cmdRun_Click", "cmdCancel_Click"}));
    ASSERT_EQ(ui().handlerErrors().size(), 2u);
    EXPECT_EQ(ui().handlerErrors()[0].number(), err::kUnexpected);
    EXPECT_EQ(ui().handlerErrors()[1].number(), err::kFileNotFound);
    EXPECT_TRUE(frmDemo().isLoaded());
}

TEST_F(FormTest, ProgrammingAndScriptErrorsInAHandlerFailTheTest) {
    frmDemo().onEvent = [](const std::string& what) {
        if (what == "cmdRun_Click") {
            throw std::logic_error("a bug");
        }
        if (what == "cmdCancel_Click") {
            platform::dialogs().messageBox("Nobody expects this", "Setup", platform::mb::kOk);
        }
    };
    frmDemo().Show();
    EXPECT_THROW(ui().click(frmDemo().cmdRun.handle()), std::logic_error);
    EXPECT_THROW(ui().click(frmDemo().cmdCancel.handle()), sim::UnscriptedDialog);
    EXPECT_TRUE(ui().handlerErrors().empty());
}

TEST_F(FormTest, FailingUnloadHandlerStillUnloads) {
    frmDemo().onEvent = [](const std::string& what) {
        if (what == "Form_Unload") {
            throw RuntimeError(err::kPermissionDenied);
        }
    };
    frmDemo().Show();
    frmDemo().Unload();
    EXPECT_FALSE(frmDemo().isLoaded());
    EXPECT_TRUE(ui().windows().empty());
}

TEST(FormInstances, EachProcessHasItsOwnInstances) {
    {
        sim::ScopedMachine m;
        frmDemo().Show();
        EXPECT_EQ(&frmDemo(), &frmDemo());
        EXPECT_EQ(frmDemo().activations, 1);
    }
    sim::ScopedMachine m;
    EXPECT_EQ(frmDemo().activations, 0);
    EXPECT_FALSE(frmDemo().isLoaded());
}

}  // namespace
}  // namespace orv::forms
