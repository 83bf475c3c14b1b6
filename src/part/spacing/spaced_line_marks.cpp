// Marking of edge lines that carry spacing commands: the walk of lists 12
// and 22 that stamps the line marks on unplaced interior vertex nodes.
#include "part/spacing/spaced_line_marks.h"

#include <algorithm>
#include <array>

#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/linear_interpolation_commands.h"
#include "part/region_commands/node_spacing_commands.h"

namespace hf::part {
namespace {

// One row per region list to walk: the mark its lines receive and the shortest line that receives
// it.
struct spaced_list {
    region_list list;
    int32_t mark;
    int32_t least_intervals;  // reduced intervals a line must span to be stamped
};
// The order matters where lines of both lists share a node: only plain nodes are stamped, so the
// list 12 mark goes on first and the list 22 walk then leaves it.
constexpr spaced_list spaced_lists[] = {
    {region_list::node_spacing, node_status::ratio_stamp, 2},    // res, as, das
    {region_list::spacing_functions, node_status::spacing_stamp, 0},  // drs, nds
};

// Walks both lists in run, takes each record as a candidate line and lets stamp_line check it
// completely before any status is written, so a rejected line leaves no partial marks.
class line_marker {
 public:
    line_marker(region_list_context lists, const attribute_reader& attributes, int32_t element_order,
                std::span<int32_t> status, std::array<int32_t, 3> counts, bool flat)
        : lists_(lists),
          attributes_(attributes),
          order_(std::max(element_order, 1)),
          status_(status),
          counts_(counts),
          flat_(flat) {}

    region_list_status run() {
        // Widened to 64 bits before multiplying, since the product of three 32-bit counts can
        // overflow. The size check below lets status_at index without a test of its own.
        const int64_t total = int64_t{counts_[0]} * counts_[1] * counts_[2];
        if (counts_[0] < 1 || counts_[1] < 1 || counts_[2] < 1 || static_cast<int64_t>(status_.size()) < total) {
            return region_list_status::ok;
        }
        for (const spaced_list& l : spaced_lists) {
            rewind_region_list(lists_.lists, l.list);
            for (;;) {
                int32_t end_flag = 1;
                const region_list_status s = next_region(lists_, l.list, end_flag);
                if (s != region_list_status::ok) return s;
                if (end_flag == 1) break;
                // The bounds are copied so that forcing the k fields to 1 for a flat part does not
                // alter the shared current_region.
                region_bound_block b{};
                std::copy_n(lists_.space.current_region.begin(), region_bound_count, b.begin());
                if (flat_) b[2] = b[5] = 1;
                stamp_line(b, l);
            }
        }
        return region_list_status::ok;
    }

 private:
    // Turns a reduced index into a full one. An index outside the counts or the map gives 0, which
    // stamp_line rejects both as a first index and as a next index, because full indices start at
    // 1.
    int32_t full_index(int d, int32_t m) const {
        const int32_t n = lists_.space.reduced_index_counts[static_cast<std::size_t>(d)];
        if (m < 1 || m > n || m > max_indices_per_direction) return 0;
        return lists_.space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(m - 1)];
    }
    int32_t& status_at(const std::array<int32_t, 3>& f) {
        const int64_t p = (f[0] - 1) + int64_t{counts_[0]} * ((f[1] - 1) + int64_t{counts_[1]} * (f[2] - 1));
        return status_[static_cast<std::size_t>(p)];
    }

    void stamp_line(const region_bound_block& b, const spaced_list& l) {
        const int dims = flat_ ? 2 : 3;
        // The extents of all directions are summed before the line is known to be straight; the
        // check across the line below rejects a sum made of several directions. A record of a
        // single node has 0 intervals: it passes for list 22, but has no interior to stamp.
        int32_t intervals = 0;
        for (int d = 0; d < dims; ++d) intervals += b[static_cast<std::size_t>(d + 3)] - b[static_cast<std::size_t>(d)];
        if (intervals < l.least_intervals) return;
        // The first direction with a positive extent is the line's direction. With none, the last
        // direction of the part is taken, which keeps the indexing below valid.
        const int d = b[3] > b[0] ? 0 : b[4] > b[1] ? 1 : flat_ ? 1 : 2;
        const auto du = static_cast<std::size_t>(d);
        // Only a line of the part: no extent across it.
        for (int e = 0; e < dims; ++e) {
            const auto eu = static_cast<std::size_t>(e);
            if (b[eu + 3] < b[eu] || (e != d && b[eu + 3] != b[eu])) return;
        }

        std::array<int32_t, 3> first{1, 1, 1};
        for (int e = 0; e < dims; ++e) {
            const auto eu = static_cast<std::size_t>(e);
            first[eu] = full_index(e, b[eu]);
            if (first[eu] < 1 || first[eu] > counts_[eu]) return;
        }
        std::array<int32_t, 3> reduced{b[0], b[1], flat_ ? 1 : b[2]};
        int32_t vertices = 0;
        int32_t previous = first[du];
        for (int32_t m = 0; m < intervals; ++m) {
            int32_t code = 0;
            // An edge is looked up by the reduced node where it starts, so the test must come
            // before the index is advanced.
            if (attributes_.edge_attribute_set(d + 1, reduced[0], reduced[1], reduced[2], code) != 1) return;
            ++reduced[du];
            const int32_t next = full_index(d, reduced[du]);
            // Full indices must rise strictly along the line; this also catches the 0 that
            // full_index gives for an index outside the map.
            if (next <= previous || next > counts_[du]) return;
            // Counts elements, not nodes: full indices 1 to 7 with element order 2 add 3. The
            // interior vertices then number one less, here the nodes 3 and 5.
            vertices += (next - previous) / order_;
            previous = next;
        }
        std::array<int32_t, 3> last = first;
        last[du] = previous;
        if (status_is_dead(status_at(first)) || status_is_dead(status_at(last))) return;

        std::array<int32_t, 3> node = first;
        for (int32_t v = 1; v <= vertices - 1; ++v) {
            // Steps by whole elements, so mid-side nodes of quadratic elements are passed over and
            // keep their status.
            node[du] += order_;
            int32_t& code = status_at(node);
            if (code == node_status::plain) code = l.mark;
        }
    }

    region_list_context lists_;
    const attribute_reader& attributes_;
    int32_t order_;
    std::span<int32_t> status_;
    std::array<int32_t, 3> counts_;
    bool flat_;
};

}  // namespace

region_list_status mark_spaced_edge_lines(region_list_context lists, const attribute_reader& attributes,
                                          int32_t element_order, std::span<int32_t> status, int32_t ni, int32_t nj,
                                          int32_t nk) {
    return line_marker(lists, attributes, element_order, status, {ni, nj, nk}, false).run();
}

region_list_status mark_spaced_edge_lines_2d(region_list_context lists, const attribute_reader& attributes,
                                             int32_t element_order, std::span<int32_t> status, int32_t ni,
                                             int32_t nj) {
    return line_marker(lists, attributes, element_order, status, {ni, nj, 1}, true).run();
}

}  // namespace hf::part
