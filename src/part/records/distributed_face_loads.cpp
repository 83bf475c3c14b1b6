// Distributed face loads of ndl: consistent nodal forces of every face cell
// of the records, summed per load curve and written to unit 18.
#include "part/records/distributed_face_loads.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

#include "part/completion/later_subsystem_passes.h"
#include "part/elements/face_condition_records.h"
#include "part/index_space/region_readers.h"
#include "part/region_commands/face_load_commands.h"
#include "run/scratch/scratch_record_files.h"

namespace hf::part {
namespace {

// Turns the pressure records of the distributed load list into nodal forces and writes them as
// boundary records. The list is first read whole and sorted by load curve. For each curve the face
// cells of its boxes are oriented, transformed and passed to consistent_quad_pressure_forces,
// whose corner forces are summed in three arrays over all nodes. The touched nodes are then
// written and their sums zeroed, so the next curve starts from empty arrays.
constexpr float face_load_component_tolerance = 1.193e-7f;

struct load_point {
    float x = 0, y = 0, z = 0;
};
load_point operator-(load_point a, load_point b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
load_point cross(load_point a, load_point b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// A record's words are copied out because the walk reuses current_region for each record, while
// the sort needs them all at once.
struct ndl_record {
    region_bound_block box{};
    int32_t curve = 0;
    float amplitude = 0.0f;
    std::array<float, 3> point{};
    float flag = 0.0f;
};

}  // namespace

// Splits the face into 16 flat triangles and integrates each corner's shape function times the
// normal over them. The force follows the right-hand normal of the corner order: a unit square
// running counterclockwise in the xy plane with amplitude 1 gets +0.25 in z at each corner.
void consistent_quad_pressure_forces(float amplitude, const quad_points& x, const quad_points& y, const quad_points& z,
                                     quad_points& fx, quad_points& fy, quad_points& fz) {
    // Points 0-3 the corners, 4-7 the midpoints M12 M23 M34 M41, 8 the centre,
    // 9-12 the quadrant centres; weights[c][p] is 16 times shape function c at p.
    std::array<load_point, 13> p{};
    for (int m = 0; m < 4; ++m) p[static_cast<std::size_t>(m)] = {x[m], y[m], z[m]};
    const auto mean2 = [](load_point a, load_point b) { return load_point{(a.x + b.x) / 2, (a.y + b.y) / 2, (a.z + b.z) / 2}; };
    for (int m = 0; m < 4; ++m) p[4 + static_cast<std::size_t>(m)] = mean2(p[m], p[(m + 1) % 4]);
    p[8] = {(x[0] + x[1] + x[2] + x[3]) / 4, (y[0] + y[1] + y[2] + y[3]) / 4, (z[0] + z[1] + z[2] + z[3]) / 4};
    for (int m = 0; m < 4; ++m) {
        const load_point a = p[m], prev = p[(m + 3) % 4], next = p[(m + 1) % 4], opp = p[(m + 2) % 4];
        // The bilinear map at a quadrant's centre: the near corner weighs 3/4 times 3/4, or 9/16,
        // its two neighbours 3/16 each and the opposite corner 1/16.
        p[9 + static_cast<std::size_t>(m)] = {(9 * a.x + 3 * prev.x + 3 * next.x + opp.x) / 16,
                                             (9 * a.y + 3 * prev.y + 3 * next.y + opp.y) / 16,
                                             (9 * a.z + 3 * prev.z + 3 * next.z + opp.z) / 16};
    }
    std::array<std::array<int, 13>, 4> weights{};
    for (int c = 0; c < 4; ++c) {
        auto& w = weights[static_cast<std::size_t>(c)];
        // Scaled by 16 the shape functions are whole numbers at all 13 points. Corners and
        // midpoints not set here stay 0, where function c vanishes.
        w[static_cast<std::size_t>(c)] = 16;
        w[4 + static_cast<std::size_t>(c)] = 8;            // M(c, next)
        w[4 + static_cast<std::size_t>((c + 3) % 4)] = 8;  // M(prev, c)
        w[8] = 4;
        w[9 + static_cast<std::size_t>(c)] = 9;
        w[9 + static_cast<std::size_t>((c + 1) % 4)] = 3;
        w[9 + static_cast<std::size_t>((c + 3) % 4)] = 3;
        w[9 + static_cast<std::size_t>((c + 2) % 4)] = 1;
    }
    fx = fy = fz = {};
    for (int m = 0; m < 4; ++m) {
        const int q = 9 + m;
        // The quadrant Pm, M(m,next), O, M(prev,m), around in the corner order's sense.
        const std::array<int, 5> ring{m, 4 + m, 8, 4 + (m + 3) % 4, m};
        for (int e = 0; e < 4; ++e) {
            const int a = ring[static_cast<std::size_t>(e)], b = ring[static_cast<std::size_t>(e) + 1];
            // The cross product of two sides from the quadrant centre is the triangle's normal
            // with twice its area as length.
            const load_point t = cross(p[static_cast<std::size_t>(a)] - p[static_cast<std::size_t>(q)],
                                   p[static_cast<std::size_t>(b)] - p[static_cast<std::size_t>(q)]);
            for (std::size_t c = 0; c < 4; ++c) {
                const auto& w = weights[c];
                // The mean of three weights, over 16 for their scale and over 2 for the doubled
                // area, gives the divisor 3 * 16 * 2 = 96. For corner 0 the first triangle has 16
                // + 8 + 9 = 33, so s is 0.34375. The four corners' s add up to 1/2, so no load is
                // lost in the split.
                const float s = static_cast<float>(w[static_cast<std::size_t>(a)] + w[static_cast<std::size_t>(b)] +
                                                   w[static_cast<std::size_t>(q)]) / 96.0f;
                fx[c] += t.x * s;
                fy[c] += t.y * s;
                fz[c] += t.z * s;
            }
        }
    }
    for (std::size_t c = 0; c < 4; ++c) {
        fx[c] *= amplitude;
        fy[c] *= amplitude;
        fz[c] *= amplitude;
    }
}

bool write_distributed_load_records(const distributed_load_pass& pass) {
    const part_node_arrays& nodes = pass.nodes;
    std::vector<ndl_record> records;
    walk_region_list(pass.lists, region_list::distributed_loads, [&] {
        // The bounds become full indices in place, so they must be converted before f is read.
        region_to_full_indices(pass.lists.space);
        const std::span<const int32_t> f(pass.lists.space.current_region);
        ndl_record r;
        std::copy_n(f.begin(), r.box.size(), r.box.begin());
        r.curve = f[6];
        r.amplitude = std::bit_cast<float>(f[7]);
        for (std::size_t w = 0; w < 3; ++w) r.point[w] = std::bit_cast<float>(f[9 + w]);
        r.flag = std::bit_cast<float>(f[12]);
        records.push_back(r);
        return true;
    });
    if (records.empty()) return true;
    // Every curve the records name, ascending; records of one curve in list order.
    std::stable_sort(records.begin(), records.end(), [](const ndl_record& a, const ndl_record& b) {
        return a.curve < b.curve;
    });

    const std::size_t n = static_cast<std::size_t>(int64_t{nodes.ni} * nodes.nj * nodes.nk);
    std::vector<float> fx(n, 0.0f), fy(n, 0.0f), fz(n, 0.0f);
    std::vector<std::size_t> touched;
    // A position beyond the status array reads as 0, which keeps its cell from being loaded.
    const auto node_at = [&](std::size_t at) { return at < nodes.status.size() ? nodes.status[at] : 0; };
    for (std::size_t first = 0; first < records.size();) {
        const int32_t curve = records[first].curve;
        std::size_t last = first;
        for (; last < records.size() && records[last].curve == curve; ++last) {
            const ndl_record& r = records[last];
            const region_bound_block& b = r.box;
            // A box reaching outside the grid is skipped whole, while last still moves past it.
            if (b[0] < 1 || b[1] < 1 || b[2] < 1 || b[3] > nodes.ni || b[4] > nodes.nj || b[5] > nodes.nk) continue;
            const bool fixed_i = b[0] == b[3], fixed_j = b[1] == b[4];
            // A fixed direction is visited once; the others stop one short of the upper bound, as
            // a cell reaches to the next node. The box i 3..3, j 1..4, k 2..4 gives three by two,
            // or 6 cells.
            const int32_t i2 = fixed_i ? b[3] : b[3] - 1;
            const int32_t j2 = b[1] == b[4] ? b[4] : b[4] - 1;
            const int32_t k2 = b[2] == b[5] ? b[5] : b[5] - 1;
            for (int32_t i = b[0]; i <= i2; ++i) {
                for (int32_t j = b[1]; j <= j2; ++j) {
                    for (int32_t k = b[2]; k <= k2; ++k) {
                        std::array<std::size_t, 4> at{};
                        if (fixed_i) {
                            at = {nodes.node_position(i, j, k), nodes.node_position(i, j + 1, k),
                                  nodes.node_position(i, j + 1, k + 1), nodes.node_position(i, j, k + 1)};
                        } else if (fixed_j) {
                            at = {nodes.node_position(i, j, k), nodes.node_position(i + 1, j, k),
                                  nodes.node_position(i + 1, j, k + 1), nodes.node_position(i, j, k + 1)};
                        } else {
                            // With neither i nor j fixed the face is taken to lie at constant k.
                            at = {nodes.node_position(i, j, k), nodes.node_position(i, j + 1, k),
                                  nodes.node_position(i + 1, j + 1, k), nodes.node_position(i + 1, j, k)};
                        }
                        // One corner with a status of 0 or less drops the whole cell.
                        if (!std::all_of(at.begin(), at.end(), [&](std::size_t a) { return node_at(a) > 0; })) continue;
                        face_corner_coordinates c;
                        for (std::size_t m = 0; m < 4; ++m) {
                            c.x[m] = nodes.x[at[m]];
                            c.y[m] = nodes.y[at[m]];
                            c.z[m] = nodes.z[at[m]];
                        }
                        if (r.flag != 0.0f && orient_face_by_point(c, r.point, r.flag, pass.handedness)) {
                            // Exchanging the second and fourth corners reverses the normal and so
                            // the force. The positions are exchanged with the coordinates so that
                            // each force still reaches its own node.
                            std::swap(at[1], at[3]);
                            std::swap(c.x[1], c.x[3]);
                            std::swap(c.y[1], c.y[3]);
                            std::swap(c.z[1], c.z[3]);
                        }
                        // The point test has to come first, as it compares with coordinates in the
                        // part's own system; the forces are formed from the transformed corners.
                        apply_level_transformations(pass.stack, pass.rc.constants.degrees_to_radians, c.x, c.y, c.z);
                        quad_points gx{}, gy{}, gz{};
                        consistent_quad_pressure_forces(r.amplitude, c.x, c.y, c.z, gx, gy, gz);
                        for (std::size_t m = 0; m < 4; ++m) {
                            // Nodes shared by cells, or by several records of the curve, collect
                            // the sum of their forces.
                            fx[at[m]] += gx[m];
                            fy[at[m]] += gy[m];
                            fz[at[m]] += gz[m];
                            touched.push_back(at[m]);
                        }
                    }
                }
            }
        }
        // The loaded nodes in position order (k outermost, i innermost).
        std::sort(touched.begin(), touched.end());
        // A node shared by four cells was pushed four times; unique removes only adjacent repeats,
        // so it depends on the sort.
        touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
        for (const std::size_t at : touched) {
            const int32_t node = node_at(at);
            std::array<float, 3> v{fx[at], fy[at], fz[at]};
            // The sums are cleared before the skip below, so a node that gets no record does not
            // carry its force into the next curve.
            fx[at] = fy[at] = fz[at] = 0.0f;
            const float s2 = v[0] * v[0] + v[1] * v[1] + v[2] * v[2];
            if (!is_numbered_node(node) || s2 == 0.0f) continue;
            // The tolerance is relative to the resultant: for a force of 1000, components up to
            // about 1.2e-4 are rounding residue and become exact zeros.
            const float tol = std::sqrt(s2) * face_load_component_tolerance;
            for (float& w : v) {
                if (std::fabs(w) <= tol) w = 0.0f;
            }
            const run::boundary_record record{node, curve, std::bit_cast<int32_t>(v[0]), std::bit_cast<int32_t>(v[1]),
                                              std::bit_cast<int32_t>(v[2]), std::bit_cast<int32_t>(1.0f), 0, 0, 0, 0};
            pass.rc.counts.boundary_record_count += 1;
            // A failed write ends the whole pass at once; records already appended stay in the
            // file.
            if (pass.rc.scratch.boundary_records.append(record) != 0) return false;
        }
        touched.clear();
        // last stands one past the curve's records, and since the first record always matches its
        // own curve, each round moves forward.
        first = last;
    }
    return true;
}

}  // namespace hf::part
