/*
 * Holds the process's one timing sink, which each TimingProbe reads once when it is constructed.
 */
#include "kit/TimingProbe.h"

namespace kit {
namespace {
ITimingSink* g_sink = nullptr;
}

void SetTimingSink(ITimingSink* sink)
{
    g_sink = sink;
}

ITimingSink* GetTimingSink()
{
    return g_sink;
}

} // namespace kit
