// The depth pass and the line pass of the part picture's faces and marked
// edges, over the walk they share: each item's nodes are put on the raster
// by one routine, so the line pass finds the depths the depth pass wrote.
#include "graphics/hidden/part_face_passes.h"

#include <algorithm>

#include "graphics/hidden/cell_block_fill.h"
#include "graphics/hidden/quad_depth_fill.h"
#include "graphics/hidden/quad_fill_family.h"
#include "graphics/hidden/repeated_lines.h"
#include "graphics/raster/visible_edges.h"

namespace hf::graphics {

part_screen_node part_node_on_raster(float nx, float ny, float depth, int32_t w, int32_t h,
                                     const part_depth_scaling& s) {
  part_screen_node p;
  p.z = (depth - s.depth_offset) * s.depth_scale;
  p.x = nx * static_cast<float>(w);
  p.y = (1.0f - ny) * static_cast<float>(h);
  p.nx = nx;
  p.ny = ny;
  return p;
}

namespace part_face_passes_detail {

// The outline of a quadratic patch, nodes numbered 1 to 9 row by row.
constexpr std::array<std::array<int, 2>, 8> patch_outline{{{1, 2}, {2, 3}, {3, 6}, {6, 9}, {9, 8}, {8, 7}, {7, 4}, {4, 1}}};
// Nodes of a patch in the order they are put on the raster (node 5 is not read).
constexpr std::array<int, 8> patch_outer{1, 2, 3, 4, 6, 7, 8, 9};

// The raster nodes of a list of items, with the depth tested before the
// position as the passes require; shared by both passes.
class raster_nodes {
 public:
  raster_nodes(const part_face_inputs& in, int32_t w, int32_t h, const part_depth_scaling& s)
      : in_(in), w_(w), h_(h), s_(s) {}

  // The node on the raster; false when it lies at or beyond the eye plane.
  bool put(int64_t e, part_screen_node& p) const {
    const auto i = static_cast<std::size_t>(e);
    const float z = (in_.node_depth[i] - s_.depth_offset) * s_.depth_scale;
    if (!(z < s_.depth_limit_real)) return false;
    p = part_node_on_raster(in_.node_x[i], in_.node_y[i], in_.node_depth[i], w_, h_, s_);
    return true;
  }

  // The box of the points meets the open raster (columns above 1 and below W, rows likewise).
  template <std::size_t N>
  bool box_meets_raster(const std::array<part_screen_node, N>& p, std::size_t count = N) const {
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (std::size_t k = 1; k < count; ++k) {
      x0 = std::min(x0, p[k].x);
      x1 = std::max(x1, p[k].x);
      y0 = std::min(y0, p[k].y);
      y1 = std::max(y1, p[k].y);
    }
    return x1 > 1.0f && x0 < static_cast<float>(w_) && y1 > 1.0f && y0 < static_cast<float>(h_);
  }

  // A marked edge step reaches the inner band of the raster in both directions.
  bool in_inner_band(const part_screen_node& a, const part_screen_node& b) const {
    return std::max(a.x, b.x) >= 2.0f && std::min(a.x, b.x) <= static_cast<float>(w_ - 2) &&
           std::max(a.y, b.y) >= 2.0f && std::min(a.y, b.y) <= static_cast<float>(h_ - 2);
  }

  // The nine nodes of a patch: the eight outer ones put, node 5 from them.
  bool put_patch(const std::array<int64_t, 9>& nodes, std::array<part_screen_node, 9>& p) const {
    for (int n : patch_outer) {
      if (!put(nodes[static_cast<std::size_t>(n - 1)], p[static_cast<std::size_t>(n - 1)])) return false;
    }
    return true;
  }

 private:
  const part_face_inputs& in_;
  int32_t w_, h_;
  const part_depth_scaling& s_;
};

scan_end end_of(const part_screen_node& p) { return {p.x, p.y, p.z, p.nx, p.ny}; }

void write_line(display_raster& d, const part_screen_node& a, const part_screen_node& b) {
  scan_end e1 = end_of(a), e2 = end_of(b);
  const segment_scan s = setup_segment_scan(e1, e2);
  write_segment_depth(d, e1.p, e2.x, e2.y, e2.p, s);
}

class depth_items final : public part_face_items {
 public:
  depth_items(const part_face_inputs& in, display_raster& d, const part_depth_scaling& s)
      : d_(d), s_(s), nodes_(in, d.width, d.height, s) {}

  void cell(const std::array<int64_t, 4>& nodes) override {
    std::array<part_screen_node, 4> p{};
    for (std::size_t k = 0; k < 4; ++k) {
      if (!nodes_.put(nodes[k], p[k])) return;
    }
    if (!nodes_.box_meets_raster(p)) return;
    quad_fill_setup f;
    for (std::size_t k = 0; k < 4; ++k) {
      f.q.x[k] = p[k].x;
      f.q.y[k] = p[k].y;
      f.q.z[k] = p[k].z;
    }
    const auto [y0, y1] = std::minmax_element(f.q.y.begin(), f.q.y.end());
    const float min_y = *y0, max_y = *y1;
    int32_t plane = 0;
    fill_quad_depth(f, plane, d_, min_y, max_y, s_.depth_limit);
    for (std::size_t k = 0; k < 4; ++k) {
      const scan_end& e1 = f.edges.ends[k];
      const scan_end& e2 = f.edges.ends[k + 4];
      write_segment_depth(d_, e1.p, e2.x, e2.y, e2.p, f.edges.rec[k]);
    }
  }

  void patch(const std::array<int64_t, 9>& nodes) override {
    std::array<part_screen_node, 9> p{};
    if (!nodes_.put_patch(nodes, p)) return;
    std::array<part_screen_node, 8> outer{};
    for (std::size_t k = 0; k < 8; ++k) outer[k] = p[static_cast<std::size_t>(patch_outer[k] - 1)];
    if (!nodes_.box_meets_raster(outer)) return;
    part_screen_node& c = p[4];
    c.x = 0.5f * (p[1].x + p[3].x + p[5].x + p[7].x) - 0.25f * (p[0].x + p[2].x + p[6].x + p[8].x);
    c.y = 0.5f * (p[1].y + p[3].y + p[5].y + p[7].y) - 0.25f * (p[0].y + p[2].y + p[6].y + p[8].y);
    c.z = 0.5f * (p[1].z + p[3].z + p[5].z + p[7].z) - 0.25f * (p[0].z + p[2].z + p[6].z + p[8].z);
    struct cell_of_patch {
      std::array<int, 4> corners;
      std::array<int32_t, 4> flags;
    };
    static constexpr std::array<cell_of_patch, 4> cells_of_patch{{
        {{1, 2, 5, 4}, {1, 0, 0, 1}},
        {{2, 3, 6, 5}, {1, 1, 0, 0}},
        {{4, 5, 8, 7}, {0, 0, 1, 1}},
        {{5, 6, 9, 8}, {0, 1, 1, 0}},
    }};
    std::array<block_cell, 4> cells{};
    for (std::size_t n = 0; n < 4; ++n) {
      block_cell& b = cells[n];
      for (std::size_t k = 0; k < 4; ++k) {
        const part_screen_node& q = p[static_cast<std::size_t>(cells_of_patch[n].corners[k] - 1)];
        b.x[k] = q.x;
        b.y[k] = q.y;
        b.z[k] = q.z;
      }
      b.flag = cells_of_patch[n].flags;
      b.top = *std::min_element(b.y.begin(), b.y.end());
      b.bottom = *std::max_element(b.y.begin(), b.y.end());
    }
    fill_cell_block_depth(cells, 2, 2, d_, s_.depth_limit);
    for (const auto& seg : patch_outline) {
      write_line(d_, p[static_cast<std::size_t>(seg[0] - 1)], p[static_cast<std::size_t>(seg[1] - 1)]);
    }
  }

  void side_step(int64_t a, int64_t b) override {
    part_screen_node pa, pb;
    if (!nodes_.put(a, pa) || !nodes_.put(b, pb)) return;
    write_line(d_, pa, pb);
  }

  void edge_step(int64_t a, int64_t b) override {
    part_screen_node pa, pb;
    if (!nodes_.put(a, pa) || !nodes_.put(b, pb)) return;
    if (!nodes_.in_inner_band(pa, pb)) return;
    write_line(d_, pa, pb);
  }

 private:
  display_raster& d_;
  const part_depth_scaling& s_;
  raster_nodes nodes_;
};

class line_items final : public part_face_items {
 public:
  line_items(const part_face_inputs& in, const display_raster& d, const part_depth_scaling& s, const stretch_pen& pen)
      : nodes_(in, d.width, d.height, s), lines_(d, pen) {}

  void cell(const std::array<int64_t, 4>& nodes) override {
    std::array<part_screen_node, 4> p{};
    for (std::size_t k = 0; k < 4; ++k) {
      if (!nodes_.put(nodes[k], p[k])) return;
    }
    if (!nodes_.box_meets_raster(p)) return;
    for (std::size_t k = 0; k < 4; ++k) draw(nodes[k], nodes[(k + 1) % 4], p[k], p[(k + 1) % 4]);
  }

  void patch(const std::array<int64_t, 9>& nodes) override {
    std::array<part_screen_node, 9> p{};
    if (!nodes_.put_patch(nodes, p)) return;
    std::array<part_screen_node, 8> outer{};
    for (std::size_t k = 0; k < 8; ++k) outer[k] = p[static_cast<std::size_t>(patch_outer[k] - 1)];
    if (!nodes_.box_meets_raster(outer)) return;
    for (const auto& seg : patch_outline) {
      const auto m = static_cast<std::size_t>(seg[0] - 1), n = static_cast<std::size_t>(seg[1] - 1);
      draw(nodes[m], nodes[n], p[m], p[n]);
    }
  }

  void side_step(int64_t a, int64_t b) override {
    std::array<part_screen_node, 2> p{};
    if (!nodes_.put(a, p[0]) || !nodes_.put(b, p[1])) return;
    if (nodes_.box_meets_raster(p)) draw(a, b, p[0], p[1]);
  }

  void edge_step(int64_t a, int64_t b) override {
    part_screen_node pa, pb;
    if (!nodes_.put(a, pa) || !nodes_.put(b, pb)) return;
    if (nodes_.in_inner_band(pa, pb)) draw(a, b, pa, pb);
  }

 private:
  // The line from node a to node b: its stretches again when the drawer
  // holds them, else walked and kept.
  void draw(int64_t a, int64_t b, const part_screen_node& pa, const part_screen_node& pb) {
    lines_.draw(a, end_of(pa), b, end_of(pb));
  }

  raster_nodes nodes_;
  repeated_line_drawer lines_;
};

}  // namespace part_face_passes_detail

void render_part_face_depth(const part_region& part, const part_face_inputs& in, display_raster& d,
                            const part_depth_scaling& s) {
  if (!raster_buffers_fit(d)) return;
  part_face_passes_detail::depth_items items(in, d, s);
  walk_part_face_items(part, in, items);
}

void render_part_face_lines(const part_region& part, const part_face_inputs& in, const display_raster& d,
                            const part_depth_scaling& s, const stretch_pen& pen) {
  if (!raster_buffers_fit(d)) return;
  part_face_passes_detail::line_items items(in, d, s, pen);
  walk_part_face_items(part, in, items);
}

}  // namespace hf::graphics
