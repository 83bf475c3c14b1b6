// Interface face pairing: for every quadrilateral of a second face set, the
// face of a first set that lies on it and the correspondence of their
// corners, found through a bucket grid over the first set's nodes. The
// sliding-interface listing of the merge phase pairs the two sides of an
// interface with it.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::part {

using quad_face = std::array<int32_t, 4>;  // node numbers from 1

// Words 1-4: the corners of one face; 5-8: the corners of its partner in
// corresponding order. The face of words 5-8 starts on the side to which
// the normal (P2 - P1) x (P4 - P1) of the face of words 1-4 points.
using face_pair = std::array<int32_t, 8>;

// The eight corner correspondences, tried in this order: the second face's
// corners matched to corners 1..4 of the first.
inline constexpr std::array<std::array<int, 4>, 8> corner_correspondences{{
    {1, 2, 3, 4}, {2, 3, 4, 1}, {3, 4, 1, 2}, {4, 1, 2, 3}, {4, 3, 2, 1}, {3, 2, 1, 4}, {2, 1, 4, 3}, {1, 4, 3, 2}}};

// pair_interface_faces  x y z (node n at [n - 1])  first  second
//
// One pair for every face of `second`: among the faces of `first` around
// the nodes nearest to its corners, the face and correspondence with the
// smallest sum of corner distances (ties: the earlier face, the earlier
// correspondence). No pairs when either set or the nodes are empty; a face
// naming a node outside the arrays is passed over.
[[nodiscard]] std::vector<face_pair> pair_interface_faces(std::span<const float> x, std::span<const float> y,
                                                          std::span<const float> z, std::span<const quad_face> first,
                                                          std::span<const quad_face> second);

}  // namespace hf::part
