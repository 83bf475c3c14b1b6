// Demonstration menu: the menu of problems that the demonstration driver
// shows before every run, read from the file "menus" of the demonstration
// file store and shown as a small window of buttons, built with the widget
// toolkit in the scratch area of the widget pool.
//
// Menu file: lines of at most 128 characters. A menu at depth d (0 for the
// main menu) is made of the lines that begin with d TABs and then a
// character that is not a TAB:
//   "0Title"                          the menu's title (64 characters)
//   "N|title|description|file"        entry N (a digit 1 to 9); without a
//                                     file the entry opens the sub-menu of
//                                     the lines below it with one TAB more
// Titles, descriptions and files are cut at 32, 64 and 32 characters; a menu
// holds at most 15 entries, ".." and "Quit" included; sub-menus go at most
// five levels deep.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hf::ui {

struct window_interface;

inline constexpr std::size_t demo_menu_line_chars = 128;
inline constexpr std::size_t demo_menu_title_chars = 64;
inline constexpr std::size_t demo_entry_title_chars = 32;
inline constexpr std::size_t demo_entry_description_chars = 64;
inline constexpr std::size_t demo_entry_file_chars = 32;
inline constexpr std::size_t demo_menu_max_entries = 15;
inline constexpr std::size_t demo_menu_max_depth = 5;

struct demo_menu_entry {
  std::string title, description, file;  // trailing blanks cut
};

// One menu as shown: its title and entries in order.
struct demo_menu {
  std::string title;
  std::vector<demo_menu_entry> entries;
};

// A button of the shown menu, in pixels of the panel (y upward).
struct demo_menu_button {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

// The menu's state for the life of the program: the extracted menu file, the
// window, the position in the menu tree and the layout last shown.
struct demo_menu_state {
  // Copies the store entry "menus" into a temporary file and gives its path;
  // 0 when the store holds none. Unset: the platform's demonstration store.
  std::function<int64_t(std::string& temp_path)> extract_menu_file;
  std::string menu_file;  // the extracted file, removed by close_demo_menu
  bool file_read = false;
  std::vector<std::string> lines;  // the file's lines, each cut at 128 characters

  int32_t window = 0;  // the menu window's number, 0 before the first show
  std::string key;     // one digit per level below the main menu
  std::size_t depth = 0;

  int32_t origin_x = 0, origin_y = 0;  // the window's origin, for the pointer
  // Layout of the menu last shown, panel pixels (the panel stands at (1, 1)
  // of the window's client area).
  int32_t panel_width = 0, panel_height = 0;
  std::vector<demo_menu_button> buttons;
  demo_menu_button title_box;
  // Called each time a menu has been drawn, before the wait for a press
  // (the tests script their presses there); unset, nothing.
  std::function<void(const demo_menu& shown)> on_shown;
};

enum class demo_menu_status : int32_t { ok, no_menu_file };

// Reads the menu of the given key (empty: the main menu). The first call
// extracts and reads the menu file; without one the status says so and the
// menu stays empty. A key whose entry line is not found gives an empty menu.
[[nodiscard]] demo_menu_status read_demo_menu(demo_menu_state& s, std::string_view key, demo_menu& menu);

// Shows the menu and waits: the number (1 ... count) of the entry whose
// button was pressed, or -1 when the window was closed or the display ended.
// The widget pool's top and text fill are put back when it returns.
[[nodiscard]] int32_t show_demo_menu_window(window_interface& wi, demo_menu_state& s, const demo_menu& menu);

// Lays the menu out in panel pixels (buttons, title, panel size) by the
// toolkit's character cell and button size; the show uses it, and tests
// read it.
void layout_demo_menu(window_interface& wi, demo_menu_state& s, const demo_menu& menu);

enum class demo_menu_choice : int32_t { problem, end_demonstration, no_menu };

// Runs the menu from the main menu down until a problem is chosen (its store
// name in problem) or the demonstration ends ("Quit" or the window closed;
// problem blank). Without a menu file in the store: no_menu, and nothing is
// shown.
[[nodiscard]] demo_menu_choice run_demo_menu(window_interface& wi, demo_menu_state& s, std::string& problem);

// Hides the menu window while a problem runs.
void hide_demo_menu(window_interface& wi, demo_menu_state& s);
// Destroys the window and removes the extracted menu file.
void close_demo_menu(demo_menu_state& s);

// The position of the last non-blank character of a value (0 when blank).
[[nodiscard]] std::size_t menu_line_length(std::string_view text);

}  // namespace hf::ui
