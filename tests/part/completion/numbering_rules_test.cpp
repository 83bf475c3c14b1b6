// Node numbering rules: the loop orders of the whole-part sweeps and the
// nodes that the sweeps and the box-by-box numbering pass over.
#include "part/completion/numbering_rules.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "part_end_fixture.h"
#include "run/scratch/point_buffer.h"

namespace hf::part {
namespace {

using testing::mesh_run;

part_node_arrays nodes_with_status(mesh_run& m, int32_t ni, int32_t nj, int32_t nk, int32_t status) {
    const int64_t n = int64_t{ni} * nj * nk;
    for (run::ws_slot slot : run::part_node_slots) EXPECT_TRUE(m.rc().ws.resize_ws_array(slot, n));
    part_node_arrays a = node_arrays_of(m.rc().ws, ni, nj, nk);
    std::fill(a.status.begin(), a.status.end(), status);
    return a;
}

int32_t& word(part_node_arrays& a, int32_t i, int32_t j, int32_t k) { return a.status[a.node_position(i, j, k)]; }

TEST(NumberingRules, EachRuleNumbersInItsLoopOrder) {
    struct row {
        int32_t rule;
        std::array<std::array<int32_t, 3>, 3> first_three;  // (i, j, k) numbered 1, 2, 3
    };
    const row rows[] = {
        {1, {{{1, 1, 1}, {1, 1, 2}, {1, 2, 1}}}},  {2, {{{1, 1, 1}, {2, 1, 1}, {1, 1, 2}}}},
        {3, {{{1, 1, 1}, {1, 2, 1}, {2, 1, 1}}}},  {-1, {{{2, 1, 1}, {2, 2, 1}, {2, 1, 2}}}},
        {-2, {{{1, 2, 1}, {1, 2, 2}, {2, 2, 1}}}}, {-3, {{{1, 1, 2}, {2, 1, 2}, {1, 2, 2}}}},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.rule);
        mesh_run m;
        point_numbering pn = start_point_numbering(m.rc(), nodes_with_status(m, 2, 2, 2, node_status::given_corner));
        int32_t missing = 0;
        ASSERT_EQ(number_nodes_by_rule(pn, r.rule, 1, missing), 0);
        EXPECT_EQ(m.rc().counts.node_count, 8);
        for (int32_t n = 0; n < 3; ++n) {
            const auto& at = r.first_three[static_cast<std::size_t>(n)];
            EXPECT_EQ(word(pn.nodes, at[0], at[1], at[2]), n + 1);
        }
        EXPECT_EQ(missing, 0);
    }
    EXPECT_FALSE(loop_order_of_rule(0).is_sweep);
    EXPECT_FALSE(loop_order_of_rule(4).is_sweep);
}

TEST(NumberingRules, SweepsAndBoxNumberingPassOverDifferentNodes) {
    // Statuses of three nodes of a 3 x 1 x 1 part at i = 1, 2, 3 and what
    // each numbering makes of them: the number, or 0 when passed over.
    struct row {
        const char* name;
        std::array<int32_t, 3> status;
        std::array<int32_t, 3> by_rule, by_box;
        int32_t rule_missing, box_missing;
    };
    const row rows[] = {
        {"placed nodes", {-1, -4, -12}, {1, 2, 3}, {1, 2, 3}, 0, 0},
        {"no coordinates", {0, -4, 0}, {0, 1, 0}, {0, 1, 0}, 0, 1},
        {"a deleted entity", {-104, -1, -101}, {0, 1, 0}, {1, 2, 3}, 0, 0},
        {"partly given coordinates", {-13, -1, -19}, {0, 1, 0}, {0, 1, 0}, 1, 1},
        {"numbered before", {7, -1, 100000000}, {1, 2, 3}, {7, 1, 100000000}, 0, 0},
    };
    for (const row& r : rows) {
        SCOPED_TRACE(r.name);
        for (int pass = 0; pass < 2; ++pass) {
            mesh_run m;
            part_node_arrays a = nodes_with_status(m, 3, 1, 1, 0);
            for (int32_t i = 1; i <= 3; ++i) word(a, i, 1, 1) = r.status[static_cast<std::size_t>(i - 1)];
            point_numbering pn = start_point_numbering(m.rc(), a);
            int32_t missing = 0;
            if (pass == 0) {
                ASSERT_EQ(number_nodes_by_rule(pn, 1, 1, missing), 0);
            } else {
                ASSERT_EQ(number_box_nodes(pn, {1, 1, 1, 3, 1, 1}, 1, missing), 0);
            }
            const std::array<int32_t, 3>& want = pass == 0 ? r.by_rule : r.by_box;
            for (int32_t i = 1; i <= 3; ++i) {
                const int32_t s = word(a, i, 1, 1);
                const int32_t w = want[static_cast<std::size_t>(i - 1)];
                EXPECT_EQ(s, w != 0 ? w : r.status[static_cast<std::size_t>(i - 1)]) << "pass " << pass << " i " << i;
            }
            EXPECT_EQ(missing, pass == 0 ? r.rule_missing : r.box_missing) << "pass " << pass;
        }
    }
}

TEST(NumberingRules, QuadraticCentresCountFromIndexOneOrFromTheBox) {
    // A 4 x 3 x 1 part, every node placed. The sweeps skip nodes with two
    // even indices; the box numbering of the box from i = 2 counts from it.
    mesh_run m;
    part_node_arrays a = nodes_with_status(m, 4, 3, 1, node_status::interpolated);
    point_numbering pn = start_point_numbering(m.rc(), a);
    int32_t missing = 0;
    ASSERT_EQ(number_nodes_by_rule(pn, 3, 2, missing), 0);
    EXPECT_LT(word(a, 2, 2, 1), 0);  // centre of a face
    EXPECT_GT(word(a, 1, 2, 1), 0);  // mid-edge
    EXPECT_GT(word(a, 2, 3, 1), 0);
    EXPECT_EQ(m.rc().counts.node_count, 12 - 2);  // (2, 2) and (4, 2)

    mesh_run b;
    part_node_arrays c = nodes_with_status(b, 4, 3, 1, node_status::interpolated);
    point_numbering bn = start_point_numbering(b.rc(), c);
    ASSERT_EQ(number_box_nodes(bn, {2, 1, 1, 4, 3, 1}, 2, missing), 0);
    EXPECT_LT(word(c, 3, 2, 1), 0);  // the box's face centre
    EXPECT_GT(word(c, 2, 2, 1), 0);
    EXPECT_LT(word(c, 1, 1, 1), 0);  // outside the box
    EXPECT_EQ(b.rc().counts.node_count, 9 - 1);
}

// The box numbering of the plain i, j, k sweep (k fastest) over a copy of
// the statuses, stopped after stop_after numbers (a write that failed there).
struct plain_box_sweep {
    std::vector<int32_t> statuses;
    std::vector<int32_t> record_order;  // word positions, in record order
    int32_t missing = 0;
};

plain_box_sweep sweep_box_plainly(const part_node_arrays& a, const region_bound_block& box, int32_t order,
                                  int32_t first_number, std::size_t stop_after) {
    plain_box_sweep want{std::vector<int32_t>(a.status.begin(), a.status.end()), {}, 0};
    for (int32_t i = box[0]; i <= box[3]; ++i) {
        for (int32_t j = box[1]; j <= box[4]; ++j) {
            for (int32_t k = box[2]; k <= box[5]; ++k) {
                const std::size_t p = a.node_position(i, j, k);
                const int32_t s = want.statuses[p];
                const bool centre = order == 2 && ((i - box[0]) % 2) + ((j - box[1]) % 2) + ((k - box[2]) % 2) >= 2;
                if (s > 0 || centre) continue;
                if (s == 0 || status_is_dead(s)) {
                    want.missing = 1;
                    continue;
                }
                want.record_order.push_back(static_cast<int32_t>(p));
                want.statuses[p] = first_number + static_cast<int32_t>(want.record_order.size()) - 1;
                if (want.record_order.size() == stop_after) return want;
            }
        }
    }
    return want;
}

// A mix of statuses (numbered, missing, dead, taken, deleted) and distinct
// coordinate and boundary words.
part_node_arrays mixed_box_nodes(mesh_run& m, int32_t ni, int32_t nj, int32_t nk) {
    part_node_arrays a = nodes_with_status(m, ni, nj, nk, 0);
    const std::array<int32_t, 6> statuses{-1, 0, -15, 9, -104, node_status::interpolated};
    for (std::size_t p = 0; p < a.status.size(); ++p) {
        a.status[p] = statuses[(p * 7 + p / 5) % statuses.size()];
        a.x.set(p, static_cast<float>(p));
        a.y.set(p, -static_cast<float>(p));
        a.z.set(p, 0.5F * static_cast<float>(p));
        a.boundary[p] = static_cast<int32_t>(p);
    }
    return a;
}

TEST(NumberingRules, BoxNumbersAndRecordsAreThoseOfThePlainSweepForAnyThreadCount) {
    // Boxes narrower and wider than a slab of i planes, one whose slab rows
    // fill several workers, and one whose j-k plane is split into runs of j
    // rows; linear and quadratic; the axis words exchanged and the point
    // buffer part full at the start, so records straddle buffer writes.
    struct row {
        int32_t ni, nj, nk;
        region_bound_block box;
    };
    const row rows[] = {
        {37, 6, 5, {2, 2, 1, 36, 6, 4}},
        {40, 44, 30, {1, 3, 2, 40, 44, 30}},
        {3, 2, 3, {1, 1, 1, 3, 2, 3}},
        {1, 1030, 510, {1, 1, 1, 1, 1030, 510}},
    };
    constexpr int32_t points_before = 77;
    for (const row& r : rows) {
        for (const int32_t order : {1, 2}) {
            for (const int32_t threads : {1, 3}) {
                SCOPED_TRACE(::testing::Message() << r.ni << "x" << r.nj << "x" << r.nk << " order " << order
                                                  << " threads " << threads);
                if (r.ni == 1 && (order == 2 || threads == 1)) continue;  // one case of the big plane is enough
                mesh_run m;
                m.rc().thread_count = threads;
                m.rc().state.set_state_word(run::state_word::first_axis, 3);
                m.rc().state.set_state_word(run::state_word::second_axis, 1);
                m.rc().state.set_state_word(run::state_word::third_axis, 2);
                part_node_arrays a = mixed_box_nodes(m, r.ni, r.nj, r.nk);
                m.rc().points.point_count = points_before;
                m.rc().counts.node_count = points_before;
                const plain_box_sweep want = sweep_box_plainly(a, r.box, order, points_before + 1, SIZE_MAX);
                point_numbering pn = start_point_numbering(m.rc(), a);
                int32_t missing = 0;
                ASSERT_EQ(number_box_nodes(pn, r.box, order, missing), 0);
                EXPECT_EQ(missing, want.missing);
                EXPECT_TRUE(std::equal(a.status.begin(), a.status.end(), want.statuses.begin()));
                const auto numbered = static_cast<int32_t>(want.record_order.size());
                ASSERT_EQ(m.rc().counts.node_count, points_before + numbered);
                EXPECT_EQ(m.rc().points.point_record_number, (points_before + numbered) / run::points_per_buffer);
                ASSERT_EQ(run::flush_point_buffer(m.rc()), 0);
                std::vector<float> x(static_cast<std::size_t>(points_before + numbered) + 1), y(x.size()), z(x.size());
                std::vector<int32_t> tags(x.size());
                int32_t count = 0;
                ASSERT_EQ(run::read_point_records(m.rc(), x, y, z, tags, 1, count), 0);
                ASSERT_EQ(count, points_before + numbered);
                bool records_match = true;
                for (std::size_t n = 0; n < want.record_order.size() && records_match; ++n) {
                    const std::size_t got = n + points_before;
                    const auto p = static_cast<std::size_t>(want.record_order[n]);
                    // x to word 3, y to word 1, z to word 2.
                    records_match = tags[got] == want.record_order[n] && z[got] == a.x[p] && x[got] == a.y[p] &&
                                    y[got] == a.z[p];
                    if (!records_match) ADD_FAILURE() << "record " << n << " of node word " << p;
                }
            }
        }
    }
}

TEST(NumberingRules, FailedPointWriteLeavesTheNodesAfterItUnnumbered) {
    // The point buffer lacks 28 points of full and unit 7 is gone: the 28th
    // numbered node's write fails, and only the nodes the plain sweep reached
    // up to it are numbered; a missing node sets the flag only if reached.
    struct row {
        int32_t missing_k;  // the missing node (1, 1, k) or (1, 2, k) when negative
        int32_t flag;
    };
    for (const row r : {row{10, 1}, row{-5, 0}}) {
        for (const int32_t threads : {1, 3}) {
            SCOPED_TRACE(::testing::Message() << "missing k " << r.missing_k << " threads " << threads);
            mesh_run m;
            m.rc().thread_count = threads;
            part_node_arrays a = mixed_box_nodes(m, 40, 44, 30);
            const region_bound_block box{1, 1, 1, 40, 44, 30};
            for (int32_t j = 1; j <= 44; ++j) {
                for (int32_t k = 1; k <= 30; ++k) word(a, 1, j, k) = node_status::fixed;
            }
            word(a, 1, r.missing_k > 0 ? 1 : 2, std::abs(r.missing_k)) = 0;
            m.rc().points.point_count = run::points_per_buffer - 28;
            ASSERT_EQ(m.rc().io.units.close(7), run::io_ok);
            const plain_box_sweep want = sweep_box_plainly(a, box, 1, 1, 28);
            ASSERT_EQ(want.missing, r.flag);
            point_numbering pn = start_point_numbering(m.rc(), a);
            int32_t missing = 0;
            EXPECT_NE(number_box_nodes(pn, box, 1, missing), 0);
            EXPECT_EQ(m.rc().counts.node_count, 28);
            EXPECT_EQ(missing, r.flag);
            EXPECT_TRUE(std::equal(a.status.begin(), a.status.end(), want.statuses.begin()));
        }
    }
}

}  // namespace
}  // namespace hf::part
