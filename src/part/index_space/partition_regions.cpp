// Partition regions of the part index space and the release of a part's
// work arrays.
#include "part/index_space/partition_regions.h"

#include <array>
#include <cstddef>

#include "part/index_space/part_history.h"

namespace hf::part {
namespace {

// Turns the signed index maps of a part into the cells of list 2, and empties the work arrays of a
// part that is given up. The rebuild checks the counts, copies the maps, works out a loop length
// for each direction and then visits the map positions in three nested loops. Its cells go through
// one writer, which puts the bounds into current_region and appends them from there, so whatever
// that region held before is overwritten.
constexpr int partition_record_fields = 8;
// Words one partition record takes in the region store (fields, sequence, link).
constexpr int64_t partition_record_words = partition_record_fields + 1;

// Entry n (from 1) of a map; 0 outside 1 to 103, where the map has ended.
int32_t entry(const index_map& map, int32_t n) {
    if (n < 1 || n > max_indices_per_direction) return 0;
    return map[static_cast<std::size_t>(n - 1)];
}

struct cell_writer {
    region_list_context ctx;
    bool first = true;

    [[nodiscard]] partition_status store(int32_t imin, int32_t jmin, int32_t kmin, int32_t imax, int32_t jmax,
                                         int32_t kmax) {
        if (first) {
            // Kind -1 only advances the sequence number: all cells share it.
            if (record_history_entry(ctx, -1) != history_status::ok) return partition_status::history_refused;
            // Cleared once the counter has moved but before the append, so a refused first append
            // still leaves the counter raised by one.
            first = false;
        }
        auto& r = ctx.space.current_region;
        r[0] = imin;
        r[1] = jmin;
        r[2] = kmin;
        r[3] = imax;
        r[4] = jmax;
        r[5] = kmax;
        if (append_region_record(ctx, region_list::sub_blocks, partition_record_fields) != region_list_status::ok) {
            return partition_status::store_refused;
        }
        return partition_status::ok;
    }
};

}  // namespace

partition_status rebuild_partition_regions(region_list_context ctx) {
    part_index_space& space = ctx.space;
    // The counts serve as array positions further down, so they are tested before anything is
    // written.
    for (int32_t c : space.reduced_index_counts) {
        if (c < 0 || c > max_indices_per_direction) return partition_status::bad_counts;
    }
    for (std::size_t d = 0; d < 3; ++d) {
        const auto c = static_cast<std::size_t>(space.reduced_index_counts[d]);
        // Only the entries in use are copied; signed entries beyond the count keep what they held.
        for (std::size_t n = 0; n < c; ++n) space.signed_index_maps[d][n] = space.reduced_index_maps[d][n];
    }
    // Set once for all cells: the writer changes fields 1 to 6 and the append field 9, so this
    // zero reaches each record.
    space.current_region[6] = 0;

    std::array<int32_t, 3> loop_lengths{};
    for (std::size_t d = 0; d < 3; ++d) {
        const int32_t c = space.reduced_index_counts[d];
        index_map& map = space.reduced_index_maps[d];
        if (c == 0) continue;  // no index, no cell
        if (entry(map, c) > 0) {
            // A positive last entry can only close the cell before it. Entries 1, 5, 9 give a
            // length of 2, and the step to n + 1 stays within the count.
            loop_lengths[d] = c - 1;
        } else {
            loop_lengths[d] = c;
            // A negative last entry is a cell position itself, so the loop reaches it and looks
            // one entry further. The zero keeps a leftover of a longer map from passing as a
            // neighbour; at count 103 there is no place for it and entry() answers 0.
            if (c < max_indices_per_direction) map[static_cast<std::size_t>(c)] = 0;
        }
    }

    // Room for every cell before the appends, so the store grows once.
    const int64_t s = ctx.ws.get_ws_array_length(run::ws_slot::region_store);
    const int64_t cells = int64_t{loop_lengths[0]} * loop_lengths[1] * loop_lengths[2];
    if (cells > 0) {
        if (!ctx.ws.resize_ws_array(run::ws_slot::region_store, s + partition_record_words * cells) ||
            !ctx.ws.resize_ws_array(run::ws_slot::region_store, s)) {
            // No cell is stored yet and the counter is unmoved, but the signed copies and closing
            // zeros are already written.
            return partition_status::store_refused;
        }
    }

    const index_map& im = space.reduced_index_maps[0];
    const index_map& jm = space.reduced_index_maps[1];
    const index_map& km = space.reduced_index_maps[2];
    cell_writer writer{ctx};
    for (int32_t n = 1; n <= loop_lengths[0]; ++n) {
        const int32_t a = entry(im, n);
        const int32_t a1 = entry(im, n + 1);
        if (a == 0) continue;
        for (int32_t m = 1; m <= loop_lengths[1]; ++m) {
            const int32_t b = entry(jm, m);
            const int32_t b1 = entry(jm, m + 1);
            if (b == 0) continue;
            for (int32_t p = 1; p <= loop_lengths[2]; ++p) {
                const int32_t c = entry(km, p);
                const int32_t c1 = entry(km, p + 1);
                if (c == 0) continue;
                partition_status st = partition_status::ok;
                // Three positive entries can only give a block cell, and only if the next entries
                // are positive too. The bounds passed on are map positions, not the full indices
                // held there.
                if (a > 0 && b > 0 && c > 0) {
                    if (a1 > 0 && b1 > 0 && c1 > 0) st = writer.store(n, m, p, n + 1, m + 1, p + 1);
                    if (st != partition_status::ok) return st;
                    continue;
                }
                // The three tests are independent, so a position with several negative entries can
                // store up to three faces. A zero neighbour stops a face from crossing a break.
                // With the single k entry -1, c1 is 0, so only the third test can store, giving a
                // face with kmin = kmax = 1.
                if (a < 0 && b1 != 0 && c1 != 0) st = writer.store(n, m, p, n, m + 1, p + 1);
                if (st != partition_status::ok) return st;
                if (b < 0 && a1 != 0 && c1 != 0) st = writer.store(n, m, p, n + 1, m, p + 1);
                if (st != partition_status::ok) return st;
                if (c < 0 && a1 != 0 && b1 != 0) st = writer.store(n, m, p, n + 1, m + 1, p);
                if (st != partition_status::ok) return st;
            }
        }
    }
    return partition_status::ok;
}

// Touches array lengths only; the list heads and the next free word stay as they are until
// rewind_region_list is called with 0.
bool release_part_work_arrays(run::work_space& ws) {
    constexpr run::ws_slot emptied_slots[] = {
        run::ws_slot::part_x,          run::ws_slot::part_y,          run::ws_slot::part_z,
        run::ws_slot::part_status,     run::ws_slot::part_boundary,   run::ws_slot::region_store,
        run::ws_slot::part_face_lines, run::ws_slot::line_work,       run::ws_slot::edge_ratios,
        run::ws_slot::node_value_pairs, run::ws_slot::picture_points, run::ws_slot::index_attributes};
    for (run::ws_slot slot : emptied_slots) {
        if (!ws.resize_ws_array(slot, 0)) return false;
    }
    // Length 1 keeps the header word, which is a history table without records.
    return ws.resize_ws_array(run::ws_slot::part_history, 1);
}

}  // namespace hf::part
