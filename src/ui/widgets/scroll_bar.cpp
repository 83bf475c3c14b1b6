// Scroll bar: value model, drawing, and the press, key and auto-repeat
// handling of handle_scroll_bar_event.
#include "ui/widgets/scroll_bar.h"

#include <algorithm>
#include <bit>
#include <climits>
#include <cmath>

#include "platform/draw/drawing.h"
#include "platform/graphics_services.h"
#include "platform/window/event_ring.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_host.h"
#include "ui/window_system/drag_tracking.h"

namespace hf::ui {
namespace scroll_bar_detail {

namespace ev = platform::window::event;

constexpr int32_t track_colour = 3;
constexpr int32_t face_colour = 4;
constexpr int32_t black = 1;
constexpr int32_t white = 0;
constexpr int32_t arrow_pause = 100'000;  // microseconds between held arrow steps
constexpr int32_t page_pause = 200'000;   // between held page steps
constexpr int32_t release_poll_pause = 10'000;

// Repeat steps.
constexpr int32_t step_lower_arrow = -2, step_page_down = -1, step_drag = 0, step_page_up = 1,
                  step_upper_arrow = 2;

scroll_bar_record bar(widget_toolkit& tk, int32_t w) { return scroll_bar_record{{&tk, w}}; }
// For reading only: the cast drops const, and the four query functions that use this overload
// write nothing.
scroll_bar_record bar(const widget_toolkit& tk, int32_t w) {
  return scroll_bar_record{{const_cast<widget_toolkit*>(&tk), w}};
}

// The word holds the float's bit pattern. A numeric conversion would lose the fraction: with S =
// 500 and L = 166 one unit is only 0.332 pixel.
float offset_of(const scroll_bar_record& r) { return std::bit_cast<float>(r.thumb_offset_word()); }
void store_offset(const scroll_bar_record& r, float o) { r.thumb_offset_word() = std::bit_cast<int32_t>(o); }
// Halves away from zero.
int32_t nearest(float v) { return static_cast<int32_t>(std::lround(v)); }

// With W = 15 and H = 200 this is 200 - 28 - 6 = 166. A bar too short for its width gives zero or
// less, which max_offset and both conversions guard against.
int32_t track_length(const scroll_bar_record& r) { return r.height() - 2 * (r.width() - 1) - 6; }
// While S < L, thumb length plus largest offset stays L + 6: L = 166 and S = 100 give a thumb of
// 72 and offsets 0..100. From S = L on the thumb stays at 6 and offsets run over 0..L.
int32_t thumb_length(const scroll_bar_record& r) {
  const int32_t l = track_length(r), s = r.range();
  return s < l ? l - s + 6 : 6;
}
float max_offset(const scroll_bar_record& r) {
  return static_cast<float>(std::max(0, std::min(r.range(), track_length(r))));
}
// Needed when reading, since set_scroll_bar stores an offset uncut and a later change of range or
// height can leave it too large.
float limit_offset(const scroll_bar_record& r, float o) {
  if (!(o >= 0.0f)) return 0.0f;  // also a NaN read from the word
  return std::min(o, max_offset(r));
}
// The value is not stored but derived from the offset at each call: S = 500, L = 166 and offset 83
// give 83 · 3.012 = 250. Without a usable track the offset is limited to 0, and so is the value.
int32_t value_of(const scroll_bar_record& r) {
  const int32_t s = r.range(), l = track_length(r);
  if (s <= 0) return 0;
  const float o = limit_offset(r, offset_of(r));
  const float k = (s <= l || l <= 0) ? 1.0f : static_cast<float>(s) / static_cast<float>(l);
  return std::clamp(nearest(o * k), 0, s);
}
// The inverse of value_of: 250 of S = 500 with L = 166 gives 250 · 0.332 = 83.
float offset_for_value(const scroll_bar_record& r, int32_t v) {
  const int32_t s = r.range(), l = track_length(r);
  if (s <= 0) return 0.0f;
  v = std::clamp(v, 0, s);
  const float k = (s < l || l <= 0) ? 1.0f : static_cast<float>(l) / static_cast<float>(s);
  return limit_offset(r, static_cast<float>(v) * k);
}

void pause(widget_host& wi, int32_t microseconds) {
  if (wi.services.sleep_microseconds)
    wi.services.sleep_microseconds(microseconds);
  else
    platform::sleep_microseconds(microseconds);
}

// Consumes events until the release of the button of event type `type` (or
// until the button is no longer held and nothing is queued).
void wait_for_release(widget_host& wi, int32_t type) {
  drag_state ds;
  for (;;) {
    int32_t value = 0, x = 0, y = 0;
    if (poll_for_event_type(ds, wi.registry, type, value, x, y)) {
      if (value == 0) return;
      continue;
    }
    const int32_t head = platform::window::test_event();
    if (head == ev::quit_seen || head == ev::cancelled_head) return;
    // Both tests are needed: while events are queued the release may still be among them.
    if (head == 0 && button_is_down(type) == 0) return;
    pause(wi, release_poll_pause);
  }
}

// true when a release of the button of `type` was found in the queue.
bool release_queued(widget_host& wi, int32_t type) {
  drag_state ds;
  int32_t value = 0, x = 0, y = 0;
  while (poll_for_event_type(ds, wi.registry, type, value, x, y))
    if (value == 0) return true;
  return false;
}

// A step of the value by delta, cut to 0..S; the change made.
int32_t step_value(widget_host& wi, int32_t w, int32_t delta) {
  const scroll_bar_record r = bar(wi.widgets, w);
  const int32_t before = value_of(r);
  const int32_t after = std::clamp(before + delta, 0, std::max(0, r.range()));
  if (after == before) return 0;
  set_scroll_value(wi, w, after);
  // Read back rather than taken as delta, because the value passes through the limited offset: at
  // 98 of 100 a delta of 5 returns 2.
  return value_of(r) - before;
}

// The thumb offset that a drag with pointer y at y asks for.
float drag_target(const scroll_bar_record& r, const scroll_repeat_state& rs, int32_t y, int32_t yt) {
  // y grows upward and the offset downward, so both forms subtract y. Button 2 centres the thumb
  // on the pointer: W = 15, yt = 197, a thumb of 72 and y = 100 give 185 - 35.5 - 100 = 49.5, a
  // thumb on rows 64..135. Button 1 keeps the grip it had at the press.
  const int32_t a = r.width() - 4;
  if (rs.kind == 2)
    return static_cast<float>(yt - a - 1) - static_cast<float>(thumb_length(r) - 1) * 0.5f - static_cast<float>(y);
  return rs.drag_offset - static_cast<float>(y - rs.drag_start_y);
}

// Follows the pointer while the thumb is dragged: returns the change as
// soon as the value differs from the value at the call; at the release the
// repeat ends.
int32_t follow_drag(widget_host& wi, int32_t w, int32_t yt) {
  scroll_repeat_state& rs = wi.scroll_repeat;
  const scroll_bar_record r = bar(wi.widgets, w);
  // Returning at each change lets the caller show the new value during the drag. The drag's origin
  // stays in rs, so the next repeat call resumes it, and the changes returned add up to the whole
  // movement.
  const int32_t before = value_of(r);
  drag_state ds;
  drag_request rq;
  rq.end_type = rs.kind == 2 ? ev::middle_button : ev::left_button;
  rq.start_x = 0;
  // Motion is measured from the press, also in resumed calls, and drag_target gives an absolute
  // offset, so rounding does not build up.
  rq.start_y = rs.drag_start_y;
  rq.dead_zone = 0;
  rq.follow_x = false;
  rq.follow_y = true;
  rq.x_min = rq.y_min = INT_MIN;
  rq.x_max = rq.y_max = INT_MAX;
  for (;;) {
    int32_t dx = 0, dy = 0;
    if (track_drag_motion(ds, wi.registry, rq, dx, dy) == -1) {
      rs.kind = 0;
      rs.step = 0;
      return value_of(r) - before;
    }
    set_scroll_offset(wi, w, drag_target(r, rs, rs.drag_start_y + dy, yt));
    flush_drawing(wi.registry, -1);
    if (value_of(r) != before) return value_of(r) - before;
  }
}

bool is_scroll_key(int32_t type) {
  return type == ev::up || type == ev::down || type == ev::page_up || type == ev::page_down;
}

void end_repeat(scroll_repeat_state& rs) {
  rs.kind = 0;
  rs.step = 0;
}

// The next step of a held press or key.
int32_t continue_repeat(widget_host& wi, int32_t w, int32_t yt) {
  scroll_repeat_state& rs = wi.scroll_repeat;
  const scroll_bar_record r = bar(wi.widgets, w);
  // Another kind is a key code, so key codes must differ from 0, 1 and 2. The key's step was made
  // at the press; this call only shows the arrow released and ends the repeat.
  if (rs.kind != 1 && rs.kind != 2) {
    const bool upper = rs.kind == ev::up || rs.kind == ev::page_up;
    draw_scroll_arrow(wi, w, upper ? 1 : -1, false);
    end_repeat(rs);
    return 0;
  }
  if (rs.step == step_drag) return follow_drag(wi, w, yt);
  const bool arrow = rs.step == step_lower_arrow || rs.step == step_upper_arrow;
  // Button 2 on an arrow moves by the large step, at the page pace.
  const bool large = !arrow || rs.kind == 2;
  const int32_t button = rs.kind == 2 ? ev::middle_button : ev::left_button;
  pause(wi, (arrow && rs.kind == 1) ? arrow_pause : page_pause);
  const int32_t direction = rs.step > 0 ? -1 : 1;  // upward steps lower the value
  // The arrow comes first because its direction is read from rs.step, which end_repeat clears.
  auto finish = [&] {
    if (arrow) draw_scroll_arrow(wi, w, rs.step > 0 ? 1 : -1, false);
    end_repeat(rs);
  };
  // Tested between the pause and the step, so letting go during the pause adds no further step.
  if (release_queued(wi, button)) {
    finish();
    return 0;
  }
  const int32_t change = step_value(wi, w, direction * (large ? r.large_step() : r.small_step()));
  // No change means an end of the range or a step size of 0. The arrow stays pressed until the
  // release, which is consumed here.
  if (change == 0) {
    wait_for_release(wi, button);
    finish();
  }
  return change;
}

// A press of button 1 or 2 inside the inner box.
int32_t start_press(widget_host& wi, int32_t w, int32_t button, int32_t py, int32_t yb, int32_t yt) {
  scroll_repeat_state& rs = wi.scroll_repeat;
  const scroll_bar_record r = bar(wi.widgets, w);
  const int32_t a = r.width() - 4;
  const int32_t kind = button == ev::left_button ? 1 : 2;
  auto begin = [&](int32_t step) {
    rs.kind = kind;
    rs.step = step;
  };
  auto arrow_step = [&](int32_t direction, int32_t delta, int32_t step) {
    // At an end of the range the press is waited out: no pressed arrow, and kind stays 0.
    // Otherwise the first step is made here and the later ones by continue_repeat.
    const int32_t value = value_of(r);
    const int32_t target = std::clamp(value + delta, 0, std::max(0, r.range()));
    if (target == value) {
      wait_for_release(wi, button);
      return 0;
    }
    draw_scroll_arrow(wi, w, direction, true);
    const int32_t change = step_value(wi, w, delta);
    begin(step);
    return change;
  };
  // Each arrow covers W - 4 rows of the inner box: with W = 15, yb..yb + 10 and yt - 10..yt.
  if (py < yb + a) return arrow_step(-1, kind == 1 ? r.small_step() : r.large_step(), step_lower_arrow);
  if (py > yt - a) return arrow_step(1, -(kind == 1 ? r.small_step() : r.large_step()), step_upper_arrow);
  if (kind == 2) {
    const int32_t before = value_of(r);
    // Set before drag_target, which picks its formula by kind. The thumb jumps to the pointer at
    // once; if that changes the value, it is reported first and the next repeat call follows the
    // drag.
    rs.kind = 2;
    rs.drag_start_y = py;
    set_scroll_offset(wi, w, drag_target(r, rs, py, yt));
    const int32_t change = value_of(r) - before;
    rs.step = step_drag;
    if (change != 0) return change;
    return follow_drag(wi, w, yt);
  }
  // The thumb's rows in pointer coordinates, matching draw_scroll_thumb: yt - a - 1 is the bar's y
  // + H - W plus the vertical offset. A press beside these rows pages, one on them drags.
  const int32_t top = yt - a - 1 - nearest(offset_of(r));
  const int32_t bottom = top - thumb_length(r) + 1;
  if (py < bottom || py > top) {
    const int32_t delta = py < bottom ? r.large_step() : -r.large_step();
    const int32_t change = step_value(wi, w, delta);
    if (change == 0) {
      wait_for_release(wi, button);
      return 0;
    }
    begin(py < bottom ? step_page_down : step_page_up);
    return change;
  }
  rs.kind = 1;
  rs.step = step_drag;
  // Kept as a real number, so that grabbing the thumb between two pixels does not itself shift the
  // value.
  rs.drag_offset = limit_offset(r, offset_of(r));
  rs.drag_start_y = py;
  return follow_drag(wi, w, yt);
}

}  // namespace scroll_bar_detail

namespace sbd = scroll_bar_detail;

int32_t scroll_track_length(const widget_toolkit& tk, int32_t w) { return sbd::track_length(sbd::bar(tk, w)); }
int32_t scroll_thumb_length(const widget_toolkit& tk, int32_t w) { return sbd::thumb_length(sbd::bar(tk, w)); }
int32_t get_scroll_value(const widget_toolkit& tk, int32_t w) { return sbd::value_of(sbd::bar(tk, w)); }
float get_scroll_offset(const widget_toolkit& tk, int32_t w) { return sbd::offset_of(sbd::bar(tk, w)); }

void draw_scroll_bar(widget_host& wi, int32_t w) {
  const scroll_bar_record r = sbd::bar(wi.widgets, w);
  if (r.type() != widget_type::scroll_bar || !test_flags_visible(r.flags())) return;
  const int32_t x0 = r.x(), y0 = r.y(), x1 = r.x() + r.width() - 1, y1 = r.y() + r.height() - 1;
  platform::draw::set_line_width(1);
  set_brush_colour(sbd::track_colour);
  fill_widget_box(x0, y0, x1, y1);
  for (int32_t i = 0; i < 2; ++i) {
    set_brush_colour(sbd::black);
    draw_widget_line(x0 + i, y0 + i, x0 + i, y1 - i);
    draw_widget_line(x0 + i, y1 - i, x1 - i, y1 - i);
    set_brush_colour(sbd::white);
    draw_widget_line(x0 + i, y0 + i, x1 - i, y0 + i);
    draw_widget_line(x1 - i, y0 + i, x1 - i, y1 - i);
  }
  draw_scroll_arrow(wi, w, 1, false);
  draw_scroll_arrow(wi, w, -1, false);
  draw_scroll_thumb(wi, w, sbd::nearest(sbd::limit_offset(r, sbd::offset_of(r))), false);
  flush_drawing(wi.registry, 0);
}

void draw_scroll_arrow(widget_host& wi, int32_t w, int32_t direction, bool pressed) {
  const scroll_bar_record r = sbd::bar(wi.widgets, w);
  if (r.type() != widget_type::scroll_bar || !test_flags_visible(r.flags())) return;
  // With x = y = 0, W = 15 and H = 200, the upper arrow has its apex at 197 and base at 186, the
  // lower one at 2 and 13. The thumb moves within 14..185, just between the bases.
  const int32_t left = r.x() + 2, right = r.x() + r.width() - 3, middle = r.x() + (r.width() - 1) / 2;
  const int32_t size = r.width() - 4;
  const bool upper = direction > 0;
  const int32_t apex = upper ? r.y() + r.height() - 3 : r.y() + 2;
  const int32_t base = upper ? apex - size : apex + size;
  const int32_t inward = upper ? 1 : -1;  // from the base toward the apex
  platform::draw::set_line_width(1);
  set_brush_colour(sbd::face_colour);
  fill_widget_triangle(left, base, right, base, middle, apex);
  // Released upper arrow: base and right edge black, left edge white;
  // released lower arrow: base and left edge white, right edge black.
  int32_t base_colour = upper ? sbd::black : sbd::white;
  int32_t left_colour = sbd::white;
  int32_t right_colour = sbd::black;
  if (pressed) {
    auto swap = [](int32_t c) { return c == sbd::black ? sbd::white : sbd::black; };
    base_colour = swap(base_colour);
    left_colour = swap(left_colour);
    right_colour = swap(right_colour);
  }
  for (int32_t i = 0; i < 2; ++i) {
    set_brush_colour(base_colour);
    draw_widget_line(left + i, base + inward * i, right - i, base + inward * i);
    set_brush_colour(left_colour);
    draw_widget_line(left + i, base + inward * i, middle, apex - inward * i);
    set_brush_colour(right_colour);
    draw_widget_line(right - i, base + inward * i, middle, apex - inward * i);
  }
  flush_drawing(wi.registry, 0);
}

void draw_scroll_thumb(widget_host& wi, int32_t w, int32_t offset, bool erase) {
  const scroll_bar_record r = sbd::bar(wi.widgets, w);
  if (r.type() != widget_type::scroll_bar || !test_flags_visible(r.flags())) return;
  const int32_t x0 = r.x() + 2, x1 = r.x() + r.width() - 3;
  const int32_t top = r.y() + r.height() - r.width() - offset;
  const int32_t bottom = top - sbd::thumb_length(r) + 1;
  platform::draw::set_line_width(1);
  // Erasing repaints the same shape in the track colour, so offset must be the one last drawn,
  // with the range and the size unchanged since.
  set_brush_colour(erase ? sbd::track_colour : sbd::face_colour);
  fill_widget_box(x0, bottom, x1, top);
  for (int32_t i = 0; i < 2; ++i) {
    set_brush_colour(erase ? sbd::track_colour : sbd::white);
    draw_widget_line(x0 + i, bottom + i, x0 + i, top - i);
    draw_widget_line(x0 + i, top - i, x1 - i, top - i);
    set_brush_colour(erase ? sbd::track_colour : sbd::black);
    draw_widget_line(x0 + i, bottom + i, x1 - i, bottom + i);
    draw_widget_line(x1 - i, bottom + i, x1 - i, top - i);
  }
  flush_drawing(wi.registry, 0);
}

void set_scroll_offset(widget_host& wi, int32_t w, float offset) {
  const scroll_bar_record r = sbd::bar(wi.widgets, w);
  if (r.type() != widget_type::scroll_bar || r.range() <= 0) return;
  const int32_t old_pixel = sbd::nearest(sbd::limit_offset(r, sbd::offset_of(r)));
  const float o = sbd::limit_offset(r, offset);
  // Stored even when no pixel changes, so that small steps add up: at 0.332 pixel a unit, value 1
  // leaves the thumb at 0 and value 2 moves it to 1.
  sbd::store_offset(r, o);
  const int32_t new_pixel = sbd::nearest(o);
  if (new_pixel == old_pixel) return;
  draw_scroll_thumb(wi, w, old_pixel, true);
  draw_scroll_thumb(wi, w, new_pixel, false);
}

void set_scroll_value(widget_host& wi, int32_t w, int32_t value) {
  const scroll_bar_record r = sbd::bar(wi.widgets, w);
  if (r.type() != widget_type::scroll_bar || r.range() <= 0) return;
  set_scroll_offset(wi, w, sbd::offset_for_value(r, value));
}

void set_scroll_bar(widget_toolkit& tk, int32_t w, int32_t width, int32_t height, int32_t range, float offset,
                    int32_t value, int32_t small_step, int32_t large_step) {
  // Pass -1 to keep an item. Sizes and range go in before the value because offset_for_value reads
  // them; a value overrides an offset given with it. A new range alone keeps the offset and so
  // shifts the value: at offset 83 with L = 166, S going from 500 to 1000 turns 250 into 500.
  const scroll_bar_record r = sbd::bar(tk, w);
  if (r.type() != widget_type::scroll_bar) return;
  if (width >= 0) r.width() = width;
  if (height >= 0) r.height() = height;
  if (range >= 0) r.range() = range;
  if (offset >= 0.0f) sbd::store_offset(r, offset);
  if (value >= 0) sbd::store_offset(r, r.range() > 0 ? sbd::offset_for_value(r, value) : 0.0f);
  if (small_step >= 0) r.small_step() = small_step;
  if (large_step >= 0) r.large_step() = large_step;
}

void handle_scroll_bar_event(widget_host& wi, int32_t w, int32_t type, int32_t value, int32_t x, int32_t y,
                             int32_t x_offset, int32_t y_offset, int32_t& change) {
  scroll_repeat_state& rs = wi.scroll_repeat;
  const scroll_bar_record r = sbd::bar(wi.widgets, w);
  change = 0;
  if (r.type() != widget_type::scroll_bar) return;
  r.last_change() = 0;
  // Kept from the event that found the state idle, because repeat_scroll_bar passes zeros while
  // the drag still needs the original offsets.
  if (rs.kind == 0) {
    rs.event_type = type;
    rs.x_offset = x_offset;
    rs.y_offset = y_offset;
  }
  const int32_t xl = rs.x_offset + r.x() + 2, xr = rs.x_offset + r.x() + r.width() - 3;
  const int32_t yb = rs.y_offset + r.y() + 2, yt = rs.y_offset + r.y() + r.height() - 3;
  const auto v = static_cast<int16_t>(value);
  // A running repeat takes over whatever the event type is. rs does not record the widget, so the
  // caller must pass the same w until kind is 0 again.
  if (rs.kind != 0) {
    change = sbd::continue_repeat(wi, w, yt);
  } else if ((type == sbd::ev::left_button || type == sbd::ev::middle_button) && v == 1) {
    if (x < xl || x > xr || y < yb || y > yt)
      sbd::wait_for_release(wi, type);
    else
      change = sbd::start_press(wi, w, type, y, yb, yt);
  } else if (sbd::is_scroll_key(type) && v == 1) {
    const int32_t step = (type == sbd::ev::up || type == sbd::ev::down) ? r.small_step() : r.large_step();
    const bool upward = type == sbd::ev::up || type == sbd::ev::page_up;
    const int32_t before = get_scroll_value(wi.widgets, w);
    const int32_t target = std::clamp(before + (upward ? -step : step), 0, std::max(0, r.range()));
    // At an end of the range nothing is drawn and no repeat starts. Otherwise kind takes the key
    // code, and the next call shows the arrow released.
    if (target != before) {
      draw_scroll_arrow(wi, w, upward ? 1 : -1, true);
      change = sbd::step_value(wi, w, target - before);
      rs.kind = type;
      rs.step = 0;
    }
  }
  flush_drawing(wi.registry, -1);
  r.last_change() = change;
}

void repeat_scroll_bar(widget_host& wi, int32_t w) {
  int32_t change = 0;
  // With value 0 neither the press nor the key branch can match, so on an idle bar the change is
  // 0.
  handle_scroll_bar_event(wi, w, 0, 0, 0, 0, 0, 0, change);
}

}  // namespace hf::ui
