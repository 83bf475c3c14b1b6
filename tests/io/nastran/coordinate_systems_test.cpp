// NASTRAN coordinate systems: the transform of points and vectors in the
// three kinds, a skewed system (no axis aligned with basic), chains of
// reference systems through a CORD1 built on grids of a third system, and
// the failures: cycles, degenerate definitions and a CORD1 on an undefined
// grid.
#include "io/nastran/nastran_coordinate_systems.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"

namespace hf::io {
namespace {

using run::testing_support::captured_output;
using vec = std::array<float, 3>;
using S = coordinate_system_kind;

void expect_near(const vec& got, const vec& want, float tolerance = 2e-5f) {
  for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(got[k], want[k], tolerance) << "component " << k;
}

coordinate_system_record cord2(S kind, vec a, vec b, vec c, int32_t rid = 0) {
  coordinate_system_record s;
  s.kind = kind;
  s.a = a;
  s.b = b;
  s.c = c;
  s.reference = rid;
  return s;
}
coordinate_system_record cord1(S kind, int32_t g1, int32_t g2, int32_t g3) {
  coordinate_system_record s;
  s.kind = kind;
  s.grid_ids = {g1, g2, g3};
  return s;
}

// The grids of a part: ids, coordinates as read and their CP, held in words
// as the part's node arrays hold them.
struct grid_set {
  std::vector<int32_t> x, y, z, cp;
  id_pair_table map;
  void add(int32_t id, vec p, int32_t system) {
    x.push_back(std::bit_cast<int32_t>(p[0]));
    y.push_back(std::bit_cast<int32_t>(p[1]));
    z.push_back(std::bit_cast<int32_t>(p[2]));
    cp.push_back(system);
    map.push_back({id, static_cast<int32_t>(cp.size())});
    std::sort(map.begin(), map.end(), [](const id_pair& l, const id_pair& r) { return l.first < r.first; });
  }
  vec at(std::size_t n) const {
    return {std::bit_cast<float>(x[n]), std::bit_cast<float>(y[n]), std::bit_cast<float>(z[n])};
  }
  nastran_node_view view() {
    return {part::real_words(x), part::real_words(y), part::real_words(z), cp, map};
  }
};

struct resolution {
  resolve_status status;
  std::string out;
  nastran_message_tally warnings;
};
resolution resolve(grid_set& grids, nastran_coordinate_systems& systems) {
  run::command_io io;
  resolution r{};
  captured_output out;
  r.status = resolve_coordinate_systems(grids.view(), systems, io, r.warnings);
  r.out = out.text();
  return r;
}

// A skewed frame: unit axes ex = (3,-6,2)/7, ey = (6,2,-3)/7, ez = (2,3,6)/7
// at the origin o = (1,2,3), given as A, B = A + 2 ez, C = A + 3 ex + 0.5 ez.
constexpr vec o{1, 2, 3};
constexpr vec ex{3 / 7.0f, -6 / 7.0f, 2 / 7.0f}, ey{6 / 7.0f, 2 / 7.0f, -3 / 7.0f}, ez{2 / 7.0f, 3 / 7.0f, 6 / 7.0f};
vec in_skewed(vec l, bool is_vector = false) {
  vec r{};
  for (std::size_t k = 0; k < 3; ++k) r[k] = (is_vector ? 0 : o[k]) + l[0] * ex[k] + l[1] * ey[k] + l[2] * ez[k];
  return r;
}
coordinate_system_record skewed(S kind, int32_t rid = 0) {
  vec b{}, c{};
  for (std::size_t k = 0; k < 3; ++k) {
    b[k] = o[k] + 2 * ez[k];
    c[k] = o[k] + 3 * ex[k] + 0.5f * ez[k];
  }
  return cord2(kind, o, b, c, rid);
}

TEST(CoordinateTransform, PointsAndVectorsOfEachKind) {
  struct transform_case {
    const char* name;
    coordinate_system_record system;
    vec local;
    bool is_vector;
    vec basic;
  };
  const vec zero{0, 0, 0}, on_z{0, 0, 1}, on_x{1, 0, 0}, on_y{0, 1, 0};
  const transform_case cases[] = {
      {"basic axes keep a point", cord2(S::cord2r, zero, on_z, on_x), {1, 2, 3}, false, {1, 2, 3}},
      {"x along basic y: local x", cord2(S::cord2r, zero, on_z, on_y), {1, 0, 0}, false, {0, 1, 0}},
      {"x along basic y: local y", cord2(S::cord2r, zero, on_z, on_y), {0, 1, 0}, false, {-1, 0, 0}},
      {"cylindrical (2, 90, 5)", cord2(S::cord2c, zero, on_z, on_x), {2, 90, 5}, false, {0, 2, 5}},
      {"spherical (1, 90, 0)", cord2(S::cord2s, zero, on_z, on_x), {1, 90, 0}, false, {1, 0, 0}},
      {"spherical (1, 90, 90)", cord2(S::cord2s, zero, on_z, on_x), {1, 90, 90}, false, {0, 1, 0}},
      {"spherical (1, 0, 0)", cord2(S::cord2s, zero, on_z, on_x), {1, 0, 0}, false, {0, 0, 1}},
      {"spherical (1, 0, 90)", cord2(S::cord2s, zero, on_z, on_x), {1, 0, 90}, false, {0, 0, 1}},
      {"skewed rectangular point", skewed(S::cord2r), {1, 2, 3}, false, in_skewed({1, 2, 3})},
      {"skewed vector: no origin", skewed(S::cord2r), {1, 2, 3}, true, in_skewed({1, 2, 3}, true)},
      {"skewed cylindrical point", skewed(S::cord2c), {2, 30, -1}, false,
       in_skewed({2 * std::cos(0.5235988f), 2 * std::sin(0.5235988f), -1})},
      {"skewed spherical point", skewed(S::cord2s), {2, 60, 45}, false,
       in_skewed({2 * std::sin(1.0471976f) * std::cos(0.7853982f), 2 * std::sin(1.0471976f) * std::sin(0.7853982f),
                   2 * std::cos(1.0471976f)})},
      {"curvilinear vectors are Cartesian", skewed(S::cord2c), {2, 30, -1}, true, in_skewed({2, 30, -1}, true)},
  };
  for (const transform_case& c : cases) {
    SCOPED_TRACE(c.name);
    nastran_coordinate_systems systems;
    systems.define(9, c.system);
    grid_set none;
    ASSERT_EQ(resolve(none, systems).status, resolve_status::resolved);
    const coordinate_system_record* s = systems.find_basic(9);
    ASSERT_NE(s, nullptr);
    expect_near(transform_to_basic(*s, c.local, c.is_vector), c.basic, 1e-4f);
  }
  // An id naming no resolved system leaves the values as they are.
  nastran_coordinate_systems systems;
  systems.define(3, cord2(S::cord2r, {1, 1, 1}, {1, 1, 1}, {2, 1, 1}));  // never resolved
  EXPECT_EQ(transform_to_basic(systems, 3, {4, 5, 6}, false), (vec{4, 5, 6}));
  EXPECT_EQ(transform_to_basic(systems, 77, {4, 5, 6}, true), (vec{4, 5, 6}));
}

TEST(CoordinateResolution, ChainsThroughSystemsBuiltOnGridsOfOtherSystems) {
  // System 1 is the skewed CORD2R. Grids 11 to 13 are given in system 1 and
  // carry CORD1R 2, whose frame is system 1 shifted by (1, 0, 0) and turned
  // a quarter about local z. CORD2C 3 has RID 2 and sits at (0, 0, 2) of
  // system 2. Grid 20 is given in 3, grid 21 in 2, grid 22 in a CID that no
  // card defines. Card order is the reverse of the dependencies.
  nastran_coordinate_systems systems;
  systems.define(3, cord2(S::cord2c, {0, 0, 2}, {0, 0, 3}, {1, 0, 2}, 2));
  systems.define(2, cord1(S::cord1r, 11, 12, 13));
  systems.define(1, skewed(S::cord2r));
  grid_set grids;
  grids.add(20, {1, 90, 0.5f}, 3);
  grids.add(11, {1, 0, 0}, 1);  // G1: origin of 2
  grids.add(12, {1, 0, 4}, 1);  // G2: on the z axis of 2
  grids.add(13, {1, 1, 0}, 1);  // G3: its x axis along local y of 1
  grids.add(21, {1, 0, 0}, 2);
  grids.add(22, {7, 8, 9}, 44);

  const resolution r = resolve(grids, systems);
  ASSERT_EQ(r.status, resolve_status::resolved) << r.out;
  EXPECT_EQ(r.out, "");
  EXPECT_EQ(grids.cp, (std::vector<int32_t>{0, 0, 0, 0, 0, 0}));
  // System 2: origin in_skewed(1,0,0), x = ey, y = -ex, z = ez of system 1.
  // Grid 21 = origin + x; grid 20 = (0,1,0.5) in 3 = (0,1,2.5) in 2.
  const vec o2 = in_skewed({1, 0, 0});
  vec g21{}, g20{};
  for (std::size_t k = 0; k < 3; ++k) {
    g21[k] = o2[k] + ey[k];
    g20[k] = o2[k] - ex[k] + 2.5f * ez[k];
  }
  expect_near(grids.at(4), g21);
  expect_near(grids.at(0), g20);
  expect_near(grids.at(1), o2);
  expect_near(grids.at(5), {7, 8, 9});
  const coordinate_system_record* s3 = systems.find_basic(3);
  ASSERT_NE(s3, nullptr);
  expect_near(s3->ex, ey);
  expect_near(s3->ez, ez);
}

TEST(CoordinateResolution, UnresolvableSystemsFailOnlyWhenAGridUsesThem) {
  struct failure_case {
    const char* name;
    std::vector<std::pair<int32_t, coordinate_system_record>> systems;
    int32_t grid_system;  // CP of grid 2 (grids 1 and 3 are in basic)
    resolve_status status;
    std::string out;
  };
  const vec zero{0, 0, 0}, on_z{0, 0, 1}, on_x{1, 0, 0};
  const failure_case cases[] = {
      {"a cycle of two systems, unused",
       {{1, cord2(S::cord2r, zero, on_z, on_x, 2)}, {2, cord2(S::cord2r, zero, on_z, on_x, 1)}},
       0, resolve_status::resolved, ""},
      {"a cycle of two systems, used",
       {{1, cord2(S::cord2r, zero, on_z, on_x, 2)}, {2, cord2(S::cord2r, zero, on_z, on_x, 1)}},
       2, resolve_status::failed, ""},
      {"a RID that names no system", {{1, cord2(S::cord2r, zero, on_z, on_x, 5)}}, 1, resolve_status::failed, ""},
      {"B on A", {{1, cord2(S::cord2r, zero, zero, on_x)}}, 0, resolve_status::failed,
       " error - NASTRAN CORD2R        1 at line        0 has its points on one line\n"},
      {"C on the line AB", {{1, cord2(S::cord2r, zero, on_z, {0, 0, 5})}}, 0, resolve_status::failed,
       " error - NASTRAN CORD2R        1 at line        0 has its points on one line\n"},
      {"a CORD1 on a grid that no GRID defines, unused", {{4, cord1(S::cord1c, 1, 99, 3)}}, 0,
       resolve_status::resolved, " warning - node       99 in CORD1C  card does not exist\n"},
      {"a CORD1 on a grid that no GRID defines, used", {{4, cord1(S::cord1s, 1, 3, 98)}}, 4, resolve_status::failed,
       " warning - node       98 in CORD1S  card does not exist\n"},
      {"a CORD1 on a grid given in itself", {{4, cord1(S::cord1r, 1, 2, 3)}}, 4, resolve_status::failed, ""},
  };
  for (const failure_case& c : cases) {
    SCOPED_TRACE(c.name);
    nastran_coordinate_systems systems;
    for (const auto& [cid, s] : c.systems) systems.define(cid, s);
    grid_set grids;
    grids.add(1, {0, 0, 0}, 0);
    grids.add(2, {0, 0, 1}, c.grid_system);
    grids.add(3, {1, 0, 0}, 0);
    const resolution r = resolve(grids, systems);
    EXPECT_EQ(r.status, c.status);
    EXPECT_EQ(r.out, c.out);
    EXPECT_EQ(r.warnings.count, c.out.starts_with(" warning") ? 1 : 0);
  }
}

TEST(CoordinateResolution, UndefinedGridWarningsAreCountedAndTenWritten) {
  nastran_coordinate_systems systems;
  for (int32_t cid = 1; cid <= 12; ++cid) systems.define(cid, cord1(S::cord1r, 1, 1000 + cid, 2));
  grid_set grids;
  grids.add(1, {0, 0, 0}, 0);
  grids.add(2, {1, 0, 0}, 0);
  const resolution r = resolve(grids, systems);
  EXPECT_EQ(r.status, resolve_status::resolved);
  EXPECT_EQ(r.warnings.count, 12);
  EXPECT_EQ(std::count(r.out.begin(), r.out.end(), '\n'), 10) << r.out;
  EXPECT_EQ(r.out.find(" warning - node     1001 in CORD1R  card does not exist\n"), 0u) << r.out;
  for (int32_t cid = 1; cid <= 12; ++cid) EXPECT_EQ(systems.find_basic(cid), nullptr);
}

}  // namespace
}  // namespace hf::io
