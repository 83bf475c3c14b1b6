// Window-interface start-up: once a run, brings up the interface in a fixed
// order (text state, display options, registry, program folder, screen
// metrics and the default and saved placement, the command window), and the
// services next to it: activating a window kind on demand, the beep, the
// backing-store option and the close at the end of a run.
//
// A layout file saved for a larger screen is laid out again for this one
// (fit_layout_to_area).
//
// Without windows ("-nogui" or no display) no console window, layout file or
// display option is touched, but the registry, the default placement and
// picture window 1 exist, and activate_window_kind opens the picture kinds 8
// to 11 on the headless display.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "ui/windows/window_interface.h"

namespace hf::ui {

struct startup_options {
  std::vector<std::string> arguments;  // argument 0 is the program's path
  std::string home;                    // HOME, the folder of the layout file
};

void start_window_interface(window_interface& wi, const startup_options& options);
// 1 when the window of kind is current afterwards (opening kinds 8 to 11 on
// demand), 0 without windows.
int activate_window_kind(window_interface& wi, int32_t kind);
// After the main window's client area changed size: the screen the windows
// are laid out on becomes that area, and when a standard window (open or
// where it would open) no longer lies inside it, caption included, every
// standard window is placed afresh by the default placement for the new
// area (the one a start on a screen of that size makes, a picture window
// below its least size where the area is small) and the open ones move
// there, so that no window covers another's caption or buttons. A child
// picture window that then covers a caption or a window with buttons, or
// has its own caption covered, moves to the nearest place clear of them,
// shrinking square when it must. An area
// that grows after such a placement places the windows afresh for it too,
// but the open ones stay where they lie and take their kind's new corners
// when they close, so that every window opened later is laid out for the
// area as it is then. The child windows stored with the layout that
// reopen with "Physical" after such a placement are kept clear of the
// captions the same way once they are open. True when the open windows
// were moved.
bool follow_main_window_area(window_interface& wi);
// Each child picture window that covers a caption or a window with buttons,
// or has its own caption covered, moves to the nearest place clear of them
// in the main window's area, shrinking square when it must.
void keep_clones_clear_of_captions(window_interface& wi);
// The place of a new child picture window with client side side whose
// lower-left client corner is (x, y) in the main window's client area (y
// upward): where its frame lies outside the area, covers a caption or a
// window with buttons, or has its caption covered, it moves to the nearest
// place clear of them, square, shrinking when it must.
void clear_place_for_child(window_interface& wi, int32_t& x, int32_t& y, int32_t& side);
// -1 returns the mode in the argument; 0 sets it back to -1; 1 or 2 store it.
void set_backing_store_mode(window_interface& wi, int32_t& mode);
void read_display_options(window_interface& wi, const std::vector<std::string>& arguments);
// The proposed side of the physical window for a screen.
int32_t default_physical_size(int32_t width, int32_t height);
// The folder of a program path with its final "/" ("" without one).
std::string program_folder_of(std::string_view path);
void close_window_interface(window_interface& wi);

}  // namespace hf::ui
