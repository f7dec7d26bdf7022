#include "app/window_building.h"

#include <gtk/gtk.h>

#include <algorithm>
#include <memory>

namespace {

// Centres `window` on the screen with the outer size it has now, also when
// the window manager is about to put it on screen for the first time.
//
// On Windows a window opens where Centre put it. Under a window manager that
// supports _NET_REQUEST_FRAME_EXTENTS, wxGTK shows a top-level window in two
// steps instead: it creates the X window hidden, asks how large the manager's
// frame will be, and maps the window only once the answer has come, so that
// the outer size stays the one the program gave. A position asked for before
// that (gtk_window_move, which Centre and Move use) never reaches the X
// server: the window is mapped at (0, 0) with its "program specified
// position" hint set, and a manager that honours the hint, as openbox does,
// puts the frame in the top-left corner of the screen. So the hidden X window
// is moved here directly.
void CentreOnScreen(wxTopLevelWindow* window)
{
    window->Centre(wxBOTH);
    GtkWidget* widget = window->GetHandle();
    if (gtk_widget_get_realized(widget) && !gtk_widget_get_mapped(widget)) {
        const wxPoint at = window->GetPosition();
        gdk_window_move(gtk_widget_get_window(widget), at.x, at.y);
    }
}

}  // namespace

wxStaticText* NewLabel(wxWindow* parent, const wxString& text, const wxSize& size)
{
    auto* label = new wxStaticText(parent, wxID_ANY, text, wxDefaultPosition, size, 0, "staticText");
    label->Wrap(-1);
    return label;
}

void GrowToShowEveryControl(wxTopLevelWindow* window)
{
    const wxSize needed = window->GetSizer()->GetMinSize();
    const wxSize client = window->GetClientSize();
    const wxSize missing(std::max(needed.x - client.x, 0), std::max(needed.y - client.y, 0));
    if (missing != wxSize(0, 0)) {
        // The outer size, not the client size: wxGTK takes a client size set
        // before the window is shown as final and then adds the window
        // manager's frame to it, making the window taller than it needs.
        window->SetSize(window->GetSize() + missing);
    }
}

void KeepEveryControlVisible(wxTopLevelWindow* window, OnceFramed then)
{
    GrowToShowEveryControl(window);
    const wxSize opened = window->GetSize();
    // Once on screen, the window manager keeps the outer size and takes its
    // frame out of the inside. A different outer size means someone resized
    // the window, and that is left alone. Either way this is the last check.
    auto pending = std::make_shared<bool>(true);
    window->Bind(wxEVT_SIZE, [window, opened, pending, then](wxSizeEvent& event) {
        event.Skip();
        if (!*pending || !window->IsShownOnScreen()) {
            return;
        }
        *pending = false;
        if (window->GetSize() != opened) {
            return;
        }
        GrowToShowEveryControl(window);
        if (then == OnceFramed::centreOnScreen) {
            CentreOnScreen(window);
        }
    });
}
