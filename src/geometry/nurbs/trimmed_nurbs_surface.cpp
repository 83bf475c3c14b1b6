// The trimmed NURBS surface (type 27): a record stored in the binary cache
// is taken as it is; otherwise the boundary curves become loops in the
// surface's parameter space, the surface is evaluated on an adaptive grid
// over the box of the outer loop, and the shared builder resolves and
// stores it. Grid and extra vertices are placed as the untrimmed grid is:
// the entity's transformation in double precision, then the definition's.
#include <algorithm>
#include <cmath>

#include "geometry/nurbs/iges_cached_records.h"
#include "geometry/nurbs/iges_evaluation_state.h"
#include "geometry/nurbs/nurbs_object_table.h"
#include "geometry/nurbs/trimmed_iges_surface.h"
#include "run/messages/messages.h"

namespace hf::geometry {
namespace {


}  // namespace

namespace trimmed_detail {

loop_placement loop_transform(const iges_transform& m, int32_t option) {
  loop_placement p;
  transform_to_single(m, option, p.translation, p.rotation);
  return p;
}

std::vector<int32_t> trim_curve_list(const trimmed_surface_boundaries& b) {
  std::vector<int32_t> curves{b.outer_p_curve};
  curves.insert(curves.end(), b.inner_p_curves.begin(), b.inner_p_curves.end());
  return curves;
}

// The entity's transformation of a point, as the untrimmed grid has it.
std::array<double, 3> nurbs_point_in_box(const iges_evaluation_context& ic, loaded_nurbs_surface& s,
                                         const trimmed_loop_box& box, const iges_transform& entity, double u1,
                                         double v1) {
  const nurbs_surface_sizes& z = s.sizes;
  double u = u1 * (box.umax - box.umin) + box.umin, v = v1 * (box.vmax - box.vmin) + box.vmin;
  u = std::max(std::min(u, z.u1), z.u0);
  v = std::max(std::min(v, z.v1), z.v0);
  double px = 0, py = 0, pz = 0;
  evaluate_loaded_nurbs(ic, s, std::span<const double>(&u, 1), std::span<const double>(&v, 1),
                        std::span<double>(&px, 1), std::span<double>(&py, 1), std::span<double>(&pz, 1));
  transform_iges_point(entity, px, py, pz);
  return {px, py, pz};
}

iges_transform placed_transform(const iges_transform& m, int32_t option) {
  iges_transform a = m;
  if (option == 1) {
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) a[static_cast<std::size_t>(4 * i + j)] = m[static_cast<std::size_t>(4 * j + i)];
    }
  }
  return a;
}

surface_transformation definition_transform(const surface_reader_context& ctx) {
  surface_transformation t{};
  for (int w = 1; w <= 12; ++w) t[static_cast<std::size_t>(w - 1)] = ctx.current.word(w);
  return t;
}


// The grid of a trimmed surface from the evaluated double grid: placed by
// the entity's transformation and the definition's, its parameter values
// mapped by the loop box.
trimmed::trimmed_surface_grid place_trimmed_grid(const bspline_point_grid& g, const iges_transform& entity,
                                                 const surface_transformation& definition,
                                                 const trimmed_loop_box& box) {
  bspline_point_grid placed = g;
  for (auto& p : placed.points) transform_iges_point(entity, p[0], p[1], p[2]);
  const surface_grid_points real = copy_double_grid_to_real(placed);
  trimmed::trimmed_surface_grid out;
  out.n1 = real.n1;
  out.n2 = real.n2;
  out.x.resize(real.x.size()), out.y.resize(real.x.size()), out.z.resize(real.x.size());
  for (std::size_t k = 0; k < real.x.size(); ++k) {
    const std::array<float, 3> q = transform_point(definition, {real.x[k], real.y[k], real.z[k]});
    out.x[k] = q[0], out.y[k] = q[1], out.z[k] = q[2];
  }
  for (const double u : g.u) out.grid_u.push_back((u - box.umin) * box.su);
  for (const double v : g.v) out.grid_v.push_back((v - box.vmin) * box.sv);
  return out;
}

bool take_cached_record(surface_reader_context& ctx, trimmed_definition_call& call, const iges_evaluation_context& ic,
                        int32_t key, surface_type untrimmed_type, surface_type trimmed_type) {
  std::vector<int32_t> words;
  switch (read_cached_iges_entity(ic.cache, key, words)) {
    case iges_cache_status::not_cached: return false;
    case iges_cache_status::unreadable: call.status = trimmed_definition_status::cache_failed; return true;
    case iges_cache_status::read: break;
  }
  // A trimmed record is taken only when its counts give its stored length,
  // an untrimmed grid only when it is a whole grid record; anything else is
  // built afresh.
  int64_t start = 0;
  if (trimmed::classify_cached_record(words) == trimmed::cached_record_kind::trimmed) {
    if (trimmed::append_cached_record(ctx.ws, words, start) != trimmed::cached_record_kind::trimmed) return false;
    trimmed::trimmed_record_layout layout;
    const std::span<const int32_t> placed = ctx.ws.array(run::ws_slot::surface_index).subspan(static_cast<std::size_t>(start));
    if (trimmed::read_trimmed_record_layout(placed, layout)) {
      ctx.max_surface_grid_points = static_cast<int32_t>(std::max<int64_t>(ctx.max_surface_grid_points, layout.nv));
    }
    call.start = static_cast<int32_t>(start);
    ctx.current.set_type(trimmed_type);
  } else {
    int32_t position = -1;
    if (append_cached_surface_grid(ctx.ws, ctx.max_surface_grid_points, words, position) !=
        cached_grid_append::appended) {
      return false;
    }
    call.start = position;
    ctx.current.set_type(untrimmed_type);
  }
  for (int w = 1; w <= 12; ++w) ctx.current.word(w) = 0.0f;
  call.status = trimmed_definition_status::defined;
  return true;
}

}  // namespace trimmed_detail

void define_trimmed_nurbs_surface(surface_reader_context& ctx, int32_t n, const trimmed_surface_boundaries& b, trimmed_definition_call& call) {
  using namespace trimmed_detail;
  call.status = trimmed_definition_status::not_read;
  if (!take_definition_words(ctx, call)) return;
  call.status = trimmed_definition_status::defined;
  iges_evaluation_state& state = ctx.state->iges_evaluation;
  iges_evaluation_context ic = iges_context_of(ctx);
  const auto cannot_resolve = [&] { give_up_trimmed_surface(ctx, call, {" warning - cannot resolve trimmed surface"}); };

  int32_t key = 0;
  get_nurbs_surface_data_span(ic, n, key, call.word_12);
  if (take_cached_record(ctx, call, ic, key, surface_type::nurbs, surface_type::trimmed_nurbs)) return;

  loaded_nurbs_surface s;
  if (load_nurbs_surface(ic, ctx.io.units, n, s) != nurbs_load_status::loaded) return cannot_resolve();
  const nurbs_surface_sizes& z = s.sizes;
  if (!enter_nurbs_evaluation(ctx.ws, state.sizes, z.nu, z.nv)) {
    return warn_work_space(ctx, call, read_trimmed_surface_options(ctx).max_trim_space);
  }
  ic = iges_context_of(ctx);  // the cache's growth can move the tables
  iges_transform m{};
  if (!get_nurbs_surface_transform(ic, n, m)) return cannot_resolve();
  const loop_placement place = loop_transform(m, ic.matrix_option);
  const std::vector<int32_t> curves = trim_curve_list(b);
  trimmed::trimmed_surface_loops loops;
  trimmed_loop_box box;
  const trim_loop_build build = [&](int32_t curve, trimmed::trim_loop_samples& loop) {
    if (curve == 0) {
      trimmed::domain_loop({z.u0, z.u1, z.v0, z.v1}, loop);
      return trim_loop_built;
    }
    int32_t type = 0, word = 0;
    if (!select_iges_curve(ic, curve, type, word)) return 1;
    return trimmed::build_nurbs_trim_loop(ic, curve, s, place.rotation, place.translation, {5.0e-5f}, loop);
  };
  if (!assemble_trim_loops(ctx, call, n, curves, {z.u0, z.u1, z.v0, z.v1}, build, true, loops, box)) return;

  // The surface on an adaptive grid over the box; the capacities grow by
  // half and are kept for later surfaces.
  bspline_point_grid g;
  if (!evaluate_loaded_nurbs_grid(ic, s, box.umin, box.umax, box.vmin, box.vmax, 7, state.nurbs_limits, g)) {
    return warn_work_space(ctx, call, read_trimmed_surface_options(ctx).max_trim_space);
  }
  const iges_transform entity = placed_transform(m, ic.matrix_option);
  const surface_transformation definition = definition_transform(ctx);
  const trimmed::trimmed_surface_grid grid = place_trimmed_grid(g, entity, definition, box);

  const trimmed::trimmed_vertex_point vertex_point = [&](double u1, double v1) {
    const std::array<double, 3> p = nurbs_point_in_box(ic, s, box, entity, u1, v1);
    return transform_point(definition, {static_cast<float>(p[0]), static_cast<float>(p[1]), static_cast<float>(p[2])});
  };
  (void)store_trimmed_surface(ctx, call, grid, loops, vertex_point, 0, surface_type::trimmed_nurbs);
}

}  // namespace hf::geometry
