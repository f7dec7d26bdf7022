// The two libraries the host services load by name. Both are built in: loading
// one hands out a handle to a fixed table of entry points, and releasing it
// changes nothing.
#include "platform/linux/last_error.h"
#include "platform/winapi.h"

#include <cstring>
#include <iterator>
#include <strings.h>

namespace {

struct Export {
    const char* name;
    FARPROC entry;
};

struct Module {
    const char* name;
    const Export* exports;
    std::size_t exportCount;
};

template <typename Fn>
FARPROC Entry(Fn fn) {
    return reinterpret_cast<FARPROC>(fn);
}

const Export ipHelperExports[] = {
    {"GetAdaptersInfo", Entry(&GetAdaptersInfo)},
    {"GetIfTable", Entry(&GetIfTable)},
    {"GetIfEntry", Entry(&GetIfEntry)},
};

const Export powerExports[] = {
    {"SetSuspendState", Entry(&SetSuspendState)},
};

const Module modules[] = {
    {"iphlpapi.dll", ipHelperExports, std::size(ipHelperExports)},
    {"PowrProf.dll", powerExports, std::size(powerExports)},
};

const Module* FindModule(HMODULE handle) {
    for (const Module& module : modules) {
        if (reinterpret_cast<HMODULE>(const_cast<Module*>(&module)) == handle) return &module;
    }
    return nullptr;
}

}  // namespace

using tidewell::platform::SetLastErrorCode;

// Module names match without regard to case; entry-point names match exactly.
HMODULE LoadLibraryA(LPCSTR name) {
    if (name != nullptr) {
        for (const Module& module : modules) {
            if (strcasecmp(module.name, name) == 0) {
                return reinterpret_cast<HMODULE>(const_cast<Module*>(&module));
            }
        }
    }
    SetLastErrorCode(tidewell::platform::kErrorModNotFound);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE handle, LPCSTR procName) {
    const Module* module = FindModule(handle);
    if (module == nullptr) {
        SetLastErrorCode(tidewell::platform::kErrorInvalidHandle);
        return nullptr;
    }
    if (procName != nullptr) {
        for (std::size_t i = 0; i < module->exportCount; ++i) {
            if (std::strcmp(module->exports[i].name, procName) == 0) return module->exports[i].entry;
        }
    }
    SetLastErrorCode(tidewell::platform::kErrorProcNotFound);
    return nullptr;
}

BOOL FreeLibrary(HMODULE handle) {
    if (FindModule(handle) == nullptr) return tidewell::platform::FailWith(tidewell::platform::kErrorInvalidHandle);
    return TRUE;
}
