// The views of the part's node arrays and their reset on the workers.
#include "part/node_arrays/part_node_arrays.h"

#include <gtest/gtest.h>

#include <bit>

namespace hf::part {
namespace {

TEST(PartNodeArrays, ResetOnTheWorkersClearsTheStatusAndKeepsTheCoordinates) {
  // 140,000 nodes: three slabs of planes at the least; the slots hold a few
  // words more than the part, which the reset leaves alone.
  constexpr int32_t ni = 50, nj = 40, nk = 70;
  constexpr int64_t count = int64_t{ni} * nj * nk;
  for (const int32_t threads : {1, 3, 7}) {
    SCOPED_TRACE(threads);
    run::work_space ws;
    ASSERT_TRUE(ws.allocate(2'000'000, 4'000'000));
    for (const run::ws_slot s : {run::ws_slot::part_x, run::ws_slot::part_y, run::ws_slot::part_z,
                                 run::ws_slot::part_status, run::ws_slot::part_boundary}) {
      ASSERT_TRUE(ws.resize_ws_array(s, count + 5));
      std::span<int32_t> a = ws.array(s);
      for (std::size_t n = 0; n < a.size(); ++n) a[n] = std::bit_cast<int32_t>(0.5f * static_cast<float>(n) - 7.0f);
    }
    part_node_arrays nodes = node_arrays_of(ws, ni, nj, nk);
    reset_status_on_workers(nodes, threads);
    const std::span<const int32_t> status = std::as_const(ws).array(run::ws_slot::part_status);
    for (int64_t n = 0; n < count; ++n) ASSERT_EQ(status[static_cast<std::size_t>(n)], node_status::plain) << n;
    for (int64_t n = count; n < count + 5; ++n) EXPECT_NE(status[static_cast<std::size_t>(n)], node_status::plain);
    for (const run::ws_slot s : {run::ws_slot::part_x, run::ws_slot::part_y, run::ws_slot::part_z, run::ws_slot::part_boundary}) {
      const std::span<const int32_t> a = std::as_const(ws).array(s);
      for (std::size_t n = 0; n < a.size(); ++n) {
        ASSERT_EQ(a[n], std::bit_cast<int32_t>(0.5f * static_cast<float>(n) - 7.0f)) << "slot " << slot_number(s) << " word " << n;
      }
    }
  }
}

}  // namespace
}  // namespace hf::part
