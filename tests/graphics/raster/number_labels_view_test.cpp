// Node and element numbers of the view picture on small skewed rasters:
// which nodes and elements the depth buffer shows, merged numbers, the
// element class switches and the labels' pixels.
#include "graphics/raster/number_labels_view.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/graphics_state.h"
#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_labels.h"
#include "graphics/picture/window_text.h"
#include "graphics/raster/raster_label.h"
#include "platform/draw/image_buffer.h"
#include "platform/window/window_record.h"

namespace hf::graphics::number_labels_view_test {

constexpr int32_t W = 48, H = 40;
constexpr int32_t background = 0x010101;

// A 48 x 40 32-bit raster mapped from the unit screen square, one part and
// one material shown, labels 0.01 wide and high.
struct label_view {
  std::vector<int32_t> image = std::vector<int32_t>(W * H, background);
  std::vector<int16_t> depth = std::vector<int16_t>(W * H, 0);
  graphics_state g;
  render_image_state im;
  label_cell_grid grid;
  view_label_frame f;
  view_model_tables t;
  std::vector<float> rows, columns, depths;
  std::vector<int32_t> merged, elements, quadratic, segments, masses, parts, materials;
  int32_t white = 0;

  label_view(const label_view&) = delete;
  label_view& operator=(const label_view&) = delete;
  label_view() {
    platform::window::reset_window_state();
    platform::draw::reset_image_state();
    setup_text_mapping(g, physical_kind, {0, 400, 0, 400, 8, 16, 4});
    begin_window_labels(g, 1);
    im.colour_model = 1;
    std::array<int32_t, 8> w{};
    platform::draw::pack_pixel(255, 255, 255, w);
    white = w[0];
    f.graphics = &g;
    f.image_state = &im;
    f.raster = view_raster{image, depth, W, H, 32};
    f.mapping = {0.0f, 0.0f, 0.0f, W - 1.0f, H - 1.0f, 1.0f};
    f.metrics = label_metrics_for_window(900, 1600);
    f.view_depth_limit = 32762.5f;
    parts = std::vector<int32_t>(31, 0);
    parts[0] = 1, parts[1] = 100, parts[10] = 1;
    materials = std::vector<int32_t>(10, 0);
    materials[4] = 1;
    t.part_count = 1;
  }
  // Merged node m at (row, column, depth); node n carries number m.
  void node(int32_t n, int32_t m, float r, float c, float d) {
    if (merged.size() < static_cast<std::size_t>(n)) merged.resize(static_cast<std::size_t>(n), 0);
    merged[static_cast<std::size_t>(n - 1)] = m;
    if (rows.size() < static_cast<std::size_t>(m)) {
      rows.resize(static_cast<std::size_t>(m)), columns.resize(rows.size()), depths.resize(rows.size());
    }
    rows[static_cast<std::size_t>(m - 1)] = r, columns[static_cast<std::size_t>(m - 1)] = c;
    depths[static_cast<std::size_t>(m - 1)] = d;
  }
  void element(std::array<int32_t, 4> nodes, int32_t number, int32_t part = 1) {
    elements.insert(elements.end(), nodes.begin(), nodes.end());
    elements.push_back(part << 12 | 1);
    elements.push_back(number);
  }
  void set_depth(float r, float c, int16_t code) {
    depth[static_cast<std::size_t>(static_cast<int32_t>(c) * H + static_cast<int32_t>(r))] = code;
  }
  void bind() {
    t.rows = rows, t.columns = columns, t.depths = depths, t.merged_numbers = merged;
    t.picture_elements = elements, t.quadratic_faces = quadratic, t.interface_segments = segments;
    t.point_masses = {std::span<const int32_t>(masses), std::span<const int32_t>()};
    t.part_table = parts, t.material_headers = materials;
  }
  std::vector<std::string> labels() const {
    std::vector<std::string> out;
    for (int32_t k = 1; !window_label_text(g, k).empty(); ++k) out.push_back(window_label_text(g, k));
    return out;
  }
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * W + c)]; }
  // Rows and columns of the pixels that differ from the background.
  std::array<int32_t, 4> box() const {
    std::array<int32_t, 4> b{1000, -1, 1000, -1};
    for (int32_t r = 0; r < H; ++r) {
      for (int32_t c = 0; c < W; ++c) {
        if (at(r, c) != background) b = {std::min(b[0], r), std::max(b[1], r), std::min(b[2], c), std::max(b[3], c)};
      }
    }
    return b;
  }
};

using strings = std::vector<std::string>;

TEST(ViewNodeNumbers, MergedNodesAreLabelledOnceByTheirMergedNumberInWhite) {
  label_view s;
  // Nodes 1 and 4 merge into 1; node 5 is merged node 2; node 3 is 3. The
  // projection holds three merged nodes only: node numbers would read past it.
  s.node(1, 1, 10.3f, 12.6f, 100.0f);
  s.node(4, 1, 10.3f, 12.6f, 100.0f);
  s.node(5, 2, 24.8f, 30.2f, 140.0f);
  s.node(3, 3, 31.4f, 8.9f, 90.0f);
  s.set_depth(10.3f, 12.6f, 100);
  s.set_depth(24.8f, 30.2f, 140);
  s.set_depth(31.4f, 8.9f, 91);  // hidden behind a nearer face
  s.element({1, 5, 3, 4}, 1);
  s.element({4, 5, 5, 1}, 2);
  s.bind();
  s.t.last_solid_face = s.t.last_shell = s.t.last_beam = 2;
  view_node_numbers(s.f, s.t, s.grid);
  EXPECT_EQ(s.labels(), (strings{"1", "2"}));
  // "1" at raster (10.3975, 12.7175): glyph row 4 of the digit is 0x3E00.
  for (int32_t c = 13; c <= 17; ++c) EXPECT_EQ(s.at(10, c), s.white) << c;
  EXPECT_EQ(s.at(10, 12), 0);  // its outline
}

TEST(ViewNodeNumbers, EachSourceHasItsDepthTest) {
  // Shown, source, stored depth at a node of depth 100.
  struct row {
    int32_t source;  // 0 solid face, 1 beam, 2 quadratic face, 3 quadratic beam, 4 segment, 5 point mass
    int16_t stored;
    bool labelled;
  };
  const row cases[] = {{0, 100, true},  {0, 99, false}, {1, 100, true},  {1, 99, true},  {1, 101, false},
                       {2, 100, true},  {2, 99, false}, {3, 99, true},   {3, 101, false}, {4, 98, true},
                       {4, 101, false}, {5, 100, true}, {5, 101, false}};
  for (const row& k : cases) {
    label_view s;
    s.node(7, 1, 15.6f, 20.3f, 100.7f);
    s.set_depth(15.6f, 20.3f, k.stored);
    if (k.source <= 1) s.element({7, 7, 7, 7}, 1);
    if (k.source == 2 || k.source == 3) {
      s.quadratic = std::vector<int32_t>(10, 7);
      s.quadratic[8] = 1 << 12 | 1;
    }
    if (k.source == 4) s.segments = {7, 7, 7, 7};
    if (k.source == 5) s.masses = {7, 0, 0, 0, 0, 0, 0, 0};
    s.bind();
    s.t.last_solid_face = k.source == 0 ? 1 : 0;
    s.t.last_shell = s.t.last_solid_face;
    s.t.last_beam = 1;
    s.t.last_quadratic_solid = s.t.last_quadratic_shell = k.source == 2 ? 1 : 0;
    s.t.quadratic_total = s.t.last_quadratic_shell;  // what the view driver passes: the beams are still seen
    s.t.interface_segment_count = k.source == 4 ? 1 : 0;
    view_node_numbers(s.f, s.t, s.grid);
    EXPECT_EQ(s.labels().size(), k.labelled ? 1u : 0u) << k.source << " " << k.stored;
  }
}

TEST(ViewNodeNumbers, SwitchesPartsAndTablesDecideWhichNodesAreOffered) {
  label_view s;
  s.node(1, 1, 5.2f, 5.7f, 10.0f);
  s.node(2, 2, 12.4f, 17.9f, 10.0f);
  s.node(3, 3, 20.6f, 29.1f, 10.0f);
  s.node(4, 4, 33.3f, 40.8f, 10.0f);
  s.merged.resize(9, 0);
  s.merged[8] = 30;  // node 9: a merged number past the projection
  for (int32_t c = 0; c < W; ++c) {
    for (int32_t r = 0; r < H; ++r) s.set_depth(static_cast<float>(r), static_cast<float>(c), 10);
  }
  s.element({1, 1, 2, 2}, 1);      // solid face
  s.element({2, 3, 3, 2}, 2);      // shell: 2D switch off
  s.element({4, 4, 4, 4}, 3, 77);  // shell of a part outside the table
  s.element({9, 99, 9, 9}, 4);     // beam of nodes outside the tables
  s.masses = {4, 0, 0, 0, 0, 0, 0, 0, 300, 0, 0, 0, 0, 0, 0, 0};  // 300 lies in no part's range
  s.bind();
  s.t.last_solid_face = 1, s.t.last_shell = 3, s.t.last_beam = 4;
  s.t.type_display = {1, 0, 1, 1, 1, 1};
  view_node_numbers(s.f, s.t, s.grid);
  EXPECT_EQ(s.labels(), (strings{"1", "2", "4"}));
}

TEST(ViewNodeNumbers, LabelsStopShortOfThePictureEdgeAndTheEye) {
  // Screen x 0.993 becomes 0.9955 with the offset: no label; 0.99 is kept.
  for (const auto& [x, depth, expected] : {std::tuple{0.993f, 5.0f, 0u}, std::tuple{0.99f, 5.0f, 0u},
                                           std::tuple{0.7f, 5.0f, 1u}, std::tuple{0.7f, 32762.5f, 0u}}) {
    label_view s;
    label_view_node(s.f, 12, {x, 0.3f, depth}, s.grid);
    EXPECT_EQ(s.labels().size(), expected) << x << " " << depth;
  }
}

// One solid face flat at depth 300, its corners skewed.
void flat_face(label_view& s) {
  s.node(1, 1, 5.3f, 6.1f, 300.0f);
  s.node(2, 2, 7.2f, 30.4f, 300.0f);
  s.node(3, 3, 28.9f, 33.7f, 300.0f);
  s.node(4, 4, 26.1f, 4.8f, 300.0f);
  for (int32_t c = 0; c < W; ++c) {
    for (int32_t r = 0; r < H; ++r) s.set_depth(static_cast<float>(r), static_cast<float>(c), 300);
  }
  s.element({1, 2, 3, 4}, 8);
  s.bind();
  s.t.last_solid_face = s.t.last_shell = s.t.last_beam = 1;
}

TEST(ViewElementNumbers, AQuadrilateralNeedsThreeOfItsCornersSeen) {
  for (int32_t hidden = 0; hidden <= 2; ++hidden) {
    label_view s;
    flat_face(s);
    if (hidden >= 1) s.set_depth(5.3f, 6.1f, 400);
    if (hidden >= 2) s.set_depth(28.9f, 33.7f, 307);
    view_element_numbers(s.f, s.t, s.grid, 1);
    EXPECT_EQ(s.labels(), hidden <= 1 ? strings{"8"} : strings{}) << hidden;
  }
  label_view off;
  flat_face(off);
  view_element_numbers(off.f, off.t, off.grid, 2);  // no shells
  EXPECT_TRUE(off.labels().empty());
}

TEST(ViewElementNumbers, AnEdgeOnFaceKeepsItsLabelThroughItsDepthSlope) {
  label_view s;
  s.node(1, 1, 5.2f, 4.3f, 100.0f);
  s.node(2, 2, 5.6f, 30.1f, 100.0f);
  s.node(3, 3, 9.4f, 31.2f, 2100.0f);
  s.node(4, 4, 9.1f, 3.7f, 2100.0f);
  s.element({1, 2, 3, 4}, 8);
  s.bind();
  s.t.last_solid_face = s.t.last_shell = s.t.last_beam = 1;
  // The corners' pixels hold the face 95 codes off; the interior point exact.
  s.set_depth(5.2f, 4.3f, 195);
  s.set_depth(5.6f, 30.1f, 195);
  s.set_depth(9.4f, 31.2f, 2099);
  s.set_depth(9.1f, 3.7f, 2099);
  int32_t tri = 0;
  std::array<float, 4> r{5.2f, 5.6f, 9.4f, 9.1f}, c{4.3f, 30.1f, 31.2f, 3.7f}, d{100, 100, 2100, 2100};
  const face_label p = view_face_point(tri, r, c, d);
  ASSERT_GE(p.izo, 0);
  s.set_depth(p.xo, p.yo, static_cast<int16_t>(p.izo));
  view_element_numbers(s.f, s.t, s.grid, 1);
  EXPECT_EQ(s.labels(), strings{"8"});
}

TEST(ViewElementNumbers, ATriangleParallelToTheScreenNeedsItsExactDepth) {
  for (const int16_t offset : {0, 1}) {
    label_view s;
    flat_face(s);
    s.elements[3] = 3;  // corner 4 repeats corner 3
    s.bind();
    int32_t tri = 1;
    std::array<float, 4> r{5.3f, 7.2f, 28.9f, 28.9f}, c{6.1f, 30.4f, 33.7f, 33.7f}, d{300, 300, 300, 300};
    const face_label p = view_face_point(tri, r, c, d);
    s.set_depth(p.xo, p.yo, static_cast<int16_t>(300 + offset));
    view_element_numbers(s.f, s.t, s.grid, 1);
    EXPECT_EQ(s.labels().size(), offset == 0 ? 1u : 0u) << offset;
  }
}

TEST(ViewElementNumbers, BeamsAreCentredAtTheirMidpointWithinTheirTolerance) {
  // Ends 22.8 pixels apart with depths 200 and 203: tolerance 6.
  for (const auto& [stored, expected] : {std::pair<int16_t, bool>{206, true}, {207, false}}) {
    label_view s;
    s.node(1, 1, 10.2f, 8.4f, 200.0f);
    s.node(2, 2, 14.6f, 30.8f, 203.0f);
    s.set_depth(10.2f, 8.4f, stored);
    s.set_depth(14.6f, 30.8f, 203);
    s.element({1, 2, 0, 0}, 8);
    s.bind();
    s.t.last_solid_face = s.t.last_shell = 0, s.t.last_beam = 1;
    view_element_numbers(s.f, s.t, s.grid, 3);
    ASSERT_EQ(s.labels().size(), expected ? 1u : 0u) << stored;
    // Centred: raster (12.205, 19.365), so rows 11 to 22 and columns 18 to 26.
    if (expected) {
      EXPECT_EQ(s.box(), (std::array<int32_t, 4>{11, 22, 18, 26}));
    }
  }
  // A beam shorter than a pixel: length 1, so a depth step of 40 gives 41.
  label_view s;
  s.node(1, 1, 10.2f, 8.4f, 200.0f);
  s.node(2, 2, 10.5f, 8.6f, 240.0f);
  s.set_depth(10.2f, 8.4f, 241);
  s.element({1, 2, 0, 0}, 8);
  s.bind();
  s.t.last_beam = 1;
  view_element_numbers(s.f, s.t, s.grid, 3);
  EXPECT_EQ(s.labels(), strings{"8"});
  s.t.type_display[2] = 0;
  begin_window_labels(s.g, 1);
  view_element_numbers(s.f, s.t, s.grid, 3);
  EXPECT_TRUE(s.labels().empty());
}

}  // namespace hf::graphics::number_labels_view_test
