// The extent of the picture windows' views: a window without one takes the
// live extent at its first event, and a stored extent goes to the window's
// view and, for the current window, to the live view.
#include <gtest/gtest.h>

#include <array>

#include "command_window/command_window_fixture.h"
#include "platform/window/event_ring.h"
#include "ui/mouse/graphics_window_events.h"
#include "ui/phase/window_startup.h"
#include "ui/windows/picture_window_switching.h"

namespace hf::ui {
namespace {

using extent = std::array<float, 6>;
constexpr extent unset{1e18f, 1e18f, 1e18f, -1e18f, -1e18f, -1e18f};
namespace ev = platform::window::event;

// The picture layer's views as the window interface sees them: entry 0 the
// live view, entries 1 to 8 the snapshots that a switch saves and loads.
class PictureWindowExtent : public test_support::CommandWindow {
 protected:
  void SetUp() override {
    CommandWindow::SetUp();
    extents_.fill(unset);
    scales_.fill(0.0f);
    wi_.switch_live_view = [this](int32_t from, int32_t to) {
      const auto at = [](int32_t n) { return static_cast<std::size_t>(n); };
      if (from >= 1 && from <= 8) extents_[at(from)] = extents_[0], scales_[at(from)] = scales_[0];
      if (to >= 1 && to <= 8) extents_[0] = extents_[at(to)], scales_[0] = scales_[at(to)];
    };
    wi_.window_view_extent = [this](int32_t n) -> view_extent_words {
      if (n < 0 || n > 8) return {};
      return {&extents_[static_cast<std::size_t>(n)], &scales_[static_cast<std::size_t>(n)]};
    };
    ASSERT_EQ(activate_window_kind(wi_, 9), 1);
    int32_t status = -1;
    for (int k = 2; k <= 3; ++k) ASSERT_NE(create_child_window(wi_, 50 * k, 50 * k, 200, 200, 0, status), 0) << k;
    ASSERT_EQ(get_current_window(wi_), 3);
  }
  std::array<extent, 9> extents_{};
  std::array<float, 9> scales_{};
};

TEST_F(PictureWindowExtent, AnUnsetExtentTakesTheLiveOneAtTheFirstEvent) {
  const extent live{0, 0, 0, 1, 2, 3}, own{-1, -1, -1, 5, 5, 5};
  extents_ = {live, unset, own, unset, unset, unset, unset, unset, unset};
  scales_ = {0.5f, 0.0f, 2.0f, 0.0f, 0, 0, 0, 0, 0};
  // Window 1 has none: it takes the live extent and scale, then shows them.
  EXPECT_EQ(handle_child_window_event(wi_, ev::left_button, 1, 1), 1);
  EXPECT_EQ(get_current_window(wi_), 1);
  EXPECT_EQ(extents_[1], live);
  EXPECT_EQ(scales_[1], 0.5f);
  EXPECT_EQ(extents_[0], live);
  // Window 2 keeps its own, which becomes live with it.
  EXPECT_EQ(handle_child_window_event(wi_, ev::expose, 0, 2), 1);
  EXPECT_EQ(extents_[2], own);
  EXPECT_EQ(scales_[2], 2.0f);
  EXPECT_EQ(extents_[0], own);
  EXPECT_EQ(scales_[0], 2.0f);
  // An event the window does not consume still lets it take the live extent;
  // a close request does not.
  extents_[3] = unset;
  extents_[1] = unset;
  EXPECT_EQ(handle_child_window_event(wi_, ev::home, 0, 3), 0);
  EXPECT_EQ(extents_[3], own);
  EXPECT_EQ(handle_child_window_event(wi_, ev::close_requested, 0, 1), 0);
  EXPECT_EQ(extents_[1], unset);
  // Without a valid live extent nothing is taken; nor where the range is
  // only empty (minimum equal to maximum), which is not unset.
  extents_[0] = {0, 0, 0, 1, -1, 1};
  extents_[3] = unset;
  adopt_live_extent(wi_, 3);
  EXPECT_EQ(extents_[3], unset);
  extents_[0] = live;
  extents_[3] = {0, 0, 0, 0, 0, 0};
  adopt_live_extent(wi_, 3);
  EXPECT_EQ(extents_[3], (extent{0, 0, 0, 0, 0, 0}));
}

struct extent_case {
  const char* name;
  int32_t n;
  extent given;  // xmin, xmax, ymin, ymax, zmin, zmax as passed
  bool stored, live;
};
constexpr extent_case extent_cases[] = {
    {"other window", 1, {0, 1, 2, 3, 4, 5}, true, false},
    {"current window", 3, {0, 1, 2, 3, 4, 5}, true, true},
    {"equal x", 1, {1, 1, 2, 3, 4, 5}, false, false},
    {"reversed y", 3, {0, 1, 3, 2, 4, 5}, false, false},
    {"reversed z", 3, {0, 1, 2, 3, 5, 4}, false, false},
    {"no window", 4, {0, 1, 2, 3, 4, 5}, false, false},
    {"number 0", 0, {0, 1, 2, 3, 4, 5}, false, false},
    {"number 9", 9, {0, 1, 2, 3, 4, 5}, false, false},
};

TEST_F(PictureWindowExtent, StoredExtentsGoToTheWindowAndTheLiveViewWhenCurrent) {
  for (const extent_case& c : extent_cases) {
    SCOPED_TRACE(c.name);
    extents_.fill(unset);
    const extent& g = c.given;
    set_picture_window_extent(wi_, c.n, g[0], g[1], g[2], g[3], g[4], g[5]);
    const extent stored{g[0], g[2], g[4], g[1], g[3], g[5]};  // minima, then maxima
    for (int32_t m = 1; m <= 8; ++m) {
      SCOPED_TRACE(m);
      EXPECT_EQ(extents_[static_cast<std::size_t>(m)], c.stored && m == c.n ? stored : unset);
    }
    EXPECT_EQ(extents_[0], c.live ? stored : unset);
  }
  // With no picture layer to hold the views nothing is reached.
  wi_.window_view_extent = nullptr;
  set_picture_window_extent(wi_, 1, 0, 1, 0, 1, 0, 1);
  adopt_live_extent(wi_, 1);
  EXPECT_EQ(handle_child_window_event(wi_, ev::left_button, 1, 1), 1);
}

}  // namespace
}  // namespace hf::ui
