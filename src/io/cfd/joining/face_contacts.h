// Contacts of a tolerance merge as a grid file can join them: whether two
// block faces lie node on node (the same merged nodes, one to one), and
// whether two faces of one block share an area.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <utility>
#include <vector>

#include "io/cfd/joining/face_corner_glue.h"
#include "io/cfd/joining/face_splitting.h"
#include "io/cfd/joining/shared_node_glue.h"

namespace hf::io {

// The merged numbers of face f as a grid of ids, its first varying
// direction (of i, j, k) fastest; false for a range that is no face inside
// its block, or that holds a vertex of no merged node.
[[nodiscard]] bool read_merged_face(const merged_vertex_map& map, const face_of_block& f, face_point_grid& g);

// Why two faces of a merge are joined or not, by the one rule of both grid
// writers.
enum class contact_verdict : int32_t {
  joined,
  not_faces,         // a range is no face inside its block, or holds a vertex of no merged node
  collapsed,         // a cell of the face has two corners on one node: collapsed along an edge, onto a line or a point
  not_node_on_node,  // no way of laying one on the other puts every vertex on a vertex of its node
  folded_planes,     // one block's own planes folded together through lines of one node
  one_cell,          // a cell face of one lies on a face of the same cell of the other: that cell is collapsed
};

// The rule: two faces are joined where each is a face inside its block, no
// cell of theirs is collapsed, and one of the eight ways one lies on the
// other puts every vertex of a on the vertex of b of the same merged node
// (one to one; a face that runs once round an axis holds the nodes of its
// seam twice, and is joined). Two faces of one block whose every vertex
// meets its partner through a line of the block that is all one node are
// the block's own planes folded together, not a contact; two faces of one
// block where a cell face of one lies on a face of the same cell (tp puts
// two corners of that cell on one node, and it folds onto itself) are no
// contact either: the cell is collapsed, and `cell`, when given, receives
// its low corner (i, j, k). When joined and axes is given, it receives the
// second block's axis codes for the first block's I, J, K (1-3 forward, 4-6
// reversed); where several ways fit, the one axes holds on entry is kept
// when it is one of them.
[[nodiscard]] contact_verdict judge_contact(const merged_vertex_map& map, const face_of_block& a,
                                            const face_of_block& b, std::array<int32_t, 3>* axes = nullptr,
                                            std::array<int32_t, 3>* cell = nullptr);
// Whether the rule joins two faces (judge_contact says joined).
[[nodiscard]] inline bool faces_are_joinable(const merged_vertex_map& map, const face_of_block& a,
                                             const face_of_block& b) {
  return judge_contact(map, a, b) == contact_verdict::joined;
}

// A piece of a contact: a face of the first block, the face of the second
// it lies on node on node, and the second block's axis codes for the first
// block's I, J, K.
struct contact_piece {
  face_of_block first, second;
  std::array<int32_t, 3> axes{};
};

// Two whole faces of blocks whose shared merged nodes lie node on node, one
// to one, only when a face that runs once round an axis (its first and last
// lines along one direction the same nodes) is taken round its seam: a turn
// started some cells on against another (the index map a cyclic shift), or
// a quarter of a cut turn against the face of a whole turn beside its seam.
// The shared nodes of each face must be one rectangle round the seam; the
// contact is then cut at every seam into pieces that each are faces inside
// their blocks, and each piece must pass judge_contact. Empty when no face
// closes on itself, or the nodes do not lie so (why: the verdict that
// refuses, not_node_on_node when the shared nodes are no rectangle).
[[nodiscard]] std::vector<contact_piece> join_round_seams(const merged_vertex_map& map, const face_of_block& a,
                                                          const face_of_block& b, contact_verdict& why);

// Whether two ranges of one block have an area in common (more than a line).
[[nodiscard]] bool faces_overlap(const face_of_block& a, const face_of_block& b);

// The faces a file joins so far, by block: a face is joined once at most,
// so a contact either of whose faces shares an area with a joined face is
// joined already (a seam found from both its faces, planes that tp lays on
// one another).
class joined_face_set {
 public:
  [[nodiscard]] bool holds_area_of(const face_of_block& f) const;
  void add(const face_of_block& f);

 private:
  std::vector<std::vector<face_range>> by_block_;
};

}  // namespace hf::io
