// Resampling of trimming polylines: a member curve's dense, uneven samples
// replaced by points spaced as evenly as possible at a target spacing h,
// broken into stretches where the polyline turns by amax or more so that
// corners keep their point; and the count of the points that resampling will
// give, so that the part generator can size its arrays first.
//
// A polyline is five double columns: two carried along (the surface
// parameters) and the model coordinates X, Y, Z, on which lengths and
// turning angles are measured.
#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace hf::geometry::trimmed {

using polyline_columns = std::array<std::span<const double>, 5>;
using polyline_output = std::array<std::span<double>, 5>;

// Writes the resampled points of the n input points to out and returns their
// number m; the first and every stretch end are copied exactly. Points
// beyond the room of out are counted but not written. A spacing that is not
// positive copies the polyline as it is.
[[nodiscard]] int64_t resample_polyline(const polyline_columns& in, int64_t n, float h, float amax,
                                        const polyline_output& out);

// 1 plus, for each member (points L(i - 1) .. L(i), from 1), the points
// after its first that resample_polyline writes for it: the same arithmetic,
// so the count is exact.
[[nodiscard]] int64_t count_resampled_points(std::span<const double> x, std::span<const double> y,
                                             std::span<const double> z, std::span<const int32_t> starts, float h,
                                             float amax);

}  // namespace hf::geometry::trimmed
