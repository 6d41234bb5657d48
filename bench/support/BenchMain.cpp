// Benchmark entry: the program's apartment, then the benchmark; a ComError ends it with its status.
#include <objbase.h>
#include <psapi.h>
#include <algorithm>
#include <cstdio>
#include "kit/ComError.h"
#include "support/Bench.h"

namespace bench {

double Now()
{
    static LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER counter;
    QueryPerformanceCounter(&counter);
    return static_cast<double>(counter.QuadPart) / static_cast<double>(frequency.QuadPart);
}

void Report(const char* label, long calls, double seconds)
{
    std::printf("%-44s %9ld calls %10.1f ms %10.3f us/call\n", label, calls, seconds * 1000.0,
                calls > 0 ? seconds * 1e6 / calls : 0.0);
    std::fflush(stdout);
}

double Median(std::vector<double> samples)
{
    if (samples.empty())
        return 0;
    std::sort(samples.begin(), samples.end());
    size_t middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

namespace {

PROCESS_MEMORY_COUNTERS MemoryCounters()
{
    PROCESS_MEMORY_COUNTERS counters = {};
    counters.cb = sizeof counters;
    if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters))
        counters = PROCESS_MEMORY_COUNTERS();
    return counters;
}

} // namespace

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
    int result = 1;
    try {
        result = RunBenchmark(argc, argv);
    } catch (const ComError& error) {
        std::fprintf(stderr, "failed: 0x%08lx %ls\n", static_cast<unsigned long>(error.Error()),
                     error.Description().c_str());
    }
    CoUninitialize();
    return result;
}
