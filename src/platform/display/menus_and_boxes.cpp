// Popup menus, message boxes and the font chooser. Headless, their answers
// come from the front of the script (or are the defaults); on X11 each is a
// small modal panel drawn with the built-in font that the user clicks.
#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "platform/display/core_access.h"
#include "platform/display/core_state.h"
#include "platform/display/display.h"

namespace hf::platform::display {

namespace {

using internal::core;
using internal::menu_item;
using internal::script_step;

// ---------------------------------------------------------------------------
// Modal panels (X11)

constexpr int panel_text_pixels = 13;
constexpr int panel_row_pixels = 18;
constexpr int panel_margin_pixels = 6;
constexpr std::uint32_t panel_rgb = 0xE0E0E0;
constexpr std::uint32_t panel_edge_rgb = 0x000000;
constexpr std::uint32_t panel_text_rgb = 0x000000;
constexpr std::uint32_t panel_grey_rgb = 0x808080;
constexpr std::uint32_t panel_hover_rgb = 0x000080;
constexpr std::uint32_t panel_hover_text_rgb = 0xFFFFFF;
constexpr std::uint32_t panel_selected_rgb = 0xB0C4DE;
constexpr std::uint32_t panel_caption_rgb = 0x000080;
constexpr std::uint32_t panel_caption_text_rgb = 0xFFFFFF;
constexpr std::uint32_t panel_icon_rgb = 0x0000C0;
constexpr int box_icon_pixels = 32;

struct panel_entry {
  rect area;  // panel coordinates
  std::string label;
  bool enabled = true;
  bool selected = false;
};

struct panel {
  window_handle handle = 0;
  std::string title;  // the name the window system knows the panel by
  rect outer;  // screen
  std::vector<std::string> lines;  // text above the entries
  std::vector<panel_entry> entries;
  int hover = -1;
  // A message box: its first line is a caption band, its entries are framed
  // buttons, the first the default; icon, when set, is the mark drawn in a
  // disc left of the text. A click outside a box does nothing.
  bool box = false;
  char icon = 0;
  raster pixels;
};

int panel_text_width(std::string_view text) {
  return internal::builtin_text_width(text, panel_text_pixels);
}

void fill(raster& r, const rect& a, std::uint32_t rgb) {
  for (int y = a.top; y < a.bottom; ++y)
    for (int x = a.left; x < a.right; ++x) r.set_pixel(x, y, rgb);
}

void outline(raster& r, const rect& a, int thickness, std::uint32_t rgb) {
  fill(r, {a.left, a.top, a.right, a.top + thickness}, rgb);
  fill(r, {a.left, a.bottom - thickness, a.right, a.bottom}, rgb);
  fill(r, {a.left, a.top, a.left + thickness, a.bottom}, rgb);
  fill(r, {a.right - thickness, a.top, a.right, a.bottom}, rgb);
}

// The box's mark: a disc with the character in white, its top left at (x, y).
void draw_box_icon(raster& r, int x, int y, char mark) {
  const int radius = box_icon_pixels / 2;
  for (int dy = -radius; dy < radius; ++dy)
    for (int dx = -radius; dx < radius; ++dx)
      if ((2 * dx + 1) * (2 * dx + 1) + (2 * dy + 1) * (2 * dy + 1) <= 4 * radius * radius)
        r.set_pixel(x + radius + dx, y + radius + dy, panel_icon_rgb);
  const std::string text(1, mark);
  const int size = 2 * panel_text_pixels;
  internal::draw_builtin_text(r, x + radius - internal::builtin_text_width(text, size) / 2,
                              y + radius + size / 2 - 3, text, panel_caption_text_rgb, size);
}

// The text left of a box's icon starts this far in.
int box_text_left(const panel& p) {
  return p.icon != 0 ? 2 * panel_margin_pixels + box_icon_pixels : panel_margin_pixels;
}

void draw_panel(panel& p) {
  const int width = p.outer.right - p.outer.left;
  const int height = p.outer.bottom - p.outer.top;
  p.pixels = raster(width, height, panel_rgb);
  outline(p.pixels, {0, 0, width, height}, 1, panel_edge_rgb);
  int y = panel_margin_pixels;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    int x = panel_margin_pixels;
    std::uint32_t text = panel_text_rgb;
    if (p.box && i == 0) {
      fill(p.pixels, {1, 1, width - 1, panel_margin_pixels + panel_row_pixels - 1}, panel_caption_rgb);
      text = panel_caption_text_rgb;
    } else if (p.box) {
      x = box_text_left(p);
      if (i == 1 && p.icon != 0) draw_box_icon(p.pixels, panel_margin_pixels, y, p.icon);
    }
    internal::draw_builtin_text(p.pixels, x, y + panel_text_pixels - 2, p.lines[i], text,
                                panel_text_pixels);
    y += panel_row_pixels;
  }
  for (std::size_t i = 0; i < p.entries.size(); ++i) {
    const panel_entry& e = p.entries[i];
    const bool hover = static_cast<int>(i) == p.hover && e.enabled;
    if (hover) {
      fill(p.pixels, e.area, panel_hover_rgb);
    } else if (e.selected) {
      fill(p.pixels, e.area, panel_selected_rgb);
    }
    const std::uint32_t text = hover ? panel_hover_text_rgb : e.enabled ? panel_text_rgb
                                                                        : panel_grey_rgb;
    if (p.box) {
      // Framed buttons, the default (the first) with a thicker frame; the
      // label centred.
      outline(p.pixels, e.area, i == 0 ? 2 : 1, panel_edge_rgb);
      const int left = (e.area.left + e.area.right - panel_text_width(e.label)) / 2;
      internal::draw_builtin_text(p.pixels, left, e.area.bottom - 7, e.label, text, panel_text_pixels);
      continue;
    }
    internal::draw_builtin_text(p.pixels, e.area.left + 4, e.area.bottom - 5, e.label, text,
                                panel_text_pixels);
  }
  p.pixels.dirty = true;
}

backend_window describe(const panel& p, bool visible) {
  backend_window b;
  b.handle = p.handle;
  b.outer = p.outer;
  b.client = p.outer;
  b.title = p.title;
  b.visible = visible;
  b.pixels = &p.pixels;
  return b;
}

// Places a panel of this size at (x, y), kept on the screen.
rect panel_rect(int x, int y, int width, int height) {
  const int sw = get_system_metric(metric::screen_width);
  const int sh = get_system_metric(metric::screen_height);
  x = std::clamp(x, 0, std::max(0, sw - width));
  y = std::clamp(y, 0, std::max(0, sh - height));
  return {x, y, x + width, y + height};
}

int entry_at(const panel& p, int sx, int sy) {
  const int x = sx - p.outer.left;
  const int y = sy - p.outer.top;
  for (std::size_t i = 0; i < p.entries.size(); ++i) {
    const rect& a = p.entries[i].area;
    if (x >= a.left && x < a.right && y >= a.top && y < a.bottom) return static_cast<int>(i);
  }
  return -1;
}

// Another program sized or moved a window while the panel is up: the window
// takes its new place at once, as it would outside the panel, so that the
// program lays its windows out for it once the panel closes; a panel that
// lay over the window's frame moves inside its client area.
void follow_moved_window(panel& p, const backend_event& e) {
  rect before{};
  const internal::window_data* w = internal::find_window(e.window);
  const bool over = w != nullptr && w->parent == 0 && get_window_rect(e.window, before) &&
                    p.outer.left < before.right && before.left < p.outer.right && p.outer.top < before.bottom &&
                    before.top < p.outer.bottom;
  internal::handle_backend_event(e);
  rect client{};
  point origin{0, 0};
  if (!over || !get_client_rect(e.window, client) || !client_to_screen(e.window, origin)) return;
  const rect area{origin.x, origin.y, origin.x + (client.right - client.left), origin.y + (client.bottom - client.top)};
  const rect kept = internal::panel_kept_inside(p.outer, area);
  if (kept.left == p.outer.left && kept.top == p.outer.top) return;
  p.outer = kept;
  display_backend& backend = *core().backend;
  backend.window_changed(describe(p, true));
  backend.window_raised(p.handle, true);
  backend.present(describe(p, true));
}

// Runs the panel until the user clicks an enabled entry (its index), presses
// Enter (enter_entry), or cancels (-1): Escape, a click outside (not for a
// box), closing it.
int run_panel(panel& p, int enter_entry) {
  display_backend& backend = *core().backend;
  if (p.handle == 0) {
    p.handle = internal::new_handle();
    draw_panel(p);
    backend.window_created(describe(p, true));
  } else {
    draw_panel(p);
    backend.window_changed(describe(p, true));
  }
  backend.window_raised(p.handle, true);
  backend.present(describe(p, true));
  while (true) {
    internal::present_dirty_rasters();
    std::optional<backend_event> e = backend.next_event(true);
    if (!e) return -1;
    switch (e->type) {
      case backend_event::kind::pointer_moved: {
        core().pointer = {e->x, e->y};
        const int at = entry_at(p, e->x, e->y);
        if (at != p.hover) {
          p.hover = at;
          draw_panel(p);
          backend.present(describe(p, true));
        }
        break;
      }
      case backend_event::kind::button_pressed: {
        const int at = entry_at(p, e->x, e->y);
        const bool inside = e->x >= p.outer.left && e->x < p.outer.right &&
                            e->y >= p.outer.top && e->y < p.outer.bottom;
        if (!inside) {
          if (p.box) break;  // a box waits for its answer
          return -1;
        }
        if (at >= 0 && p.entries[static_cast<std::size_t>(at)].enabled) return at;
        break;
      }
      case backend_event::kind::key_pressed:
        if (e->virtual_key == vk::escape) return -1;
        if (e->virtual_key == vk::enter) return enter_entry;
        break;
      case backend_event::kind::close_requested:
        if (e->window == p.handle) return -1;
        break;
      case backend_event::kind::exposed:
        if (e->window == p.handle) backend.present(describe(p, true));
        if (internal::window_data* w = internal::find_window(e->window)) w->pixels.dirty = true;
        break;
      case backend_event::kind::quit:
        post_quit_message(e->exit_code);
        return -1;
      case backend_event::kind::frame_dragged:
      case backend_event::kind::caption_dragged:
        follow_moved_window(p, *e);
        break;
      case backend_event::kind::button_released:
      case backend_event::kind::key_released:
        // The right button that opened a menu is mostly let go over it:
        // its window must see that, or it keeps the pointer captured.
        (void)internal::route_held_release(*e);
        break;
      default:
        break;  // the panel is modal: other input waits for nothing
    }
  }
}

void close_panel(panel& p) {
  if (p.handle != 0) core().backend->window_destroyed(p.handle);
  p.handle = 0;
}

// ---------------------------------------------------------------------------
// Menus

std::vector<menu_item>* find_menu(menu_handle m) {
  auto& menus = core().menus;
  const auto it = menus.find(m);
  return it == menus.end() ? nullptr : &it->second;
}

bool is_choosable(const menu_item& item) {
  return (item.flags & (mf::grayed | mf::disabled)) == 0;
}

// The identifier a path of places through submenus leads to; nullopt when it
// ends on a submenu or an item that cannot be chosen, or leaves the menu.
std::optional<std::uintptr_t> follow_menu_path(menu_handle menu, const std::vector<int>& path) {
  menu_handle at = menu;
  for (std::size_t i = 0; i < path.size(); ++i) {
    const std::vector<menu_item>* items = find_menu(at);
    if (!items || path[i] < 0 || static_cast<std::size_t>(path[i]) >= items->size())
      return std::nullopt;
    const menu_item& item = (*items)[static_cast<std::size_t>(path[i])];
    if (!is_choosable(item)) return std::nullopt;
    const bool last = i + 1 == path.size();
    if (item.flags & mf::popup) {
      if (last) return std::nullopt;
      at = item.submenu;
    } else {
      if (!last) return std::nullopt;
      return item.id;
    }
  }
  return std::nullopt;
}

// The answer scripted at the front of the script, taken only when it is of
// this kind.
std::optional<script_step> take_answer(script_step::kind kind) {
  auto& steps = internal::script_steps();
  if (steps.empty() || steps.front().type != kind) return std::nullopt;
  script_step s = std::move(steps.front());
  steps.pop_front();
  return s;
}

std::optional<std::uintptr_t> choose_on_screen(menu_handle menu, int x, int y) {
  panel p;
  p.title = "Menu";
  menu_handle at = menu;
  std::optional<std::uintptr_t> chosen;
  while (true) {
    const std::vector<menu_item>* items = find_menu(at);
    if (!items || items->empty()) break;
    int width = 60;
    for (const menu_item& item : *items)
      width = std::max(width, panel_text_width(item.text) + 36);
    const int height = static_cast<int>(items->size()) * panel_row_pixels + 2;
    const std::vector<menu_item> shown = *items;
    p.outer = panel_rect(x, y, width, height);
    p.entries.clear();
    p.hover = -1;
    for (std::size_t i = 0; i < shown.size(); ++i) {
      panel_entry e;
      const int top = 1 + static_cast<int>(i) * panel_row_pixels;
      e.area = {1, top, width - 1, top + panel_row_pixels};
      e.label = std::string((shown[i].flags & mf::checked) ? "* " : "  ") + shown[i].text +
                ((shown[i].flags & mf::popup) ? "  >" : "");
      e.enabled = is_choosable(shown[i]);
      p.entries.push_back(e);
    }
    const int pick = run_panel(p, -1);
    if (pick < 0) break;
    x = p.outer.left;  // where a shrink of the window below moved it
    y = p.outer.top;
    const menu_item& item = shown[static_cast<std::size_t>(pick)];
    if (item.flags & mf::popup) {
      at = item.submenu;  // the submenu takes the panel's place
      continue;
    }
    chosen = item.id;
    break;
  }
  close_panel(p);
  return chosen;
}

void destroy_menu_tree(menu_handle m, int depth) {
  std::vector<menu_item>* items = find_menu(m);
  if (!items || depth > 64) return;
  const std::vector<menu_item> copy = *items;
  core().menus.erase(m);
  for (const menu_item& item : copy)
    if (item.flags & mf::popup) destroy_menu_tree(item.submenu, depth + 1);
}

// ---------------------------------------------------------------------------
// Message boxes

std::vector<int> box_buttons(std::uint32_t type) {
  switch (type & 0xF) {
    case mb::ok_cancel: return {id::ok, id::cancel};
    case mb::yes_no_cancel: return {id::yes, id::no, id::cancel};
    case mb::yes_no: return {id::yes, id::no};
    default: return {id::ok};
  }
}

std::string_view button_label(int button) {
  switch (button) {
    case id::ok: return "OK";
    case id::cancel: return "Cancel";
    case id::yes: return "Yes";
    case id::no: return "No";
    default: return "?";
  }
}

std::vector<std::string> split_lines(std::string_view text) {
  std::vector<std::string> lines(1);
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '\r' || c == '\n') {
      if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      lines.emplace_back();
    } else {
      lines.back() += c;
    }
  }
  return lines;
}

// The row of buttons at the bottom of a panel whose text takes text_rows rows.
void add_button_row(panel& p, const std::vector<std::string_view>& labels, int text_rows,
                    int width) {
  const int button_width = 70;
  const int total = static_cast<int>(labels.size()) * (button_width + panel_margin_pixels);
  int x = std::max(panel_margin_pixels, (width - total) / 2);
  const int top = panel_margin_pixels + text_rows * panel_row_pixels + panel_margin_pixels;
  for (const std::string_view label : labels) {
    panel_entry e;
    e.area = {x, top, x + button_width, top + panel_row_pixels + 4};
    e.label = std::string(label);
    p.entries.push_back(e);
    x += button_width + panel_margin_pixels;
  }
}

// The mark of a box's icon type, 0 for none.
char box_icon_mark(std::uint32_t type) {
  switch (type & 0xF0) {
    case mb::icon_hand: return 'X';
    case mb::icon_question: return '?';
    case mb::icon_exclamation: return '!';
    case mb::icon_asterisk: return 'i';
    default: return 0;
  }
}

// The answer of a box closed without a button (Escape, its close box): Cancel
// where it has one, No where it asks yes or no, else its only button.
int box_cancel_answer(const std::vector<int>& buttons) {
  for (const int answer : {id::cancel, id::no})
    if (std::find(buttons.begin(), buttons.end(), answer) != buttons.end()) return answer;
  return buttons.front();
}

// A box keeps this far from the edges of the screen.
constexpr int box_screen_margin_pixels = 16;

int box_on_screen(std::string_view text, std::string_view caption, std::uint32_t type,
                  const std::vector<int>& buttons) {
  panel p;
  p.box = true;
  p.icon = box_icon_mark(type);
  p.title = std::string(caption);
  p.lines.push_back(std::string(caption));
  // Lines wider than the screen are wrapped, so that the whole box, the end
  // of a long line (where an error's faulty text stands) included, is seen.
  const int screen_width = get_system_metric(metric::screen_width);
  const int text_room = std::max(screen_width - 2 * box_screen_margin_pixels, 240) - box_text_left(p) -
                        2 * panel_margin_pixels;
  for (const std::string& line : split_lines(text)) {
    for (std::string& row : internal::wrap_box_line(line, text_room, panel_text_pixels))
      p.lines.push_back(std::move(row));
  }
  int width = 240;
  for (std::size_t i = 0; i < p.lines.size(); ++i) {
    const int left = i == 0 ? panel_margin_pixels : box_text_left(p);
    width = std::max(width, left + panel_text_width(p.lines[i]) + 2 * panel_margin_pixels);
  }
  std::vector<std::string_view> labels;
  for (const int b : buttons) labels.push_back(button_label(b));
  // The icon is taller than one line of text: the buttons stand below both.
  const int text_rows = static_cast<int>(p.lines.size());
  const int icon_rows = p.icon != 0 ? 1 + (box_icon_pixels + panel_row_pixels - 1) / panel_row_pixels : 0;
  add_button_row(p, labels, std::max(text_rows, icon_rows) + (p.icon != 0 ? 1 : 0), width);
  const int height = p.entries.back().area.bottom + panel_margin_pixels;
  // Centred; a box taller than the screen keeps its caption on it.
  p.outer = panel_rect(std::max(0, (screen_width - width) / 2),
                       std::max(0, (get_system_metric(metric::screen_height) - height) / 2), width, height);
  const int pick = run_panel(p, 0);
  close_panel(p);
  return pick < 0 ? box_cancel_answer(buttons) : buttons[static_cast<std::size_t>(pick)];
}

// ---------------------------------------------------------------------------
// Font chooser

constexpr int font_point_sizes[] = {8, 9, 10, 12, 14, 18, 24};

int pixels_of_points(int points) { return (points * internal::display_pixels_per_inch() + 36) / 72; }

int point_tenths_of_font(const logical_font& font) {
  int pixels = font.height < 0 ? -font.height : font.height;
  if (pixels == 0) pixels = 13;
  return (pixels * 720 + internal::display_pixels_per_inch() / 2) /
         internal::display_pixels_per_inch();
}

bool font_on_screen(logical_font& font, int& point_size_tenths) {
  panel p;
  p.title = "Font";
  p.lines = {"Font size"};
  int selected = 2;
  for (std::size_t i = 0; i < std::size(font_point_sizes); ++i)
    if (font_point_sizes[i] * 10 == point_size_tenths) selected = static_cast<int>(i);
  const int width = 200;
  int top = panel_margin_pixels + panel_row_pixels;
  for (const int points : font_point_sizes) {
    panel_entry e;
    e.area = {panel_margin_pixels, top, width - panel_margin_pixels, top + panel_row_pixels};
    e.label = std::to_string(points) + " points";
    p.entries.push_back(e);
    top += panel_row_pixels;
  }
  const int size_count = static_cast<int>(p.entries.size());
  add_button_row(p, {"OK", "Cancel"}, 1 + size_count, width);
  const int height = p.entries.back().area.bottom + panel_margin_pixels;
  p.outer = panel_rect((get_system_metric(metric::screen_width) - width) / 2,
                       (get_system_metric(metric::screen_height) - height) / 2, width, height);
  bool confirmed = false;
  while (true) {
    for (int i = 0; i < size_count; ++i) p.entries[static_cast<std::size_t>(i)].selected = i == selected;
    const int pick = run_panel(p, size_count);
    if (pick < 0 || pick == size_count + 1) break;
    if (pick == size_count) {
      confirmed = true;
      break;
    }
    selected = pick;
  }
  close_panel(p);
  if (!confirmed) return false;
  const int points = font_point_sizes[selected];
  font.height = -pixels_of_points(points);
  point_size_tenths = points * 10;
  return true;
}

}  // namespace

rect internal::panel_kept_inside(const rect& panel, const rect& area) {
  const int width = panel.right - panel.left, height = panel.bottom - panel.top;
  const int left = std::max(area.left, std::min(panel.left, area.right - width));
  const int top = std::max(area.top, std::min(panel.top, area.bottom - height));
  return {left, top, left + width, top + height};
}

std::vector<std::string> internal::wrap_box_line(std::string_view line, int max_pixels, int pixel_height) {
  std::vector<std::string> rows;
  std::string_view rest = line;
  while (internal::builtin_text_width(rest, pixel_height) > max_pixels) {
    // The longest prefix that fits, one character at least.
    std::size_t fits = 1;
    while (fits < rest.size() && internal::builtin_text_width(rest.substr(0, fits + 1), pixel_height) <= max_pixels)
      ++fits;
    // The last break within it: after a slash, or at a blank that follows
    // some text (the blank itself dropped).
    std::size_t cut = fits, skip = 0;
    const std::size_t first_text = rest.find_first_not_of(' ');
    const bool blank_after = fits < rest.size() && rest[fits] == ' ' && first_text < fits;
    for (std::size_t k = fits; k > 0 && !blank_after; --k) {
      const char c = rest[k - 1];
      if (c == '/' && k < rest.size()) {
        cut = k;
        break;
      }
      if (c == ' ' && first_text != std::string_view::npos && k - 1 > first_text) {
        cut = k - 1;
        skip = 1;
        break;
      }
    }
    if (blank_after) skip = 1;
    rows.emplace_back(rest.substr(0, cut));
    rest.remove_prefix(cut + skip);
  }
  if (!rest.empty() || rows.empty()) rows.emplace_back(rest);
  return rows;
}

menu_handle create_popup_menu() {
  if (!core().open) return 0;
  const menu_handle m = internal::new_handle();
  core().menus.emplace(m, std::vector<menu_item>{});
  return m;
}

bool append_menu(menu_handle menu, std::uint32_t flags, std::uintptr_t id_or_submenu,
                 std::string_view text) {
  std::vector<menu_item>* items = find_menu(menu);
  if (!items) return false;
  menu_item item;
  item.flags = flags;
  item.text = std::string(text);
  if (flags & mf::popup) {
    if (id_or_submenu == menu || !find_menu(id_or_submenu)) return false;
    item.submenu = id_or_submenu;
  } else {
    item.id = id_or_submenu;
  }
  items->push_back(std::move(item));
  return true;
}

bool destroy_menu(menu_handle menu) {
  if (!find_menu(menu)) return false;
  destroy_menu_tree(menu, 0);
  return true;
}

std::vector<menu_item_view> menu_items(menu_handle menu) {
  std::vector<menu_item_view> out;
  if (const std::vector<menu_item>* items = find_menu(menu)) {
    for (const menu_item& item : *items) out.push_back({item.flags, item.id, item.submenu, item.text});
  }
  return out;
}

bool track_popup_menu(menu_handle menu, std::uint32_t /*flags*/, int x, int y,
                      window_handle owner) {
  auto& s = core();
  if (!s.open || !find_menu(menu) || s.in_menu) return false;
  if (owner != 0 && !internal::find_window(owner)) return false;
  s.in_menu = true;
  if (owner != 0) send_message(owner, msg::enter_menu_loop, 1, 0);
  std::optional<std::uintptr_t> chosen;
  if (s.kind == backend_kind::x11) {
    chosen = choose_on_screen(menu, x, y);
  } else if (const std::optional<script_step> answer = take_answer(script_step::kind::menu_path)) {
    chosen = follow_menu_path(menu, answer->path);
  }
  if (chosen && owner != 0) post_message(owner, msg::command, *chosen & 0xFFFF, 0);
  if (owner != 0) send_message(owner, msg::exit_menu_loop, 1, 0);
  core().in_menu = false;
  return true;
}

int message_box(window_handle /*owner*/, std::string_view text, std::string_view caption,
                std::uint32_t type) {
  const std::vector<int> buttons = box_buttons(type);
  if (!core().open) return buttons.front();
  if (core().kind == backend_kind::x11) return box_on_screen(text, caption, type, buttons);
  if (const std::optional<script_step> answer =
          take_answer(script_step::kind::message_box_answer)) {
    // An answer the box does not offer counts as its first button.
    if (std::find(buttons.begin(), buttons.end(), answer->value) != buttons.end())
      return answer->value;
  }
  return buttons.front();
}

bool choose_font(window_handle /*owner*/, logical_font& font, int& point_size_tenths,
                 std::uint32_t /*flags*/) {
  if (!core().open) return false;
  if (core().kind == backend_kind::x11) return font_on_screen(font, point_size_tenths);
  auto& steps = internal::script_steps();
  if (steps.empty()) return false;
  if (steps.front().type == script_step::kind::font_cancel) {
    steps.pop_front();
    return false;
  }
  const std::optional<script_step> answer = take_answer(script_step::kind::font_answer);
  if (!answer) return false;
  font = answer->font;
  point_size_tenths = point_tenths_of_font(font);
  return true;
}

}  // namespace hf::platform::display
