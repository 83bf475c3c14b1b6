// Tests of the part-face passes: the shared walk's selection and cutting of
// faces, and the depth and line passes over a skewed block drawing exactly
// its visible edges into a recording pen.
#include "graphics/hidden/part_face_passes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "graphics/hidden/quad_depth_fill.h"
#include "graphics/hidden/repeated_lines.h"
#include "graphics/raster/visible_edges.h"
#include "raster/display_raster_fixture.h"

namespace hf::graphics::part_face_passes_test {

using display_raster_fixture::small_raster;

// An item set that accepts every face, edge and corner, so whatever a test finds missing was
// removed by the maps, the node status, the hide bits or the array sizes.
class every_item final : public region_items {
 public:
  bool face(int32_t, int32_t, int32_t, int32_t) const override { return true; }
  bool edge(int32_t, int32_t, int32_t, int32_t) const override { return true; }
  bool corner(int32_t, int32_t, int32_t) const override { return true; }
};

// A part of full counts n with reduced maps given per direction.
struct part_fixture {
  part::part_index_space space;
  every_item items;
  std::vector<int32_t> status;
  std::array<int32_t, 3> full{};
  std::vector<float> ny, nx, nz;
  std::vector<int32_t> face_bits, edge_bits;
  // Order 1 cuts faces into four-node cells, order 2 into nine-node patches. region() passes on
  // the value held at the time of the call, so a test sets it first.
  int32_t element_order = 1;

  part_fixture(std::array<int32_t, 3> n, const std::array<std::vector<int32_t>, 3>& maps) : full(n) {
    for (std::size_t d = 0; d < 3; ++d) {
      // The reduced count is simply the length of the given map. For example {1, 0, 3} makes three
      // reduced indices, the second of which addresses no full index.
      space.reduced_index_counts[d] = static_cast<int32_t>(maps[d].size());
      for (std::size_t m = 0; m < maps[d].size(); ++m) space.reduced_index_maps[d][m] = maps[d][m];
    }
    const auto nodes = static_cast<std::size_t>(n[0] * n[1] * n[2]);
    // Status 0 makes every node live; a test kills a node by giving it a negative status.
    status.assign(nodes, 0);
    // All nodes start at the same screen point. That is enough for the walk tests, which count
    // items by index; the tests that render set their own coordinates.
    ny.assign(nodes, 0.5f);
    nx.assign(nodes, 0.5f);
    nz.assign(nodes, 0.0f);
    // Six columns of four words for each bit table, matching the 4 given twice in inputs(). All
    // zero hides no face and adds no edge.
    face_bits.assign(6 * 4, 0);
    edge_bits.assign(6 * 4, 0);
  }
  part_region region() const {
    return part_region{part::live_test_context{status, full[0], full[1], full[2], space}, items, element_order};
  }
  // ny stands before nx. Both are float vectors of equal length, so exchanging them would still
  // compile and would turn the picture about its diagonal.
  part_face_inputs inputs() const { return {ny, nx, nz, face_bits, 4, edge_bits, 4}; }
  // Turns one-based full indices into a zero-based entry, with i running fastest, then j, then k.
  // In a part of 4 x 3 x 2 nodes, (4, 3, 2) gives 3 + (1 * 3 + 2) * 4 = 23, the last of the 24
  // entries.
  std::size_t node(int32_t i, int32_t j, int32_t k) const {
    return static_cast<std::size_t>((i - 1) + ((k - 1) * full[1] + (j - 1)) * full[0]);
  }
};

// Counts what the walk hands on.
struct item_counter final : public part_face_items {
  int cells = 0, patches = 0, sides = 0, edges = 0;
  // Node pairs of the side steps are kept as well as counted, so that a test can tell which sides
  // of a cut cell were handed on.
  std::vector<std::array<int64_t, 2>> side_nodes;
  void cell(const std::array<int64_t, 4>&) override { ++cells; }
  void patch(const std::array<int64_t, 9>&) override { ++patches; }
  void side_step(int64_t a, int64_t b) override {
    ++sides;
    side_nodes.push_back({a, b});
  }
  void edge_step(int64_t, int64_t) override { ++edges; }
};

// Runs the walk alone, with no raster or pen, so the counts show what is selected before anything
// is filled or drawn.
item_counter walk(const part_fixture& p) {
  item_counter c;
  const part_region r = p.region();
  walk_part_face_items(r, p.inputs(), c);
  return c;
}

TEST(PartFaceWalk, SelectsAndCutsFaces) {
  {
    SCOPED_TRACE("one block of 3 x 2 x 1 full cells: 2 (3 x 2) + 2 (3 x 1) + 2 (2 x 1) cells");
    part_fixture p({4, 3, 2}, {{{1, 4}, {1, 3}, {1, 2}}});
    // Two k-faces of 3 x 2 cells, two j-faces of 3 x 1 and two i-faces of 2 x 1 make 22, the full
    // count that the later cases subtract from.
    EXPECT_EQ(walk(p).cells, 12 + 6 + 4);
  }
  {
    SCOPED_TRACE("a negative map entry addresses its absolute index");
    part_fixture p({4, 3, 2}, {{{1, -4}, {1, 3}, {-1, 2}}});
    EXPECT_EQ(walk(p).cells, 22);
  }
  {
    SCOPED_TRACE("map entry 0 removes every item touching its index: only the j-faces at j 1 and 3 stay");
    // The i-faces and k-faces each span j from reduced index 1 to 2 or from 2 to 3, so all of them
    // touch the removed index 2. A j-face needs only its own j index; the ones at 1 and 3 keep 3 x
    // 1 cells each.
    part_fixture p({4, 3, 2}, {{{1, 4}, {1, 0, 3}, {1, 2}}});
    EXPECT_EQ(walk(p).cells, 3 + 3);
  }
  {
    SCOPED_TRACE("a hide bit keeps a live face out: the first k-face");
    part_fixture p({4, 3, 2}, {{{1, 4}, {1, 3}, {1, 2}}});
    // Word 2 * 4 is the first word of the third column, the one for k-faces, and its highest bit
    // is the first face. Hiding that face takes 3 x 2 = 6 cells from the 22.
    p.face_bits[2 * 4] = static_cast<int32_t>(0x80000000u);
    EXPECT_EQ(walk(p).cells, 22 - 6);
  }
  {
    SCOPED_TRACE("show bits put live edges in, one step per full index");
    part_fixture p({4, 3, 2}, {{{1, 4}, {1, 3}, {1, 2}}});
    // Every hide bit is set, so no face is left and the edge steps counted below can come only
    // from the show bit.
    p.face_bits.assign(24, -1);
    p.edge_bits[0] = static_cast<int32_t>(0x80000000u);  // i-edge (1, 1, 1)
    const item_counter c = walk(p);
    EXPECT_EQ(c.cells, 0);
    // The reduced edge runs from full index 1 to 4, hence three steps for a single bit.
    EXPECT_EQ(c.edges, 3);
  }
  {
    SCOPED_TRACE("quadratic: 3 steps in u give one patch, the last step left out");
    part_fixture p({4, 3, 1}, {{{1, 4}, {1, 3}, {1}}});
    p.element_order = 2;
    // A patch takes two steps in each direction. Of the 3 x 2 steps here, the first two in u fill
    // one patch and the third has no partner.
    EXPECT_EQ(walk(p).patches, 1);
  }
}

// A cell with one dead corner is no longer handed on as a cell. Its sides that do not touch that
// corner still come through as side steps.
TEST(PartFaceWalk, DeadCornerDrawsTheTwoSidesAwayFromIt) {
  part_fixture p({2, 2, 1}, {{{1, 2}, {1, 2}, {1}}});
  // Node (1, 1, 1) is entry 0, which is why the loop below checks that neither end of a side step
  // is 0.
  p.status[p.node(1, 1, 1)] = -15;
  const item_counter c = walk(p);
  EXPECT_EQ(c.cells, 0);
  ASSERT_EQ(c.sides, 2);
  for (const auto& s : c.side_nodes) {
    EXPECT_NE(s[0], 0);
    EXPECT_NE(s[1], 0);
  }
}

TEST(PartFaceWalk, NodesOutsideTheArraysAreSkipped) {
  // Full index 9 lies outside the part: only the i-face at i 1 (2 cells) is cut.
  part_fixture p({4, 3, 2}, {{{1, 9}, {1, 3}, {1, 2}}});
  EXPECT_EQ(walk(p).cells, 2);
  part_fixture q({4, 3, 2}, {{{1, 4}, {1, 3}, {1, 2}}});
  // Only entries 0 to 11 keep an x value, which are the nodes at k 1. Cells that reach k 2 have to
  // be dropped instead of read past the end, so the count must fall below 22.
  q.nx.resize(12);
  EXPECT_LT(walk(q).cells, 22);
}

// A unit cube seen along a skewed direction: node (I, J, K) at the corner
// (I - 1, J - 1, K - 1) - 0.5, screen axes and depth from an orthonormal
// frame whose depth axis points to the viewer.
struct skewed_cube {
  part_fixture p{{2, 2, 2}, {{{1, 2}, {1, 2}, {1, 2}}}};
  std::array<float, 3> d{}, e1{}, e2{};
  skewed_cube() {
    const auto unit = [](std::array<float, 3> v) {
      const float n = std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]);
      return std::array<float, 3>{v[0] / n, v[1] / n, v[2] / n};
    };
    // All three components are positive and clearly different from zero, so exactly the faces at
    // the upper index of each direction look toward the viewer and none is seen edge-on.
    d = unit({1.0f, 0.7f, 0.45f});
    e1 = unit({-d[1], d[0], 0.0f});
    // The cross product of d and e1, which is already of unit length because the two are
    // perpendicular unit vectors.
    e2 = {d[1] * e1[2] - d[2] * e1[1], d[2] * e1[0] - d[0] * e1[2], d[0] * e1[1] - d[1] * e1[0]};
    for (int32_t k = 1; k <= 2; ++k) {
      for (int32_t j = 1; j <= 2; ++j) {
        for (int32_t i = 1; i <= 2; ++i) {
          const std::array<float, 3> c{i - 1.5f, j - 1.5f, k - 1.5f};
          const std::size_t n = p.node(i, j, k);
          // A corner lies at most 0.87 from the cube's centre, so the factor 0.3 keeps it within
          // 0.26 of the raster's middle and nothing is clipped.
          p.nx[n] = 0.5f + 0.3f * (c[0] * e1[0] + c[1] * e1[1] + c[2] * e1[2]);
          p.ny[n] = 0.5f + 0.3f * (c[0] * e2[0] + c[1] * e2[1] + c[2] * e2[2]);
          p.nz[n] = c[0] * d[0] + c[1] * d[1] + c[2] * d[2];
        }
      }
    }
  }
};

// Distance from a point to the segment, not to its endless line: the foot of the perpendicular is
// clamped to the ends. The two ends must differ, since their squared distance is the divisor.
float distance_to_segment(float px, float py, float ax, float ay, float bx, float by) {
  const float dx = bx - ax, dy = by - ay;
  const float t = std::clamp(((px - ax) * dx + (py - ay) * dy) / (dx * dx + dy * dy), 0.0f, 1.0f);
  return std::hypot(px - (ax + t * dx), py - (ay + t * dy));
}

TEST(PartFacePasses, SkewedBlockDrawsExactlyItsVisibleEdges) {
  skewed_cube cube;
  const part_fixture& p = cube.p;
  small_raster r(96, 96);
  const part_depth_scaling s{-1.0f, 10000.0f, 32762, 32762.0f};
  const part_region region = p.region();
  // The depth pass has to come first, because the line pass decides what is visible from the
  // depths stored in the same raster.
  render_part_face_depth(region, p.inputs(), r.d, s);
  render_part_face_lines(region, p.inputs(), r.d, s, r.pen);
  ASSERT_FALSE(r.drawn.empty());

  // The twelve edges; one is hidden when both faces along it face away.
  struct cube_edge {
    std::size_t a, b;
    bool visible;
  };
  std::vector<cube_edge> edges;
  // dir is the direction an edge runs in, and s1 and s2 choose its lower or upper place in the
  // other two. This gives 3 * 2 * 2 = 12 edges.
  for (int32_t dir = 0; dir < 3; ++dir) {
    for (int32_t s1 = 0; s1 < 2; ++s1) {
      for (int32_t s2 = 0; s2 < 2; ++s2) {
        std::array<int32_t, 3> lo{}, hi{};
        const int32_t o1 = (dir + 1) % 3, o2 = (dir + 2) % 3;
        lo[static_cast<std::size_t>(dir)] = 1;
        hi[static_cast<std::size_t>(dir)] = 2;
        lo[static_cast<std::size_t>(o1)] = hi[static_cast<std::size_t>(o1)] = 1 + s1;
        lo[static_cast<std::size_t>(o2)] = hi[static_cast<std::size_t>(o2)] = 1 + s2;
        // The faces along it have outward normals +-o1 and +-o2.
        const float f1 = (s1 ? 1.0f : -1.0f) * cube.d[static_cast<std::size_t>(o1)];
        const float f2 = (s2 ? 1.0f : -1.0f) * cube.d[static_cast<std::size_t>(o2)];
        // With every component of d positive, f1 and f2 are both negative only for s1 = s2 = 0.
        // That happens once per direction, which gives the three hidden edges asserted below.
        edges.push_back({p.node(lo[0], lo[1], lo[2]), p.node(hi[0], hi[1], hi[2]), f1 > 0.0f || f2 > 0.0f});
      }
    }
  }
  ASSERT_EQ(std::count_if(edges.begin(), edges.end(), [](const cube_edge& e) { return !e.visible; }), 3);

  constexpr float on_line = 0.012f;  // a little over a pixel of the 96-pixel raster
  std::vector<float> covered(edges.size(), 0.0f);
  for (const auto& seg : r.drawn) {
    const float mu = 0.5f * (seg.u1 + seg.u2), mv = 0.5f * (seg.v1 + seg.v2);
    std::size_t found = edges.size();
    // A short piece near a corner can lie within the tolerance of several edges. The search goes
    // on past a hidden match and stops at a visible one, so a piece counts as wrongly drawn only
    // if no visible edge explains it.
    for (std::size_t e = 0; e < edges.size(); ++e) {
      const auto& ed = edges[e];
      const float ax = p.nx[ed.a], ay = p.ny[ed.a], bx = p.nx[ed.b], by = p.ny[ed.b];
      if (distance_to_segment(seg.u1, seg.v1, ax, ay, bx, by) < on_line &&
          distance_to_segment(seg.u2, seg.v2, ax, ay, bx, by) < on_line &&
          distance_to_segment(mu, mv, ax, ay, bx, by) < on_line) {
        found = e;
        if (ed.visible) break;
      }
    }
    ASSERT_LT(found, edges.size()) << "a segment off every edge at " << mu << ", " << mv;
    EXPECT_TRUE(edges[found].visible) << "a hidden edge drawn at " << mu << ", " << mv;
    // Keeps the longest single piece, not a sum, so an edge broken into many short pieces fails
    // the length check below.
    covered[found] = std::max(covered[found], std::hypot(seg.u2 - seg.u1, seg.v2 - seg.v1));
  }
  for (std::size_t e = 0; e < edges.size(); ++e) {
    if (!edges[e].visible) continue;
    SCOPED_TRACE(e);
    const float len = std::hypot(p.nx[edges[e].b] - p.nx[edges[e].a], p.ny[edges[e].b] - p.ny[edges[e].a]);
    // The allowance of a fifth covers what is lost near the ends, where other faces meet the edge
    // in the same pixels.
    EXPECT_GT(covered[e], 0.8f * len);
  }
}

// The passes meet every inner cell side twice; the depth pass writes it once
// and the line pass walks it once, drawing the second time from what the
// first walk drew. A wavy skewed block of 10^3 cells (no face is flat, lines
// cross pixels at every slope) must give the raster and the pen calls of the
// plain passes, which write and walk every side of every cell.
struct plain_depth_items final : public part_face_items {
  const part_face_inputs& in;
  display_raster& d;
  const part_depth_scaling& s;
  plain_depth_items(const part_face_inputs& i, display_raster& r, const part_depth_scaling& sc) : in(i), d(r), s(sc) {}
  void cell(const std::array<int64_t, 4>& nodes) override {
    quad_fill_setup f;
    // Start values beyond any raster coordinate, so the first corner replaces both; afterwards lo
    // and hi bound the rows of the cell.
    float lo = 1e30f, hi = -1e30f;
    for (std::size_t k = 0; k < 4; ++k) {
      const auto n = static_cast<std::size_t>(nodes[k]);
      const part_screen_node q = part_node_on_raster(in.node_x[n], in.node_y[n], in.node_depth[n], d.width, d.height, s);
      f.q.x[k] = q.x;
      f.q.y[k] = q.y;
      f.q.z[k] = q.z;
      lo = std::min(lo, q.y);
      hi = std::max(hi, q.y);
    }
    int32_t plane = 0;
    // The fill must precede the side loop, which reads the ends and records from f.edges; nothing
    // else in this function sets them.
    fill_quad_depth(f, plane, d, lo, hi, s.depth_limit);
    for (std::size_t k = 0; k < 4; ++k) {
      const scan_end& e2 = f.edges.ends[k + 4];
      write_segment_depth(d, f.edges.ends[k].p, e2.x, e2.y, e2.p, f.edges.rec[k]);
    }
  }
  // The block is linear, with all nodes live and no show bits, so the walk should hand on nothing
  // but cells. Any other item would mean the comparison covers less than intended.
  void patch(const std::array<int64_t, 9>&) override { ADD_FAILURE(); }
  void side_step(int64_t, int64_t) override { ADD_FAILURE(); }
  void edge_step(int64_t, int64_t) override { ADD_FAILURE(); }
};

// The reference for the line pass: every side of every cell is walked against the stored depths,
// even when the neighbouring cell has already drawn it.
struct plain_line_items final : public part_face_items {
  const part_face_inputs& in;
  const display_raster& d;
  const part_depth_scaling& s;
  const stretch_pen& pen;
  plain_line_items(const part_face_inputs& i, const display_raster& r, const part_depth_scaling& sc,
                   const stretch_pen& p)
      : in(i), d(r), s(sc), pen(p) {}
  void cell(const std::array<int64_t, 4>& nodes) override {
    std::array<scan_end, 4> e{};
    for (std::size_t k = 0; k < 4; ++k) {
      const auto n = static_cast<std::size_t>(nodes[k]);
      const part_screen_node q = part_node_on_raster(in.node_x[n], in.node_y[n], in.node_depth[n], d.width, d.height, s);
      e[k] = {q.x, q.y, q.z, q.nx, q.ny};
    }
    for (std::size_t k = 0; k < 4; ++k) {
      // Each side works on its own copies, so the corners in e stay as computed for the next side
      // that shares them. The modulo closes the outline from corner 3 back to corner 0.
      scan_end a = e[k], b = e[(k + 1) % 4];
      draw_surface_edge(pen, d, a, b);
    }
  }
  void patch(const std::array<int64_t, 9>&) override { ADD_FAILURE(); }
  void side_step(int64_t, int64_t) override { ADD_FAILURE(); }
  void edge_step(int64_t, int64_t) override { ADD_FAILURE(); }
};

TEST(PartFacePasses, RepeatedSidesGiveThePlainPicture) {
  // Eleven nodes give 10 x 10 cells on each of six faces: 600 cells with 2400 sides, of which 1200
  // are different, since on the closed surface every side belongs to two cells.
  constexpr int32_t n = 11;
  part_fixture p({n, n, n}, {{{1, n}, {1, n}, {1, n}}});
  const float a = 0.61f, b = 0.37f;
  for (int32_t k = 1; k <= n; ++k) {
    for (int32_t j = 1; j <= n; ++j) {
      for (int32_t i = 1; i <= n; ++i) {
        // The phase depends on all three indices, so neighbouring nodes move by different amounts
        // and the cells are not planar. The amplitude is a fifth of the cell width of 0.1, too
        // little to turn a cell over.
        const float wave = 0.02f * std::sin(1.7f * static_cast<float>(i + 2 * j - k));
        const float px = static_cast<float>(i - 1) / (n - 1) - 0.5f + wave;
        const float py = static_cast<float>(j - 1) / (n - 1) - 0.5f - wave;
        const float pz = static_cast<float>(k - 1) / (n - 1) - 0.5f + 0.5f * wave;
        const float x1 = std::cos(a) * px + std::sin(a) * pz, z1 = -std::sin(a) * px + std::cos(a) * pz;
        const std::size_t m = p.node(i, j, k);
        p.nx[m] = 0.5f + 0.6f * x1;
        p.ny[m] = 0.5f + 0.6f * (std::cos(b) * py - std::sin(b) * z1);
        p.nz[m] = 0.5f * (std::sin(b) * py + std::cos(b) * z1);
      }
    }
  }
  const part_depth_scaling s{-1.0f, 12000.0f, 32762, 32762.0f};
  const part_region region = p.region();
  const part_face_inputs in = p.inputs();

  // 128 pixels: cells of some 7 pixels; 20: of about one, many sides in one pixel.
  for (const int32_t size : {128, 20}) {
  SCOPED_TRACE(size);
  small_raster plain(size, size), cached(size, size);
  plain_depth_items plain_depth(in, plain.d, s);
  walk_part_face_items(region, in, plain_depth);
  render_part_face_depth(region, in, cached.d, s);
  // Depths and mask bits must agree exactly before the lines are compared, because both line
  // passes read them to decide what is visible.
  EXPECT_EQ(cached.depth, plain.depth);
  EXPECT_EQ(cached.mask, plain.mask);

  plain_line_items plain_lines(in, plain.d, s, plain.pen);
  walk_part_face_items(region, in, plain_lines);
  int redrawn = 0;
  // Pieces drawn from the cache arrive through this callback. They go into the same list as the
  // walked ones, so the comparison below also checks their place in the order of calls.
  cached.pen.redrawn = [&](float u1, float v1, float u2, float v2) {
    ++redrawn;
    cached.drawn.push_back({u1, v1, u2, v2, false});
  };
  render_part_face_lines(region, in, cached.d, s, cached.pen);
  // Stops the test on unequal counts, since the loop below indexes both lists with the same k.
  ASSERT_EQ(cached.drawn.size(), plain.drawn.size());
  for (std::size_t k = 0; k < plain.drawn.size(); ++k) {
    const auto& x = cached.drawn[k];
    const auto& y = plain.drawn[k];
    // Equality is exact, without a tolerance: a repeated side must reproduce the very same floats,
    // not merely a line that looks alike.
    ASSERT_TRUE(x.u1 == y.u1 && x.v1 == y.v1 && x.u2 == y.u2 && x.v2 == y.v2 && x.clipped == y.clipped) << k;
  }
  // Without this check the test would also pass if the cache never answered. As each side occurs
  // twice, about half of the pieces could come from it; a quarter is asked for.
  EXPECT_GT(redrawn, static_cast<int>(plain.drawn.size()) / 4);  // the inner sides come from the cache
  }
}

// The line pass takes a line from the cache in either direction, as the set-up
// orders the ends of every case but the one-pixel one along the stepped axis:
// both orders give the same ordered ends and the stepping values the walk
// reads (inv_dy keeps the given direction; slope_yx of a flat line its sign).
TEST(PartFacePasses, SegmentSetUpIsTheSameFromEitherEnd) {
  // A fixed seed makes every run test the same lines. The unsigned product wraps by definition,
  // and the upper 24 bits divided by 2^24 give exact floats from 0 up to but not including 1.
  uint32_t seed = 7;
  const auto next = [&seed] {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>(seed >> 8) / 16777216.0f;
  };
  const auto same = [](const scan_end& x, const scan_end& y) {
    return x.x == y.x && x.y == y.y && x.p == y.p && x.q == y.q && x.r == y.r;
  };
  std::array<int, 6> cases{};
  for (int n = 0; n < 200000; ++n) {
    const float x = 40.0f * next(), y = 40.0f * next();
    float dx = 6.0f * (next() - 0.5f), dy = 6.0f * (next() - 0.5f);
    // Of every five lines one is vertical, one horizontal and one shorter than a pixel, since
    // random differences alone would hardly ever be exactly zero. The other two keep a general
    // slope.
    if (n % 5 == 1) dx = 0.0f;
    if (n % 5 == 2) dy = 0.0f;
    if (n % 5 == 3) dx = 0.3f * (next() - 0.5f), dy = 0.3f * (next() - 0.5f);
    // Braced initialisers are evaluated from left to right, so the order of the next() calls, and
    // with it the test data, is fixed.
    const scan_end a{x, y, next(), next(), next()}, b{x + dx, y + dy, next(), next(), next()};
    // The set-up may exchange the ends it is given, so both calls get fresh copies: f in the order
    // a, b and r in the order b, a.
    scan_end f1 = a, f2 = b, r1 = b, r2 = a;
    const segment_scan f = setup_segment_scan(f1, f2), r = setup_segment_scan(r1, r2);
    ASSERT_EQ(f.scan_case, r.scan_case);
    ++cases[static_cast<std::size_t>(f.scan_case)];
    // Case 1 is the one-pixel line, which keeps its given direction, so equal ends cannot be
    // expected from the two orders.
    if (f.scan_case == 1) continue;
    ASSERT_TRUE(same(f1, r1) && same(f2, r2)) << n;
    ASSERT_TRUE(f.ix1 == r.ix1 && f.ix2 == r.ix2 && f.iy1 == r.iy1 && f.iy2 == r.iy2) << n;
    ASSERT_TRUE(f.c == r.c && f.inv_span == r.inv_span) << n;
    // Each slope is compared only in the case where it has to match; elsewhere it may depend on
    // the direction given.
    if (f.scan_case == 4) {
      ASSERT_EQ(f.slope_yx, r.slope_yx) << n;
    }
    if (f.scan_case == 5) {
      ASSERT_EQ(f.slope_xy, r.slope_xy) << n;
    }
  }
  // Proves that the random lines reached all five cases, so none of the checks above passed for
  // lack of data.
  for (int c = 1; c <= 5; ++c) EXPECT_GT(cases[static_cast<std::size_t>(c)], 0) << c;
}

// What the cache answers for: the same nodes with the same ends to the bit,
// either way round except a one-pixel line (drawn in the direction given).
TEST(PartFacePasses, StretchCacheHoldsExactRepeatsOnly) {
  stretch_cache cache;
  const scan_end a{10.25f, 3.5f, 100.0f, 0.1f, 0.9f}, b{14.75f, 4.5f, 120.0f, 0.15f, 0.88f};
  scan_end moved = b;
  // The smallest possible change of one value, a single float step above 120. The cache must treat
  // it as a different line.
  moved.p = std::nextafter(b.p, 200.0f);
  struct row {
    int32_t scan_case;
    int64_t from, to;
    const scan_end *ef, *et;
    bool held;
  };
  const std::array<row, 6> rows{{{4, 7, 9, &a, &b, true},
                                 {4, 9, 7, &b, &a, true},
                                 {1, 7, 9, &a, &b, true},
                                 {1, 9, 7, &b, &a, false},
                                 {4, 7, 9, &a, &moved, false},
                                 {4, 7, 8, &a, &b, false}}};
  for (const row& r : rows) {
    SCOPED_TRACE(&r - rows.data());
    stretch_cache::line& c = cache.slot_of(7, 9);
    // The slot is filled afresh for each row with the line from node 7 to node 9 and one stretch;
    // only the scan case varies. The query then comes from the row.
    stretch_cache::keep(c, 7, a, 9, b, r.scan_case, 1);
    // The slot is looked up again from the row's own nodes. The reversed case 4 row can therefore
    // only hold if (9, 7) leads to the same slot as (7, 9).
    EXPECT_EQ(stretch_cache::holds(cache.slot_of(r.from, r.to), r.from, *r.ef, r.to, *r.et), r.held);
  }
  // The slot still holds this same line from the last row of the loop, so refusing the new entry
  // is not enough: keep must also make the old one invalid.
  stretch_cache::keep(cache.slot_of(7, 9), 7, a, 9, b, 4, stretch_cache::stretches_per_line + 1);
  EXPECT_FALSE(stretch_cache::holds(cache.slot_of(7, 9), 7, a, 9, b));  // too many stretches: not kept
}

TEST(PartFacePasses, FlatFaceOfThreeByTwoCellsDrawsTwentyFourSegments) {
  part_fixture p({4, 3, 1}, {{{1, 4}, {1, 3}, {1}}});
  for (int32_t j = 1; j <= 3; ++j) {
    for (int32_t i = 1; i <= 4; ++i) {
      const std::size_t n = p.node(i, j, 1);
      p.nx[n] = 0.1f + 0.25f * static_cast<float>(i - 1) + 0.03f * static_cast<float>(j - 1);
      p.ny[n] = 0.15f + 0.3f * static_cast<float>(j - 1) + 0.02f * static_cast<float>(i - 1);
      p.nz[n] = 0.1f * static_cast<float>(i) + 0.05f * static_cast<float>(j);
    }
  }
  small_raster r(80, 80);
  const part_depth_scaling s{0.0f, 20000.0f, 32762, 32762.0f};
  const part_region region = p.region();
  render_part_face_depth(region, p.inputs(), r.d, s);
  render_part_face_lines(region, p.inputs(), r.d, s, r.pen);
  // Six cells with four sides each: the 10 outline sides come once and the 7 inner ones twice. The
  // count also requires every side to come out as one unbroken segment.
  EXPECT_EQ(r.drawn.size(), 24u);
}

TEST(PartFacePasses, CellAtTheEyePlaneIsSkippedWhole) {
  part_fixture p({2, 2, 1}, {{{1, 2}, {1, 2}, {1}}});
  const std::array<float, 4> x{0.2f, 0.8f, 0.2f, 0.8f}, y{0.2f, 0.2f, 0.8f, 0.8f};
  for (std::size_t n = 0; n < 4; ++n) {
    p.nx[n] = x[n];
    p.ny[n] = y[n];
    p.nz[n] = 0.1f;
  }
  // The other three corners scale to 100, far below the limit. A single corner at the limit must
  // be enough to drop the whole cell, both its fill and its sides.
  p.nz[3] = 1.0f;  // scaled depth 1000 = the limit
  small_raster r(40, 40);
  const part_depth_scaling s{0.0f, 1000.0f, 1000, 1000.0f};
  const part_region region = p.region();
  render_part_face_depth(region, p.inputs(), r.d, s);
  render_part_face_lines(region, p.inputs(), r.d, s, r.pen);
  EXPECT_TRUE(std::all_of(r.depth.begin(), r.depth.end(), [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(r.drawn.empty());
}

TEST(PartFacePasses, ShortBuffersDrawNothing) {
  skewed_cube cube;
  small_raster r(96, 96);
  // Only the view is shortened, by one word; the storage behind it stays whole, so the checks
  // below can still read every depth.
  r.d.mask = r.d.mask.first(r.d.mask.size() - 1);
  const part_depth_scaling s{-1.0f, 10000.0f, 32762, 32762.0f};
  const part_region region = cube.p.region();
  render_part_face_depth(region, cube.p.inputs(), r.d, s);
  render_part_face_lines(region, cube.p.inputs(), r.d, s, r.pen);
  EXPECT_TRUE(std::all_of(r.depth.begin(), r.depth.end(), [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(r.drawn.empty());
}

// A flat quadratic face of 4 x 2 full steps: two patches, each drawn as its
// eight outline segments; the inner node lines are never drawn.
TEST(PartFacePasses, QuadraticPatchDrawsOnlyItsOutline) {
  part_fixture p({5, 3, 1}, {{{1, 5}, {1, 3}, {1}}});
  p.element_order = 2;
  for (int32_t j = 1; j <= 3; ++j) {
    for (int32_t i = 1; i <= 5; ++i) {
      const std::size_t n = p.node(i, j, 1);
      p.nx[n] = 0.1f + 0.2f * static_cast<float>(i - 1) + 0.02f * static_cast<float>(j - 1);
      p.ny[n] = 0.2f + 0.3f * static_cast<float>(j - 1) + 0.01f * static_cast<float>(i - 1);
      p.nz[n] = 0.5f;
    }
  }
  small_raster r(80, 80);
  const part_depth_scaling s{0.0f, 20000.0f, 32762, 32762.0f};
  const part_region region = p.region();
  render_part_face_depth(region, p.inputs(), r.d, s);
  render_part_face_lines(region, p.inputs(), r.d, s, r.pen);
  // Each patch covers 2 x 2 steps and has eight outline steps, so two patches give 16. The two
  // steps on their common side are counted once for each patch.
  EXPECT_EQ(r.drawn.size(), 16u);
  // The middle row of nodes (j 2) lies inside both patches.
  const float ax = p.nx[p.node(1, 2, 1)], ay = p.ny[p.node(1, 2, 1)];
  const float bx = p.nx[p.node(5, 2, 1)], by = p.ny[p.node(5, 2, 1)];
  for (const auto& seg : r.drawn) {
    // The midpoint is tested because the patch sides crossing the middle row have ends on it.
    // Their midpoints lie about 0.15 away, while a piece drawn along the row would give nearly 0.
    const float mu = 0.5f * (seg.u1 + seg.u2), mv = 0.5f * (seg.v1 + seg.v2);
    EXPECT_GT(distance_to_segment(mu, mv, ax, ay, bx, by), 0.05f);
  }
}

}  // namespace hf::graphics::part_face_passes_test
