// Whole-raster checksums of the four face fillers called directly: the face
// rasteriser with grid lines, its three-corner form, the smooth fill and the
// VAZ band cell, each over the same few hundred skewed faces (slivers, faces
// with corners on whole pixels, faces off every image edge, corners that
// coincide) in every colour model, lighting on and off, whole and banded.
// The checksum covers the image words, the depth codes and what the fillers
// hand back (reordered corners, edge records, triangle flags), so a change
// of any pixel, depth code or edge shows here. The expected words were taken
// from the fillers before they shared one scan conversion.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <span>
#include <vector>

#include "graphics/raster/lit_face_fill.h"
#include "graphics/raster/lit_triangle.h"
#include "graphics/raster/shaded_face.h"
#include "graphics/raster/vaz_bands_view.h"

namespace hf::graphics::face_fillers_checksums_test {

constexpr int32_t width = 96, height = 80;

// FNV-1a over 32-bit words.
struct checksum {
  uint64_t h = 14695981039346656037ull;
  void word(uint32_t w) {
    for (int b = 0; b < 4; ++b) {
      h ^= (w >> (8 * b)) & 0xFFu;
      h *= 1099511628211ull;
    }
  }
  void real(float f) { word(std::bit_cast<uint32_t>(f)); }
  void edge(const view_edge& e) {
    for (const int32_t i : {e.kind, e.first_row, e.first_column, e.last_row, e.last_column})
      word(static_cast<uint32_t>(i));
    for (const float f : {e.first_row_real, e.last_row_real, e.row_slope, e.inverse_column_step, e.column_slope,
                          e.intercept})
      real(f);
  }
};

// A deterministic stream of floats.
struct stream {
  uint32_t state = 2463534242u;
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  float uniform(float lo, float hi) { return lo + (hi - lo) * static_cast<float>(next() >> 8) / 16777216.0f; }
};

// Four screen corners: a skewed quadrilateral of some size, now and then
// with corners on whole or half pixels, a sliver, a triangle (corners 3
// and 4 the same), two corners in one column, or all in one point.
struct screen_face {
  std::array<float, 4> row{}, column{}, depth{};
  colour_triple colour{};
};

std::vector<screen_face> make_faces() {
  stream s;
  std::vector<screen_face> faces;
  for (int k = 0; k < 360; ++k) {
    screen_face f;
    const float size = k % 5 == 0 ? s.uniform(8.0f, 30.0f) : s.uniform(0.4f, 6.0f);
    const float r0 = s.uniform(-20.0f, height + 12.0f), c0 = s.uniform(-20.0f, width + 12.0f);
    const float z0 = s.uniform(200.0f, 3000.0f);
    const float a = s.uniform(0.0f, 6.2831853f);
    for (std::size_t q = 0; q < 4; ++q) {
      const float t = a + 1.5707963f * static_cast<float>(q) + s.uniform(-0.5f, 0.5f);
      const float radius = size * s.uniform(0.6f, 1.2f);
      f.row[q] = r0 + radius * std::sin(t);
      f.column[q] = c0 + radius * std::cos(t) * 1.3f;
      f.depth[q] = z0 + s.uniform(-300.0f, 300.0f);
    }
    switch (k % 11) {
      case 1:  // corners on whole pixels
        for (float& x : f.row) x = std::floor(x);
        for (float& x : f.column) x = std::floor(x);
        break;
      case 3:  // a triangle
        f.row[3] = f.row[2], f.column[3] = f.column[2], f.depth[3] = f.depth[2];
        break;
      case 5:  // a sliver: one edge a hundredth of a pixel long
        f.row[1] = f.row[0] + 0.004f, f.column[1] = f.column[0] + 0.007f;
        break;
      case 7:  // two corners in one column, half pixels
        f.column[1] = f.column[0];
        for (float& x : f.row) x = std::floor(x) + 0.5f;
        break;
      case 9:  // depth beyond the eye on one corner
        f.depth[2] = 40000.0f;
        break;
      case 10:  // all corners in one point, or a face folded onto a line
        if (k % 2 == 0) {
          f.row.fill(f.row[0]), f.column.fill(f.column[0]), f.depth.fill(f.depth[0]);
        } else {
          f.row[2] = f.row[1], f.column[2] = f.column[1], f.row[3] = f.row[0], f.column[3] = f.column[0];
        }
        break;
      default: break;
    }
    f.colour = {s.uniform(0.0f, 1.0f), s.uniform(0.0f, 1.0f), s.uniform(0.0f, 1.0f)};
    faces.push_back(f);
  }
  return faces;
}

// The render state of a colour model: 1 true colour (blue in the low byte)
// and 2 a palette of 8 x 8 x 4 levels with dither, both set up here as a
// window would; 3 the grey raster image (8 bits a pixel), 4 the colour
// raster image.
render_state state_of(int32_t model, bool lit, bool two_sided) {
  render_state rs = default_render_state();
  render_image_state& im = rs.image;
  if (model == 1 || model == 2) {
    im.colour_model = model;
    im.levels = model == 1 ? std::array<int32_t, 3>{256, 256, 256} : std::array<int32_t, 3>{8, 8, 4};
    for (std::size_t c = 0; c < 3; ++c) {
      for (std::size_t i = 0; i < 256; ++i) im.channel_maps[c][i] = static_cast<int32_t>(i << (8 * (2 - c)));
      if (model == 2) im.largest_palette_levels[c] = im.levels[c] - 1;
    }
    for (std::size_t i = 0; i < 256; ++i) im.lit_pixel_values[i] = static_cast<int32_t>(0x01010101u * (255 - i));
    init_dither_tables(rs, 0);
  } else {
    query_pixel_format(rs, model == 3 ? 1 : 2);
  }
  for (std::size_t p = 0; p < 8; ++p) {
    im.pixel_position_masks[p] = model == 1 || model == 4 ? -1 : static_cast<int32_t>(0xFFu << (8 * (p % 4)));
    im.pixel_keep_masks[p] = ~im.pixel_position_masks[p];
  }
  refit_lighting_terms(rs);
  init_lighting_defaults(rs, 0);
  rs.lighting.lighting_switch = lit ? 2 : 0;
  rs.lighting.depth_scale = 0.013f;
  rs.lighting.orientation_sign = model % 2 == 0 ? 1.0f : -1.0f;
  set_light_direction(rs, 0.3f, -0.5f, 0.8f, 2);
  set_light_colour(rs, 0.2f, 0.5f, 0.9f, 2);
  set_specular_power(rs, 7);
  set_two_sided_lighting(rs, two_sided ? 1 : 0);
  return rs;
}

enum class filler { shaded_face, lit_triangle, lit_face, vaz_cell };

// The image words of a raster of the model's bits, all 0x5A5A5A5A.
std::vector<int32_t> image_of(int32_t model) {
  const int32_t bits = model == 2 || model == 3 ? 8 : 32;
  return std::vector<int32_t>(static_cast<std::size_t>(width) * height * static_cast<std::size_t>(bits) / 32,
                              0x5A5A5A5A);
}

void draw(filler kind, render_state& rs, const view_raster& v, const screen_face& face, std::size_t k,
          checksum& sum) {
  set_surface_colour(rs, face.colour[0], face.colour[1], face.colour[2]);
  const auto [lo, hi] = std::minmax_element(face.column.begin(), face.column.end());
  switch (kind) {
    case filler::shaded_face: {
      shaded_face f;
      f.row = face.row, f.column = face.column, f.depth = face.depth;
      f.smallest_column = *lo, f.largest_column = *hi;
      f.triangle_flag = face.row[2] == face.row[3] && face.column[2] == face.column[3] ? 1 : 0;
      rasterise_shaded_face(rs, v, f);
      for (std::size_t q = 0; q < 4; ++q) sum.real(f.row[q]), sum.real(f.column[q]), sum.real(f.depth[q]);
      for (const view_edge& e : f.edges) sum.edge(e);
      sum.word(static_cast<uint32_t>(f.triangle_flag));
      break;
    }
    case filler::lit_triangle: {
      lit_triangle t;
      const std::size_t skip = k % 4;
      for (std::size_t q = 0, n = 0; q < 4; ++q) {
        if (q == skip) continue;
        t.row[n] = face.row[q], t.column[n] = face.column[q], t.depth[n] = face.depth[q];
        ++n;
      }
      const auto [tlo, thi] = std::minmax_element(t.column.begin(), t.column.end());
      t.smallest_column = *tlo, t.largest_column = *thi;
      rasterise_lit_triangle(rs, v, t);
      for (std::size_t q = 0; q < 3; ++q) sum.real(t.row[q]), sum.real(t.column[q]), sum.real(t.depth[q]);
      for (const view_edge& e : t.edges) sum.edge(e);
      break;
    }
    case filler::lit_face: {
      lit_corners c;
      c.row = face.row, c.column = face.column, c.depth = face.depth;
      fill_lit_face(rs, v, c, *lo, *hi);
      break;
    }
    case filler::vaz_cell: {
      vaz_cell cell;
      cell.row = face.row, cell.column = face.column, cell.depth = face.depth;
      cell.bands = 1 + static_cast<int32_t>(k % 6);
      cell.limits = {0.3f, 2.1f};
      for (std::size_t q = 0; q < 4; ++q) {
        cell.height[q] = 0.6f * static_cast<float>((k + 3 * q) % 5) - 0.2f;
        for (std::size_t b = 0; b < static_cast<std::size_t>(cell.bands); ++b) {
          cell.colours[b][q] = {face.colour[0] * 200.0f * static_cast<float>(b + 1) / 6.0f,
                                face.colour[1] * 250.0f - 10.0f * static_cast<float>(q),
                                face.colour[2] * 220.0f + 5.0f * static_cast<float>(b)};
        }
      }
      scan_vaz_cell(rs, v, cell, *lo, *hi);
      for (std::size_t q = 0; q < 4; ++q) sum.real(cell.row[q]), sum.real(cell.column[q]), sum.real(cell.height[q]);
      break;
    }
  }
}

// Every face into the buffers of one raster (which may hold less than its
// size says), whole or in bands of rows; the checksum of what the filler
// handed back in the first band.
checksum paint(filler kind, int32_t model, bool lit, bool two_sided, const std::vector<int32_t>& edges,
               std::span<int32_t> image, std::span<int16_t> depth) {
  static const std::vector<screen_face> faces = make_faces();
  const view_raster whole{image, depth, width, height, model == 2 || model == 3 ? 8 : 32, 30000};
  checksum first;
  for (std::size_t b = 0; b + 1 < edges.size(); ++b) {
    render_state rs = state_of(model, lit, two_sided);
    view_raster band = whole;
    band.first_row = edges[b];
    band.end_row = edges[b + 1];
    checksum returned;
    for (std::size_t k = 0; k < faces.size(); ++k) draw(kind, rs, band, faces[k], k, returned);
    if (b == 0) first = returned;
  }
  return first;
}

// The checksum of a whole raster and the number of pixels given a depth code.
struct rendered {
  uint64_t sum = 0;
  std::ptrdiff_t drawn = 0;
};
rendered render(filler kind, int32_t model, bool lit, bool two_sided, const std::vector<int32_t>& edges) {
  std::vector<int32_t> image = image_of(model);
  std::vector<int16_t> depth(static_cast<std::size_t>(width) * height, 0);
  checksum sum = paint(kind, model, lit, two_sided, edges, image, depth);
  for (const int32_t w : image) sum.word(static_cast<uint32_t>(w));
  for (const int16_t d : depth) sum.word(static_cast<uint16_t>(d));
  return {sum.h, std::count_if(depth.begin(), depth.end(), [](int16_t d) { return d != 0; })};
}

struct filler_case {
  filler kind;
  int32_t model;
  bool lit, two_sided;
  uint64_t expected;
};

TEST(FaceFillers, EveryColourModelKeepsEveryPixelDepthAndEdge) {
  const filler_case cases[] = {
      {filler::shaded_face, 1, true, false, 0xe39c897dcf01ea9full},
      {filler::shaded_face, 2, true, true, 0x6ca01e5a4bd68feaull},
      {filler::shaded_face, 3, true, false, 0xd1ef80fc498536aeull},
      {filler::shaded_face, 4, true, true, 0xa6be375dfebbab1eull},
      {filler::shaded_face, 2, false, false, 0xf6287552159ede2bull},
      {filler::shaded_face, 4, false, false, 0xf5fa3d4340d73016ull},
      {filler::lit_triangle, 1, true, true, 0xfdccd064a3372a19ull},
      {filler::lit_triangle, 2, true, false, 0xa2cd56ab8fc9f2c3ull},
      {filler::lit_triangle, 3, true, true, 0x82654d44523b17ebull},
      {filler::lit_triangle, 4, true, false, 0x7729826eca0752e9ull},
      {filler::lit_triangle, 3, false, false, 0xa307d77b237cb277ull},
      {filler::lit_face, 1, true, false, 0x534c4200038d1c34ull},
      {filler::lit_face, 2, true, true, 0x6a9c70c7325c5e1cull},
      {filler::lit_face, 3, true, false, 0x49398d70d050d23cull},
      {filler::lit_face, 4, true, true, 0x5bbd51d3f8c15b92ull},
      {filler::lit_face, 2, false, false, 0x4f5c3ebf094ac7e3ull},
      {filler::lit_face, 4, false, false, 0x797862b76245e614ull},
      {filler::vaz_cell, 1, true, false, 0xac9e0b9b7c2d70a2ull},
      {filler::vaz_cell, 2, true, false, 0x6a6392b3de2f7678ull},
      {filler::vaz_cell, 3, true, false, 0xbee8060334c380eaull},
      {filler::vaz_cell, 4, true, false, 0x9dcc19627e6ad67eull},
      {filler::vaz_cell, 4, false, false, 0x8d908179ef952f1dull},
  };
  for (const filler_case& c : cases) {
    SCOPED_TRACE(testing::Message() << "filler " << static_cast<int>(c.kind) << ", model " << c.model
                                    << (c.lit ? ", lit" : ", flat") << (c.two_sided ? ", two-sided" : ""));
    const rendered whole = render(c.kind, c.model, c.lit, c.two_sided, {0, height});
    EXPECT_EQ(whole.sum, c.expected);
    // Most of the raster is drawn, over and over.
    EXPECT_GT(whole.drawn, width * height / 2);
    // Bands of one row, of a few rows cutting through faces, and the rest.
    EXPECT_EQ(render(c.kind, c.model, c.lit, c.two_sided, {0, 1, 2, 9, 10, 37, 61, height}).sum, whole.sum);
  }
}

// Buffers shorter than the raster's size (a caller's mistake): nothing is
// written beyond them, and every pixel whose depth code and image word they
// hold is what the full buffers get; the others keep their first value.
TEST(FaceFillers, ShortBuffersAreWrittenOnlyWhereTheyReach) {
  for (const filler kind : {filler::shaded_face, filler::lit_triangle, filler::lit_face, filler::vaz_cell}) {
    for (const int32_t model : {3, 4}) {
      SCOPED_TRACE(testing::Message() << "filler " << static_cast<int>(kind) << ", model " << model);
      std::vector<int32_t> full_image = image_of(model);
      std::vector<int16_t> full_depth(static_cast<std::size_t>(width) * height, 0);
      paint(kind, model, true, false, {0, height}, full_image, full_depth);
      // Room for 2/3 of the depth codes (columns 0 to 63) and 3/5 of the
      // image words (rows 0 to 47), with guard words after each.
      const std::size_t codes = full_depth.size() * 2 / 3, words = full_image.size() * 3 / 5;
      std::vector<int32_t> image = image_of(model);
      std::vector<int16_t> depth(full_depth.size(), 0);
      paint(kind, model, true, false, {0, height}, std::span(image).first(words), std::span(depth).first(codes));
      const int32_t per_word = model == 3 ? 4 : 1;
      int32_t compared = 0;
      for (int32_t r = 0; r < height; ++r) {
        for (int32_t c = 0; c < width; ++c) {
          const auto code = static_cast<std::size_t>(c * height + r);
          const auto word = static_cast<std::size_t>((r * width + c) / per_word);
          const uint32_t lane = model == 3 ? 0xFFu << (8 * (c % 4)) : 0xFFFFFFFFu;
          const auto pixel = [&](const std::vector<int32_t>& im) { return static_cast<uint32_t>(im[word]) & lane; };
          const bool held = code < codes && word < words;
          EXPECT_EQ(depth[code], code < codes ? full_depth[code] : 0) << r << ", " << c;
          EXPECT_EQ(pixel(image), held ? pixel(full_image) : 0x5A5A5A5Au & lane) << r << ", " << c;
          compared += held && pixel(image) != (0x5A5A5A5Au & lane) ? 1 : 0;
        }
      }
      EXPECT_GT(compared, width * height / 4);
    }
  }
}

}  // namespace hf::graphics::face_fillers_checksums_test
