#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/constants.h"
#include "platform/error.h"
#include "platform/sim/clock.h"
#include "platform/sim/dialogs.h"
#include "platform/sim/machine.h"
#include "platform/sim/ui.h"

namespace orv::platform {
namespace {

using sim::SimUi;

// A sink that writes down what reaches it, with the virtual time, and can act on it.
class Journal final : public WindowEvents {
  public:
    explicit Journal(sim::Machine& machine) : machine_(machine) {}

    void onActivate(const ActivateEvent&) override { note("activate"); }
    void onAppActivate(const AppActivateEvent& event) override {
        note(event.active ? "app-active" : "app-inactive");
    }
    void onClick(const ClickEvent& event) override {
        note("click " + std::to_string(event.control.value));
        if (onClickDo) {
            onClickDo(event.control);
        }
    }
    void onTimer(const TimerEvent& event) override {
        note("timer " + std::to_string(event.timer.value));
        if (onTimerDo) {
            onTimerDo(event.timer);
        }
    }
    void onCloseRequest(CloseRequest& request) override {
        note("close");
        request.refuse = refuseClose;
    }
    void onDestroy(const DestroyEvent&) override { note("destroy"); }

    std::vector<std::string> events;
    std::vector<uint64_t> times;
    bool refuseClose = false;
    std::function<void(ControlId)> onClickDo;
    std::function<void(ControlId)> onTimerDo;

  private:
    void note(std::string what) {
        events.push_back(std::move(what));
        times.push_back(machine_.clock().elapsedMilliseconds());
    }
    sim::Machine& machine_;
};

std::string clickOf(ControlId id) {
    return "click " + std::to_string(id.value);
}

std::string timerOf(ControlId id) {
    return "timer " + std::to_string(id.value);
}

class SimUiTest : public ::testing::Test {
  protected:
    SimUi& ui() { return m->ui(); }
    WindowHandle makeWindow(BorderStyle border = BorderStyle::FixedDialog) {
        WindowSpec spec;
        spec.caption = "Test";
        spec.border = border;
        spec.client = PixelSize{498, 360};
        return ui().createWindow(spec, journal);
    }
    ControlId makeButton(WindowHandle window) {
        ButtonSpec spec;
        spec.bounds = PixelRect{239, 323, 117, 25};
        spec.caption = "Install";
        return ui().createButton(window, spec);
    }

    sim::ScopedMachine m;
    Journal journal{m.machine()};
};

TEST_F(SimUiTest, ShowingActivatesInsideTheCallOnce) {
    const WindowHandle window = makeWindow();
    ui().showWindow(window);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"app-active", "activate"}));
    EXPECT_TRUE(ui().window(window).visible);
    EXPECT_EQ(ui().activeWindow(), window);

    ui().showWindow(window);
    EXPECT_EQ(journal.events.size(), 2u);
}

TEST_F(SimUiTest, OuterSizeAddsTheFrameOfABorderedWindowOnly) {
    EXPECT_EQ(ui().windowOuterSize(makeWindow()), (PixelSize{504, 386}));
    EXPECT_EQ(ui().windowOuterSize(makeWindow(BorderStyle::None)), (PixelSize{498, 360}));
}

TEST_F(SimUiTest, TimerFiresOnlyWhenMessagesAreProcessedAndOnceForManyIntervals) {
    const WindowHandle window = makeWindow();
    const ControlId timer = ui().createTimer(window, 5000);

    m->clock().sleep(12000);  // a Sleep delivers nothing, however long
    EXPECT_TRUE(journal.events.empty());

    ui().processPendingMessages();
    EXPECT_EQ(journal.events, (std::vector<std::string>{timerOf(timer)}));

    // The next tick counts from the one delivered.
    m->clock().sleep(4999);
    ui().processPendingMessages();
    EXPECT_EQ(journal.events.size(), 1u);
    m->clock().sleep(1);
    ui().processPendingMessages();
    EXPECT_EQ(journal.times, (std::vector<uint64_t>{12000, 17000}));
}

TEST_F(SimUiTest, SettingTheIntervalStartsTheCountAnewAndZeroStops) {
    const WindowHandle window = makeWindow();
    const ControlId timer = ui().createTimer(window, 1000);
    m->clock().sleep(600);
    ui().setInterval(timer, 1000);
    m->clock().sleep(400);
    ui().processPendingMessages();
    EXPECT_TRUE(journal.events.empty());
    m->clock().sleep(600);
    ui().processPendingMessages();
    EXPECT_EQ(journal.times, (std::vector<uint64_t>{1600}));

    ui().setInterval(timer, 0);
    m->clock().sleep(60000);
    ui().processPendingMessages();
    EXPECT_EQ(journal.events.size(), 1u);
    EXPECT_THROW(ui().runMessageLoop(), sim::LoopStalled);
}

TEST_F(SimUiTest, MessageLoopMovesTheClockToEachTimerInTurnUntilNoWindowIsLeft) {
    const WindowHandle window = makeWindow();
    const ControlId fast = ui().createTimer(window, 300);
    const ControlId slow = ui().createTimer(window, 500);
    int ticks = 0;
    journal.onTimerDo = [&](ControlId) {
        if (++ticks == 5) {
            ui().destroyWindow(window);
        }
    };
    ui().runMessageLoop();

    EXPECT_EQ(journal.events, (std::vector<std::string>{timerOf(fast), timerOf(slow), timerOf(fast),
                                                        timerOf(fast), timerOf(slow), "destroy"}));
    EXPECT_EQ(journal.times, (std::vector<uint64_t>{300, 500, 600, 900, 1000, 1000}));
    EXPECT_FALSE(ui().exists(window));
    EXPECT_EQ(m->clock().elapsedMilliseconds(), 1000u);
}

TEST_F(SimUiTest, MessageLoopRunsScheduledInputAtItsTime) {
    const WindowHandle window = makeWindow();
    const ControlId button = makeButton(window);
    journal.onClickDo = [&](ControlId) { ui().destroyWindow(window); };
    ui().showWindow(window);
    ui().schedule(2500, [&] { ui().postClick(button); });

    ui().runMessageLoop();
    EXPECT_EQ(journal.events.back(), "destroy");
    EXPECT_EQ(journal.times.back(), 2500u);
}

TEST_F(SimUiTest, MessageLoopWithNothingToComeFailsTheTest) {
    makeWindow();
    EXPECT_THROW(ui().runMessageLoop(), sim::LoopStalled);
}

TEST_F(SimUiTest, PostedClickWaitsForTheProgramToProcessMessages) {
    const WindowHandle window = makeWindow();
    const ControlId button = makeButton(window);
    ui().showWindow(window);
    journal.events.clear();

    ui().postClick(button);
    m->clock().sleep(500);
    EXPECT_TRUE(journal.events.empty());
    ui().processPendingMessages();
    EXPECT_EQ(journal.events, (std::vector<std::string>{clickOf(button)}));
    EXPECT_EQ(ui().messages().back().message, wm::kCommand);
    EXPECT_EQ(ui().messages().back().wParam, button.value);
}

TEST_F(SimUiTest, ClickReachesOnlyAVisibleEnabledControlOfAVisibleWindow) {
    struct Row {
        const char* name;
        std::function<void(SimUi&, WindowHandle, ControlId)> before;
        bool delivered;
    };
    const std::vector<Row> rows = {
        {"enabled and visible", [](SimUi&, WindowHandle, ControlId) {}, true},
        {"disabled", [](SimUi& ui, WindowHandle, ControlId c) { ui.setEnabled(c, false); }, false},
        {"hidden", [](SimUi& ui, WindowHandle, ControlId c) { ui.setVisible(c, false); }, false},
        {"window hidden", [](SimUi& ui, WindowHandle w, ControlId) { ui.hideWindow(w); }, false},
        {"disabled after the click was posted",
         [](SimUi& ui, WindowHandle, ControlId c) {
             ui.postClick(c);
             ui.setEnabled(c, false);
         },
         false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        sim::ScopedMachine fresh;
        Journal sink(fresh.machine());
        WindowSpec spec;
        spec.client = PixelSize{100, 100};
        const WindowHandle window = fresh->ui().createWindow(spec, sink);
        ButtonSpec buttonSpec;
        buttonSpec.bounds = PixelRect{0, 0, 50, 20};
        const ControlId button = fresh->ui().createButton(window, buttonSpec);
        PictureBoxSpec boxSpec;
        boxSpec.bounds = PixelRect{0, 30, 50, 50};
        const ControlId box = fresh->ui().createPictureBox(window, boxSpec);
        fresh->ui().showWindow(window);
        for (ControlId control : {button, box}) {
            sink.events.clear();
            row.before(fresh->ui(), window, control);
            fresh->ui().click(control);
            const bool clicked = std::find(sink.events.begin(), sink.events.end(),
                                           clickOf(control)) != sink.events.end();
            EXPECT_EQ(clicked, row.delivered) << "control " << control.value;
        }
    }
}

TEST_F(SimUiTest, ClickOnAnInactiveApplicationActivatesItFirst) {
    const WindowHandle window = makeWindow();
    const ControlId button = makeButton(window);
    ui().showWindow(window);
    ui().deactivateApp();
    EXPECT_FALSE(ui().applicationActive());
    journal.events.clear();

    ui().click(button);
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"app-active", "activate", clickOf(button)}));
}

TEST_F(SimUiTest, CloseBoxDestroysTheWindowUnlessTheSinkRefuses) {
    const WindowHandle window = makeWindow();
    const ControlId button = makeButton(window);
    ui().showWindow(window);
    journal.events.clear();

    journal.refuseClose = true;
    ui().pressClose(window);
    EXPECT_TRUE(ui().exists(window));

    journal.refuseClose = false;
    ui().pressClose(window);
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{"close", "close", "app-inactive", "destroy"}));
    EXPECT_FALSE(ui().exists(window));
    EXPECT_FALSE(ui().exists(button));
    EXPECT_THROW(ui().setText(button, "gone"), std::logic_error);
    EXPECT_THROW(ui().showWindow(window), std::logic_error);
}

TEST_F(SimUiTest, BorderlessWindowHasNoCloseBox) {
    EXPECT_THROW(ui().postClose(makeWindow(BorderStyle::None)), std::logic_error);
}

TEST_F(SimUiTest, CallsOnTheWrongKindOfControlAreLogicErrors) {
    const WindowHandle window = makeWindow();
    const ControlId timer = ui().createTimer(window, 0);
    const ControlId shape = ui().createShape(window, ShapeSpec{});
    const ControlId label = ui().createLabel(window, LabelSpec{});
    const ControlId line = ui().createLine(window, LineSpec{});
    struct Row {
        const char* name;
        std::function<void()> call;
    };
    const std::vector<Row> rows = {
        {"text of a shape", [&] { ui().setText(shape, "x"); }},
        {"bounds of a line", [&] { ui().setBounds(line, PixelRect{}); }},
        {"visibility of a timer", [&] { ui().setVisible(timer, false); }},
        {"enabling a label", [&] { ui().setEnabled(label, false); }},
        {"picture of a label", [&] { ui().setPicture(label, BitmapHandle{7}); }},
        {"interval of a shape", [&] { ui().setInterval(shape, 100); }},
        {"click on a label", [&] { ui().postClick(label); }},
        {"negative width",
         [&] {
             ui().setBounds(shape, PixelRect{0, 0, -1, 5});
         }},
        {"label held by a label",
         [&] {
             LabelSpec spec;
             spec.container = label;
             ui().createLabel(window, spec);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(row.call(), std::logic_error);
    }
}

TEST_F(SimUiTest, ControlStateIsReadableAndChangesAreCounted) {
    const WindowHandle window = makeWindow();
    PictureBoxSpec boxSpec;
    boxSpec.bounds = PixelRect{0, 0, 498, 60};
    boxSpec.picture = BitmapHandle{0x55};
    const ControlId box = ui().createPictureBox(window, boxSpec);
    LabelSpec labelSpec;
    labelSpec.container = box;
    labelSpec.bounds = PixelRect{24, 10, 409, 17};
    labelSpec.caption = "Installing Client";
    labelSpec.font = FontSpec{"MS Sans Serif", 8.25, true};
    labelSpec.transparent = true;
    const ControlId label = ui().createLabel(window, labelSpec);

    ui().setText(label, "Copying files");
    ui().setText(label, "Copying files");
    const sim::SimControl& state = ui().control(label);
    EXPECT_EQ(state.kind, sim::ControlKind::Label);
    EXPECT_EQ(state.container, box);
    EXPECT_EQ(state.window, window);
    EXPECT_EQ(state.text, "Copying files");
    EXPECT_EQ(state.bounds, (PixelRect{24, 10, 409, 17}));
    EXPECT_TRUE(state.font.bold);
    EXPECT_TRUE(state.transparent);
    EXPECT_EQ(state.changes, 2);
    EXPECT_EQ(ui().control(box).picture, BitmapHandle{0x55});
    EXPECT_EQ(ui().window(window).controls, (std::vector<ControlId>{box, label}));
}

// A procedure put in place of the window's own: it writes down each message and passes
// it on, except that it keeps timer messages to itself while told to.
std::vector<sim::SimMessage> g_seen;
ProcedureRef g_previous;
bool g_swallowTimers = false;

std::intptr_t recordingProcedure(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                                 std::intptr_t lParam) {
    g_seen.push_back(sim::SimMessage{window, message, wParam, lParam});
    if (message == wm::kTimer && g_swallowTimers) {
        return 0;
    }
    return platform::ui().callWindowProcedure(g_previous, window, message, wParam, lParam);
}

class SimUiHookTest : public SimUiTest {
  protected:
    void SetUp() override {
        g_seen.clear();
        g_previous = ProcedureRef{};
        g_swallowTimers = false;
    }
};

TEST_F(SimUiHookTest, ReplacedProcedureSeesDeactivationAndPassesItOn) {
    const WindowHandle window = makeWindow(BorderStyle::None);
    ui().showWindow(window);
    journal.events.clear();

    g_previous = ui().replaceWindowProcedure(window, &recordingProcedure);
    EXPECT_EQ(g_previous, SimUi::kSystemProcedure);
    ui().deactivateApp();

    ASSERT_EQ(g_seen.size(), 1u);
    EXPECT_EQ(g_seen[0].window, window);
    EXPECT_EQ(g_seen[0].message, wm::kActivateApp);
    EXPECT_EQ(g_seen[0].wParam, 0u);
    EXPECT_EQ(journal.events, (std::vector<std::string>{"app-inactive"}));
    // Both calls are on record: the window's message to the procedure in its place, and
    // the same message passed on to the window's own.
    const ProcedureRef hook = ui().window(window).procedure;
    ASSERT_GE(ui().messages().size(), 2u);
    EXPECT_EQ(
        std::vector<sim::SimMessage>(ui().messages().end() - 2, ui().messages().end()),
        (std::vector<sim::SimMessage>{{window, wm::kActivateApp, 0, 0, hook},
                                      {window, wm::kActivateApp, 0, 0, SimUi::kSystemProcedure}}));
}

TEST_F(SimUiHookTest, ProcedureThatKeepsAMessageStopsItAndRestoringEndsTheHook) {
    const WindowHandle window = makeWindow();
    const ControlId timer = ui().createTimer(window, 100);
    g_previous = ui().replaceWindowProcedure(window, &recordingProcedure);
    EXPECT_THROW(ui().replaceWindowProcedure(window, &recordingProcedure), std::logic_error);

    g_swallowTimers = true;
    m->clock().sleep(100);
    ui().processPendingMessages();
    EXPECT_TRUE(journal.events.empty());
    EXPECT_EQ(g_seen.size(), 1u);
    // The window's own procedure never got it.
    EXPECT_EQ(ui().messages().back().procedure, ui().window(window).procedure);

    const ProcedureRef hook = ui().restoreWindowProcedure(window, g_previous);
    EXPECT_TRUE(hook);
    EXPECT_NE(hook, SimUi::kSystemProcedure);
    EXPECT_EQ(ui().window(window).procedure, SimUi::kSystemProcedure);
    m->clock().sleep(100);
    ui().processPendingMessages();
    EXPECT_EQ(journal.events, (std::vector<std::string>{timerOf(timer)}));
    EXPECT_EQ(g_seen.size(), 1u);
}

TEST_F(SimUiTest, InputDuringAMessageBoxIsDeliveredByTheBoxsLoop) {
    const WindowHandle window = makeWindow();
    const ControlId run = makeButton(window);
    const ControlId other = makeButton(window);
    ui().showWindow(window);
    journal.events.clear();
    journal.onClickDo = [&](ControlId control) {
        if (control == run) {
            platform::dialogs().messageBox("Working", "Setup", mb::kOk);
            journal.events.push_back("box closed");
        }
    };
    m->dialogs().expectBox("Setup", answer::kOk, [&] { ui().click(other); });

    ui().click(run);
    EXPECT_EQ(journal.events,
              (std::vector<std::string>{clickOf(run), clickOf(other), "box closed"}));
}

TEST_F(SimUiTest, DeactivatingAndReactivatingTheApplication) {
    const WindowHandle window = makeWindow();
    ui().showWindow(window);
    journal.events.clear();

    ui().postDeactivateApp();
    EXPECT_TRUE(ui().applicationActive());
    ui().processPendingMessages();
    EXPECT_FALSE(ui().applicationActive());
    EXPECT_EQ(ui().activeWindow(), WindowHandle{0});

    ui().activateApp();
    EXPECT_EQ(journal.events, (std::vector<std::string>{"app-inactive", "app-active", "activate"}));
    EXPECT_EQ(ui().activeWindow(), window);
}

TEST_F(SimUiTest, ActiveWindowThatGoesPassesActivationOnOrDeactivatesTheApplication) {
    Journal second(m.machine());
    const WindowHandle first = makeWindow();
    WindowSpec spec;
    spec.client = PixelSize{100, 100};
    const WindowHandle other = ui().createWindow(spec, second);
    ui().showWindow(other);
    ui().showWindow(first);
    journal.events.clear();
    second.events.clear();

    ui().hideWindow(first);
    EXPECT_EQ(ui().activeWindow(), other);
    EXPECT_EQ(second.events, (std::vector<std::string>{"activate"}));

    ui().destroyWindow(other);
    EXPECT_FALSE(ui().applicationActive());
    EXPECT_EQ(second.events, (std::vector<std::string>{"activate", "app-inactive", "destroy"}));
    EXPECT_EQ(journal.events, (std::vector<std::string>{"app-inactive"}));
}

TEST_F(SimUiTest, WindowCreationCanBeMadeToFailOnce) {
    ui().failNextWindowCreation(RuntimeError(err::kOutOfMemory));
    try {
        makeWindow();
        FAIL() << "no failure";
    } catch (const RuntimeError& error) {
        EXPECT_EQ(error.number(), err::kOutOfMemory);
    }
    EXPECT_TRUE(ui().windows().empty());
    EXPECT_NO_THROW(makeWindow());
}

TEST_F(SimUiTest, ChangeOfAKindOfControlCanBeMadeToFailOnceWithAnyFailure) {
    const WindowHandle window = makeWindow();
    const ControlId button = makeButton(window);
    const ControlId timer = ui().createTimer(window, 0);
    ui().failNextChange(sim::ControlKind::Timer, std::make_exception_ptr(42));

    ui().setText(button, "Finish");  // another kind of control
    EXPECT_EQ(ui().control(button).text, "Finish");
    EXPECT_THROW(ui().setInterval(timer, 5000), int);
    EXPECT_EQ(ui().control(timer).interval, 0u);
    EXPECT_EQ(ui().control(timer).changes, 0);
    ui().setInterval(timer, 5000);
    EXPECT_EQ(ui().control(timer).interval, 5000u);
}

TEST_F(SimUiTest, HandlerFailuresAreKeptOrPassedOnByKind) {
    ui().handlerFailed(std::make_exception_ptr(RuntimeError(err::kFileNotFound)));
    ui().handlerFailed(std::make_exception_ptr(std::runtime_error("odd")));
    EXPECT_THROW(ui().handlerFailed(std::make_exception_ptr(std::logic_error("bug"))),
                 std::logic_error);
    EXPECT_THROW(ui().handlerFailed(std::make_exception_ptr(sim::UnscriptedDialog("box"))),
                 sim::UnscriptedDialog);

    ASSERT_EQ(ui().handlerErrors().size(), 2u);
    EXPECT_EQ(ui().handlerErrors()[0].number(), err::kFileNotFound);
    EXPECT_EQ(ui().handlerErrors()[1].number(), err::kUnexpected);
    EXPECT_EQ(ui().handlerErrors()[1].description(), "odd");
}

TEST_F(SimUiTest, BusyPointer) {
    EXPECT_FALSE(ui().busyPointer());
    ui().setBusyPointer(true);
    EXPECT_TRUE(ui().busyPointer());
}

}  // namespace
}  // namespace orv::platform
