// The transition generators read back from units 87-89 and the element
// files: the patterns of both directions and both ratios, their key, link
// and node records, the new nodes and the orientation of the hexahedra.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "part/transitions/transition_layer.h"
#include "part/transitions/transition_layer_utilities.h"
#include "run/run_context.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::part {
namespace {

// Drives the transition generators on small flat faces and checks the elements, keys, links and
// nodes they leave behind. A test fills fine and coarse with face(), may adjust the request or the
// callbacks, and calls generate(), which also notes the node coordinates in xyz and rewinds the
// units. The records are then read with the counts of that same run, and the middle nodes have to
// be added to xyz before a volume is asked for. The last two tests check small helper functions
// without the fixture.
class TransitionGenerator : public ::testing::Test {
protected:
    void SetUp() override {
        rc = std::make_unique<run::run_context>();
        ASSERT_EQ(rc->io.units.open_scratch(8, run::unit_form::unformatted, run::unit_access::direct, 68), run::io_ok);
        ASSERT_EQ(rc->io.units.open_scratch(9, run::unit_form::unformatted, run::unit_access::direct, 40), run::io_ok);
        for (int32_t u : {87, 88, 89}) {
            ASSERT_EQ(rc->io.units.open_scratch(u, run::unit_form::unformatted, run::unit_access::sequential),
                      run::io_ok);
        }
        ASSERT_TRUE(rc->ws.allocate(200'000));
        points = std::make_unique<point_numbering>(point_numbering{*rc, {}, 0, {1, 2, 3}});
        // The block spans i and j 1 to 9 and k 1 to 2, and each side key fixes one of these
        // indices at an end. The keys all differ, so a key alone tells a test which side a link or
        // node belongs to.
        rq.coarse_side = {1, 1, 1, 9, 9, 1};
        rq.dir1_low = {1, 1, 1, 1, 9, 2};
        rq.dir1_high = {9, 1, 1, 9, 9, 2};
        rq.dir2_low = {1, 1, 1, 9, 1, 2};
        rq.dir2_high = {1, 9, 1, 9, 9, 2};
        rq.block = {1, 1, 1, 9, 9, 2};
        for (int32_t n = 0; n < 27; ++n) rq.node_codes[static_cast<std::size_t>(n)] = 100 + n;
    }

    // A face of n1 x n2 nodes at height z; the coarsening runs along x for
    // direction 1 and along y for direction 2, spacing 1 / (count - 1).
    static transition_face_group face(int32_t n1, int32_t n2, float z) {
        transition_face_group g;
        g.resize(n1, n2);
        for (int32_t b = 1; b <= n2; ++b) {
            for (int32_t a = 1; a <= n1; ++a) {
                const std::size_t at = g.at(a, b);
                // A strip has a single node in one direction. Without the test on the count, 0 / 0
                // would put a NaN into its coordinates.
                g.x[at] = n1 > 1 ? static_cast<float>(a - 1) / static_cast<float>(n1 - 1) : 0.0F;
                g.y[at] = n2 > 1 ? static_cast<float>(b - 1) / static_cast<float>(n2 - 1) : 0.0F;
                g.z[at] = z;
                g.index_i[at] = static_cast<float>(a);
                g.index_j[at] = static_cast<float>(b);
                // Height 0 becomes k = 1 and height 1 becomes k = 2, the two layers of the block.
                g.index_k[at] = z + 1.0F;
                // A node marked -4 gets a new number from the generator, whereas one that already
                // has a number, such as 7000, keeps it.
                g.nodes[at] = -4;
            }
        }
        return g;
    }

    // Runs one direction and returns the generator's status, 0 for success. The record counts
    // start from zero on each call, but rc stays as it is until SetUp makes a new one.
    int generate(bool dir2) {
        counts = {0, 0, 0};
        transition_output out{.rc = *rc,
                              .points = *points,
                              .counts = counts,
                              .remap_material_by_volume = remap,
                              .orient_face_by_point = {}};
        out.pair_surface = pair_surface;
        out.intersect_line_with_paired_surfaces = paired;
        const int s = dir2 ? transition_elements_dir2(out, fine, coarse, rq) : transition_elements_dir1(out, fine, coarse, rq);
        // This has to follow the generator call, since the groups hold their final node numbers
        // only then. Nodes that share a number share one entry and the last one wins, so volumes
        // mean nothing after a run with all fine nodes set to 7000.
        for (const transition_face_group* g : {&fine, &coarse}) {
            for (std::size_t n = 0; n < g->nodes.size(); ++n) xyz[g->nodes[n]] = {g->x[n], g->y[n], g->z[n]};
        }
        rewind_transition_units(rc->io);
        return s;
    }
    // Reads count records and then expects one more read to fail, which catches a unit that is too
    // short as well as one that is too long. Nothing is rewound here, so a second call for the
    // same record type needs a rewind first.
    template <typename Record>
    std::vector<Record> records(int32_t count) {
        std::vector<Record> out(static_cast<std::size_t>(count));
        for (Record& r : out) EXPECT_EQ(read_transition_record(rc->io, r), 0);
        Record extra;
        EXPECT_NE(read_transition_record(rc->io, extra), 0) << "more records than counted";
        return out;
    }
    std::vector<run::element_record> bricks() {
        std::vector<run::element_record> out(static_cast<std::size_t>(rc->scratch.bricks.size()));
        rc->scratch.bricks.rewind();
        for (auto& r : out) EXPECT_EQ(rc->scratch.bricks.read_next(r), 0);
        return out;
    }
    // Signed volume by the coordinates of the fine and coarse nodes (middle
    // nodes taken from the node records).
    float volume_of(const run::element_record& e) {
        std::array<float, 8> x{}, y{}, z{};
        for (std::size_t n = 0; n < 8; ++n) {
            // at() throws for a number that is not in xyz, so a forgotten middle node stops the
            // test. With operator[] it would quietly become a corner at the origin.
            const std::array<float, 3>& p = xyz.at(e[n]);
            x[n] = p[0];
            y[n] = p[1];
            z[n] = p[2];
        }
        return run::hexahedron_centre_signed_volume(x, y, z);
    }
    void add_middle_nodes(const std::vector<transition_node_record>& nodes) {
        for (const transition_node_record& r : nodes) xyz[r.node] = r.xyz;
    }

    std::unique_ptr<run::run_context> rc;
    std::unique_ptr<point_numbering> points;
    transition_layer_request rq;
    transition_face_group fine, coarse;
    transition_record_counts counts{};
    std::map<int32_t, std::array<float, 3>> xyz;
    // Empty unless a test sets it. The last argument is the material, which the callback may
    // change in place.
    std::function<void(const element_corner_points&, int32_t, int32_t, int32_t, int32_t, int32_t&)> remap;
    int32_t pair_surface = 0;
    std::function<float(const std::array<float, 3>&, const std::array<float, 3>&, int32_t, float)> paired;
};

TEST_F(TransitionGenerator, RatioTwoOnePassOneRow) {
    // Four fine intervals over two coarse ones make one pass of the ratio-two pattern: six
    // hexahedra in the single row between two node lines.
    fine = face(5, 2, 1.0F);
    coarse = face(3, 2, 0.0F);
    ASSERT_EQ(generate(false), 0);
    // Fine 10, coarse 6 and middle 3 x 2 new nodes.
    EXPECT_EQ(rc->counts.node_count, 22);
    EXPECT_EQ(counts[0], 6);
    const auto keys = records<transition_key_record>(counts[0]);
    const auto links = records<transition_link_record>(counts[1]);
    const auto nodes = records<transition_node_record>(counts[2]);
    for (std::size_t e = 0; e < keys.size(); ++e) {
        EXPECT_EQ(keys[e].key, rq.block);
        EXPECT_EQ(keys[e].entity, static_cast<int32_t>(e) + 1);
        EXPECT_EQ(keys[e].material, 1);
    }
    // H1 a = 0, H4 a = 1; every element both row sides; H2 and H5 the coarse side.
    int first_end = 0, last_end = 0, low_side = 0, high_side = 0, coarse_side = 0;
    for (const transition_link_record& l : links) {
        EXPECT_GE(l.hex_face, 1);
        if (l.key == rq.dir1_low) {
            ++first_end;
            EXPECT_EQ(l.element, 1);
        }
        if (l.key == rq.dir1_high) {
            ++last_end;
            EXPECT_EQ(l.element, 4);
        }
        if (l.key == rq.dir2_low) ++low_side;
        if (l.key == rq.dir2_high) ++high_side;
        if (l.key == rq.coarse_side) ++coarse_side;
    }
    EXPECT_EQ(first_end, 1);
    EXPECT_EQ(last_end, 1);
    EXPECT_EQ(low_side, 6);
    EXPECT_EQ(high_side, 6);
    EXPECT_EQ(coarse_side, 2);
    // The sides counted above give 1 + 1 + 6 + 6 + 2 = 16, so there is no link for a face between
    // two hexahedra, nor for the fine side, which this request does not name.
    EXPECT_EQ(links.size(), 16U);
    // The middle nodes of row 1 under the low row side, those of row 2 under the high one.
    ASSERT_EQ(nodes.size(), 6U);
    for (std::size_t n = 0; n < 6; ++n) EXPECT_EQ(nodes[n].key, n < 3 ? rq.dir2_low : rq.dir2_high);
    // M(m+2) halfway between the layers, above coarse node 2.
    EXPECT_FLOAT_EQ(nodes[1].xyz[0], 0.5F);
    EXPECT_FLOAT_EQ(nodes[1].xyz[2], 0.5F);
    EXPECT_FLOAT_EQ(nodes[1].index[2], 1.5F);
    // M(m+1) above the middle of the first coarse interval, drawn to the fine node there.
    EXPECT_FLOAT_EQ(nodes[0].xyz[0], 0.25F);
    EXPECT_FLOAT_EQ(nodes[0].xyz[2], 0.5F);
    add_middle_nodes(nodes);
    for (const run::element_record& e : bricks()) {
        // The volume is signed: a hexahedron with its corners listed in the opposite sense would
        // come out negative.
        EXPECT_GT(volume_of(e), 0.0F);
        EXPECT_EQ(e[9], 255);
    }
}

TEST_F(TransitionGenerator, ExistingNodesKeepTheirNumbersAndInnerRowsUseTheBlockKey) {
    // Four node lines make three rows of six hexahedra, 18 in all, and leave two lines inside the
    // block.
    fine = face(5, 4, 1.0F);
    coarse = face(3, 4, 0.0F);
    for (int32_t& n : fine.nodes) n = 7000;
    rq.fine_face_code = 3;
    rq.fine_side = {1, 1, 2, 9, 9, 2};
    ASSERT_EQ(generate(false), 0);
    EXPECT_EQ(rc->counts.node_count, 12 + 12);  // coarse and middle only
    EXPECT_EQ(fine.nodes[0], 7000);
    const auto keys = records<transition_key_record>(counts[0]);
    const auto links = records<transition_link_record>(counts[1]);
    const auto nodes = records<transition_node_record>(counts[2]);
    EXPECT_EQ(keys.size(), 18U);
    int block = 0, fine_side = 0, collapsed = 0;
    for (const transition_node_record& r : nodes) {
        // Each line has three middle nodes and two hanging fine nodes, the fine nodes 2 and 4 that
        // have no coarse node below them. The two inner lines therefore give 2 x 3 = 6 records
        // under the block key and 2 x 2 = 4 under the fine side.
        if (r.key == rq.block) ++block;
        if (r.key == rq.fine_side) ++fine_side;
        if (r.key == collapsed_key(rq.dir2_low, 3) || r.key == collapsed_key(rq.dir2_high, 3)) ++collapsed;
    }
    EXPECT_EQ(block, 6);      // middle rows 2 and 3
    EXPECT_EQ(fine_side, 4);  // hanging fine nodes of rows 2 and 3
    EXPECT_EQ(collapsed, 4);  // hanging fine nodes of rows 1 and 4
    int fine_links = 0;
    for (const transition_link_record& l : links) fine_links += l.key == rq.fine_side ? 1 : 0;
    // That is one face for each of the four fine intervals in a row.
    EXPECT_EQ(fine_links, 4 * 3);  // H1, H3, H4, H6 of every row
}

TEST_F(TransitionGenerator, RatioThreeOneInterval) {
    // Three fine intervals over one coarse interval take four hexahedra and two middle nodes on
    // each line.
    fine = face(4, 2, 1.0F);
    coarse = face(2, 2, 0.0F);
    ASSERT_EQ(generate(false), 0);
    EXPECT_EQ(counts[0], 4);
    (void)records<transition_key_record>(counts[0]);
    const auto links = records<transition_link_record>(counts[1]);
    const auto nodes = records<transition_node_record>(counts[2]);
    int ends = 0;
    for (const transition_link_record& l : links) {
        if (l.key == rq.dir1_low) {
            ++ends;
            EXPECT_EQ(l.element, 1);
        }
        if (l.key == rq.dir1_high) {
            ++ends;
            EXPECT_EQ(l.element, 4);
        }
    }
    EXPECT_EQ(ends, 2);
    ASSERT_EQ(nodes.size(), 4U);
    add_middle_nodes(nodes);
    for (const run::element_record& e : bricks()) EXPECT_GT(volume_of(e), 0.0F);
}

TEST_F(TransitionGenerator, SecondDirectionBothRatios) {
    // Each case holds the fine nodes, the coarse nodes and the expected hexahedra: four intervals
    // to two, then three to one.
    for (const auto& [nf, nc, elements] : {std::tuple{5, 3, 6}, std::tuple{4, 2, 4}}) {
        // The test framework has already run SetUp once. Running it again gives each case new
        // units and node counts, so the second does not read the records of the first.
        SetUp();
        // Node numbers start over with the new context, so old coordinates could hide a node that
        // is missing from the records.
        xyz.clear();
        SCOPED_TRACE(nf);
        fine = face(2, nf, 1.0F);
        coarse = face(2, nc, 0.0F);
        ASSERT_EQ(generate(true), 0);
        EXPECT_EQ(counts[0], elements);
        (void)records<transition_key_record>(counts[0]);
        const auto links = records<transition_link_record>(counts[1]);
        const auto nodes = records<transition_node_record>(counts[2]);
        int ends = 0;
        for (const transition_link_record& l : links) ends += l.key == rq.dir2_low || l.key == rq.dir2_high ? 1 : 0;
        EXPECT_EQ(ends, 2);
        // The two node lines lie at the ends of x, so the middle nodes fall on the sides of
        // direction 1, where the first direction has them on those of direction 2.
        for (const transition_node_record& r : nodes) EXPECT_TRUE(r.key == rq.dir1_low || r.key == rq.dir1_high);
        add_middle_nodes(nodes);
        // The coarsening runs along y here: face code 1 still gives right-handed hexahedra.
        for (const run::element_record& e : bricks()) EXPECT_GT(volume_of(e), 0.0F);
    }
}

TEST_F(TransitionGenerator, ShellStripRatioTwo) {
    // Eight fine intervals over four coarse ones are two passes of the six-element pattern, hence
    // 12 shells.
    fine = face(9, 1, 1.0F);
    coarse = face(5, 1, 0.0F);
    rq.flat_direction = 2;
    ASSERT_EQ(generate(false), 0);
    EXPECT_EQ(rc->counts.shell_count, 12);
    const auto keys = records<transition_key_record>(counts[0]);
    const auto links = records<transition_link_record>(counts[1]);
    ASSERT_EQ(keys.size(), 12U);
    // Shells are entered as -1 to -12, which keeps them apart from the positive numbers of
    // hexahedra in the same key records.
    for (std::size_t n = 0; n < 12; ++n) EXPECT_EQ(keys[n].entity, -static_cast<int32_t>(n) - 1);
    ASSERT_EQ(links.size(), 12U);
    for (const transition_link_record& l : links) {
        EXPECT_EQ(l.key, rq.dir2_low);
        EXPECT_EQ(l.element, 0);
        EXPECT_EQ(l.hex_face, 0);
    }
    // shell_sign 1 against the reference -1: shell and link both list S1's
    // corners C(1), M(1), F(2), F(1) as 1, 4, 3, 2.
    run::shell_record first{};
    rc->scratch.shells.rewind();
    ASSERT_EQ(rc->scratch.shells.read_next(first), 0);
    for (std::size_t n = 0; n < 4; ++n) EXPECT_EQ(links[0].nodes[n], first[n]);
    EXPECT_EQ(first[0], coarse.nodes[0]);
    EXPECT_EQ(first[1], fine.nodes[0]);
    EXPECT_EQ(first[2], fine.nodes[1]);
    EXPECT_EQ(first[5], 1);  // the part's tn value
}

TEST_F(TransitionGenerator, ShellThicknessFromAPairedSurfaceFollowsTheNodeOrder) {
    fine = face(9, 1, 1.0F);
    coarse = face(5, 1, 0.0F);
    rq.flat_direction = 2;
    pair_surface = 3;
    std::vector<std::array<float, 3>> normals;
    // The thickness depends on x and z so that the corners of a shell differ: C(1) gives 10, F(1)
    // gives 110 and F(2), at x = 1/8, gives 110.125. Thicknesses stored in another order than the
    // nodes would show up at once.
    paired = [&normals](const std::array<float, 3>& p, const std::array<float, 3>& d, int32_t s, float) {
        normals.push_back(d);
        return s == 3 ? 10.0F + p[0] + 100.0F * p[2] : 0.0F;
    };
    ASSERT_EQ(generate(false), 0);
    // The first shell has a middle node as a corner, so its coordinates must be in xyz before the
    // loop below.
    add_middle_nodes(records<transition_node_record>(counts[2]));
    run::shell_record first{};
    rc->scratch.shells.rewind();
    ASSERT_EQ(rc->scratch.shells.read_next(first), 0);
    for (std::size_t c = 0; c < 4; ++c) {
        const std::array<float, 3>& p = xyz.at(first[c]);
        // Words 6 to 9 hold the thicknesses of the corners in words 0 to 3.
        EXPECT_EQ(std::bit_cast<float>(first[6 + c]), 10.0F + p[0] + 100.0F * p[2]) << c;
    }
    // Twelve shells with four corners each make 48 calls.
    ASSERT_EQ(normals.size(), 48U);
    for (const auto& d : normals) EXPECT_EQ(std::fabs(d[1]), 1.0F);  // the strip lies in the plane y = 0
}

TEST_F(TransitionGenerator, HexahedraGivenMaterialZeroAreDroppedWithTheirLinks) {
    fine = face(5, 2, 1.0F);
    coarse = face(3, 2, 0.0F);
    // This first run has no remap and supplies the totals that the second run is compared with.
    ASSERT_EQ(generate(false), 0);
    const int32_t all_bricks = rc->counts.brick_count;
    const transition_record_counts all = counts;
    SetUp();
    fine = face(5, 2, 1.0F);
    coarse = face(3, 2, 0.0F);
    int32_t calls = 0;
    // The material m comes by reference, and setting it to 0 drops the hexahedron. calls++ yields
    // the old value, so just the first call does this and the others keep their material.
    remap = [&calls](const element_corner_points&, int32_t, int32_t, int32_t, int32_t flat, int32_t& m) {
        EXPECT_EQ(flat, 0);
        if (calls++ == 0) m = 0;  // the first hexahedron
    };
    ASSERT_EQ(generate(false), 0);
    EXPECT_EQ(rc->counts.brick_count, all_bricks - 1);
    EXPECT_EQ(counts[0], all[0] - 1);
    EXPECT_LT(counts[1], all[1]);   // its face links are gone
    EXPECT_EQ(counts[2], all[2]);   // the new nodes all keep their records
    const auto keys = records<transition_key_record>(counts[0]);
    // The numbers go to the hexahedra that are kept, so the first key still carries 1 and not 2.
    EXPECT_EQ(keys.front().entity, 1);
}

TEST(TransitionUtilities, HexahedronFaceNumber) {
    const std::array<int32_t, 8> n{1, 2, 3, 4, 5, 6, 7, 8};
    struct face_case {
        std::array<int32_t, 4> q;
        int32_t face;
    };
    // The quads begin at different corners, so a match must not depend on the starting point: {2,
    // 3, 4, 1} is face 1 although the hexahedron lists 1, 2, 3, 4.
    for (const face_case& c : {face_case{{2, 6, 5, 1}, 2}, face_case{{2, 3, 4, 1}, 1}, face_case{{1, 4, 8, 5}, 5},
                               face_case{{7, 6, 2, 3}, 3}, face_case{{4, 8, 7, 3}, 4}, face_case{{5, 6, 7, 8}, 6},
                               face_case{{2, 3, 4, 6}, 99}}) {
        // 99 is no face number. It has to survive for {2, 3, 4, 6}, whose corners do not lie on
        // one face, which shows that the argument is left alone without a match.
        int32_t face = 99;
        hexahedron_face_number(n, c.q, face);
        EXPECT_EQ(face, c.face) << c.q[0] << c.q[1] << c.q[2] << c.q[3];
    }
}

TEST(TransitionUtilities, CopyRealSubarrayAndCollapsedKey) {
    std::vector<float> a(25);
    for (std::size_t n = 0; n < a.size(); ++n) a[n] = static_cast<float>(n + 1);
    copy_real_subarray(std::span<float>(a), 5, 2, 2, 3, 3);
    // The first index runs fastest, so (i, j) holds 5 (j - 1) + i. The range (2, 2) to (3, 3)
    // gives 7, 8, 12, 13, packed to the front of the same array, and the fifth word keeps its 5.
    EXPECT_EQ((std::vector<float>(a.begin(), a.begin() + 5)), (std::vector<float>{7, 8, 12, 13, 5}));
    std::vector<float> whole{1, 2, 3, 4};
    copy_real_subarray(std::span<float>(whole), 2, 1, 1, 2, 2);
    EXPECT_EQ(whole, (std::vector<float>{1, 2, 3, 4}));
    const transition_key k{1, 2, 3, 4, 5, 6};
    // Code 1 brings the high i down to the low one, 4 to 1, and code 6 below lifts the low k to
    // the high one, 3 to 6. Either way the box becomes flat.
    EXPECT_EQ(collapsed_key(k, 1), (transition_key{1, 2, 3, 1, 5, 6}));
    EXPECT_EQ(collapsed_key(k, 6), (transition_key{1, 2, 6, 4, 5, 6}));
}

}  // namespace
}  // namespace hf::part
