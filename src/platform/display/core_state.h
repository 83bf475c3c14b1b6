// State of the display core shared by its files: the open backend, the window
// tree with each window's geometry, update region and client raster, the
// message queue, pointer and key state, the clipboard, the menus and the
// headless script. Internal to platform/display; one instance per process,
// reached through core().
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/display/backend.h"
#include "platform/display/display.h"
#include "platform/display/raster.h"

namespace hf::platform::display::internal {

// Frame thickness of a window style on each side of the client area.
struct frame_sizes {
  int left = 0, top = 0, right = 0, bottom = 0;
};
frame_sizes frame_of_style(std::uint32_t style);

struct owed_picture;  // owed_pictures.cpp

struct window_data {
  window_handle handle = 0;
  window_handle parent = 0;
  std::string class_name;
  window_procedure_fn procedure = nullptr;
  std::uint32_t class_style = 0;
  std::uint32_t style = 0;
  std::string title;
  std::uintptr_t child_id = 0;
  rect outer;            // parent client coordinates (screen for top-level)
  rect normal_position;  // outer rectangle when restored
  bool visible = false;
  bool minimised = false;
  bool maximised = false;
  bool shown_once = false;
  bool being_destroyed = false;
  std::vector<window_handle> children;  // stacking order, top first
  std::optional<rect> update;           // bounding rectangle, client coordinates
  bool erase_pending = false;
  raster pixels;  // the client area
  dc_handle own_dc = 0;
  // A picture drawn without painting (begin_unpainted_picture): while
  // painting_deferred, drawing into the window paints nothing; owed then
  // holds how to paint it when the raster is next read or drawn into.
  bool painting_deferred = false;
  std::shared_ptr<owed_picture> owed;
};

struct menu_item {
  std::uint32_t flags = 0;
  std::uintptr_t id = 0;
  menu_handle submenu = 0;
  std::string text;
};

struct clipboard_data {
  bool open = false;
  window_handle opened_by = 0;
  bool emptied_by_opener = false;
  bool ours = false;  // false: another program holds the clipboard (or nobody)
  window_handle owner = 0;
  std::optional<std::string> text;
};

// The character that translate_message gives the key down last turned into
// a message (the backend knows it; the virtual key alone does not say it).
struct key_character {
  window_handle window = 0;
  std::uintptr_t virtual_key = 0;
  int character = 0;
};

struct core_state {
  bool open = false;
  backend_kind kind = backend_kind::headless;
  std::unique_ptr<display_backend> backend;
  std::uintptr_t next_handle = 0x10000;
  std::uint32_t last_error = 0;

  std::vector<window_class> classes;
  std::map<window_handle, std::unique_ptr<window_data>> windows;
  std::vector<window_handle> top_levels;  // stacking order, top first

  std::deque<message_record> queue;
  bool quit_pending = false;
  int quit_code = 0;

  point pointer;
  std::set<int> held_keys;  // virtual keys and buttons down
  window_handle capture = 0;
  window_handle focus = 0;       // the window last clicked
  window_handle last_shown = 0;  // the top-level window shown last
  key_character last_key;
  cursor_handle cursor = 0;
  bool in_menu = false;

  raster overlay;
  raster unpainted_sink;  // 0 x 0: what drawing into a deferring window paints
  std::set<dc_handle> screen_dcs;  // from get_dc(0), freed by release_dc

  clipboard_data clipboard;
  std::map<menu_handle, std::vector<menu_item>> menus;
};
core_state& core();

window_data* find_window(window_handle w);
window_handle new_handle();
// The window's outer and client rectangles in screen coordinates.
rect screen_outer_rect(const window_data& w);
rect screen_client_rect(const window_data& w);
int client_width(const window_data& w);
int client_height(const window_data& w);
// Visible with every ancestor, and not minimised.
bool is_showing(const window_data& w);
backend_window describe_for_backend(const window_data& w);
// Tells the backend where the window and its children now are.
void notify_subtree_changed(window_handle w);
// Paints the pictures every window owes (before the screen is composed).
void settle_all_owed_pictures();
// Hands every changed raster (and the overlay) to the backend.
void present_dirty_rasters();
// Frees every window without sending messages (closing the display).
void free_all_windows();

// Where a screen point falls: the deepest showing window whose outer
// rectangle holds it, and whether it is inside that window's client area.
struct hit_result {
  window_handle window = 0;
  bool in_client = false;
  bool in_caption = false;
};
hit_result window_at(point screen);

// Turns one backend event into messages (posted or sent).
void handle_backend_event(const backend_event& e);
// A modal panel's loop reads the input itself. The release of a button or key
// that the windows saw go down still reaches them, so the press they hold ends
// (a button's capture with it); false for any other event, which is left.
bool route_held_release(const backend_event& e);

// Headless script steps, kept in order until run.
struct script_step {
  enum class kind {
    move_pointer, press_button, release_button, double_click, press_key, hold_key,
    release_key, type_text, close_window, drag_frame, drag_caption, end_session,
    clipboard_from_other_program, quit,
    // Answers of modal calls, never run as input.
    menu_path, message_box_answer, font_answer, font_cancel,
  };
  kind type = kind::move_pointer;
  int x = 0, y = 0;
  int value = 0;  // button, virtual key, exit code or message-box button
  std::uintptr_t modifiers = 0;
  bool alt = false;
  window_handle window = 0;
  rect outer;
  std::string text;
  std::vector<int> path;
  logical_font font;
};
std::deque<script_step>& script_steps();
bool is_modal_answer(const script_step& s);

}  // namespace hf::platform::display::internal
