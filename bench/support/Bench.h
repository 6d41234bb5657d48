// Shared by the benchmarks: a run entry each benchmark defines, a clock and one line of figures per measurement.
#pragma once
#include <windows.h>
#include <vector>

// Defined by each benchmark; runs inside the program's apartment (single-threaded COM). Answers the exit code.
int RunBenchmark(int argc, char** argv);

namespace bench {

// Seconds since an arbitrary start, from the performance counter.
double Now();

// Prints "label  calls  total ms  us per call".
void Report(const char* label, long calls, double seconds);

// Runs body(i) for i in [0, calls) and reports the time per call.
template <class Body>
void Measure(const char* label, long calls, Body body)
{
    double start = Now();
    for (long i = 0; i < calls; ++i)
        body(i);
    Report(label, calls, Now() - start);
}

// The middle value of the samples (the mean of the two middle ones for an even count); 0 for none. Medians keep a
// benchmark's figures steady on a machine that is busy with other work.
double Median(std::vector<double> samples);

// When the process's first instruction ran (a static initializer of the benchmark's entry), on Now()'s clock.
double EntryTime();
// Seconds from the process's creation, as the system recorded it, to its first instruction: the loader's and the
// system libraries' share of a start. Negative when the system cannot tell.
double CreationToEntry();
// Seconds from the launch the running script recorded (QV_LAUNCH_TIME, seconds since 1970 as `date +%s.%N` gives
// them) to the process's creation: the share of the command that starts the process. Negative when unknown.
double LaunchToCreation();

// The process's working set now, in bytes (0 when the system cannot tell).
double WorkingSet();
// The largest working set the process has had so far, in bytes (0 when the system cannot tell).
double PeakWorkingSet();

} // namespace bench
