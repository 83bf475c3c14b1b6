// Trimming-polyline crossing repair: where two member curves of a trimming
// loop meet, the end of one and the start of the next can overshoot and
// cross; the overshoot is cut back to the crossing point. Coincident points
// and hairpin spikes are removed afterwards.
//
// The polyline is u(1..n), v(1..n), reals; point n is made the closing copy
// of point 1. Member starts L(1..m): L(1) = 1, L(m) = n, member i runs from
// L(i) to L(i + 1), consecutive members sharing their junction point.
#pragma once

#include <cstdint>
#include <span>

namespace hf::geometry::trimmed {

// Repairs the polyline in place; n and the member starts follow the
// removals. Returns 1 when a member junction was repaired, else 0. Counts
// that do not fit the arrays change nothing and return 0.
[[nodiscard]] int32_t find_trim_curve_crossings(std::span<float> u, std::span<float> v, int32_t& n,
                                                std::span<int32_t> starts, int32_t m);

// Moves entries k + 1 .. n (from 1) one place down; entry k is lost.
void remove_list_entry(std::span<float> a, int32_t n, int32_t k);

// After point k was removed: for i = 2..m in order, L(i) goes down by one
// when L(i) >= k and it stays above L(i - 1) + 1 (L(i - 1) as adjusted).
void shift_member_starts(std::span<int32_t> starts, int32_t m, int32_t k);

}  // namespace hf::geometry::trimmed
