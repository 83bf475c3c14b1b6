// Command text of the fit results: the fitted surface as an "sd ... bsps"
// command and the four boundary curves as one "curd" command of four "bsp3"
// pieces, written in passes of at most 50 control point lines so that the
// command input takes them a pass at a time. The writers only produce lines;
// the caller hands each to the command input and, when a writer says another
// pass is due, sets its refresh bit and calls it again with number 0.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>

namespace hf::geometry {

// Between passes: where each writer stands.
struct fit_command_writer_state {
  int32_t surface_phase = 0;           // 0 idle, 1 writing control points
  int64_t surface_points_written = 0;
  int32_t curve_phase = 0;             // 0 idle, 1-4 writing curve 1-4
  int64_t curve_points_written = 0;
};

// One line: its text (no newline), whether it is the first of its pass (the
// clear flag) and whether a separator follows it (every line but the closing
// ";;" of the surface text).
using fit_command_line_sink = std::function<void(std::string_view line, bool first_of_pass, bool separator)>;

inline constexpr int32_t fit_command_lines_per_pass = 50;

// The scaled exponent form of a knot or coordinate, squeezed: 1.25 gives
// "1.250000E+00", -0.25 "-2.500000E-01", 0 "0.000000E+00".
std::string format_fit_number(float value);

// One pass of the surface text from the fitted surface of the tail of the
// point set in words (the whole slot). number is used only when a new text
// starts. Returns true when another pass is due (bit 64). Nothing happens
// without a surface fit in the tail.
[[nodiscard]] bool write_surface_commands(fit_command_writer_state& state, std::span<const int32_t> words,
                                          int32_t number, const fit_command_line_sink& sink);

// One pass of the curve text of the boundary fit. Returns true when another
// pass is due (bit 32). Nothing happens without a boundary fit in the tail.
[[nodiscard]] bool write_boundary_curve_commands(fit_command_writer_state& state, std::span<const int32_t> words,
                                                 int32_t number, const fit_command_line_sink& sink);

}  // namespace hf::geometry
