// The hidden-line picture of the index grid on a small raster: two skewed
// k-faces, the nearer one over the farther, with the face and edge bits,
// the index maps and the border margin of the marked edges.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "graphics/hidden/index_grid_picture.h"
#include "raster/display_raster_fixture.h"

namespace hf::graphics::index_grid_picture_test {

using display_raster_fixture::drawn_segment;
using display_raster_fixture::small_raster;

constexpr int32_t raster = 24;
// Length of the far outline under the near face, pixels.
constexpr float far_covered = 10.0f;

// Only k-faces exist; every edge exists; marked edges listed by (d, i, j, k).
class k_face_items final : public index_grid_items {
 public:
  std::set<std::tuple<int32_t, int32_t, int32_t, int32_t>> marked;
  bool face(int32_t d, int32_t, int32_t, int32_t) const override { return d == 3; }
  bool edge(int32_t, int32_t, int32_t, int32_t) const override { return true; }
  bool edge_or_face_marked(int32_t d, int32_t i, int32_t j, int32_t k) const override {
    return marked.count({d, i, j, k}) > 0;
  }
};

struct pixel_point {
  float x, y;
};
// Corners (i, j) = (1, 1), (2, 1), (2, 2), (1, 2) of the far face k = 1 and
// the near face k = 2, in pixels.
constexpr std::array<pixel_point, 4> far_face{{{4, 4}, {14, 5}, {15, 14}, {5, 13}}};
constexpr std::array<pixel_point, 4> near_face{{{9, 9}, {19, 10}, {20, 19}, {10, 18}}};

struct grid_fixture {
  std::vector<float> x, y, z;
  std::vector<int32_t> face_bits = std::vector<int32_t>(6, 0), edge_bits = std::vector<int32_t>(6, 0);
  std::array<std::vector<int32_t>, 3> maps{std::vector<int32_t>{1, 2}, {1, 2}, {1, 2}};
  k_face_items items;
  grid_fixture() : x(8), y(8), z(8) {
    const std::array<int32_t, 4> at{0, 1, 3, 2};  // (i, j) corner order to entries
    for (std::size_t c = 0; c < 4; ++c) {
      for (std::size_t k = 0; k < 2; ++k) {
        const pixel_point p = k == 0 ? far_face[c] : near_face[c];
        const auto e = static_cast<std::size_t>(at[c]) + 4 * k;
        x[e] = p.x / raster;
        y[e] = 1.0f - p.y / raster;
        z[e] = k == 0 ? 100.0f : 1000.0f;
      }
    }
  }
  // Bit n of column c (1 to 6) of a one-word-per-column table.
  static void set_bit(std::vector<int32_t>& t, int32_t c, int32_t n) {
    t[static_cast<std::size_t>(c - 1)] |= static_cast<int32_t>(1u << (31 - n));
  }
  std::vector<drawn_segment> run(small_raster& r) {
    index_grid_input in;
    in.grid_x = x;
    in.grid_y = y;
    in.grid_depth = z;
    in.ni = in.nj = in.nk = 2;
    in.face_hide_bits = face_bits;
    in.face_column_words = 1;
    in.edge_show_bits = edge_bits;
    in.edge_column_words = 1;
    for (std::size_t d = 0; d < 3; ++d) in.maps[d] = maps[d];
    in.items = &items;
    render_index_grid_hidden_lines(in, r.d, r.pen);
    return r.drawn;
  }
};

// Inside the convex face by more than margin pixels.
bool inside(const std::array<pixel_point, 4>& q, float px, float py, float margin) {
  for (std::size_t c = 0; c < 4; ++c) {
    const pixel_point a = q[c], b = q[(c + 1) % 4];
    const float ex = b.x - a.x, ey = b.y - a.y;
    const float cross = (ex * (py - a.y) - ey * (px - a.x)) / std::hypot(ex, ey);
    if (cross < margin) return false;
  }
  return true;
}

float length_px(const drawn_segment& s) { return std::hypot((s.u2 - s.u1) * raster, (s.v2 - s.v1) * raster); }

// No drawn piece runs under the near face (its pixels more than a pixel in).
void expect_nothing_under(const std::vector<drawn_segment>& drawn, const std::array<pixel_point, 4>& q) {
  for (const drawn_segment& s : drawn) {
    for (int n = 0; n <= 10; ++n) {
      const float t = static_cast<float>(n) / 10.0f;
      const float px = (s.u1 + t * (s.u2 - s.u1)) * raster, py = (1.0f - (s.v1 + t * (s.v2 - s.v1))) * raster;
      EXPECT_FALSE(inside(q, px, py, 1.0f)) << "drawn through (" << px << ", " << py << ")";
    }
  }
}

float total_length(const std::vector<drawn_segment>& drawn) {
  float sum = 0;
  for (const drawn_segment& s : drawn) sum += length_px(s);
  return sum;
}

float perimeter(const std::array<pixel_point, 4>& q) {
  float sum = 0;
  for (std::size_t c = 0; c < 4; ++c) sum += std::hypot(q[(c + 1) % 4].x - q[c].x, q[(c + 1) % 4].y - q[c].y);
  return sum;
}

TEST(IndexGridPicture, TheNearFaceHidesTheFarOutline) {
  grid_fixture g;
  small_raster r(raster, raster);
  const auto drawn = g.run(r);
  // The near outline is drawn whole; of the far outline only what lies
  // outside the near face (its edges 2 and 3 run 4.5 and 5.5 pixels under
  // it; the visible pieces stop a fraction of a pixel short of the near
  // outline).
  expect_nothing_under(drawn, near_face);
  const float visible = total_length(drawn);
  EXPECT_GT(visible, perimeter(near_face) + perimeter(far_face) - far_covered - 2.5f);
  EXPECT_LT(visible, perimeter(near_face) + perimeter(far_face) - far_covered);
}

TEST(IndexGridPicture, FaceBitsAndMapsChooseWhatIsFilledAndDrawn) {
  struct bit_case {
    std::string name;
    int32_t first, second;  // bits of the near face (number 1)
    bool map_out;           // reduced k index 2 mapped out
    bool near_drawn, far_cut;
  };
  const std::vector<bit_case> cases{
      {"plain", 0, 0, false, true, true},
      {"hidden face is neither filled nor drawn", 1, 0, false, false, false},
      {"both bits: filled, outline not drawn", 1, 1, false, false, true},
      {"map entry 0 removes the face", 0, 0, true, false, false},
  };
  const float far_len = perimeter(far_face), near_len = perimeter(near_face);
  for (const bit_case& c : cases) {
    SCOPED_TRACE(c.name);
    grid_fixture g;
    if (c.first) grid_fixture::set_bit(g.face_bits, 3, 1);
    if (c.second) grid_fixture::set_bit(g.face_bits, 6, 1);
    if (c.map_out) g.maps[2][1] = 0;
    small_raster r(raster, raster);
    const float visible = total_length(g.run(r));
    const float expected = (c.near_drawn ? near_len : 0.0f) + far_len - (c.far_cut ? far_covered : 0.0f);
    EXPECT_NEAR(visible, expected, 2.5f);
    if (c.far_cut) expect_nothing_under(r.drawn, near_face);
  }
}

TEST(IndexGridPicture, MarkedEdgesLeaveTheOutlinePassAndComeBackWhenShown) {
  // Near face edge 1 is the i-edge at (1, 1, 2); marked, it leaves pass 3.
  grid_fixture g;
  g.items.marked.insert({1, 1, 1, 2});
  small_raster r(raster, raster);
  const float without = total_length(g.run(r));
  const float edge1 = std::hypot(near_face[1].x - near_face[0].x, near_face[1].y - near_face[0].y);
  grid_fixture base;
  small_raster rb(raster, raster);
  EXPECT_NEAR(without, total_length(base.run(rb)) - edge1, 1.0f);
  // Its bit in column 1 of the edge table (edge number ((i-1) nk + k-1) nj + j-1 = 2)
  // draws it in the marked-edge pass.
  grid_fixture::set_bit(g.edge_bits, 1, 2);
  small_raster r2(raster, raster);
  EXPECT_NEAR(total_length(g.run(r2)), total_length(rb.drawn), 1.0f);
}

TEST(IndexGridPicture, MarkedEdgesNearTheBorderAreNeitherWrittenNorDrawn) {
  // Only marked edges: no face exists. The far face's edge 1 moved into the
  // two border rows (y below 2.0) is left out; a copy at row 3 is drawn.
  class edges_only final : public index_grid_items {
   public:
    bool face(int32_t, int32_t, int32_t, int32_t) const override { return false; }
    bool edge(int32_t, int32_t, int32_t, int32_t) const override { return true; }
    bool edge_or_face_marked(int32_t, int32_t, int32_t, int32_t) const override { return false; }
  } items;
  for (const float row : {1.5f, 3.0f}) {
    grid_fixture g;
    g.y[0] = 1.0f - row / raster;
    g.y[1] = 1.0f - (row + 0.4f) / raster;
    grid_fixture::set_bit(g.edge_bits, 1, 0);  // i-edge (1, 1, 1)
    small_raster r(raster, raster);
    index_grid_input in;
    in.grid_x = g.x;
    in.grid_y = g.y;
    in.grid_depth = g.z;
    in.ni = in.nj = in.nk = 2;
    in.face_hide_bits = g.face_bits;
    in.face_column_words = 1;
    in.edge_show_bits = g.edge_bits;
    in.edge_column_words = 1;
    for (std::size_t d = 0; d < 3; ++d) in.maps[d] = g.maps[d];
    in.items = &items;
    render_index_grid_hidden_lines(in, r.d, r.pen);
    const bool any_written = std::any_of(r.depth.begin(), r.depth.end(), [](int16_t v) { return v != 0; });
    EXPECT_EQ(any_written, row > 2.0f) << row;
    EXPECT_EQ(r.drawn.empty(), row < 2.0f) << row;
  }
}

TEST(IndexGridPicture, ShortGridArraysOrBuffersDrawNothing) {
  grid_fixture g;
  g.x.resize(7);
  small_raster r(raster, raster);
  EXPECT_TRUE(g.run(r).empty());
  EXPECT_TRUE(std::all_of(r.depth.begin(), r.depth.end(), [](int16_t v) { return v == 0; }));
  // A raster grown past its buffers (one row of depths short).
  grid_fixture whole;
  small_raster grown(raster, raster);
  grown.d.depth = grown.d.depth.first(raster * (raster - 1));
  EXPECT_TRUE(whole.run(grown).empty());
  EXPECT_TRUE(std::all_of(grown.depth.begin(), grown.depth.end(), [](int16_t v) { return v == 0; }));
}

}  // namespace hf::graphics::index_grid_picture_test
