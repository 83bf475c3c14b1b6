// Projection onto a surface definition: the dispatch by type code, the 2D
// curve lookup of the swept types, surface lists and the warnings of failed
// projections.
#include "geometry/projection/surface_projection.h"

#include <string>

#include "geometry/projection/facet_projection.h"
#include "geometry/projection/grid_projection.h"
#include "geometry/projection/profile_segment_index.h"
#include "geometry/projection/swept_curve_kernels.h"
#include "geometry/projection/trimmed_projection.h"
#include "run/text/number_text.h"

namespace hf::geometry {
namespace {

constexpr int curve2d_record_words = 5;



std::string node_text(const projection_node& node) {
  return "node (" + run::format_integer(node.i, 5) + "," + run::format_integer(node.j, 5) + "," +
         run::format_integer(node.k, 5) + ")";
}

// Raises the count and prints text while it is below the limit; a
// suppressed message counts as well. Only failures come here, so it stays
// out of the per-point path.
template <class Text>
[[gnu::noinline, gnu::cold]] void warn(const projection_context& ctx, int32_t& warnings, bool shown, const Text& text) {
  if (warnings >= max_projection_warnings) return;
  ++warnings;
  if (shown) run::write_message(ctx.io, text());
}

// A kernel failure of the types that have a point form and a node form.
// Kept out of line: the kernels run once per point, and the message
// building would otherwise weigh on every call.
[[gnu::noinline, gnu::cold]] void warn_node(const projection_context& ctx, int32_t& warnings,
                                            const projection_node& node, const char* point_text,
                                            const char* node_tail) {
  warn(ctx, warnings, node.i != -1, [&] {
    return node.i == 0 ? std::string(point_text) : " warning - " + node_text(node) + node_tail;
  });
}

// The points of 2D curve `number`; false (after the warning) when it has
// fewer than two points or lies outside the curve tables.
bool find_curve(const projection_context& ctx, float number, int32_t& warnings, curve_points& pts) {
  const int32_t n = whole_number(number);
  const std::span<const int32_t> records = ctx.ws.array(run::ws_slot::curve2d_records);
  const std::span<const int32_t> data = ctx.ws.array(run::ws_slot::curve2d_data);
  bool found = false;
  if (n >= 1 && int64_t{n} * curve2d_record_words <= static_cast<int64_t>(records.size())) {
    const int64_t first = records[static_cast<std::size_t>(n - 1) * curve2d_record_words];
    const int64_t count = records[static_cast<std::size_t>(n - 1) * curve2d_record_words + 1];
    if (count >= 2 && first >= 1 && first - 1 + 2 * count <= static_cast<int64_t>(data.size())) {
      pts.words = data.subspan(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(2 * count));
      found = true;
    }
  }
  if (!found) {
    warn(ctx, warnings, true, [&] {
      return " warning - 2D curve definition " + run::format_integer(n, 8) + " does not exist";
    });
  }
  return found;
}

bool is_stored_surface_type(int32_t type) {
  switch (surface_type{type}) {
    case surface_type::function: case surface_type::mesh: case surface_type::ruled_2d: case surface_type::nurbs:
    case surface_type::swept: case surface_type::iges: case surface_type::interpolated:
    case surface_type::ruled_3d: case surface_type::pipe: case surface_type::blend: case surface_type::bspline:
    case surface_type::polygon: case surface_type::polygon_interpolated: case surface_type::trimmed_nurbs:
    case surface_type::trimmed_iges: case surface_type::radius_data:
      return true;
    default:
      return type >= 30 && type <= 59;  // grids with collapsed lines
  }
}

// The warning of a failed analytic kernel: the paraboloid, the sphere and
// the cylinder have one; the torus and the plane by coefficients fail
// silently.
[[gnu::noinline, gnu::cold]] void warn_analytic_failure(const projection_context& ctx, int32_t& warnings,
                                                        const projection_node& node, int32_t type) {
  switch (surface_type{type}) {
    case surface_type::parabola:
      warn_node(ctx, warnings, node, " warning - point not projected onto parabola", " not projected onto parabola");
      return;
    case surface_type::sphere:
      warn_node(ctx, warnings, node, " warning - point at center of sphere not projected",
                " at center of sphere not projected");
      return;
    case surface_type::cylinder:
      warn_node(ctx, warnings, node, " warning - point on axis of cylinder not projected",
                " on axis of cylinder not projected");
      return;
    default:
      return;
  }
}

// The types without an analytic kernel, but for the surface list.
[[gnu::noinline]] int32_t project_other(const projection_context& ctx, point3& p, point3& n, int32_t type,
                                        const projection_node& node, const surface_parameter_block& q,
                                        int32_t& warnings) {
  switch (surface_type{type}) {
    case surface_type::revolution: {
      curve_points pts;
      if (!find_curve(ctx, value_at(q, revolution_word::curve), warnings, pts)) return projection_failed;
      const profile_segment_index* index =
          ctx.profiles != nullptr ? ctx.profiles->index_for(whole_number(value_at(q, revolution_word::curve)), pts)
                                  : nullptr;
      const int32_t fail = project_to_revolved_curve(p, vector_at(q, revolution_word::axis), pts, n, index);
      if (fail == projection_failed) {
        warn(ctx, warnings, true, [&] {
          return " warning - can not project " + node_text(node) + " - on the axis of rotation";
        });
      }
      return fail;
    }
    case surface_type::placed_curve: {
      curve_points pts;
      if (!find_curve(ctx, value_at(q, placed_curve_word::curve), warnings, pts)) return projection_failed;
      const std::span<const float, 9> frame(q.data() + placed_curve_word::matrix - 1, 9);
      project_to_extruded_curve(p, frame, pts, n);
      return 0;
    }
    case surface_type::polygon: case surface_type::polygon_interpolated: {
      const int32_t fail = pjptply(ctx, p, n, whole_number(value_at(q, grid_word::own_number)), undefined_value,
                                   ctx.polygon_list_limit);
      // No facet near the point gave a foot (every one degenerate): the
      // point stays, and says so.
      if (fail > 0) [[unlikely]] {
        warn_node(ctx, warnings, node, " warning - point not projected onto polygon surface",
                  " not projected onto polygon surface");
      }
      return fail;
    }
    case surface_type::function: case surface_type::mesh: case surface_type::ruled_2d: case surface_type::nurbs:
    case surface_type::swept: case surface_type::iges: case surface_type::interpolated: case surface_type::ruled_3d:
    case surface_type::pipe: case surface_type::blend: case surface_type::bspline: case surface_type::radius_data:
      return pjptap(ctx, p, n, whole_number(value_at(q, grid_word::own_number)), undefined_value,
                    ctx.polygon_list_limit);
    case surface_type::trimmed_nurbs: case surface_type::trimmed_iges: {
      float reach = undefined_value;
      return project_to_trimmed_surface(ctx, p, n, whole_number(value_at(q, grid_word::own_number)), reach);
    }
    default:
      return is_stored_surface_type(type) ? projection_failed : 0;
  }
}

// Every type but the surface list.
inline int32_t project_single(const projection_context& ctx, point3& p, point3& n, int32_t type,
                              const projection_node& node, const surface_parameter_block& q, int32_t& warnings) {
  int32_t fail = 0;
  if (project_to_analytic_surface(p, n, type, q, fail)) {
    if (fail > 0) [[unlikely]] warn_analytic_failure(ctx, warnings, node, type);
    return fail;
  }
  return project_other(ctx, p, n, type, node, q, warnings);
}

// A surface list: every member that projects offers its foot; the nearest
// wins (the earlier of equal ones) and moves to the front of the list.
// Members that fail, that are no longer of a projectable type (or are lists
// themselves) or that lie outside the member table are passed over; with no
// foot at all the point stays and the list fails.
[[gnu::noinline]] int32_t project_to_listed_surfaces(const projection_context& ctx, point3& p, point3& n,
                                                    const projection_node& node, const surface_parameter_block& q,
                                                    int32_t& warnings) {
  const int32_t start = whole_number(value_at(q, composite_word::first_member));
  const int32_t count = whole_number(value_at(q, composite_word::member_count));
  if (count <= 0) {
    warn(ctx, warnings, true, [] { return std::string(" warning - projection onto null composite surface"); });
    return projection_failed;
  }
  const std::span<int32_t> members = ctx.ws.array(run::ws_slot::composite_surface_members);
  bool found = false;
  float best = undefined_value;
  point3 best_point{}, best_normal{};
  int32_t best_fail = 0;
  std::size_t best_word = 0;
  for (int32_t position = 1; position <= count; ++position) {
    const int64_t word = int64_t{start} + position - 1;  // from 0
    if (start < 0 || word >= static_cast<int64_t>(members.size())) continue;
    const int32_t m = members[static_cast<std::size_t>(word)];
    const int32_t type = static_cast<int32_t>(type_of_surface(ctx.ws, m));
    surface_parameter_block member{};
    if (!is_projectable_type(type) || type == static_cast<int32_t>(surface_type::composite) ||
        !read_surface_parameters(ctx.ws, m, member)) {
      continue;
    }
    point3 foot{p[0] - member[0], p[1] - member[1], p[2] - member[2]};
    point3 normal = n;
    const int32_t fail = project_single(ctx, foot, normal, type, node, member, warnings);
    if (fail > 0) continue;
    for (int c = 0; c < 3; ++c) foot[static_cast<std::size_t>(c)] += member[static_cast<std::size_t>(c)];
    const float dx = p[0] - foot[0], dy = p[1] - foot[1], dz = p[2] - foot[2];
    const float d2 = dx * dx + dy * dy + dz * dz;
    if (found && !(best > d2)) continue;
    found = true;
    best = d2;
    best_point = foot;
    best_normal = normal;
    best_fail = fail;
    best_word = static_cast<std::size_t>(word);
  }
  if (!found) return projection_failed;
  p = best_point;
  n = best_normal;
  // best_word >= start >= 0 once a member lay inside the table.
  const auto first = static_cast<std::size_t>(start);
  if (best_word != first) std::swap(members[first], members[best_word]);
  return best_fail;
}

}  // namespace

bool read_surface_parameters(const run::work_space& ws, int32_t n, surface_parameter_block& block) {
  const std::span<const int32_t> t = ws.array(run::ws_slot::surface_parameters);
  if (n < 1 || int64_t{n} * surface_parameter_words > static_cast<int64_t>(t.size())) return false;
  const std::size_t first = static_cast<std::size_t>(n - 1) * surface_parameter_words;
  for (std::size_t w = 0; w < block.size(); ++w) block[w] = real_of(t[first + w]);
  return true;
}

bool is_projectable_type(int32_t type) {
  switch (surface_type{type}) {
    case surface_type::parabola: case surface_type::revolution: case surface_type::placed_curve:
    case surface_type::sphere: case surface_type::ellipsoid: case surface_type::plane:
    case surface_type::composite: case surface_type::cylinder: case surface_type::cone: case surface_type::torus:
    case surface_type::coefficient_plane: case surface_type::iges_plane: case surface_type::polygon:
    case surface_type::function: case surface_type::mesh: case surface_type::ruled_2d: case surface_type::nurbs:
    case surface_type::swept: case surface_type::iges: case surface_type::interpolated: case surface_type::ruled_3d:
    case surface_type::pipe: case surface_type::blend: case surface_type::bspline:
    case surface_type::trimmed_nurbs: case surface_type::trimmed_iges:
    case surface_type::polygon_interpolated:
      return true;
    default:
      return false;
  }
}

int32_t project_point_to_surface(const projection_context& ctx, point3& p, point3& n, int32_t type,
                                 const projection_node& node, const surface_parameter_block& params,
                                 int32_t& warnings) {
  if (type == static_cast<int32_t>(surface_type::composite)) {
    return project_to_listed_surfaces(ctx, p, n, node, params, warnings);
  }
  return project_single(ctx, p, n, type, node, params, warnings);
}

}  // namespace hf::geometry
