// A trimmed record from the binary IGES cache: taken verbatim (only its
// piece-list position moves) when its counts give its stored length, built
// afresh when they do not, and a record that cannot be read settles the
// definition as failed.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "../surfaces/surface_session.h"
#include "geometry/nurbs/trimmed_iges_surface.h"
#include "geometry/trimmed/cut_away_nodes.h"
#include "geometry/trimmed/trimmed_surface_builder.h"

namespace hf::geometry {
namespace {

// The words of a trimmed record: a flat 7 x 7 sheet with a square hole.
std::vector<int32_t> stored_record() {
  // The real builder fills a workspace of its own, so the record starts at 0 there. The relocation
  // test relies on this when it expects a shift of exactly 11.
  run::work_space ws;
  EXPECT_TRUE(ws.allocate(1'000'000));
  trimmed::trimmed_surface_grid grid;
  grid.n1 = grid.n2 = 7;
  for (int32_t k = 0; k < 7; ++k) grid.grid_u.push_back(k / 6.0), grid.grid_v.push_back(k / 6.0);
  // v runs fastest here: x follows the outer index and y the inner one.
  for (int32_t j = 0; j < 7; ++j) {
    for (int32_t i = 0; i < 7; ++i) {
      grid.x.push_back(static_cast<float>(grid.grid_u[static_cast<std::size_t>(j)]));
      grid.y.push_back(static_cast<float>(grid.grid_v[static_cast<std::size_t>(i)]));
      grid.z.push_back(0.0f);
    }
  }
  trimmed::trimmed_surface_loops loops;
  // Points 1 to 5 are the outer square, counter-clockwise, and 6 to 10 the hole, clockwise; each
  // loop repeats its first point to close.
  loops.u = {0.02f, 0.98f, 0.98f, 0.02f, 0.02f, 0.4f, 0.4f, 0.6f, 0.6f, 0.4f};
  loops.v = {0.02f, 0.02f, 0.98f, 0.98f, 0.02f, 0.4f, 0.6f, 0.6f, 0.4f, 0.4f};
  // Positions count from 1, and the last entry is one past the ten points.
  loops.starts = {1, 6, 11};
  // Each loop is a single piece, 1 to 5 and 6 to 10; the step from 5 to 6 joins two loops and is
  // no piece.
  loops.piece_bounds = {1, 5, 6, 10};
  expr::random_draw_state random{};
  trimmed::trimmed_build_request r;
  r.grid = &grid;
  r.loops = &loops;
  // Must describe the same flat sheet as the grid above, x = u and y = v at z = 0.
  r.vertex_point = [](double u, double v) { return std::array<float, 3>{static_cast<float>(u), static_cast<float>(v), 0}; };
  r.sizer = test_cell_edge;
  r.mark_grid_nodes = trimmed::mark_grid_nodes_for_resolution;
  r.random = &random;
  const trimmed::trimmed_build_result built = trimmed::build_trimmed_surface_record(ws, r);
  EXPECT_EQ(built.status, trimmed::trimmed_build_status::built);
  const std::span<const int32_t> slot = ws.array(run::ws_slot::surface_index);
  // Copied out, because the workspace ends with this function.
  return {slot.begin() + built.start, slot.end()};
}

// Stands in for the cache file with one record under key 7. The callbacks read `cached` and
// `readable` when called, so a test may set them after construction; they capture `this`, so a
// session must not be copied or moved.
struct cached_session : surface_session {
  std::vector<int32_t> cached;
  bool readable = true;
  iges_cache_access cache;
  iges_evaluation_context ic;
  cached_session() {
    cache.find_record = [this](int32_t key) { return key == 7 ? static_cast<int32_t>(cached.size()) : -1; };
    cache.read_record = [this](int32_t, std::vector<int32_t>& words) {
      // The words are handed over even when `readable` is false, so only the return value reports
      // the failure.
      words = cached;
      return readable;
    };
    ic.cache = &cache;
    // Eleven words already in use give the record a start other than 0, which makes the relocation
    // visible.
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, 11));
  }
};

TEST(TrimmedSurfaceCache, WholeRecordIsTakenAndRelocated) {
  cached_session s;
  s.cached = stored_record();
  trimmed_definition_call call;
  ASSERT_TRUE(trimmed_detail::take_cached_record(s.ctx, call, s.ic, 7, surface_type::nurbs, surface_type::trimmed_nurbs));
  EXPECT_EQ(call.status, trimmed_definition_status::defined);
  EXPECT_EQ(call.start, 11);
  EXPECT_EQ(s.ctx.current.type, static_cast<int32_t>(surface_type::trimmed_nurbs));
  const std::span<const int32_t> placed = s.ws.array(run::ws_slot::surface_index).subspan(11);
  // Must hold before the loop, which indexes both by the same w.
  ASSERT_EQ(placed.size(), s.cached.size());
  for (std::size_t w = 0; w < placed.size(); ++w) {
    if (w + 1 == trimmed::trimmed_record_word::piece_list_position) {
      EXPECT_EQ(placed[w], s.cached[w] + 11);
    } else {
      EXPECT_EQ(placed[w], s.cached[w]) << "word " << w + 1;
    }
  }
  // The grid alone has 7 x 7 = 49 points; the record's extra vertices take the maximum beyond
  // that.
  EXPECT_GT(s.max_points, 49);
}

TEST(TrimmedSurfaceCache, RecordWhoseCountsDoNotGiveItsLengthIsBuiltAfresh) {
  cached_session s;
  s.cached = stored_record();
  // The lookup reports the shortened length too, so the mismatch lies between the record's counts
  // and its length, not between lookup and read.
  s.cached.pop_back();
  trimmed_definition_call call;
  EXPECT_FALSE(trimmed_detail::take_cached_record(s.ctx, call, s.ic, 7, surface_type::nurbs, surface_type::trimmed_nurbs));
  // The refused record has left nothing behind in the slot.
  EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::surface_index), 11);
  // Nothing stored under the key: built afresh as well.
  EXPECT_FALSE(trimmed_detail::take_cached_record(s.ctx, call, s.ic, 8, surface_type::nurbs, surface_type::trimmed_nurbs));
}

TEST(TrimmedSurfaceCache, UnreadableRecordFailsTheDefinition) {
  cached_session s;
  s.cached = stored_record();
  s.readable = false;
  trimmed_definition_call call;
  // True means the definition is settled, not that it succeeded; the caller has to look at the
  // status.
  EXPECT_TRUE(trimmed_detail::take_cached_record(s.ctx, call, s.ic, 7, surface_type::nurbs, surface_type::trimmed_nurbs));
  EXPECT_EQ(call.status, trimmed_definition_status::cache_failed);
  EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::surface_index), 11);
}

}  // namespace
}  // namespace hf::geometry
