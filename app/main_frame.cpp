// The main window's life: start-up checks, handlers, closing.
#include "app/main_frame.h"

#include "app/countdown_dialog.h"
#include "app/every_pick.h"
#include "app/my_timer.h"
#include "app/tray_icon.h"
#include "host/interface_counters.h"
#include "host/power.h"

#include <wx/taskbar.h>

#include <cstdlib>

MyFrame1::MyFrame1(wxWindow* parent, wxWindowID id, const wxString& title, const wxPoint& pos, const wxSize& size,
                   long style)
    : wxFrame(parent, id, title, pos, size, style, "frame")
{
    BuildControls();

    linkLabel->Connect(wxID_ANY, wxID_ANY, wxEVT_LEFT_DOWN, wxMouseEventHandler(MyFrame1::OnLinkLabelDown), nullptr,
                       this);
    adapterChoice->Connect(wxID_ANY, wxID_ANY, wxEVT_COMMAND_COMBOBOX_SELECTED,
                           wxCommandEventHandler(MyFrame1::OnAdapterSelected), nullptr, this);
    monitorCheck->Connect(wxID_ANY, wxID_ANY, wxEVT_COMMAND_CHECKBOX_CLICKED,
                          wxCommandEventHandler(MyFrame1::OnMonitorToggled), nullptr, this);
    actionChoice->Connect(wxID_ANY, wxID_ANY, wxEVT_COMMAND_COMBOBOX_SELECTED,
                          wxCommandEventHandler(MyFrame1::OnActionSelected), nullptr, this);
    Connect(wxID_ANY, wxID_ANY, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MyFrame1::OnClose));
    Connect(wxID_ANY, wxID_ANY, wxEVT_ICONIZE, wxIconizeEventHandler(MyFrame1::OnIconize));
    // Choosing the current interface again stops monitoring too, so that pick
    // must reach OnAdapterSelected, which GTK alone would not let it do.
    ReportEveryPick(adapterChoice);

    actionChoice->SetValue(L"关机（默认关机）");

    if (LoadIpHelper() != 0) {
        ipHelperStatus->SetLabel(L"加载成功");
        ipHelperReady = 1;
        if (FillAdapterList() == 0) {
            ipHelperReady = 0;
        }
    } else {
        ipHelperReady = 0;
    }

    if (EnableShutdownPrivilege() != 0) {
        privilegeStatus->SetLabel(L"获取成功");
        privilegeReady = 1;
    } else {
        privilegeReady = 0;
    }

    sampleTimer = new myTimer();
    sampleTimer->ownerFrame = this;
    lastInOctets = 0;
    lastOutOctets = 0;

    trayIcon = new myTaskBarIcon();
    trayIcon->ownerFrame = this;

    countdownDialog = new MyDialog1(this, wxID_ANY, L"关机提示", wxDefaultPosition, wxSize(300, 90),
                                    wxDEFAULT_DIALOG_STYLE);
}

MyFrame1::~MyFrame1()
{
    linkLabel->Disconnect(wxID_ANY, wxID_ANY, wxEVT_LEFT_DOWN, wxMouseEventHandler(MyFrame1::OnLinkLabelDown),
                          nullptr, this);
    adapterChoice->Disconnect(wxID_ANY, wxID_ANY, wxEVT_COMMAND_COMBOBOX_SELECTED,
                              wxCommandEventHandler(MyFrame1::OnAdapterSelected), nullptr, this);
    monitorCheck->Disconnect(wxID_ANY, wxID_ANY, wxEVT_COMMAND_CHECKBOX_CLICKED,
                             wxCommandEventHandler(MyFrame1::OnMonitorToggled), nullptr, this);
    actionChoice->Disconnect(wxID_ANY, wxID_ANY, wxEVT_COMMAND_COMBOBOX_SELECTED,
                             wxCommandEventHandler(MyFrame1::OnActionSelected), nullptr, this);
    Disconnect(wxID_ANY, wxID_ANY, wxEVT_CLOSE_WINDOW, wxCloseEventHandler(MyFrame1::OnClose));
    Disconnect(wxID_ANY, wxID_ANY, wxEVT_ICONIZE, wxIconizeEventHandler(MyFrame1::OnIconize));

    // No tick may reach a window that is being destroyed.
    sampleTimer->Stop();
    delete sampleTimer;
    sampleTimer = nullptr;
}

std::int32_t MyFrame1::FillAdapterList()
{
    char** descriptions = nullptr;
    std::int32_t count = 0;
    ListInterfaces(&descriptions, &count);
    if (count == 0) {
        return 0;
    }

    wxArrayString names;
    for (std::int32_t i = 0; i < count; ++i) {
        // Text the local encoding rejects comes out empty and keeps its place.
        names.Add(wxString(descriptions[i], wxConvLocal));
        std::free(descriptions[i]);
    }
    std::free(descriptions);

    adapterChoice->Clear();
    adapterChoice->Append(names);
    return count;
}

void MyFrame1::OnIconize(wxIconizeEvent& event)
{
    // Minimising hides the window from the screen and the taskbar; the
    // notification-area icon brings it back. Hiding also makes GTK report the
    // window as restored: that second event, and any restore, leave it alone.
    // Without a notification area there would be no way back, so the window
    // then stays an ordinary minimised window.
    if (event.IsIconized() && wxTaskBarIcon::IsAvailable()) {
        Show(false);
    }
}

void MyFrame1::OnLinkLabelDown(wxMouseEvent&)
{
}

void MyFrame1::OnActionSelected(wxCommandEvent& event)
{
    event.Skip();
}

void MyFrame1::OnClose(wxCloseEvent&)
{
    // The window is deleted only at idle time, and the dialog goes with it
    // then: until that moment no tick and no click may set off the action.
    sampleTimer->Stop();
    countdownActive = 0;
    countdownDialog->Show(false);

    // The icon goes first: while it exists the event loop would not end.
    if (trayIcon != nullptr) {
        delete trayIcon;
    }
    trayIcon = nullptr;
    Destroy();
}
