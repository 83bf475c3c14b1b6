// Quadratic element faces of the view picture on a small colour raster: the
// quarters, the dividing lines in the face colour, the grey outlines, the
// smooth twin, the face tests, the colour numbers and the exploded twins.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <vector>

#include "graphics/raster/quadratic_faces_view.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/image_buffer.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics::quadratic_faces_view_test {

// Renders a fixed scene of two eight-node faces into small in-memory images and judges the drawing
// by counting pixel values. The scene owns the model arrays and projects its nodes to rows,
// columns and depths; the drawing calls take these together with the tables built from the same
// scene. Each picture has its own image and render state, so two drawings can be compared pixel by
// pixel. The image mode and size are shared state outside both, set before a test and reset after
// it.
constexpr int32_t width = 64, height = 48;

// Two bulging, skewed eight-node faces side by side (nodes 1-8 and 9-16),
// the first of a 3D element, the second a shell; part 1, material 1.
struct quadratic_scene {
  std::vector<float> x, y, z;
  std::vector<int32_t> records, node_map, material_headers, part_ranges;
  std::vector<int32_t> part_values = std::vector<int32_t>(run::part_value_words, 0);
  std::vector<int32_t> material_properties = std::vector<int32_t>(run::material_property_words, 0);
  std::vector<std::array<float, 3>> part_colours =
      std::vector<std::array<float, 3>>(1000, std::array<float, 3>{-1.0f, -1.0f, -1.0f});
  physical_view_state view;
  physical_view_matrix matrix;
  view_raster_mapping mapping{0.0f, 0.0f, -1.0f, width - 1.0f, height - 1.0f, 10000.0f};
  std::vector<float> rows, columns, depths;

  quadratic_scene() {
    // The nodes run round the edge, corner and midside in turn: entries 0, 2, 4 and 6 are corners.
    // The midsides lie off the straight edge, so the sides bulge: corners (0, 0) and (1, 0.1) have
    // their middle at (0.5, 0.05), while the node between them is at (0.5, -0.05).
    const std::array<std::array<float, 3>, 8> face{{{0.0f, 0.0f, 0.0f}, {0.5f, -0.05f, 0.1f}, {1.0f, 0.1f, 0.0f},
                                                    {1.1f, 0.55f, 0.1f}, {1.1f, 1.0f, 0.2f}, {0.6f, 1.05f, 0.2f},
                                                    {0.1f, 0.9f, 0.1f}, {0.0f, 0.45f, 0.0f}}};
    // A face spans x from 0 to 1.1, so a shift of 1.3 leaves a gap of 0.2 and the two never share
    // a node or an edge.
    for (const float shift : {0.0f, 1.3f}) {
      for (const auto& p : face) {
        x.push_back(p[0] + shift);
        y.push_back(p[1]);
        z.push_back(p[2]);
      }
    }
    for (int32_t n = 1; n <= 16; ++n) node_map.push_back(n);
    // Two numbers share this word, the second starting at bit 12. Both are 1 here, giving 4097.
    const int32_t packed = 1 | (1 << 12);
    for (int32_t f = 0; f < 2; ++f) {
      // A record is ten words: eight nodes, the packed word and a last word. The second face
      // therefore starts at records[10], with node 9.
      for (int32_t k = 1; k <= 8; ++k) records.push_back(8 * f + k);
      records.push_back(packed);
      records.push_back(f + 1);
    }
    material_headers.assign(run::material_header_words, 0);
    // The word constants count from 1, hence the -1 on indexing. Both display words must be
    // nonzero for the faces to appear.
    material_headers[run::material_display_word - 1] = 1;
    part_ranges.assign(run::part_range_words, 0);
    part_ranges[run::part_display_word - 1] = 1;
    view.perspective_angle = 0.0f;
    rotate_view_about_axis(view.view_rotation, 1, 20.0f);
    set_view_extent(view, {0.0f, -0.1f, 0.0f}, {2.5f, 1.1f, 0.2f});
    // The matrix depends on the rotation and the extent set above, and project() reads the matrix,
    // so this order must stay.
    rebuild_view_matrix(view, view.axis_scales, matrix);
    project({0.0f, 0.0f, 0.0f});
  }
  // Replaces the raster coordinates with those of the nodes shifted by d in model space. Factor 0
  // keeps the explode offsets out, so d is the whole displacement. It may be called again at any
  // time; inputs() made afterwards carry the new position.
  void project(const std::array<float, 3>& d) {
    rows.clear();
    columns.clear();
    depths.clear();
    const exploded_tables e = exploded(0.0f);
    for (std::size_t n = 0; n < x.size(); ++n) {
      const raster_point p = project_to_raster(e, mapping, x[n] + d[0], y[n] + d[1], z[n] + d[2]);
      rows.push_back(p.row);
      columns.push_back(p.column);
      depths.push_back(p.depth);
    }
  }
  mesh_line_tables tables() const {
    mesh_line_tables t;
    t.quadratic_faces = records;
    t.quadratic_3d = 1;
    // A running end, not a count: face 1 is the 3D one, and the shells go on up to face 2.
    t.quadratic_2d = 2;
    t.node_map = node_map;
    t.material_headers = material_headers;
    t.part_ranges = part_ranges;
    return t;
  }
  element_face_inputs inputs() const { return {rows, columns, depths, {}, 0, part_colours, 1, 1}; }
  exploded_tables exploded(float factor) const {
    // Holds pointers to this scene's view and matrix, so the scene must outlive the result.
    return {x, y, z, factor, part_values, material_properties, &view, &matrix};
  }
};

class QuadraticFacesView : public ::testing::Test {
 protected:
  void SetUp() override {
    int32_t mode = 2, w = width, h = height;
    platform::draw::set_image_mode(mode);
    platform::draw::set_image_size(w, h);
  }
  void TearDown() override { platform::draw::reset_image_state(); }
};

// A colour raster image (model 4), lighting off: faces take the flat
// surface colour.
struct flat_picture {
  std::vector<int32_t> image = std::vector<int32_t>(width * height, 0);
  std::vector<int16_t> depth = std::vector<int16_t>(width * height, 0);
  // Refers to the two buffers above, which must be declared first. A copied picture would still
  // draw into the buffers of its source.
  view_raster v{image, depth, width, height, 32};
  render_state rs = default_render_state();
  flat_picture() {
    init_render_state(rs, -3);
    init_lighting_defaults(rs, 0);
    // Set after the default calls, which could otherwise overwrite it.
    rs.lighting.lighting_switch = 0;
    rs.lighting.depth_scale = (width - 1.0f) / 10000.0f;
  }
  // The image starts at zero, so count(0) gives the pixels left untouched, provided nothing is
  // drawn in black.
  int32_t count(int32_t value) const { return static_cast<int32_t>(std::count(image.begin(), image.end(), value)); }
  int32_t differing(const flat_picture& o) const {
    int32_t n = 0;
    for (std::size_t i = 0; i < image.size(); ++i) n += image[i] != o.image[i] ? 1 : 0;
    return n;
  }
};

int32_t packed_colour(int32_t r, int32_t g, int32_t b) {
  std::array<int32_t, 8> v{};
  platform::draw::pack_pixel(r, g, b, v);
  return v[0];
}

TEST_F(QuadraticFacesView, QuartersDividingLinesAndOutlines) {
  quadratic_scene s;
  s.part_colours[0] = {0.0f, 0.0f, 1.0f};  // lights the faces; lines keep the colour of number 2
  const int32_t blue = packed_colour(0, 0, 255), grey = packed_colour(80, 80, 80);
  std::array<int32_t, 3> key{};
  // Number 2 is material 1 plus part 1, the colour the faces would have without the part colour
  // set above.
  index_to_colour(2, key[0], key[1], key[2]);
  const int32_t line = packed_colour(key[0], key[1], key[2]);

  flat_picture lines;
  view_quadratic_faces(lines.rs, lines.v, s.tables(), s.inputs());
  EXPECT_GT(lines.count(blue), 300);
  EXPECT_GT(lines.count(line), 2 * 20);  // two dividing lines a face
  EXPECT_GT(lines.count(grey), 2 * 60);  // the outlines
  EXPECT_EQ(lines.rs.lighting.two_sided_flag, 0);

  flat_picture smooth;
  view_quadratic_faces_smooth(smooth.rs, smooth.v, s.tables(), s.inputs());
  EXPECT_EQ(smooth.count(line), 0);
  EXPECT_EQ(smooth.count(grey), 0);
  // The pixels that lines and outlines covered now show the face, so there must be more blue than
  // before.
  EXPECT_GT(smooth.count(blue), lines.count(blue));
  EXPECT_EQ(smooth.rs.lighting.two_sided_flag, 0);

  // The shell alone ("3dq" off), then neither: the other face leaves no pixel.
  mesh_line_tables t = s.tables();
  t.kinds[5] = false;
  flat_picture shell;
  view_quadratic_faces(shell.rs, shell.v, t, s.inputs());
  EXPECT_GT(shell.count(blue), 100);
  // The margin of 100 pixels shows that a whole face went, not just a few edge pixels.
  EXPECT_LT(shell.count(blue), lines.count(blue) - 100);
  t.kinds[4] = false;
  flat_picture none;
  view_quadratic_faces(none.rs, none.v, t, s.inputs());
  EXPECT_EQ(none.count(0), width * height);
}

TEST_F(QuadraticFacesView, HiddenMaterialPartOrUnknownNodeHidesTheFace) {
  struct hide_case {
    const char* name;
    int32_t material_word, part_word, first_node;
  };
  // Each case spoils one condition and leaves the other two valid, so a blank image can be put
  // down to that condition alone. Node 99 lies beyond the 16 entries of the node map.
  for (const hide_case& c : {hide_case{"material", 0, 1, 1}, {"part", 1, 0, 1}, {"node", 1, 1, 99}}) {
    SCOPED_TRACE(c.name);
    quadratic_scene s;
    s.material_headers[run::material_display_word - 1] = c.material_word;
    s.part_ranges[run::part_display_word - 1] = c.part_word;
    s.records[0] = c.first_node;
    // First node of the second face; it stays 9 unless the case replaces it.
    s.records[10] = c.first_node == 1 ? 9 : c.first_node;
    flat_picture p;
    view_quadratic_faces(p.rs, p.v, s.tables(), s.inputs());
    // One unknown node removes the whole face, including the quarters that do not touch it.
    EXPECT_EQ(p.count(0), width * height);
  }
}

TEST_F(QuadraticFacesView, ColourNumberWrapsWithoutColourModel) {
  render_state rs = default_render_state();
  struct number_case {
    int32_t model, material, part, number;
  };
  // With model 0 the sum wraps as sum % 63 + 1: 60 + 3 gives 1, 61 + 3 gives 2, and 1 + 1 gives 3.
  // With model 4 the sum 63 is kept.
  for (const number_case& c : {number_case{0, 60, 3, 1}, {0, 61, 3, 2}, {0, 1, 1, 3}, {4, 60, 3, 63}}) {
    rs.image.colour_model = c.model;
    EXPECT_EQ(quadratic_colour_number(rs, c.material, c.part), c.number) << c.model << " " << c.material;
  }
}

TEST_F(QuadraticFacesView, ExplodedFacesMoveByTheirOffset) {
  quadratic_scene s;
  flat_picture in_place;
  view_quadratic_faces(in_place.rs, in_place.v, s.tables(), s.inputs());
  // Factor 0: where the faces are drawn in place; only the centre, averaged
  // in model space here, may move a pixel.
  flat_picture still;
  view_exploded_quadratic_faces(still.rs, still.v, s.tables(), s.inputs(), s.exploded(0.0f), s.mapping);
  EXPECT_LT(still.differing(in_place), 30);
  // Part offset (1, 0, 0), material offset (0, 0, 2), factor 0.05: moved by (0.05, 0, 0.1).
  s.part_values[run::part_explode_word - 1] = std::bit_cast<int32_t>(1.0f);
  // The z component: counting from 1, x is at word - 1, y at word and z at word + 1. The table
  // holds integers, so the float is stored by its bits.
  s.material_properties[run::material_explode_word + 1] = std::bit_cast<int32_t>(2.0f);
  flat_picture moved;
  // The inputs still hold the unshifted coordinates, so the movement can come only from the
  // exploded tables. Projecting the shifted nodes must wait until after this call.
  view_exploded_quadratic_faces(moved.rs, moved.v, s.tables(), s.inputs(), s.exploded(0.05f), s.mapping);
  s.project({0.05f, 0.0f, 0.1f});
  flat_picture expected;
  view_quadratic_faces(expected.rs, expected.v, s.tables(), s.inputs());
  // Without this check, an offset too small to see would let the next comparison pass even if
  // nothing moved.
  EXPECT_GT(moved.differing(in_place), 100);
  EXPECT_LT(moved.differing(expected), 30);
  EXPECT_EQ(moved.rs.lighting.two_sided_flag, 0);
  // The smooth twin draws no lines.
  flat_picture smooth;
  fill_exploded_quadratic_faces(smooth.rs, smooth.v, s.tables(), s.inputs(), s.exploded(0.05f), s.mapping);
  EXPECT_EQ(smooth.count(packed_colour(80, 80, 80)), 0);
  EXPECT_GT(smooth.count(0), 0);
  // At least 300 of the 3072 pixels must be drawn, so an empty picture cannot pass the check for
  // missing outlines.
  EXPECT_LT(smooth.count(0), width * height - 300);
}

}  // namespace hf::graphics::quadratic_faces_view_test
