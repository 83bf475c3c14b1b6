// Node index labels: the coloured texts of a label, the depth test at the
// node's pixel, the order of the places tried, and the nodes outside the
// raster or the 512-cell grid.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "graphics/hidden/node_index_labels.h"

namespace hf::graphics::node_index_labels_test {

TEST(NodeIndexLabels, TextsHoldEachNumberAtItsPlace) {
  struct text_case {
    bool with_part;
    std::array<int32_t, 4> n;
    std::string part, i, j, k;
  };
  const std::vector<text_case> cases{
      {false, {9, 1, 22, 333}, "        ", "1       ", "  22    ", "     333"},
      {true, {7, 1, 2, 3}, "7      ", "  1    ", "    2  ", "      3"},
      // Four numbers of eight digits: 35 characters, all kept.
      {true,
       {12345678, 87654321, 11111111, 22222222},
       "12345678" + std::string(27, ' '),
       std::string(9, ' ') + "87654321" + std::string(18, ' '),
       std::string(18, ' ') + "11111111" + std::string(9, ' '),
       std::string(27, ' ') + "22222222"},
  };
  for (std::size_t c = 0; c < 3; ++c) {
    const text_case& t = cases[c];
    const index_label_texts l = compose_index_label(t.with_part, t.n[0], t.n[1], t.n[2], t.n[3]);
    EXPECT_EQ(l.part, t.part) << c;
    EXPECT_EQ(l.i, t.i) << c;
    EXPECT_EQ(l.j, t.j) << c;
    EXPECT_EQ(l.k, t.k) << c;
    EXPECT_EQ(l.length, static_cast<int32_t>(t.k.size())) << c;
  }
  const index_label_texts wide = compose_index_label(false, 0, 123456789, 1, 2);
  EXPECT_EQ(wide.i, "********    ");
  EXPECT_EQ(wide.k, "           2");
}

struct drawn_text {
  float x, y;
  std::string text;
  int32_t colour;
};

// A w x h raster with nodes at given pixels; each node's depth is stored at
// its own pixel unless told otherwise. Part 1 is shown.
struct label_fixture {
  int32_t w, h;
  std::vector<int16_t> depth;
  std::vector<uint32_t> mask;
  display_raster d;
  std::vector<float> x, y, z;
  std::vector<int32_t> index, records{0}, parts = std::vector<int32_t>(31, 0);
  label_cell_grid grid;
  std::vector<drawn_text> drawn;
  int32_t colour = 0;
  index_label_pen pen;
  label_fixture(int32_t width, int32_t height)
      : w(width), h(height), depth(static_cast<std::size_t>(width * height)),
        mask(static_cast<std::size_t>((width * height + 31) / 32)) {
    d = display_raster{depth, mask, w, h, w};
    parts[10] = 1;
    pen.character_size = [](float& cw, float& ch) {
      cw = 1.0f / 512.0f;
      ch = 0.0f;
    };
    pen.colour = [this](int32_t c) { colour = c; };
    pen.text = [this](float tx, float ty, std::string_view s) { drawn.push_back({tx, ty, std::string(s), colour}); };
  }
  // Node at pixel (col + 0.5, row + 0.5), depth code z; stored says what the
  // raster holds there.
  void add(int32_t col, int32_t row, int32_t code, int32_t stored, std::array<int32_t, 3> ijk = {1, 2, 3}) {
    x.push_back((static_cast<float>(col) + 0.5f) / static_cast<float>(w));
    y.push_back(1.0f - (static_cast<float>(row) + 0.5f) / static_cast<float>(h));
    z.push_back(static_cast<float>(code) + 0.5f);
    index.push_back(static_cast<int32_t>(x.size()));
    if (col < w && row < h) depth[static_cast<std::size_t>(row * w + col)] = static_cast<int16_t>(stored);
    records.insert(records.end(), {1, ijk[0], ijk[1], ijk[2], static_cast<int32_t>(x.size())});
    ++records[0];
  }
  // Rows at which labels were drawn (one per label: its k text, colour 2).
  std::vector<int32_t> label_rows(bool with_part = false) {
    index_label_nodes n{x, y, z, index, parts, records, 0.0f, 1.0f, 32762};
    draw_node_index_labels(n, d, grid, with_part, pen);
    std::vector<int32_t> rows;
    for (const drawn_text& t : drawn)
      if (t.colour == 2) rows.push_back(static_cast<int32_t>(std::lround((1.0f - t.y) * static_cast<float>(h))));
    return rows;
  }
};

TEST(NodeIndexLabels, OnlyNodesInFrontOfTheirPixelAreLabelled) {
  label_fixture f(64, 64);
  f.add(10, 30, 500, 500);  // at the front
  f.add(30, 40, 500, 600);  // behind a face
  f.add(40, 50, 700, 600);  // nearer than what is stored: not itself the nearest
  EXPECT_EQ(f.label_rows(), (std::vector<int32_t>{30}));
  // The four pieces, in white, green, yellow and red, at the node's x.
  ASSERT_EQ(f.drawn.size(), 4u);
  const std::array<int32_t, 4> colours{1, 3, 7, 2};
  for (std::size_t p = 0; p < 4; ++p) {
    EXPECT_EQ(f.drawn[p].colour, colours[p]);
    EXPECT_FLOAT_EQ(f.drawn[p].x, 10.5f / 64.0f);
    EXPECT_EQ(f.drawn[p].text.size(), 5u);
  }
  EXPECT_EQ(f.drawn[1].text, "1    ");
}

TEST(NodeIndexLabels, CrowdedLabelsTryRowsAboveBeforeBelow) {
  // Boxes of three rows above the label's row: a neighbour on the same row
  // blocks two rows up and down, so the second label goes four rows up and
  // the third four rows down.
  label_fixture f(64, 64);
  f.add(10, 30, 500, 500);
  f.add(12, 30, 500, 500);
  f.add(14, 30, 500, 500);
  EXPECT_EQ(f.label_rows(), (std::vector<int32_t>{30, 26, 34}));
}

TEST(NodeIndexLabels, NodesOutsideTheGridOrNearItsTop) {
  // Column 520 lies past the 512 cells; row 2 leaves no room above the node,
  // so its label goes two rows lower.
  label_fixture f(600, 40);
  f.add(520, 20, 500, 500);
  f.add(30, 2, 500, 500);
  EXPECT_EQ(f.label_rows(), (std::vector<int32_t>{4}));
}

TEST(NodeIndexLabels, RecordsPastTheirSlotAndUnknownNodesAreSkipped) {
  label_fixture f(64, 64);
  f.add(10, 30, 500, 500);
  f.records[0] = 1000;  // more records claimed than the slot holds
  f.records.insert(f.records.end(), {1, 1, 1, 1, 99});  // node without a point
  ++f.records[0];
  EXPECT_EQ(f.label_rows(), (std::vector<int32_t>{30}));
}

}  // namespace hf::graphics::node_index_labels_test
