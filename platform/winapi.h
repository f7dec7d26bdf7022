// The handful of operating-system calls the host services are written against,
// under the names and with the behaviour the host code expects of them.
// On this platform they are provided by platform/linux (the real thing) or by
// a test double linked in its place.
#pragma once

#include <cstddef>
#include <cstdint>

using BYTE = std::uint8_t;
using BOOLEAN = std::uint8_t;
using BOOL = std::int32_t;
using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using ULONG = std::uint32_t;
using PULONG = ULONG*;
using LONG = std::int32_t;
using HANDLE = void*;
using PHANDLE = HANDLE*;
using LPCSTR = const char*;

struct ModuleTag;
using HMODULE = ModuleTag*;
using FARPROC = void (*)();

// GLib defines these as macros too; either spelling means the same value.
#ifndef TRUE
constexpr BOOL TRUE = 1;
#endif
#ifndef FALSE
constexpr BOOL FALSE = 0;
#endif

// Status and error codes.
constexpr DWORD NO_ERROR = 0;
constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_FILE_NOT_FOUND = 2;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
constexpr DWORD ERROR_INSUFFICIENT_BUFFER = 122;
constexpr DWORD ERROR_NOT_ALL_ASSIGNED = 1300;
constexpr DWORD ERROR_CAN_NOT_COMPLETE = 1003;

// ExitWindowsEx flags.
constexpr UINT EWX_SHUTDOWN = 0x1;
constexpr UINT EWX_FORCE = 0x4;

// Token access rights and privilege attributes.
constexpr DWORD SE_PRIVILEGE_ENABLED = 0x2;
constexpr DWORD TOKEN_ADJUST_PRIVILEGES = 0x20;
constexpr DWORD TOKEN_QUERY = 0x8;

// One row of the interface table. Only the members below carry meaning here;
// the record keeps its fixed size of 860 bytes so that table sizes come out
// as header + rows * 860.
constexpr std::size_t MAX_INTERFACE_NAME_LEN = 256;
constexpr std::size_t MAXLEN_IFDESCR = 256;

struct MIB_IFROW {
    // The interface's name as the kernel knows it, NUL-terminated narrow text
    // (in the room the system's own record gives its wide name). GetIfEntry
    // finds the interface by it when dwIndex names none any more.
    char szName[2 * MAX_INTERFACE_NAME_LEN];
    DWORD dwIndex;
    DWORD dwInOctets;
    DWORD dwOutOctets;
    DWORD dwDescrLen;
    BYTE bDescr[MAXLEN_IFDESCR];
    BYTE reserved[76];
};
static_assert(sizeof(MIB_IFROW) == 860, "an interface row is 860 bytes");

struct MIB_IFTABLE {
    DWORD dwNumEntries;
    MIB_IFROW table[1];
};
static_assert(sizeof(MIB_IFTABLE) == 864, "a one-row table is 864 bytes");
static_assert(offsetof(MIB_IFTABLE, table) == 4, "rows follow the count directly");

struct LUID {
    DWORD LowPart;
    LONG HighPart;
};

struct LUID_AND_ATTRIBUTES {
    LUID Luid;
    DWORD Attributes;
};

struct TOKEN_PRIVILEGES {
    DWORD PrivilegeCount;
    LUID_AND_ATTRIBUTES Privileges[1];
};

// Entry points that callers look up by name with GetProcAddress.
using GetIfTableFn = DWORD (*)(MIB_IFTABLE* table, PULONG size, BOOL order);
using GetIfEntryFn = DWORD (*)(MIB_IFROW* row);
using GetAdaptersInfoFn = DWORD (*)(void* adapterInfo, PULONG size);
using SetSuspendStateFn = BOOLEAN (*)(BOOLEAN hibernate, BOOLEAN force, BOOLEAN wakeupEventsDisabled);

// Modules: "iphlpapi.dll" (GetAdaptersInfo, GetIfTable, GetIfEntry) and
// "PowrProf.dll" (SetSuspendState). Names match without regard to case.
HMODULE LoadLibraryA(LPCSTR name);
FARPROC GetProcAddress(HMODULE module, LPCSTR procName);
BOOL FreeLibrary(HMODULE module);

// Interface statistics (reached through GetProcAddress on "iphlpapi.dll").
DWORD GetIfTable(MIB_IFTABLE* table, PULONG size, BOOL order);
DWORD GetIfEntry(MIB_IFROW* row);
DWORD GetAdaptersInfo(void* adapterInfo, PULONG size);

// Access tokens and the last error of the calling thread.
HANDLE GetCurrentProcess();
BOOL OpenProcessToken(HANDLE process, DWORD desiredAccess, PHANDLE token);
BOOL LookupPrivilegeValueA(LPCSTR systemName, LPCSTR name, LUID* luid);
BOOL AdjustTokenPrivileges(HANDLE token, BOOL disableAllPrivileges, TOKEN_PRIVILEGES* newState,
                           DWORD bufferLength, TOKEN_PRIVILEGES* previousState, DWORD* returnLength);
BOOL CloseHandle(HANDLE handle);
DWORD GetLastError();

// Power actions.
BOOL ExitWindowsEx(UINT flags, DWORD reason);
BOOLEAN SetSuspendState(BOOLEAN hibernate, BOOLEAN force, BOOLEAN wakeupEventsDisabled);
