// Face condition records: the faces and edges of list-16 regions on unit 8
// (nodes, owning element and side, orientation, nodal pressures), the slave
// node records of sliding interfaces on unit 18, and the sub-block limits.
#include "part/elements/face_condition_records.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../completion/element_output_fixture.h"

namespace hf::part {
namespace {

// Runs the face condition pass on small numbered parts and reads back what it wrote. Each test
// calls make, then add for its records, then write, and last reads shell_records and
// boundary_records; make comes first because it renumbers the elements and clears the pressures
// and counts. In a shell record words 0 to 3 are the nodes, word 4 the kind, word 15 the element
// and word 16 its side. Words 7 to 10 of a pressure face hold this constant when no nodal
// pressures are used.
constexpr float no_pressure = -3.16e18f;

class FaceConditionRecords : public testing_support::element_output_test {
protected:
    // A part of ni x nj x nk nodes; solids numbered 1.. in A at their low
    // corners, or for a part flat in k, shells -1.. in C.
    void make(int32_t ni, int32_t nj, int32_t nk) {
        make_part(ni, nj, nk);
        counts = {};
        ASSERT_EQ(rc->io.units.open_scratch(18, run::unit_form::unformatted, run::unit_access::direct, 40),
                  run::io_ok);
        int32_t element = 0;
        // The upper limit is at least 1, so a part with nk = 1 still gets one pass, which numbers
        // its shells.
        for (int32_t k = 1; k <= std::max(nk - 1, 1); ++k) {
            for (int32_t j = 1; j < nj; ++j) {
                for (int32_t i = 1; i < ni; ++i) {
                    const std::size_t p = nodes.node_position(i, j, k);
                    if (nk == 1) {
                        // Shell numbers are negative, which is how word 15 of a shell record tells
                        // a shell from a solid. Numbering runs fastest in i, then j: with 3 x 3
                        // nodes the shell at (1, 2) is -3.
                        c[p] = -(++element);
                    } else {
                        a[p] = ++element;
                    }
                }
            }
        }
        pressures.assign(a.size(), 0);
    }
    // Appends a list-16 record: the box, fields 7-12, the kind, the
    // orientation flag and point, fields 18-19.
    void add(const region_bound_block& box, face_condition_kind kind, std::array<int32_t, 6> values = {},
             float flag = 0.0f, std::array<float, 3> point = {}) {
        // The counter moves before the append, so that the record belongs to a command above 0.
        lists.command_sequence_counter += 1;
        auto& f = space.current_region;
        // The work array is shared by successive calls, so it is cleared first; fields 18 and 19
        // are not set below and must not keep older values.
        std::fill(f.begin(), f.end(), 0);
        std::copy(box.begin(), box.end(), f.begin());
        std::copy(values.begin(), values.end(), f.begin() + 6);
        f[12] = static_cast<int32_t>(kind);
        // The record is made of 32-bit integer words, so floats are stored by their bit pattern
        // and not converted.
        f[13] = std::bit_cast<int32_t>(flag);
        for (std::size_t w = 0; w < 3; ++w) f[14 + w] = std::bit_cast<int32_t>(point[w]);
        ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::face_conditions, face_condition_record_fields),
                  region_list_status::ok);
    }
    bool write(const region_bound_block& box, transition_face_flags flags = {}, int32_t pramp = 0) {
        const face_condition_pass_context ctx{.rc = *rc,
                                              .lists = {rc->ws, lists, space},
                                              .nodes = nodes,
                                              .a = a,
                                              .b = b,
                                              .c = c,
                                              .nodal_pressures = pressures,
                                              .slide_interface_offset = interface_offset};
        return write_face_condition_records(ctx, box, flags, pramp, &counts);
    }
    std::vector<run::boundary_record> boundary_records() {
        std::vector<run::boundary_record> out;
        // Reading starts from the first record wherever the pass left the position, so the
        // function can be called at any time after write.
        rc->scratch.boundary_records.rewind();
        for (int32_t n = 0; n < rc->scratch.boundary_records.size(); ++n) {
            run::boundary_record r{};
            EXPECT_EQ(rc->scratch.boundary_records.read_next(r), 0);
            out.push_back(r);
        }
        return out;
    }
    static std::array<int32_t, 4> nodes_of(const run::shell_record& r) { return {r[0], r[1], r[2], r[3]}; }

    std::vector<int32_t> pressures;
    int32_t interface_offset = 0;
    face_condition_counts counts;
};

// A face takes the solid on its high side if there is one, otherwise the solid on its low side.
// The plane i = 2 thus gives element 2 with side 5, its low i face, while i = 3 has no solid
// beyond it and gives element 2 with side 3, its high i face. The sides seen are 5 and 3 for low
// and high i, 2 and 4 for j, 1 and 6 for k.
TEST_F(FaceConditionRecords, SolidFacesGetTheirElementSideAndCornerOrder) {
    struct face_case {
        region_bound_block region;
        int32_t element, side;  // of the first face
        std::array<int32_t, 4> first_nodes;
    };
    // 3 x 3 x 3 nodes, node (i, j, k) numbered i + 3 (j - 1) + 9 (k - 1).
    const face_case cases[] = {
        {{2, 1, 1, 2, 3, 3}, 2, 5, {2, 5, 14, 11}},   // between two solids: the high side
        {{3, 1, 1, 3, 3, 3}, 2, 3, {3, 6, 15, 12}},   // the upper boundary: the low side
        {{1, 1, 1, 1, 3, 3}, 1, 5, {1, 4, 13, 10}},
        {{1, 1, 1, 3, 1, 3}, 1, 2, {1, 10, 11, 2}},   // j-face: k then i
        {{1, 3, 1, 3, 3, 3}, 3, 4, {7, 16, 17, 8}},
        {{1, 1, 1, 3, 3, 1}, 1, 1, {1, 2, 5, 4}},     // k-face: i then j
        {{1, 1, 3, 3, 3, 3}, 5, 6, {19, 20, 23, 22}},
    };
    for (const auto& fc : cases) {
        SCOPED_TRACE(::testing::PrintToString(fc.region));
        make(3, 3, 3);
        // Fields 7 and 8 of the list record come out as words 5 and 6. The pressure is not zero,
        // so it is used as given and the four nodal words stay unset.
        add(fc.region, face_condition_kind::pressure, {2, std::bit_cast<int32_t>(5.0f)});
        ASSERT_TRUE(write({1, 1, 1, 3, 3, 3}));
        const auto r = shell_records();
        ASSERT_EQ(r.size(), 4u);
        EXPECT_EQ(rc->counts.shell_record_count, 4);
        EXPECT_EQ(counts.pressure_faces, 4);
        EXPECT_EQ(nodes_of(r[0]), fc.first_nodes);
        EXPECT_EQ(r[0][4], -1);
        EXPECT_EQ(r[0][5], 2);
        EXPECT_EQ(std::bit_cast<float>(r[0][6]), 5.0f);
        for (int w = 7; w <= 10; ++w) EXPECT_EQ(std::bit_cast<float>(r[0][static_cast<std::size_t>(w)]), no_pressure);
        EXPECT_EQ(r[0][15], fc.element);
        EXPECT_EQ(r[0][16], fc.side);
    }
}

// Flag 0 keeps the natural order and flag 2 reverses it with node 1 still first. Flag 1 turns the
// face normal towards the point and -1 away from it; a reversal needed for that swaps the nodes in
// pairs, so 1, 2, 5, 4 becomes 2, 1, 4, 5. The side changes with the direction, 2 for natural and
// 1 for reversed.
TEST_F(FaceConditionRecords, OrientationOfShellFaces) {
    struct orientation_case {
        float flag;
        float point_z;
        std::array<int32_t, 4> nodes;  // of the face of nodes 1, 2, 5, 4
        int32_t side;
    };
    const orientation_case cases[] = {
        {0.0f, 0.0f, {1, 2, 5, 4}, 2},
        {2.0f, 0.0f, {1, 4, 5, 2}, 1},
        {1.0f, 10.0f, {1, 2, 5, 4}, 2},   // the natural normal (+k) points at the point
        {-1.0f, 10.0f, {2, 1, 4, 5}, 1},  // away from it: reversed
        {1.0f, -10.0f, {2, 1, 4, 5}, 1},
    };
    for (const auto& oc : cases) {
        SCOPED_TRACE(oc.flag);
        SCOPED_TRACE(oc.point_z);
        make(3, 3, 1);
        add({1, 1, 1, 3, 3, 1}, face_condition_kind::flux, {}, oc.flag, {0.5f, 0.5f, oc.point_z});
        ASSERT_TRUE(write({1, 1, 1, 3, 3, 1}));
        const auto r = shell_records();
        ASSERT_EQ(r.size(), 4u);
        EXPECT_EQ(nodes_of(r[0]), oc.nodes);
        EXPECT_EQ(r[0][15], -1);
        EXPECT_EQ(r[0][16], oc.side);
        EXPECT_EQ(counts.flux_faces, 4);
    }
}

// Only with pramp 1 does a pressure of 0 mean that nodal values are taken. The second face has
// corner pressures 2, 3, 3, 2, so word 6 is their mean 2.5 and the nodal words follow the node
// order, starting 2, 3. With pramp 0 the face keeps its 0.
TEST_F(FaceConditionRecords, ZeroPressureTakesEachFacesNodalPressures) {
    for (const int32_t pramp : {1, 0}) {
        SCOPED_TRACE(pramp);
        // The nodal pressures are filled in after this call because it sets them all to zero.
        make(3, 2, 2);
        // P = i: the face between i = 1 and 2 averages 1.5, the next 2.5.
        for (int32_t k = 1; k <= 2; ++k) {
            for (int32_t j = 1; j <= 2; ++j) {
                for (int32_t i = 1; i <= 3; ++i) {
                    pressures[nodes.node_position(i, j, k)] = std::bit_cast<int32_t>(static_cast<float>(i));
                }
            }
        }
        add({1, 1, 1, 3, 2, 1}, face_condition_kind::pressure);
        ASSERT_TRUE(write({1, 1, 1, 3, 2, 2}, {}, pramp));
        const auto r = shell_records();
        ASSERT_EQ(r.size(), 2u);
        const float first = pramp == 1 ? 1.5f : 0.0f;
        const float second = pramp == 1 ? 2.5f : 0.0f;
        EXPECT_EQ(std::bit_cast<float>(r[0][6]), first);
        EXPECT_EQ(std::bit_cast<float>(r[1][6]), second);
        EXPECT_EQ(std::bit_cast<float>(r[1][7]), pramp == 1 ? 2.0f : no_pressure);
        EXPECT_EQ(std::bit_cast<float>(r[1][8]), pramp == 1 ? 3.0f : no_pressure);
    }
}

// The part has 5 nodes in i but the sub-block ends at i = 3, so the plane i = 3 has solids on both
// sides and the flag decides whether its faces are written here. The plane i = 4 exists in the
// part but lies outside the sub-block and gives nothing. On the k = 1 face, the i-min flag drops
// the two faces between i = 1 and 2, and an unassigned corner node drops just the one face that
// uses it.
TEST_F(FaceConditionRecords, FacesOwnedElsewhereAndUnnumberedNodesGiveNothing) {
    struct limit_case {
        region_bound_block region;
        transition_face_flags flags;
        bool unassigned_corner;
        std::size_t records;
    };
    const limit_case cases[] = {
        {{3, 1, 1, 3, 3, 3}, {0, 0, 0, 1, 0, 0}, false, 0},  // on the i-max face, owned by the neighbour
        {{3, 1, 1, 3, 3, 3}, {0, 0, 0, 0, 0, 0}, false, 4},
        {{1, 1, 1, 3, 3, 1}, {1, 0, 0, 0, 0, 0}, false, 2},  // the i-min layer is left out
        {{1, 1, 1, 3, 3, 1}, {0, 0, 0, 0, 0, 0}, true, 3},   // node (1, 1, 1) not assigned
        {{4, 1, 1, 4, 3, 3}, {0, 0, 0, 0, 0, 0}, false, 0},  // beyond the sub-block
    };
    for (const auto& lc : cases) {
        SCOPED_TRACE(::testing::PrintToString(lc.region));
        make(5, 3, 3);
        if (lc.unassigned_corner) status_at(1, 1, 1) = unassigned_node_number;
        add(lc.region, face_condition_kind::non_reflecting);
        ASSERT_TRUE(write({1, 1, 1, 3, 3, 3}, lc.flags));
        EXPECT_EQ(shell_records().size(), lc.records);
        EXPECT_EQ(rc->counts.shell_record_count, static_cast<int32_t>(lc.records));
        EXPECT_EQ(counts.non_reflecting_faces, static_cast<int32_t>(lc.records));
    }
}

// Field 9 is the interface number within the part and field 10 the side, 0 for slave and 1 for the
// other. With an offset of 2, interface 1 is written as 3 in both kinds of record. Shell records
// follow the order of the list, so faces 0 to 3 are the slave side and 4 to 7 the other.
TEST_F(FaceConditionRecords, SlaveSideWritesFailureNodeRecords) {
    make(3, 3, 3);
    interface_offset = 2;
    const std::array<int32_t, 6> slave{std::bit_cast<int32_t>(4.0f), std::bit_cast<int32_t>(3.0f), 1, 0,
                                       std::bit_cast<int32_t>(1.0e4f), std::bit_cast<int32_t>(2.0e4f)};
    add({1, 1, 3, 3, 3, 3}, face_condition_kind::sliding_interface, slave);
    add({1, 1, 1, 3, 3, 1}, face_condition_kind::sliding_interface, {0, 0, 1, 1, 0, 0});
    ASSERT_TRUE(write({1, 1, 1, 3, 3, 3}));
    const auto faces = shell_records();
    ASSERT_EQ(faces.size(), 8u);
    EXPECT_EQ(counts.sliding_faces, 8);
    EXPECT_EQ(faces[0][4], -2);
    EXPECT_EQ(faces[0][7], 3);  // interface 1 of this copy
    EXPECT_EQ(faces[0][8], 0);
    EXPECT_EQ(faces[4][7], 3);
    EXPECT_EQ(faces[4][8], 1);
    // The four slave faces share corners, but each of their 9 nodes is written once. Fields 11 and
    // 12 become words 2 and 3, while fields 7 and 8 arrive in reverse order: 3 in word 4 and 4 in
    // word 5.
    const auto nodes18 = boundary_records();
    ASSERT_EQ(nodes18.size(), 9u);  // the slave face's nodes only
    EXPECT_EQ(rc->counts.boundary_record_count, 9);
    EXPECT_EQ(nodes18[0][0], 19);
    EXPECT_EQ(nodes18[1][0], 22);  // i outermost
    EXPECT_EQ(nodes18[0][1], 3);
    EXPECT_EQ(std::bit_cast<float>(nodes18[0][2]), 1.0e4f);
    EXPECT_EQ(std::bit_cast<float>(nodes18[0][3]), 2.0e4f);
    EXPECT_EQ(std::bit_cast<float>(nodes18[0][4]), 3.0f);
    EXPECT_EQ(std::bit_cast<float>(nodes18[0][5]), 4.0f);
    EXPECT_EQ(nodes18[0][6], slave_failure_node_kind);
}

// An edge is written as a four-node face folded onto its two nodes, such as 1, 2, 2, 1. Sides
// count round the shell: 1 at j-min, 2 at i-max, 3 at j-max and 4 at i-min. The sliding line
// leaves all its values at 0, which makes it the slave side, so its three nodes also get records
// on unit 18; the other kinds write none there.
TEST_F(FaceConditionRecords, EdgesOfFlatPartsGetTheirShellAndEdgeSide) {
    struct edge_case {
        region_bound_block line;
        face_condition_kind kind;
        std::array<int32_t, 4> first_nodes;
        int32_t element, side;
        std::size_t node_records;
    };
    // 3 x 3 x 1 nodes, shells -1 (1,1) -2 (2,1) -3 (1,2) -4 (2,2).
    const edge_case cases[] = {
        {{1, 1, 1, 3, 1, 1}, face_condition_kind::boundary_velocity, {1, 2, 2, 1}, -1, 1, 0},  // i-line, j-min
        {{1, 3, 1, 3, 3, 1}, face_condition_kind::outflow, {7, 8, 8, 7}, -3, 3, 0},
        {{1, 1, 1, 1, 3, 1}, face_condition_kind::inflow, {1, 4, 4, 1}, -1, 4, 0},            // j-line, i-min
        {{3, 1, 1, 3, 3, 1}, face_condition_kind::sliding_interface, {3, 6, 6, 3}, -2, 2, 3},  // slave line
    };
    for (const auto& ec : cases) {
        SCOPED_TRACE(::testing::PrintToString(ec.line));
        make(3, 3, 1);
        add(ec.line, ec.kind);
        ASSERT_TRUE(write({1, 1, 1, 3, 3, 1}));
        const auto r = shell_records();
        ASSERT_EQ(r.size(), 2u);
        EXPECT_EQ(nodes_of(r[0]), ec.first_nodes);
        EXPECT_EQ(r[0][15], ec.element);
        EXPECT_EQ(r[0][16], ec.side);
        EXPECT_EQ(boundary_records().size(), ec.node_records);
    }
    // A line of a solid sub-block is no shell edge.
    make(3, 3, 3);
    // The pass still succeeds; the record is simply skipped, and the count stays at 0.
    add({1, 1, 1, 3, 1, 1}, face_condition_kind::outflow);
    ASSERT_TRUE(write({1, 1, 1, 3, 3, 3}));
    EXPECT_TRUE(shell_records().empty());
    EXPECT_EQ(rc->counts.shell_record_count, 0);
}

}  // namespace
}  // namespace hf::part
