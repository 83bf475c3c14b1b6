// Curve window plots of the second common set: load curves (lcv) and 2D
// curves (lv, lvs, lvi) drawn as x-y graphs in the curve window, the angle
// check of 2D curves (ckl), and the switch of these plots (nopl, noplot,
// plot). Each plot command checks its numbers, records itself in
// curve_window_picture so that the window can be redrawn, and then, unless
// plots are off, selects the curve window and calls its plot routine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "commands/command_tables.h"
#include "run/command_io.h"
#include "run/run_context.h"

namespace hf::merge {
struct curve_plot_options;  // merge/surface_display/plot_option_keywords.h
}

namespace hf::commands {

inline constexpr int max_plot_list_curves = 50;
inline constexpr int curve2d_record_words = 5;
inline constexpr float max_polyline_angle_degrees = 180.0f;

// The last plot command of the curve window. It changes only when a plot
// command gets past its checks, and is kept while plots are off, so that
// "plot" brings back what was asked for last.
struct curve_window_picture {
  std::string picture_command = std::string(run::keyword_length, ' ');  // "lcv", "lv", "lvs", "lvi"
  int32_t plot_first = 0;  // the load curve of "lcv"; the first 2D curve of "lvs"
  int32_t plot_last = 0;   // the last 2D curve of "lvs"
  int32_t plot_list_count = 0;
  std::array<int32_t, max_plot_list_curves> plot_list{};  // 0: an entry that was refused
};

// The curve window and the 2D curves, set at start-up. Unset plot routines
// draw nothing; unset select_viewport means no window can be used. An unset
// curve2d_count counts no 2D curves.
struct curve_window_services {
  std::function<bool(int viewport)> select_viewport;
  std::function<void()> open_postscript_family_file;
  // Ends the picture that open_postscript_family_file began when no plot
  // routine of this build draws it (the plot routines end their own).
  std::function<void()> end_picture;
  std::function<int32_t()> curve2d_count;
  std::function<void(run::run_context&, run::ws_slot load_curve_slot, run::ws_slot point_slot, int32_t n)> plot_load_curve;
  std::function<void(run::run_context&, int32_t first, int32_t last)> plot_2d_curve_range;
  // The list may hold zero entries, which are skipped.
  std::function<void(run::run_context&, std::span<const int32_t> curves)> plot_2d_curve_list;
  // Warns at every inner node of curves first..last whose segment directions
  // differ by the limit angle (given as its cosine) or more.
  std::function<void(run::run_context&, int32_t first, int32_t last, float cos_limit)> check_polyline_angles;
  // The frame switch and fixed window of the plots (gset, nofr, fram) of
  // the run; unset or null: framed plots fitted to their data.
  std::function<const merge::curve_plot_options*()> plot_options;
};

struct curve_window_state {
  curve_window_picture picture;
  curve_window_services services;
};

// nopl, noplot: state word 14 := 1 (taken).  plot: := 0 (picture_changed).
handled_code no_plot_command(command_context& cc, curve_window_state& cw, const std::string& keyword);
handled_code plot_command(command_context& cc, curve_window_state& cw, const std::string& keyword);

// lcv  n
//
// n at least 0 and, when above 0, a defined load curve.
handled_code load_curve_plot_command(command_context& cc, curve_window_state& cw, const std::string& keyword);

// lv    (every 2D curve; a warning when none is defined)
handled_code all_curves_plot_command(command_context& cc, curve_window_state& cw, const std::string& keyword);

// lvs  first last
//
// Each from 1 to the 2D curve count; the range is plotted in rising order.
handled_code curve_range_plot_command(command_context& cc, curve_window_state& cw, const std::string& keyword);

// ckl  first last angle
//
// As "lvs" (and recorded as "lvs"), then checks the angles at the inner nodes
// of the curves against the angle, strictly between 0 and 180 degrees.
handled_code curve_angle_check_command(command_context& cc, curve_window_state& cw, const std::string& keyword);

// lvi  n1 n2 ... ;
//
// At most 50 curves. Each bad entry is reported on its own and left out; the
// good ones are plotted.
handled_code curve_list_plot_command(command_context& cc, curve_window_state& cw, const std::string& keyword);

// Draws the recorded picture again, when plots are on and the window can be
// used; "lv" takes the curve count of now.
void redraw_curve_window(command_context& cc, curve_window_state& cw);

}  // namespace hf::commands
