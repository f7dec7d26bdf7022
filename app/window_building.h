// Pieces shared by the main window and the countdown dialog: how their
// labels are made, the border around every sizer item, and keeping every
// control visible where this desktop needs more room than the size given.
#pragma once

#include <wx/wx.h>

constexpr int kBorder = 5;

// A static text with the window name "staticText", not wrapped.
wxStaticText* NewLabel(wxWindow* parent, const wxString& text, const wxSize& size = wxDefaultSize);

// Grows `window` just enough for its sizer's minimum size, where that is more
// than the room it has inside.
void GrowToShowEveryControl(wxTopLevelWindow* window);

// Grows `window`, once its sizer is set, just enough to show every control
// where this desktop's fonts and controls need more room than the size it was
// given, and checks again on the first size it gets on screen, when the window
// manager's title bar and borders are known. Nothing is set as a minimum: the
// window can still be made smaller by hand afterwards.
void KeepEveryControlVisible(wxTopLevelWindow* window);
