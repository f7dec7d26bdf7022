// The shutdown privilege and the three power actions.

#include "host/power.h"

#include "platform/winapi.h"

int EnableShutdownPrivilege() {
    HANDLE token = nullptr;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_ADJUST_PRIVILEGES | TOKEN_QUERY, &token)) return 0;

    TOKEN_PRIVILEGES privileges{};  // a failed lookup leaves the identifier zero
    LookupPrivilegeValueA(nullptr, "SeShutdownPrivilege", &privileges.Privileges[0].Luid);
    privileges.PrivilegeCount = 1;
    privileges.Privileges[0].Attributes = SE_PRIVILEGE_ENABLED;
    AdjustTokenPrivileges(token, FALSE, &privileges, 0, nullptr, nullptr);
    // The call succeeds also when the account lacks the privilege; only the
    // last error it leaves tells whether the privilege is now enabled.
    const DWORD error = GetLastError();

    CloseHandle(token);
    return error == ERROR_SUCCESS ? 1 : 0;
}

void PerformPowerAction(PowerAction action) {
    // Loaded for every code, those that do not hibernate included.
    HMODULE powrProf = LoadLibraryA("PowrProf.dll");
    SetSuspendStateFn setSuspendState = nullptr;
    if (powrProf != nullptr) {
        setSuspendState = reinterpret_cast<SetSuspendStateFn>(GetProcAddress(powrProf, "SetSuspendState"));
    }

    switch (action) {
    case Shutdown:
        ExitWindowsEx(EWX_SHUTDOWN, 0);
        break;
    case ForcedShutdown:
        ExitWindowsEx(EWX_SHUTDOWN | EWX_FORCE, 0);
        break;
    case Hibernate:
        if (setSuspendState != nullptr) setSuspendState(TRUE, FALSE, TRUE);
        break;
    default:
        break;  // any other code performs nothing
    }

    if (powrProf != nullptr) FreeLibrary(powrProf);
}
