// Interface face pairing: identical and reversed faces, a face far outside
// the first set's box, the side order of the pairs, and empty sets.
#include "part/interfaces/interface_face_pairing.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace hf::part {
namespace {

// Nodes 1-4: the unit square at z = 0; 5-8 the same at z = 1; 9-12 at z = -1;
// 13-16 a square far away at x = 50.
struct nodes {
    std::vector<float> x, y, z;
    nodes() {
        for (const float level : {0.0F, 1.0F, -1.0F}) add_square(0.0F, level);
        add_square(50.0F, 0.0F);
    }
    void add_square(float x0, float level) {
        const float sx[] = {0, 1, 1, 0}, sy[] = {0, 0, 1, 1};
        for (int c = 0; c < 4; ++c) {
            x.push_back(x0 + sx[c]);
            y.push_back(sy[c]);
            z.push_back(level);
        }
    }
};

TEST(InterfaceFacePairing, MatchesCornersAndOrdersTheSides) {
    const nodes n;
    const std::vector<quad_face> first{{1, 2, 3, 4}};
    struct pairing_case {
        const char* name;
        quad_face second;
        face_pair expected;
    };
    const pairing_case cases[] = {
        {"identical face", {1, 2, 3, 4}, {1, 2, 3, 4, 1, 2, 3, 4}},
        {"reversed face", {4, 3, 2, 1}, {1, 2, 3, 4, 1, 2, 3, 4}},
        {"turned face above", {6, 7, 8, 5}, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"face below: the halves exchange", {9, 10, 11, 12}, {9, 10, 11, 12, 1, 2, 3, 4}},
        {"face far outside the box", {13, 14, 15, 16}, {1, 2, 3, 4, 13, 14, 15, 16}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<quad_face> second{c.second};
        const std::vector<face_pair> pairs = pair_interface_faces(n.x, n.y, n.z, first, second);
        ASSERT_EQ(pairs.size(), 1U);
        EXPECT_EQ(pairs[0], c.expected);
    }
}

// Nodes a few units of the last subnormal place apart: a cell edge that a
// factor of 1.25 rounds back to itself must still grow until the cells fit.
TEST(InterfaceFacePairing, SubnormalNodesArePaired) {
    const float u = std::numeric_limits<float>::denorm_min();
    const std::vector<float> x{0, u, u, 0, 3 * u, 4 * u, 4 * u, 3 * u}, y{0, 0, u, u, 3 * u, 3 * u, 4 * u, 4 * u},
        z(8, 0.0F);
    const std::vector<quad_face> first{{1, 2, 3, 4}, {5, 6, 7, 8}}, second{{5, 6, 7, 8}};
    // Squared distances this small vanish, so which face of the first set
    // is taken is not asked: only that the pairing ends with its pair.
    const std::vector<face_pair> pairs = pair_interface_faces(x, y, z, first, second);
    EXPECT_EQ(pairs.size(), 1U);
}

// Faces tiny against their spread, spread across most of the reals, or with
// a node at infinity: the grid over the nodes stays within its bounds and the
// face of the second set pairs with the face of the first it lies on.
TEST(InterfaceFacePairing, FacesOfAnySizeAndSpreadArePaired) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct spread_case {
        const char* name;
        float side, apart;
        bool first_at_infinity;
    };
    const spread_case cases[] = {
        {"tiny faces", 1e-18F, 10.0F, false},
        {"subnormal faces far apart", 1e-40F, 1.0F, false},
        {"huge spread", 1.0F, 1e38F, false},
        {"tiny faces, huge spread", 1e-18F, 3e38F, false},
        {"a node at infinity", 1.0F, 10.0F, true},
    };
    for (const spread_case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<float> x, y, z;
        const auto quad = [&](float x0) {
            for (const auto& [dx, dy] : {std::array<float, 2>{0, 0}, {1, 0}, {1, 1}, {0, 1}}) {
                x.push_back(x0 + dx * c.side);
                y.push_back(dy * c.side + 0.25F * dx * c.side);
                z.push_back(0.0F);
            }
        };
        quad(0.0F);      // nodes 1-4, the face far from the second set's
        quad(c.apart);   // nodes 5-8
        quad(c.apart);   // nodes 9-12, the second set's face on it
        if (c.first_at_infinity) x[0] = inf;
        const std::vector<quad_face> first{{1, 2, 3, 4}, {5, 6, 7, 8}}, second{{9, 10, 11, 12}};
        const std::vector<face_pair> pairs = pair_interface_faces(x, y, z, first, second);
        ASSERT_EQ(pairs.size(), 1U);
        for (const int32_t n : pairs[0]) EXPECT_GE(n, 5) << "paired with the far face";
    }
}

TEST(InterfaceFacePairing, EmptySetsGiveNoPairs) {
    const nodes n;
    const std::vector<quad_face> some{{1, 2, 3, 4}};
    EXPECT_TRUE(pair_interface_faces(n.x, n.y, n.z, {}, some).empty());
    EXPECT_TRUE(pair_interface_faces(n.x, n.y, n.z, some, {}).empty());
    EXPECT_TRUE(pair_interface_faces({}, {}, {}, some, some).empty());
}

TEST(InterfaceFacePairing, ManyFacesPairWithTheirNeighbours) {
    // A 20 x 20 grid of faces paired with its copy one unit above.
    std::vector<float> x, y, z;
    for (int level = 0; level < 2; ++level)
        for (int j = 0; j <= 20; ++j)
            for (int i = 0; i <= 20; ++i) {
                x.push_back(float(i));
                y.push_back(float(j));
                z.push_back(float(level));
            }
    const auto node = [](int level, int i, int j) { return 1 + level * 441 + i + 21 * j; };
    std::vector<quad_face> low, high;
    for (int j = 0; j < 20; ++j)
        for (int i = 0; i < 20; ++i) {
            low.push_back({node(0, i, j), node(0, i + 1, j), node(0, i + 1, j + 1), node(0, i, j + 1)});
            high.push_back({node(1, i, j), node(1, i + 1, j), node(1, i + 1, j + 1), node(1, i, j + 1)});
        }
    const std::vector<face_pair> pairs = pair_interface_faces(x, y, z, low, high);
    ASSERT_EQ(pairs.size(), 400U);
    for (std::size_t f = 0; f < pairs.size(); ++f) {
        for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(pairs[f][4 + c], high[f][c] ) << f;
    }
}

}  // namespace
}  // namespace hf::part
