// Demonstration step panel: collecting its text, laying out and drawing the
// panel window and its countdown, and its events.
#include "ui/command_window/demo_step_panel.h"

#include <algorithm>
#include <chrono>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/graphics_services.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_table.h"
#include "ui/widgets/panel_events.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_pool.h"
#include "ui/windows/window_preferences.h"

namespace hf::ui {

namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;
namespace draw = platform::draw;

// Keeps one demonstration panel going from its first setting to its closing, with everything held
// in the demo record of the window interface. The setters collect lines, button text and delay,
// and the first of them after a close starts from an empty panel. The layout must run after the
// setters and before opening or drawing, because the window size and the button places come from
// it. Drawing and pressing both rebuild the same widgets from that record, and a press leaves its
// result in the choice for whoever waits on the panel.
constexpr int idle_wait_microseconds = 5'000;
constexpr std::string_view demo_prompt = "demo>";

// State -1 marks a panel that nothing has been set up for since it was closed. The first setter to
// find it empties the lines and button text and moves the state to 0, so later setters add to the
// same panel. The delay setter passes false because it writes the delay itself straight
// afterwards.
void set_up_for_run(demo_panel& p, bool clear_delay) {
  if (p.state != -1) return;
  p.line_count = 0;
  p.button_text_length = 0;
  if (clear_delay) p.delay = 0;
  p.state = 0;
}


void colour(float r, float g, float b) { draw::set_color({r, g, b}); }

// The buttons that can be pressed: the second always, the others while the
// command input pauses.
bool button_enabled(const demo_panel& p, int32_t k) { return k == 2 || p.pause_flag != 0; }





// The panel's widgets, built afresh in the scratch area of the widget pool
// whenever the panel is drawn or pressed: the panel at (1, 1) of the window,
// one button per label centred in its place of the layout (disabled unless
// it can be pressed), one label per commentary line. The pool's top, text
// fill and current panel are put back afterwards; the records stay readable
// until the next scratch panel is built.
struct demo_widgets {
  int32_t panel = 0;
  std::array<int32_t, demo_max_buttons> buttons{};
};

// Reads the button places and panel size of the last layout_demo_panel. A button that is not
// created keeps the number 0, which the press handler never accepts as a match.
demo_widgets build_demo_widgets(window_interface& wi) {
  widget_toolkit& tk = wi.widgets;
  const demo_panel& p = wi.demo;
  demo_widgets out;
  const widget_scratch_marks marks = begin_scratch_area(tk);
  out.panel = create_window_panel(tk, p.width, p.height, static_cast<int32_t>(widget_colour::light_grey),
                                  static_cast<int32_t>(widget_colour::light_grey));
  if (out.panel != 0) {
    for (int32_t k = 0; k < p.button_count; ++k) {
      const demo_button& b = p.buttons[static_cast<std::size_t>(k)];
      const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::button));
      if (w == 0) break;
      set_button_text(tk, w, std::string_view(p.button_text.data() + b.start, static_cast<std::size_t>(b.length)),
                      b.length, 0);
      // Spare pixels of the place are halved to centre the button: a place 48 wide with a button
      // 40 wide leaves 8, so the button moves 4 to the right. A button wider than its place counts
      // as no room and starts at the left edge.
      const int32_t room = b.x2 - b.x1 + 1 - button_width(tk, b.length);
      set_widget_position(tk, w, 1 + b.x1 + std::max(room, 0) / 2, 1 + b.y1);
      if (!button_enabled(p, k + 1)) tk.word(w + 2) = set_flags_disabled(tk.word(w + 2), true);
      out.buttons[static_cast<std::size_t>(k)] = w;
    }
    for (int32_t k = 0; k < p.line_count; ++k) {
      const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::label));
      if (w == 0) break;
      const int32_t n = p.line_lengths[static_cast<std::size_t>(k)];
      set_widget_text(tk, w, std::string_view(p.lines[static_cast<std::size_t>(k)].data(), static_cast<std::size_t>(n)),
                      n, static_cast<int32_t>(widget_colour::black));
      // The first line at the top, the last lowest.
      const int32_t y = 8 + p.button_height + 8 + (p.line_count - 1 - k) * p.line_height;
      set_widget_position(tk, w, 1 + 8, 1 + y);
    }
  }
  end_scratch_area(tk, marks);
  return out;
}

}  // namespace

// The steady clock counts from an unspecified start, so only the difference of two readings means
// anything. Fractions of a second are cut off.
int64_t demo_clock_seconds(window_interface& wi) {
  if (wi.services.seconds_clock) return wi.services.seconds_clock();
  using namespace std::chrono;
  return duration_cast<seconds>(steady_clock::now().time_since_epoch()).count();
}

void draw_demo_countdown_cell(window_interface& wi, int32_t i, bool elapsed) {
  const demo_panel& p = wi.demo;
  const int32_t c = wi.screen.char_width;
  // Cells count from 1 and are one character wide with a gap of one character. With a character
  // width of 8, cell 1 starts at 16 and cell 2 at 32.
  const int32_t x = c + 8 + (i - 1) * 2 * c;
  if (elapsed)
    colour(0, 0.6f, 0);
  else
    colour(0.5f, 0.5f, 0.5f);
  draw::fill_rectangle_int(x, 8, x + c, 8 + p.button_height);
}

bool is_demo_counting_down(const demo_panel& p) { return p.pause_flag != 0 && p.delay != 0; }

bool make_demo_panel_current(window_interface& wi) {
  if (wi.demo.window == 0) return false;
  make_window_current(wi.registry, wi.demo.window);
  return true;
}

void open_demo_panel_window(window_interface& wi) {
  demo_panel& p = wi.demo;
  // The panel sits at (1, 1) of its window, so the window is one pixel larger on each side.
  const int32_t w = p.width + 2, h = p.height + 2;
  const int32_t b = wi.screen.frame_side, t = wi.screen.title_height;
  if (p.window == 0) {
    window_prefs prefs;
    reset_window_prefs(prefs);
    set_window_pref_size(prefs, w, h);
    set_window_pref_title(prefs, " ", 1);
    // The first position is the lower left of the screen. With a height of 1080, title 30, frame 8
    // and window 90 the origin is 952; a window too tall for the screen gets 0.
    set_window_pref_position(prefs, b, std::max(0, wi.screen.screen_height - t - b - h));
    int32_t kind = 0;
    p.window = open_window_from_prefs(wi.registry, prefs, kind);
    p.kind = p.window != 0 ? kind : 0;
    if (p.window != 0 && kind == 0) {  // no dynamic kind left: the panel cannot be told apart
      pw::destroy_window(p.window);
      p.window = 0;
    }
    p.raise_count = 0;
    return;
  }
  make_window_current(wi.registry, p.window);
  ++p.raise_count;
  int x = 0, y = 0;
  pw::get_window_origin(x, y);
  if (x < 0) x = b;
  if (y < 0) y = b;
  // A window reaching past the right edge is moved back by its own width and one frame: at 1700
  // with width 300, screen 1920 and frame 8 it goes to 1612. The lower limit keeps the origin from
  // falling below the frame width.
  if (x + w > wi.screen.screen_width) x = std::max(b, wi.screen.screen_width - w - b);
  if (y + h + t > wi.screen.screen_height) y = std::max(b, wi.screen.screen_height - h - t - b);
  pw::move_resize_window(x, y, x + w - 1, y + h - 1);
  pw::reset_window_mapping();
  // Opening sets the count to 0, so only the first call that finds the window open raises it;
  // later calls leave the stacking alone.
  if (p.raise_count == 1) pw::raise_window();
}

// Since -1 is the request to read, it cannot be stored this way; close_demo_panel writes it
// directly.
void demo_panel_state_access(demo_panel& p, int32_t& value) {
  if (value == -1)
    value = p.state;
  else
    p.state = value;
}

void add_demo_text_line(demo_panel& p, std::string_view text, int32_t length) {
  set_up_for_run(p, true);
  // In state 1 a new line begins a new commentary: the old lines go, while buttons and delay stay.
  if (p.state == 1) {
    p.line_count = 0;
    p.state = 0;
  }
  if (p.line_count >= demo_max_lines) return;  // beyond the panel's table
  auto& line = p.lines[static_cast<std::size_t>(p.line_count)];
  // The given length counts even when the text is shorter: "ab" with length 5 is kept as 5
  // characters, the last three blank. A negative length gives an empty line.
  const auto n = static_cast<std::size_t>(std::clamp<int32_t>(length, 0, demo_text_chars));
  const std::size_t used = std::min(n, text.size());
  line.fill(' ');
  std::copy_n(text.begin(), used, line.begin());
  p.line_lengths[static_cast<std::size_t>(p.line_count)] = static_cast<int32_t>(n);
  ++p.line_count;
}

void set_demo_delay(demo_panel& p, int32_t seconds) {
  set_up_for_run(p, false);
  p.delay = std::max(seconds, 0);
}

void set_demo_buttons(demo_panel& p, std::string_view text, int32_t length) {
  set_up_for_run(p, true);
  const auto n = static_cast<std::size_t>(std::clamp<int32_t>(length, 0, demo_text_chars));
  const std::size_t used = std::min(n, text.size());
  p.button_text.fill(' ');
  std::copy_n(text.begin(), used, p.button_text.begin());
  // Unlike a commentary line, only the characters really copied count, so padding never becomes
  // part of the last label. The button places stay as they were until the next layout.
  p.button_text_length = static_cast<int32_t>(used);
}

void set_demo_pause_flag(demo_panel& p, int32_t value) { p.pause_flag = value; }

// Closing does not clear the choice, so the state test is what hides the choice of a closed panel.
int32_t get_demo_choice(const demo_panel& p) { return p.state == -1 ? 0 : p.choice; }

int32_t get_demo_panel_kind(const demo_panel& p) { return p.kind; }

void layout_demo_panel(window_interface& wi) {
  demo_panel& p = wi.demo;
  const int32_t cw = wi.screen.char_width, ch = wi.screen.char_height;
  // The labels between the "|"; at most ten are kept.
  p.button_count = 0;
  int32_t start = 0;
  // The loop runs one step past the text so that its end closes the last label. "Go|Stop" gives
  // start 0 length 2 and start 3 length 4; an empty text still gives one button with an empty
  // label.
  for (int32_t i = 0; i <= p.button_text_length && p.button_count < demo_max_buttons; ++i) {
    if (i < p.button_text_length && p.button_text[static_cast<std::size_t>(i)] != '|') continue;
    p.buttons[static_cast<std::size_t>(p.button_count++)] = demo_button{start, i - start};
    start = i + 1;
  }
  p.button_height = ch + 8;
  int32_t buttons_width = 0;
  for (int32_t k = 0; k < p.button_count; ++k)
    buttons_width += (p.buttons[static_cast<std::size_t>(k)].length + 2) * cw + 4;
  int32_t longest = 0;
  for (int32_t k = 0; k < p.line_count; ++k) longest = std::max(longest, p.line_lengths[static_cast<std::size_t>(k)]);
  p.line_height = p.line_count > 0 ? ch + 4 : 0;
  const int32_t line_width = p.line_count > 0 ? std::max(longest, 1) * cw : 0;
  p.width = std::max(buttons_width, line_width) + 16;
  p.height = p.line_height * p.line_count + 16 + p.button_height + 8;
  // Right-aligned on one row, 8 pixels above the bottom, 4 apart.
  int32_t right = p.width - 8;
  // Places are given from the last button leftwards. For "Go|Stop" at character width 8 the panel
  // is at least 104 wide; at exactly 104, "Stop" takes 49 to 96 and "Go" takes 13 to 44.
  for (int32_t k = p.button_count - 1; k >= 0; --k) {
    demo_button& b = p.buttons[static_cast<std::size_t>(k)];
    const int32_t w = (b.length + 2) * cw;
    b.x2 = right;
    b.x1 = right - w + 1;
    b.y1 = 8;
    b.y2 = 8 + p.button_height - 1;
    right = b.x1 - 1 - 4;
  }
}

void draw_demo_panel(window_interface& wi) {
  demo_panel& p = wi.demo;
  if (!make_demo_panel_current(wi)) return;
  pw::reset_window_mapping();
  colour(0.75f, 0.75f, 0.75f);
  draw::clear_window();
  // The countdown cells are painted after the widgets because they lie in the button row, over the
  // panel's background.
  draw_all_widgets(wi, build_demo_widgets(wi).panel);
  if (is_demo_counting_down(p))
    for (int32_t i = 1; i <= p.delay; ++i) draw_demo_countdown_cell(wi, i, i <= p.elapsed);
  flush_drawing(wi.registry, 1);
}

bool handle_demo_panel_event(window_interface& wi, int32_t type, int32_t value, int32_t x, int32_t y) {
  demo_panel& p = wi.demo;
  if (p.window == 0) return false;
  // Move and close events name their window in the value, but for a button event the value is the
  // press state, so the window under the pointer decides.
  const bool by_value = value == p.window;
  const bool by_pointer = wi.registry.pointer_window_id == p.window;
  switch (type) {
    case ev::window_moved:
      if (!by_value) return false;
      if (make_demo_panel_current(wi)) pw::get_window_origin(p.origin_x, p.origin_y);
      return true;
    case ev::close_requested:
      if (!by_value) return false;
      // 100 cannot be mistaken for a button, whose choices start at 1. The window itself stays
      // open here.
      p.choice = 100;
      return true;
    case ev::left_button: {
      if (!by_pointer) return false;
      // A release over the panel is taken but does nothing, so it is not passed on as unhandled.
      if (value != 1) return true;
      // The origin is refreshed first because run_panel receives it together with the pointer
      // position.
      if (make_demo_panel_current(wi)) pw::get_window_origin(p.origin_x, p.origin_y);
      // The press goes to the panel's widgets, which follow it to the release.
      const demo_widgets widgets = build_demo_widgets(wi);
      const panel_event_result r = run_panel(wi, widgets.panel, type, value, x, y, p.origin_x, p.origin_y);
      for (int32_t k = 0; k < p.button_count; ++k)
        if (r.widget != 0 && r.widget == widgets.buttons[static_cast<std::size_t>(k)]) p.choice = k + 1;
      return true;
    }
    default:
      return false;
  }
}

void close_demo_panel(window_interface& wi) {
  demo_panel& p = wi.demo;
  if (p.window != 0) {
    pw::destroy_window(p.window);
    int32_t kind = p.kind;
    // The kind is given back with window number 0, so it no longer names the destroyed window.
    if (kind > 0) assign_window_kind(wi.registry, kind, 0);
  }
  p.window = 0;
  p.kind = 0;
  p.state = -1;
  p.pause_flag = 0;
}

}  // namespace hf::ui
