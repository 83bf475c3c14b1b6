// The transition generator along the second face direction: the coarsening
// runs along the second subscript of the face arrays, rows along the first.
// The keys keep their place in the index space; the sign arguments keep
// their roles (end sign for the ends of the coarsening, row sign for the
// row sides).
#include "part/transitions/transition_generator_common.h"
#include "part/transitions/transition_patterns.h"

namespace hf::part {
namespace {

using namespace transition_detail;

// Rows run along the first subscript (a: 0 row j, 1 row j + 1), the
// coarsening along the second (b), c across the layer.
struct dir2_rows {
    transition_output& out;
    const transition_layer_request& rq;
    const transition_face_group &fine, &coarse, &middle;
    // j now counts rows along the first subscript and i coarse nodes along the second. m is the
    // count of middle nodes before the pass; the ratio 3 cell works from i alone.
    int32_t j = 1, i = 1, m = 0;

    // p is the second subscript here and a moves to the next row along the first, the reverse of
    // the getters for the first direction.
    entry_ref C(int32_t p, int a) const { return {&coarse, coarse.at(j + a, p)}; }
    entry_ref F(int32_t p, int a) const { return {&fine, fine.at(j + a, p)}; }
    entry_ref M(int32_t p, int a) const { return {&middle, middle.at(j + a, p)}; }
    bool first_row() const { return j == 1; }
    bool last_row() const { return j == fine.n1 - 1; }

    using getter = entry_ref (dir2_rows::*)(int32_t, int) const;
    // (b=0,c=0), (b=1,c=0), (b=0,c=1), (b=1,c=1); a by row.
    local_corner_block block(getter s0, int32_t p0, getter s1, int32_t p1, getter s2, int32_t p2, getter s3,
                             int32_t p3) const {
        local_corner_block b;
        for (int row = 0; row <= 1; ++row) {
            b[static_cast<std::size_t>(corner(row, 0, 0))] = (this->*s0)(p0, row);
            b[static_cast<std::size_t>(corner(row, 1, 0))] = (this->*s1)(p1, row);
            b[static_cast<std::size_t>(corner(row, 0, 1))] = (this->*s2)(p2, row);
            b[static_cast<std::size_t>(corner(row, 1, 1))] = (this->*s3)(p3, row);
        }
        return b;
    }
    // Writes the entries under one key in list order and stops at the first failed write.
    int nodes(const transition_key& key, std::initializer_list<entry_ref> list) {
        for (const entry_ref& e : list) {
            if (const int s = write_node(out, key, e); s != 0) return s;
        }
        return 0;
    }
};

// Ratio 2: the six hexahedra of a pass, the records in the order of the
// second direction (the c face before the row sides).
struct dir2_ratio2_pass : dir2_rows {
    using nodes8 = std::array<int32_t, 8>;
    bool last_pass() const { return i == coarse.n2 - 2; }

    // The ends of the coarsening lie at b = 0 and b = 1 in this direction, so end_sign goes with
    // the dir2 keys and row_side_sign with the dir1 keys.
    int b0(const local_corner_block& b, const nodes8& n) {
        if (rq.end_sign == 1) return write_link(out, rq.dir2_low, b, n, {0, 100, 101, 1});
        return write_link(out, rq.dir2_low, b, n, {0, 1, 101, 100});
    }
    // Starts at corner 110, not 010. For one end_sign the sense is the same as in b0: with 1, both
    // lists turn the same way about the second direction.
    int b1(const local_corner_block& b, const nodes8& n) {
        if (rq.end_sign == -1) return write_link(out, rq.dir2_high, b, n, {110, 10, 11, 111});
        return write_link(out, rq.dir2_high, b, n, {110, 111, 11, 10});
    }
    int a0(const local_corner_block& b, const nodes8& n) {
        if (rq.row_side_sign == -1) return write_link(out, rq.dir1_low, b, n, {0, 1, 11, 10});
        return write_link(out, rq.dir1_low, b, n, {0, 10, 11, 1});
    }
    int a1(const local_corner_block& b, const nodes8& n) {
        if (rq.row_side_sign == 1) return write_link(out, rq.dir1_high, b, n, {100, 110, 111, 101});
        return write_link(out, rq.dir1_high, b, n, {100, 101, 111, 110});
    }
    // Uses the same two corner orders as in the first direction but picks them by the opposite
    // normal_sign: -1 selects here what 1 selects there. c1 follows the same rule.
    int c0(const local_corner_block& b, const nodes8& n) {
        if (rq.coarse_side[0] == 0) return 0;
        if (rq.normal_sign == -1) return write_link(out, rq.coarse_side, b, n, {0, 10, 110, 100});
        return write_link(out, rq.coarse_side, b, n, {0, 100, 110, 10});
    }
    int c1(const local_corner_block& b, const nodes8& n) {
        if (rq.fine_side[0] == 0) return 0;
        if (rq.normal_sign == -1) return write_link(out, rq.fine_side, b, n, {1, 101, 111, 11});
        return write_link(out, rq.fine_side, b, n, {1, 11, 111, 101});
    }
    // Both tests can hold, when there are just two node rows; the element then gets a link on
    // either side.
    int row_sides(const local_corner_block& b, const nodes8& n) {
        int s = 0;
        if (first_row() && (s = a0(b, n)) != 0) return s;
        if (last_row() && (s = a1(b, n)) != 0) return s;
        return 0;
    }

    // Element 1 writes its own side links between the node records, so run must not call row_sides
    // for it. Its fine-face link comes last, while the other elements write theirs before the row
    // sides.
    int h1(const local_corner_block& b, const nodes8& n) {
        const int32_t f = 2 * i - 1;
        int s = 0;
        if (i == 1 && (s = b0(b, n)) != 0) return s;
        // Row a = 0 of the middle nodes is recorded here only for the first element row; later
        // ones find it written by the row before. With four node rows, j = 1 records middle rows 1
        // and 2, j = 2 row 3 and j = 3 row 4.
        if (first_row()) {
            if ((s = a0(b, n)) != 0 || (s = nodes(rq.dir1_low, {M(m + 1, 0), M(m + 2, 0), M(m + 3, 0)})) != 0) return s;
            if (rq.fine_face_code > 0 &&
                (s = nodes(collapsed_key(rq.dir1_low, rq.fine_face_code), {F(f + 1, 0), F(f + 3, 0)})) != 0) {
                return s;
            }
        } else if (rq.fine_face_code > 0 && (s = nodes(rq.fine_side, {F(f + 1, 0), F(f + 3, 0)})) != 0) {
            return s;
        }
        if (!last_row() && (s = nodes(rq.block, {M(m + 1, 1), M(m + 2, 1), M(m + 3, 1)})) != 0) return s;
        // Not an else of the first-row test: with a single element row, both sides are written in
        // this one call.
        if (last_row()) {
            if ((s = a1(b, n)) != 0 || (s = nodes(rq.dir1_high, {M(m + 1, 1), M(m + 2, 1), M(m + 3, 1)})) != 0) {
                return s;
            }
            if (rq.fine_face_code > 0 &&
                (s = nodes(collapsed_key(rq.dir1_high, rq.fine_face_code), {F(f + 1, 1), F(f + 3, 1)})) != 0) {
                return s;
            }
        }
        return c1(b, n);
    }

    int run() {
        const int32_t f = 2 * i - 1;
        using P = dir2_rows;
        // Arguments come in pairs of source and place, in the order (b, c) = (0, 0), (1, 0), (0,
        // 1), (1, 1). For i = 1 and m = 0 the fourth block joins middle 3, coarse 3 and fine 4 and
        // 5.
        const std::array<local_corner_block, 6> blocks{
            block(&P::C, i, &P::M, m + 1, &P::F, f, &P::F, f + 1),
            block(&P::C, i, &P::C, i + 1, &P::M, m + 1, &P::M, m + 2),
            block(&P::M, m + 1, &P::M, m + 2, &P::F, f + 1, &P::F, f + 2),
            block(&P::M, m + 3, &P::C, i + 2, &P::F, f + 3, &P::F, f + 4),
            block(&P::C, i + 1, &P::C, i + 2, &P::M, m + 2, &P::M, m + 3),
            block(&P::M, m + 2, &P::M, m + 3, &P::F, f + 2, &P::F, f + 3)};
        for (int e = 1; e <= 6; ++e) {
            const local_corner_block& b = blocks[static_cast<std::size_t>(e - 1)];
            nodes8 n{};
            int s = write_block_element(out, b, rq, n);
            if (s != 0) return s;
            if (e == 1) {
                s = h1(b, n);
            } else {
                // The fourth block holds coarse node i + 2 and fine node f + 4, so on the last
                // pass it closes the far end of the coarsening.
                if (e == 4 && last_pass() && (s = b1(b, n)) != 0) return s;
                // Blocks 2 and 5 have their c = 0 corners on coarse nodes; the rest reach the fine
                // face with their c = 1 corners.
                if ((s = (e == 2 || e == 5) ? c0(b, n) : c1(b, n)) != 0) return s;
                s = row_sides(b, n);
            }
            if (s != 0) return s;
        }
        return 0;
    }
};

// Ratio 3: four hexahedra a cell, E1 .. E8 at the words of the first
// direction with E2, E3 and E6, E7 filled across the rows.
struct dir2_ratio3_cell : dir2_rows {
    using nodes8 = std::array<int32_t, 8>;
    // The values are corner digits abc without leading zeros, and corner_digits turns E1 to E8
    // into words 0 to 7 in that order: E4 = 110 gives 1 + 2 = 3, E6 = 101 gives 1 + 4 = 5.
    static constexpr int E1 = 0, E2 = 100, E3 = 10, E4 = 110, E5 = 1, E6 = 101, E7 = 11, E8 = 111;

    // A first key word of 0 switches this link off, as in coarse_side below; the row and end links
    // have no such switch.
    int fine_side(const local_corner_block& b, const nodes8& n) {
        if (rq.fine_side[0] == 0) return 0;
        if (rq.normal_sign == -1) return write_link(out, rq.fine_side, b, n, {E5, E6, E8, E7});
        return write_link(out, rq.fine_side, b, n, {E5, E7, E8, E6});
    }
    int coarse_side(const local_corner_block& b, const nodes8& n) {
        if (rq.coarse_side[0] == 0) return 0;
        if (rq.normal_sign == -1) return write_link(out, rq.coarse_side, b, n, {E1, E3, E4, E2});
        return write_link(out, rq.coarse_side, b, n, {E1, E2, E4, E3});
    }
    int first_side(const local_corner_block& b, const nodes8& n) {
        if (rq.row_side_sign == -1) return write_link(out, rq.dir1_low, b, n, {E1, E5, E7, E3});
        return write_link(out, rq.dir1_low, b, n, {E1, E3, E7, E5});
    }
    int last_side(const local_corner_block& b, const nodes8& n) {
        if (rq.row_side_sign == 1) return write_link(out, rq.dir1_high, b, n, {E2, E4, E8, E6});
        return write_link(out, rq.dir1_high, b, n, {E2, E6, E8, E4});
    }
    int first_end(const local_corner_block& b, const nodes8& n) {
        if (rq.end_sign == 1) return write_link(out, rq.dir2_low, b, n, {E1, E2, E6, E5});
        return write_link(out, rq.dir2_low, b, n, {E1, E5, E6, E2});
    }
    // Goes round the far end in the same sense as b1 of the ratio 2 pass for the same end_sign,
    // but starts from corner 010.
    int last_end(const local_corner_block& b, const nodes8& n) {
        if (rq.end_sign == -1) return write_link(out, rq.dir2_high, b, n, {E3, E7, E8, E4});
        return write_link(out, rq.dir2_high, b, n, {E3, E4, E8, E7});
    }

    // Writes the records of a cell's first element: fine link, row sides with their nodes, then
    // the near end. For i = 2 the middle nodes are 3 and 4 and the hanging fine nodes 5 and 6;
    // fine 4 and 7 face coarse 2 and 3.
    int element_a(const local_corner_block& b, const nodes8& n) {
        const int32_t m1 = 2 * i - 1, m2 = 2 * i;
        int s = fine_side(b, n);
        if (s != 0) return s;
        if (first_row()) {
            if ((s = first_side(b, n)) != 0 || (s = nodes(rq.dir1_low, {M(m1, 0), M(m2, 0)})) != 0) return s;
            if (rq.fine_face_code > 0 &&
                (s = nodes(collapsed_key(rq.dir1_low, rq.fine_face_code), {F(3 * i - 1, 0), F(3 * i, 0)})) != 0) {
                return s;
            }
        } else if (rq.fine_face_code > 0 && (s = nodes(rq.fine_side, {F(3 * i - 1, 0), F(3 * i, 0)})) != 0) {
            return s;
        }
        // The row shared with the next element row is recorded here under the block's key, so that
        // the next row does not write it again.
        if (!last_row() && (s = nodes(rq.block, {M(m1, 1), M(m2, 1)})) != 0) return s;
        if (last_row()) {
            if ((s = last_side(b, n)) != 0 || (s = nodes(rq.dir1_high, {M(m1, 1), M(m2, 1)})) != 0) return s;
            if (rq.fine_face_code > 0 &&
                (s = nodes(collapsed_key(rq.dir1_high, rq.fine_face_code), {F(3 * i - 1, 1), F(3 * i, 1)})) != 0) {
                return s;
            }
        }
        // Only the first cell touches the near end of the coarsening, and there only this element
        // holds coarse node i and fine node 3i - 2 together.
        return i == 1 ? first_end(b, n) : 0;
    }

    int run() {
        const int32_t m1 = 2 * i - 1, m2 = 2 * i;
        using P = dir2_rows;
        // Three elements reach the fine face and the third stands on the coarse one. For i = 2 the
        // first joins coarse 2, middle 3 and fine 4 and 5, and the third coarse 2 and 3 with
        // middle 3 and 4.
        const std::array<local_corner_block, 4> cells{
            block(&P::C, i, &P::M, m1, &P::F, 3 * i - 2, &P::F, 3 * i - 1),
            block(&P::M, m1, &P::M, m2, &P::F, 3 * i - 1, &P::F, 3 * i),
            block(&P::C, i, &P::C, i + 1, &P::M, m1, &P::M, m2),
            block(&P::M, m2, &P::C, i + 1, &P::F, 3 * i, &P::F, 3 * i + 1)};
        for (std::size_t e = 0; e < 4; ++e) {
            const local_corner_block& b = cells[e];
            nodes8 n{};
            int s = write_block_element(out, b, rq, n);
            if (s != 0) return s;
            if (e == 0) {
                if ((s = element_a(b, n)) != 0) return s;
                // element_a has written this element's side links already; going on to the code
                // below would write them twice.
                continue;
            }
            if ((s = e == 2 ? coarse_side(b, n) : fine_side(b, n)) != 0) return s;
            if (first_row() && (s = first_side(b, n)) != 0) return s;
            if (last_row() && (s = last_side(b, n)) != 0) return s;
            // The last element holds coarse node i + 1 and fine node 3i + 1, which are the final
            // nodes of their rows when i is coarse.n2 - 1.
            if (e == 3 && i == coarse.n2 - 1 && (s = last_end(b, n)) != 0) return s;
        }
        return 0;
    }
};

// Gives 0, which no pattern accepts, when either side has no interval; this also keeps the divisor
// from being 0. The quotient is rounded down, so a result of 2 or 3 does not prove an even fit.
int32_t ratio_of(int32_t fine_count, int32_t coarse_count) {
    if (fine_count < 2 || coarse_count < 2) return 0;
    return (fine_count - 1) / (coarse_count - 1);
}

}  // namespace

// Checks what the generators take for granted about the counts, so it belongs before them. It
// looks at the sizes of the groups, not at their coordinates or node numbers.
bool transition_pattern_supported(const transition_face_group& fine, const transition_face_group& coarse,
                                  bool dir2) {
    const int32_t f = dir2 ? fine.n2 : fine.n1, c = dir2 ? coarse.n2 : coarse.n1;
    const int32_t ratio = ratio_of(f, c);
    // The product test catches a dropped remainder: 10 fine against 5 coarse nodes give 9 / 4 = 2,
    // but 9 is not 2 * 4.
    if ((ratio != 2 && ratio != 3) || f - 1 != ratio * (c - 1)) return false;
    // A ratio 2 pass uses two coarse intervals. Seven fine against four coarse nodes divide
    // evenly, yet the third interval would have no partner.
    if (ratio == 2 && (c - 1) % 2 != 0) return false;
    const int32_t rows = dir2 ? fine.n1 : fine.n2;
    // The generators read fine and coarse entries with one shared row subscript, so the row counts
    // must agree. A single row is accepted, as it has its own shell pattern.
    if ((dir2 ? coarse.n1 : coarse.n2) != rows) return false;
    return rows >= 1;
}

int transition_elements_dir2(transition_output& out, transition_face_group& fine, transition_face_group& coarse,
                             const transition_layer_request& request) {
    const int32_t ratio = ratio_of(fine.n2, coarse.n2);
    if (ratio != 2 && ratio != 3) return 0;
    transition_face_group middle;
    // The middle layer has its rows along the first subscript, so the width goes in as the second
    // count. Five coarse nodes at ratio 3 give eight places in each row.
    middle.resize(coarse.n1, middle_layer_width(ratio, coarse.n2));
    transition_detail::place_middle_layer(fine, coarse, middle, ratio, true);
    // The elements read their node numbers from the groups, so a failed numbering ends the work
    // before any of them is written.
    if (const int s = transition_detail::number_new_nodes(out, fine, coarse, middle, request, true); s != 0) return s;
    if (fine.n1 > 1) {
        for (int32_t j = 1; j <= fine.n1 - 1; ++j) {
            if (ratio == 2) {
                int32_t m = 0;
                for (int32_t i = 1; i <= coarse.n2 - 2; i += 2) {
                    // The inner braces fill the base dir2_rows in the order of its members;
                    // changing that order there changes what j, i and m receive here.
                    dir2_ratio2_pass pass{{out, request, fine, coarse, middle, j, i, m}};
                    if (const int s = pass.run(); s != 0) return s;
                    m += 3;
                }
            } else {
                for (int32_t i = 1; i <= coarse.n2 - 1; ++i) {
                    dir2_ratio3_cell cell{{out, request, fine, coarse, middle, j, i, 0}};
                    if (const int s = cell.run(); s != 0) return s;
                }
            }
        }
        return 0;
    }
    if (ratio == 2) return transition_detail::ratio2_shells(out, fine, coarse, middle, request, true);
    return transition_detail::ratio3_shells(out, fine, coarse, middle, request, true);
}

}  // namespace hf::part
