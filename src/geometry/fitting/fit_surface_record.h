// fit_surface_record: the tensor-product B-spline surface that the surface
// and boundary fits work on, one array of 32-bit words (words from 1):
//   WORD                 CONTENT
//    1                   N1, knots of direction 1 (i, parameter u)
//    2                   N2, knots of direction 2 (j, parameter v)
//    3                   k1, degree of direction 1
//    4                   k2, degree of direction 2
//    5 .. 4+N1           knots of direction 1, non-decreasing (reals)
//    5+N1 .. 4+N1+N2     knots of direction 2 (reals)
//    5+N1+N2 ..          control points P(c, i, j), c = 1..3, i = 1..m1,
//                        j = 1..m2, coordinate fastest, then i, then j
// m_d = N_d - k_d - 1 control points and L_d = N_d - 2 k_d - 1 knot spans a
// direction (clamped knots, simple interior knots). The record has
// 4 + N1 + N2 + 3 m1 m2 words.
//
// The view reads the counts from the words at every call, so it stays right
// while knot insertion grows the record in place; it is valid until the
// array under it moves (a work-space resize): keep the slot, not the view.
#pragma once

#include <bit>
#include <cstdint>
#include <span>
#include <type_traits>
#include <vector>

namespace hf::geometry {

template <class Word>
struct basic_fit_surface_record {
  static constexpr bool is_mutable = !std::is_const_v<Word>;
  std::span<Word> words;  // index 0 is word 1

  int32_t N1() const { return words[0]; }
  int32_t N2() const { return words[1]; }
  int32_t k1() const { return words[2]; }
  int32_t k2() const { return words[3]; }
  int32_t m1() const { return N1() - k1() - 1; }
  int32_t m2() const { return N2() - k2() - 1; }
  // (N - k) - k - 1 rather than N - 2k - 1: no overflow for 0 <= k <= N.
  int32_t L1() const { return (N1() - k1()) - k1() - 1; }
  int32_t L2() const { return (N2() - k2()) - k2() - 1; }
  // Of direction d (1 or 2).
  int32_t knot_count(int d) const { return d == 1 ? N1() : N2(); }
  int32_t degree(int d) const { return d == 1 ? k1() : k2(); }
  int32_t point_count(int d) const { return d == 1 ? m1() : m2(); }
  int32_t span_count(int d) const { return d == 1 ? L1() : L2(); }

  // 4 + N1 + N2 + 3 m1 m2.
  int64_t length() const { return 4 + int64_t{N1()} + N2() + 3 * int64_t{m1()} * m2(); }

  // Index (from 0) of knot i (from 1) of direction d.
  int64_t knot_index(int d, int32_t i) const { return 3 + (d == 1 ? 0 : int64_t{N1()}) + i; }
  // Index (from 0) of coordinate c (1..3) of control point (i, j) (from 1).
  int64_t point_index(int c, int32_t i, int32_t j) const {
    return 4 + int64_t{N1()} + N2() + 3 * ((int64_t{j} - 1) * m1() + (i - 1)) + (c - 1);
  }
  int64_t net_start() const { return 4 + int64_t{N1()} + N2(); }

  float knot(int d, int32_t i) const { return std::bit_cast<float>(words[size_t(knot_index(d, i))]); }
  float point(int c, int32_t i, int32_t j) const { return std::bit_cast<float>(words[size_t(point_index(c, i, j))]); }

  // Copies of the knots of direction d and of the whole net (3 m1 m2 values,
  // the record's order).
  std::vector<float> knot_vector(int d) const {
    std::vector<float> k(size_t(knot_count(d)));
    for (int32_t i = 1; i <= knot_count(d); ++i) k[size_t(i - 1)] = knot(d, i);
    return k;
  }
  std::vector<float> net() const {
    const int64_t n = 3 * int64_t{m1()} * m2(), s = net_start();
    std::vector<float> p(size_t(n > 0 ? n : 0));
    for (int64_t q = 0; q < n; ++q) p[size_t(q)] = std::bit_cast<float>(words[size_t(s + q)]);
    return p;
  }

  // Setters (mutable views only). set_counts writes words 1-4; the caller
  // then fills the knots and points.
  void set_counts(int32_t n1, int32_t n2, int32_t d1, int32_t d2) requires is_mutable {
    words[0] = n1;
    words[1] = n2;
    words[2] = d1;
    words[3] = d2;
  }
  void set_knot(int d, int32_t i, float value) requires is_mutable {
    words[size_t(knot_index(d, i))] = std::bit_cast<int32_t>(value);
  }
  void set_point(int c, int32_t i, int32_t j, float value) requires is_mutable {
    words[size_t(point_index(c, i, j))] = std::bit_cast<int32_t>(value);
  }
  void set_knot_vector(int d, std::span<const float> k) requires is_mutable {
    for (size_t i = 0; i < k.size(); ++i) set_knot(d, int32_t(i + 1), k[i]);
  }
  void set_net(std::span<const float> p) requires is_mutable {
    const int64_t s = net_start();
    for (size_t q = 0; q < p.size(); ++q) words[size_t(s) + q] = std::bit_cast<int32_t>(p[q]);
  }

  operator basic_fit_surface_record<const int32_t>() const requires is_mutable { return {words}; }
};

using fit_surface_record = basic_fit_surface_record<int32_t>;
using const_fit_surface_record = basic_fit_surface_record<const int32_t>;

// True when the header is usable: degrees of 0 or more, at least one knot
// span a direction and the whole record inside words.
bool is_valid_fit_surface_record(const_fit_surface_record record);

}  // namespace hf::geometry
