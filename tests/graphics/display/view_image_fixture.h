// Fixtures of the view picture's raster-file tests: a merged cube of two by
// two by two bricks, the render popup's 512 x 512 colour image chosen as the
// physical window's Control-click menu chooses it, and the view rendered into
// hfimage.ps in a folder of its own.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>

#include "../../merge/face_tables/merged_model_fixture.h"
#include "graphics/display/view_driver.h"
#include "graphics/raster/render_popup.h"
#include "merge/commands/display_state.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"
#include "platform/draw/image_buffer.h"
#include "platform/window/popup_menu_definitions.h"

namespace hf::graphics::testing {

inline constexpr int32_t colour_image_512 = 61;  // the popup's colour raster image, 512 x 512
inline constexpr int32_t fill_picture_choice = 9;  // the panel's Picture "Fill"

// Two by two by two bricks of one part, brick (i, j, k) of material
// material_of(i, j, k) among `materials`, merged, with its face table.
struct merged_cube {
    merge::testing_support::merged_model m;
    merge::testing_support::lattice g{3, 3, 3};
    merge::merge_phase_state phase;
    merge::merge_face_tables faces;
    merge::merge_display_state display;
    merge::merge_hooks hooks;
    merged_cube(int32_t materials, const std::function<int32_t(int32_t, int32_t, int32_t)>& material_of) {
        m.set_nodes(g.points());
        m.set_parts(1);
        m.set_part_range(1, 7, 1, 8);
        m.set_materials(materials);
        for (int32_t k = 0; k < 2; ++k)
            for (int32_t j = 0; j < 2; ++j)
                for (int32_t i = 0; i < 2; ++i) m.add_brick(g.cell(i, j, k), material_of(i, j, k), 63);
        merge::node_table_view nodes = merge::global_node_table(m.rc());
        for (int32_t n = 1; n <= nodes.node_count; ++n) nodes.merged_number(n) = n;
        EXPECT_EQ(merge::build_merge_face_table(m.rc(), faces, m.node_count()), merge::face_table_status::built);
    }
    merge::merge_context context() { return merge::merge_context{m.rc(), phase, faces, display, hooks}; }
};

// The Control-click popup of the physical window: the screen's colour
// model, the fill picture, and the item of the 512 x 512 colour image.
inline void choose_colour_image(graphics_state& g) {
    platform::window::mark_popup_menus_uninitialised();
    render_popup_state popup;
    render_popup_services ps;
    ps.init_render_state = [&g](int32_t mode) {
        init_render_state(g.render, mode);
        if (g.render.image.colour_model == 0 && mode >= 0) {
            // Without a screen window the set-up knows no colour model; the
            // popup is the physical window's, whose screen shows true colour.
            g.render.image.colour_model = 4;
            g.render.lighting.lighting_switch = 2;
        }
    };
    ps.software_graphics_flag = [&g](int32_t request) { return software_graphics_flag(g.render, request); };
    ps.query_graphics_option = [](int32_t code) {
        return code == 7 ? fill_picture_choice : first_graphics_option_state(code);
    };
    int32_t answers = 0;
    ps.show_popup_menu = [&answers](int32_t) { return answers++ == 0 ? colour_image_512 : 0; };
    window_control_popup(popup, g.render, ps);
    EXPECT_EQ(popup.output_state, 2);
}

// The view of the cube drawn in folder `dir` (made if need be), where the
// image mode writes hfimage.ps.
inline void render_view_in(const std::filesystem::path& dir, graphics_state& g, merged_cube& s) {
    std::filesystem::create_directories(dir);
    const std::filesystem::path here = std::filesystem::current_path();
    std::filesystem::current_path(dir);
    picture_context pc{g, s.m.rc().io, s.m.rc().settings, {}, 6};
    merge::merge_context mc = s.context();
    view_physical_picture(pc, mc, view_picture_services{}, 0, 0);
    std::filesystem::current_path(here);
}

// The image mode and size back as at the start, for the tests after.
inline void reset_image_mode() {
    int32_t mode = 0, width = 0, height = 0;
    platform::draw::set_image_mode(mode);
    platform::draw::set_image_size(width, height);
}

}  // namespace hf::graphics::testing
