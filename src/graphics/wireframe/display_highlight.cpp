// Recolouring of the recorded display pictures: planes, intervals, cells
// and nodes that neither buffer highlights are skipped before their ranges
// are read, and the pen is set once a range.
#include "graphics/wireframe/display_highlight.h"

#include <algorithm>
#include <array>

namespace hf::graphics {

namespace {

void redraw_range(highlight_pen& pen, const stored_part_picture& store, record_range r, int32_t colour) {
  if (colour != 0) {
    pen.colour(colour);
  } else {
    pen.parameter_colour(highlight_pen::record_parameter(
        std::span<const float>(store.segments.records).subspan(static_cast<std::size_t>(r.first - 1) * window_segment_words)));
  }
  draw_record_range(pen, store, r);
}

int32_t count_of(const highlight_space& s, int d) { return s.counts[static_cast<std::size_t>(d - 1)]; }

// Whether an index of direction e can take part in a coloured item under
// either buffer: a face needs a flagged interval m of each direction across
// it, an edge a node q with a flagged interval beside it or a marked index.
// Cells and nodes that neither buffer can colour are passed over, so that
// an update costs the size of the two regions, not of the part.
// Index 0 unused; entries beyond the count stay false.
struct recolour_gates {
  std::array<std::array<bool, part::highlight_index_flags + 1>, 3> interval{}, node{};

  recolour_gates(const highlight_buffer& x, const highlight_buffer& y, const highlight_space& s) {
    for (int e = 1; e <= 3; ++e) {
      const int32_t n = std::clamp(s.counts[static_cast<std::size_t>(e - 1)], 0, part::highlight_index_flags);
      auto& in = interval[static_cast<std::size_t>(e - 1)];
      auto& at = node[static_cast<std::size_t>(e - 1)];
      for (int32_t q = 1; q <= n; ++q) {
        in[static_cast<std::size_t>(q)] = q < n && (x.interval(e, q) != 0 || y.interval(e, q) != 0);
        at[static_cast<std::size_t>(q)] = node_status(x, s, e, q) != 0 || x.index(e, q) != 0 ||
                                          node_status(y, s, e, q) != 0 || y.index(e, q) != 0;
      }
    }
  }
  bool interval_on(int e, int32_t m) const {
    return m >= 1 && m <= part::highlight_index_flags && interval[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(m)];
  }
  bool node_on(int e, int32_t q) const {
    return q >= 1 && q <= part::highlight_index_flags && node[static_cast<std::size_t>(e - 1)][static_cast<std::size_t>(q)];
  }
};

}  // namespace

void recolour_highlight(highlight_pen& pen, const highlight_space& s, const highlight_buffer& building,
                        const highlight_buffer& shown, const stored_part_picture& store) {
  const int64_t n = s.node_count();
  const recolour_gates gates(building, shown, s);
  if (!store.face_ranges.empty()) {
    for (int d = 1; d <= 3; ++d) {
      const auto [e1, e2] = other_directions(d);
      for (int32_t p = 1; p <= count_of(s, d); ++p) {
        if (plane_status(building, s, d, p) == 0 && plane_status(shown, s, d, p) == 0) continue;
        for (int32_t c = 1; c < count_of(s, e2); ++c) {
          if (!gates.interval_on(e2, c)) continue;
          for (int32_t a = 1; a < count_of(s, e1); ++a) {
            if (!gates.interval_on(e1, a)) continue;
            const auto at = place_indices(d, p, a, c);
            const record_range r = stored_range(store.face_ranges, n, d, s.node(at[0], at[1], at[2]), store);
            if (r.empty()) continue;
            const int32_t now = face_colour(building, s, d, p, a, c);
            if (now != face_colour(shown, s, d, p, a, c)) redraw_range(pen, store, r, now);
          }
        }
      }
    }
  }
  for (int d = 1; d <= 3; ++d) {
    const auto [e1, e2] = other_directions(d);
    for (int32_t m = 1; m < count_of(s, d); ++m) {
      if (interval_status(building, d, m) == 0 && interval_status(shown, d, m) == 0) continue;
      for (int32_t q2 = 1; q2 <= count_of(s, e2); ++q2) {
        if (!gates.node_on(e2, q2)) continue;
        for (int32_t q1 = 1; q1 <= count_of(s, e1); ++q1) {
          if (!gates.node_on(e1, q1)) continue;
          const auto at = place_indices(d, m, q1, q2);
          const record_range r = stored_range(store.edge_ranges, n, d, s.node(at[0], at[1], at[2]), store);
          if (r.empty()) continue;
          const int32_t now = edge_colour(building, s, d, m, q1, q2);
          if (now != edge_colour(shown, s, d, m, q1, q2)) redraw_range(pen, store, r, now);
        }
      }
    }
  }
}

void draw_thick_node_segments(highlight_pen& pen, const highlight_space& s, std::span<const int32_t> flags,
                              const stored_part_picture& store) {
  pen.width(2);
  const int64_t n = std::min<int64_t>(s.node_count(), static_cast<int64_t>(flags.size()));
  for (int64_t node = 0; node < n; ++node) {
    if (flags[static_cast<std::size_t>(node)] != 1) continue;
    draw_record_range(pen, store, stored_range(store.node_ranges, s.node_count(), 0, node, store));
  }
  pen.width(1);
}

void erase_node_highlight(highlight_pen& pen, const highlight_space& s, std::span<const int32_t> shown_flags,
                          const stored_part_picture& store) {
  pen.colour(8);
  draw_thick_node_segments(pen, s, shown_flags, store);
  pen.parameter_colour(1);
  const int64_t n = std::min<int64_t>(s.node_count(), static_cast<int64_t>(shown_flags.size()));
  for (int64_t node = 0; node < n; ++node) {
    if (shown_flags[static_cast<std::size_t>(node)] != 1) continue;
    draw_record_range(pen, store, stored_range(store.node_ranges, s.node_count(), 0, node, store));
  }
}

void draw_plane_ranges(highlight_pen& pen, const highlight_space& s, const highlight_buffer& shown,
                       const stored_part_picture& store, int d, int32_t p, int32_t mode) {
  if (d < 1 || d > 3 || p < 1 || p > count_of(s, d)) return;
  const int64_t n = s.node_count();
  if (mode == 1) pen.colour(1);
  const auto draw = [&](record_range r) {
    if (r.empty()) return;
    if (mode != 1) {
      pen.parameter_colour(highlight_pen::record_parameter(std::span<const float>(store.segments.records)
                                                               .subspan(static_cast<std::size_t>(r.first - 1) * window_segment_words)));
    }
    draw_record_range(pen, store, r);
  };
  const auto [e1, e2] = other_directions(d);
  const int32_t status = plane_status(shown, s, d, p);
  if (!store.face_ranges.empty()) {
    const auto selected = [&](int e, int32_t m) {
      const int32_t f = shown.interval(e, m);
      return f == 1 || (f == -1 && status == 2);
    };
    for (int32_t c = 1; c < count_of(s, e2); ++c) {
      for (int32_t a = 1; a < count_of(s, e1); ++a) {
        if (status != 0 && selected(e1, a) && selected(e2, c)) continue;
        const auto at = place_indices(d, p, a, c);
        draw(stored_range(store.face_ranges, n, d, s.node(at[0], at[1], at[2]), store));
      }
    }
  }
  // The edges in the plane: along e, at the nodes of the other in-plane
  // direction f.
  const int32_t t = node_status(shown, s, d, p);
  for (const auto& [e, f] : {std::array<int, 2>{e1, e2}, std::array<int, 2>{e2, e1}}) {
    for (int32_t a = 1; a < count_of(s, e); ++a) {
      const int32_t along = interval_status(shown, e, a);
      for (int32_t q = 1; q <= count_of(s, f); ++q) {
        const int32_t across = node_status(shown, s, f, q);
        const bool claimed = (t == 2 && along == 2 && across == 2) || (t == -1 && along == 2 && across == -1) ||
                             (along != 0 && ((shown.index(d, p) != 0 && across > 0) || (shown.index(f, q) != 0 && t > 0)));
        if (claimed) continue;
        std::array<int32_t, 3> at{};
        at[static_cast<std::size_t>(d - 1)] = p;
        at[static_cast<std::size_t>(e - 1)] = a;
        at[static_cast<std::size_t>(f - 1)] = q;
        draw(stored_range(store.edge_ranges, n, e, s.node(at[0], at[1], at[2]), store));
      }
    }
  }
}

}  // namespace hf::graphics
