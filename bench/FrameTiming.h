#pragma once
// What both benchmark programs time frames with: the calling thread's CPU
// time, so that other threads and other processes on a shared machine do
// not count, and the median of a set of per-frame times.
#include <time.h>

#include <algorithm>
#include <vector>

namespace bench {

// CPU time this thread has used, seconds.
inline double threadSeconds() {
    timespec t;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) * 1e-9;
}

// The median of v (the mean of the middle two for an even count); 0 if empty.
inline double median(std::vector<double> v) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

}  // namespace bench
