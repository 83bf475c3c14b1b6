// Fit input: the preparation shared by the boundary and the surface fit. It
// checks that the surface points of the point set (and the pending picks)
// form a patch with four boundaries and four corners, orders each boundary
// into a chain from corner to corner with chord-length parameters, collects
// the interior points and writes everything into one area of 32-bit words,
// laid out from word 1 of work-space slot 25. Words numbered from 1:
//
//   WORDS            TYPE     CONTENT
//   1-4              integer  c1..c4, points of chains 1-4, both corners
//                             included (c4 = 2 for a three-sided patch)
//   5                integer  interior point count n_int
//   6                integer  side count (3 or 4)
//   7 .. 6+3N        real     the boundary loop, N = c1+c2+c3+c4-3 points
//                             (x, y, z); chain b+1 starts where chain b ends,
//                             the last point is corner 1 again
//   then 3 n_int     real     the interior points (x, y, z)
//   then N           real     the loop parameters: 0 to 1 along each chain;
//                             a shared corner holds 0 (the next chain's
//                             value), the closing corner holds 1
//
// Corners: corner 1 joins boundaries 4 and 1, corner 2 boundaries 1 and 2,
// corner 3 boundaries 2 and 3, corner 4 boundaries 3 and 4; chain b runs from
// corner b to corner b+1 (corner 5 is corner 1).
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/fitting/point_set_record.h"

namespace hf::geometry {

struct pick_buffer;

// boundary_counts, corner_points and side_count of one check.
struct fit_boundaries {
  // Surface points on boundaries 1..4 (corners counted on both of theirs),
  // then the interior points.
  std::array<int32_t, 5> counts{};
  // Point numbers of corners 1..4, 0 when not found: 1..n a point of the set,
  // n + j pick j of the pick buffer.
  std::array<int32_t, 4> corners{};
  // 4, or 3 when boundary 4 holds a single point (corner 4 and corner 1).
  int32_t side_count = 4;
};

// Statuses of check_fit_boundaries: 0 accepted; 1-4 a second point for
// corner 1-4; 5 a point on all four boundaries; 11-14 boundary 1-4 has no
// point; 21-23 boundary 1-3 has a single point; 31-34 corner 1-4 missing.
void check_fit_boundaries(const point_set_record& set, const pick_buffer& picks, fit_boundaries& b, int32_t& status);

// Words of the fit input of these boundaries (the drivers size slot 25 for
// fit_input_words + fit_input_scratch_words, the bound the layout allows).
[[nodiscard]] int64_t fit_input_words(const fit_boundaries& b);
[[nodiscard]] int64_t fit_input_scratch_words(const fit_boundaries& b);

// Fills the fit input in area (words of slot 25 from word 1, at least
// fit_input_words long); every coordinate passes snap_to_grid(snap_spacing).
// Status 0; 1 the decomposition of a chain's scatter matrix failed; 10 + b
// chain b has no direction (its corners project alike, or all its points
// coincide); 20 + b chain b could not be ordered. The area may be partly
// written on failure (it is scratch).
void build_fit_input(const point_set_record& set, const pick_buffer& picks, float snap_spacing, const fit_boundaries& b,
                     std::span<int32_t> area, int32_t& status);

// A view of the fit input over its words (index 0 is word 1). Valid until
// slot 25 moves.
struct fit_input {
  std::span<int32_t> words;

  int32_t chain_count(int b) const { return words[static_cast<size_t>(b - 1)]; }  // b = 1..4
  int32_t interior_count() const { return words[4]; }
  int32_t side_count() const { return words[5]; }
  // N: the loop points, the closing copy of corner 1 included.
  int64_t loop_count() const { return int64_t{words[0]} + words[1] + words[2] + words[3] - 3; }
  // Loop point number (from 0) of the first point of chain b (1..4).
  int64_t chain_first(int b) const;
  int64_t length() const { return 6 + 4 * loop_count() + 3 * int64_t{interior_count()}; }

  // Loop point i (from 0), axis 0..2.
  float loop_coordinate(int64_t i, int axis) const;
  void set_loop_coordinate(int64_t i, int axis, float v);
  // Interior point i (from 0).
  float interior_coordinate(int64_t i, int axis) const;
  // Parameter of loop point i (from 0).
  float parameter(int64_t i) const;
  void set_parameter(int64_t i, float t);
  // Word indices (from 0) of the blocks.
  int64_t loop_start() const { return 6; }
  int64_t interior_start() const { return 6 + 3 * loop_count(); }
  int64_t parameter_start() const { return interior_start() + 3 * int64_t{interior_count()}; }
};

// Largest distance of a loop point (the closing copy left out) from their
// centroid; a value of 0 or less when there is no spread.
[[nodiscard]] float boundary_radius(const fit_input& in);

// The tolerance rule of both drivers: 0 or less (or not a finite number)
// becomes 0.005 r; a positive tolerance at or below 1e-5 r becomes 1e-5 r;
// otherwise unchanged.
[[nodiscard]] float apply_fit_tolerance_rule(float tolerance, float radius);

}  // namespace hf::geometry
