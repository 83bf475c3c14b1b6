// Node numbering and output: the step that appends one node to the global
// point file, the block-structured numberings of the grid output formats and
// the vertex node records of ws_slot::part_node_records.
#include "part/completion/node_numbering.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "part/node_arrays/region_containment.h"

namespace hf::part {
namespace {

bool is_axis_permutation(const std::array<int32_t, 3>& a) {
    int32_t seen = 0;
    for (int32_t w : a) {
        if (w < 1 || w > 3) return false;
        seen |= 1 << w;
    }
    return seen == 0b1110;
}

void keep_block_comment(const block_comment_services& comments, int32_t i1, int32_t i2, int32_t j1, int32_t j2,
                        int32_t k1, int32_t k2) {
    int32_t number = 0;
    if (comments.block_comment_number != nullptr) number = ++*comments.block_comment_number;
    if (comments.save_comment) {
        comments.save_comment(block_bounds_comment_kind, number, format_block_bounds_comment(i1, i2, j1, j2, k1, k2));
    }
}

}  // namespace

point_numbering start_point_numbering(run::run_context& rc, const part_node_arrays& nodes) {
    point_numbering pn{.rc = rc, .nodes = nodes};
    pn.part_number = rc.state.get_state_word(run::state_word::parts_started);
    const std::array<int32_t, 3> axes{rc.state.get_state_word(run::state_word::first_axis),
                                      rc.state.get_state_word(run::state_word::second_axis),
                                      rc.state.get_state_word(run::state_word::third_axis)};
    if (is_axis_permutation(axes)) pn.axis_words = axes;
    return pn;
}

int append_part_node(point_numbering& pn, int32_t i, int32_t j, int32_t k) {
    part_node_arrays& n = pn.nodes;
    if (i < 1 || j < 1 || k < 1 || i > n.ni || j > n.nj || k > n.nk) return point_node_outside_part;
    const std::size_t at = n.node_position(i, j, k);
    if (at >= n.status.size() || at >= n.boundary.size() || at >= n.x.size() || at >= n.y.size() ||
        at >= n.z.size()) {
        return point_node_outside_part;
    }
    return append_node_words(pn, {n.x.words()[at], n.y.words()[at], n.z.words()[at]}, n.boundary[at],
                             n.status[at]);
}

int append_node_words(point_numbering& pn, const std::array<int32_t, 3>& xyz, int32_t boundary,
                      int32_t& status) {
    run::point_buffer& b = pn.rc.points;
    if (b.point_count < 0 || b.point_count >= run::points_per_buffer) b.point_count = 0;
    const std::size_t slot = static_cast<std::size_t>(b.point_count) * run::words_per_buffered_point;
    ++b.point_count;
    ++pn.rc.counts.node_count;
    status = pn.rc.counts.node_count;
    for (std::size_t d = 0; d < 3; ++d) {
        b.entries[slot + static_cast<std::size_t>(pn.axis_words[d] - 1)] = xyz[d];
    }
    b.entries[slot + 3] = boundary;
    if (b.point_count < run::points_per_buffer) return 0;
    return run::transform_buffered_points(pn.rc, pn.rc.ws.array(run::ws_slot::part_values), pn.part_number);
}

std::string format_block_bounds_comment(int32_t i1, int32_t i2, int32_t j1, int32_t j2, int32_t k1, int32_t k2) {
    std::string text(10, ' ');
    char field[16];
    for (int32_t v : {i1, i2, j1, j2, k1, k2}) {
        std::snprintf(field, sizeof field, "%10d", static_cast<int>(v));
        text += field;
    }
    text.resize(block_bounds_comment_length, ' ');
    return text;
}

int number_nodes_by_sub_block(point_numbering& pn, region_list_context lists,
                              const block_comment_services& comments) {
    const part_index_space& space = lists.space;
    const std::array<int32_t, 3>& counts = space.reduced_index_counts;
    const auto map = [&space](int d, int32_t r) {
        return space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(r - 1)];
    };
    const int32_t nri = std::min(counts[0], max_indices_per_direction);
    const int32_t nrj = std::min(counts[1], max_indices_per_direction);
    const int32_t nrk = std::min(counts[2], max_indices_per_direction);
    for (int32_t kk = 1; kk < nrk; ++kk) {
        for (int32_t jj = 1; jj < nrj; ++jj) {
            for (int32_t ii = 1; ii < nri; ++ii) {
                const region_bound_block box{map(0, ii), map(1, jj), map(2, kk), map(0, ii + 1), map(1, jj + 1),
                                             map(2, kk + 1)};
                if (std::any_of(box.begin(), box.end(), [](int32_t v) { return v < 1; })) continue;
                if (inside_deleted_region(lists, box) == 1) continue;
                for (int32_t k = box[2]; k <= box[5]; ++k) {
                    for (int32_t j = box[1]; j <= box[4]; ++j) {
                        for (int32_t i = box[0]; i <= box[3]; ++i) {
                            if (const int s = append_part_node(pn, i, j, k); s != 0) return s;
                        }
                    }
                }
                keep_block_comment(comments, box[0], box[3], box[1], box[4], box[2], box[5]);
            }
        }
    }
    return 0;
}

int number_nodes_as_one_block(point_numbering& pn, const block_comment_services& comments) {
    const part_node_arrays& n = pn.nodes;
    for (int32_t k = 1; k <= n.nk; ++k) {
        for (int32_t j = 1; j <= n.nj; ++j) {
            for (int32_t i = 1; i <= n.ni; ++i) {
                if (const int s = append_part_node(pn, i, j, k); s != 0) return s;
            }
        }
    }
    keep_block_comment(comments, 1, n.ni, 1, n.nj, 1, n.nk);
    return 0;
}

void record_part_vertex_nodes(run::work_space& ws, std::span<const int32_t> node_words, int32_t ni, int32_t nj,
                              int32_t nk, const part_index_space& space, int32_t part) {
    std::span<int32_t> records = ws.array(run::ws_slot::part_node_records);
    if (records.empty()) return;
    const int64_t held = records[0];
    if (held < 0) return;
    int64_t c = 0;
    const std::array<int32_t, 3>& counts = space.reduced_index_counts;
    const auto& maps = space.reduced_index_maps;
    const int32_t nri = std::min(counts[0], max_indices_per_direction);
    const int32_t nrj = std::min(counts[1], max_indices_per_direction);
    const int32_t nrk = std::min(counts[2], max_indices_per_direction);
    for (int32_t ii = 1; ii <= nri; ++ii) {
        const int32_t i = maps[0][static_cast<std::size_t>(ii - 1)];
        if (i == 0) continue;
        for (int32_t jj = 1; jj <= nrj; ++jj) {
            const int32_t j = maps[1][static_cast<std::size_t>(jj - 1)];
            if (j == 0) continue;
            for (int32_t kk = 1; kk <= nrk; ++kk) {
                const int32_t k = maps[2][static_cast<std::size_t>(kk - 1)];
                if (k == 0) continue;
                const int32_t ai = std::abs(i), aj = std::abs(j), ak = std::abs(k);
                if (ai > ni || aj > nj || ak > nk) continue;
                const int64_t position = (ai - 1) + int64_t{ni} * ((aj - 1) + int64_t{nj} * (ak - 1));
                const auto at = static_cast<std::size_t>(position);
                if (at >= node_words.size()) continue;
                const int32_t n = node_words[at];
                if (n < 1 || n == node_status::interpolation_marker) continue;
                const int64_t first = 1 + vertex_node_record_words * (held + c);
                if (first + vertex_node_record_words > static_cast<int64_t>(records.size())) {
                    records[0] = static_cast<int32_t>(held + c);
                    return;
                }
                const std::array<int32_t, vertex_node_record_words> r{part, ii, jj, kk, n};
                std::copy(r.begin(), r.end(), records.begin() + first);
                ++c;
            }
        }
    }
    records[0] = static_cast<int32_t>(held + c);
}

}  // namespace hf::part
