// Lines, polygons, filled rectangles, arcs and pies: each shape becomes a
// pixel set in device coordinates, painted with the pen or the brush of the
// context (the outlines of many boxes are rectangle_outlines.cpp).
//
// Rules, all in exact integer arithmetic:
// - Pixel centres lie on integer device coordinates.
// - A 1-pixel line steps along its major axis; at step i the minor coordinate
//   moves by floor((2 i minor + major) / (2 major)). Its last point is not
//   painted, so the lines of a polyline meet without painting a vertex twice.
// - A wider pen paints every pixel within width / 2 of the segment, both
//   ends included (round ends).
// - A polygon fills the pixels whose centres are inside by the alternate
//   (even-odd) rule; a centre on a left or top edge is inside, on a right or
//   bottom edge outside. Then its closed outline is drawn with the pen.
// - An ellipse in the box (left, top, right, bottom) covers the columns
//   [left, right) and rows [top, bottom); a pixel is inside when its centre is
//   inside or on the ellipse through the box's pixel centres. A 1-pixel
//   outline is the inside pixels with a 4-neighbour outside; a wider one the
//   ring between the ellipses grown and shrunk by width / 2.
// - Arcs and pies run counter-clockwise as seen on the screen (y up) from the
//   ray through the start point to the ray through the end point; equal rays
//   give the whole ellipse.
// Each stage of a call (fill, then outline) paints every pixel once.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "platform/display/gdi_state.h"
#include "platform/display/shape_strokes.h"

namespace hf::platform::display {
namespace gdi {
namespace {

__extension__ using wide_int = __int128;

std::int64_t floor_div(std::int64_t num, std::int64_t den) {  // den > 0
  return num >= 0 ? num / den : -((-num + den - 1) / den);
}
std::int64_t ceil_div(std::int64_t num, std::int64_t den) {  // den > 0
  return -floor_div(-num, den);
}

// Shrinks [lo, hi] from both ends to the pixels that pass inside(x): the set
// of passing pixels in a row is one interval that lies within [lo, hi].
template <typename Inside>
bool tighten(std::int64_t& lo, std::int64_t& hi, Inside inside) {
  while (lo <= hi && !inside(lo)) ++lo;
  while (hi >= lo && !inside(hi)) --hi;
  return lo <= hi;
}

void add_span64(span_set& s, int y, std::int64_t x0, std::int64_t x1_inclusive) {
  const std::int64_t lo = std::max<std::int64_t>(x0, -1);
  const std::int64_t hi = std::min<std::int64_t>(x1_inclusive, s.width());
  if (lo <= hi) s.add(y, static_cast<int>(lo), static_cast<int>(hi) + 1);
}

}  // namespace

namespace {

// Calls f(x, y) for each pixel of the 1-pixel line from a to b (b left out)
// whose major coordinate lies in [0, extent of the raster): one pixel a step,
// so no pixel comes twice.
template <typename F>
void for_each_thin_line_pixel(point a, point b, int width, int height, F f) {
  const std::int64_t dx = std::int64_t{b.x} - a.x, dy = std::int64_t{b.y} - a.y;
  const std::int64_t adx = std::abs(dx), ady = std::abs(dy);
  if (adx == 0 && ady == 0) return;
  const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
  const bool x_major = adx >= ady;
  const std::int64_t major = x_major ? adx : ady, minor = x_major ? ady : adx;
  const std::int64_t start = x_major ? a.x : a.y;
  const int major_sign = x_major ? sx : sy;
  const std::int64_t extent = x_major ? width : height;
  // Only the steps whose major coordinate lies on the raster.
  std::int64_t first = 0, last = major - 1;
  if (major_sign > 0) {
    first = std::max(first, -start);
    last = std::min(last, extent - 1 - start);
  } else {
    first = std::max(first, start - (extent - 1));
    last = std::min(last, start);
  }
  if (first > last) return;
  // across = floor((2 i minor + major) / (2 major)), kept as a quotient and
  // remainder stepped by 2 minor (at most 2 major, so one carry a step).
  const std::int64_t den = 2 * major, step = 2 * minor;
  std::int64_t across = floor_div(2 * first * minor + major, den);
  std::int64_t rest = 2 * first * minor + major - across * den;
  for (std::int64_t i = first; i <= last; ++i) {
    const std::int64_t along = start + major_sign * i;
    if (x_major) {
      f(along, a.y + sy * across);
    } else {
      f(a.x + sx * across, along);
    }
    rest += step;
    if (rest >= den) {
      rest -= den;
      ++across;
    }
  }
}

}  // namespace

void add_thin_line(span_set& s, point a, point b) {
  for_each_thin_line_pixel(a, b, s.width(), s.height(), [&s](std::int64_t x, std::int64_t y) {
    s.add_pixel(static_cast<int>(x), static_cast<int>(y));
  });
}

void add_wide_line(span_set& s, point a, point b, int width) {
  const std::int64_t vx = std::int64_t{b.x} - a.x, vy = std::int64_t{b.y} - a.y;
  const std::int64_t length2 = vx * vx + vy * vy;
  const std::int64_t w2 = std::int64_t{width} * width;
  auto inside = [&](std::int64_t px, std::int64_t py) {
    const std::int64_t wx = px - a.x, wy = py - a.y;
    const std::int64_t t = wx * vx + wy * vy;
    if (t <= 0) return 4 * (wx * wx + wy * wy) <= w2;
    if (t >= length2) {
      const std::int64_t ex = px - b.x, ey = py - b.y;
      return 4 * (ex * ex + ey * ey) <= w2;
    }
    const wide_int cross = wide_int{wx} * vy - wide_int{wy} * vx;
    return 4 * cross * cross <= wide_int{w2} * length2;
  };
  const double r = width / 2.0;
  const int reach = (width + 1) / 2 + 1;
  const int y_lo = std::max(std::min(a.y, b.y) - reach, 0);
  const int y_hi = std::min(std::max(a.y, b.y) + reach, s.height() - 1);
  const double length = std::sqrt(static_cast<double>(length2));
  for (int y = y_lo; y <= y_hi; ++y) {
    // A slightly generous real interval, then the exact test at its ends.
    double lo = INFINITY, hi = -INFINITY;
    for (const point& c : {a, b}) {
      const double dy = y - c.y;
      if (std::abs(dy) <= r) {
        const double half = std::sqrt(r * r - dy * dy);
        lo = std::min(lo, c.x - half);
        hi = std::max(hi, c.x + half);
      }
    }
    if (length2 > 0) {
      // |cross| <= r length and 0 <= t <= length2, both linear in x.
      double band_lo = -INFINITY, band_hi = INFINITY;
      auto limit = [&](double coefficient, double offset, double bound_lo, double bound_hi) {
        // bound_lo <= coefficient * x + offset <= bound_hi
        if (coefficient == 0) {
          if (offset < bound_lo || offset > bound_hi) band_lo = INFINITY;
          return;
        }
        double x0 = (bound_lo - offset) / coefficient, x1 = (bound_hi - offset) / coefficient;
        if (x0 > x1) std::swap(x0, x1);
        band_lo = std::max(band_lo, x0);
        band_hi = std::min(band_hi, x1);
      };
      const double wy = y - a.y;
      limit(static_cast<double>(vy), -wy * vx - static_cast<double>(a.x) * vy, -r * length,
            r * length);
      limit(static_cast<double>(vx), wy * vy - static_cast<double>(a.x) * vx, 0.0,
            static_cast<double>(length2));
      if (band_lo <= band_hi) {
        lo = std::min(lo, band_lo);
        hi = std::max(hi, band_hi);
      }
    }
    if (!(lo <= hi)) continue;
    std::int64_t x0 = static_cast<std::int64_t>(std::floor(lo)) - 1;
    std::int64_t x1 = static_cast<std::int64_t>(std::ceil(hi)) + 1;
    if (tighten(x0, x1, [&](std::int64_t x) { return inside(x, y); })) add_span64(s, y, x0, x1);
  }
}

void add_stroke(span_set& s, const gdi_object& pen, int device_pen_width, point a, point b) {
  if (pen.pen_style == ps::null) return;
  if (device_pen_width <= 1) {
    add_thin_line(s, a, b);
  } else {
    add_wide_line(s, a, b, device_pen_width);
  }
}

namespace {

void add_polygon_fill(span_set& s, const std::vector<point>& p) {
  const std::size_t n = p.size();
  if (n < 3) return;
  int y_lo = p[0].y, y_hi = p[0].y;
  for (const point& q : p) {
    y_lo = std::min(y_lo, q.y);
    y_hi = std::max(y_hi, q.y);
  }
  y_lo = std::max(y_lo, 0);
  y_hi = std::min(y_hi, s.height() - 1);
  std::vector<std::int64_t> crossings;
  crossings.reserve(n);
  for (int y = y_lo; y <= y_hi; ++y) {
    crossings.clear();
    for (std::size_t i = 0; i < n; ++i) {
      point u = p[i], v = p[(i + 1) % n];
      if (u.y == v.y) continue;
      if (u.y > v.y) std::swap(u, v);
      if (y < u.y || y >= v.y) continue;  // top end in, bottom end out
      const std::int64_t den = std::int64_t{v.y} - u.y;
      const std::int64_t num = std::int64_t{u.x} * den + (std::int64_t{y} - u.y) * (v.x - u.x);
      crossings.push_back(ceil_div(num, den));  // first centre at or right of the edge
    }
    std::sort(crossings.begin(), crossings.end());
    for (std::size_t k = 0; k + 1 < crossings.size(); k += 2) {
      add_span64(s, y, crossings[k], crossings[k + 1] - 1);
    }
  }
}

// Ellipse through the pixel centres of a device box, in doubled coordinates
// so that half-pixel centres stay integral: X = 2x - cx2, Y = 2y - cy2.
struct ellipse {
  std::int64_t cx2 = 0, cy2 = 0;  // doubled centre
  std::int64_t a2 = 0, b2 = 0;    // doubled semi-axes
  int top = 0, bottom = 0;        // rows [top, bottom)

  bool inside(std::int64_t x, std::int64_t y, std::int64_t grow) const {
    const std::int64_t ax = a2 + grow, by = b2 + grow;
    if (ax < 0 || by < 0) return false;
    const std::int64_t X = 2 * x - cx2, Y = 2 * y - cy2;
    if (std::abs(X) > ax || std::abs(Y) > by) return false;
    return wide_int{X} * X * by * by + wide_int{Y} * Y * ax * ax <= wide_int{ax} * ax * by * by;
  }
  // The inside pixels of row y as [lo, hi]; false when none.
  bool row(int y, std::int64_t grow, std::int64_t& lo, std::int64_t& hi) const {
    const std::int64_t ax = a2 + grow, by = b2 + grow;
    if (ax < 0 || by < 0) return false;
    const double Y = 2.0 * y - static_cast<double>(cy2);
    if (std::abs(Y) > static_cast<double>(by) + 1) return false;
    const double q = by == 0 ? 1.0 : std::max(0.0, 1.0 - (Y / by) * (Y / by));
    const double half = ax * std::sqrt(q);
    lo = static_cast<std::int64_t>(std::floor((cx2 - half) / 2)) - 1;
    hi = static_cast<std::int64_t>(std::ceil((cx2 + half) / 2)) + 1;
    return tighten(lo, hi, [&](std::int64_t x) { return inside(x, y, grow); });
  }
};

bool make_ellipse(point p0, point p1, ellipse& e) {
  const int left = std::min(p0.x, p1.x), right = std::max(p0.x, p1.x);
  const int top = std::min(p0.y, p1.y), bottom = std::max(p0.y, p1.y);
  if (right - left < 1 || bottom - top < 1) return false;
  e.cx2 = std::int64_t{left} + right - 1;
  e.cy2 = std::int64_t{top} + bottom - 1;
  e.a2 = std::int64_t{right} - left - 1;
  e.b2 = std::int64_t{bottom} - top - 1;
  e.top = top;
  e.bottom = bottom;
  return true;
}

// The counter-clockwise sweep (screen y up) from ray s to ray e, in doubled
// coordinates relative to the centre; equal rays sweep the whole turn.
struct sweep {
  std::int64_t sx = 1, sy = 0, ex = 1, ey = 0;
  bool whole = false;

  static std::int64_t cross(std::int64_t ux, std::int64_t uy, std::int64_t vx, std::int64_t vy) {
    return ux * vy - uy * vx;
  }
  // 0 for angles from s in [0, pi), 1 for [pi, 2 pi).
  int half(std::int64_t vx, std::int64_t vy) const {
    const std::int64_t c = cross(sx, sy, vx, vy);
    return c > 0 || (c == 0 && sx * vx + sy * vy > 0) ? 0 : 1;
  }
  bool contains(std::int64_t px, std::int64_t py) const {
    if (whole || (px == 0 && py == 0)) return true;
    const int hp = half(px, py), he = half(ex, ey);
    if (hp != he) return hp < he;
    return cross(px, py, ex, ey) >= 0;
  }
};

sweep make_sweep(const ellipse& e, point start, point end) {
  sweep w;
  w.sx = 2 * std::int64_t{start.x} - e.cx2;
  w.sy = e.cy2 - 2 * std::int64_t{start.y};
  w.ex = 2 * std::int64_t{end.x} - e.cx2;
  w.ey = e.cy2 - 2 * std::int64_t{end.y};
  if (w.sx == 0 && w.sy == 0) w.sx = 1;
  if (w.ex == 0 && w.ey == 0) w.ex = 1;
  w.whole = sweep::cross(w.sx, w.sy, w.ex, w.ey) == 0 && w.sx * w.ex + w.sy * w.ey > 0;
  return w;
}

// Adds the pixels of [x0, x1] on row y that lie in the sweep.
void add_swept(span_set& s, const ellipse& e, const sweep& w, int y, std::int64_t x0,
               std::int64_t x1) {
  if (w.whole) {
    add_span64(s, y, x0, x1);
    return;
  }
  x0 = std::max<std::int64_t>(x0, 0);
  x1 = std::min<std::int64_t>(x1, s.width() - 1);
  const std::int64_t py = e.cy2 - 2 * std::int64_t{y};
  std::int64_t run = -1;
  for (std::int64_t x = x0; x <= x1 + 1; ++x) {
    const bool in = x <= x1 && w.contains(2 * x - e.cx2, py);
    if (in && run < 0) run = x;
    if (!in && run >= 0) {
      add_span64(s, y, run, x - 1);
      run = -1;
    }
  }
}

void add_ellipse_outline(span_set& s, const ellipse& e, const sweep& w, int pen_width) {
  const int grow = pen_width <= 1 ? 0 : pen_width;
  const int reach = (grow + 1) / 2 + 1;
  const int y_lo = std::max(e.top - reach, 0);
  const int y_hi = std::min(e.bottom - 1 + reach, s.height() - 1);
  for (int y = y_lo; y <= y_hi; ++y) {
    std::int64_t lo = 0, hi = 0;
    if (!e.row(y, grow, lo, hi)) continue;
    // The pixels of the row not inside the inner shape.
    std::int64_t in_lo = 0, in_hi = -1;
    if (pen_width <= 1) {
      std::int64_t a0, a1, b0, b1;
      if (e.row(y - 1, 0, a0, a1) && e.row(y + 1, 0, b0, b1)) {
        in_lo = std::max({a0, b0, lo + 1});
        in_hi = std::min({a1, b1, hi - 1});
      }
    } else if (!e.row(y, -grow, in_lo, in_hi)) {
      in_hi = in_lo - 1;
    }
    if (in_lo > in_hi) {
      add_swept(s, e, w, y, lo, hi);
    } else {
      add_swept(s, e, w, y, lo, in_lo - 1);
      add_swept(s, e, w, y, in_hi + 1, hi);
    }
  }
}

// Where a ray of the sweep meets the ellipse, as a device pixel.
point ray_end(const ellipse& e, std::int64_t rx, std::int64_t ry) {
  const double a = static_cast<double>(e.a2), b = static_cast<double>(e.b2);
  const double x = static_cast<double>(rx), y = static_cast<double>(ry);
  const double q = (a > 0 ? (x / a) * (x / a) : 0.0) + (b > 0 ? (y / b) * (y / b) : 0.0);
  const double t = q > 0 ? 1.0 / std::sqrt(q) : 0.0;
  return {static_cast<int>(std::lround((t * x + static_cast<double>(e.cx2)) / 2)),
          static_cast<int>(std::lround((static_cast<double>(e.cy2) - t * y) / 2))};
}

}  // namespace

bool drawing_target(dc_handle h, stroke_target& t) {
  settle_before_drawing(h);
  t.dc = find_dc(h);
  if (t.dc == nullptr) return false;
  t.image = target_raster(*t.dc);
  return t.image != nullptr;
}

const gdi_object* selected_pen(const device_context& dc) {
  return find_object(dc.pen, object_kind::pen);
}
int pen_pixels(const device_context& dc, const gdi_object& pen) {
  return device_width(dc, pen.pen_width);
}

namespace {

const gdi_object* selected_brush(const device_context& dc) {
  return find_object(dc.brush, object_kind::brush);
}

// One thin segment outside a path paints straight into the raster: its pixels
// are distinct, so the set a polyline needs (sorted, joined, each pixel once)
// adds nothing but its cost. The same pixels, operation and clip as emit, and
// the raster counts as painted when any pixel lay on it, as there.
void paint_thin_segment(device_context& dc, raster& image, point a, point b, std::uint32_t rgb) {
  const int w = image.width(), h = image.height();
  const int rop = dc.rop2;
  const bool clipped = dc.has_clip;
  // Local copies: the pixel stores below cannot then be taken to change them.
  const raster::row_ring ring = image.rows();
  const std::size_t row_words = static_cast<std::size_t>(w);
  bool on_raster = false;
  for_each_thin_line_pixel(a, b, w, h, [&](std::int64_t px, std::int64_t py) {
    if (px < 0 || px >= w || py < 0 || py >= h) return;
    const int x = static_cast<int>(px), y = static_cast<int>(py);
    on_raster = true;
    if (clipped && !inside_clip(dc, x, y)) return;
    const int store_row = y < ring.wrap_row ? y + ring.first : y - ring.wrap_row;
    std::uint32_t& pixel = ring.store[static_cast<std::size_t>(store_row) * row_words + static_cast<std::size_t>(x)];
    switch (rop) {
      case r2::copy_pen: pixel = rgb; return;
      case r2::nop: return;
      case r2::xor_pen: pixel ^= rgb; return;
      default: pixel = apply_rop(rop, pixel, rgb);
    }
  });
  if (on_raster) note_painted(dc, image);
}

void stroke_segment(device_context& dc, raster& image, point a, point b) {
  const gdi_object* pen = selected_pen(dc);
  if (pen == nullptr || pen->pen_style == ps::null) return;
  const int width = pen_pixels(dc, *pen);
  if (width <= 1 && !dc.path_open) {
    paint_thin_segment(dc, image, a, b, resolve_colour(dc, pen->colour));
    return;
  }
  span_set s = pixel_set_for(image);
  add_stroke(s, *pen, width, a, b);
  emit(dc, image, s, resolve_colour(dc, pen->colour));
}

}  // namespace

void stroke_path(device_context& dc, raster& image, const std::vector<point>& pts, bool closed) {
  const gdi_object* pen = selected_pen(dc);
  if (pen == nullptr || pen->pen_style == ps::null || pts.size() < 2) return;
  span_set s = pixel_set_for(image);
  const int width = pen_pixels(dc, *pen);
  for (std::size_t i = 0; i + 1 < pts.size(); ++i) add_stroke(s, *pen, width, pts[i], pts[i + 1]);
  if (closed) add_stroke(s, *pen, width, pts.back(), pts.front());
  emit(dc, image, s, resolve_colour(dc, pen->colour));
}

namespace {

bool arc_or_pie(dc_handle h, int left, int top, int right, int bottom, int x_start, int y_start,
                int x_end, int y_end, bool is_pie) {
  stroke_target t;
  if (!drawing_target(h, t)) return false;
  device_context& dc = *t.dc;
  ellipse e;
  if (!make_ellipse(to_device(dc, left, top), to_device(dc, right, bottom), e)) return true;
  const sweep w = make_sweep(e, to_device(dc, x_start, y_start), to_device(dc, x_end, y_end));
  if (is_pie) {
    const gdi_object* brush = selected_brush(dc);
    if (brush != nullptr && !brush->is_null_brush) {
      span_set fill = pixel_set_for(*t.image);
      const int y_lo = std::max(e.top, 0), y_hi = std::min(e.bottom - 1, t.image->height() - 1);
      for (int y = y_lo; y <= y_hi; ++y) {
        std::int64_t lo = 0, hi = 0;
        if (e.row(y, 0, lo, hi)) add_swept(fill, e, w, y, lo, hi);
      }
      emit(dc, *t.image, fill, resolve_colour(dc, brush->colour));
    }
  }
  const gdi_object* pen = selected_pen(dc);
  if (pen == nullptr || pen->pen_style == ps::null) return true;
  const int width = pen_pixels(dc, *pen);
  span_set outline = pixel_set_for(*t.image);
  add_ellipse_outline(outline, e, w, width);
  if (is_pie && !w.whole) {
    const point centre{static_cast<int>(floor_div(e.cx2, 2)),
                       static_cast<int>(floor_div(e.cy2, 2))};
    for (const point end : {ray_end(e, w.sx, w.sy), ray_end(e, w.ex, w.ey)}) {
      add_stroke(outline, *pen, width, centre, end);
      if (width <= 1) outline.add_pixel(end.x, end.y);
    }
  }
  emit(dc, *t.image, outline, resolve_colour(dc, pen->colour));
  return true;
}

}  // namespace
}  // namespace gdi

using gdi::find_dc;

bool move_to(dc_handle dc, int x, int y) {
  gdi::device_context* c = find_dc(dc);
  if (c == nullptr) return false;
  c->position = {x, y};
  return true;
}

bool line_to(dc_handle dc, int x, int y) {
  gdi::stroke_target t;
  if (!gdi::drawing_target(dc, t)) return false;
  const point from = gdi::to_device(*t.dc, t.dc->position.x, t.dc->position.y);
  t.dc->position = {x, y};
  gdi::stroke_segment(*t.dc, *t.image, from, gdi::to_device(*t.dc, x, y));
  return true;
}

bool polyline(dc_handle dc, const point* points, int count) {
  gdi::stroke_target t;
  if (points == nullptr || count < 2 || !gdi::drawing_target(dc, t)) return false;
  std::vector<point> pts;
  pts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) pts.push_back(gdi::to_device(*t.dc, points[i].x, points[i].y));
  gdi::stroke_path(*t.dc, *t.image, pts, false);
  return true;
}

bool polygon(dc_handle dc, const point* points, int count) {
  gdi::stroke_target t;
  if (points == nullptr || count < 2 || !gdi::drawing_target(dc, t)) return false;
  std::vector<point> pts;
  pts.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) pts.push_back(gdi::to_device(*t.dc, points[i].x, points[i].y));
  const gdi::gdi_object* brush = gdi::selected_brush(*t.dc);
  if (brush != nullptr && !brush->is_null_brush) {
    gdi::span_set fill = gdi::pixel_set_for(*t.image);
    gdi::add_polygon_fill(fill, pts);
    gdi::emit(*t.dc, *t.image, fill, gdi::resolve_colour(*t.dc, brush->colour));
  }
  gdi::stroke_path(*t.dc, *t.image, pts, true);
  return true;
}

// Like the system's rectangle fill, this copies the brush whatever the
// context's raster operation, and draws even while a path is open.
int fill_rect(dc_handle dc, const rect& r, object_handle brush) {
  gdi::forgive_covered_picture(dc, r, brush);
  gdi::stroke_target t;
  if (!gdi::drawing_target(dc, t)) return 0;
  const gdi::gdi_object* b = gdi::find_object(brush, gdi::object_kind::brush);
  if (b == nullptr) return 0;
  if (b->is_null_brush) return 1;
  const point p0 = gdi::to_device(*t.dc, r.left, r.top);
  const point p1 = gdi::to_device(*t.dc, r.right, r.bottom);
  gdi::span_set s = gdi::pixel_set_for(*t.image);
  const int x0 = std::min(p0.x, p1.x), x1 = std::max(p0.x, p1.x);
  const int y0 = std::max(std::min(p0.y, p1.y), 0);
  const int y1 = std::min(std::max(p0.y, p1.y), t.image->height());
  for (int y = y0; y < y1; ++y) s.add(y, x0, x1);
  const int rop = t.dc->rop2;
  const bool path_open = t.dc->path_open;
  t.dc->rop2 = r2::copy_pen;
  t.dc->path_open = false;
  gdi::emit(*t.dc, *t.image, s, gdi::resolve_colour(*t.dc, b->colour));
  t.dc->rop2 = rop;
  t.dc->path_open = path_open;
  return 1;
}

bool arc(dc_handle dc, int left, int top, int right, int bottom, int x_start, int y_start,
         int x_end, int y_end) {
  return gdi::arc_or_pie(dc, left, top, right, bottom, x_start, y_start, x_end, y_end, false);
}

bool pie(dc_handle dc, int left, int top, int right, int bottom, int x_start, int y_start,
         int x_end, int y_end) {
  return gdi::arc_or_pie(dc, left, top, right, bottom, x_start, y_start, x_end, y_end, true);
}

}  // namespace hf::platform::display
