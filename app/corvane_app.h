// The application object: creates, decorates and shows the main window.
#pragma once

#include <wx/wx.h>

class CorvaneApp : public wxApp {
public:
    ~CorvaneApp() override;
    bool OnInit() override;
};
