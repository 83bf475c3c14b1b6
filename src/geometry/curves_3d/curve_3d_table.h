// The 3D curve table: opening a curve, storing a piece at the nearer end of
// the current curve, removing its last piece and deleting a curve. The
// records live in ws_slot::curve3d_records, the points (x, y, z reals) in
// curve3d_points and the piece records (10 words each) in curve3d_segments;
// the current curve's points and pieces are always the last of their slots.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "run/work_space/work_space.h"

namespace hf::geometry {

inline constexpr int curve3d_piece_words = 10;
inline constexpr int32_t piece_kind_stored = 2;

// The table's one word beyond the work space: the curve receiving pieces.
struct curve_3d_state {
  int32_t current_3d_curve = 0;
};

// The highest 3D curve number defined so far: slot 83 holds 13 words for each.
[[nodiscard]] int32_t curve3d_count(const run::work_space& ws);

enum class open_curve_status { opened, not_positive, too_large, no_words };

// curd n: makes n current with an empty record starting at the ends of the
// point and piece slots. too_large when the 13n-word table could never fit
// the work space (nothing allocated); no_words when the work space refused.
[[nodiscard]] open_curve_status open_3d_curve(run::work_space& ws, curve_3d_state& st, int32_t n);

inline constexpr int32_t piece_kind_surface_edge = 1;

// Where a stored piece came from: the words 3 to 5 of its piece record.
// Surface edges keep the curve's source marker and skip the single-point rules.
struct curve_piece_source {
  int32_t kind = piece_kind_stored;
  int32_t source = 0;  // surface edges: the surface number
  int32_t edge = 0;    // surface edges: the edge number
};

// The common storing steps after the transformation: merges the transformed
// points (x, y, z triples) into the current curve, joining them at its nearer
// end (a single point closes the curve or joins an end). False when nothing
// was stored (no points, a single point equal to both ends, or the work space
// refused the words).
[[nodiscard]] bool store_curve_piece(run::work_space& ws, const curve_3d_state& st, std::vector<float> points,
                                     const curve_piece_source& from = {});

// rmseg: removes the current curve's last piece; no current curve, or one
// without pieces, touches nothing.
void remove_last_curve_piece(run::work_space& ws, const curve_3d_state& st);

// delcd n: empties record n (1 to the count) and forgets it as current.
void delete_3d_curve(run::work_space& ws, curve_3d_state& st, int32_t n);

// Point p (from 1) of curve n; false outside the curve.
[[nodiscard]] bool curve3d_point(const run::work_space& ws, int32_t n, int32_t p, float& x, float& y, float& z);

// The points of curve n as x, y, z triples (empty when it is not defined).
[[nodiscard]] std::vector<float> curve3d_points_of(const run::work_space& ws, int32_t n);

}  // namespace hf::geometry
