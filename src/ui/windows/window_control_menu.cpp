// The Window Control menu and the child picture windows it makes: the menu
// in the popup store, its four commands, the link made by the next click,
// the child made by the next frame drag and the reopening of stored windows.
#include "ui/windows/window_control_menu.h"

#include <string>
#include <string_view>

#include "platform/window/popup_menu_definitions.h"
#include "platform/window/window_table.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/picture_window_switching.h"
#include "ui/windows/queued_command_text.h"
#include "ui/windows/window_interface.h"
#include "ui/windows/window_preferences.h"

namespace hf::ui {
namespace window_control_detail {

namespace pw = platform::window;

constexpr std::string_view item_definition = "Clone Window%x81|Create by Frame%x82|Free Child%x83|Link Child%x84";
constexpr std::string_view menu_definition = "Window Control%m";
constexpr int32_t physical_kind = kind_number(window_kind::physical);

// Pending actions of a record (its waiting_link word).
constexpr int32_t no_action = 0, create_pending = 1, link_pending = 2;

bool valid_window(int32_t n) { return n >= 1 && n <= picture_window_count; }

picture_window_record& control_record(window_interface& wi, int32_t n) {
  return wi.pictures.records[static_cast<std::size_t>(n)];
}

// The handles are those of the store in use, or 0 when the store was
// emptied (a new run) since they were made.
void forget_stale_handles(window_control_menu_state& m) {
  const pw::popup_menu_store& store = pw::popup_menus();
  if (store.initialised && store.generation == m.generation) return;
  m.item_list = 0;
  m.menu = 0;
}

int32_t new_menu(window_control_menu_state& m, std::string_view definition, int32_t submenu) {
  const int32_t handle = pw::new_popup_menu();
  if (handle == 0) return 0;
  m.generation = pw::popup_menu_generation();
  pw::add_to_popup_menu(handle, definition, static_cast<int>(definition.size()), submenu);
  return handle;
}

// Lets the user place the frame of a new child and opens it, square, at the
// place chosen; with link it follows the current window. Nothing without a
// physical window or when the placement did not end with a release. A child
// whose frame waited while the windows were laid out for a new main window
// area opens clear of the captions and of the windows with buttons, as the
// children open then were kept. True when the child opened.
bool create_placed_child(window_interface& wi, int32_t link) {
  if (get_window_handle(wi.registry, -physical_kind) == 0) return false;
  int x = 0, y = 0, width = 0, height = 0;
  pw::get_window_origin(x, y);
  pw::get_window_size(width, height);
  int32_t cx = x, cy = y, side = width;
  bool followed = false;
  if (!drag_window_frame(wi, cx, cy, side, smallest_child_side, &followed)) return false;
  if (followed && wi.clear_place_for_child) wi.clear_place_for_child(cx, cy, side);
  int32_t status = 0;
  if (create_child_window(wi, cx, cy, side, side, link, status) == 0) return false;
  append_history_text(wi, "rx 0", 0, 1, 0);
  return true;
}

bool live_extent_valid(window_interface& wi) {
  if (!wi.window_view_extent) return false;
  const view_extent_words live = wi.window_view_extent(0);
  if (!live.extent) return false;
  const std::array<float, 6>& e = *live.extent;
  return e[0] < e[3] && e[1] < e[4] && e[2] < e[5];
}

// Queues a window action's command (not echoed, as no one typed it) that
// first makes picture window w current, so that it runs there.
void queue_window_switch(window_interface& wi, int32_t w, std::string_view command) {
  std::string text{queue_marker, ' ', static_cast<char>('1' + w)};
  text += command;
  append_history_text(wi, text, 0, 1, queue_group_text);
}

// Opens record w's window from its stored corners under a dynamic kind.
int32_t open_stored_window(window_interface& wi, int32_t w) {
  const window_corners& c = control_record(wi, w).corners;
  window_prefs prefs;
  reset_window_prefs(prefs);
  set_window_pref_size(prefs, c.x2 - c.x1 + 1, c.y2 - c.y1 + 1);
  set_window_pref_position(prefs, c.x1, c.y1);
  const std::string title = "Physical " + std::to_string(w);
  set_window_pref_title(prefs, title, static_cast<int32_t>(title.size()));
  set_window_pref_icon_title(prefs, title, static_cast<int32_t>(title.size()));
  set_window_pref_aspect(prefs, 1, 1);
  if (wi.backing_store_mode != -1) set_window_pref_background(prefs, wi.backing_store_mode);
  int32_t kind = 0;
  return open_window_from_prefs(wi.registry, prefs, kind);
}

}  // namespace window_control_detail

int32_t build_window_control_submenu(window_interface& wi) {
  using namespace window_control_detail;
  window_control_menu_state& m = wi.window_control;
  forget_stale_handles(m);
  if (m.item_list == 0) {
    m.item_list = new_menu(m, item_definition, 0);
    if (m.item_list == 0) return 0;
  }
  const int32_t followed = get_linked_window(wi) != 0 ? 1 : 0;
  pw::set_popup_item_state(m.item_list, 2, followed);      // Create by Frame
  pw::set_popup_item_state(m.item_list, 3, 1 - followed);  // Free Child
  pw::set_popup_item_state(m.item_list, 4, followed);      // Link Child
  return m.item_list;
}

void show_window_control_menu(window_interface& wi) {
  using namespace window_control_detail;
  window_control_menu_state& m = wi.window_control;
  const int32_t items = build_window_control_submenu(wi);
  if (items == 0) return;
  if (m.menu == 0) m.menu = new_menu(m, menu_definition, items);
  if (m.menu == 0) return;
  window_control_action(wi, pw::show_popup_menu(m.menu));
}

void window_control_action(window_interface& wi, int32_t choice) {
  using namespace window_control_detail;
  const int32_t c = wi.pictures.current_picture_window;
  switch (choice) {
    case clone_window_choice:
      (void)create_placed_child(wi, 0);
      return;
    case create_by_frame_choice:
      if (valid_window(c)) control_record(wi, c).waiting_link = create_pending;
      return;
    case free_child_choice:
      if (valid_window(c)) control_record(wi, c).linked_window = 0;
      return;
    case link_child_choice:
      if (valid_window(c)) control_record(wi, c).waiting_link = link_pending;
      return;
    default:
      return;
  }
}

void link_waiting_windows(window_interface& wi) {
  using namespace window_control_detail;
  const int32_t clicked = wi.pictures.current_picture_window;
  for (int32_t w = 1; w <= picture_window_count; ++w) {
    picture_window_record& r = control_record(wi, w);
    if (r.waiting_link != link_pending) continue;
    if (w != clicked) r.linked_window = clicked;
    r.waiting_link = no_action;
  }
}

frame_create finish_create_by_frame(window_interface& wi) {
  using namespace window_control_detail;
  const int32_t c = wi.pictures.current_picture_window;
  if (!valid_window(c) || control_record(wi, c).waiting_link != create_pending) return frame_create::none_pending;
  control_record(wi, c).waiting_link = no_action;
  return create_placed_child(wi, 1) ? frame_create::created : frame_create::given_up;
}

void open_defined_child_windows(window_interface& wi) {
  using namespace window_control_detail;
  if (get_window_handle(wi.registry, physical_kind) == 0) return;
  const int32_t c = wi.pictures.current_picture_window;
  bool any_queued = false;
  for (int32_t w = 1; w <= picture_window_count; ++w) {
    if (control_record(wi, w).defined == 0 || control_record(wi, w).window_id != 0) continue;
    // The window takes the live view but keeps its stored rotation.
    if (wi.save_live_view_into) wi.save_live_view_into(w, &control_record(wi, w).rotation);
    const int32_t id = open_stored_window(wi, w);
    if (id == 0) continue;
    control_record(wi, w).window_id = id;
    int32_t status = 0;
    update_window_view(wi, w, status);
    (void)get_window_handle(wi.registry, -physical_kind);
    record_window_placement(wi.registry);
    const picture_window_geometry& g = wi.picture_layout.physical;
    layout_physical_window(wi, {g.origin_x, g.origin_x + g.extent_width - 1, g.origin_y,
                                g.origin_y + g.extent_height - 1}, 0);
    if (wi.copy_window_data_from && valid_window(c)) wi.copy_window_data_from(c);
    if (live_extent_valid(wi)) {
      queue_window_switch(wi, w, "r 0 center");
      any_queued = true;
    }
  }
  int32_t status = 0;
  if (!valid_window(c)) return;
  if (any_queued) queue_window_switch(wi, c, "");  // the next typed line runs in c
  update_window_view(wi, c, status);
  // The physical layout was last made for a reopened window: it is made
  // again for the window current now, so its pictures fit it.
  if (get_window_handle(wi.registry, -physical_kind) != 0)
    layout_physical_window(wi, wi.registry.geometry[physical_kind], 0);
}

int32_t serve_child_window_reopening(window_interface& wi) {
  if (wi.window_control.reopen_children_pending == 0) return 0;
  wi.window_control.reopen_children_pending = 0;
  open_defined_child_windows(wi);
  return 1;
}

}  // namespace hf::ui
