// The end-of-part passes of one copy of a block or cylinder part and the
// end-of-copy and end-of-part passes around them. They turn the part's node
// arrays and region lists into numbered nodes, elements and records.
#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "part/completion/element_output.h"
#include "part/completion/later_subsystem_passes.h"
#include "part/completion/node_numbering.h"
#include "part/interpolation/lin_region_pass.h"
#include "part/part_loop/part_loop.h"
#include "part/spacing/line_surface_projection.h"

namespace hf::part {

inline constexpr int element_box_record_words = 8;
inline constexpr int32_t fluent_box_comment_kind = 50;

// The arrays of one copy, views into the work space and the copy scratch.
// Valid until the next call that can move arrays; finish_part takes them
// again from the work space after such a call (current_copy_arrays).
struct finish_part_arrays {
    std::span<int32_t> x, y, z;                       // part_x, part_y, part_z
    std::span<int32_t> scratch1, scratch2, scratch3;  // A, B, C: Q words each, in the copy scratch
    std::span<int32_t> node_pairs_a, node_pairs_b;    // node_value_pairs and node_value_pairs + P
    std::span<int32_t> status, boundary;              // part_status, part_boundary
    std::array<std::span<int32_t>, 4> line_work;      // ws_slot::line_work at 0, L, 2L, 3L
    std::array<std::span<int32_t>, 3> reduced_nodes;  // ws_slot::edge_ratios at 0, R, 2R
};

// The arrays of the copy now: the work-space slots by the part's sizes
// (st.sizes), the scratch arrays as three equal thirds of copy_scratch_words. A
// slot too short for its view gives an empty view.
[[nodiscard]] finish_part_arrays current_copy_arrays(run::work_space& ws, part_phase_state& st);

// What the end of a part takes from the services of the layers around it.
// Unset members: block comments are neither counted nor kept, the element
// writers' run counters live for the one call, the edge distribution and a
// lin region use the part's own surface projections. Density functions are
// read from the work space's table, as "ndd" left it.
struct end_of_part_services {
    block_comment_services comments;
    element_run_counters* element_counters = nullptr;
    float accuracy_level = 1.0F;
    const surface_projection_services* surfaces = nullptr;
    const lin_follow_up_projections* lin_projections = nullptr;
};

// Runs the end-of-part passes of copy `copy` (0: the first output of the
// part): brings the coordinates up to date (the first output of a changed
// part only), numbers and writes the nodes, walks the element boxes of
// region list 2 writing their solid and shell elements, then runs the
// closing record passes. nb is the boundary face node total (in/out);
// results receive the record counts of the transition units 87, 88 and 89
// (results[2] is handed to write_copy_sets). Reports at most one warning of
// its own, " warning - part nnnn missing elements due to unassigned
// coordinates", on the first output. A failed write has been reported and
// has ended the run (rc.io.run_ended); the call then returns at once.
void finish_part(run::run_context& rc, part_phase_state& st, int32_t copy, int32_t& nb,
                 std::array<int32_t, 3>& results, const end_of_part_services& services = {});

// The coordinate passes of the end of a part on the current node arrays,
// without writing anything: the positions a measure of the part sees. With
// skip the coordinate expressions are left out: the picture before an
// insertion, whose new node lines are placed from the mesh before the
// expressions apply at the end of the part.
enum class preview_expressions { apply, skip };
void preview_part_coordinates(run::run_context& rc, part_phase_state& st,
                              preview_expressions expressions = preview_expressions::apply);

// Stores the eight values as words 1 to 8 of an element-box record (ws_slot::element_boxes).
void pack_box_record(std::span<int32_t, element_box_record_words> record, int32_t part, int32_t i1, int32_t j1,
                     int32_t k1, int32_t i2, int32_t j2, int32_t k2, int32_t kind);

// Sets the first n words of temperatures to the temperature (word 7) of
// part `part` in part_extents (25 words a part). A part outside the array
// leaves them alone; n is cut to the array.
void fill_part_temperatures(std::span<int32_t> temperatures, std::span<const int32_t> part_extents, int32_t part,
                            int32_t n);

// Point-mass entries the copy will add to point_masses and new_point_masses (8 words each).
void count_point_mass_entries(run::work_space& ws, part_phase_state& st, int32_t& pm_entries, int32_t& npm_entries);
// End-of-copy passes: node sets and springs of the copy.
void write_copy_sets(run::run_context& rc, part_phase_state& st, int32_t set_result);
void write_copy_springs(run::run_context& rc, part_phase_state& st);
// End-of-part pass after all copies: the beams of the part's line regions.
void write_line_beams(run::run_context& rc, part_phase_state& st);

}  // namespace hf::part
