// Part mesh lines over a fixture part index space: shown and hidden faces,
// marked edges, dead corners, the front clip, quadratic octagons, the
// two-direction passes and the element face records.
#include "graphics/display/part_mesh_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/picture/picture_frame.h"
#include "../part/node_arrays/lattice_fixture.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics::part_mesh_lines_test {

// One sub-block: reduced 1, 3 -> full 1, 3 (2 reduced, 3 full a direction,
// 3 x 3 x 3 nodes on a skewed screen lattice).
class PartMeshLines : public part::PartLattice {
 protected:
  void SetUp() override {
    PartLattice::SetUp();
    set_maps({1, 3});
    fill_status(3, 3, 3, part::node_status::plain);
    build_sub_blocks();
    mark();
    for (int32_t k = 0; k < 3; ++k)
      for (int32_t j = 0; j < 3; ++j)
        for (int32_t i = 0; i < 3; ++i) {
          u.push_back(0.2f + 0.2f * i + 0.05f * k + 0.01f * j);
          v.push_back(0.2f + 0.2f * j + 0.04f * k + 0.01f * i);
          w.push_back(0.0f);
        }
  }
  int lines(void (*pass)(graphics_state&, const part_picture&)) {
    graphics_state g;
    g.postscript.file = std::tmpfile();
    const part::attribute_reader attributes = reader();
    const part_picture p{v, u, w, {status, full[0], full[1], full[2], space}, attributes, face_bits, 1, edge_bits, 1,
                         1.5f};
    pass(g, p);
    const int n = count_lines(g);
    std::fclose(g.postscript.file);
    return n;
  }
  static int count_lines(graphics_state& g) {
    std::fflush(g.postscript.file);
    std::rewind(g.postscript.file);
    int n = 0;
    char line[200];
    while (std::fgets(line, sizeof line, g.postscript.file) != nullptr) n += std::string_view(line).ends_with(" l\n");
    return n;
  }
  std::vector<float> u, v, w;
  std::vector<int32_t> face_bits = std::vector<int32_t>(3, 0), edge_bits = std::vector<int32_t>(3, 0);
};

TEST_F(PartMeshLines, FacesBitsAndEdges) {
  EXPECT_EQ(lines(draw_part_mesh_lines), 6 * 16);  // six faces of 2 x 2 cells
  run::set_packed_bit(face_bits, part_face_bit(1, 1, 1, 1, space.reduced_index_counts), 1);
  EXPECT_EQ(lines(draw_part_mesh_lines), 5 * 16);
  // The i-edge at J = K = 1 drawn again by the edge pass, node by node.
  run::set_packed_bit(std::span(edge_bits).subspan(0, 1), part_edge_bit(1, 1, 1, 1, space.reduced_index_counts), 1);
  EXPECT_EQ(lines(draw_part_mesh_lines), 5 * 16 + 2);
}

TEST_F(PartMeshLines, DeadCornerAndFrontClip) {
  status_at(1, 1, 1) = -15;
  // The three faces at the dead corner keep only their two live sides.
  EXPECT_EQ(lines(draw_part_mesh_lines), 3 * 16 + 3 * 4);
  status_at(1, 1, 1) = part::node_status::plain;
  w[static_cast<std::size_t>(1 + 3 * (1 + 3 * 1))] = 2.0f;  // the centre node is behind the clip: nothing here
  // The centre of face I = 1 at the clip: its four inner segments, each
  // drawn by the two cells beside it, go; the rest of those lines stays.
  w[static_cast<std::size_t>(0 + 3 * (1 + 3 * 1))] = 1.5f;
  EXPECT_EQ(lines(draw_part_mesh_lines), 6 * 16 - 2 * 4);
}

TEST_F(PartMeshLines, QuadraticOctagonsAndPlanarPasses) {
  EXPECT_EQ(lines(draw_part_mesh_lines_twin), 6 * 8);
  // The planar passes see only the k-faces (two here, no depth test).
  w.assign(w.size(), 9.0f);
  EXPECT_EQ(lines(draw_part_mesh_lines_2d), 2 * 16);
  EXPECT_EQ(lines(draw_quadratic_part_mesh_lines_2d), 2 * 8);
  EXPECT_EQ(lines(draw_part_mesh_lines), 0);
}

TEST(PartQuads, RecordsAndPen) {
  const std::vector<float> u{0.1f, 0.9f, 0.9f, 0.1f}, v{0.1f, 0.1f, 0.9f, 0.9f}, w{0, 0, 0, 2.0f};
  const std::vector<int32_t> records{1, 2, 3, 4, 1, 2, 3, 3, 1, 2, 3, 9};
  graphics_state g;
  g.postscript.file = std::tmpfile();
  set_pen_colour(g, 3);
  draw_visible_quads(g, v, u, w, records, 0, 1.5f);
  EXPECT_EQ(g.current_colour_index, 3);  // no records: the pen stays
  draw_visible_quads(g, v, u, w, records, 3, 1.5f);  // node 4 behind the clip, node 9 missing: one record
  EXPECT_EQ(g.current_colour_index, 6);
  draw_quads_2d(g, v, u, records, 3);  // no depth test: two records
  std::fflush(g.postscript.file);
  std::rewind(g.postscript.file);
  int n = 0;
  char line[200];
  while (std::fgets(line, sizeof line, g.postscript.file) != nullptr) n += std::string_view(line).ends_with(" l\n");
  std::fclose(g.postscript.file);
  EXPECT_EQ(n, 4 + 8);
}

}  // namespace hf::graphics::part_mesh_lines_test
