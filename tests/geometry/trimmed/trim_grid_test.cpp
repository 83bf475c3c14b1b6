// Trimming grid arithmetic: the padded border, the transforms, the in-place
// normalisation and the diagonal range of the masked cells.
#include "geometry/trimmed/trim_grid.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstring>
#include <vector>

#include "run/utilities/bit_fields.h"

namespace hf::geometry::trimmed {
namespace {

std::vector<int32_t> real_words(const std::vector<float>& v) {
  std::vector<int32_t> w;
  for (const float x : v) w.push_back(std::bit_cast<int32_t>(x));
  return w;
}

float real(int32_t w) { return std::bit_cast<float>(w); }

TEST(TrimGrid, PadsTwoByTwoGridTwoSpacingsOut) {
  const std::vector<double> u{1.0, 2.0}, v{10.0, 20.0};
  std::vector<double> pu(16, 0.0), pv(16, 0.0);
  pad_parameter_grid(2, 2, u, v, pu, pv);
  const auto at = [](int i, int j) { return static_cast<std::size_t>(j * 4 + i); };
  EXPECT_EQ(pu[at(1, 1)], 1.0);
  EXPECT_EQ(pv[at(2, 2)], 20.0);
  for (int j = 0; j <= 3; ++j) {
    SCOPED_TRACE(j);
    EXPECT_EQ(pu[at(0, j)], -1.0);  // 3 u1 - 2 u2, the corners along the diagonal
    EXPECT_EQ(pu[at(3, j)], 4.0);
  }
  for (int i = 0; i <= 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(pv[at(i, 0)], -10.0);
    EXPECT_EQ(pv[at(i, 3)], 40.0);
  }
}

TEST(TrimGrid, TransformsPointArraysByColumns) {
  std::vector<int32_t> x = real_words({1.0f, 2.0f}), y = real_words({0.0f, 1.0f}), z = real_words({0.0f, 0.0f});
  const std::vector<int32_t> x0 = x, y0 = y, z0 = z;
  const float identity[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
  const float zero[3] = {0, 0, 0};
  const float turn_of_nothing[9] = {};
  transform_point_arrays(2, zero, identity, x, y, z);
  EXPECT_EQ(x, x0);
  EXPECT_EQ(y, y0);
  transform_point_arrays(0, zero, turn_of_nothing, x, y, z);  // n = 0: nothing
  EXPECT_EQ(z, z0);
  // A quarter turn about z (columns: e1 -> e2, e2 -> -e1) and a shift.
  const float turn[9] = {0, 1, 0, -1, 0, 0, 0, 0, 1};
  const float shift[3] = {10, 0, 5};
  transform_point_arrays(2, shift, turn, x, y, z);
  EXPECT_EQ(real(x[1]), 9.0f);
  EXPECT_EQ(real(y[1]), 2.0f);
  EXPECT_EQ(real(z[0]), 5.0f);
}

TEST(TrimGrid, NormalisesDoubleLoopIntoRealsInPlace) {
  // Three doubles u, then three doubles v, packed over themselves as reals.
  const double values[6] = {1.0, 2.0, 3.0, 10.0, 20.0, 30.0};
  std::vector<int32_t> words(12);
  std::memcpy(words.data(), values, sizeof values);
  ASSERT_TRUE(scale_offset_arrays(words, 0, 3, 0, 6, 3, 1.0, 0.5, 10.0, 0.1));
  const float want[6] = {0.0f, 0.5f, 1.0f, 0.0f, 1.0f, 2.0f};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(real(words[k]), want[k]) << k;
  EXPECT_FALSE(scale_offset_arrays(words, 0, 3, 0, 6, 4, 0, 1, 0, 1));  // past the array
  std::vector<double> a{2.0, 4.0};
  scale_offset_array(a, 2.0, 0.5);
  EXPECT_EQ(a, (std::vector<double>{0.0, 1.0}));
}

// A 4 x 4 grid with x = i and y = j^2, so every cell row has its own size.
struct stretched_grid {
  std::vector<int32_t> x, y, z;
  stretched_grid() {
    for (int j = 1; j <= 4; ++j) {
      for (int i = 1; i <= 4; ++i) {
        x.push_back(std::bit_cast<int32_t>(static_cast<float>(i)));
        y.push_back(std::bit_cast<int32_t>(static_cast<float>(j * j)));
        z.push_back(0);
      }
    }
  }
};

TEST(TrimGrid, DiagonalRangeReadsTheRecordsCellNumbering) {
  stretched_grid g;
  std::vector<int32_t> mask(1, 0);
  float dmin = 0, dmax = 0;
  masked_grid_diagonal_range(4, 4, g.x, g.y, g.z, mask, dmin, dmax);
  EXPECT_EQ(dmax, 0.0f);
  EXPECT_FLOAT_EQ(dmin, std::sqrt(3.16e18f));
  // Cell (1, 3): corners (1, 3)..(2, 4), diagonals of sqrt(1 + 7^2); cell
  // (3, 1) would give sqrt(1 + 3^2).
  run::set_packed_bit(mask, trimmed_cell_bit(1, 3, 4), 1);
  masked_grid_diagonal_range(4, 4, g.x, g.y, g.z, mask, dmin, dmax);
  EXPECT_FLOAT_EQ(dmax, std::sqrt(50.0f));
  EXPECT_FLOAT_EQ(dmin, std::sqrt(50.0f));
}

TEST(TrimGrid, ResolutionAndRecordNumberTheSameCell) {
  // The resolution runs along the record's second direction first: nu = N2
  // and its cell (i', j') is the record's cell (j', i').
  const int32_t n1 = 5, n2 = 3, nu = n2;
  for (int32_t i = 1; i < n1; ++i) {
    for (int32_t j = 1; j < n2; ++j) {
      const int32_t ir = j, jr = i;
      EXPECT_EQ(trimmed_cell_bit(i, j, n2), int64_t{jr - 1} * (nu - 1) + ir - 1);
    }
  }
}

}  // namespace
}  // namespace hf::geometry::trimmed
