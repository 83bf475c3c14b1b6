// The highlight buffers filled from the marked region, their colour codes
// and node marks, and the colour rules of faces and edges under a buffer.
#include "graphics/wireframe/highlight_state.h"

#include <algorithm>

#include "graphics/display/part_mesh_lines.h"

namespace hf::graphics {

// Turns the flags of a marked region into colour codes for faces, edges and nodes. Filling a
// buffer copies the flags, turns interval runs that touch a flagged index to -1 and widens
// unflagged directions to their full extent; painting then walks those flags and writes the codes.
// Withdrawing repeats the same walk with zeroes. The colour functions at the end work out face and
// edge colours straight from the flags, without reading the codes.
int32_t highlight_buffer::index(int d, int32_t r) const {
  if (d < 1 || d > 3 || r < 1 || r > part::highlight_index_flags) return 0;
  return flags.index[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(r - 1)];
}

int32_t highlight_buffer::interval(int d, int32_t m) const {
  if (d < 1 || d > 3 || m < 1 || m > part::highlight_interval_flags) return 0;
  return flags.interval[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(m - 1)];
}

bool highlight_space::face_masked(int d, int32_t i, int32_t j, int32_t k) const {
  return part_picture_bit(face_bits, face_words, d, part_face_bit(d, i, j, k, counts)) != 0;
}

bool highlight_space::face_shown(int d, int32_t i, int32_t j, int32_t k) const {
  int32_t code = 0;
  return attributes.face_attribute_code(d, i, j, k, code) != 0 && !face_masked(d, i, j, k);
}

bool highlight_space::edge_marked(int d, int32_t i, int32_t j, int32_t k) const {
  const auto skip = static_cast<std::size_t>(std::max(edge_words, 0)) * 6;
  // A bit table too short for the six sections in front counts as no marked edges; subspan past
  // its end would be undefined.
  if (edge_bits.size() < skip) return false;
  return part_picture_bit(edge_bits.subspan(skip), edge_words, d, part_edge_bit(d, i, j, k, counts)) != 0;
}

bool highlight_space::edge_attributed(int d, int32_t i, int32_t j, int32_t k) const {
  int32_t code = 0;
  return attributes.edge_attribute_set(d, i, j, k, code) != 0;
}

bool highlight_space::block_set(int32_t i, int32_t j, int32_t k) const {
  return attributes.block_attribute_bit(i, j, k) != 0;
}

void fill_highlight_buffer(const part::highlight_marks& marks, const std::array<int32_t, 3>& counts,
                           highlight_buffer& b) {
  // Clearing first makes entries past the current counts read as zero, so marks must not refer to
  // b.flags itself.
  b.flags = part::highlight_marks{};
  b.node_present = 0;
  bool any = false;
  for (std::size_t d = 0; d < 3; ++d) {
    const int32_t n = std::clamp(counts[d], 0, part::highlight_index_flags);
    auto& index = b.flags.index[d];
    auto& interval = b.flags.interval[d];
    std::copy_n(marks.index[d].begin(), n, index.begin());
    if (n > 1) std::copy_n(marks.interval[d].begin(), n - 1, interval.begin());
    const auto nonzero = [](int32_t f) { return f != 0; };
    b.index_present[d] = std::any_of(index.begin(), index.begin() + n, nonzero) ? 1 : 0;
    b.interval_present[d] = n > 1 && std::any_of(interval.begin(), interval.begin() + (n - 1), nonzero) ? 1 : 0;
    any = any || b.index_present[d] != 0 || b.interval_present[d] != 0;
    // Interval m of the buffer at interval[m - 1]: the runs that touch a
    // marked index become -1 as a whole.
    for (int32_t r = 1; r <= n; ++r) {
      if (index[static_cast<std::size_t>(r - 1)] != 1) continue;
      if (r > 1 && interval[static_cast<std::size_t>(r - 2)] != 0) interval[static_cast<std::size_t>(r - 2)] = -1;
      if (r < n && interval[static_cast<std::size_t>(r - 1)] != 0) interval[static_cast<std::size_t>(r - 1)] = -1;
    }
    // The two sweeps carry -1 through the rest of a run, upward and then downward; a zero interval
    // stops both. With n = 5, index 3 flagged and intervals 1 to 4 set, the loop above turns 2 and
    // 3 to -1, this sweep reaches 4 and the next one reaches 1.
    for (int32_t r = 2; r <= n - 1; ++r) {
      auto& here = interval[static_cast<std::size_t>(r - 1)];
      if (interval[static_cast<std::size_t>(r - 2)] == -1 && here == 1) here = -1;
    }
    for (int32_t r = n - 2; r >= 1; --r) {
      auto& here = interval[static_cast<std::size_t>(r - 1)];
      if (interval[static_cast<std::size_t>(r)] == -1 && here == 1) here = -1;
    }
  }
  // A region with no flags stays empty; without this return the loop below would select the whole
  // part.
  if (!any) return;
  for (std::size_t d = 0; d < 3; ++d) {
    if (b.index_present[d] != 0 || b.interval_present[d] != 0) continue;
    const int32_t n = std::clamp(counts[d], 0, part::highlight_index_flags);
    // n indices bound n - 1 intervals, so a direction with a single index has none and is covered
    // by flagging that index.
    if (n > 1) {
      std::fill_n(b.flags.interval[d].begin(), n - 1, 1);
      b.interval_present[d] = 1;
    } else if (n == 1) {
      b.flags.index[d][0] = 1;
      b.index_present[d] = 1;
    }
  }
}

void clear_highlight_buffer(const highlight_space& s, const highlight_codes& codes, int32_t buffer,
                            highlight_buffer& b) {
  // The buffer is emptied even when the code tables do not fit the part and are left untouched.
  b = highlight_buffer{};
  if (!codes.fits(s.node_count())) return;
  for (int d = 1; d <= 3; ++d) {
    for (int64_t n = 0; n < codes.n; ++n) codes.face(buffer, d, n) = codes.edge(buffer, d, n) = 0;
  }
  for (int64_t n = 0; n < codes.n; ++n) codes.mark(buffer, n) = 0;
}

namespace {

// Reduced counts clamped to the flag tables.
int32_t highlight_count(const highlight_space& s, int d) {
  return std::clamp(s.counts[static_cast<std::size_t>(d - 1)], 0, part::highlight_index_flags);
}

// Writes the codes of b's flags, or with `withdraw` zeroes every code those
// flags can have written (whatever the items are now), so that a buffer's
// codes are withdrawn at the cost of its region, not of the part.
struct code_painter {
  const highlight_space& s;
  const highlight_codes& codes;
  int32_t buffer;
  bool withdraw;

  void face(int d, const std::array<int32_t, 3>& at, int32_t colour, bool filled) const {
    if (withdraw || filled) codes.face(buffer, d, s.node(at[0], at[1], at[2])) = withdraw ? 0 : colour;
  }
  void raise_edge(int d, const std::array<int32_t, 3>& at, int32_t colour, bool filled) const {
    int32_t& e = codes.edge(buffer, d, s.node(at[0], at[1], at[2]));
    if (withdraw) {
      e = 0;
      return;
    }
    // An edge of an unfilled face still takes the colour if it is itself attributed and marked.
    if (!filled && !(s.edge_attributed(d, at[0], at[1], at[2]) && s.edge_marked(d, at[0], at[1], at[2]))) return;
    // The highest code wins, so the order of the faces does not matter: an edge shared by a 5 face
    // and a 7 face ends as 7.
    e = std::max(e, colour);
  }
  void edge(int d, const std::array<int32_t, 3>& at, int32_t colour) const {
    codes.edge(buffer, d, s.node(at[0], at[1], at[2])) = withdraw ? 0 : colour;
  }
  void mark(int32_t i, int32_t j, int32_t k) const { codes.mark(buffer, s.node(i, j, k)) = withdraw ? 0 : 1; }
};

void paint_highlight_codes(const code_painter& paint, highlight_buffer& b) {
  const highlight_space& s = paint.s;
  for (int d = 1; d <= 3; ++d) {
    const auto [e1, e2] = other_directions(d);
    const int32_t nd = highlight_count(s, d), n1 = highlight_count(s, e1), n2 = highlight_count(s, e2);
    for (int32_t p = 1; p <= nd; ++p) {
      const bool plane = b.index(d, p) == 1;
      const bool below = p > 1 && b.interval(d, p - 1) == 1, above = p < nd && b.interval(d, p) == 1;
      if (!plane && !below && !above) continue;
      const auto taken = [&](int e, int32_t m) {
        const int32_t f = b.interval(e, m);
        // An interval at -1 counts only for faces in a flagged plane, while one at 1 also takes
        // the faces bounding the selected cells. An index flag inside a run thus narrows it from a
        // volume to planes.
        return f == 1 || (plane && f == -1);
      };
      for (int32_t c = 1; c < n2; ++c) {
        if (!taken(e2, c)) continue;
        for (int32_t a = 1; a < n1; ++a) {
          if (!taken(e1, a)) continue;
          int32_t colour = 7;
          if (!plane) {
            const auto lower = place_indices(d, p - 1, a, c), upper = place_indices(d, p, a, c);
            // Colour 5 needs a selected cell beside the face with its block bit set. The below and
            // above tests must come first: at p = 1 the lower cell would have index 0.
            const bool beside = (below && s.block_set(lower[0], lower[1], lower[2])) ||
                                (above && s.block_set(upper[0], upper[1], upper[2]));
            colour = beside ? 5 : 6;
          }
          const auto at = place_indices(d, p, a, c);
          const bool filled = !paint.withdraw && s.face_shown(d, at[0], at[1], at[2]);
          paint.face(d, at, colour, filled);
          // The four edges of the face: two along e1, at c and c + 1, and two along e2, at a and a
          // + 1.
          paint.raise_edge(e1, at, colour, filled);
          paint.raise_edge(e1, place_indices(d, p, a, c + 1), colour, filled);
          paint.raise_edge(e2, at, colour, filled);
          paint.raise_edge(e2, place_indices(d, p, a + 1, c), colour, filled);
        }
      }
    }
  }
  // A line: index flags alone in the two directions across it, intervals
  // alone along it. A single node: index flags alone in all three.
  const auto plane_only = [&](int d) {
    return b.index_present[static_cast<std::size_t>(d - 1)] != 0 && b.interval_present[static_cast<std::size_t>(d - 1)] == 0;
  };
  // With no intervals across the line, the face loops above took nothing. The direction along it
  // must lack index flags and the other two must have them, so at most one of the three can match.
  for (int line : {3, 2, 1}) {
    const auto [e1, e2] = other_directions(line);
    if (!plane_only(e1) || !plane_only(e2) || b.index_present[static_cast<std::size_t>(line - 1)] != 0 ||
        b.interval_present[static_cast<std::size_t>(line - 1)] == 0) {
      continue;
    }
    const int32_t nl = highlight_count(s, line), n1 = highlight_count(s, e1), n2 = highlight_count(s, e2);
    for (int32_t q2 = 1; q2 <= n2; ++q2) {
      if (b.index(e2, q2) != 1) continue;
      for (int32_t q1 = 1; q1 <= n1; ++q1) {
        if (b.index(e1, q1) != 1) continue;
        for (int32_t m = 1; m < nl; ++m) {
          if (b.interval(line, m) != 1) continue;
          paint.edge(line, place_indices(line, m, q1, q2), 4);
        }
      }
    }
    return;
  }
  if (!plane_only(1) || !plane_only(2) || !plane_only(3)) return;
  for (int32_t k = 1; k <= highlight_count(s, 3); ++k) {
    if (b.index(3, k) != 1) continue;
    for (int32_t j = 1; j <= highlight_count(s, 2); ++j) {
      if (b.index(2, j) != 1) continue;
      for (int32_t i = 1; i <= highlight_count(s, 1); ++i) {
        if (b.index(1, i) != 1) continue;
        paint.mark(i, j, k);
        if (!paint.withdraw) b.node_present = 1;
      }
    }
  }
}

}  // namespace

// The buffer must still hold the flags that were painted, and s the same counts; refilling the
// buffer first would leave old codes behind.
void withdraw_highlight_codes(const highlight_space& s, const highlight_codes& codes, int32_t buffer,
                              highlight_buffer& b) {
  if (!codes.fits(s.node_count())) return;
  const int32_t present = b.node_present;
  paint_highlight_codes({s, codes, buffer, true}, b);
  b.node_present = present;
}

// Edge codes are raised, not overwritten, so the codes of the former region must be withdrawn or
// cleared beforehand: a 7 left on an edge would outlast a new 6.
void compute_highlight_codes(const highlight_space& s, const highlight_codes& codes, int32_t buffer,
                             highlight_buffer& b) {
  b.node_present = 0;
  if (!codes.fits(s.node_count())) return;
  paint_highlight_codes({s, codes, buffer, false}, b);
}

// Gives 2 for a flagged plane, 1 for a plane bounding an interval at 1, else 0. With n = 4 and
// only interval 2 set, planes 2 and 3 give 1, planes 1 and 4 give 0.
int32_t plane_status(const highlight_buffer& b, const highlight_space& s, int d, int32_t p) {
  if (b.index(d, p) == 1) return 2;
  const int32_t n = s.counts[static_cast<std::size_t>(d - 1)];
  return (p > 1 && b.interval(d, p - 1) == 1) || (p < n && b.interval(d, p) == 1) ? 1 : 0;
}

// Applies the painter's rule to a single face, but does not test whether that face is shown.
int32_t face_colour(const highlight_buffer& b, const highlight_space& s, int d, int32_t p, int32_t a, int32_t c) {
  const int32_t status = plane_status(b, s, d, p);
  if (status == 0) return 0;
  const auto [e1, e2] = other_directions(d);
  const auto selected = [&](int e, int32_t m) {
    const int32_t f = b.interval(e, m);
    return f == 1 || (f == -1 && status == 2);
  };
  if (!selected(e1, a) || !selected(e2, c)) return 0;
  if (status == 2) return 7;
  const int32_t n = s.counts[static_cast<std::size_t>(d - 1)];
  const auto lower = place_indices(d, p - 1, a, c), upper = place_indices(d, p, a, c);
  const bool beside = (p > 1 && b.interval(d, p - 1) == 1 && s.block_set(lower[0], lower[1], lower[2])) ||
                      (p < n && b.interval(d, p) == 1 && s.block_set(upper[0], upper[1], upper[2]));
  return beside ? 5 : 6;
}

int32_t interval_status(const highlight_buffer& b, int d, int32_t m) {
  const int32_t f = b.interval(d, m);
  return f == 1 ? 2 : f == -1 ? 1 : 0;
}

// Takes the status of the interval above q, or of the one below when that is zero; -1 means a
// flagged index in a direction without intervals. After filling from flags of 0 and 1, two set
// neighbours hold the same value, so preferring the upper one loses nothing.
int32_t node_status(const highlight_buffer& b, const highlight_space& s, int e, int32_t q) {
  int32_t t = 0;
  const int32_t n = s.counts[static_cast<std::size_t>(e - 1)];
  if (q > 1) t = interval_status(b, e, q - 1);
  if (q < n) {
    const int32_t above = interval_status(b, e, q);
    if (above != 0) t = above;
  }
  if (t == 0 && b.index(e, q) == 1 && b.interval_present[static_cast<std::size_t>(e - 1)] == 0) t = -1;
  return t;
}

int32_t edge_colour(const highlight_buffer& b, const highlight_space& s, int d, int32_t m, int32_t q1, int32_t q2) {
  const int32_t sd = interval_status(b, d, m);
  const auto [e1, e2] = other_directions(d);
  const int32_t t1 = node_status(b, s, e1, q1), t2 = node_status(b, s, e2, q2);
  if (sd == 2 && t1 == 2 && t2 == 2) {
    const int32_t n1 = s.counts[static_cast<std::size_t>(e1 - 1)], n2 = s.counts[static_cast<std::size_t>(e2 - 1)];
    // Up to four cells meet at the edge, and one selected cell with its block bit set is enough
    // for 5. At q1 = 1 the range check drops a = 0.
    for (int32_t a : {q1 - 1, q1}) {
      if (a < 1 || a >= n1 || b.interval(e1, a) != 1) continue;
      for (int32_t c : {q2 - 1, q2}) {
        if (c < 1 || c >= n2 || b.interval(e2, c) != 1) continue;
        const auto at = place_indices(d, m, a, c);
        if (s.block_set(at[0], at[1], at[2])) return 5;
      }
    }
    return 6;
  }
  if (b.index_present[static_cast<std::size_t>(d - 1)] == 0 && sd == 2 && t1 == -1 && t2 == -1) return 4;
  // The edge lies in a flagged plane of one cross direction and touches a set interval of the
  // other, where -1 counts too. With q1 flagged and no intervals along e1, t1 is -1 and a t2 of 1
  // or 2 gives 7.
  if (sd != 0 && ((b.index(e1, q1) != 0 && t2 > 0) || (b.index(e2, q2) != 0 && t1 > 0))) return 7;
  return 0;
}

}  // namespace hf::graphics
