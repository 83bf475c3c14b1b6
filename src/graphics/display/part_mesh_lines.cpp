// Part mesh lines: face and edge passes over the reduced index space.
#include "graphics/display/part_mesh_lines.h"

#include <array>
#include <cstdlib>

#include "graphics/picture/picture_frame.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics {
namespace part_mesh_lines_detail {

using index3 = std::array<int32_t, 3>;

// Draws the mesh lines of one part as clipped segments between neighbouring projected nodes. The
// public functions choose a set of these options, and draw_passes hands them to a walker that goes
// through the faces and then the edges of the reduced index space. For each entity the walker
// checks attributes, index maps, liveness and picture bits before it turns the reduced indices
// into full node numbers. The quad functions take a shorter path and read node numbers straight
// from their records. The walker keeps references to the picture and the options, so both must
// outlive it.
struct pass_options {
  bool depth_test = true;
  int32_t step = 1;  // 2: quadratic elements
  std::array<bool, 3> face_dirs{true, true, true}, edge_dirs{true, true, true};
};

class walker {
 public:
  walker(graphics_state& g, const part_picture& p, const pass_options& o) : g_(g), p_(p), o_(o) {
    n_ = {p.live.ni, p.live.nj, p.live.nk};
    r_ = p.live.space.reduced_index_counts;
    // What to add to a node number for one step in I, J or K: with 10 by 5 nodes in a layer these
    // are 1, 10 and 50.
    stride_ = {1, n_[0], n_[0] * n_[1]};
  }

  void faces() {
    for (int32_t d = 1; d <= 3; ++d)
      if (o_.face_dirs[static_cast<std::size_t>(d - 1)]) loop(d, true);
  }
  void edges() {
    for (int32_t d = 1; d <= 3; ++d)
      if (o_.edge_dirs[static_cast<std::size_t>(d - 1)]) loop(d, false);
  }

 private:
  // K outermost, then J, then I; a direction the entity extends in runs to
  // its count less one.
  void loop(int32_t d, bool face) {
    index3 last;
    for (std::size_t a = 0; a < 3; ++a) {
      // A face extends in the two directions other than d, an edge in d alone. For reduced counts
      // 4, 3, 2 the I-faces run to 4, 2, 1 and the I-edges to 3, 3, 2.
      const bool extends = face ? static_cast<int32_t>(a) != d - 1 : static_cast<int32_t>(a) == d - 1;
      last[a] = extends ? r_[a] - 1 : r_[a];
    }
    for (int32_t k = 1; k <= last[2]; ++k)
      for (int32_t j = 1; j <= last[1]; ++j)
        for (int32_t i = 1; i <= last[0]; ++i) face ? draw_face(d, {i, j, k}) : draw_edge(d, {i, j, k});
  }

  int32_t map(std::size_t a, int32_t reduced) const {
    // An index outside the counts or the map reads as 0, which callers take as "no such node".
    // Entries may carry a sign; just their size is used as the full index.
    if (reduced < 1 || reduced > r_[a] || static_cast<std::size_t>(reduced) > p_.live.space.reduced_index_maps[a].size())
      return 0;
    return std::abs(p_.live.space.reduced_index_maps[a][static_cast<std::size_t>(reduced - 1)]);
  }

  // Full ranges of the entity; false when a map entry it touches is 0.
  bool ranges(const index3& r, const std::array<bool, 3>& extends, index3& lo, index3& hi, index3& end) const {
    for (std::size_t a = 0; a < 3; ++a) {
      lo[a] = map(a, r[a]);
      if (lo[a] == 0) return false;
      hi[a] = end[a] = lo[a];
      if (extends[a]) {
        const int32_t next = map(a, r[a] + 1);
        if (next == 0) return false;
        // hi is the start of the last cell and end the far node. Map entries 5 and 9 give hi = 8
        // for step 1; for step 2 they give hi = 7, so cells start at 5 and 7.
        hi[a] = next - o_.step;
        end[a] = next;
      }
    }
    return true;
  }

  int64_t node(const index3& f) const {
    return f[0] + int64_t{n_[0]} * ((f[1] - 1) + int64_t{n_[1]} * (f[2] - 1));
  }
  bool drawable(int64_t n) const {
    if (n < 1 || n > static_cast<int64_t>(p_.u.size()) || n > static_cast<int64_t>(p_.v.size())) return false;
    // Without the depth test w is not looked at, so the plane pictures need not supply it. With
    // it, a node at or beyond front_clip drops the segments that touch it.
    if (!o_.depth_test) return true;
    return n <= static_cast<int64_t>(p_.w.size()) && p_.w[static_cast<std::size_t>(n - 1)] < p_.front_clip;
  }
  void segment(int64_t a, int64_t b) {
    if (!drawable(a) || !drawable(b)) return;
    const auto x = static_cast<std::size_t>(a - 1), y = static_cast<std::size_t>(b - 1);
    draw_clipped_segment(g_, p_.u[x], p_.v[x], p_.u[y], p_.v[y]);
  }
  // Node by node along direction a from full index `from` to `to`.
  void run(index3 f, std::size_t a, int32_t to) {
    // Steps by one full index for quadratic elements too, so the line bends through the mid-side
    // nodes.
    for (; f[a] < to; ++f[a]) segment(node(f), node(f) + stride_[a]);
  }

  int32_t face_live(int32_t d, const index3& r) const {
    const part::live_test_context& c = p_.live;
    switch (d) {
      case 1: return part::i_face_is_live(c, r[0], r[1], r[2], r[1] + 1, r[2] + 1);
      // The liveness tests take the fixed index first, then the low pair and the high pair of the
      // other two directions; for a J-face that means J before I.
      case 2: return part::j_face_is_live(c, r[1], r[0], r[2], r[0] + 1, r[2] + 1);
      default: return part::k_face_is_live(c, r[2], r[0], r[1], r[0] + 1, r[1] + 1);
    }
  }
  int32_t edge_live(std::size_t a, const index3& r) const {
    const part::live_test_context& c = p_.live;
    switch (a) {
      case 0: return part::i_edge_is_live(c, r[0], r[0] + 1, r[1], r[2]);
      case 1: return part::j_edge_is_live(c, r[0], r[1], r[1] + 1, r[2]);
      default: return part::k_edge_is_live(c, r[0], r[1], r[2], r[2] + 1);
    }
  }

  void draw_face(int32_t d, const index3& r) {
    int32_t code = 0;
    if (p_.attributes.face_attribute_code(d, r[0], r[1], r[2], code) == 0) return;
    const auto fixed = static_cast<std::size_t>(d - 1);
    std::array<bool, 3> extends{true, true, true};
    extends[fixed] = false;
    index3 lo, hi, end;
    if (!ranges(r, extends, lo, hi, end)) return;
    const int32_t live = face_live(d, r);
    // A set bit removes the face altogether, including the single live sides drawn further down,
    // so this must stay ahead of both branches.
    if (part_picture_bit(p_.face_bits, p_.face_words, d, part_face_bit(d, r[0], r[1], r[2], r_)) != 0) return;
    // The two in-face directions, first the lower.
    const std::size_t a = fixed == 0 ? 1 : 0, b = fixed == 2 ? 1 : 2;
    if (live != 0) {
      const int64_t s1 = stride_[a], s2 = stride_[b];
      index3 f = lo;
      for (f[b] = lo[b]; f[b] <= hi[b]; f[b] += o_.step)
        for (f[a] = lo[a]; f[a] <= hi[a]; f[a] += o_.step) {
          const int64_t n = node(f);
          if (o_.step == 1) {
            // The start node is repeated to close the loop. On a K-face with strides 1 and 10,
            // node 12 gives 12, 13, 23, 22, 12.
            const int64_t c[5] = {n, n + s1, n + s1 + s2, n + s2, n};
            for (int e = 0; e < 4; ++e) segment(c[e], c[e + 1]);
          } else {
            // Corner and mid-side nodes alternate around the element, and its centre node is
            // passed over. With strides 1 and 10, node 1 gives 1, 2, 3, 13, 23, 22, 21, 11, 1.
            const int64_t c[9] = {n,          n + s1,          n + 2 * s1,     n + 2 * s1 + s2, n + 2 * s1 + 2 * s2,
                                  n + s1 + 2 * s2, n + 2 * s2, n + s2,          n};
            for (int e = 0; e < 8; ++e) segment(c[e], c[e + 1]);
          }
        }
      return;
    }
    // Only the sides whose two reduced ends are live: the sides along a at
    // the low and the high end of b, then those along b.
    for (const std::size_t along : {a, b}) {
      const std::size_t across = along == a ? b : a;
      for (const bool high : {false, true}) {
        // The liveness test works on reduced indices and the drawing on full ones, so the high
        // side is moved by one here and placed at end[across] below.
        index3 ends = r;
        if (high) ++ends[across];
        if (edge_live(along, ends) == 0) continue;
        index3 f = lo;
        f[across] = high ? end[across] : lo[across];
        run(f, along, end[along]);
      }
    }
  }

  void draw_edge(int32_t d, const index3& r) {
    int32_t code = 0;
    if (p_.attributes.edge_attribute_set(d, r[0], r[1], r[2], code) == 0) return;
    const auto a = static_cast<std::size_t>(d - 1);
    std::array<bool, 3> extends{false, false, false};
    extends[a] = true;
    index3 lo, hi, end;
    if (!ranges(r, extends, lo, hi, end)) return;
    if (edge_live(a, r) == 0) return;
    // The opposite sense to the face bits: an edge needs its bit set. A bit beyond the set reads
    // as 0, so it leaves an edge out but lets a face through.
    if (part_picture_bit(p_.edge_bits, p_.edge_words, d, part_edge_bit(d, r[0], r[1], r[2], r_)) != 1) return;
    run(lo, a, end[a]);
  }

  graphics_state& g_;
  const part_picture& p_;
  const pass_options& o_;
  index3 n_{}, r_{}, stride_{};
};

void draw_passes(graphics_state& g, const part_picture& p, const pass_options& o) {
  walker w(g, p, o);
  w.faces();
  w.edges();
}

constexpr pass_options planar(int32_t step) {
  pass_options o;
  o.depth_test = false;
  o.step = step;
  o.face_dirs = {false, false, true};
  o.edge_dirs = {true, true, false};
  return o;
}

// Note the order v, u, w of the coordinate arrays; the segment call below takes u first.
void quads(graphics_state& g, std::span<const float> v, std::span<const float> u, std::span<const float> w,
           bool depth_test, std::span<const int32_t> records, int32_t count, float front_clip) {
  // Returning before the colour is set leaves the pen as it was when there are no records.
  if (count <= 0) return;
  set_pen_colour(g, 6);
  const auto n = static_cast<int64_t>(std::min(u.size(), v.size()));
  const auto usable = std::min<int64_t>(count, static_cast<int64_t>(records.size() / 4));
  for (int64_t r = 0; r < usable; ++r) {
    std::array<std::size_t, 4> k{};
    bool ok = true;
    for (std::size_t c = 0; c < 4 && ok; ++c) {
      const int32_t node = records[static_cast<std::size_t>(4 * r) + c];
      // The size of w is tested before the entry is read. One unusable node ends the check and
      // drops the whole record, so no partial quad appears.
      ok = node >= 1 && node <= n && (!depth_test || (static_cast<std::size_t>(node) <= w.size() &&
                                                      w[static_cast<std::size_t>(node - 1)] < front_clip));
      k[c] = ok ? static_cast<std::size_t>(node - 1) : 0;
    }
    if (!ok) continue;
    for (std::size_t c = 0; c < 4; ++c) draw_clipped_segment(g, u[k[c]], v[k[c]], u[k[(c + 1) % 4]], v[k[(c + 1) % 4]]);
  }
}

}  // namespace part_mesh_lines_detail

int64_t part_face_bit(int32_t d, int32_t i, int32_t j, int32_t k, const std::array<int32_t, 3>& r) {
  using namespace part_mesh_lines_detail;
  switch (d) {
    case 1: return (int64_t{i - 1} * (r[2] - 1) + k - 1) * (r[1] - 1) + j - 1;
    case 2: return (int64_t{j - 1} * (r[2] - 1) + k - 1) * (r[0] - 1) + i - 1;
    default: return (int64_t{k - 1} * (r[1] - 1) + j - 1) * (r[0] - 1) + i - 1;
  }
}

int64_t part_edge_bit(int32_t d, int32_t i, int32_t j, int32_t k, const std::array<int32_t, 3>& r) {
  using namespace part_mesh_lines_detail;
  switch (d) {
    // Same order as for the faces but with full counts across the edge. For counts 4, 3, 3 the
    // I-edge at 2, 1, 2 has bit (1 * 3 + 1) * 3 + 0 = 12.
    case 1: return (int64_t{i - 1} * r[2] + k - 1) * r[1] + j - 1;
    case 2: return (int64_t{j - 1} * r[2] + k - 1) * r[0] + i - 1;
    default: return (int64_t{k - 1} * r[1] + j - 1) * r[0] + i - 1;
  }
}

int32_t part_picture_bit(std::span<const int32_t> bits, int32_t words, int32_t d, int64_t bit) {
  using namespace part_mesh_lines_detail;
  if (words <= 0 || d < 1 || d > 3 || bit < 0 || bit >= int64_t{words} * 32) return 0;
  const int64_t start = int64_t{d - 1} * words;
  // A set too short to hold the whole section d counts as all zeros. With two words a section,
  // section 2 occupies words 2 and 3.
  if (start + words > static_cast<int64_t>(bits.size())) return 0;
  return run::get_packed_bit(bits.subspan(static_cast<std::size_t>(start), static_cast<std::size_t>(words)), bit);
}

void draw_part_mesh_lines(graphics_state& g, const part_picture& p) { part_mesh_lines_detail::draw_passes(g, p, part_mesh_lines_detail::pass_options{}); }

void draw_part_mesh_lines_twin(graphics_state& g, const part_picture& p) {
  using namespace part_mesh_lines_detail;
  pass_options o;
  o.step = 2;
  draw_passes(g, p, o);
}

void draw_part_mesh_lines_2d(graphics_state& g, const part_picture& p) {
  part_mesh_lines_detail::draw_passes(g, p, part_mesh_lines_detail::planar(1));
}
void draw_quadratic_part_mesh_lines_2d(graphics_state& g, const part_picture& p) {
  part_mesh_lines_detail::draw_passes(g, p, part_mesh_lines_detail::planar(2));
}

void draw_visible_quads(graphics_state& g, std::span<const float> v, std::span<const float> u,
                        std::span<const float> w, std::span<const int32_t> records, int32_t count, float front_clip) {
  using namespace part_mesh_lines_detail;
  quads(g, v, u, w, true, records, count, front_clip);
}

void draw_quads_2d(graphics_state& g, std::span<const float> v, std::span<const float> u,
                   std::span<const int32_t> records, int32_t count) {
  using namespace part_mesh_lines_detail;
  // The empty w and the 0.0f are not read, since the depth test is off.
  quads(g, v, u, {}, false, records, count, 0.0f);
}

}  // namespace hf::graphics
