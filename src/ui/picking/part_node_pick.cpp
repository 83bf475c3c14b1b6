// Nearest part node along the pick ray: the shown faces and edges of the
// current part's reduced index space (or the picture faces when the part is
// not in the picture), then the outer-face nodes of the earlier parts shown.
#include "ui/picking/part_node_pick.h"

#include <cstdlib>

#include "graphics/partview/part_picture_state.h"
#include "merge/merge_state.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/live_tests.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "part/region_commands/region_display_commands.h"
#include "run/run_context.h"
#include "run/work_space/part_records.h"
#include "ui/picking/depth_raster_map.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picking_state.h"

namespace hf::ui {

namespace part_node_pick_detail {

// Searches the part phase's nodes for the one nearest to a pick ray that is visible in the depth
// raster. For the current part, a search object walks the faces and then the edges of the reduced
// index space, turns them into full node indices and sends every candidate through one test. For
// the earlier parts, a list of counted blocks is walked against the global node table. Both
// searches compare with and lower the caller's best distance, so a non-zero result from a later
// search means a nearer node than before. The other outputs stay untouched when nothing nearer is
// found.
int32_t column_bit(std::span<const int32_t> bits, int32_t words, int32_t column, int64_t b) {
  // Anything outside the table reads as 0. The callers take that differently: a face with bit 0
  // stays in the search, an edge with bit 0 is dropped.
  if (words <= 0 || column < 1 || b < 0 || b >= int64_t{words} * 32) return 0;
  // Each column takes the given number of 32-bit words, and bit 0 is the highest bit of its first
  // word. With 2 words a column, column 3 and b = 37 give word 2 * 2 + 1 = 5 and a shift of 31 - 5
  // = 26.
  const int64_t word = int64_t{column - 1} * words + b / 32;
  if (word >= static_cast<int64_t>(bits.size())) return 0;
  return static_cast<int32_t>((static_cast<uint32_t>(bits[static_cast<std::size_t>(word)]) >> (31 - b % 32)) & 1u);
}

// The search over the current part: every tried node lowers best when it
// is strictly nearer the ray and visible.
class current_part_search {
 public:
  // The part pointer is dereferenced here, so the caller must have checked it. The ray and best
  // are held by reference and must outlive the search.
  current_part_search(pick_context& pc, const pick_ray& ray, float& best)
      : pc_(pc),
        st_(*pc.part),
        ray_(ray),
        best_(best),
        nodes_(part::node_arrays_of(pc.run.ws, st_.sizes.full_index_counts[0], st_.sizes.full_index_counts[1],
                                    st_.sizes.full_index_counts[2])),
        live_{nodes_.status, nodes_.ni, nodes_.nj, nodes_.nk, st_.space},
        attributes_(pc.run.ws, st_.space, st_.sizes.attribute_sections),
        flags_(part::part_region_display_flags(pc.run.ws, st_)),
        counts_(st_.space.reduced_index_counts),
        mode_(part_coordinate_kind(pc)) {}

  // The node number counts from 1, so 0 can stand for no node found.
  int32_t found() const { return found_; }
  const model_point& point() const { return point_; }
  int32_t ni() const { return nodes_.ni; }
  int32_t nj() const { return nodes_.nj; }

  // The distance is tested first, so the raster is looked up just for nodes that would win. On
  // equal distances the node tried first stays. Indices outside the part, or a position beyond any
  // of the three coordinate arrays, are passed over.
  void try_node(int32_t i, int32_t j, int32_t k) {
    if (i < 1 || j < 1 || k < 1 || i > nodes_.ni || j > nodes_.nj || k > nodes_.nk) return;
    const std::size_t at = nodes_.node_position(i, j, k);
    if (at >= nodes_.x.size() || at >= nodes_.y.size() || at >= nodes_.z.size()) return;
    const model_point q{nodes_.x[at], nodes_.y[at], nodes_.z[at]};
    const float d = point_line_distance_sq(pc_, ray_.origin, ray_.direction, q, mode_);
    if (d < best_ && point_visible_in_raster(pc_, q[0], q[1], q[2], pc_.picks.core.raster, 1) != 0) {
      best_ = d;
      found_ = static_cast<int32_t>(at) + 1;
      point_ = q;
    }
  }
  // Splits a node number into indices with i running fastest, then j, then k. With ni = 4 and nj =
  // 3, node 18 gives i = 17 % 4 + 1 = 2, j = 4 % 3 + 1 = 2 and k = 17 / 12 + 1 = 2. A number past
  // the last node gives a k above nk, which try_node rejects.
  void try_full_node(int32_t n) {
    if (n < 1 || nodes_.ni < 1 || nodes_.nj < 1) return;
    const int32_t i = (n - 1) % nodes_.ni + 1;
    const int32_t j = ((n - 1) / nodes_.ni) % nodes_.nj + 1;
    const int32_t k = (n - 1) / (nodes_.ni * nodes_.nj) + 1;
    try_node(i, j, k);
  }

  // Full index of reduced r in direction d (0 .. 2); 0 for a deleted or
  // missing reduced index.
  int32_t full(int d, int32_t r) const {
    // Asking for the index after the last one is allowed and gives 0, so callers can probe r + 1
    // without a range test of their own.
    if (r < 1 || r > counts_[static_cast<std::size_t>(d)] || r > part::max_indices_per_direction) return 0;
    // A map entry can be negative; its magnitude is the full index.
    return std::abs(st_.space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(r - 1)]);
  }

  void search_faces();
  void search_edges();

 private:
  // Takes reduced indices and a direction from 1 to 3; the edge runs from the given index to the
  // next one in that direction.
  bool edge_live(int32_t d, int32_t i, int32_t j, int32_t k) const {
    if (d == 1) return part::i_edge_is_live(live_, i, i + 1, j, k) != 0;
    if (d == 2) return part::j_edge_is_live(live_, i, j, j + 1, k) != 0;
    return part::k_edge_is_live(live_, i, j, k, k + 1) != 0;
  }
  // The live tests want the index along the normal first, then the lower corner and the upper
  // corner in the other two directions. The arguments are all integers, so a wrong order would
  // compile unnoticed.
  bool face_live(int32_t d, int32_t i, int32_t j, int32_t k) const {
    if (d == 1) return part::i_face_is_live(live_, i, j, k, j + 1, k + 1) != 0;
    if (d == 2) return part::j_face_is_live(live_, j, i, k, i + 1, k + 1) != 0;
    return part::k_face_is_live(live_, k, i, j, i + 1, j + 1) != 0;
  }
  // Nodes along direction a (0 .. 2) from full index lo up to hi
  // (inclusive when with_end), the others fixed at base.
  void try_line(std::array<int32_t, 3> base, int a, int32_t lo, int32_t hi, bool with_end) {
    // From 5 to 8 this tries 5, 6 and 7, and also 8 when with_end is set. An upper index of 0,
    // meaning a missing one, leaves nothing to try.
    const int32_t last = with_end ? hi : hi - 1;
    for (int32_t f = lo; f <= last; ++f) {
      base[static_cast<std::size_t>(a)] = f;
      try_node(base[0], base[1], base[2]);
    }
  }
  void live_face_nodes(int32_t d, const std::array<int32_t, 3>& r);
  void face_side_nodes(int32_t d, const std::array<int32_t, 3>& r);

  pick_context& pc_;
  part::part_phase_state& st_;
  const pick_ray& ray_;
  // Refers to the caller's value, so every accepted node tightens the limit for the rest of this
  // search and for whatever search follows.
  float& best_;
  // Must stay declared before live_, which is built from its arrays and sizes; members are
  // initialised in the order of declaration.
  part::part_node_arrays nodes_;
  part::live_test_context live_;
  part::attribute_reader attributes_;
  part::region_display_flags flags_;
  std::array<int32_t, 3> counts_;
  int32_t mode_ = 0;
  int32_t found_ = 0;
  model_point point_{};
};

// The tangential directions of a face of normal d (1 .. 3), as 0 .. 2.
std::array<int, 2> tangents(int32_t d) {
  if (d == 1) return {1, 2};
  if (d == 2) return {0, 2};
  return {0, 1};
}

// Tries every full-index node on a live face, including those between its reduced corners. The
// caller has checked that the next reduced index exists in both tangential directions; a missing
// one would give an upper limit of 0 and empty loops.
void current_part_search::live_face_nodes(int32_t d, const std::array<int32_t, 3>& r) {
  const auto [a, b] = tangents(d);
  const int n = d - 1;
  std::array<int32_t, 3> node{};
  node[static_cast<std::size_t>(n)] = full(n, r[static_cast<std::size_t>(n)]);
  const int32_t a0 = full(a, r[static_cast<std::size_t>(a)]), a1 = full(a, r[static_cast<std::size_t>(a)] + 1);
  const int32_t b0 = full(b, r[static_cast<std::size_t>(b)]), b1 = full(b, r[static_cast<std::size_t>(b)] + 1);
  // The tangents are copied in: clang 14 cannot capture structured bindings.
  const auto try_corner = [&, a = a, b = b](int32_t fa, int32_t fb) {
    node[static_cast<std::size_t>(a)] = fa;
    node[static_cast<std::size_t>(b)] = fb;
    try_node(node[0], node[1], node[2]);
  };
  // Each cell's corners in turn: itself, along a, diagonally opposite, along
  // b. A corner met again in a later cell is passed over: a node tried
  // twice cannot become strictly nearer than itself, so this changes nothing
  // but the time.
  for (int32_t fb = b0; fb < b1; ++fb) {
    for (int32_t fa = a0; fa < a1; ++fa) {
      // The conditions let each node through once. Full indices 5 to 8 by 1 to 3 make 6 cells and
      // 12 nodes: the first row of cells tries 8 and the second 4. The order matters where two
      // nodes are equally near, since the earlier one is kept.
      if (fa == a0 && fb == b0) try_corner(fa, fb);
      if (fb == b0) try_corner(fa + 1, fb);
      try_corner(fa + 1, fb + 1);
      if (fa == a0) try_corner(fa, fb + 1);
    }
  }
}

// A face that is not live can still have live edges around it, so its four sides are tested one by
// one and nodes are taken from the live ones.
void current_part_search::face_side_nodes(int32_t d, const std::array<int32_t, 3>& r) {
  const auto [a, b] = tangents(d);
  // Sides along a (at the lower then the upper b), then along b.
  for (int side = 0; side < 4; ++side) {
    const int along = side < 2 ? a : b;
    const int across = side < 2 ? b : a;
    std::array<int32_t, 3> red = r;
    // The remainder picks the lower or upper side: sides 0 and 1 lie at b and b + 1, sides 2 and 3
    // at a and a + 1.
    red[static_cast<std::size_t>(across)] += side % 2;
    // Liveness is asked with reduced indices and a direction from 1 to 3, whereas try_line below
    // works with full indices and a direction from 0 to 2.
    if (!edge_live(along + 1, red[0], red[1], red[2])) continue;
    std::array<int32_t, 3> base{full(0, red[0]), full(1, red[1]), full(2, red[2])};
    const auto ral = static_cast<std::size_t>(along);
    try_line(base, along, full(along, red[ral]), full(along, red[ral] + 1), false);
  }
}

// A face is searched when its reduced indices exist, it has an attribute and its display bit is
// clear.
void current_part_search::search_faces() {
  const std::array<int32_t, 3> c = counts_;
  for (int32_t d = 1; d <= 3; ++d) {
    // A face has a position at every index along its normal but spans two neighbours in the other
    // directions, so those ranges are one shorter. With counts 5, 4 and 3, direction 1 has 5 * 3 *
    // 2 = 30 faces.
    const int32_t ti = d == 1 ? c[0] : c[0] - 1, tj = d == 2 ? c[1] : c[1] - 1, tk = d == 3 ? c[2] : c[2] - 1;
    for (int32_t k = 1; k <= tk; ++k) {
      for (int32_t j = 1; j <= tj; ++j) {
        for (int32_t i = 1; i <= ti; ++i) {
          if (full(0, i) == 0 || full(1, j) == 0 || full(2, k) == 0) continue;
          if ((d != 1 && full(0, i + 1) == 0) || (d != 2 && full(1, j + 1) == 0) || (d != 3 && full(2, k + 1) == 0))
            continue;
          int32_t code = 0;
          if (attributes_.face_attribute_code(d, i, j, k, code) == 0) continue;
          // Must match the layout of the face flags: the normal index runs slowest and the
          // lower-numbered tangent fastest. With counts 5, 4 and 3, the face of direction 1 at i =
          // 2, j = 3, k = 1 has bit (1 * 2 + 0) * 3 + 2 = 8.
          const int64_t bit = d == 1   ? (int64_t{i - 1} * (c[2] - 1) + k - 1) * (c[1] - 1) + j - 1
                              : d == 2 ? (int64_t{j - 1} * (c[2] - 1) + k - 1) * (c[0] - 1) + i - 1
                                       : (int64_t{k - 1} * (c[1] - 1) + j - 1) * (c[0] - 1) + i - 1;
          // A set bit takes the face out of the search, the opposite of the edge flags in
          // search_edges.
          if (column_bit(flags_.faces, flags_.face_column_words, d, bit) != 0) continue;
          if (face_live(d, i, j, k)) {
            live_face_nodes(d, {i, j, k});
          } else {
            face_side_nodes(d, {i, j, k});
          }
        }
      }
    }
  }
}

void current_part_search::search_edges() {
  const std::array<int32_t, 3> c = counts_;
  for (int32_t d = 1; d <= 3; ++d) {
    // The reverse of the face ranges: an edge spans two neighbours in its own direction alone, so
    // that range is the one cut short.
    const int32_t ti = d == 1 ? c[0] - 1 : c[0], tj = d == 2 ? c[1] - 1 : c[1], tk = d == 3 ? c[2] - 1 : c[2];
    for (int32_t k = 1; k <= tk; ++k) {
      for (int32_t j = 1; j <= tj; ++j) {
        for (int32_t i = 1; i <= ti; ++i) {
          if (full(0, i) == 0 || full(1, j) == 0 || full(2, k) == 0) continue;
          if ((d == 1 && full(0, i + 1) == 0) || (d == 2 && full(1, j + 1) == 0) || (d == 3 && full(2, k + 1) == 0))
            continue;
          int32_t code = 0;
          if (attributes_.edge_attribute_set(d, i, j, k, code) == 0 || !edge_live(d, i, j, k)) continue;
          // Edges exist at the last index across their direction too, so the full counts are the
          // multipliers here. With counts 5, 4 and 3, the edge of direction 1 at i = 2, j = 3, k =
          // 1 has bit (1 * 3 + 0) * 4 + 2 = 14.
          const int64_t bit = d == 1   ? (int64_t{i - 1} * c[2] + k - 1) * c[1] + j - 1
                              : d == 2 ? (int64_t{j - 1} * c[2] + k - 1) * c[0] + i - 1
                                       : (int64_t{k - 1} * c[1] + j - 1) * c[0] + i - 1;
          // An edge is searched when its bit is set, so an edge the flag table does not cover is
          // left out.
          if (column_bit(flags_.edges, flags_.edge_column_words, d, bit) == 0) continue;
          const std::array<int32_t, 3> base{full(0, i), full(1, j), full(2, k)};
          const std::array<int32_t, 3> r{i, j, k};
          const int a = d - 1;
          // Both end nodes are included. Nodes already tried from a face cost time but cannot
          // change the result.
          try_line(base, a, base[static_cast<std::size_t>(a)], full(a, r[static_cast<std::size_t>(a)] + 1), true);
        }
      }
    }
  }
}

}  // namespace part_node_pick_detail

int32_t search_current_part_nodes(pick_context& pc, const pick_ray& ray, float& best, std::array<int32_t, 3>& ijk,
                                  model_point& point) {
  if (!pc.part) return 0;
  part_node_pick_detail::current_part_search s(pc, ray, best);
  if (pc.part_pictures.part_shown_flag != 0) {
    s.search_faces();
    s.search_edges();
  } else {
    const std::span<const int32_t> items = pc.run.ws.array(run::ws_slot::picture_items);
    // Four node numbers make one item, and the stored count is limited to the whole items present:
    // an array of 10 numbers holds 2 items, so at most 8 are read.
    const int64_t q = std::min<int64_t>(pc.part->elm_selection_count, static_cast<int64_t>(items.size() / 4));
    for (int64_t f = 0; f < 4 * q; ++f) s.try_full_node(items[static_cast<std::size_t>(f)]);
  }
  const int32_t n = s.found();
  if (n == 0) return 0;
  // Relies on node_position numbering the nodes with i fastest, then j, then k. The divisors
  // cannot be 0, because a node was found within ni and nj.
  ijk = {(n - 1) % s.ni() + 1, ((n - 1) / s.ni()) % s.nj() + 1, (n - 1) / (s.ni() * s.nj()) + 1};
  point = s.point();
  return n;
}

int32_t search_earlier_part_nodes(pick_context& pc, const pick_ray& ray, float& best, model_point& point,
                                  int32_t& part) {
  // Each part has one block: its length, then groups made of a count and that many node numbers. A
  // block "6 2 11 12 2 13 14" holds the groups 11, 12 and 13, 14.
  const std::span<const int32_t> list = pc.run.ws.array(run::ws_slot::boundary_face_nodes);
  const merge::node_table_view nodes = merge::global_node_table(pc.run);
  int32_t result = 0;
  std::size_t at = 0;
  for (int32_t p = 1; at < list.size(); ++p) {
    const int32_t length = list[at];
    // A length that is not positive or runs past the list ends the whole search, since the start
    // of the next block can no longer be found.
    if (length <= 0 || static_cast<std::size_t>(length) > list.size() - at - 1) break;
    const std::size_t block = at + 1, end = at + 1 + static_cast<std::size_t>(length);
    // Moved on before the part is examined, so that skipping a hidden part still leads to the next
    // block and p stays in step with the blocks.
    at = end;
    const std::span<const int32_t> record = run::part_range_record(pc.run.ws, p);
    // The size is tested first, because a short record has no display word to read. Such a part
    // counts as not shown.
    if (record.size() < static_cast<std::size_t>(run::part_display_word) ||
        record[static_cast<std::size_t>(run::part_display_word - 1)] == 0) {
      continue;
    }
    for (std::size_t g = block; g < end;) {
      const int32_t c = list[g];
      // A bad count gives up the rest of this part's block; the outer loop goes on with the next
      // part. A positive count also guarantees that g advances.
      if (c <= 0 || static_cast<std::size_t>(c) > end - g - 1) break;
      for (std::size_t e = g + 1; e <= g + static_cast<std::size_t>(c); ++e) {
        const int32_t n = list[e];
        if (!nodes.has_node(n)) continue;
        const model_point q{nodes.x(n), nodes.y(n), nodes.z(n)};
        const float d = point_line_distance_sq(pc, ray.origin, ray.direction, q, 0);
        // A node listed by two shown parts keeps the earlier part's number, because its distance
        // the second time is equal and not strictly smaller.
        if (d < best && point_visible_in_raster(pc, q[0], q[1], q[2], pc.picks.core.raster, 0) != 0) {
          best = d;
          result = n;
          point = q;
          part = p;
        }
      }
      g += 1 + static_cast<std::size_t>(c);
    }
  }
  return result;
}

}  // namespace hf::ui
