// Quadratic nodes: mid-edge nodes at the midpoints of the vertex lattice's
// edges in all three directions, the statuses that qualify an edge and a
// node, the even index counts, mid-face positions, element order 1 and the
// two-dimensional twin.
#include "part/interpolation/quadratic_nodes.h"

#include <gtest/gtest.h>

#include <vector>

#include "interpolation_fixture.h"

namespace hf::part {
namespace {

using testing::point;
using testing::test_nodes;

// Every component of curved() is positive for indices from 1, so a node that still reads these
// negative values was never written.
constexpr point unplaced{-99.0F, -99.0F, -99.0F};

// Each value is a small multiple of 1/8, so float holds it and the halves taken by midpoint()
// exactly and the tests can compare with EXPECT_EQ. The squares keep a midpoint apart from the
// surface: between i = 1 and i = 3, x goes from 0.5 to 4.5 with midpoint 2.5, while curved() gives
// 2.0 at i = 2.
point curved(int32_t i, int32_t j, int32_t k) {
    return {float(i * i) * 0.5F, float(j) + 0.25F * float(i * k), float(k * k * j) * 0.125F};
}

// A part with every all-odd (vertex) node at curved() with status -1 and
// every other node unplaced.
void give_vertices(test_nodes& n) {
    const part_node_arrays& a = n.nodes;
    n.fill([&](int32_t i, int32_t j, int32_t k) {
        const bool vertex = i % 2 == 1 && j % 2 == 1 && (a.nk == 1 || k % 2 == 1);
        return vertex ? curved(i, j, k) : unplaced;
    });
    for (int32_t k = 1; k <= a.nk; ++k) {
        for (int32_t j = 1; j <= a.nj; ++j) {
            for (int32_t i = 1; i <= a.ni; ++i) {
                const bool vertex = i % 2 == 1 && j % 2 == 1 && (a.nk == 1 || k % 2 == 1);
                // This pass sets the status of every node, so a test that wants another status on
                // a vertex or mid-edge node has to assign it after give_vertices().
                n.code(i, j, k) = vertex ? node_status::given_corner : node_status::plain;
            }
        }
    }
}

point midpoint(const point& a, const point& b) {
    return {0.5F * b[0] + 0.5F * a[0], 0.5F * b[1] + 0.5F * a[1], 0.5F * b[2] + 0.5F * a[2]};
}

TEST(QuadraticNodes, MidEdgeNodesGoHalfwayBetweenTheirVertices) {
    test_nodes n(6, 5, 3);  // an even count in i: nothing at i = 6
    give_vertices(n);
    place_quadratic_nodes(n.nodes, 2);
    for (int32_t k = 1; k <= 3; ++k) {
        for (int32_t j = 1; j <= 5; ++j) {
            for (int32_t i = 1; i <= 6; ++i) {
                SCOPED_TRACE(::testing::Message() << "node " << i << " " << j << " " << k);
                // The number of odd indices tells the kind of node: 3 a vertex, 2 a mid-edge node,
                // 1 a mid-face node, 0 an element centre.
                const int odd = (i % 2) + (j % 2) + (k % 2);
                if (odd == 3 && i < 6) {
                    // Nodes such as (6, 1, 1) also have two odd indices, but their edge would end
                    // at i = 7, outside the part. The bound i < 6 sends them to the last branch,
                    // which expects them untouched.
                    EXPECT_EQ(n.code(i, j, k), node_status::given_corner);
                } else if (odd == 2 && i < 6) {
                    // The edge runs along the one even index.
                    const int32_t di = i % 2 == 0 ? 1 : 0, dj = j % 2 == 0 ? 1 : 0, dk = k % 2 == 0 ? 1 : 0;
                    // Node (2, 1, 3) gives di = 1 and dj = dk = 0, so its ends are the vertices
                    // (1, 1, 3) and (3, 1, 3).
                    EXPECT_EQ(n.get(i, j, k), midpoint(curved(i - di, j - dj, k - dk), curved(i + di, j + dj, k + dk)));
                    EXPECT_EQ(n.code(i, j, k), node_status::mid_side);
                } else {
                    EXPECT_EQ(n.get(i, j, k), unplaced);  // mid-face, centre, or beyond the last vertex
                    EXPECT_EQ(n.code(i, j, k), node_status::plain);
                }
            }
        }
    }
}

struct node_status_case {
    const char* name;
    int32_t vertex;  // status of vertex (3, 1, 1)
    int32_t node;    // status of the mid-edge node (2, 1, 1)
    bool placed;
};

// Each case is one edge from (1, 1, 1) to (3, 1, 1). The first vertex stays given, so the result
// depends only on the status of the far vertex and that of the node between. A node is placed just
// where its own status is 0 and the vertex status is -1 or -12.
constexpr node_status_case status_cases[] = {
    {"given vertices", -1, 0, true},
    {"relaxed and ratio-stamped vertices qualify", -12, 0, true},
    {"an unplaced vertex", 0, 0, false},
    {"a partly given vertex", -13, 0, false},
    {"a deleted vertex", -104, 0, false},
    {"a numbered vertex", 7, 0, false},
    {"a fixed mid-edge node keeps its place", -1, -5, false},
    {"a placed mid-edge node is not moved again", -1, -8, false},
};

TEST(QuadraticNodes, OnlyUnplacedNodesOfAssignedEdgesArePlaced) {
    for (const node_status_case& c : status_cases) {
        SCOPED_TRACE(c.name);
        test_nodes n(3, 1, 1);
        give_vertices(n);
        n.code(3, 1, 1) = c.vertex;
        n.code(2, 1, 1) = c.node;
        place_quadratic_nodes(n.nodes, 2);
        if (c.placed) {
            EXPECT_EQ(n.get(2, 1, 1), midpoint(curved(1, 1, 1), curved(3, 1, 1)));
            EXPECT_EQ(n.code(2, 1, 1), node_status::mid_side);
        } else {
            EXPECT_EQ(n.get(2, 1, 1), unplaced);
            // A node that is passed over must keep its status as well as its position.
            EXPECT_EQ(n.code(2, 1, 1), c.node);
        }
    }
}

// All four calls run on the same part before the one comparison, so a write by any of them fails
// the test.
TEST(QuadraticNodes, LinearOrdersAndShortArraysChangeNothing) {
    test_nodes n(5, 5, 5);
    give_vertices(n);
    const std::vector<int32_t> before = n.snapshot();
    place_quadratic_nodes(n.nodes, 1);
    place_quadratic_nodes(n.nodes, 0);
    place_quadratic_nodes_2d(n.nodes, 2);  // three layers: not a two-dimensional part
    part_node_arrays short_status = n.nodes;
    // The status view is one entry shorter than the node count while the coordinates keep their
    // full length, so the call has to notice the mismatch before it writes anything.
    short_status.status = short_status.status.first(short_status.status.size() - 1);
    place_quadratic_nodes(short_status, 2);
    EXPECT_EQ(n.snapshot(), before);
}

TEST(QuadraticNodes, TwoDimensionalPartsUseXAndY) {
    test_nodes n(5, 3, 1, true);
    give_vertices(n);
    place_quadratic_nodes_2d(n.nodes, 2);
    for (int32_t j = 1; j <= 3; ++j) {
        for (int32_t i = 1; i <= 5; ++i) {
            SCOPED_TRACE(::testing::Message() << "node " << i << " " << j);
            // With two indices the count is 2 for a vertex, 1 for a mid-edge node and 0 for a
            // mid-face node, which stays plain.
            const int odd = (i % 2) + (j % 2);
            if (odd != 1) {
                EXPECT_EQ(n.code(i, j), odd == 2 ? node_status::given_corner : node_status::plain);
                continue;
            }
            const int32_t di = i % 2 == 0 ? 1 : 0, dj = j % 2 == 0 ? 1 : 0;
            const point want = midpoint(curved(i - di, j - dj, 1), curved(i + di, j + dj, 1));
            // curved() has a nonzero third component, so the expected point takes only x and y
            // from the midpoint and 0 for z.
            EXPECT_EQ(n.get(i, j), (point{want[0], want[1], 0.0F}));
            EXPECT_EQ(n.code(i, j), node_status::mid_side);
        }
    }
}

}  // namespace
}  // namespace hf::part
