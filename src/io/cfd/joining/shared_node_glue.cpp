// Glue finder by shared nodes: face-against-face tests over node bit sets.
// Faces that share no merged node are never visited: a node-to-face index
// gives each face the faces it touches, in the order the full search would
// take them, so the cost follows the face sizes, not the square of the face
// count.
#include "io/cfd/joining/shared_node_glue.h"

#include <algorithm>
#include <cstddef>
#include <optional>

#include "io/cfd/joining/face_contacts.h"

namespace hf::io {
namespace {

// Face f (1-6) of a block: 1 i = 1, 2 i = ni, 3 j = 1, 4 j = nj, 5 k = 1,
// 6 k = nk. A face point is (c, r): an I face has c = j, r = k; a J face
// c = i, r = k; a K face c = i, r = j.
struct block_face {
  int64_t offset = 0;  // first vertex of the block in the node map
  block_size size;
  int32_t face = 1;

  int axis() const { return (face - 1) / 2; }  // 0 I, 1 J, 2 K
  int32_t fixed_index() const {
    const int32_t n = axis() == 0 ? size.ni : axis() == 1 ? size.nj : size.nk;
    return face % 2 == 1 ? 1 : n;
  }
  int32_t columns() const { return axis() == 0 ? size.nj : size.ni; }
  int32_t rows() const { return axis() == 2 ? size.nj : size.nk; }
  // i, j, k of face point (c, r).
  std::array<int32_t, 3> point(int32_t c, int32_t r) const {
    const int32_t v = fixed_index();
    switch (axis()) {
      case 0: return {v, c, r};
      case 1: return {c, v, r};
      default: return {c, r, v};
    }
  }
  // The whole face as a range of its block.
  face_range whole() const {
    const std::array<int32_t, 3> lo = point(1, 1), hi = point(columns(), rows());
    return {lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]};
  }
  int64_t vertex(int32_t c, int32_t r) const {
    const std::array<int32_t, 3> p = point(c, r);
    return offset + size.vertex(p[0], p[1], p[2]);
  }
  // The in-plane axes taken cyclically (I face: J then K; J face: K then I;
  // K face: I then J), as axis codes 1-3.
  std::array<int32_t, 2> in_plane_axes() const {
    switch (axis()) {
      case 0: return {2, 3};
      case 1: return {3, 1};
      default: return {1, 2};
    }
  }
};

template <typename Visit>
void for_each_face_point(const block_face& f, Visit visit) {
  for (int32_t r = 1; r <= f.rows(); ++r) {
    for (int32_t c = 1; c <= f.columns(); ++c) visit(c, r, f.vertex(c, r));
  }
}

// The rectangle's corner (c, r) along the face's cyclic in-plane axes: the
// low corner, the far end along the first axis, along the second, and the
// far corner.
std::array<std::array<int32_t, 2>, 4> rectangle_corners(const block_face& f, const bit_rectangle_bounds& b) {
  // The first cyclic axis is the column axis except on a J face (K, the rows).
  if (f.axis() == 1) return {{{b.c1, b.r1}, {b.c1, b.r2}, {b.c2, b.r1}, {b.c2, b.r2}}};
  return {{{b.c1, b.r1}, {b.c2, b.r1}, {b.c1, b.r2}, {b.c2, b.r2}}};
}

// Writes the rectangle on the face as low and high i, j, k into words.
void put_side(const block_face& f, const bit_rectangle_bounds& b, int32_t* words) {
  const std::array<int32_t, 3> lo = f.point(b.c1, b.r1), hi = f.point(b.c2, b.r2);
  for (int a = 0; a < 3; ++a) {
    words[a] = lo[static_cast<std::size_t>(a)];
    words[3 + a] = hi[static_cast<std::size_t>(a)];
  }
}

struct glue_search_state {
  const merged_vertex_map& map;
  std::vector<bool> set_a, set_b, grid_a, grid_b;
  std::vector<refused_contact>* refused = nullptr;

  // Contacts of one block are told only where its cells fold onto
  // themselves, and once: from the side whose face comes first (the
  // contact is met from both).
  void refuse(const face_of_block& a, const face_of_block& b, contact_refusal why,
              const std::array<int32_t, 3>& cell = {}) const {
    if (refused == nullptr) return;
    if (a.block == b.block) {
      const bool own = why == contact_refusal::folded_planes || why == contact_refusal::one_cell;
      const auto bounds = [](const face_range& r) { return std::array{r.i1, r.i2, r.j1, r.j2, r.k1, r.k2}; };
      if (!own || bounds(b.range) < bounds(a.range)) return;
    }
    refused->push_back({a, b, why, cell});
  }

  int32_t node(int64_t v) const { return map.node(v); }
};

// Whether r is a rectangle of cells, not a line or a point.
bool spans_cells(const bit_rectangle_bounds& r) {
  return r.result == bit_rectangle::found && r.c1 != r.c2 && r.r1 != r.r2;
}

// The side of a contact on face f: the rectangle of its shared nodes where
// they form one, else the whole face.
face_of_block contact_side(const block_face& f, int32_t block, const bit_rectangle_bounds& r) {
  const bit_rectangle_bounds whole{bit_rectangle::found, 1, 1, f.columns(), f.rows()};
  std::array<int32_t, 7> words{};
  put_side(f, r.result == bit_rectangle::found ? r : whole, words.data());
  return {block, {words[0], words[3], words[1], words[4], words[2], words[5]}};
}

// Where the shared nodes of either face form a rectangle with a cell
// collapsed onto one node (tp joins two of its corners, or they were one
// point already), the contact is refused as collapsed, whatever the other
// face holds: its cells or its rectangle differ because of the collapse.
bool refuse_collapsed_rectangle(const glue_search_state& s, const block_face& f, int32_t block_a,
                                const bit_rectangle_bounds& ra, const block_face& g, int32_t block_b,
                                const bit_rectangle_bounds& rb) {
  // Rectangles of the same cells are the one rule's to judge.
  if (spans_cells(ra) && spans_cells(rb) &&
      std::minmax(ra.c2 - ra.c1, ra.r2 - ra.r1) == std::minmax(rb.c2 - rb.c1, rb.r2 - rb.r1)) {
    return false;
  }
  const face_of_block a = contact_side(f, block_a, ra), b = contact_side(g, block_b, rb);
  const auto collapsed = [&](const face_of_block& side, const bit_rectangle_bounds& r) {
    face_point_grid ids;
    return spans_cells(r) && read_merged_face(s.map, side, ids) && has_collapsed_cell(ids);
  };
  if (!collapsed(a, ra) && !collapsed(b, rb)) return false;
  s.refuse(a, b, contact_refusal::collapsed);
  return true;
}

// Where one face meets only every other node of a finer face (tp joins a
// face of 2 x 2 cells to one of 2 x 4), the nodes shared on the finer face
// are no rectangle but a lattice, whose rows and columns are the coarser
// face's: refused as faces of other cells, the finer face's bounds taken
// round its lattice.
void refuse_other_cells_at_lattice(const glue_search_state& s, const block_face& f, int32_t block_a,
                                   const bit_rectangle_bounds& ra, const block_face& g, int32_t block_b,
                                   const bit_rectangle_bounds& rb) {
  const bool a_coarse = spans_cells(ra) && rb.result == bit_rectangle::not_one;
  if (!a_coarse && !(spans_cells(rb) && ra.result == bit_rectangle::not_one)) return;
  const bit_lattice_bounds lattice = a_coarse ? find_bit_lattice(g.columns(), g.rows(), s.grid_b)
                                              : find_bit_lattice(f.columns(), f.rows(), s.grid_a);
  const bit_rectangle_bounds& coarse = a_coarse ? ra : rb;
  if (!lattice.found ||
      std::minmax(lattice.columns - 1, lattice.rows - 1) != std::minmax(coarse.c2 - coarse.c1, coarse.r2 - coarse.r1)) {
    return;
  }
  const bit_rectangle_bounds round{bit_rectangle::found, lattice.c1, lattice.r1, lattice.c2, lattice.r2};
  glue_pair_record pair;
  put_side(f, a_coarse ? ra : round, &pair.words[0]);
  put_side(g, a_coarse ? round : rb, &pair.words[7]);
  pair.words[6] = block_a;
  pair.words[13] = block_b;
  s.refuse(pair.first_face(), pair.second_face(), contact_refusal::other_cells);
}

// Steps of one face pair (f of A against g of B); appends the pair found.
void test_face_pair(glue_search_state& s, const block_face& f, int32_t block_a, const block_face& g,
                    int32_t block_b, std::vector<glue_pair_record>& pairs) {
  std::vector<int32_t> marked_b;
  std::fill(s.grid_b.begin(), s.grid_b.end(), false);
  for_each_face_point(g, [&](int32_t c, int32_t r, int64_t v) {
    const int32_t m = s.node(v);
    if (m == 0 || !s.set_a[static_cast<std::size_t>(m)]) return;
    if (!s.set_b[static_cast<std::size_t>(m)]) {
      s.set_b[static_cast<std::size_t>(m)] = true;
      marked_b.push_back(m);
    }
    s.grid_b[static_cast<std::size_t>((r - 1) * g.columns() + c - 1)] = true;
  });
  if (marked_b.empty()) return;
  std::fill(s.grid_a.begin(), s.grid_a.end(), false);
  for_each_face_point(f, [&](int32_t c, int32_t r, int64_t v) {
    const int32_t m = s.node(v);
    if (m != 0 && s.set_b[static_cast<std::size_t>(m)]) s.grid_a[static_cast<std::size_t>((r - 1) * f.columns() + c - 1)] = true;
  });
  for (int32_t m : marked_b) s.set_b[static_cast<std::size_t>(m)] = false;

  // Faces that run once round an axis hold their seam twice: their shared
  // nodes may be one rectangle only taken round it, or lie node on node only
  // cut there (a turn started some cells on against another).
  // Refused, when they are not, as `otherwise` says (nothing: silently),
  // or as collapsed where a piece is. True where joined or refused.
  const face_of_block whole_f{block_a, f.whole()}, whole_g{block_b, g.whole()};
  const auto join_round_the_seams = [&](std::optional<contact_refusal> otherwise, const face_of_block& named_a,
                                        const face_of_block& named_b) {
    contact_verdict why = contact_verdict::not_node_on_node;
    const std::vector<contact_piece> pieces = join_round_seams(s.map, whole_f, whole_g, why);
    if (pieces.empty()) {
      if (why == contact_verdict::collapsed) otherwise = contact_refusal::collapsed;
      if (otherwise) s.refuse(named_a, named_b, *otherwise);
      return otherwise.has_value();
    }
    for (const contact_piece& piece : pieces) pairs.push_back(glue_pair_record::of(piece.first, piece.second, piece.axes));
    return true;
  };
  const bit_rectangle_bounds ra = find_bit_rectangle(1, 1, f.columns(), f.rows(), f.columns(), s.grid_a);
  const bit_rectangle_bounds rb = find_bit_rectangle(1, 1, g.columns(), g.rows(), g.columns(), s.grid_b);
  // Shared nodes that are no one rectangle of a face may be one taken round
  // its seam; where they are not, the contact is judged as it lies.
  if ((ra.result == bit_rectangle::not_one || rb.result == bit_rectangle::not_one) &&
      join_round_the_seams(std::nullopt, whole_f, whole_g)) {
    return;
  }
  if (refuse_collapsed_rectangle(s, f, block_a, ra, g, block_b, rb)) return;
  refuse_other_cells_at_lattice(s, f, block_a, ra, g, block_b, rb);
  if (!spans_cells(ra) || rb.result != bit_rectangle::found) return;
  // The two sides of a glue are the same face: a line, or a rectangle of
  // other sides (nodes joined across cells the merge made flat), is none.
  const int32_t a_sides[2] = {ra.c2 - ra.c1, ra.r2 - ra.r1}, b_sides[2] = {rb.c2 - rb.c1, rb.r2 - rb.r1};
  glue_pair_record pair;
  put_side(f, ra, &pair.words[0]);
  pair.words[6] = block_a;
  put_side(g, rb, &pair.words[7]);
  pair.words[13] = block_b;
  if (std::minmax(a_sides[0], a_sides[1]) != std::minmax(b_sides[0], b_sides[1])) {
    s.refuse(pair.first_face(), pair.second_face(), contact_refusal::other_cells);
    return;
  }

  std::array<int32_t, 4> corners_a{}, corners_b{};
  const auto ca = rectangle_corners(f, ra), cb = rectangle_corners(g, rb);
  for (std::size_t n = 0; n < 4; ++n) {
    corners_a[n] = s.node(f.vertex(ca[n][0], ca[n][1]));
    corners_b[n] = s.node(g.vertex(cb[n][0], cb[n][1]));
  }
  std::array<int32_t, 3> t{};
  t[static_cast<std::size_t>(f.axis())] = g.axis() + 1 + ((f.face + g.face) % 2 == 0 ? 3 : 0);
  const std::array<int32_t, 2> a = f.in_plane_axes(), b = g.in_plane_axes();
  const std::array<int32_t, 2> in_plane = map_glue_corner_axes(corners_a[0], corners_a[1], corners_b, b[0], b[1]);
  t[static_cast<std::size_t>(a[0] - 1)] = in_plane[0];
  t[static_cast<std::size_t>(a[1] - 1)] = in_plane[1];
  // The one rule of the joins: the rectangles lie node on node, one to one,
  // with no cell collapsed, and are not one block's planes folded together
  // nor two faces of one cell.
  std::array<int32_t, 3> cell{};
  switch (judge_contact(s.map, pair.first_face(), pair.second_face(), &t, &cell)) {
    case contact_verdict::joined: break;
    case contact_verdict::folded_planes:
      s.refuse(pair.first_face(), pair.second_face(), contact_refusal::folded_planes);
      return;
    case contact_verdict::one_cell:
      s.refuse(pair.first_face(), pair.second_face(), contact_refusal::one_cell, cell);
      return;
    case contact_verdict::collapsed: s.refuse(pair.first_face(), pair.second_face(), contact_refusal::collapsed); return;
    case contact_verdict::not_node_on_node:
      (void)join_round_the_seams(contact_refusal::not_node_on_node, pair.first_face(), pair.second_face());
      return;
    default: return;
  }
  for (std::size_t n = 0; n < 3; ++n) pair.words[14 + n] = t[n];
  pairs.push_back(pair);
}

}  // namespace

merged_vertex_map merged_vertex_map::of(const block_layout& layout, std::span<const int32_t> numbers,
                                        int32_t merged_count) {
  std::size_t n = 0;
  for (const block_size& b : layout.blocks) {
    if (b.ni < 1 || b.nj < 1 || b.nk < 1 || layout.starts[n + 1] > numbers.size()) break;
    ++n;
  }
  merged_vertex_map map;
  map.blocks.assign(layout.blocks.begin(), layout.blocks.begin() + static_cast<std::ptrdiff_t>(n));
  map.starts.assign(layout.starts.begin(), layout.starts.begin() + static_cast<std::ptrdiff_t>(n + 1));
  map.numbers = numbers;
  map.merged_count = merged_count;
  return map;
}

int32_t merged_vertex_map::at(int32_t b, int32_t i, int32_t j, int32_t k) const {
  if (b < 1 || static_cast<std::size_t>(b) > blocks.size()) return 0;
  const block_size& s = blocks[static_cast<std::size_t>(b - 1)];
  if (i < 1 || i > s.ni || j < 1 || j > s.nj || k < 1 || k > s.nk) return 0;
  return node(vertex(b, i, j, k));
}

bit_rectangle_bounds find_bit_rectangle(int32_t c_lo, int32_t r_lo, int32_t c_hi, int32_t r_hi, int32_t dim,
                                        const std::vector<bool>& grid) {
  enum { nothing, first_row, later_rows, past };
  int state = nothing;
  bit_rectangle_bounds b;
  b.c2 = c_hi;
  b.r2 = r_hi;
  for (int32_t r = r_lo; r <= r_hi; ++r) {
    if (state == first_row) state = later_rows;
    for (int32_t c = c_lo; c <= c_hi; ++c) {
      const std::size_t bit = static_cast<std::size_t>(int64_t{r - 1} * dim + c - 1);
      const bool set = bit < grid.size() && grid[bit];
      switch (state) {
        case nothing:
          if (set) {
            b.c1 = c;
            b.r1 = r;
            state = first_row;
          }
          break;
        case first_row:
          if (!set) {
            b.c2 = c - 1;
            state = later_rows;
          }
          break;
        case later_rows:
          if (!set && c == b.c1) {
            b.r2 = r - 1;
            state = past;
          } else if (set != (c >= b.c1 && c <= b.c2)) {
            b.result = bit_rectangle::not_one;
            return b;
          }
          break;
        default:
          if (set) {
            b.result = bit_rectangle::not_one;
            return b;
          }
          break;
      }
    }
  }
  b.result = state == nothing ? bit_rectangle::none : bit_rectangle::found;
  return b;
}

bit_lattice_bounds find_bit_lattice(int32_t columns, int32_t rows, const std::vector<bool>& grid) {
  std::vector<bool> column_set(static_cast<std::size_t>(std::max(columns, 0)), false),
      row_set(static_cast<std::size_t>(std::max(rows, 0)), false);
  int64_t set = 0;
  for (int32_t r = 1; r <= rows; ++r) {
    for (int32_t c = 1; c <= columns; ++c) {
      const auto bit = static_cast<std::size_t>(int64_t{r - 1} * columns + c - 1);
      if (bit >= grid.size() || !grid[bit]) continue;
      ++set;
      column_set[static_cast<std::size_t>(c - 1)] = true;
      row_set[static_cast<std::size_t>(r - 1)] = true;
    }
  }
  bit_lattice_bounds b;
  const auto bounds = [](const std::vector<bool>& used, int32_t& lo, int32_t& hi, int32_t& count) {
    for (std::size_t n = 0; n < used.size(); ++n) {
      if (!used[n]) continue;
      if (count++ == 0) lo = static_cast<int32_t>(n + 1);
      hi = static_cast<int32_t>(n + 1);
    }
  };
  bounds(column_set, b.c1, b.c2, b.columns);
  bounds(row_set, b.r1, b.r2, b.rows);
  b.found = b.columns >= 2 && b.rows >= 2 && set == int64_t{b.columns} * b.rows;
  return b;
}

std::array<int32_t, 2> map_glue_corner_axes(int32_t low, int32_t first_neighbour,
                                            const std::array<int32_t, 4>& second, int32_t b1, int32_t b2) {
  const int32_t l = second[0], n1 = second[1], n2 = second[2], far = second[3];
  if (low == l) return first_neighbour == n1 ? std::array{b1, b2} : std::array{b2, b1};
  if (low == n1) return first_neighbour == far ? std::array{b2, b1 + 3} : std::array{b1 + 3, b2};
  if (low == n2) return first_neighbour == far ? std::array{b1, b2 + 3} : std::array{b2 + 3, b1};
  return first_neighbour == n1 ? std::array{b2 + 3, b1 + 3} : std::array{b1 + 3, b2 + 3};
}

std::vector<glue_pair_record> find_shared_node_glues(std::span<const block_size> blocks,
                                                     std::span<const int32_t> merged_numbers, int32_t merged_count,
                                                     std::vector<refused_contact>* refused) {
  const block_layout layout = block_layout::of(blocks);
  return find_shared_node_glues(merged_vertex_map::of(layout, merged_numbers, merged_count), refused);
}

std::vector<glue_pair_record> find_shared_node_glues(const merged_vertex_map& map,
                                                     std::vector<refused_contact>* refused) {
  std::vector<glue_pair_record> pairs;
  if (map.merged_count < 1) return pairs;
  // The faces of the blocks of the map.
  std::vector<block_face> faces;
  int64_t largest_face = 0;
  for (std::size_t n = 0; n < map.blocks.size(); ++n) {
    const block_size& b = map.blocks[n];
    for (int32_t f = 1; f <= 6; ++f) faces.push_back({static_cast<int64_t>(map.starts[n]), b, f});
    largest_face = std::max({largest_face, int64_t{b.ni} * b.nj, int64_t{b.ni} * b.nk, int64_t{b.nj} * b.nk});
  }
  glue_search_state s{map, {}, {}, {}, {}, refused};
  const auto nodes = static_cast<std::size_t>(map.merged_count) + 1;
  s.set_a.assign(nodes, false);
  s.set_b.assign(nodes, false);
  s.grid_a.assign(static_cast<std::size_t>(largest_face), false);
  s.grid_b.assign(static_cast<std::size_t>(largest_face), false);

  // The faces that hold each merged node: those of node m are
  // holders[first[m] .. first[m + 1] - 1].
  std::vector<int64_t> first(nodes + 1, 0);
  const auto each_vertex_of_face = [&](auto visit) {
    for (std::size_t id = 0; id < faces.size(); ++id) {
      for_each_face_point(faces[id], [&](int32_t, int32_t, int64_t v) {
        if (const int32_t m = s.node(v); m != 0) visit(static_cast<std::size_t>(m), static_cast<int32_t>(id));
      });
    }
  };
  each_vertex_of_face([&](std::size_t m, int32_t) { ++first[m + 1]; });
  for (std::size_t m = 1; m <= nodes; ++m) first[m] += first[m - 1];
  std::vector<int32_t> holders(static_cast<std::size_t>(first[nodes]));
  std::vector<int64_t> fill(first.begin(), first.end() - 1);
  each_vertex_of_face([&](std::size_t m, int32_t id) { holders[static_cast<std::size_t>(fill[m]++)] = id; });

  std::vector<int32_t> marked_a, candidates;
  for (std::size_t id = 0; id < faces.size(); ++id) {
    const block_face& f = faces[id];
    const auto block_a = static_cast<int32_t>(id / 6 + 1);
    marked_a.clear();
    candidates.clear();
    for_each_face_point(f, [&](int32_t, int32_t, int64_t v) {
      const int32_t m = s.node(v);
      if (m == 0 || s.set_a[static_cast<std::size_t>(m)]) return;
      s.set_a[static_cast<std::size_t>(m)] = true;
      marked_a.push_back(m);
      for (int64_t h = first[static_cast<std::size_t>(m)]; h < first[static_cast<std::size_t>(m) + 1]; ++h) {
        const int32_t other = holders[static_cast<std::size_t>(h)];
        if (other / 6 >= static_cast<int32_t>(id / 6) && other != static_cast<int32_t>(id)) candidates.push_back(other);
      }
    });
    std::sort(candidates.begin(), candidates.end());
    candidates.erase(std::unique(candidates.begin(), candidates.end()), candidates.end());
    for (int32_t other : candidates) {
      const block_face& g = faces[static_cast<std::size_t>(other)];
      // The two faces of a direction one vertex thick are the same points:
      // no contact.
      if (other / 6 == static_cast<int32_t>(id / 6) && g.axis() == f.axis()) {
        if (f.fixed_index() == g.fixed_index()) continue;
      }
      test_face_pair(s, f, block_a, g, other / 6 + 1, pairs);
    }
    for (int32_t m : marked_a) s.set_a[static_cast<std::size_t>(m)] = false;
  }
  return pairs;
}

}  // namespace hf::io
