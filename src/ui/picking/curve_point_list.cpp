// The curve point list and its request codes: cells, rows, the curve kind
// and the end derivatives, each change drawn at once by exclusive-or.
#include "ui/picking/curve_point_list.h"

#include <algorithm>
#include <bit>
#include <charconv>
#include <cmath>
#include <string>

#include "ui/picking/curve_builder_drawing.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"
#include "ui/picking/point_list_window.h"
#include "ui/windows/pending_refresh.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace point_list_detail {

// Upper bound on the characters one cell may take in format_cell. The shortest form of a float
// needs about 15 at most, such as -1.17549435e-38, so in practice the size of the caller's buffer
// is the tighter limit.
constexpr std::size_t cell_text_limit = 28;
constexpr std::size_t row_words = 3 * static_cast<std::size_t>(point_list_row_capacity);

// Requests carry reals as 32-bit words, so these two copy the bits and do not convert the number.
// undefined_word is a NaN when seen as a float, which is unequal even to itself, so the test for
// it has to look at bits and not compare floats.
float real_of(int32_t w) { return std::bit_cast<float>(w); }
int32_t word_of(float v) { return std::bit_cast<int32_t>(v); }

// Every request passes through here, and calls after the first do nothing. The arrays get their
// full size at once, so growing the list only changes row_count and never moves the storage. The
// list starts with one row that exists but has no coordinates.
void initialise(curve_point_list& l) {
  if (l.initialised) return;
  l.initialised = true;
  l.row_coordinates.assign(row_words, undefined_real());
  l.second_derivatives.assign(row_words, undefined_real());
  l.spline_work.assign(row_words, 0.0f);
  l.row_parameters.assign(static_cast<std::size_t>(point_list_row_capacity), undefined_word);
  l.row_count = 1;
  l.current_point = 1;
  l.curve_kind = 0;
  // Undefined words mean that no box is on the screen, so the first move of the box has nothing to
  // erase.
  l.held_box_position = {undefined_real(), undefined_real(), undefined_real()};
  l.first_end_derivative = {free_end_derivative, free_end_derivative, free_end_derivative};
  l.last_end_derivative = l.first_end_derivative;
  l.redraw_range = {1, 1};
}

// Row r starts at word 3(r-1): row 2 is words 3 to 5. A row outside the capacity gives an
// undefined point instead of reading past the array; rows beyond row_count but within the capacity
// are read as stored.
std::array<float, 3> row_point(const curve_point_list& l, int32_t r) {
  if (r < 1 || r > point_list_row_capacity) return {undefined_real(), undefined_real(), undefined_real()};
  const std::size_t o = 3 * static_cast<std::size_t>(r - 1);
  return {l.row_coordinates[o], l.row_coordinates[o + 1], l.row_coordinates[o + 2]};
}

// Clears coordinates, second derivatives and parameter together, so that a row taken into use
// later carries nothing from its former contents. The range is clipped to the capacity, and
// nothing happens when from is above to.
void undefine_rows(curve_point_list& l, int32_t from, int32_t to) {
  for (int32_t r = std::max(from, 1); r <= std::min(to, point_list_row_capacity); ++r) {
    const std::size_t o = 3 * static_cast<std::size_t>(r - 1);
    std::fill_n(l.row_coordinates.begin() + static_cast<std::ptrdiff_t>(o), 3, undefined_real());
    std::fill_n(l.second_derivatives.begin() + static_cast<std::ptrdiff_t>(o), 3, undefined_real());
    l.row_parameters[static_cast<std::size_t>(r - 1)] = undefined_word;
  }
}

// Exclusive-or drawing of the builder's picture in the physical window.
// Without that window nothing is drawn, but every computation still runs,
// so the picture stays in step with the data.
class painter {
 public:
  painter(pick_context& pc, curve_point_list& l) : pc_(pc), l_(l), live_(physical_curve_pen(pc)) {}
  // Leaving the scope ends the drawing mode, so the request routines need no end() of their own.
  // They call it early only where the mode has to stop before the data change.
  ~painter() { end(); }
  painter(const painter&) = delete;
  painter& operator=(const painter&) = delete;

  void begin(int32_t colour) {
    // When the physical window does not exist, marker_drawing_mode gives false, active_ stays
    // false and pen() keeps handing out the silent pen. A second begin on an active painter just
    // changes the colour.
    if (!active_) active_ = owns_mode_ = marker_drawing_mode(pc_, 1);
    set_colour(colour);
  }
  // Draws in the mode and colour the caller chose.
  void use_callers_mode() { active_ = true; }
  void set_colour(int32_t code) {
    if (active_ && live_.colour) live_.colour(code);
  }
  void end() {
    // A mode that the caller switched on is left alone: use_callers_mode sets active_ but not
    // owns_mode_.
    if (owns_mode_) marker_drawing_mode(pc_, 0);
    active_ = owns_mode_ = false;
  }
  // The silent pen has no output functions, yet the drawing routines still run with it and update
  // parameters, second derivatives and the held box position.
  const curve_pen& pen() const { return active_ ? live_ : silent_; }

  void spline(int32_t mode) {
    draw_spline_through_points(pen(), mode, l_.row_parameters, l_.row_coordinates, l_.second_derivatives,
                               l_.spline_work, l_.row_count, l_.first_end_derivative, l_.last_end_derivative);
  }
  // Erases the curve near rows lo..hi (the polygon's widened range is kept).
  void erase_curve(int32_t lo, int32_t hi) {
    // Must run while the rows still hold the coordinates the curve was drawn with, because
    // exclusive-or erases by drawing the same lines again. A spline is erased whole from its
    // stored second derivatives, whatever lo and hi are, since one point changes the entire curve.
    if (l_.curve_kind == 1) {
      spline(0);
    } else if (l_.curve_kind == 2 || l_.curve_kind == 3) {
      redraw_polygon_near_point(pen(), l_.row_parameters, l_.row_coordinates, l_.row_count, lo, hi);
      // lo and hi come back widened to the neighbouring defined rows. draw_curve_anew draws over
      // this range, so the segments put back are those around the changed rows.
      l_.redraw_range = {lo, hi};
    }
  }
  // Second half of a change, after erase_curve and the store. The spline is solved again and drawn
  // whole; the polygon is renumbered over all rows but drawn just over the range that erase_curve
  // left in redraw_range.
  void draw_curve_anew() {
    if (l_.curve_kind == 1) {
      spline(1);
    } else if (l_.curve_kind == 2 || l_.curve_kind == 3) {
      polygon(1, l_.redraw_range[0], l_.redraw_range[1]);
    }
  }
  // The whole curve from the stored parameters (no recomputation).
  void draw_curve_anew_all() {
    if (l_.curve_kind == 1) {
      spline(0);
    } else if (l_.curve_kind == 2 || l_.curve_kind == 3) {
      polygon(0, 1, l_.row_count);
    }
  }
  // With renumber 1 and first equal to last there is no segment to draw, so polygon(1, 1, 1)
  // serves as a pure renumbering of the row parameters.
  void polygon(int32_t renumber, int32_t first, int32_t last) {
    draw_curve_point_polygon(pen(), renumber, l_.row_parameters, l_.row_coordinates, l_.row_count, first, last);
  }
  void crosses(int32_t from, int32_t to) {
    for (int32_t r = std::max(from, 1); r <= std::min(to, point_list_row_capacity); ++r) {
      const std::array<float, 3> p = row_point(l_, r);
      draw_point_crosses(pen(), p, 1);
    }
  }
  void cross_at(const std::array<float, 3>& p) { draw_point_crosses(pen(), p, 1); }
  // The held position is where the box was last drawn, not where the current row was, so this
  // works after the row's coordinates or the row number have changed. The held position is then
  // the new one.
  void move_box_to_current() {
    draw_current_point_box(pen(), row_point(l_, l_.current_point), l_.held_box_position, 1);
  }
  void draw_all() {
    crosses(1, l_.row_count);
    // The undefined scratch stands in for the held position: no old box is erased, and
    // held_box_position is not changed. A second call with the same data therefore removes the
    // whole picture again.
    std::array<float, 3> scratch{undefined_real(), undefined_real(), undefined_real()};
    draw_current_point_box(pen(), row_point(l_, l_.current_point), scratch, 1);
    if (l_.curve_kind == 1) {
      spline(0);
    } else if (l_.curve_kind == 2 || l_.curve_kind == 3) {
      polygon(0, 1, l_.row_count);
    }
  }

 private:
  pick_context& pc_;
  curve_point_list& l_;
  curve_pen live_;
  curve_pen silent_;
  bool active_ = false, owns_mode_ = false;
};

// The free-format text of a real: the shortest form that reads back exactly.
int32_t format_cell(float v, std::span<char> text) {
  std::array<char, 32> buffer{};
  const auto r = std::to_chars(buffer.data(), buffer.data() + buffer.size(), v);
  // The text is cut to the buffer and gets no terminating zero; the returned count is its length.
  std::size_t n = std::min({static_cast<std::size_t>(r.ptr - buffer.data()), cell_text_limit, text.size()});
  std::copy_n(buffer.data(), n, text.begin());
  return static_cast<int32_t>(n);
}

// One real in the text (blanks around it; a Fortran D exponent allowed).
bool parse_cell(std::span<const char> text, float& v) {
  std::string s(text.begin(), text.end());
  const std::size_t a = s.find_first_not_of(' ');
  if (a == std::string::npos) return false;
  s = s.substr(a, s.find_last_not_of(' ') - a + 1);
  // A blank left after trimming means more than one item, so "1 2" is refused.
  if (s.find(' ') != std::string::npos) return false;
  // from_chars knows only e as the exponent letter: "1.5D3" becomes "1.5e3" and reads as 1500.
  std::replace(s.begin(), s.end(), 'd', 'e');
  std::replace(s.begin(), s.end(), 'D', 'e');
  // from_chars does not accept a leading plus, so it is skipped here. The next test refuses a lone
  // "+" and keeps "+-5" from being read as -5.
  std::size_t start = s[0] == '+' ? 1 : 0;
  if (start == s.size() || (start == 1 && s[1] == '-')) return false;
  const auto r = std::from_chars(s.data() + start, s.data() + s.size(), v);
  // The number must use up the text, so "12abc" fails, and the finite test refuses "inf" and
  // "nan", which from_chars would take. v may have been written even when the result is false, so
  // callers must not use it then.
  return r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(v);
}

bool valid_cell(const curve_point_list& l, int32_t w) { return w >= 1 && w <= 3 * l.row_count; }

bool read_cell(pick_context& pc, curve_point_list& l, int32_t w, std::span<const char> text) {
  float v = 0;
  // Unlike valid_cell, this admits cells beyond the last row up to the capacity, since typing
  // there lengthens the list.
  if (w < 1 || w > 3 * point_list_row_capacity || !parse_cell(text, v)) return false;
  // Cells count from 1, three to a row: cells 4, 5 and 6 give (4+2)/3, (5+2)/3 and (6+2)/3, each
  // 2.
  const int32_t r = (w + 2) / 3;
  const int32_t row_before = l.row_count;
  l.row_count = std::max(l.row_count, r);
  // Typing into row 5 of a 3-row list makes rows 4 and 5 exist, both undefined until the value is
  // stored below.
  if (row_before < r) undefine_rows(l, row_before + 1, r);
  std::array<float, 3> after = row_point(l, r);
  after[static_cast<std::size_t>(w - 1 - 3 * (r - 1))] = v;
  // Looks at the row as it will be with the new value. While a coordinate is still missing, the
  // crosses and the curve are left alone and at most the box is moved. For cell 5 the index above
  // is 5-1-3 = 1, the y coordinate.
  const bool complete = is_defined_point(after, 1);
  painter paint(pc, l);
  paint.begin(-1);
  if (complete) {
    paint.erase_curve(r, r);
    paint.crosses(r, r);
  }
  // The store stands between erasing and drawing: the cross and curve above used the old
  // coordinates, those below use the new ones.
  l.row_coordinates[static_cast<std::size_t>(w - 1)] = v;
  if (r == l.current_point) paint.move_box_to_current();
  paint.set_colour(1);
  if (complete) {
    paint.crosses(r, r);
    paint.draw_curve_anew();
  }
  return true;
}

bool insert_cells(pick_context& pc, curve_point_list& l, int32_t w, int32_t m) {
  const int32_t n = l.row_count, k = m / 3;
  // Whole rows only: m is a multiple of 3 and w the first cell of a row. w = 3n+1 is allowed and
  // appends after the last row.
  if (m <= 0 || m % 3 != 0 || w < 1 || (w - 1) % 3 != 0 || w > 3 * n + 1 || n + k > point_list_row_capacity)
    return false;
  const int32_t r0 = (w - 1) / 3 + 1;
  auto shift = [&](auto& a, std::size_t from, std::size_t count, std::size_t by) {
    // Source and target overlap with the target higher up, so the copy has to run from the end; a
    // forward copy would overwrite words not yet moved.
    std::copy_backward(a.begin() + static_cast<std::ptrdiff_t>(from),
                       a.begin() + static_cast<std::ptrdiff_t>(from + count),
                       a.begin() + static_cast<std::ptrdiff_t>(from + count + by));
  };
  // Words from the insertion point to the end of the list. With n = 4, w = 4 and m = 6, r0 is 2
  // and 9 words move from index 3 to index 9, leaving rows 2 and 3 free.
  const std::size_t cells = static_cast<std::size_t>(3 * n - (w - 1));
  shift(l.row_coordinates, static_cast<std::size_t>(w - 1), cells, static_cast<std::size_t>(m));
  shift(l.second_derivatives, static_cast<std::size_t>(w - 1), cells, static_cast<std::size_t>(m));
  shift(l.row_parameters, static_cast<std::size_t>(r0 - 1), static_cast<std::size_t>(n - r0 + 1),
        static_cast<std::size_t>(k));
  l.row_count = n + k;
  // The new rows carry no parameter, so the curve drawn before stays the
  // one a redraw without recomputation draws.
  undefine_rows(l, r0, r0 + k - 1);
  painter paint(pc, l);
  // The signed numbers in row_parameters must follow the new row positions; nothing is drawn, as
  // new rows without coordinates do not alter the polygon.
  if (l.curve_kind == 2 || l.curve_kind == 3) paint.polygon(1, 1, 1);
  // Row 1 is now one of the new empty rows, while the box still stands at the point that moved
  // down.
  if (w == 1 && l.current_point == 1) {
    paint.begin(1);
    paint.move_box_to_current();
  }
  return true;
}

bool delete_cells(pick_context& pc, curve_point_list& l, int32_t w, int32_t m) {
  const int32_t n = l.row_count, k = m / 3;
  // The sum is formed in 64 bits because w + m could overflow 32 bits for a large count. The last
  // deleted cell must lie within the list.
  if (m <= 0 || m % 3 != 0 || w < 1 || (w - 1) % 3 != 0 || int64_t{w} + m - 1 > 3 * n) return false;
  const int32_t r0 = (w - 1) / 3 + 1, r1 = r0 + k - 1;
  painter paint(pc, l);
  paint.begin(-1);
  // Crosses and curve are erased first, while the doomed rows still hold their coordinates.
  paint.crosses(r0, r1);
  int32_t lo = r0, hi = r1;
  paint.erase_curve(lo, hi);
  // Continues with the widened range, whose ends are the neighbours to be joined once the rows
  // between them are gone.
  if (l.curve_kind == 2 || l.curve_kind == 3) lo = l.redraw_range[0], hi = l.redraw_range[1];
  auto close_up = [&](auto& a, std::size_t to, std::size_t from, std::size_t end) {
    std::copy(a.begin() + static_cast<std::ptrdiff_t>(from), a.begin() + static_cast<std::ptrdiff_t>(end),
              a.begin() + static_cast<std::ptrdiff_t>(to));
  };
  close_up(l.row_coordinates, static_cast<std::size_t>(w - 1), static_cast<std::size_t>(w - 1 + m),
           static_cast<std::size_t>(3 * n));
  close_up(l.second_derivatives, static_cast<std::size_t>(w - 1), static_cast<std::size_t>(w - 1 + m),
           static_cast<std::size_t>(3 * n));
  close_up(l.row_parameters, static_cast<std::size_t>(r0 - 1), static_cast<std::size_t>(r1),
           static_cast<std::size_t>(n));
  l.row_count = n - k;
  // The rows vacated at the end still hold copies of the moved ones and are cleared. The list may
  // now have no rows at all.
  undefine_rows(l, l.row_count + 1, n);
  // The current row stays within the list (at least row 1).
  const bool current_gone = l.current_point > std::max(l.row_count, 1);
  // With 5 rows and row 5 current, deleting rows 4 and 5 makes row 3 current. An emptied list
  // keeps row 1 as current, though row_count is 0.
  if (current_gone) l.current_point = std::max(l.row_count, 1);
  if ((w == 1 && l.current_point == 1) || current_gone) paint.move_box_to_current();
  paint.set_colour(1);
  if (l.curve_kind == 1) {
    paint.spline(1);
  } else if (l.curve_kind == 2 || l.curve_kind == 3) {
    // An end beyond the deleted rows has moved up by k. Deleting rows 3 and 4 of six defined rows
    // gives the range 2 to 5, which becomes 2 to 3, the segment that closes the gap.
    if (hi > r1) hi -= k;
    hi = std::min(hi, l.row_count);
    l.redraw_range = {lo, hi};
    if (hi - lo + 1 >= 2) {
      paint.polygon(1, lo, hi);
    } else {
      // Fewer than two rows are left in the range, so there is no segment to draw, but the numbers
      // still have to be renewed.
      paint.polygon(1, 1, 1);
    }
  }
  return true;
}

// One point is set by three requests in the order x, y, z. x erases the curve with the old point,
// y just stores, and z replaces cross and box and draws the curve again. Between x and z the curve
// is missing from the picture, so a caller must not stop halfway or change the order.
bool set_coordinate(pick_context& pc, curve_point_list& l, int32_t axis, float v) {
  const int32_t r = l.current_point;
  if (r <= 0 || r > point_list_row_capacity) return false;
  // Happens for instance when the list was emptied: the current row is 1 while row_count is 0.
  if (l.row_count < r) {
    undefine_rows(l, l.row_count + 1, r);
    l.row_count = r;
  }
  float& cell = l.row_coordinates[3 * static_cast<std::size_t>(r - 1) + static_cast<std::size_t>(axis)];
  painter paint(pc, l);
  if (axis == 0) {
    paint.begin(-1);
    paint.erase_curve(r, r);
    paint.end();
    cell = v;
  } else if (axis == 1) {
    cell = v;
  } else {
    // By now x and y are overwritten, so the old position of the cross is taken from the box. The
    // copy is needed because moving the box replaces held_box_position with the new point.
    const std::array<float, 3> held = l.held_box_position;
    const bool was_defined = is_defined_point(held, 1);
    cell = v;
    paint.begin(-1);
    if (was_defined) paint.cross_at(held);
    paint.move_box_to_current();
    paint.set_colour(1);
    paint.cross_at(l.held_box_position);
    paint.draw_curve_anew();
  }
  return true;
}

bool end_derivative(pick_context& pc, curve_point_list& l, int32_t& value, int32_t extra, int32_t code) {
  // The codes of one end count down from its x code, so x, y and z are the x code less 0, 1 and 2,
  // and the difference below is the axis.
  const bool first = code >= point_list_code::first_end_x - 2;
  std::array<float, 3>& d = first ? l.first_end_derivative : l.last_end_derivative;
  const std::size_t axis =
      static_cast<std::size_t>((first ? point_list_code::first_end_x : point_list_code::last_end_x) - code);
  if (extra == -1) {
    // The first component alone tells whether the end has a derivative, so a free end gives no
    // value for y or z either.
    if (!(d[0] < free_end_derivative)) return false;
    value = word_of(d[axis]);
    return true;
  }
  d[axis] = real_of(value);
  // extra 0 stores without drawing, which lets a caller set several components and redraw with the
  // last. The erasure still matches then, because mode 0 draws from the second derivatives of the
  // last computation, not from the new end values.
  if (extra > 0 && l.curve_kind == 1) {
    painter paint(pc, l);
    paint.begin(-1);
    paint.spline(0);
    paint.set_colour(1);
    paint.spline(1);
  }
  return true;
}

bool set_kind(pick_context& pc, curve_point_list& l, int32_t& value) {
  if (value == -1) {
    value = l.curve_kind;
    return true;
  }
  // A kind out of range is ignored, yet the request counts as done.
  if (value < 0 || value > 3) return true;
  // A new kind while the builder's picture is shown: the old curve goes
  // first and the new one is drawn, so that later erasures match.
  const bool shown = value != l.curve_kind && point_list_window_open(pc);
  painter paint(pc, l);
  if (shown) {
    paint.begin(-1);
    paint.erase_curve(1, l.row_count);
    paint.end();
  }
  l.curve_kind = value;
  // row_parameters holds chord lengths for a spline and signed numbers for the other kinds, so it
  // is rewritten for the new kind before anything draws from it. This also happens while the
  // window is closed.
  if (value == 1) {
    paint.spline(2);
  } else if (value == 2 || value == 3) {
    paint.polygon(1, 1, 1);
  }
  if (shown) {
    paint.begin(1);
    paint.draw_curve_anew_all();
  }
  return true;
}

}  // namespace point_list_detail

namespace pld = point_list_detail;

bool is_row_defined(const curve_point_list& list, int32_t row) {
  // Before the first request the arrays are empty, so initialised has to be tested before a row is
  // looked at.
  if (!list.initialised || row < 1 || row > list.row_count) return false;
  return is_defined_point(pld::row_point(list, row), 1);
}

// Single entry for the list editor and the typed helpers below. value and extra carry arguments in
// and results out, reals as bit patterns, with their meaning set by code. false means that the
// request was refused or there is no value to give.
bool point_list_request(pick_context& pc, int32_t& value, std::span<char> text, int32_t& extra, int32_t code) {
  curve_point_list& l = pc.picks.curve.points;
  pld::initialise(l);
  namespace c = point_list_code;
  switch (code) {
    case c::set_x:
    case c::set_y:
    case c::set_z:
      // The code gives the axis: -1 is x, -2 is y and -3 is z, so -code - 1 runs from 0 to 2.
      return pld::set_coordinate(pc, l, -code - 1, pld::real_of(value));
    case c::draw_all: {
      pld::painter paint(pc, l);
      paint.begin(1);
      paint.draw_all();
      return true;
    }
    case c::draw_all_plain: {
      pld::painter paint(pc, l);
      paint.use_callers_mode();
      paint.draw_all();
      return true;
    }
    case c::curve_kind:
      return pld::set_kind(pc, l, value);
    case c::read_x:
    case c::read_y:
    case c::read_z: {
      if (value < 1 || value > l.row_count) return false;
      const float v = pld::row_point(l, value)[static_cast<std::size_t>(c::read_x - code)];
      if (is_undefined_word(v)) return false;
      extra = pld::word_of(v);
      return true;
    }
    case -14: case -15: case -16: case -17: case -18: case -19:
      return pld::end_derivative(pc, l, value, extra, code);
    case c::cell_text: {
      if (!pld::valid_cell(l, value)) return false;
      const float v = l.row_coordinates[static_cast<std::size_t>(value - 1)];
      if (is_undefined_word(v)) return false;
      extra = pld::format_cell(v, text);
      return true;
    }
    case c::read_cell:
      // extra is the number of characters typed. A negative count is taken as 0 and one beyond the
      // buffer is cut to its size; an empty text is then refused by parse_cell.
      return pld::read_cell(pc, l, value,
                            std::span<const char>(text).first(std::clamp<std::size_t>(
                                static_cast<std::size_t>(std::max(extra, 0)), 0, text.size())));
    case c::clear_cell: {
      if (!pld::valid_cell(l, value)) return false;
      l.row_coordinates[static_cast<std::size_t>(value - 1)] = undefined_real();
      if ((value + 2) / 3 == l.current_point) {
        pld::painter paint(pc, l);
        paint.begin(1);
        paint.move_box_to_current();
      }
      return true;
    }
    case c::cell_defined:
      return pld::valid_cell(l, value) && !is_undefined_word(l.row_coordinates[static_cast<std::size_t>(value - 1)]);
    case c::insert_cells:
      return pld::insert_cells(pc, l, value, extra);
    case c::delete_cells:
      return pld::delete_cells(pc, l, value, extra);
    case c::make_current: {
      // Row 1 can be made current even in an empty list, in keeping with delete_cells.
      if (value < 1 || value > std::max(l.row_count, 1)) return false;
      l.current_point = value;
      pld::painter paint(pc, l);
      paint.begin(1);
      paint.move_box_to_current();
      return true;
    }
    case c::current_row:
      value = l.current_point;
      return true;
    case c::widget_init:
      value = 1;
      return true;
    case c::row_capacity:
      value = point_list_row_capacity;
      return true;
    case c::row_count:
      value = l.row_count;
      return true;
    default:
      // Unknown codes succeed and leave value and extra as they were.
      return true;
  }
}

namespace point_list_detail {
// For codes that use no text; the one blank merely fills the parameter.
bool word_request(pick_context& pc, int32_t& value, int32_t& extra, int32_t code) {
  std::array<char, 1> blank{' '};
  return point_list_request(pc, value, blank, extra, code);
}
}  // namespace point_list_detail

list_provider point_list_provider(pick_context& pc) {
  // The provider holds a reference to pc, so pc must outlive it.
  return [&pc](int32_t& value, std::span<char> text, int32_t& count, int32_t request) {
    return point_list_request(pc, value, text, count, request);
  };
}

int32_t point_list_curve_kind(pick_context& pc, int32_t k) {
  int32_t value = k, extra = 0;
  std::array<char, 1> blank{' '};
  point_list_request(pc, value, blank, extra, point_list_code::curve_kind);
  // Setting gives back k itself, even when set_kind ignored it as out of range; ask with -1 for
  // the kind in force.
  return k == -1 ? value : k;
}

void redraw_point_list_markers(pick_context& pc, int32_t mode) {
  if (build_pick_menu(pc, 0) <= 0) return;
  // Mode 0 draws in whatever mode and colour the caller has set. Otherwise the mode is switched on
  // here and ended after drawing, and the sign of mode picks the colour code.
  const bool own_mode = mode != 0 && marker_drawing_mode(pc, 1);
  if (own_mode && pc.wi.mouse_actions.set_face_direction_colour)
    pc.wi.mouse_actions.set_face_direction_colour(mode > 0 ? 1 : -1, 0);
  int32_t value = 0, extra = 0;
  const bool drawn = pld::word_request(pc, value, extra, point_list_code::draw_all_plain);
  if (drawn && own_mode) marker_drawing_mode(pc, 0);
}

void request_pick_menu_refresh(pick_context& pc) {
  if (build_pick_menu(pc, 0) > 0) request_refresh(pc.wi, refresh_request::edit_picked_points);
}

bool set_current_row_point(pick_context& pc, float x, float y, float z) {
  int32_t extra = 0;
  int32_t vx = pld::word_of(x), vy = pld::word_of(y), vz = pld::word_of(z);
  // The order x, y, z is the one set_coordinate relies on to erase the old curve before the new
  // one is drawn.
  return pld::word_request(pc, vx, extra, point_list_code::set_x) &&
         pld::word_request(pc, vy, extra, point_list_code::set_y) &&
         pld::word_request(pc, vz, extra, point_list_code::set_z);
}

bool read_row_coordinate(pick_context& pc, int32_t row, int32_t axis, float& v) {
  int32_t value = row, extra = 0;
  if (!pld::word_request(pc, value, extra, point_list_code::read_x - axis)) return false;
  v = pld::real_of(extra);
  return true;
}

bool set_end_derivative(pick_context& pc, int32_t end, int32_t axis, float v, int32_t redraw) {
  // redraw goes in as extra, where -1 would turn the store into a read; pass 0 to store or 1 to
  // store and redraw.
  int32_t value = pld::word_of(v), extra = redraw;
  return pld::word_request(pc, value, extra,
                           (end == 1 ? point_list_code::first_end_x : point_list_code::last_end_x) - axis);
}

bool read_end_derivative(pick_context& pc, int32_t end, int32_t axis, float& v) {
  int32_t value = 0, extra = -1;
  if (!pld::word_request(pc, value, extra,
                         (end == 1 ? point_list_code::first_end_x : point_list_code::last_end_x) - axis))
    return false;
  v = pld::real_of(value);
  return true;
}

int32_t point_list_integer(pick_context& pc, int32_t code) {
  int32_t value = 0, extra = 0;
  // A refused request and a true zero look the same to the caller.
  if (!pld::word_request(pc, value, extra, code)) return 0;
  return value;
}

bool make_row_current(pick_context& pc, int32_t row) {
  int32_t value = row, extra = 0;
  return pld::word_request(pc, value, extra, point_list_code::make_current);
}

bool is_cell_defined(pick_context& pc, int32_t cell) {
  int32_t value = cell, extra = 0;
  return pld::word_request(pc, value, extra, point_list_code::cell_defined);
}

}  // namespace hf::ui
