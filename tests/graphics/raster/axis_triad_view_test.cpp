// The plain raster segment and the axis triad of the view picture, pixel by
// pixel on small rasters, straight and under a skewed view.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/raster/axis_triad_view.h"
#include "graphics/view/view_projection.h"
#include "platform/draw/image_buffer.h"

namespace hf::graphics::axis_triad_view_test {

// A cleared 32-bit raster of w x h; pixel (r, c) is word r w + c.
struct triad_raster {
  // The view v refers to the storage of image and depth, so neither vector may be resized after
  // construction, and a copy of this struct would still draw into the first one's pixels.
  std::vector<int32_t> image;
  std::vector<int16_t> depth;
  view_raster v;
  render_image_state im;
  // Depth takes its size from image, which works because image is declared, and so initialised,
  // first. The value 7 is a marker: a write to the depth codes shows up as a different number.
  triad_raster(int32_t w, int32_t h) : image(static_cast<std::size_t>(w * h)), depth(image.size(), 7) {
    v = view_raster{image, depth, w, h, 32};
    im.colour_model = 4;
    // All bits set: at 32 bits a pixel fills its whole word. The line value 1 set below is what
    // the plain segment tests look for.
    im.pixel_position_masks[0] = -1;
    im.line_pixel_values.fill(1);
  }
  int32_t at(int32_t r, int32_t c) const { return image[static_cast<std::size_t>(r * v.width + c)]; }
  // The raster as text, row 0 first: '.' for an untouched pixel, else the
  // character the value maps to.
  std::string picture(const std::vector<std::pair<int32_t, char>>& keys) const {
    std::string s;
    for (int32_t r = 0; r < v.height; ++r) {
      for (int32_t c = 0; c < v.width; ++c) {
        // A drawn value without a key stays '?', so an unexpected colour fails the comparison
        // instead of passing as background.
        char ch = at(r, c) == 0 ? '.' : '?';
        // The test against 0 keeps a key of value 0 from relabelling untouched pixels. When two
        // keys have equal values, the later one wins.
        for (const auto& [value, key] : keys) ch = at(r, c) == value && value != 0 ? key : ch;
        s += ch;
      }
      s += '\n';
    }
    return s;
  }
};

struct plain_case {
  const char* name;
  // The a values are rows and the b values columns, cut down to whole pixels: (2.3, 3.4) is row 2,
  // column 3.
  float a1, b1, a2, b2;
  const char* expected;  // 8 columns, 6 rows
};
// The longer direction is stepped pixel by pixel. In the flat case the row grows by 2 / 12.5 =
// 0.16 a column: it is 1.96 at column 3 and 2.12 at column 4, so the line changes from row 1 to
// row 2 there. Columns outside 0 to 7 are left out.
const plain_case plain_cases[] = {
    {"both ends in one pixel", 2.3f, 3.4f, 2.7f, 3.9f,
     "........\n........\n...#....\n........\n........\n........\n"},
    {"steep, last row at the end's column", 0.0f, 0.0f, 4.9f, 3.1f,
     "#.......\n#.......\n.#......\n.#......\n..##....\n........\n"},
    {"steep, last row stepped", 1.0f, 2.0f, 5.0f, 4.0f,
     "........\n..#.....\n..#.....\n...#....\n...#....\n....#...\n"},
    {"flat, crossing the left and right borders", 1.0f, -3.0f, 3.0f, 9.5f,
     "........\n####....\n....####\n........\n........\n........\n"},
    {"one column entering from above", -2.5f, 3.2f, 2.5f, 3.6f,
     "...#....\n...#....\n...#....\n........\n........\n........\n"},
    {"one row", 2.2f, 1.5f, 2.2f, 4.5f,
     "........\n........\n.####...\n........\n........\n........\n"},
    {"rows both below the image", 6.0f, 1.0f, 9.0f, 5.0f,
     "........\n........\n........\n........\n........\n........\n"},
    {"columns both left of the image", 1.0f, -5.0f, 4.0f, -1.5f,
     "........\n........\n........\n........\n........\n........\n"},
};

TEST(PlainSegment, WritesTheSteppedPixelsInsideTheImageInEitherOrder) {
  for (const plain_case& t : plain_cases) {
    // Swapping the ends must give the same pixels. The steps are set up with the ends in the same
    // order as the draw call that uses them.
    for (bool reversed : {false, true}) {
      SCOPED_TRACE(std::string(t.name) + (reversed ? " reversed" : ""));
      triad_raster r(8, 6);
      line_step_values s;
      if (reversed) {
        setup_line_steps(t.a2, t.b2, t.a1, t.b1, s);
        draw_plain_segment(r.v, r.im, t.a2, t.b2, t.a1, t.b1, s);
      } else {
        setup_line_steps(t.a1, t.b1, t.a2, t.b2, s);
        draw_plain_segment(r.v, r.im, t.a1, t.b1, t.a2, t.b2, s);
      }
      EXPECT_EQ(r.picture({{1, '#'}}), t.expected);
      EXPECT_EQ(r.depth, std::vector<int16_t>(r.depth.size(), 7));  // depth untouched
    }
  }
}

TEST(PlainSegment, WritesOnlyItsByteOfAPackedWord) {
  // Two rows of eight 8-bit pixels, four to a word. The filled background makes a change to a
  // neighbouring byte visible.
  std::vector<int32_t> image(4, 0x11111111);
  std::vector<int16_t> depth(8);
  const view_raster v{image, depth, 8, 2, 8};
  render_image_state im;
  setup_pixel_masks(im);
  for (std::size_t p = 0; p < 4; ++p) {
    // Position p is given bits 8p to 8p + 7, so position 0 is the lowest byte; the keep mask is
    // the complement and preserves the other three pixels.
    im.pixel_position_masks[p] = static_cast<int32_t>(0xFFu << (8 * p));
    im.pixel_keep_masks[p] = ~im.pixel_position_masks[p];
    im.line_pixel_values[p] = static_cast<int32_t>(0xABu << (8 * p));
  }
  line_step_values s;
  setup_line_steps(1.5f, 5.2f, 1.5f, 5.9f, s);
  draw_plain_segment(v, im, 1.5f, 5.2f, 1.5f, 5.9f, s);
  // Row 1, column 5 is pixel 8 + 5 = 13, which is word 3, position 1: only the second lowest byte
  // becomes AB.
  EXPECT_EQ(image, (std::vector<int32_t>{0x11111111, 0x11111111, 0x11111111, 0x1111AB11}));
}

struct triad_colours {
  int32_t x = 0, y = 0, z = 0;
  // The expected colours come from pack_pixel itself, so the pictures do not depend on how it
  // orders the channels. One entry is enough, as a 32-bit word holds one pixel.
  triad_colours() {
    std::array<int32_t, 8> p{};
    platform::draw::pack_pixel(0, 255, 0, p);
    x = p[0];
    platform::draw::pack_pixel(0, 0, 255, p);
    y = p[0];
    platform::draw::pack_pixel(255, 0, 0, p);
    z = p[0];
  }
};

TEST(AxisTriad, StraightViewDrawsXRightYAlongRowsAndZAsTheCentre) {
  triad_raster r(51, 12);
  const triad_colours k;
  const view_raster_mapping n{0, 0, 0, 50, 50, 1};
  // The x tip sits at 0.998 - 0.05 = 0.948 and the centre 0.08 to its left at 0.868; times 50
  // these are columns 47.4 and 43.4. The lowest point, 0.1 + 0.002, gives row 5.1.
  view_axis_triad(identity_matrix, r.v, r.im, n, 0.05f, 0.1f);
  // Centre (row 5.1, column 43.4); x tip column 47.4, y tip row 9.1. The z
  // tip is the centre, drawn first and covered by the x line.
  std::string expected;
  for (int row = 0; row < 12; ++row) {
    std::string line(51, '.');
    if (row == 5) line.replace(43, 5, "xxxxx");
    // The y line also starts at the centre, but the x line covers that pixel, so y shows from row
    // 6 on.
    if (row >= 6 && row <= 9) line[43] = 'y';
    expected += line + '\n';
  }
  EXPECT_EQ(r.picture({{k.x, 'x'}, {k.y, 'y'}, {k.z, 'z'}}), expected);
}

TEST(AxisTriad, SkewedViewKeepsTheTriadInTheCorner) {
  physical_view_state view;
  // Rotations do not commute: another order of these three calls gives another matrix and another
  // picture below.
  rotate_view_about_axis(view.view_rotation, 3, 35.0f);
  rotate_view_about_axis(view.view_rotation, 1, -60.0f);
  rotate_view_about_axis(view.view_rotation, 2, 20.0f);
  const matrix3& rot = view.view_rotation;
  for (const matrix3& m : {identity_matrix, rot}) {
    const axis_triad_geometry t = axis_triad_layout(m, 0.04f, 0.07f);
    // The search starts at the centre because it can itself be the lowest or rightmost point, as
    // when the tips all lie above it.
    float right = t.centre_x, low = t.centre_y;
    for (std::size_t a = 0; a < 3; ++a) {
      right = std::max(right, t.tip_x[a]);
      low = std::min(low, t.tip_y[a]);
      // Entries a and 3 + a are the part of axis a that lies in the picture plane. Under the
      // identity they are both 0 for z, so its tip falls on the centre.
      EXPECT_NEAR(std::hypot(t.tip_x[a] - t.centre_x, t.tip_y[a] - t.centre_y),
                  0.08f * std::hypot(m[a], m[3 + a]), 1e-6f);
    }
    // Whatever the rotation, the triad is shifted until its rightmost point is at 0.958 and its
    // lowest at 0.072.
    EXPECT_FLOAT_EQ(right, 0.998f - 0.04f);
    EXPECT_FLOAT_EQ(low, 0.07f + 0.002f);
  }

  triad_raster r(24, 16);
  const triad_colours k;
  // The mapping takes 0.5 off x before scaling: (0.958 - 0.5) * 40 = 18.32 is the x tip's column,
  // and 0.072 * 100 = 7.2 the centre's row, so the small raster holds the whole triad.
  view_axis_triad(rot, r.v, r.im, view_raster_mapping{0.5f, 0, 0, 40, 100, 1}, 0.04f, 0.07f);
  // Centre (row 7.2, column 16.40); tips x (9.49, 18.32), y (10.48, 13.90),
  // z (14.13, 16.95). The x line's last row gets its stepped column 17 and
  // its end column 18; the centre pixel is green, drawn last.
  EXPECT_EQ(r.picture({{k.x, 'x'}, {k.y, 'y'}, {k.z, 'z'}}),
      "........................\n"
      "........................\n"
      "........................\n"
      "........................\n"
      "........................\n"
      "........................\n"
      "........................\n"
      "................x.......\n"
      "...............yzx......\n"
      "...............yzxx.....\n"
      ".............yy.z.......\n"
      "................z.......\n"
      "................z.......\n"
      "................z.......\n"
      "................z.......\n"
      "........................\n");
}

}  // namespace hf::graphics::axis_triad_view_test
