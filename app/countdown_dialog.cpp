#include "app/countdown_dialog.h"

#include "app/main_frame.h"
#include "app/window_building.h"
#include "host/power.h"

#include <gtk/gtk.h>

namespace {

wxButton* NewButton(wxWindow* parent, const wxString& text)
{
    return new wxButton(parent, wxID_ANY, text, wxDefaultPosition, wxDefaultSize, 0, wxDefaultValidator, "button");
}

}  // namespace

MyDialog1::MyDialog1(MyFrame1* parent, wxWindowID id, const wxString& title, const wxPoint& pos,
                     const wxSize& size, long style)
    : wxDialog(parent, id, title, pos, size, style, "dialog")
{
    SetSizeHints(wxDefaultSize, wxDefaultSize);

    auto* column = new wxBoxSizer(wxVERTICAL);

    auto* textRow = new wxBoxSizer(wxHORIZONTAL);
    leadLabel = NewLabel(this, L"系统将于");
    textRow->Add(leadLabel, 0, wxALL, kBorder);
    secondsLabel = NewLabel(this, wxEmptyString, wxSize(30, -1));
    textRow->Add(secondsLabel, 0, wxALL, kBorder);
    trailLabel = NewLabel(this, L"秒后");
    textRow->Add(trailLabel, 0, wxALL, kBorder);
    actionLabel = NewLabel(this, wxEmptyString);
    textRow->Add(actionLabel, 0, wxALL, kBorder);
    column->Add(textRow, 1, wxEXPAND, kBorder);

    auto* buttonRow = new wxBoxSizer(wxHORIZONTAL);
    executeButton = NewButton(this, L"立即执行");
    buttonRow->Add(executeButton, 0, wxALL, kBorder);
    cancelButton = NewButton(this, L"取消");
    buttonRow->Add(cancelButton, 0, wxALL, kBorder);
    column->Add(buttonRow, 0, wxALIGN_CENTER_HORIZONTAL, kBorder);

    SetSizer(column, true);
    KeepEveryControlVisible(this, OnceFramed::stayPut);
    Layout();
    Centre(wxBOTH);

    Connect(wxID_ANY, wxID_ANY, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MyDialog1::OnDialogClose));
    executeButton->Connect(wxID_ANY, wxID_ANY, wxEVT_COMMAND_BUTTON_CLICKED,
                           wxCommandEventHandler(MyDialog1::OnExecuteNow), nullptr, this);
    cancelButton->Connect(wxID_ANY, wxID_ANY, wxEVT_COMMAND_BUTTON_CLICKED, wxCommandEventHandler(MyDialog1::OnCancel),
                          nullptr, this);

    mainFrame = parent;
    actionCode = 0;
}

MyDialog1::~MyDialog1()
{
    Disconnect(wxID_ANY, wxID_ANY, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MyDialog1::OnDialogClose));
    executeButton->Disconnect(wxID_ANY, wxID_ANY, wxEVT_COMMAND_BUTTON_CLICKED,
                              wxCommandEventHandler(MyDialog1::OnExecuteNow), nullptr, this);
    cancelButton->Disconnect(wxID_ANY, wxID_ANY, wxEVT_COMMAND_BUTTON_CLICKED,
                             wxCommandEventHandler(MyDialog1::OnCancel), nullptr, this);
}

void MyDialog1::StartCountdown(std::int32_t action, const wxString& text)
{
    actionCode = action;
    actionLabel->SetLabel(text);
    secondsLabel->SetLabel("10");
    // The longest action's name is wider than the dialog on some desktops.
    GrowToShowEveryControl(this);
}

void MyDialog1::CountdownTick()
{
    Raise();
    Iconize(false);
    Show(true);

    // The count lives only in its label; a label that is no number counts as 0.
    long shown = 0;
    secondsLabel->GetLabel().ToLong(&shown, 10);
    std::int32_t count = static_cast<std::int32_t>(shown);
    count -= 1;
    secondsLabel->SetLabel(wxString::Format("%d", count));

    if (count <= 0 && mainFrame->countdownActive != 0) {
        HideBeforeThePowerRequest();
        mainFrame->countdownActive = 0;
        PerformPowerAction(static_cast<PowerAction>(actionCode));
    }
}

// The power request holds this thread until the system answers, which on a
// busy or hung system bus takes seconds. Show(false) alone only asks GTK to
// hide the dialog: the request to the X server would go out at the next turn
// of the event loop, after the power request, and meanwhile the dialog would
// stand on the screen with its last count and buttons that do nothing. So the
// hiding is sent now, and waited for until the X server has done it.
void MyDialog1::HideBeforeThePowerRequest()
{
    Show(false);
    gdk_display_sync(gtk_widget_get_display(GetHandle()));
}

void MyDialog1::CancelCountdown()
{
    mainFrame->countdownActive = 0;
    Show(false);
}

void MyDialog1::OnExecuteNow(wxCommandEvent&)
{
    HideBeforeThePowerRequest();
    mainFrame->countdownActive = 0;
    PerformPowerAction(static_cast<PowerAction>(actionCode));
}

void MyDialog1::OnDialogClose(wxCloseEvent& event)
{
    CancelCountdown();
    event.Skip();
}

void MyDialog1::OnCancel(wxCommandEvent& event)
{
    CancelCountdown();
    event.Skip();
}
