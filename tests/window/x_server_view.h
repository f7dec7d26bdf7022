// What the X server itself knows of the program's windows, asked over a
// connection of the test's own: a request the toolkit has queued but not yet
// sent does not count.
#pragma once

#include <wx/window.h>

class XServerView {
public:
    XServerView();
    ~XServerView();
    XServerView(const XServerView&) = delete;
    XServerView& operator=(const XServerView&) = delete;

    bool Connected() const { return display_ != nullptr; }
    // Whether the window's X window is mapped on the server now.
    bool Mapped(wxWindow* window) const;
    // Sends what the program's own connection has queued and waits until the
    // server has done it, as the event loop would between two events.
    static void FlushProgram();

private:
    // Xlib's own types stay out of this header: its macros clash with GoogleTest.
    void* display_ = nullptr;
};
