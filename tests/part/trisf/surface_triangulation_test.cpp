// The triangulation core on skewed flat patches: Euler's count, loop pieces
// as mesh edges, no triangle in a hole, degenerate measures, and random
// small loops that must end with a mesh or a failure code.
#include "part/trisf/surface_triangulation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <utility>

namespace hf::part::trisf {
namespace {

// A skewed plane over the unit square: (s, t) -> (2 s + 0.3 t, 0.4 s + t, 0.2 s - 0.1 t).
std::array<float, 3> skewed_plane(double s, double t) {
  return {static_cast<float>(2 * s + 0.3 * t), static_cast<float>(0.4 * s + t), static_cast<float>(0.2 * s - 0.1 * t)};
}

void add_loop(unit_loops& l, const std::vector<std::array<double, 2>>& p) {
  const int32_t first = l.starts.back();
  for (const auto& q : p) l.s.push_back(static_cast<float>(q[0])), l.t.push_back(static_cast<float>(q[1]));
  l.s.push_back(static_cast<float>(p[0][0])), l.t.push_back(static_cast<float>(p[0][1]));
  l.starts.push_back(first + static_cast<int32_t>(p.size()) + 1);
  l.piece_bounds.push_back(first);
  l.piece_bounds.push_back(first + static_cast<int32_t>(p.size()));
}

std::vector<std::array<double, 2>> circle(double cs, double ct, double r, int n) {
  std::vector<std::array<double, 2>> p;
  for (int k = 0; k < n; ++k) {
    const double a = 2 * 3.14159265358979 * k / n;
    p.push_back({cs + r * std::cos(a), ct + r * std::sin(a)});
  }
  return p;
}

std::vector<std::array<double, 2>> square_loop(int per_side) {
  std::vector<std::array<double, 2>> p;
  for (int k = 0; k < per_side; ++k) p.push_back({0.05 + 0.9 * k / per_side, 0.05});
  for (int k = 0; k < per_side; ++k) p.push_back({0.95, 0.05 + 0.9 * k / per_side});
  for (int k = 0; k < per_side; ++k) p.push_back({0.95 - 0.9 * k / per_side, 0.95});
  for (int k = 0; k < per_side; ++k) p.push_back({0.05, 0.95 - 0.9 * k / per_side});
  return p;
}

triangulation_input input_of(const unit_loops& l, float max_area) {
  triangulation_input in;
  in.loops = &l;
  // Uneven grid lines, so the plane of grid indices is not the unit square.
  for (int k = 0; k <= 10; ++k) in.grid_s.push_back(std::pow(k / 10.0, 1.3)), in.grid_t.push_back(std::sqrt(k / 10.0));
  in.settings = {max_area, 10.0f, 30.0f, 1.0e-6f, 2, 0.5f};
  in.surface = skewed_plane;
  return in;
}

// Every loop's consecutive boundary nodes are joined by a triangle edge, and
// the mesh has as many triangles as Euler's count for its holes gives.
void expect_sound_mesh(const triangulation_result& r, int holes) {
  ASSERT_EQ(r.code, triangulation_code::done);
  std::set<std::pair<int32_t, int32_t>> edges;
  for (const auto& t : r.triangles) {
    EXPECT_LT(t[0], t[1]);
    EXPECT_LT(t[1], t[2]);
    edges.insert({t[0], t[1]}), edges.insert({t[1], t[2]}), edges.insert({t[0], t[2]});
  }
  int64_t boundary_edges = 0;
  for (const auto& list : r.boundary) {
    for (std::size_t k = 0; k + 1 < list.size(); ++k) {
      const auto e = std::minmax(list[k], list[k + 1]);
      EXPECT_TRUE(edges.count({e.first, e.second})) << "piece " << e.first << "-" << e.second;
      ++boundary_edges;
    }
  }
  const auto nodes = static_cast<int64_t>(r.x.size());
  // T = 2 N - Nb - 2 + 2 H for a planar region with H holes.
  EXPECT_EQ(static_cast<int64_t>(r.triangles.size()), 2 * nodes - boundary_edges - 2 + 2 * holes);
}

TEST(SurfaceTriangulation, PatchWithTwoHolesIsSoundAndHolesAreEmpty) {
  unit_loops l;
  add_loop(l, square_loop(8));
  add_loop(l, circle(0.3, 0.3, 0.12, 12));
  add_loop(l, circle(0.65, 0.6, 0.15, 16));
  jitter_random random;
  const triangulation_result r = triangulate_surface_grid(input_of(l, 0.01f), random);
  expect_sound_mesh(r, 2);
  double area = 0;
  for (const auto& t : r.triangles) {
    const auto p = [&](int32_t k) {
      return std::array<float, 3>{r.x[static_cast<std::size_t>(k - 1)], r.y[static_cast<std::size_t>(k - 1)],
                                  r.z[static_cast<std::size_t>(k - 1)]};
    };
    area += measure_triangle(p(t[0]), p(t[1]), p(t[2])).area;
  }
  // The skewed plane scales parameter area by |(2, .4, .2) x (.3, 1, -.1)|.
  const double scale = std::sqrt(0.24 * 0.24 + 0.26 * 0.26 + 1.88 * 1.88);
  const double polygon = 0.81 - 12 * 0.5 * 0.0144 * std::sin(2 * 3.14159265 / 12) -
                         16 * 0.5 * 0.0225 * std::sin(2 * 3.14159265 / 16);
  EXPECT_NEAR(area, polygon * scale, 1e-3 * polygon * scale);
  EXPECT_GT(r.triangles.size(), 100u);
}

TEST(SurfaceTriangulation, MeasuresOfRegularAndFlatTriangles) {
  const triangle_measure eq = measure_triangle({0, 0, 0}, {1, 0, 0}, {0.5f, std::sqrt(0.75f), 0});
  EXPECT_NEAR(eq.aspect, 1.0, 1e-5);
  const triangle_measure right = measure_triangle({0, 0, 0}, {1, 0, 0}, {0, 1, 0});
  EXPECT_NEAR(right.aspect, std::sqrt(2.0) / (4 - 2 * std::sqrt(2.0)), 1e-5);
  EXPECT_NEAR(right.area, 0.5, 1e-6);
  for (const auto& flat : {measure_triangle({0, 0, 0}, {1, 0, 0}, {2, 0, 0}),
                           measure_triangle({1, 1, 1}, {1, 1, 1}, {1, 1, 1})}) {
    EXPECT_EQ(flat.area, 0.0f);
    EXPECT_EQ(flat.aspect, flat_triangle_aspect);
  }
}

TEST(SurfaceTriangulation, EmptyGridAndTinyLoopsFailWithACode) {
  unit_loops l;
  add_loop(l, square_loop(2));
  triangulation_input in = input_of(l, 0.01f);
  jitter_random random;
  in.grid_s.clear();
  EXPECT_EQ(triangulate_surface_grid(in, random).code, triangulation_code::empty_grid);
  unit_loops two;
  add_loop(two, {{0.1, 0.1}, {0.2, 0.2}});
  EXPECT_EQ(triangulate_surface_grid(input_of(two, 0.01f), random).code, triangulation_code::bad_loops);
}

// A seed in a loop of many points lies in the circles of most triangles
// between them: lists too short for that cavity end the attempt with
// list_full (the caller lengthens them), long enough lists give the mesh.
TEST(SurfaceTriangulation, CavityBeyondTheListsAsksForLongerLists) {
  unit_loops l;
  add_loop(l, square_loop(200));
  triangulation_input in = input_of(l, 0.01f);
  in.list_capacity = 16;
  jitter_random random;
  EXPECT_EQ(triangulate_surface_grid(in, random).code, triangulation_code::list_full);
  in.list_capacity = 4096;
  expect_sound_mesh(triangulate_surface_grid(in, random), 0);
}

// Lists that grow with the triangulation never end the attempt and give the
// mesh of lists long enough from the start, node for node.
TEST(SurfaceTriangulation, GrowingListsGiveTheMeshOfLongLists) {
  unit_loops l;
  add_loop(l, square_loop(200));
  triangulation_input in = input_of(l, 0.01f);
  in.list_capacity = 4096;
  jitter_random long_random;
  const triangulation_result long_lists = triangulate_surface_grid(in, long_random);
  ASSERT_EQ(long_lists.code, triangulation_code::done);
  in.list_capacity = 16;
  in.grow_lists = true;
  jitter_random grow_random;
  const triangulation_result grown = triangulate_surface_grid(in, grow_random);
  ASSERT_EQ(grown.code, triangulation_code::done);
  EXPECT_EQ(grown.triangles, long_lists.triangles);
  EXPECT_EQ(grown.x, long_lists.x);
  EXPECT_EQ(grown.y, long_lists.y);
  EXPECT_EQ(grown.boundary, long_lists.boundary);
  EXPECT_EQ(grow_random.state, long_random.state);
}

// Near-degenerate faces end quickly with a sound mesh or a failure code.
TEST(SurfaceTriangulation, NearDegenerateFacesEndSoundOrFail) {
  struct face {
    const char* name;
    std::vector<std::vector<std::array<double, 2>>> loops;
    bool pole = false;
  };
  const std::vector<face> faces = {
      {"slot hole 0.4 x 0.0002", {square_loop(6), {{0.3, 0.5}, {0.7, 0.5}, {0.7, 0.5002}, {0.3, 0.5002}}}},
      {"vertex 1e-7 off a side", {{{0.05, 0.05}, {0.5, 0.05 + 1e-7}, {0.95, 0.05}, {0.95, 0.95}, {0.05, 0.95}}}},
      {"sliver", {{{0.0, 0.0}, {1.0, 0.0}, {0.5, 1e-4}}}},
      {"coincident points", {{{0.1, 0.1}, {0.9, 0.1}, {0.9, 0.1}, {0.9, 0.9}, {0.1, 0.9}, {0.1, 0.9}}}},
      {"loop along a pole", {square_loop(5)}, true},
  };
  for (const face& f : faces) {
    SCOPED_TRACE(f.name);
    unit_loops l;
    for (const auto& loop : f.loops) add_loop(l, loop);
    triangulation_input in = input_of(l, 0.01f);
    // A surface whose side t = 0.95 shrinks to one point (a pole).
    if (f.pole) {
      in.surface = [](double s, double t) {
        const double r = 0.95 - std::min(t, 0.95);
        return std::array<float, 3>{static_cast<float>(r * std::cos(3 * s)), static_cast<float>(r * std::sin(3 * s)),
                                    static_cast<float>(t)};
      };
    }
    jitter_random random;
    const triangulation_result r = triangulate_surface_grid(in, random);
    if (r.code == triangulation_code::done) expect_sound_mesh(r, static_cast<int>(f.loops.size()) - 1);
  }
}

// Random small loops (stars about a centre, sometimes with a hole) end with
// a sound mesh or a failure code. HF_TRISF_FUZZ_INPUTS sets the count for
// longer runs.
TEST(SurfaceTriangulation, RandomSmallLoopsEndSoundOrFail) {
  const char* env = std::getenv("HF_TRISF_FUZZ_INPUTS");
  const int inputs = env ? std::atoi(env) : 20000;
  jitter_random draw{12345};
  jitter_random random;
  int meshes = 0;
  for (int c = 0; c < inputs; ++c) {
    unit_loops l;
    const int n = 3 + static_cast<int>(draw.next() * 9);
    std::vector<std::array<double, 2>> p;
    const double r0 = 0.15 + 0.3 * draw.next();
    for (int k = 0; k < n; ++k) {
      const double a = 2 * 3.14159265358979 * (k + 0.8 * draw.next()) / n;
      const double r = draw.next() < 0.8 ? r0 : 0.05 + 0.4 * draw.next();
      // Points snapped to a coarse lattice now and then, so some coincide.
      double ps = 0.5 + r * std::cos(a), pt = 0.5 + r * std::sin(a);
      if (draw.next() < 0.2) ps = std::round(ps * 8) / 8, pt = std::round(pt * 8) / 8;
      p.push_back({ps, pt});
    }
    add_loop(l, p);
    const bool hole = n >= 6 && draw.next() < 0.3;
    if (hole) add_loop(l, circle(0.5, 0.5, 0.03, 5));
    triangulation_input in = input_of(l, c % 50 == 0 ? 0.02f : 100.0f);
    const triangulation_result r = triangulate_surface_grid(in, random);
    if (r.code != triangulation_code::done) continue;
    ++meshes;
    for (const auto& list : r.boundary) ASSERT_GE(list.size(), 3u) << c;
    for (const auto& t : r.triangles) {
      ASSERT_TRUE(t[0] < t[1] && t[1] < t[2] && t[0] >= 1 && t[2] <= static_cast<int32_t>(r.x.size())) << c;
    }
  }
  EXPECT_GT(meshes, inputs / 2);
}

}  // namespace
}  // namespace hf::part::trisf
