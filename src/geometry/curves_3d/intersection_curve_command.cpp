// twsurf: reads the two surface numbers and the list of points, lays the
// tracer's arrays out after the typed points in the surface store's scratch
// area (grown first so that the initial samples and the first pass fit),
// runs the tracer and hands its points, or the typed points after an
// irregular intersection, to the common storing steps.
#include "geometry/curves_3d/intersection_curve_command.h"

#include <algorithm>
#include <vector>

#include "geometry/curves_3d/intersection_curve_tracer.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::geometry {
namespace {

// Words of the surface store before the piece's scratch points.
constexpr int64_t scratch_start_words = 5000;
// Words of each row of the tracer: two of its work area (the state in the
// first) and x, y, z.
constexpr int64_t words_per_trace_row = 5;

intersection_context intersection_context_of(piece_command& c) {
  const run::geometry_import_options& o = c.rc.settings.import_options;
  return {projection_context{c.rc.ws, c.rc.io, o.polygon_list_limit, nullptr},
          o.accuracy_level > 0.0f ? o.accuracy_level : 1.0f,
          c.rc.state.get_state_word(run::state_word::parts_started)};
}

int32_t surface_count_of(piece_command& c) {
  if (c.expressions.counters.surface_count) return c.expressions.counters.surface_count();
  return surface_table_count(c.rc.ws);
}

// The rows the tracer may use after n typed points: grows the surface store
// first so that the n points and the 16k - 15 rows of k kept points fit.
// False when the work space cannot give them.
bool trace_capacity(piece_command& c, int64_t n, int64_t k, int64_t& rows) {
  run::work_space& ws = c.rc.ws;
  const int64_t least = std::max(n, rows_needed_for_trace(k));
  const int64_t needed = scratch_start_words + 3 * n + words_per_trace_row * least;
  const int64_t length = ws.get_ws_array_length(run::ws_slot::surface_store);
  if (length < needed) {
    if (!surface_store_can_hold(ws, needed) || !ws.resize_ws_array(run::ws_slot::surface_store, needed)) return false;
  }
  rows = (ws.get_ws_array_length(run::ws_slot::surface_store) - scratch_start_words - 3 * n) / words_per_trace_row;
  return rows >= least;
}

void report_no_room(piece_command& c) {
  report_error(c, " error - intersection curve does not fit in the work space");
}

}  // namespace

bool surface_store_can_hold(const run::work_space& ws, int64_t words) {
  const int64_t capacity = ws.get_ws_array_capacity(run::ws_slot::surface_store);
  if (words <= capacity) return true;
  if (words > run::max_work_space_words) return false;
  const int64_t growth = words - capacity + 1;  // made even by the work space
  const int64_t block = std::max(ws.length(), std::min(ws.memory_ceiling(), ws.reserved_length()));
  const int64_t in_use = std::max(ws.ws_used_end(), ws.ws_claimed_total());
  return in_use + growth + run::ws_claim_step_words <= block;
}

bool intersection_curve_piece(piece_command& c) {
  int32_t s1 = 0, s2 = 0;
  if (!read_integer(c, " first surface definition number:", s1) ||
      !read_integer(c, " second surface definition number:", s2)) {
    return false;
  }
  std::vector<point3> typed;
  for (;;) {
    bool ok = true;
    if (at_list_end(c, " x-coordinate of next point or ; :", ok)) {
      if (!ok) return false;
      break;
    }
    point3 p{};
    if (!read_real(c, " x-coordinate of next point:", p[0]) || !read_real(c, " y-coordinate of next point:", p[1]) ||
        !read_real(c, " z-coordinate of next point:", p[2])) {
      return false;
    }
    typed.push_back(p);
  }

  const int64_t n = static_cast<int64_t>(typed.size());
  int64_t rows = 0;
  if (n >= 2 && !trace_capacity(c, n, count_kept_initial_points(typed), rows)) {
    report_no_room(c);
    return false;
  }
  std::vector<point3> trace(static_cast<std::size_t>(std::max(rows, n)));
  std::vector<trace_state> states(trace.size(), trace_state::none);
  std::copy(typed.begin(), typed.end(), trace.begin());
  int32_t count = static_cast<int32_t>(n);
  const trace_status status = trace_intersection_curve(intersection_context_of(c), surface_count_of(c), s1, s2,
                                                       std::span(trace).first(static_cast<std::size_t>(rows)), count,
                                                       std::span(states).first(static_cast<std::size_t>(rows)));
  switch (status) {
    case trace_status::too_few_points:
      report_error(c, " error - invalid curve project request");
      return false;
    case trace_status::no_surface:
      report_error(c, " error - surface does not exist");
      return false;
    case trace_status::no_room:
      report_no_room(c);
      return false;
    case trace_status::irregular:
      run::write_message(c.io(), " warning - irregular intersection of surfaces" + run::format_integer(s1, 5) + " &" +
                                     run::format_integer(s2, 5));
      run::write_message(c.io(), " warning - substituting initial points for curve" +
                                     run::format_integer(c.defs.table.current_3d_curve, 5));
      count = static_cast<int32_t>(n);
      trace = typed;
      break;
    case trace_status::traced:
      break;
  }
  c.points.clear();
  c.points.reserve(3 * static_cast<std::size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const point3& p = trace[static_cast<std::size_t>(i)];
    c.add_point(p[0], p[1], p[2]);
  }
  return true;
}

}  // namespace hf::geometry
