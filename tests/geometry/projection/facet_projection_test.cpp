// Projection onto facets where facets are equally near: a point on the
// plane of symmetry of a valley has a foot on either wing, and the points a
// few units in the last place to either side of that plane (the coincident
// nodes of two parts meeting there) must keep one foot; a facet repeated
// thousands of times projects as the surface without the copies, as fast;
// a few far facets are listed apart from the bucket table and still found.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <vector>

#include "geometry/projection/facet_projection.h"
#include "geometry/projection/patch_projection.h"
#include "geometry/surfaces/facet_surface_block.h"
#include "run/work_space/work_space.h"

#include "facet_sphere_fixture.h"

namespace hf::geometry {
namespace {

using vec = std::array<double, 3>;

// A valley of two wings rising at 30 degrees from a crease, seen in a tilted
// frame: local (x, y, z) goes to origin + x e1 + y e2 + z e3.
struct valley {
  vec origin{0.37, -1.2, 2.05}, e1{}, e2{}, e3{};
  double slope = M_PI / 6.0;
  valley() {
    // A rotation by 0.7 rad about (0.3, 0.8, 0.5).
    const vec a{0.3, 0.8, 0.5};
    const double l = std::sqrt(a[0] * a[0] + a[1] * a[1] + a[2] * a[2]);
    const double x = a[0] / l, y = a[1] / l, z = a[2] / l, c = std::cos(0.7), s = std::sin(0.7), t = 1.0 - c;
    e1 = {t * x * x + c, t * x * y + s * z, t * x * z - s * y};
    e2 = {t * x * y - s * z, t * y * y + c, t * y * z + s * x};
    e3 = {t * x * z + s * y, t * y * z - s * x, t * z * z + c};
  }
  vec at(double x, double y, double z) const {
    return {origin[0] + x * e1[0] + y * e2[0] + z * e3[0], origin[1] + x * e1[1] + y * e2[1] + z * e3[1],
            origin[2] + x * e1[2] + y * e2[2] + z * e3[2]};
  }
  // Columns c = -4 .. 4 across (the crease at 0), rows along it; two
  // triangles a cell, numbered row by row, so the wings' facets interleave.
  facet_mesh mesh() const {
    facet_mesh m;
    constexpr int columns = 9, rows = 7;
    for (int r = 0; r < rows; ++r) {
      for (int c = -4; c <= 4; ++c) {
        const double t = std::abs(c) / 4.0, side = c < 0 ? -1.0 : 1.0;
        const vec p = at(side * t * std::cos(slope), t * std::sin(slope), -1.0 + r / 3.0);
        m.x.push_back(static_cast<float>(p[0]));
        m.y.push_back(static_cast<float>(p[1]));
        m.z.push_back(static_cast<float>(p[2]));
      }
    }
    const auto point = [](int c, int r) { return r * columns + c + 1; };
    for (int r = 0; r + 1 < rows; ++r) {
      for (int c = 0; c + 1 < columns; ++c) {
        m.facets.push_back({point(c, r), point(c + 1, r), point(c + 1, r + 1), point(c + 1, r + 1)});
        m.facets.push_back({point(c, r), point(c + 1, r + 1), point(c, r + 1), point(c, r + 1)});
      }
    }
    return m;
  }
};

bool store_valley_as_surface_1(const facet_mesh& m, run::work_space& ws) {
  if (!ws.allocate(200'000) || !ws.resize_ws_array(run::ws_slot::surface_table, 5)) return false;
  int32_t largest = 0;
  facet_block_summary s;
  const bucket_cell_sizer sizer = [](int64_t, float dx, float dy, float dz) { return std::max({dx, dy, dz}) / 8.0f; };
  if (append_facet_surface_block(ws, largest, sizer, m, -2.0f, s) != facet_build_status::done) return false;
  ws.array(run::ws_slot::surface_table)[2] = s.block_start;
  return true;
}

point3 rounded(const vec& p) { return {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])}; }

float gap(const point3& a, const point3& b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}

TEST(FacetProjection, PointsAcrossAPlaneOfSymmetryKeepOneFoot) {
  const valley v;
  run::work_space ws;
  ASSERT_TRUE(store_valley_as_surface_1(v.mesh(), ws));
  run::command_io io;
  const projection_context ctx{ws, io};
  int32_t cases = 0;
  for (int i = 0; i < 9; ++i) {
    for (int j = 0; j < 9; ++j) {
      const double h = 0.2 + 0.05 * i, z = -0.6 + 0.15 * j;
      // On the plane, and 4e-7 of the coordinates' size to either side of it.
      const vec on = v.at(0.0, h, z);
      const double size = std::max({std::fabs(on[0]), std::fabs(on[1]), std::fabs(on[2])});
      std::array<point3, 3> feet{};
      for (int side = -1; side <= 1; ++side) {
        point3 p = rounded(v.at(side * 4e-7 * size, h, z)), n{};
        ASSERT_EQ(pjptply(ctx, p, n, 1, 3.16e18f, 30), 0) << h << " " << z;
        feet[static_cast<std::size_t>(side + 1)] = p;
        // On a wing, at the distance of its plane.
        EXPECT_NEAR(gap(p, rounded(v.at(0.0, h, z))), h * std::cos(v.slope), 1e-5) << h << " " << z;
      }
      // The mirrored feet lie 2 h cos sin apart (0.17 and more).
      EXPECT_LT(gap(feet[0], feet[1]), 1e-5f) << h << " " << z;
      EXPECT_LT(gap(feet[2], feet[1]), 1e-5f) << h << " " << z;
      ++cases;
    }
  }
  EXPECT_EQ(cases, 81);
}

// The cube of the STL test file, its points numbered as the reader meets
// them; copies of its second facet follow it.
facet_mesh cube_with_copies(int copies) {
  facet_mesh m;
  m.x = {0, 0, 0, 0, 2, 2, 2, 2};
  m.y = {2, 2, 0, 0, 2, 2, 0, 0};
  m.z = {2, 0, 0, 2, 2, 0, 2, 0};
  m.facets = {{1, 2, 3, 3}, {3, 4, 1, 1}};
  m.facets.insert(m.facets.end(), static_cast<std::size_t>(copies), facet_record{3, 4, 1, 1});
  m.facets.insert(m.facets.end(), {{5, 6, 2, 2}, {2, 1, 5, 5}, {7, 8, 6, 6}, {6, 5, 7, 7}, {4, 3, 8, 8},
                                   {8, 7, 4, 4}, {5, 1, 4, 4}, {4, 7, 5, 5}, {8, 3, 2, 2}, {2, 6, 8, 8}});
  return m;
}

// A facet repeated thousands of times shares its edges and corners with
// every copy: each copy whose foot lands on one must not walk the facets
// there again, or the search grows with the square of the copies. The feet
// are those of the cube alone: above the top face, inside the repeated
// facet, on its diagonal edge and at its corner.
TEST(FacetProjection, AFacetRepeatedThousandsOfTimesProjectsAsItsSurface) {
  const std::array<point3, 4> points{{{0.5f, 1.2f, 5.0f}, {-3.0f, 0.4f, 1.3f}, {-1.0f, 1.0f, 1.0f}, {-1.0f, -1.0f, 3.0f}}};
  std::array<std::array<point3, 2>, 4> feet{};
  for (const int copies : {0, 3000}) {
    SCOPED_TRACE(copies);
    run::work_space ws;
    ASSERT_TRUE(ws.allocate(2'000'000) && ws.resize_ws_array(run::ws_slot::surface_table, 5));
    const facet_mesh m = cube_with_copies(copies);
    const auto items = static_cast<int64_t>(m.x.size() + m.facets.size());
    // About one cell a point, as the run's sizer gives.
    const bucket_cell_sizer sizer = [](int64_t n, float dx, float dy, float dz) {
      return std::cbrt(dx * dy * dz / static_cast<float>(n));
    };
    int32_t largest = 0;
    facet_block_summary s;
    ASSERT_EQ(append_facet_surface_block(ws, largest, sizer, m, -2.0f, s), facet_build_status::done);
    ASSERT_LT(ws.get_ws_array_length(run::ws_slot::surface_index), 32 * items);
    ws.array(run::ws_slot::surface_table)[2] = s.block_start;
    run::command_io io;
    const projection_context ctx{ws, io};
    const auto start = std::chrono::steady_clock::now();
    for (std::size_t k = 0; k < points.size(); ++k) {
      point3 p = points[k], n{};
      // The copies make the edges of the repeated facet edges of more than
      // two facets, which the status of a foot there tells (-2).
      const int32_t status = pjptply(ctx, p, n, 1, 3.16e18f, 30);
      EXPECT_EQ(status, copies > 0 && k >= 2 ? -2 : 0) << k;
      feet[k][copies == 0 ? 0 : 1] = p;
    }
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(5));
  }
  const std::array<point3, 4> expected{{{0.5f, 1.2f, 2.0f}, {0.0f, 0.4f, 1.3f}, {0.0f, 1.0f, 1.0f}, {0.0f, 0.0f, 2.0f}}};
  for (std::size_t k = 0; k < points.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(feet[k][1], feet[k][0]);
    EXPECT_LT(gap(feet[k][0], expected[k]), 1e-5f);
  }
}

// A bumpy sphere seen off the origin, with far facets added as faulty
// exports leave them: one 1e10 out on the axes, one reaching from a corner
// of the sphere 1e6 out, one small one 1e7 away.
facet_mesh bumpy_sphere(bool far) {
  int32_t k = 0;
  facet_mesh m = ::hf::geometry::fixture::uv_sphere(13, 22, [&k] { return 1.0 + 0.05 * std::sin(1.7 * ++k); }, false);
  for (std::size_t i = 0; i < m.x.size(); ++i) {
    m.x[i] += 3.25f;
    m.y[i] -= 1.5f;
    m.z[i] += 0.75f;
  }
  if (!far) return m;
  const auto add = [&m](float x, float y, float z) {
    m.x.push_back(x);
    m.y.push_back(y);
    m.z.push_back(z);
    return static_cast<int32_t>(m.x.size());
  };
  const int32_t a = add(1e10f, 0, 0), b = add(0, 1e10f, 0), c = add(0, 0, 1e10f);
  m.facets.push_back({a, b, c, c});
  const int32_t d = add(1e6f, 2e6f, 0.5f);
  m.facets.push_back({1, 2, d, d});
  const int32_t e = add(1e7f, 0, 0), f = add(1e7f, 1, 0), g = add(1e7f, 0, 1);
  m.facets.push_back({e, f, g, g});
  return m;
}

struct stored_surface {
  run::work_space ws;
  run::command_io io;
  int32_t block = -1;
  explicit stored_surface(const facet_mesh& m) {
    if (!ws.allocate(2'000'000) || !ws.resize_ws_array(run::ws_slot::surface_table, 5)) return;
    const bucket_cell_sizer sizer = [](int64_t n, float dx, float dy, float dz) {
      return std::cbrt(dx * dy * dz / static_cast<float>(n));
    };
    int32_t largest = 0;
    facet_block_summary s;
    if (append_facet_surface_block(ws, largest, sizer, m, -2.0f, s) != facet_build_status::done) return;
    block = s.block_start;
    ws.array(run::ws_slot::surface_table)[2] = block;
  }
  // The header words of the bucket table's box, cells and cell edge.
  std::vector<int32_t> table_words() const {
    const auto slot = ws.array(run::ws_slot::surface_index);
    const auto word = [&](int k) { return slot[static_cast<std::size_t>(block + k - 1)]; };
    std::vector<int32_t> words;
    for (int k = 0; k < 6; ++k) words.push_back(word(facet_header_word::box + k));
    for (int k = 0; k < 3; ++k) words.push_back(word(facet_header_word::cell_counts + k));
    words.push_back(word(facet_header_word::cell_edge));
    return words;
  }
};

// The nearest foot of any facet, tried one by one.
double nearest_facet_distance(const facet_mesh& m, const point3& q) {
  double best = 1e300;
  for (const facet_record& f : m.facets) {
    const auto corner = [&m](int32_t v) {
      const auto i = static_cast<std::size_t>(v - 1);
      return patch_point{m.x[i], m.y[i], m.z[i]};
    };
    const triangle_foot t = project_to_triangle({corner(f[0]), corner(f[1]), corner(f[2])}, q);
    if (t.status != 0) continue;
    best = std::min(best, std::hypot(double{t.point[0]} - q[0], double{t.point[1]} - q[1], double{t.point[2]} - q[2]));
  }
  return best;
}

// A few far facets are kept out of the bucket table, which is that of the
// other facets, and every search also tries them: each foot is as near as
// the nearest of all the facets, on the sphere and near each far facet, and
// the feet on the sphere are those of the sphere without the far facets;
// a point within reach of a far facet alone finds it.
TEST(FacetProjection, FarFacetsLeaveTheTableOfTheRestAndAreStillFound) {
  const facet_mesh whole = bumpy_sphere(true), sphere = bumpy_sphere(false);
  stored_surface plain(sphere), with_far(whole);
  ASSERT_GE(plain.block, 0);
  ASSERT_GE(with_far.block, 0);
  EXPECT_EQ(with_far.table_words(), plain.table_words());
  std::vector<point3> points;
  for (int i = 0; i < 60; ++i) {
    const double t = 0.3 + 0.043 * i, ph = 1.1 * i, r = 0.7 + 0.011 * i;
    points.push_back({static_cast<float>(3.25 + r * std::sin(t) * std::cos(ph)),
                      static_cast<float>(-1.5 + r * std::sin(t) * std::sin(ph)),
                      static_cast<float>(0.75 + r * std::cos(t))});
  }
  const std::size_t on_sphere = points.size();
  points.push_back({3.4e9f, 3.3e9f, 3.2e9f});
  points.push_back({5e5f, 1e6f, 40.0f});
  points.push_back({1e7f + 5.0f, 0.2f, 0.3f});
  points.push_back({1e7f - 3.0f, 0.3f, 0.2f});
  for (std::size_t i = 0; i < points.size(); ++i) {
    SCOPED_TRACE(i);
    point3 p = points[i], n{};
    const point3 q = points[i];
    // 0, or -1 for a foot near an edge.
    const int32_t status = pjptply(projection_context{with_far.ws, with_far.io}, p, n, 1, 3.16e18f, 30);
    ASSERT_LE(status, 0);
    const double got = std::hypot(double{p[0]} - q[0], double{p[1]} - q[1], double{p[2]} - q[2]);
    const double size = std::max({std::fabs(q[0]), std::fabs(q[1]), std::fabs(q[2])});
    const double nearest = nearest_facet_distance(whole, q);
    EXPECT_NEAR(got, nearest, 1e-6 * size);
    // Unless the sliver from the pole is the nearer.
    if (i < on_sphere && nearest_facet_distance(sphere, q) == nearest) {
      point3 alone = q, n_alone{};
      EXPECT_EQ(pjptply(projection_context{plain.ws, plain.io}, alone, n_alone, 1, 3.16e18f, 30), status);
      EXPECT_EQ(p, alone);
      EXPECT_EQ(n, n_alone);
    }
  }
  // Within a short reach of a far facet alone, beyond it of every facet.
  point3 near_far{1e7f + 5.0f, 0.2f, 0.3f}, n{};
  EXPECT_LE(pjptply(projection_context{with_far.ws, with_far.io}, near_far, n, 1, 10.0f, 30), 0);
  EXPECT_EQ(near_far, (point3{1e7f, 0.2f, 0.3f}));
  point3 beyond{1e7f + 50.0f, 0.2f, 0.3f};
  EXPECT_EQ(pjptply(projection_context{with_far.ws, with_far.io}, beyond, n, 1, 10.0f, 30), 1);
}

// The mesh with every coordinate times s and then moved by offset, rounded
// to 32 bits once.
facet_mesh scaled(const facet_mesh& m, double s, const vec& offset = {}) {
  facet_mesh out = m;
  const auto place = [s](std::vector<float>& c, double o) {
    for (float& v : c) v = static_cast<float>(v * s + o);
  };
  place(out.x, offset[0]);
  place(out.y, offset[1]);
  place(out.z, offset[2]);
  return out;
}

// A surface far from unit size is searched as its unit-size copy is: the
// bumpy sphere (triangles and a band of quads) and points about it, all
// scaled by each factor, give the feet and normals of the unit copy scaled,
// within the rounding of the scaled coordinates. Far above unit size the
// squared distances passed the no-limit value of the search's nearest
// points, which lost them (an internal error ended the run, or the feet
// were wrong).
TEST(FacetProjection, SurfacesFarFromUnitSizeProjectAsTheirUnitCopy) {
  int32_t k = 0;
  facet_mesh unit = ::hf::geometry::fixture::uv_sphere(13, 22, [&k] { return 1.0 + 0.05 * std::sin(1.7 * ++k); }, true);
  unit = scaled(unit, 1.0, {3.25, -1.5, 0.75});
  std::vector<point3> points;
  for (int i = 0; i < 40; ++i) {
    const double t = 0.2 + 0.07 * i, ph = 1.3 * i, r = 0.8 + 0.015 * i;
    points.push_back({static_cast<float>(3.25 + r * std::sin(t) * std::cos(ph)),
                      static_cast<float>(-1.5 + r * std::sin(t) * std::sin(ph)),
                      static_cast<float>(0.75 + r * std::cos(t))});
  }
  stored_surface base(unit);
  ASSERT_GE(base.block, 0);
  std::vector<point3> feet, normals;
  for (const point3& q : points) {
    point3 p = q, n{};
    ASSERT_LE(pjptply(projection_context{base.ws, base.io}, p, n, 1, 3.16e18f, 30), 0);
    feet.push_back(p);
    normals.push_back(n);
  }
  for (const double s : {1e-30, 1e-20, 1e-12, 3e-7, 7e7, 2e9, 1e12, 1e17}) {
    SCOPED_TRACE(s);
    stored_surface copy(scaled(unit, s));
    ASSERT_GE(copy.block, 0);
    for (std::size_t i = 0; i < points.size(); ++i) {
      SCOPED_TRACE(i);
      point3 p{}, n{};
      for (std::size_t c = 0; c < 3; ++c) p[c] = static_cast<float>(points[i][c] * s);
      EXPECT_LE(pjptply(projection_context{copy.ws, copy.io}, p, n, 1, 3.16e18f, 30), 0);
      // The facets are not oriented alike: a normal is known up to its sign.
      const double along = double{n[0]} * normals[i][0] + double{n[1]} * normals[i][1] + double{n[2]} * normals[i][2];
      EXPECT_NEAR(std::fabs(along), 1.0, 1e-6);
      for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(p[c] / s, feet[i][c], 2e-6);
    }
    EXPECT_FALSE(copy.io.run_ended);
  }
}

// Points about unit distance from a square of two facets of side 1e-18 to
// 1e-38 land on it: the search's squared distances stay finite however far
// the point lies for the surface's size. Such points ended the run with an
// internal error.
TEST(FacetProjection, PointsFarBeyondATinySurfaceLandOnIt) {
  const point3 points[] = {{0.5f, 0.5f, 1.0f}, {-1.0f, 2.0f, 3.0f}, {0.3f, -0.7f, -2.0f}, {0.0f, 0.0f, 1e-3f}};
  for (const float side : {1e-18f, 1e-20f, 1e-30f, 1e-38f}) {
    SCOPED_TRACE(side);
    facet_mesh m;
    m.x = {0.0f, side, side, 0.0f};
    m.y = {0.0f, 0.0f, side, side};
    m.z = {0.0f, 0.0f, 0.0f, 0.0f};
    m.facets = {{1, 2, 3, 3}, {1, 3, 4, 4}};
    stored_surface tiny(m);
    ASSERT_GE(tiny.block, 0);
    for (const point3& q : points) {
      SCOPED_TRACE(q[0]);
      point3 p = q, n{};
      EXPECT_LE(pjptply(projection_context{tiny.ws, tiny.io}, p, n, 1, 3.16e18f, 30), 0);
      EXPECT_TRUE(p[0] >= 0.0f && p[0] <= side && p[1] >= 0.0f && p[1] <= side) << p[0] << " " << p[1];
      EXPECT_EQ(p[2], 0.0f);
    }
    EXPECT_FALSE(tiny.io.run_ended);
  }
}

// One triangle spanning -1.7e38 to 1.7e38: the block's box, widened by its
// margin, keeps a finite extent (it overflowed, and the surface was refused
// as too large for the work space), and points project onto the triangle.
TEST(FacetProjection, ATriangleSpanningNearlyAllRealsProjects) {
  facet_mesh m;
  m.x = {-1.7e38f, 1.7e38f, 0.0f};
  m.y = {-1.7e38f, -1.7e38f, 1.7e38f};
  m.z = {0.0f, 0.0f, 0.0f};
  m.facets = {{1, 2, 3, 3}};
  stored_surface huge(m);
  ASSERT_GE(huge.block, 0);
  const point3 points[] = {{0.5f, 0.5f, 1.0f}, {1e18f, -2e18f, 3e18f}, {-1e37f, 0.0f, -1e17f}};
  for (const point3& q : points) {
    SCOPED_TRACE(q[0]);
    point3 p = q, n{};
    EXPECT_LE(pjptply(projection_context{huge.ws, huge.io}, p, n, 1, 3.16e18f, 30), 0);
    EXPECT_EQ(p[0], q[0]);
    EXPECT_EQ(p[1], q[1]);
    EXPECT_EQ(p[2], 0.0f);
  }
  EXPECT_FALSE(huge.io.run_ended);
}

// Points of a unit block above, on and below a large flat sheet keep their
// place along it: a square of two facets of side 1e6 to 1e20 with a corner
// at the origin, a tilted triangle of 1e7 and the triangle spanning
// -1.7e38 to 1.7e38. The feet on an edge (the square's side, the diagonal
// between its facets) were taken along the edge from its far end, whose
// coordinates round the node's digits away: (0, 0.5) landed at (0, 0.4375)
// at 1e6 and on the origin beyond 1e8.
TEST(FacetProjection, FeetOnALargeSheetKeepTheNodesPlaceAlongIt) {
  struct sheet_case {
    const char* what;
    facet_mesh mesh;
    std::array<double, 3> normal;  // of the plane through the origin
  };
  const auto square = [](float s) {
    facet_mesh m;
    m.x = {0.0f, s, s, 0.0f};
    m.y = {0.0f, 0.0f, s, s};
    m.z = {0.0f, 0.0f, 0.0f, 0.0f};
    m.facets = {{1, 2, 3, 3}, {1, 3, 4, 4}};
    return m;
  };
  // The plane z = 0.25 x + 0.5 y through the origin, seen from 1e7 away.
  facet_mesh tilted;
  tilted.x = {-1e7f, 1e7f, 0.0f};
  tilted.y = {-1e7f, -1e7f, 1e7f};
  tilted.z = {-0.75e7f, -0.25e7f, 0.5e7f};
  tilted.facets = {{1, 2, 3, 3}};
  facet_mesh huge;
  huge.x = {-1.7e38f, 1.7e38f, 0.0f};
  huge.y = {-1.7e38f, -1.7e38f, 1.7e38f};
  huge.z = {0.0f, 0.0f, 0.0f};
  huge.facets = {{1, 2, 3, 3}};
  const sheet_case cases[] = {
      {"a square of 1e6", square(1e6f), {0, 0, 1}},   {"a square of 1e7", square(1e7f), {0, 0, 1}},
      {"a square of 1e8", square(1e8f), {0, 0, 1}},   {"a square of 1e20", square(1e20f), {0, 0, 1}},
      {"a tilted triangle of 1e7", tilted, {-0.25, -0.5, 1}}, {"a triangle of 1.7e38", huge, {0, 0, 1}},
  };
  for (const sheet_case& c : cases) {
    SCOPED_TRACE(c.what);
    stored_surface sheet(c.mesh);
    ASSERT_GE(sheet.block, 0);
    const double unit = std::sqrt(c.normal[0] * c.normal[0] + c.normal[1] * c.normal[1] + c.normal[2] * c.normal[2]);
    for (const float x : {0.0f, 0.5f, 1.0f}) {
      for (const float y : {0.0f, 0.5f, 1.0f}) {
        // The node on the plane (to the rounding of its height), then a
        // unit above and below it along the plane's normal.
        const double height = -(c.normal[0] * x + c.normal[1] * y) / c.normal[2];
        const point3 on{x, y, static_cast<float>(height)};
        for (const double off : {0.0, 1.0, -1.0}) {
          SCOPED_TRACE(::testing::Message() << x << " " << y << " off " << off);
          point3 p{}, n{};
          for (std::size_t k = 0; k < 3; ++k) p[k] = static_cast<float>(on[k] + off * c.normal[k] / unit);
          EXPECT_LE(pjptply(projection_context{sheet.ws, sheet.io}, p, n, 1, 3.16e18f, 30), 0);
          for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(p[k], on[k], 1e-6f) << k;
        }
      }
    }
    EXPECT_FALSE(sheet.io.run_ended);
  }
}

// A terrain at georeferenced coordinates (x near 5.8e5, y near 4.79e6, as
// UTM metres are) is searched about a local origin: its feet are those of
// the same terrain at the origin, moved, within the rounding of 32-bit
// coordinates there (0.25 to 0.5). Searched about 0, the ties and margins
// that scale with the coordinates' size span several of its facets.
TEST(FacetProjection, ATerrainFarFromTheOriginProjectsAsItsCopyNearIt) {
  constexpr int cells = 40;
  constexpr double step = 10.0;
  const auto height = [](double x, double y) { return 75.0 + 25.0 * std::sin(x / 63.0) * std::cos(y / 87.0) + 0.02 * x; };
  facet_mesh near;
  for (int j = 0; j <= cells; ++j) {
    for (int i = 0; i <= cells; ++i) {
      near.x.push_back(static_cast<float>(i * step));
      near.y.push_back(static_cast<float>(j * step));
      near.z.push_back(static_cast<float>(std::round(height(i * step, j * step) * 1000.0) / 1000.0));
    }
  }
  const auto point = [](int i, int j) { return j * (cells + 1) + i + 1; };
  for (int j = 0; j < cells; ++j) {
    for (int i = 0; i < cells; ++i) {
      const int32_t a = point(i, j), b = point(i + 1, j), c = point(i + 1, j + 1), d = point(i, j + 1);
      near.facets.push_back({a, b, c, c});
      near.facets.push_back({a, c, d, d});
    }
  }
  const vec offset{581000.0, 4785000.0, 0.0};
  stored_surface at_origin(near), far(scaled(near, 1.0, offset));
  ASSERT_GE(at_origin.block, 0);
  ASSERT_GE(far.block, 0);
  for (int m = 0; m < 60; ++m) {
    SCOPED_TRACE(m);
    const double x = 30.0 + 5.7 * m, y = 370.0 - 5.3 * m, z = height(x, y) + 20.0 * std::sin(0.9 * m);
    point3 p{static_cast<float>(x), static_cast<float>(y), static_cast<float>(z)}, n{};
    point3 q{static_cast<float>(x + offset[0]), static_cast<float>(y + offset[1]), static_cast<float>(z)}, nq{};
    ASSERT_LE(pjptply(projection_context{at_origin.ws, at_origin.io}, p, n, 1, 3.16e18f, 30), 0);
    ASSERT_LE(pjptply(projection_context{far.ws, far.io}, q, nq, 1, 3.16e18f, 30), 0);
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(q[c] - offset[c], p[c], 1.0) << c;
  }
}

}  // namespace
}  // namespace hf::geometry
