// Usable cores: the affinity mask from sched_getaffinity and the quota of
// the process's control group (v2 cpu.max along its path, else v1 CFS).
#include "platform/usable_cores.h"

#include <sched.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>

namespace hf::platform {
namespace {

constexpr int32_t max_cores = 1024;

std::optional<int64_t> read_integer(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == '\n' || text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc{} || end != text.data() + text.size()) return std::nullopt;
  return v;
}

std::optional<int32_t> cores_of(int64_t quota, int64_t period) {
  if (quota <= 0 || period <= 0) return std::nullopt;
  const int64_t cores = quota / period + (quota % period != 0 ? 1 : 0);
  return static_cast<int32_t>(std::clamp<int64_t>(cores, 1, max_cores));
}

// The first line of a small system file, empty when it cannot be read.
std::string first_line(const std::string& path) {
  std::ifstream in(path);
  std::string line;
  if (in) std::getline(in, line);
  return line;
}

int32_t affinity_cores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) {
    const int n = CPU_COUNT(&set);
    if (n > 0) return n;
  }
  const unsigned n = std::thread::hardware_concurrency();
  return n == 0 ? 1 : static_cast<int32_t>(std::min<unsigned>(n, max_cores));
}

// The tightest quota on the process's cgroup v2 path, from its own group up
// to the root; or the v1 CFS quota of its cpu controller.
std::optional<int32_t> cgroup_cores() {
  std::ifstream in("/proc/self/cgroup");
  std::string line;
  std::optional<int32_t> best;
  const auto take = [&best](std::optional<int32_t> c) {
    if (c && (!best || *c < *best)) best = c;
  };
  while (std::getline(in, line)) {
    const auto first = line.find(':');
    const auto second = first == std::string::npos ? first : line.find(':', first + 1);
    if (second == std::string::npos) continue;
    const std::string controllers = line.substr(first + 1, second - first - 1);
    std::string path = line.substr(second + 1);
    if (path.find("..") != std::string::npos) continue;
    if (controllers.empty()) {
      for (;;) {
        take(cores_of_cpu_max(first_line("/sys/fs/cgroup" + path + "/cpu.max")));
        if (path.empty() || path == "/") break;
        path.erase(path.rfind('/'));
      }
    } else if (controllers.find("cpu") != std::string::npos) {
      for (const char* root : {"/sys/fs/cgroup/cpu,cpuacct", "/sys/fs/cgroup/cpu"}) {
        const std::string dir = root + path;
        const auto c = cores_of_cfs_quota(first_line(dir + "/cpu.cfs_quota_us"), first_line(dir + "/cpu.cfs_period_us"));
        if (c) {
          take(c);
          break;
        }
      }
    }
  }
  return best;
}

}  // namespace

std::optional<int32_t> cores_of_cpu_max(std::string_view line) {
  const auto blank = line.find(' ');
  if (blank == std::string_view::npos) return std::nullopt;
  const auto quota = read_integer(line.substr(0, blank));
  const auto period = read_integer(line.substr(blank + 1));
  if (!quota || !period) return std::nullopt;
  return cores_of(*quota, *period);
}

std::optional<int32_t> cores_of_cfs_quota(std::string_view quota, std::string_view period) {
  const auto q = read_integer(quota);
  const auto p = read_integer(period);
  if (!q || !p) return std::nullopt;
  return cores_of(*q, *p);
}

int32_t count_usable_cores() {
  int32_t n = affinity_cores();
  if (const auto quota = cgroup_cores()) n = std::min(n, *quota);
  return std::clamp(n, 1, max_cores);
}

int32_t usable_core_count() {
  // Counted once a process: the loops ask at every pass, and the quota
  // costs a few file reads.
  static const int32_t cores = count_usable_cores();
  return cores;
}

}  // namespace hf::platform
