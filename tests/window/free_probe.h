// Watches which heap blocks are given back while the main window is built,
// through the linker's --wrap of malloc and free (this binary's own code only:
// the host services and the application, not the shared libraries).
#pragma once

#include <string>
#include <vector>

namespace freeprobe {

struct Report {
    // For each watched text, how many blocks holding exactly it were freed.
    std::vector<int> textFrees;
    // How many freed blocks held exactly the addresses of those text blocks,
    // in order (the array that pointed at them).
    int arrayFrees = 0;
    // Blocks taken while watching that still hold one of the texts.
    int textsStillHeld = 0;
};

void start(const std::vector<std::string>& texts);
Report stop();

}  // namespace freeprobe
