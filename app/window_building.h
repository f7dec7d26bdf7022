// Pieces shared by the main window and the countdown dialog: how their
// labels are made, the border around every sizer item, keeping every control
// visible where this desktop needs more room than the size given, and where
// the window stands once it is on screen.
#pragma once

#include <wx/wx.h>

constexpr int kBorder = 5;

// A static text with the window name "staticText", not wrapped.
wxStaticText* NewLabel(wxWindow* parent, const wxString& text, const wxSize& size = wxDefaultSize);

// Grows `window` just enough for its sizer's minimum size, where that is more
// than the room it has inside.
void GrowToShowEveryControl(wxTopLevelWindow* window);

// Where a window goes once the window manager's frame around it is known.
enum class OnceFramed {
    stayPut,         // where it was put, or where the window manager puts it
    centreOnScreen,  // centred on the screen, frame included
};

// Grows `window`, once its sizer is set, just enough to show every control
// where this desktop's fonts and controls need more room than the size it was
// given, and checks again on the first size it gets on screen, when the window
// manager's title bar and borders are known; then places it as `then` says.
// Nothing is set as a minimum: the window can still be made smaller by hand
// afterwards.
void KeepEveryControlVisible(wxTopLevelWindow* window, OnceFramed then);
