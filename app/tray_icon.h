// The notification-area icon, the way back to the hidden main window.
#pragma once

#include "app/press_pairing.h"

#include <wx/taskbar.h>

class MyFrame1;

class myTaskBarIcon : public wxTaskBarIcon {
public:
    myTaskBarIcon();
    ~myTaskBarIcon() override;

    void OnTrayDoubleClick(wxTaskBarIconEvent& event);

    MyFrame1* ownerFrame = nullptr;

private:
    // One press of the left button on the icon (see the constructor).
    void OnTrayPress(wxTaskBarIconEvent& event);

    PressPairing presses;

    wxDECLARE_EVENT_TABLE();
};
