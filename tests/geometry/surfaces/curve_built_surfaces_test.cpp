// The readers of the surfaces built from 3D curves, 2D sweeps and other
// surfaces on typed scripts: the parents intp takes, the placement of
// blends, the columns of pipes and the along list of sweeps.
#include <gtest/gtest.h>

#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/surfaces/curve_built_surfaces.h"
#include "surface_session.h"

namespace hf::geometry {
namespace {

void add_3d_curve(surface_session& s, int32_t n, std::vector<float> points) {
  curve_3d_state st;
  ASSERT_EQ(open_3d_curve(s.ws, st, n), open_curve_status::opened);
  ASSERT_TRUE(store_curve_piece(s.ws, st, std::move(points)));
}

// The point (i, j) of the grid record of surface n.
std::array<float, 3> grid_point(surface_session& s, int32_t n, int32_t i, int32_t j) {
  const int32_t p = s.header(n, 3);
  const int32_t n1 = static_cast<int32_t>(s.grid_real(p, 1)), n2 = static_cast<int32_t>(s.grid_real(p, 2));
  const int64_t k = int64_t{j - 1} * n1 + i;
  const int64_t count = int64_t{n1} * n2;
  return {s.grid_real(p, 26 + k), s.grid_real(p, 26 + count + k), s.grid_real(p, 26 + 2 * count + k)};
}

TEST(InterpolatedSurfaces, CollapsedGridParentsTakeTheGridPathTrimmedOnesAreRefused) {
  surface_session s;
  add_3d_curve(s, 1, {0, 0, 0, 0, 6, 0});
  add_3d_curve(s, 2, {6, 0, 0, 6, 6, 0});
  s.define(1, {"rule3d 1 2"});
  s.define(2, {"iplan 0 0 1 2"});
  ASSERT_EQ(s.header(1, 1), static_cast<int32_t>(surface_type::ruled_3d));
  surface_header_view h;
  ASSERT_TRUE(surface_header_of(s.ws, 1, h));
  h.words[0] = 30;  // a NURBS grid with a collapsed line, in the same record
  s.define(3, {"intp 1 2 0.5"});
  EXPECT_EQ(s.header(3, 1), static_cast<int32_t>(surface_type::interpolated));
  EXPECT_EQ(grid_point(s, 3, 4, 1), (std::array<float, 3>{3, 0, 1}));
  EXPECT_FLOAT_EQ(s.parameter(3, 7), 0.5f);
  for (const int32_t trimmed : {27, 28, 60}) {
    SCOPED_TRACE(trimmed);
    ASSERT_TRUE(surface_header_of(s.ws, 1, h));
    h.words[0] = trimmed;
    const surface_reader_call call = s.read(define_interpolated_surface, "intp", {"1 2 0.5"});
    EXPECT_EQ(call.status, reader_status::out_of_range);
    EXPECT_EQ(s.prompts.back(), " parent surface definition number:");  // refused before the second number
  }
}

TEST(BlendedSurfaces, MatrixActsAboutTheOriginAndPlacementWordsStayZero) {
  surface_session s;
  add_3d_curve(s, 1, {0, 0, 0, 6, 0, 0});
  add_3d_curve(s, 2, {6, 0, 0, 0, 6, 0});
  add_3d_curve(s, 3, {0, 6, 0, 0, 0, 0});
  s.state.services.read_transformation = [](run::command_io&, surface_transformation& t) {
    t = {1, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2};  // twice the size, then 1 along x
    return true;
  };
  s.define(1, {"blend3 1 2 3"});
  ASSERT_EQ(s.header(1, 1), static_cast<int32_t>(surface_type::blend));
  EXPECT_EQ(grid_point(s, 1, 1, 1), (std::array<float, 3>{1, 0, 0}));
  EXPECT_EQ(grid_point(s, 1, 2, 1), (std::array<float, 3>{13, 0, 0}));
  EXPECT_EQ(grid_point(s, 1, 2, 2), (std::array<float, 3>{1, 12, 0}));
  const int32_t p = s.header(1, 3);
  for (int w = 15; w <= 26; ++w) EXPECT_EQ(s.grid_word(p, w), 0) << w;
  for (int w = 1; w <= 20; ++w) EXPECT_EQ(s.parameter(1, w), w == 4 ? 1.0f : 0.0f) << w;
}

TEST(PipeSurfaces, EveryStationGetsACrossSection) {
  // The first two radii share position 0: the tube starts with a step from
  // radius 1 to 2, and no column is left unset.
  surface_session s;
  add_3d_curve(s, 1, {0, 0, 0, 10, 0, 0});
  s.define(1, {"pipe 1 1 0 2 0 1 1 ;"});
  ASSERT_EQ(s.header(1, 1), static_cast<int32_t>(surface_type::pipe));
  const int32_t p = s.header(1, 3);
  ASSERT_FLOAT_EQ(s.grid_real(p, 1), 3.0f);
  ASSERT_FLOAT_EQ(s.grid_real(p, 2), 109.0f);
  EXPECT_EQ(grid_point(s, 1, 1, 1), (std::array<float, 3>{0, 1, 0}));
  EXPECT_EQ(grid_point(s, 1, 2, 1), (std::array<float, 3>{0, 2, 0}));
  EXPECT_EQ(grid_point(s, 1, 3, 1), (std::array<float, 3>{10, 1, 0}));
  for (int w = 15; w <= 26; ++w) EXPECT_EQ(s.grid_word(p, w), 0) << w;
}

TEST(PipeSurfaces, MoreThan5000StationsAreRefused) {
  // A zigzag turns at every point: each point is a station.
  surface_session s;
  std::vector<float> zigzag;
  for (int k = 0; k <= 6000; ++k) zigzag.insert(zigzag.end(), {static_cast<float>(k), static_cast<float>(k % 2), 0});
  add_3d_curve(s, 1, zigzag);
  const surface_reader_call call = s.read(define_pipe_surface, "pipe", {"1 1 0 1 1 ;"});
  EXPECT_EQ(call.status, reader_status::out_of_range);
  EXPECT_EQ(call.position, -1);
}

TEST(SweptSurfaces, EqualSectionsLeaveTheAlongListAsItIs) {
  // Identical sections give no section change: the along intervals stay.
  surface_session s;
  s.add_curve(1, {{0, 0}, {10, 0}});
  s.add_curve(2, {{1, 0}, {1, 1}});
  s.define(1, {"swept 1 right 2 0 2 1 ;"});
  ASSERT_EQ(s.header(1, 1), static_cast<int32_t>(surface_type::swept));
  const int32_t p = s.header(1, 3);
  EXPECT_FLOAT_EQ(s.grid_real(p, 1), 2.0f);
  EXPECT_FLOAT_EQ(s.grid_real(p, 2), 2.0f);
  EXPECT_EQ(grid_point(s, 1, 2, 2), (std::array<float, 3>{10, -1, 1}));
  // Left mirrors the surface about the path.
  s.define(2, {"swept 1 left 2 0 2 1 ;"});
  EXPECT_EQ(grid_point(s, 2, 2, 2), (std::array<float, 3>{10, 1, 1}));
}

}  // namespace
}  // namespace hf::geometry
