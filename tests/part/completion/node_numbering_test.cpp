// Node numbering and output: the point records written to unit 7, the
// block-structured numberings with their block bounds comments, and the
// vertex node records of slot 73.
#include "part/completion/node_numbering.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "part_end_fixture.h"

namespace hf::part {
namespace {

using testing::mesh_run;
using testing::read_point;

// Node arrays of ni x nj x nk in slots 1 to 5 of the run: node (i, j, k) at
// (i, 10 j, 100 k) with boundary code 1000 + its word position.
part_node_arrays lay_out_nodes(mesh_run& m, int32_t ni, int32_t nj, int32_t nk) {
    // Widening the first factor makes the whole product 64-bit, so large extents do not overflow
    // int32_t.
    const int64_t n = int64_t{ni} * nj * nk;
    // The slots get their length before node_arrays_of builds the arrays over them; the writes
    // below rely on that room.
    for (run::ws_slot slot : run::part_node_slots) EXPECT_TRUE(m.rc().ws.resize_ws_array(slot, n));
    part_node_arrays a = node_arrays_of(m.rc().ws, ni, nj, nk);
    for (int32_t k = 1; k <= nk; ++k) {
        for (int32_t j = 1; j <= nj; ++j) {
            for (int32_t i = 1; i <= ni; ++i) {
                const std::size_t at = a.node_position(i, j, k);
                a.x.set(at, static_cast<float>(i));
                a.y.set(at, 10.0F * static_cast<float>(j));
                a.z.set(at, 100.0F * static_cast<float>(k));
                // The code differs for each node, so a record read back can be traced to the node
                // it came from.
                a.boundary[at] = 1000 + static_cast<int32_t>(at);
            }
        }
    }
    return a;
}

// Sets the reduced-to-full index map of each direction and its count, which is the length of the
// given list. A list must fit the fixed array, as std::copy does not check. The list {1, 3, 5, 7}
// gives count 4 and so three sub-blocks.
void set_maps(part_index_space& space, std::array<std::vector<int32_t>, 3> maps) {
    for (std::size_t d = 0; d < 3; ++d) {
        // Clearing first leaves zeros beyond the copied entries instead of leftovers of an earlier
        // map.
        space.reduced_index_maps[d].fill(0);
        std::copy(maps[d].begin(), maps[d].end(), space.reduced_index_maps[d].begin());
        space.reduced_index_counts[d] = static_cast<int32_t>(maps[d].size());
    }
}

struct kept_comment {
    int32_t kind, number;
    // An owned copy, because the string_view handed to save_comment need not outlive the call.
    std::string text;
};

struct comment_store {
    int32_t number = 0;
    std::vector<kept_comment> kept;
    // The returned services point at number and capture this, so the store must stay alive and in
    // place while they are in use.
    block_comment_services services() {
        return {.block_comment_number = &number, .save_comment = [this](int32_t kind, int32_t n, std::string_view t) {
                    kept.push_back({kind, n, std::string(t)});
                }};
    }
};

TEST(NodeNumbering, PointRecordsFollowTheAxisWordsAndFullBuffersAreWrittenAtOnce) {
    mesh_run m;
    // "exch" with first index 2 and second 3: x to word 2, y to word 3, z to word 1.
    m.rc().state.set_state_word(run::state_word::first_axis, 2);
    m.rc().state.set_state_word(run::state_word::second_axis, 3);
    m.rc().state.set_state_word(run::state_word::third_axis, 1);
    // 129 nodes are one more than a point record holds, so the run covers both a full buffer and a
    // partly filled one.
    point_numbering pn = start_point_numbering(m.rc(), lay_out_nodes(m, 129, 1, 1));
    for (int32_t i = 1; i <= 128; ++i) ASSERT_EQ(append_part_node(pn, i, 1, 1), 0);
    EXPECT_EQ(m.rc().points.point_record_number, 1);  // the 128th point wrote the record
    EXPECT_EQ(m.rc().points.point_count, 0);
    ASSERT_EQ(append_part_node(pn, 129, 1, 1), 0);
    EXPECT_EQ(m.rc().points.point_count, 1);
    EXPECT_EQ(m.rc().counts.node_count, 129);
    // Positions count from zero: word 128 belongs to node 129 and now holds its number.
    EXPECT_EQ(pn.nodes.status[128], 129);

    // Reading back writes out the partly filled buffer first, so the buffer counts have to be
    // checked before this call.
    const std::vector<read_point> p = m.points();
    ASSERT_EQ(p.size(), 129U);
    // The first and last points of the full record, then the one point that was still in the
    // buffer.
    for (std::size_t n : {std::size_t{0}, std::size_t{127}, std::size_t{128}}) {
        SCOPED_TRACE(n);
        EXPECT_EQ(p[n].x, 100.0F);                          // z
        EXPECT_EQ(p[n].y, static_cast<float>(n + 1));       // x
        EXPECT_EQ(p[n].z, 10.0F);                           // y
        EXPECT_EQ(p[n].code, 1000 + static_cast<int32_t>(n));
    }
    // i = 130 lies past the extent of 129; the call returns an error code and the node count stays
    // as it was.
    EXPECT_EQ(append_part_node(pn, 130, 1, 1), point_node_outside_part);
    EXPECT_EQ(m.rc().counts.node_count, 129);
}

TEST(NodeNumbering, AxisWordsThatAreNoPermutationKeepTheCoordinateOrder) {
    mesh_run m;
    m.rc().state.set_state_word(run::state_word::first_axis, 3);
    // Two words naming axis 3 rule out a permutation whatever the third word holds.
    m.rc().state.set_state_word(run::state_word::second_axis, 3);
    // The axis words are settled in pn.axis_words here, so the state words must be set before this
    // call.
    point_numbering pn = start_point_numbering(m.rc(), lay_out_nodes(m, 1, 1, 1));
    EXPECT_EQ(pn.axis_words, (std::array<int32_t, 3>{1, 2, 3}));
}

TEST(NodeNumbering, OneBlockWritesEveryNodeIFastestWithOneComment) {
    mesh_run m;
    comment_store comments;
    // The counter holds the last number used, so the next comment takes 5.
    comments.number = 4;
    point_numbering pn = start_point_numbering(m.rc(), lay_out_nodes(m, 3, 2, 2));
    ASSERT_EQ(number_nodes_as_one_block(pn, comments.services()), 0);
    const std::vector<read_point> p = m.points();
    ASSERT_EQ(p.size(), 12U);
    EXPECT_EQ(p[0].x, 1.0F);
    EXPECT_EQ(p[1].x, 2.0F);
    // With i fastest, the three nodes of j = 1 fill records 0 to 2 and record 3 starts j = 2.
    EXPECT_EQ(p[3].y, 20.0F);    // (1, 2, 1)
    EXPECT_EQ(p[11].z, 200.0F);  // (3, 2, 2)
    ASSERT_EQ(comments.kept.size(), 1U);
    EXPECT_EQ(comments.kept[0].kind, 1);
    EXPECT_EQ(comments.kept[0].number, 5);
    // Ten blanks, then the first and last index of i, j and k, each right-justified in ten
    // columns: 70 characters, padded to 80 below.
    const std::string want = std::string(10, ' ') + "         1         3         1         2         1         2";
    EXPECT_EQ(comments.kept[0].text, want + std::string(80 - want.size(), ' '));
}

TEST(NodeNumbering, SubBlocksEachWriteTheirNodesAndSkipDeletedOnes) {
    struct row {
        const char* name;
        std::array<std::vector<int32_t>, 3> maps;
        bool delete_middle;
        std::size_t points;
        std::vector<int32_t> comment_i1;  // i1 of each comment, in order
    };
    // Each sub-block has 3 x 2 x 2 = 12 nodes. Three of them write 36 points although the part has
    // only 28 nodes, because the faces i = 3 and i = 5 are written by both neighbours. A single
    // index along k spans no sub-block, so nothing is written.
    const row rows[] = {
        {"three live sub-blocks along i", {{{1, 3, 5, 7}, {1, 2}, {1, 2}}}, false, 36, {1, 3, 5}},
        {"the middle one deleted", {{{1, 3, 5, 7}, {1, 2}, {1, 2}}}, true, 24, {1, 5}},
        {"one reduced index along k", {{{1, 3, 5, 7}, {1, 2}, {1}}}, false, 0, {}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        mesh_run m;
        set_maps(m.st().space, r.maps);
        if (r.delete_middle) {
            m.st().lists.command_sequence_counter = 1;
            m.st().space.current_region = {};
            // The region is given in reduced indices, low corner then high corner: 2 to 3 along i
            // stands for full indices 3 to 5, the middle sub-block.
            m.st().space.current_region[0] = 2;
            m.st().space.current_region[1] = 1;
            m.st().space.current_region[2] = 1;
            m.st().space.current_region[3] = 3;
            m.st().space.current_region[4] = 2;
            m.st().space.current_region[5] = 2;
            ASSERT_EQ(append_region_record(m.lists(), region_list::deleted_regions, 7), region_list_status::ok);
        }
        comment_store comments;
        point_numbering pn = start_point_numbering(m.rc(), lay_out_nodes(m, 7, 2, 2));
        ASSERT_EQ(number_nodes_by_sub_block(pn, m.lists(), comments.services()), 0);
        EXPECT_EQ(m.points().size(), r.points);
        ASSERT_EQ(comments.kept.size(), r.comment_i1.size());
        for (std::size_t c = 0; c < comments.kept.size(); ++c) {
            // Numbers run on without a gap over a deleted sub-block: in the second row the comment
            // with i1 = 5 has number 2.
            EXPECT_EQ(comments.kept[c].number, static_cast<int32_t>(c + 1));
            // Columns 11 to 20 hold i1; std::stoi skips the blanks before it.
            EXPECT_EQ(std::stoi(comments.kept[c].text.substr(10, 10)), r.comment_i1[c]);
        }
        if (r.points == 36) {
            // Node (3, 1, 1) of the shared face keeps the number of its copy
            // in the second sub-block: 12 points of the first, then its first.
            EXPECT_EQ(pn.nodes.status[pn.nodes.node_position(3, 1, 1)], 13);
        }
    }
}

TEST(NodeNumbering, VertexRecordsTakeNumberedNodesWithKFastest) {
    mesh_run m;
    set_maps(m.st().space, {{{1, 3}, {1, 2}, {1, 2}}});
    std::vector<int32_t> words(3 * 2 * 2, 0);
    // Zero-based word position with i fastest in a 3 x 2 x 2 part: (3, 1, 2) is at 2 + 3 * (0 + 2
    // * 1) = 8.
    const auto at = [](int32_t i, int32_t j, int32_t k) {
        return static_cast<std::size_t>((i - 1) + 3 * ((j - 1) + 2 * (k - 1)));
    };
    // The eight vertex nodes get 51 to 58; those at i = 2 stay 0 and are not in the i map.
    int32_t n = 50;
    for (int32_t k = 1; k <= 2; ++k) {
        for (int32_t j = 1; j <= 2; ++j) {
            for (int32_t i : {1, 3}) words[at(i, j, k)] = ++n;
        }
    }
    words[at(3, 1, 1)] = node_status::interpolation_marker;  // taken out by the transitions
    words[at(1, 2, 2)] = -4;                                   // not numbered
    // Word 0 counts the records and each record takes five words, so 55 words have room for the
    // two earlier records and all eight vertices.
    ASSERT_TRUE(m.rc().ws.resize_ws_array(run::ws_slot::part_node_records, 5 * (2 + 8 + 1)));
    std::span<int32_t> r = m.rc().ws.array(run::ws_slot::part_node_records);
    r[0] = 2;  // two records of an earlier part
    record_part_vertex_nodes(m.rc().ws, words, 3, 2, 2, m.st().space, 7);
    // Fetched again so that the checks read the slot as it stands after the call.
    r = m.rc().ws.array(run::ws_slot::part_node_records);
    ASSERT_EQ(r[0], 2 + 6);
    // Each record holds the part number, the three reduced indices and the node number. Full index
    // i = 3 therefore appears as 2, and the two vertices without a positive number are absent.
    const std::vector<std::array<int32_t, 5>> want = {
        {7, 1, 1, 1, words[at(1, 1, 1)]}, {7, 1, 1, 2, words[at(1, 1, 2)]}, {7, 1, 2, 1, words[at(1, 2, 1)]},
        {7, 2, 1, 2, words[at(3, 1, 2)]}, {7, 2, 2, 1, words[at(3, 2, 1)]}, {7, 2, 2, 2, words[at(3, 2, 2)]},
    };
    for (std::size_t c = 0; c < want.size(); ++c) {
        SCOPED_TRACE(c);
        // The new records follow the two earlier ones, so the first starts at word 1 + 5 * 2 = 11.
        for (std::size_t w = 0; w < 5; ++w) EXPECT_EQ(r[1 + 5 * (2 + c) + w], want[c][w]);
    }

    // No room left: nothing is written past the slot.
    ASSERT_TRUE(m.rc().ws.resize_ws_array(run::ws_slot::part_node_records, 1 + 5 * 9));
    // 46 words hold nine records and eight are there already, so just one of the six candidates is
    // added.
    record_part_vertex_nodes(m.rc().ws, words, 3, 2, 2, m.st().space, 8);
    EXPECT_EQ(m.rc().ws.array(run::ws_slot::part_node_records)[0], 9);
}

}  // namespace
}  // namespace hf::part
