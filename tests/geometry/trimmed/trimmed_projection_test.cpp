// The trimmed surface record and the projection onto it, on a hand-made
// record: a flat 11 x 11 grid (x, y from 0 to 10, z = 0) whose cells over
// [4, 6] x [4, 6] are cut out and replaced by triangles around a square hole
// over [4.5, 5.5] x [4.5, 5.5].
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "geometry/projection/surface_projection.h"
#include "geometry/projection/trimmed_projection.h"
#include "geometry/trimmed/triangle_chains.h"
#include "geometry/trimmed/trim_grid.h"
#include "geometry/trimmed/trimmed_record.h"
#include "run/utilities/bit_fields.h"

namespace hf::geometry::trimmed {
namespace {

// Each test builds its own record in the constructor, through the real append, and then reads it
// in two ways. The layout and cache tests look at the copied words in `record`, while `project`
// runs on the live words in `ws`, reached through the surface table. `ws` and `io` stand before
// `ctx` because members are initialised in declaration order and `ctx` is made from both.
struct holed_sheet {
  run::work_space ws;
  run::command_io io;
  projection_context ctx{ws, io};
  std::vector<int32_t> record;  // the record as appended
  int64_t start = -1;

  holed_sheet() {
    EXPECT_TRUE(ws.allocate(200000));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 5 * 2));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, 20 * 2));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, 7));  // a record is never at 0
    constexpr int32_t n = 11;
    std::vector<float> x, y, z;
    // x runs fastest, so node (i, j) is number (j - 1) * 11 + i; the 121 nodes must stay in this
    // order to match n1 and n2.
    for (int32_t j = 1; j <= n; ++j) {
      for (int32_t i = 1; i <= n; ++i) {
        x.push_back(static_cast<float>(i - 1));
        y.push_back(static_cast<float>(j - 1));
        z.push_back(0.0f);
      }
    }
    // One bit per node, rounded up to whole words: (121 - 1) / 32 + 1 = 4. The loop below visits
    // cells 1 to 10 each way, so the bits of the last row and column stay 0.
    std::vector<int32_t> mask(static_cast<std::size_t>((n * n - 1) / 32 + 1), 0);
    for (int32_t i = 1; i < n; ++i) {
      for (int32_t j = 1; j < n; ++j) {
        // Cell i spans x from i - 1 to i, so cells 5 and 6 cover 4 to 6. A cut cell gets bit 0, a
        // kept one bit 1.
        const bool cut = (i == 5 || i == 6) && (j == 5 || j == 6);
        run::set_packed_bit(mask, trimmed_cell_bit(i, j, n), cut ? 0 : 1);
      }
    }
    // Vertices 1 to 4 are the outer square and 5 to 8 the hole, both counter-clockwise from the
    // lower left, so vertex k + 4 faces vertex k.
    const std::vector<float> vx{4, 6, 6, 4, 4.5f, 5.5f, 5.5f, 4.5f}, vy{4, 4, 6, 6, 4.5f, 4.5f, 5.5f, 5.5f};
    const std::vector<float> vz(8, 0.0f);
    std::vector<int32_t> triangles;
    for (int32_t k = 0; k < 4; ++k) {
      // Side k of the ring is a quad split along the diagonal from o to in1. For k = 0 this gives
      // triangles 1 2 6 and 1 6 5; for k = 3 the remainder wraps o1 to 1 and in1 to 5, which
      // closes the ring.
      const int32_t o = k + 1, o1 = (k + 1) % 4 + 1, in = k + 5, in1 = (k + 1) % 4 + 5;
      for (const int32_t v : {o, o1, in1}) triangles.push_back(v);
      // A triangle takes nine words: its three vertices, then six that start at zero.
      triangles.insert(triangles.end(), 6, 0);
      for (const int32_t v : {o, in1, in}) triangles.push_back(v);
      triangles.insert(triangles.end(), 6, 0);
    }
    std::vector<int32_t> heads(8, 0);
    // Linking comes before the append, which takes both the triangles and the heads. The two
    // counts are both 8, eight triangles on eight vertices.
    link_triangles_to_vertices(triangles, heads, 8, 8);
    // One list of five vertices, the hole closed by repeating vertex 5, then the 0 that ends the
    // lists.
    const std::vector<int32_t> pieces{5, 5, 6, 7, 8, 5, 0};
    trimmed_record_input in{.n1 = n, .n2 = n, .x = x, .y = y, .z = z, .cell_mask = mask, .vx = vx, .vy = vy,
                            .vz = vz, .triangles = triangles, .vertex_heads = heads, .piece_lists = pieces};
    const auto sizer = [](int64_t, float dx, float dy, float dz) { return std::max({dx, dy, dz}) / 6.0f; };
    EXPECT_EQ(append_trimmed_record(ws, sizer, in, start), trimmed_record_status::done);
    const std::span<const int32_t> slot = ws.array(run::ws_slot::surface_index);
    // The record was appended last, so it runs from `start` to the end of the slot.
    record.assign(slot.begin() + start, slot.end());
    ws.array(run::ws_slot::surface_table)[0] = static_cast<int32_t>(surface_type::trimmed_iges);
    ws.array(run::ws_slot::surface_table)[2] = static_cast<int32_t>(start);
    ws.array(run::ws_slot::surface_parameters)[3] = std::bit_cast<int32_t>(1.0f);
  }
  // Goes through the general projection entry rather than the trimmed one, so the choice by
  // surface type is exercised too. `p` and `n` are overwritten in place.
  int32_t project(point3& p, point3& n) {
    surface_parameter_block q{};
    q[3] = 1.0f;
    int32_t warnings = 0;
    return project_point_to_surface(ctx, p, n, static_cast<int32_t>(surface_type::trimmed_iges), point_projection, q,
                                    warnings);
  }
};

// Word numbers count from 1. The word's bits are the float, so a plain conversion of the integer
// would give a different number.
float real(const std::vector<int32_t>& r, int word) { return std::bit_cast<float>(r[static_cast<std::size_t>(word - 1)]); }

TEST(TrimmedRecord, HeaderCountsAndLayout) {
  holed_sheet s;
  const auto& r = s.record;
  EXPECT_EQ(real(r, trimmed_record_word::n1), 11.0f);
  EXPECT_EQ(real(r, trimmed_record_word::extra_vertices), 8.0f);
  EXPECT_EQ(real(r, trimmed_record_word::triangles), 8.0f);
  EXPECT_FLOAT_EQ(real(r, trimmed_record_word::longest_diagonal), std::sqrt(2.0f));
  // The other edges are shorter: the hole sides are 1, and the quad diagonal from (4, 4) to (5.5,
  // 4.5) is about 1.58.
  EXPECT_FLOAT_EQ(real(r, trimmed_record_word::longest_triangle_edge), 2.0f);  // the outer sides
  // The sheet starts at 0, so the stored bound is the sheet's own limit widened by 0.05.
  EXPECT_FLOAT_EQ(real(r, trimmed_record_word::box), -0.05f);
  trimmed_record_layout l;
  ASSERT_TRUE(read_trimmed_record_layout(r, l));
  EXPECT_EQ(l.np, 121);
  // `pieces` counts from 1 within the record, while the stored word counts from 0 over the whole
  // slot. It therefore depends on where the record lies and must change when the record moves.
  EXPECT_EQ(r[trimmed_record_word::piece_list_position - 1], s.start + l.pieces - 1);
  EXPECT_EQ(std::vector<int32_t>(r.begin() + (l.pieces - 1), r.end()), (std::vector<int32_t>{5, 5, 6, 7, 8, 5, 0}));
}

TEST(TrimmedRecord, CachedRecordIsUsedOnlyWhenItsCountsGiveItsLength) {
  holed_sheet s;
  EXPECT_EQ(classify_cached_record(s.record), cached_record_kind::trimmed);
  std::vector<int32_t> cut(s.record.begin(), s.record.end() - 3);  // piece lists cut short
  EXPECT_EQ(classify_cached_record(cut), cached_record_kind::unusable);
  std::vector<int32_t> grown = s.record;  // one extra vertex claimed that is not there
  // The words are all still there; only the count disagrees, since a ninth vertex would need a
  // longer record.
  grown[trimmed_record_word::extra_vertices - 1] = std::bit_cast<int32_t>(9.0f);
  EXPECT_EQ(classify_cached_record(grown), cached_record_kind::unusable);
  EXPECT_EQ(classify_cached_record(std::vector<int32_t>(40, 0)), cached_record_kind::unusable);
  // An untrimmed grid record of 2 x 2 points and one bucket cell.
  std::vector<int32_t> grid(3 * 4 + 29 + 1 + 1 + 2 + 2, 0);
  for (const auto& [w, v] : std::vector<std::pair<int, float>>{{1, 2}, {2, 2}, {9, 1}, {10, 1}, {11, 1}, {12, 1}}) {
    grid[static_cast<std::size_t>(w - 1)] = std::bit_cast<int32_t>(v);
  }
  EXPECT_EQ(classify_cached_record(grid), cached_record_kind::untrimmed_grid);
  // Relocation rewrites word 23 only.
  std::vector<int32_t> moved = s.record;
  relocate_trimmed_record(moved, 1000);
  EXPECT_EQ(moved[22] - s.record[22], 1000 - s.start);
  // With word 23 put back, comparing the whole record shows that no other word changed.
  moved[22] = s.record[22];
  EXPECT_EQ(moved, s.record);
  // Appended from the cache: word 23 points into the new copy; a damaged
  // record appends nothing.
  int64_t at = -1;
  const int64_t length = s.ws.get_ws_array_length(run::ws_slot::surface_index);
  ASSERT_EQ(append_cached_record(s.ws, s.record, at), cached_record_kind::trimmed);
  EXPECT_EQ(at, length);
  const std::span<const int32_t> copy = s.ws.array(run::ws_slot::surface_index).subspan(static_cast<std::size_t>(at));
  EXPECT_EQ(copy[22] - s.record[22], at - s.start);
  EXPECT_EQ(append_cached_record(s.ws, cut, at), cached_record_kind::unusable);
  // Only the good copy has lengthened the slot.
  EXPECT_EQ(s.ws.get_ws_array_length(run::ws_slot::surface_index), length + static_cast<int64_t>(s.record.size()));
}

struct projection_case {
  const char* what;
  point3 from, to;
  // 0 when the point drops straight onto the sheet, -2 when it ends on a border, be it the hole,
  // an edge or a corner.
  int32_t status;
};

// In the first case the wall y = 5.5 is 0.3 away in the plane, against 0.5 for the walls in x and
// 0.7 for y = 4.5. The triangle case starts below the sheet, and the corner case already lies in
// its plane.
TEST(TrimmedProjection, HoleSolidPartTrianglesAndEdge) {
  holed_sheet s;
  const projection_case cases[] = {
      {"over the hole: onto its nearer wall", {5.0f, 5.2f, 1.0f}, {5.0f, 5.5f, 0.0f}, -2},
      {"over a masked cell: straight below", {2.3f, 7.6f, 3.0f}, {2.3f, 7.6f, 0.0f}, 0},
      {"over a triangle: straight below", {4.2f, 5.0f, -2.0f}, {4.2f, 5.0f, 0.0f}, 0},
      {"beyond the edge: onto the edge", {12.0f, 5.5f, 0.5f}, {10.0f, 5.5f, 0.0f}, -2},
      {"beyond a corner: onto the corner", {-1.0f, -2.0f, 0.0f}, {0.0f, 0.0f, 0.0f}, -2},
  };
  for (const projection_case& c : cases) {
    SCOPED_TRACE(c.what);
    point3 p = c.from, n{};
    EXPECT_EQ(s.project(p, n), c.status);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.to[k], 1e-5f) << k;
    // Either direction of the normal is accepted; only its line along z is checked.
    EXPECT_NEAR(std::fabs(n[2]), 1.0f, 1e-5f);
  }
}

TEST(TrimmedProjection, ReachLimitsBothSearches) {
  holed_sheet s;
  // The normal starts at a value no projection would give, so an unwanted write shows up.
  point3 p{5.0f, 5.2f, 1.0f}, n{7, 7, 7};
  float reach = 0.5f;  // the wall lies sqrt(1.09) away
  EXPECT_EQ(project_to_trimmed_surface(s.ctx, p, n, 1, reach), 1);
  EXPECT_EQ(p, (point3{5.0f, 5.2f, 1.0f}));
  EXPECT_EQ(n, (point3{7, 7, 7}));
  reach = 3.16e18f;
  EXPECT_EQ(project_to_trimmed_surface(s.ctx, p, n, 1, reach), -2);
  // On success `reach` is replaced by the distance found, sqrt(0.3^2 + 1^2), about 1.044.
  EXPECT_NEAR(reach, std::sqrt(1.09f), 1e-5f);
  point3 q{1, 1, 1};
  // The tables have room for surface 2 but only surface 1 was filled in. `q` lies 1 above the
  // sheet, within the reach of 1.044, so the reach is not what gives status 1.
  EXPECT_EQ(project_to_trimmed_surface(s.ctx, q, n, 2, reach), 1);  // no record
}

}  // namespace
}  // namespace hf::geometry::trimmed
