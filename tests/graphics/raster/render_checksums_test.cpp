// Whole-image checksums of the shaded view renderers on a warped, skewed sheet
// that runs off the image: view_element_faces, its smooth twin and the grid
// surface fill, in the colour and the grey raster models. The expected words
// were taken from the renderers before their speed-ups, so any change of a
// pixel or a depth code shows here. Beside them, a flat face lit by two
// lights of different colours, whose pixels and depth codes are worked out
// by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "graphics/raster/element_faces_view.h"
#include "graphics/raster/grid_surface_view.h"
#include "graphics/raster/surface_colours.h"
#include "platform/draw/image_buffer.h"
#include "merge/face_tables/face_tables.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics::render_checksums_test {

constexpr int32_t width = 160, height = 128;
constexpr int32_t cells_i = 37, cells_j = 29;
constexpr int32_t points_i = cells_i + 1, points_j = cells_j + 1;

// Node (i, j) at 1 + i + points_i j: a sheared grid bent in depth, its
// corner rows and columns outside the image; every seventh face has its
// last two corners merged (a triangle) and one face is folded flat.
struct warped_sheet {
  std::vector<float> rows, columns, depths;
  std::vector<int32_t> faces, node_map;
  std::vector<int32_t> materials = std::vector<int32_t>(2 * run::material_header_words, 0);
  std::vector<int32_t> parts = std::vector<int32_t>(2 * run::part_range_words, 0);
  std::vector<std::array<float, 3>> part_colours =
      std::vector<std::array<float, 3>>(1000, std::array<float, 3>{-1.0f, -1.0f, -1.0f});
  warped_sheet() {
    materials[run::material_display_word - 1] = 1;
    parts[run::part_display_word - 1] = 1;
    for (int32_t j = 0; j < points_j; ++j) {
      for (int32_t i = 0; i < points_i; ++i) {
        const auto fi = static_cast<float>(i), fj = static_cast<float>(j);
        rows.push_back(-9.0f + 4.7f * fj + 0.61f * fi + 0.013f * fi * fj);
        columns.push_back(-7.0f + 4.9f * fi - 0.37f * fj + 0.021f * fj * fj);
        depths.push_back(3000.0f + 41.0f * fi - 17.0f * fj + 2.3f * (fi - 18.0f) * (fj - 14.0f));
        node_map.push_back(static_cast<int32_t>(rows.size()));
      }
    }
    for (int32_t j = 0; j < cells_j; ++j) {
      for (int32_t i = 0; i < cells_i; ++i) {
        const int32_t a = 1 + i + points_i * j, n = i + cells_i * j;
        const int32_t d = n % 7 == 3 ? a + points_i + 1 : a + points_i;
        faces.insert(faces.end(), {a, a + 1, a + 1 + points_i, d, merge::pack_face_word(1, 1, 0, {0, 0, 0, 0}), 0});
      }
    }
    // A face folded onto a line.
    faces.insert(faces.end(), {1, 2, 2, 1, merge::pack_face_word(1, 1, 0, {0, 0, 0, 0}), 0});
  }
  mesh_line_tables mesh() const {
    mesh_line_tables t;
    t.faces = faces;
    t.n2d = t.n1d = static_cast<int32_t>(faces.size() / merge::face_record_words);
    t.node_map = node_map;
    t.material_headers = materials;
    t.part_ranges = parts;
    return t;
  }
};

// FNV-1a over the image words and then the depth codes.
uint64_t picture_checksum(const std::vector<int32_t>& image, const std::vector<int16_t>& depth) {
  uint64_t h = 14695981039346656037ull;
  const auto mix = [&](uint32_t w) {
    for (int b = 0; b < 4; ++b) {
      h ^= (w >> (8 * b)) & 0xFFu;
      h *= 1099511628211ull;
    }
  };
  for (const int32_t w : image) mix(static_cast<uint32_t>(w));
  for (const int16_t d : depth) mix(static_cast<uint16_t>(d));
  return h;
}

enum class renderer { faces, faces_smooth, grid_fill };

struct checksum_case {
  renderer kind;
  int32_t format;  // -3 colour raster image, -2 grey
  uint64_t expected;
};

// Renders the whole image at once, or band by band (rows edges[b] to
// edges[b + 1] - 1), each band with its own copy of the render state.
uint64_t render(const checksum_case& k, const std::vector<int32_t>& edges = {0, height}) {
  static const warped_sheet s;
  std::vector<int32_t> image(static_cast<std::size_t>(width) * height, 0);
  std::vector<int16_t> depth(static_cast<std::size_t>(width) * height, 0);
  const view_raster v{image, depth, width, height, 32};
  render_state rs = default_render_state();
  init_render_state(rs, k.format);
  init_lighting_defaults(rs, 0);
  rs.lighting.lighting_switch = 2;
  rs.lighting.depth_scale = (width - 1.0f) / 10000.0f;
  rs.lighting.orientation_sign = 1.0f;
  set_light_colour(rs, 0.0f, 0.0f, 0.0f, 2);
  const mesh_line_tables t = s.mesh();
  const element_face_inputs in{s.rows, s.columns, s.depths, {}, 0, s.part_colours, 1, 1};
  for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
    render_state band_state = rs;
    view_raster band = v;
    band.first_row = edges[b];
    band.end_row = edges[b + 1];
    switch (k.kind) {
      case renderer::faces: view_element_faces(band_state, band, t, in); break;
      case renderer::faces_smooth: view_element_faces_smooth(band_state, band, t, in); break;
      case renderer::grid_fill:
        view_grid_surface_fill(band_state, band, 1, surface_screen_points{s.rows, s.columns, s.depths}, points_i,
                               points_j);
        break;
    }
  }
  return picture_checksum(image, depth);
}

TEST(RenderChecksums, WarpedSheetKeepsEveryPixelAndDepthCode) {
  const checksum_case cases[] = {
      {renderer::faces, -3, 4348939976250374818ull},        {renderer::faces, -2, 11771114674890705636ull},
      {renderer::faces_smooth, -3, 4698810858317226288ull}, {renderer::faces_smooth, -2, 5438577420694872580ull},
      {renderer::grid_fill, -3, 11741879778102554171ull},   {renderer::grid_fill, -2, 11876991611252206059ull},
  };
  for (const checksum_case& k : cases) {
    EXPECT_EQ(render(k), k.expected) << "renderer " << static_cast<int>(k.kind) << ", format " << k.format;
    // Bands of one row, of a few rows cutting through faces, and the rest
    // give the same picture as the whole image.
    EXPECT_EQ(render(k, {0, 1, 2, 9, 10, 47, 81, height}), k.expected)
        << "banded renderer " << static_cast<int>(k.kind) << ", format " << k.format;
  }
}

// A square face parallel to the screen, rows and columns 20 to 100, at depth
// 3000, its corners turning the way the sheet's faces turn (towards the eye):
// its normal is (0, 0, 1). No specular light; ambient 0.2 and diffuse 1;
//   light 1 towards (0, 0.6, 0.8): n.l1 = 0.8, colour (0.4, 0.2, 0)
//   light 2 towards (0.8, 0, 0.6): n.l2 = 0.6, colour (0, 0.2, 0.6)
// so a surface colour s (0 to 255 a channel) is lit to
//   red   s (0.2 + 0.8 x 0.4)             = 0.52 s
//   green s (0.2 + 0.8 x 0.2 + 0.6 x 0.2) = 0.48 s
//   blue  s (0.2 + 0.6 x 0.6)             = 0.56 s
// rounded: white (255) gives 132.6, 122.4, 142.8 -> 133, 122, 143. Light 2
// in light 1's colour would give 194, 122, 51.
struct two_light_square {
  std::vector<float> rows{20, 20, 100, 100}, columns{20, 100, 100, 20}, depths{3000, 3000, 3000, 3000};
  std::vector<int32_t> faces{1, 2, 3, 4, merge::pack_face_word(1, 1, 0, {0, 0, 0, 0}), 0};
  std::vector<int32_t> node_map{1, 2, 3, 4};
  std::vector<int32_t> materials = std::vector<int32_t>(2 * run::material_header_words, 0);
  std::vector<int32_t> parts = std::vector<int32_t>(2 * run::part_range_words, 0);
  // Part 1 white by its own colour.
  std::vector<std::array<float, 3>> part_colours =
      std::vector<std::array<float, 3>>(1000, std::array<float, 3>{-1.0f, -1.0f, -1.0f});
  std::vector<int32_t> image = std::vector<int32_t>(static_cast<std::size_t>(width) * height, 0);
  std::vector<int16_t> depth = std::vector<int16_t>(static_cast<std::size_t>(width) * height, 0);
  render_state rs = default_render_state();
  two_light_square() {
    materials[run::material_display_word - 1] = 1;
    parts[run::part_display_word - 1] = 1;
    part_colours[0] = {1.0f, 1.0f, 1.0f};
    init_render_state(rs, -3);
    init_lighting_defaults(rs, 0);
    rs.lighting.lighting_switch = 2;
    rs.lighting.depth_scale = (width - 1.0f) / 10000.0f;
    rs.lighting.orientation_sign = 1.0f;
    set_specular_constant(rs, 0.0f);
    set_ambient_constant(rs, 0.2f);
    set_light_intensity(rs, 1.0f);
    set_light_direction(rs, 0.0f, 0.6f, 0.8f, 1);
    set_light_direction(rs, 0.8f, 0.0f, 0.6f, 2);
    set_light_colour(rs, 0.4f, 0.2f, 0.0f, 1);
    set_light_colour(rs, 0.0f, 0.2f, 0.6f, 2);
  }
  view_raster raster() { return {image, depth, width, height, 32}; }
  mesh_line_tables mesh() const {
    mesh_line_tables t;
    t.faces = faces;
    t.n2d = t.n1d = 1;
    t.node_map = node_map;
    t.material_headers = materials;
    t.part_ranges = parts;
    return t;
  }
  int32_t pixel(int32_t row, int32_t column) const { return image[static_cast<std::size_t>(row * width + column)]; }
  // The depth codes run down the columns.
  int16_t code(int32_t row, int32_t column) const { return depth[static_cast<std::size_t>(column * height + row)]; }
};

// The colour image's word of a colour: red in the low byte (image mode 2).
int32_t colour_word(int32_t red, int32_t green, int32_t blue) { return blue << 16 | green << 8 | red; }

class TwoLightSquare : public ::testing::Test {
 protected:
  void SetUp() override {
    int32_t mode = 2, w = width, h = height;
    platform::draw::set_image_mode(mode);
    platform::draw::set_image_size(w, h);
  }
  void TearDown() override { platform::draw::reset_image_state(); }
};

TEST_F(TwoLightSquare, FacesAreLitInTheColourWorkedOutByHand) {
  for (const renderer kind : {renderer::faces, renderer::faces_smooth, renderer::grid_fill}) {
    SCOPED_TRACE(static_cast<int>(kind));
    two_light_square s;
    const view_raster v = s.raster();
    const mesh_line_tables t = s.mesh();
    const element_face_inputs in{s.rows, s.columns, s.depths, {}, 0, s.part_colours, 1, 1};
    int32_t lit = colour_word(133, 122, 143);
    switch (kind) {
      case renderer::faces: view_element_faces(s.rs, v, t, in); break;
      case renderer::faces_smooth: view_element_faces_smooth(s.rs, v, t, in); break;
      case renderer::grid_fill: {
        // Points (i, j) at i nj + j: (0, 0) (0, 1) (1, 0) (1, 1).
        const std::vector<float> rows{20, 100, 20, 100}, columns{20, 20, 100, 100};
        // The surface's own colour, lit by the shares above.
        const surface_rgb c = surface_colour_of(s.rs.image, 1);
        const auto round = [](float v) { return static_cast<int32_t>(v + 0.5f); };
        lit = colour_word(round(0.52f * static_cast<float>(c.red)), round(0.48f * static_cast<float>(c.green)),
                          round(0.56f * static_cast<float>(c.blue)));
        view_grid_surface_fill(s.rs, v, 1, surface_screen_points{rows, columns, s.depths}, 2, 2);
        break;
      }
    }
    // Well inside the square (clear of any grid line): the lit colour and
    // the face's depth; well outside: nothing written.
    for (const auto& [row, column] : {std::pair{30, 30}, {30, 90}, {60, 60}, {90, 30}, {90, 90}, {25, 75}}) {
      EXPECT_EQ(s.pixel(row, column), lit) << row << ", " << column;
      EXPECT_EQ(s.code(row, column), 3000) << row << ", " << column;
    }
    for (const auto& [row, column] : {std::pair{10, 60}, {110, 60}, {60, 10}, {60, 110}, {5, 150}}) {
      EXPECT_EQ(s.pixel(row, column), 0) << row << ", " << column;
      EXPECT_EQ(s.code(row, column), 0) << row << ", " << column;
    }
    // The square covers rows and columns 20 to 100, 81 x 81 pixels; the
    // faces renderer draws its outline in the grid lines' grey, the smooth
    // faces and the grid fill have none.
    const auto count = [&](int32_t word) { return std::count(s.image.begin(), s.image.end(), word); };
    const int32_t outline = kind == renderer::faces ? 81 * 81 - 79 * 79 : 0;
    EXPECT_EQ(count(lit), 81 * 81 - outline);
    EXPECT_EQ(count(colour_word(80, 80, 80)), outline);
    EXPECT_EQ(std::count(s.depth.begin(), s.depth.end(), int16_t{3000}), 81 * 81);
  }
}

}  // namespace hf::graphics::render_checksums_test
