// Interface contact items: each slave face of an interface-element sliding
// interface paired with the master face opposite it, as the eight nodes of
// the interface element the solver will receive (slave face, then the master
// face turned to run along it).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "merge/merge_state.h"

namespace hf::merge {

using contact_face = std::array<int32_t, 4>;
using contact_item = std::array<int32_t, 8>;

// build_interface_contact_items
//
// For each slave face in order, the master face whose centre lies nearest
// its centre (the earlier master face on a tie), found through a grid of
// cells over the master centres; its corners are taken in the cyclic order
// and direction that bring each one nearest the slave corner it pairs with.
// Faces naming a node outside the node table are passed over. No master
// face: no items.
[[nodiscard]] std::vector<contact_item> build_interface_contact_items(const node_table_view& nodes,
                                                                      const std::vector<contact_face>& slave,
                                                                      const std::vector<contact_face>& master);

}  // namespace hf::merge
