// Surfaces of spaced lines: collects the distinct surfaces of region list 8
// (the projection commands sf, sfi, ms, patch, ...) whose regions hold a node
// or a reduced interval of an edge line, and moves line points onto one
// surface, the intersection of two or three, or the average of several.
//
// The projectors themselves belong to the surface subsystem, which hands
// them over through surface_projection_services. While any of them is
// unset the projector is inactive: nothing is collected or moved, as in a
// part without projection commands.
//
// Region list 8 record: 27 fields.
//   FIELD  CONTENT
//   1-6    the region (reduced indices)
//   7-27   the surface description (surface_description: type code, 20 reals)
#pragma once

#include <array>
#include <cstdint>
#include <functional>

#include "part/index_space/region_lists.h"
#include "part/surface_candidates/surface_candidate_table.h"
#include "run/command_io.h"

namespace hf::part {

inline constexpr int surface_projection_record_fields = 27;

// Full indices (I, J, K) of a node.
using full_node = std::array<int32_t, 3>;

// The projectors of the surface subsystem. Points are Cartesian, in and out.
struct surface_projection_services {
    // Repeats `passes` times: projects the point onto each of the first
    // `count` surfaces of the table and moves it to the average of the
    // successful projections.
    std::function<void(float& x, float& y, float& z, int32_t passes, const surface_candidate_table& table,
                       int32_t count)>
        to_surfaces_averaged;
    // Onto the curve where two surfaces meet, by at most max(10,
    // iteration_base * accuracy_level) iterations; warnings name node
    // (i, j, k) while warn is below 10 and i above 0, each adding 1 to warn.
    // failure is 1 when the intersection failed.
    std::function<void(float& x, float& y, float& z, const surface_description& first,
                       const surface_description& second, int32_t iteration_base, float characteristic_length,
                       int32_t i, int32_t j, int32_t k, int32_t& warn, int32_t& failure)>
        to_two_surfaces;
    // Onto the common point of three surfaces; the rules of to_two_surfaces.
    std::function<void(float& x, float& y, float& z, const surface_description& first,
                       const surface_description& second, const surface_description& third,
                       int32_t iteration_base, float characteristic_length, int32_t i, int32_t j, int32_t k,
                       int32_t& warn)>
        to_three_surfaces;

    bool is_complete() const { return to_surfaces_averaged && to_two_surfaces && to_three_surfaces; }
};

// How a collected point is projected.
//   gather  the reduced nodes of a line as it is gathered: two or three
//           surfaces with iteration base 1 and the corner-node numbers
//           (I - 1) / element_order + 1 in their warnings; one or more than
//           three surfaces averaged in one pass.
//   settle  the spacing iteration and the final projection of a line: base
//           15 and the full indices; one surface averaged in one pass, more
//           than three in 20 passes.
enum class projection_stage : int32_t { gather = 1, settle = 2 };

// Collects and projects for one pass over edge lines. It walks region list
// 8 (its cursor and current_region change) and must not be used while the
// caller itself walks list 8.
class line_surface_projector {
 public:
    line_surface_projector(region_list_context lists, run::command_io& io,
                           const surface_projection_services* services, float characteristic_length,
                           int32_t element_order);

    // Active when the services are complete and list 8 holds records.
    bool is_active() const { return active_; }

    // Collects the surfaces of the records whose region, in full indices,
    // holds node a and also node b or node c (pass b twice to ask for both
    // a and b). Returns the number kept; 0 when inactive. A walk the store
    // refuses ends there and deactivates the projector.
    int32_t collect(const full_node& a, const full_node& b, const full_node& c);
    int32_t count() const { return table_.count; }

    // Moves the Cartesian point onto the collected surfaces; nothing when
    // none was collected. node names the point in warnings.
    void project(float& x, float& y, float& z, projection_stage stage, const full_node& node);

    // The warning counter of the two- and three-surface projections; the
    // edge distribution sets it to 0 at the start of each line.
    void reset_warnings() { warnings_ = 0; }

 private:
    region_list_context lists_;
    run::command_io& io_;
    const surface_projection_services* services_;
    float characteristic_length_;
    int32_t element_order_;
    bool active_ = false;
    int32_t warnings_ = 0;
    surface_candidate_table table_;
};

}  // namespace hf::part
