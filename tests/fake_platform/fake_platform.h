// Test double of the operating-system layer (platform/winapi.h): every call is
// answered from a script and written to a journal, in order, with its arguments.
#pragma once

#include "platform/winapi.h"

#include <deque>
#include <functional>
#include <string>
#include <vector>

namespace fakeplat {

struct Interface {
    DWORD index = 0;
    std::string descr;    // raw bytes copied into bDescr (at most 255 + NUL)
    DWORD inOctets = 0;
    DWORD outOctets = 0;
    bool present = true;  // false: GetIfEntry fails for it and leaves the row alone
};

// A scripted answer for one GetIfTable call. Returning a status replaces the
// default behaviour for that call.
using IfTableAnswer = std::function<DWORD(MIB_IFTABLE* table, PULONG size, BOOL order)>;

struct State {
    // Modules and their entry points.
    bool ipHelperLoadable = true;
    bool hasGetAdaptersInfo = true;
    bool hasGetIfTable = true;
    bool hasGetIfEntry = true;
    bool powrProfLoadable = true;
    bool hasSetSuspendState = true;

    // Interface table, in table order. By default GetIfTable answers as the
    // system does: 122 with the size needed when the buffer is too small,
    // otherwise 0 with every row filled in.
    std::vector<Interface> interfaces;
    // Consumed front first, one per GetIfTable call, before the default.
    std::deque<IfTableAnswer> ifTableAnswers;
    // When set, every GetIfEntry fails and leaves the row as it was.
    bool ifEntryFails = false;

    // Privilege.
    bool openTokenSucceeds = true;
    DWORD adjustLastError = ERROR_SUCCESS;  // what AdjustTokenPrivileges leaves
    // Token handles that OpenProcessToken gave out and CloseHandle has not
    // closed yet (the double hands out one token handle, counted per opening).
    int openTokenHandles = 0;

    // Called at the moment of each power request (ExitWindowsEx,
    // SetSuspendState), after it is journalled: lets a test look at the
    // world as it stands when the machine would go down.
    std::function<void()> onPowerRequest;

    // Every call, in order, e.g. "GetIfTable(size=864,order=0)".
    std::vector<std::string> journal;
};

State& state();
void reset();  // back to a default State: both modules complete, no interfaces

// The journal entries of the power requests alone (ExitWindowsEx, SetSuspendState).
std::vector<std::string> powerCalls();

// Builds the default answer for a table of the given interfaces.
DWORD fillTable(const std::vector<Interface>& rows, MIB_IFTABLE* table, PULONG size);

}  // namespace fakeplat

// Journal formats, one per platform operation:
//   LoadLibraryA(iphlpapi.dll)                  argument as given
//   GetProcAddress(iphlpapi.dll,GetIfTable)     module by its canonical name
//   FreeLibrary(PowrProf.dll)
//   GetIfTable(size=864,order=0)                size as passed in
//   GetIfEntry(index=7)
//   GetAdaptersInfo()
//   GetCurrentProcess()
//   OpenProcessToken(access=0x28)
//   LookupPrivilegeValueA(system=null,name=SeShutdownPrivilege)
//   AdjustTokenPrivileges(disableAll=0,count=1,attributes=0x2,bufferLength=0,previous=null,returnLength=null)
//   CloseHandle()
//   GetLastError()
//   ExitWindowsEx(flags=0x5,reason=0)
//   SetSuspendState(1,0,1)
