// The display picture's face depth and visible passes over a skewed
// 2 x 2 x 2 cube, a 20-node brick and a one-brick cube with marked faces,
// drawn into a recording pen: the visible edges whole, no covered one.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "graphics/hidden/element_edges.h"
#include "graphics/hidden/face_depth_passes.h"
#include "graphics/hidden/face_visible_passes.h"
#include "graphics/raster/visible_edges.h"
#include "hidden_pass_fixture.h"

namespace hf::graphics::display_face_passes_test {

using namespace hidden_pass_fixture;

constexpr int32_t raster_px = 64;

// Sides of a cube: normal axis a, sign s, tangent axes b, c with
// e_b x e_c = s e_a, so that the corners run counter-clockwise from outside.
struct cube_side {
  int32_t a, s, b, c;
};
constexpr std::array<cube_side, 6> cube_sides{{{0, 1, 1, 2}, {0, -1, 2, 1}, {1, 1, 2, 0},
                                               {1, -1, 0, 2}, {2, 1, 0, 1}, {2, -1, 1, 0}}};

bool side_faces_viewer(const cube_side& side) {
  model_point n{0, 0, 0};
  (side.a == 0 ? n.x : side.a == 1 ? n.y : n.z) = static_cast<float>(side.s);
  return view_of(n)[2] - view_of({0, 0, 0})[2] > 0;
}

using edge_key = std::pair<int32_t, int32_t>;

// An n x n x n cube of 4-node outer faces on [-1, 1]^3 (all solid faces),
// with each face edge known as visible (on a side facing the viewer) or not.
struct face_cube {
  projected_mesh mesh;
  std::map<edge_key, bool> edges;  // visible
  explicit face_cube(int32_t n) {
    std::map<std::array<int32_t, 3>, int32_t> at;
    const auto node = [&](std::array<int32_t, 3> g) {
      auto [it, added] = at.try_emplace(g, 0);
      if (added) {
        const auto c = [&](int32_t k) { return -1.0f + 2.0f * static_cast<float>(g[static_cast<std::size_t>(k)]) / static_cast<float>(n); };
        it->second = mesh.node({c(0), c(1), c(2)});
      }
      return it->second;
    };
    for (const cube_side& side : cube_sides) {
      const bool front = side_faces_viewer(side);
      for (int32_t i = 0; i < n; ++i) {
        for (int32_t j = 0; j < n; ++j) {
          std::array<int32_t, 4> q{};
          const std::array<std::array<int32_t, 2>, 4> ij{{{i, j}, {i + 1, j}, {i + 1, j + 1}, {i, j + 1}}};
          for (std::size_t k = 0; k < 4; ++k) {
            std::array<int32_t, 3> g{};
            g[static_cast<std::size_t>(side.a)] = side.s > 0 ? n : 0;
            g[static_cast<std::size_t>(side.b)] = ij[k][0];
            g[static_cast<std::size_t>(side.c)] = ij[k][1];
            q[k] = node(g);
          }
          mesh.face(q);
          for (std::size_t k = 0; k < 4; ++k) {
            const edge_key e = std::minmax(q[k], q[(k + 1) % 4]);
            edges[e] = edges[e] || front;
          }
        }
      }
    }
    mesh.n3d = mesh.n2d = mesh.n1d = static_cast<int32_t>(mesh.faces.size() / 6);
  }
  float drawn_on(const recording_raster& r, const edge_key& e) const {
    const auto a = static_cast<std::size_t>(e.first - 1), b = static_cast<std::size_t>(e.second - 1);
    return drawn_along(r.drawn, mesh.u[a], mesh.v[a], mesh.u[b], mesh.v[b], 1e-4f);
  }
  float length_of(const edge_key& e) const {
    const auto a = static_cast<std::size_t>(e.first - 1), b = static_cast<std::size_t>(e.second - 1);
    return std::hypot(mesh.u[b] - mesh.u[a], mesh.v[b] - mesh.v[a]);
  }
};

// Both passes of the plain 4-node faces.
void run_passes(const projected_mesh& m, recording_raster& r, int32_t two_sided,
                std::span<const int32_t> elm = {}, int32_t elm_count = 0) {
  const mesh_line_tables t = m.tables();
  const raster_depth_scaling s = m.scaling();
  clear_raster_buffers(r.d);
  fill_face_depth(t, r.d, s, two_sided);
  const display_edge_pen pen{r.pen, [&r](int32_t c) {
                               r.colour = c;
                               r.colours.push_back(c);
                             }};
  draw_face_edges_hidden(pen, t, elm, elm_count, r.d, s, two_sided);
}

// Every visible edge drawn over nine tenths of its length at least; a
// covered edge at most within a pixel of the corner it shares with the
// outline.
void expect_only_visible_edges(const face_cube& cube, const recording_raster& r) {
  const float pixel = 1.0f / raster_px;
  int32_t visible = 0, hidden = 0;
  for (const auto& [e, is_visible] : cube.edges) {
    const float drawn = cube.drawn_on(r, e);
    if (is_visible) {
      ++visible;
      EXPECT_GE(drawn, 0.9f * cube.length_of(e)) << e.first << "-" << e.second;
      // An edge between two shown faces is drawn by both.
      EXPECT_LE(drawn, 2.02f * cube.length_of(e) + 2 * pixel) << e.first << "-" << e.second;
    } else {
      ++hidden;
      EXPECT_LE(drawn, pixel) << "covered edge drawn " << e.first << "-" << e.second;
    }
  }
  EXPECT_GT(visible, 0);
  EXPECT_GT(hidden, 0);
  // Nothing drawn off the edges.
  float on_edges = 0, total = 0;
  for (const auto& [e, v] : cube.edges) on_edges += cube.drawn_on(r, e);
  for (const pen_segment& s : r.drawn) total += s.length();
  EXPECT_NEAR(on_edges, total, 1e-4f);
}

TEST(DisplayFacePasses, CubeDrawsExactlyItsVisibleEdges) {
  // One-sided (back faces never drawn) and two-sided (back faces written and
  // drawn, hidden by the nearer ones).
  for (const int32_t two_sided : {0, 1}) {
    SCOPED_TRACE(two_sided);
    face_cube cube(2);
    recording_raster r(raster_px, raster_px);
    run_passes(cube.mesh, r, two_sided);
    expect_only_visible_edges(cube, r);
  }
}

TEST(DisplayFacePasses, BackFacesAreWrittenOnlyWhenTwoSided) {
  // Only the sides turned away: one-sided writes nothing, two-sided writes.
  for (const int32_t two_sided : {0, 1}) {
    face_cube cube(1);
    projected_mesh& m = cube.mesh;
    std::vector<int32_t> back;
    for (std::size_t f = 0; f < 6; ++f) {
      if (!side_faces_viewer(cube_sides[f])) back.insert(back.end(), m.faces.begin() + static_cast<long>(f * 6), m.faces.begin() + static_cast<long>(f * 6 + 6));
    }
    m.faces = back;
    m.n3d = m.n2d = m.n1d = 3;
    recording_raster r(raster_px, raster_px);
    run_passes(m, r, two_sided);
    const bool written = std::any_of(r.depth.begin(), r.depth.end(), [](int16_t v) { return v != 0; });
    EXPECT_EQ(written, two_sided == 1);
    EXPECT_EQ(r.drawn.empty(), two_sided == 0);
  }
}

TEST(DisplayFacePasses, SwitchesAndDisplayWordsSelectTheGroups) {
  // The cube's first 12 faces as solids, the rest as shells (never tested
  // for facing).
  struct switch_case {
    std::string name;
    bool solids, shells;
    int32_t material_word;
    bool any_drawn;
  };
  const std::vector<switch_case> cases{{"both", true, true, 1, true},
                                       {"3dl off", false, true, 1, true},
                                       {"neither", false, false, 1, false},
                                       {"material hidden", true, true, 0, false}};
  for (const switch_case& c : cases) {
    SCOPED_TRACE(c.name);
    face_cube cube(1);
    cube.mesh.n3d = 3;
    cube.mesh.kinds[2] = c.solids;
    cube.mesh.kinds[1] = c.shells;
    cube.mesh.material_headers[4] = c.material_word;
    recording_raster r(raster_px, raster_px);
    run_passes(cube.mesh, r, 0);
    EXPECT_EQ(!r.drawn.empty(), c.any_drawn);
  }
}

TEST(DisplayFacePasses, EyePlaneAndShortBuffers) {
  face_cube cube(1);
  const mesh_line_tables t = cube.mesh.tables();
  raster_depth_scaling s = cube.mesh.scaling();
  // The nearest corner exactly at the limit: faces through it are filled,
  // their edges through it not written.
  const auto nearest = static_cast<std::size_t>(std::max_element(cube.mesh.w.begin(), cube.mesh.w.end()) - cube.mesh.w.begin());
  recording_raster r(raster_px, raster_px);
  s.depth_limit_real = (cube.mesh.w[nearest] - s.depth_offset) * s.depth_scale;
  s.depth_limit = static_cast<int32_t>(s.depth_limit_real);
  fill_face_depth(t, r.d, s, 0);
  const scan_end corner = place_on_raster(r.d, s, cube.mesh.u[nearest], cube.mesh.v[nearest], cube.mesh.w[nearest]);
  EXPECT_FALSE(r.bit(floor_pixel(corner.x), floor_pixel(corner.y)));
  EXPECT_TRUE(std::any_of(r.depth.begin(), r.depth.end(), [](int16_t v) { return v != 0; }));
  // Just below: faces through it are left out whole.
  recording_raster beyond(raster_px, raster_px);
  s.depth_limit_real = std::nextafter(s.depth_limit_real, 0.0f) - 1.0f;
  fill_face_depth(t, beyond.d, s, 0);
  draw_face_edges_hidden({beyond.pen, {}}, t, {}, 0, beyond.d, s, 0);
  EXPECT_TRUE(beyond.drawn.empty());
  // Buffers sized for a smaller raster: nothing written, nothing drawn.
  recording_raster short_buffers(raster_px, raster_px, raster_px * raster_px - 1, 0);
  const raster_depth_scaling full = cube.mesh.scaling();
  fill_face_depth(t, short_buffers.d, full, 0);
  draw_face_edges_hidden({short_buffers.pen, {}}, t, {}, 0, short_buffers.d, full, 0);
  EXPECT_TRUE(std::all_of(short_buffers.depth.begin(), short_buffers.depth.end(), [](int16_t v) { return v == 0; }));
  EXPECT_TRUE(short_buffers.drawn.empty());
}

TEST(DisplayFacePasses, MarkedFacesDashTheirHiddenEdges) {
  face_cube cube(1);
  std::vector<int32_t> elm;
  for (std::size_t f = 0; f < 6; ++f) elm.insert(elm.end(), cube.mesh.faces.begin() + static_cast<long>(f * 6), cube.mesh.faces.begin() + static_cast<long>(f * 6 + 4));
  recording_raster r(raster_px, raster_px);
  run_passes(cube.mesh, r, 0, elm, 6);
  ASSERT_FALSE(r.colours.empty());
  EXPECT_EQ(r.colours.back(), marked_element_pen_colour);
  int32_t dashed_edges = 0;
  for (const auto& [e, visible] : cube.edges) {
    const auto a = static_cast<std::size_t>(e.first - 1), b = static_cast<std::size_t>(e.second - 1);
    std::vector<pen_segment> magenta;
    for (const pen_segment& s : r.drawn) {
      if (s.colour == marked_element_pen_colour) magenta.push_back(s);
    }
    const float drawn = drawn_along(magenta, cube.mesh.u[a], cube.mesh.v[a], cube.mesh.u[b], cube.mesh.v[b], 1e-4f);
    const float len = cube.length_of(e);
    // Each edge of the brick lies on two marked faces and is drawn twice.
    if (visible) {
      EXPECT_GE(drawn, 2 * 0.95f * len);
    } else {
      // Dashes and gaps alternate: a part of the length, in many pieces.
      const auto pieces = std::count_if(magenta.begin(), magenta.end(), [&](const pen_segment& g) {
        return drawn_along({g}, cube.mesh.u[a], cube.mesh.v[a], cube.mesh.u[b], cube.mesh.v[b], 1e-4f) > 0;
      });
      EXPECT_GT(drawn, 2 * 0.4f * len);
      EXPECT_LT(drawn, 2 * 0.85f * len);
      EXPECT_GE(pieces, 2 * 8);
      ++dashed_edges;
    }
  }
  EXPECT_EQ(dashed_edges, 3);
  // Without marked faces the pen colour is never set.
  recording_raster plain(raster_px, raster_px);
  cube.mesh.kinds[0] = false;
  run_passes(cube.mesh, plain, 0);
  EXPECT_TRUE(plain.colours.empty());
}

TEST(DisplayFacePasses, MarkedFaceAllowanceTable) {
  struct allowance_case {
    std::string name;
    std::array<float, 12> xyz;  // x, y, depth of four corners
    int32_t allowance;
  };
  const std::vector<allowance_case> cases{
      {"flat face: at least 5", {0, 0, 100, 10, 0, 100, 10, 10, 100, 0, 10, 100}, 25},
      {"edge-on: large change over few pixels", {0, 0, 100, 3, 1, 9100, 3, 2, 9100, 0, 1, 100}, 9000 / 2 + 20},
      {"one pixel apart: divided by 1", {0, 0, 0, 1, 0, 50, 1, 1, 50, 0, 1, 0}, 50 + 20},
  };
  for (const allowance_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<scan_end, 4> p;
    for (std::size_t k = 0; k < 4; ++k) p[k] = {c.xyz[3 * k], c.xyz[3 * k + 1], c.xyz[3 * k + 2], 0, 0};
    EXPECT_EQ(marked_face_depth_allowance(p), c.allowance);
  }
}

TEST(DisplayFacePasses, LineElementsAreCyanAndMarkTheirEnds) {
  projected_mesh m;
  const int32_t a = m.node({-1.0f, -0.5f, 0.2f}), b = m.node({1.0f, 0.6f, -0.3f});
  const int32_t c = m.node({-1.0f, -1.0f, 0.0f});
  m.faces = {a, b, 0, 0, shown_packed, 0, a, c, 0, 0, shown_packed, 0};
  m.n3d = m.n2d = 0;
  m.n1d = 2;
  recording_raster r(raster_px, raster_px);
  raster_depth_scaling s = m.scaling();
  const display_edge_pen pen{r.pen, [&r](int32_t k) { r.colour = k; }};
  // End a's code above 32762: not written, b's is.
  s.depth_scale *= 4.0f;
  draw_face_edges_hidden(pen, m.tables(), {}, 0, r.d, s, 0);
  EXPECT_EQ(r.colour, line_element_pen_colour);
  const scan_end ea = place_on_raster(r.d, s, m.u[0], m.v[0], m.w[0]);
  const scan_end eb = place_on_raster(r.d, s, m.u[1], m.v[1], m.w[1]);
  ASSERT_GT(ea.p, 32762.0f);
  ASSERT_LT(eb.p, 32762.0f);
  EXPECT_EQ(r.at(floor_pixel(ea.x), floor_pixel(ea.y)), 0);
  EXPECT_EQ(r.at(floor_pixel(eb.x), floor_pixel(eb.y)), static_cast<int16_t>(eb.p));
  EXPECT_FALSE(r.drawn.empty());
}

// A 20-node brick on [-1, 1]^3: its six 8-node faces (corner, mid-side, ...
// counter-clockwise from outside).
struct quadratic_brick {
  projected_mesh mesh;
  std::vector<std::array<int32_t, 8>> face_nodes;
  std::vector<bool> front;
  quadratic_brick() {
    std::map<std::array<int32_t, 3>, int32_t> at;
    for (const cube_side& side : cube_sides) {
      const std::array<std::array<int32_t, 2>, 8> ring{{{0, 0}, {1, 0}, {2, 0}, {2, 1}, {2, 2}, {1, 2}, {0, 2}, {0, 1}}};
      std::array<int32_t, 8> q{};
      for (std::size_t k = 0; k < 8; ++k) {
        std::array<int32_t, 3> g{};
        g[static_cast<std::size_t>(side.a)] = side.s > 0 ? 2 : 0;
        g[static_cast<std::size_t>(side.b)] = ring[k][0];
        g[static_cast<std::size_t>(side.c)] = ring[k][1];
        auto [it, added] = at.try_emplace(g, 0);
        if (added) it->second = mesh.node({g[0] - 1.0f, g[1] - 1.0f, g[2] - 1.0f});
        q[k] = it->second;
      }
      mesh.face8(q);
      face_nodes.push_back(q);
      front.push_back(side_faces_viewer(side));
    }
    mesh.q3d = mesh.q2d = 6;
  }
};

TEST(DisplayFacePasses, QuadraticBrickOutlinePassesItsMidsideNodes) {
  quadratic_brick brick;
  const mesh_line_tables t = brick.mesh.tables();
  const raster_depth_scaling s = brick.mesh.scaling();
  recording_raster r(raster_px, raster_px);
  clear_raster_buffers(r.d);
  fill_quadratic_depth(t, r.d, s);
  draw_quadratic_edges_hidden(r.pen, t, r.d, s);
  std::set<edge_key> visible, all;
  for (std::size_t f = 0; f < 6; ++f) {
    for (std::size_t e = 0; e < 8; ++e) {
      const edge_key k = std::minmax(brick.face_nodes[f][e], brick.face_nodes[f][(e + 1) % 8]);
      all.insert(k);
      if (brick.front[f]) visible.insert(k);
    }
  }
  const float pixel = 1.0f / raster_px;
  const auto drawn_on = [&](const edge_key& e) {
    const auto a = static_cast<std::size_t>(e.first - 1), b = static_cast<std::size_t>(e.second - 1);
    return std::pair{drawn_along(r.drawn, brick.mesh.u[a], brick.mesh.v[a], brick.mesh.u[b], brick.mesh.v[b], 1e-4f),
                     std::hypot(brick.mesh.u[b] - brick.mesh.u[a], brick.mesh.v[b] - brick.mesh.v[a])};
  };
  for (const edge_key& e : all) {
    const auto [drawn, len] = drawn_on(e);
    if (visible.count(e)) {
      // Each half edge, corner to mid-side node, is drawn on its own.
      EXPECT_GE(drawn, 0.85f * len) << e.first << "-" << e.second;
    } else {
      EXPECT_LE(drawn, pixel) << "hidden half edge drawn " << e.first << "-" << e.second;
    }
  }
  // The pieces end at the mid-side nodes: some segment ends there.
  const std::array<int32_t, 8>& f0 = brick.face_nodes[static_cast<std::size_t>(std::find(brick.front.begin(), brick.front.end(), true) - brick.front.begin())];
  const auto mid = static_cast<std::size_t>(f0[1] - 1);
  const bool ends_at_mid = std::any_of(r.drawn.begin(), r.drawn.end(), [&](const pen_segment& g) {
    return (std::hypot(g.u1 - brick.mesh.u[mid], g.v1 - brick.mesh.v[mid]) < 1e-5f) ||
           (std::hypot(g.u2 - brick.mesh.u[mid], g.v2 - brick.mesh.v[mid]) < 1e-5f);
  });
  EXPECT_TRUE(ends_at_mid);
}

TEST(DisplayFacePasses, QuadraticSwitchesAndCentreBeyondTheEye) {
  quadratic_brick brick;
  struct quad_case {
    std::string name;
    bool q3d, q2d;
    int32_t solid_count;
    float eye;
    bool written;
  };
  const std::vector<quad_case> cases{{"3dq", true, false, 6, 1.5f, true},
                                     {"3dq off, all solid", false, true, 6, 1.5f, false},
                                     {"3dq off, all shell", false, true, 0, 1.5f, true},
                                     {"centre at the eye plane", true, true, 6, -2.0f, false}};
  for (const quad_case& c : cases) {
    SCOPED_TRACE(c.name);
    brick.mesh.kinds[5] = c.q3d;
    brick.mesh.kinds[4] = c.q2d;
    brick.mesh.q3d = c.solid_count;
    mesh_line_tables t = brick.mesh.tables();
    t.front_clip_depth = c.eye;
    const raster_depth_scaling s = brick.mesh.scaling();
    recording_raster r(raster_px, raster_px);
    fill_quadratic_depth(t, r.d, s);
    EXPECT_EQ(std::any_of(r.depth.begin(), r.depth.end(), [](int16_t v) { return v != 0; }), c.written);
  }
}

TEST(DisplayFacePasses, FacingTestAndCollapsedFaces) {
  struct facing_case {
    std::string name;
    std::array<float, 8> xy;  // pixel x, y (rows down) of four corners
    bool faces;
  };
  const std::vector<facing_case> cases{
      {"counter-clockwise on the screen", {10, 20, 20, 20, 20, 10, 10, 10}, true},
      {"clockwise: turned away", {10, 10, 20, 10, 20, 20, 10, 20}, false},
      {"triangle, fourth corner repeating the first", {10, 20, 20, 20, 15, 10, 10, 20}, true},
      {"edge-on: no corner counts", {10, 10, 20, 10, 30, 10, 40, 10}, false},
  };
  for (const facing_case& c : cases) {
    SCOPED_TRACE(c.name);
    std::array<scan_end, 4> p;
    for (std::size_t k = 0; k < 4; ++k) p[k] = {c.xy[2 * k], c.xy[2 * k + 1], 0, 0, 0};
    EXPECT_EQ(display_face_faces_viewer(p), c.faces);
  }
  // A face collapsed to a triangle (corners 3 and 4 one node) is filled
  // with its plane's depth; a face naming a node outside the arrays is
  // skipped, neither filled nor outlined.
  struct collapsed_case {
    const char* name;
    int32_t fourth;  // 0: the third corner's node, 99: outside the arrays
    bool written;
  };
  for (const collapsed_case& k : {collapsed_case{"triangle", 0, true}, collapsed_case{"missing node", 99, false}}) {
    SCOPED_TRACE(k.name);
    projected_mesh m;
    const int32_t a = m.node({-1, -1, 0}), b = m.node({1, -1, 0.2f}), c = m.node({0.2f, 1, 0.1f});
    m.face({a, b, c, k.fourth == 0 ? c : k.fourth});
    m.n3d = m.n2d = m.n1d = 1;
    const raster_depth_scaling s = m.scaling();
    recording_raster r(raster_px, raster_px);
    fill_face_depth(m.tables(), r.d, s, 1);
    int32_t written = 0, filled = 0;
    for (int32_t j = 0; j < raster_px; ++j)
      for (int32_t i = 0; i < raster_px; ++i) {
        if (r.at(i, j) == 0) continue;
        ++written;
        if (!pixel_mask_set(r.d, i, j)) ++filled;
      }
    EXPECT_EQ(written > 0, k.written);
    EXPECT_EQ(filled > 0, k.written);
  }
}

TEST(DisplayFacePasses, SegmentsAndLinesAtTheRasterBorder) {
  // An 8-node shell face whose right side leaves the raster: the segments
  // inside are kept.
  projected_mesh m;
  std::array<int32_t, 8> q{};
  const std::array<std::array<float, 2>, 8> ring{{{0.2f, 0.2f}, {0.8f, 0.2f}, {1.4f, 0.2f}, {1.4f, 0.5f},
                                                  {1.4f, 0.8f}, {0.8f, 0.8f}, {0.2f, 0.8f}, {0.2f, 0.5f}}};
  for (std::size_t k = 0; k < 8; ++k) {
    q[k] = static_cast<int32_t>(m.u.size() + 1);
    m.u.push_back(ring[k][0]), m.v.push_back(ring[k][1]), m.w.push_back(0.0f);
    m.node_map.push_back(q[k]);
  }
  m.face8(q);
  m.q3d = 0, m.q2d = 1;
  const raster_depth_scaling s = scale_depth_range(-1.0f, 1.0f);
  recording_raster r(raster_px, raster_px);
  fill_quadratic_depth(m.tables(), r.d, s);
  draw_quadratic_edges_hidden(r.pen, m.tables(), r.d, s);
  EXPECT_GE(drawn_along(r.drawn, 0.2f, 0.2f, 0.8f, 0.2f, 1e-4f), 0.55f);
  EXPECT_GE(drawn_along(r.drawn, 0.2f, 0.8f, 0.2f, 0.2f, 1e-4f), 0.55f);
  EXPECT_EQ(drawn_along(r.drawn, 1.4f, 0.2f, 1.4f, 0.8f, 1e-4f), 0.0f);

  // A line element lying in the outer two pixel columns is skipped.
  projected_mesh lines;
  const float column = 1.5f / raster_px;
  lines.u = {column, column}, lines.v = {0.2f, 0.8f}, lines.w = {0, 0};
  lines.node_map = {1, 2};
  lines.faces = {1, 2, 0, 0, shown_packed, 0};
  lines.n1d = 1;
  recording_raster edge(raster_px, raster_px);
  draw_face_edges_hidden({edge.pen, {}}, lines.tables(), {}, 0, edge.d, s, 0);
  EXPECT_TRUE(edge.drawn.empty());
  EXPECT_TRUE(std::all_of(edge.depth.begin(), edge.depth.end(), [](int16_t v) { return v == 0; }));
}

// An edge shared by two faces comes from the second face out of the
// drawer: the pen must see, call for call, what walking every face's four
// edges gives (the second time through its redrawn entry, or through line
// when the pen has none), over cubes whose faces all pass (two-sided) and
// whose back edges are hidden or cut by the front sides.
TEST(DisplayFacePasses, EdgesMetAgainDrawWhatTheirWalkDraws) {
  struct call {
    float u1, v1, u2, v2;
    bool again;
    bool operator==(const call&) const = default;
  };
  for (const int32_t n : {2, 5}) {
    for (const int32_t px : {raster_px, 300}) {
      for (const bool has_redrawn : {true, false}) {
        SCOPED_TRACE(std::to_string(n) + " cells, " + std::to_string(px) + " pixels" +
                     (has_redrawn ? "" : ", no redrawn entry"));
        face_cube cube(n);
        const mesh_line_tables t = cube.mesh.tables();
        const raster_depth_scaling s = cube.mesh.scaling();
        recording_raster r(px, px);
        clear_raster_buffers(r.d);
        fill_face_depth(t, r.d, s, 1);
        std::vector<call> walked, drawn;
        stretch_pen walk_pen;
        walk_pen.line = [&](float a, float b, float c, float e) { walked.push_back({a, b, c, e, false}); };
        for (int32_t f = 1; f <= t.n3d; ++f) {
          const auto rec = display_record(t.faces, display_face_words, f);
          for (std::size_t c = 0; c < 4; ++c) {
            scan_end a = *display_node_point(t, r.d, s, rec[c]), b = *display_node_point(t, r.d, s, rec[(c + 1) % 4]);
            draw_surface_edge(walk_pen, r.d, a, b);
          }
        }
        stretch_pen pen;
        pen.line = [&](float a, float b, float c, float e) { drawn.push_back({a, b, c, e, false}); };
        if (has_redrawn) pen.redrawn = [&](float a, float b, float c, float e) { drawn.push_back({a, b, c, e, true}); };
        draw_face_edges_hidden({pen, {}}, t, {}, 0, r.d, s, 1);
        ASSERT_EQ(drawn.size(), walked.size());
        int32_t again = 0;
        for (std::size_t k = 0; k < drawn.size(); ++k) {
          again += drawn[k].again ? 1 : 0;
          drawn[k].again = false;
        }
        EXPECT_EQ(drawn, walked);
        // Every stretch of a shared edge comes twice, once without a walk.
        if (has_redrawn) {
          EXPECT_GT(again, 0);
        }
      }
    }
  }
}

}  // namespace hf::graphics::display_face_passes_test
