// Face condition records: the end-of-part pass over region list 16 that writes
// the unit-8 face and edge records and the unit-18 slave node records.
#include "part/elements/face_condition_records.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <utility>

#include "part/completion/later_subsystem_passes.h"
#include "part/index_space/region_readers.h"
#include "part/node_arrays/coordinate_systems.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::part {
namespace {

// Marks a pressure record that carries no nodal pressures: write_faces puts it in words 7 to 10,
// so that a nodal pressure of 0 can still be told from none.
constexpr float no_nodal_pressure = -3.16e18f;

// Word position (from 0) of (i, j, k) in an ni x nj x nk array, or -1 outside it.
int64_t position_of(int32_t ni, int32_t nj, int32_t nk, int32_t i, int32_t j, int32_t k) {
    // Indices count from 1 and i runs fastest. In a 4 x 3 x 2 array (2, 3, 1) gives 1 + 4 * (2 + 3
    // * 0) = 9. The products are taken in 64 bits, so a large part does not overflow them.
    if (i < 1 || j < 1 || k < 1 || i > ni || j > nj || k > nk) return -1;
    return (int64_t{i} - 1) + int64_t{ni} * ((int64_t{j} - 1) + int64_t{nj} * (int64_t{k} - 1));
}

// Reads 0 both for an index outside the grid and for a position past the end of the span. Callers
// rely on this: they probe neighbours such as i - 1 without a bounds test of their own, and an
// empty array reads as all zeros.
int32_t value_at(std::span<const int32_t> v, int32_t ni, int32_t nj, int32_t nk, int32_t i, int32_t j, int32_t k) {
    const int64_t p = position_of(ni, nj, nk, i, j, k);
    if (p < 0 || p >= static_cast<int64_t>(v.size())) return 0;
    return v[static_cast<std::size_t>(p)];
}

// The words hold the bit patterns of floats, so they are reinterpreted and not converted. A place
// outside the array gives the word 0 and so 0.0.
float real_at(std::span<const int32_t> v, int32_t ni, int32_t nj, int32_t nk, const std::array<int32_t, 3>& at) {
    return std::bit_cast<float>(value_at(v, ni, nj, nk, at[0], at[1], at[2]));
}

// n counts from 1, as in the record's field numbers, and is not checked against the size of the
// span.
float real_field(std::span<const int32_t> f, int n) { return std::bit_cast<float>(f[static_cast<std::size_t>(n - 1)]); }

// The record of list 16 being written, restricted to the sub-block.
struct condition_region {
    // A private copy of the record, with its bounds in full indices. The restriction to the
    // sub-block narrows lo and hi alone; fields 1 to 6 keep the bounds as they were read, so the
    // writers must loop over lo and hi.
    std::array<int32_t, 22> fields{};
    std::array<int32_t, 3> lo{}, hi{};
    int32_t kind() const { return fields[12]; }
    int32_t field(int n) const { return fields[static_cast<std::size_t>(n - 1)]; }
};

// Restricts the record's box to the sub-block; false when nothing of it lies
// in the sub-block's own part.
bool restrict_to_box(condition_region& r, const region_bound_block& box, const transition_face_flags& flags) {
    // A flag of 1 means that the sub-block's bound on that side belongs to another block. Each
    // direction is handled by itself, and one that fails drops the whole record. lo and hi may
    // already be changed when false is returned, so the region must not be used after that.
    for (std::size_t d = 0; d < 3; ++d) {
        const int32_t b1 = box[d];
        const int32_t b2 = box[d + 3];
        const int32_t f_lo = flags[d];
        const int32_t f_hi = flags[d + 3];
        int32_t& lo = r.lo[d];
        int32_t& hi = r.hi[d];
        if (lo == hi) {
            // A flat record on a bound of the sub-block is kept unless that bound is flagged. The
            // low bound is tested first, so for a sub-block that is itself flat here the low flag
            // alone decides.
            if (lo == b1) {
                if (f_lo == 1) return false;
            } else if (lo == b2) {
                if (f_hi == 1) return false;
            } else if (lo <= b1 || lo >= b2) {
                return false;
            }
        } else {
            // Sharing a single plane is no overlap for a range: a record from 5 to 9 has nothing
            // in a sub-block from 1 to 5. A record with extent in a direction where the sub-block
            // is flat is dropped too.
            if (b1 == b2 || hi <= b1 || b2 <= lo) return false;
            lo = b1 + f_lo;
            hi = b2 - f_hi;
            // The flags can use up a thin sub-block: bounds 4 and 5 with both flags 1 give lo 5
            // and hi 4, and nothing is left to write.
            if (lo > hi) return false;
        }
    }
    return true;
}

// Called from write_faces once a face has all its corners, so edge records of lines are not
// counted. The count goes up before the record is appended. Both flux kinds share one counter, an
// enclosure face with 0 in field 9 is counted twice, in the total and as obstructing, and kinds
// without a case are written but not counted.
void count_face_of_kind(face_condition_counts* counts, const condition_region& r) {
    if (counts == nullptr) return;
    switch (static_cast<face_condition_kind>(r.kind())) {
        case face_condition_kind::pressure: ++counts->pressure_faces; break;
        case face_condition_kind::sliding_interface: ++counts->sliding_faces; break;
        case face_condition_kind::flux:
        case face_condition_kind::electric_flux: ++counts->flux_faces; break;
        case face_condition_kind::convection: ++counts->convection_faces; break;
        case face_condition_kind::radiation_boundary: ++counts->radiation_faces; break;
        case face_condition_kind::radiation_enclosure:
            ++counts->enclosure_faces;
            if (r.field(9) == 0) ++counts->obstructing_enclosure_faces;
            break;
        case face_condition_kind::non_reflecting: ++counts->non_reflecting_faces; break;
        case face_condition_kind::symmetry_failure: ++counts->symmetry_failure_faces; break;
        case face_condition_kind::interface_save: ++counts->interface_save_faces; break;
        default: break;
    }
}

// Field 10 equal to 0 marks the slave side of a sliding interface. It decides whether node records
// are written beside the face or edge records.
bool is_slave_side(const condition_region& r) {
    return r.kind() == static_cast<int32_t>(face_condition_kind::sliding_interface) && r.field(10) == 0;
}

// Writes the records of one restricted region at a time. It keeps references to the context and
// the sub-block, so both must outlive it. Its write methods return false as soon as an append
// fails, which the caller passes on to the list walk; faces or edges that are skipped do not count
// as failures.
class condition_writer {
 public:
    condition_writer(const face_condition_pass_context& ctx, const region_bound_block& box, int32_t pramp_switch,
                     face_condition_counts* counts)
        : ctx_(ctx), box_(box), pramp_switch_(pramp_switch), counts_(counts) {}

    bool write_faces(const condition_region& r);
    bool write_line(const condition_region& r, std::size_t free_direction);
    bool write_slave_nodes(const condition_region& r);

 private:
    int32_t ni() const { return ctx_.nodes.ni; }
    int32_t nj() const { return ctx_.nodes.nj; }
    int32_t nk() const { return ctx_.nodes.nk; }
    int32_t node_at(int32_t i, int32_t j, int32_t k) const {
        return value_at(ctx_.nodes.status, ni(), nj(), nk(), i, j, k);
    }
    face_corner_coordinates cartesian_corners(const std::array<std::array<int32_t, 3>, 4>& at) const;
    bool append_face(const run::shell_record& record);
    bool append_slave_node(const condition_region& r, int32_t node);
    face_element line_element(const condition_region& r, std::size_t free_direction, int32_t t) const;

    const face_condition_pass_context& ctx_;
    const region_bound_block& box_;
    const int32_t pramp_switch_;
    face_condition_counts* counts_;
};

// The nodes are kept in the part's own coordinate system, but the cross product in
// orient_face_by_point needs Cartesian components, so each corner is converted on local copies.
// The stored coordinates stay as they are.
face_corner_coordinates condition_writer::cartesian_corners(const std::array<std::array<int32_t, 3>, 4>& at) const {
    face_corner_coordinates p;
    const part_node_arrays& n = ctx_.nodes;
    for (std::size_t c = 0; c < 4; ++c) {
        const std::span<const int32_t> xs = n.x.words(), ys = n.y.words(), zs = n.z.words();
        float x = real_at(xs, ni(), nj(), nk(), at[c]);
        float y = real_at(ys, ni(), nj(), nk(), at[c]);
        float z = real_at(zs, ni(), nj(), nk(), at[c]);
        if (is_cylindrical(ctx_.coordinate_kind)) cylindrical_to_cartesian(x, y);
        if (is_spherical(ctx_.coordinate_kind)) spherical_to_cartesian(x, y, z);
        p.x[c] = x;
        p.y[c] = y;
        p.z[c] = z;
    }
    return p;
}

// The run's count goes up before the append, so it also includes a record whose append failed. An
// append result of 0 means success.
bool condition_writer::append_face(const run::shell_record& record) {
    ctx_.rc.counts.shell_record_count += 1;
    return ctx_.rc.scratch.shells.append(record) == 0;
}

// The order of the values is that of the boundary record and not of the region's fields. Field 9
// already includes the slide interface offset here, because the walk adds it before any writer is
// called.
bool condition_writer::append_slave_node(const condition_region& r, int32_t node) {
    const run::boundary_record record{node,        r.field(9),  r.field(11), r.field(12), r.field(8),
                                      r.field(7),  slave_failure_node_kind, 0, 0, 0};
    ctx_.rc.counts.boundary_record_count += 1;
    return ctx_.rc.scratch.boundary_records.append(record) == 0;
}

// Expects a region flat in exactly one direction. The step in that direction is 0 and in the other
// two 1, and these steps tell the corner and owner lookups which way the face lies.
bool condition_writer::write_faces(const condition_region& r) {
    constexpr int32_t s = 1;  // the pass runs for linear elements only
    const int32_t di = r.lo[0] != r.hi[0] ? s : 0;
    const int32_t dj = r.lo[1] != r.hi[1] ? s : 0;
    const int32_t dk = r.lo[2] != r.hi[2] ? s : 0;
    const bool pressure = r.kind() == static_cast<int32_t>(face_condition_kind::pressure);
    const float orientation = real_field(r.fields, 14);
    const std::array<float, 3> point{real_field(r.fields, 15), real_field(r.fields, 16), real_field(r.fields, 17)};
    // A range runs over cells, one fewer than its nodes: 3 to 6 gives i = 3, 4, 5. The maximum
    // keeps a flat direction alive, since 4 to 4 would otherwise end at 3 and write nothing.
    for (int32_t i = r.lo[0]; i <= std::max(r.hi[0] - 1, r.lo[0]); i += s) {
        for (int32_t j = r.lo[1]; j <= std::max(r.hi[1] - 1, r.lo[1]); j += s) {
            for (int32_t k = r.lo[2]; k <= std::max(r.hi[2] - 1, r.lo[2]); k += s) {
                const auto at = face_corner_indices(i, j, k, di, dj, dk);
                std::array<int32_t, 4> c = get_face_corner_nodes(ctx_.nodes.status, ni(), nj(), nk(), i, j, k, di,
                                                                 dj, dk);
                // One corner without a numbered node drops this face alone; the loop goes on with
                // the next.
                if (!std::all_of(c.begin(), c.end(), is_numbered_node)) continue;
                const face_element owner =
                    find_face_element(ctx_.a, ctx_.b, ctx_.c, ni(), nj(), nk(), i, j, k, di, dj, dk);
                count_face_of_kind(counts_, r);

                // Nodal pressures for a magnitude of 0, face by face: the
                // record's own magnitude stays 0 for the faces after this one.
                float magnitude = real_field(r.fields, 8);
                std::array<float, 4> q{};
                // Nodal pressures need all three: a pressure record, the switch at 1 and a
                // magnitude of exactly 0. A record with its own magnitude keeps it even when the
                // switch is on.
                const bool nodal = pressure && pramp_switch_ == 1 && magnitude == 0.0f;
                if (nodal) {
                    for (std::size_t n = 0; n < 4; ++n) q[n] = real_at(ctx_.nodal_pressures, ni(), nj(), nk(), at[n]);
                    // The face magnitude is the mean of its corners: nodal pressures 10, 20, 30
                    // and 40 give 25.
                    magnitude = 0.25f * (q[0] + q[1] + q[2] + q[3]);
                }

                int32_t flipped = 0;
                // Flag 2 reverses the face without looking at the point. Corners 1 2 3 4 become 1
                // 4 3 2, so the first node stays first. The nodal pressures are swapped in step,
                // or they would belong to the wrong nodes.
                if (orientation == 2.0f) {
                    flipped = 1;
                    std::swap(c[1], c[3]);
                    std::swap(q[1], q[3]);
                } else if (orientation != 0.0f) {
                    // The test uses the corners in their order before any swap. A reversal here
                    // turns 1 2 3 4 into 2 1 4 3, which also runs the other way round but starts
                    // at another node than the flag 2 case.
                    if (orient_face_by_point(cartesian_corners(at), point, orientation, ctx_.handedness)) {
                        flipped = 1;
                        std::swap(c[0], c[1]);
                        std::swap(c[2], c[3]);
                        std::swap(q[0], q[1]);
                        std::swap(q[2], q[3]);
                    }
                }
                // For a negative owner the side follows the final direction of the face: 2 as
                // numbered, 1 once reversed. Any other owner keeps the side found from its
                // position, whichever way the corners now run.
                const int32_t side = owner.element < 0 ? 2 - flipped : owner.side;

                run::shell_record record{};
                std::copy(c.begin(), c.end(), record.begin());
                record[4] = r.kind();
                // Fields 7 to 12 go to words 5 to 10. This must come before the pressure block,
                // which then replaces words 6 to 10 with the magnitude and the four nodal values;
                // of these fields a pressure record keeps field 7 alone.
                for (int n = 0; n < 6; ++n) record[static_cast<std::size_t>(5 + n)] = r.field(7 + n);
                if (pressure) {
                    record[6] = std::bit_cast<int32_t>(magnitude);
                    for (std::size_t n = 0; n < 4; ++n) {
                        record[7 + n] = std::bit_cast<int32_t>(nodal ? q[n] : no_nodal_pressure);
                    }
                }
                record[11] = r.field(18);
                record[12] = r.field(19);
                record[15] = owner.element;
                record[16] = side;
                if (!append_face(record)) return false;
            }
        }
    }
    return true;
}

// Here the upper bounds are included, as the loops run over nodes and not cells: a face of 3 by 2
// nodes has 2 face records but 6 node records. Nodes without a number are passed over.
bool condition_writer::write_slave_nodes(const condition_region& r) {
    for (int32_t i = r.lo[0]; i <= r.hi[0]; ++i) {
        for (int32_t j = r.lo[1]; j <= r.hi[1]; ++j) {
            for (int32_t k = r.lo[2]; k <= r.hi[2]; ++k) {
                const int32_t node = node_at(i, j, k);
                if (is_numbered_node(node) && !append_slave_node(r, node)) return false;
            }
        }
    }
    return true;
}

// The shell of a flat sub-block that owns the edge segment from t along the
// free direction, with the edge's side number 1-4; element 0 when the
// sub-block is not flat across the line.
face_element condition_writer::line_element(const condition_region& r, std::size_t free_direction,
                                            int32_t t) const {
    std::array<int32_t, 3> at{r.lo[0], r.lo[1], r.lo[2]};
    at[free_direction] = t;
    const auto flat = [this](std::size_t d) { return box_[d] == box_[d + 3]; };
    // The element array of a shell flat in direction d, at (i, j, k) with the
    // fixed index of d replaced by the sub-block's.
    const auto shell = [&](std::size_t d, std::array<int32_t, 3> p) {
        p[d] = box_[d];
        const std::span<const int32_t> array = d == 0 ? ctx_.a : d == 1 ? ctx_.b : ctx_.c;
        return value_at(array, ni(), nj(), nk(), p[0], p[1], p[2]);
    };
    // Across direction e: the element at the line when the line lies on the
    // sub-block's low bound in e (side low_side), else the one before it.
    const auto pick = [&](std::size_t d, std::size_t e, int32_t low_side, int32_t high_side) {
        // Take a sub-block flat in i with j from 1 to 5 and a k-line. At j = 1 the shell at j = 1
        // owns the edge with side 4; at j = 5 no shell starts there, so the one at j = 4 owns it
        // with side 2. A line between the bounds also takes the shell before it.
        std::array<int32_t, 3> p = at;
        if (p[e] == box_[e]) return face_element{shell(d, p), low_side};
        p[e] -= 1;
        return face_element{shell(d, p), high_side};
    };
    switch (free_direction) {
        case 2:  // a k-line
            if (flat(0)) return pick(0, 1, 4, 2);
            if (flat(1)) return pick(1, 0, 4, 2);
            break;
        case 1:  // a j-line
            if (flat(0)) return pick(0, 2, 1, 3);
            if (flat(2)) return pick(2, 0, 4, 2);
            break;
        default:  // an i-line
            if (flat(1)) return pick(1, 2, 1, 3);
            if (flat(2)) return pick(2, 1, 1, 3);
            break;
    }
    // The sides given by pick run from 1 to 4, so side 0 is free to tell write_line that the
    // segment has no owner and is to be skipped.
    return face_element{0, 0};
}

bool condition_writer::write_line(const condition_region& r, std::size_t free_direction) {
    constexpr int32_t s = 1;
    // Node records of a line are those of a slave sliding interface only, as
    // on faces: every other kind has no failure data to give them.
    const bool slave = is_slave_side(r);
    const auto node_on_line = [&](int32_t t) {
        std::array<int32_t, 3> p{r.lo[0], r.lo[1], r.lo[2]};
        p[free_direction] = t;
        return node_at(p[0], p[1], p[2]);
    };
    const int32_t first = r.lo[free_direction];
    const int32_t last = r.hi[free_direction];
    // A region fixed in all three directions ends here, before any slave node record is written.
    if (first == last) return true;  // a point: no edge
    for (int32_t t = first; t + s <= last; t += s) {
        const int32_t c1 = node_on_line(t);
        // Each segment writes its first node and the last node follows after the loop, so a line
        // from 1 to 4 gives nodes 1, 2, 3 and then 4, each once. The append stands before the
        // tests that skip a segment, so a numbered node is recorded even when its edge is not.
        if (slave && is_numbered_node(c1) && !append_slave_node(r, c1)) return false;
        const int32_t c2 = node_on_line(t + s);
        if (!is_numbered_node(c1) || !is_numbered_node(c2)) continue;
        const face_element owner = line_element(r, free_direction, t);
        if (owner.side == 0) continue;
        run::shell_record record{};
        // An edge uses the four-corner face record with its two nodes doubled, as c1 c2 c2 c1. The
        // fields are copied as they stand for every kind; the nodal pressures and the reversal by
        // point belong to write_faces.
        record[0] = c1;
        record[1] = c2;
        record[2] = c2;
        record[3] = c1;
        record[4] = r.kind();
        for (int n = 0; n < 6; ++n) record[static_cast<std::size_t>(5 + n)] = r.field(7 + n);
        record[11] = r.field(18);
        record[12] = r.field(19);
        record[15] = owner.element;
        record[16] = owner.side;
        if (!append_face(record)) return false;
    }
    const int32_t end_node = node_on_line(last);
    if (slave && is_numbered_node(end_node) && !append_slave_node(r, end_node)) return false;
    return true;
}

}  // namespace

// Expects exactly one zero step. The corners run round the face j then k, k then i, or i then j,
// so the normal points to the rising fixed index when the index directions are right-handed. With
// dk = 0 at (2, 3, 4) and steps of 1 they are (2, 3, 4), (3, 3, 4), (3, 4, 4), (2, 4, 4).
std::array<std::array<int32_t, 3>, 4> face_corner_indices(int32_t i, int32_t j, int32_t k, int32_t di, int32_t dj,
                                                          int32_t dk) {
    const int32_t i2 = i + di, j2 = j + dj, k2 = k + dk;
    std::array<std::array<int32_t, 3>, 4> at{};
    at[0] = {i, j, k};
    at[2] = {i2, j2, k2};
    if (di == 0) {
        at[1] = {i, j2, k};
        at[3] = {i, j, k2};
    } else if (dj == 0) {
        at[1] = {i, j, k2};
        at[3] = {i2, j, k};
    } else {
        at[1] = {i2, j, k};
        at[3] = {i, j2, k};
    }
    return at;
}

// The values come in the order of face_corner_indices, so entry n belongs to the same corner as
// its coordinates and nodal pressure. A corner outside the grid gives 0.
std::array<int32_t, 4> get_face_corner_nodes(std::span<const int32_t> v, int32_t ni, int32_t nj, int32_t nk,
                                             int32_t i, int32_t j, int32_t k, int32_t di, int32_t dj, int32_t dk) {
    const auto at = face_corner_indices(i, j, k, di, dj, dk);
    std::array<int32_t, 4> w{};
    for (std::size_t c = 0; c < 4; ++c) w[c] = value_at(v, ni, nj, nk, at[c][0], at[c][1], at[c][2]);
    return w;
}

face_element find_face_element(std::span<const int32_t> a, std::span<const int32_t> b, std::span<const int32_t> c,
                               int32_t ni, int32_t nj, int32_t nk, int32_t i, int32_t j, int32_t k, int32_t di,
                               int32_t dj, int32_t dk) {
    const auto in_a = [&](int32_t p, int32_t q, int32_t r) { return value_at(a, ni, nj, nk, p, q, r); };
    // The solid on the high side at index x (below count n), else on the low side.
    const auto pick = [](int32_t x, int32_t n, int32_t high, int32_t low, int32_t high_side, int32_t low_side,
                         int32_t fallback) {
        // The element stored at index x lies between x and x + 1, so at x = n there is none on the
        // high side, and at x = 1 none on the low. With ni = 5, a face at i = 5 is looked up at i
        // = 4 and gets side 3. Between two solids the high one wins. Entries of 0 or below are not
        // solids and leave the choice to the fallback.
        if (x < n && high > 0) return face_element{high, high_side};
        if (x > 1 && low > 0) return face_element{low, low_side};
        return face_element{fallback, 1};
    };
    if (di == 0) {
        return pick(i, ni, in_a(i, j, k), in_a(i - 1, j, k), 5, 3, in_a(i, j, k));
    }
    if (dj == 0) {
        return pick(j, nj, in_a(i, j, k), in_a(i, j - 1, k), 2, 4, value_at(b, ni, nj, nk, i, j, k));
    }
    if (dk == 0) {
        return pick(k, nk, in_a(i, j, k), in_a(i, j, k - 1), 1, 6, value_at(c, ni, nj, nk, i, j, k));
    }
    // With no flat direction there is no face to own: element 0 with side 1.
    return face_element{0, 1};
}

bool orient_face_by_point(const face_corner_coordinates& p, const std::array<float, 3>& point, float flag,
                          float handedness) {
    if (flag == 2.0f) return true;
    // The normal is taken at the second corner, from the edges to the third and the first, so the
    // fourth corner has no say. It is not scaled to unit length, as the sign of d is all that
    // counts.
    const float ax = p.x[2] - p.x[1], ay = p.y[2] - p.y[1], az = p.z[2] - p.z[1];
    const float bx = p.x[0] - p.x[1], by = p.y[0] - p.y[1], bz = p.z[0] - p.z[1];
    const float nx = ay * bz - az * by;
    const float ny = az * bx - ax * bz;
    const float nz = ax * by - ay * bx;
    const float d = (point[0] - p.x[1]) * nx + (point[1] - p.y[1]) * ny + (point[2] - p.z[1]) * nz;
    // For corners (0,0,0), (1,0,0), (1,1,0) the normal is (0,0,1), and the point (0,0,5) gives d =
    // 5. With handedness 1, flag 1 keeps the face and flag -1 reverses it. A point in the plane of
    // the face gives 0 and never reverses it.
    return d * flag * handedness < 0.0f;
}

bool write_face_condition_records(const face_condition_pass_context& ctx, const region_bound_block& box,
                                  const transition_face_flags& owned_elsewhere, int32_t pramp_switch,
                                  face_condition_counts* kind_counts) {
    region_list_context lists = ctx.lists;
    part_index_space& space = lists.space;
    condition_writer writer(ctx, box, pramp_switch, kind_counts);
    return walk_region_list(lists, region_list::face_conditions, [&] {
        // Converts the shared current region in place, so it must come before the copy below; the
        // grid bounds, the sub-block and the node arrays are compared with full indices.
        region_to_full_indices(space);
        condition_region r;
        std::copy_n(space.current_region.begin(), r.fields.size(), r.fields.begin());
        for (std::size_t d = 0; d < 3; ++d) {
            r.lo[d] = r.fields[d];
            r.hi[d] = r.fields[d + 3];
        }
        // A bound on a break or outside the part has no nodes here.
        const bool valid = std::all_of(r.lo.begin(), r.lo.end(), [](int32_t v) { return v >= 1; }) &&
                           r.hi[0] <= ctx.nodes.ni && r.hi[1] <= ctx.nodes.nj && r.hi[2] <= ctx.nodes.nk &&
                           r.lo[0] <= r.hi[0] && r.lo[1] <= r.hi[1] && r.lo[2] <= r.hi[2];
        // A record that is passed over returns true, so that it is not taken for a failure; false
        // is kept for a failed append.
        if (!valid || !restrict_to_box(r, box, owned_elsewhere)) return true;
        if (r.kind() == static_cast<int32_t>(face_condition_kind::sliding_interface)) {
            // Field 9 is shifted in the copy and not in the shared region. It must happen before
            // the writers run, since face, edge and slave node records all take the shifted value.
            r.fields[8] += ctx.slide_interface_offset;
        }
        // Tested on the restricted bounds, not on the record's own: a range that the flags have
        // cut to one index counts as fixed.
        const std::array<bool, 3> fixed{r.lo[0] == r.hi[0], r.lo[1] == r.hi[1], r.lo[2] == r.hi[2]};
        const int fixed_count = static_cast<int>(fixed[0]) + fixed[1] + fixed[2];
        if (fixed_count == 0) return true;  // a block carries no face condition
        if (fixed_count >= 2) {
            // With all three directions fixed this gives 0, and write_line then finds a point and
            // writes nothing.
            const std::size_t free_direction = !fixed[2] ? 2 : !fixed[1] ? 1 : 0;
            return writer.write_line(r, free_direction);
        }
        if (!writer.write_faces(r)) return false;
        // Needed for faces alone, as write_line adds the slave nodes of a line itself. The nodes
        // follow after all the faces of the region.
        if (is_slave_side(r) && !writer.write_slave_nodes(r)) return false;
        return true;
    });
}

void write_face_load_records(const end_of_part_pass_context& ctx, const region_bound_block& box,
                             const transition_face_flags& face_flags, int32_t pramp_flag) {
    // Quadratic parts get no records from this pass: the writers step one index at a time and join
    // neighbouring nodes, which fits linear elements.
    if (ctx.rc.settings.element_order == 2) return;
    // Values other than 2 and 3 count as Cartesian, so the corner coordinates are then used
    // without conversion.
    const part_coordinate_kind kind = ctx.st.copy.part_coordinate_kind == 2   ? part_coordinate_kind::cylindrical
                                      : ctx.st.copy.part_coordinate_kind == 3 ? part_coordinate_kind::spherical
                                                                              : part_coordinate_kind::cartesian;
    const face_condition_pass_context pass{.rc = ctx.rc,
                                           .lists = {ctx.rc.ws, ctx.st.lists, ctx.st.space},
                                           .nodes = ctx.nodes,
                                           .a = ctx.scratch_a,
                                           .b = ctx.scratch_b,
                                           .c = ctx.scratch_c,
                                           .nodal_pressures = ctx.second_node_values,
                                           .slide_interface_offset = ctx.st.copy.copy_interface_offset,
                                           .handedness = ctx.st.stack.handedness_factor,
                                           .coordinate_kind = kind};
    // A failed write has been reported and has ended the run.
    (void)write_face_condition_records(pass, box, face_flags, pramp_flag, nullptr);
}

}  // namespace hf::part
