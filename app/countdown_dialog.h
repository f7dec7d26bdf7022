// The countdown before a power action: shown by the idle rule, counted down
// by the sampling tick, cut short or cancelled by the user.
#pragma once

#include <wx/wx.h>

#include <cstdint>

class MyFrame1;

class MyDialog1 : public wxDialog {
public:
    MyDialog1(MyFrame1* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
              long style);
    ~MyDialog1() override;

    wxStaticText* leadLabel;
    wxStaticText* secondsLabel;
    wxStaticText* trailLabel;
    wxStaticText* actionLabel;
    wxButton* executeButton;
    wxButton* cancelButton;
    int actionCode = 0;
    MyFrame1* mainFrame = nullptr;

    // Arms the countdown at "10" for the given action; shows nothing.
    void StartCountdown(std::int32_t action, const wxString& text);
    // One step: raise, restore, show, count down; at 0 performs the action.
    void CountdownTick();
    // Disarms the countdown and hides the dialog.
    void CancelCountdown();

    void OnExecuteNow(wxCommandEvent& event);
    virtual void OnDialogClose(wxCloseEvent& event);
    virtual void OnCancel(wxCommandEvent& event);

private:
    void HideBeforeThePowerRequest();
};
