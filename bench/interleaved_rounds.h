// Timing of benchmarks that interleave a routine with its floor in rounds:
// the CPU time of the calling thread, the median of the rounds, and the
// machine's transparent huge pages setting that their figures depend on.
#pragma once

#include <time.h>

#include <algorithm>
#include <cstddef>
#include <fstream>
#include <string>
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

// 1 when transparent huge pages are set to "always", 0 for "madvise" or
// "never", -1 when the setting cannot be read.
inline double transparent_huge_pages_always() {
  std::ifstream in("/sys/kernel/mm/transparent_hugepage/enabled");
  std::string line;
  if (!std::getline(in, line)) return -1;
  return line.find("[always]") != std::string::npos ? 1 : 0;
}

}  // namespace hf::bench_support
