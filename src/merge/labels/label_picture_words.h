// The words of the label pictures: what the label options choose for the
// picture drivers to write or mark on the merged mesh, the item counts of the
// lists those pictures draw from ws_slot::picture_items, and the rotation centre
// that the location options move. The drivers read them each time they draw;
// the label options only write them.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "merge/face_tables/free_boundaries.h"
#include "run/command_io.h"

namespace hf::merge {

struct merge_context;

// Work-space slot of the items of the special pictures (free edges as 2
// words an edge, free faces and interface faces as 4 words a face).
inline constexpr int free_face_item_words = 4;

struct label_picture_words {
  // Read with the index-label pictures (ijk1, ijk2, ijk4).
  std::array<int32_t, 3> label_index_flags{};
  // The node set of nodeset and onset, 8 characters, blank-padded.
  std::string label_node_set_name = std::string(run::keyword_length, ' ');
  // onset: the first and last node sequence numbers; tol: the two parts.
  int32_t picture_range_first = 0;
  int32_t picture_range_last = 0;
  // The 3d element of loc3d; the condition pictures keep their item counts
  // in the same word.
  int32_t picture_item_count = 0;
  int32_t located_node_number = 0;        // merged number, locnd
  int32_t located_2d_element_number = 0;  // loc2d and loc2dq
  int32_t located_1d_element_number = 0;  // loc1d
  // x, y, z of up to 20 nodes of the element (or node) located last, node
  // after node, as the element locators give them.
  std::array<float, 3 * 20> element_node_coordinates{};
  // Records in ws_slot::picture_items of each list; one list is kept at a time.
  int32_t free_edge_count = 0;
  int32_t free_face_count = 0;
  int32_t interface_item_count = 0;
  // The rotation centre of the physical window's view (x, y, z).
  std::array<float, 3> rotation_centre{};
};

// The boundary searches over the merged mesh that fredges and fraces run:
// those of merge/face_tables/free_boundaries.h unless a test puts others in.
// An unset member makes its option unavailable (an error, nothing changed).
struct free_boundary_finders {
  // Writes the free edges of the shown shells to ws_slot::picture_items (2 merged
  // node numbers an edge record) and their number to free_edge_count; warns
  // " warning - no free edges" itself when there are none.
  std::function<void(merge_context& mc, int32_t& free_edge_count)> find_free_edges = ::hf::merge::find_free_edges;
  // Mode 0 counts the free faces of the shown solids into free_face_count;
  // mode 1, right after a mode-0 call, counts them again and stores them in
  // ws_slot::picture_items, 4 merged corners a face, which the caller has grown to
  // 4 words a face.
  std::function<void(merge_context& mc, int mode, int32_t& free_face_count)> find_free_faces =
      ::hf::merge::find_free_faces;
};

}  // namespace hf::merge
