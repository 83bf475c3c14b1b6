// Whole-image checksums of the shaded view renderers on a warped, skewed sheet
// that runs off the image: view_element_faces, its smooth twin and the grid
// surface fill, in the colour and the grey raster models. The expected words
// were taken from the renderers before their speed-ups, so any change of a
// pixel or a depth code shows here.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <vector>

#include "graphics/raster/element_faces_view.h"
#include "graphics/raster/grid_surface_view.h"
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

}  // namespace hf::graphics::render_checksums_test
