// The surface-normal constraint records of sfb and sfbi: normals from the
// mesh or from the list-8 surfaces, tangents of the flow direction, summed
// per command group and written to unit 18.
#include "part/records/surface_normal_constraints.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "part/completion/end_of_part.h"
#include "part/completion/later_subsystem_passes.h"
#include "part/elements/face_condition_records.h"
#include "part/index_space/region_readers.h"
#include "part/interpolation/node_difference_vector.h"
#include "part/region_commands/surface_constraint_commands.h"
#include "part/surface_candidates/surface_candidate_table.h"
#include "run/scratch/scratch_record_files.h"
#include "run/utilities/bit_fields.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::part {
namespace {

using run::cross;
using run::dot;
using run::sub;

using run::vector3_double;

constexpr double difference_tolerance = 3.16e-18;
// Preset so that the projections report nothing.
constexpr int32_t silent_warning_count = 10000;

vector3_double scaled(const vector3_double& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }
vector3_double plus(const vector3_double& a, const vector3_double& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
// The comparison is exact on purpose: the sums start as zero words, so a node to which nothing was
// added reads as exactly zero.
bool is_zero(const vector3_double& a) { return a[0] == 0.0 && a[1] == 0.0 && a[2] == 0.0; }

// One record of list 40, its box in full indices.
struct constraint_record {
    std::array<int32_t, 6> box{};  // imin, jmin, kmin, imax, jmax, kmax
    int32_t code = 0;
    normal_source source = normal_source::mesh;
    flow_direction flow = flow_direction::none;
    // Used with flow_direction::vector; the grid directions take their vector from the mesh.
    vector3_double flow_vector{};
    // 0 follows the side of the sum so far, 2 reverses, 1 turns normals toward the point and -1
    // away from it.
    float mode = 0.0f;  // orientation option
    vector3_double point{};       // orientation point
    // Neighbouring records with the same number form one group, whose normals are summed at shared
    // nodes.
    int32_t sequence = 0;
};

// One list-8 record: its box in full indices and its surface.
struct surface_record {
    // Surfaces are matched to a constraint by this index box, not by distance.
    std::array<int32_t, 6> box{};
    int32_t type = 0;
    geometry::surface_parameter_block params{};
};

// Sums unit normals, and tangents where a flow direction is given, node by node over one command
// group, then writes a record for each node with a sum. The sums are reals kept as raw words, one
// array a component. They must be zero when a group starts, which prepare_storage sees to for the
// first group and write_group for those after it.
class constraint_writer {
 public:
    // The node count is multiplied in 64 bits: 2000 x 2000 x 1000 nodes would overflow 32 bits.
    // The scratch arrays are taken when all three hold that many words; otherwise arrays_ stays
    // empty and prepare_storage allocates.
    constraint_writer(const surface_constraint_pass& pass, surface_constraint_scratch scratch)
        : pass_(pass),
          nodes_(pass.nodes),
          frame_{pass.coordinate_kind, pass.rc.constants.degrees_to_radians},
          n_(static_cast<std::size_t>(int64_t{nodes_.ni} * nodes_.nj * nodes_.nk)) {
        const auto fits = [](std::span<int32_t> s, std::size_t words) { return s.size() >= words; };
        if (fits(scratch.a, n_) && fits(scratch.b, n_) && fits(scratch.c, n_)) {
            arrays_ = {scratch.a, scratch.b, scratch.c};
            // The tangents go behind the normals in the same arrays, which takes twice the words
            // in each of the three.
            tangents_in_scratch_ = fits(scratch.a, 2 * n_) && fits(scratch.b, 2 * n_) && fits(scratch.c, 2 * n_);
        }
    }

    // Sequences 4, 4, 7 make two groups: the first two records are summed and written, then the
    // third. Records of one group must follow each other in the list, since a sequence that comes
    // back later starts a new group.
    bool run(const std::vector<constraint_record>& records) {
        prepare_storage(records);
        for (std::size_t first = 0; first < records.size();) {
            std::size_t last = first;
            while (last < records.size() && records[last].sequence == records[first].sequence) {
                const constraint_record& r = records[last];
                if (r.source == normal_source::mesh) {
                    add_mesh_normals(r);
                } else {
                    add_surface_normals(r);
                }
                ++last;
            }
            // The group's first record supplies the code and decides whether flow words are
            // written, for the nodes of the whole group.
            if (!write_group(records[first])) return false;
            first = last;
        }
        return true;
    }

 private:
    void prepare_storage(const std::vector<constraint_record>& records) {
        const bool any_flow = std::any_of(records.begin(), records.end(),
                                          [](const constraint_record& r) { return r.flow != flow_direction::none; });
        // The spans point into own_, so that vector must not be resized afterwards.
        if (arrays_[0].empty()) {
            own_.assign(3 * n_, 0);
            for (std::size_t d = 0; d < 3; ++d) arrays_[d] = std::span<int32_t>(own_).subspan(d * n_, n_);
        } else {
            // Scratch words hold whatever the last user left, so they are cleared before anything
            // is added. A zero word is also the real 0.0.
            for (const std::span<int32_t> a : arrays_) std::fill_n(a.begin(), n_, 0);
        }
        // Without a flow direction tangent_ stays empty, and nothing may read or add to it.
        if (!any_flow) return;
        if (tangents_in_scratch_) {
            for (std::size_t d = 0; d < 3; ++d) tangent_[d] = arrays_[d].subspan(n_, n_);
        } else {
            own_tangents_.assign(3 * n_, 0);
            for (std::size_t d = 0; d < 3; ++d) tangent_[d] = std::span<int32_t>(own_tangents_).subspan(d * n_, n_);
        }
        for (const std::span<int32_t> t : tangent_) std::fill(t.begin(), t.end(), 0);
    }

    static vector3_double read(const std::array<std::span<int32_t>, 3>& s, std::size_t at) {
        return {std::bit_cast<float>(s[0][at]), std::bit_cast<float>(s[1][at]), std::bit_cast<float>(s[2][at])};
    }
    // The sum is kept in single precision, though the added vector is computed in double.
    static void add_to(const std::array<std::span<int32_t>, 3>& s, std::size_t at, const vector3_double& v) {
        for (std::size_t d = 0; d < 3; ++d) {
            s[d][at] = std::bit_cast<int32_t>(std::bit_cast<float>(s[d][at]) + static_cast<float>(v[d]));
        }
    }

    bool in_part(int32_t i, int32_t j, int32_t k) const {
        return i >= 1 && j >= 1 && k >= 1 && i <= nodes_.ni && j <= nodes_.nj && k <= nodes_.nk;
    }
    // Gives 0 for indices outside the part or beyond the status array, so callers can ask about a
    // neighbour without checking its indices first.
    int32_t number(int32_t i, int32_t j, int32_t k) const {
        if (!in_part(i, j, k)) return 0;
        const std::size_t at = nodes_.node_position(i, j, k);
        return at < nodes_.status.size() ? nodes_.status[at] : 0;
    }
    bool numbered(int32_t i, int32_t j, int32_t k) const { return is_numbered_node(number(i, j, k)); }

    // Does no range check: callers ask numbered() for the node first.
    vector3_double cartesian(int32_t i, int32_t j, int32_t k) const {
        const std::size_t at = nodes_.node_position(i, j, k);
        std::array<float, 3> p{nodes_.x[at], nodes_.y[at], nodes_.z[at]};
        point_to_cartesian(pass_.coordinate_kind, p);
        return {p[0], p[1], p[2]};
    }
    vector3_double difference(int32_t i, int32_t j, int32_t k, const std::array<int32_t, 3>& o) const {
        vector3_double d{};
        node_difference_vector(frame_, nodes_, i, j, k, o[0], o[1], o[2], d[0], d[1], d[2], difference_tolerance);
        return d;
    }

    // The orientation test of the point modes: true when m must be reversed.
    static bool faces_away(const constraint_record& r, const vector3_double& m, const vector3_double& to_point) {
        // With mode 1 and a dot product of -0.5 the result is negative and the normal is reversed;
        // with mode -1 the same normal is kept.
        return dot(m, to_point) * static_cast<double>(r.mode) < 0.0;
    }
    static bool uses_point(const constraint_record& r) { return r.mode == 1.0f || r.mode == -1.0f; }

    // A node may be entered several times, once for each record or surface that reaches it;
    // write_group removes the repeats.
    void touch(std::size_t at) { touched_.push_back(at); }

    // Builds a node's normal from the edges to its neighbours in the box. Up to four quadrants
    // give one cross product each; their unit vectors are summed, and the result is brought to
    // unit length before it joins the group's sum, so each record weighs the same at a node.
    void add_mesh_normals(const constraint_record& r) {
        const auto& b = r.box;
        // The first direction the box does not span is taken as the face direction. A box that
        // spans i and j is handled as a k face, layer by layer if it spans k as well.
        const std::array<bool, 3> spans{b[3] > b[0], b[4] > b[1], b[5] > b[2]};
        // The face direction, then the two in-face directions in their order.
        const int face = !spans[0] ? 0 : !spans[1] ? 1 : 2;
        // The pairs are cyclic, so that the first crossed with the second points along the
        // increasing face index in a right-handed grid: k x i for a j face.
        const std::array<std::array<int, 2>, 3> in_face{{{1, 2}, {2, 0}, {0, 1}}};
        const int bd = in_face[static_cast<std::size_t>(face)][0], cd = in_face[static_cast<std::size_t>(face)][1];
        const auto offset = [](int d, int32_t step) {
            std::array<int32_t, 3> o{0, 0, 0};
            o[static_cast<std::size_t>(d)] = step;
            return o;
        };
        for (int32_t i = b[0]; i <= b[3]; ++i) {
            for (int32_t j = b[1]; j <= b[4]; ++j) {
                for (int32_t k = b[2]; k <= b[5]; ++k) {
                    if (!numbered(i, j, k)) continue;
                    const std::array<int32_t, 3> ijk{i, j, k};
                    const vector3_double to_point = uses_point(r) ? sub(r.point, cartesian(i, j, k)) : vector3_double{};
                    // Whether the neighbour one step along d lies in the box and is numbered.
                    const auto usable = [&](int d, int32_t step) {
                        const std::size_t dd = static_cast<std::size_t>(d);
                        const int32_t v = ijk[dd] + step;
                        // The neighbour must lie in the record's own box, not just in the part, so
                        // nodes outside the region have no influence on the normal.
                        if (v < b[dd] || v > b[dd + 3]) return false;
                        std::array<int32_t, 3> q = ijk;
                        q[dd] = v;
                        return numbered(q[0], q[1], q[2]);
                    };
                    const auto e = [&](int d, int32_t step) { return difference(i, j, k, offset(d, step)); };
                    struct quadrant {
                        int32_t sb, sc;
                        bool b_first;  // the b edge is the first factor
                    };
                    // The factor order makes the four products agree in sense. With steps -1 and
                    // -1 the two signs cancel in b x c; with one negative step the factors are
                    // swapped to undo the sign. Without the swap opposite quadrants would cancel.
                    constexpr quadrant quadrants[4] = {{-1, -1, true}, {-1, 1, false}, {1, -1, false}, {1, 1, true}};
                    vector3_double s{};
                    for (const quadrant& q : quadrants) {
                        // Inside the face four quadrants remain, on an edge of the box two and at
                        // a corner one.
                        if (!usable(bd, q.sb) || !usable(cd, q.sc)) continue;
                        const vector3_double eb = e(bd, q.sb), ec = e(cd, q.sc);
                        vector3_double m = q.b_first ? cross(eb, ec) : cross(ec, eb);
                        // The orientation is settled for each quadrant before summing, so
                        // quadrants cannot cancel because they face different sides of the point.
                        if (r.mode == 2.0f || (uses_point(r) && faces_away(r, m, to_point))) m = scaled(m, -1.0);
                        const double length = std::sqrt(dot(m, m));
                        // Each quadrant counts by direction and not by cell size. Collapsed edges
                        // give a product of no length, which is left out and would otherwise
                        // divide by zero.
                        if (length > 0.0) s = plus(s, scaled(m, 1.0 / length));
                    }
                    const double ls = std::sqrt(dot(s, s));
                    if (ls > 0.0) s = scaled(s, 1.0 / ls);
                    const std::size_t at = nodes_.node_position(i, j, k);
                    const vector3_double a = read(arrays_, at);
                    // The first record at a node sets the side in mode 0. If the sum is (0, 0, 1)
                    // and this normal is (0, 0, -1), it is turned and the sum becomes (0, 0, 2)
                    // instead of vanishing.
                    if (r.mode == 0.0f && !is_zero(a) && dot(s, a) < 0.0) s = scaled(s, -1.0);
                    add_to(arrays_, at, s);
                    touch(at);
                    if (r.flow != flow_direction::none) accumulate_flow_direction(i, j, k, spans, s, r, b);
                }
            }
        }
    }

    // Takes normals from the list-8 surfaces whose boxes overlap the record's box. A node under
    // several surfaces gets a contribution from each; one under none gets no record from this
    // source.
    void add_surface_normals(const constraint_record& r) {
        if (pass_.projection == nullptr) return;
        const auto& b = r.box;
        for (const surface_record& s : surfaces()) {
            std::array<int32_t, 6> clipped = s.box;
            bool fits = true;
            int flat = 0;
            for (std::size_t d = 0; d < 3 && fits; ++d) {
                // Where the record is flat the surface must be flat on the same index: for k 3..3
                // a surface with k 1..3 does not fit. Elsewhere the ranges are intersected, so
                // 1..5 with 4..9 leaves 4..5.
                if (b[d] == b[d + 3]) {
                    fits = s.box[d] == b[d] && s.box[d + 3] == b[d];
                } else {
                    clipped[d] = std::max(s.box[d], b[d]);
                    clipped[d + 3] = std::min(s.box[d + 3], b[d + 3]);
                    fits = clipped[d] <= clipped[d + 3];
                }
                if (clipped[d] == clipped[d + 3]) ++flat;
            }
            // The overlap must be a face. Two boxes that share just an edge line have two flat
            // directions and are skipped, so that a surface does not act on nodes along its rim
            // from a neighbouring region.
            if (!fits || flat != 1) continue;
            const std::array<bool, 3> spans{clipped[3] > clipped[0], clipped[4] > clipped[1], clipped[5] > clipped[2]};
            for (int32_t i = clipped[0]; i <= clipped[3]; ++i) {
                for (int32_t j = clipped[1]; j <= clipped[4]; ++j) {
                    for (int32_t k = clipped[2]; k <= clipped[5]; ++k) {
                        if (!numbered(i, j, k)) continue;
                        const vector3_double x = cartesian(i, j, k);
                        // The projection works relative to the surface's first three parameters,
                        // so they are taken off the node's coordinates.
                        geometry::point3 p{static_cast<float>(x[0]) - s.params[0], static_cast<float>(x[1]) - s.params[1],
                                           static_cast<float>(x[2]) - s.params[2]};
                        geometry::point3 normal{};
                        // Set anew for each node, so the preset holds whatever the projection does
                        // with its argument.
                        int32_t warnings = silent_warning_count;
                        // A result above 0 means no usable normal, and the node gets nothing from
                        // this surface.
                        if (geometry::project_point_to_surface(*pass_.projection, p, normal, s.type,
                                                               geometry::silent_projection, s.params, warnings) > 0) {
                            continue;
                        }
                        vector3_double m{normal[0], normal[1], normal[2]};
                        const std::size_t at = nodes_.node_position(i, j, k);
                        // In mode 2 the sum decides too: with a zero sum the normal (0, 0, 1) is
                        // reversed and gives (0, 0, -1). A second surface with the same normal
                        // then has a dot product of -1, is reversed as well, and the sum is (0, 0,
                        // -2).
                        const vector3_double a = read(arrays_, at);
                        // Flip reverses the surface's normal and then keeps it on the side
                        // of the sum, so that overlapping surfaces add up instead of cancelling.
                        const bool reverse = r.mode == 0.0f   ? dot(m, a) < 0.0
                                             : r.mode == 2.0f ? is_zero(a) || dot(m, a) <= 0.0
                                             : uses_point(r) && faces_away(r, m, sub(r.point, x));
                        if (reverse) m = scaled(m, -1.0);
                        add_to(arrays_, at, m);
                        touch(at);
                        // The clipped box goes along, so that neighbours for the tangent are
                        // sought within the overlap.
                        if (r.flow != flow_direction::none) accumulate_flow_direction(i, j, k, spans, m, r, clipped);
                    }
                }
            }
        }
    }

    // Adds the node's unit tangent of the record's flow direction: the
    // direction made perpendicular to the normal n. A grid direction the box
    // does not span, an unnumbered neighbour or a tangent of no length adds
    // nothing.
    void accumulate_flow_direction(int32_t i, int32_t j, int32_t k, const std::array<bool, 3>& spans, const vector3_double& n,
                                   const constraint_record& r, const std::array<int32_t, 6>& box) {
        vector3_double d{};
        if (r.flow == flow_direction::vector) {
            d = r.flow_vector;
        } else {
            // The enumerator less one is the index of the grid direction, 0 to 2; the vector case
            // must be taken out before this.
            const std::size_t dir = static_cast<std::size_t>(r.flow) - 1;
            if (!spans[dir]) return;
            const std::array<int32_t, 3> ijk{i, j, k};
            std::array<int32_t, 3> o{0, 0, 0};
            // On the last index there is no next node in the box, so the step goes backward and
            // the difference is reversed below. With i from 1 to 5, node 5 uses node 4 and its
            // tangent still points toward increasing i.
            const bool forward = ijk[dir] < box[dir + 3];
            o[dir] = forward ? 1 : -1;
            if (!numbered(i + o[0], j + o[1], k + o[2])) return;
            d = difference(i, j, k, o);
            if (!forward) d = scaled(d, -1.0);
        }
        // Takes off the part along the normal, which needs n of unit length: d = (1, 0, 1) with n
        // = (0, 0, 1) leaves (1, 0, 0). The sign of n makes no difference.
        const vector3_double t = sub(d, scaled(n, dot(d, n)));
        const double lt = std::sqrt(dot(t, t));
        if (lt <= 0.0) return;
        add_to(tangent_, nodes_.node_position(i, j, k), scaled(t, 1.0 / lt));
    }

    // The vector carried into the copy's frame: converted like a point in a
    // cylinder or sphere part, transformed, less the transformed origin.
    std::array<float, 3> transformed(const vector3_double& v) const {
        std::array<float, 3> p{static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
        if (is_cylindrical(pass_.coordinate_kind)) cartesian_to_cylindrical(p[0], p[1]);
        if (is_spherical(pass_.coordinate_kind)) cartesian_to_spherical(p[0], p[1], p[2]);
        // A direction must not pick up the translation. With a shift of (5, 0, 0) the vector (1,
        // 0, 0) becomes (6, 0, 0) and the origin (5, 0, 0); their difference is (1, 0, 0) again.
        std::array<float, 3> o{0.0f, 0.0f, 0.0f};
        apply(p);
        apply(o);
        return {p[0] - o[0], p[1] - o[1], p[2] - o[2]};
    }
    void apply(std::array<float, 3>& p) const {
        apply_level_transformations(pass_.stack, pass_.rc.constants.degrees_to_radians, std::span(&p[0], 1),
                                    std::span(&p[1], 1), std::span(&p[2], 1));
    }
    static vector3_double unit(const vector3_double& v) {
        const double l2 = dot(v, v);
        // A zero vector is returned as it is, which avoids a division by zero, and a vector
        // already of unit length keeps its exact bits.
        return l2 == 0.0 || l2 == 1.0 ? v : scaled(v, 1.0 / std::sqrt(l2));
    }

    // Writes one record for each touched node with a normal and leaves the sums at zero for the
    // next group.
    bool write_group(const constraint_record& r) {
        // i outermost, k innermost.
        const auto key = [this](std::size_t at) {
            // Undoes the node position, counted from 0 with i running fastest: with ni = 4 and nj
            // = 3, position 17 is i = 1, j = 1, k = 1.
            const std::size_t ni = static_cast<std::size_t>(nodes_.ni), nj = static_cast<std::size_t>(nodes_.nj);
            const std::size_t i = at % ni, j = (at / ni) % nj, k = at / (ni * nj);
            return std::array<std::size_t, 3>{i, j, k};
        };
        // Sorting also puts repeated nodes side by side, which std::unique needs to remove them.
        std::sort(touched_.begin(), touched_.end(), [&](std::size_t p, std::size_t q) { return key(p) < key(q); });
        touched_.erase(std::unique(touched_.begin(), touched_.end()), touched_.end());
        const bool with_flow = r.flow != flow_direction::none;
        bool ok = true;
        for (const std::size_t at : touched_) {
            const vector3_double a = read(arrays_, at);
            const vector3_double t = with_flow ? read(tangent_, at) : vector3_double{};
            // Cleared before the node can be skipped, and also after a failed write, because the
            // next group adds to the same words.
            for (std::size_t d = 0; d < 3; ++d) {
                arrays_[d][at] = 0;
                if (with_flow) tangent_[d][at] = 0;
            }
            const int32_t node = at < nodes_.status.size() ? nodes_.status[at] : 0;
            // Sums that cancelled give no direction and so no record. After a failed write the
            // loop goes on just to clear the remaining sums.
            if (!ok || is_zero(a) || !is_numbered_node(node)) continue;
            const vector3_double n = unit(a);
            const std::array<float, 3> nw = transformed(n);
            run::boundary_record record{node, 0, std::bit_cast<int32_t>(nw[0]), std::bit_cast<int32_t>(nw[1]),
                                        std::bit_cast<int32_t>(nw[2]), r.code, normal_constraint_record_kind,
                                        0, 0, 0};
            if (with_flow) {
                // The summed tangents were perpendicular to the normals of single records, not to
                // the summed normal, so the normal part is taken off again. A node without any
                // tangent keeps a zero vector here.
                const vector3_double tn = unit(sub(t, scaled(n, dot(t, n))));
                const std::array<float, 3> tw = transformed(tn);
                record[6] = flow_constraint_record_kind;
                for (std::size_t d = 0; d < 3; ++d) record[7 + d] = std::bit_cast<int32_t>(tw[d]);
            }
            // Raised before the write, so a failed record is counted as well.
            pass_.rc.counts.boundary_record_count += 1;
            ok = pass_.rc.scratch.boundary_records.append(record) == 0;
        }
        touched_.clear();
        return ok;
    }

    // The records of list 8 with their boxes in full indices, read once.
    const std::vector<surface_record>& surfaces() {
        if (surfaces_read_) return surfaces_;
        // Set before the walk, so that an empty list is not walked again for each constraint
        // record.
        surfaces_read_ = true;
        region_list_context l = pass_.lists;
        walk_region_list(l, region_list::surface_projections, [&] {
            region_to_full_indices(l.space);
            const auto& f = l.space.current_region;
            surface_record s;
            std::copy_n(f.begin(), 6, s.box.begin());
            // Skips a surface whose box has an index below 1; returning true lets the walk go on
            // to the next record.
            if (std::any_of(s.box.begin(), s.box.end(), [](int32_t v) { return v < 1; })) return true;
            s.type = f[6];
            for (std::size_t w = 0; w < s.params.size(); ++w) s.params[w] = std::bit_cast<float>(f[7 + w]);
            surfaces_.push_back(s);
            return true;
        });
        return surfaces_;
    }

    // The pass and its node arrays are held by reference and must outlive the writer.
    const surface_constraint_pass& pass_;
    const part_node_arrays& nodes_;
    coordinate_frame frame_;
    std::size_t n_ = 0;
    std::array<std::span<int32_t>, 3> arrays_{};
    std::array<std::span<int32_t>, 3> tangent_{};
    bool tangents_in_scratch_ = false;
    std::vector<int32_t> own_, own_tangents_;
    // Positions in the node arrays that got a contribution in the current group; it spares
    // write_group a scan of the whole part.
    std::vector<std::size_t> touched_;
    std::vector<surface_record> surfaces_;
    bool surfaces_read_ = false;
};

// The records of list 40 in list order, boxes in full indices and within the part.
std::vector<constraint_record> read_constraint_records(region_list_context lists, const part_node_arrays& nodes) {
    // The records are copied out in full before any is worked on, since the later walk of list 8
    // reads through the same current region.
    std::vector<constraint_record> records;
    rewind_region_list(lists.lists, region_list::surface_constraints);
    for (;;) {
        // Starts as 1, so the loop ends if the reader leaves it unset.
        int32_t end = 1, sequence = 0;
        if (next_region_with_sequence(lists, region_list::surface_constraints, sequence, end) !=
                region_list_status::ok ||
            end != 0) {
            break;
        }
        region_to_full_indices(lists.space);
        const auto& f = lists.space.current_region;
        // Takes field numbers counted from 1, so real(15) is f[14].
        const auto real = [&](int field) { return std::bit_cast<float>(f[static_cast<std::size_t>(field - 1)]); };
        constraint_record r;
        std::copy_n(f.begin(), 6, r.box.begin());
        const std::array<int32_t, 3> n{nodes.ni, nodes.nj, nodes.nk};
        bool inside = true;
        // A box that leaves the part on any side drops the whole record, so the node loops can
        // form positions without a check of their own.
        for (std::size_t d = 0; d < 3; ++d) inside = inside && r.box[d] >= 1 && r.box[d + 3] <= n[d];
        if (!inside) continue;
        std::array<int32_t, 6> flags{};
        // A flag of 3 is packed as 0, the same as no flag.
        for (std::size_t c = 0; c < 6; ++c) flags[c] = f[6 + c] == 3 ? 0 : f[6 + c];
        r.code = run::pack_dof_code(flags);
        r.source = f[12] == static_cast<int32_t>(normal_source::surface) ? normal_source::surface : normal_source::mesh;
        // Values outside 1 to 4 mean no flow direction, which keeps the later cast and index
        // within range.
        r.flow = f[13] >= 1 && f[13] <= 4 ? static_cast<flow_direction>(f[13]) : flow_direction::none;
        r.flow_vector = {real(15), real(16), real(17)};
        r.mode = real(18);
        r.point = {real(19), real(20), real(21)};
        r.sequence = sequence;
        records.push_back(r);
    }
    return records;
}

}  // namespace

bool write_surface_constraint_records(const surface_constraint_pass& pass, surface_constraint_scratch scratch) {
    // Read before the writer exists, so a part without such records allocates and clears nothing.
    const std::vector<constraint_record> records = read_constraint_records(pass.lists, pass.nodes);
    if (records.empty()) return true;
    constraint_writer writer(pass, scratch);
    return writer.run(records);
}

// The end-of-part hook: the sums go into the copy's three scratch arrays,
// whose second halves exist when a command of the part gave a flow
// direction. A failed write has been reported by its unit.
void record_face_projections(const end_of_part_pass_context& ctx) {
    const finish_part_arrays arrays = current_copy_arrays(ctx.rc.ws, ctx.st);
    const int32_t kind = ctx.st.copy.part_coordinate_kind;
    // The pass keeps just the address of this object, so it must live until the write has
    // returned.
    const geometry::projection_context projection{ctx.rc.ws, ctx.rc.io, 30, ctx.st.revolved_profiles};
    const surface_constraint_pass pass{
        .rc = ctx.rc,
        .lists = {ctx.rc.ws, ctx.st.lists, ctx.st.space},
        .nodes = ctx.nodes,
        .stack = ctx.st.stack,
        .coordinate_kind = kind == 2   ? part_coordinate_kind::cylindrical
                           : kind == 3 ? part_coordinate_kind::spherical
                                       : part_coordinate_kind::cartesian,
        .projection = &projection};
    (void)write_surface_constraint_records(pass, {arrays.scratch1, arrays.scratch2, arrays.scratch3});
}

}  // namespace hf::part
