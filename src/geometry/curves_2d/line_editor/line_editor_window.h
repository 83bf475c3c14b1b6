// The line editor window (window kind 10, titled "Line Editing"): opening
// and set-up, the layout of the curve area, the node strip and the right-hand
// column of panels (ZOOM/DELETE, INSERT, EDIT, END/REST/REFRESH from the
// bottom up), and the redraw after an expose. All geometry is stored in
// line_editor_state in drawing units, for the hit test between redraws.
//
// Every routine returns at once when the window of kind 10 does not exist.
#pragma once

#include <array>
#include <cstdint>

#include "geometry/curves_2d/line_editor/line_editor_state.h"

namespace hf::geometry {

inline constexpr std::string_view line_editor_title = "Line Editing";
inline constexpr std::string_view line_editor_label = "Line Edit";

// Called when the window of kind 10 is to be made current and has none:
// creates it at line_editor_placement, sets the editor up for the node count
// of the copy and draws the panels.
void open_line_editor_window(line_editor_session& s);

// The first drawing of a new window over the area x0 .. x1, y0 .. y1. The
// window is created when create is 1. On return x1 is the left edge of the
// right-hand column and y1 the top of the node strip. The starting values of
// the state (node count, ranges, modes) are set even when no window exists.
void set_up_line_editor_window(line_editor_session& s, float x0, float& x1, float y0, float& y1,
                               const std::array<int32_t, 4>& placement, int32_t create, int32_t node_count);

// Redraws the whole window for its present size (every caller passes a
// non-zero flag); the reader has recorded the window's geometry and cleared
// it to black first.
void redraw_line_editor_window(line_editor_session& s, int32_t flag);

// The panels, from the left edge x0 and the bottom y0. The ZOOM/DELETE panel
// spans y0 .. y1 and returns its right edge in x1; the others return in y1
// the bottom for the next panel (their top + 2 l_y).
void draw_zoom_delete_panel(line_editor_session& s, float x0, float& x1, float y0, float y1);
void draw_insert_panel(line_editor_session& s, float x0, float x1, float y0, float& y1);
void draw_edit_panel(line_editor_session& s, float x0, float x1, float y0, float& y1);
void draw_end_rest_refresh_panel(line_editor_session& s, float x0, float x1, float y0, float& y1);

// Lays out and draws the node strip over x0 .. x1, y0 .. y1 with arrow boxes
// of width a; returns the number of 6-pixel slots the ruler holds (at least 1).
int32_t lay_out_node_strip(line_editor_session& s, float x0, float x1, float y0, float y1, float a);

// Where a control's number or text starts (move_text's position): the range
// fields 4 to 7, the buttons, the INSERT and EDIT numbers 12, 13 and 16, the
// old values 17 and 18 and the text fields 14, 15, 19 and 20 (their first
// column). {0, 0} for any other identifier.
editor_point control_text_origin(const line_editor_state& st, int32_t control);

// The measures the layout uses, from the window interface (defaults when
// unset: a line width of 3 pixels, 8 x 13 pixel characters).
int32_t editor_interface_line_width(const line_editor_session& s);

}  // namespace hf::geometry
