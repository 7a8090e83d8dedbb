// The mouse hook's record of clicks, the default point, and the mouse and layout functions and steps
// called as the host calls them.
#include <gtest/gtest.h>

#include "HostDriver.h"
#include "HostModel.h"
#include "core/HostFixture.h"
#include "core/Plugin_FMXText.h"
#include "core/Plugin_HostText.h"
#include "core/Plugin_Variables.h"
#include "menus/Plugin_MouseFunctions.h"
#include "menus/Plugin_MouseHook.h"
#include "win/Desktop.h"
#include "win/DesktopClock.h"
#include "win/HostWindows.h"
#include "win/InputState.h"
#include "win/MouseHook.h"
#include "win/WinThread.h"

namespace {

// The desktop clock is set in millionths of a second, so lastMouseClickTime, kept in whole
// seconds, is compared with kNoon / kSecond.
constexpr int64_t kSecond = 1000000;
constexpr int64_t kNoon = int64_t{1900000000} * kSecond;  // a fixed local time

// Each test starts from a reset desktop with the clock at kNoon and the hook installed on the
// calling thread. TearDown removes the hook before the desktop reset, so no hook outlives a test.
class MouseHookTest : public ::testing::Test {
protected:
    void SetUp() override {
        win::resetDesktop();
        win::setDesktopClock(kNoon);
        installMouseHandler();
    }
    void TearDown() override {
        removeMouseHandler();
        win::resetDesktop();
    }
};

TEST_F(MouseHookTest, InstallsOnceForTheCallingThread) {
    // SetUp has already installed the hook; installing again must still leave exactly one hook
    // counted for the thread, and one removal clears it.
    installMouseHandler();
    EXPECT_TRUE(mouseHandlerInstalled());
    EXPECT_EQ(win::mouseHookCount(win::GetCurrentThreadId()), 1u);
    removeMouseHandler();
    EXPECT_FALSE(mouseHandlerInstalled());
    EXPECT_EQ(win::mouseHookCount(win::GetCurrentThreadId()), 0u);
}

TEST_F(MouseHookTest, PressesAndReleasesRecordButtonPointAndTime) {
    win::clickMouseButton(win::MouseButton::Right, 210, 320);
    // Right is recorded as 2; middle gives 3 and left gives 1 below.
    EXPECT_EQ(lastMouseButton(), 2);
    int32_t x = 0;
    int32_t y = 0;
    lastMouseClickLocation(&x, &y);
    EXPECT_EQ(x, 210);
    EXPECT_EQ(y, 320);
    // The time is whole seconds of the desktop clock: kNoon / kSecond = 1900000000.
    EXPECT_EQ(lastMouseClickTime(), static_cast<uint32_t>(kNoon / kSecond));

    win::clickMouseButton(win::MouseButton::Middle, 5, 6);
    EXPECT_EQ(lastMouseButton(), 3);
    // A lone button-down message is enough to record the button and point; no release is needed.
    win::deliverMouseMessage(win::WM_LBUTTONDOWN, win::POINT{7, 8});
    EXPECT_EQ(lastMouseButton(), 1);

    // Moves, double clicks and the wheel record nothing.
    for (const win::UINT message : {win::WM_MOUSEMOVE, win::WM_RBUTTONDBLCLK, win::WM_MOUSEWHEEL}) {
        // Each of these passes through the hook without touching the recorded button or point, so
        // x stays 7 afterwards.
        win::deliverMouseMessage(message, win::POINT{99, 99});
    }
    EXPECT_EQ(lastMouseButton(), 1);
    lastMouseClickLocation(&x, &y);
    EXPECT_EQ(x, 7);

    // A negative code is only passed on.
    win::MOUSEHOOKSTRUCT details;
    details.pt = {1, 1};
    // The last argument carries the address of the MOUSEHOOKSTRUCT in place of the hook's lParam.
    mouseEventCallback(-1, win::WM_RBUTTONDOWN, reinterpret_cast<int64_t>(&details));
    EXPECT_EQ(lastMouseButton(), 1);

    // Clearing resets only the point to (0, 0); the recorded button stays 1.
    clearLastMouseClickLocation();
    lastMouseClickLocation(&x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    EXPECT_EQ(lastMouseButton(), 1);
}

TEST_F(MouseHookTest, RemovedHookRecordsNothing) {
    win::clickMouseButton(win::MouseButton::Left, 1, 2);
    removeMouseHandler();
    win::clickMouseButton(win::MouseButton::Right, 3, 4);
    // The right click after removal is not seen, so the earlier left click's 1 remains.
    EXPECT_EQ(lastMouseButton(), 1);
}

TEST_F(MouseHookTest, DefaultPointIsARecentClickElseTheCursor) {
    win::clickMouseButton(win::MouseButton::Left, 40, 50);
    win::SetCursorPos(600, 700);
    struct Case {
        int64_t secondsLater;
        int32_t x;
        int32_t y;
    };
    // The click at (40, 50) still answers at 0 and 1 seconds later; from 2 seconds on the cursor
    // at (600, 700) answers instead.
    for (const Case& c : {Case{0, 40, 50}, Case{1, 40, 50}, Case{2, 600, 700}, Case{3, 600, 700}}) {
        SCOPED_TRACE(c.secondsLater);
        win::setDesktopClock(kNoon + c.secondsLater * kSecond);
        int32_t x = -1;
        int32_t y = -1;
        // The point sampled by noteMousePosition is passed straight into defaultMousePoint, which
        // fills x and y.
        defaultMousePoint(noteMousePosition(), &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
    // A show clears the point: a call right after it, with no click meanwhile, gets (0, 0).
    win::setDesktopClock(kNoon + kSecond);
    // At one second a click would otherwise still answer, so the (0, 0) result comes from the
    // clear alone.
    clearLastMouseClickLocation();
    int32_t x = -1;
    int32_t y = -1;
    defaultMousePoint(noteMousePosition(), &x, &y);
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
}

// ---- The functions and steps, called as the host calls them ----------------------------------------

class MouseFunctionsTest : public HostFixture {
protected:
    // Opens a Sales database, captures the host's current environment into environment_ for every
    // call, and installs the hook last, after the host is up.
    void SetUp() override {
        win::resetDesktop();
        win::setDesktopClock(kNoon);
        startHost(57);
        host::HostModel::instance().openDatabase("Sales", {});
        host::hostCurrentEnvironment(&environment_);
        installMouseHandler();
    }
    // Teardown runs in reverse order: the hook is removed first, then plugin variables are reset,
    // then the host fixture is torn down, and the desktop is reset last.
    void TearDown() override {
        removeMouseHandler();
        pluginVariablesReset();
        HostFixture::TearDown();
        win::resetDesktop();
    }

    // Each text becomes a text Data in the system locale, kept in order. An empty list gives an
    // empty vector, which is how calls with no argument are made.
    fmx::DataVect params(std::initializer_list<std::wstring> texts) {
        fmx::DataVect vect;
        for (const auto& text : texts) {
            fmx::Text hostText;
            ucstringToFMXText(text, hostText);
            fmx::Data data;
            data.SetAsText(hostText, fmx::Locale(fmx::Locale::kType_System));
            vect.PushBack(data);
        }
        return vect;
    }

    // The error code must equal expected, 0 by default. The result is read back as text whatever
    // its type, and the function id passed is 0.
    ucstring call(fmx::ExtPluginType callback, const fmx::DataVect& parameters, fmx::errcode expected = 0) {
        fmx::Data result;
        EXPECT_EQ(callback(0, environment_, parameters, result), expected);
        return ucstringFromFMXText(result.GetAsText());
    }

    static win::HWND child(win::HWND parent, const wchar_t* className, win::RECT rect) {
        win::HostWindowSpec spec;
        spec.parent = parent;
        spec.className = className;
        spec.windowRect = rect;
        return win::createHostWindow(spec);
    }

    // A FileMaker 16 window: client area at (10, 40), layout view with its scroll bars' tops at 100.
    void showDocumentWindow() {
        // The view's rectangle starts at (10, 100), and the layout-scope results below use that as
        // their origin. The two ScrollOwner children sit along its right and bottom edges.
        win::HostWindowSpec frame;
        frame.className = L"FMPRO16";
        frame.windowRect = {0, 0, 1000, 800};
        frame.clientOrigin = win::POINT{10, 40};
        const win::HWND active = win::createHostWindow(frame);
        const win::HWND view = child(active, L"AfxFrameOrView140u", {10, 100, 810, 700});
        child(view, L"ScrollOwner", {790, 100, 810, 680});
        child(view, L"ScrollOwner", {10, 680, 790, 700});
        // The frame is made active so that layout-scope lookups find it and its view.
        win::setActiveHostWindow(active);
    }

    fmx::ExprEnv environment_;
};

TEST_F(MouseFunctionsTest, MouseButtonAnswersTheLastButtonAsANumber) {
    win::clickMouseButton(win::MouseButton::Right, 1, 1);
    fmx::Data result;
    // The id 9 matches the function's registered id. The result must be a number type, not text
    // holding "2".
    ASSERT_EQ(GetMouseButtonFunctionCallback(9, environment_, fmx::DataVect(), result), 0);
    EXPECT_EQ(result.GetNativeType(), fmx::Data::kDTNumber);
    EXPECT_EQ(result.GetAsNumber().AsLong(), 2);
    fmx::Data stepResult;
    // The script step, under its own id 5080, answers the same number.
    ASSERT_EQ(GetMouseButtonScriptStepCallback(5080, environment_, fmx::DataVect(), stepResult), 0);
    EXPECT_EQ(stepResult.GetAsNumber().AsLong(), 2);
}

TEST_F(MouseFunctionsTest, ScreenScopeAnswersTheCursorOrARecentClick) {
    win::clickMouseButton(win::MouseButton::Left, 300, 200);
    win::SetCursorPos(640, 480);
    // The scope is trimmed and matched without regard to case. At kNoon the recent click answers;
    // three seconds later the cursor does. x and y are joined by a carriage return.
    EXPECT_EQ(call(GetMouseCoordinatesFunctionCallback, params({L" screen "})), L"300\r200");
    win::setDesktopClock(kNoon + 3 * kSecond);
    EXPECT_EQ(call(GetMouseCoordinatesFunctionCallback, params({L"Screen"})), L"640\r480");
    win::SetCursorPos(-20, 15);
    // The step's list choice 2 is Screen, as its definition's Value ID 2 says, and negative screen
    // coordinates come through unchanged.
    EXPECT_EQ(call(GetMouseCoordinatesScriptStepCallback, params({L"2"})), L"-20\r15");
}

TEST_F(MouseFunctionsTest, UnknownScopeFails) {
    // The error comes back as the result text while the callback still returns code 0, since call
    // expects 0 by default.
    EXPECT_EQ(call(GetMouseCoordinatesFunctionCallback, params({L"Window"})),
              L"ERROR: GetMouseCoordinates: Unrecognized scope; please use \"Screen\" or \"Layout\".");
}

TEST_F(MouseFunctionsTest, LayoutScopeConvertsThroughTheViewState) {
    showDocumentWindow();
    host::ViewState view;
    // A zoom of 200 halves each distance from the layout origin.
    view.windowZoomLevel = 200;
    host::HostModel::instance().setViewState(view);
    // Three seconds after kNoon no click counts as recent, so the cursor position is converted.
    win::setDesktopClock(kNoon + 3 * kSecond);
    // Origin (10, 100): (210 - 10) / 2, (300 - 100) / 2.
    win::SetCursorPos(210, 300);
    // With no argument at all, the function uses layout scope.
    EXPECT_EQ(call(GetMouseCoordinatesFunctionCallback, params({})), L"100\r100");
    EXPECT_EQ(call(GetMouseCoordinatesFunctionCallback, params({L"layout"})), L"100\r100");
    // The step's list choice 0 (none made) means layout.
    EXPECT_EQ(call(GetMouseCoordinatesScriptStepCallback, params({L"0"})), L"100\r100");
}

TEST_F(MouseFunctionsTest, LayoutPartHeightsAreKeptForTheSessionAndUsedInListView) {
    // The heights are answered back as text lines; the step truncates a fraction, so 12.9 is
    // stored as 12.
    EXPECT_EQ(call(SetLayoutPartHeightsFunctionCallback, params({L"30", L"20", L"40"})),
              L"Layout Part Heights set to:\rHeader: 30\rBody: 20\rFooter: 40");
    EXPECT_EQ(call(SetLayoutPartHeightsScriptStepCallback, params({L"12.9", L"20", L"40"})),
              L"Layout Part Heights set to:\rHeader: 12\rBody: 20\rFooter: 40");

    showDocumentWindow();
    host::ViewState view;
    // The heights now in effect are the step's 12, 20 and 40, so the body shift uses 20. The x
    // result is 113 - 13 = 100.
    view.layoutViewState = 1;
    view.recordNumber = 3;
    host::HostModel::instance().setViewState(view);
    win::setDesktopClock(kNoon + 3 * kSecond);
    // List view: origin (13, 100); body: shift 20 * 2 = 40, so 250 - 40 - 100.
    win::SetCursorPos(113, 250);
    EXPECT_EQ(call(GetMouseCoordinatesFunctionCallback, params({})), L"100\r110");
}

TEST_F(MouseFunctionsTest, RegistrationRows) {
    // These ids must match the ones the callbacks are called with above: 9 for the button function
    // and, for the step, 5090 for coordinates.
    EXPECT_EQ(getMouseButtonFunctionRow().id, 9);
    EXPECT_EQ(getMouseCoordinatesFunctionRow().id, 10);
    EXPECT_EQ(getMouseCoordinatesFunctionRow().maxArgs, -1);
    EXPECT_EQ(setLayoutPartHeightsFunctionRow().id, 14);
    EXPECT_EQ(setLayoutPartHeightsFunctionRow().minArgs, 3);
    EXPECT_EQ(getMouseCoordinatesScriptStepRow().id, 5090);
    // The prototype puts the optional scope in braces and ends its lines with "\r\n"; the help
    // text follows as a block comment.
    EXPECT_EQ(pluginFunctionPrototype(getMouseCoordinatesFunctionRow(), true),
              "MirVel_GetMouseCoordinates{( Scope )}\r\n/* Returns the coordinates of the mouse location.\r\n"
              "    Scope = Specify one of the following:\r\n"
              "    \"Screen\" = Returns coordinates relative to the left, top of the whole screen.\r\n"
              "    \"Layout\" = Returns coordinates relative to the left, top of the current layout. [This is the "
              "default.] */");
    EXPECT_EQ(pluginFunctionPrototype(getMouseButtonFunctionRow(), true),
              "MirVel_GetMouseButton\r\n/* Returns which mouse button was last pressed. */");
    EXPECT_EQ(pluginFunctionDescription(setLayoutPartHeightsFunctionRow()),
              "Set Layout Part Heights slph MirVel Mir Vel|Define the sizes of the layout parts to help Mir Vel "
              "properly place menus.");

    // The target's data type is number for the button step and text for the coordinates step.
    EXPECT_EQ(getMouseButtonScriptStepRow().definition,
              "<PluginStep><Parameter Label=\"Target\" Type=\"target\" DataType=\"number\" ShowInline=\"true\"/>"
              "</PluginStep>");
    EXPECT_EQ(getMouseCoordinatesScriptStepRow().definition,
              "<PluginStep><Parameter Label=\"Target\" Type=\"target\" DataType=\"text\" ShowInline=\"true\"/>"
              "<Parameter ID=\"0\" Label=\"Scope\" Type=\"list\" Default=\"0\" ShowInline=\"true\">"
              "<Value ID=\"1\">Layout</Value><Value ID=\"2\">Screen</Value></Parameter></PluginStep>");
    EXPECT_EQ(setLayoutPartHeightsScriptStepRow().definition,
              "<PluginStep><Parameter ID=\"0\" Label=\"Header\" Type=\"calc\" DataType=\"number\" ShowInline=\"true\"/>"
              "<Parameter ID=\"1\" Label=\"Body\" Type=\"calc\" DataType=\"number\" ShowInline=\"true\"/>"
              "<Parameter ID=\"2\" Label=\"Footer\" Type=\"calc\" DataType=\"number\" ShowInline=\"true\"/>"
              "</PluginStep>");
    EXPECT_EQ(getMouseButtonScriptStepRow().description,
              "Get Mouse Button gmb MirVel Mir Vel|Returns which mouse button was last pressed.");
}

}  // namespace
