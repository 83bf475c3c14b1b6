// The 2D slice window itself: opening it at its stored placement, following
// its moves, routing its events (expose, the cursor keys, the left button,
// close) and stepping between the columns of the shown grid.
#include "graphics/slice/slice_window.h"

#include <cmath>

#include "graphics/slice/slice_cursor.h"
#include "graphics/slice/slice_grid.h"
#include "graphics/slice/slice_picking.h"
#include "graphics/slice/slice_plot.h"
#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/draw/fonts.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"

namespace hf::graphics {

namespace {

namespace slice_ev = platform::window::event;

constexpr double slice_full_turn = 6.283185307179586;

bool in_merge_window_phase(const slice_window_services& s) {
  // Without the service the answer is false, so open_slice_window reports a closed window and
  // opens none.
  return s.window_phase && s.window_phase() == merge_window_phase;
}

// The position, pointer origin and size of the current window.
void read_slice_window_placement(slice_window_state& st) {
  // Starting from the stored values keeps the old placement if a query writes nothing.
  int x = st.x, y = st.y, width = st.width, height = st.height;
  platform::window::get_window_origin(x, y);
  platform::window::get_window_size(width, height);
  st.x = st.pointer_origin_x = x;
  st.y = st.pointer_origin_y = y;
  st.offset_x = st.offset_y = 0;
  st.width = width;
  st.height = height;
}

int32_t slice_window_id(const slice_call& c, int32_t kind) {
  const slice_window_services& s = c.window.services;
  return s.window_handle ? s.window_handle(-kind) : 0;
}

}  // namespace

void set_slice_colour(slice_colour c) {
  // The colour enumerators count from 1, the table from 0.
  platform::draw::set_color(basic_colour_defaults[static_cast<std::size_t>(static_cast<int>(c) - 1)]);
}

int32_t open_slice_window(slice_call& c, int flag) {
  slice_window& w = c.window;
  slice_window_state& st = w.state;
  if (!in_merge_window_phase(w.services)) return 0;
  int32_t result = st.kind;
  // Until the first successful opening st.kind is ignored, and even a mere query calls the
  // geometry service. After a close opened_once stays set, so a reopening uses the placement left
  // in the state.
  if (w.opened_once == 0) {
    if (w.services.geometry) w.services.geometry(st.x, st.y, st.width, st.height, 0);
    result = 0;
  }
  if (flag == 0 || result != 0) return result;
  if (!w.services.open_window) return 0;

  // With no surface recorded, show_slice takes the full redraw that an empty window needs.
  st.shown_surface = st.shown_column = 0;
  int32_t kind = 0;
  const int32_t id = w.services.open_window(kind, st.x, st.y, st.width, st.height, "2D Slice");
  if (id == 0 || kind == 0) return 0;
  st.kind = kind;
  set_slice_colour(slice_colour::black);
  platform::draw::clear_window();
  // Replaces the requested placement with the one the window really has.
  read_slice_window_placement(st);
  st.char_width = platform::draw::get_text_width(" ", 1);
  st.char_height = static_cast<float>(platform::draw::get_char_height());
  st.descent = static_cast<float>(platform::draw::get_char_descent());
  // Puts the baseline below a point so that the text is centred on it: height 14 and descent 4
  // give -5.
  st.text_offset = -(st.char_height - st.descent) / 2.0f;
  w.opened_once = 1;
  return st.kind;
}

void track_slice_window_geometry(slice_call& c) {
  const int32_t kind = open_slice_window(c, 0);
  if (kind == 0 || slice_window_id(c, kind) == 0) return;
  slice_window_state& st = c.window.state;
  read_slice_window_placement(st);
  if (c.window.services.geometry) c.window.services.geometry(st.x, st.y, st.width, st.height, 1);
}

// Returns 0 only for an event type it does not know; a closed window also gives 1.
int handle_slice_window_event(slice_call& c, int32_t type, int32_t value, int32_t x, int32_t y) {
  const int32_t kind = open_slice_window(c, 0);
  if (kind == 0) return 1;
  const int32_t id = slice_window_id(c, kind);
  if (id <= 0) return 1;
  slice_window_state& st = c.window.state;
  switch (type) {
    case slice_ev::expose: {
      track_slice_window_geometry(c);
      const int32_t s = st.shown_surface, j = st.shown_column;
      // Clearing the shown surface forces the full redraw. s and j are saved first, and the cursor
      // is queried before show_slice, which forgets it.
      st.shown_surface = st.shown_column = 0;
      const int32_t cursor = slice_cursor(c, slice_cursor_query);
      show_slice(c, s, j);
      if (cursor > 0) (void)slice_cursor(c, cursor);
      break;
    }
    case slice_ev::up:
    case slice_ev::down: {
      // The mark is removed while the state still names the old column. If the step runs off the
      // grid, show_slice keeps that column and the mark returns to it.
      mark_slice_in_picture(c, -1);
      const int32_t j = next_slice_column(c, st.shown_surface, st.shown_column, type == slice_ev::up ? 1 : -1);
      show_slice(c, st.shown_surface, j);
      mark_slice_in_picture(c, 1);
      break;
    }
    case slice_ev::left: {
      const int32_t cursor = slice_cursor(c, slice_cursor_query);
      // The cursor stops at point 1.
      if (cursor > 1) (void)slice_cursor(c, cursor - 1);
      break;
    }
    case slice_ev::right:
      (void)slice_cursor(c, slice_cursor(c, slice_cursor_query) + 1);
      break;
    case slice_ev::left_button:
      // The button number is in the low 16 bits of value.
      if ((value & 0xFFFF) == 1) drag_slice_cursor(c, x, y);
      break;
    case slice_ev::close_requested:
      // The mark goes while the window still counts as open; kind 0 then makes later queries
      // report it closed.
      mark_slice_in_picture(c, -1);
      if (c.window.services.close_window) c.window.services.close_window(id, kind);
      st.kind = 0;
      break;
    case slice_ev::window_moved:
      track_slice_window_geometry(c);
      break;
    default:
      return 0;
  }
  return 1;
}

int32_t next_slice_column(const slice_call& c, int32_t s, int32_t j, int32_t step) {
  int32_t next = j + step;
  slice_grid grid;
  // Other grids get the plain neighbour, even outside 1..nc, where show_slice beeps.
  if (!bind_slice_grid(c.ws, c.surface_count, s, true, grid) || !grid.is_polar()) return next;
  float first = 0, last = 0;
  if (!grid.stored_angle(1, first) || !grid.stored_angle(grid.nc, last)) return next;
  // Only a grid spanning a full turn wraps round. The tolerance absorbs the float rounding of the
  // angles, about 2e-7 for a full turn. With nc = 36, column 37 becomes 1 and column 0 becomes 36.
  if (std::fabs((double{last} - double{first}) - slice_full_turn) > 1e-6) return next;
  if (next < 1) next += grid.nc;
  if (next > grid.nc) next -= grid.nc;
  return next;
}

void request_window_refresh(slice_window& w) { w.pending_refresh_word |= slice_refresh_bit; }

void serve_slice_refresh(slice_call& c) {
  if ((c.window.pending_refresh_word & slice_refresh_bit) == 0) return;
  // Cleared before drawing, so a request made meanwhile is kept for the next call. The other bits
  // of the word stay untouched.
  c.window.pending_refresh_word &= ~slice_refresh_bit;
  mark_slice_in_picture(c, 1);
}

}  // namespace hf::graphics
