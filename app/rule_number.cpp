#include "app/rule_number.h"

#include <limits>

bool ParseRuleNumber(const wxString& text, std::uint32_t* value)
{
    long parsed = 0;
    if (!text.ToLong(&parsed, 10)) {
        return false;
    }
    // long is wider than 32 bits here, so ToLong alone would take "9999999999".
    if (parsed < std::numeric_limits<std::int32_t>::min() || parsed > std::numeric_limits<std::int32_t>::max()) {
        return false;
    }
    *value = static_cast<std::uint32_t>(static_cast<std::int32_t>(parsed));
    return true;
}
