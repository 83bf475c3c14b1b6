// The ld command family: the keyword table, the rules shared by every
// command, and the commands that open, list, create and edit whole curves.
#include "geometry/curves_2d/curve_2d_commands.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "geometry/curves_2d/arc_sampling.h"
#include "geometry/curves_2d/curve_2d_command_support.h"
#include "geometry/curves_2d/curve_intersection.h"
#include "geometry/curves_2d/edge_file_reader.h"
#include "geometry/curves_2d/line_editor/line_editor_events.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::geometry {
namespace {

// What must exist before a handler runs, tested by define_2d_curve: any_curve asks for a nonzero
// curve2d_count, current_curve for a nonzero current_2d_curve as well. With nothing, the handler
// makes its own checks.
enum class curve_need { nothing, any_curve, current_curve };

// One row of the keyword table. Several keywords can share a handler, which then tells them apart
// by the keyword held in its curve_command.
struct curve_command_entry {
  std::string_view keyword;
  curve_handler handler;
  curve_need need;
};

// The commands of the 2D curve family; the first row whose keyword equals
// the command word wins.
constexpr curve_command_entry curve_commands[] = {
    // keyword   handler                      needs
    {"ld", open_curve_command, curve_need::nothing},
    {"ld3d2d", curves_from_3d_command, curve_need::nothing},
    {"lcc", concentric_arcs_command, curve_need::nothing},
    {"lrl", radial_lines_command, curve_need::nothing},
    {"ldprnt", print_curve_command, curve_need::nothing},
    {"edld", line_editor_command, curve_need::nothing},
    {"mld", move_node_command, curve_need::nothing},        // point edits
    {"dld", delete_nodes_command, curve_need::nothing},
    {"ild", insert_nodes_command, curve_need::nothing},
    {"lsca", transform_curve_command, curve_need::nothing},  // commands on a named curve
    {"lscr", transform_curve_command, curve_need::nothing},
    {"lscx", transform_curve_command, curve_need::nothing},
    {"lscz", transform_curve_command, curve_need::nothing},
    {"lrot", transform_curve_command, curve_need::nothing},
    {"ladv", transform_curve_command, curve_need::nothing},
    {"lt", transform_curve_command, curve_need::any_curve},
    {"rln", read_edges_command, curve_need::nothing},         // edge file
    {"rlns", read_edges_command, curve_need::nothing},
    {"apld", append_nothing_command, curve_need::current_curve},  // segment sub-commands
    {"lp", point_list_command, curve_need::current_curve},
    {"lp2", point_list_command, curve_need::current_curve},
    {"lq", coordinate_lists_command, curve_need::current_curve},
    {"lvc", vector_step_command, curve_need::current_curve},
    {"lpta", tangent_point_command, curve_need::current_curve},
    {"lpil", curve_crossing_command, curve_need::current_curve},
    {"lint", interpolated_curve_command, curve_need::current_curve},
    {"lap", arc_command, curve_need::current_curve},
    {"lar", arc_command, curve_need::current_curve},
    {"lad", arc_command, curve_need::current_curve},
    {"lat", tangent_arc_command, curve_need::current_curve},
    {"lep", ellipse_command, curve_need::current_curve},
    {"ltp", tangent_arc_command, curve_need::current_curve},
    {"lpt", tangent_arc_command, curve_need::current_curve},
    {"ltas", two_circle_tangent_command, curve_need::current_curve},
    {"lfil", fillet_command, curve_need::current_curve},
    {"lod", offset_command, curve_need::current_curve},
    {"lo", offset_command, curve_need::current_curve},
    {"lnof", offset_command, curve_need::current_curve},
    {"lstl", translated_copy_command, curve_need::current_curve},
    {"ltbc", polar_table_command, curve_need::current_curve},
    {"ltbo", polar_table_command, curve_need::current_curve},
    {"csp2", spline_command, curve_need::current_curve},
    {"2dfunc", function_curve_command, curve_need::current_curve},
    {"rseg", read_edges_command, curve_need::current_curve},
};

constexpr std::string_view no_curve_message = " error - no 2D curve initialized - use LD";

// A real in exponent form, one digit before the point and `decimals` after,
// right-justified in width columns.
std::string exponent_field(float value, int width, int decimals) {
  // snprintf cuts off and terminates whatever exceeds the buffer, so the conversion to a string
  // below stays within it. For width 14 and 6 decimals, 1.5 gives two blanks and 1.500000E+00.
  std::array<char, 40> text{};
  std::snprintf(text.data(), text.size(), "%*.*E", width, decimals, static_cast<double>(value));
  return text.data();
}

// The number reader answers integer 0 for a whole number of 1e8 or more, the
// same as for 0 ("the next number"): such a curve number is refused.
bool beyond_integer_range(float real, int32_t integer) { return integer == 0 && real >= 1.0f; }

constexpr std::string_view too_large_message = " error - 2D curve number is too large for the work space";

// Overwrites nodes one for one, so points must hold as many entries as curve n has nodes. Nodes
// are numbered from 1, the vector from 0.
void copy_curve_back(curve_2d_store& store, int32_t n, const std::vector<point_2d>& points) {
  for (std::size_t k = 0; k < points.size(); ++k) store.set_point(n, static_cast<int32_t>(k + 1), points[k]);
}

}  // namespace

// Returns void so that a handler can report and leave in one statement, return report_error(...).
void report_error(curve_command& c, std::string_view text) {
  run::write_message(c.io(), text);
  run::report_input_error(c.io());
}

void discard_error(curve_command& c, std::string_view text) {
  run::write_message(c.io(), text);
  run::discard_rest_of_line(c.io());
}

bool read_real(curve_command& c, std::string_view prompt, float& value) {
  return run::read_real_value(c.io(), prompt, value);
}

bool read_integer(curve_command& c, std::string_view prompt, int32_t& value) {
  return run::read_integer_value(c.io(), prompt, value);
}

bool read_point(curve_command& c, std::string_view x_prompt, std::string_view z_prompt, point_2d& p) {
  // The z prompt appears only when x was read.
  return read_real(c, x_prompt, p.x) && read_real(c, z_prompt, p.z);
}

bool check_curve_number(curve_command& c, int32_t n) {
  if (n < 1) {
    report_error(c, " error - 2D curve number must be non-negative");
    return false;
  }
  // The range is settled before point_count is asked, so the store is only queried for numbers
  // within the table. A number inside the range can still belong to a curve with fewer than 2
  // points, which the last test refuses.
  if (n > c.st().curve2d_count) {
    report_error(c, " error - 2D curve number too large");
    return false;
  }
  if (c.store.point_count(n) < 2) {
    report_error(c, " error - 2D curve number" + run::format_integer(n, 3) + " does not exist");
    return false;
  }
  return true;
}

bool check_curve_capacity(curve_command& c, int64_t count) {
  // A number within the present count needs no new records, so the store is asked only when the
  // table would have to grow.
  if (count <= c.st().curve2d_count || c.store.can_hold_curves(count)) return true;
  report_error(c, too_large_message);
  return false;
}

bool check_arc_room(curve_command& c, int64_t points) {
  if (c.store.has_room_for_points(points)) return true;
  report_error(c, " error - arc has too many points for the work space");
  return false;
}

bool at_list_end(curve_command& c, std::string_view prompt, bool& ok) {
  std::string end;
  const run::list_end at = run::read_list_end(c.io(), prompt, end);
  // The result is true for every outcome but more, failures included, so a caller has to look at
  // ok before it takes the list as properly ended. Only a bad terminator is reported here; other
  // failures just clear ok.
  ok = at == run::list_end::more || at == run::list_end::ended;
  if (at == run::list_end::bad_terminator) {
    report_error(c, " error - illegal termination of list");
  }
  return at != run::list_end::more;
}

bool append_and_close(curve_command& c, const std::vector<point_2d>& points) {
  // The result is kept until the segment is closed, so the segment is closed even when the points
  // could not be appended.
  const bool ok = c.store.append_all(points);
  c.store.close_segment();
  return ok;
}

// Adds no points; closing the segment is the whole effect.
void append_nothing_command(curve_command& c) { c.store.close_segment(); }

// ld  n
void open_curve_command(curve_command& c) {
  if (!c.store.room_check()) return;
  int32_t n = 0;
  float real = 0;
  if (run::read_number(c.io(), " 2D curve definition number:", real, n) != 0) return;
  // Both forms of the number are tested, so a negative entry whose integer form is not negative is
  // refused too.
  if (n < 0 || real < 0) return report_error(c, " error - 2D curve number must be non-negative");
  // An entry of 2e8 arrives as n = 0 and real = 2e8; without this test it would pass for a 0 and
  // open the next free number.
  if (beyond_integer_range(real, n)) return report_error(c, too_large_message);
  // Computed in 64 bits so that count + 1 cannot overflow; the value is narrowed to 32 bits only
  // after the capacity check has accepted it.
  const int64_t number = n == 0 ? int64_t{c.st().curve2d_count} + 1 : n;
  if (!check_curve_capacity(c, number)) return;
  (void)c.store.open_curve(static_cast<int32_t>(number));
}

// ldprnt  n
void print_curve_command(curve_command& c) {
  int32_t n = 0;
  if (!read_integer(c, " 2D curve definition number:", n)) return;
  // Tested here and not through check_curve_number, which asks for 2 points: a curve with a single
  // point can be listed too.
  if (n < 1 || n > c.st().curve2d_count)
    return report_error(c, " error - 2D curve number" + run::format_integer(n, 3) + " does not exist");
  const int32_t count = c.store.point_count(n);
  if (count <= 0) return report_error(c, no_curve_message);
  run::write_message(c.io(), " 2D Curve Definition " + run::format_integer(n, 8));
  for (int32_t k = 1; k <= count; ++k) {
    const point_2d p = c.store.point(n, k);
    run::write_message(c.io(), "    " + exponent_field(p.x, 14, 6) + " " + exponent_field(p.z, 14, 6));
  }
}

// ld3d2d  x|y|z  first  3D curve numbers ;
//
// Each listed 3D curve becomes the 2D curve first, first + 1, ... (first 0:
// the numbers after curve2d_count) with the named coordinate dropped. A
// number outside the 3D curve table or a curve without points ends the
// command; the curves made before it stay. The last one made is current.
void curves_from_3d_command(curve_command& c) {
  std::string which;
  if (run::read_keyword(c.io(), " ignore x, y, or z-coordinate?", which) != 0) return;
  // The two coordinates kept, as (x, z) of the 2D curve.
  std::array<std::size_t, 2> kept{};
  // kept holds the offsets of the two remaining coordinates within an x, y, z triple. Ignoring y
  // gives {0, 2}, so the 3D point (1, 2, 3) becomes the 2D point (1, 3).
  if (run::keyword_is(which, "x")) {
    kept = {1, 2};
  } else if (run::keyword_is(which, "y")) {
    kept = {0, 2};
  } else if (run::keyword_is(which, "z")) {
    kept = {0, 1};
  } else {
    return report_error(c, " error - illegal coordinate selection");
  }
  int32_t first = 0;
  float real = 0;
  if (run::read_number(c.io(), " first 2D curve definition number:", real, first) != 0) return;
  if (first < 0 || real < 0) return report_error(c, " error - 2D curve number must be non-negative");
  if (beyond_integer_range(real, first)) return report_error(c, too_large_message);
  std::array<int32_t, 200> list{};
  int32_t count = 0;
  if (run::read_keyword_list(c.io(), "3D curve definition number", list, count) != 0) return;
  if (count == 0) return;
  // With 5 curves, first = 0 and three listed numbers, base is 6 and the capacity is checked for
  // number 8, the last one needed, before any curve is opened.
  const int64_t base = first == 0 ? int64_t{c.st().curve2d_count} + 1 : first;
  if (!check_curve_capacity(c, base + count - 1)) return;
  const int32_t defined_3d = curve3d_count(c.rc.ws);
  for (int32_t k = 0; k < count; ++k) {
    const int32_t source = list[static_cast<std::size_t>(k)];
    if (source < 1 || source > defined_3d) return report_error(c, " error - 3D definition number out of range");
    // The coordinates are held in a local copy, so opening and filling 2D curves in the same work
    // space cannot disturb them while they are used.
    const std::vector<float> xyz = curve3d_points_of(c.rc.ws, source);
    // Fewer than three values do not make one point.
    if (xyz.size() < 3) return report_error(c, " error - 3D curve not defined");
    std::vector<point_2d> points(xyz.size() / 3);
    for (std::size_t p = 0; p < points.size(); ++p) points[p] = {xyz[3 * p + kept[0]], xyz[3 * p + kept[1]]};
    if (!c.store.room_check() || !c.store.open_curve(static_cast<int32_t>(base + k))) return;
    if (!append_and_close(c, points)) return;
  }
}

// lcc  xc zc a1 a2  radii ;
void concentric_arcs_command(curve_command& c) {
  if (!c.store.room_check()) return;
  point_2d centre;
  float a1 = 0, a2 = 0;
  if (!read_point(c, " x-coordinate of arc center:", " z-coordinate of arc center:", centre)) return;
  if (!read_real(c, " beginning angle:", a1) || !read_real(c, " ending angle:", a2)) return;
  std::array<float, 360> radii{};
  int32_t count = 0;
  // The whole list is read and checked before the first curve is opened, so a bad entry leaves the
  // curves as they were.
  if (run::read_list(c.io(), "radius", radii, count) != run::list_ok) return;
  if (!check_curve_capacity(c, int64_t{c.st().curve2d_count} + count)) return;
  int64_t points = 0;
  // The loop ends at the first no_point_count, because adding to that maximum would overflow.
  // Other counts are at most about 1e15, so 360 of them still fit the sum.
  for (int32_t k = 0; k < count && points != no_point_count; ++k) {
    const float r = radii[static_cast<std::size_t>(k)];
    // Equal semi-axes make the ellipse a circle. A radius of 0 leads to 0 / 0 in the parametric
    // angle and so to no_point_count.
    const int64_t n = elliptic_arc_point_count(r, r, a1, a2);
    points = n == no_point_count ? n : points + n;
  }
  // The room is checked for all arcs together, so a refusal comes before any of them exists.
  if (!check_arc_room(c, points)) return;
  if (!c.store.size_headers(c.st().curve2d_count + count)) return;
  // Read after size_headers and relying on it to have raised curve2d_count by count: 4 curves and
  // 3 radii give 7 - 3 = 4, and the arcs become curves 5, 6 and 7.
  const int32_t base = c.st().curve2d_count - count;
  for (int32_t k = 1; k <= count; ++k) {
    const float r = radii[static_cast<std::size_t>(k - 1)];
    if (!c.store.room_check() || !c.store.open_curve(base + k)) return;
    std::vector<point_2d> arc;
    // The centre, angles and radius are the ones counted above, so the sampler makes exactly the
    // number of points the room check was given.
    append_elliptic_arc(r, r, centre, a1, a2, 0.0f, arc);
    if (!append_and_close(c, arc)) return;
  }
}

// lrl  xc zc L  ray angles ;
void radial_lines_command(curve_command& c) {
  if (!c.store.room_check()) return;
  point_2d centre;
  float length = 0;
  if (!read_point(c, " x-coordinate of center:", " z-coordinate of center:", centre)) return;
  if (!read_real(c, " length of radial lines:", length)) return;
  std::array<float, 360> angles{};
  int32_t count = 0;
  if (run::read_list(c.io(), "ray angle", angles, count) != run::list_ok) return;
  if (!check_curve_capacity(c, int64_t{c.st().curve2d_count} + count)) return;
  if (!c.store.size_headers(c.st().curve2d_count + count)) return;
  // As for the concentric arcs, the old count is recovered from the raised one, and the rays take
  // the numbers after it.
  const int32_t base = c.st().curve2d_count - count;
  const float deg = degrees_to_radians_factor();
  for (int32_t k = 1; k <= count; ++k) {
    const float a = angles[static_cast<std::size_t>(k - 1)] * deg;
    if (!c.store.room_check() || !c.store.open_curve(base + k)) return;
    // Each ray is a curve of two points, the centre and the far end. A length of 2 at 90 degrees
    // ends 2 above the centre in z, with x unchanged up to rounding.
    if (!append_and_close(c, {centre, {centre.x + length * std::cos(a), centre.z + length * std::sin(a)}})) return;
  }
}

// edld  n
//
// Opens the line editor on curve n: the editor's copy is loaded and drawn,
// which opens its window; the store changes only through the commands the
// editor generates.
void line_editor_command(curve_command& c) {
  int32_t n = 0;
  if (!read_integer(c, " 2D curve definition number:", n) || !check_curve_number(c, n)) return;
  line_editor_session* editor = c.st().line_editor;
  // The editor session is a pointer that can be null; the command then answers with the
  // not-available message and changes nothing.
  if (editor == nullptr) return report_error(c, run::not_available_message("edld"));
  (void)load_curve_into_editor(*editor, c.store, n);
}

// mld  n  k  x z
void move_node_command(curve_command& c) {
  int32_t n = 0, k = 0;
  // The curve is validated before the node prompt, so the point_count used as the upper limit
  // below belongs to an existing curve.
  if (!read_integer(c, " 2D curve definition number:", n) || !check_curve_number(c, n)) return;
  if (!read_integer(c, " node number:", k)) return;
  if (k < 1) return report_error(c, " error - node number must be non-negative");
  if (k > c.store.point_count(n)) return report_error(c, " error - node number is too large");
  point_2d p;
  if (!read_point(c, " new x-coordinate:", " new z-coordinate:", p)) return;
  c.store.set_point(n, k, p);
  // Must follow set_point: the surface grids are rebuilt from the curve as stored, and an earlier
  // call would work from the old node.
  rebuild_revolved_surfaces(c.rc.ws, c.store, n, c.rc.counts.max_surface_grid_points);
}

// dld  n  k1 k2
void delete_nodes_command(curve_command& c) {
  int32_t n = 0, k1 = 0, k2 = 0;
  if (!read_integer(c, " 2D curve definition number:", n) || !check_curve_number(c, n)) return;
  if (!read_integer(c, " node number to start deleteion:", k1)) return;
  if (!read_integer(c, " node number to end deleteion:", k2)) return;
  if (k1 < 1) return report_error(c, " error - insertion node number must be non-negative");
  if (k2 > c.store.point_count(n))
    return report_error(c, " error - node number exceeds the number of nodes in 2D curve");
  // With the two tests above this gives 1 <= k1 <= k2 <= point count, which also bounds k2 from
  // below and k1 from above. Equal numbers are accepted and name a single node.
  if (k1 > k2) return report_error(c, " error - first node number must not exceed second node number");
  c.store.delete_points(n, k1, k2);
  // The rebuild comes after the deletion so that the grids follow the shortened curve.
  rebuild_revolved_surfaces(c.rc.ws, c.store, n, c.rc.counts.max_surface_grid_points);
}

// ild  n  k  lp|lp2  x z ... ;
void insert_nodes_command(curve_command& c) {
  int32_t n = 0, k = 0;
  if (!read_integer(c, " 2D curve definition number:", n) || !check_curve_number(c, n)) return;
  if (!read_integer(c, " insert after node number:", k)) return;
  // The new points go after node k, so 0 (ahead of the first node) and the point count (behind the
  // last) are both valid.
  if (k < 0) return report_error(c, " error - insertion node number must be non-negative");
  if (k > c.store.point_count(n))
    return report_error(c, " error - node number exceeds the number of nodes in 2D curve");
  if (!c.store.room_check()) return;
  std::string option;
  if (run::read_keyword(c.io(), " lp2 is the only option here:", option) != 0) return;
  if (!run::keyword_is(option, "lp") && !run::keyword_is(option, "lp2"))
    return report_error(c, " error - illegal ild option");
  // The points are gathered here first and reach the store in one call, so input that fails
  // halfway leaves the curve as it was.
  std::vector<point_2d> points;
  for (;;) {
    point_2d p;
    // A point is read before the end of the list is looked for, so at least one point is required.
    if (!read_point(c, " next x-coordinate:", " next z-coordinate:", p)) return;
    points.push_back(p);
    std::string word;
    int32_t integer = 0;
    float real = 0;
    // kind goes in as a request to look ahead and comes back as the kind of item found. The item
    // stays in the input: a coordinate is read again by read_point on the next turn, a terminator
    // by the read_keyword after the loop.
    int kind = run::decode_look_ahead;
    if (run::decode_number(c.io(), " ; or next x-coordinate:", word, integer, real, kind) != 0) return;
    if (kind == run::decode_list_end) break;
  }
  std::string end;
  // Takes the terminator that the look-ahead left in the input; otherwise it would be met by
  // whatever reads next.
  if (run::read_keyword(c.io(), " ; :", end) != 0) return;
  // When the insertion fails the surfaces are left alone, since there is no new curve to rebuild
  // them from.
  if (!c.store.insert_points(n, k, points)) return;
  rebuild_revolved_surfaces(c.rc.ws, c.store, n, c.rc.counts.max_surface_grid_points);
}

// lt n dx dz | ladv n dx dz | lrot n angle | lsca lscr lscx lscz n factor
void transform_curve_command(curve_command& c) {
  const bool translate = run::keyword_is(c.keyword, "lt");
  const bool shift = run::keyword_is(c.keyword, "ladv");
  const bool rotate = run::keyword_is(c.keyword, "lrot");
  // Scaling is the default: a keyword that is none of lt, ladv and lrot gets this prompt and ends
  // in the last branch below.
  std::string_view number_prompt = " 2D curve number to be scaled:";
  if (translate) number_prompt = " 2D curve number to translate:";
  if (shift || rotate) number_prompt = " 2D curve number:";
  int32_t n = 0;
  if (!read_integer(c, number_prompt, n) || !check_curve_number(c, n)) return;
  // The transformation works on a copy that is written back at the end, so a value that cannot be
  // read leaves the stored curve untouched.
  std::vector<point_2d> points = c.store.points(n);
  if (translate || shift) {
    float dx = 0, dz = 0;
    if (!read_real(c, translate ? " x-component of translation:" : " x-component of vector:", dx)) return;
    if (!read_real(c, translate ? " z-component of translation:" : " z-component of vector:", dz)) return;
    // lt and ladv do the same arithmetic here and differ only in their prompts.
    translate_points(points, dx, dz);
  } else if (rotate) {
    float angle = 0;
    if (!read_real(c, " angle of rotation:", angle)) return;
    rotate_points(points, angle);
  } else {
    float f = 0;
    if (!read_real(c, " scale factor:", f)) return;
    const bool x_only = run::keyword_is(c.keyword, "lscr") || run::keyword_is(c.keyword, "lscx");
    const bool z_only = run::keyword_is(c.keyword, "lscz");
    // The direction left out gets factor 1. With factor 2 the point (3, 4) becomes (6, 4) under
    // lscr or lscx, (3, 8) under lscz and (6, 8) under lsca.
    scale_points(points, z_only ? 1.0f : f, x_only ? 1.0f : f);
  }
  // Translating, rotating and scaling keep the number of points, which the node-by-node copy
  // depends on.
  copy_curve_back(c.store, n, points);
}

// rln | rlns | rseg
void read_edges_command(curve_command& c) {
  const bool all = run::keyword_is(c.keyword, "rlns");
  const bool append = run::keyword_is(c.keyword, "rseg");
  // rln passes both flags as false; rlns sets only the first and rseg only the second.
  read_edge_file(c.rc, c.store, all, append);
}

bool define_2d_curve(run::run_context& rc, expr::expression_state& expressions, curve_2d_state& curves) {
  const std::string keyword = rc.settings.current_command_keyword;
  const auto row = std::find_if(std::begin(curve_commands), std::end(curve_commands),
                                [&keyword](const curve_command_entry& e) { return run::keyword_is(keyword, e.keyword); });
  // False tells the caller that the word is no 2D curve command; nothing has been read or reported
  // at this point.
  if (row == std::end(curve_commands)) return false;
  // The context is built afresh for each command and lives until the handler returns. The handlers
  // compare the padded keyword in it, not the one in the settings.
  curve_command c{rc, expressions, curve_2d_store(rc.ws, curves), run::pad_right(keyword, run::keyword_length)};
  // Both numbers are tested because curves can exist while none of them is current.
  const bool no_current = curves.curve2d_count == 0 || curves.current_2d_curve == 0;
  if ((row->need == curve_need::current_curve && no_current) ||
      (row->need == curve_need::any_curve && curves.curve2d_count == 0)) {
    report_error(c, no_curve_message);
    // Still true, because the keyword was recognised and its error has been reported; false would
    // mean that the word belongs to another family.
    return true;
  }
  row->handler(c);
  return true;
}

std::vector<std::string_view> curve_2d_command_keywords() {
  std::vector<std::string_view> keywords;
  // In table order. The views refer to the string literals of the table, so they stay valid after
  // the vector is gone.
  for (const curve_command_entry& e : curve_commands) keywords.push_back(e.keyword);
  return keywords;
}

void list_2d_curves(run::run_context& rc, curve_2d_state& curves) {
  if (curves.curve2d_count < 1) return;
  curve_2d_store store(rc.ws, curves);
  run::write_message(rc.io, " 2D CURVE DEFINITIONS");
  for (int32_t n = 1; n <= curves.curve2d_count; ++n) {
    const int32_t count = store.point_count(n);
    // A number within the count may have no points; it is passed over, so the numbers listed can
    // have gaps.
    if (count <= 0) continue;
    run::write_message(rc.io, "   2D curve definition number " + run::format_integer(n, 3) + " contains " +
                                  run::format_integer(count, 6) + " points");
  }
  run::write_message(rc.io, " last 2D curve defined is number " + run::format_integer(curves.current_2d_curve, 6));
}

void delete_2d_curve(run::run_context& rc, curve_2d_state& curves, int32_t n) {
  // The store is a temporary over the work space and the curve state, made for this one call; the
  // deletion takes effect in those two.
  curve_2d_store(rc.ws, curves).delete_2d_curve(n);
}

}  // namespace hf::geometry
