// The element faces view on a merged cube of 2 x 2 x 2 bricks, seen skewed in
// a 512 x 512 colour image: lighting, hidden faces, grid lines, backplane
// removal, the smooth twin, the exploded twins and the EPS file of the image.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <vector>

#include "../../merge/face_tables/merged_model_fixture.h"
#include "graphics/raster/element_faces_view.h"
#include "graphics/raster/exploded_elements_view.h"
#include "graphics/raster/raster_postscript.h"
#include "graphics/view/view_projection.h"
#include "merge/face_tables/face_tables.h"
#include "platform/draw/image_buffer.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics::element_faces_view_test {

namespace fs = std::filesystem;
using merge::testing_support::lattice;
using merge::testing_support::merged_model;

constexpr int32_t side = 512;
constexpr int brick_range_word = 7;  // part range words 7-8: the bricks

// The cube, its face table, a skewed view and the merged nodes' projection.
struct cube_scene {
  merged_model m;
  lattice g{3, 3, 3};
  merge::merge_face_tables faces;
  physical_view_state view;
  physical_view_matrix matrix;
  view_raster_mapping mapping{0.0f, 0.0f, -1.0f, side - 1.0f, side - 1.0f, 10000.0f};
  std::vector<float> rows, columns, depths;
  std::vector<std::array<float, 3>> part_colours =
      std::vector<std::array<float, 3>>(1000, std::array<float, 3>{-1.0f, -1.0f, -1.0f});
  first_node_coordinates coordinates;

  // hidden_material: the material of the brick at the origin corner (the
  // others have material 1); turn: degrees about x and then z.
  explicit cube_scene(int32_t hidden_material, float turn_x = 35.0f, float turn_z = 25.0f) {
    m.set_nodes(g.points());
    m.set_parts(1);
    m.set_part_range(1, brick_range_word, 1, 8);
    m.set_materials(2);
    for (int32_t k = 0; k < 2; ++k) {
      for (int32_t j = 0; j < 2; ++j) {
        for (int32_t i = 0; i < 2; ++i) m.add_brick(g.cell(i, j, k), i + j + k == 0 ? hidden_material : 1, 63);
      }
    }
    merge::node_table_view nodes = merge::global_node_table(m.rc());
    for (int32_t n = 1; n <= nodes.node_count; ++n) nodes.merged_number(n) = n;
    EXPECT_EQ(merge::build_merge_face_table(m.rc(), faces, m.node_count()), merge::face_table_status::built);
    view.perspective_angle = 0.0f;
    rotate_view_about_axis(view.view_rotation, 1, turn_x);
    rotate_view_about_axis(view.view_rotation, 3, turn_z);
    set_view_extent(view, {0, 0, 0}, {2, 2, 2});
    view.zoom_factor = 1.2f;
    rebuild_view_matrix(view, view.axis_scales, matrix);
    coordinates = merged_order_coordinates(nodes);
    project(0.0f, 0.0f);
  }
  // The projection of the merged nodes, moved by (dx, dy, 0).
  void project(float dx, float dy) {
    rows.clear();
    columns.clear();
    depths.clear();
    const exploded_tables e = exploded();
    for (std::size_t k = 0; k < coordinates.x.size(); ++k) {
      const raster_point p =
          project_to_raster(e, mapping, coordinates.x[k] + dx, coordinates.y[k] + dy, coordinates.z[k]);
      rows.push_back(p.row);
      columns.push_back(p.column);
      depths.push_back(p.depth);
    }
  }
  mesh_line_tables tables() {
    run::run_context& rc = m.rc();
    mesh_line_tables t;
    t.faces = rc.ws.array(run::ws_slot::merge_face_table);
    t.n3d = faces.solid_face_count;
    t.n2d = faces.face_record_count;
    t.n1d = faces.line_record_count;
    t.node_map = rc.ws.array(run::ws_slot::global_nodes).subspan(3 * static_cast<std::size_t>(m.node_count()),
                                                                  static_cast<std::size_t>(m.node_count()));
    t.material_headers = rc.ws.array(run::ws_slot::material_headers);
    t.part_ranges = rc.ws.array(run::ws_slot::part_ranges);
    return t;
  }
  element_face_inputs inputs(int32_t backplane_flag) const {
    return {rows, columns, depths, {}, 0, part_colours, 1, backplane_flag};
  }
  exploded_tables exploded(float factor = 0.0f) {
    run::run_context& rc = m.rc();
    return {coordinates.x, coordinates.y, coordinates.z, factor, rc.ws.array(run::ws_slot::part_values),
            rc.ws.array(run::ws_slot::material_properties), &view, &matrix};
  }
};

// The platform's colour raster image mode for the whole of a test.
class ElementFacesView : public ::testing::Test {
 protected:
  void SetUp() override {
    int32_t mode = 2, w = side, h = side;
    platform::draw::set_image_mode(mode);
    platform::draw::set_image_size(w, h);
  }
  void TearDown() override { platform::draw::reset_image_state(); }
};

// A 512 x 512 colour raster image (model 4) with its render state.
struct colour_picture {
  std::vector<int32_t> image = std::vector<int32_t>(side * side, 0);
  std::vector<int16_t> depth = std::vector<int16_t>(side * side, 0);
  view_raster v{image, depth, side, side, 32};
  render_state rs = default_render_state();
  explicit colour_picture(bool lighting) {
    init_render_state(rs, -3);
    init_lighting_defaults(rs, 0);
    rs.lighting.lighting_switch = lighting ? 2 : 0;
    rs.lighting.depth_scale = (side - 1.0f) / 10000.0f;
    rs.lighting.orientation_sign = 1.0f;
    set_light_colour(rs, 0.0f, 0.0f, 0.0f, 2);  // light 1 alone
  }
  int32_t at(int32_t row, int32_t column) const { return image[static_cast<std::size_t>(row * side + column)]; }
  int32_t count(int32_t value) const { return static_cast<int32_t>(std::count(image.begin(), image.end(), value)); }
};

int32_t packed(int32_t r, int32_t g, int32_t b) {
  std::array<int32_t, 8> v{};
  platform::draw::pack_pixel(r, g, b, v);
  return v[0];
}

int32_t brightness(int32_t pixel) {
  const auto p = static_cast<uint32_t>(pixel);
  return static_cast<int32_t>((p & 0xFF) + ((p >> 8) & 0xFF) + ((p >> 16) & 0xFF));
}

// A visible outer face of the cube: the pixel at its middle, and its normal
// in the lighting frame from its projected corners.
struct seen_face {
  int32_t row = 0, column = 0;
  colour_triple normal{};
};
seen_face outer_face(const cube_scene& s, const render_state& rs, const std::array<int32_t, 4>& nodes) {
  shaded_face f;
  seen_face out;
  float r = 0, c = 0;
  for (std::size_t k = 0; k < 4; ++k) {
    const auto n = static_cast<std::size_t>(nodes[k] - 1);
    f.row[k] = s.rows[n];
    f.column[k] = s.columns[n];
    f.depth[k] = s.depths[n];
    r += 0.25f * f.row[k];
    c += 0.25f * f.column[k];
  }
  out.row = static_cast<int32_t>(r);
  out.column = static_cast<int32_t>(c);
  lighting_parameters l = rs.lighting;
  l.two_sided_flag = 1;  // toward the viewer
  out.normal = face_corner_normals(l, f)[0];
  return out;
}

TEST_F(ElementFacesView, MergedCubeIsLitHiddenAndOutlined) {
  cube_scene s(2);
  const mesh_line_tables t = s.tables();
  ASSERT_EQ(t.n3d, 6 * 4 + 6);  // the skin and the three faces between the two materials, counted twice
  // The top (z = 2) and the x = 2 side, through their middle nodes' squares.
  colour_picture probe(true);
  const seen_face top = outer_face(s, probe.rs, {s.g.node(1, 1, 2), s.g.node(2, 1, 2), s.g.node(2, 2, 2),
                                                 s.g.node(1, 2, 2)});
  const seen_face right = outer_face(s, probe.rs, {s.g.node(2, 1, 1), s.g.node(2, 2, 1), s.g.node(2, 2, 2),
                                                   s.g.node(2, 1, 2)});
  for (const bool toward_top : {true, false}) {
    SCOPED_TRACE(toward_top);
    colour_picture p(true);
    const colour_triple& n = toward_top ? top.normal : right.normal;
    set_light_direction(p.rs, n[0], n[1], n[2], 1);
    view_element_faces(p.rs, p.v, t, s.inputs(1));
    const int32_t lit_top = brightness(p.at(top.row, top.column));
    const int32_t lit_right = brightness(p.at(right.row, right.column));
    EXPECT_GT(toward_top ? lit_top : lit_right, (toward_top ? lit_right : lit_top) + 30);
    EXPECT_EQ(p.rs.lighting.two_sided_flag, 0);
  }

  // Flat colours: the brick at the hidden corner leaves no pixel, seen from
  // this side; from the opposite side it shows.
  std::array<int32_t, 3> hidden{};
  index_to_colour(1 + 2, hidden[0], hidden[1], hidden[2]);
  const int32_t hidden_pixel = packed(hidden[0], hidden[1], hidden[2]);
  const int32_t grey = packed(80, 80, 80);
  colour_picture flat(false);
  view_element_faces(flat.rs, flat.v, t, s.inputs(1));
  EXPECT_EQ(flat.count(hidden_pixel), 0);
  EXPECT_GT(flat.count(grey), 1500);  // the nine squares' edges on the three visible sides
  EXPECT_GT(flat.count(flat.at(top.row, top.column)), 20000);
  cube_scene behind(2, 35.0f + 180.0f, 25.0f + 180.0f);
  colour_picture back(false);
  view_element_faces(back.rs, back.v, behind.tables(), behind.inputs(1));
  EXPECT_GT(back.count(hidden_pixel), 5000);

  // Backplane removal keeps every face in front: the same picture.
  colour_picture culled(false);
  view_element_faces(culled.rs, culled.v, t, s.inputs(0));
  EXPECT_EQ(culled.image, flat.image);

  // The smooth twin fills the same pixels without grid lines.
  colour_picture smooth(false);
  view_element_faces_smooth(smooth.rs, smooth.v, t, s.inputs(1));
  EXPECT_EQ(smooth.count(grey), 0);
  EXPECT_EQ(smooth.count(hidden_pixel), 0);
  EXPECT_NEAR(smooth.count(0), flat.count(0), 0.02 * side * side);
  EXPECT_GT(smooth.count(flat.at(top.row, top.column)), flat.count(flat.at(top.row, top.column)));
}

TEST_F(ElementFacesView, HiddenPartOrMaterialOrClassDrawsNothing) {
  cube_scene s(1);
  struct hide_case {
    const char* name;
    int part_word, material_word;
    bool solids_shown;
  };
  for (const hide_case& c : {hide_case{"part", 0, 1, true}, {"material", 1, 0, true}, {"3dl off", 1, 1, false}}) {
    SCOPED_TRACE(c.name);
    s.m.set_part_word(1, run::part_display_word, c.part_word);
    s.m.set_material_shown(1, c.material_word);
    mesh_line_tables t = s.tables();
    t.kinds[2] = c.solids_shown;
    colour_picture p(true);
    view_element_faces(p.rs, p.v, t, s.inputs(1));
    EXPECT_EQ(p.count(0), side * side);
  }
}

TEST_F(ElementFacesView, InterfaceInRedAndBeamsInTheirColourOverAHiddenPart) {
  cube_scene s(1);
  mesh_line_tables t = s.tables();
  // A beam along the cube's top front edge, after the faces.
  std::vector<int32_t> records(t.faces.begin(), t.faces.begin() + t.n1d * merge::face_record_words);
  const int32_t a = s.g.node(0, 0, 2), b = s.g.node(2, 0, 2);
  records.insert(records.end(), {a, b, b, a, merge::pack_face_word(1, 1, 0, {0, 0, 0, 0}), 1});
  t.faces = records;
  t.n1d += 1;
  std::array<int32_t, 3> key{};
  index_to_colour(2, key[0], key[1], key[2]);
  const int32_t beam = packed(key[0], key[1], key[2]), red = packed(255, 0, 0);
  const std::vector<int32_t> top{s.g.node(0, 0, 2), s.g.node(2, 0, 2), s.g.node(2, 2, 2), s.g.node(0, 2, 2)};
  element_face_inputs in = s.inputs(0);
  in.interface_quads = top;
  in.interface_count = 1;
  colour_picture shown(false);
  view_element_faces_smooth(shown.rs, shown.v, t, in);
  EXPECT_GT(shown.count(red), 20000);
  EXPECT_GT(shown.count(beam), 300);  // the beam over the faces, with ties drawn
  // The part hidden: its faces and beam go, the interface stays.
  s.m.set_part_word(1, run::part_display_word, 0);
  colour_picture hidden(false);
  view_element_faces_smooth(hidden.rs, hidden.v, t, in);
  EXPECT_GE(hidden.count(red), shown.count(red));  // no beam drawn over it now
  EXPECT_EQ(hidden.count(beam), 0);
  EXPECT_EQ(hidden.count(red) + hidden.count(0), side * side);
  // A count beyond the quadrilaterals given reads only those.
  in.interface_count = 5;
  colour_picture clipped(false);
  view_element_faces_smooth(clipped.rs, clipped.v, t, in);
  EXPECT_EQ(clipped.image, hidden.image);
}

TEST_F(ElementFacesView, ExplodedCubeMovesByFactorTimesPartAndMaterialOffsets) {
  cube_scene s(1);
  const mesh_line_tables t = s.tables();
  colour_picture in_place(true);
  view_element_faces(in_place.rs, in_place.v, t, s.inputs(0));
  // Factor 0 draws every face where the element faces view does.
  colour_picture still(true);
  view_exploded_elements(still.rs, still.v, t, s.inputs(0), s.exploded(0.0f), s.mapping);
  EXPECT_EQ(still.image, in_place.image);
  EXPECT_GT(in_place.count(0), 1000);

  // Part offset (0.1, 0, 0) and material offset (0, 0.05, 0), factor 2: moved by (0.2, 0.1, 0).
  run::run_context& rc = s.m.rc();
  ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::part_values, run::part_value_words));
  ASSERT_TRUE(rc.ws.resize_ws_array(run::ws_slot::material_properties, run::material_property_words));
  rc.ws.array(run::ws_slot::part_values)[run::part_explode_word - 1] = std::bit_cast<int32_t>(0.1f);
  rc.ws.array(run::ws_slot::material_properties)[run::material_explode_word] = std::bit_cast<int32_t>(0.05f);
  colour_picture moved(true);
  view_exploded_elements(moved.rs, moved.v, s.tables(), s.inputs(0), s.exploded(2.0f), s.mapping);
  EXPECT_NE(moved.image, in_place.image);
  s.project(2.0f * 0.1f, 2.0f * 0.05f);
  colour_picture expected(true);
  view_element_faces(expected.rs, expected.v, s.tables(), s.inputs(0));
  EXPECT_EQ(moved.image, expected.image);
  // The driver's lighting depth scale is kept.
  EXPECT_EQ(moved.rs.lighting.depth_scale, (side - 1.0f) / 10000.0f);

  // Moved wholly out of the image: no face and no edge is left.
  rc.ws.array(run::ws_slot::part_values)[run::part_explode_word - 1] = std::bit_cast<int32_t>(50.0f);
  colour_picture gone(true);
  view_exploded_elements_smooth(gone.rs, gone.v, s.tables(), s.inputs(0), s.exploded(2.0f), s.mapping);
  EXPECT_EQ(gone.count(0), side * side);
}

TEST_F(ElementFacesView, MergedNodesTakeTheCoordinatesOfTheirFirstNode) {
  merged_model m;
  m.set_nodes({{1, 10, 100}, {2, 20, 200}, {1.001f, 11, 101}, {4, 40, 400}, {5, 50, 500}});
  merge::node_table_view nodes = merge::global_node_table(m.rc());
  const std::array<int32_t, 5> merged{1, 2, 1, 0, 3};
  for (int32_t n = 1; n <= 5; ++n) nodes.merged_number(n) = merged[static_cast<std::size_t>(n - 1)];
  const first_node_coordinates c = merged_order_coordinates(nodes);
  EXPECT_EQ(c.x, (std::vector<float>{1, 2, 5, 0, 0}));
  EXPECT_EQ(c.z, (std::vector<float>{100, 200, 500, 0, 0}));
}

// ---- The raster EPS file of the picture, read back by Ghostscript ----------

bool gs_available() { return std::system("gs --version > /dev/null 2>&1") == 0; }

TEST_F(ElementFacesView, GhostscriptReadsTheCubePicture) {
  if (!gs_available()) GTEST_SKIP() << "gs is not installed";
  cube_scene s(1);
  colour_picture p(true);
  view_element_faces(p.rs, p.v, s.tables(), s.inputs(0));
  raster_picture_setup setup;
  setup.mode = 2;
  setup.width = side;
  setup.height = side;
  setup.font_size = 12.0f;
  if (raster_image_words(setup) > static_cast<int64_t>(p.image.size())) GTEST_SKIP() << "image too large";
  const fs::path dir = fs::temp_directory_path() / ("hf_element_faces_" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const fs::path file = dir / "hfimage.ps";
  run::command_io io;
  raster_postscript_state state;
  write_raster_postscript_file(state, io, p.image, file.string(), setup);
  close_raster_postscript(state, io);
  ASSERT_TRUE(fs::exists(file));
  const std::string command = "gs -q -dBATCH -dNOPAUSE -dSAFER -sDEVICE=png16m -dEPSCrop -sOutputFile=" +
                              (dir / "cube.png").string() + " " + file.string() + " > /dev/null 2>&1";
  const int status = std::system(command.c_str());
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_GT(fs::file_size(dir / "cube.png"), 0u);
  fs::remove_all(dir);
}

}  // namespace hf::graphics::element_faces_view_test
