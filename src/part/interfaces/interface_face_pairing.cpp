// Pairing of the faces of two interface sides through a bucket grid.
#include "part/interfaces/interface_face_pairing.h"

#include <algorithm>
#include <cmath>

#include "run/utilities/numeric_geometry.h"

namespace hf::part {
namespace {

// Each usable face of the second set is matched with a face of the first set, which may serve
// several pairs because nothing marks it as taken. The nodes of the first set are sorted into grid
// cells; a search around each corner of a second face finds a close node, and the faces around
// those nodes become the candidates. The candidate and corner order with the smallest sum of
// corner distances win. A last pass orders the two halves of each pair by the direction of the
// normal. Node numbers count from 1, face positions from 0.
constexpr float box_margin = 0.005F;

struct node_point {
    float x, y, z;
};

// Left without the square root, which is enough for comparing distances; the sums over corners
// take the root themselves.
float squared(const node_point& a, const node_point& b) {
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y) + (a.z - b.z) * (a.z - b.z);
}

// Cells per direction for edge h over the extents, each at most `most`.
std::array<int64_t, 3> cell_counts(const std::array<float, 3>& extent, float h, int64_t most) {
    // The added 1.0 gives a flat direction of extent 0 one cell instead of none.
    const auto along = [&](float e) { return run::bounded_cell_count(static_cast<double>(e / h) + 1.0, 1, most); };
    return {along(extent[0]), along(extent[1]), along(extent[2])};
}

// A cell edge whose grid holds no more cells than there are nodes.
float cell_edge(const std::array<float, 3>& extent, int64_t nodes) {
    const float largest = std::max({extent[0], extent[1], extent[2]});
    // Nodes that coincide give no extent to divide; any positive edge then serves, since the grid
    // has a single cell.
    if (!(largest > 0.0F)) return 1.0F;
    // Starts with about the cube root of the node count along the longest direction: 30 nodes over
    // an extent of 9 start at 9 / 3 = 3.
    float h = largest / static_cast<float>(std::max<int64_t>(1, static_cast<int64_t>(std::cbrt(double(nodes)))));
    for (;;) {
        // Past the node count along one direction the grid cannot fit.
        const int64_t most = std::max<int64_t>(nodes, 1);
        // The cap is one above the permitted total, so a direction that is too fine still shows as
        // too many cells and makes the edge grow.
        const auto n = cell_counts(extent, h, most + 1);
        // The product is formed in double, where three large counts cannot overflow.
        if (static_cast<double>(n[0]) * static_cast<double>(n[1]) * static_cast<double>(n[2]) <=
            static_cast<double>(most)) {
            return h;
        }
        // The edge must really grow in each round, or the loop would not end.
        h = run::grown_by_at_least_one_place(h, 1.25F);
    }
}

}  // namespace

std::vector<face_pair> pair_interface_faces(std::span<const float> x, std::span<const float> y,
                                            std::span<const float> z, std::span<const quad_face> first,
                                            std::span<const quad_face> second) {
    std::vector<face_pair> pairs;
    // The shortest coordinate array sets the limit, so a number that passes valid can be read from
    // x, y and z alike.
    const int64_t node_count = static_cast<int64_t>(std::min({x.size(), y.size(), z.size()}));
    if (node_count == 0 || first.empty() || second.empty()) return pairs;
    const auto valid = [&](int32_t n) { return n >= 1 && n <= node_count; };
    // Does no check of its own; callers test a number with valid first.
    const auto at = [&](int32_t n) {
        const auto m = static_cast<std::size_t>(n - 1);
        return node_point{x[m], y[m], z[m]};
    };

    // Faces of the first set around each node, and the distinct nodes with their box.
    std::vector<std::vector<int32_t>> faces_of(static_cast<std::size_t>(node_count));
    std::vector<int32_t> distinct;
    // The box starts inside out, so the first node sets both of its ends.
    std::array<float, 3> lo{3.16e18F, 3.16e18F, 3.16e18F}, hi{-3.16e18F, -3.16e18F, -3.16e18F};
    for (std::size_t f = 0; f < first.size(); ++f) {
        for (const int32_t n : first[f]) {
            if (!valid(n)) continue;
            auto& list = faces_of[static_cast<std::size_t>(n - 1)];
            // An empty list means the node has not been met before, which keeps distinct free of
            // repeats without a separate marker.
            if (list.empty()) {
                distinct.push_back(n);
                const node_point p = at(n);
                lo = {std::min(lo[0], p.x), std::min(lo[1], p.y), std::min(lo[2], p.z)};
                hi = {std::max(hi[0], p.x), std::max(hi[1], p.y), std::max(hi[2], p.z)};
            }
            // A face that names a node twice is entered once: faces are visited in ascending
            // order, so a repeat can only be the last entry.
            if (list.empty() || list.back() != static_cast<int32_t>(f)) list.push_back(static_cast<int32_t>(f));
        }
    }
    if (distinct.empty()) return pairs;
    std::array<float, 3> extent{};
    for (std::size_t d = 0; d < 3; ++d) {
        const float e = hi[d] - lo[d];
        // Widens the box by half a percent at each end: an extent of 10 lowers lo by 0.05 and
        // becomes 10.1. A flat direction stays flat.
        lo[d] -= box_margin * e;
        extent[d] = e + 2 * box_margin * e;
    }
    const float h = cell_edge(extent, static_cast<int64_t>(distinct.size()));
    // Uses the same cap as cell_edge, so the counts are the ones for which the edge was accepted.
    const std::array<int64_t, 3> cells = cell_counts(extent, h, static_cast<int64_t>(distinct.size()) + 1);
    const auto cell_of = [&](const node_point& p) {
        const std::array<float, 3> c{p.x, p.y, p.z};
        std::array<int64_t, 3> n{};
        for (std::size_t d = 0; d < 3; ++d) {
            const float v = (c[d] - lo[d]) / h;
            // The value is limited before the cast, because converting a float too large for the
            // integer type is undefined. Points of the second set may lie outside the box and are
            // put in its border cells.
            n[d] = std::clamp<int64_t>(v > 0.0F ? static_cast<int64_t>(std::min(v, 1.0e9F)) : 0, 0, cells[d] - 1);
        }
        return n;
    };
    std::vector<std::vector<int32_t>> grid(static_cast<std::size_t>(cells[0] * cells[1] * cells[2]));
    const auto cell_index = [&](const std::array<int64_t, 3>& c) {
        return static_cast<std::size_t>(c[0] + cells[0] * (c[1] + cells[1] * c[2]));
    };
    for (const int32_t n : distinct) grid[cell_index(cell_of(at(n)))].push_back(n);

    std::vector<int32_t> candidates;
    for (const quad_face& g : second) {
        // A second face with an invalid corner yields no pair, so the result can be shorter than
        // the second set.
        if (!std::all_of(g.begin(), g.end(), valid)) continue;
        candidates.clear();
        for (const int32_t corner : g) {
            const node_point q = at(corner);
            const std::array<int64_t, 3> c = cell_of(q);
            int32_t nearest = 0;
            float best = 0.0F;
            // Starts with the point's cell and its neighbours and widens by one cell per round
            // until a node turns up; the closest node within that block is taken.
            for (int64_t r = 1; nearest == 0; ++r) {
                bool covers = true;
                std::array<int64_t, 3> from{}, to{};
                for (std::size_t d = 0; d < 3; ++d) {
                    from[d] = std::max<int64_t>(c[d] - r, 0);
                    to[d] = std::min<int64_t>(c[d] + r, cells[d] - 1);
                    // Once the block spans the whole grid, widening cannot add cells, so the
                    // search stops there.
                    covers = covers && from[d] == 0 && to[d] == cells[d] - 1;
                }
                for (int64_t k = from[2]; k <= to[2]; ++k)
                    for (int64_t j = from[1]; j <= to[1]; ++j)
                        for (int64_t i = from[0]; i <= to[0]; ++i) {
                            for (const int32_t n : grid[cell_index({i, j, k})]) {
                                const float d2 = squared(at(n), q);
                                // The first node is taken without looking at best, whose initial 0
                                // is no distance. At equal distance the earlier node stays.
                                if (nearest == 0 || d2 < best) {
                                    nearest = n;
                                    best = d2;
                                }
                            }
                        }
                if (covers) break;
            }
            if (nearest == 0) continue;
            for (const int32_t f : faces_of[static_cast<std::size_t>(nearest - 1)]) {
                // Neighbouring corners often lead to the same face; listing it once saves
                // comparing it again.
                if (std::find(candidates.begin(), candidates.end(), f) == candidates.end()) candidates.push_back(f);
            }
        }
        if (candidates.empty()) continue;
        float best_sum = 0.0F;
        int32_t best_face = -1;
        std::size_t best_order = 0;
        for (const int32_t f : candidates) {
            const quad_face& face = first[static_cast<std::size_t>(f)];
            // A first face is listed under its valid corners even when another corner is invalid,
            // so it has to be dropped here before at reads it.
            if (!std::all_of(face.begin(), face.end(), valid)) continue;
            for (std::size_t o = 0; o < corner_correspondences.size(); ++o) {
                float sum = 0.0F;
                for (std::size_t i = 0; i < 4; ++i) {
                    // The correspondences hold corner numbers from 1; each row is one way to lay
                    // the second face's corners against those of the first.
                    const float d2 = squared(at(face[i]), at(g[static_cast<std::size_t>(corner_correspondences[o][i] - 1)]));
                    if (d2 > 0.0F) sum += std::sqrt(d2);
                }
                // The strict comparison keeps the earlier candidate and corner order when two sums
                // are equal.
                if (best_face < 0 || sum < best_sum) {
                    best_sum = sum;
                    best_face = f;
                    best_order = o;
                }
            }
        }
        if (best_face < 0) continue;
        face_pair p{};
        const quad_face& face = first[static_cast<std::size_t>(best_face)];
        for (std::size_t i = 0; i < 4; ++i) {
            p[i] = face[i];
            // Stores the second face in the matched order, so that p[i] and p[4 + i] are partner
            // corners.
            p[4 + i] = g[static_cast<std::size_t>(corner_correspondences[best_order][i] - 1)];
        }
        pairs.push_back(p);
    }
    // The face of words 5-8 starts on the side the normal of words 1-4 points to.
    for (face_pair& p : pairs) {
        const node_point p1 = at(p[0]), p2 = at(p[1]), p4 = at(p[3]), p5 = at(p[4]);
        const node_point a{p2.x - p1.x, p2.y - p1.y, p2.z - p1.z}, b{p4.x - p1.x, p4.y - p1.y, p4.z - p1.z};
        const node_point n{a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
        // The sign tells on which side of the first face the second one starts. With corners 1, 2
        // and 4 at (0,0,0), (1,0,0) and (0,1,0) the normal is (0,0,1), and a fifth point at z =
        // -0.2 gives -0.2.
        const float side = (p5.x - p1.x) * n.x + (p5.y - p1.y) * n.y + (p5.z - p1.z) * n.z;
        // Rotating eight words by four exchanges the halves and keeps the partners together. A
        // side of 0, as for faces that touch at the first corner, leaves the order alone.
        if (side < 0.0F) std::rotate(p.begin(), p.begin() + 4, p.end());
    }
    return pairs;
}

}  // namespace hf::part
