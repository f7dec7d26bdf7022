// What the user sees of the main window's layout once it is on screen: where
// the room goes when the window is made larger, and what a label does when
// its text changes later.
#include "tests/window/frame_fixture.h"

#include <wx/statbox.h>

#include <string>
#include <utility>
#include <vector>

namespace {

class ResizeTest : public FrameTest {
protected:
    MyFrame1& OpenOnScreen()
    {
        MyFrame1& f = Open();
        f.Show(true);
        wxYield();
        return f;
    }
};

// Sizes worked out by the sizers may differ from the plain sums by rounding.
constexpr int kSlack = 3;

using Rects = std::vector<std::pair<wxWindow*, wxRect>>;

// Every control and static box of the frame with where it stands now.
Rects RectsOf(MyFrame1& f)
{
    Rects rects;
    for (wxWindow* child : f.GetChildren()) {
        if (!child->IsTopLevel()) {  // not the countdown dialog
            rects.emplace_back(child, child->GetRect());
        }
    }
    return rects;
}

wxRect RectOf(const Rects& rects, wxWindow* window)
{
    for (const auto& [child, rect] : rects) {
        if (child == window) {
            return rect;
        }
    }
    ADD_FAILURE() << "not a child of the frame: " << window->GetLabel();
    return {};
}

std::string Describe(const wxRect& r)
{
    return std::to_string(r.width) + "x" + std::to_string(r.height) + " at " + std::to_string(r.x) + "," +
           std::to_string(r.y);
}

std::string NameOf(wxWindow* window)
{
    return window->GetName().utf8_string() + " \"" + window->GetLabel().utf8_string() + "\"";
}

// The static boxes are kept in no field: found by their captions.
wxStaticBox* Group(MyFrame1& f, const wchar_t* caption)
{
    for (wxWindow* child : f.GetChildren()) {
        auto* box = dynamic_cast<wxStaticBox*>(child);
        if (box != nullptr && box->GetLabel() == caption) {
            return box;
        }
    }
    return nullptr;
}

TEST_F(ResizeTest, ExtraWidthGoesToTheRightColumnAndExtraHeightToTheStatusGrid)
{
    MyFrame1& f = OpenOnScreen();
    wxStaticBox* status = Group(f, L"状态");
    wxStaticBox* adapter = Group(f, L"网卡");
    wxStaticBox* figures = Group(f, L"监控数据");
    wxStaticBox* settings = Group(f, L"设置");
    ASSERT_TRUE(status && adapter && figures && settings) << "a static box is missing";
    const wxSize client = f.GetClientSize();
    const Rects before = RectsOf(f);

    f.SetSize(f.GetSize() + wxSize(200, 150));
    // The frame lays itself out again once the toolkit has given it the new size.
    for (int round = 0; round < 200; ++round) {
        wxYield();
        if (f.GetClientSize() != client && f.GetSizer()->GetSize() == f.GetClientSize()) {
            break;
        }
        wxMilliSleep(10);
    }
    const wxSize extra = f.GetClientSize() - client;
    ASSERT_NEAR(extra.x, 200, 10) << "the window did not grow as asked";
    ASSERT_NEAR(extra.y, 150, 10) << "the window did not grow as asked";
    const Rects after = RectsOf(f);
    const auto grown = [&](wxWindow* w) { return RectOf(after, w).GetSize() - RectOf(before, w).GetSize(); };
    const auto moved = [&](wxWindow* w) { return RectOf(after, w).GetPosition() - RectOf(before, w).GetPosition(); };

    // In width: the status panel keeps its own, the right column takes the rest.
    EXPECT_NEAR(grown(status).x, 0, kSlack) << "status box";
    for (wxStaticBox* box : {adapter, figures, settings}) {
        EXPECT_NEAR(grown(box).x, extra.x, kSlack) << NameOf(box) << " should span the column";
        EXPECT_NEAR(moved(box).x, 0, kSlack) << NameOf(box);
    }
    EXPECT_NEAR(grown(f.adapterChoice).x, extra.x, kSlack) << "adapterChoice should span its box";
    EXPECT_NEAR(grown(f.actionChoice).x, extra.x, kSlack) << "actionChoice should take its row's extra width";

    // In height: the status box fills the window and gives the room to its
    // grid, so the contact lines below the grid move down; the right column's
    // boxes keep the height they need.
    EXPECT_NEAR(grown(status).y, extra.y, kSlack) << "status box";
    for (wxWindow* line : {f.authorLabel, f.contactLabel, f.linkLabel}) {
        EXPECT_NEAR(moved(line).y, extra.y, kSlack) << NameOf(line) << " should stay below the grown grid";
    }
    for (wxStaticBox* box : {adapter, figures, settings}) {
        EXPECT_NEAR(grown(box).y, 0, kSlack) << NameOf(box) << " should keep its height";
        EXPECT_NEAR(moved(box).y, 0, kSlack) << NameOf(box);
    }
}

TEST_F(ResizeTest, ALabelGivenNewTextTakesItsNewSizeAndMovesNoOtherControl)
{
    MyFrame1& f = OpenOnScreen();
    const Rects before = RectsOf(f);

    f.downTotalValue->SetLabel("123456789012");
    wxYield();

    const wxRect grown = f.downTotalValue->GetRect();
    const wxRect was = RectOf(before, f.downTotalValue);
    EXPECT_EQ(grown.GetPosition(), was.GetPosition()) << Describe(grown) << ", was " << Describe(was);
    EXPECT_EQ(grown.GetSize(), f.downTotalValue->GetBestSize()) << Describe(grown);
    EXPECT_GT(grown.width, was.width) << "twelve digits are wider than no text";
    for (const auto& [child, rect] : before) {
        if (child != f.downTotalValue) {
            EXPECT_EQ(Describe(child->GetRect()), Describe(rect)) << NameOf(child);
        }
    }
}

}  // namespace
