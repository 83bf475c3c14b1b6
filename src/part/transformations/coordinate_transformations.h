// Coordinate transformation sequences: the one reader of the typed lists of
// transformations that place, copy and move geometry, and the stored form of
// a transformation with the rule that applies it to a point.
//
// A coordinate_transformation is twelve reals: a 3 by 3 matrix R stored
// column by column, R(1,1) R(2,1) R(3,1) R(1,2) ... R(3,3), and a translation
// T stored x, y, z. A point p maps to p' with p'j = x R(1,j) + y R(2,j) +
// z R(3,j) + Tj: the point as a row vector times R, plus T. Row i of R is the
// image of the i-th unit vector. A sequence is the caller's pair of arrays,
// 9 reals of R and 3 of T an entry; entry k (from 1) is an independent
// placement, not a product of the ones before it.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <span>

#include "run/command_io.h"

namespace hf::part {

inline constexpr int matrix_words_per_transformation = 9;
inline constexpr int translation_words_per_transformation = 3;
inline constexpr int normal_offset_words = 5;
// pi / 180 as the 32-bit real the angles are converted with.
inline constexpr float transformation_degrees_to_radians = 0.0174532924f;

// Status of read_point_by_coord_option as the transformation reader sees it.
inline constexpr int point_delivered = 0;
inline constexpr int point_abandoned = 2;
inline constexpr int point_option_refused = 3;

// What the reader needs from other parts of the system.
struct transformation_services {
    // Reads one point by its coordinate option (rt, cy, sp, pt) into x, y, z
    // and returns point_delivered, point_abandoned or point_option_refused
    // (the reader has then written its message). Unset: no point is
    // delivered, and tf and ftf end the reading.
    std::function<int(run::command_io&, float& x, float& y, float& z)> read_point_by_coord_option;
    // The orientation point of the orpt command in force: option (1.0 "+",
    // -1.0 "-", 2.0 flip, 0.0 off), then x, y, z.
    std::array<float, 4> orientation_point{};
};

// normal_offset_record: five reals filled by the keyword normal.
//   WORD  CONTENT
//    1    translation along the surface normal (0.0 when normal was not given)
//    2    orientation option in force (1.0, -1.0, 2.0 or 0.0)
//   3-5   orientation point x, y, z
using normal_offset_span = std::span<float, normal_offset_words>;

enum class transformation_read_status : int {
    complete = 0,         // every transformation asked was read
    ended_early = 1,      // abandoned input, a zero-length axis or an entry past the reals: count lowered
    illegal_keyword = 2,  // an unknown keyword ended the reading, count as passed
    no_room = 3,          // the arrays cannot hold count entries: nothing read, count 0
};

// Reads transformations 1 to count into r (9 reals an entry) and t (3 reals an
// entry), each ending with ";" or its third point, with the prompt
// " coordinate transformation or ; :". count is in the number asked and out
// the number completed: unchanged when all were read; n - 1 when the input
// was abandoned inside transformation n, a zero-length axis ended the
// reading, or entry n as composed (in double) holds a word beyond the range
// of 32-bit reals (" error - transformation n reaches 1.00000E+40, beyond
// the range of reals"); 0 when the input was abandoned at the prompt
// " coordinate transformation or ; :"; as passed when an unknown keyword ended
// the reading. A count below 0 reads nothing and becomes 0. Arrays shorter than
// count entries are refused (no_room, count 0, nothing written). normal word 1
// is set to 0.0 at entry; the other words are written only by the keyword
// normal. Entries after the last one read are not written.
[[nodiscard]] transformation_read_status read_transformation_sequence(
    run::command_io& io, const transformation_services& services, std::span<float> r,
    std::span<float> t, int32_t& count, normal_offset_span normal);

// Builds one entry from three points: T = p1, row 1 of R along p1 -> p2, row 3
// along (p2 - p1) x (p3 - p1), row 2 = row 3 x row 1. False, with T set to p1
// and R not written, when |p2 - p1| or the cross product is at most 1.0E-12.
[[nodiscard]] bool set_transformation_from_three_points(const std::array<float, 3>& p1,
                                                        const std::array<float, 3>& p2,
                                                        const std::array<float, 3>& p3,
                                                        std::span<float, 9> r,
                                                        std::span<float, 3> t);

// Follows the entry by a rotation of angle_degrees about the global x (axis 1),
// y (2) or z (3) axis, right-hand rule. Another axis leaves it unchanged.
void rotate_transformation_about_axis(std::span<float, 9> r, std::span<float, 3> t, int axis,
                                      float angle_degrees);

// Applies one entry to a point: the point as a row vector times R, plus T.
[[nodiscard]] std::array<float, 3> apply_transformation(std::span<const float, 9> r,
                                                        std::span<const float, 3> t,
                                                        const std::array<float, 3>& p);

}  // namespace hf::part
