/*
 * Takes ownership of the screen's system-tray selection through its own Xlib connection, which is
 * separate from the toolkit's. The constructor opens the display, creates a 1×1 window and makes
 * it the selection owner. It then reads the owner back into owned_ and syncs, so the toolkit sees
 * the claim. The destructor destroys that window and closes the connection. When no display can be
 * opened, display_ stays null, owned_ stays false and the destructor does nothing.
 */
#include "tests/window/fake_tray.h"

#include <X11/Xlib.h>

#include <string>

namespace {

Display* Dpy(void* display) { return static_cast<Display*>(display); }

}  // namespace

FakeTrayArea::FakeTrayArea()
{
    Display* display = XOpenDisplay(nullptr);
    display_ = display;
    if (display == nullptr) {
        return;
    }
    // The selection name ends in the default screen's number, so the claim is made for that screen
    // only.
    const std::string name = "_NET_SYSTEM_TRAY_S" + std::to_string(DefaultScreen(display));
    const Atom selection = XInternAtom(display, name.c_str(), False);
    window_ = XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0);
    XSetSelectionOwner(display, selection, window_, CurrentTime);
    // Setting an owner reports no failure by itself, so ownership is confirmed by reading the
    // owner back.
    owned_ = XGetSelectionOwner(display, selection) == window_;
    // Flushes the requests and waits for the server, so the claim is in place before the test goes
    // on.
    XSync(display, False);
}

FakeTrayArea::~FakeTrayArea()
{
    if (display_ == nullptr) {
        return;
    }
    // Only the window is checked here: display_ is non-null only when the display opened, and the
    // constructor then always creates a window.
    if (window_ != 0) {
        XDestroyWindow(Dpy(display_), window_);  // gives the selection up
    }
    XCloseDisplay(Dpy(display_));
}
