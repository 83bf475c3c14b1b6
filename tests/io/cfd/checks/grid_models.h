// Models of skewed blocks for the tests of the grid checks: their node
// words, blocks one after another, and the blocks the cases of the walk over
// edges and cells are made of.
#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "io/cfd/cfd_output.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "merge/merged_coordinates.h"

namespace hf::io::grid_models {

using vec3 = std::array<double, 3>;

// The node words of a model of skewed blocks: block b's vertex (i, j, k) at
// origin + i a + j b + k c, rounded to 32 bits, blocks one after another.
struct skewed_block {
  super_block_bounds size;
  vec3 origin, a, b, c;
};

struct model_words {
  std::vector<super_block_bounds> blocks;
  std::vector<int32_t> x, y, z, merged;
  // With the merge's rule for the coordinates of merged nodes, as the merge
  // phase hands it to the writers.
  cfd_model_nodes nodes() const { return {x, y, z, merged, merge::take_merged_node_coordinates}; }
};

inline model_words build(std::initializer_list<skewed_block> blocks) {
  model_words m;
  for (const skewed_block& s : blocks) {
    m.blocks.push_back(s.size);
    for (int64_t k = 0; k < s.size.nk(); ++k)
      for (int64_t j = 0; j < s.size.nj(); ++j)
        for (int64_t i = 0; i < s.size.ni(); ++i) {
          std::array<float, 3> p{};
          for (std::size_t d = 0; d < 3; ++d) {
            p[d] = static_cast<float>(s.origin[d] + static_cast<double>(i) * s.a[d] +
                                      static_cast<double>(j) * s.b[d] + static_cast<double>(k) * s.c[d]);
          }
          m.x.push_back(std::bit_cast<int32_t>(p[0]));
          m.y.push_back(std::bit_cast<int32_t>(p[1]));
          m.z.push_back(std::bit_cast<int32_t>(p[2]));
          m.merged.push_back(static_cast<int32_t>(m.merged.size()) + 1);
        }
  }
  return m;
}

constexpr super_block_bounds five_by_four_by_three{1, 5, 1, 4, 1, 3};
constexpr int64_t k_edges = 5 * 4 * 2;  // of five_by_four_by_three
// A UTM-like place (metres) and a block there with floor edges of 20 m and
// k edges of 2 m that climb by 0.5 in y: a unit of the seventh digit at
// 4.8e6 is 1 m, and 32-bit reals hold 0.5 m there.
constexpr vec3 utm{581400, 4785400, 1000};
constexpr vec3 floor_i{20, 1, 0.5}, floor_j{-1, 20, 0.25}, short_k{0.25, 0.5, 2};

// One cell at `at` whose i edge (1, 0, 1) and k edge (1, 0, 1.00001) lie
// nearly along each other, its j edge (0, 1, 0): the cell is folded to
// 7.07e-6 across its i faces and across its k faces, every edge 1 or more
// long.
inline model_words folded_sliver(const vec3& at) {
  return build({{{1, 2, 1, 2, 1, 2}, at, {1, 0, 1}, {0, 1, 0}, {1, 0, 1.00001}}});
}

// A row of three cells at `at` (1e6 and more: a unit of the seventh digit
// is 1 there) 40 wide and 2.375 high under k edges that slant 80 across in
// i, its floor and roof bent in z by steps the 32-bit reals hold there:
// every corner Jacobian of the row is 1300 or more, twice what the 32-bit
// rounding there may reach, yet the digits round the floor's second vertex
// up and the roof's down so that two corners of the first cell turn inside
// out.
inline model_words bent_row(const vec3& at) {
  model_words m = build({{{1, 4, 1, 2, 1, 2}, at, {40, 0, 0}, {0, 40, 0}, {80, 0, 2.375}}});
  struct bend {
    std::size_t i, k;
    double dz;
  };
  for (const bend& b : {bend{1, 0, 0.5625}, bend{2, 0, -0.625}, bend{1, 1, 0.125}, bend{2, 1, -0.375}}) {
    for (std::size_t j = 0; j < 2; ++j) {
      const std::size_t v = b.i + 4 * (j + 2 * b.k);
      const double z = at[2] + static_cast<double>(b.k) * 2.375 + b.dz;
      m.z[v] = std::bit_cast<int32_t>(static_cast<float>(z));
    }
  }
  return m;
}

// A cube of side 40 at `at` whose last corner is pulled in to (26.5, 26.5,
// 27 + above) on, `above` over the plane of its three neighbours in
// x + y + z: that corner's Jacobian is 1600 `above` against the 64000 of the
// others. At 1e6 the 32-bit reals' spacing of 1/16 may move it by some 300;
// where the seventh digit is a unit the corner's coordinates round to 26,
// 26 and 27 on, below that plane.
inline model_words corner_by_its_neighbours_plane(const vec3& at, double above = 0.4375) {
  model_words m = build({{{1, 2, 1, 2, 1, 2}, at, {40, 0, 0}, {0, 40, 0}, {0, 0, 40}}});
  m.x[7] = std::bit_cast<int32_t>(static_cast<float>(at[0] + 26.5));
  m.y[7] = std::bit_cast<int32_t>(static_cast<float>(at[1] + 26.5));
  m.z[7] = std::bit_cast<int32_t>(static_cast<float>(at[2] + 27 + above));
  return m;
}

// One cell of side 0.05 at (0.5, 0.5, 0.5) whose last corner lies 1.5e-10
// (in its Jacobian, some 1e-6 of the cell's 1.25e-4) above the plane of its
// three neighbours: as near as the 32-bit reals there hold it, a corner of
// a face fitted flat. The seven digits round it below.
inline model_words flat_corner_near_origin() {
  model_words m = build({{{1, 2, 1, 2, 1, 2}, {0.5, 0.5, 0.5}, {0.05, 0, 0}, {0, 0.05, 0}, {0, 0, 0.05}}});
  m.x[7] = std::bit_cast<int32_t>(0.533000112f);
  m.y[7] = std::bit_cast<int32_t>(0.532999933f);
  m.z[7] = std::bit_cast<int32_t>(0.534000039f);
  return m;
}

// corner_by_its_neighbours_plane's cube mirrored in x, its i edges running
// back by 40: after a row of `ahead` right-handed cubes of side 40 from
// `at` on, it runs from the last of them back over it (alone, from `at` to
// x - 40). Every corner of it is left-handed, and at 1e6 the seven digits
// turn its pulled-in corner.
inline model_words mirrored_pulled_cube(const vec3& at, int ahead) {
  const int ni = ahead + 2;
  model_words m;
  m.blocks.push_back({1, ni, 1, 2, 1, 2});
  for (int k = 0; k < 2; ++k)
    for (int j = 0; j < 2; ++j)
      for (int i = 0; i < ni; ++i) {
        const int step = i <= ahead ? i : ahead - 1;  // the last vertex back by one cube
        const bool pulled = i == ni - 1 && j == 1 && k == 1;
        const vec3 p{at[0] + (pulled ? 40.0 * ahead - 26.5 : 40.0 * step), at[1] + (pulled ? 26.5 : 40.0 * j),
                     at[2] + (pulled ? 27.4375 : 40.0 * k)};
        m.x.push_back(std::bit_cast<int32_t>(static_cast<float>(p[0])));
        m.y.push_back(std::bit_cast<int32_t>(static_cast<float>(p[1])));
        m.z.push_back(std::bit_cast<int32_t>(static_cast<float>(p[2])));
        m.merged.push_back(static_cast<int32_t>(m.merged.size()) + 1);
      }
  return m;
}

// A row of skewed cells, 1 x 1 x nk of them per step: vertex (i, j, k) at
// origin + t[i] a + j b + k c, with a, b and c a right-handed frame leaning
// off the axes (det 0.953). Where t falls from one vertex to the next the
// cell between is mirrored, every corner Jacobian -0.953.
inline model_words skewed_row(const vec3& origin, std::initializer_list<double> t, int nk = 2, double mirror_x = 1) {
  const vec3 a{0.8, 0.3, -0.2}, b{-0.25, 0.9, 0.3}, c{0.15, -0.2, 1.1};
  const std::vector<double> steps(t);
  model_words m;
  m.blocks.push_back({1, static_cast<int32_t>(steps.size()), 1, 2, 1, nk});
  for (int k = 0; k < nk; ++k)
    for (int j = 0; j < 2; ++j)
      for (double s : steps) {
        std::array<float, 3> p{};
        for (std::size_t d = 0; d < 3; ++d) p[d] = static_cast<float>(origin[d] + s * a[d] + j * b[d] + k * c[d]);
        p[0] *= static_cast<float>(mirror_x);
        m.x.push_back(std::bit_cast<int32_t>(p[0]));
        m.y.push_back(std::bit_cast<int32_t>(p[1]));
        m.z.push_back(std::bit_cast<int32_t>(p[2]));
        m.merged.push_back(static_cast<int32_t>(m.merged.size()) + 1);
      }
  return m;
}

// The skewed row of three cells whose second cell has its high i, j and k
// vertex put along i at `back` from its low one (1 as the row has it, 0 on
// it): inside out at the two corners at that edge's ends where back < 0,
// the rest of the row sound.
inline model_words pulled_back_top(const vec3& origin, double back) {
  model_words m = skewed_row(origin, {0, 1, 2, 3});
  const vec3 a{0.8, 0.3, -0.2}, b{-0.25, 0.9, 0.3}, c{0.15, -0.2, 1.1};
  std::array<float, 3> p{};
  for (std::size_t d = 0; d < 3; ++d) p[d] = static_cast<float>(origin[d] + (1 + back) * a[d] + b[d] + c[d]);
  const std::size_t v = 2 + 4 * 1 + 4 * 2 * 1;
  m.x[v] = std::bit_cast<int32_t>(p[0]);
  m.y[v] = std::bit_cast<int32_t>(p[1]);
  m.z[v] = std::bit_cast<int32_t>(p[2]);
  return m;
}

// The models one after another, each vertex its own node.
inline model_words joined(std::initializer_list<model_words> models) {
  model_words m;
  for (const model_words& part : models) {
    m.blocks.insert(m.blocks.end(), part.blocks.begin(), part.blocks.end());
    for (auto member : {&model_words::x, &model_words::y, &model_words::z}) {
      (m.*member).insert((m.*member).end(), (part.*member).begin(), (part.*member).end());
    }
  }
  for (std::size_t v = 0; v < m.x.size(); ++v) m.merged.push_back(static_cast<int32_t>(v) + 1);
  return m;
}

// A block of one cell of side 100 at `at`: axis-aligned, it folds nothing.
inline model_words cube_of_100(const vec3& at) {
  return build({{{1, 2, 1, 2, 1, 2}, at, {100, 0, 0}, {0, 100, 0}, {0, 0, 100}}});
}

}  // namespace hf::io::grid_models
