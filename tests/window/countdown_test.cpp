// The countdown dialog: armed by the idle rule, counted down by the tick,
// executed, cancelled, closed or frozen by the user.
#include "app/my_timer.h"
#include "tests/window/frame_fixture.h"
#include "tests/window/x_server_view.h"

#include <string>
#include <vector>

namespace {

// Every countdown test starts from one interface and the main window, with that interface already
// chosen. A pick made during a countdown freezes it (see ChoosingAnInterfaceFreezes...), so the
// pick has to come here, before anything is armed.
class CountdownTest : public FrameTest {
protected:
    void SetUp() override
    {
        FrameTest::SetUp();
        fakeplat::state().interfaces = {wintest::Iface(4, "eth0", 1000, 100)};
        Open();
        ChooseAdapter(0);
    }
};

using Calls = std::vector<std::string>;

struct ActionCase {
    int action;
    const wchar_t* text;
    const char* call;
};

// The action codes, the label each one puts in the dialog, and the single power call expected from
// each.
const ActionCase kActions[] = {
    {0, L"关机（默认关机）", "ExitWindowsEx(flags=0x1,reason=0)"},
    {1, L"关机（强制关机）", "ExitWindowsEx(flags=0x5,reason=0)"},
    {2, L"休眠（需要开启休眠支持）", "SetSuspendState(1,0,1)"},
};

void PrintTo(const ActionCase& c, std::ostream* os) { *os << "action " << c.action; }

class CountdownActionTest : public CountdownTest, public ::testing::WithParamInterface<ActionCase> {};

TEST_P(CountdownActionTest, CountsDownFromNineAndPerformsTheArmedActionOnceAtZero)
{
    const ActionCase& c = GetParam();
    // When the machine is asked to go down, the dialog is already gone.
    int requests = 0;
    // The hook runs at the moment the power call is made, so these checks see the dialog and the
    // flag as they are at that instant.
    fakeplat::state().onPowerRequest = [&] {
        ++requests;
        EXPECT_FALSE(Dialog().IsShown());
        EXPECT_EQ(frame->countdownActive, 0);
    };
    // A countdown starts at 10, and FireRule's own tick already takes it to 9. Eight more ticks
    // show 8 down to 1, and the ninth reaches 0 and performs the action.
    FireRule(c.action);
    ASSERT_TRUE(Dialog().IsShown());
    EXPECT_EQ(Dialog().actionLabel->GetLabel(), wxString(c.text));
    EXPECT_EQ(Dialog().actionCode, c.action);
    EXPECT_EQ(Seconds(), "9");

    for (int shown = 8; shown >= 1; --shown) {
        Tick();
        ASSERT_EQ(Seconds(), std::to_string(shown));
        ASSERT_TRUE(Dialog().IsShown());
        ASSERT_TRUE(fakeplat::powerCalls().empty()) << "at " << shown;
    }
    Tick();
    EXPECT_EQ(Seconds(), "0");
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(frame->countdownActive, 0);
    EXPECT_EQ(fakeplat::powerCalls(), Calls{c.call});
    EXPECT_EQ(requests, 1);

    // After zero the countdown is disarmed, so later ticks repeat nothing.
    for (int more = 0; more < 3; ++more) {
        Tick();
    }
    EXPECT_EQ(fakeplat::powerCalls(), Calls{c.call});
    EXPECT_FALSE(Dialog().IsShown());
}

TEST_P(CountdownActionTest, ExecuteNowPerformsTheActionCapturedWhenArmed)
{
    const ActionCase& c = GetParam();
    FireRule(c.action);
    Tick();
    // The (action + 1) % 3 expression picks a different action than the armed one. Only the armed
    // action is expected to be performed.
    ChooseAction((c.action + 1) % 3);  // changed during the countdown: no effect
    fakeplat::state().onPowerRequest = [&] {
        EXPECT_FALSE(Dialog().IsShown());
        EXPECT_EQ(frame->countdownActive, 0);
    };

    EXPECT_TRUE(Click(Dialog().executeButton)) << "the click is consumed";
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(frame->countdownActive, 0);
    EXPECT_EQ(Dialog().actionLabel->GetLabel(), wxString(c.text));
    EXPECT_EQ(fakeplat::powerCalls(), Calls{c.call});

    for (int more = 0; more < 12; ++more) {
        Tick();
    }
    EXPECT_EQ(fakeplat::powerCalls(), Calls{c.call});
}

INSTANTIATE_TEST_SUITE_P(Actions, CountdownActionTest, ::testing::ValuesIn(kActions),
                         [](const ::testing::TestParamInfo<ActionCase>& info) {
                             return "Action" + std::to_string(info.param.action);
                         });

// The two ways the armed action gets performed.
enum class Perform { CountReachesZero, ExecuteNow };

class CountdownPerformTest : public CountdownTest, public ::testing::WithParamInterface<Perform> {};

TEST_P(CountdownPerformTest, DialogHasLeftTheScreenWhenThePowerRequestIsMade)
{
    // Asks the X server itself whether the dialog is mapped, because IsShown only reflects the
    // toolkit's own view.
    XServerView server;
    ASSERT_TRUE(server.Connected());
    FireRule(0);
    XServerView::FlushProgram();
    ASSERT_TRUE(server.Mapped(&Dialog()));

    // The request holds the program until the system answers; the dialog must
    // not stand on the screen meanwhile.
    int requests = 0;
    fakeplat::state().onPowerRequest = [&] {
        ++requests;
        EXPECT_FALSE(server.Mapped(&Dialog())) << "still on the X server";
    };
    // Both ways produce exactly one power request. Nine ticks take the count from 9 to 0; the
    // other way is one tick followed by the execute button.
    if (GetParam() == Perform::CountReachesZero) {
        for (int step = 0; step < 9; ++step) {
            Tick();
        }
    } else {
        Tick();
        Click(Dialog().executeButton);
    }
    EXPECT_EQ(requests, 1);
}

INSTANTIATE_TEST_SUITE_P(Ways, CountdownPerformTest,
                         ::testing::Values(Perform::CountReachesZero, Perform::ExecuteNow),
                         [](const ::testing::TestParamInfo<Perform>& info) {
                             return info.param == Perform::CountReachesZero ? "CountReachesZero" : "ExecuteNow";
                         });

// Ways of ending a countdown without its action.
enum class Stop { CancelButton, CloseBox };

class CountdownStopTest : public CountdownTest, public ::testing::WithParamInterface<Stop> {
protected:
    // Close(false) is an ordinary close that a handler may veto. The dialog is expected to allow
    // it and hide itself.
    void StopIt()
    {
        if (GetParam() == Stop::CancelButton) {
            Click(Dialog().cancelButton);
        } else {
            EXPECT_TRUE(Dialog().Close(false)) << "the close is not vetoed";
        }
    }
};

TEST_P(CountdownStopTest, HidesAndDisarmsWithoutActionAndServesTheNextCountdown)
{
    FireRule(1);
    Tick();
    Tick();
    ASSERT_EQ(Seconds(), "7");
    StopIt();
    // Runs pending deletions, so a dialog that was scheduled for destruction would already be
    // gone. The dialog must instead be hidden and reused by the next FireRule.
    wintest::FlushPendingDeletes();

    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_FALSE(Dialog().IsBeingDeleted());
    EXPECT_EQ(frame->countdownActive, 0);
    // FireRule ticked the box and firing unticks it again; stopping the countdown does not tick it
    // back.
    EXPECT_FALSE(frame->monitorCheck->GetValue()) << "the rule stays off";
    for (int more = 0; more < 12; ++more) {
        Tick();
    }
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_TRUE(fakeplat::powerCalls().empty());

    // The next countdown starts at 10 again, first showing 9.
    FireRule(2);
    EXPECT_TRUE(Dialog().IsShown());
    EXPECT_EQ(Seconds(), "9");
    EXPECT_EQ(Dialog().actionLabel->GetLabel(), L"休眠（需要开启休眠支持）");
}

INSTANTIATE_TEST_SUITE_P(Ways, CountdownStopTest, ::testing::Values(Stop::CancelButton, Stop::CloseBox),
                         [](const ::testing::TestParamInfo<Stop>& info) {
                             return info.param == Stop::CancelButton ? "CancelButton" : "CloseBox";
                         });

TEST_F(CountdownTest, UntickingTheBoxDoesNotStopACountdown)
{
    FireRule(0);
    // Ticking and then unticking the box during a countdown leaves the count running, from 9 to 8.
    SetRuleBox(true);
    SetRuleBox(false);
    Tick();
    EXPECT_EQ(Seconds(), "8");
    EXPECT_EQ(frame->countdownActive, 1);
}

TEST_F(CountdownTest, ChoosingAnInterfaceFreezesTheDialogUntilTheUserActs)
{
    FireRule(1);
    Tick();
    Tick();
    // Picking an interface during a countdown clears countdownActive and leaves the dialog on
    // screen. The count stays at 7, and the execute button still performs action 1.
    ChooseAdapter(0);
    EXPECT_EQ(frame->countdownActive, 0);
    for (int more = 0; more < 12; ++more) {
        Tick();
    }
    EXPECT_TRUE(Dialog().IsShown()) << "frozen on screen";
    EXPECT_EQ(Seconds(), "7");
    EXPECT_TRUE(fakeplat::powerCalls().empty());

    Click(Dialog().executeButton);
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(fakeplat::powerCalls(), Calls{"ExitWindowsEx(flags=0x5,reason=0)"});
}

TEST_F(CountdownTest, CancellingAFrozenDialogPerformsNothing)
{
    FireRule(0);
    ChooseAdapter(0);
    Click(Dialog().cancelButton);
    EXPECT_FALSE(Dialog().IsShown());
    Tick();
    EXPECT_TRUE(fakeplat::powerCalls().empty());
}

TEST_F(CountdownTest, RuleFiringWhileFrozenRearmsWithTheActionThenChosen)
{
    FireRule(0);
    Tick();
    ChooseAdapter(0);
    ASSERT_EQ(Seconds(), "8");

    // Firing again while frozen restarts at 10, shown as 9, with action 2, which FireRule chooses.
    FireRule(2);
    EXPECT_EQ(Seconds(), "9");
    EXPECT_EQ(frame->countdownActive, 1);
    EXPECT_EQ(Dialog().actionLabel->GetLabel(), L"休眠（需要开启休眠支持）");
    for (int step = 0; step < 9; ++step) {
        Tick();
    }
    EXPECT_EQ(fakeplat::powerCalls(), Calls{"SetSuspendState(1,0,1)"});
}

TEST_F(CountdownTest, RuleFiringDuringACountdownRearmsIt)
{
    FireRule(0);
    Tick();
    Tick();
    // Re-arming during a running countdown restarts it at 9 with the new action, so only the
    // forced shutdown is performed.
    FireRule(1);  // the box ticked again and another slow tick
    EXPECT_EQ(Seconds(), "9");
    for (int step = 0; step < 9; ++step) {
        Tick();
    }
    EXPECT_EQ(fakeplat::powerCalls(), Calls{"ExitWindowsEx(flags=0x5,reason=0)"});
}

TEST_F(CountdownTest, ActionCodeOutsideTheThreePerformsNothing)
{
    // FireRule is bypassed so that a code outside 0..2 can be armed. StartCountdown shows 10, so
    // ten ticks reach 0; the dialog closes and disarms with no power call.
    Dialog().Show(true);
    frame->countdownActive = 1;
    Dialog().StartCountdown(7, "seven");
    EXPECT_EQ(Seconds(), "10");
    for (int step = 0; step < 10; ++step) {
        Tick();
    }
    EXPECT_EQ(Seconds(), "0");
    EXPECT_FALSE(Dialog().IsShown());
    EXPECT_EQ(frame->countdownActive, 0);
    EXPECT_TRUE(fakeplat::powerCalls().empty());
}

TEST_F(CountdownTest, EveryTickBringsTheCountingDialogBackOnScreen)
{
    FireRule(0);
    Dialog().Show(false);  // put away by the user or the desktop
    Tick();
    EXPECT_TRUE(Dialog().IsShown());
    EXPECT_EQ(Seconds(), "8");
}

TEST_F(CountdownTest, TheWholeTextRowFitsInTheDialog)
{
    // Action 2 is used because its name is the longest. Every child must lie inside the client
    // area, and the dialog must be at least 300 by 90.
    FireRule(2);  // the longest action's name
    const wxRect client(Dialog().GetClientSize());
    for (wxWindow* child : Dialog().GetChildren()) {
        EXPECT_TRUE(client.Contains(child->GetRect())) << child->GetLabel();
    }
    EXPECT_GE(Dialog().GetSize().x, 300);
    EXPECT_GE(Dialog().GetSize().y, 90);
}

}  // namespace
