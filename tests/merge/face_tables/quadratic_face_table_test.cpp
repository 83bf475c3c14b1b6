// The eight-node face table: brick faces by orientation, shared faces
// removed in pairs, exposed faces and interleaved eight-node shells.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "merge/face_tables/face_tables.h"
#include "merged_model_fixture.h"

namespace hf::merge {
namespace {

using testing_support::lattice;
using testing_support::merged_model;

// Word numbers in a part's record, counted from 1: words 28 and 29 hold the first and last
// quadratic brick of the part, words 30 and 31 its first and last eight-node shell. A first number
// above the last means an empty range.
constexpr int quadratic_brick_range = 28;
constexpr int quadratic_shell_range = 30;

using quadratic_record = std::array<int32_t, 10>;

// Cuts the first `count` ten-word records out of the table slot: eight nodes, material + 4096 *
// part, then the element number. The copy has no bounds check, so `count` must not exceed the
// records built; the tests assert the record count first.
std::vector<quadratic_record> quadratic_records(const merged_model& m, int32_t count) {
  const std::vector<int32_t> w = m.slot_words(run::ws_slot::merge_quadratic_face_table);
  std::vector<quadratic_record> r(static_cast<std::size_t>(count));
  for (std::size_t i = 0; i < r.size(); ++i) {
    std::copy_n(w.begin() + static_cast<std::ptrdiff_t>(10 * i), 10, r[i].begin());
  }
  return r;
}

// The brick written with its top and bottom exchanged: inside out.
std::array<int32_t, 20> inside_out(const std::array<int32_t, 20>& b) {
  std::array<int32_t, 20> r{};
  for (std::size_t t = 0; t < 4; ++t) {
    r[t] = b[t + 4];
    r[t + 4] = b[t];
    // The four mid-side nodes of the bottom face (indices 8 to 11) trade places with those of the
    // top face (12 to 15), following their corners.
    r[t + 8] = b[t + 12];
    r[t + 12] = b[t + 8];
    // The upright edges keep their places: edge 0-4 becomes 4-0 after the exchange, with the same
    // node in its middle.
    r[t + 16] = b[t + 16];
  }
  return r;
}

// Five points along i are room for two twenty-node cells side by side, each two steps wide; they
// meet in the plane of lattice index i = 2. A spacing of 0.5 makes each cell a unit cube.
const lattice quadratic_lattice{5, 3, 3, 0.5f};

TEST(QuadraticFaceTable, FaceSharedByTwoBricksOfOnePartAndMaterialIsRemoved) {
  struct sharing_case {
    const char* name;
    int32_t second_material;
    int32_t second_part;
    int32_t faces_left;
  };
  const sharing_case cases[] = {
      {"same part and material", 1, 1, 10}, {"other material", 2, 1, 12}, {"other part", 1, 2, 12}};
  for (const sharing_case& c : cases) {
    SCOPED_TRACE(c.name);
    merged_model m;
    m.set_nodes(quadratic_lattice.points());
    m.set_parts(2);
    // With both bricks in part 1 the ranges are 1..2 and the empty 3..2; otherwise they are 1..1
    // and 2..2. The brick numbers thus stay in order over the parts.
    m.set_part_range(1, quadratic_brick_range, 1, c.second_part == 1 ? 2 : 1);
    m.set_part_range(2, quadratic_brick_range, c.second_part == 1 ? 3 : 2, 2);
    // Flag value 63 sets six bits, one for each face, so two bricks offer 12 faces. Removing the
    // common face takes away both copies, which leaves 10.
    m.add_quadratic_brick(quadratic_lattice.quadratic_cell(0, 0, 0), 1, 63);
    m.add_quadratic_brick(quadratic_lattice.quadratic_cell(1, 0, 0), c.second_material, 63);
    merge_face_tables faces;
    ASSERT_EQ(build_merge_quadratic_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
    // No shells are added, so the shell records would start right behind the last brick face and
    // the offset equals the record count.
    EXPECT_EQ(faces.quadratic_shell_offset, c.faces_left);
    EXPECT_EQ(faces.quadratic_record_count, c.faces_left);
    EXPECT_EQ(faces.quadratic_line_count, c.faces_left);
  }
}

// The lattice sheared, rotated by 0.5 radians about (1, 2, 2) / 3 and turned
// so that the k direction of its cells lies near axis `axis`: the sign of a
// brick's volume then rests mostly on that one component of its triple
// product, so over the three turns every component counts.
std::vector<testing_support::model_point> skewed_rotated(const std::vector<testing_support::model_point>& points, int axis) {
  const double c = std::cos(0.5), s = std::sin(0.5);
  const std::array<double, 3> u{1.0 / 3, 2.0 / 3, 2.0 / 3};
  std::vector<testing_support::model_point> out;
  for (const auto& p : points) {
    // The shear matrix is triangular with the diagonal 1, 1.1, 0.9, so its determinant is 0.99.
    // Being positive, it keeps the orientation of a brick, as do the rotation and the cyclic turn
    // below; the expected results therefore don't change.
    const std::array<double, 3> v{p.x, 0.2 * p.x + 1.1 * p.y, 0.15 * p.x - 0.1 * p.y + 0.9 * p.z};
    // Rodrigues' rotation: k is the cross product u x v, and `along` is the part of v along the
    // axis u times (1 - cos). The formula needs u to have unit length, which (1, 2, 2) / 3 has.
    const std::array<double, 3> k{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
    const double along = (u[0] * v[0] + u[1] * v[1] + u[2] * v[2]) * (1 - c);
    std::array<float, 3> r{};
    for (std::size_t n = 0; n < 3; ++n) r[n] = static_cast<float>(v[n] * c + k[n] * s + u[n] * along);
    // A cyclic turn of the axes taking z to `axis`.
    std::array<float, 3> t{};
    // For axis 0, component 2 goes to (2 + 0 + 1) % 3 = 0; for axis 2 each component stays where
    // it is.
    for (std::size_t n = 0; n < 3; ++n) t[(n + static_cast<std::size_t>(axis) + 1) % 3] = r[n];
    out.push_back({t[0], t[1], t[2]});
  }
  return out;
}

TEST(QuadraticFaceTable, OrientationOfSkewedRotatedBricks) {
  const std::array<int32_t, 20> upright = quadratic_lattice.quadratic_cell(0, 0, 0);
  for (int axis = 0; axis < 3; ++axis) {
    SCOPED_TRACE(axis);
    std::vector<float> x, y, z;
    for (const auto& q : skewed_rotated(quadratic_lattice.points(), axis)) {
      x.push_back(q.x), y.push_back(q.y), z.push_back(q.z);
    }
    EXPECT_EQ(twenty_node_orientation(upright, x, y, z), 1);
    EXPECT_EQ(twenty_node_orientation(inside_out(upright), x, y, z), 2);
  }
}

TEST(QuadraticFaceTable, InsideOutBrickTakesItsFacesFromTheSecondColumn) {
  // Both bricks fill the same cell with the same twenty nodes and differ only in node order. Flag
  // value 1 selects a single face of each.
  const std::array<int32_t, 20> upright = quadratic_lattice.quadratic_cell(0, 0, 0);
  const std::array<int32_t, 20> turned = inside_out(upright);
  const std::vector<testing_support::model_point> p = quadratic_lattice.points();
  std::vector<float> x, y, z;
  for (const auto& q : p) x.push_back(q.x), y.push_back(q.y), z.push_back(q.z);
  EXPECT_EQ(twenty_node_orientation(upright, x, y, z), 1);
  EXPECT_EQ(twenty_node_orientation(turned, x, y, z), 2);

  merged_model m;
  m.set_nodes(p);
  m.set_parts(1);
  m.set_part_range(1, quadratic_brick_range, 1, 2);
  m.add_quadratic_brick(upright, 3, 1);
  m.add_quadratic_brick(turned, 4, 1);  // the same face: another material keeps it
  merge_face_tables faces;
  ASSERT_EQ(build_merge_quadratic_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
  ASSERT_EQ(faces.quadratic_record_count, 2);
  const auto words = [](const std::array<int32_t, 20>& b, std::array<int, 8> w) {
    quadratic_record r{};
    // The word lists count from 1 like the record words, hence the - 1.
    for (std::size_t t = 0; t < 8; ++t) r[t] = b[static_cast<std::size_t>(w[t] - 1)];
    return r;
  };
  // Through the exchange in inside_out both word lists name the same nodes in the same order: 3,
  // 8, 13, 28, 43, 38, 33, 18, the face at i = 2. Had the second brick used the upright word list,
  // its face would come out with other nodes.
  quadratic_record first = words(upright, {2, 10, 3, 19, 7, 14, 6, 18});
  quadratic_record second = words(turned, {6, 14, 7, 19, 3, 10, 2, 18});
  first[8] = 3 + 4096;
  second[8] = 4 + 4096;
  first[9] = 1;
  second[9] = 2;
  EXPECT_EQ(quadratic_records(m, 2), (std::vector<quadratic_record>{first, second}));
}

TEST(QuadraticFaceTable, ThreeBricksOnOneFaceLeaveOneCopyOfIt) {
  merged_model m;
  m.set_nodes(quadratic_lattice.points());
  m.set_parts(1);
  m.set_part_range(1, quadratic_brick_range, 1, 3);
  m.add_quadratic_brick(quadratic_lattice.quadratic_cell(0, 0, 0), 1, 63);
  // The second and third bricks fill the same cell, so their five other faces cancel as well: 18
  // faces less six pairs leave 6.
  m.add_quadratic_brick(quadratic_lattice.quadratic_cell(1, 0, 0), 1, 63);
  m.add_quadratic_brick(quadratic_lattice.quadratic_cell(1, 0, 0), 1, 63);
  merge_face_tables faces;
  ASSERT_EQ(build_merge_quadratic_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
  // Five outer faces of the first brick and the third brick's copy of the
  // common face; the two copies of the second brick cancel.
  ASSERT_EQ(faces.quadratic_record_count, 6);
  const std::vector<quadratic_record> r = quadratic_records(m, 6);
  // The count of 6 alone would not tell which copy of the common face stayed; the element number
  // in the last word does.
  EXPECT_EQ(std::count_if(r.begin(), r.end(), [](const quadratic_record& f) { return f[9] == 3; }), 1);
}

TEST(QuadraticFaceTable, ExposedFacesThenShellsWithTheirNodesInterleaved) {
  merged_model m;
  m.set_nodes(quadratic_lattice.points());
  m.set_parts(2);
  m.set_part_range(1, quadratic_brick_range, 1, 1);
  m.set_part_range(2, quadratic_shell_range, 1, 1);
  m.add_quadratic_brick(quadratic_lattice.quadratic_cell(0, 0, 0), 1, 32);
  // The material is negative, so the fixture leaves this shell out of the shell count. The next
  // shell is then number 1, the one the range of part 2 names and the number expected in its
  // record.
  m.add_quadratic_shell({1, 2, 3, 4, 5, 6, 7, 8}, 1 - 20000);  // deleted: read past
  m.add_quadratic_shell({11, 13, 23, 21, 12, 18, 22, 16}, 5);
  const std::vector<int32_t> exposed{3, 8, 13, 12, 11, 6, 1, 2, 1 + 4096, 1};
  m.set_slot(run::ws_slot::exposed_quadratic_faces, exposed);
  merge_face_tables faces;
  ASSERT_EQ(build_merge_quadratic_face_table(m.rc(), faces, m.node_count()), face_table_status::built);
  // One brick face (flag value 32) and one exposed face come before the shells.
  EXPECT_EQ(faces.quadratic_shell_offset, 2);
  ASSERT_EQ(faces.quadratic_record_count, 3);
  const std::vector<quadratic_record> r = quadratic_records(m, 3);
  EXPECT_TRUE(std::equal(exposed.begin(), exposed.end(), r[1].begin()));
  // The shell record lists four corners, then four mid-side nodes; the table alternates them.
  // Corners 11, 13, 23, 21 and mid-sides 12, 18, 22, 16 become 11, 12, 13, 18, 23, 22, 21, 16.
  EXPECT_EQ(r[2], (quadratic_record{11, 12, 13, 18, 23, 22, 21, 16, 5 + 2 * 4096, 1}));
}

TEST(QuadraticFaceTable, FaceKeyIgnoresDirectionAndStartingCorner) {
  struct key_case {
    const char* name;
    std::array<int32_t, 9> record;  // eight nodes, packed word
  };
  const key_case cases[] = {
      {"from 7", {7, 90, 3, 91, 9, 92, 5, 93, 2 + 3 * 4096}},
      {"reversed", {5, 93, 9, 92, 3, 91, 7, 90, 2 + 3 * 4096}},
      {"from the smallest", {3, 91, 9, 92, 5, 93, 7, 90, 2 + 3 * 4096}},
  };
  for (const key_case& c : cases) {
    SCOPED_TRACE(c.name);
    // The corners of the first case are 7, 3, 9, 5. The key starts at the smallest, 3, and goes
    // round towards its smaller neighbour, 7 rather than 9, giving 3, 7, 5, 9; material 2 and part
    // 3 follow. Mid-side nodes don't enter the key.
    EXPECT_EQ(quadratic_face_key(c.record), (std::array<int32_t, 6>{3, 7, 5, 9, 2, 3}));
  }
}

}  // namespace
}  // namespace hf::merge
