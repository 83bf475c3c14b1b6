// What the handlers of the 3D curve piece commands share: the command's
// context, the scratch points of the piece under construction, the error
// report, the prompted readers and the list-end test.
#pragma once

#include <cstdint>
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

  run::command_io& io() { return rc.io; }
  void add_point(float x, float y, float z) { points.insert(points.end(), {x, y, z}); }
  int64_t point_count() const { return int64_t(points.size() / 3); }
};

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

// Handlers: true when the piece is in c.points for the common storing steps;
// false after an error or the end of the input (nothing is stored).
bool polyline_piece(piece_command& c);             // lp3
bool identified_polyline_piece(piece_command& c);  // lp3pt
bool arc_piece(piece_command& c);                  // arc3

}  // namespace hf::geometry
