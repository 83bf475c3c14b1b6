// The default worker count: the affinity mask and the control group's quota.
#include "platform/usable_cores.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <optional>
#include <string_view>

namespace hf::platform {
namespace {

TEST(UsableCores, QuotaLinesGiveCoresRoundedUp) {
  struct row {
    std::string_view line;
    std::optional<int32_t> cores;
  };
  const row rows[] = {
      {"max 100000", std::nullopt},     {"200000 100000", 2}, {"250000 100000\n", 3},
      {"50000 100000", 1},              {"100000", std::nullopt}, {"x 100000", std::nullopt},
      {"-1 100000", std::nullopt},      {"100000 0", std::nullopt},
      {"999999999999 1", 1024},
  };
  for (const row& r : rows) EXPECT_EQ(cores_of_cpu_max(r.line), r.cores) << r.line;
  EXPECT_EQ(cores_of_cfs_quota("-1\n", "100000\n"), std::nullopt);
  EXPECT_EQ(cores_of_cfs_quota("150000\n", "100000\n"), 2);
  EXPECT_EQ(cores_of_cfs_quota("", "100000"), std::nullopt);
}

// A run pinned to fewer cores than the machine has uses those cores only.
TEST(UsableCores, FollowsTheAffinityMask) {
  cpu_set_t old_set;
  CPU_ZERO(&old_set);
  ASSERT_EQ(sched_getaffinity(0, sizeof old_set, &old_set), 0);
  const int32_t all = count_usable_cores();
  EXPECT_GE(all, 1);
  EXPECT_LE(all, CPU_COUNT(&old_set));
  int first = 0;
  while (!CPU_ISSET(first, &old_set)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof one, &one), 0);
  EXPECT_EQ(count_usable_cores(), 1);
  ASSERT_EQ(sched_setaffinity(0, sizeof old_set, &old_set), 0);
}

}  // namespace
}  // namespace hf::platform
