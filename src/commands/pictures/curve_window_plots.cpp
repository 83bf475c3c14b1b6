// Curve window plots: the checks of each plot command, its record for the
// redraw, and the common plot step.
#include "commands/pictures/curve_window_plots.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <numbers>
#include <utility>

#include "commands/command_context.h"
#include "commands/definitions/delegated_definition_state.h"
#include "commands/definitions/model_data_state.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::commands {
namespace {

// text followed by n in 8 columns, then tail.
std::string with_number(std::string_view text, int32_t n, std::string_view tail = {}) {
  char digits[16];
  std::snprintf(digits, sizeof digits, "%8d", static_cast<int>(n));
  std::string s(text);
  s += digits;
  s += tail;
  return s;
}

int32_t curve2d_count(const curve_window_state& cw) {
  return cw.services.curve2d_count ? cw.services.curve2d_count() : 0;
}

// A load curve is defined when the first of its two words is above 0.
bool is_load_curve_defined(const run::run_context& rc, int32_t n) {
  const std::span<const int32_t> curves = rc.ws.array(run::ws_slot::load_curves);
  const int64_t word = int64_t{load_curve_words} * (n - 1);
  return n >= 1 && word < static_cast<int64_t>(curves.size()) && curves[static_cast<std::size_t>(word)] > 0;
}

// A 2D curve is defined when it has at least 2 points (word 2 of its record).
bool is_curve2d_defined(const run::run_context& rc, int32_t n) {
  const std::span<const int32_t> curves = rc.ws.array(run::ws_slot::curve2d_records);
  const int64_t word = int64_t{curve2d_record_words} * (n - 1) + 1;
  return n >= 1 && word < static_cast<int64_t>(curves.size()) && curves[static_cast<std::size_t>(word)] >= 2;
}

// The message refusing a 2D curve number outside 1 to count; empty when in.
std::string curve_number_fault(int32_t n, int32_t count) {
  if (n < 1) return " error - 2D curve definition number must be positive";
  if (n > count) return with_number(" error - 2D curve definition number must not exceed ", count);
  return {};
}

// Reads a 2D curve number from 1 to count. False when the read failed or the
// number was refused (reported).
bool read_curve_number(run::command_io& io, std::string_view prompt, int32_t count, int32_t& n) {
  if (!run::read_integer_value(io, prompt, n)) return false;
  const std::string fault = curve_number_fault(n, count);
  if (fault.empty()) return true;
  run::report_input_error(io, fault);
  return false;
}

void record(curve_window_picture& p, std::string_view command) {
  p.picture_command = run::pad_right(command, run::keyword_length);
}

// The plot step that follows the record: nothing while plots are off; a
// message when the curve window cannot be used.
template <typename Plot>
void plot_in_curve_window(command_context& cc, curve_window_state& cw, Plot&& plot) {
  if (cc.run.state.get_state_word(run::state_word::no_plot) != 0) return;
  if (!cw.services.select_viewport || !cw.services.select_viewport(curve_window_viewport)) {
    run::write_message(cc.run.io, " error - cannot open curve window for graphics");
    return;
  }
  if (cw.services.open_postscript_family_file) cw.services.open_postscript_family_file();
  // A plot routine that is not in this build leaves the picture begun: it
  // ends empty, so that its file is complete.
  if (!plot() && cw.services.end_picture) cw.services.end_picture();
}

// Repeats the recorded plot; false when its plot routine is not in this build.
bool plot_recorded_picture(command_context& cc, curve_window_state& cw) {
  const curve_window_picture& p = cw.picture;
  const curve_window_services& s = cw.services;
  run::run_context& rc = cc.run;
  const std::string& command = p.picture_command;
  if (run::keyword_is(command, "lcv")) {
    if (!s.plot_load_curve) return false;
    s.plot_load_curve(rc, run::ws_slot::load_curves, run::ws_slot::load_curve_points, p.plot_first);
  } else if (run::keyword_is(command, "lv")) {
    if (!s.plot_2d_curve_range) return false;
    s.plot_2d_curve_range(rc, 1, curve2d_count(cw));
  } else if (run::keyword_is(command, "lvs")) {
    if (!s.plot_2d_curve_range) return false;
    s.plot_2d_curve_range(rc, p.plot_first, p.plot_last);
  } else if (run::keyword_is(command, "dndd")) {
    // The last definition and node count that dndd gave.
    const delegated_definition_services& dd = cc.definitions.services;
    if (!dd.plot_nodal_distribution) return false;
    dd.plot_nodal_distribution(rc, 0, 0);
  } else if (run::keyword_is(command, "lvi")) {
    const auto count = static_cast<std::size_t>(std::clamp(p.plot_list_count, 0, max_plot_list_curves));
    if (!s.plot_2d_curve_list) return false;
    s.plot_2d_curve_list(rc, std::span<const int32_t>(p.plot_list.data(), count));
  } else {
    return false;
  }
  return true;
}

}  // namespace

handled_code no_plot_command(command_context& cc, curve_window_state&, const std::string&) {
  cc.run.state.set_state_word(run::state_word::no_plot, 1);
  return handled_code::taken;
}

handled_code plot_command(command_context& cc, curve_window_state&, const std::string&) {
  cc.run.state.set_state_word(run::state_word::no_plot, 0);
  return handled_code::picture_changed;
}

handled_code load_curve_plot_command(command_context& cc, curve_window_state& cw, const std::string&) {
  run::command_io& io = cc.run.io;
  run::mark_picture_word(io);
  int32_t n = 0;
  if (!run::read_integer_value(io, " load curve number:", n)) return handled_code::taken;
  if (n < 0) {
    run::report_input_error(io, " error - load curve number must be non-negative");
    return handled_code::taken;
  }
  // Load curve 0 goes to the plot routine unchecked.
  if (n > 0 && (n > cc.model_data.counts.load_curve_count || !is_load_curve_defined(cc.run, n))) {
    run::report_input_error(io, with_number(" error - load curve number ", n, " not defined"));
    return handled_code::taken;
  }
  record(cw.picture, "lcv");
  cw.picture.plot_first = n;
  plot_in_curve_window(cc, cw, [&] { return plot_recorded_picture(cc, cw); });
  return handled_code::taken;
}

handled_code all_curves_plot_command(command_context& cc, curve_window_state& cw, const std::string&) {
  run::mark_picture_word(cc.run.io);
  if (curve2d_count(cw) <= 0) {
    run::write_message(cc.run.io, " warning - no 2D curves have been defined");
    return handled_code::taken;
  }
  record(cw.picture, "lv");
  plot_in_curve_window(cc, cw, [&] { return plot_recorded_picture(cc, cw); });
  return handled_code::taken;
}

namespace {

// lvs and ckl: the two curve numbers, rising. False when either was refused.
bool read_curve_range(command_context& cc, curve_window_state& cw, int32_t& first, int32_t& last) {
  const int32_t count = curve2d_count(cw);
  if (!read_curve_number(cc.run.io, " first line number:", count, first)) return false;
  if (!read_curve_number(cc.run.io, " last line number:", count, last)) return false;
  if (last < first) std::swap(first, last);
  return true;
}

void record_range(curve_window_picture& p, int32_t first, int32_t last) {
  record(p, "lvs");
  p.plot_first = first;
  p.plot_last = last;
}

}  // namespace

handled_code curve_range_plot_command(command_context& cc, curve_window_state& cw, const std::string&) {
  run::mark_picture_word(cc.run.io);
  int32_t first = 0;
  int32_t last = 0;
  if (!read_curve_range(cc, cw, first, last)) return handled_code::taken;
  record_range(cw.picture, first, last);
  plot_in_curve_window(cc, cw, [&] { return plot_recorded_picture(cc, cw); });
  return handled_code::taken;
}

handled_code curve_angle_check_command(command_context& cc, curve_window_state& cw, const std::string&) {
  run::command_io& io = cc.run.io;
  int32_t first = 0;
  int32_t last = 0;
  if (!read_curve_range(cc, cw, first, last)) return handled_code::taken;
  // Recorded as "lvs": a redraw repeats the plot, not the check.
  record_range(cw.picture, first, last);
  float angle = 0.0f;
  if (!run::read_real_value(io, " maximum angle (0-180):", angle)) return handled_code::taken;
  if (!(angle > 0.0f && angle < max_polyline_angle_degrees)) {
    run::report_input_error(io, " error - angle out of range");
    return handled_code::taken;
  }
  const float degrees_to_radians = std::numbers::pi_v<float> / 180.0f;
  if (cw.services.check_polyline_angles) {
    cw.services.check_polyline_angles(cc.run, first, last, std::cos(angle * degrees_to_radians));
  }
  plot_in_curve_window(cc, cw, [&] { return plot_recorded_picture(cc, cw); });
  return handled_code::taken;
}

handled_code curve_list_plot_command(command_context& cc, curve_window_state& cw, const std::string&) {
  run::command_io& io = cc.run.io;
  // Read into a list of our own: the record changes only once the list passed.
  std::array<int32_t, max_plot_list_curves> list{};
  int32_t count = 0;
  if (run::read_integer_list(io, "line number", list, count) != run::list_ok) return handled_code::taken;
  count = std::clamp(count, 0, max_plot_list_curves);
  const int32_t defined = curve2d_count(cw);
  int32_t valid = 0;
  for (int32_t i = 0; i < count; ++i) {
    int32_t& n = list[static_cast<std::size_t>(i)];
    std::string fault = curve_number_fault(n, defined);
    if (fault.empty() && !is_curve2d_defined(cc.run, n)) {
      fault = with_number(" error - curve number ", n, " is not defined");
    }
    if (fault.empty()) {
      ++valid;
      continue;
    }
    run::report_input_error(io, fault);
    n = 0;
  }
  if (valid == 0) {
    cw.picture.plot_list_count = 0;
    run::write_message(io, " warning - no valid 2D curves in the list");
    return handled_code::taken;
  }
  record(cw.picture, "lvi");
  cw.picture.plot_list = list;
  cw.picture.plot_list_count = count;
  plot_in_curve_window(cc, cw, [&] { return plot_recorded_picture(cc, cw); });
  return handled_code::taken;
}

void redraw_curve_window(command_context& cc, curve_window_state& cw) {
  plot_in_curve_window(cc, cw, [&] { return plot_recorded_picture(cc, cw); });
}

}  // namespace hf::commands
