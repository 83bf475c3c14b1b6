// Trimming grid arithmetic: the padded parameter grids with their border two
// spacings out, the transformation of point arrays, the normalisation of
// loop and grid parameters, and the diagonal range of the masked cells. The
// trimmed-surface constructors and the trisf part share these routines, so
// both sides get the same arithmetic.
//
// Cell numbering of the trimmed surface record (one rule for every reader
// and writer): grid point (i, j), 1 <= i <= NI, 1 <= j <= NJ, is element
// (j - 1) NI + i of each coordinate array; the cell with lowest corner (i, j)
// is bit (i - 1)(NJ - 1) + (j - 1) of the cell mask, the second index
// running fastest. The resolution numbers the same bit (j' - 1)(nu - 1) +
// i' - 1 with nu = NJ and its i' the record's j.
#pragma once

#include <cstdint>
#include <span>

namespace hf::geometry::trimmed {

// The mask bit (from 0) of the cell with lowest corner (i, j), both from 1.
[[nodiscard]] constexpr int64_t trimmed_cell_bit(int32_t i, int32_t j, int32_t nj) {
  return int64_t{i - 1} * (nj - 1) + (j - 1);
}

// Fills PU(i, j) = U(i) and PV(i, j) = V(j) for the ni x nj real nodes and
// adds a border of one node: each border value is 3 P1 - 2 P2 from the two
// nodes next to it, along the diagonal at the corners. PU and PV hold
// (ni + 2)(nj + 2) values, node (i, j) (from 0) at j (ni + 2) + i. Needs
// ni, nj >= 2; smaller grids, or arrays too short, change nothing.
void pad_parameter_grid(int32_t ni, int32_t nj, std::span<const double> u, std::span<const double> v,
                        std::span<double> pu, std::span<double> pv);

// In place for the n points of the real-word arrays x, y, z: p' = M p + T
// with the 3 x 3 matrix m by columns.
void transform_point_arrays(int64_t n, std::span<const float, 3> t, std::span<const float, 9> m,
                            std::span<int32_t> x, std::span<int32_t> y, std::span<int32_t> z);

// In one array of words: n doubles u at word in_u (from 0) and n doubles v
// at word in_v become n reals (u - ua) su at out_u and then n reals
// (v - va) sv at out_v. Each input is read before any output word that could
// cover it is written, so the output may lie over the input when it starts
// at or before it (the loop area packs itself this way). False, with
// nothing written, when a range leaves the array.
[[nodiscard]] bool scale_offset_arrays(std::span<int32_t> words, std::size_t out_u, std::size_t out_v,
                                       std::size_t in_u, std::size_t in_v, int64_t n, double ua, double su,
                                       double va, double sv);

// a(k) = (a(k) - a0) sa in place.
void scale_offset_array(std::span<double> a, double a0, double sa);

// The shortest and longest diagonal of the cells of an ni x nj point grid
// (real words) whose mask bit is set. No masked cell: dmax = 0 and
// dmin = sqrt(3.16e18).
void masked_grid_diagonal_range(int32_t ni, int32_t nj, std::span<const int32_t> x, std::span<const int32_t> y,
                                std::span<const int32_t> z, std::span<const int32_t> mask, float& dmin,
                                float& dmax);

}  // namespace hf::geometry::trimmed
