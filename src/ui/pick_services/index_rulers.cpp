// Index rulers: their geometry along the computational window's frame, their
// drawing, the hit test of a pane point, and the hover, leave and press
// handling with the drag that selects intervals.
#include "ui/pick_services/index_rulers.h"

#include <algorithm>
#include <cmath>
#include <span>
#include <vector>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "ui/windows/mouse_action_services.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace ruler_detail {

namespace draw = platform::draw;
namespace ev = platform::window::event;

// Draws the three index rulers and turns pointer positions into hover marks, position toggles and
// interval toggles. The geometry is read anew from the window layout for each operation and maps
// positions to coordinates; the hit test and the drag use the inverse mapping. Selection flags are
// changed through a view of the current part's highlight, while wi.index_rulers.hover remembers
// the hovered, shown and drag positions between calls. The hit test compares with the old hovered
// position, so callers store the new one only after it returns. A press runs its own event loop
// until the button is released or the events end.
constexpr int32_t computational = kind_number(window_kind::computational);

// Entries of the basic colour table the rulers use.
constexpr int32_t colour_selected = 1, colour_unselected = 2, colour_background = 4, colour_hovered = 7;

// Entries count from 1 and must lie within 1 to 7. Selected items come out red, unselected ones
// green, the background black and the hovered position white.
void set_ruler_colour(int32_t entry) {
  static constexpr float table[][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0},
                                       {0.75f, 0.75f, 0.75f}, {1, 1, 0}, {1, 1, 1}};
  const float* c = table[entry - 1];
  draw::set_color({c[0], c[1], c[2]});
}

// The frame of the computational window in drawing units, its border and
// scale, and the position counts.
struct ruler_geometry {
  // s is the drawing units per screen pixel, so 4 * s is a length of four pixels.
  float xl = 0, xr = 0, yb = 0, yt = 0, b = 0, s = 1;
  ruler_triple n{1, 1, 1};

  // Length of the ruler of direction d (0 i, 1 j, 2 k) between its insets.
  float length(int d) const { return d == 1 ? (yt - yb) - 2 * b : (xr - xl) - 2 * b; }
  // Coordinate of position p along ruler d (x for i and k, y for j).
  float along(int d, float p) const {
    const float start = d == 1 ? yb + b : xl + b;
    // The length is cut into n + 1 equal steps, which leaves one step free at each end. With
    // length 600 and n = 5, position 1 lies 100 after the inset and position 5 at 500.
    return start + p * length(d) / static_cast<float>(n[static_cast<std::size_t>(d)] + 1);
  }
  // The line the ruler lies on (y for i and k, x for j).
  float across(int d) const { return d == 0 ? yb : d == 1 ? xr : yt; }
  std::array<float, 2> point(int d, float a) const {
    return d == 1 ? std::array<float, 2>{across(d), a} : std::array<float, 2>{a, across(d)};
  }
};

ruler_geometry geometry_of(const window_interface& wi) {
  const picture_window_geometry& g = wi.picture_layout.computational;
  ruler_geometry r;
  // Frame corner 0 supplies the right and top edges and corner 2 the left and bottom ones. The
  // horizontal border and scale serve all three rulers.
  r.xr = g.frame[0][0];
  r.yt = g.frame[0][1];
  r.xl = g.frame[2][0];
  r.yb = g.frame[2][1];
  r.b = g.border_x;
  r.s = g.scale_x;
  r.n = ruler_position_counts(wi);
  return r;
}

void draw_segment(const std::array<float, 2>& a, const std::array<float, 2>& b) {
  draw::start_polyline();
  draw::add_vertex(a);
  draw::add_vertex(b);
  draw::draw_polyline();
}

void draw_position(const ruler_geometry& g, int d, int32_t p, int32_t colour) {
  set_ruler_colour(colour);
  // Marks sit half a border inside the frame, while the interval lines run on the frame itself.
  const float a = g.along(d, static_cast<float>(p)), r = 4 * g.s;
  switch (d) {
    case 0: draw::fill_sector(a, g.yb + g.b / 2, r, 0, 1800); break;
    case 1: draw::fill_sector(g.xr - g.b / 2, a, r, 900, 2700); break;
    default: draw::fill_sector(a, g.yt - g.b / 2, r, 1800, 3600); break;
  }
}

// Interval p runs from position p to p + 1, so p must stay within 1 to n - 1.
void draw_interval(const ruler_geometry& g, int d, int32_t p, int32_t colour) {
  set_ruler_colour(colour);
  draw_segment(g.point(d, g.along(d, static_cast<float>(p))), g.point(d, g.along(d, static_cast<float>(p + 1))));
}

int32_t position_flag(const window_interface& wi, int d, int32_t p) {
  return current_ruler_selection(wi).position(d, p);
}

// The flags of a selection, to put back when a press is undone.
struct ruler_snapshot {
  // These vectors own copies, because the selection's spans refer to the live flags that a drag
  // changes.
  std::array<std::vector<int32_t>, 3> node, interval;
};
ruler_snapshot take_ruler_snapshot(const ruler_selection& s) {
  ruler_snapshot r;
  for (std::size_t d = 0; d < 3; ++d) {
    r.node[d].assign(s.flags.node[d].begin(), s.flags.node[d].end());
    r.interval[d].assign(s.flags.interval[d].begin(), s.flags.interval[d].end());
  }
  return r;
}
void restore_ruler_snapshot(const ruler_selection& s, const ruler_snapshot& r) {
  for (std::size_t d = 0; d < 3; ++d) {
    // Copies no more than the shorter of the two arrays, so a flag array whose size has changed
    // since the press is not overrun.
    std::copy_n(r.node[d].begin(), std::min(r.node[d].size(), s.flags.node[d].size()), s.flags.node[d].begin());
    std::copy_n(r.interval[d].begin(), std::min(r.interval[d].size(), s.flags.interval[d].size()),
                s.flags.interval[d].begin());
  }
}

// Only the value 1 counts as selected; any other flag gets the unselected colour.
int32_t own_colour(int32_t flag) { return flag == 1 ? colour_selected : colour_unselected; }

// Nearest position (halves away from zero) under coordinate c on ruler d,
// within 1 to n.
int32_t position_under(const ruler_geometry& g, int d, float c) {
  const int32_t n = g.n[static_cast<std::size_t>(d)];
  const float start = d == 1 ? g.yb + g.b : g.xl + g.b;
  const float length = g.length(d);
  // Written as a negated comparison so that a NaN length ends here too, as does a frame too small
  // for its borders.
  if (!(length > 0)) return 1;
  // Inverse of ruler_geometry::along: 260 after the inset, with length 600 and n = 5, gives 2.6
  // and so position 3.
  const double v = std::round(static_cast<double>(c - start) * (n + 1) / length);
  // The range is settled while v is still a double, since converting a NaN or an oversized value
  // to int32_t is undefined.
  if (!(v >= 1)) return 1;
  if (v >= n) return n;
  return static_cast<int32_t>(v);
}

// The first non-zero direction of a triple, -1 when all are 0.
int first_set(const ruler_triple& t) {
  for (int d = 0; d < 3; ++d)
    if (t[static_cast<std::size_t>(d)] != 0) return d;
  return -1;
}

bool has_window(window_interface& wi) { return get_window_handle(wi.registry, -computational) != 0; }

void mark_part(const mouse_action_services& a, const ruler_triple& t) {
  // The action may be unset, and then nothing is drawn. Callers pass 0, 0, 0 after a selection
  // change, a position to mark it, and -1 three times when the pointer leaves the rulers.
  if (a.draw_current_part) a.draw_current_part(t[0], t[1], t[2]);
}

// The pane point of a screen pointer position.
std::array<float, 2> pane_point(const window_interface& wi, int32_t x, int32_t y) {
  const picture_window_geometry& g = wi.picture_layout.computational;
  // Pixels from the window origin times the scale: x 350 with origin 100 and scale 0.5 gives 125.
  return {static_cast<float>(x - g.origin_x) * g.scale_x, static_cast<float>(y - g.origin_y) * g.scale_y};
}

// One step of a press that follows the pointer along the pressed ruler.
void follow_pointer(window_interface& wi, const mouse_action_services& a, int32_t ruler, int32_t x, int32_t y,
                    bool& click) {
  index_ruler_state& st = wi.index_rulers;
  const std::array<float, 2> p = pane_point(wi, x, y);
  ruler_triple at{};
  int32_t moved = 0;
  index_ruler_drag_update(wi, p[0], p[1], at, ruler, moved);
  // Movement within the same position changes nothing, so a slightly shaken click remains a click.
  if (moved == 0) return;
  // Stays false for the rest of the press, even if the pointer comes back to where it started.
  click = false;
  mark_part(a, {0, 0, 0});
  // A copy of the ruler number goes in, which keeps the hover mark on the pressed ruler even when
  // the pointer strays from it.
  int32_t r = ruler, changed = 0;
  index_ruler_hit_test(wi, p[0], p[1], at, r, changed);
  if (wi.index_hover_off == 0) {
    mark_part(a, at);
    st.hover.shown = at;
  }
  // Stored after the hit test, which needed the previous value to give the old mark its own colour
  // back.
  st.hover.hovered = at;
  flush_drawing(wi.registry, 1);
}

}  // namespace ruler_detail

void draw_index_rulers(window_interface& wi, int32_t mode) {
  using namespace ruler_detail;
  const ruler_geometry g = geometry_of(wi);
  const ruler_selection selection = current_ruler_selection(wi);
  // Comes before the window test because mode 1 must clear the selection even when no window is
  // open.
  if (mode == 1) selection.clear();
  if (!has_window(wi)) return;
  flush_drawing(wi.registry, 0);
  const int32_t width = wi.picture_layout.frame_line_width;
  draw::set_line_width(width);
  if (mode == 3 || mode == 4) {
    set_ruler_colour(colour_background);
    draw::start_polyline();
    for (const std::array<float, 2>& c : std::array<std::array<float, 2>, 5>{
             {{g.xl, g.yb}, {g.xr, g.yb}, {g.xr, g.yt}, {g.xl, g.yt}, {g.xl, g.yb}}})
      draw::add_vertex(c);
    draw::draw_polyline();
    // Marks are centred at half the border with a radius of four pixels; the fifth pixel makes the
    // band cover them fully.
    const float band = g.b / 2 + 5 * g.s;
    draw::fill_rectangle(g.xl, g.yb, g.xr, g.yb + band);
    draw::fill_rectangle(g.xr - band, g.yb, g.xr, g.yt);
    draw::fill_rectangle(g.xl, g.yt - band, g.xr, g.yt);
  }
  for (int d = 0; d < 3; ++d) {
    const int32_t n = g.n[static_cast<std::size_t>(d)];
    set_ruler_colour(mode == 0 ? colour_background : colour_unselected);
    const float stub = 4 * g.s, first = g.along(d, 1), last = g.along(d, static_cast<float>(n));
    // A stub of four pixels extends the line past the first and last positions, so a ruler with
    // one position still shows a line.
    draw_segment(g.point(d, first - stub), g.point(d, first));
    draw_segment(g.point(d, last), g.point(d, last + stub));
    for (int32_t p = 1; p < n; ++p)
      draw_interval(g, d, p, mode == 0 ? colour_background : own_colour(selection.interval(d, p)));
  }
  // Positions get a pass of their own after all the lines, so where they meet a line the mark lies
  // on top.
  for (int d = 0; d < 3; ++d) {
    for (int32_t p = 1; p <= g.n[static_cast<std::size_t>(d)]; ++p)
      draw_position(g, d, p, mode == 0 ? colour_background : own_colour(selection.position(d, p)));
  }
  // Back to width 1, so that later drawing does not inherit the frame's line width.
  draw::set_line_width(1);
}

void forget_index_ruler_selection(window_interface& wi) {
  // Changes state only; showing the empty rulers takes a separate draw_index_rulers call.
  current_ruler_selection(wi).clear();
  wi.index_rulers.hover = {};
}

void index_ruler_hit_test(window_interface& wi, float px, float py, ruler_triple& ijk, int32_t& ruler,
                          int32_t& changed) {
  using namespace ruler_detail;
  index_ruler_state& st = wi.index_rulers;
  const ruler_geometry g = geometry_of(wi);
  ijk = {0, 0, 0};
  changed = 0;
  int d = -1;
  if (ruler >= 1 && ruler <= 3) {
    d = ruler - 1;
  } else if (ruler == 0) {
    const bool near_i = py < g.yb + 50, near_j = px > g.xr - 50, near_k = py > g.yt - 50;
    if (near_i && near_j && !near_k) {
      // In a corner shared by two rulers the nearer edge wins, and j wins a tie: 10 from the right
      // and 20 from the bottom gives j.
      d = (g.xr - px) <= (py - g.yb) ? 1 : 0;
    } else if (near_j && near_k && !near_i) {
      d = (g.xr - px) <= (g.yt - py) ? 1 : 2;
    } else {
      // Also reached when opposite bands or all three overlap in a small window; i then goes
      // before j, and j before k.
      d = near_i ? 0 : near_j ? 1 : near_k ? 2 : -1;
    }
  }
  // An entry value of 4 matches neither branch above, so d is still -1 and the ruler comes back as
  // 0.
  ruler = d + 1;
  const bool window = has_window(wi);
  if (d >= 0) {
    const int32_t p = position_under(g, d, d == 1 ? py : px);
    ijk[static_cast<std::size_t>(d)] = p;
    // Still over the hovered position: ijk and ruler are filled in, changed remains 0 and nothing
    // is redrawn.
    if (p == st.hover.hovered[static_cast<std::size_t>(d)]) return;
    changed = 1;
    if (window) {
      draw_position(g, d, p, colour_hovered);
      flush_drawing(wi.registry, 0);
    }
  }
  const int old = first_set(st.hover.hovered);
  if (old >= 0 && window) {
    const int32_t p = st.hover.hovered[static_cast<std::size_t>(old)];
    // The hovered position may date from a part with more positions, and one beyond the present
    // count has no place on the ruler.
    if (p <= g.n[static_cast<std::size_t>(old)]) {
      draw_position(g, old, p, own_colour(position_flag(wi, old, p)));
      flush_drawing(wi.registry, 0);
    }
  }
  // Only leaving the rulers is recorded here. After a change the caller must copy ijk into
  // hovered, or the next call would restore the wrong mark.
  if (d < 0) st.hover.hovered = {0, 0, 0};
}

void index_ruler_drag_update(window_interface& wi, float px, float py, ruler_triple& ijk, int32_t ruler,
                             int32_t& moved) {
  using namespace ruler_detail;
  moved = 0;
  if (ruler < 1 || ruler > 3) return;
  index_ruler_state& st = wi.index_rulers;
  const ruler_geometry g = geometry_of(wi);
  const int d = ruler - 1;
  const auto k = static_cast<std::size_t>(d);
  const int32_t q = position_under(g, d, d == 1 ? py : px);
  ijk = {0, 0, 0};
  ijk[k] = q;
  const int32_t from = st.hover.drag[k];
  if (q == from) return;
  moved = 1;
  // Intervals between the two positions: from 2 to 5 covers 2, 3 and 4, and from 5 to 3 covers 3
  // and 4. A drag value of 0 counts as position 1.
  const int32_t lo = q < from ? q : std::max(from, 1), hi = q < from ? from - 1 : q - 1;
  const bool window = has_window(wi);
  if (window) draw::set_line_width(wi.picture_layout.frame_line_width);
  const ruler_selection selection = current_ruler_selection(wi);
  for (int32_t p = lo; p <= hi; ++p) {
    // Toggling means that moving back undoes the way out: going from 2 to 5 and back to 4 flips
    // interval 4 twice.
    const int32_t flag = selection.interval(d, p) == 1 ? 0 : 1;
    selection.set_interval(d, p, flag);
    if (window) draw_interval(g, d, p, own_colour(selection.interval(d, p)));
  }
  // The next update starts from here, so each step toggles only the newly crossed intervals.
  st.hover.drag[k] = q;
  flush_drawing(wi.registry, 0);
}

void index_ruler_interaction(window_interface& wi, int32_t mode, float px, float py, int32_t& hit) {
  using namespace ruler_detail;
  const mouse_action_services& actions = wi.mouse_actions;
  index_ruler_state& st = wi.index_rulers;
  hit = 0;
  ruler_triple at{};
  int32_t ruler = 0, changed = 0;
  if (mode == 1) {
    index_ruler_hit_test(wi, px, py, at, ruler, changed);
    // Erases the mark in the physical picture once, when the pointer moves off the rulers; shown
    // then stays zero until another position is marked.
    if (ruler == 0 && wi.index_hover_off == 0 && st.hover.shown != ruler_triple{}) {
      mark_part(actions, {-1, -1, -1});
      st.hover.shown = {0, 0, 0};
    }
    if (changed == 1) {
      if (wi.index_hover_off == 0) {
        mark_part(actions, at);
        st.hover.shown = at;
      }
      st.hover.hovered = at;
    }
    return;
  }
  if (mode == 2) {
    // Asks the hit test for no ruler at all, which makes it give the last hovered mark its own
    // colour back.
    ruler = 4;
    index_ruler_hit_test(wi, px, py, at, ruler, changed);
    mark_part(actions, {-1, -1, -1});
    st.hover.hovered = {0, 0, 0};
    return;
  }
  if (mode != 0) return;
  index_ruler_hit_test(wi, px, py, at, ruler, changed);
  if (ruler == 0) {
    hit = 1;
    return;
  }
  // The drag is measured from the pressed position, so this must be set before the first
  // follow_pointer call.
  st.hover.drag = at;
  st.hover.hovered = at;
  // Taken before any toggle, so that a press cut short can be undone completely.
  const ruler_snapshot at_press = take_ruler_snapshot(current_ruler_selection(wi));
  bool click = true;
  for (;;) {
    flush_drawing(wi.registry, -1);
    int16_t value = 0;
    int32_t x = 0, y = 0;
    const int32_t type = platform::window::read_event(value, x, y);
    if (type == ev::quit_seen) {
      // The events ended with the button still down: the press is undone.
      restore_ruler_snapshot(current_ruler_selection(wi), at_press);
      st.hover.drag = {0, 0, 0};
      // Mode 2 repaints every flag in its restored colour; mode 1 would clear the selection just
      // put back.
      draw_index_rulers(wi, 2);
      return;
    }
    if (type == ev::pointer_x || type == ev::pointer_y) {
      // Only the newest motion of a burst counts.
      const int32_t next = platform::window::test_event();
      // Skips this motion because a newer one is already waiting. A release that follows does not
      // match, so the last motion before it is still handled.
      if (next == ev::pointer_x || next == ev::pointer_y) continue;
      follow_pointer(wi, actions, ruler, x, y, click);
      continue;
    }
    if (type == ev::left_button && value == 0) {
      // The release point is followed first: if it lies on another position, the last intervals
      // are toggled and the press no longer counts as a click.
      follow_pointer(wi, actions, ruler, x, y, click);
      if (click) {
        const int d = ruler - 1;
        // The position comes from the press itself; follow_pointer works on its own triple and
        // leaves this one unchanged.
        const int32_t p = at[static_cast<std::size_t>(d)];
        const ruler_selection selection = current_ruler_selection(wi);
        selection.set_position(d, p, selection.position(d, p) == 1 ? 0 : 1);
        if (has_window(wi)) {
          // Replaces the hover colour, so the toggle shows at once. The position is still recorded
          // as hovered, so further hovering over it does not repaint it.
          draw_position(geometry_of(wi), d, p, own_colour(selection.position(d, p)));
          flush_drawing(wi.registry, 0);
        }
        // The part is redrawn with the changed selection first, and the hover mark is then added
        // on top.
        mark_part(actions, {0, 0, 0});
        if (wi.index_hover_off == 0) {
          mark_part(actions, at);
          st.hover.shown = at;
        }
      }
      return;
    }
    if (type == ev::expose) {
      // The event value names the exposed window and is copied because the call takes its own
      // int32_t variable.
      int32_t id = value;
      flush_pending_events(wi.registry, id);
      continue;
    }
    // Events the press does not use are handed on with their value and pointer position instead of
    // being dropped.
    restore_output_state(type, value, x, y);
  }
}

}  // namespace hf::ui
