// The merged-node, node-number, element-number and shell-normal pictures on
// small hand-made merged models over a small raster, with a pen that
// records markers, strokes, texts and stored labels.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "graphics/attributes/element_axes_pictures.h"
#include "graphics/attributes/element_number_pictures.h"
#include "graphics/attributes/merged_node_pictures.h"
#include "graphics/attributes/node_number_pictures.h"
#include "graphics/attributes/shell_normal_pictures.h"

namespace hf::graphics::number_label_pictures_test {

struct marker {
  char shape;  // 'o' octagon, 'h' hexagon
  float x, y;
};
struct text_drawn {
  std::string text;
  float x, y;
  int32_t colour;
};

// Records what a picture draws; the label store refuses past its room.
struct recording {
  std::vector<marker> markers;
  std::vector<text_drawn> texts;
  std::vector<std::pair<std::string, label_kind>> stored;
  int32_t strokes = 0;
  std::vector<int32_t> stroke_colours;
  int32_t colour = 0;
  std::size_t store_room = 1000;
  attribute_picture_pen pen() {
    attribute_picture_pen p;
    p.colour = [this](int32_t c) { colour = c; };
    p.text = [this](float x, float y, std::string_view t, int32_t) { texts.push_back({std::string(t), x, y, colour}); };
    p.store_label = [this](float, float, std::string_view t, int32_t, label_kind kind) {
      if (stored.size() >= store_room) return false;
      stored.emplace_back(std::string(t), kind);
      return true;
    };
    p.octagon = [this](float x, float y, float) { markers.push_back({'o', x, y}); };
    p.hexagon = [this](float x, float y, float) { markers.push_back({'h', x, y}); };
    p.segments.line = [this](float, float, float, float) { ++strokes, stroke_colours.push_back(colour); };
    p.segments.clipped = [this](float, float, float, float) { ++strokes; };
    return p;
  }
  std::vector<std::string> label_texts() const {
    std::vector<std::string> t;
    for (const text_drawn& d : texts)
      if (d.text.rfind("Hexforge", 0) != 0) t.push_back(d.text);
    return t;
  }
};

// A merged model: node map, projected nodes (picture u, v, depth; raster
// depth 1000 times the depth), one material and the parts given.
struct small_model {
  std::vector<int32_t> map;
  std::vector<float> u, v, w;
  std::vector<int32_t> faces, quadratic, materials, parts;
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  display_raster raster;
  number_label_frame f;

  small_model(int32_t width, int32_t height)
      : depth(static_cast<std::size_t>(width * height)), mask(static_cast<std::size_t>(width * height / 32 + 1)) {
    raster = display_raster{depth, mask, width, height, width};
    materials = std::vector<int32_t>(run::material_header_words, 0);
    materials[run::material_display_word - 1] = 1;
  }
  void add_part(int32_t first, int32_t last, int32_t shown = 1) {
    std::vector<int32_t> record(run::part_range_words, 0);
    record[0] = first, record[1] = last, record[run::part_display_word - 1] = shown;
    parts.insert(parts.end(), record.begin(), record.end());
  }
  // Node n (the next) merged into k, at picture (x, y) and raster depth d.
  int32_t node(float x, float y, float d) {
    u.push_back(x), v.push_back(y), w.push_back(d / 1000.0f);
    map.push_back(static_cast<int32_t>(u.size()));
    return static_cast<int32_t>(map.size());
  }
  void face(std::array<int32_t, 4> n, int32_t number, int32_t part = 1) {
    faces.insert(faces.end(), {n[0], n[1], n[2], n[3], (part << 12) | 1, number});
  }
  void fill(int16_t code) { std::fill(depth.begin(), depth.end(), code); }
  // The pixel of picture point (x, y).
  int16_t& pixel(float x, float y) {
    const auto c = static_cast<int32_t>(static_cast<float>(raster.width) * x + 1.0f) - 1;
    const auto r = static_cast<int32_t>((1.0f - y) * static_cast<float>(raster.height) + 1.0f) - 1;
    return depth[static_cast<std::size_t>(r * raster.width + c)];
  }
  number_label_frame& frame(int32_t n3d, int32_t n2d, int32_t n1d) {
    f.t.u = u, f.t.v = v, f.t.w = w;
    f.t.node_map = map;
    f.t.faces = faces;
    f.t.n3d = n3d, f.t.n2d = n2d, f.t.n1d = n1d;
    f.t.quadratic_faces = quadratic;
    f.t.material_headers = materials;
    f.t.part_ranges = parts;
    f.part_count = static_cast<int32_t>(parts.size() / run::part_range_words);
    f.raster = &raster;
    f.depth_scale = 1000;
    f.char_width = 0.01f, f.char_height = 0.02f;
    f.marker_colour = 7;
    return f;
  }
};

// Three parts of four nodes; node 5 merged into 2, 9 into 6, 10 into 1 and
// 12 into 11.
small_model merged_parts() {
  small_model m(64, 64);
  for (int32_t k = 1; k <= 8; ++k) {
    m.u.push_back(0.1f * static_cast<float>(k)), m.v.push_back(0.5f), m.w.push_back(1);
  }
  m.map = {1, 2, 3, 4, 2, 5, 6, 7, 5, 1, 8, 8};
  m.add_part(1, 4), m.add_part(5, 8), m.add_part(9, 12);
  return m;
}

std::vector<int32_t> marked_numbers(const recording& r) {
  std::vector<int32_t> k;
  for (const marker& mk : r.markers) k.push_back(static_cast<int32_t>(std::lround(mk.x * 10.0f)));
  std::sort(k.begin(), k.end());
  return k;
}

TEST(MergedNodes, MarksTheMergesOfTheChosenParts) {
  struct merged_case {
    int32_t p1, p2;
    int32_t ordered1, ordered2;
    std::vector<int32_t> marked;
  };
  const std::vector<merged_case> cases{
      {0, 0, 0, 0, {1, 2, 5, 8}},  // every node merged into an earlier one
      {1, 0, 1, 0, {1, 2}},        // later parts merged into part 1
      {3, 0, 3, 0, {1, 5, 8}},     // part 3 into earlier parts and itself
      {0, 2, 2, 0, {2, 5}},        // one part given second: earlier and later merges
      {3, 1, 1, 3, {1}},           // two parts in either order
      {2, 3, 2, 3, {5}},
      {3, 3, 3, 3, {8}},           // the same part twice: merges inside it
  };
  for (const merged_case& c : cases) {
    small_model m = merged_parts();
    recording r;
    int32_t p1 = c.p1, p2 = c.p2;
    display_merged_nodes(m.frame(0, 0, 0), r.pen(), p1, p2, 0, 64, 64);
    EXPECT_EQ(p1, c.ordered1) << c.p1 << " " << c.p2;
    EXPECT_EQ(p2, c.ordered2) << c.p1 << " " << c.p2;
    EXPECT_EQ(marked_numbers(r), c.marked) << c.p1 << " " << c.p2;
    EXPECT_TRUE(std::all_of(r.markers.begin(), r.markers.end(), [](const marker& mk) { return mk.shape == 'h'; }));
    EXPECT_TRUE(r.texts.empty());
  }
}

TEST(MergedNodes, DisplayCaptionOctagonsAndRasterBounds) {
  small_model m = merged_parts();
  m.u[7] = 1.0f;  // merged node 8 on the right edge: off the raster
  recording r;
  int32_t p1 = 0, p2 = 0;
  display_merged_nodes(m.frame(0, 0, 0), r.pen(), p1, p2, 2, 64, 64);
  ASSERT_EQ(r.texts.size(), 1u);
  EXPECT_EQ(r.texts[0].text, "Hexforge display merged nodes parts   0 and   0");
  EXPECT_EQ(r.texts[0].text.size(), 47u);
  EXPECT_EQ(r.texts[0].colour, 1);
  EXPECT_EQ(marked_numbers(r), (std::vector<int32_t>{1, 2, 5}));
  EXPECT_TRUE(std::all_of(r.markers.begin(), r.markers.end(), [](const marker& mk) { return mk.shape == 'o'; }));
  EXPECT_EQ(r.colour, 7);

  // Parts outside the table mark nothing and read nothing past it.
  recording none;
  p1 = 9, p2 = 40;
  display_merged_nodes(m.frame(0, 0, 0), none.pen(), p1, p2, 2, 64, 64);
  EXPECT_TRUE(none.markers.empty());
  EXPECT_EQ(none.texts.at(0).text, "Hexforge display merged nodes parts   9 and  40");
}

// Two faces side by side at raster depth 100 over a raster filled with 100,
// a beam above them, and a numbered point mass.
small_model labelled_model() {
  small_model m(512, 512);
  m.fill(100);
  m.add_part(1, 20);
  for (const float x : {0.2f, 0.4f, 0.6f})
    for (const float y : {0.2f, 0.4f}) m.node(x, y, 100);
  // Nodes 1 (0.2, 0.2), 2 (0.2, 0.4), 3 (0.4, 0.2), 4 (0.4, 0.4), 5, 6.
  m.face({1, 3, 4, 2}, 11);  // solid face
  m.face({3, 5, 6, 4}, 12);  // shell
  const int32_t b1 = m.node(0.2f, 0.8f, 150), b2 = m.node(0.6f, 0.8f, 150);
  m.face({b1, b2, b2, b2}, 13);  // beam in front of the rendered surface
  return m;
}

TEST(NodeNumbers, EqualForFacesNotCoveredForLinesAndSwitches) {
  small_model m = labelled_model();
  recording r;
  label_cell_grid grid;
  display_node_numbers(m.frame(1, 2, 3), r.pen(), grid);
  ASSERT_FALSE(r.texts.empty());
  EXPECT_EQ(r.texts[0].text, "Hexforge display of node numbers");
  EXPECT_EQ(r.label_texts(), (std::vector<std::string>{"1", "3", "4", "2", "5", "6", "7", "8"}));
  EXPECT_TRUE(std::all_of(r.stored.begin(), r.stored.end(), [](const auto& s) { return s.second == label_kind::node; }));

  // 3dl off: the corners shared with the shell keep their numbers. A node
  // nearer than the surface (buffer below its depth) is refused on faces.
  m.pixel(0.6f, 0.4f) = 90;
  m.frame(1, 2, 3).t.kinds[2] = false;
  m.f.captions = false;
  recording off;
  display_node_numbers(m.f, off.pen(), grid);
  EXPECT_EQ(off.label_texts(), (std::vector<std::string>{"3", "5", "4", "7", "8"}));

  // A hidden part removes its element nodes and its point masses.
  std::vector<int32_t> masses{7, 0, 0, 0, 0, 0, 0, 0};
  m.f.numbered_point_masses = masses;
  m.f.t.kinds[2] = true;
  recording mass;
  display_node_numbers(m.f, mass.pen(), grid);
  EXPECT_EQ(mass.label_texts().size(), 7u);
  EXPECT_EQ(mass.strokes, 2);  // the cross of the numbered mass
  m.parts[run::part_display_word - 1] = 0;
  recording hidden;
  display_node_numbers(m.frame(1, 2, 3), hidden.pen(), grid);
  EXPECT_TRUE(hidden.label_texts().empty());
  EXPECT_EQ(hidden.strokes, 0);
}

TEST(ElementNumbers, SeenCornersTrianglesAndBeams) {
  struct face_case {
    const char* what;
    std::array<int32_t, 4> corners;
    std::vector<int32_t> hidden;  // nodes whose pixel holds a nearer surface
    bool labelled;
  };
  // Nodes 1 to 4 of a square, 5 a fifth node.
  const std::vector<face_case> cases{
      {"three corners seen", {1, 2, 3, 4}, {4}, true},
      {"two corners seen", {1, 2, 3, 4}, {3, 4}, false},
      {"triangle, two corners seen", {1, 2, 3, 3}, {3}, true},
      {"triangle, one corner seen", {1, 2, 3, 3}, {2, 3}, false},
      {"two distinct corners", {1, 2, 2, 1}, {}, false},
  };
  for (const face_case& c : cases) {
    small_model m(512, 512);
    m.fill(100);
    m.add_part(1, 10);
    m.node(0.3f, 0.3f, 100), m.node(0.6f, 0.3f, 100), m.node(0.6f, 0.6f, 100), m.node(0.3f, 0.6f, 100);
    for (const int32_t n : c.hidden) m.pixel(m.u[static_cast<std::size_t>(n - 1)], m.v[static_cast<std::size_t>(n - 1)]) = 300;
    m.face(c.corners, 4711);
    recording r;
    label_cell_grid grid;
    display_element_numbers(m.frame(1, 1, 1), r.pen(), grid, 1);
    EXPECT_EQ(r.label_texts(), c.labelled ? std::vector<std::string>{"4711"} : std::vector<std::string>{}) << c.what;
    EXPECT_EQ(r.texts.at(0).text, "Hexforge display 3D elements") << c.what;
    if (c.labelled) {
      EXPECT_EQ(r.stored.at(0).second, label_kind::element);
    }
  }

  // A corner behind the eye, a full label store, and the 2dl switch off.
  small_model m(512, 512);
  m.fill(100);
  m.add_part(1, 10);
  m.node(0.3f, 0.3f, 100), m.node(0.6f, 0.3f, 100), m.node(0.6f, 0.6f, 100), m.node(0.3f, 0.6f, 40000);
  m.face({1, 2, 3, 4}, 5);
  label_cell_grid grid;
  recording behind;
  display_element_numbers(m.frame(1, 1, 1), behind.pen(), grid, 1);
  EXPECT_TRUE(behind.label_texts().empty());
  m.w[3] = 0.1f;
  recording full;
  full.store_room = 0;
  display_element_numbers(m.frame(1, 1, 1), full.pen(), grid, 1);
  EXPECT_TRUE(full.label_texts().empty());
  recording switched;
  m.frame(0, 1, 1).t.kinds[1] = false;
  display_element_numbers(m.f, switched.pen(), grid, 2);
  EXPECT_TRUE(switched.texts.empty());

  // Beams: both ends in front are numbered; a nearer surface over one end
  // removes the number.
  small_model b = labelled_model();
  recording beams;
  display_element_numbers(b.frame(1, 2, 3), beams.pen(), grid, 3);
  EXPECT_EQ(beams.label_texts(), (std::vector<std::string>{"13"}));
  b.pixel(0.6f, 0.8f) = 200;
  recording covered;
  display_element_numbers(b.frame(1, 2, 3), covered.pen(), grid, 3);
  EXPECT_TRUE(covered.label_texts().empty());
}

TEST(ElementNumbers, QuadraticSixOfEightAndRadiationOrdinals) {
  for (const int32_t hidden : {2, 3}) {
    small_model m(512, 512);
    m.fill(100);
    m.add_part(1, 10);
    // Corners in words 1, 3, 5, 7 and midside nodes between them.
    const std::array<std::array<float, 2>, 8> at{
        {{0.3f, 0.3f}, {0.45f, 0.3f}, {0.6f, 0.3f}, {0.6f, 0.45f}, {0.6f, 0.6f}, {0.45f, 0.6f}, {0.3f, 0.6f}, {0.3f, 0.45f}}};
    for (const auto& p : at) m.node(p[0], p[1], 100);
    for (int32_t k = 0; k < hidden; ++k) m.pixel(at[static_cast<std::size_t>(k)][0], at[static_cast<std::size_t>(k)][1]) = 300;
    m.quadratic = {1, 2, 3, 4, 5, 6, 7, 8, (1 << 12) | 1, 77};
    number_label_frame& f = m.frame(0, 0, 0);
    f.t.quadratic_3d = 1, f.t.quadratic_2d = 1;
    recording r;
    label_cell_grid grid;
    display_quadratic_element_numbers(f, r.pen(), grid, 1);
    EXPECT_EQ(r.label_texts(), hidden == 2 ? std::vector<std::string>{"77"} : std::vector<std::string>{}) << hidden;
  }

  // The third enclosure face is numbered 3 though the first two are hidden;
  // its number is drawn, not stored.
  small_model m(512, 512);
  m.fill(100);
  m.add_part(1, 10);
  m.node(0.3f, 0.3f, 100), m.node(0.6f, 0.3f, 100), m.node(0.6f, 0.6f, 100), m.node(0.3f, 0.6f, 100);
  m.node(0.8f, 0.8f, 100);
  m.pixel(0.8f, 0.8f) = 300;
  const std::vector<std::array<int32_t, 4>> faces{{5, 2, 3, 4}, {1, 5, 3, 4}, {1, 2, 3, 4}, {1, 2, 3, 99}};
  recording r;
  label_cell_grid grid;
  display_radiation_surface_numbers(m.frame(0, 0, 0), r.pen(), grid, faces);
  EXPECT_EQ(r.label_texts(), (std::vector<std::string>{"3"}));
  EXPECT_TRUE(r.stored.empty());
}

TEST(ShellNormals, ArrowsSymbolsAndCoveredCorners) {
  struct normal_case {
    const char* what;
    float cone_angle;
    bool reversed;
    int32_t strokes;  // 8 symbol of kind 0, 6 of kind 1
  };
  const float right_angle = std::numbers::pi_v<float> / 2;
  for (const normal_case& c : {normal_case{"toward the viewer", right_angle, false, 8},
                               normal_case{"away from the viewer", right_angle, true, 6}}) {
    small_model m(512, 512);
    m.fill(100);
    m.add_part(1, 10);
    m.node(0.3f, 0.3f, 100), m.node(0.6f, 0.3f, 100), m.node(0.6f, 0.6f, 100), m.node(0.3f, 0.6f, 100);
    m.face(c.reversed ? std::array<int32_t, 4>{4, 3, 2, 1} : std::array<int32_t, 4>{1, 2, 3, 4}, 1);
    recording r;
    display_shell_normals(m.frame(0, 1, 1), r.pen(), c.cone_angle);
    EXPECT_EQ(r.strokes, c.strokes) << c.what;
    EXPECT_EQ(r.texts.at(0).text, "Hexforge display shell normals");
  }
  // With no cone every normal is an arrow; a tilted shell with a corner
  // covered by more than one depth unit gets nothing.
  small_model m(512, 512);
  m.fill(100);
  m.add_part(1, 10);
  m.node(0.3f, 0.3f, 100), m.node(0.6f, 0.3f, 120), m.node(0.6f, 0.6f, 120), m.node(0.3f, 0.6f, 100);
  m.face({1, 2, 3, 4}, 1);
  m.fill(0);
  recording arrow;
  display_shell_normals(m.frame(0, 1, 1), arrow.pen(), 0.0f);
  EXPECT_GE(arrow.strokes, 1);
  m.pixel(0.6f, 0.6f) = 122;
  recording covered;
  display_shell_normals(m.frame(0, 1, 1), covered.pen(), 0.0f);
  EXPECT_EQ(covered.strokes, 0);
}

TEST(ElementAxes, KeywordsAndCaptionLetters) {
  struct axes_case {
    const char* keyword;
    std::array<bool, 3> axes;
  };
  for (const axes_case& c : {axes_case{"r       ", {true, false, false}}, {"tr      ", {true, false, true}},
                             {"trs     ", {true, true, true}}, {"ts", {false, true, true}},
                             {"rr      ", {false, false, false}}, {"", {false, false, false}}}) {
    EXPECT_EQ(local_axes_of(c.keyword), c.axes) << c.keyword;
  }
  small_model m(64, 64);
  m.add_part(1, 1);
  number_label_frame& f = m.frame(0, 0, 0);
  f.axis_colours = {2, 3, 4};
  recording r;
  display_element_local_axes(f, r.pen(), {}, "tr");
  ASSERT_EQ(r.texts.size(), 3u);
  EXPECT_EQ(r.texts[0].text, "Hexforge display element local     axis");
  EXPECT_EQ(r.texts[1].text.find('r'), 31u);
  EXPECT_EQ(r.texts[1].colour, 2);
  EXPECT_EQ(r.texts[2].text.find('t'), 33u);
  EXPECT_EQ(r.texts[2].text.size(), 39u);
  EXPECT_EQ(r.texts[2].colour, 4);
  recording none;
  display_element_local_axes(f, none.pen(), {}, "q");
  EXPECT_TRUE(none.texts.empty());
}

// A brick seen through its face 5 (corners 5 to 8 in front at depth 200),
// skewed so that its face centres differ in x and y.
small_model brick_model(element_axes_input& in) {
  small_model m(512, 512);
  m.fill(200);
  m.materials.resize(2 * run::material_header_words, 0);  // material 2 hidden
  for (const float d : {100.0f, 200.0f}) {
    const float o = d == 100.0f ? 0.05f : 0.0f;
    m.node(0.3f + o, 0.3f, d), m.node(0.6f + o, 0.32f, d), m.node(0.62f + o, 0.6f, d), m.node(0.3f + o, 0.58f, d);
  }
  run::element_record e{1, 2, 3, 4, 5, 6, 7, 8, 1, 1 << 4};
  in.bricks = {e, e};
  in.bricks[0][8] = 2;  // the first record's material is hidden
  return m;
}

TEST(ElementAxes, BricksKeepTheirOwnNumbersShellsDrawRAndS) {
  element_axes_input in;
  small_model m = brick_model(in);
  m.add_part(1, 8, 0);  // part 1 hidden: brick 1, of the hidden material
  m.add_part(1, 8);     // part 2 shown: brick 2
  m.parts[6] = 1, m.parts[7] = 1;
  m.parts[run::part_range_words + 6] = 2, m.parts[run::part_range_words + 7] = 2;
  number_label_frame& f = m.frame(0, 0, 0);
  f.axis_colours = {2, 3, 4};
  f.captions = false;
  recording r;
  display_element_local_axes(f, r.pen(), in, "rs");
  ASSERT_GT(r.strokes, 0);
  EXPECT_NE(std::find(r.stroke_colours.begin(), r.stroke_colours.end(), 2), r.stroke_colours.end());
  EXPECT_NE(std::find(r.stroke_colours.begin(), r.stroke_colours.end(), 3), r.stroke_colours.end());

  // The brick's one outer face hidden behind a nearer surface: no axes.
  m.fill(300);
  recording hidden;
  display_element_local_axes(m.frame(0, 0, 0), hidden.pen(), in, "rs");
  EXPECT_EQ(hidden.strokes, 0);

  // A shell of corners 5 to 8 draws r and s, never t; the 2D switch off
  // removes it.
  m.fill(200);
  m.face({5, 6, 7, 8}, 1, 2);
  in.bricks.clear();
  recording shell;
  display_element_local_axes(m.frame(0, 1, 1), shell.pen(), in, "t");
  EXPECT_EQ(shell.strokes, 0);
  display_element_local_axes(m.f, shell.pen(), in, "rs");
  EXPECT_GT(shell.strokes, 0);
  recording off;
  m.f.t.kinds[1] = false;
  display_element_local_axes(m.f, off.pen(), in, "rs");
  EXPECT_EQ(off.strokes, 0);
}

TEST(ElementAxes, BeamsDrawSAndTAndSkipAnOrientationOnTheirLine) {
  small_model m(512, 512);
  m.add_part(1, 8);
  const int32_t a = m.node(0.3f, 0.3f, 150), b = m.node(0.6f, 0.35f, 150);
  const int32_t third = m.node(0.4f, 0.6f, 150), on_line = m.node(0.9f, 0.4f, 150);
  m.parts[2] = 1, m.parts[3] = 1;  // beam 1
  element_axes_input in;
  run::beam_record beam{};
  beam[0] = a, beam[1] = b, beam[2] = third, beam[3] = 1;
  beam[17] = std::bit_cast<int32_t>(-3.16e18f);
  in.beams = {beam};
  number_label_frame& f = m.frame(0, 0, 1);
  f.axis_colours = {2, 3, 4};
  f.captions = false;
  recording r;
  display_element_local_axes(f, r.pen(), in, "r");
  EXPECT_EQ(r.strokes, 0);  // beams have no r stroke
  display_element_local_axes(f, r.pen(), in, "st");
  EXPECT_EQ(r.stroke_colours, (std::vector<int32_t>{3, 4}));
  in.beams[0][2] = on_line;
  recording skipped;
  display_element_local_axes(f, skipped.pen(), in, "st");
  EXPECT_EQ(skipped.strokes, 0);
}

}  // namespace hf::graphics::number_label_pictures_test
