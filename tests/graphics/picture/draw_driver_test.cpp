// Mesh lines of the draw picture: back faces, faces partly behind the
// front clip, shells, and records that name what no table holds.
#include "graphics/picture/draw_driver.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "run/utilities/word_arrays.h"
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

}  // namespace
}  // namespace hf::graphics
