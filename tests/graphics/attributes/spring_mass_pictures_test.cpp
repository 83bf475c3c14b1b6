// Boundary velocity arrows, springs and point masses on small rasters with a
// recording pen; the picture text is read back from a PostScript sink.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "graphics/attributes/boundary_velocity_pictures.h"
#include "graphics/attributes/spring_mass_pictures.h"
#include "graphics/picture/window_labels.h"
#include "graphics/raster/depth_segment.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics::spring_mass_pictures_test {

struct segment {
  float u1, v1, u2, v2;
};

struct segment_pen {
  std::vector<segment> lines, clipped;
  stretch_pen pen() {
    return {[this](float a, float b, float c, float d) { lines.push_back({a, b, c, d}); },
            [this](float a, float b, float c, float d) { clipped.push_back({a, b, c, d}); }};
  }
};

// The texts a picture writes, read back from a temporary PostScript file.
struct text_sink {
  graphics_state& g;
  explicit text_sink(graphics_state& state) : g(state) { g.postscript.file = std::tmpfile(); }
  ~text_sink() {
    if (g.postscript.file) std::fclose(g.postscript.file);
    g.postscript.file = nullptr;
  }
  std::string text() const {
    std::string s;
    std::rewind(g.postscript.file);
    for (int c = std::fgetc(g.postscript.file); c != EOF; c = std::fgetc(g.postscript.file)) s += static_cast<char>(c);
    return s;
  }
  bool shows(const std::string& t) const { return text().find("(" + t + ")") != std::string::npos; }
};

// A W x H raster whose every pixel holds code; depth d maps to
// (d + 0.5) 10000.
struct code_raster {
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  display_raster d;
  overlay_raster o;
  code_raster(int32_t w, int32_t h, int16_t code)
      : depth(static_cast<std::size_t>(w * h), code), mask(static_cast<std::size_t>(w * h / 32 + 1), 0) {
    d.depth = depth;
    d.mask = mask;
    d.width = d.row_length = w;
    d.height = h;
    o.raster = &d;
    o.offset = -0.5f;
    o.scale = 10000;
    o.limit = 15000;
    o.limit_real = 15000;
  }
  void set(int32_t col, int32_t row, int16_t code) { depth[static_cast<std::size_t>(row * d.width + col)] = code; }
};

// A parallel view turned 25 degrees about the depth axis: a face in the
// model plane z = 0 keeps depth 0 (raster code 5000) while its edges run
// skew to the raster.
void skewed_parallel_view(graphics_state& g) {
  const float c = std::cos(0.436332f), s = std::sin(0.436332f);
  g.view.perspective_angle = 0.0f;
  g.view.zoom_factor = 1.0f;
  g.matrix.view_matrix = {c, -s, 0, s, c, 0, 0, 0, 1};
}

// A shell record of four corners, type and velocity words.
std::vector<int32_t> shell_record(std::array<int32_t, 4> nodes, int32_t type, float vx, float vy, float vz) {
  std::vector<int32_t> r(17, 0);
  for (std::size_t k = 0; k < 4; ++k) r[k] = nodes[k];
  r[4] = type;
  r[6] = std::bit_cast<int32_t>(vx);
  r[7] = std::bit_cast<int32_t>(vy);
  r[8] = std::bit_cast<int32_t>(vz);
  return r;
}

// Nodes 1-4 a skewed quad in z = 0, node 5 far to the right (off the raster
// once projected); merged numbers = node numbers.
struct velocity_model {
  std::vector<float> x{-0.12f, 0.1f, 0.13f, -0.08f, 0.9f}, y{-0.1f, -0.11f, 0.09f, 0.12f, 0.0f};
  std::vector<int32_t> coordinates, node_map{1, 2, 3, 4, 5};
  std::vector<float> u, v, w;
  explicit velocity_model(graphics_state& g) {
    for (const auto* block : {&x, &y}) for (float c : *block) coordinates.push_back(std::bit_cast<int32_t>(c));
    for (std::size_t n = 0; n < x.size(); ++n) coordinates.push_back(std::bit_cast<int32_t>(0.0f));
    for (std::size_t n = 0; n < x.size(); ++n) {
      const screen_point p = project_point_to_screen(g.view, g.matrix, x[n], y[n], 0.0f, 0.0f, 1.0f);
      u.push_back(p.u);
      v.push_back(p.v);
      w.push_back(p.depth);
    }
  }
  boundary_velocity_input input(const std::vector<int32_t>& records, const overlay_raster& r) const {
    boundary_velocity_input in;
    in.token_scale = 5;
    in.records = records;
    in.node_map = node_map;
    in.u = u;
    in.v = v;
    in.w = w;
    in.coordinates = coordinates;
    in.raster = r;
    return in;
  }
};

// The point all strokes of an arrow start or end at: its head.
bool arrow_head_at(const std::vector<segment>& s, float u, float v) {
  const auto near = [u, v](float a, float b) { return std::fabs(a - u) < 2e-3f && std::fabs(b - v) < 2e-3f; };
  int hits = 0;
  for (const segment& e : s) hits += near(e.u1, e.v1) || near(e.u2, e.v2);
  return hits == 3;
}

TEST(BoundaryVelocityPictures, CaptionScaleAndHeadAtTipOrCentre) {
  graphics_state g;
  skewed_parallel_view(g);
  const velocity_model model(g);
  code_raster raster(100, 80, 5000);
  std::vector<int32_t> records = shell_record({1, 2, 3, 4}, -18, 3.0f, 0.0f, 4.0f);  // toward the eye
  const std::vector<int32_t> zero = shell_record({1, 2, 3, 4}, -18, 0.0f, 0.0f, 0.0f);
  records.insert(records.end(), zero.begin(), zero.end());
  segment_pen rec;
  {
    text_sink sink(g);
    ASSERT_TRUE(draw_boundary_velocities(g, rec.pen(), model.input(records, raster.o)));
    EXPECT_TRUE(sink.shows("Hexforge display boundary velocities at  5.000E+00")) << sink.text();
  }
  // Only the first face draws: the tip is nearer than the surface, so the
  // head sits at the tip, away from the face centre.
  ASSERT_EQ(rec.lines.size(), 3u);
  const float cx = (model.u[0] + model.u[1] + model.u[2] + model.u[3]) / 4.0f;
  const float cy = (model.v[0] + model.v[1] + model.v[2] + model.v[3]) / 4.0f;
  EXPECT_FALSE(arrow_head_at(rec.lines, cx, cy));

  // Pointing away from the eye the tip is behind the face: head at the centre.
  segment_pen away;
  const std::vector<int32_t> back = shell_record({1, 2, 3, 4}, -18, 3.0f, 0.0f, -4.0f);
  boundary_velocity_input in = model.input(back, raster.o);
  in.caption = false;
  ASSERT_TRUE(draw_boundary_velocities(g, away.pen(), in));
  ASSERT_EQ(away.lines.size(), 3u);
  EXPECT_TRUE(arrow_head_at(away.lines, cx, cy));
}

TEST(BoundaryVelocityPictures, FacesLeftOutAndNoRecordWarning) {
  graphics_state g;
  skewed_parallel_view(g);
  const velocity_model model(g);
  code_raster raster(100, 80, 5000);
  struct row {
    const char* what;
    std::vector<int32_t> records;
    int16_t fill;
    bool drawn;
    std::size_t lines;
  };
  const std::vector<row> rows{
      {"corner off the right edge", shell_record({1, 2, 5, 4}, -18, 1, 2, 0), 5000, true, 0},
      {"corners covered by a nearer face", shell_record({1, 2, 3, 4}, -18, 1, 2, 0), 5002, true, 0},
      {"node outside the table", shell_record({1, 2, 3, 9}, -18, 1, 2, 0), 5000, true, 0},
      {"outlet only", shell_record({1, 2, 3, 4}, -19, 1, 2, 0), 5000, false, 0},
      {"no records", {}, 5000, false, 0},
  };
  for (const row& r : rows) {
    code_raster fr(100, 80, r.fill);
    segment_pen rec;
    text_sink sink(g);
    EXPECT_EQ(draw_boundary_velocities(g, rec.pen(), model.input(r.records, fr.o)), r.drawn) << r.what;
    EXPECT_EQ(rec.lines.size(), r.lines) << r.what;
    EXPECT_EQ(sink.text().find("Hexforge display") != std::string::npos, r.drawn) << r.what;
  }
}

TEST(BoundaryVelocityPictures, RepresentativeNodeIsTheFirstFromTheMergedNumberUp) {
  // Nodes 3 and 5 merge into 2; node 4 merges into 1; node 6 names merged
  // number 7 above itself and has no representative.
  const std::vector<int32_t> map{1, 2, 2, 1, 2, 7, 0};
  EXPECT_EQ(first_nodes_of_merged(map), (std::vector<int32_t>{1, 2, 0, 0, 0, 0, 0}));
}

// Five nodes along a skewed line at depth 0 (code 5000); merged numbers =
// node numbers.
struct discrete_model {
  std::vector<int32_t> node_map{1, 2, 3, 4, 5};
  std::vector<float> u{0.2f, 0.7f, 0.35f, 0.62f, 0.623f}, v{0.3f, 0.45f, 0.7f, 0.2f, 0.203f}, w{0, 0, 0, 0, 0};
  std::vector<int32_t> definitions = std::vector<int32_t>(50, 0), elements = std::vector<int32_t>(39, 0);
  std::vector<int32_t> numbered = std::vector<int32_t>(28, 0), masses = std::vector<int32_t>(16, 0);
  std::vector<int32_t> numbered_masses = std::vector<int32_t>(24, 0);
  discrete_model() {
    // Definition 1: elements 1-2; definition 2: element 3.
    definitions[7] = 2;
    definitions[8] = 0;
    definitions[25 + 7] = 1;
    definitions[25 + 8] = 2;
    const int32_t ends[3][2] = {{1, 2}, {3, 4}, {2, 3}};
    for (std::size_t e = 0; e < 3; ++e) {
      elements[13 * e] = ends[e][0];
      elements[13 * e + 2] = ends[e][1];
    }
    // Numbered spring 1: node 1 to numbered point mass 3 (node 4); spring 2:
    // node 2 to numbered point mass 4, which has no record.
    numbered = {1, 1, 0, 2, 3, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 2, 0, 2, 4, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    numbered_masses[16] = 4;
  }
  discrete_element_input input(const overlay_raster& r) const {
    discrete_element_input in;
    in.node_map = node_map;
    in.u = u;
    in.v = v;
    in.w = w;
    in.raster = r;
    in.spring_definitions = definitions;
    in.spring_elements = elements;
    in.numbered_springs = numbered;
    in.point_masses = masses;
    in.numbered_point_masses = numbered_masses;
    return in;
  }
};

TEST(SpringDamperPictures, SelectorsCaptionsAndNumberedEnds) {
  const discrete_model model;
  code_raster raster(100, 80, 0);
  struct row {
    int32_t selector;
    bool drawn;
    const char* caption;
  };
  const std::vector<row> rows{{-1, true, "Hexforge display All Springs/Dampers"},
                              {0, true, "Hexforge display Numbered Springs/Dampers"},
                              {1, true, "Hexforge display Springs/Dampers    1"},
                              {2, true, "Hexforge display Springs/Dampers    2"},
                              {3, false, nullptr},
                              {-2, false, nullptr}};
  std::vector<std::size_t> strokes;
  for (const row& r : rows) {
    graphics_state g;
    g.view.perspective_angle = 0.0f;
    begin_window_labels(g, 1);
    segment_pen rec;
    text_sink sink(g);
    EXPECT_EQ(draw_springs_dampers(g, rec.pen(), model.input(raster.o), r.selector), r.drawn) << r.selector;
    if (r.caption)
      EXPECT_TRUE(sink.shows(r.caption)) << r.selector;
    else
      EXPECT_EQ(sink.text().find("Hexforge"), std::string::npos) << r.selector;
    strokes.push_back(rec.lines.size());
    // The numbered spring to point mass 3 is labelled 1 at its midpoint;
    // spring 2's mass has no record.
    const window_label_store* store = current_window_labels(g);
    ASSERT_NE(store, nullptr);
    EXPECT_EQ(store->count, r.selector == -1 || r.selector == 0 ? 1 : 0) << r.selector;
    if (store->count == 1) {
      EXPECT_EQ(window_label_text(g, 1), "1");
    }
  }
  EXPECT_GT(strokes[1], 0u);
  EXPECT_GT(strokes[2], strokes[3]);  // two elements against one
  EXPECT_EQ(strokes[0], strokes[1] + strokes[2] + strokes[3]);
  EXPECT_EQ(strokes[4] + strokes[5], 0u);
}

TEST(SpringDamperPictures, EndBeyondTheEyeLimitLeavesTheSpringOut) {
  discrete_model model;
  model.w[1] = 1.2f;  // code 17000, above the limit
  code_raster raster(100, 80, 0);
  graphics_state g;
  g.view.perspective_angle = 0.0f;
  segment_pen one, two;
  draw_springs_dampers(g, one.pen(), model.input(raster.o), 1);
  draw_springs_dampers(g, two.pen(), model.input(raster.o), 2);  // nodes 2 and 3
  discrete_model front;
  segment_pen ref;
  draw_springs_dampers(g, ref.pen(), front.input(raster.o), 1);
  EXPECT_EQ(one.lines.size() * 2, ref.lines.size());  // element 1-2 left out, 3-4 drawn
  EXPECT_EQ(two.lines.size(), 0u);
}

TEST(PointMassPictures, FrontMostForMassesNotHiddenForNumberedMasses) {
  discrete_model model;
  model.masses[0] = 1;                     // node 1
  model.masses[8] = 9;                     // outside the node table
  model.numbered_masses = std::vector<int32_t>(24, 0);
  model.numbered_masses[0] = 1;            // numbered mass 1 on node 1
  model.numbered_masses[8] = 4;            // 2 and 3 a pixel apart
  model.numbered_masses[16] = 5;
  struct row {
    int16_t at_node1;
    std::size_t mass_strokes;  // squares of the plain masses
    bool numbered_on_node1;
  };
  // Node 1 has code 5000: a face one unit nearer hides both; one unit
  // farther leaves the plain mass out (not front-most) and the numbered
  // one in.
  const std::vector<row> rows{{5000, 4, true}, {5001, 0, false}, {4999, 0, true}};
  for (const row& r : rows) {
    code_raster raster(100, 80, 0);
    const raster_place p = place_point(raster.o, model.u[0], model.v[0], 0.0f);
    raster.set(truncate_code(p.px), truncate_code(p.py), r.at_node1);
    graphics_state g;
    segment_pen rec;
    text_sink sink(g);
    discrete_element_input in = model.input(raster.o);
    draw_point_masses(g, rec.pen(), in);
    EXPECT_TRUE(sink.shows("Hexforge display Point Masses"));
    // Each numbered mass: a cross of two strokes and a four-stroke square.
    const std::size_t numbered = r.numbered_on_node1 ? 3 : 2;
    EXPECT_EQ(rec.clipped.size(), r.mass_strokes + 6 * numbered) << r.at_node1;
    EXPECT_EQ(sink.shows("1"), r.numbered_on_node1) << r.at_node1;
    EXPECT_TRUE(sink.shows("2"));
    EXPECT_FALSE(sink.shows("3"));  // its cells overlap label 2
  }
}

}  // namespace hf::graphics::spring_mass_pictures_test
