// Label layout of the reference scale: corner, label edges, strokes and
// label starts, from the projected reference grid.
#include "graphics/display/reference_scale_layout.h"

#include <cmath>

namespace hf::graphics {
namespace reference_scale_layout_detail {

// Corners (p, c, q) of the three box faces through each corner, and the
// label edge each face offers the x, y and z ticks (0: none).
constexpr int label_face_corners[8][3][3] = {
    {{4, 1, 5}, {5, 1, 2}, {2, 1, 4}}, {{1, 2, 6}, {6, 2, 3}, {3, 2, 1}}, {{2, 3, 7}, {7, 3, 4}, {4, 3, 2}},
    {{3, 4, 8}, {8, 4, 1}, {1, 4, 3}}, {{6, 5, 1}, {1, 5, 8}, {8, 5, 6}}, {{7, 6, 2}, {2, 6, 5}, {5, 6, 7}},
    {{8, 7, 3}, {3, 7, 6}, {6, 7, 8}}, {{5, 8, 4}, {4, 8, 7}, {7, 8, 5}}};
// Indexed like the table above, then by axis. At corner 1 the first face offers x edge 3 and z
// edge 1, the second x edge 2 and y edge 1; when both are accepted, the result is 3, 1, 1.
constexpr int label_edge_choice[8][3][3] = {
    {{3, 0, 1}, {2, 1, 0}, {0, 4, 4}}, {{1, 1, 0}, {4, 0, 2}, {0, 4, 3}}, {{2, 0, 2}, {3, 3, 0}, {0, 2, 3}},
    {{4, 3, 0}, {1, 0, 1}, {0, 2, 4}}, {{2, 2, 0}, {3, 0, 3}, {0, 3, 2}}, {{4, 0, 4}, {1, 2, 0}, {0, 3, 1}},
    {{3, 4, 0}, {2, 0, 4}, {0, 1, 1}}, {{1, 0, 3}, {4, 4, 0}, {0, 1, 2}}};

float plane_length(float dx, float dy) { return std::sqrt(dx * dx + dy * dy); }

}  // namespace reference_scale_layout_detail

// The first ends run through all eight corners, which the search for the deepest corner relies on.
const int reference_box_edges[12][2] = {{1, 2}, {2, 3}, {3, 4}, {4, 1}, {5, 6}, {6, 7},
                                        {7, 8}, {8, 5}, {1, 5}, {2, 6}, {3, 7}, {4, 8}};

std::array<float, 3> reference_grid_point(const reference_grid_table& grid, int entry) {
  const auto s = static_cast<std::size_t>(entry - 1);
  // Only the length of x is tested, so y and z must be at least as long. An entry outside the
  // table reads as the origin.
  if (entry < 1 || s >= grid.x.size()) return {0, 0, 0};
  return {grid.x[s], grid.y[s], grid.z[s]};
}

int reference_far_corner(const reference_grid_table& grid) {
  int corner = 1;
  float deepest = -huge_real;
  for (const auto& e : reference_box_edges) {
    const float z = reference_grid_point(grid, e[0])[2];
    // The strict comparison keeps the earliest corner on equal depths, and the last four edges,
    // which repeat corners 1 to 4, cannot change the result.
    if (z > deepest) {
      deepest = z;
      corner = e[0];
    }
  }
  return corner;
}

std::array<int, 3> reference_label_edges(const reference_grid_table& grid, int corner, float depth_divisor) {
  using namespace reference_scale_layout_detail;
  std::array<int, 3> label{};
  if (corner < 1 || corner > 8) return label;
  for (int face = 0; face < 3; ++face) {
    const int* pcq = label_face_corners[corner - 1][face];
    const auto p = reference_grid_point(grid, pcq[0]), c = reference_grid_point(grid, pcq[1]),
               q = reference_grid_point(grid, pcq[2]);
    const std::array<float, 3> e1{p[0] - c[0], p[1] - c[1], p[2] / depth_divisor - c[2] / depth_divisor};
    const std::array<float, 3> e2{q[0] - c[0], q[1] - c[1], q[2] / depth_divisor - c[2] / depth_divisor};
    const float l1 = std::sqrt(e1[0] * e1[0] + e1[1] * e1[1] + e1[2] * e1[2]);
    const float l2 = std::sqrt(e2[0] * e2[0] + e2[1] * e2[1] + e2[2] * e2[2]);
    // Written as a negated test so that a NaN length is rejected along with a zero one, before the
    // divisions below.
    if (!(l1 > 0.0f) || !(l2 > 0.0f)) continue;
    // This is the depth component of the cross product of the unit edges: 1 for a square face seen
    // head on, negative for one turned the other way. The threshold also drops faces seen nearly
    // edge on, such as one giving 0.05.
    const float cross = (e1[0] / l1) * (e2[1] / l2) - (e1[1] / l1) * (e2[0] / l2);
    if (!(cross > 0.07f)) continue;
    // The first accepted face that offers an axis an edge wins; later faces only fill axes still
    // at 0.
    for (std::size_t a = 0; a < 3; ++a)
      if (label[a] == 0) label[a] = label_edge_choice[corner - 1][face][a];
  }
  return label;
}

std::array<int, 3> reference_label_strokes(const reference_grid_table& grid, const std::array<int, 3>& label) {
  using namespace reference_scale_layout_detail;
  std::array<int, 3> stroke{};
  const int n = grid.tick_group_count;
  int first_group = 0;
  for (std::size_t a = 0; a < 3; ++a) {
    const int k = grid.tick_counts[a];
    if (label[a] != 0 && k > 0) {
      // The table holds 8 box corners, then 16 entries a tick group, four for each label edge. The
      // middle tick is taken, or the axis's first when that group is past the count. With tick
      // counts 5, 3, 4 and label edge 2, y uses group 6: base 8 + 96 + 4 = 108, entries 109 to
      // 112.
      const int base = 8 + 16 * (first_group + k / 2 < n ? first_group + k / 2 : first_group) + 4 * (label[a] - 1);
      const auto a1 = reference_grid_point(grid, base + 1), a2 = reference_grid_point(grid, base + 2);
      const auto b1 = reference_grid_point(grid, base + 3), b2 = reference_grid_point(grid, base + 4);
      // Lengths are compared on the screen without depth, and equal strokes select the second.
      stroke[a] = plane_length(a2[0] - a1[0], a2[1] - a1[1]) <= plane_length(b2[0] - b1[0], b2[1] - b1[1]) ? 2 : 0;
    }
    // Advances for unlabelled axes too, or the following axes would read another axis's groups.
    first_group += k;
  }
  return stroke;
}

// Puts the label on the side of the anchor away from the stroke. A stroke running towards larger u
// with m 4, cw 0.01 and ch 0.02 shifts the start by -0.04 in u and -0.01 in v.
std::array<float, 2> tick_label_start(const std::array<float, 3>& a, const std::array<float, 3>& b, float m,
                                      float cw, float ch) {
  const float du = b[0] - a[0], dv = b[1] - a[1];
  // Exact diagonals count as vertical here. A stroke of zero length fails the first three tests
  // and takes the last placement.
  if (dv < 0 && std::fabs(du) <= -dv) return {a[0] - m * cw / 2, a[1]};
  if (dv > 0 && std::fabs(du) <= dv) return {a[0] - m * cw / 2, a[1] - ch};
  if (du < 0 && std::fabs(dv) < -du) return {a[0], a[1] - ch / 2};
  return {a[0] - m * cw, a[1] - ch / 2};
}

}  // namespace hf::graphics
