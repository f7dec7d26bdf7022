// The main window's controls and layout right after construction.
#include "tests/window/frame_fixture.h"

#include <algorithm>
#include <wx/display.h>
#include <wx/statbox.h>

#include <string>
#include <vector>

namespace {

using LayoutTest = FrameTest;

// Static boxes are matched by kind, text and name only, since the frame keeps no pointer to them.
struct Child {
    wxWindow* field;       // null for a static box, which has no field
    wxClassInfo* kind;
    const wchar_t* text;   // label, or value for text boxes and drop-downs
    const char* name;
};

// Text boxes and drop-downs are compared by their value; every other window by its label.
std::string Text(wxWindow* w)
{
    if (auto* text = dynamic_cast<wxTextCtrl*>(w)) {
        return text->GetValue().utf8_string();
    }
    if (auto* combo = dynamic_cast<wxComboBox*>(w)) {
        return combo->GetValue().utf8_string();
    }
    return w->GetLabel().utf8_string();
}

TEST_F(LayoutTest, ControlsAreTheFramesChildrenInFieldOrderWithTheirInitialTexts)
{
    // Both start-up checks fail, so the status panel keeps the layout's words.
    fakeplat::state().ipHelperLoadable = false;
    fakeplat::state().openTokenSucceeds = false;
    MyFrame1& f = Open();
    wxClassInfo* box = wxCLASSINFO(wxStaticBox);
    wxClassInfo* st = wxCLASSINFO(wxStaticText);
    wxClassInfo* text = wxCLASSINFO(wxTextCtrl);
    wxClassInfo* combo = wxCLASSINFO(wxComboBox);
    // The entries follow the frame's child list, which is creation order: each static box comes
    // before its contents, and the countdown dialog comes last.
    const std::vector<Child> expected = {
        {nullptr, box, L"状态", "groupBox"},
        {f.ipHelperLabel, st, L"iphlpapi.dll", "staticText"},
        {f.ipHelperStatus, st, L"不存在", "staticText"},
        {f.privilegeLabel, st, L"关机权限", "staticText"},
        {f.privilegeStatus, st, L"失败", "staticText"},
        {f.autoShutdownLabel, st, L"自动关机", "staticText"},
        {f.monitorStatus, st, L"未启动", "staticText"},
        {f.authorLabel, st, L"制作：tidewell@example.org", "staticText"},
        {f.contactLabel, st, L"QQ: 10000", "staticText"},
        {f.linkLabel, st, L"Web: tidewell.example.org", "staticText"},
        {nullptr, box, L"网卡", "groupBox"},
        {f.adapterChoice, combo, L"", "comboBox"},
        {nullptr, box, L"监控数据", "groupBox"},
        {f.downTotalCaption, st, L"当前下载总量", "staticText"},
        {f.downTotalValue, st, L"", "staticText"},
        {f.downTotalUnit, st, L"字节", "staticText"},
        {f.upTotalCaption, st, L"当前上传总量", "staticText"},
        {f.upTotalValue, st, L"", "staticText"},
        {f.upTotalUnit, st, L"字节", "staticText"},
        {f.downSpeedCaption, st, L"实时下载速度", "staticText"},
        {f.downSpeedValue, st, L"", "staticText"},
        {f.downSpeedUnit, st, L"字节/秒", "staticText"},
        {f.upSpeedCaption, st, L"实时上传速度", "staticText"},
        {f.upSpeedValue, st, L"", "staticText"},
        {f.upSpeedUnit, st, L"字节/秒", "staticText"},
        {nullptr, box, L"设置", "groupBox"},
        {f.monitorCheck, wxCLASSINFO(wxCheckBox), L"启动 满足条件时", "check"},
        {f.actionChoice, combo, L"关机（默认关机）", "comboBox"},
        {f.thresholdCaption, st, L"下载速度低于", "staticText"},
        {f.thresholdText, text, L"50", "text"},
        {f.durationCaption, st, L"KB/S  累计", "staticText"},
        {f.durationText, text, L"60", "text"},
        {f.counterCaption, st, L"S  已累计", "staticText"},
        {f.counterText, text, L"0", "text"},
        {f.counterUnit, st, L"S", "staticText"},
        {f.countdownDialog, wxCLASSINFO(wxDialog), L"关机提示", "dialog"},
    };

    const wxWindowList& children = f.GetChildren();
    // ASSERT rather than EXPECT, so the loop below never reads past the end of expected.
    ASSERT_EQ(children.size(), expected.size());
    std::size_t i = 0;
    for (wxWindow* child : children) {
        const Child& want = expected[i];
        // Every failure in this pass is tagged with the index and the expected text.
        SCOPED_TRACE("child " + std::to_string(i) + " " + wxString(want.text).utf8_string());
        if (want.field != nullptr) {
            EXPECT_EQ(child, want.field);
        }
        // IsKindOf also accepts subclasses. The message names the actual class.
        EXPECT_TRUE(child->IsKindOf(want.kind)) << child->GetClassInfo()->GetClassName();
        EXPECT_EQ(Text(child), wxString(want.text).utf8_string());
        EXPECT_EQ(child->GetName(), want.name);
        // Every control, static boxes included, is a direct child of the frame.
        EXPECT_EQ(child->GetParent(), &f);
        ++i;
    }

    // The three action entries in order, with the first selected.
    const wxString actions[] = {L"关机（默认关机）", L"关机（强制关机）", L"休眠（需要开启休眠支持）"};
    ASSERT_EQ(f.actionChoice->GetCount(), 3u);
    for (unsigned n = 0; n < 3; ++n) {
        EXPECT_EQ(f.actionChoice->GetString(n), actions[n]);
    }
    EXPECT_EQ(f.actionChoice->GetSelection(), 0);
    // The library cannot be loaded here, so no adapter is listed or selected.
    EXPECT_EQ(f.adapterChoice->GetCount(), 0u);
    EXPECT_EQ(f.adapterChoice->GetSelection(), wxNOT_FOUND);
    // Read-only, so neither drop-down takes typed text.
    EXPECT_TRUE(f.adapterChoice->HasFlag(wxCB_READONLY));
    EXPECT_TRUE(f.actionChoice->HasFlag(wxCB_READONLY));
    EXPECT_FALSE(f.monitorCheck->GetValue());
}

TEST_F(LayoutTest, OnlyTheThresholdBoxStopsTypingAtTenCharacters)
{
    MyFrame1& f = Open();
    struct Box {
        wxTextCtrl* box;
        std::size_t kept;
    };
    // kept is how many of the 15 keystrokes stay. Keys cycle through key % 10, so a box keeping 10
    // holds "0123456789".
    for (const Box& c : {Box{f.thresholdText, 10}, Box{f.durationText, 15}, Box{f.counterText, 15}}) {
        c.box->ChangeValue("");
        for (int key = 0; key < 15; ++key) {
            c.box->WriteText(wxString::Format("%d", key % 10));  // one keystroke
        }
        EXPECT_EQ(c.box->GetValue().length(), c.kept) << c.box->GetValue();
        EXPECT_TRUE(c.box->GetValue().StartsWith("0123456789"));
    }
    // Eleven characters at once do not get past the limit either.
    f.thresholdText->ChangeValue("");
    f.thresholdText->WriteText("12345678901");
    // EXPECT_LE also accepts a box that rejects the whole insert.
    EXPECT_LE(f.thresholdText->GetValue().length(), 10u);
}

// Rows of a grid sizer as they should come out on screen.
using Grid = std::vector<std::vector<wxWindow*>>;

// Each cell is compared with its left neighbour (same y, larger x) and with the cell above (same
// x, larger y). A row therefore must not be longer than the row above it.
void ExpectGrid(const Grid& rows)
{
    for (std::size_t r = 0; r < rows.size(); ++r) {
        for (std::size_t c = 0; c < rows[r].size(); ++c) {
            const wxPoint at = rows[r][c]->GetPosition();
            SCOPED_TRACE(rows[r][c]->GetLabel().utf8_string());
            if (c > 0) {
                EXPECT_EQ(at.y, rows[r][c - 1]->GetPosition().y) << "same row";
                EXPECT_GT(at.x, rows[r][c - 1]->GetPosition().x) << "left to right";
            }
            if (r > 0) {
                EXPECT_EQ(at.x, rows[r - 1][c]->GetPosition().x) << "same column";
                EXPECT_GT(at.y, rows[r - 1][c]->GetPosition().y) << "top to bottom";
            }
        }
    }
}

TEST_F(LayoutTest, StatusGridHasThreeRowsOfTwoAndFiguresGridFourRowsOfThree)
{
    MyFrame1& f = Open();
    f.SetSize(900, 600);  // room for everything, whatever the theme's sizes
    // The layout is applied at the larger size before positions are read.
    f.Layout();
    ExpectGrid({{f.ipHelperLabel, f.ipHelperStatus},
                {f.privilegeLabel, f.privilegeStatus},
                {f.autoShutdownLabel, f.monitorStatus}});
    ExpectGrid({{f.downTotalCaption, f.downTotalValue, f.downTotalUnit},
                {f.upTotalCaption, f.upTotalValue, f.upTotalUnit},
                {f.downSpeedCaption, f.downSpeedValue, f.downSpeedUnit},
                {f.upSpeedCaption, f.upSpeedValue, f.upSpeedUnit}});

    // The status panel on the left; the three panels stacked on the right.
    EXPECT_LT(f.monitorStatus->GetRect().GetRight(), f.adapterChoice->GetPosition().x);
    EXPECT_LT(f.adapterChoice->GetRect().GetBottom(), f.downTotalCaption->GetPosition().y);
    EXPECT_LT(f.upSpeedCaption->GetRect().GetBottom(), f.monitorCheck->GetPosition().y);
    EXPECT_LT(f.monitorCheck->GetRect().GetBottom(), f.thresholdText->GetPosition().y);
    // The second settings row reads as one sentence.
    const std::vector<wxWindow*> sentence = {f.thresholdCaption, f.thresholdText, f.durationCaption,
                                             f.durationText,     f.counterCaption, f.counterText,
                                             f.counterUnit};
    for (std::size_t i = 1; i < sentence.size(); ++i) {
        EXPECT_GT(sentence[i]->GetPosition().x, sentence[i - 1]->GetPosition().x) << i;
    }
    // At least the given widths, and room for three and four digits.
    const auto digitsWidth = [](wxTextCtrl* box, int digits) {
        // The width a box needs to show that many '0' characters, as the toolkit computes it from
        // the text extent.
        return box->GetSizeFromTextSize(box->GetTextExtent(wxString('0', digits)).x).x;
    };
    // For example, the threshold box must be at least 30 pixels wide, or wider if three digits
    // need more.
    EXPECT_GE(f.thresholdText->GetSize().x, std::max(30, digitsWidth(f.thresholdText, 3)));
    EXPECT_GE(f.durationText->GetSize().x, std::max(40, digitsWidth(f.durationText, 4)));
    EXPECT_GE(f.counterText->GetSize().x, std::max(40, digitsWidth(f.counterText, 4)));
    // The contact lines stand below the status grid, one under the other.
    EXPECT_GT(f.authorLabel->GetPosition().y, f.autoShutdownLabel->GetPosition().y);
    EXPECT_GT(f.contactLabel->GetPosition().y, f.authorLabel->GetPosition().y);
    EXPECT_GT(f.linkLabel->GetPosition().y, f.contactLabel->GetPosition().y);
}

TEST_F(LayoutTest, TabOrderIsTheSixInputsInCreationOrder)
{
    MyFrame1& f = Open();
    EXPECT_TRUE(f.HasFlag(wxTAB_TRAVERSAL));
    std::vector<wxWindow*> focusable;
    for (wxWindow* child : f.GetChildren()) {
        // Static texts and boxes are left out, so only the six inputs remain, in child order.
        if (child->CanAcceptFocusFromKeyboard()) {
            focusable.push_back(child);
        }
    }
    const std::vector<wxWindow*> expected = {f.adapterChoice, f.monitorCheck, f.actionChoice,
                                             f.thresholdText, f.durationText, f.counterText};
    EXPECT_EQ(focusable, expected);
}

TEST_F(LayoutTest, WindowOpensAtItsGivenSizeOrJustLargeEnoughToShowEveryControl)
{
    MyFrame1& f = Open();
    // The sizer's minimum is a client size, so it is converted to a window size. If it comes to
    // 600x280, the frame should open at 600x304.
    const wxSize needed = f.ClientToWindowSize(f.GetSizer()->GetMinSize());
    EXPECT_EQ(f.GetSize(), wxSize(std::max(514, needed.x), std::max(304, needed.y)));
    const wxRect client(f.GetClientSize());
    for (wxWindow* child : f.GetChildren()) {
        if (child->IsTopLevel()) continue;  // the countdown dialog
        const wxRect rect = child->GetRect();
        // The name and label in the message identify which child overflows.
        EXPECT_TRUE(client.Contains(rect)) << child->GetName() << " " << child->GetLabel();
        EXPECT_GT(rect.width, 0) << child->GetLabel();
    }
}

TEST_F(LayoutTest, WindowIsCentredAndFreelyResizable)
{
    MyFrame1& f = Open();
    const wxRect area = wxDisplay(&f).GetClientArea();
    const wxRect rect = f.GetRect();
    // Left and right margins may differ by 1 pixel when the leftover space is odd; the same
    // applies to top and bottom.
    EXPECT_NEAR(rect.x - area.x, area.GetRight() - rect.GetRight(), 1);
    EXPECT_NEAR(rect.y - area.y, area.GetBottom() - rect.GetBottom(), 1);
    EXPECT_TRUE(f.HasFlag(wxRESIZE_BORDER));
    // Neither a minimum nor a maximum size is set.
    EXPECT_EQ(f.GetMinSize(), wxDefaultSize);
    EXPECT_EQ(f.GetMaxSize(), wxDefaultSize);
    f.Show(true);
    // Lets the toolkit show the window before it is resized.
    wxYield();
    f.SetSize(200, 100);  // smaller than the layout needs
    wxYield();
    // The frame takes a size below its layout's minimum.
    EXPECT_EQ(f.GetSize(), wxSize(200, 100));
}

}  // namespace
