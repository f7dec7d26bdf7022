// The one-second sampling timer: every tick goes to its main window.
#pragma once

#include <wx/timer.h>

class MyFrame1;

class myTimer : public wxTimer {
public:
    myTimer();
    ~myTimer() override;
    void Notify() override;

    MyFrame1* ownerFrame = nullptr;
};
