// The address of row `i` of an interface table. The table declares a single
// row, but the rows a caller's buffer holds run on past it; indexing the
// declared array beyond its first row would be undefined, so the row is
// reached by its byte offset instead.
#pragma once

#include "platform/winapi.h"

#include <cstddef>

namespace tidewell::platform {

inline MIB_IFROW* IfRowAt(MIB_IFTABLE* table, std::size_t i) {
    return reinterpret_cast<MIB_IFROW*>(reinterpret_cast<BYTE*>(table) + offsetof(MIB_IFTABLE, table) +
                                        i * sizeof(MIB_IFROW));
}

}  // namespace tidewell::platform
