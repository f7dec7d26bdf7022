// A stand-in notification area: while it lives it owns the system-tray
// selection of the display, so the toolkit sees a notification area (it docks
// nothing, and icons that ask to be docked stay undocked).
#pragma once

class FakeTrayArea {
public:
    FakeTrayArea();
    ~FakeTrayArea();
    FakeTrayArea(const FakeTrayArea&) = delete;
    FakeTrayArea& operator=(const FakeTrayArea&) = delete;

    bool Owned() const { return owned_; }

private:
    // Xlib's own types stay out of this header: its macros clash with GoogleTest.
    void* display_ = nullptr;
    unsigned long window_ = 0;
    bool owned_ = false;
};
