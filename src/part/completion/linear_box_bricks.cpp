// Linear bricks of a solid box: the rows of element positions (a j and a k
// position, every i) are formed on the workers a bounded stretch at a time,
// then numbered and appended on the calling thread in row order.
#include "part/completion/linear_box_bricks.h"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

#include "part/node_arrays/part_node_arrays.h"
#include "run/utilities/parallel_rows.h"

namespace hf::part {
namespace linear_box_detail {

constexpr int32_t brick_corners = 8;
// Element slots of one stretch: on one thread small enough to stay in the
// cache between forming and appending; with workers large enough that
// starting them costs little beside the work (40 bytes a slot).
constexpr std::size_t serial_stretch_bricks = std::size_t{1} << 13;
constexpr std::size_t parallel_stretch_bricks = std::size_t{1} << 17;
constexpr std::size_t least_bricks_per_worker = std::size_t{1} << 13;

// The bits set in v. std::popcount is a library call on a target without
// the population-count instruction.
int32_t count_bits(uint32_t v) {
    v = v - ((v >> 1) & 0x55555555u);
    v = (v & 0x33333333u) + ((v >> 2) & 0x33333333u);
    return static_cast<int32_t>((((v + (v >> 4)) & 0x0F0F0F0Fu) * 0x01010101u) >> 24);
}

// An element position of one index direction and the element flag bits of
// its faces in that direction (already turned onto the local axes).
struct brick_position {
    int32_t at = 0;
    int32_t flag_bits = 0;
};

// The flag bits of the max and min faces of index direction d (1 i, 2 j,
// 3 k): r 1 and 2, s 4 and 8, t 16 and 32.
struct face_bits {
    int32_t max_bit = 0, min_bit = 0;
};

face_bits face_bits_of(const element_axes& a, int32_t d) {
    if (a.r == d) return {1, 2};
    if (a.s == d) return {4, 8};
    return {16, 32};
}

// The element positions of direction d (0 i, 1 j, 2 k) that the box loop
// visits, with their flag bits: a face of the box is flagged 1, an inner
// face carries the material-by-volume flag, and a layer under a transition
// face is left out.
std::vector<brick_position> positions_of(const region_bound_block& box, const std::array<int32_t, 3>& end,
                                         const transition_face_flags& transitions, int32_t mbv, std::size_t d,
                                         face_bits bits) {
    std::vector<brick_position> out;
    if (end[d] >= box[d]) out.reserve(static_cast<std::size_t>(end[d] - box[d] + 1));
    for (int32_t v = box[d]; v <= end[d]; ++v) {
        int32_t lo = mbv, hi = mbv;
        if (v == box[d]) {
            if (transitions[d] == 1) continue;
            lo = 1;
        }
        if (v >= end[d]) {
            if (transitions[d + 3] == 1) continue;
            hi = 1;
        }
        out.push_back({v, (hi != 0 ? bits.max_bit : 0) | (lo != 0 ? bits.min_bit : 0)});
    }
    return out;
}

// The loop of one box: its positions per direction, the corner offsets in
// the node arrays, and the arrays it reads.
struct brick_sweep {
    std::vector<brick_position> i, j, k;
    std::array<std::ptrdiff_t, brick_corners> corner_delta{};
    const int32_t* status = nullptr;
    std::size_t ni = 0, nj = 0;
    int32_t material = 0;

    std::size_t rows() const { return j.size() * k.size(); }
    // Offset of node (1, j, k) of row r in the node arrays.
    std::size_t row_start(std::size_t r) const {
        const auto jj = static_cast<std::size_t>(j[r % j.size()].at - 1);
        const auto kk = static_cast<std::size_t>(k[r / j.size()].at - 1);
        return ni * (jj + nj * kk);
    }
    int32_t row_bits(std::size_t r) const { return j[r % j.size()].flag_bits | k[r / j.size()].flag_bits; }
};

// Forms the records of rows [first, last), each row's i.size() slots in
// order from out. A slot whose element has a node without a number gets 0 as
// its first word (a formed record's node numbers are all 1 or more).
void form_brick_rows(const brick_sweep& w, std::size_t first, std::size_t last, run::element_record* out) {
    for (std::size_t r = first; r < last; ++r) {
        const std::size_t start = w.row_start(r);
        const int32_t bits = w.row_bits(r);
        for (const brick_position& p : w.i) {
            const int32_t* base = w.status + start + static_cast<std::size_t>(p.at - 1);
            run::element_record& rec = *out++;
            bool numbered = true;
            for (std::size_t m = 0; m < brick_corners; ++m) {
                const int32_t v = base[w.corner_delta[m]];
                rec[m] = v;
                numbered = numbered && v >= 1;
            }
            rec[8] = w.material;
            rec[9] = bits | p.flag_bits;
            if (!numbered) rec[0] = 0;
        }
    }
}

// Numbers the formed records of rows [first, last) in order (the brick
// count, the element number at the base node, the flagged faces, the start
// flag on the first element written), closes up the slots of elements not
// written and appends the records in one run.
bool append_brick_rows(element_output_context& ctx, element_writer_state& state, const brick_sweep& w,
                       std::size_t first, std::size_t last, run::element_record* formed) {
    run::run_context& rc = ctx.rc;
    run::element_record* slot = formed;
    run::element_record* kept = formed;
    for (std::size_t r = first; r < last; ++r) {
        const std::size_t start = w.row_start(r);
        for (const brick_position& p : w.i) {
            run::element_record& rec = *slot++;
            if (rec[0] == 0) continue;
            const std::size_t base = start + static_cast<std::size_t>(p.at - 1);
            rc.counts.brick_count += 1;
            if (base < ctx.scratch_a.size()) ctx.scratch_a[base] = rc.counts.brick_count;
            rc.counts.face_count += count_bits(static_cast<uint32_t>(rec[9]));
            if (state.block_start_flag != 0) rec[9] |= 64;
            state.block_start_flag = 0;
            if (kept != &rec) *kept = rec;
            ++kept;
        }
    }
    return rc.scratch.bricks.append_all({formed, kept}) == 0;
}

}  // namespace linear_box_detail

bool can_write_linear_box_bricks(const element_output_context& ctx, const element_writer_state& state,
                                 const region_bound_block& box) {
    if (ctx.rc.settings.element_order == 2) return false;
    if (ctx.material_by_volume_flag == 1 && ctx.services.remap_material_by_volume) return false;
    const part_node_arrays& n = ctx.nodes;
    if (n.ni < 1 || n.nj < 1 || n.nk < 1) return false;
    const auto full = static_cast<std::size_t>(int64_t{n.ni} * n.nj * n.nk);
    if (n.status.size() < full) return false;
    const std::array<int32_t, 3> end = element_bounds_end(box, 1);
    const std::array<const std::array<int32_t, element_offset_entries>*, 3> offsets{
        &state.offsets.di, &state.offsets.dj, &state.offsets.dk};
    const std::array<int32_t, 3> extent{n.ni, n.nj, n.nk};
    for (std::size_t d = 0; d < 3; ++d) {
        const auto corners = std::span(*offsets[d]).first(linear_box_detail::brick_corners);
        const auto [lo, hi] = std::minmax_element(corners.begin(), corners.end());
        if (int64_t{box[d]} + *lo < 1 || int64_t{end[d]} + *hi > extent[d]) return false;
    }
    return true;
}

bool write_linear_box_bricks(element_output_context& ctx, element_writer_state& state,
                             const region_bound_block& box, const transition_face_flags& transitions,
                             int32_t material, int32_t thread_count) {
    using namespace linear_box_detail;
    const part_node_arrays& n = ctx.nodes;
    const std::array<int32_t, 3> end = element_bounds_end(box, 1);
    const element_axes axes = axes_of(state.orientation);
    const int32_t mbv = ctx.material_by_volume_flag;
    brick_sweep w;
    w.i = positions_of(box, end, transitions, mbv, 0, face_bits_of(axes, 1));
    w.j = positions_of(box, end, transitions, mbv, 1, face_bits_of(axes, 2));
    w.k = positions_of(box, end, transitions, mbv, 2, face_bits_of(axes, 3));
    if (w.i.empty() || w.rows() == 0) return true;
    w.status = n.status.data();
    w.ni = static_cast<std::size_t>(n.ni);
    w.nj = static_cast<std::size_t>(n.nj);
    w.material = material;
    const element_corner_offsets& off = state.offsets;
    for (std::size_t m = 0; m < brick_corners; ++m) {
        w.corner_delta[m] = off.di[m] + static_cast<std::ptrdiff_t>(w.ni) *
                                            (off.dj[m] + static_cast<std::ptrdiff_t>(w.nj) * off.dk[m]);
    }

    const int32_t threads = std::max(thread_count, 1);
    const std::size_t row_bricks = w.i.size();
    const std::size_t stretch_bricks = threads > 1 ? parallel_stretch_bricks : serial_stretch_bricks;
    const std::size_t stretch_rows = std::max<std::size_t>(1, stretch_bricks / row_bricks);
    const auto least_rows = static_cast<int32_t>(std::max<std::size_t>(1, least_bricks_per_worker / row_bricks));
    const std::size_t rows = w.rows();
    const std::size_t slots = std::min(stretch_rows, rows) * row_bricks;
    const auto formed = std::make_unique_for_overwrite<run::element_record[]>(slots);
    // The element numbers go into the scratch array at each brick's base
    // node, on this thread: its pages are taken on the workers first.
    if (threads > 1 && !ctx.scratch_a.empty()) {
        const std::size_t first_row = w.row_start(0), last_row = w.row_start(rows - 1);
        const int32_t first_at = w.i.front().at, last_at = w.i.back().at;
        const std::size_t from =
            std::min(std::min(first_row, last_row) + static_cast<std::size_t>(std::min(first_at, last_at) - 1), ctx.scratch_a.size());
        const std::size_t to =
            std::min(std::max(first_row, last_row) + static_cast<std::size_t>(std::max(first_at, last_at)), ctx.scratch_a.size());
        if (from < to) take_pages_on_workers(ctx.scratch_a.subspan(from, to - from), threads);
    }
    for (std::size_t first = 0; first < rows; first += stretch_rows) {
        const std::size_t last = std::min(rows, first + stretch_rows);
        run::for_each_row_chunk(threads, static_cast<int32_t>(last - first), least_rows, [&](int32_t a, int32_t b) {
            form_brick_rows(w, first + static_cast<std::size_t>(a), first + static_cast<std::size_t>(b),
                            formed.get() + static_cast<std::size_t>(a) * row_bricks);
        });
        if (!append_brick_rows(ctx, state, w, first, last, formed.get())) return false;
    }
    return true;
}

}  // namespace hf::part
