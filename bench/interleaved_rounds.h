// Timing of benchmarks that interleave a routine with its floor in rounds:
// the CPU time of the calling thread, and the median of the rounds.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <vector>

namespace hf::bench_support {

// CPU time of the calling thread, in milliseconds.
inline double thread_cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) * 1e-6;
}

// The median of the values (0 when there are none).
inline double median_of(std::vector<double> v) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  const std::size_t h = v.size() / 2;
  return v.size() % 2 == 1 ? v[h] : 0.5 * (v[h - 1] + v[h]);
}

}  // namespace hf::bench_support
