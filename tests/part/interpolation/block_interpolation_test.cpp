// Block interpolation: sub-blocks filled to the trilinear map of their
// corners by the three passes (and by mode 0), edges following their ratio
// in every direction, the status rules of an edge, the quadratic step, thin
// and flat sub-blocks, the weights of an unknown mode, dead nodes, the
// refusals, and the incremental face and block filling.
#include "part/interpolation/block_interpolation.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "block_fixture.h"
#include "part/interpolation/quadratic_nodes.h"

namespace hf::part {
namespace {

using testing::block_part;
using testing::expect_near;
using testing::hexahedron;
using testing::point;

// A non-affine position for the vertices of a part.
point warped(int32_t i, int32_t j, int32_t k) {
    // The products of indices and the square of i make the corner map differ from this function
    // between vertices. With j = k = 1, y is 1.55 at i = 1 and 1.95 at i = 3, so a linear edge
    // gives 1.75 at i = 2 where warped gives 1.7. Expected positions therefore have to be built
    // from the corners, not from warped at the node.
    const auto fi = float(i), fj = float(j), fk = float(k);
    return {fi + 0.1F * fj * fk, 1.5F * fj + 0.05F * fi * fi, fk - 0.2F * fi * fj};
}

// The reduced interval of map m that holds full index n: its two ends.
void interval_of(const std::vector<int32_t>& m, int32_t n, int32_t& lo, int32_t& hi) {
    // The first match wins, so an index shared by two intervals goes to the lower one: in {1, 3,
    // 6}, n = 3 gives 1..3. Either choice gives the same position, because the node is a corner of
    // both. An n outside the map leaves lo and hi as the caller set them, so n has to lie between
    // the first and last entry.
    for (std::size_t r = 0; r + 1 < m.size(); ++r) {
        if (n >= m[r] && n <= m[r + 1]) {
            lo = m[r];
            hi = m[r + 1];
            return;
        }
    }
}

// Expects every node to lie on the trilinear map of its sub-block's corners.
void expect_trilinear(block_part& part, const std::array<std::vector<int32_t>, 3>& maps) {
    // The loops cover every node of the part up to ni, nj and nk, so each map must end at that
    // size and have at least two entries. A direction with a single entry would have no interval
    // to divide by.
    const part_node_arrays& n = part.nodes->nodes;
    for (int32_t k = 1; k <= n.nk; ++k) {
        for (int32_t j = 1; j <= n.nj; ++j) {
            for (int32_t i = 1; i <= n.ni; ++i) {
                int32_t lo[3] = {};
                int32_t hi[3] = {};
                const int32_t at[3] = {i, j, k};
                for (int d = 0; d < 3; ++d) interval_of(maps[static_cast<std::size_t>(d)], at[d], lo[d], hi[d]);
                hexahedron h;
                for (int a = 0; a < 2; ++a) {
                    for (int b = 0; b < 2; ++b) {
                        for (int c = 0; c < 2; ++c) {
                            // Each corner comes from warped at the interval ends in full indices,
                            // the same values that give_vertices stored, so the reference does not
                            // depend on any node the passes placed.
                            h.c[a][b][c] = warped(a ? hi[0] : lo[0], b ? hi[1] : lo[1], c ? hi[2] : lo[2]);
                        }
                    }
                }
                double f[3];
                // The fraction is 0 at the lower bound and 1 at the upper, as hexahedron::at
                // expects. Node 4 in the interval 3..6 gives 1/3.
                for (int d = 0; d < 3; ++d) f[d] = double(at[d] - lo[d]) / double(hi[d] - lo[d]);
                SCOPED_TRACE(::testing::Message() << "node " << i << " " << j << " " << k);
                expect_near(part.nodes->get(i, j, k), h.at(f[0], f[1], f[2]), 2e-5F);
                const int32_t code = part.nodes->code(i, j, k);
                const bool vertex = code == node_status::given_corner;
                // Placed nodes must carry the interpolated status as well as the right position;
                // only the vertices keep the status they were given.
                EXPECT_TRUE(vertex || code == node_status::interpolated) << code;
            }
        }
    }
}

// Full indices at the reduced ones: 6 x 4 x 5 nodes in four sub-blocks. The i intervals have
// different lengths (2 and 3), so weights left over from one sub-block would show up as wrong
// positions in the next.
const std::array<std::vector<int32_t>, 3> two_by_one_by_two{{{1, 3, 6}, {1, 4}, {1, 3, 5}}};

// Runs the passes in their order of dependence, faces after edges and interiors after faces, and
// checks between calls that none places nodes belonging to a later one. No ratios are stored, so
// the edges are uniform and the trilinear map is the expected result.
TEST(BlockInterpolation, SubBlocksGetTheTrilinearMapOfTheirCorners) {
    block_part part(two_by_one_by_two);
    part.build_sub_blocks();
    part.give_vertices(warped);
    part.run(block_pass::edges);
    // Node (2, 2, 2) is strictly inside the first sub-block, i 1..3, j 1..4, k 1..3, so it may
    // only appear after the interiors pass.
    EXPECT_TRUE(part.is_unplaced(2, 2, 2));  // edges only
    EXPECT_EQ(part.nodes->code(2, 1, 1), node_status::interpolated);
    part.run(block_pass::faces);
    EXPECT_TRUE(part.is_unplaced(2, 2, 2));
    // Node (2, 2, 1) lies on face k = 1 and on no edge, which makes it a witness for the faces
    // pass alone.
    EXPECT_EQ(part.nodes->code(2, 2, 1), node_status::interpolated);
    part.run(block_pass::interiors);
    expect_trilinear(part, two_by_one_by_two);

    // Mode 0, each sub-block in turn, comes to the same words; and a second
    // call changes nothing.
    block_part at_once(two_by_one_by_two);
    at_once.build_sub_blocks();
    at_once.give_vertices(warped);
    at_once.run(block_pass::all);
    // Snapshots are compared for equality without a tolerance, so the order of filling may not
    // change even the last bit of a coordinate.
    EXPECT_EQ(at_once.nodes->snapshot(), part.nodes->snapshot());
    at_once.run(block_pass::all);
    EXPECT_EQ(at_once.nodes->snapshot(), part.nodes->snapshot());
}

// One row per ratio for an edge of three intervals. With ratio 2 the intervals 1, 2, 4 add up to
// 7, so nodes 2 and 3 sit at distances 1 and 3; with 0.5 they are 4, 2, 1, giving 4 and 6.
struct ratio_case {
    const char* name;
    float ratio;
    float second, third;  // expected distance of nodes 2 and 3 from node 1, edge length 7
};

constexpr ratio_case ratio_cases[] = {
    {"nothing stored: uniform", 0.0F, 7.0F / 3.0F, 14.0F / 3.0F},
    {"negative: uniform", -1.0F, 7.0F / 3.0F, 14.0F / 3.0F},
    {"within 2.5e-6 of 1: uniform", 1.000002F, 7.0F / 3.0F, 14.0F / 3.0F},
    {"2: lengths 1 : 2 : 4", 2.0F, 1.0F, 3.0F},
    {"0.5: lengths 4 : 2 : 1, filled from the far end", 0.5F, 4.0F, 6.0F},
};

// Repeats the ratio table for i-, j- and k-edges, so that a mix-up of directions in the ratio
// arrays or the edge walk shows up. All four parallel edges of the sub-block are graded and
// checked.
TEST(BlockInterpolation, EdgesFollowTheRatioAtTheirLowerCorner) {
    for (int d = 0; d < 3; ++d) {
        for (const ratio_case& c : ratio_cases) {
            SCOPED_TRACE(::testing::Message() << "direction " << d << ": " << c.name);
            std::array<std::vector<int32_t>, 3> maps{{{1, 2}, {1, 2}, {1, 2}}};
            // Only direction d has nodes between its ends; the other two have two nodes each, so
            // the only nodes to place are nodes 2 and 3 of the four edges along d.
            maps[static_cast<std::size_t>(d)] = {1, 4};
            block_part part(maps);
            part.build_sub_blocks();
            // 7 along d; the four edges apart across it.
            part.give_vertices([d](int32_t i, int32_t j, int32_t k) {
                // Along d the two vertices lie at 0 and 7. Across it, the offset (index - 1) * (e
                // + 1) keeps the four edges apart.
                const int32_t at[3] = {i, j, k};
                point p{};
                for (int e = 0; e < 3; ++e) {
                    p[static_cast<std::size_t>(e)] = e == d ? (at[e] == 4 ? 7.0F : 0.0F) : float((at[e] - 1) * (e + 1));
                }
                return p;
            });
            for (int32_t b = 1; b <= 2; ++b) {
                for (int32_t e = 1; e <= 2; ++e) {
                    // An edge reads its ratio at the reduced node of its lower end, so the index
                    // along d is 1 while b and e run over the other two directions in i, j, k
                    // order. The readback below uses the same order for p and q.
                    if (d == 0) part.set_ratio(0, 1, b, e, c.ratio);
                    if (d == 1) part.set_ratio(1, b, 1, e, c.ratio);
                    if (d == 2) part.set_ratio(2, b, e, 1, c.ratio);
                }
            }
            part.run(block_pass::edges);
            for (int32_t b = 1; b <= 2; ++b) {
                for (int32_t e = 1; e <= 2; ++e) {
                    for (int32_t m = 2; m <= 3; ++m) {
                        // The two fixed indices in i, j, k order.
                        int32_t at[3] = {};
                        at[d] = m;
                        const int p = d == 0 ? 1 : 0;
                        const int q = d == 2 ? 1 : 2;
                        at[p] = b;
                        at[q] = e;
                        const point got = part.nodes->get(at[0], at[1], at[2]);
                        EXPECT_NEAR(got[static_cast<std::size_t>(d)], m == 2 ? c.second : c.third, 2e-6F);
                        EXPECT_EQ(part.nodes->code(at[0], at[1], at[2]), node_status::interpolated);
                    }
                }
            }
        }
    }
}

// A 10-cell edge pinned: every node the law in double rounded once to the
// 32-bit coordinate (a running sum in float put them 1 or 2 spacings off).
TEST(BlockInterpolation, TenCellEdgesPinnedToTheLawRoundedOnce) {
    // Ends of the pinned edge. At ratio 1 each of the ten intervals is a tenth of the way, so x at
    // node 2 is 0.3 + 0.16 = 0.46. At ratio 1.2 the first interval is 0.2 / (1.2^10 - 1), about
    // 0.0385 of the length, and x is about 0.3616.
    const point a{0.3F, -1.2F, 0.1F}, b{1.9F, 0.7F, 0.4F};
    const struct {
        float ratio;
        std::array<point, 9> nodes;
    } cases[] = {
        {1.0F,
             {{{0x1.d70a3ep-2F, -0x1.028f5cp+0F, 0x1.0a3d7p-3F},
              {0x1.3d70a4p-1F, -0x1.a3d70cp-1F, 0x1.47ae14p-3F},
              {0x1.8f5c28p-1F, -0x1.428f5ep-1F, 0x1.851eb8p-3F},
              {0x1.e147aep-1F, -0x1.c28f5ep-2F, 0x1.c28f5cp-3F},
              {0x1.19999ap+0F, -0x1.000002p-2F, 0x1p-2F},
              {0x1.428f5cp+0F, -0x1.eb852cp-5F, 0x1.1eb852p-2F},
              {0x1.6b851ep+0F, 0x1.0a3d6ep-3F, 0x1.3d70a4p-2F},
              {0x1.947aep+0F, 0x1.47ae14p-2F, 0x1.5c28f6p-2F},
              {0x1.bd70a4p+0F, 0x1.051eb8p-1F, 0x1.7ae148p-2F}}}},
        {1.2F,
             {{{0x1.7250dp-2F, -0x1.20766ap+0F, 0x1.c8efdp-4F},
              {0x1.be0df2p-2F, -0x1.09fa44p+0F, 0x1.00ded4p-3F},
              {0x1.0c7874p-1F, -0x1.ddfdc4p-1F, 0x1.22f3f2p-3F},
              {0x1.4300a2p-1F, -0x1.9d3c0ep-1F, 0x1.4bda14p-3F},
              {0x1.8470d8p-1F, -0x1.4f86ccp-1F, 0x1.7cee3cp-3F},
              {0x1.d2f782p-1F, -0x1.e48dcap-2F, 0x1.b7d33ap-3F},
              {0x1.189958p+0F, -0x1.04c136p-2F, 0x1.fe7fap-3F},
              {0x1.512342p+0F, 0x1.f378f2p-8F, 0x1.29a74p-2F},
              {0x1.94fbf6p+0F, 0x1.4a1336p-2F, 0x1.5c89c6p-2F}}}},
        {0.8F,
             {{{0x1.5125fap-1F, -0x1.8c6fb6p-1F, 0x1.567616p-3F},
              {0x1.e3fcaep-1F, -0x1.bc218p-2F, 0x1.c4971cp-3F},
              {0x1.2cba9ep+0F, -0x1.4a4652p-3F, 0x1.0e58c4p-2F},
              {0x1.5bb7a6p+0F, 0x1.d075acp-5F, 0x1.31968ap-2F},
              {0x1.814edep+0F, 0x1.d93a04p-3F, 0x1.4dc7f4p-2F},
              {0x1.9f617p+0F, 0x1.7b753ep-2F, 0x1.6455e2p-2F},
              {0x1.b7704ep+0F, 0x1.edbbd6p-2F, 0x1.766108p-2F},
              {0x1.caaf64p+0F, 0x1.2493cp-1F, 0x1.84d058p-2F},
              {0x1.da151p+0F, 0x1.49253ap-1F, 0x1.905c9ap-2F}}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.ratio);
        block_part part({{{1, 11}, {1, 2}, {1, 2}}});
        part.build_sub_blocks();
        // Only the edge at j = 1, k = 1 runs exactly from a to b. The other three are shifted by 1
        // in y or z so that no corners coincide.
        part.give_vertices([&](int32_t i, int32_t j, int32_t k) {
            const point& end = i == 11 ? b : a;
            return point{end[0], end[1] + float(j - 1), end[2] + float(k - 1)};
        });
        part.set_ratio(0, 1, 1, 1, c.ratio);
        part.run(block_pass::edges);
        for (int32_t i = 2; i <= 10; ++i) {
            SCOPED_TRACE(i);
            // Exact equality is intended: a tolerance would hide a difference of one float
            // spacing. The table starts at node 2, hence i - 2.
            EXPECT_EQ(part.nodes->get(i, 1, 1), c.nodes[static_cast<std::size_t>(i - 2)]);
        }
    }
}

// Stores one ratio and leaves the other three i-edges without any, so an edge that read a
// neighbour's entry would move away from 1 and 3, or from 7/3.
TEST(BlockInterpolation, EachEdgeReadsTheRatioOfItsOwnCorner) {
    block_part part({{{1, 4}, {1, 2}, {1, 2}}});
    part.build_sub_blocks();
    part.give_vertices([](int32_t i, int32_t j, int32_t k) { return point{i == 4 ? 7.0F : 0.0F, float(j), float(k)}; });
    part.set_ratio(0, 1, 2, 2, 2.0F);  // only the i-edge at j = 2, k = 2
    part.run(block_pass::edges);
    EXPECT_NEAR(part.nodes->get(2, 2, 2)[0], 1.0F, 2e-6F);
    EXPECT_NEAR(part.nodes->get(3, 2, 2)[0], 3.0F, 2e-6F);
    for (const int32_t j : {1, 2}) {
        for (const int32_t k : {1, 2}) {
            if (j == 2 && k == 2) continue;
            EXPECT_NEAR(part.nodes->get(2, j, k)[0], 7.0F / 3.0F, 2e-6F) << j << " " << k;
        }
    }
}

// Nodes 2 and 4 are the ones next to the ends of the edge, and they decide. The middle status does
// not: a relaxed middle does not cause a new placement in the second case, and a fixed middle does
// not prevent one in the last.
struct edge_status_case {
    const char* name;
    int32_t first, middle, last;  // statuses of nodes 2, 3 and 4 of the edge 1..5
    bool placed;
};

constexpr edge_status_case edge_status_cases[] = {
    {"both ends fixed: left alone", node_status::fixed, node_status::plain, node_status::fixed, false},
    {"both ends placed, middle relaxed: left alone", node_status::interpolated, node_status::relaxed,
     node_status::interpolated, false},
    {"first unplaced, last projected: placed anew", node_status::plain, node_status::plain, node_status::on_surface,
     true},
    {"first above -4: placed anew", -3, node_status::fixed, node_status::interpolated, true},
};

TEST(BlockInterpolation, NearEndNodesDecideWhetherAnEdgeIsPlacedAnew) {
    for (const edge_status_case& c : edge_status_cases) {
        SCOPED_TRACE(c.name);
        block_part part({{{1, 5}, {1, 2}, {1, 2}}});
        part.build_sub_blocks();
        part.give_vertices([](int32_t i, int32_t j, int32_t k) { return point{float(i - 1), float(j), float(k)}; });
        const int32_t codes[3] = {c.first, c.middle, c.last};
        // Only the statuses are set, on the edge j = 1, k = 1; the positions remain at
        // unplaced_point. A changed position therefore proves that the edge was placed anew.
        for (int32_t i = 2; i <= 4; ++i) part.nodes->code(i, 1, 1) = codes[i - 2];
        part.run(block_pass::edges);
        for (int32_t i = 2; i <= 4; ++i) {
            if (c.placed) {
                EXPECT_EQ(part.nodes->code(i, 1, 1), node_status::interpolated);
                // When the edge is placed anew all three nodes are overwritten, including one
                // marked fixed or on_surface. The ends are at x = 0 and 4, so uniform spacing puts
                // node i at i - 1.
                expect_near(part.nodes->get(i, 1, 1), {float(i - 1), 1.0F, 1.0F}, 1e-6F);
            } else {
                // An edge left alone keeps both its codes and its positions, even though those
                // positions were never valid coordinates.
                EXPECT_EQ(part.nodes->code(i, 1, 1), codes[i - 2]);
                EXPECT_EQ(part.nodes->get(i, 1, 1), testing::unplaced_point);
            }
        }
    }
}

// With element order 2 the node step is 2, so the passes visit nodes 1, 3, 5 and so on. The nodes
// between them must stay plain and unplaced.
TEST(BlockInterpolation, QuadraticStepPlacesOnlyVertexNodes) {
    // An edge 1..7 has three elements: nodes 3 and 5 at 1/3 and 2/3.
    block_part edge({{{1, 7}, {1, 3}, {1, 3}}});
    edge.build_sub_blocks();
    edge.give_vertices([](int32_t i, int32_t j, int32_t k) { return point{i == 7 ? 6.0F : 0.0F, float(j), float(k)}; });
    edge.run(block_pass::edges, 2);
    EXPECT_NEAR(edge.nodes->get(3, 1, 1)[0], 2.0F, 1e-6F);
    EXPECT_NEAR(edge.nodes->get(5, 1, 1)[0], 4.0F, 1e-6F);
    for (const int32_t i : {2, 4, 6}) EXPECT_TRUE(edge.is_unplaced(i, 1, 1)) << i;
    // The j-edge 1..3 has no node between its ends at step 2, so there is nothing to place on it.
    EXPECT_TRUE(edge.is_unplaced(1, 2, 1));  // a j-edge of one element

    // A whole block: every all-odd node placed, every other node untouched.
    const std::array<std::vector<int32_t>, 3> maps{{{1, 5}, {1, 7}, {1, 5}}};
    block_part part(maps);
    part.build_sub_blocks();
    part.give_vertices(warped);
    part.run(block_pass::all, 2);
    for (int32_t k = 1; k <= 5; ++k) {
        for (int32_t j = 1; j <= 7; ++j) {
            for (int32_t i = 1; i <= 5; ++i) {
                SCOPED_TRACE(::testing::Message() << "node " << i << " " << j << " " << k);
                // Every map starts at 1 and ends at an odd index, so the nodes reached with step 2
                // are those with three odd indices. One even index is enough to leave a node out.
                const bool vertex = i % 2 == 1 && j % 2 == 1 && k % 2 == 1;
                if (!vertex) {
                    EXPECT_TRUE(part.is_unplaced(i, j, k));
                    continue;
                }
                hexahedron h;
                for (int a = 0; a < 2; ++a) {
                    for (int b = 0; b < 2; ++b) {
                        for (int c = 0; c < 2; ++c) h.c[a][b][c] = warped(a ? 5 : 1, b ? 7 : 1, c ? 5 : 1);
                    }
                }
                expect_near(part.nodes->get(i, j, k), h.at((i - 1) / 4.0, (j - 1) / 6.0, (k - 1) / 4.0), 2e-5F);
            }
        }
    }
}

// Covers sub-blocks with no room between their bounds in i: one where the upper bound is a single
// step above the lower, and one where the two are equal.
TEST(BlockInterpolation, ThinAndFlatSubBlocks) {
    // One element wide in i (I2 = I1 + s): the i-edges keep their mid-edge node.
    block_part thin({{{1, 3}, {1, 5}, {1, 3}}});
    thin.build_sub_blocks();
    thin.give_vertices(warped);
    thin.run(block_pass::all, 2);
    EXPECT_TRUE(thin.is_unplaced(2, 1, 1));
    EXPECT_EQ(thin.nodes->code(1, 3, 1), node_status::interpolated);

    // A record with I1 = I2: its j- and k-edges and its single i-face are
    // filled; nothing beyond i = 1, and u gets only u(1) = 1.
    block_part flat({{{1, 5}, {1, 4}, {1, 4}}});
    // Reduced bounds in the order i, j, k low, then i, j, k high. This is the only record of the
    // part, so whatever gets placed comes from the flat face at i = 1.
    flat.add_sub_block({1, 1, 1, 1, 2, 2});
    flat.give_vertices(warped);
    flat.run(block_pass::all);
    hexahedron h;
    for (int b = 0; b < 2; ++b) {
        // Both i sides of the reference get the same corners, which reduces the trilinear map to
        // the bilinear map of the face, whatever the i fraction.
        for (int c = 0; c < 2; ++c) h.c[0][b][c] = h.c[1][b][c] = warped(1, b ? 4 : 1, c ? 4 : 1);
    }
    for (int32_t k = 1; k <= 4; ++k) {
        for (int32_t j = 1; j <= 4; ++j) {
            SCOPED_TRACE(::testing::Message() << "node 1 " << j << " " << k);
            expect_near(flat.nodes->get(1, j, k), h.at(0.0, (j - 1) / 3.0, (k - 1) / 3.0), 2e-5F);
            // The loop stops at 4 because give_vertices has placed vertices at i = 5.
            for (int32_t i = 2; i <= 4; ++i) EXPECT_TRUE(flat.is_unplaced(i, j, k));
        }
    }
    // The value -7 is the fill from the block_part constructor, so it marks entries the passes did
    // not write.
    EXPECT_EQ(flat.wi, (std::vector<float>{1.0F, -7.0F, -7.0F, -7.0F, -7.0F}));
}

// The weight vectors and current_region are written for each sub-block in turn, whatever the mode.
// They therefore show what the last one left behind, while the nodes stay as they were.
TEST(BlockInterpolation, UnknownModePlacesNothingButWritesTheWeights) {
    block_part part(two_by_one_by_two);
    part.build_sub_blocks();
    part.give_vertices(warped);
    const std::vector<int32_t> before = part.nodes->snapshot();
    part.run(static_cast<block_pass>(7));
    EXPECT_EQ(part.nodes->snapshot(), before);
    // The last sub-block is i 3..6, j 1..4, k 3..5; i = 2 keeps the first's.
    EXPECT_EQ(part.wi, (std::vector<float>{1.0F, 0.5F, 1.0F, 2.0F / 3.0F, 1.0F / 3.0F, 0.0F}));
    // A weight is 1 at the lower bound and falls linearly to 0 at the upper: j 1..4 gives 1, 2/3,
    // 1/3, 0.
    EXPECT_EQ(part.wj, (std::vector<float>{1.0F, 2.0F / 3.0F, 1.0F / 3.0F, 0.0F}));
    // Index 3 ends k 1..3 with weight 0 and starts k 3..5 with weight 1. The later sub-block
    // writes last, so 1 remains.
    EXPECT_EQ(part.wk, (std::vector<float>{1.0F, 0.5F, 1.0F, 0.5F, 0.0F}));
    // current_region holds the last sub-block in full indices.
    const auto& r = part.regions.space.current_region;
    // The order is the three lower bounds and then the three upper ones: i 3..6, j 1..4, k 3..5.
    EXPECT_EQ((std::array<int32_t, 6>{r[0], r[1], r[2], r[3], r[4], r[5]}), (std::array<int32_t, 6>{3, 1, 3, 6, 4, 5}));
}

TEST(BlockInterpolation, DeadVertexStopsTheEdgesFacesAndInteriorAroundIt) {
    block_part part({{{1, 3, 5}, {1, 3}, {1, 3}}});
    part.build_sub_blocks();
    part.give_vertices(warped);
    // The code is set after give_vertices, which would otherwise overwrite it with given_corner.
    // The vertex belongs to the second sub-block only.
    part.nodes->code(5, 3, 3) = -15;
    part.run(block_pass::all);
    for (int32_t k = 1; k <= 3; ++k) {
        for (int32_t j = 1; j <= 3; ++j) {
            for (int32_t i = 1; i <= 3; ++i) {
                // The first sub-block, i 1..3, does not touch the dead vertex and must be filled
                // completely, including the face i = 3 it shares with the second.
                EXPECT_NE(part.nodes->code(i, j, k), node_status::plain) << i << " " << j << " " << k;
            }
        }
    }
    // These are the nodes that depend on vertex (5, 3, 3): one on each of its three edges, one on
    // each of its three faces (i = 5, j = 3, k = 3), and the interior node (4, 2, 2).
    for (const std::array<int32_t, 3> n :
         {std::array<int32_t, 3>{4, 3, 3}, {5, 2, 3}, {5, 3, 2}, {5, 2, 2}, {4, 3, 2}, {4, 2, 3}, {4, 2, 2}}) {
        EXPECT_TRUE(part.is_unplaced(n[0], n[1], n[2])) << n[0] << " " << n[1] << " " << n[2];
    }
    // None of the four corners of this face is the dead vertex, so it is filled although the
    // interior of the same sub-block is not.
    EXPECT_EQ(part.nodes->code(4, 1, 2), node_status::interpolated);  // face j = 1
    EXPECT_EQ(part.nodes->code(4, 2, 1), node_status::interpolated);  // face k = 1
}

// Goes from calls that must change nothing, through one that may place edges only, to a list in
// which a single record is unusable. The first two share one snapshot, so each has to leave the
// nodes as they were.
TEST(BlockInterpolation, RefusalsLeaveTheArraysAlone) {
    block_part part(two_by_one_by_two);
    part.build_sub_blocks();
    part.give_vertices(warped);
    const std::vector<int32_t> before = part.nodes->snapshot();

    part.run(block_pass::all, 0);  // no node step
    EXPECT_EQ(part.nodes->snapshot(), before);

    part_node_arrays short_z = part.nodes->nodes;
    // Only this copy of the array views is shortened, by one word. The part keeps its full views,
    // so the snapshot below still reads every node.
    short_z.z = real_words(short_z.z.words().first(short_z.z.size() - 1));
    interpolate_block_mesh(part.ctx(), short_z, block_pass::all, part.weights(), part.ratios());
    EXPECT_EQ(part.nodes->snapshot(), before);

    // Weight vectors shorter than their direction: edges only.
    std::vector<float> wk(4);
    // wk has 4 entries for 5 nodes in k. Edges need no weight vectors and are placed, but even
    // face k = 1, which lies across i and j, stays empty.
    interpolate_block_mesh(part.ctx(), part.nodes->nodes, block_pass::all, {part.wi, part.wj, wk}, part.ratios());
    EXPECT_EQ(part.nodes->code(2, 1, 1), node_status::interpolated);
    EXPECT_TRUE(part.is_unplaced(2, 2, 1));

    // A record beyond the part is passed over; the others are placed.
    block_part extra({{{1, 3}, {1, 3}, {1, 3}}});
    // The i map has two entries, so the reduced bound 3 has no full index. The record comes first
    // in the list to show that the loop goes on to the next one.
    extra.add_sub_block({1, 1, 1, 3, 2, 2});  // i to a reduced index without a full one
    extra.add_sub_block({1, 1, 1, 2, 2, 2});
    extra.give_vertices(warped);
    extra.run(block_pass::all);
    EXPECT_EQ(extra.nodes->code(2, 2, 2), node_status::interpolated);
}

// interpolate_faces_and_blocks needs edges that are already placed: it fills a face only when its
// surrounding nodes are assigned, and an interior only when its faces are. A non-zero
// region_skip_threshold turns it on here.
TEST(BlockInterpolation, FacesAndBlocksAreFilledOnlyInAnIncrementalRun) {
    const std::array<std::vector<int32_t>, 3> maps{{{1, 4}, {1, 4}, {1, 4}}};
    block_part part(maps);
    part.build_sub_blocks();
    part.give_vertices(warped);
    part.run(block_pass::edges);
    const std::vector<int32_t> edges_only = part.nodes->snapshot();

    interpolate_faces_and_blocks(part.ctx(), part.nodes->nodes, part.weights());
    EXPECT_EQ(part.nodes->snapshot(), edges_only);  // threshold 0: the block passes do it

    part.regions.lists.region_skip_threshold = 5;
    // Only the status goes back to plain; the position from the edges pass stays in place. That is
    // why restoring the status further down is enough for the trilinear check.
    part.nodes->code(2, 1, 1) = node_status::plain;  // an edge node of faces j = 1 and k = 1
    interpolate_faces_and_blocks(part.ctx(), part.nodes->nodes, part.weights());
    EXPECT_TRUE(part.is_unplaced(2, 2, 1));
    EXPECT_TRUE(part.is_unplaced(2, 1, 2));
    EXPECT_TRUE(part.is_unplaced(2, 2, 2));  // a face node is unassigned
    // Faces i = 1 and k = 4 do not contain the edge node (2, 1, 1), so they are filled in the same
    // call that passes over j = 1 and k = 1.
    EXPECT_EQ(part.nodes->code(1, 2, 2), node_status::interpolated);
    EXPECT_EQ(part.nodes->code(2, 2, 4), node_status::interpolated);

    part.nodes->code(2, 1, 1) = node_status::interpolated;
    // A repeated call completes what the earlier one left out: faces j = 1 and k = 1 now have
    // assigned edges, and the interior follows in the same call.
    interpolate_faces_and_blocks(part.ctx(), part.nodes->nodes, part.weights());
    expect_trilinear(part, maps);

    // Quadratic: the mid-edge nodes around a filled face go back to 0.
    block_part quadratic({{{1, 5}, {1, 5}, {1, 5}}});
    quadratic.build_sub_blocks();
    quadratic.give_vertices(warped);
    quadratic.run(block_pass::edges, 2);
    // Node (3, 2, 1) lies between edge node (3, 1, 1) and face node (3, 3, 1). Its mid_side status
    // stands for an earlier placement, which no longer fits once the face node is placed.
    quadratic.nodes->code(3, 2, 1) = node_status::mid_side;
    quadratic.regions.lists.region_skip_threshold = 5;
    interpolate_faces_and_blocks(quadratic.ctx(2), quadratic.nodes->nodes, quadratic.weights());
    EXPECT_EQ(quadratic.nodes->code(3, 3, 1), node_status::interpolated);
    EXPECT_EQ(quadratic.nodes->code(3, 2, 1), node_status::plain);
}

// The face and interior fills split their rows and planes among workers: a
// graded, warped part of several sub-blocks, and a wide flat one whose k
// faces are large enough to be split too, come to the same words with one
// worker and many.
TEST(BlockInterpolation, FacesAndInteriorsAreBitIdenticalWithAnyThreadCount) {
    // The shape is a plain function pointer, so warped and a lambda without captures can both be
    // used in the table.
    struct thread_case {
        const char* name;
        std::array<std::vector<int32_t>, 3> maps;
        point (*shape)(int32_t, int32_t, int32_t);
    };
    const thread_case cases[] = {
        {"eight sub-blocks", {{{1, 50, 90}, {1, 40, 70}, {1, 70, 130}}}, warped},
        {"one wide flat sub-block",
         {{{1, 201}, {1, 201}, {1, 5}}},
         [](int32_t i, int32_t j, int32_t k) -> point {
             // The coefficients are smaller than in warped because the indices reach 201. At i = j
             // = 201 the term 0.0004 * i * j is about 16, still less than the spacing of 20
             // between k layers.
             const auto fi = float(i), fj = float(j), fk = float(k);
             return {fi + 0.002F * fj * fk, 1.5F * fj + 0.0005F * fi * fi, 20.0F * fk - 0.0004F * fi * fj};
         }},
    };
    for (const thread_case& c : cases) {
        SCOPED_TRACE(c.name);
        // Builds a new part for each thread count. Running again on a part that is already filled
        // would change nothing, and the comparison would then prove nothing.
        const auto mesh = [&c](int32_t threads) {
            block_part part(c.maps);
            part.build_sub_blocks();
            part.give_vertices(c.shape);
            for (int d = 0; d < 3; ++d) {
                for (int32_t r = 1; r <= 3; ++r) {
                    for (int32_t q = 1; q <= 3; ++q) {
                        for (int32_t p = 1; p <= 3; ++p) {
                            // The loops run to 3 although a map may hold only 2 reduced indices.
                            // set_ratio does not check its indices, and p = 3 in a row of 2 would
                            // land on the entry of another node or past the end.
                            const bool inside = p <= int32_t(c.maps[0].size()) && q <= int32_t(c.maps[1].size()) &&
                                                r <= int32_t(c.maps[2].size());
                            // The ratios lie between 1.02 and 1.08 and vary from node to node, so
                            // no edge is uniform and neighbouring edges are graded differently.
                            if (inside) part.set_ratio(d, p, q, r, 1.03F + 0.01F * float(p + q - r));
                        }
                    }
                }
            }
            block_mesh_context ctx = part.ctx();
            // The thread count is set on a local context, which is then passed directly, since
            // block_part::run builds its own context and has no argument for it.
            ctx.thread_count = threads;
            interpolate_block_mesh(ctx, part.nodes->nodes, block_pass::all, part.weights(), part.ratios());
            return part.nodes->snapshot();
        };
        const auto one = mesh(1);
        for (int32_t threads : {2, 3, 8}) {
            SCOPED_TRACE(threads);
            // The result with one worker is the reference, and equality is exact. The way rows and
            // planes are divided must therefore not affect the arithmetic of any node.
            EXPECT_EQ(mesh(threads), one);
        }
    }
}

}  // namespace
}  // namespace hf::part
