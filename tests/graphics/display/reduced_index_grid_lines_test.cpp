// Reduced-index grid lines over a fixture part index space: hidden faces,
// marked edges, shared corner bits and the two-direction picture.
#include "graphics/display/reduced_index_grid_lines.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "../part/node_arrays/lattice_fixture.h"
#include "graphics/display/part_mesh_lines.h"
#include "run/utilities/bit_fields.h"

namespace hf::graphics::reduced_index_grid_lines_test {

// One sub-block, reduced counts 2 a direction: 8 corners on a skewed screen.
class ReducedGridLines : public part::PartLattice {
 protected:
  void SetUp() override {
    PartLattice::SetUp();
    set_maps({1, 3});
    build_sub_blocks();
    mark();
    for (int32_t k = 0; k < 2; ++k)
      for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i) {
          u.push_back(0.2f + 0.4f * i + 0.1f * k + 0.02f * j);
          v.push_back(0.2f + 0.4f * j + 0.1f * k + 0.03f * i);
        }
  }
  // Segments drawn and markers placed.
  std::pair<int, int> draw(bool planar) {
    graphics_state g;
    g.postscript.file = std::tmpfile();
    const part::attribute_reader attributes = reader();
    const reduced_grid_picture p{v, u, space, attributes, face_bits, 1, edge_bits, 1, corner_bits, 1};
    int markers = 0;
    const corner_marker marker = [&](float, float, float size) { markers += size == 1.0f; };
    planar ? draw_index_grid_lines_2d(g, p, marker) : draw_index_grid_lines(g, p, marker);
    std::fflush(g.postscript.file);
    std::rewind(g.postscript.file);
    int n = 0;
    char line[200];
    while (std::fgets(line, sizeof line, g.postscript.file) != nullptr) n += std::string_view(line).ends_with(" l\n");
    std::fclose(g.postscript.file);
    return {n, markers};
  }
  std::vector<float> u, v;
  std::vector<int32_t> face_bits = std::vector<int32_t>(3, 0), edge_bits = std::vector<int32_t>(3, 0),
                       corner_bits = std::vector<int32_t>(1, 0);
};

TEST_F(ReducedGridLines, FacesEdgesAndCorners) {
  EXPECT_EQ(draw(false), std::make_pair(6 * 4, 0));
  run::set_packed_bit(std::span(face_bits).subspan(2, 1), part_face_bit(3, 1, 1, 2, space.reduced_index_counts), 1);
  run::set_packed_bit(std::span(edge_bits).subspan(1, 1), part_edge_bit(2, 2, 1, 2, space.reduced_index_counts), 1);
  // The top face goes; one of its edges comes back through the edge pass.
  EXPECT_EQ(draw(false).first, 5 * 4 + 1);
  // Bit (K - 1) + (J - 1) + (I - 1) = 1 is shared by (2, 1, 1), (1, 2, 1)
  // and (1, 1, 2).
  run::set_packed_bit(corner_bits, 1, 1);
  EXPECT_EQ(draw(false).second, 3);
}

TEST_F(ReducedGridLines, PlanarPicture) {
  // K = 1 only: the k-face at K = 1, the i- and j-edges there when marked,
  // the corners (I, J, 1).
  run::set_packed_bit(std::span(edge_bits).subspan(0, 1), part_edge_bit(1, 1, 2, 1, {2, 2, 1}), 1);
  run::set_packed_bit(corner_bits, 0, 1);
  EXPECT_EQ(draw(true), std::make_pair(4 + 1, 1));
}

}  // namespace hf::graphics::reduced_index_grid_lines_test
