// Window labels: the store's limits, the hit test, a repaint that keeps the
// labels and a new picture that empties them with the window's texts.
#include "graphics/picture/window_labels.h"

#include <gtest/gtest.h>

#include <string>

#include "graphics/picture/picture_frame.h"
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

}  // namespace
}  // namespace hf::graphics
