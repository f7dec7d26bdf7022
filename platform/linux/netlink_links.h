// The kernel's network interfaces, asked over rtnetlink: the whole list with a
// link dump, and one interface's byte counters (by its index, or by its name)
// through the process's LinkStatsChannel.
#pragma once

#include "platform/linux/link_messages.h"
#include "platform/linux/link_stats_channel.h"

#include <cstdint>
#include <vector>

namespace tidewell::platform {

// Every interface of this network namespace, in the order the kernel lists
// them. False when the kernel could not be asked.
bool ListLinks(std::vector<LinkRecord>* links);

// LinkStatsChannel::Read and ReadNamed on one channel, made on first use and
// kept for the life of the process.
CountersResult ReadLinkCounters(std::uint32_t ifIndex, LinkCounters* counters);
CountersResult ReadNamedLink(const char* name, LinkRecord* link);

}  // namespace tidewell::platform
