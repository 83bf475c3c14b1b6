// The grow-and-retry of the block part pictures' work areas: a shortage
// grows the area to at least what was asked, a capacity of 0 grows too, and
// a picture call that keeps running short ends once the area is as large as
// it may get.
#include "part/part_loop/part_loop.h"
#include "part/part_loop/block_part_setup.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;
using run::testing_support::temp_text_file;

struct growth_case {
  int32_t capacity;
  int64_t asked;
  int32_t grown;
};

TEST(PictureRetry, ShortageGrowsToAtLeastWhatWasAsked) {
  const growth_case cases[] = {
      {0, 0, 1},                        // 6.25 x 0 would stay 0 for ever
      {0, 10, 11},
      {64, 0, 400},                     // trunc(6.25 x 64)
      {1, 0, 6},
      {10, 1000, 1001},                 // what was asked beats 6.25 x
      {max_picture_records / 2, 0, max_picture_records},
      {max_picture_records, 5, max_picture_records},  // at the limit: unchanged
      {-3, 0, 1},
  };
  for (const growth_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.capacity) + " asked " + std::to_string(c.asked));
    EXPECT_EQ(grow_picture_capacity(c.capacity, c.asked), c.grown);
  }
}

// The loop calls the picture again with the grown area and the status
// unchanged until the call ends with status 0; one that never gets enough
// stops at the limit with a warning instead of looping for ever.
TEST(PictureRetry, LoopGrowsTheShortAreaAndCallsAgain) {
  struct row {
    int32_t needed;  // records the stand-in's physical pass needs
    int32_t status_code;
    bool warns;
  };
  const row rows[] = {{500, 1, false}, {500, 4, false}, {max_picture_records + 1, 3, true}};
  for (const row& r : rows) {
    SCOPED_TRACE(r.status_code);
    temp_text_file file(" 1 3; 1 3; 1 3; 0 1; 0 1; 0 1;\ndisp\nendpart\n");
    auto rc = std::make_unique<run::run_context>();
    ASSERT_TRUE(rc->ws.allocate(200'000));
    ASSERT_EQ(rc->io.units.open_named(12, file.path(), run::open_status::old_file, "case.hf"), run::io_ok);
    rc->io.input_unit = 12;
    auto st = std::make_unique<part_phase_state>();
    part_loop_context ctx{*rc, *st, 0, {}, {}};
    std::vector<part_picture_words> calls;
    const std::size_t area = r.status_code == 1 || r.status_code == 3 ? 0 : 1;
    ctx.block_picture_command = [&](part_loop_context&, const std::string&, part_picture_words& w) {
      calls.push_back(w);
      const bool short_area = w.capacities[area] < r.needed;
      w.retry_status = short_area ? r.status_code : 0;
      w.asked[area] = short_area ? w.capacities[area] : 0;
    };
    std::string text;
    {
      captured_output out;
      EXPECT_EQ(set_up_block_part(ctx, "block"), part_loop_result::part_ended);
      text = out.text();
    }
    ASSERT_GE(calls.size(), 2u);
    EXPECT_LT(calls.size(), 40u);
    EXPECT_EQ(calls[0].capacities[area], 0);
    EXPECT_EQ(calls[0].update_state, 1);  // the part's first picture
    for (std::size_t n = 1; n < calls.size(); ++n) {
      EXPECT_EQ(calls[n].retry_status, r.status_code);  // resumed with the status unchanged
      EXPECT_GT(calls[n].capacities[area], calls[n - 1].capacities[area]);
    }
    EXPECT_EQ(text.find("no room for the display picture") != std::string::npos, r.warns) << text;
    if (!r.warns) {
      EXPECT_GE(ctx.picture_capacities[area], r.needed);  // kept for the next picture
      EXPECT_EQ(st->mesh_stale_flag, 0);
    }
  }
}

}  // namespace
}  // namespace hf::part
