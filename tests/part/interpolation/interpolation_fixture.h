// Fixtures of the interpolation tests: node arrays of a small part held in
// vectors, and an index space with its region lists in a work space.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cstdint>
#include <vector>

#include "part/index_space/part_index_space.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/part_node_arrays.h"
#include "run/work_space/work_space.h"
#include "run/utilities/word_conversions.h"

namespace hf::part::testing {

using point = std::array<float, 3>;

// Node arrays of ni x nj x nk nodes, every status 0 and every coordinate 0.
class test_nodes {
 public:
    test_nodes(int32_t ni, int32_t nj, int32_t nk, bool planar = false)
        : count_(static_cast<std::size_t>(ni) * nj * nk), x_(count_), y_(count_), z_(planar ? 0 : count_),
          status_(count_) {
        nodes.ni = ni;
        nodes.nj = nj;
        nodes.nk = nk;
        nodes.x = real_words(x_);
        nodes.y = real_words(y_);
        nodes.z = real_words(z_);
        nodes.status = status_;
    }
    test_nodes(const test_nodes&) = delete;
    test_nodes& operator=(const test_nodes&) = delete;

    std::size_t at(int32_t i, int32_t j, int32_t k = 1) const { return nodes.node_position(i, j, k); }
    void set(int32_t i, int32_t j, int32_t k, point p) {
        const std::size_t n = at(i, j, k);
        nodes.x.set(n, p[0]);
        nodes.y.set(n, p[1]);
        if (!z_.empty()) nodes.z.set(n, p[2]);
    }
    point get(int32_t i, int32_t j, int32_t k = 1) const {
        const std::size_t n = at(i, j, k);
        return {nodes.x[n], nodes.y[n], z_.empty() ? 0.0F : nodes.z[n]};
    }
    int32_t& code(int32_t i, int32_t j, int32_t k = 1) { return status_[at(i, j, k)]; }
    // Every node's coordinates from f(i, j, k).
    template <typename F>
    void fill(F f) {
        for (int32_t k = 1; k <= nodes.nk; ++k) {
            for (int32_t j = 1; j <= nodes.nj; ++j) {
                for (int32_t i = 1; i <= nodes.ni; ++i) set(i, j, k, f(i, j, k));
            }
        }
    }
    std::vector<int32_t> snapshot() const {
        std::vector<int32_t> all(x_);
        all.insert(all.end(), y_.begin(), y_.end());
        all.insert(all.end(), z_.begin(), z_.end());
        all.insert(all.end(), status_.begin(), status_.end());
        return all;
    }

    part_node_arrays nodes;

 private:
    std::size_t count_;
    std::vector<int32_t> x_, y_, z_, status_;
};

// A real array of one value per node (the transfinite parameter arrays).
class test_reals {
 public:
    explicit test_reals(std::size_t n) : words_(n, std::bit_cast<int32_t>(-7.0F)) {}
    real_words view() { return real_words(words_); }
    float operator[](std::size_t n) const { return std::bit_cast<float>(words_[n]); }
    void set(std::size_t n, float v) { words_[n] = std::bit_cast<int32_t>(v); }

 private:
    std::vector<int32_t> words_;
};

// An index space with region lists in a work space. Reduced index m of
// direction d maps to full index maps[d][m - 1].
class test_regions {
 public:
    test_regions() {
        EXPECT_TRUE(ws.allocate(400'000));
        ws.set_claim_limit(ws.length());
        rewind_region_list(lists, 0);
        lists.command_sequence_counter = 1;
    }
    region_list_context ctx() { return {ws, lists, space}; }

    void set_map(int d, std::vector<int32_t> full) {
        auto& map = space.reduced_index_maps[static_cast<std::size_t>(d)];
        map.fill(0);
        for (std::size_t m = 0; m < full.size(); ++m) map[m] = full[m];
        space.reduced_index_counts[static_cast<std::size_t>(d)] = static_cast<int32_t>(full.size());
    }
    // Appends a record of nf fields: the six bounds, then `rest` from field 7.
    void append(region_list list, const region_bound_block& bounds, int nf, std::vector<int32_t> rest = {}) {
        space.current_region.fill(0);
        for (std::size_t f = 0; f < bounds.size(); ++f) space.current_region[f] = bounds[f];
        for (std::size_t f = 0; f < rest.size(); ++f) space.current_region[6 + f] = rest[f];
        ASSERT_EQ(append_region_record(ctx(), list, nf), region_list_status::ok);
    }

    run::work_space ws;
    region_list_store lists;
    part_index_space space;
};

using run::real_bits;

}  // namespace hf::part::testing
