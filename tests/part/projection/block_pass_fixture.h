// A block part read from command text whose node (i, j, k) sits at
// (i - 1, j - 1, k - 1), with room for four surfaces and the pass context of
// its end: the fixture of the face-surface and the corner-pass tests.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <memory>
#include <string_view>

#include "../completion/part_end_fixture.h"
#include "geometry/projection/analytic_kernels.h"
#include "geometry/surfaces/surface_records.h"

namespace hf::part::testing {

struct block_pass_part {
    block_part_run part;
    part_node_arrays nodes;
    std::unique_ptr<end_of_part_pass_context> ctx;

    explicit block_pass_part(std::string_view text) : part(text) {
        EXPECT_TRUE(part.read_part());
        mark_partition_attributes(part.lists(), part.st().sizes.attribute_sections, 0);
        const auto& n = part.st().sizes.full_index_counts;
        nodes = node_arrays_of(part.rc().ws, n[0], n[1], n[2]);
        for (int32_t k = 1; k <= n[2]; ++k) {
            for (int32_t j = 1; j <= n[1]; ++j) {
                for (int32_t i = 1; i <= n[0]; ++i) {
                    const std::size_t at = nodes.node_position(i, j, k);
                    nodes.x.set(at, static_cast<float>(i - 1));
                    nodes.y.set(at, static_cast<float>(j - 1));
                    nodes.z.set(at, static_cast<float>(k - 1));
                    nodes.status[at] = 0;
                }
            }
        }
        EXPECT_TRUE(part.rc().ws.resize_ws_array(run::ws_slot::surface_table, 4 * geometry::surface_header_words));
        EXPECT_TRUE(
            part.rc().ws.resize_ws_array(run::ws_slot::surface_parameters, 4 * geometry::surface_parameter_words));
        ctx = std::make_unique<end_of_part_pass_context>(
            end_of_part_pass_context{part.rc(), part.st(), nodes, {}, {}, {}, {}, {}, 1.0f});
    }
    // A list 8 record over the reduced region with a plane surface.
    void add_plane(region_bound_block region, geometry::point3 through, geometry::point3 normal) {
        part_index_space& space = part.st().space;
        std::fill(space.current_region.begin(), space.current_region.end(), 0);
        std::copy(region.begin(), region.end(), space.current_region.begin());
        space.current_region[6] = 9;
        for (std::size_t c = 0; c < 3; ++c) {
            space.current_region[7 + c] = std::bit_cast<int32_t>(through[c]);
            space.current_region[10 + c] = std::bit_cast<int32_t>(normal[c]);
        }
        ASSERT_EQ(append_region_record(part.lists(), region_list::surface_projections, 29), region_list_status::ok);
    }
    geometry::point3 at(int32_t i, int32_t j, int32_t k) const {
        const std::size_t n = nodes.node_position(i, j, k);
        return {nodes.x[n], nodes.y[n], nodes.z[n]};
    }
};

}  // namespace hf::part::testing
