// Block edge lines of finished sub-blocks (ws_slot::boundary_face_nodes) and the interior marks
// of the regions of one region list.
#include "part/completion/block_edge_lines.h"

#include <array>
#include <cstdlib>

#include "part/completion/block_copy.h"

namespace hf::part {
namespace {

constexpr float unset_coordinate = 3.16e18F;

// Writes the lines of one sub-block into the room after the slot's length.
class edge_line_writer {
 public:
    edge_line_writer(std::span<int32_t> room, const part_node_arrays& nodes) : room_(room), nodes_(nodes) {}

    // The line of count nodes from full node (i, j, k) in steps of (di, dj, dk).
    void add_line(int32_t i, int32_t j, int32_t k, int32_t di, int32_t dj, int32_t dk, int32_t count) {
        // Once one line has not fitted, all later ones are dropped, even a shorter one that would
        // still fit.
        if (full_) return;
        // Room for the count word and every node of the line.
        if (static_cast<int64_t>(room_.size()) - used_ < int64_t{count} + 1) {
            full_ = true;
            return;
        }
        const int64_t count_word = used_;
        int32_t taken = 0;
        for (int32_t n = 0; n < count; ++n) {
            const std::size_t w = nodes_.node_position(i + n * di, j + n * dj, k + n * dk);
            const int32_t node = nodes_.status[w];
            // Skipped nodes leave no gap: statuses 11, 0, 13 are stored as the count 2 followed by
            // 11 and 13, joining the neighbours directly.
            if (node < 1 || node == node_status::interpolation_marker) continue;
            // Written as a negated "less than" so that a NaN coordinate is skipped too.
            if (!(nodes_.x[w] < unset_coordinate)) continue;
            room_[static_cast<std::size_t>(count_word + 1 + taken)] = node;
            ++taken;
        }
        if (taken < 2) return;  // dropped: the next line starts at its count word
        room_[static_cast<std::size_t>(count_word)] = taken;
        used_ = count_word + 1 + taken;
    }

    int64_t used() const { return used_; }
    bool is_full() const { return full_; }

 private:
    // A view straight into the work space, so nothing may grow or move that while the writer is in
    // use.
    std::span<int32_t> room_;
    const part_node_arrays& nodes_;
    // Counts the words of finished lines only; a dropped line leaves it unchanged and its words
    // are overwritten.
    int64_t used_ = 0;
    bool full_ = false;
};

// Bounds are 1-based and inclusive, and equal bounds are allowed, so flat boxes pass. The array
// sizes are checked as well because add_line indexes status and x without a test of its own.
bool box_inside(const part_node_arrays& nodes, int32_t i1, int32_t j1, int32_t k1, int32_t i2, int32_t j2, int32_t k2) {
    if (i1 < 1 || j1 < 1 || k1 < 1 || i1 > i2 || j1 > j2 || k1 > k2) return false;
    if (i2 > nodes.ni || j2 > nodes.nj || k2 > nodes.nk) return false;
    const std::size_t count = static_cast<std::size_t>(int64_t{nodes.ni} * nodes.nj * nodes.nk);
    return nodes.status.size() >= count && nodes.x.size() >= count;
}

// The full index of reduced bound r of direction d; 0 for a null partition
// or a bound outside the direction.
int32_t full_bound(const part_index_space& space, std::size_t d, int32_t r) {
    if (r < 1 || r > space.reduced_index_counts[d] || r > max_indices_per_direction) return 0;
    // Bounds are 1-based: r = 3 reads entry 2, and an entry of -7 gives 7.
    return std::abs(space.reduced_index_maps[d][static_cast<std::size_t>(r - 1)]);
}

}  // namespace

// Lines go into the spare capacity behind the slot's length, which is raised only at the end. A
// box extended in three directions gives up to 12 lines, a flat one up to 4, because the inner
// tests leave out edges that would coincide.
edge_line_status collect_boundary_face_nodes(run::work_space& ws, const part_node_arrays& nodes, int32_t i1, int32_t j1,
                                             int32_t k1, int32_t i2, int32_t j2, int32_t k2, int32_t& added) {
    added = 0;
    if (!box_inside(nodes, i1, j1, k1, i2, j2, k2)) return edge_line_status::bad_box;
    const int64_t length = ws.get_ws_array_length(run::ws_slot::boundary_face_nodes);
    const int64_t capacity = ws.get_ws_array_capacity(run::ws_slot::boundary_face_nodes);
    const int64_t spare = capacity - length;
    std::span<int32_t> room;
    // Without spare words the room stays empty, and the first line tried marks the writer full.
    if (spare > 0) room = ws.word_range(int64_t{ws.get_ws_array_offset(run::ws_slot::boundary_face_nodes)} + length, spare);
    edge_line_writer lines(room, nodes);

    const int32_t ni = i2 - i1 + 1, nj = j2 - j1 + 1, nk = k2 - k1 + 1;
    if (i1 < i2) {
        lines.add_line(i1, j1, k1, 1, 0, 0, ni);
        lines.add_line(i1, j2, k2, 1, 0, 0, ni);
        if (j1 < j2 && k1 < k2) {
            lines.add_line(i1, j2, k1, 1, 0, 0, ni);
            lines.add_line(i1, j1, k2, 1, 0, 0, ni);
        }
    }
    if (j1 < j2) {
        lines.add_line(i1, j1, k1, 0, 1, 0, nj);
        lines.add_line(i2, j1, k2, 0, 1, 0, nj);
        if (i1 < i2 && k1 < k2) {
            lines.add_line(i2, j1, k1, 0, 1, 0, nj);
            lines.add_line(i1, j1, k2, 0, 1, 0, nj);
        }
    }
    if (k1 < k2) {
        lines.add_line(i1, j1, k1, 0, 0, 1, nk);
        lines.add_line(i2, j2, k1, 0, 0, 1, nk);
        if (i1 < i2 && j1 < j2) {
            lines.add_line(i2, j1, k1, 0, 0, 1, nk);
            lines.add_line(i1, j2, k1, 0, 0, 1, nk);
        }
    }
    added = static_cast<int32_t>(lines.used());
    // Within the capacity: takes effect at once and moves nothing.
    (void)ws.set_ws_array_length(run::ws_slot::boundary_face_nodes, length + added);
    // With no_room the lines finished before the shortage stay in the slot and are included in
    // added.
    return lines.is_full() ? edge_line_status::no_room : edge_line_status::done;
}

region_list_status mark_region_interior_nodes(region_list_context ctx, std::span<int32_t> status, int32_t ni,
                                              int32_t nj, int32_t nk, region_list list, int32_t dimension) {
    if (ni < 1 || nj < 1 || nk < 1) return region_list_status::ok;
    if (static_cast<int64_t>(status.size()) < int64_t{ni} * nj * nk) return region_list_status::ok;
    const std::array<int32_t, 3> counts{ni, nj, nk};
    // Starts the list from its beginning, wherever an earlier walk left it.
    rewind_region_list(ctx.lists, list);
    // A reference, not a copy: next_region is expected to leave each region here, so f shows the
    // new bounds on every pass.
    const auto& f = ctx.space.current_region;
    for (;;) {
        int32_t end_flag = 0;
        const region_list_status st = next_region(ctx, list, end_flag);
        if (st != region_list_status::ok) return st;
        if (end_flag != 0) return region_list_status::ok;
        int32_t extended = 0;
        for (std::size_t d = 0; d < 3; ++d) extended += f[d + 3] > f[d] ? 1 : 0;
        // Only regions extended in exactly this many directions are marked: 1 takes edges, 2
        // faces, 3 volumes.
        if (extended != dimension) continue;
        std::array<int32_t, 3> lo{}, hi{};
        bool usable = true;
        for (std::size_t d = 0; d < 3; ++d) {
            lo[d] = full_bound(ctx.space, d, f[d]);
            hi[d] = full_bound(ctx.space, d, f[d + 3]);
            if (lo[d] == 0 || hi[d] == 0 || lo[d] > hi[d] || hi[d] > counts[d]) usable = false;
            // Drops both ends of an extended direction: 3 to 7 becomes 4 to 6, while 3 to 4
            // becomes 4 to 3 and the loops below mark nothing. A direction with equal bounds keeps
            // its single index, or a face would have no interior.
            if (lo[d] < hi[d]) {
                ++lo[d];
                --hi[d];
            }
        }
        if (!usable) continue;
        for (int32_t k = lo[2]; k <= hi[2]; ++k) {
            for (int32_t j = lo[1]; j <= hi[1]; ++j) {
                for (int32_t i = lo[0]; i <= hi[0]; ++i) {
                    int32_t& code =
                        status[static_cast<std::size_t>((i - 1) + int64_t{ni} * ((j - 1) + int64_t{nj} * (k - 1)))];
                    // Only plain nodes change; any other status is kept, so overlapping regions do
                    // no harm.
                    if (code == node_status::plain) code = node_status::interpolated;
                }
            }
        }
    }
}

}  // namespace hf::part
