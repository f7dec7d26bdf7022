// Telling whether a call set the thread's last error itself, rather than
// leaving one from an earlier call.
#pragma once

#include "platform/linux/last_error.h"

namespace tidewell::testing {

// No call ever leaves this; set before a call, it shows whether the call set
// the last error at all.
constexpr DWORD kUntouched = 0xDEADBEEF;

inline void PrimeLastError() {
    tidewell::platform::SetLastErrorCode(kUntouched);
}

// True when the call just made left an error code of its own.
inline bool LeftAnError(DWORD code) {
    return code != ERROR_SUCCESS && code != kUntouched;
}

}  // namespace tidewell::testing
