// The lit faces of the view picture weigh depth like the screen axes: a
// white cube turned by rx 30, ry 40, lit by one white light towards
// (0.5, -0.2, 0.84) with ambient 0.2, diffuse 0.6 and no highlight, shows
// its three faces at the greys 255 (0.2 + 0.6 n.l) worked out from the
// turned face normals, in both renderer families, in the hfimage.ps that
// the render popup's colour image writes.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "../../merge/face_tables/merged_model_fixture.h"
#include "graphics/display/view_driver.h"
#include "graphics/raster/render_lighting.h"
#include "graphics/raster/render_popup.h"
#include "graphics/view/view_projection.h"
#include "merge/commands/display_state.h"
#include "merge/face_tables/face_tables.h"
#include "merge/merge_state.h"
#include "platform/draw/image_buffer.h"
#include "platform/window/popup_menu_definitions.h"

namespace hf::graphics::view_lit_faces_test {

namespace fs = std::filesystem;
using merge::testing_support::lattice;
using merge::testing_support::merged_model;

constexpr int32_t colour_image_512 = 61;  // the popup's colour raster image, 512 x 512
constexpr int32_t fill_picture_choice = 9;   // the panel's Picture "Fill"
constexpr int32_t image_side = 512;

// A cube of two by two by two bricks of one part and material, merged.
struct cube_model {
  merged_model m;
  lattice g{3, 3, 3};
  merge::merge_phase_state phase;
  merge::merge_face_tables faces;
  merge::merge_display_state display;
  merge::merge_hooks hooks;
  cube_model() {
    m.set_nodes(g.points());
    m.set_parts(1);
    m.set_part_range(1, 7, 1, 8);
    m.set_materials(1);
    for (int32_t k = 0; k < 2; ++k)
      for (int32_t j = 0; j < 2; ++j)
        for (int32_t i = 0; i < 2; ++i) m.add_brick(g.cell(i, j, k), 1, 63);
    merge::node_table_view nodes = merge::global_node_table(m.rc());
    for (int32_t n = 1; n <= nodes.node_count; ++n) nodes.merged_number(n) = n;
    EXPECT_EQ(merge::build_merge_face_table(m.rc(), faces, m.node_count()), merge::face_table_status::built);
    phase.picture_settings.part_colours[0] = {1.0f, 1.0f, 1.0f};
  }
  merge::merge_context context() { return merge::merge_context{m.rc(), phase, faces, display, hooks}; }
};

// The pixels (red, green, blue) of the colour image in hfimage.ps, row by
// row; empty when the file cannot be read.
std::vector<std::array<int32_t, 3>> picture_pixels(const fs::path& p) {
  std::ifstream in(p);
  std::string line, hex;
  bool data = false;
  while (std::getline(in, line)) {
    const bool pixels = line.size() % 6 == 0 && line.find_first_not_of("0123456789abcdef") == std::string::npos;
    if (line == "image_raster") data = true;
    else if (data && pixels) hex += line;
    else if (data && !hex.empty()) break;
  }
  std::vector<std::array<int32_t, 3>> px;
  for (std::size_t k = 0; k + 6 <= hex.size(); k += 6) {
    const auto byte = [&](std::size_t at) {
      return static_cast<int32_t>(std::strtol(hex.substr(at, 2).c_str(), nullptr, 16));
    };
    px.push_back({byte(k), byte(k + 2), byte(k + 4)});
  }
  return px;
}

// The greys of the three largest grey regions (neither white nor black),
// from left to right by their mean column.
std::vector<int32_t> face_greys_left_to_right(int32_t grid_lines, float perspective) {
  cube_model s;
  graphics_state g;
  g.view.perspective_angle = perspective;
  rotate_view_about_axis(g.view.view_rotation, 1, 30.0f);
  rotate_view_about_axis(g.view.view_rotation, 2, 40.0f);
  set_view_extent(g.view, {0, 0, 0}, {2, 2, 2});

  platform::window::mark_popup_menus_uninitialised();
  render_popup_state popup;
  render_popup_services ps;
  ps.init_render_state = [&g](int32_t mode) {
    init_render_state(g.render, mode);
    if (g.render.image.colour_model == 0 && mode >= 0) {
      // Without a screen window the set-up knows no colour model; the
      // physical window's screen shows true colour.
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
  software_graphics_flag(g.render, grid_lines);
  render_state& rs = g.render;
  set_ambient_constant(rs, 0.2f);
  set_specular_constant(rs, 0.0f);
  set_light_intensity(rs, 0.6f);
  set_light_direction(rs, 0.5f, -0.2f, 0.84f, 1);
  set_light_colour(rs, 1.0f, 1.0f, 1.0f, 1);
  set_light_colour(rs, 0.0f, 0.0f, 0.0f, 2);

  const fs::path dir = fs::temp_directory_path() / ("hf_view_lit_faces_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  picture_context pc{g, s.m.rc().io, s.m.rc().settings, {}, 6};
  merge::merge_context mc = s.context();
  view_physical_picture(pc, mc, view_picture_services{}, 0, 0);
  fs::current_path(here);
  const std::vector<std::array<int32_t, 3>> px = picture_pixels(dir / "hfimage.ps");
  fs::remove_all(dir);
  int32_t mode = 0, width = 0, height = 0;
  platform::draw::set_image_mode(mode);
  platform::draw::set_image_size(width, height);

  EXPECT_EQ(px.size(), static_cast<std::size_t>(image_side) * image_side);
  struct region {
    int64_t count = 0, column_sum = 0;
  };
  std::map<int32_t, region> greys;
  for (std::size_t k = 0; k < px.size(); ++k) {
    const auto& [r, gr, b] = px[k];
    if (r == gr && gr == b && r > 0 && r < 255) {
      greys[r].count += 1;
      greys[r].column_sum += static_cast<int64_t>(k % image_side);
    }
  }
  std::vector<std::pair<int32_t, region>> faces(greys.begin(), greys.end());
  std::sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) { return a.second.count > b.second.count; });
  if (faces.size() > 3) faces.resize(3);
  std::sort(faces.begin(), faces.end(), [](const auto& a, const auto& b) {
    return a.second.column_sum * b.second.count < b.second.column_sum * a.second.count;
  });
  std::vector<int32_t> out;
  for (const auto& [grey, r] : faces) {
    if (r.count > image_side * image_side / 100) out.push_back(grey);
  }
  return out;
}

// The turned normals on the screen: left (-x) (-0.766, 0, 0.643), top (+y)
// (0.321, 0.866, 0.383), right (+z) (0.557, -0.5, 0.663); with the light
// normalised, n.l = 0.157, 0.309, 0.936: greys 75, 98, 194 in parallel
// projection. Faces whose normals lose their depth term come out 51, 51,
// 129. The default perspective bends the faces' planes in screen space and
// moves the greys a few levels.
TEST(ViewLitFaces, TurnedCubeFacesAreLitByTheirTurnedNormals) {
  struct case_ {
    int32_t grid_lines;
    float perspective;
    int32_t tolerance;
  };
  for (const case_& c : {case_{0, 0.0f, 1}, case_{1, 0.0f, 1}, case_{0, 0.3f, 10}, case_{1, 0.3f, 10}}) {
    SCOPED_TRACE(std::string(c.grid_lines == 1 ? "faces with grid lines" : "faces alone") +
                 (c.perspective > 0.0f ? ", perspective" : ", parallel"));
    const std::vector<int32_t> got = face_greys_left_to_right(c.grid_lines, c.perspective);
    std::string seen;
    for (const int32_t grey : got) seen += " " + std::to_string(grey);
    ASSERT_EQ(got.size(), 3u) << "face greys:" << seen;
    const std::array<int32_t, 3> want{75, 98, 194};
    for (std::size_t k = 0; k < 3; ++k)
      EXPECT_NEAR(got[k], want[k], c.tolerance) << "face " << k << " of left, top, right; greys:" << seen;
  }
}

}  // namespace hf::graphics::view_lit_faces_test
