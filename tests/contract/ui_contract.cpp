#include <gtest/gtest.h>

#include <exception>
#include <functional>
#include <new>
#include <stdexcept>
#include <string>
#include <vector>

#include "contract/backend.h"
#include "platform/constants.h"
#include "platform/context.h"
#include "platform/error.h"
#include "platform/ui.h"

namespace orv::contract {
namespace {

using namespace orv::platform;

// A sink that writes down what reaches it and can act on a timer.
class Recorder final : public WindowEvents {
  public:
    void onActivate(const ActivateEvent&) override { events.push_back("activate"); }
    void onAppActivate(const AppActivateEvent&) override {}
    void onClick(const ClickEvent&) override { events.push_back("click"); }
    void onTimer(const TimerEvent& event) override {
        events.push_back("timer");
        timers.push_back(event.timer);
        if (onTimerDo) {
            onTimerDo();
        }
    }
    void onCloseRequest(CloseRequest&) override { events.push_back("close"); }
    void onDestroy(const DestroyEvent&) override { events.push_back("destroy"); }

    std::vector<std::string> events;
    std::vector<ControlId> timers;
    std::function<void()> onTimerDo;
};

WindowSpec smallWindow(BorderStyle border) {
    WindowSpec spec;
    spec.caption = "Orvane contract test";
    spec.border = border;
    spec.client = PixelSize{200, 120};
    return spec;
}

TEST(UiContract, TimerFiresFromTheMessageLoopWhichEndsWithTheLastWindow) {
    auto backend = makeBackend();
    Recorder sink;
    const WindowHandle window = ui().createWindow(smallWindow(BorderStyle::FixedDialog), sink);
    const ControlId timer = ui().createTimer(window, 30);
    sink.onTimerDo = [&] { ui().destroyWindow(window); };

    ui().runMessageLoop();
    EXPECT_EQ(sink.events, (std::vector<std::string>{"timer", "destroy"}));
    ASSERT_EQ(sink.timers.size(), 1u);
    EXPECT_EQ(sink.timers[0], timer);
    EXPECT_THROW(ui().showWindow(window), std::logic_error);
    EXPECT_THROW(ui().setInterval(timer, 10), std::logic_error);
}

TEST(UiContract, ShowingActivatesTheWindowInsideTheCall) {
    auto backend = makeBackend();
    Recorder sink;
    const WindowHandle window = ui().createWindow(smallWindow(BorderStyle::None), sink);
    ui().showWindow(window);
    EXPECT_EQ(sink.events, (std::vector<std::string>{"activate"}));
    ui().destroyWindow(window);
    EXPECT_EQ(sink.events.back(), "destroy");
}

TEST(UiContract, OuterSizeHoldsTheFrameOfABorderedWindowOnly) {
    auto backend = makeBackend();
    Recorder sink;
    const WindowHandle borderless = ui().createWindow(smallWindow(BorderStyle::None), sink);
    const WindowHandle bordered = ui().createWindow(smallWindow(BorderStyle::FixedDialog), sink);
    EXPECT_EQ(ui().windowOuterSize(borderless), (PixelSize{200, 120}));
    const PixelSize outer = ui().windowOuterSize(bordered);
    EXPECT_GT(outer.width, 200);
    EXPECT_GT(outer.height - 120, outer.width - 200);  // the title bar
    ui().destroyWindow(borderless);
    ui().destroyWindow(bordered);
}

// A procedure in place of the window's own, passing every message on.
ProcedureRef g_previous;
std::vector<uint32_t> g_seen;

std::intptr_t passingOn(WindowHandle window, uint32_t message, std::uintptr_t wParam,
                        std::intptr_t lParam) {
    if (message == wm::kTimer || message == wm::kDestroy) {
        g_seen.push_back(message);
    }
    return ui().callWindowProcedure(g_previous, window, message, wParam, lParam);
}

TEST(UiContract, ReplacedProcedureSeesTheMessagesAndPassesThemOn) {
    auto backend = makeBackend();
    g_seen.clear();
    Recorder sink;
    const WindowHandle window = ui().createWindow(smallWindow(BorderStyle::None), sink);
    ui().createTimer(window, 30);
    g_previous = ui().replaceWindowProcedure(window, &passingOn);
    EXPECT_TRUE(g_previous);
    EXPECT_THROW(ui().replaceWindowProcedure(window, &passingOn), std::logic_error);
    sink.onTimerDo = [&] {
        EXPECT_TRUE(ui().restoreWindowProcedure(window, g_previous));
        ui().destroyWindow(window);
    };

    ui().runMessageLoop();
    EXPECT_EQ(g_seen, (std::vector<uint32_t>{wm::kTimer}));
    EXPECT_EQ(sink.events, (std::vector<std::string>{"timer", "destroy"}));
}

TEST(UiContract, ControlsTakeTheChangesOfTheirKindOnly) {
    auto backend = makeBackend();
    Recorder sink;
    const WindowHandle window = ui().createWindow(smallWindow(BorderStyle::FixedDialog), sink);
    PictureBoxSpec boxSpec;
    boxSpec.bounds = PixelRect{0, 0, 200, 40};
    const ControlId box = ui().createPictureBox(window, boxSpec);
    LabelSpec labelSpec;
    labelSpec.container = box;
    labelSpec.bounds = PixelRect{4, 4, 150, 17};
    labelSpec.caption = "Installing Client";
    const ControlId label = ui().createLabel(window, labelSpec);
    ButtonSpec buttonSpec;
    buttonSpec.bounds = PixelRect{100, 90, 90, 25};
    buttonSpec.caption = "Cancel";
    const ControlId button = ui().createButton(window, buttonSpec);
    ShapeSpec shapeSpec;
    shapeSpec.bounds = PixelRect{0, 80, 200, 8};
    shapeSpec.filled = true;
    const ControlId shape = ui().createShape(window, shapeSpec);
    const ControlId line = ui().createLine(window, LineSpec{0, 89, 200, 89});
    const ControlId timer = ui().createTimer(window, 0);

    ui().showWindow(window);
    EXPECT_NO_THROW({
        ui().setText(label, "Copying files\r\nto the client folder");
        ui().setText(button, "Finish");
        ui().setBounds(shape, PixelRect{0, 80, 100, 8});
        ui().setBounds(button, PixelRect{10, 90, 90, 25});
        ui().setVisible(line, false);
        ui().setVisible(box, false);
        ui().setEnabled(button, false);
        ui().setInterval(timer, 0);
        ui().setWindowCaption(window, "Setup - Client Install");
        ui().processPendingMessages();
    });

    struct Row {
        const char* name;
        std::function<void()> call;
    };
    const std::vector<Row> wrong = {
        {"text of a shape", [&] { ui().setText(shape, "x"); }},
        {"bounds of a line", [&] { ui().setBounds(line, PixelRect{}); }},
        {"visibility of a timer", [&] { ui().setVisible(timer, true); }},
        {"enabling a label", [&] { ui().setEnabled(label, true); }},
        {"interval of a button", [&] { ui().setInterval(button, 10); }},
        {"a control that is not there", [&] { ui().setText(ControlId{0xDEAD}, "x"); }},
    };
    for (const Row& row : wrong) {
        SCOPED_TRACE(row.name);
        EXPECT_THROW(row.call(), std::logic_error);
    }
    ui().destroyWindow(window);
    EXPECT_THROW(ui().setText(label, "gone"), std::logic_error);
}

TEST(UiContract, CaughtFailureGoesBackToTheProgramToBeTold) {
    auto backend = makeBackend();
    struct NotAStandardException {};
    struct Row {
        const char* name;
        std::exception_ptr failure;
        bool passedOnOnTheSimulatedMachine;
    };
    const std::vector<Row> rows = {
        {"a run-time error", std::make_exception_ptr(RuntimeError(err::kDiskFull)), false},
        {"out of memory", std::make_exception_ptr(std::bad_alloc()), false},
        {"a standard exception", std::make_exception_ptr(std::runtime_error("odd")), false},
        {"no standard exception", std::make_exception_ptr(NotAStandardException{}), false},
        // A programming or test-script error fails a test on the simulated machine; a
        // real program tells it like any other.
        {"a programming error", std::make_exception_ptr(std::logic_error("bug")), true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        if (row.passedOnOnTheSimulatedMachine && !backend->isWindows()) {
            EXPECT_THROW(ui().failureCaught(row.failure), std::logic_error);
        } else {
            EXPECT_NO_THROW(ui().failureCaught(row.failure));
        }
    }
}

}  // namespace
}  // namespace orv::contract
