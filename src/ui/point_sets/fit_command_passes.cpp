// The refresh passes of the fit results' command text: the writers make the
// lines of one pass from the tail of the point set, and each line goes to
// the command input, the first of a pass restarting it. The refresh bit is
// set again while the writer has more to write, so that the next pass runs
// once the command reader has taken this one.
#include "ui/point_sets/fit_command_passes.h"

#include <span>

#include "geometry/fitting/fit_command_text.h"
#include "run/run_context.h"
#include "run/work_space/work_space.h"
#include "run/work_space/ws_slots.h"
#include "ui/command_window/command_text_queue.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/windows/pending_refresh.h"

namespace hf::ui {

namespace fit_command_passes_detail {

std::span<const int32_t> point_set_slot(pick_context& pc) {
  return pc.run.ws.array(run::ws_slot::point_sets);
}

// Each line stands at its prompt in the command window and the transcript,
// as a typed line does.
geometry::fit_command_line_sink history_sink(window_interface& wi) {
  return [&wi](std::string_view line, bool first_of_pass, bool separator) {
    append_history_text(wi, line, first_of_pass ? 1 : 0, 1, separator ? queue_shown_group_text : queue_plain_text);
  };
}

}  // namespace fit_command_passes_detail

void fitted_curve_request(pick_context& pc, int32_t number) {
  namespace d = fit_command_passes_detail;
  geometry::fit_command_writer_state& state = pc.picks.points.panel.passes;
  if (geometry::write_boundary_curve_commands(state, d::point_set_slot(pc), number, d::history_sink(pc.wi)))
    request_refresh(pc.wi, refresh_request::fitted_curve);
}

void fitted_surface_request(pick_context& pc, int32_t number) {
  namespace d = fit_command_passes_detail;
  geometry::fit_command_writer_state& state = pc.picks.points.panel.passes;
  if (geometry::write_surface_commands(state, d::point_set_slot(pc), number, d::history_sink(pc.wi)))
    request_refresh(pc.wi, refresh_request::fitted_surface);
}

}  // namespace hf::ui
