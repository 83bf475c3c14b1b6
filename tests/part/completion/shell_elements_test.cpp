// Shell elements of flat boxes: the cells and their face flag sums, the
// scratch array of each flat direction, transition layers, the orientation
// and thickness services, dropped cells, eight-node shells and the closing
// calls.
#include "part/completion/shell_elements.h"

#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "element_output_fixture.h"

namespace hf::part {
namespace {

// Fixture for the writer of flat boxes. A test makes a part, changes the request, the services or
// single status codes, and calls write(), which prepares the output state and runs the writer. The
// results are read from the shell records, the scratch arrays a, b and c, and the counters. The
// request lasts for the whole test, so a transition flag or mean size set once also holds for
// later calls.
class FlatBoxShells : public testing_support::element_output_test {
protected:
    // total is both input and output: the writer adds to what the caller passes in. Skipped cells
    // are no failure, and the result is then still true.
    bool write(const region_bound_block& box, orientation_case c, int32_t& total, bool super_blocks = false) {
        state.orientation = c;
        // The offsets depend on the box, the orientation case and the element order, so they are
        // computed anew for each call and before the writer uses them.
        fill_element_corner_offsets(box, c, rc->settings.element_order, state.offsets);
        // Raised before each call, because the writer clears it with the first shell it writes.
        // That shell's flag sum is larger by 1.
        state.block_start_flag = 1;
        request.box = box;
        request.super_blocks_numbered = super_blocks;
        element_output_context ctx = context();
        return write_flat_box_shells(ctx, state, request, total);
    }
    // These defaults come back in each linear record: material in word 4, third in word 5 and the
    // thickness in the four corner words 6-9.
    shell_box_request request{.properties = {.material = 3, .third = 6, .thickness = 0.5f}};
};

// Reals lie in the records as bit patterns within integer words, so they are reinterpreted and not
// converted.
float real(int32_t word) { return std::bit_cast<float>(word); }

TEST_F(FlatBoxShells, OneShellPerCellWithItsFaceFlagSum) {
    make_part(4, 4, 1);
    int32_t total = 0;
    ASSERT_TRUE(write({1, 1, 1, 4, 4, 1}, orientation_case::ij, total));
    const auto records = shell_records();
    ASSERT_EQ(records.size(), 9u);
    // Cells in i fastest order; k-min and k-max carry 2, the box edges 1.
    const int32_t sums[9] = {1 + 2 + 2 + 1 + 1, 5, 6, 5, 4, 5, 6, 5, 6};
    for (std::size_t n = 0; n < 9; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(records[n][10], sums[n]);
        EXPECT_EQ(records[n][4], 3);
        EXPECT_EQ(records[n][5], 6);
        for (std::size_t w = 6; w < 10; ++w) EXPECT_EQ(real(records[n][w]), 0.5f);
        for (std::size_t w = 11; w < 17; ++w) EXPECT_EQ(records[n][w], 0);
    }
    // The centre cell (2, 2): corners counter-clockwise from its lower corner.
    EXPECT_EQ(std::vector<int32_t>(records[4].begin(), records[4].begin() + 4),
              (std::vector<int32_t>{number(2, 2, 1), number(3, 2, 1), number(3, 3, 1), number(2, 3, 1)}));
    // The centre cell is the fifth shell, and its number is left negated at the cell's lower
    // corner.
    EXPECT_EQ(c[nodes.node_position(2, 2, 1)], -5);
    EXPECT_EQ(rc->counts.shell_count, 9);
    EXPECT_EQ(rc->counts.shell_record_count, 9);
    EXPECT_EQ(state.block_start_flag, 0);
}

TEST_F(FlatBoxShells, NumbersGoNegatedToTheArrayOfTheFlatDirection) {
    struct flat_case {
        region_bound_block box;
        orientation_case c;
        int32_t array;  // 0 A, 1 B, 2 C
    };
    const flat_case cases[] = {
        {{2, 1, 1, 2, 3, 3}, orientation_case::jk, 0},
        {{1, 2, 1, 3, 2, 3}, orientation_case::ki, 1},
        {{1, 1, 2, 3, 3, 2}, orientation_case::ij, 2},
        {{1, 2, 2, 3, 2, 2}, orientation_case::ij, 2},  // flat in j and k: k first
    };
    for (const auto& f : cases) {
        SCOPED_TRACE(f.array);
        make_part(3, 3, 3);
        int32_t total = 0;
        ASSERT_TRUE(write(f.box, f.c, total));
        const std::vector<int32_t>* arrays[3] = {&a, &b, &c};
        // The first shell of a box is looked up at the box's lower corner, where the array of the
        // flat direction must hold -1 and the two others 0.
        const std::size_t lower = nodes.node_position(f.box[0], f.box[1], f.box[2]);
        for (int32_t n = 0; n < 3; ++n) EXPECT_EQ((*arrays[n])[lower], n == f.array ? -1 : 0) << n;
    }
}

TEST_F(FlatBoxShells, TransitionFlagsSkipTheirLayers) {
    make_part(4, 4, 1);
    // The flags are ordered as a box is, the three minima and then the three maxima, so index 0 is
    // imin and index 4 jmax. Of the 3 x 3 cells, column i = 1 and row j = 3 drop out.
    request.transitions = {1, 0, 0, 0, 1, 0};  // imin and jmax replaced
    int32_t total = 0;
    ASSERT_TRUE(write({1, 1, 1, 4, 4, 1}, orientation_case::ij, total));
    const auto records = shell_records();
    ASSERT_EQ(records.size(), 4u);  // i = 2, 3 and j = 1, 2
    EXPECT_EQ(records[0][0], number(2, 1, 1));
    // The first shell has i = 2 and does not touch the i-min edge, so only j-min adds to the start
    // flag and the k faces: 6 and not 7.
    EXPECT_EQ(records[0][10], 1 + 2 + 2 + 1);  // start flag, k faces, j-min
    EXPECT_EQ(records[3][0], number(3, 2, 1));
}

TEST_F(FlatBoxShells, ReversedShellKeepsItsCornerThicknesses) {
    make_part(3, 3, 1);
    ++lists.command_sequence_counter;
    space.current_region = {};
    // The loop gives 1 1 1 3 3 3. The line after it lowers the last word to 1, since the part has
    // a single k layer.
    for (std::size_t d = 0; d < 6; ++d) space.current_region[d] = d < 3 ? 1 : 3;
    space.current_region[5] = 1;
    // Word 6 carries the mode as a real's bit pattern; the service below must receive the same -1
    // in o.mode.
    space.current_region[6] = std::bit_cast<int32_t>(-1.0f);
    ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::normal_orientations, 12), region_list_status::ok);
    float seen_mode = 0.0f;
    // Returning true makes the writer reverse the shell, which the corner order 1, 4, 3, 2 below
    // confirms.
    services.orient_face_by_point = [&](const element_corner_points&, const normal_orientation& o) {
        seen_mode = o.mode;
        return true;
    };
    // With a surface number found, the thickness at each corner is taken from the intersection
    // service and not from the 0.5 of the request.
    services.find_ssf_surface_number = [](const region_bound_block&) { return 4; };
    services.edge_vectors_of_element = [](const element_corner_points&, std::array<std::array<float, 3>, 4>& n) {
        for (auto& v : n) v = {0.0f, 0.0f, 1.0f};
    };
    // The thickness at a corner: ten times its x plus its y.
    services.intersect_line_with_paired_surfaces = [](const std::array<float, 3>& p, const std::array<float, 3>&,
                                                      int32_t surface, float scale) {
        EXPECT_EQ(surface, 4);
        EXPECT_EQ(scale, 2.5f);
        return 10.0f * p[0] + p[1];
    };
    // Expected again as the scale argument of the intersection service.
    request.mean_element_size = 2.5f;
    int32_t total = 0;
    ASSERT_TRUE(write({1, 1, 1, 3, 3, 1}, orientation_case::ij, total));
    EXPECT_EQ(seen_mode, -1.0f);
    const auto records = shell_records();
    ASSERT_EQ(records.size(), 4u);
    // Corners 1, 4, 3, 2 of cell (1, 1): (1,1), (1,2), (2,2), (2,1).
    EXPECT_EQ(std::vector<int32_t>(records[0].begin(), records[0].begin() + 4),
              (std::vector<int32_t>{number(1, 1, 1), number(1, 2, 1), number(2, 2, 1), number(2, 1, 1)}));
    // The values follow the reversed corners: (1,1) 11, (1,2) 12, (2,2) 22, (2,1) 21. Thicknesses
    // left in the unreversed order would read 11, 21, 22, 12.
    const float thickness[4] = {11.0f, 12.0f, 22.0f, 21.0f};
    for (std::size_t c = 0; c < 4; ++c) EXPECT_EQ(real(records[0][6 + c]), thickness[c]) << c;
}

TEST_F(FlatBoxShells, CellsWithoutNumbersOrMaterialAreSkipped) {
    make_part(4, 2, 1);
    // The row has three cells and this node is shared by the first two, so only the cell at i = 3
    // can be written.
    status_at(2, 2, 1) = 0;  // a corner of cells 1 and 2
    mtv_flag = 1;
    services.remap_material_by_volume = [](const element_corner_points&, int32_t i, int32_t, int32_t,
                                           int32_t flat, int32_t& material) {
        EXPECT_EQ(flat, 3);
        // i is the index of the cell's lower corner. The material is passed by reference, so the 9
        // set here replaces the request's 3 in the record.
        if (i == 3) material = 9;
    };
    int32_t total = 0;
    ASSERT_TRUE(write({1, 1, 1, 4, 2, 1}, orientation_case::ij, total));
    auto records = shell_records();
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0][4], 9);
    // The third cell touches i-max, j-min and j-max, one each. With 4 for the k faces and 1 for
    // the start flag the sum is 8: the two skipped cells must not use up the flag.
    EXPECT_EQ(records[0][10], 1 + 2 + 2 + 1 + 1 + 1);  // the first shell written carries the start flag

    make_part(3, 2, 1);
    mtv_flag = 1;
    // A material of 0 drops the cell. Both cells go this way, so no record is written and the
    // shell count stays 0 although the call succeeds.
    services.remap_material_by_volume = [](const element_corner_points&, int32_t, int32_t, int32_t, int32_t,
                                           int32_t& material) { material = 0; };
    ASSERT_TRUE(write({1, 1, 1, 3, 2, 1}, orientation_case::ij, total));
    EXPECT_TRUE(shell_records().empty());
    EXPECT_EQ(rc->counts.shell_count, 0);
}

TEST_F(FlatBoxShells, EightNodeShellsWithTheirMidSideNodes) {
    make_part(5, 3, 1, 2);
    int32_t total = 0;
    ASSERT_TRUE(write({1, 1, 1, 5, 3, 1}, orientation_case::ij, total));
    auto records = quadratic_shell_records();
    ASSERT_EQ(records.size(), 2u);
    // The four corners come first, then the mid-side nodes, each between a corner and the next:
    // (2, 1) lies between (1, 1) and (3, 1), and (1, 2) closes the ring.
    const std::array<int32_t, 8> first{number(1, 1, 1), number(3, 1, 1), number(3, 3, 1), number(1, 3, 1),
                                       number(2, 1, 1), number(3, 2, 1), number(2, 3, 1), number(1, 2, 1)};
    EXPECT_EQ(records[0].nodes, first);
    EXPECT_EQ(records[0].material, 3);
    EXPECT_EQ(records[0].second, 1 + 2 + 2 + 1 + 1 + 1);  // start, k faces, imin, jmin, jmax
    EXPECT_EQ(records[0].reals4, (std::array<float, 4>{0.5f, 0.5f, 0.5f, 0.5f}));
    EXPECT_EQ(c[0], -1);
    // An eight-node shell spans two node steps, so the second one has its lower corner at i = 3.
    EXPECT_EQ(c[nodes.node_position(3, 1, 1)], -2);
    EXPECT_EQ(rc->counts.quadratic_shell_count, 2);
    EXPECT_EQ(counters.quadratic_face_count, 2);
    // Quadratic shells have their own counters and must leave the linear count alone.
    EXPECT_EQ(rc->counts.shell_count, 0);

    // Reversed: corners 1, 4, 3, 2 and mid-sides 8, 7, 6, 5.
    make_part(3, 3, 1, 2);
    ++lists.command_sequence_counter;
    space.current_region = {1, 1, 1, 3, 3, 1};
    ASSERT_EQ(append_region_record({rc->ws, lists, space}, region_list::normal_orientations, 12), region_list_status::ok);
    services.orient_face_by_point = [](const element_corner_points&, const normal_orientation&) { return true; };
    ASSERT_TRUE(write({1, 1, 1, 3, 3, 1}, orientation_case::ij, total));
    records = quadratic_shell_records();
    ASSERT_EQ(records.size(), 1u);
    const std::array<int32_t, 8> reversed{number(1, 1, 1), number(1, 3, 1), number(3, 3, 1), number(3, 1, 1),
                                          number(1, 2, 1), number(2, 3, 1), number(3, 2, 1), number(2, 1, 1)};
    EXPECT_EQ(records[0].nodes, reversed);

    // A mid-side node without a number: the shell is not written.
    make_part(3, 3, 1, 2);
    // The service is removed again, so that the missing mid-side number is what decides this case
    // and not a reversal.
    services.orient_face_by_point = nullptr;
    status_at(2, 3, 1) = 0;
    ASSERT_TRUE(write({1, 1, 1, 3, 3, 1}, orientation_case::ij, total));
    EXPECT_TRUE(quadratic_shell_records().empty());
}

TEST_F(FlatBoxShells, ClosingCallsRunAlsoWhenTheSuperBlockWriterCarriesTheMesh) {
    make_part(3, 3, 1);
    std::vector<int32_t> epb_codes;
    int32_t face_load_calls = 0;
    services.write_epb_records = [&](std::span<const int32_t> numbers, const region_bound_block&,
                                     int32_t material, int32_t code) {
        // The part is flat in k, so the writer has to hand over array c itself; comparing the
        // addresses rules out a copy or another array.
        EXPECT_EQ(numbers.data(), c.data());
        EXPECT_EQ(material, 3);
        epb_codes.push_back(code);
    };
    services.write_face_load_records = [&](const region_bound_block&, const transition_face_flags&) {
        ++face_load_calls;
    };
    services.collect_boundary_face_nodes = [](const region_bound_block&) { return 8; };
    int32_t vhg_calls = 0;
    services.write_vhg_records = [&](const region_bound_block&, int32_t order, int32_t count, int32_t kind) {
        EXPECT_EQ(order, 1);
        EXPECT_EQ(count, 0);
        EXPECT_EQ(kind, 2);
        ++vhg_calls;
    };
    // Starts above 0 to show that the count is added and not assigned: it stays 5 after the first
    // call and becomes 5 + 8 = 13 after the second.
    int32_t total = 5;
    // With the super blocks numbered, no shells and no vhg records are written, yet the epb and
    // face load calls are still made. This is why both are seen twice after the second call.
    ASSERT_TRUE(write({1, 1, 1, 3, 3, 1}, orientation_case::ij, total, true));
    EXPECT_TRUE(shell_records().empty());
    EXPECT_EQ(vhg_calls, 0);
    EXPECT_EQ(total, 5);  // the super-block writer collects the face nodes
    ASSERT_TRUE(write({1, 1, 1, 3, 3, 1}, orientation_case::ij, total, false));
    EXPECT_EQ(shell_records().size(), 4u);
    EXPECT_EQ(vhg_calls, 1);
    EXPECT_EQ(epb_codes, (std::vector<int32_t>{3, 3}));
    EXPECT_EQ(face_load_calls, 2);
    EXPECT_EQ(total, 13);
}

// Under every format, grid formats among them, a part the super-block pass
// never numbered (a plate or disk) writes its shells here; a linear part it
// numbered has them written already, a quadratic one (never cut) has not.
TEST_F(FlatBoxShells, OnlyPartsTheSuperBlockPassNumberedSkipTheirShells) {
    struct format_case {
        int32_t format;  // 0 none, 24 tascflow, 29 cfx4, 35 gridgen3, 38 plot3d
        int32_t order;
        bool numbered;
        std::size_t shells;
    };
    // The first seven cases differ in format and numbering but give the full count or none by the
    // numbering alone. The last is numbered too, yet its two quadratic shells are written.
    const format_case cases[] = {
        {0, 1, false, 4},  {24, 1, false, 4}, {29, 1, false, 4}, {35, 1, false, 4}, {38, 1, false, 4},
        {24, 1, true, 0},  {29, 1, true, 0},  {35, 1, true, 0},  {29, 2, true, 2},
    };
    for (const format_case& f : cases) {
        SCOPED_TRACE(::testing::Message() << "format " << f.format << ", order " << f.order
                                          << (f.numbered ? ", numbered" : ", not numbered"));
        // Five nodes in i make two quadratic elements, three make two linear ones. With three
        // nodes in j this gives 2 x 1 = 2 or 2 x 2 = 4 shells.
        make_part(f.order == 2 ? 5 : 3, 3, 1, f.order);
        rc->state.set_state_word(run::state_word::output_format, f.format);
        const region_bound_block box{1, 1, 1, f.order == 2 ? 5 : 3, 3, 1};
        int32_t total = 0;
        ASSERT_TRUE(write(box, orientation_case::ij, total, f.numbered));
        EXPECT_EQ(f.order == 2 ? quadratic_shell_records().size() : shell_records().size(), f.shells);
    }
}

TEST(ShellElements, FlatDirectionTakesKThenJThenI) {
    EXPECT_EQ(flat_direction_of({1, 1, 2, 3, 3, 2}), 3);
    EXPECT_EQ(flat_direction_of({1, 2, 2, 3, 2, 2}), 3);
    // Flat in i and j, so j wins with 2. The last box is flat in no direction and gives 0, which
    // is not a valid direction.
    EXPECT_EQ(flat_direction_of({2, 2, 1, 2, 2, 3}), 2);
    EXPECT_EQ(flat_direction_of({2, 1, 1, 2, 3, 3}), 1);
    EXPECT_EQ(flat_direction_of({1, 1, 1, 2, 2, 2}), 0);
}

}  // namespace
}  // namespace hf::part
