// The parts both transition generators share: middle layer, new nodes and
// the records of an element's local corner block.
#include "part/transitions/transition_generator_common.h"

#include <bit>

#include "run/run_context.h"
#include "run/scratch/point_buffer.h"

namespace hf::part {

// A negative count is kept in n1 or n2 but taken as 0 for the size, since its cast to size_t would
// ask for a huge array. Old contents are overwritten, so a group used again starts with zero
// coordinates and node number 0, which number_new_nodes reads as not yet numbered.
void transition_face_group::resize(int32_t count_1, int32_t count_2) {
    n1 = count_1;
    n2 = count_2;
    const std::size_t n = static_cast<std::size_t>(std::max(count_1, 0)) * static_cast<std::size_t>(std::max(count_2, 0));
    for (std::vector<float>* v : {&x, &y, &z, &index_i, &index_j, &index_k}) v->assign(n, 0.0F);
    nodes.assign(n, 0);
}

// Ratio 2 puts three middle nodes above each pair of coarse intervals, ratio 3 two above each
// interval. Five coarse nodes give 3 * (4 / 2) = 6 for ratio 2 and 2 * 5 - 2 = 8 for ratio 3. The
// halving drops an odd interval, so ratio 2 needs an odd coarse_count.
int32_t middle_layer_width(int32_t ratio, int32_t coarse_count) {
    if (ratio == 2) return 3 * ((coarse_count - 1) / 2);
    if (ratio == 3) return 2 * coarse_count - 2;
    return 0;
}

}  // namespace hf::part

namespace hf::part::transition_detail {
namespace {

// Element node n takes the local corner of position corner_permutation[face_code - 1][n - 1].
constexpr std::array<std::array<int, 8>, 6> corner_permutation{{{1, 2, 3, 4, 5, 6, 7, 8},
                                                               {5, 6, 7, 8, 1, 2, 3, 4},
                                                               {1, 2, 6, 5, 4, 3, 7, 8},
                                                               {5, 6, 2, 1, 8, 7, 3, 4},
                                                               {1, 5, 6, 2, 4, 8, 7, 3},
                                                               {5, 1, 2, 6, 8, 4, 3, 7}}};
// The standard hexahedron corners of positions 1-8 as local corners.
constexpr std::array<int, 8> position_corner{corner(0, 0, 0), corner(1, 0, 0), corner(1, 1, 0), corner(0, 1, 0),
                                             corner(0, 0, 1), corner(1, 0, 1), corner(1, 1, 1), corner(0, 1, 1)};

// Class 0 is the first position, 1 an inner one, 2 the last. The test for the first comes before
// the one for the last, so a single row (count 1) gets class 0.
int32_t position_class(int32_t n, int32_t count) {
    if (n == 1) return 0;
    return n == count ? 2 : 1;
}

// Takes the next node number, stores the point of entry at with its code and hands the buffer on
// once it is full. number is set before that hand-over, so the entry has its number even when the
// returned status is not 0. Points in a part-filled buffer stay in rc.points after the generator
// returns.
int append_point(transition_output& out, const transition_face_group& g, std::size_t at, int32_t code,
                 int32_t& number) {
    run::run_context& rc = out.rc;
    run::point_buffer& b = rc.points;
    // A count outside the buffer, such as one still at the full mark after the last hand-over,
    // starts again at slot 0; the slot computed from it would lie beyond the entries.
    if (b.point_count < 0 || b.point_count >= run::points_per_buffer) b.point_count = 0;
    const std::size_t slot = static_cast<std::size_t>(b.point_count) * run::words_per_buffered_point;
    ++b.point_count;
    ++rc.counts.node_count;
    number = rc.counts.node_count;
    const std::array<float, 3> xyz{g.x[at], g.y[at], g.z[at]};
    for (std::size_t d = 0; d < 3; ++d) {
        // axis_words holds word positions counted from 1, hence the - 1. The entries are integers,
        // so the float goes in by its bits and not by its rounded value.
        b.entries[slot + static_cast<std::size_t>(out.points.axis_words[d] - 1)] = std::bit_cast<int32_t>(xyz[d]);
    }
    b.entries[slot + 3] = code;
    if (b.point_count < run::points_per_buffer) return 0;
    return run::transform_buffered_points(rc, rc.ws.array(run::ws_slot::part_values), out.points.part_number);
}

// The table runs with the layer fastest (0 coarse, 1 middle, 2 fine), then p1, then p2. A fine
// node at the first position along 1 and an inner one along 2 reads entry 2 + 3 * 0 + 9 * 1 = 11;
// the highest entry is 2 + 6 + 18 = 26.
int32_t node_code(const transition_layer_request& r, int layer, int32_t p1, int32_t p2) {
    return r.node_codes[static_cast<std::size_t>(layer + 3 * p1 + 9 * p2)];
}

}  // namespace

transition_corner corner_of(const entry_ref& e) {
    const transition_face_group& g = *e.group;
    return {g.nodes[e.at], g.x[e.at], g.y[e.at], g.z[e.at]};
}

// Two mappings follow one another: the offsets of node n give a standard position t, then the row
// of face_code gives the local corner for t. With face_code 2 and offsets (0, 0, 0), t is 0,
// row[0] is 5, and position 5 is local corner (0, 0, 1), word 4 of the block.
std::array<int32_t, 8> element_nodes(const local_corner_block& block, int32_t face_code,
                                     const element_corner_offsets& offsets) {
    // The clamp keeps the row inside the table: a code below 1 uses the first row, one above 6 the
    // last.
    const std::array<int, 8>& row = corner_permutation[static_cast<std::size_t>(std::clamp(face_code, 1, 6) - 1)];
    std::array<int32_t, 8> nodes{};
    for (std::size_t n = 0; n < 8; ++n) {
        // The hexahedron corner (position t) at the offsets of node n; a
        // table without that corner keeps the standard position n.
        const auto unit = [](int32_t v) { return v == 0 || v == 1; };
        std::size_t t = n;
        if (unit(offsets.di[n]) && unit(offsets.dj[n]) && unit(offsets.dk[n])) {
            const int at = corner(offsets.di[n], offsets.dj[n], offsets.dk[n]);
            // position_corner holds each word from 0 to 7 once, so exactly one c matches.
            for (std::size_t c = 0; c < 8; ++c) {
                if (position_corner[c] == at) t = c;
            }
        }
        const entry_ref& e = block[static_cast<std::size_t>(position_corner[static_cast<std::size_t>(row[t] - 1)])];
        nodes[n] = e.group->nodes[e.at];
    }
    return nodes;
}

// Reads the block by local corners without the face permutation, so the points follow the layer's
// own directions, not the node order that element_nodes gives.
element_corner_points element_corners(const local_corner_block& block) {
    element_corner_points p;
    for (std::size_t n = 0; n < 8; ++n) {
        const transition_corner c = corner_of(block[static_cast<std::size_t>(position_corner[n])]);
        p.x[n] = c.x;
        p.y[n] = c.y;
        p.z[n] = c.z;
    }
    return p;
}

// fine, coarse and middle must have the same number of rows, and middle must already be sized by
// middle_layer_width, because entries are written in place. Other ratios than 2 and 3 leave the
// coordinates as they were.
void place_middle_layer(const transition_face_group& fine, const transition_face_group& coarse,
                        transition_face_group& middle, int32_t ratio, bool along_second) {
    // Entries of row j along the coarsening: X(p) at (p, j), or (j, p) for direction 2.
    const auto at = [along_second](const transition_face_group& g, int32_t p, int32_t j) {
        return along_second ? g.at(j, p) : g.at(p, j);
    };
    const int32_t rows = along_second ? fine.n1 : fine.n2;
    const int32_t coarse_count = along_second ? coarse.n2 : coarse.n1;
    using member = std::vector<float> transition_face_group::*;
    constexpr std::array<member, 3> coordinates{&transition_face_group::x, &transition_face_group::y,
                                                &transition_face_group::z};
    constexpr std::array<member, 3> indices{&transition_face_group::index_i, &transition_face_group::index_j,
                                            &transition_face_group::index_k};
    std::fill(middle.nodes.begin(), middle.nodes.end(), 0);
    for (int32_t j = 1; j <= rows; ++j) {
        int32_t m = 0;
        if (ratio == 2) {
            for (int32_t i = 1; i <= coarse_count - 2; i += 2) {
                // Coarse node i faces fine node 2i - 1: coarse 3, 4 and 5 face fine 5, 7 and 9,
                // and fine 6 and 8 hang between them.
                const int32_t f = 2 * i - 1;
                for (const member v : coordinates) {
                    const std::vector<float>& C = coarse.*v;
                    const std::vector<float>& F = fine.*v;
                    std::vector<float>& M = middle.*v;
                    // The middle node lies halfway between the midpoint of the two coarse nodes
                    // and the hanging fine node. With coarse x at 0 and 4 and the fine node at 2
                    // this is (0 + 4 + 2 * 2) / 4 = 2.
                    M[at(middle, m + 1, j)] = (C[at(coarse, i, j)] + C[at(coarse, i + 1, j)] + 2.0F * F[at(fine, f + 1, j)]) * 0.25F;
                    M[at(middle, m + 2, j)] = (C[at(coarse, i + 1, j)] + F[at(fine, f + 2, j)]) * 0.5F;
                    M[at(middle, m + 3, j)] = (C[at(coarse, i + 1, j)] + C[at(coarse, i + 2, j)] + 2.0F * F[at(fine, f + 3, j)]) * 0.25F;
                }
                for (const member v : indices) {
                    const std::vector<float>& C = coarse.*v;
                    const std::vector<float>& F = fine.*v;
                    std::vector<float>& M = middle.*v;
                    // The index values of the hanging nodes f + 1 and f + 3 are not read here; the
                    // mean of the fine nodes on either side takes their place.
                    M[at(middle, m + 1, j)] = (C[at(coarse, i, j)] + C[at(coarse, i + 1, j)] + F[at(fine, f, j)] + F[at(fine, f + 2, j)]) * 0.25F;
                    M[at(middle, m + 2, j)] = (C[at(coarse, i + 1, j)] + F[at(fine, f + 2, j)]) * 0.5F;
                    M[at(middle, m + 3, j)] = (C[at(coarse, i + 1, j)] + C[at(coarse, i + 2, j)] + F[at(fine, f + 2, j)] + F[at(fine, f + 4, j)]) * 0.25F;
                }
                m += 3;
            }
        } else if (ratio == 3) {
            for (int32_t i = 1; i <= coarse_count - 1; ++i) {
                for (const member v : coordinates) {
                    const std::vector<float>& C = coarse.*v;
                    const std::vector<float>& F = fine.*v;
                    std::vector<float>& M = middle.*v;
                    // Half the weight goes to the point one third along the coarse interval, half
                    // to the facing fine node. Coarse x at 0 and 3 with the fine node at 1 gives
                    // (0 + 3 + 3 * 1) / 6 = 1. The next line does the same at two thirds.
                    M[at(middle, m + 1, j)] = (2.0F * C[at(coarse, i, j)] + C[at(coarse, i + 1, j)] + 3.0F * F[at(fine, 3 * i - 1, j)]) / 6.0F;
                    M[at(middle, m + 2, j)] = (2.0F * C[at(coarse, i + 1, j)] + C[at(coarse, i, j)] + 3.0F * F[at(fine, 3 * i, j)]) / 6.0F;
                }
                for (const member v : indices) {
                    const std::vector<float>& C = coarse.*v;
                    const std::vector<float>& F = fine.*v;
                    std::vector<float>& M = middle.*v;
                    // As for ratio 2, hanging fine nodes are left out: their index values are
                    // interpolated between fine nodes 3i - 2 and 3i + 1, which face coarse i and i
                    // + 1.
                    M[at(middle, m + 1, j)] = (2.0F * C[at(coarse, i, j)] + C[at(coarse, i + 1, j)] + 2.0F * F[at(fine, 3 * i - 2, j)] + F[at(fine, 3 * i + 1, j)]) / 6.0F;
                    M[at(middle, m + 2, j)] = (2.0F * C[at(coarse, i + 1, j)] + C[at(coarse, i, j)] + F[at(fine, 3 * i - 2, j)] + 2.0F * F[at(fine, 3 * i + 1, j)]) / 6.0F;
                }
                m += 2;
            }
        }
    }
}

int number_new_nodes(transition_output& out, transition_face_group& fine, transition_face_group& coarse,
                     transition_face_group& middle, const transition_layer_request& request, bool along_second) {
    for (const auto& [g, layer] : {std::pair{&fine, 2}, std::pair{&coarse, 0}}) {
        for (int32_t j = 1; j <= g->n2; ++j) {
            for (int32_t i = 1; i <= g->n1; ++i) {
                const std::size_t at = g->at(i, j);
                // An entry that came in with a number keeps it and adds no point, so the new
                // elements connect to nodes that exist already.
                if (g->nodes[at] > 0) continue;
                const int32_t code = node_code(request, layer, position_class(i, g->n1), position_class(j, g->n2));
                if (const int s = append_point(out, *g, at, code, g->nodes[at]); s != 0) return s;
            }
        }
    }
    for (int32_t j = 1; j <= middle.n2; ++j) {
        for (int32_t i = 1; i <= middle.n1; ++i) {
            // A middle node counts as an inner one along the coarsening even at its first or last
            // position. In the first direction, a node of the first of several rows reads entry 1
            // + 3 * 1 + 9 * 0 = 4.
            const int32_t code = along_second ? node_code(request, 1, position_class(i, middle.n1), 1)
                                              : node_code(request, 1, 1, position_class(j, middle.n2));
            const std::size_t at = middle.at(i, j);
            if (const int s = append_point(out, middle, at, code, middle.nodes[at]); s != 0) return s;
        }
    }
    return 0;
}

// Must follow write_block_element for the same block before another element is written: the
// element number is taken from the current brick_count and the drop test from the flag that call
// set. nodes must be the ones it gave back, as the face number is found from them.
int write_link(transition_output& out, const transition_key& key, const local_corner_block& block,
               const std::array<int32_t, 8>& nodes, std::initializer_list<int> corner_list) {
    if (out.element_dropped) return 0;
    out.counts[1] += 1;
    transition_link_record r;
    r.key = key;
    std::size_t n = 0;
    for (const int digits : corner_list) {
        // The digits pick the corner, so the order of the list becomes the node order of the
        // record: 110 is word 1 + 2 = 3, 11 is word 2 + 4 = 6.
        const transition_corner c = corner_of(block[static_cast<std::size_t>(corner_digits(digits))]);
        r.nodes[n] = c.node;
        r.xyz[3 * n] = c.x;
        r.xyz[3 * n + 1] = c.y;
        r.xyz[3 * n + 2] = c.z;
        ++n;
    }
    r.element = out.rc.counts.brick_count;
    hexahedron_face_number(nodes, r.nodes, r.hex_face);
    return write_transition_record(out.rc.io, r);
}

// Does not look at element_dropped: the record describes a node, which has its number whether or
// not the element beside it was written.
int write_node(transition_output& out, const transition_key& key, const entry_ref& e) {
    out.counts[2] += 1;
    const transition_face_group& g = *e.group;
    return write_transition_record(
        out.rc.io, transition_node_record{key, g.nodes[e.at], {g.x[e.at], g.y[e.at], g.z[e.at]},
                                          {g.index_i[e.at], g.index_j[e.at], g.index_k[e.at]}});
}

// Sets element_dropped afresh for each element, which write_link then reads. nodes is filled
// before the drop test, so the caller has the element's nodes in either case.
int write_block_element(transition_output& out, const local_corner_block& block,
                        const transition_layer_request& request, std::array<int32_t, 8>& nodes) {
    int32_t material = out.material;
    // With no function set, the part's own material stays. Otherwise the material is chosen from
    // the element's corner points, and material 0 drops the element without an error status.
    if (out.remap_material_by_volume) {
        out.remap_material_by_volume(element_corners(block), request.block_low[0], request.block_low[1],
                                     request.block_low[2], 0, material);
    }
    nodes = element_nodes(block, request.face_code, request.corner_offsets);
    out.element_dropped = material == 0;
    if (out.element_dropped) return 0;
    return write_transition_element(out, nodes, material, request.block);
}

}  // namespace hf::part::transition_detail
