// Node and element number pictures on a small skewed model: which label
// cells each picture reserves, which nodes and records it reads, and the
// tests of depth, display and part range; the shell normals, springs and
// part numbers drawn on the same model.
#include "graphics/attributes/number_label_pictures.h"

#include <gtest/gtest.h>

#include "graphics/attributes/model_data_pictures.h"
#include "graphics/picture/window_labels.h"
#include "graphics/view/view_projection.h"

#include <cstdio>
#include <string>
#include <vector>

#include "graphics/attributes/set_pictures.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"

namespace hf::graphics::draw_number_label_pictures_test {
namespace {

// Merged nodes 1..5 on a skewed quadrilateral and a point off to the side;
// node n maps to merged number map[n - 1].
struct number_model {
  graphics_state g;
  std::vector<int32_t> map{1, 2, 3, 4, 5, 3};  // node 6 merged into 3
  std::vector<int32_t> materials = std::vector<int32_t>(run::material_header_words, 0);
  std::vector<int32_t> parts = std::vector<int32_t>(2 * run::part_range_words, 0);
  std::vector<int32_t> faces;
  mesh_line_tables t;

  number_model() {
    g.picture.u = {0.20f, 0.61f, 0.67f, 0.23f, 0.80f};
    g.picture.v = {0.18f, 0.22f, 0.71f, 0.64f, 0.40f};
    g.picture.w = {0.2f, 0.3f, 0.4f, 0.5f, 0.6f};
    materials[run::material_display_word - 1] = 1;
    // Part 1 holds nodes 1 to 4, part 2 nodes 5 and 6.
    parts[0] = 1, parts[1] = 4, parts[run::part_display_word - 1] = 1;
    parts[run::part_range_words] = 5, parts[run::part_range_words + 1] = 6;
    parts[run::part_range_words + run::part_display_word - 1] = 1;
  }
  int32_t packed(int32_t part) const { return 1 | part << 12; }
  void add_face(std::array<int32_t, 4> n, int32_t number, int32_t part = 1) {
    faces.insert(faces.end(), {n[0], n[1], n[2], n[3], packed(part), number});
  }
  const mesh_line_tables& tables(int32_t n3d, int32_t n2d, int32_t n1d) {
    t.faces = faces;
    t.n3d = n3d, t.n2d = n2d, t.n1d = n1d;
    t.node_map = map;
    t.material_headers = materials;
    t.part_ranges = parts;
    return t;
  }
};

int32_t taken_cells(const label_cell_grid& grid) {
  int32_t n = 0;
  for (const uint32_t w : grid.words) n += __builtin_popcount(w);
  return n;
}

// The cell of label_number_at_point for merged node k: rows from the bottom.
bool node_label_at(const draw_label_frame& f, const number_model& m, int32_t k) {
  const auto s = static_cast<std::size_t>(k - 1);
  const float x = m.g.picture.u[s] + 0.0025f, y = m.g.picture.v[s] + 0.0025f;
  const int32_t col = static_cast<int32_t>(x * 512.0f + 1.0f) - 1;
  const int32_t row = static_cast<int32_t>(y * 512.0f + 1.0f) - 1;
  return f.grid->taken(row - 1, col + 1);
}

// The PostScript lines and texts a drawing writes.
struct written_picture {
  std::FILE* file = std::tmpfile();
  explicit written_picture(graphics_state& g) { g.postscript.file = file; }
  ~written_picture() { std::fclose(file); }
  std::string text() const {
    std::fflush(file);
    std::rewind(file);
    std::string out;
    char line[256];
    while (std::fgets(line, sizeof line, file) != nullptr) out += line;
    return out;
  }
  int count(const std::string& tail) const {
    const std::string t = text();
    int n = 0;
    for (std::size_t p = t.find(tail); p != std::string::npos; p = t.find(tail, p + 1)) ++n;
    return n;
  }
};

}  // namespace

TEST(NodeNumberPicture, ASharedNodeIsLabelledOnceAndHiddenPartsAreSkipped) {
  number_model m;
  m.add_face({1, 2, 3, 4}, 7);
  m.add_face({2, 6, 4, 1}, 8);  // node 6 is merged node 3 again
  draw_label_frame f(m.g, m.map);
  node_number_lists lists;
  lists.part_ranges = m.parts;
  lists.part_count = 2;
  draw_node_numbers(f, m.tables(2, 2, 2), lists, 0);
  const int32_t four = taken_cells(*f.grid);
  for (int32_t k = 1; k <= 4; ++k) EXPECT_TRUE(node_label_at(f, m, k)) << k;
  EXPECT_FALSE(node_label_at(f, m, 5));

  // A point mass on node 5 labels merged node 5 while its part is shown;
  // node 6 is tested in its own part's range (2) and labels merged node 3,
  // whose cells are already taken.
  std::vector<int32_t> masses(16, 0);
  masses[0] = 5;
  masses[8] = 6;
  lists.point_masses = masses;
  draw_node_numbers(f, m.tables(2, 2, 2), lists, 0);
  EXPECT_TRUE(node_label_at(f, m, 5));
  EXPECT_GT(taken_cells(*f.grid), four);
  m.parts[run::part_range_words + run::part_display_word - 1] = 0;
  draw_node_numbers(f, m.tables(2, 2, 2), lists, 0);
  EXPECT_FALSE(node_label_at(f, m, 5));
  EXPECT_EQ(taken_cells(*f.grid), four);
}

TEST(NodeNumberPicture, NodesAtTheDepthLimitOrOffTheTablesGetNoLabel) {
  number_model m;
  m.g.picture.w[0] = m.g.picture.front_clip_depth;  // exactly the limit
  m.add_face({1, 2, 99, 0}, 7);                    // 99 and 0 outside the map
  draw_label_frame f(m.g, m.map);
  node_number_lists lists;
  draw_node_numbers(f, m.tables(1, 1, 1), lists, 0);
  EXPECT_FALSE(node_label_at(f, m, 1));
  EXPECT_TRUE(node_label_at(f, m, 2));
  std::vector<int32_t> masses(8, 0);  // node reference 0: skipped
  lists.point_masses = masses;
  lists.part_ranges = m.parts;
  lists.part_count = 2;
  const int32_t before = taken_cells(*f.grid);
  draw_node_numbers(f, m.tables(1, 1, 1), lists, 0);
  EXPECT_EQ(taken_cells(*f.grid), before);
}

TEST(ElementNumberPicture, TheSolidPictureFallsBackToShellsAndAcceptsTheDepthLimit) {
  number_model m;
  m.add_face({1, 2, 3, 4}, 7);  // a solid face
  m.add_face({2, 5, 3, 3}, 9);  // a shell
  m.g.picture.w[4] = m.g.picture.front_clip_depth;  // on the limit: still taken
  const auto centre_taken = [&](const draw_label_frame& f, std::array<int32_t, 4> k, int32_t number) {
    float x = 0, y = 0;
    for (const int32_t n : k) x += m.g.picture.u[static_cast<std::size_t>(n - 1)] / 4, y += m.g.picture.v[static_cast<std::size_t>(n - 1)] / 4;
    const int32_t width = integer_text_width(number);
    const float ox = x - 0.5f * static_cast<float>(width) * f.cw, oy = y - 0.5f * f.ch;
    return f.grid->taken(label_cell_row(oy), label_cell_column(ox));
  };
  {
    draw_label_frame f(m.g, m.map);
    draw_element_numbers(f, m.tables(1, 2, 2), 1, 0);
    EXPECT_TRUE(centre_taken(f, {1, 2, 3, 4}, 7));
    EXPECT_FALSE(centre_taken(f, {2, 5, 3, 3}, 9));
  }
  {
    m.tables(1, 2, 2);
    m.t.kinds[2] = false;  // 3dl off: the shells under the 2D caption
    draw_label_frame f(m.g, m.map);
    draw_element_numbers(f, m.t, 1, 0);
    EXPECT_FALSE(centre_taken(f, {1, 2, 3, 4}, 7));
    EXPECT_TRUE(centre_taken(f, {2, 5, 3, 3}, 9));
    m.t.kinds[1] = false;  // 2dl off as well: nothing
    draw_label_frame none(m.g, m.map);
    draw_element_numbers(none, m.t, 1, 0);
    EXPECT_EQ(taken_cells(*none.grid), 0);
  }
}

// A picture that leaves out the solid faces turned away from the viewer
// (poor) labels only what it shows: the face 5 2 1 turns clockwise on the
// screen, so neither its element number nor node 5, which only it holds,
// is labelled there; the picture of every face (draw) labels both.
TEST(NumberPictures, WithBackFacesRemovedOnlyFacesTowardTheViewerAreLabelled) {
  for (const bool removed : {false, true}) {
    SCOPED_TRACE(removed);
    number_model m;
    m.add_face({1, 2, 3, 4}, 7);  // counter-clockwise: toward the viewer
    m.add_face({5, 2, 1, 1}, 8);  // clockwise: turned away
    m.tables(2, 2, 2);
    m.t.back_faces_removed = removed;
    draw_label_frame nodes(m.g, m.map);
    draw_node_numbers(nodes, m.t, node_number_lists{}, 0);
    for (int32_t k = 1; k <= 4; ++k) EXPECT_TRUE(node_label_at(nodes, m, k)) << k;
    EXPECT_EQ(node_label_at(nodes, m, 5), !removed);
    draw_label_frame elements(m.g, m.map);
    draw_element_numbers(elements, m.t, 1, 0);
    number_model front_only;
    front_only.add_face({1, 2, 3, 4}, 7);
    draw_label_frame seven(front_only.g, front_only.map);
    draw_element_numbers(seven, front_only.tables(1, 1, 1), 1, 0);
    EXPECT_EQ(elements.grid->words == seven.grid->words, removed);
  }
}

TEST(ElementNumberPicture, TheCurvedFaceIsLabelledAtItsBlendedCentre) {
  number_model m;
  // Corners 1, 2, 3, 4 at the skewed quadrilateral; every mid-side node at
  // merged node 5: the label point is 2 p5 - mean of the corners.
  std::vector<int32_t> quad{1, 5, 2, 5, 3, 5, 4, 5, m.packed(1), 12};
  m.tables(0, 0, 0);
  m.t.quadratic_faces = quad;
  m.t.quadratic_3d = 1;
  m.t.quadratic_2d = 1;
  m.g.picture.u[4] = 0.5f;
  m.g.picture.v[4] = 0.5f;
  draw_label_frame f(m.g, m.map);
  draw_quadratic_element_numbers(f, m.t, 1, 0);
  const float x = 1.0f - 0.25f * (0.20f + 0.61f + 0.67f + 0.23f);
  const float y = 1.0f - 0.25f * (0.18f + 0.22f + 0.71f + 0.64f);
  EXPECT_TRUE(f.grid->taken(label_cell_row(y - 0.5f * f.ch), label_cell_column(x - f.cw)));
}

TEST(PartOfNode, TheFirstPartWhoseRangeHoldsTheNode) {
  std::vector<int32_t> parts(3 * run::part_range_words, 0);
  const auto range = [&](int p, int32_t a, int32_t b) {
    parts[static_cast<std::size_t>(p - 1) * run::part_range_words] = a;
    parts[static_cast<std::size_t>(p - 1) * run::part_range_words + 1] = b;
  };
  range(1, 1, 8), range(2, 9, 20), range(3, 15, 30);
  const struct { int32_t node, count, part; } cases[] = {
      {1, 3, 1}, {9, 3, 2}, {16, 3, 2}, {25, 3, 3}, {31, 3, 0}, {0, 3, 0}, {25, 2, 0}, {25, 7, 3}};
  for (const auto& c : cases) EXPECT_EQ(part_holding_node(parts, c.count, c.node), c.part) << c.node << " " << c.count;
}

TEST(PartNumbersAtNodes, EarlierShownPartsAtTheirFirstNodeInsideThePicture) {
  // Parts 1 (nodes 1-3), 2 (node 4, not shown), 3 (node 5), 4 (node 6, the
  // current part). Node 1 projects off the picture; node 2 onto node 5's
  // cells, so part 3 has no free node; a record count of 4 parts.
  number_model m;
  const std::vector<std::array<float, 3>> at{{-40, 0, 0}, {0.1f, 0.2f, 0}, {0.3f, -0.1f, 0},
                                             {0, 0, 0}, {0.1f, 0.2f, 0}, {0.2f, 0.1f, 0}};
  std::vector<int32_t> parts(4 * run::part_range_words, 0);
  const int32_t ranges[4][3] = {{1, 3, 1}, {4, 4, 0}, {5, 5, 1}, {6, 6, 1}};
  for (std::size_t p = 0; p < 4; ++p) {
    parts[p * run::part_range_words] = ranges[p][0];
    parts[p * run::part_range_words + 1] = ranges[p][1];
    parts[p * run::part_range_words + run::part_display_word - 1] = ranges[p][2];
  }
  std::vector<int32_t> asked;
  const part_node_position position = [&](int32_t n, float& x, float& y, float& z) {
    asked.push_back(n);
    const auto& p = at[static_cast<std::size_t>(n - 1)];
    x = p[0], y = p[1], z = p[2];
    return true;
  };
  m.g.view.model_to_view_scale = 0.5f;
  set_view_matrix_project_points(m.g.view, m.g.matrix, 0, {}, {}, {}, {}, {}, {}, {1, 1, 1}, m.g.view.zoom_factor);
  const auto projected = [&m](const std::array<float, 3>& p) {
    return project_point_to_screen(m.g.view, m.g.matrix, p[0], p[1], p[2], m.g.view.perspective_angle,
                                   m.g.view.zoom_factor);
  };
  ASSERT_FALSE(projected(at[0]).u > 0.0f && projected(at[0]).u < 1.0f) << projected(at[0]).u;
  ASSERT_TRUE(projected(at[1]).u > 0.0f && projected(at[1]).u < 1.0f);
  ASSERT_TRUE(projected(at[1]).v > 0.0f && projected(at[1]).v < 1.0f);
  begin_window_labels(m.g, 1);
  draw_label_frame f(m.g, {});
  draw_part_numbers_at_nodes(f, parts, 4, position, 0);
  EXPECT_EQ(asked, (std::vector<int32_t>{1, 2, 5}));
  const window_label_store* store = current_window_labels(m.g);
  ASSERT_NE(store, nullptr);
  ASSERT_EQ(store->count, 1);
  EXPECT_EQ(window_label_text(m.g, 1), "1");
  // More parts than records hold: the records bound the loop.
  asked.clear();
  draw_part_numbers_at_nodes(f, std::span<const int32_t>(parts).first(run::part_range_words), 4, position, 0);
  EXPECT_EQ(asked, (std::vector<int32_t>{1, 2}));
}

TEST(ShellNormalPicture, OneArrowForEachShownShellInFrontAndInside) {
  struct row {
    const char* name;
    float depth_of_node_3;  // picture depth of merged node 3
    float x_of_node_1;
    int32_t part_shown;
    int arrows;
  };
  const row rows[] = {
      {"shown", 0.4f, 0.20f, 1, 1},
      {"corner at the depth limit", 1.5f, 0.20f, 1, 0},
      {"centre outside the picture", 0.4f, -2.0f, 1, 0},
      {"part hidden", 0.4f, 0.20f, 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.name);
    number_model m;
    m.g.picture.front_clip_depth = 1.5f;
    m.g.picture.w[2] = r.depth_of_node_3;
    m.g.picture.u[0] = r.x_of_node_1;
    m.parts[run::part_display_word - 1] = r.part_shown;
    m.add_face({1, 2, 3, 4}, 7);
    written_picture out(m.g);
    draw_label_frame f(m.g, m.map);
    draw_shell_normals(f, m.tables(0, 1, 1), 3, 1.0f, 1);
    EXPECT_EQ(out.count("(Hexforge draw shell normals) show"), 1);
    EXPECT_EQ(out.count(" l\n"), 3 * r.arrows);  // shaft and two barbs
  }
}

TEST(SpringPicture, DefinitionsNumberedSpringsAndSelectors) {
  // Definition 1: one spring between nodes 1 and 2. Numbered spring 1: node
  // 3 to numbered point mass 1 (node 4); numbered spring 2: node 99, not
  // drawn, to node 5.
  std::vector<int32_t> definitions(25, 0), springs(13, 0), numbered(2 * 14, 0), masses(8, 0);
  definitions[7] = 1, definitions[8] = 0;
  springs[0] = 1, springs[2] = 2;
  numbered[0] = 1, numbered[1] = 3, numbered[3] = 2, numbered[4] = 1;
  numbered[14] = 1, numbered[15] = 99, numbered[17] = 1, numbered[18] = 5;
  masses[0] = 4;
  const spring_tables t{definitions, springs, numbered, masses};
  struct row {
    int32_t selector;
    bool drawn;
    const char* caption;
    int lines, labels;
  };
  const row rows[] = {
      {-1, true, "(Hexforge draw All Springs/Dampers) show", 2 * 13, 1},
      {0, true, "(Hexforge draw Numbered Springs/Dampers) show", 13, 1},
      {1, true, "(Hexforge draw Springs/Dampers    1) show", 13, 0},
      {2, false, "", 0, 0},
      {-2, false, "", 0, 0},
  };
  for (const row& r : rows) {
    SCOPED_TRACE(r.selector);
    number_model m;
    m.g.picture.front_clip_depth = 1.5f;
    written_picture out(m.g);
    begin_window_labels(m.g, 1);
    draw_label_frame f(m.g, m.map);
    EXPECT_EQ(draw_springs_dampers(f, t, r.selector, 3, 1.0f, 1), r.drawn);
    EXPECT_EQ(out.count(") show"), r.drawn ? 1 + r.labels : 0);
    if (r.drawn) {
      EXPECT_EQ(out.count(r.caption), 1);
    }
    EXPECT_EQ(out.count(" l\n"), r.lines);  // a hexagon at each end and the segment
    const window_label_store* store = current_window_labels(m.g);
    EXPECT_EQ(store != nullptr ? store->count : 0, r.labels);
  }
}

}  // namespace hf::graphics::draw_number_label_pictures_test
