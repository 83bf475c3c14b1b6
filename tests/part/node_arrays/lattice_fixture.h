// A part of a few reduced indices per direction for the tests of the node
// arrays: its maps, the sub-blocks of region list 2, the attribute sections
// in slot 90 and a status array over the full index space.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

#include "part/index_space/part_history.h"
#include "part/index_space/partition_regions.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"

namespace hf::part {

class PartLattice : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(ws.allocate(200'000));
        rewind_region_list(lists, 0);
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 1));
    }

    void set_map(std::size_t d, std::initializer_list<int32_t> entries) {
        space.reduced_index_maps[d] = {};
        std::copy(entries.begin(), entries.end(), space.reduced_index_maps[d].begin());
        space.reduced_index_counts[d] = static_cast<int32_t>(entries.size());
    }
    // Every direction with the same map.
    void set_maps(std::initializer_list<int32_t> entries) {
        for (std::size_t d = 0; d < 3; ++d) set_map(d, entries);
    }

    region_list_context ctx() { return {ws, lists, space}; }

    // Appends a record of reduced bounds (and fields 7, 8) to list n.
    void add_region(region_list n, region_bound_block bounds, int32_t field7 = 0, int32_t field8 = 0) {
        std::copy(bounds.begin(), bounds.end(), space.current_region.begin());
        space.current_region[6] = field7;
        space.current_region[7] = field8;
        ++lists.command_sequence_counter;  // an active command of its own
        ASSERT_EQ(append_region_record(ctx(), n, 8), region_list_status::ok);
    }

    // Lays out slot 90 and fills list 2 from the maps; then mark() builds the bits.
    void build_sub_blocks() {
        rewind_region_list(lists, -list_number(region_list::sub_blocks));
        ASSERT_EQ(rebuild_partition_regions(ctx()), partition_status::ok);
        const int32_t total = set_attribute_bases(space, table);
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::index_attributes, total));
    }
    void mark(int32_t material_two_flag = 0) { mark_partition_attributes(ctx(), table, material_two_flag); }

    attribute_reader reader() const { return attribute_reader(ws, space, table); }

    int32_t corner(int32_t i, int32_t j, int32_t k) const {
        int32_t code = -1;
        (void)reader().corner_attribute_code(i, j, k, code);
        return code;
    }
    int32_t edge(int32_t d, int32_t i, int32_t j, int32_t k) const {
        int32_t code = -1;
        (void)reader().edge_attribute_set(d, i, j, k, code);
        return code;
    }
    int32_t face(int32_t d, int32_t i, int32_t j, int32_t k) const {
        int32_t code = -1;
        (void)reader().face_attribute_code(d, i, j, k, code);
        return code;
    }

    // A status array over full counts ni, nj, nk, every node `code`.
    void fill_status(int32_t ni, int32_t nj, int32_t nk, int32_t code) {
        full = {ni, nj, nk};
        status.assign(static_cast<std::size_t>(ni * nj * nk), code);
    }
    int32_t& status_at(int32_t I, int32_t J, int32_t K) {
        return status[static_cast<std::size_t>((I - 1) + full[0] * ((J - 1) + full[1] * (K - 1)))];
    }

    run::work_space ws;
    region_list_store lists;
    part_index_space space;
    attribute_section_table table;
    std::array<int32_t, 3> full{1, 1, 1};
    std::vector<int32_t> status;
};

}  // namespace hf::part
