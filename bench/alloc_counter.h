// Counts every heap allocation the process makes (malloc, calloc, realloc
// and, through them, operator new), so that a benchmark can report how many
// one operation costs.
#pragma once

#include <cstdint>

namespace tidewell::bench {

std::uint64_t AllocationsSoFar();

}  // namespace tidewell::bench
