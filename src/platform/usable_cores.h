// Usable cores: how many processors this process may run on, by its CPU
// affinity mask and by the CPU quota of its control group, so that the
// default worker count neither oversubscribes a pinned run nor a container.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace hf::platform {

// The cores the process may use: the smaller of the CPUs in its affinity
// mask and its control group's quota rounded up (at least 1, at most 1024).
[[nodiscard]] int32_t count_usable_cores();
// count_usable_cores() as it was at the first call of the process.
[[nodiscard]] int32_t usable_core_count();

// The cores a cgroup v2 "cpu.max" line grants ("QUOTA PERIOD", microseconds),
// rounded up; nothing for "max" or a line that does not read.
[[nodiscard]] std::optional<int32_t> cores_of_cpu_max(std::string_view line);
// The same for the cgroup v1 pair cpu.cfs_quota_us and cpu.cfs_period_us
// (a quota of -1 means none).
[[nodiscard]] std::optional<int32_t> cores_of_cfs_quota(std::string_view quota, std::string_view period);

}  // namespace hf::platform
