// Makes a read-only drop-down report every pick from its list, the entry
// already selected included, as one selection event.
#pragma once

#include <wx/combobox.h>

// A GTK combo box reports a selection only when the selected entry changes,
// so picking the current entry again from the open list would pass unseen,
// where the user expects it to act like any other pick. After this call each
// item activated in the list (by pointer, keyboard or accessibility) sends
// exactly one wxEVT_COMBOBOX; a list dismissed without a pick sends nothing,
// and changes made without the list (keys on the closed box, the mouse wheel,
// SetSelection) behave as before.
void ReportEveryPick(wxComboBox* comboBox);
