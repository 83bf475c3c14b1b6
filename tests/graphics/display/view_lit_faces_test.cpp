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

#include "graphics/raster/render_lighting.h"
#include "graphics/view/view_projection.h"
#include "view_image_fixture.h"

namespace hf::graphics::view_lit_faces_test {

namespace fs = std::filesystem;

constexpr int32_t image_side = 512;

// A white cube of two by two by two bricks of one part and material.
struct cube_model : testing::merged_cube {
  cube_model() : merged_cube(1, [](int32_t, int32_t, int32_t) { return 1; }) {
    phase.picture_settings.part_colours[0] = {1.0f, 1.0f, 1.0f};
  }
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

  testing::choose_colour_image(g);
  software_graphics_flag(g.render, grid_lines);
  render_state& rs = g.render;
  set_ambient_constant(rs, 0.2f);
  set_specular_constant(rs, 0.0f);
  set_light_intensity(rs, 0.6f);
  set_light_direction(rs, 0.5f, -0.2f, 0.84f, 1);
  set_light_colour(rs, 1.0f, 1.0f, 1.0f, 1);
  set_light_colour(rs, 0.0f, 0.0f, 0.0f, 2);

  const fs::path dir = fs::temp_directory_path() / ("hf_view_lit_faces_" + std::to_string(::getpid()));
  testing::render_view_in(dir, g, s);
  const std::vector<std::array<int32_t, 3>> px = picture_pixels(dir / "hfimage.ps");
  fs::remove_all(dir);
  testing::reset_image_mode();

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
