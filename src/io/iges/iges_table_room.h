// IGES table room and NURBS scratch files: grows the directory and the
// parameter words as entities are added, and pages the knots, weights and
// control points of NURBS surfaces out to two direct-access scratch files.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "geometry/iges_model/iges_entity_records.h"
#include "run/run_context.h"

namespace hf::io {

inline constexpr int64_t iges_parameter_growth = 10'000;
inline constexpr int64_t iges_directory_growth = 700;

// Room for n more parameter words (counted from the block's word 1); false
// when the work space cannot hold them (nothing changed). Refreshes the
// positions.
[[nodiscard]] bool ensure_iges_parameter_room(run::run_context& run, geometry::iges_table_positions& p,
                                              int64_t n);
[[nodiscard]] bool ensure_iges_directory_room(run::run_context& run, geometry::iges_table_positions& p,
                                              int64_t n);

// Opens units nurbs_knots and nurbs_points as scratch files; false on failure.
[[nodiscard]] bool open_iges_scratch_files(run::run_context& run, geometry::iges_model_state& m);
// Writes the knots to the knot file and the weights and points to the point
// file, each on records of its own after the last one written; records gets
// first and last record on each file. False when a write fails.
[[nodiscard]] bool write_iges_scratch_doubles(run::run_context& run, geometry::iges_model_state& m,
                                              std::span<const double> knots, std::span<const double> points,
                                              std::array<int32_t, 4>& records);
// Reads back what write_iges_scratch_doubles wrote; false when a read fails
// (the values not read are left as they were).
[[nodiscard]] bool read_iges_scratch_doubles(run::run_context& run, std::span<double> knots,
                                             std::span<double> points, const std::array<int32_t, 4>& records);

}  // namespace hf::io
