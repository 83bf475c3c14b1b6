// draw_control: the lit and unlit looks of the line editor's buttons and
// range fields, and the blue of the current range mode's button.
#include "geometry/curves_2d/line_editor/line_editor_controls.h"

#include <cstdlib>

#include "geometry/curves_2d/line_editor/line_editor_drawing.h"
#include "geometry/curves_2d/line_editor/line_editor_window.h"

namespace hf::geometry {

namespace {

using ctl = line_editor_control;

// Covers the four range fields only. The value is read from the state at drawing time, so a new
// value must be stored before draw_control is called.
int32_t control_range_value(const line_editor_state& st, int32_t control) {
  switch (static_cast<ctl>(control)) {
    case ctl::zoom_first_field: return st.zoom_first;
    case ctl::zoom_last_field: return st.zoom_last;
    case ctl::delete_first_field: return st.delete_first;
    case ctl::delete_last_field: return st.delete_last;
    default: return 0;
  }
}

}  // namespace

bool control_box(const line_editor_state& st, int32_t control, float& x1, float& y1, float& x2, float& y2) {
  const zoom_delete_edges& z = st.zoom_delete;
  // Fills the four results and returns true, so each case is a single return. For an unknown
  // control the results keep what the caller put in them.
  const auto set = [&](float a, float b, float c, float d) {
    x1 = a, y1 = b, x2 = c, y2 = d;
    return true;
  };
  // ZOOM and DELETE are two rows that share the edge middle, and both rows use the same column
  // edges. find_control_at tests the pointer against these same edges, so a change of layout has
  // to be made in both places.
  switch (static_cast<ctl>(control)) {
    case ctl::zoom_first_field: return set(z.first_field_left, z.middle, z.last_field_left, z.top);
    case ctl::zoom_last_field: return set(z.last_field_left, z.middle, z.right, z.top);
    case ctl::delete_first_field: return set(z.first_field_left, z.bottom, z.last_field_left, z.middle);
    case ctl::delete_last_field: return set(z.last_field_left, z.bottom, z.right, z.middle);
    case ctl::delete_button: return set(z.left, z.bottom, z.first_field_left, z.middle);
    case ctl::zoom_button: return set(z.left, z.middle, z.first_field_left, z.top);
    case ctl::insert_button:
      return set(st.insert_panel.left, st.insert_panel.button_bottom, st.insert_panel.button_right,
                 st.insert_panel.top);
    case ctl::edit_button:
      return set(st.edit_panel.left, st.edit_panel.button_bottom, st.edit_panel.button_right, st.edit_panel.top);
    case ctl::end_button: return set(st.end_row.end_left, st.end_row.bottom, st.end_row.right, st.end_row.top);
    case ctl::refresh_button:
      return set(st.end_row.left, st.end_row.bottom, st.end_row.rest_left, st.end_row.top);
    case ctl::rest_button:
      return set(st.end_row.rest_left, st.end_row.bottom, st.end_row.end_left, st.end_row.top);
    default: return false;
  }
}

void draw_control(line_editor_session& s, int32_t c) {
  // The bounds are checked before std::abs, so the one negative number without a positive
  // counterpart never gets there.
  if (c < -control_id(ctl::rest_button) || c > control_id(ctl::rest_button)) return;
  const int32_t id = std::abs(c);
  const bool lit = c > 0;
  float x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!control_box(s.state, id, x1, y1, x2, y2)) return;
  if (!begin_editor_drawing(s)) return;
  const line_editor_state& st = s.state;

  editor_colour fill = lit ? editor_colour::white : editor_colour::grey;
  // Works by number: the range fields must stay consecutive from zoom_first_field to
  // delete_last_field, with no other control between them.
  const bool range_field = id >= control_id(ctl::zoom_first_field) && id <= control_id(ctl::delete_last_field);
  const bool mode_button = id == control_id(ctl::zoom_button) || id == control_id(ctl::delete_button);
  if (range_field) fill = lit ? editor_colour::white : editor_colour::black;
  // Replaces the ordinary fill for the button of the current mode. It reads range_mode from the
  // state, so a mode change must be stored before the two buttons are redrawn, as
  // choose_range_mode does.
  if (mode_button && id == st.range_mode) fill = lit ? editor_colour::light_blue : editor_colour::blue;

  // Keeps the fill off the lines along the box edges: half a line width plus two pixels on each
  // side. With a line width of 2 and a scale of 1 the inset is 3, so a box from 10 to 50 is filled
  // from 13 to 47.
  const float ix = st.line_width_x / 2 + 2 * st.scale_x, iy = st.line_width_y / 2 + 2 * st.scale_y;
  set_editor_colour(s, fill);
  fill_editor_box(x1 + ix, y1 + iy, x2 - ix, y2 - iy);

  // The text comes after the fill, which would otherwise cover it, and takes the colour that
  // contrasts with the lit or unlit face.
  set_editor_colour(s, lit ? editor_colour::black : editor_colour::white);
  const editor_point at = control_text_origin(st, id);
  switch (static_cast<ctl>(id)) {
    case ctl::zoom_button: draw_editor_text(at.x, at.y, "ZOOM"); break;
    case ctl::delete_button: draw_editor_text(at.x, at.y, "DELETE"); break;
    case ctl::insert_button: draw_editor_text(at.x, at.y, "INSERT"); break;
    case ctl::edit_button: draw_editor_text(at.x, at.y, "EDIT"); break;
    case ctl::end_button: draw_editor_text(at.x, at.y, "END"); break;
    case ctl::refresh_button: draw_editor_text(at.x, at.y, "REFRESH"); break;
    case ctl::rest_button: draw_editor_text(at.x, at.y, "REST"); break;
    default: draw_editor_text(at.x, at.y, format_i4(control_range_value(st, id))); break;
  }

  if (mode_button) {
    const float centre = (y1 + y2) / 2;
    // The bar is one character wide and a quarter of a character high, centred on the row. With
    // left 0, char_width 10 and char_height 16 it runs from 85 to 95 and 2 units above and below
    // the centre. Its colour is that of the band the mode uses on the ruler.
    const float left = st.zoom_delete.left + 8.5f * st.char_width;
    set_editor_colour(s, id == control_id(ctl::zoom_button) ? editor_colour::red : editor_colour::black);
    fill_editor_box(left, centre - st.char_height / 8, left + st.char_width, centre + st.char_height / 8);
  }
}

}  // namespace hf::geometry
