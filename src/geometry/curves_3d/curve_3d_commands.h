// The 3D curve commands ("curd", "rmseg" and the piece keywords), offered
// every keyword that the second common command set does not take.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "expr/expression_state.h"
#include "geometry/curves_2d/curve_2d_store.h"
#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/nurbs/iges_entity_access.h"
#include "run/run_context.h"

namespace hf::geometry {

// Translation (3 reals) then the matrix by rows (9 reals): x' = m11 x + m12 y
// + m13 z + t1, and so on.
using definition_transformation = std::array<float, 12>;

// What the piece commands need from the layers above, set at start-up.
struct curve_3d_services {
  // Reads the transformation sequence up to its ";"; false when the input
  // ended or the reading was refused (nothing is stored then).
  std::function<bool(run::command_io&, definition_transformation&)> read_transformation;
  // Reads a point identifier (n.i of a 3D curve, s.i.j of a surface); false
  // after its own message.
  std::function<bool(run::command_io&, float& x, float& y, float& z)> read_point_identifier;
  // The IGES tables of the run for the IGES curve pieces; unset: no IGES data.
  std::function<iges_evaluation_context(run::command_io&)> iges_context;
  // A curve to be shown changed in the merge phase: the merge pictures
  // compute an empty model extent again before the next one. Filled for each
  // run with the merge phase's state; unset: nothing.
  std::function<void()> refresh_empty_view_extent;
};

struct curve_3d_definitions {
  curve_3d_state table;
  curve_3d_services services;
  std::array<std::array<float, 3>, 3> arc3_points{};  // the three points of the last arc3 (Cartesian)
  // The transformation the bulk IGES curve commands give their igcs pieces.
  definition_transformation bulk_transformation{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The transformation the control-phase cpcds read once for its cpcds pieces.
  definition_transformation copy_transformation{0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
  // The command status of the last define_3d_curve: 0, or 3 after an error
  // on a curve to copy; the control-phase cpcds stops its list on 3.
  int32_t command_status = 0;
};

// define_3d_curve(keyword, first_number, second_number)
//
// Returns true when keyword is one of the 3D curve commands (also after an
// error it reported); false, with no input read, otherwise. The second common
// command set passes 0 and 0 as the two numbers; cpcds copies the curve its
// second number gives (the control-phase cpcds passes each listed curve) and
// sets defs.command_status.
[[nodiscard]] bool define_3d_curve(run::run_context& rc, curve_3d_definitions& defs,
                                   expr::expression_state& expressions, curve_2d_state& curves_2d,
                                   const std::string& keyword, int32_t first_number, int32_t second_number);

}  // namespace hf::geometry
