// Window-interface start-up and the services next to it.
#include "ui/phase/window_startup.h"

#include <algorithm>
#include <cstdio>
#include <optional>
#include <vector>

#include "platform/display/display.h"
#include "platform/draw/drawing.h"
#include "platform/draw/fonts.h"
#include "platform/window/overlay.h"
#include "platform/window/window_record.h"
#include "platform/window/window_table.h"
#include "ui/command_window/command_window_layout.h"
#include "ui/command_window/demo_step_panel.h"
#include "ui/phase/phase_interface.h"
#include "ui/pick_services/computational_window_layout.h"
#include "ui/windows/child_window_placement.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/pointer_services.h"
#include "ui/windows/window_control_menu.h"

namespace hf::ui {

namespace {

namespace pw = platform::window;

void measure_screen(window_interface& wi) {
  screen_metrics& m = wi.screen;
  const pw::window_record& main = pw::windows().table[0];
  // The other windows live in the main window's client area, which lies
  // below its own caption (and within any frame a window manager adds):
  // that area is the screen they are laid out on, so that their captions
  // stay inside it.
  m.screen_width = main.width > 0 ? main.width : pw::get_screen_width();
  m.screen_height = main.height > 0 ? main.height : pw::get_screen_height();
  m.panel_margin = wi.panel_margin;
  const int32_t blank = main.char_widths[static_cast<std::size_t>(' ')];
  m.char_width = blank > 0 ? blank : 8;
  const int32_t height = main.char_height > 0 ? main.char_height : platform::draw::get_char_height();
  m.char_height = height > 0 ? height : 16;
  // The frame of a top-level window: b on each side, t the title bar.
  m.frame_side = std::max(0, main.frame_width / 2);
  m.title_height = std::max(0, main.frame_height - main.frame_width);
  wi.default_physical_size = default_physical_size(m.screen_width, m.screen_height);
}

// Kinds 1 and 2 share one window: the main window covers the screen, so the
// command window is a window of its own at the kind-1 corners. The run starts
// in the control phase, and the window carries that phase's title.
void open_command_window(window_interface& wi) {
  const int32_t id =
      open_standard_window(wi.registry, wi.registry.geometry[1], phase_window_title(wi.interface_phase_word), 2);
  if (id == 0) return;
  int32_t kind = 1;
  assign_window_kind(wi.registry, kind, id);
  wi.registry.placement[1] = wi.registry.placement[2];
  wi.console.has_command_window = true;
}

}  // namespace

int32_t default_physical_size(int32_t width, int32_t height) {
  if (width <= 640) return 352;
  if (width <= 800) return 475;
  if (width <= 900) return 525;
  if (width <= 1024) return 585;
  if (width <= 1152) return 640;
  if (width <= 1280) return 750;
  return 750 + std::min(width - 1280, std::max(height - 1024, 0));
}

std::string program_folder_of(std::string_view path) {
  const std::size_t slash = path.find_last_of("/\\");
  if (slash == std::string_view::npos) return {};
  return std::string(path.substr(0, slash + 1));
}

void set_backing_store_mode(window_interface& wi, int32_t& mode) {
  if (mode == -1) {
    mode = wi.backing_store_mode;
  } else if (mode == 0) {
    wi.backing_store_mode = -1;
  } else if (mode == 1 || mode == 2) {
    wi.backing_store_mode = mode;
  }
}

void read_display_options(window_interface& wi, const std::vector<std::string>& arguments) {
  for (std::size_t n = 0; n < arguments.size(); ++n) {
    const std::string& a = arguments[n];
    const bool has_next = n + 1 < arguments.size();
    if (a.rfind("-font", 0) == 0) {
      if (has_next) {
        ++n;
        platform::draw::choose_font();
      }
    } else if (a.rfind("-display", 0) == 0) {
      if (has_next) {
        ++n;
        std::puts("stdisp: not implemented");
      }
    } else if (a.rfind("-backing", 0) == 0) {
      if (!has_next) continue;
      const std::string& v = arguments[++n];
      int32_t mode = v == "WhenMapped" ? 1 : v == "Always" ? 2 : 3;
      set_backing_store_mode(wi, mode);
    }
  }
}

void start_window_interface(window_interface& wi, const startup_options& options) {
  wi.panel_margin = 3;
  wi.placed_for_area = wi.fit_reopened_children = false;
  wi.menu_file_name = "menu.data1";
  wi.interface_phase_word = 2;
  wi.dialogue_open = wi.dialogue_has_focus = wi.view_motion_lock = wi.curve_editor_focus = 0;
  wi.console.has_command_window = false;
  wi.demo.state = -1;
  wi.demo.pause_flag = 0;
  reset_command_text_state(wi);
  if (!wi.windows_exist) return;
  if (wi.gui_flag != 0) read_display_options(wi, options.arguments);
  wi.registry.gui_flag = 1;
  init_window_kind_table(wi.registry);
  wi.registry.on_kind_closed = [&wi](int32_t kind) {
    reset_window_kind_state(wi, kind);
    if (kind == 3) wi.help_mode_word = 0;
    if (kind == 10) wi.curve_editor_focus = 0;  // the keyboard leaves the closed editor
  };
  wi.notifications.gui_flag = wi.gui_flag;
  init_notification_queue(wi.notifications);
  wi.program_folder = options.arguments.empty() ? std::string() : program_folder_of(options.arguments[0]);
  measure_screen(wi);
  set_field_steps(wi, 5, 4);  // the text fields of every panel
  window_layout layout = wi.layout();
  wi.default_physical_size = init_default_layout(layout, wi.screen, wi.default_physical_size);
  if (wi.gui_flag == 0) return;
  wi.layout_file = layout_file_name(options.home);
  if (read_window_layout_file(layout, wi.layout_file)) {
    // A layout saved on a larger screen is laid out again for this one.
    if (const int32_t side = fit_layout_to_area(layout, wi.screen, wi.default_physical_size, smallest_child_side))
      wi.default_physical_size = side;
  }
  reset_command_text_state(wi);
  open_command_window(wi);
  layout_command_window(wi);
  reset_console_text_ring(wi.console);
}

namespace {

// Moves window id to the client corners c (only its origin, keeping its
// size, unless sized) and records where it now lies. A window sized below
// its kind's least size (a picture window on a small area) takes the new
// size as its limit, so that the move does not grow it again.
void move_to_corners(window_registry& reg, int32_t id, const window_corners& c, bool sized, int32_t kind) {
  pw::select_window(id);
  int width = c.x2 - c.x1 + 1, height = c.y2 - c.y1 + 1;
  if (!sized) pw::get_window_size(width, height);
  if (sized) {
    const window_min_size& least = reg.min_size[static_cast<std::size_t>(kind)];
    pw::set_min_client_size(std::min(least.width, width), std::min(least.height, height));
  }
  // A window keeping its size keeps its top edge where the corners have it,
  // the panel (which opens upward from its corner) its bottom edge.
  const bool panel = reg.kind_window_id[kind_number(window_kind::environment)] == id;
  int32_t x1 = c.x1, y1 = sized || panel ? c.y1 : c.y2 - height + 1;
  if (!sized) {
    // A window keeping its size (a dialogue larger than its kind's corners)
    // goes no further than keeps its frame inside the area, its caption and
    // close box within reach, as every child is kept at the shrink itself.
    const pw::window_record& r = pw::windows().table[static_cast<std::size_t>(id)];
    const int area_height = pw::windows().table[0].height;
    const pw::frame_box was{x1 + r.frame_left, (area_height - y1 - height) + r.frame_top, width + r.frame_width,
                            height + r.frame_height};
    const pw::frame_box f =
        pw::fit_frame_inside(r, was, r.frame_width, r.frame_height, pw::windows().table[0].width, area_height);
    width = f.width - r.frame_width;
    height = f.height - r.frame_height;
    x1 = f.left - r.frame_left;
    y1 = area_height - (f.top - r.frame_top) - height;
  }
  pw::move_resize_window(x1, y1, x1 + width, y1 + height);
  record_window_resize(reg, id);
  if (sized) record_window_laid_out(reg, id);
}

// The default placement for the area of wi.screen in the registry, the one
// a start on a screen of that size makes; false, with the placement as it
// was, when the area is too small for it to be used (placement_is_usable).
bool place_windows_for_area(window_interface& wi) {
  window_registry& reg = wi.registry;
  const auto kept_geometry = reg.geometry;
  const auto kept_min_size = reg.min_size;
  const slice_window_geometry_store kept_slice = wi.slice;
  window_layout layout = wi.layout();
  const screen_metrics& m = wi.screen;
  const int32_t side = place_default_windows(layout, m, default_physical_size(m.screen_width, m.screen_height));
  if (!placement_is_usable(reg, m)) {
    reg.geometry = kept_geometry;
    reg.min_size = kept_min_size;
    wi.slice = kept_slice;
    return false;
  }
  wi.default_physical_size = side;
  return true;
}

// A main window grown after the windows were placed for a smaller area: the
// windows opened from now on are placed for the area as it is. The open ones
// stay where they lie and take the new corners of their kind when they close.
void place_later_windows_for_area(window_interface& wi) {
  window_registry& reg = wi.registry;
  picture_windows& pictures = wi.pictures;
  const auto lying = reg.geometry;
  if (!place_windows_for_area(wi)) return;
  const auto is_open = [&reg](int32_t kind) {
    const int32_t id = reg.kind_window_id[static_cast<std::size_t>(kind)];
    return id != 0 && is_registered_window(reg, id);
  };
  for (int32_t kind = 1; kind <= standard_window_kinds; ++kind) {
    if (kind == 9) continue;
    const int32_t holder = kind == 2 ? 1 : kind == 6 || kind == 7 ? 5 : kind;
    if (!is_open(holder)) continue;
    const auto k = static_cast<std::size_t>(kind);
    if (holder == kind) reg.corners_at_close[k] = reg.geometry[k];
    reg.geometry[k] = lying[k];
  }
  // The physical kind's corners stay those of the open window that holds
  // it; picture window 1 opens at the new ones.
  const window_corners physical_corners = reg.geometry[9];
  picture_window_record& physical = pictures.records[1];
  const bool physical_open = physical.window_id != 0 && is_registered_window(reg, physical.window_id);
  if (physical_open) {
    reg.corners_at_close[9] = physical_corners;
  } else {
    physical.corners = physical_corners;
  }
  const int32_t current = pictures.current_picture_window;
  if (current >= 1 && current <= picture_window_count) {
    const int32_t id = pictures.records[static_cast<std::size_t>(current)].window_id;
    if (id != 0 && is_registered_window(reg, id)) reg.geometry[9] = lying[9];
  }
}

namespace display = platform::display;

// A visible child window of the main window: its frame in the main
// window's client pixels (from the top left), the rows of its frame's top
// and caption, and what the frame adds to its client area.
struct child_window {
  display::window_handle handle;
  int32_t id;
  neighbour_window window;
  int frame_x, frame_y;
};

// The visible child windows of the main window, top first; none when the
// main window has no area.
std::vector<child_window> visible_children(const window_interface& wi) {
  const pw::window_record& main = pw::windows().table[0];
  display::point origin{0, 0};
  if (main.handle == 0 || main.width <= 0 || main.height <= 0 || !display::client_to_screen(main.handle, origin))
    return {};
  const picture_windows& pictures = wi.pictures;
  const auto is_picture = [&](int32_t id) {
    if (id == 0) return false;
    if (id == wi.registry.kind_window_id[static_cast<std::size_t>(kind_number(window_kind::computational))]) return true;
    for (int32_t n = 1; n <= picture_window_count; ++n) {
      if (pictures.records[static_cast<std::size_t>(n)].window_id == id) return true;
    }
    return false;
  };
  std::vector<child_window> children;
  for (const display::window_handle h : display::child_windows_top_first(main.handle)) {
    display::rect outer, client;
    display::point client_origin{0, 0};
    if (!display::is_window_visible(h) || !display::get_window_rect(h, outer) || !display::get_client_rect(h, client) ||
        !display::client_to_screen(h, client_origin))
      continue;
    const pw::window_record* r = pw::find_window_by_handle(h);
    const int32_t id = r != nullptr ? r->number : 0;
    const pw::frame_box f{outer.left - origin.x, outer.top - origin.y, outer.right - outer.left,
                          outer.bottom - outer.top};
    children.push_back({h, id, {f, client_origin.y - outer.top, is_picture(id)},
                        f.width - (client.right - client.left), f.height - (client.bottom - client.top)});
  }
  return children;
}

}  // namespace

// The child picture windows after the main window shrank: each one that now
// covers another window's caption, or a window with buttons, or has its own
// caption covered, moves to the nearest place clear of them, shrinking (its
// aspect kept) when it must. Where every such place is taken, it lies over
// a picture window's picture instead, raised above it. One that finds no
// place at all (an area too small for the standard windows themselves)
// stays where it lies.
void keep_clones_clear_of_captions(window_interface& wi) {
  const pw::window_record& main = pw::windows().table[0];
  const picture_windows& pictures = wi.pictures;
  std::vector<child_window> children = visible_children(wi);
  using child = child_window;
  for (int32_t n = 2; n <= picture_window_count; ++n) {
    const int32_t id = pictures.records[static_cast<std::size_t>(n)].window_id;
    const auto at = std::find_if(children.begin(), children.end(), [id](const child& c) { return id != 0 && c.id == id; });
    if (at == children.end()) continue;
    std::vector<neighbour_window> others;
    for (const child& c : children) {
      if (&c != &*at) others.push_back(c.window);
    }
    const pw::frame_box was = at->window.frame;
    if (is_clear_of_captions(was, at->window.caption_rows, others)) continue;
    const pw::window_record* r = pw::find_window_by_handle(at->handle);
    const auto place_for = [&](over_pictures over) {
      return place_clear_of_captions(was, at->frame_x, at->frame_y, at->window.caption_rows,
                                     r != nullptr ? r->aspect_x : 0, r != nullptr ? r->aspect_y : 0, others,
                                     main.width, main.height, smallest_child_side, over);
    };
    std::optional<pw::frame_box> place = place_for(over_pictures::beside);
    const bool raised = !place;
    if (raised) place = place_for(over_pictures::raised);
    if (!place) continue;
    (void)display::set_window_pos(at->handle, display::hwnd_top, place->left, place->top, place->width, place->height,
                                  raised ? display::swp::no_activate : display::swp::no_zorder | display::swp::no_activate);
    at->window.frame = *place;
  }
}

void clear_place_for_child(window_interface& wi, int32_t& x, int32_t& y, int32_t& side) {
  const pw::window_record& main = pw::windows().table[0];
  if (main.width <= 0 || main.height <= 0) return;
  int fw = 0, fh = 0;
  pw::get_window_frame_size(fw, fh);
  const int caption_rows = fw + fh;
  const pw::frame_box was{x - fw, main.height - y - side - caption_rows, side + 2 * fw, side + 2 * fw + fh};
  std::vector<neighbour_window> others;
  for (const child_window& c : visible_children(wi)) others.push_back(c.window);
  const bool inside = was.left >= 0 && was.top >= 0 && was.left + was.width <= main.width &&
                      was.top + was.height <= main.height;
  if (inside && is_clear_of_captions(was, caption_rows, others)) return;
  const auto place_for = [&](over_pictures over) {
    return place_clear_of_captions(was, 2 * fw, 2 * fw + fh, caption_rows, 1, 1, others, main.width, main.height,
                                   smallest_child_side, over);
  };
  std::optional<pw::frame_box> place = place_for(over_pictures::beside);
  if (!place) place = place_for(over_pictures::raised);
  if (!place) return;
  side = place->width - 2 * fw;
  x = place->left + fw;
  y = main.height - (place->top + caption_rows) - side;
}

bool follow_main_window_area(window_interface& wi) {
  if (!wi.windows_exist || wi.gui_flag == 0) return false;
  // The child windows stored with the layout reopened with "Physical" at
  // the places they had before the windows were laid out for this area.
  if (wi.fit_reopened_children && wi.window_control.reopen_children_pending == 0) {
    wi.fit_reopened_children = false;
    keep_clones_clear_of_captions(wi);
  }
  const pw::window_record& main = pw::windows().table[0];
  screen_metrics& m = wi.screen;
  if (main.width <= 0 || main.height <= 0 || (main.width == m.screen_width && main.height == m.screen_height))
    return false;
  const bool grew = main.width > m.screen_width || main.height > m.screen_height;
  const bool shrank = main.width < m.screen_width || main.height < m.screen_height;
  m.screen_width = main.width;
  m.screen_height = main.height;
  window_registry& reg = wi.registry;
  picture_windows& pictures = wi.pictures;
  store_current_picture_window(wi);
  window_corners& physical_corners = pictures.records[1].corners;
  if (placement_fits_area(wi.layout(), m)) {
    if (grew && wi.placed_for_area) place_later_windows_for_area(wi);
    if (shrank) keep_clones_clear_of_captions(wi);
    return false;
  }

  // The physical kind's corners stay those of the window that holds it;
  // the default placement's physical corners are picture window 1's.
  // An area too small for the command window and the panel at their least
  // sizes, or for picture windows with room for their captions, keeps the
  // placement as it was (the windows stay inside it, overlapping).
  const window_corners held = reg.geometry[9];
  if (!place_windows_for_area(wi)) {
    if (shrank) keep_clones_clear_of_captions(wi);
    return false;
  }
  wi.placed_for_area = true;
  reg.corners_at_close.fill(std::nullopt);
  physical_corners = reg.geometry[9];
  const int32_t current = pictures.current_picture_window;
  if (current > 1 && current <= picture_window_count) reg.geometry[9] = held;
  slice_window_geometry_store& slice = wi.slice;
  if (slice.stored && !window_fits_area({slice.x, slice.x + slice.width - 1, slice.y, slice.y + slice.height - 1}, m))
    slice.stored = false;

  // The open windows move to their new corners: the command and picture
  // windows take their new sizes too, the panels and boxes keep theirs.
  for (int32_t kind : {1, 8, 11, 5, 3, 4, 10}) {
    const int32_t id = reg.kind_window_id[static_cast<std::size_t>(kind)];
    if (id == 0) continue;
    move_to_corners(reg, id, reg.geometry[static_cast<std::size_t>(kind)], kind == 1 || kind == 8 || kind == 11, kind);
  }
  if (const int32_t id = pictures.records[1].window_id; id != 0 && is_registered_window(reg, id)) {
    const window_corners target = physical_corners;
    move_to_corners(reg, id, target, true, 9);
    physical_corners = target;
  }
  // The command window's text area is drawn afresh over a cleared window,
  // so that nothing of its frame at the old size stays inside it.
  if (get_window_handle(reg, -1) != 0) {
    platform::draw::clear_window();
    layout_command_window(wi);
  }
  keep_clones_clear_of_captions(wi);
  return true;
}

int activate_window_kind(window_interface& wi, int32_t kind) {
  if (!wi.windows_exist || kind < 1 || kind > max_window_kind) return 0;
  flush_drawing(wi.registry, 0);
  const int32_t id = get_window_handle(wi.registry, -kind);
  if (kind == 8) wi.notifications.computational_drawn = 1;
  if (kind == 9) wi.notifications.physical_drawn = 1;
  if (id != 0) return 1;
  // The line editor opens its window itself, set up for the curve it holds.
  if (kind == kind_number(window_kind::line_editing) && wi.curve_editor.open_window) {
    wi.curve_editor.open_window();
    return get_window_handle(wi.registry, -kind) != 0 ? 1 : 0;
  }
  struct opening {
    int32_t kind;
    const char* name;
  };
  static constexpr opening openings[] = {
      {8, "Computational"}, {9, "Physical"}, {10, "Line Editing"}, {11, "2D Curves"}};
  for (const opening& o : openings) {
    if (o.kind != kind) continue;
    const int32_t opened = open_standard_window(wi.registry, wi.registry.geometry[static_cast<std::size_t>(kind)],
                                                o.name, kind);
    if (opened == 0) return 0;
    if (kind == 9) {
      wi.window_control.reopen_children_pending = 1;  // the stored child windows follow it
      wi.fit_reopened_children = wi.placed_for_area;
      wi.pictures.records[1].window_id = opened;
      if (wi.pictures.current_picture_window == 0) wi.pictures.current_picture_window = 1;
      if (get_window_handle(wi.registry, -1) != 0) pw::raise_window();
    }
    if (kind == 8) layout_computational_window(wi, wi.registry.geometry[8], 0);
    if (kind == 9) layout_physical_window(wi, wi.registry.geometry[9], 0);
    if (kind == curve_window_kind) {
      const window_corners& c = wi.registry.geometry[static_cast<std::size_t>(kind)];
      layout_curve_window(wi, c.x1, c.x2, c.y1, c.y2, 0);
    }
    (void)get_window_handle(wi.registry, -kind);
  }
  return 1;
}

void close_window_interface(window_interface& wi) {
  close_demo_panel(wi);
  wi.interface_phase_word = 2;
}

}  // namespace hf::ui
