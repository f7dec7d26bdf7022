// The process's access token. Holding the shutdown privilege means that
// systemd-logind lets this user power the machine off: opening the token
// connects to the system bus, and enabling the privilege asks logind.
#include "platform/linux/last_error.h"
#include "platform/linux/logind_bus.h"
#include "platform/winapi.h"

#include <algorithm>
#include <cstdint>
#include <mutex>
#include <string>
#include <strings.h>
#include <vector>

using namespace tidewell::platform;

namespace {

// The one privilege this platform knows, under a fixed identifier.
constexpr const char* kShutdownPrivilege = "SeShutdownPrivilege";
constexpr LUID kShutdownLuid = {19, 0};

struct Token {
    DWORD access;
    logind::BusPtr bus;
};

// Tokens handed out and not yet closed, so that a handle can be checked
// before it is used.
std::mutex tokensLock;
std::vector<Token*> openTokens;

Token* FindToken(HANDLE handle) {
    std::lock_guard<std::mutex> hold(tokensLock);
    auto found = std::find(openTokens.begin(), openTokens.end(), static_cast<Token*>(handle));
    return found == openTokens.end() ? nullptr : *found;
}

HANDLE const kCurrentProcess = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

bool IsShutdownLuid(const LUID& luid) {
    return luid.LowPart == kShutdownLuid.LowPart && luid.HighPart == kShutdownLuid.HighPart;
}

}  // namespace

HANDLE GetCurrentProcess() {
    return kCurrentProcess;
}

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token) {
    if (process != kCurrentProcess) return FailWith(kErrorInvalidHandle);
    if (token == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
    logind::BusPtr bus(logind::Connect());
    if (!bus) return FailWith(ERROR_CAN_NOT_COMPLETE);

    auto* opened = new Token{desiredAccess, std::move(bus)};
    {
        std::lock_guard<std::mutex> hold(tokensLock);
        openTokens.push_back(opened);
    }
    *token = opened;
    return TRUE;
}

// Only the local system, and only the shutdown privilege, are known.
BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, LUID* luid) {
    if (luid == nullptr || name == nullptr) return FailWith(ERROR_INVALID_PARAMETER);
    if (systemName != nullptr && systemName[0] != '\0') return FailWith(kErrorNotSupported);
    if (strcasecmp(name, kShutdownPrivilege) != 0) return FailWith(kErrorNoSuchPrivilege);
    *luid = kShutdownLuid;
    return TRUE;
}

// Enabling the shutdown privilege succeeds, with ERROR_SUCCESS, when logind
// answers "yes" to CanPowerOff; any other answer ("challenge", "no", "na")
// leaves it unassigned, and so does any other privilege. No previous state is
// kept, so none can be asked for.
BOOL AdjustTokenPrivileges(HANDLE handle, BOOL disableAllPrivileges, TOKEN_PRIVILEGES* newState, DWORD,
                           TOKEN_PRIVILEGES* previousState, DWORD*) {
    Token* token = FindToken(handle);
    if (token == nullptr) return FailWith(kErrorInvalidHandle);
    if ((token->access & TOKEN_ADJUST_PRIVILEGES) == 0) return FailWith(kErrorAccessDenied);
    if (previousState != nullptr) return FailWith(ERROR_INVALID_PARAMETER);
    if (disableAllPrivileges) {
        SetLastErrorCode(ERROR_SUCCESS);
        return TRUE;
    }
    if (newState == nullptr) return FailWith(ERROR_INVALID_PARAMETER);

    bool allAssigned = true;
    for (DWORD i = 0; i < newState->PrivilegeCount; ++i) {
        const LUID_AND_ATTRIBUTES& entry = newState->Privileges[i];
        if ((entry.Attributes & SE_PRIVILEGE_ENABLED) == 0) continue;
        if (!IsShutdownLuid(entry.Luid)) {
            allAssigned = false;
            continue;
        }
        std::string answer;
        if (logind::Ask(*token->bus, "CanPowerOff", &answer) != logind::Reply::Ok) {
            return FailWith(ERROR_CAN_NOT_COMPLETE);
        }
        if (answer != "yes") allAssigned = false;
    }
    SetLastErrorCode(allAssigned ? ERROR_SUCCESS : ERROR_NOT_ALL_ASSIGNED);
    return TRUE;
}

// Closes a token (and its bus connection). The current-process handle needs
// no closing.
BOOL CloseHandle(HANDLE handle) {
    if (handle == kCurrentProcess) return TRUE;
    Token* token = nullptr;
    {
        std::lock_guard<std::mutex> hold(tokensLock);
        auto found = std::find(openTokens.begin(), openTokens.end(), static_cast<Token*>(handle));
        if (found != openTokens.end()) {
            token = *found;
            openTokens.erase(found);
        }
    }
    if (token == nullptr) return FailWith(kErrorInvalidHandle);
    delete token;
    return TRUE;
}
