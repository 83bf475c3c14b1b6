// Partition insertion: the edit of the index maps and coordinate lists for
// every type, the refusals that change nothing, and the set-position
// records of the new vertices with their values from the node arrays.
#include "part/partitions/partition_insertion.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../region_commands/region_command_fixture.h"
#include "part/partitions/region_renumbering.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;

class PartitionInsertion : public testing_support::region_command_test {
protected:
    void SetUp() override {
        region_command_test::SetUp();
        reset_maps();
    }
    // The part i 1 5 9, j 1 2, k 1 2 with coordinates 0 1 2, 0 1, 0 1.
    void reset_maps() {
        space = part_index_space{};
        space.reduced_index_maps = {};
        set_map(0, {1, 5, 9}, {0.0f, 1.0f, 2.0f});
        set_map(1, {1, 2}, {0.0f, 1.0f});
        set_map(2, {1, 2}, {0.0f, 1.0f});
        full = {9, 2, 2};
    }
    // The live map (unsigned) and the signed map of a direction, with its coordinates.
    void set_map(std::size_t d, std::vector<int32_t> entries, std::vector<float> coordinates) {
        space.reduced_index_maps[d] = {};
        space.signed_index_maps[d] = {};
        for (std::size_t m = 0; m < entries.size(); ++m) {
            space.signed_index_maps[d][m] = entries[m];
            space.reduced_index_maps[d][m] = std::abs(entries[m]);
        }
        for (std::size_t m = 0; m < coordinates.size(); ++m) space.reduced_index_coordinates[d][m] = coordinates[m];
        space.reduced_index_counts[d] = static_cast<int32_t>(entries.size());
        space.coordinate_list_flags[d] = coordinates.empty() ? 0 : 1;
    }
    std::vector<int32_t> map(std::size_t d, bool signed_map = false) const {
        const index_map& m = signed_map ? space.signed_index_maps[d] : space.reduced_index_maps[d];
        return {m.begin(), m.begin() + space.reduced_index_counts[d]};
    }
    std::vector<float> coordinates(std::size_t d) const {
        const coordinate_list& c = space.reduced_index_coordinates[d];
        return {c.begin(), c.begin() + space.reduced_index_counts[d]};
    }
    insertion_status insert(const std::string& typed, int dimensions, int32_t& code, int32_t order = 1) {
        type({typed});
        partition_insertion_context c{.lists = ctx(), .io = io, .element_order = order, .full_counts = full};
        return dimensions == 2 ? insert_partition_2d(c, code) : insert_partition(c, code);
    }
    // Node arrays of full counts n, every node placed at (x, y, z) = f(I, J, K)
    // with the given status.
    template <typename Place>
    void lay_nodes(std::array<int32_t, 3> n, Place place) {
        const auto count = static_cast<int64_t>(n[0]) * n[1] * n[2];
        for (run::ws_slot s :
             {run::ws_slot::part_x, run::ws_slot::part_y, run::ws_slot::part_z, run::ws_slot::part_status}) {
            ASSERT_TRUE(ws.resize_ws_array(s, count));
        }
        part_node_arrays nodes = node_arrays_of(ws, n[0], n[1], n[2]);
        for (int32_t K = 1; K <= n[2]; ++K) {
            for (int32_t J = 1; J <= n[1]; ++J) {
                for (int32_t I = 1; I <= n[0]; ++I) {
                    const std::size_t w = nodes.node_position(I, J, K);
                    std::array<float, 4> p = place(I, J, K);
                    nodes.x.set(w, p[0]);
                    nodes.y.set(w, p[1]);
                    nodes.z.set(w, p[2]);
                    nodes.status[w] = static_cast<int32_t>(p[3]);
                }
            }
        }
    }
    float real(const testing_support::stored_record& r, int field) const {
        return std::bit_cast<float>(r.fields[static_cast<std::size_t>(field - 1)]);
    }

    std::array<int32_t, 3> full{};
};

TEST_F(PartitionInsertion, WorkedExamplesOnTheMap159) {
    struct map_case {
        const char* typed;  // sign, type, index, nodes
        std::vector<int32_t> map;
        int32_t code;
        int32_t full_i;
        std::vector<float> block_coordinates;  // a re-divided interval gets its coordinate inside
        std::vector<float> plate_coordinates;  // the plate form keeps the parent's
    };
    const map_case cases[] = {
        // before 2: a re-division
        {"1 1 2 2", {1, 3, 5, 9}, 4, 9, {0.0f, 0.5f, 1.0f, 2.0f}, {0.0f, 1.0f, 1.0f, 2.0f}},
        // before the first: growth
        {"1 1 1 2", {1, 3, 7, 11}, 1, 11, {0.0f, 0.0f, 1.0f, 2.0f}, {0.0f, 0.0f, 1.0f, 2.0f}},
        // after the last: growth
        {"1 2 3 2", {1, 5, 9, 11}, 1, 11, {0.0f, 1.0f, 2.0f, 2.0f}, {0.0f, 1.0f, 2.0f, 2.0f}},
        // after the first: a re-division
        {"1 2 1 2", {1, 3, 5, 9}, 4, 9, {0.0f, 0.5f, 1.0f, 2.0f}, {0.0f, 0.0f, 1.0f, 2.0f}},
    };
    for (const int dimensions : {2, 3}) {
        for (const map_case& c : cases) {
            SCOPED_TRACE(std::string(c.typed) + " in " + std::to_string(dimensions) + "D");
            reset_maps();
            reset_part();
            if (dimensions == 2) {
                set_map(2, {-1}, {0.0f});
                full[2] = 1;
            }
            int32_t code = 0;
            ASSERT_EQ(insert(c.typed, dimensions, code), insertion_status::inserted);
            EXPECT_EQ(map(0), c.map);
            EXPECT_EQ(map(0, true), c.map);
            EXPECT_EQ(code, c.code);
            EXPECT_EQ(full[0], c.full_i);
            EXPECT_EQ(coordinates(0), dimensions == 2 ? c.plate_coordinates : c.block_coordinates);
            // One record a vertex of the new line, each with its history entry.
            const auto vertices = records(region_list::node_positions, new_vertex_record_fields);
            EXPECT_EQ(vertices.size(), dimensions == 2 ? 2u : 4u);
            // Region list 2 holds the sub-blocks of the new map.
            if (dimensions == 3) {
                EXPECT_EQ(records(region_list::sub_blocks, 8).size(), 3u);
            }
        }
    }
}

TEST_F(PartitionInsertion, RefusalsChangeNothing) {
    struct refusal_case {
        const char* typed;
        int dimensions;
        const char* message;
    };
    const refusal_case cases[] = {
        {"0 1 2 2", 3, " error - illegal sign for the new partition"},
        {"2 1 2 2", 3, " error - illegal sign for the new partition"},
        {"1 7 2 2", 3, " error - illegal type of insertion"},
        {"1 0 2 2", 3, " error - illegal type of insertion"},
        {"1 5 1 2", 2, " error - illegal type of insertion"},
        {"1 1 4 2", 3, " error - index too large"},
        {"1 3 0 2", 3, " error - index cannot be less than 1"},
        {"1 5 0 2", 3, " error - index cannot be less than 1"},
        {"1 1 2 0", 3, " error - number of nodes must be positive"},
        {"1 1 2 -1", 3, " error - number of nodes must be positive"},
        {"1 1 2 4", 3, " error - number of nodes exceeds available number"},  // 5 - 4 is not above 1
        {"1 2 2 4", 3, " error - number of nodes exceeds available number"},  // 5 + 4 is not below 9
    };
    for (const refusal_case& c : cases) {
        SCOPED_TRACE(c.typed);
        reset_maps();
        reset_part();
        const part_index_space before = space;
        int32_t code = 0;
        captured_output out;
        EXPECT_EQ(insert(c.typed, c.dimensions, code), insertion_status::not_inserted);
        EXPECT_NE(out.text().find(c.message), std::string::npos) << out.text();
        EXPECT_EQ(space.reduced_index_maps, before.reduced_index_maps);
        EXPECT_EQ(space.signed_index_maps, before.signed_index_maps);
        EXPECT_EQ(space.reduced_index_counts, before.reduced_index_counts);
        EXPECT_EQ(space.reduced_index_coordinates, before.reduced_index_coordinates);
        EXPECT_EQ(full, (std::array<int32_t, 3>{9, 2, 2}));
        EXPECT_EQ(history_count(), 0);
    }
    // One node fewer than the refused re-division fits.
    reset_maps();
    int32_t code = 0;
    EXPECT_EQ(insert("1 1 2 3", 3, code), insertion_status::inserted);
    EXPECT_EQ(map(0), (std::vector<int32_t>{1, 2, 5, 9}));
    EXPECT_EQ(code, 4);
}

TEST_F(PartitionInsertion, NullParentAndFullDirectionAreRefused) {
    set_map(0, {1, 5, 0, 7, 9}, {});
    int32_t code = 0;
    {
        captured_output out;
        EXPECT_EQ(insert("1 2 3 1", 3, code), insertion_status::not_inserted);
        EXPECT_NE(out.text().find(" error - parent partition cannot be null"), std::string::npos);
    }

    // A 104th reduced index has no room in the maps.
    std::vector<int32_t> entries;
    for (int32_t m = 1; m <= max_indices_per_direction; ++m) entries.push_back(2 * m - 1);
    set_map(1, entries, {});
    const part_index_space before = space;
    captured_output out;
    EXPECT_EQ(insert("1 3 1 1", 3, code), insertion_status::not_inserted);
    EXPECT_NE(out.text().find(" error - too many j indices - must not exceed 103"), std::string::npos);
    EXPECT_EQ(space.reduced_index_maps, before.reduced_index_maps);
    EXPECT_EQ(space.reduced_index_counts, before.reduced_index_counts);
}

TEST_F(PartitionInsertion, NodeCountScalesWithTheElementOrderAndSignIsKept) {
    set_map(0, {1, 9, 17}, {0.0f, 1.0f, 2.0f});
    full = {17, 2, 2};
    int32_t code = 0;
    ASSERT_EQ(insert("-1 2 1 3", 3, code, 2), insertion_status::inserted);
    EXPECT_EQ(map(0), (std::vector<int32_t>{1, 7, 9, 17}));
    EXPECT_EQ(map(0, true), (std::vector<int32_t>{1, -7, 9, 17}));
    // The negative partition carries a face cell instead of the blocks beside it
    // that end on it.
    const auto cells = records(region_list::sub_blocks, 8);
    std::vector<std::vector<int32_t>> boxes;
    for (const auto& c : cells) boxes.push_back(testing_support::bounds(c));
    EXPECT_EQ(boxes, (std::vector<std::vector<int32_t>>{{2, 1, 1, 2, 2, 2}, {3, 1, 1, 4, 2, 2}}));
}

TEST_F(PartitionInsertion, CheckpointReadsTheNumbersAndChangesNothing) {
    lists.region_skip_threshold = 5;
    const part_index_space before = space;
    int32_t code = 0;
    captured_output out;
    EXPECT_EQ(insert("1 1 2 2", 3, code), insertion_status::not_inserted);
    EXPECT_EQ(out.text().find(" error"), std::string::npos);
    EXPECT_EQ(space.reduced_index_maps, before.reduced_index_maps);
    EXPECT_TRUE(typed.empty());
}

TEST_F(PartitionInsertion, PlateVertexTakesKnownXAndInterpolatedY) {
    // A skewed plate i 1 5 9, j 1 3 5: the nodes of the new line i = 3 are
    // known at j = 1 and 5 and hold only x at j = 3 (-14, its y is junk);
    // that y comes from the j brackets.
    set_map(1, {1, 3, 5}, {0.0f, 1.0f, 2.0f});
    set_map(2, {-1}, {0.0f});
    full = {9, 5, 1};
    lay_nodes(full, [](int32_t I, int32_t J, int32_t) {
        const float x = 0.25f * static_cast<float>(I - 1) + 0.1f * static_cast<float>(J - 1);
        const float y = 0.5f * static_cast<float>(J - 1) + 0.05f * static_cast<float>(I - 1);
        const bool vertex = (I == 1 || I == 5 || I == 9 || I == 3) && (J == 1 || J == 3 || J == 5);
        if (I == 3 && J == 3) return std::array<float, 4>{x, 99.0f, 0.0f, -14.0f};
        return std::array<float, 4>{x, y, 0.0f, vertex ? -1.0f : 0.0f};
    });
    int32_t code = 0;
    ASSERT_EQ(insert("1 1 2 2", 2, code), insertion_status::inserted);  // new i partition at full 3
    EXPECT_EQ(code, 4);
    const auto v = records(region_list::node_positions, new_vertex_record_fields);
    ASSERT_EQ(v.size(), 3u);
    for (std::size_t n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        const auto J = static_cast<float>(2 * n);  // full j 1, 3, 5
        EXPECT_EQ(testing_support::bounds(v[n]),
                  (std::vector<int32_t>{2, static_cast<int32_t>(n) + 1, 1, 2, static_cast<int32_t>(n) + 1, 1}));
        EXPECT_EQ(v[n].fields[6], 0);
        EXPECT_EQ(v[n].fields[7], 0);
        EXPECT_FLOAT_EQ(real(v[n], 9), 0.5f + 0.1f * J);
        EXPECT_EQ(v[n].fields[11], 1);  // no z in a plate
    }
    for (std::size_t n = 0; n < 3; ++n) EXPECT_EQ(v[n].fields[9], 0);
    EXPECT_FLOAT_EQ(real(v[0], 11), 0.1f);
    EXPECT_FLOAT_EQ(real(v[1], 11), 0.5f * (0.1f + 2.1f));  // between (3, 1) and (3, 5)
    EXPECT_FLOAT_EQ(real(v[2], 11), 2.1f);
}

TEST_F(PartitionInsertion, BlockVertexAveragesTheBracketsOfTwoDirections) {
    // i 1 5 9, j 1 2 5, k 1 3 5: the nodes on i = 3 are known only at the
    // reduced j and k lines; the vertex (2, 2, 2) on them sits a quarter
    // of the way in j (full 2 between 1 and 5) and halfway in k.
    set_map(1, {1, 2, 5}, {});
    set_map(2, {1, 3, 5}, {});
    space.coordinate_list_flags = {0, 0, 0};
    full = {9, 5, 5};
    const auto value = [](int32_t I, int32_t J, int32_t K) {
        return static_cast<float>(I) + 10.0f * static_cast<float>(J * J) + 100.0f * static_cast<float>(K * K);
    };
    lay_nodes(full, [&](int32_t I, int32_t J, int32_t K) {
        const bool on_lines = (J == 1 || J == 2 || J == 5) && (K == 1 || K == 3 || K == 5);
        const bool usable = on_lines && !(J == 2 && K == 3);
        const float v = value(I, J, K);
        return std::array<float, 4>{v, v, v, usable ? -4.0f : 0.0f};
    });
    int32_t code = 0;
    ASSERT_EQ(insert("1 1 2 2", 3, code), insertion_status::inserted);
    const auto v = records(region_list::node_positions, new_vertex_record_fields);
    ASSERT_EQ(v.size(), 9u);
    // Loop order: k outer, j inner; the vertex (2, 2, 2) is the fifth.
    const auto& r = v[4];
    EXPECT_EQ(testing_support::bounds(r), (std::vector<int32_t>{2, 2, 2, 2, 2, 2}));
    // j pair: nodes at J 1 and 5 (weight 3/4 on the nearer), k pair: K 1 and 5 halfway.
    const float by_j = 0.75f * value(3, 1, 3) + 0.25f * value(3, 5, 3);
    const float by_k = 0.5f * value(3, 2, 1) + 0.5f * value(3, 2, 5);
    for (const int f : {9, 11, 13}) EXPECT_FLOAT_EQ(real(r, f), 0.5f * (by_j + by_k));
    EXPECT_EQ(v[0].fields[7], 0);  // (2, 1, 1) is a usable node: taken as it is
    EXPECT_FLOAT_EQ(real(v[0], 9), value(3, 1, 1));
}

}  // namespace
}  // namespace hf::part
