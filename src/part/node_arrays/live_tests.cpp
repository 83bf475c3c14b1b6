// Live tests on the nodes, edges, faces and blocks of the reduced index
// space, and the marking of the nodes inside deleted parts of it.
#include "part/node_arrays/live_tests.h"

#include <algorithm>
#include <cstdlib>

#include "part/node_arrays/part_node_arrays.h"

namespace hf::part {
namespace {

// The full index of reduced index r of direction d (its magnitude: a map
// entry may carry a sign); 0 at a break or outside the direction.
int32_t full_index(const part_index_space& space, std::size_t d, int32_t r) {
    if (r < 1 || r > space.reduced_index_counts[d] || r > max_indices_per_direction) return 0;
    return std::abs(space.reduced_index_maps[d][static_cast<std::size_t>(r - 1)]);
}

// The status word of the node at reduced (i, j, k); false when the node has
// no place in the arrays (a break, or outside the counts).
bool status_at(const live_test_context& ctx, int32_t i, int32_t j, int32_t k, int32_t& code) {
    const int64_t I = full_index(ctx.space, 0, i);
    const int64_t J = full_index(ctx.space, 1, j);
    const int64_t K = full_index(ctx.space, 2, k);
    if (I < 1 || J < 1 || K < 1 || I > ctx.ni || J > ctx.nj || K > ctx.nk) return false;
    const int64_t word = (I - 1) + ctx.ni * ((J - 1) + ctx.nj * (K - 1));
    if (word >= static_cast<int64_t>(ctx.status.size())) return false;
    code = ctx.status[static_cast<std::size_t>(word)];
    return true;
}

// A node without a place in the arrays has no position either: not live.
bool live(const live_test_context& ctx, int32_t i, int32_t j, int32_t k) {
    int32_t code = 0;
    return status_at(ctx, i, j, k, code) && !status_is_dead(code);
}

// Codes the deletion marking works on: a deleted code is its base code moved
// down by 100; codes marked by the relaxation passes (-1000 and below) are
// neither deleted nor restored.
constexpr int32_t deleted_marker = node_status::interpolation_marker + node_status::deleted_offset;
bool is_deleted_code(int32_t code) {
    return (code <= node_status::deleted_offset && code > node_status::marked_offset) || code == deleted_marker;
}
bool can_be_deleted(int32_t code) { return code > node_status::deleted_offset && code != deleted_marker; }

// Subtracts 100 from the nodes of the box of full indices; a node already
// marked deleted keeps its code, so an entity reached twice counts once.
class deletion_marker {
 public:
    deletion_marker(std::span<int32_t> status, int32_t ni, int32_t nj, int32_t nk)
        : status_(status), ni_(ni), nj_(nj), nk_(nk) {}

    void mark(int32_t i1, int32_t i2, int32_t j1, int32_t j2, int32_t k1, int32_t k2) {
        for (int64_t K = std::max(k1, 1); K <= std::min(k2, nk_); ++K) {
            for (int64_t J = std::max(j1, 1); J <= std::min(j2, nj_); ++J) {
                const int64_t row = ni_ * ((J - 1) + nj_ * (K - 1));
                for (int64_t I = std::max(i1, 1); I <= std::min(i2, ni_); ++I) {
                    const int64_t word = (I - 1) + row;
                    if (word >= static_cast<int64_t>(status_.size())) return;
                    int32_t& code = status_[static_cast<std::size_t>(word)];
                    if (can_be_deleted(code)) code += node_status::deleted_offset;
                }
            }
        }
    }

 private:
    std::span<int32_t> status_;
    int32_t ni_, nj_, nk_;
};

// Full nodes strictly inside the interval of direction d that starts at
// reduced index r: from its map entry + 1 to the next entry - 1, the entry
// after a break standing for the break. first > last when there are none.
struct full_range {
    int32_t first = 1, last = 0;
};

full_range interval_interior(const part_index_space& space, std::size_t d, int32_t r) {
    const int32_t start = full_index(space, d, r);
    int32_t next = full_index(space, d, r + 1);
    if (next == 0) next = full_index(space, d, r + 2);
    if (start == 0 || next == 0) return {};
    return {start + 1, next - 1};
}

// The full index of the plane at reduced index r: its map entry, or at a
// break the previous entry plus the element order; 0 when there is none.
int32_t plane_index(const part_index_space& space, std::size_t d, int32_t r, int32_t element_order) {
    const int32_t f = full_index(space, d, r);
    if (f != 0) return f;
    const int32_t previous = full_index(space, d, r - 1);
    return previous == 0 ? 0 : previous + element_order;
}

bool map_entry_positive(const part_index_space& space, std::size_t d, int32_t r) {
    return r >= 1 && r <= space.reduced_index_counts[d] && r <= max_indices_per_direction &&
           space.reduced_index_maps[d][static_cast<std::size_t>(r - 1)] > 0;
}

}  // namespace

int32_t node_is_live(const live_test_context& ctx, int32_t i, int32_t j, int32_t k) {
    return live(ctx, i, j, k) ? 1 : 0;
}

int32_t i_edge_is_live(const live_test_context& ctx, int32_t i1, int32_t i2, int32_t j, int32_t k) {
    return live(ctx, i1, j, k) && live(ctx, i2, j, k) ? 1 : 0;
}

int32_t j_edge_is_live(const live_test_context& ctx, int32_t i, int32_t j1, int32_t j2, int32_t k) {
    return live(ctx, i, j1, k) && live(ctx, i, j2, k) ? 1 : 0;
}

int32_t k_edge_is_live(const live_test_context& ctx, int32_t i, int32_t j, int32_t k1, int32_t k2) {
    return live(ctx, i, j, k1) && live(ctx, i, j, k2) ? 1 : 0;
}

int32_t i_face_is_live(const live_test_context& ctx, int32_t i, int32_t j1, int32_t k1, int32_t j2, int32_t k2) {
    for (int32_t j = j1; j <= j2; ++j) {
        if (!live(ctx, i, j, k1) || !live(ctx, i, j, k2)) return 0;
    }
    for (int32_t k = k1 + 1; k < k2; ++k) {
        if (!live(ctx, i, j1, k) || !live(ctx, i, j2, k)) return 0;
    }
    return 1;
}

int32_t j_face_is_live(const live_test_context& ctx, int32_t j, int32_t i1, int32_t k1, int32_t i2, int32_t k2) {
    for (int32_t i = i1; i <= i2; ++i) {
        if (!live(ctx, i, j, k1) || !live(ctx, i, j, k2)) return 0;
    }
    for (int32_t k = k1 + 1; k < k2; ++k) {
        if (!live(ctx, i1, j, k) || !live(ctx, i2, j, k)) return 0;
    }
    return 1;
}

int32_t k_face_is_live(const live_test_context& ctx, int32_t k, int32_t i1, int32_t j1, int32_t i2, int32_t j2) {
    for (int32_t i = i1; i <= i2; ++i) {
        if (!live(ctx, i, j1, k) || !live(ctx, i, j2, k)) return 0;
    }
    for (int32_t j = j1 + 1; j < j2; ++j) {
        if (!live(ctx, i1, j, k) || !live(ctx, i2, j, k)) return 0;
    }
    return 1;
}

int32_t block_is_live(const live_test_context& ctx, int32_t i1, int32_t j1, int32_t k1, int32_t i2, int32_t j2,
                      int32_t k2) {
    for (int32_t k : {k1, k2}) {
        for (int32_t j = j1; j <= j2; ++j) {
            for (int32_t i = i1; i <= i2; ++i) {
                if (!live(ctx, i, j, k)) return 0;
            }
        }
    }
    for (int32_t j : {j1, j2}) {
        for (int32_t k = k1; k <= k2; ++k) {
            for (int32_t i = i1; i <= i2; ++i) {
                if (!live(ctx, i, j, k)) return 0;
            }
        }
    }
    for (int32_t i : {i1, i2}) {
        for (int32_t k = k1; k <= k2; ++k) {
            for (int32_t j = j1; j <= j2; ++j) {
                if (!live(ctx, i, j, k)) return 0;
            }
        }
    }
    return 1;
}

void mark_deleted_nodes(std::span<int32_t> status, int32_t ni, int32_t nj, int32_t nk, const part_index_space& space,
                        const attribute_reader& attributes, int32_t element_order) {
    if (ni < 1 || nj < 1 || nk < 1) return;
    // Every node, quadratic mid-side nodes included: the marking reaches them too.
    for (int32_t& code : status) {
        if (is_deleted_code(code)) code -= node_status::deleted_offset;
    }

    deletion_marker marker(status, ni, nj, nk);
    const int32_t ri = space.reduced_index_counts[0];
    const int32_t rj = space.reduced_index_counts[1];
    const int32_t rk = space.reduced_index_counts[2];
    const auto interior = [&space](std::size_t d, int32_t r) { return interval_interior(space, d, r); };
    const auto plane = [&space, element_order](std::size_t d, int32_t r) {
        return plane_index(space, d, r, element_order);
    };
    const auto positive = [&space](std::size_t d, int32_t r) { return map_entry_positive(space, d, r); };

    for (int32_t k = 1; k < rk; ++k) {
        for (int32_t j = 1; j < rj; ++j) {
            for (int32_t i = 1; i < ri; ++i) {
                if (!positive(0, i) || !positive(1, j) || !positive(2, k)) continue;
                if (attributes.block_attribute_bit(i, j, k) != 0) continue;
                const full_range a = interior(0, i), b = interior(1, j), c = interior(2, k);
                marker.mark(a.first, a.last, b.first, b.last, c.first, c.last);
            }
        }
    }

    int32_t code = 0;
    for (int32_t k = 1; k < rk; ++k) {  // i-faces
        for (int32_t j = 1; j < rj; ++j) {
            if (!positive(1, j) || !positive(2, k)) continue;
            const full_range b = interior(1, j), c = interior(2, k);
            for (int32_t i = 1; i <= ri; ++i) {
                const int32_t p = plane(0, i);
                if (p == 0 || attributes.face_attribute_code(1, i, j, k, code) != 0) continue;
                marker.mark(p, p, b.first, b.last, c.first, c.last);
            }
        }
    }
    for (int32_t k = 1; k < rk; ++k) {  // j-faces
        for (int32_t i = 1; i < ri; ++i) {
            if (!positive(0, i) || !positive(2, k)) continue;
            const full_range a = interior(0, i), c = interior(2, k);
            for (int32_t j = 1; j <= rj; ++j) {
                const int32_t p = plane(1, j);
                if (p == 0 || attributes.face_attribute_code(2, i, j, k, code) != 0) continue;
                marker.mark(a.first, a.last, p, p, c.first, c.last);
            }
        }
    }
    for (int32_t j = 1; j < rj; ++j) {  // k-faces
        for (int32_t i = 1; i < ri; ++i) {
            if (!positive(0, i) || !positive(1, j)) continue;
            const full_range a = interior(0, i), b = interior(1, j);
            for (int32_t k = 1; k <= rk; ++k) {
                const int32_t p = plane(2, k);
                if (p == 0 || attributes.face_attribute_code(3, i, j, k, code) != 0) continue;
                marker.mark(a.first, a.last, b.first, b.last, p, p);
            }
        }
    }

    for (int32_t k = 1; k <= rk; ++k) {
        const int32_t pk = plane(2, k);
        for (int32_t j = 1; j <= rj; ++j) {
            const int32_t pj = plane(1, j);
            for (int32_t i = 1; i <= ri; ++i) {
                const int32_t pi = plane(0, i);
                if (i < ri && positive(0, i) && pj != 0 && pk != 0 &&
                    attributes.edge_attribute_set(1, i, j, k, code) == 0) {
                    const full_range a = interior(0, i);
                    marker.mark(a.first, a.last, pj, pj, pk, pk);
                }
                if (j < rj && positive(1, j) && pi != 0 && pk != 0 &&
                    attributes.edge_attribute_set(2, i, j, k, code) == 0) {
                    const full_range b = interior(1, j);
                    marker.mark(pi, pi, b.first, b.last, pk, pk);
                }
                if (k < rk && positive(2, k) && pi != 0 && pj != 0 &&
                    attributes.edge_attribute_set(3, i, j, k, code) == 0) {
                    const full_range c = interior(2, k);
                    marker.mark(pi, pi, pj, pj, c.first, c.last);
                }
                if (pi != 0 && pj != 0 && pk != 0 && attributes.corner_attribute_code(i, j, k, code) == 0) {
                    marker.mark(pi, pi, pj, pj, pk, pk);
                }
            }
        }
    }
}

}  // namespace hf::part
