// The views of the part's node arrays and their reset on the workers.
#include "part/node_arrays/part_node_arrays.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <vector>

namespace hf::part {
namespace {

// Runs the reset of the part's node arrays and the page taking on one and on several workers, and
// looks at each word afterwards. Both tests write a pattern that depends on the word number, do
// the work, then compare word by word, so a stretch skipped or written twice over shows at its own
// index. The thread count must not change the result, which is why each test repeats its whole
// set-up for every count.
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
      // The pattern is exact in a float: word 140,000, the first one past the part, holds 69993.0,
      // so it differs from the plain code.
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

TEST(PartNodeArrays, PagesTakenOnTheWorkersAreResidentAndKeepTheirWords) {
  const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  constexpr std::size_t words = 1'000'003;  // 16 stretches, the last one short
  for (const int32_t threads : {1, 4}) {
    SCOPED_TRACE(threads);
    // mmap and mincore work on whole pages. With pages of 4096 bytes the 4,000,012 bytes round up
    // to 977 pages.
    const std::size_t bytes = (words * sizeof(int32_t) + page - 1) / page * page;
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(block, MAP_FAILED);
    const std::span<int32_t> a(static_cast<int32_t*>(block), words);
    // Some words set, the rest fresh pages never touched.
    for (std::size_t n = 0; n < words; n += 100'000) a[n] = static_cast<int32_t>(n) - 3;
    std::vector<unsigned char> in(bytes / page);
    take_pages_on_workers(a, threads);
    // Residency is asked before the words are compared, because that reading would itself bring
    // the pages in.
    ASSERT_EQ(mincore(block, bytes, in.data()), 0);
    EXPECT_TRUE(std::all_of(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; }));
    // An untouched anonymous page reads as zero, so only every 100,000th word differs: word 0
    // holds -3, word 100,000 holds 99,997.
    for (std::size_t n = 0; n < words; ++n) ASSERT_EQ(a[n], n % 100'000 == 0 ? static_cast<int32_t>(n) - 3 : 0) << n;
    munmap(block, bytes);
  }
}

}  // namespace
}  // namespace hf::part
