// The steps every trimmed constructor shares: the transformation read once
// or taken from the parameter block, the options of the state table, the
// trimming loops mapped into the box of the outer loop, and the warnings,
// with the hand-back of the parameter words on a failure.
#include "geometry/nurbs/trimmed_iges_surface.h"

#include <algorithm>
#include <cmath>

#include "geometry/trimmed/crossing_repair.h"
#include "geometry/trimmed/cut_away_nodes.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::geometry {

// Carries a trimmed surface from its definition words to a stored record. The words go into
// ctx.current first, assemble_trim_loops then samples and scales the curves, and
// store_trimmed_surface builds the record and updates the surface's entry. Failures that print a
// warning go through give_up_trimmed_surface, which copies ctx.current back to the caller's block,
// so those words must stay intact until the record exists.
trimmed_surface_options read_trimmed_surface_options(const surface_reader_context& ctx) {
  trimmed_surface_options o;
  if (!ctx.services.state_word) return o;
  o.max_trim_space = ctx.services.state_word(run::state_word::max_trimming_space);
  o.proe = ctx.services.state_word(run::state_word::proe_option);
  o.catia = ctx.services.state_word(run::state_word::catia_option);
  o.unigraf = ctx.services.state_word(run::state_word::unigraf_option);
  return o;
}

namespace trimmed_detail {

// Typed mode reads only the 12 transformation words and leaves words 13 to 20 alone; the other
// modes copy all 20 from the block. False means that the transformation reader is absent or
// failed, and then no word has been changed.
bool take_definition_words(surface_reader_context& ctx, const trimmed_definition_call& call) {
  if (call.mode != iges_definition_mode::typed) {
    for (int w = 1; w <= 20; ++w) ctx.current.word(w) = call.block[static_cast<std::size_t>(w - 1)];
    return true;
  }
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return false;
  for (int w = 1; w <= 12; ++w) ctx.current.word(w) = t[static_cast<std::size_t>(w - 1)];
  return true;
}

// The words are copied from ctx.current, so this has to run before anything clears them. The
// substitute status tells the caller that no trimmed surface was defined.
void give_up_trimmed_surface(surface_reader_context& ctx, trimmed_definition_call& call,
                             std::initializer_list<std::string> lines) {
  for (const std::string& line : lines) run::write_message(ctx.io, line);
  for (int w = 1; w <= 20; ++w) call.block[static_cast<std::size_t>(w - 1)] = ctx.current.word(w);
  call.status = trimmed_definition_status::substitute;
}

// Only a message: the loop is still used and the call's status is untouched.
void warn_cusp(surface_reader_context& ctx, int32_t number) {
  run::write_message(ctx.io, " warning - trimming curves crosses itself near cusp of surface " +
                                 run::format_integer(number, 6));
}

void warn_work_space(surface_reader_context& ctx, trimmed_definition_call& call, int64_t max_trim_space) {
  const std::array<std::string, 3> lines = trimmed::work_space_warning(max_trim_space);
  give_up_trimmed_surface(ctx, call, {lines[0], lines[1], lines[2]});
}

bool assemble_trim_loops(surface_reader_context& ctx, trimmed_definition_call& call, int32_t number,
                         std::span<const int32_t> curves, const std::array<double, 4>& range,
                         const trim_loop_build& build, bool warn_continuity, trimmed::trimmed_surface_loops& loops,
                         trimmed_loop_box& box) {
  const auto outside = [&] {
    give_up_trimmed_surface(ctx, call, {" warning - IGES trimming curve outside domain"});
    return false;
  };
  loops = trimmed::trimmed_surface_loops{};
  for (std::size_t k = 0; k < curves.size(); ++k) {
    trimmed::trim_loop_samples samples;
    const int32_t status = build(curves[k], samples);
    // Knot breaks are accepted only when warn_continuity is set; without it this status falls
    // through to the outside-domain failure.
    if (status == trim_loop_knot_breaks && warn_continuity) {
      // Only the outer loop prints this, so further loops with knot breaks do not repeat the
      // message.
      if (k == 0) {
              run::write_message(ctx.io, " warning - trimmed surface " + run::format_integer(number, 6) +
                                       " does not have a continuous");
        run::write_message(ctx.io, "           normal vector in the interior of the surface as");
        run::write_message(ctx.io, "           required by the IGES standard. The results of the");
        run::write_message(ctx.io, "           trimming may not be acceptable.");
      }
    } else if (status == trim_loop_refused) {
      // A refusal leaves without a message and without touching the call, unlike the
      // outside-domain exit.
      return false;
    } else if (status != trim_loop_built) {
      return outside();
    }
    const auto m = static_cast<int32_t>(samples.u.size());
    if (m < 2 || samples.v.size() != samples.u.size() || samples.member_starts.size() < 2) return outside();
    if (k == 0) {
      // The box of the outer loop, widened by 1 % within the surface's range.
      const std::array<double, 4>& e = samples.extent;
      const double du = e[1] - e[0], dv = e[3] - e[2];
      // For an extent of 0.2 to 0.7 in a range of 0 to 1, du is 0.5 and the box runs from 0.195 to
      // 0.705, so u = 0.2 maps to about 0.0098. An extent that already reaches the range's ends is
      // not widened there.
      box.umin = std::max(e[0] - 0.01 * du, range[0]);
      box.umax = std::min(e[1] + 0.01 * du, range[1]);
      box.vmin = std::max(e[2] - 0.01 * dv, range[2]);
      box.vmax = std::min(e[3] + 0.01 * dv, range[3]);
      box.su = 1.0 / (box.umax - box.umin);
      box.sv = 1.0 / (box.vmax - box.vmin);
      // A box without width gives an infinite scale and an inverted one a negative scale; both are
      // refused before any point is divided by them.
      if (!std::isfinite(box.su) || !std::isfinite(box.sv) || !(box.su > 0) || !(box.sv > 0)) return outside();
    }
    std::vector<float> u(static_cast<std::size_t>(m)), v(u.size());
    for (std::size_t i = 0; i < u.size(); ++i) {
      // Every loop uses the outer loop's box, so that holes keep their place relative to it. The
      // subtraction and scaling are done in double, and only the result is rounded to single.
      u[i] = static_cast<float>((samples.u[i] - box.umin) * box.su);
      v[i] = static_cast<float>((samples.v[i] - box.vmin) * box.sv);
    }
    int32_t count = m;
    std::vector<int32_t>& starts = samples.member_starts;
    // From here on count and starts are taken as this call leaves them, which is why the copies
    // below use count and not m.
    if (trimmed::find_trim_curve_crossings(u, v, count, starts, static_cast<int32_t>(starts.size())) != 0) {
      warn_cusp(ctx, number);
    }
    // Shifts the loop's own numbering behind the previous loop's last point. After a loop with
    // bounds 1 2 3 4 5, a second one with 1 4 7 adds 6 9 12, and the loop starts become 1 6 13.
    // trimmed_piece_lists needs both lists in this common numbering to recognise the step between
    // loops.
    const int32_t raise = loops.piece_bounds.empty() ? 0 : loops.piece_bounds.back();
    for (const int32_t b : starts) loops.piece_bounds.push_back(b + raise);
    loops.u.insert(loops.u.end(), u.begin(), u.begin() + count);
    loops.v.insert(loops.v.end(), v.begin(), v.begin() + count);
    loops.starts.push_back(loops.starts.back() + count);
  }
  return true;
}

bool store_trimmed_surface(surface_reader_context& ctx, trimmed_definition_call& call,
                           const trimmed::trimmed_surface_grid& grid, const trimmed::trimmed_surface_loops& loops,
                           const trimmed::trimmed_vertex_point& vertex_point, int64_t loop_base, surface_type type) {
  using namespace trimmed;
  const trimmed_surface_options options = read_trimmed_surface_options(ctx);
  trimmed_build_request request;
  request.grid = &grid;
  request.loops = &loops;
  request.vertex_point = vertex_point;
  // Saved into the request now, because words 1 to 12 are zeroed once the record is stored.
  for (int w = 1; w <= 11; ++w) request.parameters[static_cast<std::size_t>(w - 1)] = ctx.current.word(w);
  request.words_before = trimmed_scratch_words(loop_base, loops.point_count(), grid.n1, grid.n2);
  request.max_words = options.max_trim_space;
  request.sizer = ctx.services.size_bucket_cell;
  request.mark_grid_nodes = mark_grid_nodes_for_resolution;
  request.random = &ctx.expressions.random;
  const trimmed_build_result built = build_trimmed_surface_record(ctx.ws, request);
  // Both failure exits come before ctx.current is changed, so the block gets back the words the
  // definition began with.
  if (built.status == trimmed_build_status::not_enough_space) {
    warn_work_space(ctx, call, options.max_trim_space);
    return false;
  }
  if (built.status != trimmed_build_status::built) {
    give_up_trimmed_surface(ctx, call, {" warning - cannot resolve trimmed surface"});
    return false;
  }
  // A running maximum over surfaces, counting grid points and extra vertices together; a smaller
  // surface never lowers it.
  ctx.max_surface_grid_points = static_cast<int32_t>(std::max<int64_t>(ctx.max_surface_grid_points, built.vertices));
  call.start = static_cast<int32_t>(built.start);
  for (int w = 1; w <= 12; ++w) ctx.current.word(w) = 0.0f;
  ctx.current.set_type(type);
  call.status = trimmed_definition_status::defined;
  return true;
}

}  // namespace trimmed_detail
}  // namespace hf::geometry
