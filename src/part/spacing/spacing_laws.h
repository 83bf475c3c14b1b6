// Spacing laws: turn what the spacing commands say about a line (a ratio of
// successive element lengths, the length of the first or last element, a
// ratio at each end, a nodal density function) into relative node positions
// between 0 and 1 or into a list of ratios of successive element lengths.
//
// Pure numerical routines: they read their arguments and write their results
// only. Every position is evaluated in double, from its own index or by a
// sum accumulated in double, and rounded once to a 32-bit real. No law writes a
// message; a refusal is reported by a status or by leaving the outputs as
// they were. Every output list is bounds-checked: a list too short for the
// entries asked for is refused (nothing written).
//
// Lists are numbered from 1 in the comments: entry k is element [k - 1].
//   relative position list P(1..n): P(1) = 0, P(n) = 1, increasing; node k
//     sits at the fraction P(k) of the line's length from its first node.
//   ratio list R(1..n-1): R(k) is the length of element k+1 over that of
//     element k (element k lies between nodes k and k+1); R(n-1) is unused.
#pragma once

#include <cstdint>
#include <span>

#include "part/spacing/distribution_functions.h"

namespace hf::part {

// A quantity not above this many times another is negligible against it.
inline constexpr float negligible_fraction = 3.16e-18F;

// Writes P(1 + stride (k-1)), k = 1..n, for elements growing by the ratio r
// from the first node. A ratio below 1 is served by the positions of 1/r
// with direction -1: the caller takes them from the last node. direction is
// 1 for uniform spacing (|1 - r| <= 2.5e-5) and for r > 1, and is not
// written when n <= 2 (P(1) = 0 and P(n) = 1 only) or when the list is
// refused (n < 1, stride < 1 or a list too short). A ratio whose powers leave
// the reals (progression_fits_reals) spaces the line uniformly, so that no
// position is ever NaN.
// Each law also writes double positions, for a caller that places nodes from
// them in double.
void progression_position(std::span<float> positions, int32_t stride, int32_t n, double ratio, int32_t& direction);
void progression_position(std::span<double> positions, int32_t stride, int32_t n, double ratio, int32_t& direction);

// The fraction of the line's length at node m (0 .. intervals) when its
// intervals grow by the ratio r from the first node, given as log_ratio =
// ln r: (r^m - 1) / (r^intervals - 1), m / intervals for a log of 0 or one
// that is not finite. No power overflows, however many intervals. The log
// is taken of the ratio as given (ln(1/r) as -ln r): a rounded 1/r would be
// raised to the interval count with its rounding.
[[nodiscard]] double progression_fraction(double log_ratio, int64_t m, int64_t intervals);

// Whether a geometric progression of `elements` elements growing by `ratio`
// stays inside the single precision reals: ratio^elements (or its inverse)
// must not pass 1e38. A ratio that is not a positive finite number, or fewer
// than one element, does not fit.
[[nodiscard]] bool progression_fits_reals(float ratio, int64_t elements);

// The shortest element of such a progression as a fraction of the line's
// length: (q - 1) / (q^elements - 1) with q = max(ratio, 1 / ratio); 1 /
// elements for a uniform ratio. Only for progressions that fit the reals.
[[nodiscard]] double shortest_progression_element(float ratio, int64_t elements);

// The ratio of a geometric progression of `intervals` elements whose first
// element has length `first` and whose lengths add up to `total`. Returns
// 1.0 (uniform) for anything it cannot serve: total <= 0, first >= total,
// first <= 0, fewer than two intervals, or a first length that uniform
// spacing already gives (within 1e-6 of total / intervals).
[[nodiscard]] double ratio_from_first_spacing(double first, double total, int32_t intervals);

// The ratios r1 (growing from the first element) and r2 (growing from the
// last element) that give a first element of length `first` and a last one
// of length `last` over `intervals` elements adding up to `total`. Works in
// double precision. Refuses, leaving r1 and r2 as they were and returning
// false, when total <= 0, first + last >= total, first <= 0, last <= 0 or
// intervals < 3.
bool double_ratio_from_spacings(double first, double last, double total, int32_t intervals, double& r1, double& r2);

enum class double_ratio_status : int32_t {
    done = 0,
    degenerate = -1,  // written, but an element is too small or positions do not increase
    refused = 1,      // r1 <= 0, r2 <= 0, n <= 1, powers out of range or list too short; P not written
};

// Positions P(1..n) whose element lengths grow by r1 from the first node and
// by r2 from the last node towards the middle (one middle element for even
// n, two equal ones for odd n).
[[nodiscard]] double_ratio_status double_ratio_spacing(std::span<float> positions, int32_t n, double r1, double r2);
[[nodiscard]] double_ratio_status double_ratio_spacing(std::span<double> positions, int32_t n, double r1, double r2);

// The ratio list R(1..n-1) that double_ratio_spacing realises. Refused
// (R unchanged) when r1 <= 0, r2 <= 0, n <= 1 or the list is too short.
void double_ratio_list(std::span<float> ratios, int32_t n, float r1, float r2);
void double_ratio_list(std::span<double> ratios, int32_t n, double r1, double r2);

enum class density_mode : int32_t { positions = 1, ratios = 2 };
enum class density_status : int32_t { done = 0, refused = 1 };

// Positions P(1..n) that give every element the same share of the area
// under nodal distribution function `function_number` (short elements where
// the density is high); with density_mode::ratios the positions are turned
// in place into the ratio list R(1..n-2) (entries n-1 and n keep their
// positions). A function of a kind other than "list of point pairs", or one
// whose area is not above 0, sets only P(1) = 0 and P(n) = 1 (the entries
// between keep what the caller had). Refused (P unchanged): a function
// number outside 1..function_count, a header or points outside their
// arrays, fewer than two points, a zero abscissa span, n < 1, or a list
// shorter than n.
[[nodiscard]] density_status density_function_positions(const distribution_function_table& functions,
                                                         int32_t function_number, std::span<float> positions,
                                                         int32_t n, density_mode mode);
[[nodiscard]] density_status density_function_positions(const distribution_function_table& functions,
                                                         int32_t function_number, std::span<double> positions,
                                                         int32_t n, density_mode mode);

}  // namespace hf::part
