#include "app/tray_icon.h"

#include "app/main_frame.h"
#include "resources/aaaa.xpm"

wxBEGIN_EVENT_TABLE(myTaskBarIcon, wxTaskBarIcon)
    EVT_TASKBAR_LEFT_DCLICK(myTaskBarIcon::OnTrayDoubleClick)
wxEND_EVENT_TABLE()

myTaskBarIcon::myTaskBarIcon()
{
    SetIcon(wxICON(aaaa), "Tidewell");
}

myTaskBarIcon::~myTaskBarIcon() = default;

void myTaskBarIcon::OnTrayDoubleClick(wxTaskBarIconEvent&)
{
    // Restore before showing: a window hidden while minimised would otherwise
    // be mapped minimised again (GTK keeps the state of a hidden window), and
    // raising first would map it at once, still minimised.
    ownerFrame->Iconize(false);
    ownerFrame->Show(true);
    ownerFrame->Raise();
}
