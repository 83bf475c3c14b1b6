// Node copy and transformation commands q, tr and tri.
#include "part/region_commands/node_copy_commands.h"

#include <algorithm>
#include <array>
#include <bit>
#include <span>

#include "part/index_space/index_progression.h"
#include "part/index_space/region_readers.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/region_deletion.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::as_index;

// current_region positions (field n at [n - 1]).
constexpr std::size_t matrix_field = 13;       // fields 14-22
// The translation follows the matrix directly: 13 plus nine matrix words gives 22. Its three words
// end at position 24, so position 25, the unset last field of the 26-field record, is not touched.
constexpr std::size_t translation_field = 22;  // fields 23-25

// One transformation in the form that is both written to the record and applied to nodes. The tri
// command uses the same entry for both, so the stored words and the moved coordinates come from
// identical numbers.
struct transformation_entry {
    std::array<float, matrix_words_per_transformation> r{};
    std::array<float, translation_words_per_transformation> t{};
};

// Reads one transformation; false when it was abandoned or refused (the
// reader has reported it).
bool read_one_transformation(run::command_io& io, const transformation_services& services,
                             transformation_entry& entry) {
    std::array<float, normal_offset_words> normal{};
    // An entry has room for one transformation, so count starts at 1 and is tested again after the
    // call. A reading that completes with another count gives false, just as an abandoned one
    // does.
    int32_t count = 1;
    const transformation_read_status st = read_transformation_sequence(io, services, entry.r, entry.t, count, normal);
    return st == transformation_read_status::complete && count == 1;
}

void set_transformation_fields(part_index_space& space, const transformation_entry& entry) {
    for (std::size_t w = 0; w < entry.r.size(); ++w) {
        // The record is made of integer words, so the bit pattern is stored and not the number. A
        // numeric cast would turn 0.5 into 0, while bit_cast keeps it as 0x3F000000; whoever reads
        // the field has to cast the bits back.
        space.current_region[matrix_field + w] = std::bit_cast<int32_t>(entry.r[w]);
    }
    for (std::size_t w = 0; w < entry.t.size(); ++w) {
        space.current_region[translation_field + w] = std::bit_cast<int32_t>(entry.t[w]);
    }
}

// Transforms node (I, J, K) in place, by way of Cartesian coordinates in a
// cylindrical or spherical part.
void transform_node(part_node_arrays& nodes, const part_node_geometry& part, const transformation_entry& entry,
                    int32_t I, int32_t J, int32_t K) {
    const std::size_t w = nodes.node_position(I, J, K);
    // The position is checked against the four arrays before the first access, because the status
    // and each coordinate are read at the same word below.
    if (w >= nodes.x.size() || w >= nodes.y.size() || w >= nodes.z.size() || w >= nodes.status.size()) return;
    if (status_is_dead(nodes.status[w])) return;
    const bool curvilinear = is_cylindrical(part.coordinate_kind) || is_spherical(part.coordinate_kind);
    // The line conversions leave these nodes in the part's coordinates.
    if (curvilinear && nodes.status[w] < node_status::ratio_stamp) return;
    const grid_line line{I, J, K, 0, 0, 0, 1};
    std::array<float, 3> store{};
    if (line_to_cartesian(part.coordinate_kind, nodes, line, store) != coordinate_status::ok) return;
    // By now line_to_cartesian has rewritten the node's words, so x, y and z are Cartesian here.
    // The result goes to a separate array because each new coordinate can depend on the three old
    // ones; setting x first and then computing y from it would be wrong.
    const std::array<float, 3> moved = apply_transformation(entry.r, entry.t, {nodes.x[w], nodes.y[w], nodes.z[w]});
    nodes.x.set(w, moved[0]);
    nodes.y.set(w, moved[1]);
    nodes.z.set(w, moved[2]);
    (void)line_from_cartesian(part.coordinate_kind, nodes, line, store, part.zero_tolerance);
}

}  // namespace

int32_t parse_q_command(region_list_context ctx, run::command_io& io) {
    part_index_space& space = ctx.space;
    constexpr std::string_view prompts[] = {" i-index of target node:", " j-index of target node:",
                                            " k-index of target node:", " i-index of source node:",
                                            " j-index of source node:", " k-index of source node:"};
    // The six items are kept twice, as integers and as the reals typed, because the range test
    // below needs both. Words 0-2 are the target and 3-5 the source.
    std::array<int32_t, region_bound_count> nodes{};
    std::array<float, region_bound_count> typed{};
    for (int w = 0; w < region_bound_count; ++w) {
        if (run::read_number(io, prompts[w], typed[as_index(w)], nodes[as_index(w)]) != 0) return 1;
    }
    for (int w = 0; w < region_bound_count; ++w) {
        // w % 3 gives the direction of either triple: word 4, the source j, is checked against the
        // count of direction 1.
        const int32_t n = space.reduced_index_counts[as_index(w % 3)];
        int32_t& v = nodes[as_index(w)];
        // The value as typed is tested too: a large number reads as the
        // integer 0, which would stand for a default index.
        if (v < 0 || v > n || !(typed[as_index(w)] > -1.0f && typed[as_index(w)] < static_cast<float>(n) + 1.0f)) {
            run::write_message(io, " error - function index is out of range");
            run::report_input_error(io);
            return 1;
        }
        // v refers into nodes, so the default replaces the 0 that was read. With reduced counts
        // 10, 5 and 8, six zeros become target 1 1 1 and source 10 5 8.
        if (v == 0) v = w < 3 ? 1 : n;
    }
    // current_region receives the indices only after the six have passed, so a refused index
    // leaves its first six words as they were.
    std::copy(nodes.begin(), nodes.end(), space.current_region.begin());
    space.current_region[placement_code_field] = static_cast<int32_t>(node_placement_code::copy);
    return store_logged_region(ctx, io, region_list::node_positions, node_placement_record_fields) ? 0 : 1;
}

int32_t parse_tr_command(region_list_context ctx, run::command_io& io, const transformation_services& services) {
    part_index_space& space = ctx.space;
    if (const int32_t st = read_region(io, space, 0); st != 0) return st;
    // The bounds are copied before the transformation is read, so the record gets the region as
    // read_region left it.
    const region_bound_block region = space.region_bounds;
    transformation_entry entry;
    if (!read_one_transformation(io, services, entry)) return 1;
    std::copy(region.begin(), region.end(), space.current_region.begin());
    space.current_region[placement_code_field] = static_cast<int32_t>(node_placement_code::transform);
    set_transformation_fields(space, entry);
    return store_logged_region(ctx, io, region_list::node_positions, node_placement_record_fields) ? 0 : 1;
}

int32_t parse_tri_command(region_list_context ctx, run::command_io& io, const transformation_services& services,
                          const part_node_geometry& part) {
    part_index_space& space = ctx.space;
    // Field 1 receives the progression kind below, and fields 2-6 must be zero in this record.
    // Without the fill they would keep the bounds of an earlier command.
    std::fill_n(space.current_region.begin(), region_bound_count, 0);
    space.current_region[placement_code_field] = static_cast<int32_t>(node_placement_code::transform_progression);
    if (const int32_t st = read_index_progression(io, space); st != progression_ready) return st;
    const int32_t kind = progression_kind_word(space.progression);
    space.current_region[0] = kind;
    transformation_entry entry;
    if (!read_one_transformation(io, services, entry)) return 1;
    set_transformation_fields(space, entry);
    // The record is stored before a node is moved, so a refused store returns 1 with the
    // coordinates unchanged.
    if (!store_progression_record(ctx, io)) return 1;

    part_node_arrays nodes = node_arrays_of(ctx.ws, part.full_counts[0], part.full_counts[1], part.full_counts[2]);
    // The lambda captures local variables by reference; this holds because
    // for_each_progression_node calls it only while it runs and does not keep it.
    for_each_progression_node(space, kind, part.full_counts,
                              [&](int32_t I, int32_t J, int32_t K) { transform_node(nodes, part, entry, I, J, K); });
    return 0;
}

}  // namespace hf::part
