// Distribution of nodes along edge lines: the end-of-part pass that applies
// the spacing commands. res, as and das (region list 12) and drs and nds
// (region list 22) each name one grid line of the part; for every line the
// pass gathers its corner nodes, fills reduced nodes that have no position
// yet, moves the line's nodes onto the surfaces of the projection commands
// that hold them, shapes the spacing with the spacing iteration and writes
// the nodes back with the list's line mark. It marks every reduced edge of a
// line it handles with -1.0 in edge_spacing_ratios, so that the later edge
// passes leave those edges alone.
//
// The pass makes two sweeps over list 12 and then list 22; the second runs
// every line again on the positions the first left (the final projection of
// a line can move nodes it shares with lines handled before it). Warnings
// are shown once: the first sweep runs quiet (save for the zoning warnings,
// which both sweeps show), the second reports.
#pragma once

#include <array>
#include <cstdint>

#include "part/index_space/index_lists.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/linear_interpolation_commands.h"
#include "part/region_commands/node_spacing_commands.h"
#include "part/spacing/distribution_functions.h"
#include "part/spacing/line_surface_projection.h"
#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::part {

// line_mark: the status the pass gives to the nodes it places; the lines
// come from region_list::node_spacing (12: res, as, das) and region_list::spacing_functions
// (22: drs, nds).
inline constexpr int32_t ratio_line_mark = node_status::ratio_stamp;       // lines of list 12
inline constexpr int32_t function_line_mark = node_status::spacing_stamp;  // lines of list 22

// edge_spacing_ratios (ws_slot::edge_ratios): the i-, j- and k-edge sections of
// nri * nrj * nrk reals each, section d from word d * nri * nrj * nrk + 1;
// the entry of reduced node (ri, rj, rk), at (ri-1) + nri ((rj-1) + nrj (rk-1))
// of its section, belongs to the edge that starts there. A two-dimensional
// part has the i and j sections only. Valid until the work space moves.
struct edge_spacing_ratio_tables {
    std::array<real_words, 3> sections;
    int32_t nri = 1, nrj = 1, nrk = 1;

    // The entry of the edge of direction d (0 i, 1 j, 2 k) at (ri, rj, rk);
    // false (nothing read or written) outside the counts or the section.
    [[nodiscard]] bool read(int d, int32_t ri, int32_t rj, int32_t rk, float& value) const;
    bool write(int d, int32_t ri, int32_t rj, int32_t rk, float value);
};

// The sections (3, or 2 for a two-dimensional part) in ws_slot::edge_ratios for the
// reduced counts of space; a section the slot does not wholly hold is empty.
[[nodiscard]] edge_spacing_ratio_tables edge_spacing_ratios_of(run::work_space& ws, const part_index_space& space,
                                                               int section_count);

// What the pass reads besides the node arrays and the ratio tables.
struct edge_distribution_context {
    region_list_context lists;
    run::command_io& io;
    const attribute_reader& attributes;
    part_coordinate_kind coordinate_kind = part_coordinate_kind::cartesian;
    int32_t element_order = 1;            // 2 for quadratic elements
    float accuracy_level = 1.0F;
    float zero_tolerance = 0.0F;
    float characteristic_length = 0.0F;   // handed to the surface intersections
    distribution_function_table density_functions{};
    const surface_projection_services* surfaces = nullptr;  // null: no projection
};

enum class edge_pass_status : int32_t {
    done = 0,
    arrays_too_short = 1,  // a node array shorter than ni nj nk: nothing was done
    list_fault = 2,        // the region store refused a walk; the pass ended there
};

// Distributes the nodes of the spaced lines of a three-dimensional part
// (Cartesian, cylindrical or spherical). May write " warning - node i=..."
// for a line ending at a node without a position, the three zoning lines
// for an as / das line not longer than its thickness, and the warnings of
// the region readers and of the surface projections. Clears the quiet flag
// of the message buffer on return.
[[nodiscard]] edge_pass_status distribute_edge_nodes(const edge_distribution_context& ctx, part_node_arrays& nodes,
                                                     edge_spacing_ratio_tables& ratios);

// The twin for plate and disk parts (Cartesian or cylindrical): x and y over
// ni x nj nodes (nodes.nk 1, z not used), no surface projection, the k
// fields of the records ignored, redistribution of every line by arc
// length, quadratic mid-side nodes placed linearly between their new corner
// nodes.
[[nodiscard]] edge_pass_status distribute_edge_nodes_2d(const edge_distribution_context& ctx,
                                                        part_node_arrays& nodes, edge_spacing_ratio_tables& ratios);

}  // namespace hf::part
