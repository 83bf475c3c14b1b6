// Transition layer utilities: the window of a face array packed in place,
// the face number of a quadrilateral in a hexahedron, and the writers of one
// transition hexahedron and one transition shell with their key records.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/transitions/transition_layer.h"

namespace hf::part {

// Packs the window a(i1..i2, j1..j2) of an array with leading dimension lda
// (first index fastest, from 1) to its start, in place; the words after the
// window are unchanged. A window outside the array leaves it unchanged.
template <typename T>
void copy_real_subarray(std::span<T> a, int32_t lda, int32_t i1, int32_t j1, int32_t i2, int32_t j2) {
    if (i1 < 1 || i2 < i1 || i2 > lda || j1 < 1 || j2 < j1) return;
    if (static_cast<std::size_t>((j2 - 1) * lda + i2) > a.size()) return;
    const int32_t w = i2 - i1 + 1;
    for (int32_t j = j1; j <= j2; ++j) {
        for (int32_t i = i1; i <= i2; ++i) {
            a[static_cast<std::size_t>((j - j1) * w + (i - i1))] = a[static_cast<std::size_t>((j - 1) * lda + i - 1)];
        }
    }
}

// Hexahedron faces: 1 = N1 N2 N3 N4, 2 = N1 N2 N6 N5, 3 = N2 N3 N7 N6,
// 4 = N3 N4 N8 N7, 5 = N1 N4 N8 N5, 6 = N5 N6 N7 N8. The number of the face
// that quadrilateral q (corners in order around it) is, found by the corner
// diagonal to N1 or N7; face keeps its value when q is no face.
void hexahedron_face_number(const std::array<int32_t, 8>& n, const std::array<int32_t, 4>& q, int32_t& face);

// One corner of an element as the generators assemble it.
struct transition_corner {
    int32_t node = 0;
    float x = 0, y = 0, z = 0;
};

// Writes a transition hexahedron (element nodes 1-8, flag word 255): the
// brick and face counters grow, the element goes to the element file and its
// key record (block key, element number, material) to unit 87. Returns 0 or
// the failed write's status.
[[nodiscard]] int write_transition_element(transition_output& out, const std::array<int32_t, 8>& nodes,
                                           int32_t material, const transition_key& key);

// Writes a 4-node transition shell to the shell file. ref is -1 (dir1) or
// +1 (dir2); the orientation of out decides the sign from shell_sign; the
// nodes go in order when the sign equals ref, else 1, 4, 3, 2. material
// gets the shell's material; material 0 from the volume remap writes no
// shell. Returns 0 or the failed write's status.
[[nodiscard]] int write_transition_shell(transition_output& out, const std::array<int32_t, 3>& index, int32_t ref,
                                         int32_t flat_direction, int32_t shell_sign,
                                         const std::array<transition_corner, 4>& corners, int32_t& material);

}  // namespace hf::part
