// Partition insertion: the dialogue, the edit of the signed index map of the
// direction, the rebuild of the partition regions and the renumbering of the
// stored regions, and the set-position records of the new vertices.
#include "part/partitions/partition_insertion.h"

#include <algorithm>
#include <bit>
#include <cstdlib>
#include <string>

#include "part/index_space/part_history.h"
#include "part/index_space/partition_regions.h"
#include "part/partitions/region_renumbering.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

constexpr std::array<char, 3> insertion_letters{'i', 'j', 'k'};

struct insertion_request {
    int32_t sign = 1;
    int32_t type = 0;
    int32_t index = 0;  // the reduced index split (the parent)
    int32_t nodes = 0;  // full indices added: the number typed times the element order
};

// The message and its input error; the command then changes nothing.
insertion_status refuse_insertion(run::command_io& io, const std::string& text) {
    run::write_message(io, text);
    run::report_input_error(io);
    return insertion_status::not_inserted;
}

// Reads and checks the four numbers; false when the command ends here
// (reported, cut short, or a preview checkpoint is set).
bool read_insertion_request(partition_insertion_context& ctx, int dimensions, insertion_request& rq) {
    run::command_io& io = ctx.io;
    const part_index_space& space = ctx.lists.space;
    if (!run::read_integer_value(io, " sign of the new partition (-1,1):", rq.sign)) return false;
    if (std::abs(rq.sign) != 1) {
        (void)refuse_insertion(io, " error - illegal sign for the new partition");
        return false;
    }
    if (!run::read_integer_value(io, " type of insertion:", rq.type)) return false;
    if (rq.type < 1 || rq.type > 2 * dimensions) {
        (void)refuse_insertion(io, " error - illegal type of insertion");
        return false;
    }
    const int d = insertion_direction(rq.type) - 1;
    const std::string prompt =
        std::string(" ") + insertion_letters[static_cast<std::size_t>(d)] + "-index to be split:";
    if (!run::read_integer_value(io, prompt, rq.index)) return false;
    const int32_t count = space.reduced_index_counts[static_cast<std::size_t>(d)];
    if (rq.index > count) {
        (void)refuse_insertion(io, " error - index too large");
        return false;
    }
    if (rq.index < 1) {
        (void)refuse_insertion(io, " error - index cannot be less than 1");
        return false;
    }
    if (space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(rq.index - 1)] == 0) {
        (void)refuse_insertion(io, " error - parent partition cannot be null");
        return false;
    }
    int32_t typed = 0;
    if (!run::read_integer_value(io, " number of additional nodes:", typed)) return false;
    rq.nodes = typed * ctx.element_order;
    if (typed < 1 || rq.nodes < 1) {
        (void)refuse_insertion(io, " error - number of nodes must be positive");
        return false;
    }
    if (ctx.lists.lists.region_skip_threshold != 0) return false;
    // The maps and coordinate lists hold 103 entries: a 104th is refused.
    if (count >= max_indices_per_direction) {
        (void)refuse_insertion(io, std::string(" error - too many ") + insertion_letters[static_cast<std::size_t>(d)] +
                                       " indices - must not exceed" +
                                       run::format_integer(max_indices_per_direction, 4));
        return false;
    }
    return true;
}

int32_t moved_away(int32_t v, int32_t n) { return v > 0 ? v + n : v < 0 ? v - n : 0; }

// Edits the signed map and the coordinate list of the direction; false
// (reported, nothing changed) when a re-division has no room for the nodes.
// grew tells whether the space of the direction grows.
bool edit_signed_map(partition_insertion_context& ctx, const insertion_request& rq, bool& grew) {
    part_index_space& space = ctx.lists.space;
    const auto d = static_cast<std::size_t>(insertion_direction(rq.type) - 1);
    index_map& S = space.signed_index_maps[d];
    coordinate_list& L = space.reduced_index_coordinates[d];
    const int32_t N = space.reduced_index_counts[d];
    const int32_t r = rq.index;
    const int32_t n = rq.nodes;
    const auto at = [](auto& a, int32_t m) -> auto& { return a[static_cast<std::size_t>(m - 1)]; };
    const int32_t q = new_partition_index(rq.type, r);
    // No interval before (after) the parent to take the nodes from: the space grows.
    grew = inserts_before(rq.type) ? r == 1 || at(S, r - 1) == 0 : r == N || at(S, r + 1) == 0;
    if (grew && ctx.node_limit > 0) {
        int64_t nodes = 1;
        for (std::size_t e = 0; e < 3; ++e) nodes *= int64_t{std::max(ctx.full_counts[e], 1)} + (e == d ? n : 0);
        if (nodes > ctx.node_limit) {
            (void)refuse_insertion(
                ctx.io, " error - a part cannot have more than " + run::format_integer(ctx.node_limit, 10) + " nodes");
            return false;
        }
    }
    if (inserts_before(rq.type)) {
        if (!grew && std::abs(at(S, r)) - n <= std::abs(at(S, r - 1))) {
            (void)refuse_insertion(ctx.io, " error - number of nodes exceeds available number");
            return false;
        }
        if (grew) {
            // The new partition keeps the parent's full index; the parent and
            // every later partition move n nodes on.
            for (int32_t m = N; m >= r; --m) at(S, m + 1) = moved_away(at(S, m), n);
        } else {
            for (int32_t m = N; m >= r; --m) at(S, m + 1) = at(S, m);
            at(S, r) = std::abs(at(S, r)) - n;
        }
    } else {
        if (!grew && std::abs(at(S, r)) + n >= std::abs(at(S, r + 1))) {
            (void)refuse_insertion(ctx.io, " error - number of nodes exceeds available number");
            return false;
        }
        if (grew) {
            // The parent keeps its place; the new partition lies n nodes
            // beyond it and every later one moves n nodes on.
            for (int32_t m = N; m >= r; --m) at(S, m + 1) = moved_away(at(S, m), n);
        } else {
            for (int32_t m = N; m >= r + 1; --m) at(S, m + 1) = at(S, m);
            at(S, r + 1) = std::abs(at(S, r)) + n;
        }
    }
    for (int32_t m = N; m >= r; --m) at(L, m + 1) = at(L, m);
    ++space.reduced_index_counts[d];
    at(S, q) = rq.sign < 0 ? -std::abs(at(S, q)) : std::abs(at(S, q));
    return true;
}

bool coordinate_known(int32_t status, const std::array<int32_t, 3>& codes) {
    return (status >= node_status::ratio_stamp && status <= node_status::given_corner) || status == codes[0] ||
           status == codes[1] || status == codes[2];
}

// The live full index of reduced index r of direction d; 0 for a null or
// an index outside the direction.
int32_t live_full_index(const part_index_space& space, std::size_t d, int32_t r) {
    if (r < 1 || r > std::min(space.reduced_index_counts[d], max_indices_per_direction)) return 0;
    return std::abs(space.reduced_index_maps[d][static_cast<std::size_t>(r - 1)]);
}

// The word of the node at full (F[0], F[1], F[2]); false outside the arrays.
bool node_word(const part_node_arrays& nodes, const std::array<int32_t, 3>& F, std::size_t& w) {
    const std::array<int32_t, 3> extent{nodes.ni, nodes.nj, nodes.nk};
    for (std::size_t d = 0; d < 3; ++d) {
        if (F[d] < 1 || F[d] > extent[d]) return false;
    }
    w = nodes.node_position(F[0], F[1], F[2]);
    return w < nodes.status.size();
}

// The interpolation along one direction e of the part (0 to 2).
std::optional<float> interpolate_along(const part_index_space& space, const part_node_arrays& nodes,
                                       const real_words& coordinate, const std::array<int32_t, 3>& reduced,
                                       std::size_t e, const std::array<int32_t, 3>& codes) {
    std::array<int32_t, 3> F{};
    for (std::size_t d = 0; d < 3; ++d) {
        F[d] = live_full_index(space, d, reduced[d]);
        if (F[d] == 0) return std::nullopt;
    }
    const int32_t count = std::min(space.reduced_index_counts[e], max_indices_per_direction);
    const auto search = [&](int32_t step, int32_t& found_full, float& value) {
        for (int32_t m = reduced[e] + step; m >= 1 && m <= count; m += step) {
            const int32_t f = live_full_index(space, e, m);
            if (f == 0) return false;
            std::array<int32_t, 3> at = F;
            at[e] = f;
            std::size_t w = 0;
            if (!node_word(nodes, at, w) || w >= coordinate.size()) return false;
            if (!coordinate_known(nodes.status[w], codes)) continue;
            found_full = f;
            value = coordinate[w];
            return true;
        }
        return false;
    };
    int32_t f_before = 0, f_after = 0;
    float c_before = 0.0f, c_after = 0.0f;
    if (!search(-1, f_before, c_before) || !search(1, f_after, c_after) || f_after == f_before) return std::nullopt;
    const float w = static_cast<float>(f_after - F[e]) / static_cast<float>(f_after - f_before);
    return w * c_before + (1.0f - w) * c_after;
}

// The interpolation over the given directions (each 0 to 2), averaged.
std::optional<float> interpolate_over(const part_index_space& space, const part_node_arrays& nodes,
                                      const real_words& coordinate, const std::array<int32_t, 3>& reduced,
                                      std::span<const std::size_t> directions, const std::array<int32_t, 3>& codes) {
    float sum = 0.0f;
    for (const std::size_t e : directions) {
        const std::optional<float> v = interpolate_along(space, nodes, coordinate, reduced, e, codes);
        if (!v) return std::nullopt;
        sum += *v;
    }
    if (directions.empty()) return std::nullopt;
    return sum / static_cast<float>(directions.size());
}

// The record of one vertex of the new partition, stored with its history entry.
bool store_vertex_record(partition_insertion_context& ctx, int dimensions, const insertion_request& rq, bool grew,
                         const std::array<int32_t, 3>& old_counts, const std::array<int32_t, 3>& vertex) {
    part_index_space& space = ctx.lists.space;
    // Taken for each vertex: storing a record may move the work space.
    const part_node_arrays nodes = node_arrays_of(ctx.lists.ws, old_counts[0], old_counts[1], old_counts[2]);
    const auto d = static_cast<std::size_t>(insertion_direction(rq.type) - 1);
    const int32_t q = vertex[d];
    // The node read: the parent's when an after-type grew the space (the new
    // index lies outside the old arrays), else the new partition's.
    std::array<int32_t, 3> read = vertex;
    if (grew && !inserts_before(rq.type)) read[d] = rq.index;
    std::array<int32_t, 3> F{};
    for (std::size_t e = 0; e < 3; ++e) F[e] = live_full_index(space, e, read[e]);
    std::size_t w = 0;
    const bool has_node = F[0] != 0 && F[1] != 0 && F[2] != 0 && node_word(nodes, F, w);

    std::array<int32_t, new_vertex_record_fields> fields{};
    for (std::size_t e = 0; e < 3; ++e) {
        fields[e] = vertex[e];
        fields[e + 3] = vertex[e];
    }
    const std::array<const real_words*, 3> arrays{&nodes.x, &nodes.y, &nodes.z};
    const bool list_given = space.coordinate_list_flags[d] != 0;
    const bool neighbours_live = live_full_index(space, d, q - 1) != 0 && live_full_index(space, d, q + 1) != 0;
    coordinate_list& L = space.reduced_index_coordinates[d];
    if (dimensions == 3 && !grew && list_given && neighbours_live) {
        const float f_before = static_cast<float>(live_full_index(space, d, q - 1));
        const float f_here = static_cast<float>(live_full_index(space, d, q));
        const float f_after = static_cast<float>(live_full_index(space, d, q + 1));
        const float t = (f_after - f_here) / (f_after - f_before);
        L[static_cast<std::size_t>(q - 1)] =
            t * L[static_cast<std::size_t>(q - 2)] + (1.0f - t) * L[static_cast<std::size_t>(q)];
    }
    std::array<std::size_t, 2> others{};
    std::size_t other_count = 0;
    for (std::size_t e = 0; e < static_cast<std::size_t>(dimensions); ++e) {
        if (e != d) others[other_count++] = e;
    }
    for (std::size_t c = 0; c < static_cast<std::size_t>(dimensions); ++c) {
        const std::size_t flag = 7 + 2 * c;  // fields 8, 10, 12
        std::optional<float> value;
        const std::array<int32_t, 3> codes = partial_vertex_codes(static_cast<int>(c));
        const real_words& a = *arrays[c];
        if (has_node && w < a.size()) {
            if (coordinate_known(nodes.status[w], codes)) {
                value = a[w];
            } else {
                value = interpolate_over(space, nodes, a, read, std::span(others.data(), other_count), codes);
            }
        }
        if (!value && dimensions == 3 && c == d && !grew && list_given && neighbours_live) {
            value = L[static_cast<std::size_t>(q - 1)];
        }
        fields[flag] = value ? 0 : 1;
        fields[flag + 1] = value ? std::bit_cast<int32_t>(*value) : 0;
    }
    if (dimensions == 2) fields[11] = 1;  // a plate or disk part has no z to set
    std::copy(fields.begin(), fields.end(), space.current_region.begin());
    if (record_history_entry(ctx.lists, static_cast<int32_t>(history_kind::region)) != history_status::ok) return false;
    return append_region_record(ctx.lists, region_list::node_positions, new_vertex_record_fields) ==
           region_list_status::ok;
}

insertion_status insert_partition_in(partition_insertion_context& ctx, int dimensions, int32_t& code) {
    insertion_request rq;
    if (!read_insertion_request(ctx, dimensions, rq)) return insertion_status::not_inserted;
    bool grew = false;
    if (!edit_signed_map(ctx, rq, grew)) return insertion_status::not_inserted;

    region_list_context lists = ctx.lists;
    part_index_space& space = lists.space;
    const int d = insertion_direction(rq.type);
    const int32_t q = new_partition_index(rq.type, rq.index);
    // The extents of the node arrays as they were before the insertion.
    const std::array<int32_t, 3> old_counts = ctx.full_counts;

    for (std::size_t e = 0; e < 3; ++e) {
        if (dimensions == 2 && e == 2) continue;
        const auto c = static_cast<std::size_t>(std::min(space.reduced_index_counts[e], max_indices_per_direction));
        std::copy_n(space.signed_index_maps[e].begin(), c, space.reduced_index_maps[e].begin());
    }
    rewind_region_list(lists.lists, -list_number(region_list::sub_blocks));
    if (rebuild_partition_regions(lists) != partition_status::ok) {
        run::write_message(ctx.io, " error - the partition regions of the part could not be stored");
    }
    for (std::size_t e = 0; e < 3; ++e) {
        if (dimensions == 2 && e == 2) continue;
        const auto c = static_cast<std::size_t>(std::min(space.reduced_index_counts[e], max_indices_per_direction));
        for (std::size_t m = 0; m < c; ++m) space.reduced_index_maps[e][m] = std::abs(space.reduced_index_maps[e][m]);
    }
    shift_region_indices(lists, rq.type, rq.index);

    // Loop order: i insertion k outer, j inner; j insertion k outer, i inner;
    // k insertion j outer, i inner.
    const auto du = static_cast<std::size_t>(d - 1);
    const std::size_t inner = du == 0 ? 1 : 0;
    const std::size_t outer = du == 2 ? 1 : 2;
    const int32_t outer_count = dimensions == 2 ? 1 : space.reduced_index_counts[outer];
    const int32_t inner_count = space.reduced_index_counts[inner];
    bool stored = true;
    for (int32_t a = 1; a <= outer_count && stored; ++a) {
        for (int32_t b = 1; b <= inner_count && stored; ++b) {
            std::array<int32_t, 3> vertex{1, 1, 1};
            vertex[du] = q;
            vertex[outer] = a;
            vertex[inner] = b;
            stored = store_vertex_record(ctx, dimensions, rq, grew, old_counts, vertex);
        }
    }
    if (!stored) run::write_message(ctx.io, " error - no room in the work space for region records");
    if (grew) ctx.full_counts[du] += rq.nodes;
    for (const region_list l :
         {region_list::node_spacing, region_list::spacing_functions, region_list::curve_regions}) {
        if (renumber_regions_for_insertion(lists, list_number(l), d, q) != region_list_status::ok) {
            run::write_message(ctx.io, " error - no room in the work space for region records");
        }
    }
    code = grew ? d : d + 3;
    return insertion_status::inserted;
}

}  // namespace

std::array<int32_t, 3> partial_vertex_codes(int coordinate) {
    switch (coordinate) {
    case 0:
        return {-14, -16, -18};
    case 1:
        return {-15, -16, -19};
    default:
        return {-17, -18, -19};
    }
}

std::optional<float> interpolate_new_vertex_coordinate(const part_index_space& space, const part_node_arrays& nodes,
                                                       const real_words& coordinate, std::array<int32_t, 3> reduced,
                                                       int direction, const std::array<int32_t, 3>& codes) {
    std::array<std::size_t, 2> others{};
    std::size_t n = 0;
    for (std::size_t e = 0; e < 3; ++e) {
        if (static_cast<int>(e) != direction - 1 && n < others.size()) others[n++] = e;
    }
    return interpolate_over(space, nodes, coordinate, reduced, std::span(others.data(), n), codes);
}

std::optional<float> interpolate_partition_vertex_2d(const part_index_space& space, const part_node_arrays& nodes,
                                                     const real_words& coordinate, int32_t r_i, int32_t r_j,
                                                     int scan_direction, const std::array<int32_t, 3>& codes) {
    const std::size_t e = scan_direction == 1 ? 1 : 0;
    return interpolate_along(space, nodes, coordinate, {r_i, r_j, 1}, e, codes);
}

insertion_status insert_partition(partition_insertion_context& ctx, int32_t& code) {
    return insert_partition_in(ctx, 3, code);
}

insertion_status insert_partition_2d(partition_insertion_context& ctx, int32_t& code) {
    return insert_partition_in(ctx, 2, code);
}

}  // namespace hf::part
