// A small part for the edge-line passes: reduced index maps given per
// direction, its partition cells and attribute bits, node arrays whose
// coordinates come from per-direction tables, the edge-ratio slot, and
// region records appended to any list.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <functional>
#include <vector>

#include "part/index_space/part_history.h"
#include "part/index_space/partition_regions.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/node_spacing_commands.h"
#include "run/command_io.h"
#include "run/work_space/work_space.h"
#include "run/utilities/word_conversions.h"

namespace hf::part::testing_support {

using run::real_bits;

class spaced_part_test : public ::testing::Test {
protected:
    // maps: the full index of every reduced index of i, j and k; a
    // two-dimensional part has k = {-1}. Every node gets status 0 and the
    // coordinates (xs[I], ys[J], zs[K]); the reduced corners get status -1.
    void make_part(std::vector<int32_t> im, std::vector<int32_t> jm, std::vector<int32_t> km,
                   std::vector<float> xs, std::vector<float> ys, std::vector<float> zs) {
        // A part made again starts from an empty work space and index space.
        if (ws.is_allocated()) {
            ws.reset_for_next_run();
        } else {
            ASSERT_TRUE(ws.allocate(400'000));
        }
        lists = {};
        space = {};
        rewind_region_list(lists, 0);
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::part_history, 1));
        const std::vector<int32_t>* maps[3] = {&im, &jm, &km};
        for (std::size_t d = 0; d < 3; ++d) {
            space.reduced_index_counts[d] = static_cast<int32_t>(maps[d]->size());
            for (std::size_t m = 0; m < maps[d]->size(); ++m) space.reduced_index_maps[d][m] = (*maps[d])[m];
        }
        ni = im.back();
        nj = jm.back();
        nk = km.back() < 0 ? 1 : km.back();
        ASSERT_EQ(rebuild_partition_regions(ctx()), partition_status::ok);
        const int32_t words = set_attribute_bases(space, table);
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::index_attributes, words));
        mark_partition_attributes(ctx(), table, 0);

        const int64_t count = int64_t{ni} * nj * nk;
        for (run::ws_slot slot : run::part_node_slots) ASSERT_TRUE(ws.resize_ws_array(slot, count));
        const int32_t reduced = space.reduced_index_counts[0] * space.reduced_index_counts[1] *
                                std::max(space.reduced_index_counts[2], 1);
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::edge_ratios, 3 * reduced));
        part_node_arrays n = nodes();
        for (int32_t K = 1; K <= nk; ++K) {
            for (int32_t J = 1; J <= nj; ++J) {
                for (int32_t I = 1; I <= ni; ++I) {
                    const std::size_t p = n.node_position(I, J, K);
                    n.x.set(p, xs[static_cast<std::size_t>(I - 1)]);
                    n.y.set(p, ys[static_cast<std::size_t>(J - 1)]);
                    n.z.set(p, zs[static_cast<std::size_t>(K - 1)]);
                    n.status[p] = 0;
                }
            }
        }
        for (int32_t I : im) {
            for (int32_t J : jm) {
                for (int32_t K : km) status(I, J, K < 0 ? 1 : K) = node_status::given_corner;
            }
        }
    }

    // Appends a record of nf fields: the bounds, then `values` from field 7.
    void add_record(int list, const region_bound_block& bounds, const std::vector<int32_t>& values, int nf) {
        auto& r = space.current_region;
        r.fill(0);
        std::copy(bounds.begin(), bounds.end(), r.begin());
        std::copy(values.begin(), values.end(), r.begin() + 6);
        ++lists.command_sequence_counter;
        ASSERT_EQ(append_region_record(ctx(), list, nf), region_list_status::ok);
    }
    void add_res(const region_bound_block& b, float ratio) { add_record(12, b, {real_bits(ratio), 1, 1}, 10); }
    void add_as(const region_bound_block& b, float thickness) {
        add_record(12, b, {real_bits(thickness), 1, 2}, 10);
    }
    void add_drs(const region_bound_block& b, float r1, float r2) {
        add_record(22, b, {real_bits(r1), real_bits(r2), 1, 0, 1}, 12);
    }
    void add_nds(const region_bound_block& b, int32_t function) {
        add_record(22, b, {0, 0, 2, function, 1}, 12);
    }

    region_list_context ctx() { return {ws, lists, space}; }
    // Valid until the work space moves: take it again after add_record.
    part_node_arrays nodes() { return node_arrays_of(ws, ni, nj, nk); }
    std::size_t at(int32_t I, int32_t J, int32_t K) { return nodes().node_position(I, J, K); }
    int32_t& status(int32_t I, int32_t J, int32_t K) { return nodes().status[at(I, J, K)]; }
    float x(int32_t I, int32_t J, int32_t K) { return nodes().x[at(I, J, K)]; }
    float y(int32_t I, int32_t J, int32_t K) { return nodes().y[at(I, J, K)]; }
    float z(int32_t I, int32_t J, int32_t K) { return nodes().z[at(I, J, K)]; }
    void set_x(int32_t I, int32_t J, int32_t K, float v) { nodes().x.set(at(I, J, K), v); }
    void set_z(int32_t I, int32_t J, int32_t K, float v) { nodes().z.set(at(I, J, K), v); }

    run::work_space ws;
    region_list_store lists;
    part_index_space space;
    run::command_io io;
    attribute_section_table table;
    int32_t ni = 1, nj = 1, nk = 1;
};

}  // namespace hf::part::testing_support
