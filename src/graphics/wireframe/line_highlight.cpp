// Line-picture highlight: the loops are gated by the flags of both buffers
// so that an update costs what the picked regions cover, not the part.
#include "graphics/wireframe/line_highlight.h"

#include <cmath>
#include <cstdlib>

#include "graphics/wireframe/display_recording.h"

namespace hf::graphics {

namespace {

using index3 = std::array<int32_t, 3>;

// Compares the colour codes of the building buffer with those of the shown buffer and strokes the
// items that differ, taking a reduced index (i, j, k) through the index maps to the full node
// whose projected point is drawn. The buffers' flags choose which planes and intervals are
// visited, the code comparison and the live tests choose the items, and line_points turns node
// pairs into pen segments. Redrawing has to come before the two buffers are exchanged, because
// afterwards the codes on the screen and the pending ones have changed places. Marks are removed
// by walking the same nodes and directions that drew them, so the erase needs the mark list that
// is on the screen.
int32_t line_count(const highlight_space& s, int d) { return s.counts[static_cast<std::size_t>(d - 1)]; }

// Full index of reduced r of direction d in the physical window; the
// reduced index itself in the computational window.
int32_t line_full(const line_picture& pic, int d, int32_t r) {
  // Without a live context the lattice is already reduced, so no map applies and the range is left
  // to entry() to check.
  if (pic.live == nullptr) return r;
  const auto& sp = pic.live->space;
  if (r < 1 || r > sp.reduced_index_counts[static_cast<std::size_t>(d - 1)] || r > part::max_indices_per_direction) return 0;
  // The map entry's sign is dropped because only its magnitude is a node index. A result of 0
  // means "no such index", which the drawing routines test or entry() turns away.
  return std::abs(sp.reduced_index_maps[static_cast<std::size_t>(d - 1)][static_cast<std::size_t>(r - 1)]);
}

struct line_points {
  const highlight_space& s;
  const line_picture& pic;
  // Entry of a point: full (I, J, K) in the physical window, reduced in the
  // computational one; -1 outside.
  int64_t entry(const index3& f) const {
    // The bounds must match the index space of the point arrays: full node counts with a live
    // context, reduced counts without one.
    const std::array<int32_t, 3> n =
        pic.live != nullptr ? std::array<int32_t, 3>{pic.live->ni, pic.live->nj, pic.live->nk} : s.counts;
    if (f[0] < 1 || f[1] < 1 || f[2] < 1 || f[0] > n[0] || f[1] > n[1] || f[2] > n[2]) return -1;
    const int64_t e = (f[0] - 1) + int64_t{n[0]} * ((f[1] - 1) + int64_t{n[1]} * (f[2] - 1));
    if (static_cast<std::size_t>(e) >= pic.u.size() || static_cast<std::size_t>(e) >= pic.v.size()) return -1;
    // Depths are read only in the physical window, so w may be shorter or empty for the
    // computational one.
    if (pic.live != nullptr && static_cast<std::size_t>(e) >= pic.w.size()) return -1;
    return e;
  }
  // The comparison is strict: a point exactly at the eye plane depth is refused. The index must
  // come from entry(), since w is read here without a bounds check.
  bool near(int64_t e) const { return pic.live == nullptr || pic.w[static_cast<std::size_t>(e)] < pic.eye_plane_depth; }
  void segment(highlight_pen& pen, const index3& a, const index3& b) const {
    const int64_t ea = entry(a), eb = entry(b);
    // A segment with one bad end is dropped whole rather than clipped. Callers may therefore pass
    // nodes that lie outside the arrays.
    if (ea < 0 || eb < 0 || !near(ea) || !near(eb)) return;
    const auto x = static_cast<std::size_t>(ea), y = static_cast<std::size_t>(eb);
    pen.segment(pic.u[x], pic.v[x], pic.u[y], pic.v[y]);
  }
};

// Takes reduced indices, with `at` as the lower end of the edge; the upper end is one reduced
// index further along d. The computational window has no live test, so all its edges pass.
bool edge_live(const line_picture& pic, int d, const index3& at) {
  if (pic.live == nullptr) return true;
  const auto& l = *pic.live;
  return (d == 1 ? part::i_edge_is_live(l, at[0], at[0] + 1, at[1], at[2])
          : d == 2 ? part::j_edge_is_live(l, at[0], at[1], at[1] + 1, at[2])
                   : part::k_edge_is_live(l, at[0], at[1], at[2], at[2] + 1)) != 0;
}

// `at` is the lower corner in reduced indices. The tests expect the plane index first, then the
// lower corner and the upper corner on the two other directions, hence j, i, k for a j face and k,
// i, j for a k face.
bool face_live(const line_picture& pic, int d, const index3& at) {
  if (pic.live == nullptr) return true;
  const auto& l = *pic.live;
  const int32_t i = at[0], j = at[1], k = at[2];
  return (d == 1 ? part::i_face_is_live(l, i, j, k, j + 1, k + 1)
          : d == 2 ? part::j_face_is_live(l, j, i, k, i + 1, k + 1)
                   : part::k_face_is_live(l, k, i, j, i + 1, j + 1)) != 0;
}

// Maps each component separately, so one index without a full counterpart gives a 0 in its own
// place and leaves the others valid.
index3 full_of(const line_picture& pic, const index3& r) {
  return {line_full(pic, 1, r[0]), line_full(pic, 2, r[1]), line_full(pic, 3, r[2])};
}

// The mesh lines strictly inside face (d, at): every second full line in
// two-segment steps for quadratic elements.
void draw_face_interior(highlight_pen& pen, const line_points& pts, int d, const index3& at) {
  const line_picture& pic = pts.pic;
  const auto [e1, e2] = other_directions(d);
  index3 upper = at;
  ++upper[static_cast<std::size_t>(e1 - 1)];
  ++upper[static_cast<std::size_t>(e2 - 1)];
  // One reduced cell can span many full nodes. Lower and upper corner give the full range on e1
  // and e2, while the index on d is the same for both.
  const index3 lo = full_of(pic, at), hi = full_of(pic, upper);
  const int32_t l1 = lo[static_cast<std::size_t>(e1 - 1)], h1 = hi[static_cast<std::size_t>(e1 - 1)];
  const int32_t l2 = lo[static_cast<std::size_t>(e2 - 1)], h2 = hi[static_cast<std::size_t>(e2 - 1)];
  const int32_t fixed = lo[static_cast<std::size_t>(d - 1)];
  // A 0 is a failed lookup. Drawing on would start the loops at 0 instead of at a real node.
  if (fixed == 0 || l1 == 0 || h1 == 0 || l2 == 0 || h2 == 0) return;
  // With quadratic elements the mesh lines lie two full indices apart. From 1 to 5 a step of 2
  // visits 1 and 3, so one interior line at 3 is drawn; a step of 1 draws the lines at 2, 3 and 4.
  const int32_t step = pic.live != nullptr && pic.element_order == 2 ? 2 : 1;
  // The directions are copied in: clang 14 cannot capture structured bindings.
  const auto at_full = [&, e1 = e1, e2 = e2](int32_t c1, int32_t c2) {
    index3 f{};
    f[static_cast<std::size_t>(d - 1)] = fixed;
    f[static_cast<std::size_t>(e1 - 1)] = c1;
    f[static_cast<std::size_t>(e2 - 1)] = c2;
    return f;
  };
  for (int32_t c1 = l1; c1 + step <= h1; c1 += step) {
    for (int32_t c2 = l2; c2 + step <= h2; c2 += step) {
      // The line at l1 is the face's border and is skipped, and h1 is not reached because c1 +
      // step must stay within it. Borders are left to the edge passes, which have colour codes of
      // their own.
      if (c1 > l1) {
        // The line still goes through the node in the middle of a quadratic step, so it follows
        // the projected points there instead of cutting straight across.
        for (int32_t t = 0; t < step; ++t) pts.segment(pen, at_full(c1, c2 + t), at_full(c1, c2 + t + 1));
      }
      if (c2 > l2) {
        for (int32_t t = 0; t < step; ++t) pts.segment(pen, at_full(c1 + t, c2), at_full(c1 + t + 1, c2));
      }
    }
  }
}

// Edge (d, at) node by node (physical) or as one lattice segment.
void draw_edge(highlight_pen& pen, const line_points& pts, int d, const index3& at) {
  index3 next = at;
  ++next[static_cast<std::size_t>(d - 1)];
  const index3 a = full_of(pts.pic, at), b = full_of(pts.pic, next);
  // Only component d of b needs the test, since the other two equal those of a.
  if (a[0] == 0 || a[1] == 0 || a[2] == 0 || b[static_cast<std::size_t>(d - 1)] == 0) return;
  // Reduced indices that map to 5 and 8 give three segments, 5-6, 6-7 and 7-8. In the
  // computational window the two ends are neighbours, so the loop runs once.
  for (int32_t c = a[static_cast<std::size_t>(d - 1)]; c < b[static_cast<std::size_t>(d - 1)]; ++c) {
    index3 p = a, q = a;
    p[static_cast<std::size_t>(d - 1)] = c;
    q[static_cast<std::size_t>(d - 1)] = c + 1;
    pts.segment(pen, p, q);
  }
}

// The neighbours of a marked node along its marked (and live) edges:
// visit(d, side, lower reduced end of the edge).
template <class Visit>
void for_each_mark_direction(const highlight_space& s, const line_picture& pic, const index3& at, const Visit& visit) {
  for (int d = 1; d <= 3; ++d) {
    for (int side : {-1, 1}) {
      index3 lower = at;
      // Going down, the edge starts at the index before the node; going up, it starts at the node
      // itself. With a count of 4, a node at 4 has the edge starting at 3, while the upward one
      // would start at 4 and is rejected by the range test.
      if (side < 0) --lower[static_cast<std::size_t>(d - 1)];
      const int32_t l = lower[static_cast<std::size_t>(d - 1)];
      if (l < 1 || l >= line_count(s, d)) continue;
      if (!s.edge_marked(d, lower[0], lower[1], lower[2]) || !edge_live(pic, d, lower)) continue;
      visit(d, side);
    }
  }
}

// Walks the whole reduced space and not just the marked region, so callers avoid it where
// node_present shows that there is nothing to draw. Nodes past the end of `marks` count as
// unmarked, so an empty span draws nothing.
template <class Visit>
void for_each_marked_node(const highlight_space& s, std::span<const int32_t> marks, const Visit& visit) {
  for (int32_t k = 1; k <= line_count(s, 3); ++k) {
    for (int32_t j = 1; j <= line_count(s, 2); ++j) {
      for (int32_t i = 1; i <= line_count(s, 1); ++i) {
        const int64_t node = s.node(i, j, k);
        if (static_cast<std::size_t>(node) < marks.size() && marks[static_cast<std::size_t>(node)] == 1) visit(index3{i, j, k});
      }
    }
  }
}

}  // namespace

void draw_line_node_marks(highlight_pen& pen, const highlight_space& s, const line_picture& pic,
                          std::span<const int32_t> marks) {
  const line_points pts{s, pic};
  pen.width(2);
  for_each_marked_node(s, marks, [&](const index3& at) {
    // `at` stays reduced for the edge tests while p is the full index for the points; mixing the
    // two would read the wrong node.
    const index3 p = pic.live != nullptr ? full_of(pic, at) : at;
    const int64_t ep = pts.entry(p);
    if (ep < 0) return;
    for_each_mark_direction(s, pic, at, [&](int d, int side) {
      index3 q = p;
      // The stub points to the next full node, which may lie well before the other end of the
      // reduced edge.
      q[static_cast<std::size_t>(d - 1)] += side;
      const int64_t eq = pts.entry(q);
      if (eq < 0) return;
      const auto x = static_cast<std::size_t>(ep), y = static_cast<std::size_t>(eq);
      const float du = pic.u[y] - pic.u[x], dv = pic.v[y] - pic.v[x];
      const float f = node_stub_fraction(std::sqrt(du * du + dv * dv));
      if (f == 0) return;
      if (pic.live != nullptr) {
        const float z = pic.w[x], dz = pic.w[y] - z;
        // The depth test covers the stub itself, not the neighbour. With an eye depth of 1.5, z =
        // 1 and dz = 2, a fraction of 0.2 ends at 1.4 and is drawn although the neighbour lies at
        // 3; 0.25 ends at 1.5 and is refused.
        if (!(z < pic.eye_plane_depth) || !(z + f * dz < pic.eye_plane_depth)) return;
      }
      pen.segment(pic.u[x], pic.v[x], pic.u[x] + f * du, pic.v[x] + f * dv);
    });
  });
  pen.width(1);
}

void erase_line_node_marks(highlight_pen& pen, const highlight_space& s, const line_picture& pic,
                           std::span<const int32_t> displayed_marks) {
  pen.colour(8);
  draw_line_node_marks(pen, s, pic, displayed_marks);
  // The black strokes also covered the mesh line beneath, so it is drawn again. This must come
  // second, and it relies on the pen width having been set back to 1.
  pen.parameter_colour(1);
  const line_points pts{s, pic};
  for_each_marked_node(s, displayed_marks, [&](const index3& at) {
    const index3 p = pic.live != nullptr ? full_of(pic, at) : at;
    for_each_mark_direction(s, pic, at, [&](int d, int side) {
      index3 q = p;
      q[static_cast<std::size_t>(d - 1)] += side;
      // No check of p is needed here, because segment() refuses points outside the arrays.
      pts.segment(pen, p, q);
    });
  });
}

void redraw_changed_highlight(highlight_pen& pen, const highlight_space& s, const line_picture& pic,
                              const highlight_codes& codes, const highlight_state_tables& state) {
  // Access to the codes is not bounds checked, so the size test has to come before the loops.
  if (!codes.fits(s.node_count())) return;
  const line_points pts{s, pic};
  const int32_t p = state.building, q = state.shown;
  const highlight_buffer& bp = state.buffers[static_cast<std::size_t>(p - 1)];
  const highlight_buffer& bq = state.buffers[static_cast<std::size_t>(q - 1)];
  // Either buffer is enough: an item losing its colour is flagged only in the shown buffer, an
  // item gaining one only in the building buffer.
  const auto interval_active = [&](int d, int32_t r) { return bp.interval(d, r) != 0 || bq.interval(d, r) != 0; };
  // strict: only intervals of 1 beside the plane make it active.
  const auto plane_active = [&](int d, int32_t r, bool strict) {
    if (bp.index(d, r) != 0 || bq.index(d, r) != 0) return true;
    const auto beside = [&](int32_t m) {
      return strict ? bp.interval(d, m) == 1 || bq.interval(d, m) == 1 : interval_active(d, m);
    };
    // Interval r joins indices r and r + 1, so plane r lies between intervals r - 1 and r. With 5
    // indices, plane 1 looks at interval 1 alone and plane 5 at interval 4 alone.
    return (r > 1 && beside(r - 1)) || (r < line_count(s, d) && beside(r));
  };
  const auto pen_for = [&](int32_t code) {
    if (code != 0) {
      pen.colour(code);
    } else {
      // A pending code of 0 means that the item lost its highlight, so it goes back to the mesh
      // colour.
      pen.parameter_colour(1);
    }
  };
  // A face is shown by the mesh lines inside it, and a cell of the reduced lattice has none, so
  // the computational window skips this pass.
  if (pic.live != nullptr) {
    // Faces of normal d: plane gated, the first other direction's
    // interval gated, the third not.
    constexpr std::array<std::array<int, 2>, 3> gated_other{{{2, 3}, {1, 3}, {2, 1}}};
    for (int d = 1; d <= 3; ++d) {
      const int g1 = gated_other[static_cast<std::size_t>(d - 1)][0], g2 = gated_other[static_cast<std::size_t>(d - 1)][1];
      for (int32_t r = 1; r <= line_count(s, d); ++r) {
        if (!plane_active(d, r, true)) continue;
        for (int32_t a = 1; a < line_count(s, g1); ++a) {
          if (!interval_active(g1, a)) continue;
          for (int32_t c = 1; c < line_count(s, g2); ++c) {
            index3 at{};
            at[static_cast<std::size_t>(d - 1)] = r;
            at[static_cast<std::size_t>(g1 - 1)] = a;
            at[static_cast<std::size_t>(g2 - 1)] = c;
            const int64_t node = s.node(at[0], at[1], at[2]);
            const int32_t now = codes.face(p, d, node);
            // Equal codes mean the screen is already right. The cheap comparison comes first and
            // spares the live test for unchanged items.
            if (now == codes.face(q, d, node) || !face_live(pic, d, at)) continue;
            pen_for(now);
            draw_face_interior(pen, pts, d, at);
          }
        }
      }
    }
  }
  // Edges along d: interval gated, the first other direction's plane gated.
  constexpr std::array<std::array<int, 2>, 3> edge_other{{{2, 3}, {1, 3}, {2, 1}}};
  for (int d = 1; d <= 3; ++d) {
    const int g1 = edge_other[static_cast<std::size_t>(d - 1)][0], g2 = edge_other[static_cast<std::size_t>(d - 1)][1];
    for (int32_t m = 1; m < line_count(s, d); ++m) {
      if (!interval_active(d, m)) continue;
      for (int32_t a = 1; a <= line_count(s, g1); ++a) {
        // Intervals of -1 count here, unlike in the face pass, so edges are also compared on
        // planes beside an interval that merely touches a marked index.
        if (!plane_active(g1, a, false)) continue;
        for (int32_t c = 1; c <= line_count(s, g2); ++c) {
          index3 at{};
          at[static_cast<std::size_t>(d - 1)] = m;
          at[static_cast<std::size_t>(g1 - 1)] = a;
          at[static_cast<std::size_t>(g2 - 1)] = c;
          if (!s.edge_marked(d, at[0], at[1], at[2])) continue;
          const int64_t node = s.node(at[0], at[1], at[2]);
          const int32_t now = codes.edge(p, d, node);
          if (now == codes.edge(q, d, node) || !edge_live(pic, d, at)) continue;
          pen_for(now);
          draw_edge(pen, pts, d, at);
        }
      }
    }
  }
  // Marks go last so that the redrawn lines do not cover them. Old marks are not removed here;
  // draw_current_part erases them before it fills the building buffer.
  if (bp.node_present == 1) {
    pen.colour(2);
    draw_line_node_marks(pen, s, pic, codes.marks(p));
  }
}

void highlight_line_plane(highlight_pen& pen, const highlight_space& s, const line_picture& pic,
                          const highlight_codes& codes, const highlight_state_tables& state, int d, int32_t p,
                          int32_t flag) {
  // d and p index arrays further down, so both are checked before anything is read.
  if (d < 1 || d > 3 || p < 1 || p > line_count(s, d) || !codes.fits(s.node_count())) return;
  const line_points pts{s, pic};
  // The plane lies over what is on the screen, so the shown buffer decides, not the building one.
  const int32_t q = state.shown;
  if (flag > 0) {
    pen.colour(1);
  } else {
    pen.parameter_colour(1);
  }
  const auto [e1, e2] = other_directions(d);
  if (pic.live != nullptr) {
    for (int32_t c = 1; c < line_count(s, e2); ++c) {
      for (int32_t a = 1; a < line_count(s, e1); ++a) {
        const auto at = place_indices(d, p, a, c);
        if (!s.face_shown(d, at[0], at[1], at[2]) || !face_live(pic, d, at)) continue;
        // Coloured items are skipped both when drawing and when withdrawing the plane. Withdrawing
        // therefore does not wipe the region highlight with the mesh colour.
        if (codes.face(q, d, s.node(at[0], at[1], at[2])) != 0) continue;
        draw_face_interior(pen, pts, d, at);
      }
    }
  }
  // The plane holds two families of edges, those along e1 and those along e2. Each runs over the
  // intervals of its own direction but over all indices of the other, so the plane's outer borders
  // are included.
  for (const auto& [e, f] : {std::array<int, 2>{e1, e2}, std::array<int, 2>{e2, e1}}) {
    for (int32_t a = 1; a < line_count(s, e); ++a) {
      for (int32_t c = 1; c <= line_count(s, f); ++c) {
        index3 at{};
        at[static_cast<std::size_t>(d - 1)] = p;
        at[static_cast<std::size_t>(e - 1)] = a;
        at[static_cast<std::size_t>(f - 1)] = c;
        if (!s.edge_marked(e, at[0], at[1], at[2]) || !edge_live(pic, e, at)) continue;
        if (codes.edge(q, e, s.node(at[0], at[1], at[2])) != 0) continue;
        draw_edge(pen, pts, e, at);
      }
    }
  }
  const highlight_buffer& shown = state.buffers[static_cast<std::size_t>(q - 1)];
  // Plane lines may have crossed the stubs, so the shown marks are drawn again on top.
  if (shown.node_present == 1) {
    pen.colour(2);
    draw_line_node_marks(pen, s, pic, codes.marks(q));
  }
}

}  // namespace hf::graphics
