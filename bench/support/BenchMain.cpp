// Benchmark entry: the program's apartment, then the benchmark; a ComError ends it with its status.
#include <objbase.h>
#include <psapi.h>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include "kit/ComError.h"
#include "support/Bench.h"

namespace bench {

double Now()
{
    // Queried only on the first call, through a function-local static; the counter frequency is
    // fixed while the system runs.
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    // Ticks divided by ticks per second; for example, 30,000,000 ticks at 10 MHz gives 3.0 s.
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Report(const char* label, long calls, double seconds)
{
    // For example, 0.05 s over 50,000 calls prints 50.0 ms and 1.000 us/call; zero calls prints 0
    // instead of dividing by zero.
    std::printf("%-44s %9ld calls %10.1f ms %10.3f us/call\n", label, calls, seconds * 1000.0,
                calls > 0 ? seconds * 1e6 / calls : 0.0);
    // Flushing makes each line appear as soon as its measurement ends, even when output is piped.
    std::fflush(stdout);
}

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    size_t middle = samples.size() / 2;
    // For {1, 2, 3, 4}, middle is 2 and the result is (2 + 3) / 2 = 2.5.
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

namespace {

// Seconds since 1970 of a system time.
double UnixSeconds(const FILETIME& time)
{
    ULARGE_INTEGER value;
    value.LowPart = time.dwLowDateTime;
    value.HighPart = time.dwHighDateTime;
    constexpr unsigned long long kFrom1601To1970 = 116444736000000000ULL;
    // FILETIME counts 100 ns ticks from 1601, so the code removes the offset and divides by 1e7.
    // The signed cast makes earlier times negative instead of huge.
    return static_cast<double>(static_cast<long long>(value.QuadPart - kFrom1601To1970)) / 1e7;
}

double SystemNow()
{
    FILETIME now;
    GetSystemTimeAsFileTime(&now);
    return UnixSeconds(now);
}

// Taken before anything else of the benchmark runs: the earliest initializer of the process's own code.
struct Entry {
    double counter = Now();
    double system = SystemNow();
};
// Priority 101 is the earliest a program may request, so both clocks are read before other
// prioritized initializers run.
__attribute__((init_priority(101))) const Entry g_entry;

double CreationSeconds()
{
    FILETIME creation, exit, kernel, user;
    if (!GetProcessTimes(GetCurrentProcess(), &creation, &exit, &kernel, &user))
        return -1;
    return UnixSeconds(creation);
}

PROCESS_MEMORY_COUNTERS MemoryCounters()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    // On failure the counters are zeroed, so both working-set queries report 0.
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        counters = PROCESS_MEMORY_COUNTERS();
    return counters;
}

} // namespace

double EntryTime()
{
    return g_entry.counter;
}

double CreationToEntry()
{
    double creation = CreationSeconds();
    // Compares against the system-clock reading taken at entry, because the performance counter
    // has no relation to the creation time.
    return creation > 0 ? g_entry.system - creation : -1;
}

double LaunchToCreation()
{
    const char* launch = std::getenv("QV_LAUNCH_TIME");
    double creation = CreationSeconds();
    if (!launch || !*launch || creation <= 0)
        return -1;
    return creation - std::atof(launch);
}

double WorkingSet()
{
    return static_cast<double>(MemoryCounters().WorkingSetSize);
}

double PeakWorkingSet()
{
    return static_cast<double>(MemoryCounters().PeakWorkingSetSize);
}

} // namespace bench

int main(int argc, char** argv)
{
    CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
    // Stays 1 when a ComError escapes the benchmark.
    int result = 1;
    try {
        result = RunBenchmark(argc, argv);
    } catch (const ComError& error) {
        std::fprintf(stderr, "failed: 0x%08lx %ls\n", static_cast<unsigned long>(error.Error()),
                     error.Description().c_str());
    }
    // Runs after RunBenchmark returns, by which point the benchmark's COM objects have been
    // released by their destructors.
    CoUninitialize();
    return result;
}
