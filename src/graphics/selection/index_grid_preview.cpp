// The index-line previews of the current part in the physical and the
// computational window.
#include "graphics/selection/index_grid_preview.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace hf::graphics {

namespace index_grid_preview_detail {

// Draws the index lines of a part, walking the reduced grid once for both windows and handing each
// edge to a callback. The physical window maps reduced indices to full ones and follows the real
// node coordinates, while the computational window projects the reduced indices themselves as
// points. Both keep the end of the last drawn edge in a variable outside the walk, and the run
// flag tells whether it may serve as the start of the next edge. The flag starts false on each
// grid line, so no point carries over between lines.
constexpr float index_eye_guard = 3.16e-18f;

// The sign of a map entry is dropped, and 0 means absent, also for r outside the map. With the map
// {1, -5, 0}, r = 2 gives 5 and r = 3 gives 0.
int32_t full_index(const index_grid_source& p, int32_t d, int32_t r) {
  const auto& m = p.maps[static_cast<std::size_t>(d)];
  if (r < 1 || r > static_cast<int32_t>(m.size())) return 0;
  return std::abs(m[static_cast<std::size_t>(r - 1)]);
}

// The line of the innermost loop: direction d runs, the other two are fixed
// at the outer loops' values.
struct line_walk {
  int32_t d;                   // 0 i, 1 j, 2 k
  std::array<int32_t, 3> ijk;  // reduced indices; ijk[d] is set per edge
};

// Calls edge(walk) for every edge of the three passes with its run flag
// handed by reference: k-lines, j-lines, i-lines.
template <class Edge>
void walk_grid(const index_grid_source& p, Edge&& edge) {
  const int32_t ni = p.reduced_counts[0], nj = p.reduced_counts[1], nk = p.reduced_counts[2];
  const auto present = [&](int32_t d, int32_t r) { return full_index(p, d, r) != 0; };
  for (int32_t i = 1; i <= ni; ++i) {
    // An absent fixed index removes the whole line before its edges are looked at.
    if (!present(0, i)) continue;
    for (int32_t j = 1; j <= nj; ++j) {
      if (!present(1, j)) continue;
      bool run = false;
      // Edge k joins k and k + 1, so the loop stops at nk - 1.
      for (int32_t k = 1; k < nk; ++k) edge(2, std::array<int32_t, 3>{i, j, k}, run);
    }
  }
  for (int32_t k = 1; k <= nk; ++k) {
    if (!present(2, k)) continue;
    for (int32_t i = 1; i <= ni; ++i) {
      if (!present(0, i)) continue;
      bool run = false;
      for (int32_t j = 1; j < nj; ++j) edge(1, std::array<int32_t, 3>{i, j, k}, run);
    }
  }
  for (int32_t j = 1; j <= nj; ++j) {
    if (!present(1, j)) continue;
    for (int32_t k = 1; k <= nk; ++k) {
      if (!present(2, k)) continue;
      bool run = false;
      for (int32_t i = 1; i < ni; ++i) edge(0, std::array<int32_t, 3>{i, j, k}, run);
    }
  }
}

bool edge_drawn(const index_grid_source& p, int32_t d, const std::array<int32_t, 3>& r) {
  const int32_t at = r[static_cast<std::size_t>(d)];
  return full_index(p, d, at) != 0 && full_index(p, d, at + 1) != 0 && reduced_edge_present(p, d, r[0], r[1], r[2]);
}

}  // namespace index_grid_preview_detail

// Each direction has its own block of column_words words, with its own index order inside. For
// counts 4, 3, 2 and d = 0, edge i = 2, j = 3, k = 1 is bit (1 * 2 + 0) * 3 + 2 = 8.
bool reduced_edge_present(const index_grid_source& p, int32_t d, int32_t i, int32_t j, int32_t k) {
  const int64_t ni = p.reduced_counts[0], nj = p.reduced_counts[1], nk = p.reduced_counts[2];
  int64_t bit = 0;
  switch (d) {
    case 0: bit = ((i - 1) * nk + k - 1) * nj + j - 1; break;
    case 1: bit = ((j - 1) * nk + k - 1) * ni + i - 1; break;
    default: bit = ((k - 1) * nj + j - 1) * ni + i - 1; break;
  }
  // Without the upper test, a bit past the block would be read from the next direction's words.
  if (bit < 0 || bit / 32 >= p.column_words) return false;
  const int64_t word = d * p.column_words + bit / 32;
  if (word >= static_cast<int64_t>(p.edge_bits.size())) return false;
  // Bits count from the top of the word, so bit 8 is reached by a shift of 23. The unsigned cast
  // keeps the sign bit from being copied down.
  return ((static_cast<uint32_t>(p.edge_bits[static_cast<std::size_t>(word)]) >> (31 - bit % 32)) & 1u) != 0;
}

void draw_part_grid_preview(const mapped_lines& lines, const index_grid_source& p) {
  using namespace index_grid_preview_detail;
  const int64_t fi = p.full_counts[0], fj = p.full_counts[1], fk = p.full_counts[2];
  const int64_t nodes = std::min({p.node_x.size(), p.node_y.size(), p.node_z.size()});
  // The mapped node, false for a node outside the arrays.
  const auto node = [&](std::array<int32_t, 3> f, std::array<float, 2>& out) {
    if (f[0] < 1 || f[1] < 1 || f[2] < 1 || f[0] > fi || f[1] > fj || f[2] > fk) return false;
    // Nodes are stored with i fastest, then j, then k, using the full counts.
    const int64_t n = ((f[2] - 1) * fj + f[1] - 1) * fi + f[0] - 1;
    if (n >= nodes) return false;
    const auto at = static_cast<std::size_t>(n);
    float x = p.node_x[at], y = p.node_y[at];
    if (p.coordinate_kind == 2) {
      const float t = p.node_y[at] * p.degrees_to_radians;
      x = p.node_x[at] * std::cos(t), y = p.node_x[at] * std::sin(t);
    }
    out = lines.map(x, y, p.node_z[at]);
    return true;
  };
  std::array<float, 2> last{};
  lines.clip_to_frame();
  walk_grid(p, [&](int32_t d, std::array<int32_t, 3> r, bool& run) {
    // An edge left out breaks the run, so the next drawn edge maps its start node afresh.
    if (!edge_drawn(p, d, r) || (p.edge_is_live && !p.edge_is_live(d, r[0], r[1], r[2]))) {
      run = false;
      return;
    }
    std::array<int32_t, 3> f{full_index(p, 0, r[0]), full_index(p, 1, r[1]), full_index(p, 2, r[2])};
    if (!run && !node(f, last)) return;
    const auto ud = static_cast<std::size_t>(d);
    const int32_t end = full_index(p, d, r[ud] + 1);
    lines.begin();
    lines.mapped(last);
    // One reduced edge may span several full nodes: from full index 1 to 5 the line passes through
    // 2, 3, 4 and 5, following a curved edge.
    for (int32_t q = f[ud] + 1; q <= end; ++q) {
      f[ud] = q;
      std::array<float, 2> next{};
      if (node(f, next)) {
        lines.mapped(next);
        last = next;
      }
    }
    lines.end();
    run = true;
  });
}

bool project_index_point(const index_view_state& view, float i, float j, float k, float& sx, float& sy) {
  const auto& m = view.index_view_matrix;
  const auto& c = view.index_transformed_centre;
  const float u = m[0] * i + m[1] * j + m[2] * k - c[1];
  const float v = m[3] * i + m[4] * j + m[5] * k - c[0];
  const float z = view.index_zoom_factor;
  const float p = view.index_perspective_angle;
  // At or below 0.001 radians the projection is parallel, which avoids dividing by a vanishing
  // tangent.
  if (p > 0.001f) {
    const float t = 0.5f / std::tan(p / 2.0f);
    const float e = t + index_eye_offset;
    const float w = m[6] * i + m[7] * j + m[8] * k - c[2];
    // The negated comparison also rejects a NaN distance, which a plain less-than test would let
    // through.
    if (!(e - w > index_grid_preview_detail::index_eye_guard)) return false;  // at or behind the eye
    // Depth w equal to index_eye_offset gives f = 1, the same scale as the parallel case; nearer
    // points grow and farther ones shrink.
    const float f = t / (e - w);
    sx = z * u * f + 0.5f;
    sy = z * v * f + 0.5f;
    return true;
  }
  sx = z * u + 0.5f;
  sy = z * v + 0.5f;
  return true;
}

void draw_index_grid_preview(polyline_buffer& buffer, const index_view_state& view, const index_grid_source& p,
                             const picture_frame_box& frame) {
  using namespace index_grid_preview_detail;
  set_polyline_clip_box(buffer, frame.x0, frame.y0, frame.x0 + frame.width, frame.y0 + frame.height);
  const auto point = [&](const std::array<int32_t, 3>& r, std::array<float, 2>& out) {
    float sx = 0, sy = 0;
    if (!project_index_point(view, static_cast<float>(r[0]), static_cast<float>(r[1]), static_cast<float>(r[2]), sx, sy)) {
      return false;
    }
    out = {frame.x0 + frame.width * sx, frame.y0 + frame.height * sy};
    return true;
  };
  std::array<float, 2> last{};
  walk_grid(p, [&](int32_t d, std::array<int32_t, 3> r, bool& run) {
    if (!edge_drawn(p, d, r) || (!run && !point(r, last))) {
      run = false;
      return;
    }
    r[static_cast<std::size_t>(d)] += 1;
    std::array<float, 2> next{};
    // When the far end cannot be projected the run ends, so the next edge must project its own
    // start instead of using an outdated last.
    if (!point(r, next)) {
      run = false;
      return;
    }
    begin_polyline(buffer);
    add_polyline_point(buffer, last);
    add_polyline_point(buffer, next);
    end_polyline(buffer);
    last = next;
    run = true;
  });
}

}  // namespace hf::graphics
