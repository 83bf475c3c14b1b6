// Mesh lines of the draw picture: back faces, faces partly behind the
// front clip, shells, and records that name what no table holds.
#include "graphics/picture/draw_driver.h"
#include "graphics/picture/exploded_mesh_lines.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "run/utilities/word_arrays.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics {
namespace {

// Four nodes at the corners of a square, counter-clockwise on the screen.
struct square_mesh {
  std::vector<float> u{0.2f, 0.8f, 0.8f, 0.2f}, v{0.2f, 0.2f, 0.8f, 0.8f}, w{0, 0, 0, 0};
  std::vector<int32_t> node_map{1, 2, 3, 4};
  std::vector<int32_t> materials = std::vector<int32_t>(run::material_header_words, 0);
  std::vector<int32_t> parts = std::vector<int32_t>(run::part_range_words, 0);
  std::vector<int32_t> faces;
  square_mesh() {
    materials[run::material_display_word - 1] = 1;
    parts[run::part_display_word - 1] = 1;
  }
  void add(std::array<int32_t, 4> nodes, int32_t material = 1, int32_t part = 1) {
    faces.insert(faces.end(), nodes.begin(), nodes.end());
    faces.push_back(merge::pack_face_word(material, part, 0, {0, 0, 0, 0}));
    faces.push_back(0);
  }
  mesh_line_tables tables(int32_t n3d, int32_t n2d) const {
    mesh_line_tables t;
    t.u = u;
    t.v = v;
    t.w = w;
    t.faces = faces;
    t.n3d = n3d;
    t.n2d = n2d;
    t.n1d = n2d;
    t.node_map = node_map;
    t.material_headers = materials;
    t.part_ranges = parts;
    return t;
  }
};

int line_tos(const square_mesh& m, int32_t n3d, int32_t n2d, int32_t backface) {
  graphics_state g;
  g.postscript.file = std::tmpfile();
  run::common_settings settings;
  draw_mesh_lines(g, settings, m.tables(n3d, n2d), backface);
  std::rewind(g.postscript.file);
  int n = 0;
  char line[200];
  while (std::fgets(line, sizeof line, g.postscript.file) != nullptr) n += std::string_view(line).ends_with(" l\n");
  std::fclose(g.postscript.file);
  return n;
}

TEST(MeshLines, BackFacesAndFrontClip) {
  square_mesh m;
  m.add({1, 2, 3, 4});  // counter-clockwise: drawn
  m.add({4, 3, 2, 1});  // clockwise: a back face
  EXPECT_EQ(line_tos(m, 2, 2, 0), 4);
  EXPECT_EQ(line_tos(m, 2, 2, 1), 8);
  m.w[2] = 2.0f;  // one corner behind the front clip: nothing of either face
  EXPECT_EQ(line_tos(m, 2, 2, 1), 0);
}

TEST(MeshLines, RepeatedCornersAndShells) {
  square_mesh m;
  m.add({1, 1, 2, 3});  // a triangle stored as a quadrilateral
  m.add({1, 2, 0, 0});  // a shell with node 3 missing: edge 1-2 only
  EXPECT_EQ(line_tos(m, 1, 2, 0), 4 + 1);
}

TEST(MeshLines, RecordsOutsideTheirTablesAreSkipped) {
  square_mesh m;
  m.add({1, 2, 3, 99});       // a node outside the node map
  m.add({1, 2, 3, 4}, 7, 1);  // a material outside the headers
  m.add({1, 2, 3, 4}, 1, 5);  // a part outside the part records
  m.add({1, 2, 3, 4}, 1, 1);
  EXPECT_EQ(line_tos(m, 4, 4, 0), 4);
  // Counts beyond the records stop at the table's end.
  EXPECT_EQ(line_tos(m, 40, 40, 0), 4);
}

// The exploded passes under a parallel view that maps model (x, y) to
// picture (x + 0.5, y + 0.5): the square moves by the factor times the sum
// of its part's and material's offsets.
struct exploded_square {
  square_mesh m;
  std::vector<float> x{-0.3f, 0.3f, 0.3f, -0.3f}, y{-0.3f, -0.3f, 0.3f, 0.3f}, z{0, 0, 0, 0};
  std::vector<int32_t> part_values = std::vector<int32_t>(run::part_value_words, 0);
  std::vector<int32_t> properties = std::vector<int32_t>(run::material_property_words, 0);
  physical_view_state view;
  physical_view_matrix matrix;
  exploded_square() {
    view.perspective_angle = 0;
    matrix.view_matrix = identity_matrix;
    part_values[run::part_explode_word - 1] = std::bit_cast<int32_t>(0.025f);
    properties[run::material_explode_word - 1] = std::bit_cast<int32_t>(0.025f);
  }
  // The first "m" line's x and the number of line-tos.
  std::pair<float, int> draw(float factor, int32_t backface) {
    graphics_state g;
    g.postscript.file = std::tmpfile();
    exploded_tables e{x, y, z, factor, part_values, properties, &view, &matrix};
    const mesh_line_tables t = m.tables(static_cast<int32_t>(m.faces.size() / 6), static_cast<int32_t>(m.faces.size() / 6));
    draw_exploded_mesh_lines(g, t, e, backface);
    std::rewind(g.postscript.file);
    float first_x = -1;
    int n = 0;
    char line[200];
    while (std::fgets(line, sizeof line, g.postscript.file) != nullptr) {
      const std::string_view l(line);
      if (l.ends_with(" m\n") && first_x < 0) first_x = std::stof(std::string(l));
      n += l.ends_with(" l\n");
    }
    std::fclose(g.postscript.file);
    return {first_x, n};
  }
};

TEST(ExplodedMeshLines, NodesMoveByTheirOffsets) {
  exploded_square s;
  s.m.add({1, 2, 3, 4});
  const auto [still_x, still_n] = s.draw(0.0f, 0);
  const auto [moved_x, moved_n] = s.draw(2.0f, 0);
  EXPECT_EQ(still_n, 4);
  EXPECT_EQ(moved_n, 4);
  EXPECT_GT(moved_x, still_x);  // 0.1 to the right
  s.m.add({4, 3, 2, 1});        // a back face
  EXPECT_EQ(s.draw(2.0f, 0).second, 4);
  EXPECT_EQ(s.draw(2.0f, 1).second, 8);
  s.z[2] = 2.0f;  // behind the parallel view's object distance: the faces go
  EXPECT_EQ(s.draw(2.0f, 1).second, 0);
}

}  // namespace
}  // namespace hf::graphics
