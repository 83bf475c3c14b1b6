// Knot insertion into a fit_surface_record, in place: the record is opened
// by one word behind the knots of the refined direction, the net widened by
// one point a column (or one column), and every curve of the net refined by
// Boehm insertion with the same knot vector, so the surface keeps its shape.
#include "geometry/fitting/surface_knot_insertion.h"

#include <bit>

#include "geometry/curves_3d/bspline_polyline_numerics.h"

namespace hf::geometry {

namespace surface_knot_insertion_detail {

// Moves words [first, last) up by one word, the last word first.
void shift_words_up(std::span<int32_t> words, int64_t first, int64_t last) {
  for (int64_t q = last - 1; q >= first; --q) words[size_t(q + 1)] = words[size_t(q)];
}

// Refines one curve of the net: np points of three words, point p (from 1)
// at words[start + (p - 1) step]; the curve gains point np + 1 at that step.
// knots is the knot vector of the direction, grown by u on return.
bool refine_net_curve(std::span<int32_t> words, int64_t start, int64_t step, int32_t np, std::vector<float>& knots,
                      float u) {
  std::vector<float> curve(3 * (size_t(np) + 1), 0.0f);
  for (int32_t p = 0; p < np; ++p)
    for (size_t c = 0; c < 3; ++c) curve[3 * size_t(p) + c] = std::bit_cast<float>(words[size_t(start + p * step) + c]);
  if (!insert_knot_net(knots, curve, 3, np, 1, u)) return false;
  for (int32_t p = 0; p <= np; ++p)
    for (size_t c = 0; c < 3; ++c)
      words[size_t(start + p * step) + c] = std::bit_cast<int32_t>(curve[3 * size_t(p) + c]);
  return true;
}

// Whether u is strictly inside the knots of direction d and the words hold
// the record grown by extra words.
bool can_insert(const_fit_surface_record record, int d, float u, int64_t extra) {
  if (!is_valid_fit_surface_record(record) || record.point_count(1) < 1 || record.point_count(2) < 1) return false;
  const int32_t n = record.knot_count(d);
  if (!(u > record.knot(d, 1) && u < record.knot(d, n))) return false;
  return record.length() + extra <= int64_t(record.words.size());
}

}  // namespace surface_knot_insertion_detail

void widen_net_columns(std::span<const int32_t> source, std::span<int32_t> target, int32_t m1, int32_t m2) {
  for (int32_t j = m2; j >= 1; --j)
    for (int32_t i = m1; i >= 1; --i)
      for (int c = 2; c >= 0; --c)
        target[size_t(3 * ((int64_t{j} - 1) * (m1 + 1) + (i - 1)) + c)] =
            source[size_t(3 * ((int64_t{j} - 1) * m1 + (i - 1)) + c)];
}

bool insert_knot_direction_1(fit_surface_record record, float u, std::vector<float>& scratch) {
  using namespace surface_knot_insertion_detail;
  const int32_t n1 = record.N1(), n2 = record.N2(), m1 = record.m1(), m2 = record.m2();
  if (!can_insert(record, 1, u, 1 + 3 * int64_t{m2})) return false;
  const int64_t old_length = record.length();
  const std::vector<float> knots = record.knot_vector(1);
  // Open one word behind the knots of direction 1, then room for m1 + 1
  // points in every column.
  shift_words_up(record.words, 4 + int64_t{n1}, old_length);
  const int64_t net = 4 + int64_t{n1} + 1 + n2;
  std::span<int32_t> points = record.words.subspan(size_t(net));
  widen_net_columns(points, points, m1, m2);
  const int64_t column = 3 * (int64_t{m1} + 1);
  for (int32_t j = 1; j < m2; ++j) {
    scratch.assign(knots.begin(), knots.end());
    if (!refine_net_curve(record.words, net + (j - 1) * column, 3, m1, scratch, u)) return false;
  }
  // The last column refines the record's own knots, which receive u.
  std::vector<float> own = knots;
  if (!refine_net_curve(record.words, net + (int64_t{m2} - 1) * column, 3, m1, own, u)) return false;
  for (size_t i = 0; i < own.size(); ++i) record.words[4 + i] = std::bit_cast<int32_t>(own[i]);
  record.words[0] = n1 + 1;
  return true;
}

bool insert_knot_direction_2(fit_surface_record record, float u, std::vector<float>& scratch) {
  using namespace surface_knot_insertion_detail;
  const int32_t n1 = record.N1(), n2 = record.N2(), m1 = record.m1(), m2 = record.m2();
  if (!can_insert(record, 2, u, 1 + 3 * int64_t{m1})) return false;
  const int64_t old_length = record.length();
  const std::vector<float> knots = record.knot_vector(2);
  const int64_t net_old = 4 + int64_t{n1} + n2;
  // Open one word behind the knots of direction 2; the new column goes at
  // the end of the net.
  shift_words_up(record.words, net_old, old_length);
  const int64_t net = net_old + 1;
  const int64_t step = 3 * int64_t{m1};
  for (int32_t i = 1; i < m1; ++i) {
    scratch.assign(knots.begin(), knots.end());
    if (!refine_net_curve(record.words, net + 3 * (int64_t{i} - 1), step, m2, scratch, u)) return false;
  }
  std::vector<float> own = knots;
  if (!refine_net_curve(record.words, net + 3 * (int64_t{m1} - 1), step, m2, own, u)) return false;
  for (size_t i = 0; i < own.size(); ++i) record.words[4 + size_t(n1) + i] = std::bit_cast<int32_t>(own[i]);
  record.words[1] = n2 + 1;
  return true;
}

}  // namespace hf::geometry
