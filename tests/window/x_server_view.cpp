/*
 * Asks the X server whether a program window is mapped, over a display connection opened in the
 * constructor and closed in the destructor; FlushProgram syncs the toolkit's own connection so its
 * queued requests reach the server first.
 */
#include "tests/window/x_server_view.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

XServerView::XServerView() : display_(XOpenDisplay(nullptr)) {}

XServerView::~XServerView()
{
    if (display_ != nullptr) {
        XCloseDisplay(static_cast<Display*>(display_));
    }
}

bool XServerView::Mapped(wxWindow* window) const
{
    GdkWindow* gdkWindow = gtk_widget_get_window(window->GetHandle());
    if (display_ == nullptr || gdkWindow == nullptr) {
        return false;
    }
    XWindowAttributes attributes;
    if (XGetWindowAttributes(static_cast<Display*>(display_), GDK_WINDOW_XID(gdkWindow), &attributes) == 0) {
        return false;
    }
    // Any state other than IsUnmapped counts, so a window that is mapped but unviewable still
    // reads as mapped.
    return attributes.map_state != IsUnmapped;
}

void XServerView::FlushProgram()
{
    gdk_display_sync(gdk_display_get_default());
}
