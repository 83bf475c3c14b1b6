// The view picture's surfaces, curves, triad and depth range: a skewed point
// grid surface rendered by the view driver into the kept image, its depth
// range, the raster picture file read back by Ghostscript, and the parts of
// the scene measured alone.
#include "graphics/display/view_surface_passes.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <unistd.h>
#include <vector>

#include "../../merge/merge_run_fixture.h"
#include "geometry/surfaces/surface_records.h"
#include "graphics/display/view_driver.h"
#include "graphics/view/view_projection.h"
#include "merge/commands/display_state.h"
#include "merge/merge_state.h"
#include "platform/draw/image_buffer.h"
#include "run/work_space/work_space.h"

namespace hf::graphics::view_surface_passes_test {

namespace fs = std::filesystem;

// Surface 1: a skewed 4 x 3 point grid (type 7) around the origin, in front
// of nothing else.
void put_grid_surface(run::work_space& ws) {
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, geometry::surface_header_words));
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, 26 + 3 * 12));
  auto table = ws.array(run::ws_slot::surface_table);
  table[0] = 7, table[1] = 1, table[2] = 0;
  auto index = ws.array(run::ws_slot::surface_index);
  const auto real = [&](int64_t element, float v) { index[static_cast<std::size_t>(element - 1)] = std::bit_cast<int32_t>(v); };
  real(1, 4.0f), real(2, 3.0f);
  for (int32_t j = 0; j < 3; ++j)
    for (int32_t i = 0; i < 4; ++i) {
      const int32_t k = i + 4 * j;
      real(27 + k, -0.6f + 0.4f * static_cast<float>(i) + 0.05f * static_cast<float>(j));
      real(27 + 12 + k, -0.5f + 0.5f * static_cast<float>(j) + 0.03f * static_cast<float>(i));
      real(27 + 24 + k, 0.1f * static_cast<float>(i) - 0.05f * static_cast<float>(j));
    }
}

// A view picture of the merged model with surface 1 shown, kept in a record.
struct view_run {
  merge::testing::merge_run m;
  graphics_state g;
  std::vector<int32_t> record;
  explicit view_run(bool shell = false) {
    if (shell) m.add_part({{-0.5f, -0.5f, 0.3f}, {0.5f, -0.4f, 0.3f}, {0.4f, 0.5f, 0.35f}, {-0.5f, 0.4f, 0.3f}});
    (void)m.enter("control\n");
    if (shell) put_shell_face();
    put_grid_surface(m.rc().ws);
    g.physical_pane = window_pane{0, 64, 0, 48};
  }
  // One shell face on the part's four nodes, material 1 of part 1, shown.
  void put_shell_face() {
    run::work_space& ws = m.rc().ws;
    ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::merge_face_table, 6));
    auto f = ws.array(run::ws_slot::merge_face_table);
    f[0] = 1, f[1] = 2, f[2] = 3, f[3] = 4, f[4] = 1 | (1 << 12), f[5] = 0;
    if (ws.get_ws_array_length(run::ws_slot::material_headers) < 10) {
      ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::material_headers, 10));
    }
    ws.array(run::ws_slot::material_headers)[4] = 1;
    ws.array(run::ws_slot::part_ranges)[10] = 1;
    m.session().faces().solid_face_count = 0;
    m.session().faces().face_record_count = 1;
  }
  void render(int32_t interiors, int32_t triad, int32_t item = 0) {
    merge::merge_context mc = m.context();
    mc.phase.picture.merge_picture_code = item;
    mc.phase.display_mode_word = 6;
    mc.display.services.surface_count = [] { return 1; };
    mc.phase.picture_settings.surface_interiors_flag = interiors;
    m.rc().pictures.triad_flag = triad;
    g.view.model_to_view_scale = 0.5f;
    g.view.model_extent = {-1, -1, -1, 1, 1, 1};
    picture_context pc{g, m.rc().io, m.rc().settings, {}, 6};
    view_picture_services services;
    services.window_record = [this](int64_t words) {
      if (record.size() < static_cast<std::size_t>(words)) record.assign(static_cast<std::size_t>(words), 0);
      return std::span<int32_t>(record);
    };
    services.window_size = [] { return std::array<int32_t, 2>{64, 48}; };
    view_physical_picture(pc, mc, services, 0, 0);
  }
  int32_t pixel(int32_t row, int32_t column) const {
    return record[static_cast<std::size_t>(view_record_header_words + row * 64 + column)];
  }
  int32_t lit_pixels(int32_t r0, int32_t r1, int32_t c0, int32_t c1) const {
    int32_t n = 0;
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c) n += pixel(r, c) != 0;
    return n;
  }
  int32_t pixels_of(int32_t colour, int32_t r0, int32_t r1, int32_t c0, int32_t c1) const {
    int32_t n = 0;
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c) n += pixel(r, c) == colour;
    return n;
  }
  // The depth code of a pixel: the buffer follows the image, two codes a
  // word, column by column.
  int32_t depth_code(int32_t row, int32_t column) const {
    const auto i = static_cast<std::size_t>(column * 48 + row);
    const int32_t w = record[static_cast<std::size_t>(view_record_header_words + 64 * 48) + i / 2];
    return i % 2 == 1 ? (w >> 16) & 0xFFFF : w & 0xFFFF;
  }
  int32_t covered_pixels(int32_t r0, int32_t r1, int32_t c0, int32_t c1) const {
    int32_t n = 0;
    for (int32_t r = r0; r <= r1; ++r)
      for (int32_t c = c0; c <= c1; ++c) n += depth_code(r, c) != 0;
    return n;
  }
  float record_real(std::size_t k) const { return std::bit_cast<float>(record[k]); }
};

TEST(ViewSurfacePasses, TheShownSurfaceIsRenderedEitherWayAndSetsTheDepthRange) {
  for (const int32_t interiors : {0, 1}) {
    view_run v;
    v.render(interiors, 0);
    ASSERT_GE(v.record.size(), static_cast<std::size_t>(view_record_header_words + 64 * 48));
    EXPECT_EQ(v.record[0], 64);
    // The middle of the picture is covered by the surface, and nothing
    // below it.
    EXPECT_EQ(v.covered_pixels(20, 28, 26, 38), 9 * 13) << interiors;
    EXPECT_EQ(v.covered_pixels(0, 8, 0, 40), 0) << interiors;
    // Its odd grid lines (149, 214, 37) are drawn in the image with the
    // interiors on; the faces are lit either way.
    EXPECT_EQ(v.pixels_of(149 << 16 | 214 << 8 | 37, 14, 33, 18, 47) > 0, interiors == 0) << interiors;
    EXPECT_GT(v.lit_pixels(14, 33, 18, 47), 0) << interiors;
    // Without nodes the depth range comes from the surface alone.
    EXPECT_NE(v.record_real(8), 0.0f) << interiors;
    EXPECT_NE(v.record_real(9), 32599.006f) << interiors;
  }
}

TEST(ViewSurfacePasses, TheTriadIsDrawnInItsCornerOnlyWhenOn) {
  view_run off, on;
  off.render(0, 0);
  on.render(0, 1);
  // The triad's corner (bottom right, rows from the bottom of the image).
  EXPECT_EQ(off.lit_pixels(0, 12, 44, 63), 0);
  EXPECT_GT(on.lit_pixels(0, 12, 44, 63), 0);
}

// The shell normal picture draws over the rendered model.
TEST(ViewSurfacePasses, ShellNormalsAreDrawnOverTheModel) {
  view_run plain(true), normals(true);
  plain.render(0, 0, 0);
  normals.render(0, 0, 39);
  ASSERT_EQ(plain.record.size(), normals.record.size());
  int32_t differing = 0;
  for (int32_t r = 0; r < 48; ++r)
    for (int32_t c = 0; c < 64; ++c) differing += plain.pixel(r, c) != normals.pixel(r, c);
  EXPECT_GT(differing, 0);
}

// A node held in x gets its marker in the x-displacement picture.
TEST(ViewSurfacePasses, ConstrainedShownNodesAreMarked) {
  view_run plain(true), held(true);
  for (view_run* v : {&plain, &held}) {
    merge::node_table_view nodes = merge::global_node_table(v->m.rc());
    ASSERT_GE(nodes.node_count, 4);
    nodes.constraint_code(2) = 1;
    run::work_space& ws = v->m.rc().ws;
    if (ws.get_ws_array_length(run::ws_slot::node_display_bits) < 1) {
      ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::node_display_bits, 1));
    }
    ws.array(run::ws_slot::node_display_bits)[0] = static_cast<int32_t>(0xF0000000u);  // nodes 1 to 4
    v->m.phase().conditions.words.condition_direction = 1;
  }
  plain.render(0, 0, 0);
  held.render(0, 0, 1);
  int32_t differing = 0;
  for (int32_t r = 0; r < 48; ++r)
    for (int32_t c = 0; c < 64; ++c) differing += plain.pixel(r, c) != held.pixel(r, c);
  EXPECT_GT(differing, 0);
}

TEST(ViewSurfacePasses, AnImageModeWritesAPictureFileThatGhostscriptReads) {
  const fs::path dir = fs::temp_directory_path() / ("hf_view_surface_" + std::to_string(::getpid()));
  fs::create_directories(dir);
  const fs::path here = fs::current_path();
  fs::current_path(dir);
  int32_t mode = 2, width = 64, height = 48;
  platform::draw::set_image_mode(mode);
  platform::draw::set_image_size(width, height);
  view_run v;
  v.render(0, 1);
  mode = 0;
  platform::draw::set_image_mode(mode);
  fs::current_path(here);
  const fs::path file = dir / "hfimage.ps";
  ASSERT_TRUE(fs::exists(file));
  EXPECT_GT(fs::file_size(file), 64u * 48u);
  // The record is not reused after a picture made for a file.
  EXPECT_EQ(v.record[0], 0);
  if (std::system("command -v gs > /dev/null 2>&1") == 0) {
    const std::string command = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=" +
                                (dir / "out.png").string() + " " + file.string() + " > /dev/null 2>&1";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_TRUE(fs::exists(dir / "out.png"));
  }
  fs::remove_all(dir);
}

// A trimmed surface whose every cell is cut away keeps its triangle, whose
// corners number the points after the grid; curves count by their points.
TEST(ViewSurfacePasses, DepthRangeOfTrimTrianglesAndCurves) {
  view_scene s;
  view_surface_shape t;
  t.type_code = 27;
  t.ni = 2, t.nj = 2;
  t.x = {0.1f, 0.2f, 0.1f, 0.2f, 0.4f, 0.6f, 0.5f};
  t.y = {0.1f, 0.1f, 0.2f, 0.2f, 0.4f, 0.45f, 0.7f};
  t.depth = {0.0f, 0.0f, 0.0f, 0.0f, 0.3f, 0.35f, 0.4f};
  t.kept_cells = {0};
  t.triangles = {1, 2, 3};
  s.surfaces.push_back(t);
  depth_range r;
  depth_range_view_scene(s, screen_window{}, r);
  EXPECT_FLOAT_EQ(r.minimum, 0.3f);
  EXPECT_FLOAT_EQ(r.maximum, 0.4f);
  s.curves.push_back({0.3f, 0.3f, -0.2f, 0.7f, 0.6f, 0.9f});
  depth_range_view_scene(s, screen_window{}, r);
  EXPECT_FLOAT_EQ(r.minimum, -0.2f);
  EXPECT_FLOAT_EQ(r.maximum, 0.9f);
}

TEST(ViewSurfacePasses, VelocityTimeIsTenColumnsOfOneDigitExponentNotation) {
  const struct {
    float t;
    const char* text;
  } cases[] = {{1.5f, " 1.500E+00"}, {0.00123f, " 1.230E-03"}, {-250000.0f, "-2.500E+05"}, {0.0f, " 0.000E+00"}};
  for (const auto& c : cases) EXPECT_EQ(velocity_time_text(c.t), c.text) << c.t;
  EXPECT_EQ(("Hexforge view boundary velocities at " + velocity_time_text(2.0f)).size(), 47u);
}

}  // namespace hf::graphics::view_surface_passes_test
