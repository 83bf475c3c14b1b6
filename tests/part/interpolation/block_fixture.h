// Fixture of the block interpolation tests: a part of ni x nj x nk nodes
// with its reduced index maps, region list 2 built from them (or written by
// hand), the weight vectors and the edge-ratio tables, and a reference
// trilinear map.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "interpolation_fixture.h"
#include "part/index_space/partition_regions.h"
#include "part/interpolation/block_interpolation.h"

namespace hf::part::testing {

// Coordinates the passes must overwrite.
inline constexpr point unplaced_point{-99.0F, -99.0F, -99.0F};

class block_part {
 public:
    // Reduced index m of direction d at full index maps[d][m - 1]; the part
    // extends to the last entry of each map. Every node starts unplaced
    // (status 0, unplaced_point).
    explicit block_part(std::array<std::vector<int32_t>, 3> maps) : maps_(maps) {
        for (int d = 0; d < 3; ++d) regions.set_map(d, maps[static_cast<std::size_t>(d)]);
        const int32_t ni = maps[0].back(), nj = maps[1].back(), nk = maps[2].back();
        nodes = std::make_unique<test_nodes>(ni, nj, nk);
        nodes->fill([](int32_t, int32_t, int32_t) { return unplaced_point; });
        wi.assign(static_cast<std::size_t>(ni), -7.0F);
        wj.assign(static_cast<std::size_t>(nj), -7.0F);
        wk.assign(static_cast<std::size_t>(nk), -7.0F);
        const std::size_t reduced = maps[0].size() * maps[1].size() * maps[2].size();
        ri.assign(reduced, 0.0F);
        rj.assign(reduced, 0.0F);
        rk.assign(reduced, 0.0F);
    }

    // List 2 from the maps: one record per sub-block.
    void build_sub_blocks() { ASSERT_EQ(rebuild_partition_regions(regions.ctx()), partition_status::ok); }
    // One list-2 record of reduced bounds written by hand.
    void add_sub_block(const region_bound_block& reduced) { regions.append(region_list::sub_blocks, reduced, 7); }

    int32_t full(int d, int32_t reduced) const {
        return maps_[static_cast<std::size_t>(d)][static_cast<std::size_t>(reduced - 1)];
    }
    // Gives every node at reduced indices the position f(i, j, k) (full
    // indices) and status -1.
    template <typename F>
    void give_vertices(F f) {
        for (const int32_t k : maps_[2]) {
            for (const int32_t j : maps_[1]) {
                for (const int32_t i : maps_[0]) {
                    nodes->set(i, j, k, f(i, j, k));
                    nodes->code(i, j, k) = node_status::given_corner;
                }
            }
        }
    }
    // Ratio of direction d (0 i, 1 j, 2 k) at reduced node (a, b, c).
    void set_ratio(int d, int32_t a, int32_t b, int32_t c, float r) {
        std::vector<float>& t = d == 0 ? ri : d == 1 ? rj : rk;
        const auto ni = static_cast<int32_t>(maps_[0].size()), nj = static_cast<int32_t>(maps_[1].size());
        t[static_cast<std::size_t>((a - 1) + ni * ((b - 1) + nj * (c - 1)))] = r;
    }

    block_mesh_context ctx(int32_t element_order = 1) { return {regions.ctx(), element_order}; }
    lin_weight_vectors weights() { return {wi, wj, wk}; }
    edge_ratio_arrays ratios() {
        return {ri, rj, rk, static_cast<int32_t>(maps_[0].size()), static_cast<int32_t>(maps_[1].size()),
                static_cast<int32_t>(maps_[2].size())};
    }
    void run(block_pass mode, int32_t element_order = 1) {
        interpolate_block_mesh(ctx(element_order), nodes->nodes, mode, weights(), ratios());
    }
    bool is_unplaced(int32_t i, int32_t j, int32_t k) {
        return nodes->code(i, j, k) == node_status::plain && nodes->get(i, j, k) == unplaced_point;
    }

    test_regions regions;
    std::unique_ptr<test_nodes> nodes;
    std::vector<float> wi, wj, wk;
    std::vector<float> ri, rj, rk;

 private:
    std::array<std::vector<int32_t>, 3> maps_;
};

// The trilinear map of eight corners c[a][b][d] (a, b, d 0 at the lower
// bound of i, j, k) at the index fractions s, t, r (0 at the lower bound),
// in double precision.
struct hexahedron {
    std::array<std::array<std::array<point, 2>, 2>, 2> c{};

    point at(double s, double t, double r) const {
        point p{};
        for (std::size_t n = 0; n < 3; ++n) {
            double v = 0.0;
            for (int a = 0; a < 2; ++a) {
                for (int b = 0; b < 2; ++b) {
                    for (int d = 0; d < 2; ++d) {
                        const double wa = a == 1 ? s : 1.0 - s;
                        const double wb = b == 1 ? t : 1.0 - t;
                        const double wd = d == 1 ? r : 1.0 - r;
                        v += wa * wb * wd * c[a][b][d][n];
                    }
                }
            }
            p[n] = static_cast<float>(v);
        }
        return p;
    }
};

inline void expect_near(const point& got, const point& want, float tol) {
    for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(got[c], want[c], tol) << "component " << c;
}

}  // namespace hf::part::testing
