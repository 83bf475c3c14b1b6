// Interface contact items: each slave face paired with the nearest master
// face, its corners turned to run along the slave corners; on a skewed pair
// of sheets whose master side is numbered the other way round.
#include "merge/conditions/interface_contact.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <vector>

namespace hf::merge::interface_contact_test {

// A node table over the points, node n at index n - 1.
struct point_table {
  explicit point_table(const std::vector<std::array<float, 3>>& points) : words(5 * points.size(), 0) {
    const std::size_t n = points.size();
    for (std::size_t i = 0; i < n; ++i) {
      for (std::size_t d = 0; d < 3; ++d) words[d * n + i] = std::bit_cast<int32_t>(points[i][d]);
    }
    view.words = words;
    view.node_count = static_cast<int32_t>(n);
  }
  std::vector<int32_t> words;
  node_table_view view;
};

// Two sheets of 3 x 1 quads, the slave one at z = 0 and the master one
// just above it, both sheared along x; master nodes numbered from the far end.
point_table skewed_sheets() {
  std::vector<std::array<float, 3>> p;
  for (int s = 0; s < 2; ++s) {
    for (int j = 0; j < 2; ++j) {
      for (int i = 0; i < 4; ++i) {
        const int ii = s == 0 ? i : 3 - i;
        p.push_back({static_cast<float>(ii) + 0.3f * static_cast<float>(j), static_cast<float>(j),
                     0.05f * static_cast<float>(s) + 0.01f * static_cast<float>(ii)});
      }
    }
  }
  return point_table(p);
}

TEST(InterfaceContact, SlaveFacesPairWithTheMasterFacesOpposite) {
  const point_table t = skewed_sheets();
  // Slave quads (nodes 1..8): i, i+1, i+5, i+4. Master nodes 9..16, i reversed.
  std::vector<contact_face> slave;
  std::vector<contact_face> master;
  for (int32_t i = 1; i <= 3; ++i) slave.push_back({i, i + 1, i + 5, i + 4});
  for (int32_t i = 1; i <= 3; ++i) master.push_back({8 + i, 8 + i + 4, 8 + i + 5, 8 + i + 1});
  const std::vector<contact_item> items = build_interface_contact_items(t.view, slave, master);
  ASSERT_EQ(items.size(), 3u);
  // Slave quad 1 (x 0..1) lies under master quad 3 (nodes 11 12 16 15 run x 1..0).
  EXPECT_EQ(items[0], (contact_item{1, 2, 6, 5, 12, 11, 15, 16}));
  EXPECT_EQ(items[2], (contact_item{3, 4, 8, 7, 10, 9, 13, 14}));
}

TEST(InterfaceContact, NoMasterOrUnknownNodesGiveNoItems) {
  const point_table t = skewed_sheets();
  EXPECT_TRUE(build_interface_contact_items(t.view, {{1, 2, 6, 5}}, {}).empty());
  EXPECT_TRUE(build_interface_contact_items(t.view, {{1, 2, 6, 5}}, {{9, 13, 14, 99}}).empty());
  EXPECT_EQ(build_interface_contact_items(t.view, {{1, 2, 6, 0}, {1, 2, 6, 5}}, {{9, 13, 14, 10}}).size(), 1u);
}

// Two master quads of side `side`, the second `apart` along x (or at x =
// infinity), and a slave quad at the second one: the grid over the master
// centres stays within its bounds however far the faces lie apart for their
// size, and the slave pairs with the master it lies on.
TEST(InterfaceContact, FacesTinyAgainstTheirSpreadArePaired) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  struct spread_case {
    const char* name;
    float side, apart;
  };
  const spread_case cases[] = {
      {"tiny faces", 1e-18f, 10.0f},
      {"subnormal faces", 1e-40f, 10.0f},
      {"huge spread", 1.0f, 1e38f},
      {"tiny faces, huge spread", 1e-18f, 3e38f},
      {"a master at infinity", 1e-18f, inf},
  };
  for (const spread_case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool far_is_finite = std::isfinite(c.apart);
    const float at = far_is_finite ? c.apart : 5.0f;  // the slave and its master
    std::vector<std::array<float, 3>> p;
    const auto quad = [&](float x0, float y0) {
      for (const auto& [dx, dy] : {std::array<float, 2>{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
        p.push_back({x0 + dx * c.side, y0 + dy * c.side + 0.5f * dx * c.side, 0.0f});
      }
    };
    quad(far_is_finite ? 0.0f : at, 0.0f);  // master 1: the one found when the other is at infinity
    quad(far_is_finite ? at : inf, 0.0f);   // master 2
    quad(at, 0.0f);                         // the slave
    const point_table t(p);
    const std::vector<contact_item> items =
        build_interface_contact_items(t.view, {{9, 10, 11, 12}}, {{1, 2, 3, 4}, {5, 6, 7, 8}});
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0], far_is_finite ? (contact_item{9, 10, 11, 12, 5, 6, 7, 8})
                                      : (contact_item{9, 10, 11, 12, 1, 2, 3, 4}));
  }
}

}  // namespace hf::merge::interface_contact_test
