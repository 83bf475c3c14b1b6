// Far facets: a faulty export may leave facets far out from the rest of a
// facet surface (one stray facet at 1e10, or thousands of them). They widen
// the surface's box many times over, and with it the vertex merge distance
// (a fraction of the box's diagonal) and the bucket cells sized from the
// box, until whole parts of the surface merge into single points or share
// one cell. The split finds them, so that both can take the box of the
// other facets instead.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "geometry/surfaces/facet_topology.h"

namespace hf::geometry {

struct far_facet_split {
  std::vector<uint8_t> is_far;  // a mark a facet
  int64_t far_count = 0;
  std::array<float, 3> low{}, high{};  // the box of the other facets' corners
};

// A facet is far when a corner lies beyond the central box widened on each
// side by its largest extent. The central box spans the 1st to the 9th tenth
// of the central points along each axis: all points, or with by_largest_group
// those of the largest group of facets joined through shared points when it
// holds a 16th of the facets or more. Far facets that outnumber the surface's
// own but share no points with it (or with many of each other) then leave
// the central box on the surface, where the tenths of all points would lie
// among them. The split is made only when some facet is far and the box of
// the other facets is narrower than a sixteenth of the box of all points;
// otherwise (also for fewer than two points or facets) it returns false and
// split is left as it was.
[[nodiscard]] bool find_far_facets(const point_columns& points, const std::vector<facet_record>& facets,
                                   far_facet_split& split, bool by_largest_group = false);

}  // namespace hf::geometry
