// Window labels: the store's limits, the hit test, a repaint that keeps the
// labels and a new picture that empties them with the window's texts.
#include "graphics/picture/window_labels.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graphics/picture/picture_frame.h"
#include "graphics/picture/window_highlight.h"
#include "graphics/selection/object_selection_set.h"
#include "graphics/picture/window_text.h"
#include "platform/window/window_record.h"

namespace hf::graphics {
namespace {

// A 400-pixel pane from (0, 0), character cell 8 x 16 with descent 4.
class WindowLabels : public ::testing::Test {
 protected:
  void SetUp() override {
    platform::window::reset_window_state();
    setup_text_mapping(g_, physical_kind, {0, 400, 0, 400, 8, 16, 4});
    begin_window_labels(g_, 1);
  }
  const window_label_store& labels() const { return g_.label_stores[1]; }
  graphics_state g_;
};

TEST_F(WindowLabels, TheStoreRefusesPastItsLimits) {
  EXPECT_FALSE(store_window_label(g_, 0.5f, 0.5f, "", 0, label_kind::node));
  for (int k = 1; k <= max_window_labels; ++k) {
    ASSERT_TRUE(store_window_label(g_, 0.1f, 0.1f, "1", 0, label_kind::node)) << k;
  }
  EXPECT_FALSE(store_window_label(g_, 0.1f, 0.1f, "1", 0, label_kind::node));
  EXPECT_EQ(labels().count, max_window_labels);

  begin_window_labels(g_, 1);
  EXPECT_EQ(labels().count, 0);
  g_.label_stores[1].text_used = 4090;
  EXPECT_FALSE(store_window_label(g_, 0.1f, 0.1f, "12345", 0, label_kind::node));
  EXPECT_TRUE(store_window_label(g_, 0.1f, 0.1f, "1234", 0, label_kind::node));
  EXPECT_EQ(labels().text_used, label_pool_chars);

  g_.current_picture_window = 0;
  EXPECT_FALSE(store_window_label(g_, 0.1f, 0.1f, "1", 0, label_kind::node));
}

TEST_F(WindowLabels, AClickFindsTheFirstLabelItHits) {
  ASSERT_TRUE(store_window_label(g_, 0.25f, 0.5f, "12", 0, label_kind::part));     // at (100, 200)
  ASSERT_TRUE(store_window_label(g_, 0.26f, 0.5f, "7", 1, label_kind::element));  // (104, 196)
  EXPECT_EQ(labels().x[1], 104);
  EXPECT_EQ(labels().y[1], 196);  // lowered by the descent
  EXPECT_EQ(pick_window_label(g_, 106, 205), static_cast<int32_t>(label_kind::part));
  EXPECT_EQ(labels().highlight, 1);
  EXPECT_EQ(window_label_text(g_, 1), "12");
  EXPECT_EQ(pick_window_label(g_, 110, 197), static_cast<int32_t>(label_kind::element));
  EXPECT_EQ(labels().highlight, 2);
  EXPECT_EQ(pick_window_label(g_, 300, 300), 0);
  EXPECT_EQ(labels().highlight, 0);
}

TEST_F(WindowLabels, ARepaintAtTheOldSizeKeepsAndMovesTheLabels) {
  ASSERT_TRUE(store_window_label(g_, 0.25f, 0.5f, "12", 0, label_kind::part));
  record_window_text(g_, 100, 200, "12");
  store_pending_message(g_, 40, 80, "node 123456789012345");
  EXPECT_EQ(get_pending_message(g_).text.size(), 16u);

  setup_text_mapping(g_, physical_kind, {0, 800, 0, 400, 8, 16, 4});
  set_text_suppressed(g_, 1);
  begin_window_labels(g_, 1);
  EXPECT_EQ(labels().count, 1);
  EXPECT_EQ(labels().x[0], 200);
  EXPECT_EQ(labels().y[0], 200);
  EXPECT_FLOAT_EQ(get_pending_message(g_).x, 80.0f);
  EXPECT_EQ(window_text_words(g_, 0), 4);
  EXPECT_FLOAT_EQ(g_.device.x_scale, 800.0f);

  set_text_suppressed(g_, -1);
  begin_window_labels(g_, 1);
  EXPECT_EQ(labels().count, 0);
  EXPECT_EQ(window_text_words(g_, 0), 0);
  clear_pending_message(g_);
  EXPECT_TRUE(get_pending_message(g_).text.empty());
}

// Without a highlighted label the object selection names the highlight:
// one selected item by its number (an edge as "surface.edge"), none or two
// by nothing; a highlighted label wins, and picking a label clears the
// selection through the window layer.
TEST_F(WindowLabels, TheSelectionNamesTheHighlightWhenNoLabelDoes) {
  const auto text = [&] {
    std::string t;
    const int32_t n = get_highlighted_label_text(g_, t);
    EXPECT_EQ(n, static_cast<int32_t>(t.size()));
    return t;
  };
  object_selection& s = g_.selection;
  s.kind = static_cast<int32_t>(selection_kind::surfaces);
  set_selection_bit(s, 12, true);
  EXPECT_EQ(text(), "") << "the in-use flag is clear";
  set_selection_bit(s, 0, true);
  EXPECT_EQ(text(), "12");
  g_.label_stores[1].highlight = -1;  // a picked point names no text of its own
  EXPECT_EQ(text(), "12");
  set_selection_bit(s, 40000, true);
  EXPECT_EQ(text(), "") << "two selected";
  set_selection_bit(s, 12, false);
  EXPECT_EQ(text(), "40000");

  // Running edge 7 is edge 3 of surface 2 (surface 1 has four edges).
  zero_selection_bits(s);
  s.kind = static_cast<int32_t>(selection_kind::surface_edges);
  set_selection_bit(s, 0, true);
  set_selection_bit(s, 7, true);
  EXPECT_EQ(text(), "") << "no edge numbering to ask";
  std::vector<int64_t> asked;
  g_.locate_surface_edge = [&](int64_t e, int32_t& surface, int32_t& edge) {
    asked.push_back(e);
    surface = e == 0 ? 0 : static_cast<int32_t>((e - 1) / 4 + 1);
    edge = e == 0 ? 0 : static_cast<int32_t>((e - 1) % 4 + 1);
  };
  EXPECT_EQ(text(), "2.3");
  EXPECT_EQ(asked, (std::vector<int64_t>{0, 7})) << "a fresh walk, then the edge";
  EXPECT_EQ(s.scan_cursor, 0) << "reading the text leaves the selection's cursor";

  ASSERT_TRUE(store_window_label(g_, 0.25f, 0.5f, "5", 0, label_kind::surface));
  int cleared = 0;
  g_.clear_index_selection = [&] {
    ++cleared;
    zero_selection_bits(g_.selection);
  };
  EXPECT_EQ(pick_window_label(g_, 101, 205), static_cast<int32_t>(label_kind::surface));
  EXPECT_EQ(cleared, 1);
  EXPECT_EQ(text(), "5");
  g_.label_stores[1].highlight = 0;
  EXPECT_EQ(text(), "") << "the pick of the label cleared the selection";
}

// Clearing empties the current window's labels and resets the selection;
// with no current picture window it empties the first window's.
TEST_F(WindowLabels, ClearingEmptiesTheCurrentOrTheFirstWindowsLabels) {
  ASSERT_TRUE(store_window_label(g_, 0.25f, 0.5f, "5", 0, label_kind::surface));
  g_.label_stores[1].highlight = 1;
  set_selection_bit(g_.selection, 0, true);
  set_selection_bit(g_.selection, 9, true);
  g_.current_picture_window = 0;
  clear_physical_labels(g_);
  EXPECT_EQ(labels().count, 0);
  EXPECT_EQ(labels().text_used, 0);
  EXPECT_EQ(labels().highlight, 0);
  EXPECT_TRUE(selection_bit(g_.selection, 9));
  g_.current_picture_window = 1;
  clear_physical_labels(g_);
  EXPECT_FALSE(selection_bit(g_.selection, 9));
  EXPECT_EQ(get_object_selection_kind(g_.selection), 1);
}

// Every picture of the current window asks the window layer for its
// markers again; a repaint at the old size also asks for the highlight once
// it is over (bit 0x80 of the pending refresh word), a new picture starts
// without a selection highlight. A picture of another window does neither.
TEST_F(WindowLabels, APictureOfTheCurrentWindowAsksForItsMarksAgain) {
  std::vector<int32_t> posted;
  int pictures = 0;
  bool current = true;
  g_.request_refresh = [&](int32_t bits) { posted.push_back(bits); };
  g_.post_picture_refreshes = [&] { ++pictures; };
  g_.drawing_window_is_current = [&] { return current; };
  set_selection_bit(g_.selection, 0, true);
  set_selection_bit(g_.selection, 3, true);
  set_text_suppressed(g_, 1);
  begin_window_labels(g_, 1);
  EXPECT_EQ(posted, std::vector<int32_t>{0x80});
  EXPECT_EQ(pictures, 1);
  EXPECT_TRUE(selection_bit(g_.selection, 3));
  set_text_suppressed(g_, -1);
  current = false;
  begin_window_labels(g_, 1);
  EXPECT_EQ(pictures, 1);
  EXPECT_TRUE(selection_bit(g_.selection, 3)) << "another window's picture keeps the selection";
  current = true;
  begin_window_labels(g_, 1);
  EXPECT_EQ(posted.size(), 1u);
  EXPECT_EQ(pictures, 2);
  EXPECT_FALSE(selection_bit(g_.selection, 3));
  EXPECT_FALSE(selection_bit(g_.selection, 0));
}

}  // namespace
}  // namespace hf::graphics
