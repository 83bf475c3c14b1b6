// A part for the node commands: reduced index m of every direction at full
// index 2m - 1, so that a full node lies between two reduced ones, with node
// arrays holding x = I, y = J, z = K (or angles set by the test) and status 0;
// and the same part with surface and 3D curve tables for point identifiers.
#pragma once

#include <array>
#include <bit>
#include <string>

#include "part/node_arrays/part_node_arrays.h"
#include "part/region_commands/node_placement_commands.h"
#include "geometry/surfaces/surface_records.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "run/input/keyword_reader.h"
#include "region_command_fixture.h"

namespace hf::part::testing_support {

class node_command_test : public region_command_test {
protected:
    void SetUp() override {
        region_command_test::SetUp();
        make_part({4, 4, 3});
    }
    void make_part(std::array<int32_t, 3> reduced,
                   part_coordinate_kind kind = part_coordinate_kind::cartesian) {
        for (std::size_t d = 0; d < 3; ++d) {
            space.reduced_index_counts[d] = reduced[d];
            space.reduced_index_maps[d].fill(0);
            for (int32_t m = 1; m <= reduced[d]; ++m) {
                space.reduced_index_maps[d][static_cast<std::size_t>(m - 1)] = 2 * m - 1;
            }
            part.full_counts[d] = 2 * reduced[d] - 1;
        }
        part.coordinate_kind = kind;
        const int64_t n = int64_t{part.full_counts[0]} * part.full_counts[1] * part.full_counts[2];
        for (run::ws_slot slot : std::span(run::part_node_slots).first(4)) ASSERT_TRUE(ws.resize_ws_array(slot, n));
        part_node_arrays a = nodes();
        for (int32_t K = 1; K <= part.full_counts[2]; ++K) {
            for (int32_t J = 1; J <= part.full_counts[1]; ++J) {
                for (int32_t I = 1; I <= part.full_counts[0]; ++I) {
                    const std::size_t w = a.node_position(I, J, K);
                    a.x.set(w, static_cast<float>(I));
                    a.y.set(w, static_cast<float>(J));
                    a.z.set(w, static_cast<float>(K));
                    a.status[w] = 0;
                }
            }
        }
    }
    part_node_arrays nodes() {
        return node_arrays_of(ws, part.full_counts[0], part.full_counts[1], part.full_counts[2]);
    }
    std::array<float, 3> node(int32_t I, int32_t J, int32_t K) {
        part_node_arrays a = nodes();
        const std::size_t w = a.node_position(I, J, K);
        return {a.x[w], a.y[w], a.z[w]};
    }
    void set_node(int32_t I, int32_t J, int32_t K, std::array<float, 3> p) {
        part_node_arrays a = nodes();
        const std::size_t w = a.node_position(I, J, K);
        a.x.set(w, p[0]);
        a.y.set(w, p[1]);
        a.z.set(w, p[2]);
    }
    void set_status(int32_t I, int32_t J, int32_t K, int32_t code) {
        part_node_arrays a = nodes();
        a.status[a.node_position(I, J, K)] = code;
    }
    // Reads the command keyword of the first typed line, as the part loop does.
    std::string take_keyword() {
        std::string word;
        EXPECT_EQ(run::read_keyword(io, " block>", word), 0);
        return word;
    }
    // The current input line as it stands now, without trailing blanks.
    std::string input_line_text() {
        std::string text(io.input.line.begin(), io.input.line.end() - 1);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        return text;
    }
    static float real(int32_t word) { return std::bit_cast<float>(word); }
    static int32_t real_word(float v) { return std::bit_cast<int32_t>(v); }

    part_node_geometry part;
};

// geometry_table_test: the geometry tables in the work space: curve 1 of three points, curve 2
// without points; surface 1 a polygon surface, 2 a grid surface, 3 a trimmed
// surface, 4 analytic (no stored points), 5 undefined.
class geometry_table_test : public node_command_test {
protected:
    void SetUp() override {
        node_command_test::SetUp();
        tables = {5, 2};
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::curve3d_records, 2 * geometry::curve3d_record_words));
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::curve3d_points, 12));
        curve_word(1, 3) = 3;
        curve_word(1, 4) = 3;  // points after word 3 of slot 84
        for (int w = 4; w <= 12; ++w) {
            ws.array(run::ws_slot::curve3d_points)[static_cast<std::size_t>(w - 1)] = real_word(static_cast<float>(w));
        }
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 5 * geometry::surface_header_words));
        ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, 400));
        // Polygon surface: 2 polygons of 6 nodes, coordinates at q = 100.
        define_surface(1, 24, 0);
        data(0, 1) = real_word(2.0f);
        data(0, 9) = real_word(6.0f);
        data(0, 10) = 100;
        const int32_t corners[] = {1, 2, 3, 4, 3, 4, 5, 6};
        for (int c = 0; c < 8; ++c) data(0, 27 + c) = corners[c];
        for (int v = 1; v <= 6; ++v) {
            element(100 + v) = real_word(10.0f * v);
            element(106 + v) = real_word(10.0f * v + 1.0f);
            element(112 + v) = real_word(10.0f * v + 2.0f);
        }
        // Grid surface of 3 x 2 points at p = 150.
        define_surface(2, 5, 150);
        data(150, 1) = real_word(3.0f);
        data(150, 2) = real_word(2.0f);
        for (int m = 1; m <= 6; ++m) {
            data(150, 26 + m) = real_word(m * 1.0f);
            data(150, 32 + m) = real_word(m * 1.0f + 0.25f);
            data(150, 38 + m) = real_word(m * 1.0f + 0.5f);
        }
        // Trimmed surface: 2 x 2 grid, 3 extra points, 2 triangles at p = 220.
        define_surface(3, 27, 220);
        data(220, 1) = real_word(2.0f);
        data(220, 2) = real_word(2.0f);
        data(220, 21) = real_word(3.0f);
        data(220, 22) = real_word(2.0f);
        for (int m = 1; m <= 7; ++m) {
            data(220, 34 + m) = real_word(100.0f + m);
            data(220, 41 + m) = real_word(200.0f + m);
            data(220, 48 + m) = real_word(300.0f + m);
        }
        const int64_t triangles = 34 + 21 + 1;  // after the points and one mask word
        const int32_t extra[] = {1, 2, 3, 3, 2, 1};
        for (int t = 0; t < 2; ++t) {
            for (int c = 0; c < 3; ++c) data(220, triangles + 9 * t + c + 1) = extra[3 * t + c];
        }
        define_surface(4, 1, -1);
    }
    int32_t& curve_word(int32_t n, int w) {
        return ws.array(run::ws_slot::curve3d_records)[static_cast<std::size_t>(geometry::curve3d_record_words * (n - 1) + w - 1)];
    }
    void define_surface(int32_t s, int32_t type, int32_t p) {
        ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(geometry::surface_header_words * (s - 1))] = type;
        ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(geometry::surface_header_words * (s - 1) + 2)] = p;
    }
    int32_t& element(int64_t e) { return ws.array(run::ws_slot::surface_index)[static_cast<std::size_t>(e - 1)]; }
    int32_t& data(int64_t p, int64_t w) { return element(p + w); }

    point_identifier_tables tables;
};

}  // namespace hf::part::testing_support
