// The calling thread's last error, as GetLastError reports it, and the few
// error codes that only this implementation hands out.
#pragma once

#include "platform/winapi.h"

namespace tidewell::platform {

constexpr DWORD kErrorAccessDenied = 5;
constexpr DWORD kErrorInvalidHandle = 6;
constexpr DWORD kErrorNotSupported = 50;
constexpr DWORD kErrorModNotFound = 126;
constexpr DWORD kErrorProcNotFound = 127;
constexpr DWORD kErrorNoSuchPrivilege = 1313;

void SetLastErrorCode(DWORD code);

// Sets the last error and returns FALSE, for the common failure exit.
inline BOOL FailWith(DWORD code) {
    SetLastErrorCode(code);
    return FALSE;
}

}  // namespace tidewell::platform
