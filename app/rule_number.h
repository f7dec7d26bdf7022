// Reading the idle rule's numbers from their text boxes.
#pragma once

#include <wx/string.h>

#include <cstdint>

// True when the whole text is a decimal integer in the signed 32-bit range
// (leading blanks and one sign allowed); *value is then its 32-bit pattern,
// so "-1" reads as 4294967295. On false *value is left alone.
bool ParseRuleNumber(const wxString& text, std::uint32_t* value);
