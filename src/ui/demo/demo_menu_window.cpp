// Demonstration menu window: the layout of a menu as bevelled buttons with
// their descriptions, the wait for a press, and the walk through the menu
// tree that ends with a problem or with the end of the demonstration.
#include <algorithm>
#include <cstdio>

#include "platform/draw/colours.h"
#include "platform/draw/drawing.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "ui/demo/demo_menu.h"

namespace hf::ui {

namespace {

namespace pw = platform::window;
namespace ev = platform::window::event;
namespace draw = platform::draw;

constexpr std::string_view demo_window_title = "Hexforge Demonstration";
constexpr int32_t demo_screen_margin = 50;  // from the screen's left and top edges

// Button and label sizes in character cells and pixels.
int32_t menu_button_width(const panel_style& st, std::size_t chars) {
  return static_cast<int32_t>(chars) * st.char_width + st.char_width + 8;
}
int32_t menu_button_height(const panel_style& st) { return st.char_height + 10; }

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

void draw_demo_menu(demo_menu_state& s, const demo_menu& menu) {
  if (!select_menu_window(s)) return;
  const panel_style& st = s.style;
  pw::reset_window_mapping();
  draw::set_color(st.grey_06);
  draw::clear_window();
  draw_bevel_frame(st, s.drawing, 1, 1, s.panel_width, s.panel_height, 0);
  draw::set_color(st.black);
  const demo_menu_button& t = s.title_box;
  centre_label_in_box(st, t.x1 + 1, t.y1 + 1, t.x2 + 1, t.y2 + 1, menu.title,
                      static_cast<int32_t>(menu_line_length(menu.title)));
  const std::size_t chars = longest_title(menu) + 1;
  for (std::size_t k = 0; k < menu.entries.size() && k < s.buttons.size(); ++k) {
    const demo_menu_button& b = s.buttons[k];
    const std::string text = padded_title(menu.entries[k], chars);
    const float cx = static_cast<float>(b.x1 + b.x2) / 2.0f + 1.0f, cy = static_cast<float>(b.y1 + b.y2) / 2.0f + 1.0f;
    draw_bevel_button(st, s.drawing, 0, cx, cy, static_cast<float>(b.x2 - b.x1), static_cast<float>(b.y2 - b.y1),
                      text, static_cast<int32_t>(text.size()));
    // The description, centred vertically on its button.
    const std::string& d = menu.entries[k].description;
    draw::set_color(st.black);
    draw::move_text_int(b.x2 + st.char_width + 1, b.y1 + 1 + (b.y2 - b.y1 + 1 - st.char_height) / 2 + st.descent);
    draw::draw_text(d, static_cast<int>(d.size()));
  }
  flush_drawing(s.drawing, 1);
}

// The entry whose button holds the panel point, 0 for none.
int32_t menu_button_at(const demo_menu_state& s, int32_t px, int32_t py) {
  for (std::size_t k = 0; k < s.buttons.size(); ++k) {
    const demo_menu_button& b = s.buttons[k];
    if (px >= b.x1 && px <= b.x2 && py >= b.y1 && py <= b.y2) return static_cast<int32_t>(k) + 1;
  }
  return 0;
}

void add_quit_entry(demo_menu& menu) { menu.entries.push_back({"Quit", "End This Demonstration", ""}); }

}  // namespace

void layout_demo_menu(demo_menu_state& s, const demo_menu& menu) {
  init_panel_style(s.style);
  const panel_style& st = s.style;
  const int32_t cw = st.char_width, chh = st.char_height;
  const auto count = static_cast<int32_t>(menu.entries.size());
  const int32_t bw = menu_button_width(st, longest_title(menu) + 1), bh = menu_button_height(st);
  const int32_t label_h = chh;
  const int32_t bx = cw / 2 + 2;
  std::size_t widest = 0;
  for (const demo_menu_entry& e : menu.entries) widest = std::max(widest, e.description.size());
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

int32_t show_demo_menu_window(demo_menu_state& s, const demo_menu& menu) {
  // The main window's record was set up at program entry.
  init_basic_colour_table(s.style);
  open_menu_window(s);
  if (s.window == 0) return -1;
  layout_demo_menu(s, menu);
  fit_window_to_panel(s);
  draw_demo_menu(s, menu);
  if (s.on_shown) s.on_shown(menu);
  for (;;) {
    flush_drawing(s.drawing, -1);
    int16_t value16 = 0;
    int32_t x = 0, y = 0;
    const int32_t type = pw::read_event(value16, x, y);
    const int32_t value = value16;
    switch (type) {
      case ev::quit_seen:
      case ev::close_requested:
        return -1;
      case ev::window_moved:
      case ev::expose:
        if (value == s.window) draw_demo_menu(s, menu);
        break;
      case ev::left_button: {
        if (value != 1 || !select_menu_window(s)) break;
        int ox = 0, oy = 0;
        pw::get_window_origin(ox, oy);
        const int32_t entry = menu_button_at(s, x - ox - 1, y - oy - 1);
        if (entry > 0) {
          flush_drawing(s.drawing, 1);
          return entry;
        }
        break;
      }
      default:
        break;  // pointer motion and entry, other buttons and keys
    }
  }
}

demo_menu_choice run_demo_menu(demo_menu_state& s, std::string& problem) {
  problem.clear();
  demo_menu menu;
  if (read_demo_menu(s, {}, menu) == demo_menu_status::no_menu_file) return demo_menu_choice::no_menu;
  s.key.clear();
  s.depth = 0;
  add_quit_entry(menu);
  for (;;) {
    const int32_t n = show_demo_menu_window(s, menu);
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

void hide_demo_menu(demo_menu_state& s) {
  if (!select_menu_window(s)) return;
  pw::hide_window();
  flush_drawing(s.drawing, 1);
}

void close_demo_menu(demo_menu_state& s) {
  if (s.window != 0) pw::destroy_window(s.window);
  s.window = 0;
  if (!s.menu_file.empty()) std::remove(s.menu_file.c_str());
  s.menu_file.clear();
  s.file_read = false;
  s.lines.clear();
}

}  // namespace hf::ui
