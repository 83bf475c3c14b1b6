// The drag loop of a graphics window: motion pans a preview from the view as
// it was at the start, the release restores that view and queues the pan as
// a command line.
#include "graphics/view/view_drag.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace hf::graphics {
namespace view_drag_detail {

// Runs one mouse drag as a blocking event loop and turns the pointer travel into a single pan
// command. drag_view_to_command reads events until the button is released, and update_preview
// saves the view once, then restores it and pans by the whole travel for each accepted motion, so
// steps never add up. The command is built from that same travel, and the saved view is put back
// so that the command does not pan on top of the preview.
struct drag_run {
  window_views& views;
  const view_drag_services& services;
  int32_t view;
  int32_t start_x, start_y;
  drag_area area;
  // Last accepted pointer position: the pixel threshold is measured from it, and the travel runs
  // from the start point to it.
  int32_t last_x, last_y;
  bool saved = false;
};

// Two pixels on one axis are needed: from 100, 101 is ignored and 102 accepted. Slow motion still
// counts, since an ignored position does not become the last one.
bool moved_beyond_pixel(const drag_run& d, int32_t x, int32_t y) {
  return std::abs(x - d.last_x) > 1 || std::abs(y - d.last_y) > 1;
}

// 50 pixels in an area 500 wide with extent 1 give 0.1; travel to the left is negative.
float drag_dx(const drag_run& d) { return static_cast<float>(d.last_x - d.start_x) * d.area.x_extent / d.area.width; }
float drag_dy(const drag_run& d) { return static_cast<float>(d.last_y - d.start_y) * d.area.y_extent / d.area.height; }

void update_preview(drag_run& d, int32_t x, int32_t y) {
  // Later saves would store a view that is already panned.
  if (!d.saved) {
    save_window_view(d.views, d.view);
    d.saved = true;
  }
  d.last_x = x;
  d.last_y = y;
  restore_window_view(d.views, d.view);
  pan_window_view(d.views, drag_dx(d), drag_dy(d), d.view);
  if (d.services.draw_computational_window) d.services.draw_computational_window(d.view, d.area);
}

}  // namespace view_drag_detail

std::string general_number_field(float value) {
  char text[64];
  const double v = value;
  const double m = std::fabs(v);
  // The style is chosen by the value as rounded to six digits.
  if (m >= 0.1 - 0.5e-7 && m < 1.0e6 - 0.5) {
    // Each limit lies half a unit of the sixth digit below the power of ten: 9.999999 counts as
    // two digits before the point and prints as 10.0000, still six digits.
    int before = 0;  // digits before the point
    while (before < 6 && m >= std::pow(10.0, before) - 0.5 * std::pow(10.0, before - 6)) ++before;
    std::snprintf(text, sizeof text, "%#9.*f    ", 6 - before, v);
    return text;
  }
  int exponent = 0;
  long digits = 0;
  if (m > 0.0) {
    // Brings the mantissa into 0.1 .. 1: 0.05 gives exponent -1 and mantissa 0.5, printed
    // 0.500000E-01. The branches below correct a log10 rounded across a power of ten.
    exponent = static_cast<int>(std::floor(std::log10(m))) + 1;
    double mantissa = m / std::pow(10.0, exponent);
    if (mantissa < 0.1) {
      mantissa *= 10.0;
      --exponent;
    } else if (mantissa >= 1.0) {
      mantissa /= 10.0;
      ++exponent;
    }
    digits = std::lround(mantissa * 1.0e6);
    // Rounding can carry into a seventh digit: 9999999 becomes 0.100000E+08.
    if (digits >= 1000000) {
      digits = 100000;
      ++exponent;
    }
  }
  std::snprintf(text, sizeof text, "%s0.%06ldE%c%02d", v < 0 ? "-" : "", digits, exponent < 0 ? '-' : '+',
                std::abs(exponent) % 100);
  char field[64];
  std::snprintf(field, sizeof field, "%13s", text);
  return field;
}

std::string pan_command_line(int32_t view, float dx, float dy) {
  std::string line = "   r " + general_number_field(dx) + " u " + general_number_field(dy) + " rx 0 ;";
  // The parts add up to 5 + 13 + 3 + 13 + 7 = 41, the length also given to append_history_text;
  // the three leading blanks are room for the prefix.
  line.resize(pan_command_length, ' ');
  line[0] = '\x01';
  line[1] = view == 2 ? '1' : '0';
  line[2] = view == 2 ? '0' : '1';
  return line;
}

bool drag_view_to_command(window_views& views, const view_drag_services& s, int32_t view, int32_t start_x,
                          int32_t start_y, int32_t button) {
  using namespace view_drag_detail;
  if (view != 1 && view != 2) return false;
  if (!s.make_window_current || !s.make_window_current(view)) return false;
  drag_run d{views, s, view, start_x, start_y, {}, start_x, start_y};
  // Without a drawing area there is no scale to turn pixels into a pan.
  if (!s.drawing_area || !s.drawing_area(view, d.area) || !(d.area.width > 0.0f) || !(d.area.height > 0.0f)) return false;
  if (!s.read_event) return false;
  if (s.set_line_width) s.set_line_width(1);
  int32_t end_x = d.last_x, end_y = d.last_y;
  for (;;) {
    const std::optional<drag_event> e = s.read_event();
    if (!e) break;
    if (e->type == button && e->value == 0) {
      end_x = e->x;
      end_y = e->y;
      break;
    }
    if (e->type == event_pointer_x || e->type == event_pointer_y) {
      // A skipped motion loses nothing, as the travel is taken from the start point and the
      // release position is checked after the loop.
      if (s.test_event && s.test_event()) continue;
      if (moved_beyond_pixel(d, e->x, e->y)) update_preview(d, e->x, e->y);
    } else if (e->type == event_expose) {
      if (s.flush_pending_events) s.flush_pending_events(e->value);
    } else if (s.restore_output_state) {
      s.restore_output_state(*e, start_x, start_y);
    }
  }
  if (moved_beyond_pixel(d, end_x, end_y)) update_preview(d, end_x, end_y);
  if (!d.saved) return false;
  const std::string line = pan_command_line(view, drag_dx(d), drag_dy(d));
  if (s.append_history_text) s.append_history_text(line, pan_command_length, 1, 1, 1);
  if (s.build_graphics_mode_text) s.build_graphics_mode_text(view == 2 ? 1 : 0, view == 1 ? 1 : 0);
  if (view == 2) {
    if (s.draw_comp_window_frame) s.draw_comp_window_frame();
    if (s.redraw_physical_window) s.redraw_physical_window(2);
  }
  restore_window_view(views, view);
  return true;
}

}  // namespace hf::graphics
