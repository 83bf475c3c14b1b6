// Curve pieces on surfaces: the contour tracers' edge cases, the projection
// of a curve and its smoothing, and the surface edges and contours of
// hand-made trimmed records.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>

#include "curve_on_surface_session.h"
#include "geometry/curves_3d/contour_tracing.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/curves_3d/curve_projection.h"

namespace hf::geometry {
namespace {

using testing_support::curve_on_surface_session;
using testing_support::word_of_real;

float point_distance(const point3& a, const point3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

// Plane z = 0 (1), sphere of radius 2 at the origin (2).
struct tracer_session : curve_on_surface_session {
  projection_context pctx{rc->ws, rc->io};
  intersection_context ictx{pctx, 1.0f, 0};
  tracer_session() {
    define(1, surface_type::plane, {0, 0, 0, 0, 0, 1});
    define(2, surface_type::sphere, {0, 0, 0, 2});
  }
  contour_surface on(int32_t s, int64_t max_points = 100'000) const { return {ictx, s, max_points}; }
};

TEST(ContourTracing, BisectionKeepsOnlyMidpointsOffTheChord) {
  tracer_session t;
  // A chord on the plane, and two coinciding ends: the two points stay.
  std::vector<point3> flat{{0, 0, 0}, {2, 2, 0}};
  refine_polyline_by_bisection(t.on(1), flat, 1e-4f);
  EXPECT_EQ(flat.size(), 2u);
  std::vector<point3> same{{1, 1, 0}, {1, 1, 0}};
  refine_polyline_by_bisection(t.on(1), same, 1e-4f);
  EXPECT_EQ(same.size(), 2u);
  // A quarter circle of the sphere: at most 16 pieces, all on the sphere,
  // the ends kept.
  std::vector<point3> arc{{2, 0, 0}, {0, 2, 0}};
  refine_polyline_by_bisection(t.on(2), arc, 1e-4f);
  EXPECT_EQ(arc.size(), 17u);
  for (const point3& p : arc) EXPECT_NEAR(point_distance(p, {0, 0, 0}), 2.0f, 1e-5f);
  EXPECT_EQ(arc.front(), (point3{2, 0, 0}));
  EXPECT_EQ(arc.back(), (point3{0, 2, 0}));
  // A buffer without room for the pieces leaves the segment whole.
  std::vector<point3> tight{{2, 0, 0}, {0, 2, 0}};
  refine_polyline_by_bisection(t.on(2, 10), tight, 1e-4f);
  EXPECT_EQ(tight.size(), 2u);
}

TEST(ContourTracing, RelaxationMovesOnlyInteriorPoints) {
  tracer_session t;
  std::vector<point3> two{{0, 0, 0}, {1, 0, 0}};
  relax_polyline_on_surface(t.on(1), two, 5, 0);
  EXPECT_EQ(two, (std::vector<point3>{{0, 0, 0}, {1, 0, 0}}));
  std::vector<point3> three{{0, 0, 0}, {3, 1, 1}, {2, 0, 0}};
  relax_polyline_on_surface(t.on(1), three, 1, 0);
  EXPECT_EQ(three[0], (point3{0, 0, 0}));
  EXPECT_EQ(three[2], (point3{2, 0, 0}));
  EXPECT_NEAR(point_distance(three[1], {1, 0, 0}), 0.0f, 1e-6f);
  // By chord length: the point stays at its fraction of the chord.
  std::vector<point3> uneven{{0, 0, 0}, {1, 0, 0}, {4, 0, 0}};
  relax_polyline_on_surface(t.on(1), uneven, 1, 1);
  EXPECT_NEAR(uneven[1][0], 1.0f, 1e-6f);
}

TEST(ContourTracing, GridPathSizesAndHairpins) {
  struct size_case {
    int64_t i1, j1, i2, j2, fi, fj, na, nb;
  };
  const size_case sizes[] = {{1, 1, 3, 9, 6, 2, 13, 17}, {3, 9, 1, 1, 6, 2, 13, 17}, {1, 1, 4, 4, 2, 2, 7, 7},
                             {1, 1, 9, 2, 2, 10, 17, 11}};
  for (const size_case& c : sizes) {
    SCOPED_TRACE(c.na);
    const grid_path_sizes s = grid_contour_path_sizes(c.i1, c.j1, c.i2, c.j2);
    EXPECT_EQ(s.fi, c.fi);
    EXPECT_EQ(s.fj, c.fj);
    EXPECT_EQ(s.na, c.na);
    EXPECT_EQ(s.nb, c.nb);
  }
  struct hairpin_case {
    std::vector<point3> p;
    bool hairpin;
  };
  const hairpin_case paths[] = {
      {{{0, 0, 0}, {1, 0, 0}, {2, 0, 0}}, false},           // straight
      {{{0, 0, 0}, {7, 0, 0}, {7, 1, 0}}, true},            // a short turn after a long run
      {{{0, 0, 0}, {7, 0, 0}, {8, 0.1f, 0}}, false},        // uneven but straight on
      {{{0, 0, 0}, {1, 0, 0}, {1, 1, 0}}, false},           // a right angle of equal segments
      {{{0, 0, 0}, {0, 0, 0}, {1, 1, 0}}, false},           // a zero segment is not measured
  };
  for (const hairpin_case& c : paths) {
    SCOPED_TRACE(c.p[1][0]);
    EXPECT_EQ(has_hairpin(c.p), c.hairpin);
  }
}

TEST(ContourTracing, AcrossAGrid) {
  tracer_session t;
  // A 3 x 3 grid on the plane whose rows 1 and 3 are collapsed to points:
  // path A blends by the index fraction.
  std::vector<float> x{0, 0, 0, 0, 1, 2, 0, 0, 0}, y{0, 0, 0, 1, 1, 1, 2, 2, 2}, z(9, 0.0f);
  const contour_grid_points g{x, y, z, 3, 3};
  const std::vector<point3> p = trace_contour_on_grid_surface(t.on(1), 9, g, 1, 1, 3, 3);
  ASSERT_GE(p.size(), 5u);
  EXPECT_EQ(p.front(), (point3{0, 0, 0}));
  EXPECT_EQ(p.back(), (point3{0, 2, 0}));
  for (const point3& q : p) EXPECT_EQ(q[2], 0.0f);
  // No grid tracer for a B-spline grid; a start outside the grid.
  EXPECT_TRUE(trace_contour_on_grid_surface(t.on(1), 29, g, 1, 1, 3, 3).empty());
  EXPECT_TRUE(trace_contour_on_grid_surface(t.on(1), 9, g, 4, 1, 3, 3).empty());
}

std::vector<float> flatten(std::initializer_list<point3> pts) {
  std::vector<float> v;
  for (const point3& p : pts) v.insert(v.end(), p.begin(), p.end());
  return v;
}

TEST(CurveProjection, StatusesAndRefinement) {
  tracer_session t;
  projection_room room{1000, {}};
  std::vector<float> out;
  // On the plane: the points themselves.
  const std::vector<float> line = flatten({{0, 0, 1}, {1, 0, 1}, {2, 1, 1}});
  ASSERT_EQ(project_curve_to_surface(t.pctx, 1, line, 1, room, out), curve_projection_status::done);
  EXPECT_EQ(out, flatten({{0, 0, 0}, {1, 0, 0}, {2, 1, 0}}));
  // Onto the sphere: chords refined, every point on it.
  const std::vector<float> chord = flatten({{3, 0, 0}, {0, 3, 0}});
  ASSERT_EQ(project_curve_to_surface(t.pctx, 2, chord, 1, room, out), curve_projection_status::done);
  const std::size_t once = out.size() / 3;
  EXPECT_GT(once, 9u);
  for (std::size_t k = 0; k < out.size(); k += 3) {
    EXPECT_NEAR(point_distance({out[k], out[k + 1], out[k + 2]}, {0, 0, 0}), 2.0f, 1e-5f);
  }
  ASSERT_EQ(project_curve_to_surface(t.pctx, 2, chord, 2, room, out), curve_projection_status::done);
  EXPECT_GT(out.size() / 3, once);  // accuracy 2 halves h
  // Too little room, then room given on request.
  projection_room small{5, {}};
  EXPECT_EQ(project_curve_to_surface(t.pctx, 2, chord, 1, small, out), curve_projection_status::no_room);
  int32_t asked = 0;
  projection_room growing{5, [&asked](int64_t needed, int64_t& cap) {
                            ++asked;
                            cap = needed + 10;
                            return true;
                          }};
  EXPECT_EQ(project_curve_to_surface(t.pctx, 2, chord, 1, growing, out), curve_projection_status::done);
  EXPECT_GT(asked, 0);
  EXPECT_EQ(out.size() / 3, once);
  // One point; no points; no surface; no point reaches the sphere from its centre.
  ASSERT_EQ(project_curve_to_surface(t.pctx, 2, flatten({{0, 0, 5}}), 1, room, out),
            curve_projection_status::done);
  EXPECT_EQ(out, flatten({{0, 0, 2}}));
  EXPECT_EQ(project_curve_to_surface(t.pctx, 2, {}, 1, room, out), curve_projection_status::no_points);
  EXPECT_EQ(project_curve_to_surface(t.pctx, 5, line, 1, room, out), curve_projection_status::no_surface);
  {
    run::testing_support::captured_output quiet;
    EXPECT_EQ(project_curve_to_surface(t.pctx, 2, flatten({{0, 0, 0}}), 1, room, out),
              curve_projection_status::not_projected);
  }
}

TEST(CurveProjection, SmoothingOnTheSurface) {
  tracer_session t;
  // A zigzag on the plane straightens; no relaxations, or fewer than three
  // points, leave it as it is.
  std::vector<float> zigzag = flatten({{0, 0, 0}, {1, 0.5f, 0}, {2, 0, 0}, {3, 0.5f, 0}, {4, 0, 0}});
  std::vector<float> kept = zigzag;
  smooth_curve_on_surface(t.pctx, 0, 0.01f, 1, kept);
  EXPECT_EQ(kept, zigzag);
  smooth_curve_on_surface(t.pctx, 200, 0.001f, 1, zigzag);
  for (std::size_t k = 1; k < zigzag.size(); k += 3) EXPECT_NEAR(zigzag[k], 0.0f, 0.01f);
  EXPECT_EQ(zigzag[0], 0.0f);
  EXPECT_EQ(zigzag[12], 4.0f);
  std::vector<float> two = flatten({{0, 0, 0}, {1, 1, 1}});
  smooth_curve_on_surface(t.pctx, 10, 0.0f, 1, two);
  EXPECT_EQ(two, flatten({{0, 0, 0}, {1, 1, 1}}));
}

// A trimmed surface (type 27) of a 2 x 2 grid and 3 extra points, with the
// edge lists (3: 1 2 3) and (2: 3 1) after its data.
std::vector<int32_t> trimmed_record(int32_t position) {
  std::vector<int32_t> d(34, 0);
  d[0] = word_of_real(2);
  d[1] = word_of_real(2);
  d[20] = word_of_real(3);
  const float xs[] = {0, 1, 0, 1, 5, 6, 7}, ys[] = {0, 0, 1, 1, 0, 1, 0};
  for (float v : xs) d.push_back(word_of_real(v));
  for (float v : ys) d.push_back(word_of_real(v));
  for (int k = 0; k < 7; ++k) d.push_back(word_of_real(0));
  d.push_back(0);  // one mask word
  d[22] = position + int32_t(d.size());  // the lists begin after this slot position
  d.insert(d.end(), {3, 1, 2, 3, 2, 3, 1, 0});
  return d;
}

TEST(SurfacePieces, EdgesAndContourOfATrimmedRecord) {
  curve_on_surface_session s;
  const int32_t p = int32_t(s.rc->ws.get_ws_array_length(run::ws_slot::surface_index));
  ASSERT_EQ(s.define_data(1, 27, trimmed_record(p)), p);
  s.run("curd 1 se 1.1 se 1.2\nend\n");
  curve3d_reader rec;
  ASSERT_TRUE(curve3d_record_of(s.rc->ws, 1, rec));
  EXPECT_EQ(rec.point_count(), 5);
  EXPECT_EQ(rec.segment_count(), 2);
  EXPECT_EQ(rec.iges_curve(), 0);  // surface edges leave the source marker
  const std::span<const int32_t> pieces = s.rc->ws.array(run::ws_slot::curve3d_segments);
  const auto piece = pieces.subspan(std::size_t(rec.words[6]) + 10, 10);
  EXPECT_EQ(piece[2], piece_kind_surface_edge);
  EXPECT_EQ(piece[3], 1);
  EXPECT_EQ(piece[4], 2);
  const std::vector<float> pts = curve3d_points_of(s.rc->ws, 1);
  const std::vector<float> xs{pts[0], pts[3], pts[6], pts[9], pts[12]};
  EXPECT_EQ(xs, (std::vector<float>{5, 6, 7, 7, 5}));  // edge 2 appended in its own order
  // A contour between two grid points: the projections onto a trimmed
  // surface fail, so the chord stays as it is.
  s.run("curd 2 contour 1.1.1 1.2.2 ;\nend\n");
  ASSERT_TRUE(curve3d_record_of(s.rc->ws, 2, rec));
  EXPECT_EQ(rec.point_count(), 2);
  s.run("se 1.3\nend\n");
  EXPECT_TRUE(s.said(" error - exceeds number of boundary curves")) << s.shown;
}

// A projected piece beyond the room of the surface store grows the store
// first (it holds 3 750 points here).
TEST(SurfacePieces, ProjectedCurveGrowsTheScratchArea) {
  curve_on_surface_session s;
  s.define(1, surface_type::plane, {0, 0, 0, 0, 0, 1});
  curve_3d_state& table = s.defs.table;
  ASSERT_EQ(open_3d_curve(s.rc->ws, table, 1), open_curve_status::opened);
  std::vector<float> pts;
  for (int k = 0; k < 5000; ++k) pts.insert(pts.end(), {float(k), float(k % 2), 1.0f});
  ASSERT_TRUE(store_curve_piece(s.rc->ws, table, pts));
  const int64_t before = s.rc->ws.get_ws_array_length(run::ws_slot::surface_store);
  s.run("curd 2 projcur 1 1 ;\nend\n");
  curve3d_reader rec;
  ASSERT_TRUE(curve3d_record_of(s.rc->ws, 2, rec));
  EXPECT_EQ(rec.point_count(), 5000) << s.shown;
  EXPECT_GT(s.rc->ws.get_ws_array_length(run::ws_slot::surface_store), before);
}

TEST(CopyPieces, ListedCopyTakesItsSourceAndTransformationFromTheCaller) {
  // cpcds through the 3D curve command: the curve to copy is the second
  // number, the transformation the one kept for it, and the errors on the
  // curve to copy give status 3 (the others 0).
  curve_on_surface_session s;
  const int32_t console = s.rc->io.input_unit;
  s.run("curd 1 lp3 0 0 0 1 0 0 2 0 0 ; ;\ncurd 2 lp3 7 0 0 7 1 0 ; ;\ncurd 3\nend\n");
  s.rc->io.input_unit = console;  // the copies read nothing; their errors are typed ones
  s.defs.copy_transformation = {0, 0, 5, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  ASSERT_TRUE(define_3d_curve(*s.rc, s.defs, s.expressions, s.curves_2d, "cpcds   ", 0, 1));
  EXPECT_EQ(s.defs.command_status, 0);
  curve3d_reader rec;
  ASSERT_TRUE(curve3d_record_of(s.rc->ws, 3, rec));
  ASSERT_EQ(rec.point_count(), 3);
  const std::span<const int32_t> points = s.rc->ws.array(run::ws_slot::curve3d_points);
  const std::size_t first = static_cast<std::size_t>(rec.point_position());
  EXPECT_EQ(std::bit_cast<float>(points[first + 3]), 1.0f);  // the second point, moved up by 5
  EXPECT_EQ(std::bit_cast<float>(points[first + 5]), 5.0f);
  for (const int32_t source : {0, 9, 3}) {
    SCOPED_TRACE(source);
    ASSERT_TRUE(define_3d_curve(*s.rc, s.defs, s.expressions, s.curves_2d, "cpcds   ", 0, source));
    EXPECT_EQ(s.defs.command_status, 3);
  }
  s.defs.table.current_3d_curve = 0;  // no current curve: refused, status 0
  ASSERT_TRUE(define_3d_curve(*s.rc, s.defs, s.expressions, s.curves_2d, "cpcds   ", 0, 1));
  EXPECT_EQ(s.defs.command_status, 0);
  ASSERT_TRUE(curve3d_record_of(s.rc->ws, 3, rec));
  EXPECT_EQ(rec.point_count(), 3);
}

}  // namespace
}  // namespace hf::geometry
