#include "app/window_building.h"

#include <algorithm>
#include <memory>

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
    if (needed.x > client.x || needed.y > client.y) {
        window->SetClientSize(wxSize(std::max(needed.x, client.x), std::max(needed.y, client.y)));
    }
}

void KeepEveryControlVisible(wxTopLevelWindow* window)
{
    GrowToShowEveryControl(window);
    const wxSize opened = window->GetSize();
    // Once on screen, the window manager keeps the outer size and takes its
    // frame out of the inside. A different outer size means someone resized
    // the window, and that is left alone. Either way this is the last check.
    auto pending = std::make_shared<bool>(true);
    window->Bind(wxEVT_SIZE, [window, opened, pending](wxSizeEvent& event) {
        event.Skip();
        if (!*pending || !window->IsShownOnScreen()) {
            return;
        }
        *pending = false;
        if (window->GetSize() == opened) {
            GrowToShowEveryControl(window);
        }
    });
}
