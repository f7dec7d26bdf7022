// Minimising, the notification-area icon, and closing the main window.
#include "app/my_timer.h"
#include "app/tray_icon.h"
#include "tests/window/fake_tray.h"
#include "tests/window/frame_fixture.h"

#include <wx/evtloop.h>

#include <algorithm>
#include <string>

namespace {

using LifecycleTest = FrameTest;

// Imitates the window manager reporting that the window was minimised or restored, delivered to
// the frame's own handlers.
void SendIconize(MyFrame1& f, bool iconized)
{
    wxIconizeEvent event(f.GetId(), iconized);
    wintest::Send(&f, event);
}

void ActivateTrayIcon(MyFrame1& f)
{
    // The event goes straight to the tray icon's handler, as a double click on the icon would.
    wxTaskBarIconEvent event(wxEVT_TASKBAR_LEFT_DCLICK, f.trayIcon);
    f.trayIcon->ProcessEvent(event);
}

// One press of the left button on the icon, as GTK reports it.
void PressTrayIcon(MyFrame1& f)
{
    wxTaskBarIconEvent event(wxEVT_TASKBAR_LEFT_DOWN, f.trayIcon);
    f.trayIcon->ProcessEvent(event);
}

// Counts the journal entries that start with GetIfEntry, which are the counter reads made by
// sampling ticks.
int CounterReads()
{
    const auto& journal = fakeplat::state().journal;
    return static_cast<int>(std::count_if(journal.begin(), journal.end(), [](const std::string& call) {
        return call.rfind("GetIfEntry", 0) == 0;
    }));
}

// Runs the event loop for a while, long enough for one sampling tick.
void RunEventsFor(int ms)
{
    // A nested loop that the one-shot timer exits. Other timers, the frame's included, fire while
    // it runs.
    wxEventLoop loop;
    wxTimer stop;
    stop.Bind(wxEVT_TIMER, [&loop](wxTimerEvent&) { loop.Exit(); });
    stop.StartOnce(ms);
    loop.Run();
}

// Runs the event loop until the first counter read, or at most `ms`.
void RunEventsUntilARead(int ms)
{
    wxEventLoop loop;
    wxTimer check;
    // The deadline is captured by value. With the 20 ms check, the loop ends at most about 20 ms
    // after a read or after the deadline.
    const wxLongLong deadline = wxGetLocalTimeMillis() + ms;
    check.Bind(wxEVT_TIMER, [&loop, deadline](wxTimerEvent&) {
        if (CounterReads() > 0 || wxGetLocalTimeMillis() > deadline) loop.Exit();
    });
    check.Start(20);
    loop.Run();
}

TEST_F(LifecycleTest, MinimisingHidesTheWindowAndTheIconBringsItBackEveryTime)
{
    FakeTrayArea tray;
    ASSERT_TRUE(tray.Owned());
    ASSERT_TRUE(wxTaskBarIcon::IsAvailable());
    MyFrame1& f = Open();
    f.Show(true);
    SendIconize(f, false);  // a restore reported while visible
    EXPECT_TRUE(f.IsShown());

    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SendIconize(f, true);
        EXPECT_FALSE(f.IsShown()) << "gone from the screen and the taskbar";
        // The restore that follows the hiding must not bring the window back by itself.
        SendIconize(f, false);  // what GTK reports once the window is hidden
        EXPECT_FALSE(f.IsShown());

        ActivateTrayIcon(f);
        EXPECT_TRUE(f.IsShown());
        EXPECT_FALSE(f.IsIconized());
        // A second activation must keep the window shown rather than toggle it back to hidden.
        ActivateTrayIcon(f);  // the second click of a double click
        EXPECT_TRUE(f.IsShown());
        EXPECT_FALSE(f.IsIconized());
    }
    EXPECT_TRUE(f.trayIcon->IsIconInstalled());
}

TEST_F(LifecycleTest, OnePressOnTheIconDoesNothingAndTwoBringTheWindowBack)
{
    FakeTrayArea tray;
    ASSERT_TRUE(tray.Owned());
    MyFrame1& f = Open();
    f.Show(true);
    for (int round = 0; round < 3; ++round) {
        SCOPED_TRACE(round);
        SendIconize(f, true);
        ASSERT_FALSE(f.IsShown());
        PressTrayIcon(f);
        EXPECT_FALSE(f.IsShown()) << "a single click";
        // Only the second press shows the window. The first alone leaves it hidden.
        PressTrayIcon(f);  // the second press of a double click, well in time
        EXPECT_TRUE(f.IsShown());
        EXPECT_FALSE(f.IsIconized());
    }
}

TEST_F(LifecycleTest, WithoutANotificationAreaMinimisingOnlyMinimises)
{
    // This test runs only where no FakeTrayArea exists and no notification area is available.
    ASSERT_FALSE(wxTaskBarIcon::IsAvailable()) << "this test needs a display without a notification area";
    MyFrame1& f = Open();
    f.Show(true);
    SendIconize(f, true);
    EXPECT_TRUE(f.IsShown()) << "stays in the taskbar, the usual way back";
    SendIconize(f, false);
    EXPECT_TRUE(f.IsShown());
}

TEST_F(LifecycleTest, TheIconActsOnTheMainWindowAloneDuringACountdown)
{
    FakeTrayArea tray;
    ASSERT_TRUE(tray.Owned());
    fakeplat::state().interfaces = {wintest::Iface(4, "eth0")};
    MyFrame1& f = Open();
    f.Show(true);
    ChooseAdapter(0);
    // Rule 0 fires and starts a countdown. Restoring from the icon must show the window, leave the
    // dialog up, and let the countdown go on: one tick later the dialog reads 8.
    FireRule(0);
    SendIconize(f, true);
    ActivateTrayIcon(f);
    EXPECT_TRUE(f.IsShown());
    EXPECT_TRUE(Dialog().IsShown());
    EXPECT_EQ(f.countdownActive, 1);
    Tick();
    EXPECT_EQ(Seconds(), "8");
}

// The ways a close reaches the main window.
enum class CloseWay { CloseBox, Forced, SessionEndCannotVeto, SessionEndCanVeto };

// Gives each parameter a name for the test instances. The default case covers SessionEndCanVeto.
const char* Name(CloseWay way)
{
    switch (way) {
    case CloseWay::CloseBox:
        return "CloseBox";
    case CloseWay::Forced:
        return "Forced";
    case CloseWay::SessionEndCannotVeto:
        return "SessionEndCannotVeto";
    default:
        return "SessionEndCanVeto";
    }
}

void PrintTo(CloseWay way, std::ostream* os) { *os << Name(way); }

class CloseTest : public FrameTest, public ::testing::WithParamInterface<CloseWay> {
protected:
    // Sends the close; true when it was not vetoed.
    bool CloseOnce(MyFrame1& f)
    {
        switch (GetParam()) {
        case CloseWay::CloseBox:
            return f.Close(false);
        case CloseWay::Forced:
            return f.Close(true);
        // Both session-end ways send a close event that is marked as logging off and differ only
        // in whether it can be vetoed. The close succeeds when no handler vetoed it.
        default: {
            wxCloseEvent event(wxEVT_CLOSE_WINDOW, f.GetId());
            event.SetCanVeto(GetParam() == CloseWay::SessionEndCanVeto);
            event.SetLoggingOff(true);
            wintest::Send(&f, event);
            return !event.GetVeto();
        }
        }
    }
};

TEST_P(CloseTest, RemovesTheIconThenDestroysTheWindowAndPerformsNothing)
{
    fakeplat::state().interfaces = {wintest::Iface(4, "eth0")};
    MyFrame1& f = Open();
    f.Show(true);
    ChooseAdapter(0);
    FireRule(2);  // a countdown is on
    wxWeakRef<wxTaskBarIcon> icon(f.trayIcon);
    wxWeakRef<wxDialog> dialog(f.countdownDialog);

    // Eight ticks, counting the shown seconds from 8 down to 1, bring the countdown to one tick
    // before its action.
    for (int shown = 8; shown >= 1; --shown) Tick();  // one tick from the action

    EXPECT_TRUE(CloseOnce(f));
    // The window is deleted only at idle time: until then nothing may go on.
    EXPECT_FALSE(f.sampleTimer->IsRunning());
    EXPECT_FALSE(f.countdownDialog->IsShown());
    // Calls the tick handler directly, as a tick queued before the close would. It must still make
    // no power call.
    f.OnTimerTick();  // a tick already on its way
    EXPECT_TRUE(fakeplat::powerCalls().empty());
    EXPECT_FALSE(icon) << "the icon is deleted by the close itself";
    EXPECT_EQ(f.trayIcon, nullptr);
    EXPECT_TRUE(wxTheApp->IsScheduledForDestruction(&f));
    // Once the window is scheduled for destruction, a second close must not be vetoed either.
    EXPECT_TRUE(CloseOnce(f)) << "a second close changes nothing";

    wintest::FlushPendingDeletes();
    EXPECT_FALSE(frame);
    EXPECT_FALSE(dialog) << "the dialog goes with the window";
    // Events run for longer than a sampling tick after the window is gone, and still no power call
    // may appear.
    RunEventsFor(1300);
    EXPECT_TRUE(fakeplat::powerCalls().empty());
}

INSTANTIATE_TEST_SUITE_P(Ways, CloseTest,
                         ::testing::Values(CloseWay::CloseBox, CloseWay::Forced, CloseWay::SessionEndCannotVeto,
                                           CloseWay::SessionEndCanVeto),
                         [](const ::testing::TestParamInfo<CloseWay>& info) { return Name(info.param); });

TEST_F(LifecycleTest, ClosingTheWindowEndsTheEventLoop)
{
    MyFrame1& f = Open();
    f.Show(true);
    // The close is queued to run once OnRun's loop has started. The five-second watchdog ends a
    // loop that never stops, so it shows up as a failure rather than a hang.
    wxTheApp->CallAfter([this] { frame->Close(false); });
    bool watchdogFired = false;
    wxTimer watchdog;
    watchdog.Bind(wxEVT_TIMER, [&watchdogFired](wxTimerEvent&) {
        watchdogFired = true;
        wxTheApp->ExitMainLoop();
    });
    watchdog.StartOnce(5000);

    // OnRun returns when the main loop ends, which must happen because the last window closed.
    wxTheApp->OnRun();  // as the library runs the program
    watchdog.Stop();
    EXPECT_FALSE(watchdogFired) << "the loop had to be stopped from outside";
    EXPECT_FALSE(frame);
}

TEST_F(LifecycleTest, NoSamplingTickOutlivesTheWindow)
{
    fakeplat::state().interfaces = {wintest::Iface(4, "eth0")};
    MyFrame1& f = Open();
    ChooseAdapter(0);
    // Waits up to 10 seconds for the first counter read, so the check below does not depend on
    // timer timing.
    RunEventsUntilARead(10000);
    ASSERT_GE(CounterReads(), 1) << "the timer ticks while the window lives";

    f.Close(true);
    wintest::FlushPendingDeletes();
    ASSERT_FALSE(frame);
    // The journal is cleared so that only reads made after destruction are counted below.
    fakeplat::state().journal.clear();
    RunEventsFor(1300);
    EXPECT_EQ(CounterReads(), 0);
}

}  // namespace
