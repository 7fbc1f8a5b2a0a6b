// CPU time for the benchmarks' figures, in seconds.
#pragma once

#include <ctime>

// Time spent on a CPU clock: CLOCK_PROCESS_CPUTIME_ID for the whole process (user and system,
// every thread), or one thread's clock from pthread_getcpuclockid.
inline double cpu_seconds(clockid_t clock = CLOCK_PROCESS_CPUTIME_ID) {
    timespec spent{};
    clock_gettime(clock, &spent);
    return static_cast<double>(spent.tv_sec) + static_cast<double>(spent.tv_nsec) / 1e9;
}
