// The shutdown privilege and the three power actions.
#pragma once

#include <cstdint>

// Position of the chosen entry in the main window's action drop-down.
// Any other value performs nothing.
enum PowerAction : std::int32_t {
    Shutdown = 0,
    ForcedShutdown = 1,
    Hibernate = 2,
};

// 1 when the shutdown privilege is now enabled for this process, 0 otherwise.
int EnableShutdownPrivilege();

// Makes the request that belongs to the code and returns; reports nothing.
void PerformPowerAction(PowerAction action);
