// The notification-area icon, the way back to the hidden main window.
#pragma once

#include <wx/taskbar.h>

class MyFrame1;

class myTaskBarIcon : public wxTaskBarIcon {
public:
    myTaskBarIcon();
    ~myTaskBarIcon() override;

    void OnTrayDoubleClick(wxTaskBarIconEvent& event);

    MyFrame1* ownerFrame = nullptr;

private:
    wxDECLARE_EVENT_TABLE();
};
