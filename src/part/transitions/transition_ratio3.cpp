// Coarsening by three: every coarse interval meets three fine intervals and
// is filled with four hexahedra (four shells in a flat block) that use the
// interval's two middle nodes.
#include "part/transitions/transition_patterns.h"

#include "run/run_context.h"

namespace hf::part::transition_detail {
namespace {

// Local corners by their E names: E(1 + a + 2b + 4c), as corner digits abc.
constexpr int E1 = 0, E2 = 100, E3 = 10, E4 = 110, E5 = 1, E6 = 101, E7 = 11, E8 = 111;

// One coarse interval i between rows q and q + 1. It holds references only, so the groups and the
// request must outlive it. Interval i owns coarse nodes i and i + 1, middle nodes 2i - 1 and 2i,
// and fine nodes 3i - 2 to 3i + 1; for i = 2 these are coarse 2-3, middle 3-4 and fine 4-7.
struct ratio3_cell {
    transition_output& out;
    const transition_layer_request& rq;
    const transition_face_group &fine, &coarse, &middle;
    int32_t q = 1, i = 1;

    // In these three getters p is the subscript along direction 1 and b, 0 or 1, picks row q or q
    // + 1.
    entry_ref C(int32_t p, int b) const { return {&coarse, coarse.at(p, q + b)}; }
    entry_ref F(int32_t p, int b) const { return {&fine, fine.at(p, q + b)}; }
    entry_ref M(int32_t p, int b) const { return {&middle, middle.at(p, q + b)}; }
    bool first_row() const { return q == 1; }
    // There is one cell row fewer than node rows. With n2 = 2 the single row is both first and
    // last, so both sides get their records from it.
    bool last_row() const { return q == fine.n2 - 1; }

    // E1 E2 of row q, E3 E4 of row q + 1 on the lower layer; E5-E8 above.
    using getter = entry_ref (ratio3_cell::*)(int32_t, int) const;
    // Each getter and subscript pair names one edge that runs across the row, so a hexahedron is a
    // quadrilateral of the layer's cross-section repeated at q and q + 1.
    local_corner_block block(getter lo1, int32_t p1, getter lo2, int32_t p2, getter up1, int32_t u1, getter up2,
                             int32_t u2) const {
        local_corner_block b;
        for (int row = 0; row <= 1; ++row) {
            b[static_cast<std::size_t>(corner(0, row, 0))] = (this->*lo1)(p1, row);
            b[static_cast<std::size_t>(corner(1, row, 0))] = (this->*lo2)(p2, row);
            b[static_cast<std::size_t>(corner(0, row, 1))] = (this->*up1)(u1, row);
            b[static_cast<std::size_t>(corner(1, row, 1))] = (this->*up2)(u2, row);
        }
        return b;
    }

    using nodes8 = std::array<int32_t, 8>;
    // For end_sign 1 this loop and the one in last_end both climb the layer before crossing the
    // row, and for -1 both cross first, so the two ends wind alike about direction 1.
    int first_end(const local_corner_block& b, const nodes8& n) {
        if (rq.end_sign == 1) return write_link(out, rq.dir1_low, b, n, {E1, E5, E7, E3});
        return write_link(out, rq.dir1_low, b, n, {E1, E3, E7, E5});
    }
    int last_end(const local_corner_block& b, const nodes8& n) {
        if (rq.end_sign == -1) return write_link(out, rq.dir1_high, b, n, {E2, E4, E8, E6});
        return write_link(out, rq.dir1_high, b, n, {E2, E6, E8, E4});
    }
    int first_side(const local_corner_block& b, const nodes8& n) {
        if (rq.row_side_sign == -1) return write_link(out, rq.dir2_low, b, n, {E1, E2, E6, E5});
        return write_link(out, rq.dir2_low, b, n, {E1, E5, E6, E2});
    }
    // from_e4 changes only the corner the loop starts at, not its winding: E4 E3 E7 E8 is E3 E7 E8
    // E4 begun one place earlier.
    int last_side(const local_corner_block& b, const nodes8& n, bool from_e4) {
        if (from_e4) {
            if (rq.row_side_sign == 1) return write_link(out, rq.dir2_high, b, n, {E4, E3, E7, E8});
            return write_link(out, rq.dir2_high, b, n, {E4, E8, E7, E3});
        }
        if (rq.row_side_sign == 1) return write_link(out, rq.dir2_high, b, n, {E3, E7, E8, E4});
        return write_link(out, rq.dir2_high, b, n, {E3, E4, E8, E7});
    }
    int fine_side(const local_corner_block& b, const nodes8& n) {
        // A zero first key word means there is no face on this side, so no link is written and the
        // status is success.
        if (rq.fine_side[0] == 0) return 0;
        if (rq.normal_sign == 1) return write_link(out, rq.fine_side, b, n, {E5, E6, E8, E7});
        return write_link(out, rq.fine_side, b, n, {E5, E7, E8, E6});
    }
    int coarse_side(const local_corner_block& b, const nodes8& n) {
        if (rq.coarse_side[0] == 0) return 0;
        // For the same normal_sign this loop turns the opposite way from the one in fine_side,
        // because the two faces bound the layer from opposite sides.
        if (rq.normal_sign == 1) return write_link(out, rq.coarse_side, b, n, {E1, E3, E4, E2});
        return write_link(out, rq.coarse_side, b, n, {E1, E2, E4, E3});
    }
    int nodes(const transition_key& key, entry_ref a, entry_ref b) {
        if (const int s = write_node(out, key, a); s != 0) return s;
        return write_node(out, key, b);
    }

    // The first hexahedron also writes the node records for the whole interval, arranged so that
    // neighbouring rows don't repeat them. With n2 = 3, q = 1 writes middle rows 1 and 2, and q =
    // 2 writes middle row 3; the hanging fine nodes of row 1 come from q = 1, those of rows 2 and
    // 3 from q = 2.
    int element_a(const local_corner_block& b, const nodes8& n) {
        const int32_t m1 = 2 * i - 1, m2 = 2 * i;
        int s = 0;
        if (i == 1 && (s = first_end(b, n)) != 0) return s;
        if (first_row()) {
            if ((s = first_side(b, n)) != 0 || (s = nodes(rq.dir2_low, M(m1, 0), M(m2, 0))) != 0) return s;
            // Fine nodes 3i - 1 and 3i have no coarse partner, while 3i - 2 and 3i + 1 stand
            // opposite coarse nodes i and i + 1. On a side row they go under the side's key
            // collapsed onto the fine face.
            if (rq.fine_face_code > 0 &&
                (s = nodes(collapsed_key(rq.dir2_low, rq.fine_face_code), F(3 * i - 1, 0), F(3 * i, 0))) != 0) {
                return s;
            }
        } else if (rq.fine_face_code > 0 && (s = nodes(rq.fine_side, F(3 * i - 1, 0), F(3 * i, 0))) != 0) {
            return s;
        }
        // Row q + 1 is interior here, so its middle nodes belong to the block rather than to a
        // side.
        if (!last_row() && (s = nodes(rq.block, M(m1, 1), M(m2, 1))) != 0) return s;
        if (last_row()) {
            if ((s = last_side(b, n, false)) != 0 || (s = nodes(rq.dir2_high, M(m1, 1), M(m2, 1))) != 0) return s;
            if (rq.fine_face_code > 0 &&
                (s = nodes(collapsed_key(rq.dir2_high, rq.fine_face_code), F(3 * i - 1, 1), F(3 * i, 1))) != 0) {
                return s;
            }
        }
        return fine_side(b, n);
    }

    int run() {
        const int32_t m1 = 2 * i - 1, m2 = 2 * i;
        // The cuts run from coarse i to middle 2i - 1, on to middle 2i and down to coarse i + 1,
        // with one more from each middle node to its fine node. Neighbouring cells name the same
        // entries along a shared edge, which keeps the mesh joined; changing a subscript in one
        // cell means changing its neighbour too.
        const std::array<local_corner_block, 4> cells{
            block(&ratio3_cell::C, i, &ratio3_cell::M, m1, &ratio3_cell::F, 3 * i - 2, &ratio3_cell::F, 3 * i - 1),
            block(&ratio3_cell::M, m1, &ratio3_cell::M, m2, &ratio3_cell::F, 3 * i - 1, &ratio3_cell::F, 3 * i),
            block(&ratio3_cell::C, i, &ratio3_cell::C, i + 1, &ratio3_cell::M, m1, &ratio3_cell::M, m2),
            block(&ratio3_cell::M, m2, &ratio3_cell::C, i + 1, &ratio3_cell::F, 3 * i, &ratio3_cell::F, 3 * i + 1)};
        for (std::size_t e = 0; e < 4; ++e) {
            const local_corner_block& b = cells[e];
            nodes8 n{};
            // The link writers depend on element_dropped, which describes the latest hexahedron,
            // so an element's links have to be written before the next element.
            int s = write_block_element(out, b, rq, n);
            if (s != 0) return s;
            if (e == 0) {
                s = element_a(b, n);
            } else {
                // Only the fourth hexahedron has the edge from coarse i + 1 to fine 3i + 1, so it
                // alone can meet the high end, and only in the last interval.
                if (e == 3 && i == coarse.n1 - 1 && (s = last_end(b, n)) != 0) return s;
                if (first_row() && (s = first_side(b, n)) != 0) return s;
                if (last_row() && (s = last_side(b, n, e == 1)) != 0) return s;
                // The third hexahedron spans the coarse interval and has middle nodes above it, so
                // it links to the coarse side; the other three each cover one fine interval.
                s = e == 2 ? coarse_side(b, n) : fine_side(b, n);
            }
            if (s != 0) return s;
        }
        return 0;
    }
};

}  // namespace

int ratio3_solids_dir1(transition_output& out, const transition_face_group& fine, const transition_face_group& coarse,
                       const transition_face_group& middle, const transition_layer_request& rq) {
    for (int32_t q = 1; q <= fine.n2 - 1; ++q) {
        for (int32_t i = 1; i <= coarse.n1 - 1; ++i) {
            ratio3_cell cell{out, rq, fine, coarse, middle, q, i};
            if (const int s = cell.run(); s != 0) return s;
        }
    }
    return 0;
}

int ratio3_shells(transition_output& out, const transition_face_group& fine, const transition_face_group& coarse,
                  const transition_face_group& middle, const transition_layer_request& rq, bool along_second) {
    // Reads a group along the coarsening direction with the other subscript held at 1, so one loop
    // serves both directions.
    const auto e = [along_second](const transition_face_group& g, int32_t p) {
        return entry_ref{&g, along_second ? g.at(1, p) : g.at(p, 1)};
    };
    const int32_t ref = along_second ? 1 : -1;
    // The strip lies at subscript 1 of the direction that isn't coarsened, so its links and middle
    // nodes use that direction's low side.
    const transition_key& side = along_second ? rq.dir1_low : rq.dir2_low;
    const transition_key hanging_key = collapsed_key(side, rq.fine_face_code);
    const int32_t coarse_count = along_second ? coarse.n2 : coarse.n1;
    for (int32_t i = 1; i <= coarse_count - 1; ++i) {
        const int32_t m1 = 2 * i - 1, m2 = 2 * i;
        // The same four-way cut as for the hexahedra, with the coarse shell second. Corners are
        // listed around each quadrilateral, so for i = 1 the first is coarse 1, middle 1, fine 2,
        // fine 1.
        const std::array<std::array<entry_ref, 4>, 4> shells{{
            {e(coarse, i), e(middle, m1), e(fine, 3 * i - 1), e(fine, 3 * i - 2)},
            {e(coarse, i), e(coarse, i + 1), e(middle, m2), e(middle, m1)},
            {e(middle, m1), e(middle, m2), e(fine, 3 * i), e(fine, 3 * i - 1)},
            {e(middle, m2), e(coarse, i + 1), e(fine, 3 * i + 1), e(fine, 3 * i)},
        }};
        for (const std::array<entry_ref, 4>& s : shells) {
            if (const int w = write_shell_with_records(out, rq, s, ref, side); w != 0) return w;
        }
        // Each interval has its own two middle nodes, so writing them once here, after the shells,
        // leaves no duplicates between intervals.
        if (const int w = write_node(out, side, e(middle, m1)); w != 0) return w;
        if (const int w = write_node(out, side, e(middle, m2)); w != 0) return w;
        if (rq.fine_face_code > 0) {
            if (const int w = write_node(out, hanging_key, e(fine, 3 * i - 1)); w != 0) return w;
            if (const int w = write_node(out, hanging_key, e(fine, 3 * i)); w != 0) return w;
        }
    }
    return 0;
}

}  // namespace hf::part::transition_detail
