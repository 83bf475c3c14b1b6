// Mean element size of a part: one length that stands for the typical
// element edge of the whole part, the weighted geometric mean of the mean
// element length of the live reduced edges. The end of a part and the
// picture update hand it to their projection, interpolation and relaxation
// passes as their length scale.
#pragma once

#include <cstdint>

#include "part/index_space/index_lists.h"
#include "part/index_space/part_index_space.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {

// The size when no edge contributes.
inline constexpr float default_mean_element_size = 1.0e-4F;

// For every reduced edge segment from reduced index r to r + 1 of each
// direction whose two map entries are non-zero, at every position of the
// other two reduced indices whose map entries are non-zero, taken only when
// its edge attribute is set and both end nodes are alive (status outside
// -19..-13): with n = the full index difference and L the chord between the
// end nodes in Cartesian coordinates (cylindrical and spherical parts
// converted, angles in degrees), S += n ln(L / n) and W += n for L > 0. The
// result is exp(S / W), or default_mean_element_size when W is 0. Single
// precision. An end node outside the node arrays counts as not alive.
[[nodiscard]] float mean_element_size(const part_node_arrays& nodes, const part_index_space& space,
                                      const attribute_reader& attributes, part_coordinate_kind kind);

// The twin of a plate or disk part: directions i and j of its one k layer
// (edge attributes tested at reduced k = 1), chords in (x, y); a
// cylindrical (disk) part is converted by (r cos theta, r sin theta), every
// other kind is taken as Cartesian.
[[nodiscard]] float mean_element_size_2d(const part_node_arrays& nodes, const part_index_space& space,
                                         const attribute_reader& attributes, part_coordinate_kind kind);

}  // namespace hf::part
