// The faces of an eight-node and of a twenty-node brick record, shared by the
// face tables and the tolerance merge.
#pragma once

#include <array>

namespace hf::merge {

// Eight-node brick corner numbering (1-4 the bottom face, 5-8 above them):
//        8-------7
//       /|      /|
//      5-------6 |
//      | 4-----|-3
//      |/      |/
//      1-------2
// The corners of each face in order, and the face across each of its edges
// (edge c from corner c to corner c + 1, cyclically).
struct brick_face_row {
  std::array<int, 4> corners;
  std::array<int, 4> across;
};
constexpr std::array<brick_face_row, 6> brick_face_rows{{
    {{2, 3, 7, 6}, {6, 3, 5, 4}},
    {{4, 1, 5, 8}, {6, 4, 5, 3}},
    {{3, 4, 8, 7}, {6, 2, 5, 1}},
    {{1, 2, 6, 5}, {6, 1, 5, 2}},
    {{5, 6, 7, 8}, {4, 1, 3, 2}},
    {{4, 3, 2, 1}, {3, 1, 4, 2}},
}};

// Twenty-node brick record: corners in words 1-8 (numbered as the eight-node
// brick), mid-side nodes in words 9-12 on edges 1-2, 2-3, 3-4, 4-1, 13-16 on
// 5-6, 6-7, 7-8, 8-5 and 17-20 on 1-5, 2-6, 3-7, 4-8; material word 21, face
// flags word 22. The record words of each face around it, corner first, for
// either orientation of the brick.
using face_words = std::array<int, 8>;
constexpr std::array<std::array<face_words, 6>, 2> twenty_node_faces{{
    {{
        {2, 10, 3, 19, 7, 14, 6, 18},
        {4, 12, 1, 17, 5, 16, 8, 20},
        {3, 11, 4, 20, 8, 15, 7, 19},
        {1, 9, 2, 18, 6, 13, 5, 17},
        {5, 13, 6, 14, 7, 15, 8, 16},
        {4, 11, 3, 10, 2, 9, 1, 12},
    }},
    {{
        {6, 14, 7, 19, 3, 10, 2, 18},
        {8, 16, 5, 17, 1, 12, 4, 20},
        {7, 15, 8, 20, 4, 11, 3, 19},
        {5, 13, 6, 18, 2, 9, 1, 17},
        {8, 15, 7, 14, 6, 13, 5, 16},
        {1, 9, 2, 10, 3, 11, 4, 12},
    }},
}};

}  // namespace hf::merge
