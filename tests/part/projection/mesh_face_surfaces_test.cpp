// Surfaces made of mesh faces: the grid of a face fixed in j, the Cartesian
// points of cylinder and sphere parts, faces that touch deleted bricks and a
// surface number given twice.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>

#include "block_pass_fixture.h"
#include "part/projection/mesh_face_surfaces.h"

namespace hf::part {
namespace {

float real_at(std::span<const int32_t> w, int32_t position, int word) {
    return std::bit_cast<float>(w[static_cast<std::size_t>(position + word - 1)]);
}

// The block part of the fixture with the bucket cell size of a test.
struct face_part : testing::block_pass_part {
    geometry::bucket_cell_sizer sizer = [](int64_t, float dx, float dy, float dz) {
        return std::max({dx, dy, dz}) / 4.0f;
    };
    explicit face_part(std::string_view text) : block_pass_part(text) {}
    void add_face(region_bound_block reduced, int32_t surface) {
        part_index_space& space = part.st().space;
        std::copy(reduced.begin(), reduced.end(), space.current_region.begin());
        space.current_region[6] = surface;
        ASSERT_EQ(append_region_record(part.lists(), region_list::face_surfaces, face_surface_record_fields),
                  region_list_status::ok);
    }
    std::span<const int32_t> header(int32_t s) {
        return part.rc().ws.array(run::ws_slot::surface_table).subspan(5 * static_cast<std::size_t>(s - 1), 5);
    }
    std::span<const int32_t> grid() { return part.rc().ws.array(run::ws_slot::surface_index); }
};

TEST(FaceSurfaces, FaceFixedInJBecomesAPointTable) {
    face_part p("1 3 ; 1 2 ; 1 4 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\n");
    p.add_face({1, 1, 1, 2, 1, 2}, 2);
    EXPECT_EQ(estimate_face_surface_storage(p.part.rc().ws, p.part.st()), 10 * 12 + 31);
    const int32_t before = p.part.rc().ws.get_ws_array_length(run::ws_slot::surface_index);
    build_face_surfaces(*p.ctx, p.sizer);

    const std::span<const int32_t> h = p.header(2);
    EXPECT_EQ(h[0], 7);
    EXPECT_EQ(h[1], 0);
    EXPECT_EQ(h[2], before);
    EXPECT_EQ(h[3], 0);
    EXPECT_EQ(h[4], 0);
    const std::span<const int32_t> w = p.part.rc().ws.array(run::ws_slot::surface_parameters);
    for (int k = 1; k <= 20; ++k) EXPECT_EQ(std::bit_cast<float>(w[20 + k - 1]), k == 4 ? 2.0f : 0.0f) << k;
    EXPECT_EQ(p.part.rc().counts.max_surface_grid_points, 12);

    const std::span<const int32_t> g = p.grid();
    const int32_t at = h[2];
    EXPECT_EQ(real_at(g, at, 1), 3.0f);  // points per row: i
    EXPECT_EQ(real_at(g, at, 2), 4.0f);  // rows: k
    const int32_t cells = static_cast<int32_t>(real_at(g, at, 12));
    EXPECT_EQ(cells, static_cast<int32_t>(real_at(g, at, 9) * real_at(g, at, 10) * real_at(g, at, 11)));
    // Words 15-26: no translation, the identity matrix.
    for (int word = 15; word <= 26; ++word) {
        EXPECT_EQ(real_at(g, at, word), word == 18 || word == 22 || word == 26 ? 1.0f : 0.0f) << word;
    }
    // Point (row 3, column 2) is node (2, 1, 3).
    EXPECT_EQ(real_at(g, at, 26 + 8), 1.0f);
    EXPECT_EQ(real_at(g, at, 26 + 12 + 8), 0.0f);
    EXPECT_EQ(real_at(g, at, 26 + 24 + 8), 2.0f);
    // The record: header, points, cell table (C + 2), the list area L (the
    // entries and one word more, the start of the cell after the last), three words.
    const int32_t start = at + 26 + 36;
    const int32_t lists = g[static_cast<std::size_t>(start + cells)];
    EXPECT_EQ(static_cast<int32_t>(g.size()) - at, 26 + 36 + (cells + 2) + lists + 3);
}

TEST(FaceSurfaces, CylinderAndSpherePartsGiveCartesianPoints) {
    for (int32_t kind : {2, 3}) {
        SCOPED_TRACE(kind);
        face_part p("1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\n");
        p.part.st().copy.part_coordinate_kind = kind;
        // Node (1, 1, 1) at radius 1, theta 0, and phi 90 or z 0.5.
        p.nodes.x.set(0, 1.0f);
        p.nodes.y.set(0, 0.0f);
        p.nodes.z.set(0, kind == 3 ? 90.0f : 0.5f);
        p.add_face({1, 1, 1, 2, 2, 1}, 1);
        build_face_surfaces(*p.ctx, p.sizer);
        const int32_t at = p.header(1)[2];
        const std::span<const int32_t> g = p.grid();
        EXPECT_NEAR(real_at(g, at, 27), kind == 3 ? 0.0f : 1.0f, 1e-6f);
        EXPECT_NEAR(real_at(g, at, 27 + 4), 0.0f, 1e-6f);
        EXPECT_NEAR(real_at(g, at, 27 + 8), kind == 3 ? 1.0f : 0.5f, 1e-6f);
    }
}

TEST(FaceSurfaces, DeletedBricksAndARepeatedNumber) {
    face_part p("1 2 3 ; 1 2 ; 1 2 ; 0 1 2 ; 0 1 ; 0 1 ;\nde 2 1 1 3 2 2\nendpart\n");
    p.add_face({1, 1, 1, 3, 1, 2}, 1);  // touches the deleted brick
    p.add_face({1, 1, 1, 2, 1, 2}, 2);
    p.add_face({1, 1, 1, 1, 2, 2}, 2);  // the same number again: replaces the first
    EXPECT_EQ(estimate_face_surface_storage(p.part.rc().ws, p.part.st()), 2 * (10 * 4 + 31));
    build_face_surfaces(*p.ctx, p.sizer);
    EXPECT_EQ(p.header(1)[0], 0);
    EXPECT_EQ(p.header(2)[0], 7);
    const int32_t second = p.header(2)[2];
    EXPECT_GT(second, 0);  // the first grid stays before it, unreferenced
    EXPECT_EQ(real_at(p.grid(), second, 1), 2.0f);   // j
    EXPECT_EQ(real_at(p.grid(), second, 26 + 1), 0.0f);  // every point at i = 1
    EXPECT_EQ(real_at(p.grid(), second, 26 + 4), 0.0f);
}

TEST(FaceSurfaces, ReplacingTheCachedSurfaceClearsTheCache) {
    face_part p("1 2 ; 1 2 ; 1 2 ; 0 1 ; 0 1 ; 0 1 ;\nendpart\n");
    p.add_face({1, 1, 1, 2, 2, 1}, 2);
    for (const int32_t cached : {2, 3}) {
        SCOPED_TRACE(cached);
        int32_t word = cached;
        p.part.st().projection_cache_surface = &word;
        build_face_surfaces(*p.ctx, p.sizer);
        EXPECT_EQ(word, cached == 2 ? 0 : cached);  // another surface's data stays
    }
}

}  // namespace
}  // namespace hf::part
