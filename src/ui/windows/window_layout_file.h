// Window layout file: the default placement of the standard windows computed
// from the screen, the frame and the font, and the file ($HOME/.hfwindowsizes)
// in which the user's placement, the picture windows' settings and their view
// rotations are kept between program starts.
//
// Lines, each a 15-character label and six numbers of 6 columns (x1 x2 y1 y2
// and the minimum width and height), in this order:
//   "Physical      =" and "PhysicalN     =" for N = 2, 3, ...: one blank and
//                    eleven one-digit settings follow; then one line per
//                    elementary rotation, "rx 30.000"
//   "Computational =", "Command       =", "Graphics      =", "Dialogue      =",
//   "Help          =", "Line Editing  =", "2D Curves     =", "2D Slice      ="
#pragma once

#include <array>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "run/units/unit_files.h"
#include "ui/window_system/window_registry.h"
#include "ui/windows/picture_window_records.h"

namespace hf::ui {

inline constexpr std::size_t layout_line_chars = 128;

struct screen_metrics {
  int32_t screen_width = 0, screen_height = 0;
  int32_t frame_side = 0;    // b: width a window frame adds on each side
  int32_t title_height = 0;  // t
  int32_t panel_margin = 3;  // m
  int32_t char_width = 8, char_height = 16;
};

// Origin (y from the bottom of the screen) and size of the 2D slice window:
// the placement stored by the layout file or the window itself, and the
// default placement that the default layout computes from the screen.
inline constexpr int32_t slice_window_side = 400;
struct slice_window_geometry_store {
  int32_t x = 0, y = 0, width = 0, height = 0;
  bool stored = false;
  int32_t default_x = 0, default_y = 0;
};

// The default placement: 400 x 400 pixels in the top right corner of the
// screen, inside the frame of a top-level window.
void default_slice_window_geometry(const slice_window_geometry_store& store, int32_t& x, int32_t& y,
                                   int32_t& width, int32_t& height);
// Mode 0 recalls the stored placement into the four values (the default,
// stored now, when nothing was stored yet); any other mode stores them.
void slice_window_geometry(slice_window_geometry_store& store, int32_t& x, int32_t& y, int32_t& width,
                           int32_t& height, int mode);

struct window_layout {
  window_registry& registry;
  picture_windows& pictures;
  slice_window_geometry_store& slice;
};

// The file name: home without a final "/", then "/.hfwindowsizes".
std::string layout_file_name(std::string_view home);

// Fills the corners and minimum sizes of kinds 1 to 11 and the default slice
// placement from the screen (the area the windows lie in), and defines
// picture window 1 at the physical corners. proposed_size is the side
// proposed for the physical window; the side used is returned.
int32_t init_default_layout(window_layout& layout, const screen_metrics& m, int32_t proposed_size);
// The same placement without touching the picture window records: the
// corners and minimum sizes of kinds 1 to 11 and the default slice placement.
int32_t place_default_windows(window_layout& layout, const screen_metrics& m, int32_t proposed_size);
// True when a window with these client corners lies, frame and caption
// included, inside the screen of m.
bool window_fits_area(const window_corners& c, const screen_metrics& m);
// True when every standard window (kinds 1, 3, 4, 5, 8, 9, 10 and 11, where
// it would open) and picture window 1 fit the screen of m.
bool placement_fits_area(const window_layout& layout, const screen_metrics& m);

// The least side of a picture window's client area that a placement for a
// small screen may give it (below its least size, as the start does): its
// caption still holds the close box.
inline constexpr int32_t least_placed_picture_side = 40;  // pixels
// True when the placement of the windows of a phase (command, panel,
// computational, physical) lies inside the screen of m, the command window
// and the panel at their least sizes, the picture windows at least
// least_placed_picture_side on a side.
bool placement_is_usable(const window_registry& reg, const screen_metrics& m);

// A layout read from the file for another screen, fitted to the screen of
// m: when a standard window or picture window 1 does not fit it, every
// standard window takes the default placement for it (as a start without
// the file would; the picture windows keep their settings and rotations)
// and a stored 2D slice placement that does not fit is dropped. A child
// picture window (2 to 8) then moves, where the standard windows were
// placed afresh or where it does not fit itself, to the nearest place inside
// the screen that covers no caption nor the command window or the panel and
// whose own caption no window covers, shrinking (its aspect kept, to a side
// of least_clone_side at the least) when it must; one that finds no place
// is dropped from the run's layout (the file keeps it until the next save).
// Returns the physical side used when the standard windows were placed
// afresh, 0 when the layout fitted.
int32_t fit_layout_to_area(window_layout& layout, const screen_metrics& m, int32_t proposed_size,
                           int32_t least_clone_side);

// Replaces line by the keyword in small letters without blanks, one blank
// and the value text. Returns the keyword length, its negative when no value
// follows the "=", 0 (and a blank line) when the line is no keyword line.
int normalise_layout_line(std::string& line);
// The first number of text (at most five characters, an optional "-" then
// digits); end is the index after its last character, 0 when there is none.
int32_t parse_short_integer(std::string_view text, std::size_t& end);
// Six numbers and up to eleven setting digits (the rest 0); false when fewer
// than six numbers can be read.
bool parse_layout_numbers(std::string_view text, std::array<int32_t, 6>& numbers, picture_settings& settings);

// Applies the lines of a layout file: unreadable lines are skipped, a read
// error ends the reading with what was applied.
void read_window_layout(window_layout& layout, std::FILE* file);
// Reads the named file when it exists; false when it could not be opened.
bool read_window_layout_file(window_layout& layout, const std::string& path);

// The lines of the layout file for the current placement.
std::vector<std::string> window_layout_lines(const window_layout& layout);
// Writes the file as a whole new file renamed over the old one (a
// replacement of units), so that a failed write (a full disk, the file size
// limit) leaves the file saved before as it was; where the rename would
// change the old file otherwise (a hard link, a home folder that takes no
// new file, another owner or group) it is written in place. show_line gets "Saving
// window configuration", or "Cannot save configuration", the file's name and
// the reason on lines of their own when it cannot be made; a failed write
// adds the write error, the name, the reason and, for a whole new file, that
// the old file is kept.
void save_window_layout(const window_layout& layout, const std::string& path, run::unit_files& units,
                        const std::function<void(std::string_view)>& show_line);

// The elementary rotations of a stored rotation: axis letter and degrees,
// angles of at most 1.0e-5 radians dropped.
std::vector<std::pair<char, double>> decompose_rotation(const view_rotation& rotation);
// An angle with five significant digits, as the rotation lines write it.
std::string format_layout_angle(double degrees);

}  // namespace hf::ui
