/*
 * Helpers for the window tests. Each one drives the real wxWidgets handlers the way a user's
 * gesture would. A drop-down or check box is first set to its new value, then the matching command
 * event is sent through the control's own handler chain, and the result says whether some handler
 * consumed it. The frame field is a weak reference, so TearDown can check that closing the window
 * and flushing idle processing really destroyed it.
 */
#include "tests/window/frame_fixture.h"

#include "app/my_timer.h"

namespace wintest {

MyFrame1* NewMainFrame()
{
    return new MyFrame1(nullptr, wxID_ANY, "TidewellV1.01", wxDefaultPosition, wxSize(514, 304),
                        wxDEFAULT_FRAME_STYLE | wxTAB_TRAVERSAL);
}

void FlushPendingDeletes()
{
    // ProcessIdle returns true while more idle processing is asked for. The loop is capped at 20
    // rounds so it cannot spin forever, and one final call follows it.
    for (int round = 0; round < 20 && wxTheApp->ProcessIdle(); ++round) {
    }
    wxTheApp->ProcessIdle();
}

// Builds one fake interface row; in and out are the octet counts its counter reads return.
fakeplat::Interface Iface(DWORD index, const std::string& descr, DWORD in, DWORD out)
{
    fakeplat::Interface row;
    row.index = index;
    row.descr = descr;
    row.inOctets = in;
    row.outOctets = out;
    return row;
}

bool Send(wxWindow* target, wxEvent& event)
{
    // Sets the control as the event's source, so handlers that call GetEventObject see that
    // control.
    event.SetEventObject(target);
    return target->GetEventHandler()->ProcessEvent(event);
}

}  // namespace wintest

void FrameTest::SetUp()
{
    fakeplat::reset();
}

// Clears the power hook before closing the window, so nothing left from this test can call it.
void FrameTest::TearDown()
{
    fakeplat::state().onPowerRequest = nullptr;  // it may refer to the test's locals
    if (frame) {
        // A forced close cannot be vetoed. Once the window is destroyed, the weak reference frame
        // turns null, which the check below relies on.
        frame->Close(true);
    }
    wintest::FlushPendingDeletes();
    EXPECT_FALSE(frame) << "the main window outlived its test";
    EXPECT_TRUE(wxTopLevelWindows.empty()) << "a top-level window outlived its test";
}

MyFrame1& FrameTest::Open()
{
    frame = wintest::NewMainFrame();
    return *frame;
}

bool FrameTest::ChooseAdapter(int row)
{
    // SetSelection sends no selection event, so the event a real pick would raise is built and
    // sent by hand. The same holds for the action and check-box helpers below.
    frame->adapterChoice->SetSelection(row);
    wxCommandEvent event(wxEVT_COMBOBOX, frame->adapterChoice->GetId());
    event.SetInt(row);
    return wintest::Send(frame->adapterChoice, event);
}

bool FrameTest::ChooseAction(int pos)
{
    frame->actionChoice->SetSelection(pos);
    wxCommandEvent event(wxEVT_COMBOBOX, frame->actionChoice->GetId());
    event.SetInt(pos);
    return wintest::Send(frame->actionChoice, event);
}

bool FrameTest::SetRuleBox(bool ticked)
{
    frame->monitorCheck->SetValue(ticked);
    wxCommandEvent event(wxEVT_CHECKBOX, frame->monitorCheck->GetId());
    event.SetInt(ticked ? 1 : 0);
    return wintest::Send(frame->monitorCheck, event);
}

bool FrameTest::Click(wxButton* button)
{
    wxCommandEvent event(wxEVT_BUTTON, button->GetId());
    return wintest::Send(button, event);
}

void FrameTest::SetCounters(std::size_t row, DWORD in, DWORD out)
{
    fakeplat::state().interfaces.at(row).inOctets = in;
    fakeplat::state().interfaces.at(row).outOctets = out;
}

void FrameTest::FireRule(int action)
{
    ChooseAction(action);
    // ChangeValue sets the text without raising a text event. A duration of 0 lets the rule fire
    // on the very next tick.
    frame->durationText->ChangeValue("0");
    SetRuleBox(true);
    Tick();
}
