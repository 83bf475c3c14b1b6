// The curve command text of the curve builder: "curd" with a spline
// ("csp3"), polyline ("lp3") or surface-intersection ("twsurf") segment,
// handed to the command input and run as typed. Long lists go in passes of
// about thirty point lines, each started by refresh bit 4.
#pragma once

#include <cstdint>
#include <string>

namespace hf::ui {

struct pick_context;

// While the point-list window is open, asks for the next pass (bit 4).
void request_curve_writing(pick_context& pc);
// One pass of the writer (the refresh pass calls it with bit 4 cleared).
void write_curve_command(pick_context& pc);

// The point line: 5 blanks and x, y, z in 1P,E14.7 with one blank between.
[[nodiscard]] std::string curve_point_line(float x, float y, float z);

}  // namespace hf::ui
