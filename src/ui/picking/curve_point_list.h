// The curve builder's one store (curve_point_list) and its one operation,
// point_list_request, selected by a request code; it is also the data
// callback of the "Point List" window's list widget. Every change that
// alters the picture is drawn at once in the physical window by
// exclusive-or: the old picture again, the data change, the new picture.
#pragma once

#include <cstdint>
#include <span>

#include "ui/picking/curve_builder_state.h"
#include "ui/widgets/list_editor.h"

namespace hf::ui {

struct pick_context;

// Request codes of point_list_request beyond the widget's own (1, 4 to 13).
namespace point_list_code {
inline constexpr int32_t set_x = -1, set_y = -2, set_z = -3;
inline constexpr int32_t draw_all = -4;
inline constexpr int32_t draw_all_plain = -5;
inline constexpr int32_t curve_kind = -7;
inline constexpr int32_t read_x = -11, read_y = -12, read_z = -13;
inline constexpr int32_t first_end_x = -14;  // -14, -15, -16
inline constexpr int32_t last_end_x = -17;   // -17, -18, -19
inline constexpr int32_t cell_text = 1, read_cell = 4, clear_cell = 5, cell_defined = 6;
inline constexpr int32_t insert_cells = 7, delete_cells = 8, make_current = 9, current_row = 10;
inline constexpr int32_t widget_init = 11, row_capacity = 12, row_count = 13;
}  // namespace point_list_code

// value and extra are 32-bit words (integers or reals by code, reals as
// their bit patterns); text a character area (code 1 writes at most 28
// characters into it and the length into extra; code 4 reads extra
// characters). False when the request fails; nothing then changes.
bool point_list_request(pick_context& pc, int32_t& value, std::span<char> text, int32_t& extra, int32_t code);

// The widget's provider over point_list_request.
list_provider point_list_provider(pick_context& pc);

// Request -7: k = -1 reads the curve kind, 0..3 sets it.
int32_t point_list_curve_kind(pick_context& pc, int32_t k);
// While the point-list window is open: 1 shows the builder's picture in
// colour 1, -1 hides it, 0 redraws in the current mode and colour.
void redraw_point_list_markers(pick_context& pc, int32_t mode);
// While the point-list window is open, asks for the redraw of the
// builder's picture (refresh bit 2).
void request_pick_menu_refresh(pick_context& pc);

// Typed conveniences over the requests.
bool set_current_row_point(pick_context& pc, float x, float y, float z);            // -1, -2, -3
bool read_row_coordinate(pick_context& pc, int32_t row, int32_t axis, float& v);    // -11..-13, axis 0..2
bool set_end_derivative(pick_context& pc, int32_t end, int32_t axis, float v, int32_t redraw);  // end 1 first, 2 last
bool read_end_derivative(pick_context& pc, int32_t end, int32_t axis, float& v);
int32_t point_list_integer(pick_context& pc, int32_t code);  // 10, 12, 13
bool make_row_current(pick_context& pc, int32_t row);        // 9
bool is_cell_defined(pick_context& pc, int32_t cell);        // 6
bool is_row_defined(const curve_point_list& list, int32_t row);

}  // namespace hf::ui
