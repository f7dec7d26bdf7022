// One read of the loopback interface's two byte counters: the host's
// ReadInterfaceCounters over this platform's GetIfEntry, GetIfEntry alone, and
// the ways other traffic monitors read the same figures. Each reports the heap
// allocations one read costs.
#include "bench/alloc_counter.h"
#include "host/interface_counters.h"
#include "platform/linux/if_row_at.h"
#include "platform/winapi.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr const char* kInterface = "lo";

// Reports heap allocations per iteration for the loop it is built around.
class AllocationMeter {
public:
    explicit AllocationMeter(benchmark::State& state) : state_(state), start_(tidewell::bench::AllocationsSoFar()) {}
    ~AllocationMeter() {
        state_.counters["allocs/read"] = benchmark::Counter(
            static_cast<double>(tidewell::bench::AllocationsSoFar() - start_), benchmark::Counter::kAvgIterations);
    }

private:
    benchmark::State& state_;
    std::uint64_t start_;
};

void BM_HostReadInterfaceCounters(benchmark::State& state) {
    char** descriptions = nullptr;
    std::int32_t count = 0;
    std::int32_t row = -1;
    if (LoadIpHelper() == 1 && ListInterfaces(&descriptions, &count) > 0) {
        for (std::int32_t i = 0; i < count; ++i) {
            if (row < 0 && std::strcmp(descriptions[i], kInterface) == 0) row = i;
            std::free(descriptions[i]);
        }
        std::free(descriptions);
    }
    if (row < 0) {
        state.SkipWithError("no loopback row in the interface list");
        return;
    }
    AllocationMeter meter(state);
    for (auto _ : state) {
        std::uint32_t in = 0, out = 0;
        ReadInterfaceCounters(row, &in, &out);
        benchmark::DoNotOptimize(in);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(BM_HostReadInterfaceCounters);

void BM_GetIfEntry(benchmark::State& state) {
    ULONG size = 0;
    GetIfTable(nullptr, &size, FALSE);
    std::vector<DWORD> storage(size / sizeof(DWORD) + 1);
    auto* table = reinterpret_cast<MIB_IFTABLE*>(storage.data());
    MIB_IFROW* row = nullptr;
    if (GetIfTable(table, &size, FALSE) == NO_ERROR) {
        for (DWORD i = 0; i < table->dwNumEntries; ++i) {
            MIB_IFROW* candidate = tidewell::platform::IfRowAt(table, i);
            if (std::strcmp(reinterpret_cast<const char*>(candidate->bDescr), kInterface) == 0) row = candidate;
        }
    }
    if (row == nullptr) {
        state.SkipWithError("no loopback row in the interface table");
        return;
    }
    AllocationMeter meter(state);
    for (auto _ : state) {
        if (GetIfEntry(row) != NO_ERROR) state.SkipWithError("GetIfEntry failed");
        benchmark::DoNotOptimize(row->dwInOctets);
    }
}
BENCHMARK(BM_GetIfEntry);

// /proc/net/dev, the line of one interface: "  lo: rxbytes rxpackets ... (8
// receive fields) txbytes ...".
bool ParseNetDevLine(const char* line, unsigned long long* rx, unsigned long long* tx) {
    const char* colon = std::strchr(line, ':');
    if (colon == nullptr) return false;
    char* at = nullptr;
    *rx = std::strtoull(colon + 1, &at, 10);
    for (int field = 1; field < 9; ++field) *tx = std::strtoull(at, &at, 10);
    return true;
}

bool IsInterfaceLine(const char* line) {
    while (*line == ' ') ++line;
    const std::size_t n = std::strlen(kInterface);
    return std::strncmp(line, kInterface, n) == 0 && line[n] == ':';
}

// As ifstat and vnstat do it: stdio, a line at a time.
void BM_ProcNetDevStdio(benchmark::State& state) {
    AllocationMeter meter(state);
    for (auto _ : state) {
        unsigned long long rx = 0, tx = 0;
        FILE* file = std::fopen("/proc/net/dev", "r");
        if (file == nullptr) {
            state.SkipWithError("cannot open /proc/net/dev");
            break;
        }
        char line[512];
        while (std::fgets(line, sizeof line, file) != nullptr) {
            if (IsInterfaceLine(line)) {
                ParseNetDevLine(line, &rx, &tx);
                break;
            }
        }
        std::fclose(file);
        benchmark::DoNotOptimize(rx);
        benchmark::DoNotOptimize(tx);
    }
}
BENCHMARK(BM_ProcNetDevStdio);

// The same file read whole with one read() into a stack buffer: the leanest
// way to use /proc/net/dev.
void BM_ProcNetDevRead(benchmark::State& state) {
    AllocationMeter meter(state);
    for (auto _ : state) {
        unsigned long long rx = 0, tx = 0;
        int fd = open("/proc/net/dev", O_RDONLY | O_CLOEXEC);
        char text[16384];
        ssize_t length = fd < 0 ? -1 : read(fd, text, sizeof text - 1);
        if (fd >= 0) close(fd);
        if (length <= 0) {
            state.SkipWithError("cannot read /proc/net/dev");
            break;
        }
        text[length] = '\0';
        for (char* line = text; line != nullptr && *line != '\0';) {
            char* next = std::strchr(line, '\n');
            if (IsInterfaceLine(line)) {
                ParseNetDevLine(line, &rx, &tx);
                break;
            }
            line = next ? next + 1 : nullptr;
        }
        benchmark::DoNotOptimize(rx);
        benchmark::DoNotOptimize(tx);
    }
}
BENCHMARK(BM_ProcNetDevRead);

unsigned long long ReadNumberFile(const char* path) {
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0) return 0;
    char text[32];
    ssize_t length = read(fd, text, sizeof text - 1);
    close(fd);
    text[length > 0 ? length : 0] = '\0';
    return std::strtoull(text, nullptr, 10);
}

// As nload does it: the two statistics files of sysfs, opened afresh each time.
void BM_SysfsOpenEachTime(benchmark::State& state) {
    AllocationMeter meter(state);
    for (auto _ : state) {
        unsigned long long rx = ReadNumberFile("/sys/class/net/lo/statistics/rx_bytes");
        unsigned long long tx = ReadNumberFile("/sys/class/net/lo/statistics/tx_bytes");
        benchmark::DoNotOptimize(rx);
        benchmark::DoNotOptimize(tx);
    }
}
BENCHMARK(BM_SysfsOpenEachTime);

unsigned long long PreadNumber(int fd) {
    char text[32];
    ssize_t length = pread(fd, text, sizeof text - 1, 0);
    text[length > 0 ? length : 0] = '\0';
    return std::strtoull(text, nullptr, 10);
}

// The leanest sysfs form: both files kept open and read again from offset 0.
void BM_SysfsKeptOpen(benchmark::State& state) {
    int rxFd = open("/sys/class/net/lo/statistics/rx_bytes", O_RDONLY | O_CLOEXEC);
    int txFd = open("/sys/class/net/lo/statistics/tx_bytes", O_RDONLY | O_CLOEXEC);
    if (rxFd < 0 || txFd < 0) {
        state.SkipWithError("cannot open the sysfs statistics of lo");
    } else {
        AllocationMeter meter(state);
        for (auto _ : state) {
            unsigned long long rx = PreadNumber(rxFd);
            unsigned long long tx = PreadNumber(txFd);
            benchmark::DoNotOptimize(rx);
            benchmark::DoNotOptimize(tx);
        }
    }
    if (rxFd >= 0) close(rxFd);
    if (txFd >= 0) close(txFd);
}
BENCHMARK(BM_SysfsKeptOpen);

}  // namespace

int main(int argc, char** argv) {
    // Only counters are read here, but the platform library also holds the
    // power requests: make sure nothing could ever reach a real system bus.
    setenv("DBUS_SYSTEM_BUS_ADDRESS", "unix:path=/nonexistent/tidewell-bench-has-no-system-bus", 1);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
