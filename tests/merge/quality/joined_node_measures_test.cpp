// Tests of the measures and masses of a merged model whose merge joined
// nodes: every item reads the mesh as merged, each joined node at the place
// of the first node of its merged number, as the same model typed at those
// places reads.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../face_tables/merged_model_fixture.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "merge/face_tables/face_build_support.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"
#include "merge/quality/mass_reports.h"
#include "merge/quality/merged_element_walk.h"

namespace hf::merge {
namespace {

using testing_support::merged_model;
using testing_support::model_point;

// One super block of 5 x 2 x 2 nodes, i fastest, its planes i = 1 .. 5 at
// x = 0, 1.0009, 1.0004, 1, 2.5 (the two cells after the first thin and
// inside out), sheared and turned so that no edge is axis-aligned. In the
// joined model a merge gave planes 2, 3 and 4 one merged number a row, the
// nodes keeping their own places; its twin has planes 3 and 4 typed at
// plane 2's places and no nodes joined. Four bricks along i and one shell
// on the top of the cell between planes 4 and 5 (two of its corners
// joined), in one part.
class joined_planes : public ::testing::Test {
 protected:
  static constexpr int32_t ni = 5;
  static constexpr std::array<float, ni> plane_x{0.0f, 1.0009f, 1.0004f, 1.0f, 2.5f};
  static int32_t node(int32_t i, int32_t j, int32_t k) { return 1 + i + ni * (j + 2 * k); }
  static model_point place(float x, int32_t j, int32_t k) {
    const float y = 1.5f * static_cast<float>(j), z = 0.75f * static_cast<float>(k);
    const float sx = x + 0.2f * y - 0.15f * z, sy = y + 0.1f * x, sz = z + 0.05f * x * y;
    return {0.8f * sx - 0.6f * sy, 0.6f * sx + 0.8f * sy, sz};
  }
  static std::array<int32_t, 8> cell(int32_t i) {
    return {node(i, 0, 0), node(i + 1, 0, 0), node(i + 1, 1, 0), node(i, 1, 0),
            node(i, 0, 1), node(i + 1, 0, 1), node(i + 1, 1, 1), node(i, 1, 1)};
  }

  // The model with planes 3 and 4 at their own places (joined) or at
  // plane 2's (typed).
  static void build(merged_model& m, bool joined) {
    std::vector<model_point> p;
    for (int32_t k = 0; k < 2; ++k) {
      for (int32_t j = 0; j < 2; ++j) {
        for (int32_t i = 0; i < ni; ++i) {
          const bool moved = !joined && (i == 2 || i == 3);
          p.push_back(place(plane_x[static_cast<std::size_t>(moved ? 1 : i)], j, k));
        }
      }
    }
    m.set_nodes(p);
    // Merged numbers in node order: a row's planes 2-4 share one.
    const auto n = static_cast<std::size_t>(m.node_count());
    std::span<int32_t> numbers = m.rc().ws.array(run::ws_slot::global_nodes).subspan(3 * n, n);
    int32_t next = 0;
    for (std::size_t v = 0; v < n; ++v) {
      const auto i = static_cast<int32_t>(v % ni);
      numbers[v] = (joined && (i == 2 || i == 3)) ? numbers[v - 1] : ++next;
    }
    m.rc().state.set_state_word(run::state_word::merged_node_count, next);
    m.set_parts(1);
    m.set_materials(1);
    ASSERT_TRUE(m.rc().ws.resize_ws_array(run::ws_slot::material_properties, 175));
    ASSERT_TRUE(m.rc().ws.resize_ws_array(run::ws_slot::part_values, 25));
    m.set_part_range(1, 1, 1, m.node_count());
    for (int32_t i = 0; i + 1 < ni; ++i) m.add_brick(cell(i), 1, 0);
    m.set_part_range(1, 7, 1, ni - 1);
    m.add_shell({node(3, 0, 1), node(4, 0, 1), node(4, 1, 1), node(3, 1, 1)}, 1, 0);
    m.set_part_range(1, 26, 1, 1);
    m.set_part_range(1, 5, 1, 1);
    run::run_context& rc = m.rc();
    ASSERT_EQ(io::save_super_block_record(rc.io, rc.comments, {1, ni, 1, 2, 1, 2}), 0);
  }
  void SetUp() override {
    build(joined, true);
    build(typed, false);
  }

  struct item_values {
    merged_item_kind kind;
    std::vector<uint32_t> bits;
    bool bad;
    bool operator==(const item_values&) const = default;
  };
  std::vector<item_values> walk(merged_model& m, part::measure_code code, change_values change) {
    merge_context mc{m.rc(), session.phase(), session.faces(), session.display(), hooks};
    std::vector<item_values> items;
    EXPECT_TRUE(walk_merged_items(mc, code, change, [&](const merged_item& item) {
      item_values v{item.kind, {}, item.values.bad};
      for (const float x : item.values.view()) v.bits.push_back(std::bit_cast<uint32_t>(x));
      items.push_back(v);
    }));
    return items;
  }
  static std::string mass_reports(merged_model& m) {
    const mass_inputs in{.rc = m.rc(), .integration_order = 2, .beams = {}};
    run::testing_support::captured_output out;
    report_mass_table(in);
    report_mass_quantities(in, "tmas    ", {});
    report_mass_quantities(in, "cent    ", {});
    return out.text();
  }

  merged_model joined, typed;
  merge_session session;
  merge_hooks hooks;
};

TEST_F(joined_planes, CoordinatesAsMergedTakeTheFirstNodeOfEachMergedNumber) {
  const int32_t n = joined.node_count();
  ASSERT_TRUE(run::nodes_are_joined(joined.rc().state, n));
  ASSERT_FALSE(run::nodes_are_joined(typed.rc().state, n));
  const face_support::node_coordinates want = face_support::copy_node_coordinates(typed.rc().ws, n);
  EXPECT_EQ(face_support::copy_merged_node_coordinates(joined.rc(), n).x, want.x);
  EXPECT_EQ(face_support::copy_merged_node_coordinates(joined.rc(), n).z, want.z);
  // The table keeps each node's own place, which the next merge starts from.
  EXPECT_NE(face_support::copy_node_coordinates(joined.rc().ws, n).x, want.x);
  face_support::node_coordinates spare;
  const face_support::node_coordinate_spans in_place =
      face_support::merged_node_coordinates_in_place(joined.rc(), n, spare);
  EXPECT_EQ(std::vector<float>(in_place.y.begin(), in_place.y.end()), want.y);
  // Without joined nodes the table is read where it lies.
  EXPECT_NE(face_support::merged_node_coordinates_in_place(typed.rc(), n, spare).table_offset, 0);
}

TEST_F(joined_planes, EveryMeasureReadsTheMeshAsMerged) {
  using part::measure_code;
  for (const measure_code code :
       {measure_code::volume, measure_code::avolume, measure_code::jacobian, measure_code::orthogon,
        measure_code::smallest, measure_code::pointvol, measure_code::aspect, measure_code::dvi, measure_code::dli}) {
    for (const change_values change : {change_values::successor_only, change_values::both_neighbours}) {
      SCOPED_TRACE(::testing::Message() << static_cast<int>(code) << " change " << static_cast<int>(change));
      const std::vector<item_values> want = walk(typed, code, change);
      ASSERT_FALSE(want.empty());
      EXPECT_TRUE(walk(joined, code, change) == want);
    }
  }
}

// The warpage compares node numbers: a face of the joined model that
// repeats a merged number (the thin cells' faces across planes 2 to 4) has
// no angle, where the twin's face of four numbers on a line or a point has
// 90; every other face reads as in the twin.
TEST_F(joined_planes, WarpGivesAFaceThatRepeatsAMergedNumberNoAngle) {
  const std::vector<item_values> got = walk(joined, part::measure_code::warp, change_values::successor_only);
  const std::vector<item_values> twin = walk(typed, part::measure_code::warp, change_values::successor_only);
  ASSERT_EQ(got.size(), static_cast<std::size_t>(ni));  // four bricks, then the shell
  ASSERT_EQ(twin.size(), got.size());
  // The faces in the order of the warpage: faces 3 and 4 lie in one plane i.
  constexpr std::array<bool, 6> across_planes{true, true, false, false, true, true};
  int32_t collapsed = 0;
  for (std::size_t b = 0; b < got.size(); ++b) {
    SCOPED_TRACE(b);
    const bool thin = b == 1 || b == 2;
    ASSERT_EQ(got[b].bits.size(), twin[b].bits.size());
    for (std::size_t v = 0; v < got[b].bits.size(); ++v) {
      if (thin && across_planes[v / 2]) {
        EXPECT_EQ(got[b].bits[v], std::bit_cast<uint32_t>(0.0f)) << v;
        collapsed += std::bit_cast<float>(twin[b].bits[v]) == 90.0f ? 1 : 0;
      } else {
        EXPECT_EQ(got[b].bits[v], twin[b].bits[v]) << v;
      }
    }
  }
  EXPECT_GT(collapsed, 0);
}

TEST_F(joined_planes, MassesStandAtTheMergedPlaces) {
  const std::string want = mass_reports(typed);
  // The thin cells weigh nothing as merged: the part is the cube's volume
  // and the last cell's.
  ASSERT_NE(want.find(" VOLUME ="), std::string::npos) << want;
  EXPECT_EQ(mass_reports(joined), want);
  std::vector<float> joined_masses, typed_masses;
  ASSERT_TRUE(lump_nodal_masses({.rc = joined.rc(), .integration_order = 2, .beams = {}}, joined_masses));
  ASSERT_TRUE(lump_nodal_masses({.rc = typed.rc(), .integration_order = 2, .beams = {}}, typed_masses));
  EXPECT_EQ(joined_masses, typed_masses);
}

}  // namespace
}  // namespace hf::merge
