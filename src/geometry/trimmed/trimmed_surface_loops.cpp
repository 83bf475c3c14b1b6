// The trimming loops of the trimmed IGES surfaces, through the loop
// builders of the trimming code (see the header).
#include "geometry/trimmed/trimmed_surface_loops.h"

#include <algorithm>

namespace hf::geometry::trimmed {
namespace {

// Has the trimming code's builders sample a boundary curve and copies the result into one
// trim_loop_samples, or makes the loop of the plain parameter rectangle. Both curve calls work on
// local outputs and run take_loop only for a usable status, so otherwise the caller's loop stays
// as it was and the returned status alone tells the outcome.
void take_loop(const trim_loop_output& out, const trim_loop_extent& extent, trim_loop_samples& loop) {
  loop.s = out.s;
  loop.u = out.u;
  loop.v = out.v;
  loop.x = out.x;
  loop.y = out.y;
  loop.z = out.z;
  loop.member_starts = out.member_starts;
  loop.extent = {extent.umin, extent.umax, extent.vmin, extent.vmax};
  loop.box = extent.box;
}

}  // namespace

int32_t build_nurbs_trim_loop(const iges_evaluation_context& ctx, int32_t curve, loaded_nurbs_surface& s,
                              const std::array<float, 9>& rotation, const std::array<float, 3>& translation,
                              const trim_chord_tolerance& chord, trim_loop_samples& loop) {
  trim_loop_extent extent;
  trim_loop_output out;
  const int32_t status = build_trim_loops_from_composites(ctx, curve, rotation, translation, chord, s, extent, out);
  // A loop with knot breaks is complete, so it is handed over as well; the status lets the caller
  // decide whether to accept it.
  if (status == trim_loop_built || status == trim_loop_knot_breaks) take_loop(out, extent, loop);
  return status;
}

int32_t build_iges_trim_loop(const iges_evaluation_context& ctx, int32_t curve, int32_t surface,
                             const std::array<float, 9>& rotation, const std::array<float, 3>& translation,
                             float chord_factor, const std::array<double, 4>& range, int32_t swap,
                             trim_loop_samples& loop) {
  trim_loop_extent extent;
  trim_loop_output out;
  const int32_t status = build_trim_loops_on_iges_surface(ctx, curve, surface, rotation, translation, chord_factor,
                                                          range[0], range[1], range[2], range[3], swap != 0, extent,
                                                          out);
  if (status == trim_loop_built) take_loop(out, extent, loop);
  return status;
}

// The fifth point repeats the first to close the loop, and member start 5 marks that last point,
// not a fifth side. Range (0, 2, 0, 1) gives (0,0), (2,0), (2,1), (0,1), (0,0).
void domain_loop(const std::array<double, 4>& range, trim_loop_samples& loop) {
  const double ua = range[0], ub = range[1], va = range[2], vb = range[3];
  loop.u = {ua, ub, ub, ua, ua};
  loop.v = {va, va, vb, vb, va};
  loop.member_starts = {1, 2, 3, 4, 5};
  // Ordered here because the range may run downwards, while the points keep the given direction.
  loop.extent = {std::min(ua, ub), std::max(ua, ub), std::min(va, vb), std::max(va, vb)};
}

}  // namespace hf::geometry::trimmed
