// Watches the heap blocks that this test binary's own code (the host services
// and the application included) takes with malloc and gives back with free,
// and can make one malloc fail. Built on the linker's --wrap of malloc and free, so it sees
// neither operator new nor the heap use of shared libraries.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace heapprobe {

// Starts watching from a clean slate. When failAt >= 0, the malloc of that
// ordinal (0 = the first one while watching) returns null.
void start(int failAt = -1);
void stop();

// Sizes of every malloc made while watching, in order, failed ones included.
std::vector<std::size_t> requests();

// Identities of the blocks taken while watching and not yet freed.
std::vector<long> live();

// Size of a block taken while watching and still held, or 0 for any other pointer.
std::size_t blockSize(const void* block);

// The contents of the blocks taken while watching and still held.
std::vector<std::string> heldContents();

// Blocks taken while watching and then freed, in the order they were freed,
// with what they held at that moment.
struct Freed {
    const void* address;
    std::string contents;
};
std::vector<Freed> freed();

// Stops watching when the scope ends (also when an assertion leaves it early).
struct Scope {
    explicit Scope(int failAt = -1) { start(failAt); }
    ~Scope() { stop(); }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;
};

}  // namespace heapprobe
