// A fresh main window per test over a freshly reset platform double, and the
// user's gestures on it, sent through the controls' own event handlers.
#pragma once

#include "app/countdown_dialog.h"
#include "app/main_frame.h"
#include "tests/fake_platform/fake_platform.h"

#include <gtest/gtest.h>
#include <wx/weakref.h>

#include <cstdint>
#include <string>

namespace wintest {

// The main window as start-up creates it (not shown, no icon yet).
MyFrame1* NewMainFrame();

// Runs idle processing until nothing is left to delete.
void FlushPendingDeletes();

fakeplat::Interface Iface(DWORD index, const std::string& descr, DWORD in = 0, DWORD out = 0);

// Sends an event to a window's handler chain; true when some handler consumed it.
bool Send(wxWindow* target, wxEvent& event);

}  // namespace wintest

class FrameTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the window; the double must be scripted before.
    MyFrame1& Open();

    // The user picks entry `row` of the interface drop-down (-1: none).
    bool ChooseAdapter(int row);
    // The user picks entry `pos` of the action drop-down.
    bool ChooseAction(int pos);
    // The user ticks or unticks the rule's check box.
    bool SetRuleBox(bool ticked);
    bool Click(wxButton* button);

    // What the next counter read of row `row` returns.
    void SetCounters(std::size_t row, DWORD in, DWORD out = 0);
    void Tick() { frame->OnTimerTick(); }

    // Ticks the box with a duration of 0 and runs one slow tick: the rule fires.
    void FireRule(int action);

    MyDialog1& Dialog() { return *frame->countdownDialog; }
    std::string Seconds() { return Dialog().secondsLabel->GetLabel().ToStdString(); }

    wxWeakRef<MyFrame1> frame;
};
