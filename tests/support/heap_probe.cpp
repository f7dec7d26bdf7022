/*
 * Wraps malloc and free through the linker so that, while watching, each malloc request is
 * recorded by size, and each block it returns is recorded by address with its size and a fresh id.
 * Each watched free of such a block keeps a copy of its bytes before passing it on. start clears
 * the records and arms the watch, stop disarms it but keeps the records for the queries. The
 * queries read the one shared Probe.
 */
#include "tests/support/heap_probe.h"

#include <map>

extern "C" void* __real_malloc(std::size_t size);
extern "C" void __real_free(void* block);

namespace heapprobe {
namespace {

// The id comes from the increasing nextId, so a block that reuses a freed address still gets a new
// id.
struct Block {
    std::size_t size;
    long id;
};

struct Probe {
    bool watching = false;
    // Compared with the ordinal of each watched request; -1 matches none.
    int failAt = -1;
    long nextId = 0;
    std::vector<std::size_t> requests;
    // Ordered by address, so live() and heldContents() list blocks in address order, not in the
    // order they were taken.
    std::map<const void*, Block> held;
    std::vector<Freed> freed;
};

Probe& probe() {
    static Probe instance;
    return instance;
}

}  // namespace

void start(int failAt) {
    Probe& p = probe();
    p.watching = false;  // the bookkeeping below allocates through operator new, which is not watched anyway
    p.requests.clear();
    p.held.clear();
    p.freed.clear();
    p.failAt = failAt;
    p.watching = true;
}

void stop() {
    probe().watching = false;
    // The records stay readable after stopping; only the next start clears them.
    probe().failAt = -1;
}

std::vector<std::size_t> requests() { return probe().requests; }

std::vector<long> live() {
    std::vector<long> ids;
    for (const auto& entry : probe().held) ids.push_back(entry.second.id);
    return ids;
}

std::size_t blockSize(const void* block) {
    const auto it = probe().held.find(block);
    return it == probe().held.end() ? 0 : it->second.size;
}

std::vector<std::string> heldContents() {
    std::vector<std::string> contents;
    for (const auto& [block, info] : probe().held) {
        contents.emplace_back(static_cast<const char*>(block), info.size);
    }
    return contents;
}

std::vector<Freed> freed() { return probe().freed; }

}  // namespace heapprobe

extern "C" void* __wrap_malloc(std::size_t size) {
    heapprobe::Probe& p = heapprobe::probe();
    if (!p.watching) return __real_malloc(size);
    // Every watched request counts, failed ones included, so failAt indexes the same sequence that
    // requests() returns.
    const int ordinal = static_cast<int>(p.requests.size());
    p.requests.push_back(size);
    if (ordinal == p.failAt) return nullptr;
    void* block = __real_malloc(size);
    // A null from the real malloc is counted as a request but never held.
    if (block != nullptr) p.held[block] = {size, p.nextId++};
    return block;
}

extern "C" void __wrap_free(void* block) {
    heapprobe::Probe& p = heapprobe::probe();
    if (p.watching) {
        const auto it = p.held.find(block);
        // Blocks taken before watching, and null, are not in held and pass through unrecorded.
        if (it != p.held.end()) {
            // The contents are copied here because the block may not be read once the real free
            // has run.
            p.freed.push_back({block, std::string(static_cast<const char*>(block), it->second.size)});
            p.held.erase(it);
        }
    }
    __real_free(block);
}
