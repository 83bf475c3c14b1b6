// Demonstration menu window: the layout of a menu as toolkit buttons with
// their descriptions, built in the scratch area of the widget pool, the wait
// for a press through run_panel, and the walk through the menu tree that
// ends with a problem or with the end of the demonstration.
#include <algorithm>
#include <array>
#include <cstdio>

#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "ui/demo/demo_menu.h"
#include "ui/widgets/panel_events.h"
#include "ui/widgets/text_field.h"
#include "ui/widgets/widget_drawing.h"
#include "ui/widgets/widget_pool.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace demo_menu_window_detail {

namespace pw = platform::window;
namespace ev = platform::window::event;
namespace draw = platform::draw;

constexpr std::string_view demo_window_title = "Hexforge Demonstration";
constexpr int32_t demo_screen_margin = 50;  // from the screen's left and top edges
// The panel: blue behind a raised frame filled dark grey; the texts yellow.
constexpr auto menu_panel_background = static_cast<int32_t>(widget_colour::blue);
constexpr auto menu_panel_fill = static_cast<int32_t>(widget_colour::dark_grey);
constexpr auto menu_text_colour = static_cast<int32_t>(widget_colour::yellow);

std::size_t longest_title(const demo_menu& menu) {
  std::size_t n = 0;
  for (const demo_menu_entry& e : menu.entries) n = std::max(n, e.title.size());
  return n;
}

std::string padded_title(const demo_menu_entry& e, std::size_t chars) {
  std::string t = e.title;
  t.resize(chars, ' ');
  return t;
}

bool select_menu_window(const demo_menu_state& s) {
  if (s.window == 0) return false;
  pw::select_window(s.window);
  return true;
}

void open_menu_window(demo_menu_state& s) {
  if (s.window != 0) {
    pw::select_window(s.window);
    pw::show_window();
    pw::raise_window();
    return;
  }
  const int32_t id = pw::claim_window_record(demo_window_title);
  if (id == 0) return;
  const int32_t top = pw::get_screen_height() - 100;
  pw::set_window_corners(demo_screen_margin, demo_screen_margin + 49, top, top + 49);
  pw::open_window();
  for (int32_t type : {ev::close_requested, ev::left_button, ev::middle_button, ev::control_button, ev::pointer_x,
                       ev::pointer_y, 0x20000, 0x40000})
    pw::enable_event_type(type);
  pw::set_window_title(demo_window_title);
  s.window = id;
}

// The toolkit settings every panel of the program shares; each call changes
// nothing once the window start-up (or an earlier menu) has made it.
void prepare_toolkit(window_interface& wi) {
  init_button_style(wi.widgets);
  const std::array<int32_t, 2> steps = panel_steps_for_screen(pw::get_screen_width());
  set_panel_scale_steps(wi.widgets, steps[0], steps[1]);
  set_field_steps(wi, 5, 4);
}

// The window around the panel (which sits at (1, 1) of the client area), its
// left edge and its top edge 50 pixels from the screen's.
void fit_window_to_panel(const demo_menu_state& s) {
  const pw::window_record& main = pw::windows().table[0];
  const int32_t title = std::max(0, main.frame_height - main.frame_width);
  const int32_t side = std::max(0, main.frame_width / 2);
  const int32_t w = s.panel_width + 2, h = s.panel_height + 2;
  const int32_t x1 = demo_screen_margin + side;
  const int32_t y2 = pw::get_screen_height() - demo_screen_margin - title - side - 1;
  pw::move_resize_window(x1, y2 - h + 1, x1 + w - 1, y2);
  pw::reset_window_mapping();
}

// The menu's widgets, built afresh in the scratch area whenever the menu is
// drawn or pressed: the panel, the title label, and per entry its button and
// its description label. The pool's top, text fill and current panel are
// put back afterwards; the records stay readable until the next scratch
// panel is built.
struct demo_menu_widgets {
  int32_t panel = 0;
  std::array<int32_t, demo_menu_max_entries> buttons{};
};

void place_menu_label(widget_toolkit& tk, std::string_view text, int32_t x, int32_t y) {
  const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::label));
  if (w == 0) return;
  set_widget_text(tk, w, text, static_cast<int32_t>(menu_line_length(text)), menu_text_colour);
  set_widget_position(tk, w, 1 + x, 1 + y);
}

demo_menu_widgets build_menu_widgets(window_interface& wi, const demo_menu_state& s, const demo_menu& menu) {
  widget_toolkit& tk = wi.widgets;
  demo_menu_widgets out;
  const widget_scratch_marks marks = begin_scratch_area(tk);
  out.panel = create_window_panel(tk, s.panel_width, s.panel_height, menu_panel_background, menu_panel_fill);
  if (out.panel != 0) {
    place_menu_label(tk, menu.title, s.title_box.x1, s.title_box.y1);
    const std::size_t chars = longest_title(menu) + 1;
    const int32_t label_height = create_widget(tk, widget_code_char_height);
    for (std::size_t k = 0; k < menu.entries.size() && k < s.buttons.size() && k < out.buttons.size(); ++k) {
      const demo_menu_button& b = s.buttons[k];
      const int32_t w = create_widget(tk, static_cast<int32_t>(widget_type::button));
      if (w == 0) break;
      const std::string text = padded_title(menu.entries[k], chars);
      set_button_text(tk, w, text, static_cast<int32_t>(text.size()), 0);
      set_widget_position(tk, w, 1 + b.x1, 1 + b.y1);
      out.buttons[k] = w;
      // The description, centred vertically on its button.
      const int32_t y = b.y1 + (b.y2 - b.y1 + 1 - label_height) / 2;
      place_menu_label(tk, menu.entries[k].description, b.x2 + 1 + tk.metrics.char_width, y);
    }
  }
  end_scratch_area(tk, marks);
  return out;
}

void draw_demo_menu(window_interface& wi, const demo_menu_state& s, const demo_menu& menu) {
  if (!select_menu_window(s)) return;
  pw::reset_window_mapping();
  set_brush_colour(menu_panel_fill);
  draw::clear_window();
  draw_all_widgets(wi, build_menu_widgets(wi, s, menu).panel);
  flush_drawing(wi.registry, 1);
}

// The entry (1 ... count) whose button the press went to, 0 for none.
int32_t pressed_menu_entry(window_interface& wi, demo_menu_state& s, const demo_menu& menu, int32_t type,
                           int32_t value, int32_t x, int32_t y) {
  if (!select_menu_window(s)) return 0;
  pw::get_window_origin(s.origin_x, s.origin_y);
  const demo_menu_widgets widgets = build_menu_widgets(wi, s, menu);
  if (widgets.panel == 0) return 0;
  const panel_event_result r = run_panel(wi, widgets.panel, type, value, x, y, s.origin_x, s.origin_y);
  if ((r.code & panel_button_clicked) == 0 || r.widget == 0) return 0;
  for (std::size_t k = 0; k < widgets.buttons.size(); ++k)
    if (widgets.buttons[k] == r.widget) return static_cast<int32_t>(k) + 1;
  return 0;
}

void add_quit_entry(demo_menu& menu) { menu.entries.push_back({"Quit", "End This Demonstration", ""}); }

}  // namespace demo_menu_window_detail

namespace dmw = demo_menu_window_detail;

void layout_demo_menu(window_interface& wi, demo_menu_state& s, const demo_menu& menu) {
  widget_toolkit& tk = wi.widgets;
  const int32_t cw = create_widget(tk, widget_code_char_width), chh = create_widget(tk, widget_code_char_height);
  const auto count = static_cast<int32_t>(menu.entries.size());
  const int32_t bw = button_width(tk, static_cast<int32_t>(dmw::longest_title(menu)) + 1), bh = button_height(tk);
  const int32_t label_h = chh;
  const int32_t bx = cw / 2 + 2;
  std::size_t widest = 0;
  for (const demo_menu_entry& e : menu.entries) widest = std::max(widest, menu_line_length(e.description));
  const int32_t title_w = static_cast<int32_t>(menu_line_length(menu.title)) * cw;
  s.buttons.clear();
  // Stacked from the bottom, the last entry lowest.
  for (int32_t k = 0; k < count; ++k) {
    const int32_t y = chh / 2 + 2 + (count - 1 - k) * bh;
    s.buttons.push_back({bx, y, bx + bw - 1, y + bh - 1});
  }
  s.panel_width = std::max(bx + bw + cw + static_cast<int32_t>(widest) * cw + cw / 2 + 2,
                           cw / 2 + 2 + title_w + cw / 2 + 2);
  s.panel_height = chh / 2 + 2 + count * bh + chh + label_h + chh / 2 + 2;
  const int32_t ty = chh / 2 + 2 + count * bh + chh;
  const int32_t tx = (s.panel_width - title_w) / 2;
  s.title_box = {tx, ty, tx + title_w - 1, ty + label_h - 1};
}

int32_t show_demo_menu_window(window_interface& wi, demo_menu_state& s, const demo_menu& menu) {
  namespace pw = platform::window;
  namespace ev = platform::window::event;
  // The main window's record was set up at program entry.
  dmw::open_menu_window(s);
  if (s.window == 0) return -1;
  // The window is current: a first use of the pool measures its font.
  dmw::prepare_toolkit(wi);
  layout_demo_menu(wi, s, menu);
  dmw::fit_window_to_panel(s);
  pw::get_window_origin(s.origin_x, s.origin_y);
  dmw::draw_demo_menu(wi, s, menu);
  if (s.on_shown) s.on_shown(menu);
  for (;;) {
    flush_drawing(wi.registry, -1);
    int16_t value16 = 0;
    int32_t x = 0, y = 0;
    const int32_t type = pw::read_event(value16, x, y);
    const int32_t value = value16;
    switch (type) {
      case ev::quit_seen:
        return -1;
      case ev::close_requested:
        // The menu's close ends the demonstration as "Quit" does (the main
        // window's close comes as the first window's, the menu's); the close
        // of any other window is not the menu's.
        if (value == s.window) return -1;
        break;
      case ev::window_moved:
        if (value == s.window && dmw::select_menu_window(s)) pw::get_window_origin(s.origin_x, s.origin_y);
        break;
      case ev::expose:
        if (value == s.window) dmw::draw_demo_menu(wi, s, menu);
        break;
      case ev::pointer_entered:
      case ev::pointer_x:
      case ev::pointer_y:
        break;
      default:
        // Presses follow their button to the release; a press on a
        // description, the title or the frame is ignored.
        if (const int32_t entry = dmw::pressed_menu_entry(wi, s, menu, type, value, x, y); entry > 0) {
          flush_drawing(wi.registry, 1);
          return entry;
        }
        break;
    }
  }
}

demo_menu_choice run_demo_menu(window_interface& wi, demo_menu_state& s, std::string& problem) {
  using dmw::add_quit_entry;
  problem.clear();
  demo_menu menu;
  if (read_demo_menu(s, {}, menu) == demo_menu_status::no_menu_file) return demo_menu_choice::no_menu;
  s.key.clear();
  s.depth = 0;
  add_quit_entry(menu);
  for (;;) {
    const int32_t n = show_demo_menu_window(wi, s, menu);
    if (n < 1 || n >= static_cast<int32_t>(menu.entries.size())) return demo_menu_choice::end_demonstration;
    const demo_menu_entry& chosen = menu.entries[static_cast<std::size_t>(n - 1)];
    if (!chosen.file.empty()) {
      problem = chosen.file;
      return demo_menu_choice::problem;
    }
    // In a sub-menu entry 1 is ".." and the file's entries start at 2.
    const int32_t number = s.depth == 0 ? n : n - 1;
    if (s.depth > 0 && n == 1) {
      --s.depth;
    } else {
      // Beyond five levels, or an entry no digit can key: nothing opens.
      if (s.depth >= demo_menu_max_depth || number > 9) continue;
      s.key.resize(std::max(s.key.size(), s.depth + 1), '1');
      s.key[s.depth] = static_cast<char>('0' + number);
      ++s.depth;
    }
    demo_menu next;
    (void)read_demo_menu(s, std::string_view(s.key).substr(0, s.depth), next);
    if (s.depth > 0) {
      next.entries.insert(next.entries.begin(), {"..", "Previous Menu", ""});
    }
    add_quit_entry(next);
    menu = std::move(next);
  }
}

void hide_demo_menu(window_interface& wi, demo_menu_state& s) {
  if (!dmw::select_menu_window(s)) return;
  platform::window::hide_window();
  flush_drawing(wi.registry, 1);
}

void close_demo_menu(demo_menu_state& s) {
  if (s.window != 0) platform::window::destroy_window(s.window);
  s.window = 0;
  if (!s.menu_file.empty()) std::remove(s.menu_file.c_str());
  s.menu_file.clear();
  s.file_read = false;
  s.lines.clear();
}

}  // namespace hf::ui
