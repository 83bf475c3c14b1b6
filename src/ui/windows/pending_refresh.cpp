// Deferred redraw requests: the one request word and the pass that serves
// its bits in their fixed order.
#include "ui/windows/pending_refresh.h"

#include <array>

#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace pending_refresh_detail {

template <typename F, typename... A>
void run_hook(const F& f, A... args) {
  // Calling an empty std::function throws, so the test is what lets a layer leave its hook unset.
  if (f) f(args...);
}

// One request: clear its bit and run its action.
struct refresh_row {
  int32_t bit;
  void (*action)(pending_refresh_hooks& h);
};

void serve_point_list(pending_refresh_hooks& h) { run_hook(h.run_point_list_request); }
void serve_node_set(pending_refresh_hooks& h) { run_hook(h.redraw_node_set, 1); }
void serve_point_set_points(pending_refresh_hooks& h) {
  run_hook(h.draw_point_set_points, 1, 0, 0);
  // Index 0 asks the panel for its current list point. The highlight is moved after the points are
  // drawn, and gets -1 when there is no panel hook.
  const int32_t i = h.set_current_list_point ? h.set_current_list_point(0) : -1;
  run_hook(h.move_list_point_highlight, i);
}
void serve_fitted_curve(pending_refresh_hooks& h) { run_hook(h.fitted_curve_request, 0); }
void serve_fitted_surface(pending_refresh_hooks& h) { run_hook(h.fitted_surface_request, 0); }
void serve_window_highlight(pending_refresh_hooks& h) { run_hook(h.draw_window_highlight); }
void serve_slice_window(pending_refresh_hooks& h) { run_hook(h.redraw_slice_window, 1); }
void serve_child_windows(pending_refresh_hooks& h) { run_hook(h.reopen_child_windows); }

// The rows after request 2 and before the child-window field, in order.
constexpr std::array<refresh_row, 8> refresh_rows{{
    {refresh_request::point_list, serve_point_list},
    {refresh_request::node_set, serve_node_set},
    {refresh_request::point_set_points, serve_point_set_points},
    {refresh_request::fitted_curve, serve_fitted_curve},
    {refresh_request::fitted_surface, serve_fitted_surface},
    {refresh_request::window_highlight, serve_window_highlight},
    {refresh_request::slice_window, serve_slice_window},
    {refresh_request::reopen_child_windows, serve_child_windows},
}};

}  // namespace pending_refresh_detail

// Returns a reference, so callers change the word in place. A layer's word set as shared_word must
// outlive its use here.
int32_t& pending_refresh_word(window_interface& wi) {
  pending_refresh_state& r = wi.panel_actions.refresh;
  return r.shared_word ? *r.shared_word : r.own_word;
}

// Requests merge until they are served: asking twice for the same bit runs its action once, and
// child-window masks add up, so masks 1 and 4 arrive as 5.
void request_refresh(window_interface& wi, int32_t bits) { pending_refresh_word(wi) |= bits; }

void service_pending_refreshes(window_interface& wi, int32_t mode, int32_t /*x*/, int32_t /*y*/) {
  using namespace pending_refresh_detail;
  if (mode != 0) return;
  pending_refresh_hooks& h = wi.panel_actions.refresh.hooks;
  // The word is looked up again for every request: an action may set bits.
  if ((pending_refresh_word(wi) & refresh_request::edit_picked_points) != 0) {
    // The bit is cleared after the action here, so a new request 2 made by the action itself does
    // not outlast the call.
    run_hook(h.edit_picked_points, 0, std::string_view(" "), 0, -4);
    pending_refresh_word(wi) &= ~refresh_request::edit_picked_points;
  }
  for (const refresh_row& row : refresh_rows) {
    if ((pending_refresh_word(wi) & row.bit) == 0) continue;
    // Clearing first keeps a request that the action makes for its own bit. The loop does not go
    // back, so that one, like a request for an earlier row, waits for the next call.
    pending_refresh_word(wi) &= ~row.bit;
    row.action(h);
  }
  // The whole mask is taken at once: bits 10 and 12 give 5120, and shifting by 10 hands the hook
  // 5.
  if (const int32_t field = pending_refresh_word(wi) & refresh_request::child_window_field; field != 0) {
    pending_refresh_word(wi) &= ~refresh_request::child_window_field;
    run_hook(h.redraw_child_windows, field >> refresh_request::child_window_shift);
  }
  // The test is against 0 and not for a positive value, because the bit is the sign bit and the
  // result is negative when it is set.
  if ((pending_refresh_word(wi) & refresh_request::set_command) != 0) {
    pending_refresh_word(wi) &= ~refresh_request::set_command;
    run_hook(h.issue_set_command, std::string_view("        "));
  }
}

}  // namespace hf::ui
