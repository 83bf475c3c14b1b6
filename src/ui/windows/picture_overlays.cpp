// Erasing and redrawing the overlays of the pictures around a change of the
// current picture window.
#include "ui/windows/picture_overlays.h"

#include <algorithm>

#include "ui/windows/pending_refresh.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace {

constexpr int32_t physical_kind = 9;

// The part highlight flags saved and cleared, or put back.
void save_or_restore_highlight(window_interface& wi, int32_t mode) {
  index_highlight_view flags;
  // Without a current part there is nothing to save or put back, and the part is not drawn either.
  if (!wi.index_highlight.current_part_flags || !wi.index_highlight.current_part_flags(flags)) return;
  picture_overlay_state& o = wi.overlays;
  if (mode == overlay_mode::erase) {
    // Each erase replaces the saved copy. It must be followed by a redraw or a schedule before the
    // next erase, which would otherwise save the flags already cleared.
    o.saved_highlight.clear();
    for (std::size_t d = 0; d < 3; ++d) {
      o.saved_highlight.insert(o.saved_highlight.end(), flags.node[d].begin(), flags.node[d].end());
      o.saved_highlight.insert(o.saved_highlight.end(), flags.interval[d].begin(), flags.interval[d].end());
      std::fill(flags.node[d].begin(), flags.node[d].end(), 0);
      std::fill(flags.interval[d].begin(), flags.interval[d].end(), 0);
    }
    o.highlight_saved = true;
  } else if (o.highlight_saved) {
    auto from = o.saved_highlight.begin();
    for (std::size_t d = 0; d < 3; ++d) {
      // The spans are visited in the order in which erase stored them, node before interval for
      // each direction; a change to one loop needs the same change in the other.
      for (std::span<int32_t> s : {flags.node[d], flags.interval[d]}) {
        // The part may have other dimensions by now, so a copy stops at the end of the saved
        // values: with 10 saved and spans of 6 and 6, the second gets 4 and keeps its last two
        // flags.
        const auto n = std::min<std::ptrdiff_t>(static_cast<std::ptrdiff_t>(s.size()), o.saved_highlight.end() - from);
        std::copy_n(from, n, s.begin());
        from += n;
      }
    }
    o.highlight_saved = false;
  }
  if (wi.mouse_actions.draw_current_part) wi.mouse_actions.draw_current_part(0, 0, 0);
}

}  // namespace

void refresh_overlays(window_interface& wi, int32_t mode) {
  if (mode < overlay_mode::erase || mode > overlay_mode::redraw) return;
  if (get_window_handle(wi.registry, physical_kind) == 0) return;
  if (wi.interface_phase_word == 3 || wi.interface_phase_word == 10) {
    save_or_restore_highlight(wi, mode);
    // Looked up again because the part has just been drawn through a hook; no marker is drawn if
    // the window is gone by then.
    if (get_window_handle(wi.registry, physical_kind) == 0) return;
  }
  pending_refresh_hooks& h = wi.panel_actions.refresh.hooks;
  picture_overlay_state& o = wi.overlays;
  switch (mode) {
    case overlay_mode::erase:
      if (h.redraw_node_set) h.redraw_node_set(1);
      if (wi.mouse_actions.erase_window_highlight) wi.mouse_actions.erase_window_highlight();
      // Without a label highlight the object selection is the highlight,
      // which draw_window_highlight draws again.
      if (wi.mouse_actions.draw_index_selection) wi.mouse_actions.draw_index_selection(-1);
      // The point must be read before the highlight is moved to 0, since redraw and schedule use
      // it to bring the highlight back.
      o.remembered_list_point = h.set_current_list_point ? h.set_current_list_point(0) : -1;
      if (o.remembered_list_point > 0 && h.move_list_point_highlight) h.move_list_point_highlight(0);
      if (h.draw_point_set_points) h.draw_point_set_points(1, 0, 0);
      if (h.redraw_slice_window) h.redraw_slice_window(1);
      return;
    case overlay_mode::redraw:
      if (h.redraw_node_set) h.redraw_node_set(1);
      if (h.draw_window_highlight) h.draw_window_highlight();
      if (h.draw_point_set_points) h.draw_point_set_points(1, 0, 0);
      if (h.redraw_slice_window) h.redraw_slice_window(1);
      if (o.remembered_list_point > 0 && h.move_list_point_highlight)
        h.move_list_point_highlight(o.remembered_list_point);
      return;
    default:
      // Nothing is drawn now; the bits are served by the next service_pending_refreshes with mode
      // 0.
      request_refresh(wi, refresh_request::edit_picked_points | refresh_request::node_set |
                              refresh_request::window_highlight | refresh_request::point_set_points);
      // Gives the point back to the panel, which the point-set request asks for the current point
      // when it places the highlight.
      if (o.remembered_list_point > 0 && h.set_current_list_point) (void)h.set_current_list_point(o.remembered_list_point);
      return;
  }
}

}  // namespace hf::ui
