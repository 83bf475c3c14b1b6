// The transition generator along the first face direction: the coarsening
// runs along the first subscript of the face arrays, rows along the second.
// Ratio 2 joins each pair of coarse intervals to four fine ones with six
// elements; ratio 3 joins each coarse interval to three fine ones.
#include "part/transitions/transition_generator_common.h"
#include "part/transitions/transition_patterns.h"

#include "run/run_context.h"

namespace hf::part {
namespace {

using namespace transition_detail;

// One row pass of ratio 2 in a solid layer: the six hexahedra above coarse
// nodes i .. i+2 of rows j and j+1, with their link and node records.
struct ratio2_pass {
    transition_output& out;
    const transition_layer_request& rq;
    const transition_face_group &fine, &coarse, &middle;
    // j is the element row between node rows j and j + 1, i the first of the pass's three coarse
    // nodes, m the count of middle nodes used by earlier passes. Pass i = 3 goes with m = 3 and
    // starts at fine node 5.
    int32_t j = 1, i = 1, m = 0;

    // In C, F and M, p is the place along the coarsening, counted from 1, and b picks node row j
    // or j + 1.
    entry_ref C(int32_t p, int b) const { return {&coarse, coarse.at(p, j + b)}; }
    entry_ref F(int32_t p, int b) const { return {&fine, fine.at(p, j + b)}; }
    entry_ref M(int32_t p, int b) const { return {&middle, middle.at(p, j + b)}; }
    bool first_pass() const { return i == 1; }
    bool last_pass() const { return i == coarse.n1 - 2; }
    bool first_row() const { return j == 1; }
    // There is one element row fewer than node rows. With two node rows the single element row is
    // first and last at once, so code for either side must not exclude the other.
    bool last_row() const { return j == fine.n2 - 1; }

    // (a=0,c=0), (a=1,c=0), (a=0,c=1), (a=1,c=1) of one element; b by row.
    using row_sources = std::array<entry_ref (ratio2_pass::*)(int32_t, int) const, 4>;
    // Fills both node rows from the same four sources, so an element has the same shape of
    // connection at b = 0 and b = 1.
    local_corner_block block(const row_sources& s, const std::array<int32_t, 4>& p) const {
        local_corner_block b;
        for (int row = 0; row <= 1; ++row) {
            b[static_cast<std::size_t>(corner(0, row, 0))] = (this->*s[0])(p[0], row);
            b[static_cast<std::size_t>(corner(1, row, 0))] = (this->*s[1])(p[1], row);
            b[static_cast<std::size_t>(corner(0, row, 1))] = (this->*s[2])(p[2], row);
            b[static_cast<std::size_t>(corner(1, row, 1))] = (this->*s[3])(p[3], row);
        }
        return b;
    }

    // The digits are written without leading zeros because C++ reads 011 as an octal 9; 1 stands
    // for corner 001 and 11 for 011. Both lists start at the same corner and go round the face in
    // opposite senses.
    int a0(const local_corner_block& b, const std::array<int32_t, 8>& n) {
        if (rq.end_sign == 1) return write_link(out, rq.dir1_low, b, n, {0, 1, 11, 10});
        return write_link(out, rq.dir1_low, b, n, {0, 10, 11, 1});
    }
    // The test is on the other sign than in a0, yet one end_sign gives the same sense at both
    // ends: for 1 each list goes along c before b.
    int a1(const local_corner_block& b, const std::array<int32_t, 8>& n) {
        if (rq.end_sign == -1) return write_link(out, rq.dir1_high, b, n, {100, 110, 111, 101});
        return write_link(out, rq.dir1_high, b, n, {100, 101, 111, 110});
    }
    int b0(const local_corner_block& b, const std::array<int32_t, 8>& n) {
        if (rq.row_side_sign == -1) return write_link(out, rq.dir2_low, b, n, {0, 100, 101, 1});
        return write_link(out, rq.dir2_low, b, n, {0, 1, 101, 100});
    }
    int b1(const local_corner_block& b, const std::array<int32_t, 8>& n) {
        if (rq.row_side_sign == 1) return write_link(out, rq.dir2_high, b, n, {10, 11, 111, 110});
        return write_link(out, rq.dir2_high, b, n, {10, 110, 111, 11});
    }
    // A key whose first word is 0 means no link is wanted on that side. c0 and c1 share this rule,
    // and for one normal_sign they go round their faces in opposite senses, as the faces look away
    // from each other.
    int c0(const local_corner_block& b, const std::array<int32_t, 8>& n) {
        if (rq.coarse_side[0] == 0) return 0;
        if (rq.normal_sign == 1) return write_link(out, rq.coarse_side, b, n, {0, 10, 110, 100});
        return write_link(out, rq.coarse_side, b, n, {0, 100, 110, 10});
    }
    int c1(const local_corner_block& b, const std::array<int32_t, 8>& n) {
        if (rq.fine_side[0] == 0) return 0;
        if (rq.normal_sign == 1) return write_link(out, rq.fine_side, b, n, {1, 101, 111, 11});
        return write_link(out, rq.fine_side, b, n, {1, 11, 111, 101});
    }

    int middle_records(const transition_key& key, int b) {
        for (int32_t n = 1; n <= 3; ++n) {
            if (const int s = write_node(out, key, M(m + n, b)); s != 0) return s;
        }
        return 0;
    }
    // Fine nodes f + 1 and f + 3 have no coarse partner. For i = 3, f is 5, so the records are for
    // fine nodes 6 and 8, while 5, 7 and 9 face coarse nodes.
    int hanging_records(const transition_key& key, int b) {
        const int32_t f = 2 * i - 1;
        if (const int s = write_node(out, key, F(f + 1, b)); s != 0) return s;
        return write_node(out, key, F(f + 3, b));
    }

    // H1 carries the node records of the pass between its link records.
    int h1(const local_corner_block& b, const std::array<int32_t, 8>& n) {
        int s = 0;
        if (first_pass() && (s = a0(b, n)) != 0) return s;
        if (first_row()) {
            // The chain stops at the first status that is not 0 and leaves it in s, so no later
            // record is written after a failed one.
            if ((s = b0(b, n)) != 0 || (s = middle_records(rq.dir2_low, 0)) != 0) return s;
            // These hanging nodes lie on the row side and on the fine face at once, so they go
            // under the key collapsed from both and not under either side's own key.
            if (rq.fine_face_code > 0 &&
                (s = hanging_records(collapsed_key(rq.dir2_low, rq.fine_face_code), 0)) != 0) {
                return s;
            }
        } else if (rq.fine_face_code > 0 && (s = hanging_records(rq.fine_side, 0)) != 0) {
            return s;
        }
        // Inner middle nodes belong to the block itself. Writing row j + 1 here is what lets the
        // next element row leave out its own row 0.
        if (!last_row() && (s = middle_records(rq.block, 1)) != 0) return s;
        if (last_row()) {
            if ((s = b1(b, n)) != 0 || (s = middle_records(rq.dir2_high, 1)) != 0) return s;
            if (rq.fine_face_code > 0 &&
                (s = hanging_records(collapsed_key(rq.dir2_high, rq.fine_face_code), 1)) != 0) {
                return s;
            }
        }
        return c1(b, n);
    }

    // Elements 2 and 5 stand on the coarse face; 3, 4 and 6 reach the fine one. Only element 4
    // holds coarse node i + 2 and fine node f + 4, so the far end of the coarsening is linked
    // there.
    int others(int element, const local_corner_block& b, const std::array<int32_t, 8>& n) {
        int s = 0;
        if (element == 4 && last_pass() && (s = a1(b, n)) != 0) return s;
        if (first_row() && (s = b0(b, n)) != 0) return s;
        if (last_row() && (s = b1(b, n)) != 0) return s;
        if (element == 2 || element == 5) return c0(b, n);
        return c1(b, n);
    }

    int run() {
        const int32_t f = 2 * i - 1;
        const row_sources H1{&ratio2_pass::C, &ratio2_pass::M, &ratio2_pass::F, &ratio2_pass::F};
        const row_sources H2{&ratio2_pass::C, &ratio2_pass::C, &ratio2_pass::M, &ratio2_pass::M};
        const row_sources H3{&ratio2_pass::M, &ratio2_pass::M, &ratio2_pass::F, &ratio2_pass::F};
        const row_sources H4{&ratio2_pass::M, &ratio2_pass::C, &ratio2_pass::F, &ratio2_pass::F};
        const row_sources H5{&ratio2_pass::C, &ratio2_pass::C, &ratio2_pass::M, &ratio2_pass::M};
        const row_sources H6{&ratio2_pass::M, &ratio2_pass::M, &ratio2_pass::F, &ratio2_pass::F};
        // For i = 3 and m = 3, f is 5: H1 joins coarse 3, middle 4 and fine 5 and 6, H4 joins
        // middle 6, coarse 5 and fine 8 and 9. The numbering of the six matters, since h1 and
        // others choose the faces to link by it.
        const std::array<std::pair<row_sources, std::array<int32_t, 4>>, 6> elements{{
            {H1, {i, m + 1, f, f + 1}},
            {H2, {i, i + 1, m + 1, m + 2}},
            {H3, {m + 1, m + 2, f + 1, f + 2}},
            {H4, {m + 3, i + 2, f + 3, f + 4}},
            {H5, {i + 1, i + 2, m + 2, m + 3}},
            {H6, {m + 2, m + 3, f + 2, f + 3}},
        }};
        for (int e = 1; e <= 6; ++e) {
            const auto& [s, p] = elements[static_cast<std::size_t>(e - 1)];
            const local_corner_block b = block(s, p);
            std::array<int32_t, 8> nodes{};
            if (const int w = write_block_element(out, b, rq, nodes); w != 0) return w;
            // The links come straight after their element, as write_link takes the element number
            // from the running count.
            if (const int w = e == 1 ? h1(b, nodes) : others(e, b, nodes); w != 0) return w;
        }
        return 0;
    }
};

int ratio2_solids(transition_output& out, const transition_face_group& fine, const transition_face_group& coarse,
                  const transition_face_group& middle, const transition_layer_request& rq) {
    for (int32_t j = 1; j <= fine.n2 - 1; ++j) {
        // The middle nodes are laid out alike in each row, so m starts again at 0 with every row
        // and goes up by the three nodes a pass uses.
        int32_t m = 0;
        for (int32_t i = 1; i <= coarse.n1 - 2; i += 2) {
            ratio2_pass pass{out, rq, fine, coarse, middle, j, i, m};
            if (const int s = pass.run(); s != 0) return s;
            m += 3;
        }
    }
    return 0;
}

}  // namespace

namespace transition_detail {

// Serves both directions: along_second only changes which subscript p runs on, which side key is
// used and the reference sign. With a single row there are no hexahedra, so the same six-element
// pattern is made of quadrilaterals.
int ratio2_shells(transition_output& out, const transition_face_group& fine, const transition_face_group& coarse,
                  const transition_face_group& middle, const transition_layer_request& rq, bool along_second) {
    // The single row: entry p of each group along the coarsening.
    const auto e = [along_second](const transition_face_group& g, int32_t p) {
        return entry_ref{&g, along_second ? g.at(1, p) : g.at(p, 1)};
    };
    const int32_t ref = along_second ? 1 : -1;
    const transition_key& side = along_second ? rq.dir1_low : rq.dir2_low;
    const transition_key hanging_key = collapsed_key(side, rq.fine_face_code);
    const int32_t coarse_count = along_second ? coarse.n2 : coarse.n1;
    int32_t m = 0;
    for (int32_t i = 1; i <= coarse_count - 2; i += 2) {
        const int32_t f = 2 * i - 1;
        // The corners go round each quadrilateral. The shells run in another order than the
        // hexahedra: the one at the far end, H4 there, comes last here.
        const std::array<std::array<entry_ref, 4>, 6> shells{{
            {e(coarse, i), e(middle, m + 1), e(fine, f + 1), e(fine, f)},
            {e(coarse, i), e(coarse, i + 1), e(middle, m + 2), e(middle, m + 1)},
            {e(middle, m + 1), e(middle, m + 2), e(fine, f + 2), e(fine, f + 1)},
            {e(coarse, i + 1), e(coarse, i + 2), e(middle, m + 3), e(middle, m + 2)},
            {e(middle, m + 2), e(middle, m + 3), e(fine, f + 3), e(fine, f + 2)},
            {e(middle, m + 3), e(coarse, i + 2), e(fine, f + 4), e(fine, f + 3)},
        }};
        for (const std::array<entry_ref, 4>& s : shells) {
            if (const int w = write_shell_with_records(out, rq, s, ref, side); w != 0) return w;
        }
        // With one row no neighbour shares these nodes, so each pass records its three middle
        // nodes once, under the side key.
        for (int32_t n = 1; n <= 3; ++n) {
            if (const int w = write_node(out, side, e(middle, m + n)); w != 0) return w;
        }
        if (rq.fine_face_code > 0) {
            if (const int w = write_node(out, hanging_key, e(fine, f + 1)); w != 0) return w;
            if (const int w = write_node(out, hanging_key, e(fine, f + 3)); w != 0) return w;
        }
        m += 3;
    }
    return 0;
}

// Writes the shell, its key record and one link record, in that order. A shell dropped for its
// material leaves with status 0 and neither record.
int write_shell_with_records(transition_output& out, const transition_layer_request& rq,
                             const std::array<entry_ref, 4>& corners, int32_t ref, const transition_key& side) {
    std::array<transition_corner, 4> c{};
    for (std::size_t n = 0; n < 4; ++n) c[n] = corner_of(corners[n]);
    int32_t material = out.material;
    if (const int s = write_transition_shell(out, rq.block_low, ref, rq.flat_direction, rq.shell_sign, c, material);
        s != 0) {
        return s;
    }
    if (material == 0) return 0;  // dropped by its material volume
    out.counts[0] += 1;
    // The key record holds the shell's number with a minus sign, so shell_count must already
    // include this shell when it is read here.
    if (const int s = write_transition_record(out.rc.io,
                                              transition_key_record{rq.block, -out.rc.counts.shell_count, material});
        s != 0) {
        return s;
    }
    out.counts[1] += 1;
    // Only the key, the nodes and their coordinates are filled in: the brick number and hexahedron
    // face that write_link sets have no meaning for a shell.
    transition_link_record r;
    r.key = side;
    // In order when the sign is the reference's (dir1 -1, dir2 +1), else 1, 4, 3, 2.
    constexpr std::array<std::size_t, 4> forward{0, 1, 2, 3}, reversed{0, 3, 2, 1};
    // Swapping the second and fourth corner turns the sense round and keeps the first corner. For
    // the first direction ref is -1, so shell_sign -1 keeps the order 1, 2, 3, 4.
    const std::array<std::size_t, 4>& order = rq.shell_sign == ref ? forward : reversed;
    for (std::size_t n = 0; n < 4; ++n) {
        const transition_corner& k = c[order[n]];
        r.nodes[n] = k.node;
        r.xyz[3 * n] = k.x;
        r.xyz[3 * n + 1] = k.y;
        r.xyz[3 * n + 2] = k.z;
    }
    return write_transition_record(out.rc.io, r);
}

}  // namespace transition_detail

// Returns 0 both after success and when the counts fit no pattern, so the status does not tell
// whether elements were made; transition_pattern_supported answers that beforehand.
int transition_elements_dir1(transition_output& out, transition_face_group& fine, transition_face_group& coarse,
                             const transition_layer_request& request) {
    // Fewer than two nodes leave no interval, and a coarse count of 1 would make the division
    // below one by zero.
    if (coarse.n1 < 2 || fine.n1 < 2) return 0;
    // Nine fine against five coarse nodes give 8 / 4 = 2. The division drops a remainder, so the
    // caller must bring counts that divide evenly.
    const int32_t ratio = (fine.n1 - 1) / (coarse.n1 - 1);
    if (ratio != 2 && ratio != 3) return 0;
    transition_face_group middle;
    middle.resize(middle_layer_width(ratio, coarse.n1), coarse.n2);
    transition_detail::place_middle_layer(fine, coarse, middle, ratio, false);
    // Numbering must come before any element, because the patterns copy node numbers out of the
    // three groups. It needs the middle coordinates in place, since they go into the point buffer
    // with the numbers.
    if (const int s = transition_detail::number_new_nodes(out, fine, coarse, middle, request, false); s != 0) return s;
    // One node row spans no volume and gets shells; two or more rows give hexahedra.
    if (ratio == 2 && fine.n2 == 1) return transition_detail::ratio2_shells(out, fine, coarse, middle, request, false);
    if (ratio == 2) return ratio2_solids(out, fine, coarse, middle, request);
    if (fine.n2 == 1) return transition_detail::ratio3_shells(out, fine, coarse, middle, request, false);
    return transition_detail::ratio3_solids_dir1(out, fine, coarse, middle, request);
}

}  // namespace hf::part
