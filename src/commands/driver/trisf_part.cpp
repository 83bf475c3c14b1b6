// trisf part: reads the ten values, rebuilds the trimming loops of the
// surface's IGES entity, places their points on the trimming curves by the
// boundary element size and the curvature limit, maps them into the unit
// square of the outer loop's box, evaluates the surface grid,
// hands both to the triangulation core (retried with fresh jitter a bounded
// number of times) and writes the nodes, the shells and a boundary block
// in ws_slot::boundary_face_nodes for every copy.
#include "commands/driver/trisf_part.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "commands/wiring/surface_definition_wiring.h"
#include "geometry/nurbs/iges_surface_definitions.h"
#include "geometry/nurbs/nurbs_object_table.h"
#include "geometry/nurbs/iges_curve_evaluation.h"
#include "geometry/nurbs/trim_loop_builder.h"
#include "geometry/nurbs/trimmed_iges_surface.h"
#include "geometry/surfaces/surface_records.h"
#include "geometry/trimmed/boundary_point_placement.h"
#include "part/trisf/surface_triangulation.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/text/number_text.h"

namespace hf::commands {
namespace {

namespace tr = hf::part::trisf;

constexpr float degrees_to_radians = 0.0174532924f;
constexpr int max_attempts = 9;  // the first and at most 8 retries

}  // namespace

bool read_trisf_parameters(run::command_io& io, trisf_parameters& p) {
  float real = 0;
  int32_t integer = 0;
  const auto real_value = [&](std::string_view prompt, float& out) {
    if (run::read_number(io, prompt, real, integer) != 0) return false;
    out = real;
    return true;
  };
  const auto integer_value = [&](std::string_view prompt, int32_t& out) {
    if (run::read_number(io, prompt, real, integer) != 0) return false;
    out = integer;
    return true;
  };
  if (!integer_value(" surface number:", p.surface) || !real_value(" maximum area:", p.max_area) ||
      !real_value(" maximum length of a side:", p.max_side) || !real_value(" maximum aspect:", p.max_aspect) ||
      !real_value(" minimum area:", p.min_area) || !real_value(" boundary element size:", p.boundary_size) ||
      !integer_value(" number of relaxation steps:", p.relaxation_steps) ||
      !real_value(" relaxation step size:", p.relaxation_step) ||
      !real_value(" max. boundary curvature:", p.max_curvature) ||
      !real_value(" boundary curve tolerance:", p.curve_tolerance)) {
    return false;
  }
  p.max_curvature *= degrees_to_radians;
  return true;
}

namespace {

// The NURBS entity of trimmed NURBS surface n, 0 when n is not one.
int32_t trimmed_nurbs_entity(run::work_space& ws, int32_t n) {
  const std::span<int32_t> table = ws.array(run::ws_slot::surface_table);
  const auto words = static_cast<std::size_t>(geometry::surface_header_words);
  if (n < 1 || static_cast<std::size_t>(n) * words > table.size()) return 0;
  const std::span<int32_t> h = table.subspan(static_cast<std::size_t>(n - 1) * words, words);
  if (h[0] != static_cast<int32_t>(geometry::surface_type::trimmed_nurbs) || h[2] <= 0) return 0;
  return h[3];
}

// The triangulated surface of the first copy, kept for the later copies.
struct trisf_mesh {
  tr::triangulation_result mesh;
  // Why the surface was not triangulated, a line for the message (empty when
  // it was, or when the refusal has been said).
  std::string failure;
  // The model-space length of each trimming loop, in the order built.
  std::vector<double> loop_lengths;
};

// What the triangulation met when it ended without a mesh.
std::string triangulation_failure(tr::triangulation_code code, int attempts) {
  switch (code) {
    case tr::triangulation_code::node_limit:
      return "it reached its node limit: raise the element area or side";
    case tr::triangulation_code::piece_too_short:
      return "a boundary piece is shorter than the triangulation can resolve";
    case tr::triangulation_code::empty_grid:
      return "the surface grid has fewer than two lines a direction";
    case tr::triangulation_code::bad_loops:
      return "its trimming loops are too small to enclose anything";
    case tr::triangulation_code::list_full:
    case tr::triangulation_code::retry:
      return "no triangulation found in " + std::to_string(attempts) + " attempts";
    case tr::triangulation_code::done:
      break;
  }
  return {};
}

// The placed grid as reals in a block of its own at the end of
// ws_slot::surface_index: 34 reserved words, then the x, y and z components.
// The block stays with the surface table.
bool keep_surface_grid(const geometry::surface_reader_context& ctx, geometry::bspline_point_grid g,
                       const geometry::iges_transform& placement) {
  constexpr int64_t reserved_words = 34;
  for (auto& q : g.points) geometry::transform_iges_point(placement, q[0], q[1], q[2]);
  geometry::surface_grid_points points = geometry::copy_double_grid_to_real(g);
  const float tolerance = ctx.services.small_gap_tolerance ? ctx.services.small_gap_tolerance() : 1.0e-6f;
  (void)geometry::snap_collapsed_grid_edges(points, tolerance);
  const int64_t n = points.count();
  const run::ws_slot slot = run::ws_slot::surface_index;
  const int64_t at = ctx.ws.get_ws_array_length(slot);
  if (!ctx.ws.change_ws_array_length(slot, reserved_words + 3 * n)) return false;
  std::span<int32_t> block = ctx.ws.array(slot).subspan(static_cast<std::size_t>(at));
  std::fill_n(block.begin(), reserved_words, 0);
  const std::vector<float>* components[] = {&points.x, &points.y, &points.z};
  std::size_t w = reserved_words;
  for (const std::vector<float>* c : components) {
    for (const float v : *c) block[w++] = std::bit_cast<int32_t>(v);
  }
  return true;
}

// The loops in the unit square as the core takes them: consecutive points
// that coincide there are kept once, the pieces kept.
tr::unit_loops unit_loops_of(const geometry::trimmed::trimmed_surface_loops& in) {
  tr::unit_loops out;
  std::size_t cursor = 0;
  for (int32_t l = 1; l <= in.loop_count(); ++l) {
    const int32_t first = in.starts[static_cast<std::size_t>(l - 1)], last = in.starts[static_cast<std::size_t>(l)] - 1;
    std::vector<int32_t> bounds;
    for (; cursor < in.piece_bounds.size(); ++cursor) {
      const int32_t b = in.piece_bounds[cursor];
      if (b > last) break;
      if (b >= first) bounds.push_back(b);
    }
    if (bounds.empty() || bounds.front() != first) bounds.insert(bounds.begin(), first);
    if (bounds.back() != last) bounds.push_back(last);
    const auto loop_first = static_cast<int32_t>(out.s.size()) + 1;
    for (std::size_t k = 0; k + 1 < bounds.size(); ++k) {
      out.piece_bounds.push_back(static_cast<int32_t>(out.s.size()) + 1);
      for (int32_t q = bounds[k]; q < bounds[k + 1]; ++q) {
        const float s = in.u[static_cast<std::size_t>(q - 1)], t = in.v[static_cast<std::size_t>(q - 1)];
        if (static_cast<int32_t>(out.s.size()) >= loop_first && out.s.back() == s && out.t.back() == t) continue;
        out.s.push_back(s), out.t.push_back(t);
      }
    }
    out.s.push_back(out.s[static_cast<std::size_t>(loop_first - 1)]);
    out.t.push_back(out.t[static_cast<std::size_t>(loop_first - 1)]);
    out.piece_bounds.push_back(static_cast<int32_t>(out.s.size()));
    out.starts.push_back(static_cast<int32_t>(out.s.size()) + 1);
  }
  return out;
}

// The edge of the parameter rectangle as a curve for the boundary points:
// s from 0 to 1 runs along its four sides in the order of the domain loop,
// a quarter each, and the dense loop samples each side at this many steps.
constexpr int32_t domain_side_steps = 32;

std::array<double, 2> domain_point(const std::array<double, 4>& r, double s) {
  const std::array<std::array<double, 2>, 5> corners{
      {{r[0], r[2]}, {r[1], r[2]}, {r[1], r[3]}, {r[0], r[3]}, {r[0], r[2]}}};
  const double q = std::clamp(s, 0.0, 1.0) * 4.0;
  const auto side = static_cast<std::size_t>(std::min(3.0, std::floor(q)));
  const double t = q - static_cast<double>(side);
  const std::array<double, 2>& a = corners[side];
  const std::array<double, 2>& b = corners[side + 1];
  return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
}

enum class mesh_outcome { made, failed, refused };  // refused: the reason has been written

// Steps of the first copy: loops, grid and the core.
mesh_outcome triangulate_trimmed_surface(command_context& cc, const trisf_parameters& p, int32_t entity,
                                         trisf_mesh& out) {
  using namespace geometry;
  geometry::surface_reader_context ctx = surface_reader_context_of(cc);
  ctx.state = &cc.surface_definitions;
  iges_evaluation_context ic = iges_context_of(ctx);
  trimmed_surface_boundaries b;
  const auto fail = [&](std::string why) {
    out.failure = std::move(why);
    return mesh_outcome::failed;
  };
  if (!resolve_nurbs_surface_entity(ic, entity, b)) return fail("its IGES entities do not resolve");
  loaded_nurbs_surface s;
  if (load_nurbs_surface(ic, ctx.io.units, entity, s) != nurbs_load_status::loaded) {
    return fail("its NURBS data could not be loaded");
  }
  const nurbs_surface_sizes& z = s.sizes;
  iges_evaluation_state& state = ctx.state->iges_evaluation;
  if (!enter_nurbs_evaluation(ctx.ws, state.sizes, z.nu, z.nv)) return fail("no room in the work space to evaluate it");
  ic = iges_context_of(ctx);  // the cache's growth can move the tables
  iges_transform m{};
  if (!get_nurbs_surface_transform(ic, entity, m)) return fail("its transformation matrix is not valid");
  const trimmed_detail::loop_placement place = trimmed_detail::loop_transform(m, ic.matrix_option);
  const iges_transform entity_transform = trimmed_detail::placed_transform(m, ic.matrix_option);
  const std::vector<int32_t> curves = trimmed_detail::trim_curve_list(b);
  trimmed::trimmed_surface_loops loops;
  trimmed_detail::trimmed_loop_box box;
  trimmed_definition_call call;
  // The boundary curve tolerance is a length in model units: how far a chord
  // of the loops' dense polylines may stray from the curve.
  const trim_chord_tolerance chord{5.0e-5f, p.curve_tolerance > 0 ? static_cast<double>(p.curve_tolerance) : 0.0};
  const std::array<double, 4> range{z.u0, z.u1, z.v0, z.v1};
  const double domain_tolerance = 0.02 * std::hypot(z.u1 - z.u0, z.v1 - z.v0);
  const auto surface_at = [&](double u, double v) {
    point3d q{};
    evaluate_loaded_nurbs(ic, s, std::span<const double>(&u, 1), std::span<const double>(&v, 1),
                          std::span<double>(&q[0], 1), std::span<double>(&q[1], 1), std::span<double>(&q[2], 1));
    transform_iges_point(entity_transform, q[0], q[1], q[2]);
    return q;
  };
  const trimmed::boundary_spacing spacing{p.boundary_size, p.max_curvature};
  bool refused = false;
  const trimmed_detail::trim_loop_build build = [&](int32_t curve, trimmed::trim_loop_samples& loop) {
    trimmed::trim_loop_samples dense;
    trimmed::boundary_curve on_curve{nullptr, surface_at};
    int32_t status = trim_loop_built;
    if (curve == 0) {
      for (int32_t k = 0; k <= 4 * domain_side_steps; ++k) {
        const double t = static_cast<double>(k) / (4 * domain_side_steps);
        const std::array<double, 2> uv = domain_point(range, t);
        const point3d q = surface_at(uv[0], uv[1]);
        dense.s.push_back(t), dense.u.push_back(uv[0]), dense.v.push_back(uv[1]);
        dense.x.push_back(q[0]), dense.y.push_back(q[1]), dense.z.push_back(q[2]);
        if (k % domain_side_steps == 0) dense.member_starts.push_back(k + 1);
      }
      dense.extent = {std::min(z.u0, z.u1), std::max(z.u0, z.u1), std::min(z.v0, z.v1), std::max(z.v0, z.v1)};
      on_curve.at_parameter = [&](double t, double& u, double& v, point3d& q) {
        const std::array<double, 2> uv = domain_point(range, t);
        u = uv[0], v = uv[1], q = surface_at(u, v);
        return true;
      };
    } else {
      int32_t type = 0, word = 0;
      if (!select_iges_curve(ic, curve, type, word)) return 1;
      status = trimmed::build_nurbs_trim_loop(ic, curve, s, place.rotation, place.translation, chord, dense);
      if (status != trim_loop_built && status != trim_loop_knot_breaks) return status;
      on_curve.at_parameter = [&, curve](double t, double& u, double& v, point3d& q) {
        point3d c{};
        if (!evaluate_iges_curve(ic, curve, t, c)) return false;
        u = c[0], v = c[1];
        if (clamp_to_parameter_domain(u, v, z.u0, z.u1, z.v0, z.v1, domain_tolerance) != 0) return false;
        q = surface_at(u, v);
        return true;
      };
    }
    double length = 0.0;
    for (std::size_t k = 1; k < dense.x.size(); ++k) {
      length += std::hypot(dense.x[k] - dense.x[k - 1], dense.y[k] - dense.y[k - 1], dense.z[k] - dense.z[k - 1]);
    }
    out.loop_lengths.push_back(length);
    const trimmed::boundary_placement_result placed = trimmed::place_boundary_points(dense, spacing, on_curve, loop);
    if (placed.status == trimmed::boundary_placement_status::too_many_points) {
      // A need beyond what the placement counts is told as a bound.
      const std::string need = placed.points_needed_is_bound
                                   ? "more than 1E+12"
                                   : std::to_string(placed.points_needed);
      run::write_message(ctx.io, " error - boundary of surface " + run::format_integer(p.surface, 6) + " needs " +
                                     need + " points in one loop");
      run::write_message(ctx.io, "   at most " + std::to_string(trimmed::max_boundary_points_per_loop) +
                                     ": raise the boundary element size or curvature limit");
      run::report_input_error(ctx.io);
      refused = true;
      return trim_loop_refused;
    }
    if (placed.status != trimmed::boundary_placement_status::placed) return trim_loop_outside_domain;
    if (placed.turns_over_limit > 0) {
      run::write_message(ctx.io, " warning - boundary of surface " + run::format_integer(p.surface, 6) +
                                     " turns past the curvature limit");
      run::write_message(ctx.io, "   at " + std::to_string(placed.turns_over_limit) + " points away from corners");
    }
    return status;
  };
  if (!trimmed_detail::assemble_trim_loops(ctx, call, p.surface, curves, range, build, true, loops, box)) {
    return refused ? mesh_outcome::refused : fail("its trimming loops could not be built");
  }
  bspline_point_grid g;
  if (!evaluate_loaded_nurbs_grid(ic, s, box.umin, box.umax, box.vmin, box.vmax, 7, state.nurbs_limits, g)) {
    return fail("its grid of points could not be evaluated");
  }
  if (!keep_surface_grid(ctx, g, entity_transform)) return fail("no room in the work space for its grid");
  ic = iges_context_of(ctx);
  const tr::unit_surface_point surface = [&](double s1, double t1) {
    const std::array<double, 3> q = trimmed_detail::nurbs_point_in_box(ic, s, box, entity_transform, s1, t1);
    return std::array<float, 3>{static_cast<float>(q[0]), static_cast<float>(q[1]), static_cast<float>(q[2])};
  };
  const tr::unit_loops unit = unit_loops_of(loops);
  tr::triangulation_input in;
  in.loops = &unit;
  for (const double u : g.u) in.grid_s.push_back((u - box.umin) * box.su);
  for (const double v : g.v) in.grid_t.push_back((v - box.vmin) * box.sv);
  in.settings = {p.max_area, p.max_side, p.max_aspect, p.min_area, p.relaxation_steps, p.relaxation_step};
  in.surface = surface;
  // The lists grow with the triangulation: an attempt never ends for a
  // cavity longer than its lists, so a large face is not triangulated twice.
  in.grow_lists = true;
  tr::jitter_random random;
  // A cavity can hold every triangle: the lists grow up to twice the
  // triangles the node budget allows. Growing them is no retry.
  const int64_t list_limit = 2 * (4 * (int64_t{unit.point_count()} + 2000)) + 16;
  for (int attempt = 0; attempt < max_attempts;) {
    out.mesh = tr::triangulate_surface_grid(in, random);
    if (out.mesh.code == tr::triangulation_code::list_full && in.list_capacity < list_limit) {
      in.list_capacity = static_cast<int32_t>(std::min<int64_t>(2 * int64_t{in.list_capacity}, list_limit));
      continue;
    }
    if (out.mesh.code != tr::triangulation_code::retry && out.mesh.code != tr::triangulation_code::list_full) break;
    ++attempt;
  }
  if (out.mesh.code == tr::triangulation_code::done) return mesh_outcome::made;
  // A boundary element longer than a loop leaves that loop too few points to
  // enclose anything: the likeliest cause, said with the loop's length.
  const auto real = [](double v) {
    const std::string t = run::format_e13_5(static_cast<float>(v));
    return t.substr(std::min(t.find_first_not_of(' '), t.size()));
  };
  for (std::size_t k = 0; k < out.loop_lengths.size(); ++k) {
    if (p.boundary_size >= out.loop_lengths[k]) {
      return fail("boundary element size " + real(p.boundary_size) + " >= length " + real(out.loop_lengths[k]) +
                  " of loop " + std::to_string(k + 1));
    }
  }
  return fail(triangulation_failure(out.mesh.code, max_attempts));
}

// One copy: nodes through the point buffer, the shells, the boundary block.
bool write_triangulated_part(run::run_context& rc, const tr::triangulation_result& r, int32_t material, int32_t p) {
  const int32_t base = rc.counts.node_count;
  std::vector<int32_t> block;
  for (const tr::boundary_segment& seg : r.segments) {
    const std::vector<int32_t>& list = r.boundary[static_cast<std::size_t>(seg.loop - 1)];
    block.push_back(seg.last - seg.first + 1);
    for (int32_t k = seg.first; k <= seg.last; ++k) block.push_back(list[static_cast<std::size_t>(k)] + base);
  }
  block.push_back(0), block.push_back(0);
  const run::ws_slot slot = run::ws_slot::boundary_face_nodes;
  if (rc.ws.get_ws_array_length(slot) == 0 && !rc.ws.change_ws_array_length(slot, 1)) return false;
  const int64_t before = rc.ws.get_ws_array_length(slot);
  if (!rc.ws.change_ws_array_length(slot, static_cast<int64_t>(block.size()))) return false;
  std::span<int32_t> faces = rc.ws.array(slot);
  faces[static_cast<std::size_t>(before - 1)] = static_cast<int32_t>(block.size()) - 1;
  std::copy(block.begin(), block.end(), faces.begin() + before);

  for (std::size_t k = 0; k < r.x.size(); ++k) {
    rc.counts.node_count += 1;
    const std::array<float, 3> q = run::exchanged_point(rc, {r.x[k], r.y[k], r.z[k]});
    if (run::append_buffered_point(rc, q[0], q[1], q[2], 0, rc.ws.array(run::ws_slot::part_values), p) != 0) {
      return false;
    }
  }
  bool first = true;
  for (const auto& t : r.triangles) {
    run::shell_record record{};
    record[0] = t[0] + base, record[1] = t[1] + base, record[2] = t[2] + base, record[3] = t[2] + base;
    record[4] = material;
    record[5] = 1;
    record[10] = first ? 4096 : 0;
    first = false;
    rc.counts.shell_count += 1;
    rc.counts.shell_record_count += 1;
    if (rc.scratch.shells.append(record) != 0) return false;
  }
  return true;
}

}  // namespace

void make_trisf_part(command_context& cc, int32_t p, int& leave) {
  run::run_context& rc = cc.run;
  run::command_io& io = rc.io;
  const auto give_back = [&] {
    rc.state.set_state_word(run::state_word::parts_started, rc.state.get_state_word(run::state_word::parts_started) - 1);
    if (io.run_ended) leave = 1;
  };
  trisf_parameters& params = cc.trisf;
  if (!read_trisf_parameters(io, params)) return give_back();
  if (!(params.boundary_size > 0)) {
    run::write_message(io, " error - boundary element size must be positive");
    run::report_input_error(io);
    return give_back();
  }
  const int32_t entity = trimmed_nurbs_entity(rc.ws, params.surface);
  if (entity <= 0) {
    run::write_message(io, " error - surface " + run::format_integer(params.surface, 6) + " is not a trimmed NURBS surface");
    run::report_input_error(io);
    return give_back();
  }
  trisf_mesh mesh;
  bool made = false;
  const std::function<bool()> copy = [&] {
    if (!made) {
      rc.settings.use_mesh_graphics_colours();
      if (io.windows_enabled != 0 && io.hooks.set_output_state) io.hooks.set_output_state(4);
      const mesh_outcome outcome = triangulate_trimmed_surface(cc, params, entity, mesh);
      params.node_count = static_cast<int32_t>(mesh.mesh.x.size());
      params.triangle_count = static_cast<int32_t>(mesh.mesh.triangles.size());
      if (outcome == mesh_outcome::refused) return false;
      if (outcome != mesh_outcome::made) {
        run::write_message(io, " error - triangulation of surface " + run::format_integer(params.surface, 6) + " failed");
        if (!mesh.failure.empty()) run::write_message(io, "   " + mesh.failure);
        return false;
      }
      made = true;
    }
    return write_triangulated_part(rc, mesh.mesh, cc.part->options.part_material_number, p);
  };
  if (!run_trisf_copies(cc, p, copy)) give_back();
}

}  // namespace hf::commands
