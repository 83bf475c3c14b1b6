// The sweep numbering of coincident points against the bucket grid's own
// search: the same classes, in the same order, on clouds with exact copies,
// copies closer than the tolerance, ties between representatives on both
// sides of a cell boundary, undefined points and degenerate boxes.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "merge/tolerance/bucket_grid.h"
#include "ui/point_sets/point_set_store.h"

namespace hf::ui {
namespace {

struct fold_cloud {
  std::string name;
  std::vector<float> x, y, z;
  void add(float a, float b, float c) {
    x.push_back(a);
    y.push_back(b);
    z.push_back(c);
  }
};

fold_cloud named(std::string name) {
  fold_cloud c;
  c.name = std::move(name);
  return c;
}

struct grid_numbering {
  std::vector<int32_t> number;
  int32_t classes = 0;
};

grid_numbering number_by_grid(const fold_cloud& c) {
  const size_t n = c.x.size();
  grid_numbering out;
  out.number.assign(n, 0);
  std::vector<int32_t> list(n), rep(n), ends(n);
  EXPECT_EQ(merge::build_point_bucket_grid(c.x, c.y, c.z, out.number, list, rep, ends, out.classes, 1.0e-10f),
            merge::bucket_status::numbered);
  return out;
}

// A skewed patch of a sphere (points on a surface crowd the grid's cells),
// with exact copies of random earlier points.
fold_cloud sphere_with_copies(uint32_t seed, int32_t count) {
  fold_cloud c = named("sphere " + std::to_string(seed));
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-0.5f, 0.5f);
  std::uniform_int_distribution<int32_t> copy(0, 4);
  for (int32_t i = 0; i < count; ++i) {
    if (!c.x.empty() && copy(rng) == 0) {
      const auto k = std::uniform_int_distribution<size_t>(0, c.x.size() - 1)(rng);
      c.add(c.x[k], c.y[k], c.z[k]);
      continue;
    }
    const float a = u(rng), b = u(rng);
    c.add(0.8f * a + 0.3f * b, b - 0.2f * a, std::sqrt(1.0f - a * a - b * b));
  }
  return c;
}

// Points s apart on a small lattice around (0, y0, 0) inside the box of
// (-1, -1, -1) and (1, hi, 1), y0 the first float of a new row of cells:
// representatives within the tolerance of a point lie on both sides of the
// boundary, many at the same distance, so the grid's visiting order decides.
fold_cloud lattice_across_a_cell_boundary(uint32_t seed, float spacing_in_tolerances) {
  fold_cloud c = named("lattice " + std::to_string(seed));
  constexpr int32_t filler = 3000, half = 3, side = 2 * half + 1;
  constexpr int32_t copies = 60;
  const int32_t n = 2 + filler + side * side * side + copies;
  float hi = 1.0f, y0 = 0.0f, tol = 0.0f;
  for (int32_t step = 0; step < 200000; ++step, hi += 1.0e-4f) {
    merge::bucket_box box;
    box.add(-1, -1, -1);
    box.add(1, hi, 1);
    std::array<float, 3> origin{}, extents{};
    box.enlarged(origin, extents);
    tol = 1.0e-10f * std::sqrt(extents[0] * extents[0] + extents[1] * extents[1] + extents[2] * extents[2]);
    const merge::bucket_grid g = merge::fit_bucket_grid(origin, extents, n, tol);
    // The row boundary nearest 0 along y, found by bisection on the cell.
    float lo_y = -2.0e-5f, hi_y = 2.0e-5f;
    if (g.cell_index(1, lo_y) == g.cell_index(1, hi_y)) continue;
    while (std::nextafter(lo_y, hi_y) != hi_y) {
      const float mid = 0.5f * (lo_y + hi_y);
      (g.cell_index(1, mid) == g.cell_index(1, lo_y) ? lo_y : hi_y) = mid;
    }
    y0 = hi_y;
    break;
  }
  EXPECT_NE(y0, 0.0f) << "no cell boundary near y = 0";
  std::mt19937 rng(seed);
  std::uniform_real_distribution<float> u(-0.99f, 0.99f);
  c.add(-1, -1, -1);
  c.add(1, hi, 1);
  for (int32_t i = 0; i < filler; ++i) c.add(u(rng), u(rng), u(rng));
  const float s = spacing_in_tolerances * tol;
  std::vector<std::array<float, 3>> lattice;
  for (int32_t i = -half; i <= half; ++i)
    for (int32_t j = -half; j <= half; ++j)
      for (int32_t k = -half; k <= half; ++k) lattice.push_back({float(i) * s, y0 + float(j) * s, float(k) * s});
  std::ranges::shuffle(lattice, rng);
  for (int32_t k = 0; k < copies; ++k) lattice.push_back(lattice[static_cast<size_t>(k * 5)]);
  for (const auto& p : lattice) c.add(p[0], p[1], p[2]);
  return c;
}

std::vector<fold_cloud> fold_clouds() {
  std::vector<fold_cloud> clouds;
  for (uint32_t seed : {1u, 2u, 3u}) clouds.push_back(sphere_with_copies(seed, 5000));
  for (uint32_t seed : {11u, 12u}) clouds.push_back(lattice_across_a_cell_boundary(seed, 0.4f));
  clouds.push_back(lattice_across_a_cell_boundary(13, 0.5f));
  clouds.push_back(lattice_across_a_cell_boundary(14, 0.75f));

  fold_cloud same = named("one point many times");
  for (int32_t i = 0; i < 300; ++i) same.add(0.25f, -3.5f, 7.0f);
  clouds.push_back(same);

  fold_cloud undefined = named("undefined points among copies");
  for (int32_t i = 0; i < 200; ++i) {
    const float t = 0.01f * float(i % 37);
    if (i % 7 == 3) {
      undefined.add(4.0e18f, t, 0);
    } else {
      undefined.add(t, -t, 2.0f * t);
    }
  }
  clouds.push_back(undefined);

  fold_cloud line = named("a line of near copies at 0");
  for (int32_t i = 0; i < 400; ++i) line.add(1.0e-11f * float((i * 7) % 23), 0, 0);
  line.add(1, 0, 0);
  clouds.push_back(line);

  fold_cloud flat = named("a flat grid with copies");
  for (int32_t i = 0; i < 2000; ++i) flat.add(float(i % 40), float((i / 40) % 30), 0.0f);
  clouds.push_back(flat);

  clouds.push_back(fold_cloud{"two copies", {5, 5}, {1, 1}, {2, 2}});
  clouds.push_back(fold_cloud{"single point", {5}, {1}, {2}});
  return clouds;
}

TEST(PointFoldNumbering, SweepNumbersAsTheBucketGridDoes) {
  for (const fold_cloud& c : fold_clouds()) {
    SCOPED_TRACE(c.name);
    const grid_numbering expected = number_by_grid(c);
    std::vector<int32_t> number(c.x.size(), -7);
    EXPECT_EQ(number_coincident_points(c.x, c.y, c.z, number), expected.classes);
    EXPECT_EQ(number, expected.number);
    // Clouds meant to fold do fold (the comparison is not of identities).
    if (c.x.size() > 2) {
      EXPECT_LT(expected.classes, static_cast<int32_t>(c.x.size()));
    }
  }
}

TEST(PointFoldNumbering, ShortArraysAndEmptyInput) {
  const std::vector<float> x{1, 2}, y{1, 2}, z{1, 2};
  std::vector<int32_t> number(1);
  EXPECT_EQ(number_coincident_points(x, y, z, number), -1);
  EXPECT_EQ(number_coincident_points({}, {}, {}, {}), 0);
}

}  // namespace
}  // namespace hf::ui
