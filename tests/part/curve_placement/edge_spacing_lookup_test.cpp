// The spacing an edge keeps when it is laid on a curve: a res record on
// exactly the edge, before a drs or nds record, before the default ratio;
// records that cover more than the edge; an nds record whose function is
// not defined; thickness requests; two-node edges; and the mirror of a
// progression.
#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "../completion/part_end_fixture.h"
#include "part/curve_placement/curve_placement_pass.h"
#include "part/spacing/distribution_functions.h"
#include "part/spacing/spacing_laws.h"

namespace hf::part {
namespace {

// Three reduced i indices at full 1, 5 and 9: the edge is the first
// reduced interval, full i 1 to 5 at j = k = 1.
const std::array<int32_t, 6> first_interval{1, 1, 1, 5, 1, 1};

std::vector<float> progression(int32_t n, float ratio) {
  std::vector<float> p(std::size_t(n), 0.0f);
  int32_t direction = 0;
  progression_position(p, 1, n, ratio, direction);
  if (direction == -1) mirror_positions(p);
  return p;
}

std::vector<float> double_ratio(int32_t n, float r1, float r2) {
  std::vector<float> p(std::size_t(n), 0.0f);
  EXPECT_EQ(double_ratio_spacing(p, n, r1, r2), double_ratio_status::done);
  return p;
}

// Function 1 as ndd leaves it: point pairs (0, 1) and (1, 4).
void define_density_function(run::work_space& ws) {
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::distribution_functions, distribution_function_header_words));
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::distribution_function_points, 4));
  const std::span<int32_t> header = ws.array(run::ws_slot::distribution_functions);
  header[0] = int32_t(distribution_function_kind::point_pairs);
  header[1] = 0;
  header[2] = 2;
  const std::span<int32_t> pairs = ws.array(run::ws_slot::distribution_function_points);
  const float values[] = {0, 1, 1, 4};
  for (std::size_t w = 0; w < 4; ++w) pairs[w] = std::bit_cast<int32_t>(values[w]);
}

struct lookup_case {
  const char* name;
  const char* records;  // part commands before endpart
  float default_ratio;
  std::vector<float> positions;
  thickness_request request;
};

TEST(EdgeSpacingLookup, RecordsDecideInListOrder) {
  const lookup_case cases[] = {
      {"res on exactly the edge", "res 1 1 1 2 1 1 i 0.5\n", 1.0f, progression(5, 0.5f), {}},
      {"res before drs", "drs 1 1 1 2 1 1 i 2 3\nres 1 1 1 2 1 1 i 0.5\n", 1.0f, progression(5, 0.5f), {}},
      {"drs alone", "drs 1 1 1 2 1 1 i 2 3\n", 1.0f, double_ratio(5, 2, 3), {}},
      {"res over more than the edge", "res 1 1 1 3 1 1 i 0.5\n", 1.5f, progression(5, 1.5f), {}},
      {"res over the other interval", "res 2 1 1 3 1 1 i 0.5\n", 1.0f, progression(5, 1.0f), {}},
      {"default ratio below one", "", 0.8f, progression(5, 0.8f), {}},
      {"as: the last element", "as 1 1 1 2 1 1 i 1 0.3\n", 1.0f, progression(5, 1.0f), {-0.3f, 0, 1}},
      {"das: both end elements", "das 1 1 1 2 1 1 i 0.2 0.4\n", 1.0f, progression(5, 1.0f), {0.2f, 0.4f, 2}},
      // Density 1 + 3x: node k where (x + 1.5 x^2) / 2.5 = (k - 1) / 4.
      {"nds with its function", "nds 1 1 1 2 1 1 i 1\n", 1.0f, {0, 0.393150f, 0.638492f, 0.833333f, 1}, {}},
      {"nds of no function, then drs", "nds 1 1 1 2 1 1 i 4\ndrs 1 1 1 2 1 1 i 2 3\n", 1.0f, double_ratio(5, 2, 3), {}},
      {"nds of no function alone", "nds 1 1 1 2 1 1 i 4\n", 1.2f, progression(5, 1.2f), {}},
  };
  for (const lookup_case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::block_part_run part(std::string(" 1 5 9; 1 3; 1 3; 0 1 2; 0 1; 0 1;\n") + c.records + "endpart\n");
    ASSERT_TRUE(part.read_part()) << part.transcript();
    define_density_function(part.rc().ws);
    std::vector<float> positions(5, -1.0f);
    const thickness_request r = edge_spacing_positions(part.lists(), first_interval, 5, c.default_ratio, positions);
    for (std::size_t m = 0; m < 5; ++m) EXPECT_NEAR(positions[m], c.positions[m], 2e-6f) << m;
    EXPECT_EQ(r.mode, c.request.mode);
    EXPECT_FLOAT_EQ(r.t1, c.request.t1);
    EXPECT_FLOAT_EQ(r.t2, c.request.t2);
  }
}

TEST(EdgeSpacingLookup, HalvingRatioAndTwoNodeEdges) {
  testing::block_part_run part(
      " 1 5 6; 1 3; 1 3; 0 1 2; 0 1; 0 1;\nres 1 1 1 2 1 1 i 0.5\nres 2 1 1 3 1 1 i 4\nendpart\n");
  ASSERT_TRUE(part.read_part()) << part.transcript();
  std::vector<float> p(5);
  (void)edge_spacing_positions(part.lists(), first_interval, 5, 1.0f, p);
  for (std::size_t m = 1; m + 1 < 5; ++m) EXPECT_NEAR((p[m + 1] - p[m]) / (p[m] - p[m - 1]), 0.5f, 1e-5f);
  // An edge of two nodes is 0 and 1 whatever its record says.
  std::vector<float> two{7, 7};
  (void)edge_spacing_positions(part.lists(), {5, 1, 1, 6, 1, 1}, 2, 3.0f, two);
  EXPECT_EQ(two, (std::vector<float>{0, 1}));
  // One node sets nothing.
  std::vector<float> one{7};
  (void)edge_spacing_positions(part.lists(), {5, 1, 1, 5, 1, 1}, 1, 3.0f, one);
  EXPECT_EQ(one[0], 7.0f);
}

TEST(EdgeSpacingLookup, MirrorTurnsAProgressionEndForEnd) {
  std::vector<float> p{0, 0.1f, 0.3f, 0.6f, 1};
  mirror_positions(p);
  const std::vector<float> expected{0, 0.4f, 0.7f, 0.9f, 1};
  for (std::size_t m = 0; m < 5; ++m) EXPECT_NEAR(p[m], expected[m], 1e-6f);
  std::vector<float> odd{0, 0.25f, 1};
  mirror_positions(odd);
  EXPECT_NEAR(odd[1], 0.75f, 1e-6f);
}

}  // namespace
}  // namespace hf::part
