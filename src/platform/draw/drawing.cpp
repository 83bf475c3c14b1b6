// Drawing primitives of the current window: the shared vertex list, line
// width, filled figures, arcs, text, pixels and the drawing operation. Every
// call draws at once through the window's own context, whose mapping turns
// logical (x, y upward from the bottom-left) into device pixels; a call with no
// current window, or for a window without a context, does nothing.
#include "platform/draw/drawing.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/draw/fonts.h"
#include "platform/window/window_record.h"

namespace hf::platform::draw {
namespace {

namespace d = display;

struct vertex_list {
  std::array<d::point, vertex_list_capacity> points{};
  int count = 0;
};

vertex_list& vertices() {
  static vertex_list list;
  return list;
}

// Whole pixels from a value that may be out of range: clamped so that the
// conversion and the arithmetic after it stay defined.
constexpr double pixel_limit = 1.0e9;

int clamp_to_pixels(double v) {
  if (!(v == v)) return 0;  // NaN
  return static_cast<int>(std::clamp(v, -pixel_limit, pixel_limit));
}

// A REAL coordinate to whole pixels: plus 0.5, truncated toward zero.
int round_to_pixel(float v) {
  const float t = v + 0.5f;
  if (t > -1.0e9f && t < 1.0e9f) return static_cast<int>(t);  // in range: the clamp changes nothing
  return clamp_to_pixels(static_cast<double>(t));
}

int sum_to_pixels(long long a, long long b) { return clamp_to_pixels(static_cast<double>(a + b)); }

// The window to draw into, or nullptr when there is none or it has no context.
window::window_record* drawing_window() {
  window::window_record* rec = window::get_current_window_record();
  if (rec == nullptr || rec->dc == 0) return nullptr;
  return rec;
}

void append_vertex(int x, int y) {
  vertex_list& list = vertices();
  if (list.count >= vertex_list_capacity) return;  // the figure keeps its first points
  list.points[static_cast<std::size_t>(list.count)] = {x, y};
  ++list.count;
}

// Replaces the window's pen by a solid pen of line_width in colour.
void replace_pen(window::window_record& rec) {
  const d::object_handle pen = d::create_pen(d::ps::solid, rec.line_width, rec.colour);
  if (pen == 0) return;
  const d::object_handle old = d::select_object(rec.dc, pen);
  rec.pen = pen;
  if (old != 0) d::delete_object(old);
}

void apply_line_width(window::window_record& rec, int width) {
  rec.saved_line_width = 0;
  if (width == rec.line_width) return;
  rec.line_width = width > 0 ? width : 1;
  replace_pen(rec);
}

// Filled figures are outlined one pixel wide; the width in force comes back
// at the next polyline.
void force_unit_width(window::window_record& rec) {
  if (rec.line_width == 1) return;
  const int previous = rec.line_width;
  apply_line_width(rec, 1);
  rec.saved_line_width = previous;
}

// An angle in tenths of a degree, in radians.
float tenths_to_radians(int tenths) {
  constexpr float pi = 3.14159265358979f;
  return static_cast<float>(tenths) * 0.1f * pi / 180.0f;
}

struct arc_ends {
  d::point start;
  d::point end;
};

// Start and end points of a counter-clockwise arc from the smaller angle to
// the larger one.
arc_ends arc_end_points(float xc, float yc, float r, int a1, int a2) {
  if (a1 > a2) std::swap(a1, a2);
  const float t1 = tenths_to_radians(a1);
  const float t2 = tenths_to_radians(a2);
  return {{round_to_pixel(xc + r * std::cos(t1)), round_to_pixel(yc + r * std::sin(t1))},
          {round_to_pixel(xc + r * std::cos(t2)), round_to_pixel(yc + r * std::sin(t2))}};
}

// Text in exclusive-or: the glyphs become the clip and a pen covering the
// whole window is drawn through them, so the same text drawn twice restores
// the window.
void draw_text_exclusive_or(window::window_record& rec, const char* text, int n) {
  d::set_rop2(rec.dc, d::r2::nop);
  d::begin_path(rec.dc);
  d::text_out(rec.dc, rec.text_x, rec.text_y, text, n);
  d::end_path(rec.dc);
  d::select_clip_path(rec.dc, d::rgn_and);
  d::set_rop2(rec.dc, d::r2::xor_pen);
  const d::object_handle cover = d::create_pen(d::ps::solid, rec.height, rec.colour);
  if (cover != 0) {
    d::select_object(rec.dc, cover);
    d::move_to(rec.dc, 0, rec.height / 2);
    d::line_to(rec.dc, rec.width, rec.height / 2);
    d::select_object(rec.dc, rec.pen);
    d::delete_object(cover);
  }
  d::remove_clip(rec.dc);
}

int text_baseline(float y, const window::window_record& rec) {
  const float baseline =
      y - static_cast<float>(rec.char_height) / 4.0f + static_cast<float>(rec.char_descent);
  return sum_to_pixels(clamp_to_pixels(static_cast<double>(baseline)), -1);
}

}  // namespace

void begin_polygon() { vertices().count = 0; }

void start_polyline() { begin_polygon(); }

void add_vertex(const std::array<float, 2>& point) {
  append_vertex(round_to_pixel(point[0]), round_to_pixel(point[1]));
}

void add_vertex_int(const std::array<std::int32_t, 2>& point) { append_vertex(point[0], point[1]); }

std::span<const display::point> vertex_list_points() {
  const vertex_list& list = vertices();
  return {list.points.data(), static_cast<std::size_t>(list.count)};
}

void restore_vertex_list(std::span<const display::point> points) {
  vertex_list& list = vertices();
  list.count = 0;
  for (const display::point& p : points) append_vertex(p.x, p.y);
}

void fill_polygon() {
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  force_unit_width(*rec);
  const vertex_list& list = vertices();
  int n = list.count;
  if (n < 3) return;
  const d::point first = list.points[0];
  const d::point last = list.points[static_cast<std::size_t>(n - 1)];
  if (n > 3 && last.x == first.x && last.y == first.y) --n;  // the polygon closes itself
  d::polygon(rec->dc, list.points.data(), n);
}

void draw_polyline() {
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  if (rec->saved_line_width != 0) apply_line_width(*rec, rec->saved_line_width);
  const vertex_list& list = vertices();
  if (list.count < 2) return;
  d::move_to(rec->dc, list.points[0].x, list.points[0].y);
  if (list.count == 2) {
    d::line_to(rec->dc, list.points[1].x, list.points[1].y);
    return;
  }
  d::polyline(rec->dc, list.points.data(), list.count);
}

void draw_square_outlines(std::span<const float> x, std::span<const float> y, std::span<const float> halves) {
  window::window_record* rec = drawing_window();
  if (rec == nullptr || halves.empty()) return;
  if (rec->saved_line_width != 0) apply_line_width(*rec, rec->saved_line_width);
  const std::size_t n = std::min(x.size(), y.size());
  std::size_t i = 0, k = 0;  // the next square: centre i, half size k
  d::rectangle_outlines(rec->dc, [&](d::rect* boxes, int capacity) {
    int used = 0;
    for (; i < n && used < capacity; ++used) {
      const float h = halves[k];
      boxes[used] = {round_to_pixel(x[i] - h), round_to_pixel(y[i] - h), round_to_pixel(x[i] + h),
                     round_to_pixel(y[i] + h)};
      if (++k == halves.size()) k = 0, ++i;
    }
    return used;
  });
}

void set_line_width(int width) {
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  apply_line_width(*rec, width);
}

void fill_rectangle(float x1, float y1, float x2, float y2) {
  begin_polygon();
  add_vertex({x1, y1 - 1.0f});
  add_vertex({x2, y1 - 1.0f});
  add_vertex({x2, y2});
  add_vertex({x1, y2});
  fill_polygon();
}

void fill_rectangle_int(int x1, int y1, int x2, int y2) {
  const int below = sum_to_pixels(y1, -1);
  begin_polygon();
  append_vertex(x1, below);
  append_vertex(x2, below);
  append_vertex(x2, y2);
  append_vertex(x1, y2);
  fill_polygon();
}

void clear_window() {
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  d::fill_rect(rec->dc, d::rect{0, 0, rec->width, rec->height}, rec->background_brush);
}

void move_text_int(int x, int y) {
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  rec->text_x = x;
  rec->text_y = text_baseline(static_cast<float>(y), *rec);
}

void move_text(float x, float y) {
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  rec->text_x = round_to_pixel(x);
  rec->text_y = text_baseline(y, *rec);
}

void draw_text(std::string_view text, int n) {
  if (n <= 0) return;
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  // Never more characters than the text holds.
  const int count =
      static_cast<int>(std::min<std::size_t>(static_cast<std::size_t>(n), text.size()));
  if (count == 0) return;
  if (rec->xor_mode == 1) {
    draw_text_exclusive_or(*rec, text.data(), count);
  } else {
    d::text_out(rec->dc, rec->text_x, rec->text_y, text.data(), count);
  }
  rec->text_x = sum_to_pixels(rec->text_x, get_text_width(text, count));
}

void draw_arc(int xc, int yc, int r, int a1, int a2) {
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  const arc_ends ends =
      arc_end_points(static_cast<float>(xc), static_cast<float>(yc), static_cast<float>(r), a1, a2);
  d::arc(rec->dc, sum_to_pixels(xc, -static_cast<long long>(r)),
         sum_to_pixels(yc, -static_cast<long long>(r)), sum_to_pixels(xc, r), sum_to_pixels(yc, r),
         ends.start.x, ends.start.y, ends.end.x, ends.end.y);
}

void fill_sector(float xc, float yc, float r, int a1, int a2) {
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  force_unit_width(*rec);
  const arc_ends ends = arc_end_points(xc, yc, r, a1, a2);
  d::pie(rec->dc, round_to_pixel(xc - r), round_to_pixel(yc - r), round_to_pixel(xc + r),
         round_to_pixel(yc + r), ends.start.x, ends.start.y, ends.end.x, ends.end.y);
}

void set_drawing_mode(int code) {
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  switch (code) {
    case 0:
      d::set_rop2(rec->dc, d::r2::nop);
      rec->xor_mode = 0;
      break;
    case 3:
      d::set_rop2(rec->dc, d::r2::copy_pen);
      rec->xor_mode = 0;
      break;
    case 6:
      d::set_rop2(rec->dc, d::r2::xor_pen);
      rec->xor_mode = 1;
      break;
    default:  // no other operation is offered; the one in force stays
      break;
  }
}

void flush_gdi() { d::gdi_flush(); }

void draw_pixels_rgb(const std::int32_t* x, const std::int32_t* y, const std::int32_t* colour,
                     int n) {
  if (x == nullptr || y == nullptr || colour == nullptr || n <= 0) return;
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  const bool has_palette = rec->palette != 0;
  for (int i = 0; i < n; ++i) {
    const auto c = static_cast<std::uint32_t>(colour[i]);
    // 0x00RRGGBB becomes red + 256 green + 65536 blue; on a palette display
    // the low half is an entry of the window's palette.
    const d::colour_value value = has_palette
                                      ? 0x01000000u | (c & 0xFFFFu)
                                      : ((c >> 16) & 0xFFu) | (c & 0xFF00u) | ((c & 0xFFu) << 16);
    d::set_pixel(rec->dc, x[i], y[i], value);
  }
}

void draw_pixels(const std::int32_t* x, const std::int32_t* y, int n) {
  if (x == nullptr || y == nullptr || n <= 0) return;
  window::window_record* rec = drawing_window();
  if (rec == nullptr) return;
  for (int i = 0; i < n; ++i) d::set_pixel(rec->dc, x[i], y[i], rec->colour);
}

}  // namespace hf::platform::draw
