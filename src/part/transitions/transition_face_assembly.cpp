// Transition face arrays: the face group (the master face's node positions
// at the region's face) and the layer group (the first node layer inside
// it) gathered from the part, the master face mapped in, both cut to the
// sub-block's share, handed to the generator as its fine and coarse groups,
// and the node numbers the generator gave written back to the part.
#include <algorithm>
#include <bit>
#include <memory>
#include <vector>

#include "expr/transition_expressions.h"

#include "geometry/intersection/surface_intersection.h"
#include "part/elements/face_condition_records.h"
#include "part/elements/region_properties.h"
#include "part/interfaces/slave_interface_mapping.h"
#include "part/projection/ssf_face_surfaces.h"
#include "part/records/coordinate_expressions.h"
#include "part/records/material_by_volume.h"
#include "part/records/nodal_constraint_codes.h"
#include "part/transitions/transition_faces.h"
#include "part/transitions/transition_layer.h"
#include "part/transitions/transition_layer_utilities.h"

namespace hf::part {
namespace {

// Only words 2 and 3 select a curved frame. Any other value, 0 included, counts as cartesian.
part_coordinate_kind frame_kind(const end_of_part_pass_context& ctx) {
    const int32_t word = ctx.st.copy.part_coordinate_kind;
    return word == 2 ? part_coordinate_kind::cylindrical
                     : word == 3 ? part_coordinate_kind::spherical : part_coordinate_kind::cartesian;
}

// Codes and signs of a face: by normal d, generator (dir2), finer side
// (master) and side (max), at 8 d + 4 dir2 + 2 master + max.
struct face_codes {
    // The interface code is 0 in the entries where the layer is the finer side and nonzero where
    // the master is finer. It reaches the generator as the fine face code.
    int32_t coarse_face_code, interface_face_code;
    // In each entry the row side and shell signs agree and the end sign is their opposite. Between
    // the two generators, for the same d, finer side and side, only the normal sign changes.
    std::array<int32_t, 4> signs;  // row side, normal, end, shell
    int32_t direction;             // +1: the layer's coarse side is its low index along d
};
// Order matters, since entries are found by position alone. For d = 1, second direction, layer
// finer, max side, the index is 8 + 4 + 0 + 1 = 13, the second entry of the fourth row: face code
// 4, interface code 0, direction -1.
constexpr std::array<face_codes, 24> face_code_table{{
    {5, 0, {1, -1, -1, 1}, 1},  {6, 0, {-1, -1, 1, -1}, -1}, {6, 1, {-1, 1, 1, -1}, -1}, {5, 4, {1, 1, -1, 1}, 1},
    {5, 0, {1, 1, -1, 1}, 1},   {6, 0, {-1, 1, 1, -1}, -1},  {6, 1, {-1, -1, 1, -1}, -1}, {5, 4, {1, -1, -1, 1}, 1},
    {3, 0, {-1, 1, 1, -1}, 1},  {4, 0, {1, 1, -1, 1}, -1},   {4, 2, {1, -1, -1, 1}, -1}, {3, 5, {-1, -1, 1, -1}, 1},
    {3, 0, {-1, -1, 1, -1}, 1}, {4, 0, {1, -1, -1, 1}, -1},  {4, 2, {1, 1, -1, 1}, -1},   {3, 5, {-1, 1, 1, -1}, 1},
    {1, 0, {1, -1, -1, 1}, 1},  {2, 0, {-1, -1, 1, -1}, -1}, {2, 3, {-1, 1, 1, -1}, -1}, {1, 6, {1, 1, -1, 1}, 1},
    {1, 0, {1, 1, -1, 1}, 1},   {2, 0, {-1, 1, 1, -1}, -1},  {2, 3, {-1, -1, 1, -1}, -1}, {1, 6, {1, -1, -1, 1}, 1},
}};

// A positive mark, so a node that carries it no longer passes the "below zero" test in
// drop_face_nodes_between.
constexpr int32_t unassigned_node = 100000000;

// The part node at index a along d, b along p and c along q.
std::array<int32_t, 3> node_at(const transition_face_job& job, int32_t a, int32_t b, int32_t c) {
    // d, p and q must be a permutation of 0, 1, 2, or one index would stay 0. With d = 2, p = 0, q
    // = 1 the result is {b, c, a}.
    std::array<int32_t, 3> n{};
    n[static_cast<std::size_t>(job.d)] = a;
    n[static_cast<std::size_t>(job.p)] = b;
    n[static_cast<std::size_t>(job.q)] = c;
    return n;
}

void copy_node(const part_node_arrays& nodes, const std::array<int32_t, 3>& n, transition_face_group& g,
               std::size_t at, bool with_position) {
    const std::size_t w = nodes.node_position(n[0], n[1], n[2]);
    g.nodes[at] = nodes.status[w];
    // Stopping here lets a caller refresh the node values after the master mapping has replaced
    // the positions, without putting the part's own coordinates back.
    if (!with_position) return;
    g.x[at] = nodes.x[w];
    g.y[at] = nodes.y[w];
    g.z[at] = nodes.z[w];
    // The grid indices are held as reals beside the coordinates and are cut together with them in
    // compact.
    g.index_i[at] = static_cast<float>(n[0]);
    g.index_j[at] = static_cast<float>(n[1]);
    g.index_k[at] = static_cast<float>(n[2]);
}

// The region's nodes at the face: every sp-th along p and sq-th along q, at
// their master positions; with_position false gathers the node values only.
void gather_face(const part_node_arrays& nodes, const transition_face_job& job, transition_face_group& face,
                 bool with_position) {
    // The whole region is walked here, not the sub-block, because the mapping needs the region's
    // corners. The cut to the sub-block comes later.
    const auto& r = job.region.full;
    const int32_t rp1 = r[static_cast<std::size_t>(job.p)], rp2 = r[static_cast<std::size_t>(job.p + 3)];
    const int32_t rq1 = r[static_cast<std::size_t>(job.q)], rq2 = r[static_cast<std::size_t>(job.q + 3)];
    for (int32_t t = 0; t <= rq2 - rq1; t += job.sq) {
        for (int32_t s = 0; s <= rp2 - rp1; s += job.sp) {
            // Part node s / sp lands mp positions further for each step. With sp = 2 and mp = 3,
            // offsets 0, 2, 4 go to positions 1, 4, 7, and the positions between are not touched
            // by this loop.
            const std::size_t at = face.at(1 + (s / job.sp) * job.mp, 1 + (t / job.sq) * job.mq);
            copy_node(nodes, node_at(job, job.f, rp1 + s, rq1 + t), face, at, with_position);
        }
    }
}

// Face nodes of this part between coarse master nodes have no counterpart:
// those not yet numbered are left unassigned.
void drop_face_nodes_between(part_node_arrays& nodes, const region_bound_block& box, const transition_face_job& job) {
    // Only ratios 2 and 3 leave nodes to drop, and p is looked at before q. With a ratio of 1
    // every face node has a master node, so nothing changes.
    const bool along_p = job.sp == 2 || job.sp == 3;
    const bool along_q = !along_p && (job.sq == 2 || job.sq == 3);
    if (!along_p && !along_q) return;
    const int c = along_p ? job.p : job.q, o = along_p ? job.q : job.p;
    const int32_t ratio = along_p ? job.sp : job.sq;
    const int32_t c1 = box[static_cast<std::size_t>(c)], c2 = box[static_cast<std::size_t>(c + 3)];
    const int32_t o1 = box[static_cast<std::size_t>(o)], o2 = box[static_cast<std::size_t>(o + 3)];
    // Whole groups of ratio elements are taken. With c1 = 1, c2 = 7 and ratio 3 the groups start
    // at 1 and 4, so nodes 2, 3, 5 and 6 are visited and the group ends 1, 4 and 7 are left alone.
    for (int32_t start = c1; start + ratio <= c2; start += ratio) {
        for (int32_t inner = start + 1; inner < start + ratio; ++inner) {
            for (int32_t other = o1; other <= o2; ++other) {
                std::array<int32_t, 3> n{};
                n[static_cast<std::size_t>(job.d)] = job.f;
                n[static_cast<std::size_t>(c)] = inner;
                n[static_cast<std::size_t>(o)] = other;
                int32_t& s = nodes.status[nodes.node_position(n[0], n[1], n[2])];
                // A status of zero or above is kept, so a node that already has a number does not
                // lose it here.
                if (s < 0) s = unassigned_node;
            }
        }
    }
}

// The master's nodes at every face position, through the interface mapping
// of an M1 x M2 x 1 block whose corners are the region's corners.
bool map_master_face(const end_of_part_pass_context& ctx, const transition_face_job& job,
                     transition_face_group& face) {
    // The mapping works on part node arrays, so the face is dressed up as a small block of its
    // own. The copies are local, which leaves the face positions as they were when the mapping
    // does not succeed.
    const std::size_t n = face.x.size();
    std::vector<int32_t> x(n), y(n), z(n), status(n, 0), boundary(n, 0);
    for (std::size_t k = 0; k < n; ++k) {
        // The coordinates travel as the bit patterns of their reals, not as converted integers;
        // real_words gives the real view of the same words.
        x[k] = std::bit_cast<int32_t>(face.x[k]);
        y[k] = std::bit_cast<int32_t>(face.y[k]);
        z[k] = std::bit_cast<int32_t>(face.z[k]);
    }
    part_node_arrays block{real_words(x), real_words(y), real_words(z), status, boundary, face.n1, face.n2, 1};
    // The region is stated in the block's own indices, 1 to n1 by 1 to n2 in a single layer. It
    // keeps the number and transform of the part's region, by which the mapping can tell which
    // interface is meant.
    const slave_region region{{1, 1, 1, face.n1, face.n2, 1}, job.region.number, job.region.transform, 0};
    const coordinate_frame frame{frame_kind(ctx), ctx.rc.constants.degrees_to_radians};
    int64_t records_read = 0;
    if (map_slave_interface_faces(ctx.rc.io, ctx.rc.ws.array(run::ws_slot::block_interfaces), region, frame, block,
                                  records_read) != interface_failure::mapped) {
        return false;
    }
    // Only the positions come back. The block's status and boundary words are dropped with the
    // local arrays, and face.nodes is not changed.
    for (std::size_t k = 0; k < n; ++k) {
        face.x[k] = block.x[k];
        face.y[k] = block.y[k];
        face.z[k] = block.z[k];
    }
    return true;
}

// The part's x=, y= and z= formulas (with the t1, t2, t3 they read) applied to
// the mapped face positions, which may lie between grid indices.
void evaluate_face_expressions(const end_of_part_pass_context& ctx, const transition_face_job& job,
                               transition_face_group& face) {
    // Without coordinate expressions the mapped positions stand as they are.
    if (ctx.st.expression_commands.coordinate_expression_flag != 1) return;
    std::unique_ptr<expr::expression_state> own;
    // A pass without an expression state gets a temporary one, which lives only until this call
    // ends.
    if (ctx.st.expressions == nullptr) own = std::make_unique<expr::expression_state>();
    expr::expression_state& st = ctx.st.expressions != nullptr ? *ctx.st.expressions : *own;
    const std::size_t m = face.x.size();
    // The t arrays have one value for each face position, start at zero and are thrown away
    // afterwards.
    std::vector<float> t1(m), t2(m), t3(m);
    expr::transition_face_arrays arrays{face.x, face.y, face.z, t1, t2, t3, face.n1, face.n2};
    const auto& r = job.region.full;
    const expr::index_region face_box{r[0], r[1], r[2], r[3], r[4], r[5]};
    // Steps follow the part's axes, not p and q, so they are placed by axis number. The normal
    // direction d keeps step 1. With p = 0, sp = 2, q = 2 and sq = 1 they are {2, 1, 1}.
    std::array<int32_t, 3> steps{1, 1, 1};
    steps[static_cast<std::size_t>(job.p)] = job.sp;
    steps[static_cast<std::size_t>(job.q)] = job.sq;
    const region_list_context lists{ctx.rc.ws, ctx.st.lists, ctx.st.space};
    const expr::coordinate_expression_walk walk =
        [&lists](const std::function<void(const expr::coordinate_expression_entry&)>& visit) {
            for_each_coordinate_expression(lists, visit);
        };
    // Any element order other than 2 is passed on as 1.
    expr::evaluate_transition_expressions(ctx.rc.io, st, arrays, face_box, {steps[0], steps[1], steps[2]}, walk,
                                          ctx.rc.settings.element_order == 2 ? 2 : 1);
}

// Cuts every array of the group to positions a1..a2 by b1..b2, counted from 1 with both ends
// included.
void compact(transition_face_group& g, int32_t a1, int32_t b1, int32_t a2, int32_t b2) {
    for (std::vector<float>* v : {&g.x, &g.y, &g.z, &g.index_i, &g.index_j, &g.index_k}) {
        copy_real_subarray(std::span<float>(*v), g.n1, a1, b1, a2, b2);
    }
    copy_real_subarray(std::span<int32_t>(g.nodes), g.n1, a1, b1, a2, b2);
    // The sizes change only after all seven copies, because each copy needs the old row length n1
    // to find its rows. Positions 7 to 13 give a new n1 of 7.
    g.n1 = a2 - a1 + 1;
    g.n2 = b2 - b1 + 1;
}

}  // namespace

// Every refusal comes before the first change to the part's node statuses, so a refused face
// leaves them as they were. A failed generator returns after the in-between nodes were dropped but
// before any new number is stored.
face_assembly assemble_transition_face(const end_of_part_pass_context& ctx, const region_bound_block& box,
                                       const transition_face_job& job, transition_record_counts& counts) {
    // The copy shares the part's storage, so the writes to nodes.status made here and in
    // drop_face_nodes_between land in the part itself.
    part_node_arrays nodes = ctx.nodes;
    const auto lo = [&box](int d) { return box[static_cast<std::size_t>(d)]; };
    const auto hi = [&box](int d) { return box[static_cast<std::size_t>(d + 3)]; };
    // These count nodes, not elements, and include both ends: a box from 5 to 9 has 5 nodes.
    const int32_t b1 = hi(job.p) - lo(job.p) + 1, b2 = hi(job.q) - lo(job.q) + 1;
    // The layer lies one index towards the inside: below f when the face is on the max side, above
    // it otherwise.
    const int32_t g = job.max_side ? job.f - 1 : job.f + 1;

    transition_face_group layer;
    layer.resize(b1, b2);
    for (int32_t c = 1; c <= b2; ++c) {
        for (int32_t a = 1; a <= b1; ++a) {
            copy_node(nodes, node_at(job, g, lo(job.p) + a - 1, lo(job.q) + c - 1), layer, layer.at(a, c), true);
        }
    }
    transition_face_group face;
    face.resize(job.m1, job.m2);
    // The positions are gathered first because the mapping starts from them, and the region's
    // corners must already be in place.
    gather_face(nodes, job, face, true);
    if (!map_master_face(ctx, job, face)) return face_assembly::refused;
    evaluate_face_expressions(ctx, job, face);
    // The order from here back is fixed: map, then evaluate the formulas on the mapped positions,
    // then gather the node values afresh. Clearing first leaves 0 at each position that has no
    // part node, and the second gather does not touch the positions.
    std::fill(face.nodes.begin(), face.nodes.end(), 0);
    gather_face(nodes, job, face, false);

    const auto& r = job.region.full;
    // Box offsets become face positions through the ratio. With the region starting at 1, a box
    // from 5 to 9, sp = 2 and mp = 3, a1 = (4 / 2) * 3 + 1 = 7 and a2 = 7 + (4 / 2) * 3 = 13.
    const int32_t a1 = ((lo(job.p) - r[static_cast<std::size_t>(job.p)]) / job.sp) * job.mp + 1;
    const int32_t a2 = a1 + ((hi(job.p) - lo(job.p)) / job.sp) * job.mp;
    const int32_t c1 = ((lo(job.q) - r[static_cast<std::size_t>(job.q)]) / job.sq) * job.mq + 1;
    const int32_t c2 = c1 + ((hi(job.q) - lo(job.q)) / job.sq) * job.mq;
    // When the sub-block covers the whole face both sizes already match and the copy is skipped.
    if (a2 - a1 + 1 < face.n1 || c2 - c1 + 1 < face.n2) compact(face, a1, c1, a2, c2);

    bool dir2 = false, master_finer = false;
    // Exactly one direction may differ in node count. Against a 5 x 4 layer, a 3 x 4 face makes
    // the layer finer along p and needs no flag, a 7 x 4 face makes the master finer, and a 5 x 7
    // face sets both flags. Equal or doubly different sizes are refused.
    if (face.n1 < b1 && face.n2 == b2) {
    } else if (b1 < face.n1 && face.n2 == b2) {
        master_finer = true;
    } else if (face.n1 == b1 && face.n2 < b2) {
        dir2 = true;
    } else if (face.n1 == b1 && b2 < face.n2) {
        dir2 = master_finer = true;
    } else {
        return face_assembly::refused;
    }
    // These are references, so the numbers the generator stores in fine and coarse appear in face
    // and layer, from which the loops at the end read them.
    transition_face_group& fine = master_finer ? face : layer;
    transition_face_group& coarse = master_finer ? layer : face;
    if (!transition_pattern_supported(fine, coarse, dir2)) return face_assembly::refused;

    const face_codes& codes = face_code_table[static_cast<std::size_t>(8 * job.d + 4 * (dir2 ? 1 : 0) +
                                                                       2 * (master_finer ? 1 : 0) +
                                                                       (job.max_side ? 1 : 0))];
    const region_list_context lists{ctx.rc.ws, ctx.st.lists, ctx.st.space};
    region_bound_block layer_box = box;
    // The constraint table is filled for a box one element thick that runs from the lower to the
    // higher of f and g. A max-side face at 9 gives 8 to 9.
    layer_box[static_cast<std::size_t>(job.d)] = std::min(job.f, g);
    layer_box[static_cast<std::size_t>(job.d + 3)] = std::max(job.f, g);
    transition_layer_request rq;
    fill_transition_constraint_table(lists, 2 * job.d + 1, codes.direction, layer_box, rq.node_codes);

    const auto face_box = [&job](int d, bool max_side) {
        // Entries 0 to 5 are the low and high faces of the three directions in pairs. Entries 6
        // and 7 are not reached through this helper.
        return job.face_boxes[static_cast<std::size_t>(2 * d + (max_side ? 1 : 0))];
    };
    // Two nodes along d mean a single element, so the layer's inner side is the sub-block's
    // opposite face. A thicker block uses entry 6 for that side instead.
    const bool thin = hi(job.d) - lo(job.d) + 1 == 2;
    const transition_key own = face_box(job.d, job.max_side);
    const transition_key other = thin ? face_box(job.d, !job.max_side) : job.face_boxes[6];
    rq.flat_direction = job.flatness;
    // The key of the side at f always follows the master's face, so it moves from coarse to fine
    // when the master is the finer one.
    rq.coarse_side = master_finer ? other : own;
    rq.fine_side = master_finer ? own : other;
    rq.dir1_low = face_box(job.p, false);
    rq.dir1_high = face_box(job.p, true);
    rq.dir2_low = face_box(job.q, false);
    rq.dir2_high = face_box(job.q, true);
    rq.block = job.face_boxes[7];
    rq.block_low = {box[0], box[1], box[2]};
    rq.face_code = codes.coarse_face_code;
    rq.corner_offsets = job.corner_offsets;
    rq.fine_face_code = codes.interface_face_code;
    rq.row_side_sign = codes.signs[0];
    rq.normal_sign = codes.signs[1];
    rq.end_sign = codes.signs[2];
    rq.shell_sign = codes.signs[3];
    rq.part_length_scale = ctx.mean_element_size;

    // Coarse face nodes between the master's: unassigned from here on.
    drop_face_nodes_between(nodes, box, job);

    // Numbering is set up after the in-between nodes were dropped, so it is handed the statuses as
    // they now stand.
    const point_numbering points = start_point_numbering(ctx.rc, nodes);
    transition_output out{.rc = ctx.rc,
                          .points = points,
                          .counts = counts,
                          .material = ctx.st.options.part_material_number,
                          .tn_value = ctx.st.options.default_tn_value,
                          .shell_thickness = ctx.st.options.part_thickness,
                          .remap_material_by_volume = {},
                          .orient_face_by_point = {},
                          .orientation = {},
                          .orientation_found = false};
    if (ctx.st.options.mtv_defined_flag == 1) {
        // The remap is built once for the face and shared with the callback, which keeps it alive
        // after this block ends.
        const auto remap = std::make_shared<const material_volume_remap>(ctx.rc, lists, frame_kind(ctx));
        out.remap_material_by_volume = [remap](const element_corner_points& c, int32_t i, int32_t j, int32_t k,
                                               int32_t flat, int32_t& material) {
            remap->apply(c, i, j, k, flat, material);
        };
    }
    out.orient_face_by_point = [](const element_corner_points& c, const normal_orientation& o) {
        face_corner_coordinates corners;
        for (std::size_t n = 0; n < 4; ++n) {
            corners.x[n] = c.x[n];
            corners.y[n] = c.y[n];
            corners.z[n] = c.z[n];
        }
        // The handedness argument is fixed at 1 here, whereas the face condition pass hands over
        // its own value.
        return orient_face_by_point(corners, o.point, o.mode, 1.0F);
    };
    if (job.flatness != 0) {
        // The strip is the low end face across the refined direction: the low p side when q is
        // refined, and the low q side when p is. The orientation and the surface number are both
        // looked up there, and only for a nonzero flatness.
        const region_bound_block& strip = dir2 ? rq.dir1_low : rq.dir2_low;
        out.orientation_found = find_normal_orientation(lists, strip, out.orientation);
        out.pair_surface = find_ssf_surface_number(lists, strip);
        out.part_length_scale = ctx.mean_element_size;
        // The context is captured by reference, so this callback must not outlive the call. It is
        // held by out, which is local.
        out.intersect_line_with_paired_surfaces = [&ctx](const std::array<float, 3>& point,
                                                         const std::array<float, 3>& direction, int32_t surface,
                                                         float length_scale) {
            return geometry::intersect_line_with_paired_surfaces({ctx.rc.ws, ctx.rc.io}, point, direction, surface,
                                                                 length_scale);
        };
    }
    const int status = dir2 ? transition_elements_dir2(out, fine, coarse, rq)
                            : transition_elements_dir1(out, fine, coarse, rq);
    if (status != 0) return face_assembly::write_failed;

    // The numbers go back: the face at f in steps of the master ratios, the layer at g.
    for (int32_t c = lo(job.q), bq = 1; c <= hi(job.q); c += job.sq, bq += job.mq) {
        // Part nodes and face positions advance together at their own ratios, counted from the cut
        // face's first position. With sp = 2 and mp = 3, nodes lo, lo + 2, lo + 4 take positions
        // 1, 4, 7. Numbers at the positions between belong to no part node and are not stored.
        for (int32_t a = lo(job.p), bp = 1; a <= hi(job.p); a += job.sp, bp += job.mp) {
            const std::array<int32_t, 3> n = node_at(job, job.f, a, c);
            nodes.status[nodes.node_position(n[0], n[1], n[2])] = face.nodes[face.at(bp, bq)];
        }
    }
    for (int32_t c = 1; c <= b2; ++c) {
        for (int32_t a = 1; a <= b1; ++a) {
            // The layer was gathered node by node, so each of its positions goes back to the node
            // it came from.
            const std::array<int32_t, 3> n = node_at(job, g, lo(job.p) + a - 1, lo(job.q) + c - 1);
            nodes.status[nodes.node_position(n[0], n[1], n[2])] = layer.nodes[layer.at(a, c)];
        }
    }
    return face_assembly::generated;
}

}  // namespace hf::part
