// The one-second tick: the four figures and the idle rule.
#include "app/my_timer.h"
#include "tests/window/frame_fixture.h"

#include <string>
#include <vector>

namespace {

// One tick's reading for the single listed row.
struct Reading {
    DWORD in = 0;
    DWORD out = 0;
    // With fails set, SetCounters is skipped for that tick.
    bool fails = false;  // the refresh fails and the row keeps its last counters
};

// A successful reading; the upload counter defaults to 0.
Reading R(DWORD in, DWORD out = 0) { return Reading{in, out, false}; }
const Reading kFails{0, 0, true};

// One row of the table: the readings, the texts typed into the three boxes before the last tick,
// and the labels and count expected afterwards. The traced cases show a threshold of 50 meaning
// 50000 bytes per second, a slow tick adding one to the count, and a tick that is not slow taking
// one off, stopping at 0. The rule fires when the count goes above the duration; the count then
// reads 0.
struct RuleCase {
    const char* name;
    std::vector<Reading> ticks;  // the rule's texts are set just before the last one
    // Typed as text. The cases show that a leading blank is accepted, while a trailing blank,
    // letters, an empty box or a value beyond int32 fall back to 50.
    const char* threshold;
    const char* duration;
    // The count box as typed. Negative values wrap: "-5" becomes 4294967291, so one slow tick
    // shows 4294967292.
    const char* count;
    bool ruleOn;
    // After the last tick.
    const char* downTotal;
    // Speeds are differences of unsigned 32-bit counters. 4294967000 then 500 gives 796, and 1000
    // then 400 gives 4294966696.
    const char* downSpeed;
    const char* upSpeed;
    const char* countAfter;
    // When true, the firing branch of the test is checked: box unticked, countdown shown at 9.
    bool fires;
};

// A tick that received 0 bytes is slow under every threshold but 0.
const RuleCase kRuleCases[] = {
    // name                       ticks                          thr   dur   count  on     total   down  up   count fires
    {"FirstTickAfterChoice", {R(5000, 300)}, "50", "60", "0", true, "5000", "0", "0", "1", false},
    {"CounterWraps", {R(4294967000u, 10), R(500, 20)}, "50", "60", "0", true, "500", "796", "10", "1", false},
    {"CounterGoesBack", {R(1000, 50), R(400, 40)}, "50", "60", "5", true, "400", "4294966696", "4294967286", "4", false},
    {"CounterReadZeroMeansNoSample", {R(0, 0), R(70000, 9)}, "50", "60", "5", true, "70000", "0", "0", "6", false},
    {"FailedReadFreezesTotals", {R(1000, 100), kFails}, "50", "60", "5", true, "1000", "0", "0", "6", false},
    {"ThresholdExactlyMetIsNotSlow", {R(1000), R(51000)}, "50", "60", "5", true, "51000", "50000", "0", "4", false},
    {"ThresholdJustMissedIsSlow", {R(1000), R(50999)}, "50", "60", "5", true, "50999", "49999", "0", "6", false},
    {"ThresholdZeroNothingIsSlow", {R(1000), R(1000)}, "0", "60", "5", true, "1000", "0", "0", "4", false},
    {"ThresholdMinusOneIsHuge", {R(1000), R(101000)}, "-1", "60", "5", true, "101000", "100000", "0", "6", false},
    {"ThresholdWrapsTo704Bytes", {R(1000), R(1704)}, "4294968", "60", "5", true, "1704", "704", "0", "4", false},
    {"ThresholdWrapped703IsSlow", {R(1000), R(1703)}, "4294968", "60", "5", true, "1703", "703", "0", "6", false},
    {"ThresholdLeadingBlank", {R(1000), R(6000)}, " 5", "60", "5", true, "6000", "5000", "0", "4", false},
    {"ThresholdTrailingBlankUsesDefault", {R(1000), R(11000)}, "5 ", "60", "5", true, "11000", "10000", "0", "6", false},
    {"ThresholdEmptyUsesDefault", {R(1000), R(11000)}, "", "60", "5", true, "11000", "10000", "0", "6", false},
    {"ThresholdLettersUseDefault", {R(1000), R(11000)}, "abc", "60", "5", true, "11000", "10000", "0", "6", false},
    {"ThresholdBeyondInt32UsesDefault", {R(1000), R(61000)}, "9999999999", "60", "5", true, "61000", "60000", "0", "4", false},
    {"DurationZeroFiresOnFirstSlowTick", {R(1000)}, "50", "0", "0", true, "1000", "0", "0", "0", true},
    {"DurationMinusOneNeverFires", {R(1000)}, "50", "-1", "100", true, "1000", "0", "0", "101", false},
    {"DurationLettersUse60", {R(1000)}, "50", "sixty", "60", true, "1000", "0", "0", "0", true},
    {"CountEqualToDurationDoesNotFire", {R(1000)}, "50", "60", "59", true, "1000", "0", "0", "60", false},
    {"Count30GoesUp", {R(1000)}, "50", "60", "30", true, "1000", "0", "0", "31", false},
    {"Count30GoesDown", {R(1000), R(61000)}, "50", "60", "30", true, "61000", "60000", "0", "29", false},
    {"CountEmptyCountsFromZero", {R(1000)}, "50", "60", "", true, "1000", "0", "0", "1", false},
    {"CountLettersCountFromZero", {R(1000)}, "50", "60", "abc", true, "1000", "0", "0", "1", false},
    {"CountBeyondInt32CountsFromZero", {R(1000)}, "50", "60", "2147483648", true, "1000", "0", "0", "1", false},
    {"CountMinusFiveBelowHugeDuration", {R(1000)}, "50", "-1", "-5", true, "1000", "0", "0", "4294967292", false},
    {"CountMinusFiveNotSlow", {R(1000), R(61000)}, "50", "-1", "-5", true, "61000", "60000", "0", "4294967290", false},
    {"CountMinusFiveFires", {R(1000)}, "50", "60", "-5", true, "1000", "0", "0", "0", true},
    {"CountMinusOneWrapsToZero", {R(1000)}, "50", "60", "-1", true, "1000", "0", "0", "0", false},
    {"CountZeroStaysZero", {R(1000), R(61000)}, "50", "60", "0", true, "61000", "60000", "0", "0", false},
    {"RuleOffLeavesCountAlone", {R(1000)}, "50", "0", "7", false, "1000", "0", "0", "7", false},
};

// Google Test prints a parameter by its case name rather than by its bytes.
void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class IdleRuleTest : public FrameTest, public ::testing::WithParamInterface<RuleCase> {};

TEST_P(IdleRuleTest, TickShowsFiguresAndAppliesTheRule)
{
    const RuleCase& c = GetParam();
    // The single interface that ChooseAdapter(0) picks.
    fakeplat::state().interfaces = {wintest::Iface(4, "eth0", 1, 1)};
    MyFrame1& f = Open();
    ChooseAdapter(0);

    for (std::size_t i = 0; i < c.ticks.size(); ++i) {
        const Reading& r = c.ticks[i];
        // This is set on every tick, so a failing tick does not carry over to later ones.
        fakeplat::state().ifEntryFails = r.fails;
        if (!r.fails) {
            SetCounters(0, r.in, r.out);
        }
        // The earlier ticks only set up the previous sample. The rule's inputs take effect on the
        // last tick alone.
        if (i + 1 == c.ticks.size()) {
            f.thresholdText->ChangeValue(c.threshold);
            f.durationText->ChangeValue(c.duration);
            f.counterText->ChangeValue(c.count);
            SetRuleBox(c.ruleOn);
        }
        Tick();
    }

    EXPECT_EQ(f.downTotalValue->GetLabel(), c.downTotal);
    EXPECT_EQ(f.downSpeedValue->GetLabel(), c.downSpeed);
    EXPECT_EQ(f.upSpeedValue->GetLabel(), c.upSpeed);
    EXPECT_EQ(f.counterText->GetValue(), c.countAfter);
    // The settings keep what the user typed.
    EXPECT_EQ(f.thresholdText->GetValue(), c.threshold);
    EXPECT_EQ(f.durationText->GetValue(), c.duration);

    if (c.fires) {
        EXPECT_FALSE(f.monitorCheck->GetValue());
        EXPECT_EQ(f.monitoring, 0);
        EXPECT_EQ(f.monitorStatus->GetLabel(), L"未启动");
        EXPECT_EQ(f.countdownActive, 1);
        EXPECT_TRUE(Dialog().IsShown());
        EXPECT_EQ(Seconds(), "9");
    } else {
        EXPECT_EQ(f.monitorCheck->GetValue(), c.ruleOn);
        EXPECT_EQ(f.monitoring, c.ruleOn ? 1 : 0);
        EXPECT_EQ(f.countdownActive, 0);
        EXPECT_FALSE(Dialog().IsShown());
    }
    // Even a firing rule only starts the countdown, so no power call is made during the tick.
    EXPECT_TRUE(fakeplat::powerCalls().empty());
}

// Each case name becomes the test name, so names must be unique valid identifiers.
INSTANTIATE_TEST_SUITE_P(Cases, IdleRuleTest, ::testing::ValuesIn(kRuleCases),
                         [](const ::testing::TestParamInfo<RuleCase>& info) { return info.param.name; });

using SamplingTest = FrameTest;

TEST_F(SamplingTest, ChoosingTheSameInterfaceAgainStopsTheRuleAndForgetsTheSample)
{
    fakeplat::state().interfaces = {wintest::Iface(4, "eth0", 1000, 100), wintest::Iface(5, "wlan0")};
    MyFrame1& f = Open();
    // Choosing row 1 first makes the later choice of row 0 a change.
    ChooseAdapter(1);
    ChooseAdapter(0);
    EXPECT_TRUE(f.sampleTimer->IsRunning());
    EXPECT_EQ(f.adapterIndex, 0);
    Tick();
    SetRuleBox(true);
    f.counterText->ChangeValue("5");
    SetCounters(0, 2000, 200);
    // 2000 minus 1000 is 1000 bytes, below 50000, so the count goes from 5 to 6.
    Tick();
    ASSERT_EQ(f.counterText->GetValue(), "6");
    ASSERT_EQ(f.monitorStatus->GetLabel(), L"启动");

    // Picking the current row again turns the rule off and zeroes the count, but the timer keeps
    // its one-second repeating schedule.
    EXPECT_FALSE(ChooseAdapter(0)) << "the selection goes on to the library's own handling";
    EXPECT_FALSE(f.monitorCheck->GetValue());
    EXPECT_EQ(f.monitorStatus->GetLabel(), L"未启动");
    EXPECT_EQ(f.counterText->GetValue(), "0");
    EXPECT_EQ(f.monitoring, 0);
    EXPECT_TRUE(f.sampleTimer->IsRunning());
    EXPECT_EQ(f.sampleTimer->GetInterval(), 1000);
    EXPECT_FALSE(f.sampleTimer->IsOneShot());

    SetCounters(0, 9000, 900);
    // The sample was forgotten, so this tick only takes a new sample and both speeds read 0.
    Tick();
    EXPECT_EQ(f.downTotalValue->GetLabel(), "9000");
    EXPECT_EQ(f.downSpeedValue->GetLabel(), "0");
    EXPECT_EQ(f.upSpeedValue->GetLabel(), "0");
    EXPECT_EQ(f.counterText->GetValue(), "0") << "the rule is off";
}

TEST_F(SamplingTest, TickingTheBoxBeforeAnyInterfaceCountsNothing)
{
    fakeplat::state().interfaces = {wintest::Iface(4, "eth0")};
    MyFrame1& f = Open();
    // With no interface chosen, the timer does not run, so the count cannot move.
    EXPECT_TRUE(SetRuleBox(true)) << "the click is consumed";
    EXPECT_EQ(f.monitorStatus->GetLabel(), L"启动");
    EXPECT_EQ(f.monitoring, 1);
    EXPECT_FALSE(f.sampleTimer->IsRunning());
    EXPECT_EQ(f.counterText->GetValue(), "0");

    // Choosing an interface turns off a rule that was ticked beforehand.
    ChooseAdapter(0);
    EXPECT_FALSE(f.monitorCheck->GetValue());
    EXPECT_EQ(f.monitorStatus->GetLabel(), L"未启动");
    EXPECT_EQ(f.monitoring, 0);
    EXPECT_TRUE(f.sampleTimer->IsRunning());

    // Unticking leaves the count as it is.
    SetRuleBox(true);
    f.counterText->ChangeValue("12");
    SetRuleBox(false);
    EXPECT_EQ(f.monitorStatus->GetLabel(), L"未启动");
    EXPECT_EQ(f.counterText->GetValue(), "12");
}

TEST_F(SamplingTest, NoInterfaceListedNoSampling)
{
    // No interfaces are listed, so ipHelperReady stays 0.
    MyFrame1& f = Open();  // the library loads, the table is empty
    ASSERT_EQ(f.ipHelperReady, 0);
    ChooseAdapter(-1);
    EXPECT_EQ(f.adapterIndex, -1);
    EXPECT_FALSE(f.sampleTimer->IsRunning());
}

TEST_F(SamplingTest, TickAfterASelectionOfNoRowReadsNothing)
{
    fakeplat::state().interfaces = {wintest::Iface(4, "eth0", 1000, 100)};
    MyFrame1& f = Open();
    ChooseAdapter(0);
    Tick();
    SetRuleBox(true);
    f.counterText->ChangeValue("5");

    ChooseAdapter(-1);  // the timer runs on
    EXPECT_EQ(f.adapterIndex, -1);
    // The rule and count are set again so that a tick which did sample would visibly change the
    // count.
    SetRuleBox(true);
    f.counterText->ChangeValue("5");
    // The journal is emptied so the check below sees only this tick's platform calls.
    fakeplat::state().journal.clear();
    Tick();
    EXPECT_TRUE(fakeplat::state().journal.empty());
    // The figures keep what the first tick showed.
    EXPECT_EQ(f.downTotalValue->GetLabel(), "1000");
    EXPECT_EQ(f.counterText->GetValue(), "5");
    EXPECT_FALSE(Dialog().IsShown());
}

// A window whose action handler is overridden still gets the selection.
class ActionWatchingFrame : public MyFrame1 {
public:
    using MyFrame1::MyFrame1;
    // Counts each call and then runs the frame's own handler, to show the selection still reaches
    // an override.
    void OnActionSelected(wxCommandEvent& event) override
    {
        ++seen;
        MyFrame1::OnActionSelected(event);
    }
    int seen = 0;
};

TEST_F(SamplingTest, ActionChoiceChangesNothingUntilTheRuleFiresAndReachesOverrides)
{
    // The frame is built directly, with the same size and style values used elsewhere, so this
    // subclass stands in for the usual Open.
    auto* watching = new ActionWatchingFrame(nullptr, wxID_ANY, "TidewellV1.01", wxDefaultPosition,
                                             wxSize(514, 304), wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
    frame = watching;
    // Choosing action 2 alone starts no countdown.
    EXPECT_FALSE(ChooseAction(2)) << "the selection goes on to the library's own handling";
    EXPECT_EQ(watching->seen, 1);
    EXPECT_EQ(frame->countdownActive, 0);
    EXPECT_FALSE(Dialog().IsShown());

    // A left-button press on the link line is consumed, and no power call follows.
    wxMouseEvent press(wxEVT_LEFT_DOWN);
    EXPECT_TRUE(wintest::Send(frame->linkLabel, press)) << "a click on the web line is consumed";
    EXPECT_TRUE(fakeplat::powerCalls().empty());
}

}  // namespace
