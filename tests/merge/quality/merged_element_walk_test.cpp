// Tests of the brick walk behind the merge-phase measures: the items and
// their values on any count of workers, over more than one block of bricks.
#include "merge/quality/merged_element_walk.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../face_tables/merged_model_fixture.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"
#include "merge/quality/merged_measure_commands.h"

namespace hf::merge {
namespace {

using testing_support::lattice;
using testing_support::merged_model;
using testing_support::model_point;

// A lattice of 52 x 52 x 52 nodes (132,651 bricks: more than one block),
// turned and warped so that no brick is axis-aligned or like its neighbour,
// with one node pushed through its neighbours so that the bricks about it
// fold. Material 2 is hidden; one brick names a node beyond the table and
// one record is deleted.
class warped_block : public ::testing::Test {
 protected:
  void SetUp() override {
    const lattice l{52, 52, 52, 0.1f};
    std::vector<model_point> p = l.points();
    for (model_point& q : p) {
      const float x = q.x + 0.02f * std::sin(3.1f * q.y + 1.3f * q.z), y = q.y + 0.015f * std::cos(2.3f * q.x);
      const float z = q.z + 0.01f * std::sin(1.7f * q.x + 2.9f * q.y);
      q = {0.8660254f * x - 0.5f * y, 0.5f * x + 0.8660254f * y, z};
    }
    p[static_cast<std::size_t>(l.node(20, 20, 20) - 1)].z -= 0.25f;
    points = p;
    model.set_nodes(p);
    model.set_parts(1);
    model.set_materials(2);
    model.set_material_shown(2, 0);
    int32_t live = 0;
    for (int32_t k = 0; k + 1 < l.nk; ++k) {
      for (int32_t j = 0; j + 1 < l.nj; ++j) {
        for (int32_t i = 0; i + 1 < l.ni; ++i) {
          const int32_t material = (i + j + k) % 97 == 5 ? 2 : 1;
          std::array<int32_t, 8> c = l.cell(i, j, k);
          if (i == 7 && j == 50 && k == 50) c[5] = model.node_count() + 3;
          model.add_brick(c, (i == 12 && j == 3 && k == 20) ? 0 : material, 0);
          if (!(i == 12 && j == 3 && k == 20)) ++live;
        }
      }
    }
    model.set_part_range(1, 7, 1, live);
  }
  merge_context context() { return {model.rc(), session.phase(), session.faces(), session.display(), hooks}; }

  struct visited {
    std::array<int32_t, 8> nodes;
    std::vector<uint32_t> bits;
    bool bad;
    bool operator==(const visited&) const = default;
  };
  std::vector<visited> walk(part::measure_code code, int32_t threads) {
    model.rc().thread_count = threads;
    merge_context mc = context();
    std::vector<visited> items;
    EXPECT_TRUE(walk_merged_items(mc, code, change_values::successor_only, [&](const merged_item& item) {
      visited v{item.nodes, {}, item.values.bad};
      for (const float x : item.values.view()) v.bits.push_back(std::bit_cast<uint32_t>(x));
      items.push_back(v);
    }));
    return items;
  }
  part::hex_corners corners_of(const std::array<int32_t, 8>& nodes) const {
    part::hex_corners e;
    for (std::size_t c = 0; c < 8; ++c) {
      const model_point& q = points[static_cast<std::size_t>(nodes[c] - 1)];
      e.x[c] = q.x;
      e.y[c] = q.y;
      e.z[c] = q.z;
      e.nodes[c] = nodes[c];
    }
    return e;
  }

  std::vector<model_point> points;
  merged_model model;
  merge_session session;
  merge_hooks hooks;
};

TEST_F(warped_block, BrickValuesAreTheSameOnAnyCountOfWorkers) {
  for (const part::measure_code code : {part::measure_code::jacobian, part::measure_code::volume,
                                        part::measure_code::warp}) {
    SCOPED_TRACE(static_cast<int>(code));
    const std::vector<visited> one = walk(code, 1);
    // Every shown live brick with its nodes in the table, in file order.
    ASSERT_EQ(one.size(), 132651u - 1 - 1 - 1246);
    EXPECT_TRUE(walk(code, 3) == one);
    for (std::size_t n = 0; n < one.size(); n += 29) {
      const part::element_values want = part::brick_measure_values(code, corners_of(one[n].nodes));
      std::vector<uint32_t> bits;
      for (const float x : want.view()) bits.push_back(std::bit_cast<uint32_t>(x));
      ASSERT_EQ(one[n].bits, bits) << "item " << n;
      ASSERT_EQ(one[n].bad, want.bad) << "item " << n;
    }
  }
}

TEST_F(warped_block, MeasureReportIsTheSameOnAnyCountOfWorkers) {
  std::string first_text;
  std::vector<float> first_bins;
  for (const int32_t threads : {1, 3}) {
    SCOPED_TRACE(threads);
    model.rc().thread_count = threads;
    merge_context mc = context();
    run::testing_support::captured_output out;
    report_merged_element_measure(mc, session.phase().quality.graph(), part::measure_code::jacobian);
    const std::string text = out.text();
    const auto& bins = session.phase().quality.graph().bins;
    std::vector<float> column(bins.begin() + 2 * part::histogram_bins, bins.begin() + 3 * part::histogram_bins);
    if (threads == 1) {
      first_text = text;
      first_bins = column;
      EXPECT_NE(text.find(" elements have a negative Jacobian"), std::string::npos) << text;
      EXPECT_NE(text.find(" measure ranges from "), std::string::npos) << text;
    } else {
      EXPECT_EQ(text, first_text);
      EXPECT_EQ(column, first_bins);
    }
  }
}

}  // namespace
}  // namespace hf::merge
