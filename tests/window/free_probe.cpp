/*
 * Records which heap blocks are freed between start and stop, using wrappers that stand in for
 * malloc and free. A single Probe holds the watching flag, the watched texts, a map of live blocks
 * to their sizes, and the report. Each wrapper turns watching off around its own map and vector
 * work, so that work never records itself. stop counts the blocks still held that contain a
 * watched text.
 */
#include "tests/window/free_probe.h"

#include <cstdint>
#include <cstring>
#include <map>

extern "C" void* __real_malloc(std::size_t size);
extern "C" void __real_free(void* block);

namespace freeprobe {
namespace {

struct Probe {
    bool watching = false;
    std::vector<std::string> texts;
    std::map<void*, std::size_t> held;   // taken while watching, not yet freed
    std::vector<void*> freedTextBlocks;  // in the order they were freed
    Report report;
};

// A function-local static is built on first use, so the wrappers can reach it whatever the order
// of static initialisation.
Probe& probe()
{
    static Probe instance;
    return instance;
}

// Which watched text the block holds exactly, or -1.
int TextIn(void* block, std::size_t size)
{
    const Probe& p = probe();
    for (std::size_t i = 0; i < p.texts.size(); ++i) {
        // The size must equal the length plus one, and memcmp includes the terminating null. So
        // "abc" matches only a 4-byte block holding a, b, c, 0. If two watched texts are the same,
        // the first index wins.
        if (size == p.texts[i].size() + 1 && std::memcmp(block, p.texts[i].c_str(), size) == 0) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

}  // namespace

void start(const std::vector<std::string>& texts)
{
    Probe& p = probe();
    // Watching is off first, so the allocations and frees done while clearing and assigning are
    // not recorded.
    p.watching = false;
    p.texts = texts;
    p.held.clear();
    p.freedTextBlocks.clear();
    p.report = Report{};
    p.report.textFrees.assign(texts.size(), 0);
    p.watching = true;
}

Report stop()
{
    Probe& p = probe();
    p.watching = false;
    Report report = p.report;
    for (const auto& [block, size] : p.held) {
        if (TextIn(block, size) >= 0) {
            ++report.textsStillHeld;
        }
    }
    return report;
}

}  // namespace freeprobe

extern "C" void* __wrap_malloc(std::size_t size)
{
    void* block = __real_malloc(size);
    freeprobe::Probe& p = freeprobe::probe();
    if (p.watching && block != nullptr) {
        p.watching = false;  // the bookkeeping allocates too
        // The map insertion allocates a node. If an address is reused, its old size is replaced.
        p.held[block] = size;
        p.watching = true;
    }
    return block;
}

extern "C" void __wrap_free(void* block)
{
    freeprobe::Probe& p = freeprobe::probe();
    if (!p.watching || block == nullptr) {
        __real_free(block);
        return;
    }
    p.watching = false;
    const auto it = p.held.find(block);
    if (it != p.held.end()) {
        const int text = freeprobe::TextIn(block, it->second);
        if (text >= 0) {
            ++p.report.textFrees[static_cast<std::size_t>(text)];
            p.freedTextBlocks.push_back(block);
        } else if (!p.freedTextBlocks.empty() && it->second == p.freedTextBlocks.size() * sizeof(void*) &&
                   std::memcmp(block, p.freedTextBlocks.data(), it->second) == 0) {
            // For example, after text blocks at A and then B are freed, a 16-byte block holding A
            // then B counts when pointers are 8 bytes. The bytes must match in the same order.
            ++p.report.arrayFrees;
        }
        p.held.erase(it);
    }
    p.watching = true;
    // The real free comes last, because TextIn and memcmp above still read the block.
    __real_free(block);
}
