// One trimming loop of a trimmed IGES surface as its constructor needs it:
// the boundary curve (made current by the caller) sampled into a closed
// polyline in the surface's parameter space, with the starts of its member
// curves and the extents it covered. The loop builders of the trimming
// code do the work; these calls hand their results over in one shape.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/nurbs/iges_curve_polyline.h"
#include "geometry/nurbs/iges_entity_access.h"
#include "geometry/nurbs/nurbs_object_table.h"
#include "geometry/nurbs/trim_loop_builder.h"

namespace hf::geometry::trimmed {

// A loop: m points as doubles, the member starts from 1 (1 .. m), the
// parameter extent (umin, umax, vmin, vmax) widened by every sample, and
// the model box of the samples. s (the normalised curve parameter) and the
// model points x, y, z come with the loops the builders make (the domain
// loop leaves them empty).
struct trim_loop_samples {
  std::vector<double> s;
  std::vector<double> u, v;
  std::vector<double> x, y, z;
  std::vector<int32_t> member_starts;
  std::array<double, 4> extent{3.16e18, -3.16e18, 3.16e18, -3.16e18};
  real_box box;
};

// The statuses are those of the loop builders: trim_loop_built,
// trim_loop_knot_breaks (built, but the surface's normal may not be
// continuous inside it; NURBS only), anything else: the curve leaves the
// surface's domain and no loop exists.

// Curve `curve` on the loaded NURBS surface s, under the entity's rotation
// (column by column) and translation, with the chord tolerance; its samples
// leave [ua, ub] x [va, vb] by at most the builder's tolerance.
[[nodiscard]] int32_t build_nurbs_trim_loop(const iges_evaluation_context& ctx, int32_t curve,
                                            loaded_nurbs_surface& s, const std::array<float, 9>& rotation,
                                            const std::array<float, 3>& translation,
                                            const trim_chord_tolerance& chord, trim_loop_samples& loop);

// Curve `curve` on IGES base surface `surface`, mapped through the range
// (ua, ub, va, vb) into the unit square (swap: the curve's x gives v).
[[nodiscard]] int32_t build_iges_trim_loop(const iges_evaluation_context& ctx, int32_t curve, int32_t surface,
                                           const std::array<float, 9>& rotation,
                                           const std::array<float, 3>& translation, float chord_factor,
                                           const std::array<double, 4>& range, int32_t swap,
                                           trim_loop_samples& loop);

// The loop of a trimmed surface without an outer boundary curve: the edge
// of its parameter rectangle (ua, ub, va, vb), one piece a side.
void domain_loop(const std::array<double, 4>& range, trim_loop_samples& loop);

}  // namespace hf::geometry::trimmed
