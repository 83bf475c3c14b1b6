// The plot of the 2D slice window: the choice of ticks, the axes with their
// labels and scale labels, the column's curve with its highlighted stretch
// and value text, and the showing of a column that decides between a full
// redraw and a new curve on the same axes.
#include "graphics/slice/slice_plot.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <utility>

#include "graphics/slice/slice_cursor.h"
#include "graphics/slice/slice_picking.h"
#include "platform/draw/drawing.h"

namespace hf::graphics {

namespace {

// Nearest integer, halves away from zero; inputs are kept to the int32 range.
int32_t nearest_tick(double v) {
  // Adding a half before floor, with the sign taken out, sends -2.5 to -3 and 2.5 to 3. The clamp
  // comes before the cast because converting a double outside the int32 range is undefined.
  const double r = v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5);
  return static_cast<int32_t>(std::clamp(r, -2147483647.0, 2147483647.0));
}

// The power of ten e with 0.1 <= v 10^-e < 10, for v > 0.
int32_t tick_decade(double v) {
  // Rounding log10(v) - 0.5 acts nearly as a floor: v = 30 gives 0.977, so e = 1 and f = 3. An
  // exact power can land one off: v = 1 gives -0.5, which rounds to -1 and makes f = 10, and the
  // test below brings e back to 0.
  int32_t e = nearest_tick(std::log10(v) - 0.5);
  const double f = v * std::pow(10.0, -e);
  if (f < 0.1) --e;
  else if (f >= 10.0) ++e;
  return e;
}

// Stands in where no step can be derived from a range. Three ticks are laid out from the lower end
// alone, with that value in the middle: lo = 5 gives 0, 5, 10 and lo = -5 gives -10, -5, 0. Zero
// has no magnitude to use as a step and gets -1, 0, 1.
axis_ticks flat_axis_ticks(double lo) {
  axis_ticks t;
  if (lo == 0.0) return {-1, 1, 1.0f, 2, 0};
  const double v = 2.0 * std::fabs(lo);
  t.step = static_cast<float>(std::fabs(lo));
  t.first = lo > 0 ? 0 : -2;
  t.last = lo > 0 ? 2 : 0;
  t.digits = 7;
  t.exponent = nearest_tick(std::log10(v) - 0.5);
  const double f = v * std::pow(10.0, -t.exponent);
  if (f < 0.1) --t.exponent;
  else if (f > 10.0) ++t.exponent;
  return t;
}

void draw_slice_segment(float x1, float y1, float x2, float y2) {
  platform::draw::start_polyline();
  platform::draw::add_vertex({x1, y1});
  platform::draw::add_vertex({x2, y2});
  platform::draw::draw_polyline();
}

void draw_slice_text(float x, float y, const std::string& text) {
  platform::draw::move_text(x, y);
  platform::draw::draw_text(text, static_cast<int>(text.size()));
}

// The scale label of one axis at (X, Y): "(x10 )" with the raised exponent,
// or "(unity)". horizontal moves it left to centre it.
void draw_scale_label(const slice_window_state& st, float X, float Y, int32_t e, bool horizontal) {
  const float cw = static_cast<float>(st.char_width);
  if (e == 0) {
    // "(unity)" has seven characters, so moving left by 3.5 widths centres it on X.
    draw_slice_text(horizontal ? X - 3.5f * cw : X, Y, "(unity)");
    return;
  }
  // The texts have six or seven characters, hence 3 or 3.5 widths. The negative form keeps two
  // blanks, one for the minus sign and one for the digit. The exponent starts four widths in, just
  // after "(x10", and is raised by half a character height.
  const float x = horizontal ? X - (e > 0 ? 3.0f : 3.5f) * cw : X;
  draw_slice_text(x, Y, e > 0 ? "(x10 )" : "(x10  )");
  draw_slice_text(x + 4.0f * cw, Y + 0.5f * st.char_height, std::to_string(e));
}

void set_slice_clip_box(slice_call& c) {
  const slice_window_state& st = c.window.state;
  // The box spans the window and not the plot frame, so the clipping does not stop a curve at the
  // frame.
  set_polyline_clip_box(c.window.polyline, static_cast<float>(st.offset_x), static_cast<float>(st.offset_y),
                        static_cast<float>(st.width - 1), static_cast<float>(st.height - 1));
}

// Sets the shown flag of s, or of every member of the composite that s
// names as its reference surface.
void mark_surface_shown(slice_call& c, const slice_grid& grid) {
  // show_slice redraws in full when the flag of the shown surface is zero, so setting it here is
  // what lets the next column reuse the axes. With a composite as reference the flag goes to its
  // listed members, and the function returns without flagging the grid separately.
  const int32_t r = geometry::signed_whole_number(grid.parameter(slice_parameter::reference_surface));
  geometry::surface_parameter_view own;
  if (r != 0 && geometry::type_of_surface(c.ws, r) == geometry::surface_type::composite && r <= c.surface_count) {
    geometry::surface_parameter_view composite;
    if (!geometry::surface_parameters_of(c.ws, r, composite)) return;
    const int64_t first = geometry::whole_number(composite.real(static_cast<int>(slice_parameter::own_number)));
    const int64_t count = geometry::whole_number(composite.real(static_cast<int>(slice_parameter::block_length)));
    const std::span<const int32_t> list = std::as_const(c.ws).array(run::ws_slot::composite_surface_members);
    // first is a zero-based position in the member list, while the entries are surface numbers
    // counted from 1. first = 4 and count = 3 visit positions 4, 5 and 6. The loop also ends at
    // the list's end, and entries outside 1..surface_count are passed over.
    for (int64_t k = first; k >= 0 && k < first + count && k < static_cast<int64_t>(list.size()); ++k) {
      const int32_t m = list[static_cast<std::size_t>(k)];
      geometry::surface_parameter_view member;
      if (m >= 1 && m <= c.surface_count && geometry::surface_parameters_of(c.ws, m, member))
        member.set_real(static_cast<int>(slice_parameter::shown_flag), 1.0f);
    }
    return;
  }
  if (geometry::surface_parameters_of(c.ws, grid.surface, own))
    own.set_real(static_cast<int>(slice_parameter::shown_flag), 1.0f);
}

}  // namespace

axis_ticks nice_axis_ticks(float a, float b, int32_t nmax) {
  double lo = std::min(a, b), hi = std::max(a, b);
  // A NaN or infinite end turns both ends into zero, which leads to the flat axis -1, 0, 1.
  if (!std::isfinite(lo) || !std::isfinite(hi)) lo = hi = 0.0;
  const double range = hi - lo;
  int32_t n = 0;
  if (range != 0.0) {
    // Limits the ticks to what the range can resolve next to its larger end: a range below
    // 1/8388608 of that end gives q < 2 and so a flat axis. The divisor cannot be zero, since a
    // nonzero range has a nonzero end. Comparing with nmax before the cast keeps a huge q from
    // overflowing.
    const double q = range * 8388608.0 / std::max(std::fabs(lo), std::fabs(hi)) + 1.0;
    n = q >= static_cast<double>(nmax) ? nmax : static_cast<int32_t>(q);
  }
  // At least two ticks are needed, as the spacing below divides by n - 1. An nmax below 2, which a
  // very small window produces, also ends here.
  if (range == 0.0 || n < 2) return flat_axis_ticks(lo);

  axis_ticks t;
  // d is the smallest spacing that fits and is rounded up to a round step. For 1..12 with nmax =
  // 6, d = 11 / 5 = 2.2, so f = 2.2 and the step is 2.5.
  const double d = range / (n - 1);
  const double s = std::pow(10.0, -tick_decade(d));
  const double f = s * d;
  const bool two_and_a_half = f <= 2.5 && f > 2.0;
  const double step = f > 5.0 ? 10.0 / s : f > 2.5 ? 5.0 / s : f > 2.0 ? 2.5 / s : 2.0 / s;
  t.step = static_cast<float>(step);
  // Subtracting a half before rounding gives roughly the floor, and the tests correct it by one
  // tick so that the ends enclose the data. In the 1..12 example first is 0; last starts at 4, but
  // 4 * 2.5 = 10 is below 12, so it becomes 5 and the axis runs from 0 to 12.5.
  t.first = nearest_tick(lo / step - 0.5);
  if (t.first * step > lo) --t.first;
  else if ((t.first + 1.0) * step < lo) ++t.first;
  t.last = nearest_tick(hi / step - 0.5);
  if ((t.last - 1.0) * step > hi) --t.last;
  else if (t.last * step < hi) ++t.last;
  t.exponent = tick_decade(std::max(std::abs(t.first), std::abs(t.last)) * step);
  // Counts the digits from the leading one of the largest tick down to the last one of the step; a
  // step of 2.5 needs one more than its decade tells. In the example the exponent is 1 and the
  // scaled step 0.25 has decade -1, so digits = 1 + 1 + 1 = 3, enough for 12.5.
  t.digits = 1 - tick_decade(step * std::pow(10.0, -t.exponent)) + (two_and_a_half ? 1 : 0);
  t.digits = std::min(t.digits, 8);
  return t;
}

tick_label_form tick_label_form_of(const axis_ticks& t) {
  tick_label_form f;
  // Two columns beyond the digits hold the sign and the decimal point.
  f.width = t.digits + 2;
  // A small positive exponent is absorbed by moving the point: digits 3 and exponent 1 give one
  // decimal, factor 1 and the label "12.5". Otherwise the values are scaled: digits 2 and exponent
  // 4 show 5000 as 0.5, and the axis carries the exponent in its scale label.
  if (t.exponent > 0 && t.exponent < t.digits) {
    f.decimals = t.digits - 1 - t.exponent;
    f.exponent = 0;
  } else {
    f.decimals = std::max(t.digits - 1, 0);
    f.exponent = t.exponent;
  }
  f.factor = static_cast<float>(std::pow(10.0, -f.exponent));
  return f;
}

std::string tick_label_field(const axis_ticks& t, const tick_label_form& f, int32_t tick) {
  const double value = static_cast<double>(tick) * t.step * f.factor;
  char text[64];
  std::snprintf(text, sizeof text, f.decimals > 0 ? "%.*f" : "%.*f.", f.decimals, value);
  std::string field(text);
  // Fortran drops the zero before the point where the field has no room.
  if (static_cast<int>(field.size()) > f.width && field.starts_with("0.")) field.erase(0, 1);
  // The same for negative values, keeping the sign: "-0.50" in four columns becomes "-.50".
  if (static_cast<int>(field.size()) > f.width && field.starts_with("-0.")) field.erase(1, 1);
  // A number that still does not fit fills its field with asterisks, as Fortran does, so the width
  // holds in every case.
  if (static_cast<int>(field.size()) > f.width) return std::string(static_cast<std::size_t>(f.width), '*');
  return std::string(static_cast<std::size_t>(f.width) - field.size(), ' ') + field;
}

std::string horizontal_tick_label(const std::string& field) {
  // The kept character is a minus or a blank, so the first digit is the second character drawn
  // whatever the sign: "  2.5" becomes " 2.5" and " -2.5" becomes "-2.5". draw_slice_axes relies
  // on this to put that digit on the tick.
  const std::size_t k = field.find_first_not_of(" -");
  if (k == std::string::npos) return field;
  return field.substr(k == 0 ? 0 : k - 1);
}

std::string format_slice_value(float value) {
  // The general form of 5 significant digits: a magnitude that rounds into
  // [10^(k-1), 10^k), k = 0 .. 5, is written with 5 - k decimals in 8
  // columns and four blanks; any other in exponent form.
  const double m = std::fabs(static_cast<double>(value));
  // Moves the decade limits down to where five digits round up. 9.99996 is above 9.99995, so it
  // counts as k = 2 and prints as "10.000"; with the four decimals of k = 1 it would show six
  // digits.
  constexpr double keep = 1.0 - 0.5e-5;
  char text[64];
  // Zero lies in no decade and would otherwise fall through to the exponent form.
  if (m == 0.0) return "  0.0000    ";
  for (int k = 0; k <= 5; ++k) {
    const double low = std::pow(10.0, k - 1) * keep, high = std::pow(10.0, k) * keep;
    if (m >= low && m < high) {
      std::snprintf(text, sizeof text, "%8.*f    ", 5 - k, static_cast<double>(value));
      return text;
    }
  }
  // Infinities and NaN come here too, since they pass none of the decade tests.
  std::snprintf(text, sizeof text, "%12.5E", static_cast<double>(value));
  return text;
}

void draw_slice_axes(slice_call& c) {
  slice_window_state& st = c.window.state;
  const float cw = static_cast<float>(st.char_width), ch = st.char_height, L = ch + 1.0f;
  const float W = static_cast<float>(st.width), H = static_cast<float>(st.height);
  const float ox = static_cast<float>(st.offset_x), oy = static_cast<float>(st.offset_y);

  const auto cut = [](float v) { return static_cast<int32_t>(std::clamp(v, -1.0e6f, 1.0e6f)); };
  // The vertical ticks come first because the digits of their labels set the left margin, and so
  // the width left for the horizontal axis. One line height is allowed per label.
  const axis_ticks vt = nice_axis_ticks(st.vertical_low, st.vertical_high, cut((H - 5.0f * L - 3.5f * cw) / L));
  const float vdig = static_cast<float>(vt.digits);
  // Horizontal labels are staggered over three rows, so three of them are allowed per ten
  // character widths.
  const axis_ticks ht =
      nice_axis_ticks(st.horizontal_low, st.horizontal_high, cut(3.0f * (W - cw * (vdig + 4.0f)) / (10.0f * cw)));
  const int32_t nv = vt.last - vt.first + 1, nh = ht.last - ht.first + 1;
  // The ranges become those of the outer ticks, and draw_slice_curve scales by them. Keeping the
  // data's range here would shift the curve against the ticks.
  st.horizontal_low = static_cast<float>(ht.first) * ht.step;
  st.horizontal_high = static_cast<float>(ht.last) * ht.step;
  st.vertical_low = static_cast<float>(vt.first) * vt.step;
  st.vertical_high = static_cast<float>(vt.last) * vt.step;

  // The plot area lies half a character width inside the frame drawn below on all four sides. The
  // frame and tick positions repeat these margins on their own, so the two sets must change
  // together.
  st.plot_left = ox + cw * (vdig + 4.0f);
  st.plot_bottom = oy + 2.0f * cw + 3.0f * L;
  st.plot_width = (ox + W - 1.0f - 9.5f * cw) - st.plot_left;
  st.plot_height = (oy + H - 1.0f - 2.0f * L - 1.5f * cw) - st.plot_bottom;
  st.title_position = {ox + 12.0f * cw, oy + H - 1.0f - L + st.descent};
  // The value follows straight after the title, so title_length has to be set before the axes are
  // drawn.
  st.value_position = {st.title_position[0] + static_cast<float>(st.title_length) * cw, st.title_position[1]};
  st.readout_position = {st.title_position[0], st.title_position[1] - L};

  set_slice_colour(slice_colour::white);
  platform::draw::move_text(st.title_position[0], st.title_position[1]);
  platform::draw::draw_text(st.title, st.title_length);

  platform::draw::set_line_width(1);
  set_slice_colour(slice_colour::red);
  const float xl = ox + (vdig + 3.5f) * cw, xr = ox + W - 1.0f - 9.0f * cw;
  const float yb = oy + 1.5f * cw + 3.0f * L, yt = oy + H - 1.0f - 2.0f * L - cw;
  platform::draw::start_polyline();
  for (const auto& p : {std::array<float, 2>{xl, yb}, {xr, yb}, {xr, yt}, {xl, yt}, {xl, yb}})
    platform::draw::add_vertex(p);
  platform::draw::draw_polyline();

  // Taking off one character width makes the first and last ticks fall on the edges of the plot
  // area, where the curve puts the ends of its range.
  const float dx = nh > 1 ? ((xr - xl) - cw) / static_cast<float>(nh - 1) : 0.0f;
  const float dy = nv > 1 ? ((yt - yb) - cw) / static_cast<float>(nv - 1) : 0.0f;
  for (int32_t t = 0; t < nh; ++t) {
    const float x = xl + 0.5f * cw + static_cast<float>(t) * dx;
    draw_slice_segment(x, yb - 0.5f * cw, x, yb + 0.5f * cw);
  }
  for (int32_t t = 0; t < nv; ++t) {
    const float y = yb + 0.5f * cw + static_cast<float>(t) * dy;
    draw_slice_segment(xl - 0.5f * cw, y, xl + 0.5f * cw, y);
  }

  const tick_label_form hf = tick_label_form_of(ht), vf = tick_label_form_of(vt);
  set_slice_colour(slice_colour::white);
  for (int32_t t = ht.first; t <= ht.last; ++t) {
    const int32_t k = t - ht.first;
    // Starting 1.5 widths left of the tick centres the label's second character, the first digit,
    // on it. The row follows from k % 3, so neighbouring labels sit on different lines.
    draw_slice_text(xl + 0.5f * cw + static_cast<float>(k) * dx - 1.5f * cw,
                    yb - cw + st.descent - L * static_cast<float>(k % 3 + 1),
                    horizontal_tick_label(tick_label_field(ht, hf, t)));
  }
  for (int32_t t = vt.first; t <= vt.last; ++t) {
    // The field is digits + 2 wide and starts digits + 3 widths left of the frame, which leaves
    // one free column that the tick mark reaches halfway into.
    draw_slice_text(xl - (vdig + 3.0f) * cw, yb + 0.5f * cw + static_cast<float>(t - vt.first) * dy + st.text_offset,
                    tick_label_field(vt, vf, t));
  }

  set_slice_colour(slice_colour::yellow);
  draw_scale_label(st, xr + (ox + W - 1.0f - xr) / 2.0f, yb + st.descent, hf.exponent, true);
  draw_scale_label(st, ox + 0.5f * cw, yt + 0.5f * cw + 0.25f * ch + st.descent, vf.exponent, false);
}

void draw_slice_curve(slice_call& c, int mode, const slice_grid& grid, int32_t j) {
  const slice_window_state& st = c.window.state;
  const float hr = st.horizontal_high - st.horizontal_low, vr = st.vertical_high - st.vertical_low;
  if (hr == 0.0f || vr == 0.0f) return;
  const float sx = st.plot_width / hr, sy = st.plot_height / vr;
  platform::draw::set_line_width(1);
  // Also covers erasing, where the remembered column may no longer exist in the grid.
  if (j < 1 || j > grid.nc) return;

  // The column is named by its first point, with a polar angle turned from radians into degrees.
  const float value = grid.is_polar() ? column_angle(grid.x(1, j), grid.y(1, j)) * 57.29577951f : grid.y(1, j);
  const std::string text = format_slice_value(value);
  platform::draw::move_text(st.value_position[0], st.value_position[1]);
  platform::draw::draw_text(text, static_cast<int>(text.size()));

  // The stretch the physical window shows, its ends kept inside the column.
  int32_t k0 = 0, e = 0;
  // Erasing does not read the stretch: it goes over the whole curve in the caller's colour, so a
  // stretch that has changed since the drawing does not matter.
  if (mode == 1) {
    k0 = geometry::signed_whole_number(grid.parameter(slice_parameter::first_point));
    e = std::min(geometry::signed_whole_number(grid.parameter(slice_parameter::last_point)), grid.np);
  }
  const bool stretch = k0 >= 1 && k0 < e;
  polyline_buffer& b = c.window.polyline;
  const auto piece = [&](int32_t from, int32_t to) {
    begin_polyline(b);
    for (int32_t i = from; i <= to; ++i)
      add_polyline_point(b, {(grid.abscissa(i, j) - st.horizontal_low) * sx + st.plot_left,
                             (grid.z(i, j) - st.vertical_low) * sy + st.plot_bottom});
    end_polyline(b);
  };
  if (!stretch) {
    piece(1, grid.np);
    return;
  }
  // The pieces share their end points, so the curve has no gaps. With np = 50 and a stretch of 10
  // to 20 they are 1..10, 20..50 and, in green, 10..20. Green comes last and covers the shared
  // points.
  if (k0 > 1) piece(1, k0);
  if (e < grid.np) piece(e, grid.np);
  set_slice_colour(slice_colour::green);
  piece(k0, e);
}

void show_slice(slice_call& c, int32_t s, int32_t j) {
  slice_window_state& st = c.window.state;
  // Asked before the opening call, because afterwards an old window and a new one look the same.
  // The answer decides about the mark at the end.
  const bool was_open = open_slice_window(c, 0) != 0;
  const int32_t kind = open_slice_window(c, 1);
  if (kind == 0 || !c.window.services.window_handle || c.window.services.window_handle(-kind) == 0) return;
  slice_grid grid;
  if (!bind_slice_grid(c.ws, c.surface_count, s, false, grid)) return;
  // Stepping past the first or last column arrives here as 0 or nc + 1. The beep leaves the state
  // and the curve as they were.
  if (j < 1 || j > grid.nc) {
    if (c.window.services.beep) c.window.services.beep();
    return;
  }
  slice_grid shown;
  if (st.shown_surface != s || !bind_slice_grid(c.ws, c.surface_count, st.shown_surface, false, shown) ||
      shown.parameter(slice_parameter::shown_flag) == 0.0f)
    st.shown_surface = 0;

  // A full redraw clears the window, so the cursor is only forgotten. In the other branch the
  // picture stays, and the cursor has to be removed before the curve under it is erased.
  if (st.shown_surface == 0) {
    (void)slice_cursor(c, slice_cursor_forget);
    set_slice_colour(slice_colour::black);
    platform::draw::clear_window();
    st.horizontal_low = grid.parameter(slice_parameter::horizontal_low);
    st.horizontal_high = grid.parameter(slice_parameter::horizontal_high);
    int32_t r = geometry::signed_whole_number(grid.parameter(slice_parameter::reference_surface));
    // Without a reference the grid supplies its own vertical range.
    if (r == 0) r = s;
    // A reference that is no surface with a block gives way to the grid's own range.
    if (!reference_vertical_range(c.ws, c.surface_count, r, st.vertical_low, st.vertical_high)) {
      st.vertical_low = grid.word(6);
      st.vertical_high = grid.word(7);
    }
    st.title = grid.is_polar() ? "Angle = " : "Y = ";
    st.title_length = static_cast<int32_t>(st.title.size());
    draw_slice_axes(c);
  } else {
    if (st.shown_column == j) return;
    (void)slice_cursor(c, slice_cursor_remove);
    // Redrawing the old curve and its value text in black on unchanged axes erases them without
    // touching the rest of the window.
    set_slice_colour(slice_colour::black);
    set_slice_clip_box(c);
    draw_slice_curve(c, 0, grid, st.shown_column);
  }
  set_slice_colour(slice_colour::white);
  set_slice_clip_box(c);
  draw_slice_curve(c, 1, grid, j);
  // Recorded only now, since the erasing above still needed the old column.
  st.shown_surface = s;
  st.shown_column = j;
  mark_surface_shown(c, grid);
  // In a window that was already open the mark is left to the caller, as the cursor key handler
  // does by removing it before this call and drawing it after.
  if (!was_open) mark_slice_in_picture(c, 1);
}

}  // namespace hf::graphics
