#include "app/tray_icon.h"

#include "app/main_frame.h"
#include "resources/aaaa.xpm"

#include <wx/settings.h>

#include <chrono>

wxBEGIN_EVENT_TABLE(myTaskBarIcon, wxTaskBarIcon)
    EVT_TASKBAR_LEFT_DCLICK(myTaskBarIcon::OnTrayDoubleClick)
wxEND_EVENT_TABLE()

myTaskBarIcon::myTaskBarIcon()
{
    SetIcon(wxICON(aaaa), "Tidewell");
    // GTK's status icon reports every press of the left button as one
    // activation, a double click as two, and wxWidgets passes each on as a
    // left-button-down event or, when nothing takes that, as a double click:
    // a single click would bring the window back. The presses are taken here
    // and only two in quick succession count as the double click.
    Bind(wxEVT_TASKBAR_LEFT_DOWN, &myTaskBarIcon::OnTrayPress, this);
}

myTaskBarIcon::~myTaskBarIcon() = default;

void myTaskBarIcon::OnTrayPress(wxTaskBarIconEvent&)
{
    using namespace std::chrono;
    const auto nowMs = duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
    if (presses.Press(nowMs, wxSystemSettings::GetMetric(wxSYS_DCLICK_MSEC))) {
        wxTaskBarIconEvent doubleClick(wxEVT_TASKBAR_LEFT_DCLICK, this);
        ProcessEvent(doubleClick);
    }
}

void myTaskBarIcon::OnTrayDoubleClick(wxTaskBarIconEvent&)
{
    // Restore before showing: a window hidden while minimised would otherwise
    // be mapped minimised again (GTK keeps the state of a hidden window), and
    // raising first would map it at once, still minimised.
    ownerFrame->Iconize(false);
    ownerFrame->Show(true);
    ownerFrame->Raise();
}
