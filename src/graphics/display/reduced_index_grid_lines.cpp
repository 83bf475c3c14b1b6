// Reduced-index grid lines of the computational window.
#include "graphics/display/reduced_index_grid_lines.h"

#include <array>

#include "graphics/display/part_mesh_lines.h"
#include "graphics/picture/picture_frame.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics {
namespace reduced_index_grid_lines_detail {

using index3 = std::array<int32_t, 3>;

// Walks the reduced index space for faces, edges and corners. The counts in r serve as loop
// bounds, as strides into the screen arrays and as the size passed to the bit numbering, so all
// three must agree.
struct grid_walk {
  graphics_state& g;
  const reduced_grid_picture& p;
  index3 r;

  // Reduced indices count from 1. An index past the count or past the map itself is treated like a
  // zero entry: not mapped.
  bool mapped(std::size_t a, int32_t reduced) const {
    const auto& m = p.space.reduced_index_maps[a];
    return reduced >= 1 && reduced <= r[a] && static_cast<std::size_t>(reduced) <= m.size() &&
           m[static_cast<std::size_t>(reduced - 1)] != 0;
  }
  // Sets u and v only when it returns true. With counts 4, 3, 2 the corner (2, 3, 2) is entry 1 +
  // 4 (2 + 3 x 1) = 21.
  bool corner(const index3& c, float& u, float& v) const {
    for (std::size_t a = 0; a < 3; ++a)
      if (!mapped(a, c[a])) return false;
    const int64_t k = c[0] - 1 + int64_t{r[0]} * ((c[1] - 1) + int64_t{r[1]} * (c[2] - 1));
    if (k >= static_cast<int64_t>(p.u.size()) || k >= static_cast<int64_t>(p.v.size())) return false;
    u = p.u[static_cast<std::size_t>(k)], v = p.v[static_cast<std::size_t>(k)];
    return true;
  }
  void segment(const index3& a, const index3& b) {
    float ua, va, ub, vb;
    if (corner(a, ua, va) && corner(b, ub, vb)) draw_clipped_segment(g, ua, va, ub, vb);
  }
  index3 step(index3 c, std::size_t a) const {
    ++c[a];
    return c;
  }

  // K outermost, J, I; a direction the entity extends in to its count less one.
  template <class F>
  void loop(const std::array<bool, 3>& extends, F&& f) {
    // A count of 4 gives 3 intervals in a direction the entity extends in, but 4 positions in one
    // it does not.
    const auto last = [&](std::size_t a) { return extends[a] ? r[a] - 1 : r[a]; };
    for (int32_t k = 1; k <= last(2); ++k)
      for (int32_t j = 1; j <= last(1); ++j)
        for (int32_t i = 1; i <= last(0); ++i) f(index3{i, j, k});
  }

  // Direction d is the one held fixed; a and b are the other two in ascending order, so d = 2
  // gives a = 0 and b = 2.
  void faces(int32_t d) {
    const auto fixed = static_cast<std::size_t>(d - 1);
    std::array<bool, 3> extends{true, true, true};
    extends[fixed] = false;
    const std::size_t a = fixed == 0 ? 1 : 0, b = fixed == 2 ? 1 : 2;
    loop(extends, [&](const index3& c) {
      // The next index is tested in both extending directions, so all four corners are mapped
      // before attributes and bits are looked up.
      for (std::size_t x = 0; x < 3; ++x)
        if (!mapped(x, c[x]) || (extends[x] && !mapped(x, c[x] + 1))) return;
      int32_t code = 0;
      if (p.attributes.face_attribute_code(d, c[0], c[1], c[2], code) == 0) return;
      // A set bit suppresses a face, whereas an edge needs its bit to be 1 and a corner needs a
      // non-zero one.
      if (part_picture_bit(p.face_bits, p.face_words, d, part_face_bit(d, c[0], c[1], c[2], r)) != 0) return;
      // Stepping a, then b, then b alone from c goes round the perimeter, so the four segments
      // close the face without a diagonal.
      const index3 c1 = step(c, a), c2 = step(c1, b), c3 = step(c, b);
      segment(c, c1), segment(c1, c2), segment(c2, c3), segment(c3, c);
    });
  }

  // Mapping is not tested here: segment looks up both ends through corner and drops the edge when
  // either fails.
  void edges(int32_t d) {
    const auto along = static_cast<std::size_t>(d - 1);
    std::array<bool, 3> extends{false, false, false};
    extends[along] = true;
    loop(extends, [&](const index3& c) {
      int32_t code = 0;
      if (p.attributes.edge_attribute_set(d, c[0], c[1], c[2], code) == 0) return;
      if (part_picture_bit(p.edge_bits, p.edge_words, d, part_edge_bit(d, c[0], c[1], c[2], r)) != 1) return;
      segment(c, step(c, along));
    });
  }

  void corners(const corner_marker& marker) {
    // Calling an empty std::function throws, so an unset marker ends the pass first.
    if (!marker) return;
    loop({false, false, false}, [&](const index3& c) {
      float u, v;
      if (!corner(c, u, v)) return;
      int32_t code = 0;
      if (p.attributes.corner_attribute_code(c[0], c[1], c[2], code) == 0) return;
      // The corner bit shares the k-face numbering (section 1 of one).
      if (part_picture_bit(p.corner_bits, p.corner_words, 1, part_face_bit(3, c[0], c[1], c[2], r)) == 0) return;
      marker(u, v, 1.0f);
    });
  }
};

}  // namespace reduced_index_grid_lines_detail

void draw_index_grid_lines(graphics_state& g, const reduced_grid_picture& p, const corner_marker& marker) {
  using namespace reduced_index_grid_lines_detail;
  grid_walk w{g, p, p.space.reduced_index_counts};
  for (int32_t d = 1; d <= 3; ++d) w.faces(d);
  for (int32_t d = 1; d <= 3; ++d) w.edges(d);
  w.corners(marker);
}

void draw_index_grid_lines_2d(graphics_state& g, const reduced_grid_picture& p, const corner_marker& marker) {
  using namespace reduced_index_grid_lines_detail;
  // A K count of 1 leaves no interval in K, so only entities that do not extend in K are walked.
  // The first entry of the K map must still be non-zero, or mapped rejects them all.
  grid_walk w{g, p, {p.space.reduced_index_counts[0], p.space.reduced_index_counts[1], 1}};
  w.faces(3);
  w.edges(1);
  w.edges(2);
  w.corners(marker);
}

}  // namespace hf::graphics
