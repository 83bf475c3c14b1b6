// The record building of the trimmed surfaces: a flat sheet with a square
// hole resolved and stored (extra vertices on the sheet and never inside the
// hole), the piece lists read from the boundary list, the space limit, and
// a retry status met on the way to the record.
#include "geometry/trimmed/trimmed_surface_builder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "geometry/trimmed/cut_away_nodes.h"

namespace hf::geometry::trimmed {
namespace {

// Eight cells along the longest side.
float merge_sizer(int64_t, float dx, float dy, float dz) { return std::max({dx, dy, dz, 1.0e-3f}) / 8; }

// A 10 x 10 sheet in the plane z = 1 over the unit parameter square (x =
// 10 u, y = 10 v), trimmed to [0.05, 0.95]^2 with a hole over [0.4, 0.6]^2.
struct holed_sheet {
  run::work_space ws;
  trimmed_surface_grid grid;
  trimmed_surface_loops loops;
  expr::random_draw_state random{};

  holed_sheet() {
    EXPECT_TRUE(ws.allocate(2'000'000));
    constexpr int32_t n = 11;
    grid.n1 = grid.n2 = n;
    for (int32_t k = 0; k < n; ++k) grid.grid_u.push_back(k / 10.0), grid.grid_v.push_back(k / 10.0);
    for (int32_t j = 0; j < n; ++j) {
      for (int32_t i = 0; i < n; ++i) {
        grid.x.push_back(static_cast<float>(10 * grid.grid_u[static_cast<std::size_t>(j)]));
        grid.y.push_back(static_cast<float>(10 * grid.grid_v[static_cast<std::size_t>(i)]));
        grid.z.push_back(1.0f);
      }
    }
    add_square(0.05f, 0.95f, false);
    add_square(0.4f, 0.6f, true);
  }
  void add_square(float a, float b, bool clockwise) {
    std::vector<std::pair<float, float>> p;
    for (int k = 0; k < 8; ++k) p.push_back({a + (b - a) * k / 8, a});
    for (int k = 0; k < 8; ++k) p.push_back({b, a + (b - a) * k / 8});
    for (int k = 0; k < 8; ++k) p.push_back({b - (b - a) * k / 8, b});
    for (int k = 0; k < 8; ++k) p.push_back({a, b - (b - a) * k / 8});
    if (clockwise) std::reverse(p.begin(), p.end());
    p.push_back(p.front());
    const int32_t first = loops.starts.back();
    for (const auto& [u, v] : p) loops.u.push_back(u), loops.v.push_back(v);
    loops.starts.push_back(first + static_cast<int32_t>(p.size()));
    // Four pieces: one per side.
    for (int32_t s = 0; s < 4; ++s) loops.piece_bounds.push_back(first + 8 * s);
    loops.piece_bounds.push_back(loops.starts.back() - 1);
  }
  trimmed_build_request request() {
    trimmed_build_request r;
    r.grid = &grid;
    r.loops = &loops;
    r.vertex_point = [](double u, double v) {
      return std::array<float, 3>{static_cast<float>(10 * u), static_cast<float>(10 * v), 1.0f};
    };
    r.max_words = 10'000'000;
    r.sizer = merge_sizer;
    r.mark_grid_nodes = mark_grid_nodes_for_resolution;
    r.random = &random;
    return r;
  }
};

TEST(TrimmedSurfaceBuilder, HoledSheetIsStoredWithItsVerticesOnTheTrimmedRegion) {
  holed_sheet s;
  ASSERT_TRUE(s.ws.resize_ws_array(run::ws_slot::surface_index, 5));
  const trimmed_build_result r = build_trimmed_surface_record(s.ws, s.request());
  ASSERT_EQ(r.status, trimmed_build_status::built);
  EXPECT_EQ(r.start, 5);
  const std::span<const int32_t> record = s.ws.array(run::ws_slot::surface_index).subspan(5);
  trimmed_record_layout layout;
  ASSERT_TRUE(read_trimmed_record_layout(record, layout));
  EXPECT_EQ(layout.n1, 11);
  EXPECT_EQ(layout.n2, 11);
  EXPECT_GT(layout.nx, 0);
  EXPECT_GT(layout.ntri, 0);
  EXPECT_EQ(r.vertices, 121 + layout.nx);
  const auto real = [&](int64_t word) { return std::bit_cast<float>(record[static_cast<std::size_t>(word - 1)]); };
  for (int64_t k = layout.np + 1; k <= layout.nv; ++k) {
    const float x = real(layout.x + k - 1), y = real(layout.y + k - 1), z = real(layout.z + k - 1);
    EXPECT_EQ(z, 1.0f);
    EXPECT_TRUE(x >= 0.49f && x <= 9.51f && y >= 0.49f && y <= 9.51f) << x << ", " << y;
    EXPECT_FALSE(x > 4.01f && x < 5.99f && y > 4.01f && y < 5.99f) << "inside the hole: " << x << ", " << y;
  }
  // The piece lists: eight pieces, each from a corner to the next.
  int64_t at = int64_t{record[trimmed_record_word::piece_list_position - 1]} - 5 + 1;
  int32_t pieces = 0;
  while (record[static_cast<std::size_t>(at - 1)] != 0) {
    at += record[static_cast<std::size_t>(at - 1)] + 1;
    ++pieces;
  }
  EXPECT_EQ(pieces, 8);
}

TEST(TrimmedSurfaceBuilder, PieceListsShareTheirEndVerticesAndSkipLoopSteps) {
  // Two loops in the boundary list: positions 1-5 (closing at 5) and 6-9.
  const std::vector<int32_t> boundary{11, 12, 13, 14, 11, 21, 22, 23, 21};
  const std::vector<int32_t> starts{1, 6, 10};
  const std::vector<int32_t> bounds{1, 3, 5, 6, 9};
  EXPECT_EQ(trimmed_piece_lists(boundary, starts, bounds),
            (std::vector<int32_t>{3, 11, 12, 13, 3, 13, 14, 11, 4, 21, 22, 23, 21, 0}));
  // Bounds beyond the list end the lists there.
  EXPECT_EQ(trimmed_piece_lists(boundary, starts, std::vector<int32_t>{1, 40}), (std::vector<int32_t>{0}));
}

TEST(TrimmedSurfaceBuilder, AreasBeyondTheTrimmingSpaceGiveTheSpaceOutcome) {
  holed_sheet s;
  trimmed_build_request r = s.request();
  r.max_words = 1'000;
  const int64_t before = s.ws.get_ws_array_length(run::ws_slot::surface_index);
  const trimmed_build_result out = build_trimmed_surface_record(s.ws, r);
  EXPECT_EQ(out.status, trimmed_build_status::not_enough_space);
  EXPECT_GT(out.words_needed, 1'000);
  EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::surface_index), before);
}

// A marking walk whose crossing list is full on its first call: the
// resolution asks for a larger trim work and the builder lays it out anew.
int32_t marking_calls = 0;
node_marking_status full_once(int32_t mode, std::span<const double> u, std::span<const double> v, int32_t nu,
                              int32_t nv, const loop_columns& loops, int64_t first, int64_t npts,
                              std::span<int32_t> marks, std::span<int32_t> crossings, int64_t capacity) {
  if (marking_calls++ == 0) return node_marking_status::crossings_full;
  return mark_grid_nodes_for_resolution(mode, u, v, nu, nv, loops, first, npts, marks, crossings, capacity);
}

TEST(TrimmedSurfaceBuilder, RetryStatusGrowsTheAreasAndTheSurfaceIsBuilt) {
  holed_sheet s;
  trimmed_build_request r = s.request();
  const trimmed_build_result plain = build_trimmed_surface_record(s.ws, r);
  ASSERT_EQ(plain.status, trimmed_build_status::built);
  marking_calls = 0;
  r.mark_grid_nodes = full_once;
  const trimmed_build_result retried = build_trimmed_surface_record(s.ws, r);
  EXPECT_EQ(retried.status, trimmed_build_status::built);
  EXPECT_GE(retried.resolution_calls, 2);
  EXPECT_GT(retried.words_needed, plain.words_needed);
  // Too little room for the grown areas ends with the space outcome.
  marking_calls = 0;
  r.max_words = plain.words_needed;
  EXPECT_EQ(build_trimmed_surface_record(s.ws, r).status, trimmed_build_status::not_enough_space);
}

TEST(TrimmedSurfaceBuilder, MalformedRequestBuildsNothing) {
  holed_sheet s;
  trimmed_build_request r = s.request();
  s.grid.grid_u.pop_back();
  EXPECT_EQ(build_trimmed_surface_record(s.ws, r).status, trimmed_build_status::no_room);
}

}  // namespace
}  // namespace hf::geometry::trimmed
