// The Window Control menu of the physical window: "Clone Window", "Create by
// Frame", "Free Child" and "Link Child" open and link child picture windows.
// Also the completions of the two commands that wait for a further mouse
// action (a left click links, a frame drag creates) and the reopening of
// the child windows that stored window layouts describe.
#pragma once

#include <cstdint>

namespace hf::ui {

struct window_interface;

// The values the items of the menu return.
inline constexpr int32_t clone_window_choice = 81, create_by_frame_choice = 82, free_child_choice = 83,
                         link_child_choice = 84;
inline constexpr int32_t smallest_child_side = 50;  // pixels

// The two menus of the store, made on first use in a run: the item list and
// the one-entry menu that opens it as a submenu. A handle belongs to the
// store generation it was made in; a new run's store makes them again.
struct window_control_menu_state {
  int32_t item_list = 0;
  int32_t menu = 0;
  uint32_t generation = 0;
  // Set when the physical window opens: the child windows of the stored
  // layouts are reopened when the command line next waits.
  int32_t reopen_children_pending = 0;
};

// The item list's handle (0 when the store has no free handle), its items
// 2 to 4 made available as the current window has a follower or not.
int32_t build_window_control_submenu(window_interface& wi);

// Shows "Window Control" at the pointer and carries out the choice.
void show_window_control_menu(window_interface& wi);

// 81 to 84 as the items; any other value does nothing.
void window_control_action(window_interface& wi, int32_t choice);

// A left click in a picture window: every window waiting to be linked is
// followed by the current one (not by itself) and waits no more.
void link_waiting_windows(window_interface& wi);

// What the completion of "Create by Frame" did after a frame drag.
enum class frame_create : int32_t {
  none_pending,  // the current window was not waiting for it
  created,       // the child placed by the user opened
  given_up,      // the placement was abandoned (a key, no release) or no child could open
};

// After a frame drag: a current window waiting for "Create by Frame" gets a
// child placed by the user that follows it; it waits no more either way.
[[nodiscard]] frame_create finish_create_by_frame(window_interface& wi);

// Opens a window for every defined picture window record that has none, laid
// out as the physical window, and asks the interpreter to draw and centre
// each when the live view has an extent: the commands run in that window, are
// not echoed, and leave the window current before current again. Nothing
// without a physical window.
void open_defined_child_windows(window_interface& wi);

// The reader's idle step: reopens the child windows once after the physical
// window opened. Returns 1 when it ran.
int32_t serve_child_window_reopening(window_interface& wi);

}  // namespace hf::ui
