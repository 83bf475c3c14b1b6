// What the handlers of the 2D curve commands share: the command's context,
// the two kinds of error, the prompted readers and the curve-number check.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "expr/expression_state.h"
#include "geometry/curves_2d/curve_2d_store.h"
#include "run/run_context.h"

namespace hf::geometry {

struct curve_command {
  run::run_context& rc;
  expr::expression_state& expressions;
  curve_2d_store store;
  std::string keyword;  // as read, blank-padded to 8

  run::command_io& io() { return rc.io; }
  curve_2d_state& st() { return store.state(); }
};

// Reported error: the message and an input error.
void report_error(curve_command& c, std::string_view text);
// Line-discarding error: the message, and the rest of the line is dropped.
void discard_error(curve_command& c, std::string_view text);

// Prompted readers: true when a value was read.
[[nodiscard]] bool read_real(curve_command& c, std::string_view prompt, float& value);
[[nodiscard]] bool read_integer(curve_command& c, std::string_view prompt, int32_t& value);
[[nodiscard]] bool read_point(curve_command& c, std::string_view x_prompt, std::string_view z_prompt, point_2d& p);

// The curve-number check: 1 <= n <= curve2d_count and at least 2 points.
[[nodiscard]] bool check_curve_number(curve_command& c, int32_t n);
// A curve number whose records the work space could never hold.
[[nodiscard]] bool check_curve_capacity(curve_command& c, int64_t count);
// An arc of more points than the work space could still hold: refused (a
// reported error) before any point is made.
[[nodiscard]] bool check_arc_room(curve_command& c, int64_t points);

// Looks at the next item: true when it begins ";" or ":" (then taken and
// checked to be ";", false returned through ok on a bad end).
[[nodiscard]] bool at_list_end(curve_command& c, std::string_view prompt, bool& ok);

// Appends to the current curve and closes the segment.
[[nodiscard]] bool append_and_close(curve_command& c, const std::vector<point_2d>& points);

using curve_handler = void (*)(curve_command& c);

// Handlers of curve_2d_commands.cpp.
void open_curve_command(curve_command& c);          // ld
void print_curve_command(curve_command& c);         // ldprnt
void curves_from_3d_command(curve_command& c);      // ld3d2d
void concentric_arcs_command(curve_command& c);     // lcc
void radial_lines_command(curve_command& c);        // lrl
void line_editor_command(curve_command& c);         // edld
void move_node_command(curve_command& c);           // mld
void delete_nodes_command(curve_command& c);        // dld
void insert_nodes_command(curve_command& c);        // ild
void transform_curve_command(curve_command& c);     // lt ladv lrot lsca lscr lscx lscz
void read_edges_command(curve_command& c);          // rln rlns rseg
void append_nothing_command(curve_command& c);      // apld
// Handlers of segment_commands.cpp.
void point_list_command(curve_command& c);          // lp lp2
void coordinate_lists_command(curve_command& c);    // lq
void vector_step_command(curve_command& c);         // lvc
void tangent_point_command(curve_command& c);       // lpta
void curve_crossing_command(curve_command& c);      // lpil
void interpolated_curve_command(curve_command& c);  // lint
void arc_command(curve_command& c);                 // lap lar lad
void ellipse_command(curve_command& c);             // lep
void tangent_arc_command(curve_command& c);         // ltp lpt lat
void two_circle_tangent_command(curve_command& c);  // ltas
void fillet_command(curve_command& c);              // lfil
void translated_copy_command(curve_command& c);     // lstl
void offset_command(curve_command& c);              // lod lo lnof
void polar_table_command(curve_command& c);         // ltbc ltbo
void function_curve_command(curve_command& c);      // 2dfunc
void spline_command(curve_command& c);              // csp2

// The point edits rebuild the grids of the surfaces of revolution of curve n
// (type code 3, curve number in parameter word 6); a grid that grows raises
// max_surface_grid_points to its point count, so that the phase loops keep
// their picture array large enough. May move the work-space arrays.
void rebuild_revolved_surfaces(run::work_space& ws, curve_2d_store& store, int32_t n,
                               int32_t& max_surface_grid_points);

}  // namespace hf::geometry
