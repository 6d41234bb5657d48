// The stopwatch of the time-tracking window: the seconds counted in the runs before plus the run going on.
// The caller gives every moment (the window reads DateTime::Now), so the arithmetic runs without a window.
//
//     TrackingClock clock;
//     clock.Start(now, false);           // from 00:00:00
//     clock.Stop(later);                 // the run is added to the count
//     clock.Start(resumed, true);        // goes on from the count
//     clock.Text(now);                   // "01:02:03"
#pragma once
#include "core/EString.h"

class TrackingClock {
public:
    // A run starts at now (an OLE date). Without keep the count starts again from zero; a run still going on
    // is added to the count first, so nothing counted is lost.
    void Start(double now, bool keep);
    // The run going on ends at now and is added to the count; nothing happens while stopped.
    void Stop(double now);
    // Stopped at zero.
    void Reset();
    bool IsRunning() const { return m_running; }

    // The whole seconds counted up to now. A run that seems to end before it began (the clock was put back)
    // adds nothing.
    long long ElapsedSeconds(double now) const;
    // The elapsed time as "%H:%M:%S"; the hours go on past 24 rather than starting again at 00.
    EString Text(double now) const { return Format(ElapsedSeconds(now)); }
    static EString Format(long long seconds);

private:
    static long long RunSeconds(double from, double to);

    double m_runStart = 0.0;
    long long m_counted = 0;
    bool m_running = false;
};
