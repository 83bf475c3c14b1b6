// What the handlers of the 3D curve piece commands share: the command's
// context, the scratch points of the piece under construction, the error
// report, the prompted readers and the list-end test.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/curves_3d/curve_3d_commands.h"

namespace hf::geometry {

// Words of a piece's scratch points beyond which it is refused: what the
// work space could still give the curve's point slot.
struct piece_command {
  run::run_context& rc;
  curve_3d_definitions& defs;
  expr::expression_state& expressions;
  curve_2d_state& curves_2d;
  std::string keyword;        // as read, blank-padded to 8
  std::vector<float> points;  // x, y, z triples, untransformed
  int32_t first_number = 0;   // the first number handed to the curve command
  int32_t copy_source = 0;    // the second: the curve cpcds copies

  run::command_io& io() { return rc.io; }
  void add_point(float x, float y, float z) { points.insert(points.end(), {x, y, z}); }
  int64_t point_count() const { return int64_t(points.size() / 3); }
};

// x' = M x + T of every point (x, y, z triples).
void apply_transformation(const definition_transformation& t, std::vector<float>& points);

// The message and an input error.
void report_error(piece_command& c, std::string_view text);

// True when a value was read.
[[nodiscard]] bool read_real(piece_command& c, std::string_view prompt, float& value);
[[nodiscard]] bool read_integer(piece_command& c, std::string_view prompt, int32_t& value);

// Looks at the next item: true when it begins ";" or ":" (then taken; ok is
// false unless it is ";", after " ... ia an illegal list terminator"), or when
// the input ended (ok false, no message).
[[nodiscard]] bool at_list_end(piece_command& c, std::string_view prompt, bool& ok);

// False, after " error - curve piece is too large for the work space", when
// the work space could never hold words more point words of the curve.
[[nodiscard]] bool check_piece_room(piece_command& c, int64_t words);

// The checks of a source 3D curve n (csp3's joined ends, intcur; projcur with
// "projected" and one point): from 1 to the table's count, not the current
// curve (its refusal saying it "can not be " + action), at least min_points
// points. False after the first failing check's message.
[[nodiscard]] bool check_source_curve(piece_command& c, int32_t n, std::string_view action = "interpolated",
                                      int32_t min_points = 2);

// Degrees to radians of the run (its constant, or the single-precision value).
[[nodiscard]] float degrees_to_radians(const piece_command& c);
// (r, theta, z) and (rho, theta, phi), angles in degrees, to Cartesian.
[[nodiscard]] std::array<float, 3> cylindrical_point(const piece_command& c, float r, float t, float z);
[[nodiscard]] std::array<float, 3> spherical_point(const piece_command& c, float r, float t, float f);

// The curve between the polylines a and b (x, y, z triples, at least one
// point each) at the parameter t: a vertex wherever either has one by
// normalised arc length (those within 1e-5 of each other merged), no tiny
// last segment.
[[nodiscard]] std::vector<float> interpolate_between_curves(const std::vector<float>& a,
                                                            const std::vector<float>& b, float t);

// The samples of the curve at(u) for u from umin to umax: nine uniform ones,
// then midpoints kept where they lie off their chord by more than 1e-5 of
// the samples' box diagonal; fewer than max_expression_curve_samples.
inline constexpr int32_t max_expression_curve_samples = 5000;
[[nodiscard]] std::vector<float> sample_expression_curve(const std::function<std::array<float, 3>(float)>& at,
                                                         float umin, float umax);

// Handlers: true when the piece is in c.points for the common storing steps;
// false after an error or the end of the input (nothing is stored).
bool polyline_piece(piece_command& c);             // lp3
bool identified_polyline_piece(piece_command& c);  // lp3pt
bool arc_piece(piece_command& c);                  // arc3
bool cubic_spline_piece(piece_command& c);         // csp3
bool bspline_piece(piece_command& c);              // bsp3
bool nurbs_piece(piece_command& c);                // nrb3
bool interpolated_piece(piece_command& c);         // intcur
bool lifted_2d_curve_piece(piece_command& c);      // ld2d3d
bool expression_piece(piece_command& c);           // 3dfunc

}  // namespace hf::geometry
