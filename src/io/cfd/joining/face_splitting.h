// Faces of a join as a grid file holds them: which of a face's points are
// one point (one merged node, or coordinates the file writes alike), whether
// a cell of the face is collapsed, and the pieces of the face whose points
// are all distinct, which a reader that joins two faces point by point can
// take (a face that runs once round an axis holds its seam twice).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "io/cfd/joining/face_corner_glue.h"

namespace hf::io {

// The points of a face of na x nb vertices, the first varying direction (of
// i, j, k) fastest: equal ids are one point.
struct face_point_grid {
  int32_t na = 0, nb = 0;
  std::vector<int32_t> ids;

  int32_t id(int32_t p, int32_t q) const { return ids[static_cast<std::size_t>(p + int64_t{na} * q)]; }
};

// Ids of points (x, y, z each) that tell which are one point as a file of
// `significant_digits` digits holds them and as a reader tells them apart:
// two points are one where the file prints each of their coordinates alike
// (written_coordinate; values a last digit apart are two to a reader), or
// where they lie no farther apart than `near`;
// points linked through such pairs share an id. A sweep along the axis the
// points spread most, so that a face costs about the sort of its points.
[[nodiscard]] std::vector<int32_t> coinciding_point_ids(std::span<const std::array<float, 3>> points,
                                                        int significant_digits, double near = 0.0);

// The share of the shortest distance between two corners of one cell of a
// face (an edge or a diagonal) within which a reader that joins the two
// sides of a glue point by point takes two points of the face for one.
// cfx4ToFoam merges within the root of a tenth of that distance's square,
// 0.316 of it, measured over every cell of the glued face: a full turn
// whose seam is open by 0.30 of the shortest edge stops it, one open by
// 0.34 converts, and where sheared cells have a diagonal shorter than any
// edge the diagonal sets the reach.
inline constexpr double reader_merge_share = 0.35;

// The shortest distance between two corners of one cell of a face grid of
// points (na x nb, the first direction fastest): its edges and both
// diagonals. 0 for a face without cells.
[[nodiscard]] double closest_cell_corners(std::span<const std::array<float, 3>> points, int32_t na, int32_t nb);

// A cell of the face has two corners that are one point: the face is
// collapsed along an edge, onto a line or onto a point there. A face one
// vertex wide in either direction has no cell and is collapsed too.
[[nodiscard]] bool has_collapsed_cell(const face_point_grid& g);

// A piece of a face: vertex offsets p0..p1 along its first varying
// direction and q0..q1 along the second, from 0.
struct face_piece {
  int32_t p0 = 0, p1 = 0, q0 = 0, q1 = 0;
  friend bool operator==(const face_piece&, const face_piece&) = default;
};

// Pieces that cover every cell of the face once, each of distinct points:
// the whole face when its points are distinct, else the face halved between
// two of its points that are one (along the direction that parts them), and
// each half likewise. Empty for a face with a collapsed cell, which no
// pieces mend.
[[nodiscard]] std::vector<face_piece> split_into_distinct_pieces(const face_point_grid& g);

// The pieces of a face of points (na x nb, the first direction fastest) that
// a reader joining two faces point by point takes, as a file of
// `significant_digits` digits holds the points: none when a cell of the
// face has two corners the file prints alike (the face is collapsed there,
// which no pieces mend); else the whole face when no two of its points lie
// within the reader's reach (reader_merge_share of its closest cell
// corners), or the face halved between two points that do (a face that runs
// once round an axis holds its seam twice), each half judged by its own
// reach likewise. A cell that is only skewed is no collapsed cell: its
// corners lie farther apart than the reach.
[[nodiscard]] std::vector<face_piece> split_for_reader(std::span<const std::array<float, 3>> points, int32_t na,
                                                       int32_t nb, int significant_digits);

// The range of a piece of face r.
[[nodiscard]] face_range piece_range(const face_range& r, const face_piece& piece);

// The range of the second face that a piece of the first lies on, the axes
// of a join taking the first face onto the second (the second block's axis
// codes for the first block's I, J, K: 1-3 forward, 4-6 reversed).
[[nodiscard]] face_range map_piece_to_partner(const face_range& first, const face_range& second,
                                              const std::array<int32_t, 3>& axes, const face_range& piece);

}  // namespace hf::io
