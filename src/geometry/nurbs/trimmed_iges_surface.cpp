// The trimmed IGES surface over a base that is not a NURBS surface (type
// 28): its loops come out in the unit square of the base's parameter range
// (which the proe, catia and unigraf options may change), the base is
// evaluated on its refined grid over the box of the outer loop, and the
// shared builder resolves and stores it.
#include <algorithm>

#include "geometry/nurbs/iges_evaluation_state.h"
#include "geometry/nurbs/iges_surface_evaluation.h"
#include "geometry/nurbs/trimmed_iges_surface.h"

namespace hf::geometry {

namespace trimmed_detail {

// Gives the limits that the curve's coordinates are normalised against, so a pair in descending
// order mirrors that direction. The options act in sequence, later ones overriding earlier ones,
// and swap is written on every call.
std::array<double, 4> trimmed_iges_range(const trimmed_surface_boundaries& b, int32_t type,
                                         const trimmed_surface_options& o, int32_t& swap) {
  std::array<double, 4> r{b.u0, b.u1, b.v0, b.v1};
  swap = 0;
  // Only u becomes 0 .. 1 here; v keeps the boundaries' range.
  if (type == iges_surface_of_revolution && o.proe == 1) r[0] = 0, r[1] = 1;
  if ((type == iges_ruled_surface && o.proe == 0) || (type == iges_tabulated_cylinder && o.unigraf == 1)) {
    r = {0, 1, 0, 1};
  }
  // A positive catia value starts again from the boundaries' range, so the proe change above
  // doesn't survive it. Bits 8 and 2 act on v, bits 4 and 1 on u: the higher one selects 0 .. 1,
  // the lower one reverses whichever range is in force. With catia = 5, u runs 1 .. 0 and x = 0.25
  // maps to (0.25 - 1) / (0 - 1) = 0.75.
  if (o.catia > 0 && type == iges_surface_of_revolution) {
    r = {b.u0, b.u1, b.v0, b.v1};
    const int32_t c = o.catia;
    if ((c & 16) != 0) swap = 1;
    if ((c & 8) != 0 && (c & 2) != 0) r[2] = 1, r[3] = 0;
    else if ((c & 8) != 0) r[2] = 0, r[3] = 1;
    else if ((c & 2) != 0) std::swap(r[2], r[3]);
    if ((c & 4) != 0 && (c & 1) != 0) r[0] = 1, r[1] = 0;
    else if ((c & 4) != 0) r[0] = 0, r[1] = 1;
    else if ((c & 1) != 0) std::swap(r[0], r[1]);
  }
  return r;
}

}  // namespace trimmed_detail

void define_trimmed_iges_surface(surface_reader_context& ctx, int32_t n, const trimmed_surface_boundaries& b, trimmed_definition_call& call) {
  using namespace trimmed_detail;
  // Set before the read, so the early return below already carries the right status.
  call.status = trimmed_definition_status::not_read;
  if (!take_definition_words(ctx, call)) return;
  // Provisional: the failure paths below replace it.
  call.status = trimmed_definition_status::defined;
  const iges_evaluation_context ic = iges_context_of(ctx);
  const auto cannot_resolve = [&] { give_up_trimmed_surface(ctx, call, {" warning - cannot resolve trimmed surface"}); };

  int32_t key = 0, type = 0;
  get_iges_surface_data_span(ic, n, key, type, call.word_12);
  // Tested before any curve is evaluated; a settled call keeps the status it was given there.
  if (take_cached_record(ctx, call, ic, key, surface_type::iges, surface_type::trimmed_iges)) return;

  const trimmed_surface_options options = read_trimmed_surface_options(ctx);
  int32_t swap = 0;
  const std::array<double, 4> range = trimmed_iges_range(b, type, options, swap);
  iges_transform m{};
  if (!get_iges_surface_transform(ic, n, m)) return cannot_resolve();
  const loop_placement place = loop_transform(m, ic.matrix_option);
  const std::vector<int32_t> curves = trim_curve_list(b);
  trimmed::trimmed_surface_loops loops;
  trimmed_loop_box box;
  const trim_loop_build build = [&](int32_t curve, trimmed::trim_loop_samples& loop) {
    // Curve number 0 stands for the untrimmed outer boundary, so the whole unit square becomes the
    // loop.
    if (curve == 0) {
      trimmed::domain_loop({0.0, 1.0, 0.0, 1.0}, loop);
      return trim_loop_built;
    }
    int32_t curve_type = 0, word = 0;
    // 1 equals trim_loop_outside_domain, not trim_loop_refused, so the surface isn't given up
    // silently.
    if (!select_iges_curve(ic, curve, curve_type, word)) return 1;
    return trimmed::build_iges_trim_loop(ic, curve, n, place.rotation, place.translation, 1.0e-5f, range, swap, loop);
  };
  // The loops are already normalised, hence the unit square as the range. On false the surface has
  // already been given up, so nothing is added here.
  if (!assemble_trim_loops(ctx, call, n, curves, {0.0, 1.0, 0.0, 1.0}, build, false, loops, box)) return;

  // The base on its refined grid over the box; the directory word is the
  // base surface's.
  int32_t position = 0, base_type = 0, dir = 0;
  if (find_iges_surface_entity(ic, n, position, base_type, dir)) {
    call.word_12 = ic.tables.directory_word(dir / iges_directory_words + 1, 12);
  }
  bspline_point_grid g;
  if (!evaluate_iges_surface_grid(ic, n, box.umin, box.umax, box.vmin, box.vmax, 1.0e-4f, 7, 7, g)) {
    return cannot_resolve();
  }
  const iges_transform entity = placed_transform(m, ic.matrix_option);
  const surface_transformation definition = definition_transform(ctx);
  const trimmed::trimmed_surface_grid grid = place_trimmed_grid(g, entity, definition, box);

  // Maps box coordinates back to the base's: with umin = 0.2 and umax = 0.7, u1 = 0.5 gives u =
  // 0.45. The entity's transformation must precede the definition's, as for the grid, or vertices
  // would leave the surface.
  const trimmed::trimmed_vertex_point vertex_point = [&](double u1, double v1) {
    const double u = std::max(std::min(u1 * (box.umax - box.umin) + box.umin, 1.0), 0.0);
    const double v = std::max(std::min(v1 * (box.vmax - box.vmin) + box.vmin, 1.0), 0.0);
    std::array<double, 3> p{};
    (void)evaluate_iges_surface(ic, n, u, v, p);
    transform_iges_point(entity, p[0], p[1], p[2]);
    return transform_point(definition, {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
  };
  (void)store_trimmed_surface(ctx, call, grid, loops, vertex_point, 0, surface_type::trimmed_iges);
}

}  // namespace hf::geometry
