// Local-constraint arrows, element axes and symmetry-plane nodes of the
// draw picture, read back from the PostScript they write.
#include "graphics/attributes/local_axis_pictures.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <vector>

#include "run/utilities/bit_fields.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics::local_axis_pictures_test {

// Collects the PostScript of a picture in a temporary file, so a test can judge the drawing by its
// captions and its number of lines. Output from several drawing calls adds up in one recording,
// which is why a picture that must be counted from zero gets a recording of its own.
struct axis_recording {
  graphics_state g;
  axis_recording() {
    g.postscript.file = std::tmpfile();
    g.view.perspective_angle = 0.0f;
    g.matrix.view_matrix = identity_matrix;
  }
  ~axis_recording() { std::fclose(g.postscript.file); }
  // The flush brings buffered output into the file before it is read from the start. Reading runs
  // to the end of the file, so later drawing is appended and the text can be read again.
  std::string text() {
    std::fflush(g.postscript.file);
    std::rewind(g.postscript.file);
    std::string out;
    char line[256];
    while (std::fgets(line, sizeof line, g.postscript.file) != nullptr) out += line;
    return out;
  }
  // Counts the line operators written since construction, not since the last call.
  int lines() {
    const std::string t = text();
    int n = 0;
    for (std::size_t p = t.find(" l\n"); p != std::string::npos; p = t.find(" l\n", p + 1)) ++n;
    return n;
  }
};

// A skewed brick of merged nodes 1-8 (node 9 merged into 8) in one part.
struct brick_fixture {
  std::vector<float> u{0.30f, 0.52f, 0.58f, 0.33f, 0.36f, 0.57f, 0.64f, 0.41f};
  std::vector<float> v{0.30f, 0.28f, 0.49f, 0.52f, 0.36f, 0.34f, 0.56f, 0.59f};
  std::vector<float> w = std::vector<float>(8, 0.2f);
  std::vector<int32_t> merged{1, 2, 3, 4, 5, 6, 7, 8, 8};
  std::vector<int32_t> bits{0};
  std::vector<int32_t> parts = std::vector<int32_t>(run::part_range_words, 0);
  std::vector<int32_t> materials = std::vector<int32_t>(2 * run::material_header_words, 0);
  // The last corner is named as node 9, which has no entry of its own in u, v and w; it reaches
  // point 8 only through merged.
  std::vector<std::array<int32_t, 10>> bricks{{1, 2, 3, 4, 5, 6, 7, 9, 1, 0}};
  brick_fixture() {
    // Bits are numbered from zero, so node n + 1 has bit n and node 9 has bit 8.
    for (int n = 0; n < 9; ++n) run::set_packed_bit(bits, n, 1);
    parts[0] = 1;
    parts[1] = 9;
    parts[6] = 1;
    parts[7] = 1;
    // The display word constants count from one, hence the subtraction here and for the material.
    parts[run::part_display_word - 1] = 1;
    materials[run::material_display_word - 1] = 1;
  }
  // Called anew for each drawing, after the test has changed the fixture's vectors.
  condition_picture_model model() const {
    condition_picture_model m;
    m.u = u;
    m.v = v;
    m.w = w;
    m.merged = merged;
    m.displayed_bits = bits;
    m.part_ranges = parts;
    return m;
  }
  element_axis_inputs inputs() const {
    element_axis_inputs in;
    in.bricks = bricks;
    in.material_headers = materials;
    return in;
  }
};

TEST(LocalAxisPictures, ArrowHeadsAndZeroLength) {
  axis_recording a;
  draw_picture_arrow(a.g, {0.1f, 0.2f, 0.0f}, {0.1f, 0.2f, 0.0f}, 1.0f, 1.0f, 1.0f, 1.5f);
  EXPECT_EQ(a.lines(), 0);
  draw_picture_arrow(a.g, {0.0f, 0.0f, 0.0f}, {0.21f, 0.13f, 0.05f}, 1.0f, 2.0f, 1.0f, 1.5f);
  EXPECT_EQ(a.lines(), 3);
  // Along the depth only: the barbs lie left and right of the head.
  draw_picture_arrow(a.g, {0.0f, 0.0f, 0.0f}, {0.0f, 0.0f, 0.4f}, 1.0f, 1.0f, 1.0f, 1.5f);
  // The count is cumulative: three lines from the arrow before and three from this one, a shaft
  // and two barbs each.
  EXPECT_EQ(a.lines(), 6);
}

TEST(LocalAxisPictures, LocalConstraintAxesByDirection) {
  brick_fixture f;
  const std::vector<float> x{0, 0.3f, 0.3f, 0, 0, 0.3f, 0.3f, 0, 0.1f}, y(9, 0.1f), z(9, 0.0f);
  std::vector<std::array<int32_t, 10>> records(3);
  // The records hold integer words, so real components are stored as their bit patterns.
  const int32_t one = std::bit_cast<int32_t>(1.0f), zero = 0;
  records[0] = {2, 0, one, zero, zero, 1 << 3, 46};                  // dy, one axis
  records[1] = {9, 0, one, zero, zero, 1 << 3, 47, zero, one, zero};  // dy, two axes
  records[2] = {3, 0, one, zero, zero, 1, 46};                        // dx only
  local_constraint_inputs in{x, y, z, records, {3, 1, 2}, 0.2f};
  axis_recording a;
  draw_local_constraints(a.g, f.model(), in, 2);
  EXPECT_NE(a.text().find("(Hexforge Local y-displacement constraint) show"), std::string::npos);
  // At three lines an arrow this is 3 + 9; the dx record adds nothing to a dy picture.
  EXPECT_EQ(a.lines(), 12);  // one arrow and three arrows
  // The second record names node 9, which shares merged point 8 with node 8. Both bits must be
  // cleared to drop its three arrows, leaving the three lines of the first record.
  run::set_packed_bit(f.bits, 8, 0);
  run::set_packed_bit(f.bits, 7, 0);  // neither node of merged 8 displayed
  axis_recording b;
  draw_local_constraints(b.g, f.model(), in, 2);
  EXPECT_EQ(b.lines(), 3);
}

TEST(LocalAxisPictures, ElementAxesWordsAndTests) {
  // Trailing blanks are ignored. Letters r and t together give 5 and adding s gives 7, while a
  // repeated letter gives 0, no choice at all.
  EXPECT_EQ(element_axis_choice("tr      "), 5);
  EXPECT_EQ(element_axis_choice("trs"), 7);
  EXPECT_EQ(element_axis_choice("rr"), 0);
  brick_fixture f;
  axis_recording none;
  draw_element_local_axes(none.g, f.model(), f.inputs(), "ss");  // not even the caption
  EXPECT_EQ(none.text().find("show"), std::string::npos);
  axis_recording rs;
  draw_element_local_axes(rs.g, f.model(), f.inputs(), "sr");
  const std::string t = rs.text();
  EXPECT_NE(t.find("(Hexforge draw element local     axis) show"), std::string::npos);
  // Each letter is a separate string of the caption's 36 characters, padded so that it falls into
  // the blanks before "axis".
  EXPECT_NE(t.find("(                            r       ) show"), std::string::npos);
  EXPECT_NE(t.find("(                             s      ) show"), std::string::npos);
  // An element axis is a single line without barbs.
  EXPECT_EQ(rs.lines(), 2);
  // A corner behind the eye, or a hidden material, draws no axes.
  f.w[6] = 2.0f;
  axis_recording behind;
  draw_element_local_axes(behind.g, f.model(), f.inputs(), "rst");
  EXPECT_EQ(behind.lines(), 0);
  // The corner is put back first, so that the hidden material alone accounts for the empty
  // picture.
  f.w[6] = 0.2f;
  f.materials[run::material_display_word - 1] = 0;
  axis_recording hidden;
  draw_element_local_axes(hidden.g, f.model(), f.inputs(), "rst");
  EXPECT_EQ(hidden.lines(), 0);
}

TEST(LocalAxisPictures, SymmetryPlaneNodes) {
  brick_fixture f;
  // Nodes on a tilted plane through (0.5, 0, 0) with normal (0.6, 0.8, 0).
  const std::vector<float> x{0.5f, 0.9f, 0.1f, 0.5f, 2.0f, 0.5f, 0.5f, 0.5f, 0.9f};
  // Node 2 gives 0.6 * 0.4 - 0.8 * 0.3 = 0 and node 4 gives 0.8 * 0.01 = 0.008, inside the
  // tolerance of 0.01. Node 5 is 0.9 away. Node 8 is off the plane too, but node 9, which merges
  // into it, repeats node 2's position.
  const std::vector<float> y{0.0f, -0.3f, 0.3f, 0.01f, 0.0f, 1.0f, 1.0f, 1.0f, -0.3f};
  const std::vector<float> z(9, 0.3f);
  solver::boundary_plane_table planes;
  planes.highest = 2;
  planes.planes[0].type = "symm";
  planes.planes[0].tolerance = 0.01f;
  // A point on the plane, then its unit normal.
  planes.planes[0].words = {0.5f, 0, 0, 0.6f, 0.8f, 0};
  planes.planes[1].type = "ston";
  run::command_io io;
  axis_recording a;
  draw_symmetry_plane_nodes(a.g, f.model(), x, y, z, &planes, 1, io);
  EXPECT_NE(a.text().find("(Hexforge draw nodes of symmetry plane    1) show"), std::string::npos);
  EXPECT_EQ(a.lines(), 5 * 6);  // nodes 1 to 4 (node 4 within the tolerance) and node 9 as merged 8
  ::testing::internal::CaptureStdout();
  axis_recording b;
  draw_symmetry_plane_nodes(b.g, f.model(), x, y, z, &planes, 2, io);
  draw_symmetry_plane_nodes(b.g, f.model(), x, y, z, &planes, 3, io);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            " warning - plane    2 is not a symmetry plane\n warning - symmetry plane    3 does not exist\n");
  // Both refused planes draw into the same recording, so zero covers the two calls.
  EXPECT_EQ(b.lines(), 0);
}

}  // namespace hf::graphics::local_axis_pictures_test
