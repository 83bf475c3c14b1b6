// Glue finder by shared nodes: after a tolerance merge, finds the block faces
// that share merged nodes over one rectangle on each side and records each
// contact as a glue pair. Used by both grid writers (CFX4 glues, TASCflow
// interfaces) and by the merge-phase glue tolerance command, which keeps
// the pairs.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "io/cfd/joining/block_layout.h"
#include "io/cfd/joining/face_corner_glue.h"

namespace hf::io {

// The merged node number of every block vertex: the layout of the blocks
// (each i fastest, then j, then k; block_layout::vertex) and the numbers,
// vertex by vertex. Numbers outside 1..merged_count stand for no merged
// node. Made once for a grid file by `of`, and read by the glue finder, the
// rule of the joins and the search for contacts left unjoined alike. It
// views the numbers, and is valid while they are.
struct merged_vertex_map : block_layout {
  std::span<const int32_t> numbers;
  int32_t merged_count = 0;

  // The map of the layout's blocks, in order, up to the first that is empty
  // or whose vertices the numbers lack (those after it are left out).
  static merged_vertex_map of(const block_layout& layout, std::span<const int32_t> numbers, int32_t merged_count);
  // The merged number of vertex v of the map (from 0); 0 for none.
  int32_t node(int64_t v) const {
    if (v < 0 || static_cast<std::size_t>(v) >= numbers.size()) return 0;
    const int32_t m = numbers[static_cast<std::size_t>(v)];
    return m >= 1 && m <= merged_count ? m : 0;
  }
  // The merged number of vertex (i, j, k) of block b (from 1); 0 for a
  // vertex outside the block or the map, or of no merged node.
  int32_t at(int32_t b, int32_t i, int32_t j, int32_t k) const;
};

// glue_pair_record: 17 words a pair.
//   WORDS   CONTENT
//   1-3     first side low i, j, k
//   4-6     first side high i, j, k
//   7       first block (from 1)
//   8-10    second side low i, j, k
//   11-13   second side high i, j, k
//   14      second block
//   15-17   axis codes of the second block for the first block's I, J, K
//           (1-3 forward, 4-6 reversed)
inline constexpr int glue_pair_words = 17;
struct glue_pair_record {
  std::array<int32_t, glue_pair_words> words{};

  int32_t first_low(int axis) const { return words[static_cast<std::size_t>(axis)]; }  // axis 0 I, 1 J, 2 K
  int32_t first_high(int axis) const { return words[static_cast<std::size_t>(3 + axis)]; }
  int32_t first_block() const { return words[6]; }
  int32_t second_low(int axis) const { return words[static_cast<std::size_t>(7 + axis)]; }
  int32_t second_high(int axis) const { return words[static_cast<std::size_t>(10 + axis)]; }
  int32_t second_block() const { return words[13]; }
  std::array<int32_t, 3> axes() const { return {words[14], words[15], words[16]}; }
  face_of_block first_face() const {
    return {first_block(), {first_low(0), first_high(0), first_low(1), first_high(1), first_low(2), first_high(2)}};
  }
  // The pair of two faces joined with the axes given.
  static glue_pair_record of(const face_of_block& first, const face_of_block& second,
                             const std::array<int32_t, 3>& axes) {
    glue_pair_record p;
    for (int a = 0; a < 3; ++a) {
      p.words[static_cast<std::size_t>(a)] = first.range.low(a);
      p.words[static_cast<std::size_t>(3 + a)] = first.range.high(a);
      p.words[static_cast<std::size_t>(7 + a)] = second.range.low(a);
      p.words[static_cast<std::size_t>(10 + a)] = second.range.high(a);
      p.words[static_cast<std::size_t>(14 + a)] = axes[static_cast<std::size_t>(a)];
    }
    p.words[6] = first.block;
    p.words[13] = second.block;
    return p;
  }
  face_of_block second_face() const {
    return {second_block(),
            {second_low(0), second_high(0), second_low(1), second_high(1), second_low(2), second_high(2)}};
  }
};

// The pairs of every face f of block A against every face g of the blocks
// B >= A (g != f for B = A), in that order: a block that closes on itself
// gives one pair from each of its two faces. `merged_numbers` holds the
// merged node number (1..merged_count) of every block vertex, blocks in
// order, i fastest; vertices beyond it belong to no block (the blocks that do
// not fit are left out) and numbers outside 1..merged_count share nothing.
// A contact that is not one rectangle on both faces, or only a line, is no
// pair; nor is one whose rectangles differ in cells, or that the joins' one
// rule (judge_contact) refuses: every pair lies node on node, one to one,
// with no cell collapsed (a face collapsed along an edge, to a line or to a
// point is never glued; one that runs once round an axis is), and is not one
// block's planes folded together. Faces that run once round an axis hold
// their seam twice: a contact that is one rectangle only taken round a seam,
// or that lies node on node only cut there (a turn started cells on against
// another), gives a pair for each piece between the seams
// (join_round_seams). The axes are those of the corners where they fit,
// else those of the way the faces lie on each other.
// The table grows to hold every pair.
// When `refused` is given it receives the contacts of one rectangle on
// each face that are no pair, of two distinct blocks, and why, and as faces
// of other cells those where a rectangle of one face meets a lattice of the
// same rows and columns on the other (every other node of a finer face);
// of one block, once each, those of its planes folded together and those of
// two faces of one cell.
enum class contact_refusal : int32_t {
  other_cells,       // the rectangles differ in cells, or one meets every other node of the other
  collapsed,         // a cell of a face is collapsed along an edge, onto a line or a point
  not_node_on_node,  // the nodes do not lie node on node, one to one
  folded_planes,     // one block's planes folded together through lines of one node (a part made flat)
  one_cell,          // two faces of one block that are faces of one cell, collapsed between them
};
struct refused_contact {
  face_of_block first, second;
  contact_refusal why = contact_refusal::not_node_on_node;
  std::array<int32_t, 3> cell{};  // one_cell: the low corner (i, j, k) of that cell
};
[[nodiscard]] std::vector<glue_pair_record> find_shared_node_glues(const merged_vertex_map& map,
                                                                   std::vector<refused_contact>* refused = nullptr);
[[nodiscard]] std::vector<glue_pair_record> find_shared_node_glues(std::span<const block_size> blocks,
                                                                   std::span<const int32_t> merged_numbers,
                                                                   int32_t merged_count,
                                                                   std::vector<refused_contact>* refused = nullptr);

// The bounds of the one rectangle of set points of a face grid (bit
// (r - 1) * dim + c - 1 for column c, row r), scanned row by row over
// c_lo..c_hi, r_lo..r_hi.
enum class bit_rectangle : int32_t { none, found, not_one };
struct bit_rectangle_bounds {
  bit_rectangle result = bit_rectangle::none;
  int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
};
[[nodiscard]] bit_rectangle_bounds find_bit_rectangle(int32_t c_lo, int32_t r_lo, int32_t c_hi, int32_t r_hi,
                                                      int32_t dim, const std::vector<bool>& grid);

// The bounds of the set points of a face grid (columns x rows, bit
// (r - 1) * columns + c - 1 for column c, row r) where they form a lattice:
// every crossing of the rows and columns that hold a set point is set, and
// there are two of each at least.
struct bit_lattice_bounds {
  bool found = false;
  int32_t c1 = 0, r1 = 0, c2 = 0, r2 = 0;
  int32_t columns = 0, rows = 0;  // the columns and rows that hold set points
};
[[nodiscard]] bit_lattice_bounds find_bit_lattice(int32_t columns, int32_t rows, const std::vector<bool>& grid);

// The second face's axis codes for the first face's two in-plane axes from
// the merged nodes at the rectangles' corners: the first face's low corner
// and first neighbour against the second face's low corner, first and
// second neighbours and far corner. b1, b2: the second face's in-plane axes.
[[nodiscard]] std::array<int32_t, 2> map_glue_corner_axes(int32_t low, int32_t first_neighbour,
                                                          const std::array<int32_t, 4>& second_corners, int32_t b1,
                                                          int32_t b2);

}  // namespace hf::io
