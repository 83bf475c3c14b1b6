// The picture command routine of block parts, driven by the part loop from
// command text, headless: which windows each command line draws, the
// preview, the depth range of a display picture with nothing shown, and the
// resumption after a short work area.
#include "graphics/partview/part_picture_driver.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "block_part_picture_fixture.h"
#include "graphics/hidden/raster_buffers.h"
#include "graphics/partview/part_display_lists.h"
#include "graphics/partview/part_picture_highlight.h"
#include "graphics/partview/part_picture_settings.h"
#include "graphics/partview/part_view_commands.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/view/depth_ranges.h"
#include "expr/expression_state.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/block_part_setup.h"

namespace hf::graphics {
namespace {

using run::testing_support::captured_output;

// A 3 x 3 x 3 block part of the unit cube whose loop reads text; every
// picture call goes through the driver.
struct block_picture_run : test_support::block_part_picture_fixture {
  using block_part_picture_fixture::block_part_picture_fixture;

  std::string run() {
    captured_output out;
    part::part_loop_context ctx{*rc, *st, 0, {}, {}};
    ctx.picture_capacities = capacities;
    ctx.expressions = expressions.get();
    if (fit_index_window) {
      ctx.fit_index_window = [this] { set_index_window_scale(pictures.index_view, st->space.reduced_index_counts); };
    }
    ctx.block_picture_command = [this](part::part_loop_context& c, const std::string& keyword,
                                       part::part_picture_words& words) {
      picture_context pc{*g, rc->io, rc->settings, {}};
      part_picture_call call{pc, *rc, c.state, pictures};
      words.skip_coordinate_expressions = skip_expressions;
      if (words.grown_direction != 0) grown.push_back(words.grown_direction);
      run_part_picture_command(call, services, keyword, words);
      statuses.push_back(words.retry_status);
      const std::array<int32_t, 3>& f = c.state.sizes.full_index_counts;
      const part::part_node_arrays nodes = part::node_arrays_of(rc->ws, f[0], f[1], f[2]);
      if (nodes.x.size() > 0) first_node_x.push_back(nodes.x[0]);
      index_centres.push_back(pictures.index_view.index_centre[2]);
      index_scales.push_back(pictures.index_view.index_scale);
    };
    EXPECT_EQ(part::set_up_block_part(ctx, "block"), part::part_loop_result::part_ended);
    return out.text();
  }

  std::array<int32_t, 2> capacities{};
  int32_t skip_expressions = 0;   // handed to every call
  bool fit_index_window = false;  // the index window fitted when the part opens
  std::vector<int32_t> statuses;  // retry status after each call
  std::vector<int32_t> grown;     // the grown directions the calls were given
  std::vector<float> first_node_x, index_centres, index_scales;  // after each call (centre: k)
};

struct window_case {
  const char* commands;
  int32_t physical, computational;  // pictures drawn
};

// A rotation waits for the end of its line; "poor" draws in the target
// windows; with the default picture "none" view commands draw nothing.
TEST(PartPictureDriver, DrawsTheTargetWindowsOnceALineIsDone) {
  const window_case cases[] = {
      {"rx 30 ry 20\n", 1, 0},
      {"rx 30\nry 20\n", 2, 0},
      {"poor\n", 1, 0},
      {"both\npoor\n", 1, 1},
      {"set tv none\nrx 30\nzf 2\n", 0, 0},
      {"update\n", 0, 0},
      {"sdint off\n", 1, 0},
  };
  for (const window_case& c : cases) {
    SCOPED_TRACE(c.commands);
    block_picture_run r(c.commands);
    const std::string text = r.run();
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
    EXPECT_EQ(r.pictures.physical_pictures_drawn, c.physical);
    EXPECT_EQ(r.pictures.computational_pictures_drawn, c.computational);
  }
}

// "comp" chooses the computational window for good; "poor" then leaves the
// unchanged physical window alone, and the targets stay as chosen.
TEST(PartPictureDriver, CompThenPoorDrawsOnlyTheIndexGrid) {
  block_picture_run r("comp\npoor\n");
  (void)r.run();
  EXPECT_EQ(r.pictures.physical_pictures_drawn, 0);
  EXPECT_EQ(r.pictures.computational_pictures_drawn, 1);
  EXPECT_EQ(r.pictures.picture_target_physical, 0);
  EXPECT_EQ(r.pictures.picture_target_computational, 1);
  EXPECT_EQ(r.pictures.last_picture_kind_computational, 2);
  EXPECT_EQ(r.pictures.last_picture_kind_physical, 0);
  // A choice made on the line of a pending redraw lasts after that redraw.
  block_picture_run same_line("rx 10 comp\n");
  (void)same_line.run();
  EXPECT_EQ(same_line.pictures.physical_pictures_drawn, 0);
  EXPECT_EQ(same_line.pictures.computational_pictures_drawn, 1);
  EXPECT_EQ(same_line.pictures.picture_target_physical, 0);
  EXPECT_EQ(same_line.pictures.picture_target_computational, 1);
}

// A part without region commands is previewed with its first picture only;
// "update" then makes the region lists skip what came before it.
TEST(PartPictureDriver, PreviewsAnUnchangedPartOnce) {
  block_picture_run r("poor\nrx 10\npoor\nupdate\n");
  (void)r.run();
  EXPECT_EQ(r.pictures.previews_run, 1);
  EXPECT_EQ(r.pictures.physical_pictures_drawn, 3);
  EXPECT_EQ(r.st->lists.region_skip_threshold, part::current_command_sequence(r.st->lists));
  // The first picture set the view up from the part: the unit cube.
  EXPECT_FLOAT_EQ(r.g->view.model_extent[0], 0.0f);
  EXPECT_FLOAT_EQ(r.g->view.model_extent[5], 1.0f);
}

// A display picture of nothing (the part removed, nothing else shown) maps
// depths with offset 0 and scale 32599.006; with the part shown the range
// is the part's.
TEST(PartPictureDriver, EmptyDisplayPictureUsesTheFlatDepthScale) {
  block_picture_run empty("disp\n");
  empty.pictures.part_shown_flag = 0;
  (void)empty.run();
  EXPECT_EQ(empty.pictures.last_picture_kind_physical, 4);
  EXPECT_EQ(empty.pictures.picture_depth_offset, 0.0f);
  EXPECT_EQ(empty.pictures.picture_depth_scale, degenerate_depth_scale);

  block_picture_run shown("disp\n");
  (void)shown.run();
  EXPECT_NE(shown.pictures.picture_depth_scale, degenerate_depth_scale);
  EXPECT_GT(shown.physical.record_count(), 0);
  EXPECT_LE(shown.pictures.eye_depth_level, largest_scaled_depth);
}

// A work area of one record runs short: the loop grows it and calls again,
// and the call resumes at the pass without drawing the picture again; the
// computational picture that follows is drawn once all the same.
TEST(PartPictureDriver, ShortWorkAreaResumesAtThePass) {
  block_picture_run r("both\ndisp\n");
  r.capacities = {1, 0};
  (void)r.run();
  ASSERT_GE(r.statuses.size(), 3u);
  EXPECT_EQ(r.statuses.back(), 0);
  EXPECT_EQ(r.statuses[0], 0);  // "both"
  for (std::size_t n = 1; n + 1 < r.statuses.size(); ++n) {
    EXPECT_TRUE(r.statuses[n] == 1 || r.statuses[n] == 3) << n;
  }
  EXPECT_EQ(r.pictures.physical_pictures_drawn, 1);
  EXPECT_EQ(r.pictures.computational_pictures_drawn, 1);
  EXPECT_EQ(r.physical.status, 0);
  EXPECT_EQ(r.pictures.pending_display_passes, 0);
  // The targets chosen by "both" come back after the resumed picture.
  EXPECT_EQ(r.pictures.picture_target_physical, 1);
  EXPECT_EQ(r.pictures.picture_target_computational, 1);
  // The same picture with room from the start keeps the same records.
  block_picture_run roomy("both\ndisp\n");
  (void)roomy.run();
  EXPECT_EQ(roomy.statuses, (std::vector<int32_t>{0, 0}));
  EXPECT_GT(roomy.physical.record_count(), 0);
  EXPECT_EQ(roomy.physical.segments.records, r.physical.segments.records);
}

// The preview applies the coordinate expressions unless the call says
// otherwise (the picture before an insertion).
TEST(PartPictureDriver, PreviewSkipsTheExpressionsWhenAsked) {
  for (const int32_t skip : {0, 1}) {
    SCOPED_TRACE(skip);
    block_picture_run r("x = x+10\npoor\n");
    r.skip_expressions = skip;
    const std::string text = r.run();
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
    ASSERT_FALSE(r.first_node_x.empty());
    EXPECT_FLOAT_EQ(r.first_node_x.back(), skip != 0 ? 0.0f : 10.0f);
  }
}

// The lattice grows by one interval in a direction: the window's centre
// moves half an interval, the scale shrinks so the grown lattice fits.
TEST(PartPictureDriver, IndexWindowGrowsWithTheLattice) {
  struct row {
    std::array<int32_t, 3> after;
    int32_t direction;
    std::array<float, 3> centre;
    float scale;
  };
  const row rows[] = {{{4, 3, 3}, 1, {0.5f, 0, 0}, std::sqrt(12.0f / 17.0f)},
                      {{3, 4, 3}, 2, {0, 0.5f, 0}, std::sqrt(12.0f / 17.0f)},
                      {{3, 3, 2}, 3, {0, 0, 0.5f}, std::sqrt(8.0f / 9.0f)},
                      {{2, 1, 1}, 1, {0.5f, 0, 0}, 1.0f},  // nothing before: the scale stays
                      {{3, 3, 3}, 4, {0, 0, 0}, 1.0f}};
  for (const row& c : rows) {
    SCOPED_TRACE(c.direction);
    index_view_state view;
    view.index_scale = 1.0f;
    grow_index_window_3d(view, c.after, c.direction);
    EXPECT_EQ(view.index_centre, c.centre);
    EXPECT_FLOAT_EQ(view.index_scale, c.scale);
  }
  // insprt in k: the part entered again widens the window once, in k.
  block_picture_run r("poor\ninsprt 1 5 1 1\npoor\n");
  r.fit_index_window = true;
  const std::string text = r.run();
  EXPECT_EQ(text.find("error"), std::string::npos) << text;
  EXPECT_EQ(r.grown, std::vector<int32_t>{3});
  EXPECT_EQ(r.st->space.reduced_index_counts[2], 3);
  ASSERT_GE(r.index_centres.size(), 3u);
  EXPECT_FLOAT_EQ(r.index_centres.back() - r.index_centres.front(), 0.5f);
  EXPECT_FLOAT_EQ(r.index_scales.back() / r.index_scales.front(), std::sqrt(0.5f));  // D0 3, D1 6
}

// A fresh picture of either window is drawn with the highlight of the
// marked region on it: line pictures over the projected points, display
// pictures from their records. Without marks nothing is highlighted.
TEST(PartPictureDriver, FreshPictureRedrawsTheHighlight) {
  struct row {
    const char* commands;
    bool highlighted;
    std::vector<int32_t> codes;
  };
  const row rows[] = {{"strghl 1 1 1 1 2 2\npoor\n", true, {-2}},
                      // (no hidden-line service: the wireframe stands in, then the passes)
                      {"strghl 1 1 1 1 2 2\nboth\ndisp\n", true, {-2, -2, -3}},
                      {"poor\n", false, {-2}}};
  for (const row& c : rows) {
    SCOPED_TRACE(c.commands);
    block_picture_run r(c.commands);
    part_highlight_pictures h;
    std::vector<int32_t> codes;
    int64_t polylines = 0;
    r.services.physical_store = &h.physical;
    r.services.computational_store = &h.computational;
    r.services.draw_current_part = [&](part_picture_call& call, int32_t code) {
      codes.push_back(code);
      if (code == -2) h.physical_kind = call.state.last_picture_kind_physical;
      if (code == -3) h.computational_kind = call.state.last_picture_kind_computational;
      polylines += draw_part_highlight(call.pc.g, call.rc, call.st, h, &call.state, code);
    };
    const std::string text = r.run();
    EXPECT_EQ(text.find("error"), std::string::npos) << text;
    EXPECT_EQ(codes, c.codes);
    EXPECT_EQ(polylines > 0, c.highlighted) << polylines;
  }
}

}  // namespace
}  // namespace hf::graphics
