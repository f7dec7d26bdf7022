// Picks from the interface drop-down's open list, delivered the way GTK
// delivers them: the item activated in the combo box's list menu.
#include "tests/window/frame_fixture.h"

#include <gtk/gtk.h>

namespace {

// Picks here go through GTK's own list menu instead of a hand-built event, so they test what the
// native widget emits.
class PickTest : public FrameTest {
protected:
    // The window with two interfaces, and every selection event counted.
    MyFrame1& OpenWatched()
    {
        // Two rows, which PickFromList checks the list menu has.
        fakeplat::state().interfaces = {wintest::Iface(4, "eth0", 1000), wintest::Iface(5, "wlan0", 2000)};
        MyFrame1& f = Open();
        // Counts every selection event. Skip lets the frame's own handler run as well.
        f.adapterChoice->Bind(wxEVT_COMBOBOX, [this](wxCommandEvent& event) {
            ++events;
            event.Skip();
        });
        return f;
    }

    GtkWidget* Combo() { return frame->adapterChoice->GetHandle(); }

    GtkWidget* ListMenu()
    {
        // The combo box's open list is a menu attached to the widget; the first menu attached is
        // used.
        GList* menus = gtk_menu_get_for_attach_widget(Combo());
        return menus != nullptr ? GTK_WIDGET(menus->data) : nullptr;
    }

    // What a click on the row's item in the open list, or Enter on it, does.
    void PickFromList(int row)
    {
        GtkWidget* menu = ListMenu();
        ASSERT_NE(menu, nullptr);
        GList* items = gtk_container_get_children(GTK_CONTAINER(menu));
        ASSERT_EQ(g_list_length(items), 2u);
        GtkWidget* item = GTK_WIDGET(g_list_nth_data(items, static_cast<guint>(row)));
        // Only the list is freed. The item belongs to the menu and stays valid for the activation.
        g_list_free(items);
        // TRUE also closes the menu, as a click or Enter does.
        gtk_menu_shell_activate_item(GTK_MENU_SHELL(menu), item, TRUE);
    }

    // Monitoring on, with some idle seconds counted.
    void RuleOnWithACount()
    {
        SetRuleBox(true);
        // ChangeValue raises no event. The counter is reset so that only the pick under test is
        // counted.
        frame->counterText->ChangeValue("3");
        events = 0;
    }

    int events = 0;
};

struct PickCase {
    const char* name;
    int selectedBefore;  // -1: nothing chosen yet
    int picked;
};

void PrintTo(const PickCase& c, std::ostream* os) { *os << c.name; }

class EveryPickTest : public PickTest, public ::testing::WithParamInterface<PickCase> {};

TEST_P(EveryPickTest, EachPickFromTheListIsOneSelectionThatStopsMonitoring)
{
    const PickCase& c = GetParam();
    MyFrame1& f = OpenWatched();
    if (c.selectedBefore >= 0) {
        PickFromList(c.selectedBefore);
    }
    RuleOnWithACount();

    PickFromList(c.picked);

    // Even picking the row already selected gives exactly one event. It stops monitoring and
    // resets the idle count to 0.
    EXPECT_EQ(events, 1);
    EXPECT_EQ(f.adapterIndex, c.picked);
    EXPECT_FALSE(f.monitorCheck->GetValue());
    EXPECT_EQ(f.monitorStatus->GetLabel(), L"未启动");
    EXPECT_EQ(f.counterText->GetValue(), "0");
    EXPECT_EQ(f.monitoring, 0);
}

INSTANTIATE_TEST_SUITE_P(Picks, EveryPickTest,
                         ::testing::Values(PickCase{"TheSameEntryAgain", 0, 0}, PickCase{"AnotherEntry", 0, 1},
                                           PickCase{"TheFirstPick", -1, 1}),
                         [](const ::testing::TestParamInfo<PickCase>& info) { return info.param.name; });

// The tick at 521 takes a sample at 1000 octets. The counter then jumps to 50000 before the same
// row is picked again. A kept sample would make the next tick show a speed; the pick forgets it,
// so the label shows 0.
TEST_F(PickTest, TheSameEntryAgainForgetsTheSampleAndFreezesACountdown)
{
    MyFrame1& f = OpenWatched();
    PickFromList(0);
    Tick();
    FireRule(0);
    ASSERT_EQ(f.countdownActive, 1);
    const std::string frozenAt = Seconds();

    SetCounters(0, 50000);
    PickFromList(0);
    // The pick also freezes the countdown: the seconds stay where they were, and no power call
    // happens.
    EXPECT_EQ(f.countdownActive, 0);
    EXPECT_TRUE(Dialog().IsShown()) << "frozen on screen";
    for (int tick = 0; tick < 12; ++tick) {
        Tick();
    }
    EXPECT_EQ(Seconds(), frozenAt);
    EXPECT_TRUE(fakeplat::powerCalls().empty());
    EXPECT_EQ(f.downSpeedValue->GetLabel(), "0") << "the next tick after the pick had no previous sample";
}

TEST_F(PickTest, AListDismissedWithoutAPickChangesNothing)
{
    MyFrame1& f = OpenWatched();
    f.Show(true);
    PickFromList(0);
    RuleOnWithACount();

    gtk_combo_box_popup(GTK_COMBO_BOX(Combo()));
    gboolean shown = FALSE;
    g_object_get(Combo(), "popup-shown", &shown, nullptr);
    ASSERT_TRUE(shown);
    // Dismisses the list without activating an item, the way Escape or a click outside does, so no
    // event is expected and monitoring stays on.
    gtk_menu_shell_cancel(GTK_MENU_SHELL(ListMenu()));  // Escape, or a click outside
    g_object_get(Combo(), "popup-shown", &shown, nullptr);
    ASSERT_FALSE(shown);

    EXPECT_EQ(events, 0);
    EXPECT_TRUE(f.monitorCheck->GetValue());
    EXPECT_EQ(f.counterText->GetValue(), "3");
}

TEST_F(PickTest, ChangesMadeWithoutTheListReportOnlyRealChanges)
{
    MyFrame1& f = OpenWatched();
    PickFromList(0);
    RuleOnWithACount();

    // What the arrow keys or the mouse wheel on the closed box do.
    gtk_combo_box_set_active(GTK_COMBO_BOX(Combo()), 0);
    EXPECT_EQ(events, 0);
    EXPECT_TRUE(f.monitorCheck->GetValue());
    gtk_combo_box_set_active(GTK_COMBO_BOX(Combo()), 1);
    EXPECT_EQ(events, 1);
    EXPECT_EQ(f.adapterIndex, 1);
}

}  // namespace
