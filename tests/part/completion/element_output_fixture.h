// A part of ni x nj x nk nodes with identity index maps, every node numbered
// (i fastest, from 1), the element scratch units open, and an element output
// context over it; records written are read back from the units.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "part/completion/element_output.h"
#include "run/run_context.h"

namespace hf::part::testing_support {

// A test calls make_part first, may then change nodes through status_at, passes context() to the
// code under test and reads the records back. Before make_part there is no run context to refer
// to.
class element_output_test : public ::testing::Test {
protected:
    void make_part(int32_t ni, int32_t nj, int32_t nk, int32_t order = 1) {
        rc = std::make_unique<run::run_context>();
        struct unit_length { int32_t unit, bytes; };
        // Record lengths in bytes: 17, 10, 17 and 22 words.
        for (const auto& u : {unit_length{8, 68}, unit_length{9, 40}, unit_length{14, 68}, unit_length{16, 88}}) {
            ASSERT_EQ(rc->io.units.open_scratch(u.unit, run::unit_form::unformatted, run::unit_access::direct,
                                                u.bytes),
                      run::io_ok);
        }
        // The node slots below are cut from this area, so it has to be allocated first.
        ASSERT_TRUE(rc->ws.allocate(200'000));
        rc->settings.element_order = order;
        // Widened before multiplying, so the product is formed in 64 bits.
        const int64_t n = int64_t{ni} * nj * nk;
        for (run::ws_slot slot : run::part_node_slots) ASSERT_TRUE(rc->ws.resize_ws_array(slot, n));
        rewind_region_list(lists, 0);
        space.reduced_index_counts = {ni, nj, nk};
        for (std::size_t d = 0; d < 3; ++d) {
            // Filled well beyond the counts with m at place m - 1, so reduced and full indices are
            // the same number in each direction.
            for (int32_t m = 1; m <= 103; ++m) space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = m;
        }
        // Made after the slots have their size, as it refers to the arrays in them.
        nodes = node_arrays_of(rc->ws, ni, nj, nk);
        for (int32_t k = 1; k <= nk; ++k) {
            for (int32_t j = 1; j <= nj; ++j) {
                for (int32_t i = 1; i <= ni; ++i) {
                    const std::size_t p = nodes.node_position(i, j, k);
                    // The number is the position plus 1. In a part of 3 x 3 x 3 nodes, node (3, 1,
                    // 1) is 3, (1, 2, 1) is 4 and (1, 1, 2) is 10.
                    nodes.status[p] = static_cast<int32_t>(p) + 1;
                    // Coordinates equal the indices, so each cell is a unit cube and a node can be
                    // told from its place.
                    nodes.x.set(p, static_cast<float>(i));
                    nodes.y.set(p, static_cast<float>(j));
                    nodes.z.set(p, static_cast<float>(k));
                }
            }
        }
        // One word per node in each scratch array, cleared again for each part.
        a.assign(static_cast<std::size_t>(n), 0);
        b.assign(static_cast<std::size_t>(n), 0);
        c.assign(static_cast<std::size_t>(n), 0);
    }
    element_output_context context() {
        return element_output_context{.rc = *rc,
                                      .lists = {rc->ws, lists, space},
                                      .nodes = nodes,
                                      .scratch_a = a,
                                      .scratch_b = b,
                                      .scratch_c = c,
                                      .material_by_volume_flag = mtv_flag,
                                      .counters = counters,
                                      .services = services};
    }
    // Returns a reference, so a test can renumber a node or take it out before the output runs.
    int32_t& status_at(int32_t i, int32_t j, int32_t k) { return nodes.status[nodes.node_position(i, j, k)]; }
    // Reads the present status, so after a change through status_at it gives the changed value and
    // not the first numbering.
    int32_t number(int32_t i, int32_t j, int32_t k) { return status_at(i, j, k); }

    // Every record of a file, read from the start.
    template <typename File>
    static std::vector<typename File::record_type> records_of(File& file) {
        std::vector<typename File::record_type> out(static_cast<std::size_t>(file.size()));
        // Writing leaves the file at its end, so reading has to go back to the first record.
        file.rewind();
        for (auto& r : out) EXPECT_EQ(file.read_next(r), 0);
        return out;
    }
    std::vector<run::element_record> brick_records() { return records_of(rc->scratch.bricks); }
    std::vector<run::quadratic_element_record> quadratic_brick_records() {
        return records_of(rc->scratch.quadratic_bricks);
    }
    std::vector<run::shell_record> shell_records() { return records_of(rc->scratch.shells); }
    std::vector<run::quadratic_shell_fields> quadratic_shell_records() {
        return records_of(rc->scratch.quadratic_shells);
    }

    std::unique_ptr<run::run_context> rc;
    region_list_store lists;
    part_index_space space;
    part_node_arrays nodes;
    std::vector<int32_t> a, b, c;
    int32_t mtv_flag = 0;
    element_run_counters counters;
    element_writer_services services;
    // Not part of context(); a test that needs it hands it over separately.
    element_writer_state state;
};

}  // namespace hf::part::testing_support
