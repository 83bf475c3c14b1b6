// Panel event handling: run_panel hands one event to the widget of a panel
// chain that it concerns (buttons follow the pointer until the release,
// text fields edit, check boxes toggle, scroll bars scroll) and says what
// happened; list editor events become requests left in the list's record.
#pragma once

#include <cstdint>

namespace hf::ui {

struct widget_host;

// Bits of the code run_panel returns (a sum of them).
enum panel_result_bit : int32_t {
  panel_button_clicked = 1,        // a push button (group 0) was clicked
  panel_button_on = 2,             // a toggle or group button was switched on
  panel_toggle_off = 4,            // a lone toggle was switched off
  panel_field_enter = 8,           // Enter typed in a field, or Tab moved the caret on
  panel_field_caret_taken = 16,    // a field took the caret through a click
  panel_field_caret_released = 32, // a field gave up the caret through a click on it
  panel_field_event_11 = 64,       // event 11 went to the caret field; or a button-2 paste request
  panel_field_selection = 128,     // a selection was dragged in a field (and copied)
  panel_box_ticked = 256,
  panel_box_unticked = 512,
  panel_list_request = 1024,       // the event became a request in a list editor's record
  panel_scroll_bar = 2048,
};

// Event types run_panel tells apart.
inline constexpr int32_t panel_event_focus = 16;          // caret given (1) or taken (0)
inline constexpr int32_t panel_event_expose = 0x200000;
inline constexpr int32_t panel_event_up = 0x400000;
inline constexpr int32_t panel_event_down = 0x800000;
inline constexpr int32_t panel_event_right = 0x1000000;
inline constexpr int32_t panel_event_left = 0x2000000;
inline constexpr int32_t panel_event_page_up = 0x8000000;
inline constexpr int32_t panel_event_page_down = 0x10000000;

// What run_panel reports: the panel and the widget concerned (for a list
// editor, the list's first cell field stands for the list) and the code.
struct panel_event_result {
  int32_t panel = 0;
  int32_t widget = 0;
  int32_t code = 0;
  bool operator==(const panel_event_result&) const = default;
};

// Handles one event for the chain headed by head. The pointer on the panels
// is (x - origin x, y - origin y); value is taken as a 16-bit integer.
// All outputs 0: no widget wanted the event, and the owner treats it.
[[nodiscard]] panel_event_result run_panel(widget_host& wi, int32_t head, int32_t type, int32_t value,
                                           int32_t x, int32_t y, int32_t origin_x, int32_t origin_y);

// The first child of a visible panel whose box holds (px, py) and that may
// be hit; 0 when the panel is hidden or the point is outside it, -1 when no
// child is hit.
[[nodiscard]] int32_t find_widget_at(widget_host& wi, int32_t panel, int32_t px, int32_t py);

// Follows a press on button w until its release: 0 nothing, 1 clicked,
// 2 switched on, 3 switched off.
[[nodiscard]] int32_t track_panel_button(widget_host& wi, int32_t type, int32_t x, int32_t y, int32_t w,
                                         int32_t origin_x, int32_t origin_y);
// Follows a press on check box w: 0 nothing, 1 ticked, -1 unticked.
[[nodiscard]] int32_t track_check_box(widget_host& wi, int32_t type, int32_t x, int32_t y, int32_t w,
                                      int32_t origin_x, int32_t origin_y);

// Given a panel: the first text field of its chain that holds the caret,
// and its panel. Given a list cell: the caret field among that list's cells.
// 0 otherwise.
[[nodiscard]] int32_t find_active_text_field(widget_host& wi, int32_t head_or_field, int32_t& panel_out);
// The first text field of the chain with a selection, and its panel; 0 none.
[[nodiscard]] int32_t find_selected_text_field(widget_host& wi, int32_t head, int32_t& panel_out);
// The next visible, enabled field of field's Tab group after it along the
// chain (wrapping to the head, skipping hidden panels); 0 when none.
[[nodiscard]] int32_t next_linked_field(widget_host& wi, int32_t head, int32_t panel, int32_t field);

}  // namespace hf::ui
