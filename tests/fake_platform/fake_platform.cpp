// Test double of the operating-system layer. Every operation of
// platform/winapi.h appends one journal line (formats at the bottom of
// fake_platform.h) and answers from fakeplat::state().

#include "tests/fake_platform/fake_platform.h"

#include <cctype>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>

namespace fakeplat {
namespace {

// Codes the double reports that winapi.h does not name.
constexpr DWORD kErrorInvalidHandle = 6;
// LookupPrivilegeValueA leaves this for every rejected call, including a null luid or a non-null
// system name, not only for an unknown privilege.
constexpr DWORD kErrorNoSuchPrivilege = 1313;
// The identifier Windows gives "SeShutdownPrivilege" (SE_SHUTDOWN_PRIVILEGE).
constexpr LUID kShutdownLuid = {19, 0};

// The single scripted world that every entry point reads and journals into; reset() replaces it as
// a whole.
State g_state;
// Per-thread like the real last error, so a value set on one thread is not seen by GetLastError on
// another. A successful call leaves it as it was, except AdjustTokenPrivileges, which sets it
// whenever the handle is accepted.
thread_local DWORD t_lastError = ERROR_SUCCESS;

// Distinct addresses that serve as handles.
char g_ipHelperTag;
char g_powrProfTag;
char g_tokenTag;

// Only the addresses matter: comparing against them tells the modules apart. Every opening shares
// the one token handle, which is why openTokenHandles counts openings.
HMODULE ipHelperHandle() { return reinterpret_cast<HMODULE>(&g_ipHelperTag); }
HMODULE powrProfHandle() { return reinterpret_cast<HMODULE>(&g_powrProfTag); }
HANDLE tokenHandle() { return &g_tokenTag; }
// Windows' pseudo handle of the current process.
HANDLE currentProcessHandle() { return reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1)); }

// Lines are kept in call order, and only reset() empties the journal.
void record(std::string line) { g_state.journal.push_back(std::move(line)); }

std::string format(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string format(const char* fmt, ...) {
    // vsnprintf cuts anything past 511 characters, so a very long journal line loses its end.
    char buffer[512];
    va_list args;
    va_start(args, fmt);
    std::vsnprintf(buffer, sizeof buffer, fmt, args);
    va_end(args);
    return buffer;
}

// Compares after tolower, stopping at the first NUL. The final check makes a prefix unequal, e.g.
// "iphlpapi" against "iphlpapi.dll".
bool equalsIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b) {
        if (std::tolower(static_cast<unsigned char>(*a)) != std::tolower(static_cast<unsigned char>(*b))) {
            return false;
        }
    }
    return *a == *b;
}

// Canonical names for the journal, so a module loaded as "IPHLPAPI.DLL" is still journalled as
// "iphlpapi.dll".
const char* moduleName(HMODULE module) {
    if (module == nullptr) return "null";
    if (module == ipHelperHandle()) return "iphlpapi.dll";
    if (module == powrProfHandle()) return "PowrProf.dll";
    return "unknown";
}

// Row i of a table laid out as the system lays it out: the count, then the rows.
MIB_IFROW* rowAt(MIB_IFTABLE* table, std::size_t i) {
    // Offsets by bytes rather than indexing table->table, whose declared length is one; row 2
    // starts at 4 + 2 * 860 = 1724.
    return reinterpret_cast<MIB_IFROW*>(reinterpret_cast<BYTE*>(table) + offsetof(MIB_IFTABLE, table) +
                                        i * sizeof(MIB_IFROW));
}

// Writes everything the system would write into one row for this interface.
void fillRow(const Interface& from, MIB_IFROW* row) {
    // Zeroing first leaves szName and reserved empty in every filled row.
    std::memset(row, 0, sizeof *row);
    row->dwIndex = from.index;
    row->dwInOctets = from.inOctets;
    row->dwOutOctets = from.outOctets;
    // A description of 256 bytes or more is cut to 255 so that the NUL fits. dwDescrLen counts the
    // NUL, so "eth0" gives 5.
    const std::size_t length = from.descr.size() < MAXLEN_IFDESCR ? from.descr.size() : MAXLEN_IFDESCR - 1;
    std::memcpy(row->bDescr, from.descr.data(), length);
    row->bDescr[length] = 0;
    row->dwDescrLen = static_cast<DWORD>(length + 1);
}

}  // namespace

State& state() { return g_state; }

void reset() {
    g_state = State{};
    // Only the calling thread's last error is cleared; other threads keep theirs.
    t_lastError = ERROR_SUCCESS;
}

std::vector<std::string> powerCalls() {
    std::vector<std::string> calls;
    for (const std::string& line : g_state.journal) {
        // rfind at position 0 is a prefix test, so only lines that begin with a power call's name
        // are picked out.
        if (line.rfind("ExitWindowsEx(", 0) == 0 || line.rfind("SetSuspendState(", 0) == 0) {
            calls.push_back(line);
        }
    }
    return calls;
}

DWORD fillTable(const std::vector<Interface>& rows, MIB_IFTABLE* table, PULONG size) {
    if (size == nullptr) return ERROR_INVALID_PARAMETER;
    // The header plus the rows: two interfaces need 4 + 2 * 860 = 1724 bytes, and none need 4.
    const ULONG needed = static_cast<ULONG>(offsetof(MIB_IFTABLE, table) + rows.size() * sizeof(MIB_IFROW));
    // A null table counts as a size query. On this path size always becomes the needed size, and
    // nothing is written into the table.
    if (table == nullptr || *size < needed) {
        *size = needed;
        return ERROR_INSUFFICIENT_BUFFER;
    }
    table->dwNumEntries = static_cast<DWORD>(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i) fillRow(rows[i], rowAt(table, i));
    return NO_ERROR;
}

}  // namespace fakeplat

using fakeplat::g_state;
using fakeplat::t_lastError;

HMODULE LoadLibraryA(LPCSTR name) {
    fakeplat::record(fakeplat::format("LoadLibraryA(%s)", name ? name : "null"));
    if (name == nullptr) return nullptr;
    if (fakeplat::equalsIgnoringCase(name, "iphlpapi.dll")) {
        // A matching name whose module is marked unloadable gives null, as does any name other
        // than the two modules.
        return g_state.ipHelperLoadable ? fakeplat::ipHelperHandle() : nullptr;
    }
    if (fakeplat::equalsIgnoringCase(name, "PowrProf.dll")) {
        return g_state.powrProfLoadable ? fakeplat::powrProfHandle() : nullptr;
    }
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR procName) {
    fakeplat::record(fakeplat::format("GetProcAddress(%s,%s)", fakeplat::moduleName(module),
                                      procName ? procName : "null"));
    if (procName == nullptr) return nullptr;
    const std::string name = procName;  // entry-point names match case-sensitively, as on Windows
    if (module == fakeplat::ipHelperHandle()) {
        // Each entry point is handed out only while its has-flag is set, so a test can present a
        // module that lacks it. The caller casts the FARPROC back to the matching Fn type before
        // calling.
        if (name == "GetAdaptersInfo" && g_state.hasGetAdaptersInfo) return reinterpret_cast<FARPROC>(&GetAdaptersInfo);
        if (name == "GetIfTable" && g_state.hasGetIfTable) return reinterpret_cast<FARPROC>(&GetIfTable);
        if (name == "GetIfEntry" && g_state.hasGetIfEntry) return reinterpret_cast<FARPROC>(&GetIfEntry);
    } else if (module == fakeplat::powrProfHandle()) {
        if (name == "SetSuspendState" && g_state.hasSetSuspendState) return reinterpret_cast<FARPROC>(&SetSuspendState);
    }
    return nullptr;
}

BOOL FreeLibrary(HMODULE module) {
    fakeplat::record(fakeplat::format("FreeLibrary(%s)", fakeplat::moduleName(module)));
    // There is no reference count: any number of frees of a known module succeed, and any other
    // handle gives FALSE without setting the last error.
    return module == fakeplat::ipHelperHandle() || module == fakeplat::powrProfHandle() ? TRUE : FALSE;
}

DWORD GetIfTable(MIB_IFTABLE* table, PULONG size, BOOL order) {
    // The size is journalled as passed in, before a scripted or default answer may overwrite it.
    if (size != nullptr) {
        fakeplat::record(fakeplat::format("GetIfTable(size=%lu,order=%d)", static_cast<unsigned long>(*size),
                                          static_cast<int>(order)));
    } else {
        fakeplat::record(fakeplat::format("GetIfTable(size=null,order=%d)", static_cast<int>(order)));
    }
    // Scripted answers come first, one per call and front first. Once the deque is empty,
    // fillTable answers from interfaces.
    if (!g_state.ifTableAnswers.empty()) {
        // The answer is moved out before pop_front, which destroys the front element.
        fakeplat::IfTableAnswer answer = std::move(g_state.ifTableAnswers.front());
        g_state.ifTableAnswers.pop_front();
        return answer(table, size, order);
    }
    return fakeplat::fillTable(g_state.interfaces, table, size);
}

DWORD GetIfEntry(MIB_IFROW* row) {
    if (row == nullptr) {
        fakeplat::record("GetIfEntry(index=null)");
        return ERROR_INVALID_PARAMETER;
    }
    fakeplat::record(fakeplat::format("GetIfEntry(index=%lu)", static_cast<unsigned long>(row->dwIndex)));
    // Checked before the lookup, so the row stays untouched whatever index it holds.
    if (g_state.ifEntryFails) return ERROR_CAN_NOT_COMPLETE;
    // The lookup goes by dwIndex alone. An absent interface and an unknown index both give
    // ERROR_FILE_NOT_FOUND and leave the row as it was.
    for (const fakeplat::Interface& candidate : g_state.interfaces) {
        if (candidate.index == row->dwIndex) {
            if (!candidate.present) return ERROR_FILE_NOT_FOUND;
            fakeplat::fillRow(candidate, row);
            return NO_ERROR;
        }
    }
    return ERROR_FILE_NOT_FOUND;
}

DWORD GetAdaptersInfo(void*, PULONG) {
    fakeplat::record("GetAdaptersInfo()");
    return ERROR_CAN_NOT_COMPLETE;  // the double keeps no adapter records
}

HANDLE GetCurrentProcess() {
    fakeplat::record("GetCurrentProcess()");
    return fakeplat::currentProcessHandle();
}

BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token) {
    fakeplat::record(fakeplat::format("OpenProcessToken(access=0x%lx)", static_cast<unsigned long>(desiredAccess)));
    // These failures return FALSE without setting the last error, so GetLastError still reports
    // whatever an earlier call left.
    if (!g_state.openTokenSucceeds || token == nullptr || process != fakeplat::currentProcessHandle()) {
        return FALSE;
    }
    *token = fakeplat::tokenHandle();
    // Each success adds one even though the same handle comes back every time, so CloseHandle is
    // needed once per opening.
    ++g_state.openTokenHandles;
    return TRUE;
}

BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, LUID* luid) {
    fakeplat::record(fakeplat::format("LookupPrivilegeValueA(system=%s,name=%s)", systemName ? systemName : "null",
                                      name ? name : "null"));
    // A system name that is not null is rejected even when it is empty.
    if (systemName != nullptr || name == nullptr || luid == nullptr ||
        !fakeplat::equalsIgnoringCase(name, "SeShutdownPrivilege")) {
        t_lastError = fakeplat::kErrorNoSuchPrivilege;
        return FALSE;
    }
    *luid = fakeplat::kShutdownLuid;
    return TRUE;
}

BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAllPrivileges, TOKEN_PRIVILEGES* newState, DWORD bufferLength,
                           TOKEN_PRIVILEGES* previousState, DWORD* returnLength) {
    // Only the first privilege's attributes are journalled; a count of zero is written as
    // attributes=none.
    std::string privileges = "count=null,attributes=null";
    if (newState != nullptr) {
        privileges = newState->PrivilegeCount >= 1
                         ? fakeplat::format("count=%lu,attributes=0x%lx",
                                            static_cast<unsigned long>(newState->PrivilegeCount),
                                            static_cast<unsigned long>(newState->Privileges[0].Attributes))
                         : fakeplat::format("count=%lu,attributes=none",
                                            static_cast<unsigned long>(newState->PrivilegeCount));
    }
    fakeplat::record(fakeplat::format("AdjustTokenPrivileges(disableAll=%d,%s,bufferLength=%lu,previous=%s,returnLength=%s)",
                                      static_cast<int>(disableAllPrivileges), privileges.c_str(),
                                      static_cast<unsigned long>(bufferLength), previousState ? "set" : "null",
                                      returnLength ? "set" : "null"));
    // The handle must be the token tag with at least one opening outstanding. A token closed as
    // often as it was opened is refused with 6.
    if (token != fakeplat::tokenHandle() || g_state.openTokenHandles <= 0) {
        t_lastError = fakeplat::kErrorInvalidHandle;
        return FALSE;
    }
    // The scripted code is stored first, so a scripted failure such as 1003 is kept even for the
    // shutdown privilege and makes the call return FALSE. Attributes are never examined, so a
    // request with SE_PRIVILEGE_ENABLED clear still counts.
    t_lastError = g_state.adjustLastError;
    // Enabling anything but the shutdown privilege finds the account without it.
    const bool shutdownPrivilege = newState != nullptr && newState->PrivilegeCount == 1 &&
                                   newState->Privileges[0].Luid.LowPart == fakeplat::kShutdownLuid.LowPart &&
                                   newState->Privileges[0].Luid.HighPart == fakeplat::kShutdownLuid.HighPart;
    if (t_lastError == ERROR_SUCCESS && !shutdownPrivilege) t_lastError = ERROR_NOT_ALL_ASSIGNED;
    // Not holding the privilege is reported with a successful call; anything else is a failed call.
    return t_lastError == ERROR_SUCCESS || t_lastError == ERROR_NOT_ALL_ASSIGNED ? TRUE : FALSE;
}

BOOL CloseHandle(HANDLE handle) {
    fakeplat::record("CloseHandle()");
    // Closing the current-process pseudo handle, or a token more times than it was opened, fails
    // with 6.
    if (handle == fakeplat::tokenHandle() && g_state.openTokenHandles > 0) {
        --g_state.openTokenHandles;
        return TRUE;
    }
    t_lastError = fakeplat::kErrorInvalidHandle;
    return FALSE;
}

DWORD GetLastError() {
    // Reading the last error is journalled too, so a test can check whether the caller looked at
    // it.
    fakeplat::record("GetLastError()");
    return t_lastError;
}

BOOL ExitWindowsEx(UINT flags, DWORD reason) {
    fakeplat::record(fakeplat::format("ExitWindowsEx(flags=0x%lx,reason=%lu)", static_cast<unsigned long>(flags),
                                      static_cast<unsigned long>(reason)));
    // The hook runs after the journal line and before TRUE is returned; nothing else about the
    // power action is simulated.
    if (fakeplat::state().onPowerRequest) fakeplat::state().onPowerRequest();
    return TRUE;
}

BOOLEAN SetSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN wakeupEventsDisabled) {
    fakeplat::record(fakeplat::format("SetSuspendState(%u,%u,%u)", static_cast<unsigned>(hibernate),
                                      static_cast<unsigned>(force), static_cast<unsigned>(wakeupEventsDisabled)));
    if (fakeplat::state().onPowerRequest) fakeplat::state().onPowerRequest();
    return TRUE;
}
