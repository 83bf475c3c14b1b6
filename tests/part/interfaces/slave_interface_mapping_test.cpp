// The mapping of a slave region onto the master nodes of the interface
// file: the eight orientations of a face, whole-ratio refinement and
// coarsening (and the ratios refused), edges walked from the nearer end,
// the status rule, a missing master and a singular matrix.
#include "part/interfaces/slave_interface_mapping.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "../../run/input/command_text_fixture.h"
#include "../smoothing/node_grid_fixture.h"
#include "part/region_commands/interface_commands.h"
#include "run/units/unit_files.h"

namespace hf::part {
namespace {

using run::testing_support::captured_output;
using testing::node_grid;

constexpr int32_t unit = run::unit_number(run::run_unit::interface_records);

// A master side: nu x nv nodes, node (u, v) at `at(u, v)`, first direction
// fastest, written to unit 28 after a few records of another interface.
class SlaveMapping : public ::testing::Test {
protected:
    void SetUp() override { fresh_file(); }
    // An empty interface file.
    void fresh_file() {
        if (io.units.is_open(unit)) {
            ASSERT_EQ(io.units.close(unit), run::io_ok);
        }
        ASSERT_EQ(io.units.open_scratch(unit, run::unit_form::unformatted, run::unit_access::direct, 16), run::io_ok);
        next_record = 1;
    }
    void write_master(int32_t number, int32_t nu, int32_t nv, const std::function<point3(int32_t, int32_t)>& at,
                      int corner_word = 2) {
        for (int32_t n = 0; n < other_records; ++n) ASSERT_EQ(write_interface_node(io, next_record++, {9, 9, 9, number + 1}), run::io_ok);
        for (int32_t v = 1; v <= nv; ++v) {
            for (int32_t u = 1; u <= nu; ++u) {
                const point3 p = at(u, v);
                ASSERT_EQ(write_interface_node(io, next_record++, {p[0], p[1], p[2], number}), run::io_ok);
            }
        }
        table.assign(static_cast<std::size_t>(number) * interface_table_words, 0);
        const std::size_t entry = static_cast<std::size_t>(number - 1) * interface_table_words;
        const auto put = [&](int word, float value) {
            table[entry + static_cast<std::size_t>(word - 1)] = std::bit_cast<int32_t>(value);
        };
        const std::array<point3, 4> corners{at(1, 1), at(nu, 1), at(nu, nv), at(1, nv)};
        for (int c = 0; c < 4; ++c) {
            for (int k = 0; k < 3; ++k) put(corner_word + 3 * c + k, corners[static_cast<std::size_t>(c)][static_cast<std::size_t>(k)]);
        }
        put(14, static_cast<float>(nu));
        put(15, static_cast<float>(nv));
    }
    interface_failure map(node_grid& g, const std::array<int32_t, 6>& bounds, int32_t number = 1,
                          interface_transform transform = {}, coordinate_frame frame = {}, int32_t corner_set = 0) {
        part_node_arrays nodes = g.arrays();
        return map_slave_interface_faces(io, table, {bounds, number, transform, corner_set}, frame, nodes, records);
    }

    run::command_io io;
    std::vector<int32_t> table;
    int64_t records = 0;
    int32_t other_records = 4;
    int64_t next_record = 1;
};

// Slave node (i, j) of a k face starts at (i - 1, j - 1, 0); master node z
// values tell which master node a slave node took.
node_grid k_face(int32_t ni, int32_t nj, int32_t code = node_status::interpolated) {
    node_grid g(ni, nj, 1, code);
    g.place([](int32_t i, int32_t j, int32_t) { return std::array<float, 3>{float(i - 1), float(j - 1), 0.0F}; });
    return g;
}

TEST_F(SlaveMapping, EveryOrientationPairsEachNodeWithItsMaster) {
    // Slave corners in the order of the orientation rows: (0,0) (2,0) (2,2) (0,2).
    const std::array<point3, 4> slave{{{0, 0, 0}, {2, 0, 0}, {2, 2, 0}, {0, 2, 0}}};
    for (int o = 1; o <= 8; ++o) {
        SCOPED_TRACE(o);
        fresh_file();
        const auto& row = face_orientation_table[static_cast<std::size_t>(o - 1)];
        const point3 m1 = slave[static_cast<std::size_t>(row[0] - 1)], m2 = slave[static_cast<std::size_t>(row[1] - 1)];
        const point3 m4 = slave[static_cast<std::size_t>(row[3] - 1)];
        // Master node (u, v) on the parallelogram of corners 1, 2 and 4; its
        // z carries its record number.
        const auto at = [&](int32_t u, int32_t v) {
            const float a = float(u - 1) / 2.0F, b = float(v - 1) / 2.0F;
            point3 p{};
            for (std::size_t k = 0; k < 2; ++k) p[k] = m1[k] + a * (m2[k] - m1[k]) + b * (m4[k] - m1[k]);
            p[2] = 0.001F * float(u + 3 * (v - 1));
            return p;
        };
        write_master(1, 3, 3, at);
        node_grid g = k_face(3, 3);
        ASSERT_EQ(map(g, {1, 1, 1, 3, 3, 1}), interface_failure::mapped);
        EXPECT_EQ(records, other_records + 9);
        for (int32_t v = 1; v <= 3; ++v) {
            for (int32_t u = 1; u <= 3; ++u) {
                const point3 p = at(u, v);
                const int32_t i = static_cast<int32_t>(std::lround(p[0])) + 1, j = static_cast<int32_t>(std::lround(p[1])) + 1;
                EXPECT_EQ(g.fz(i, j, 1), p[2]) << u << " " << v;
                EXPECT_FLOAT_EQ(g.fx(i, j, 1), p[0]);
                EXPECT_EQ(g.status[g.at(i, j, 1)], node_status::fixed);
            }
        }
    }
}

TEST_F(SlaveMapping, WholeRatiosRefineOrCoarsenAndOthersAreRefused) {
    struct ratio_case {
        const char* name;
        int32_t slave_i, master_u;
        interface_failure result;
    };
    const ratio_case cases[] = {
        {"9 slave nodes on 5", 9, 5, interface_failure::mapped},
        {"5 slave nodes on 9", 5, 9, interface_failure::mapped},
        {"10 slave nodes on 4", 10, 4, interface_failure::mapped},
        {"10 slave nodes on 5", 10, 5, interface_failure::incompatible},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_file();
        // The master spans x from 0 to slave_i - 1 along u, y 0 .. 1 along v,
        // its z the square of x, so that interpolated nodes show.
        const float length = float(c.slave_i - 1);
        const auto at = [&](int32_t u, int32_t v) {
            const float x = length * float(u - 1) / float(c.master_u - 1);
            return point3{x, float(v - 1), x * x};
        };
        write_master(1, c.master_u, 2, at);
        node_grid g = k_face(c.slave_i, 2, 0);
        g.place([](int32_t i, int32_t j, int32_t) {
            return std::array<float, 3>{float(i - 1), float(j - 1), float((i - 1) * (i - 1))};
        });
        const std::vector<int32_t> before = g.z;
        ASSERT_EQ(map(g, {1, 1, 1, c.slave_i, 2, 1}), c.result);
        if (c.result != interface_failure::mapped) {
            EXPECT_EQ(g.z, before);
            EXPECT_EQ(g.status[0], 0);
            continue;
        }
        EXPECT_EQ(records, other_records + 2 * c.master_u);
        const int32_t step = c.slave_i > c.master_u ? (c.slave_i - 1) / (c.master_u - 1) : 1;
        for (int32_t j = 1; j <= 2; ++j) {
            for (int32_t i = 1; i <= c.slave_i; ++i) {
                const float x = float(i - 1);
                EXPECT_FLOAT_EQ(g.fx(i, j, 1), x) << i;
                // Nodes between two master nodes lie on the chord between them.
                const int32_t lo = (i - 1) / step * step + 1, hi = std::min(lo + step, c.slave_i);
                const float xl = float(lo - 1), xh = float(hi - 1);
                const float w = hi == lo ? 0.0F : (x - xl) / (xh - xl);
                EXPECT_NEAR(g.fz(i, j, 1), (1 - w) * xl * xl + w * xh * xh, 1e-4F) << i;
                EXPECT_EQ(g.status[g.at(i, j, 1)], node_status::fixed) << i;
            }
        }
    }
}

TEST_F(SlaveMapping, EdgesWalkFromTheEndNearerTheMastersFirstNode) {
    struct edge_case {
        const char* name;
        float master_first_x;  // the master runs from here to 4 - it
        bool reversed;
    };
    const edge_case cases[] = {
        {"same direction", 0.0F, false},
        {"opposite direction", 4.0F, true},
        {"a tie walks from the low end", 2.0F, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fresh_file();
        const float span = 4.0F - 2.0F * c.master_first_x;
        write_master(1, 5, 1, [&](int32_t u, int32_t) {
            return point3{c.master_first_x + span * float(u - 1) / 4.0F, 0.0F, float(u)};
        });
        node_grid g = k_face(5, 1);
        ASSERT_EQ(map(g, {1, 1, 1, 5, 1, 1}), interface_failure::mapped);
        EXPECT_EQ(g.fz(c.reversed ? 5 : 1, 1, 1), 1.0F);
        EXPECT_EQ(g.fz(c.reversed ? 1 : 5, 1, 1), 5.0F);
    }
}

TEST_F(SlaveMapping, SingleNodesStatusRuleAndSpanMismatch) {
    write_master(1, 1, 1, [](int32_t, int32_t) { return point3{7, 8, 9}; });
    node_grid g = k_face(2, 2);
    g.status[g.at(2, 2, 1)] = -105 + 5;  // a special node
    ASSERT_EQ(map(g, {2, 2, 1, 2, 2, 1}), interface_failure::mapped);
    EXPECT_EQ(g.fx(2, 2, 1), 7.0F);
    EXPECT_EQ(g.fz(2, 2, 1), 9.0F);
    EXPECT_EQ(g.status[g.at(2, 2, 1)], -105);
    EXPECT_EQ(records, other_records + 1);

    g.status[g.at(1, 1, 1)] = node_status::dead_last;
    ASSERT_EQ(map(g, {1, 1, 1, 1, 1, 1}), interface_failure::mapped);
    EXPECT_EQ(g.status[g.at(1, 1, 1)], node_status::fixed);
    // A face against a single master node.
    EXPECT_EQ(map(g, {1, 1, 1, 2, 2, 1}), interface_failure::incompatible);
}

TEST_F(SlaveMapping, SingularMatrixIsRefusedBeforeAnyNodeMoves) {
    write_master(1, 2, 2, [](int32_t u, int32_t v) { return point3{float(u - 1), float(v - 1), 0.5F}; });
    node_grid g = k_face(2, 2);
    const std::vector<int32_t> before = g.z;
    // A first mapping through a regular matrix leaves its inverse behind;
    // the singular one must not map with it.
    interface_transform regular;
    ASSERT_EQ(map(g, {1, 1, 1, 2, 2, 1}, 1, regular), interface_failure::mapped);
    node_grid h = k_face(2, 2);
    interface_transform singular;
    singular.m = {1, 0, 0, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(map(h, {1, 1, 1, 2, 2, 1}, 1, singular), interface_failure::incompatible);
    EXPECT_EQ(h.z, before);
}

TEST_F(SlaveMapping, SearchStepsOverEarlierInterfacesByTheirCounts) {
    // Interface 2 comes first: 5 records whose count is in the table; all but
    // its first carry number 1, which a record-by-record search would take.
    other_records = 0;
    for (int32_t n = 0; n < 5; ++n) ASSERT_EQ(write_interface_node(io, next_record++, {9, 9, 9, n == 0 ? 2 : 1}), run::io_ok);
    write_master(1, 2, 2, [](int32_t u, int32_t v) { return point3{float(u - 1), float(v - 1), 0.25F}; });
    table.resize(2 * interface_table_words, 0);
    table[interface_table_words] = std::bit_cast<int32_t>(5.0F);
    table[0] = std::bit_cast<int32_t>(4.0F);
    node_grid g = k_face(2, 2);
    ASSERT_EQ(map(g, {1, 1, 1, 2, 2, 1}), interface_failure::mapped);
    EXPECT_EQ(g.fz(2, 2, 1), 0.25F);
    EXPECT_EQ(records, 9);
    EXPECT_EQ(interface_file_end(io, table), 10);
}

TEST_F(SlaveMapping, MissingMasterIsReported) {
    write_master(1, 2, 2, [](int32_t u, int32_t v) { return point3{float(u - 1), float(v - 1), 0}; });
    node_grid g = k_face(2, 2);
    const std::vector<int32_t> before = g.x;
    captured_output out;
    EXPECT_EQ(map(g, {1, 1, 1, 2, 2, 1}, 9), interface_failure::missing_master);
    EXPECT_NE(out.text().find(" error - block interface       9 does not exist"), std::string::npos);
    EXPECT_EQ(g.x, before);
}

TEST_F(SlaveMapping, CylinderAnglesContinueAcrossHalfATurn) {
    // A slave j face of a cylinder part: r 1..2 along i, theta 170..190
    // along k; the master holds the same points in Cartesian form.
    node_grid g(2, 1, 3, node_status::interpolated);
    g.place([](int32_t i, int32_t, int32_t k) {
        return std::array<float, 3>{float(i), 170.0F + 10.0F * float(k - 1), 0.0F};
    });
    const coordinate_frame cylinder{part_coordinate_kind::cylindrical, 0.017453292F};
    write_master(1, 2, 3, [&](int32_t u, int32_t v) {
        const float r = float(u), t = (170.0F + 10.0F * float(v - 1) - 5.0F) * cylinder.degrees_to_radians;
        return point3{r * std::cos(t), r * std::sin(t), 0.0F};
    });
    ASSERT_EQ(map(g, {1, 1, 1, 2, 1, 3}, 1, {}, cylinder), interface_failure::mapped);
    EXPECT_NEAR(g.fy(1, 1, 3), 185.0F, 1e-3F);
    EXPECT_NEAR(g.fy(2, 1, 2), 175.0F, 1e-3F);
    EXPECT_NEAR(g.fx(2, 1, 3), 2.0F, 1e-5F);
}

}  // namespace
}  // namespace hf::part
