// The computer's network interfaces and, for one of them at a time, its
// received and sent octet counters.
#pragma once

#include <cstdint>

// 1 when "iphlpapi.dll" loaded and GetAdaptersInfo, GetIfTable and GetIfEntry
// were all found, otherwise 0. Called once, before the two below.
int LoadIpHelper();

// Reads the interface table. On success *count is the number of interfaces and
// *descriptions a malloc'd array of that many malloc'd NUL-terminated narrow
// strings, in table order, which the caller frees (each string, then the array).
// *count is 0 on every failure, and then *descriptions is not written. The
// result is the count, 0 for an empty table or a failed allocation, or the
// platform's status when the table cannot be read.
std::int32_t ListInterfaces(char*** descriptions, std::int32_t* count);

// Refreshes row rowIndex of the last listing and returns its two counters.
// A refresh that fails leaves the row's previous values.
void ReadInterfaceCounters(std::int32_t rowIndex, std::uint32_t* inOctets, std::uint32_t* outOctets);
