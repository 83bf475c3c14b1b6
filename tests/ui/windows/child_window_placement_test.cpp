// The place of a clone after the main window shrank: clear of every other
// window's caption and of the windows with buttons, its own caption clear,
// its client area square, as large as it can be, then as near as it can be.
#include "ui/windows/child_window_placement.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace hf::ui {
namespace {

using platform::window::frame_box;

// Frames of 4 pixels and a caption of 19: 8 wider and 27 taller than the
// client area, the caption rows 23.
constexpr int frame_x = 8, frame_y = 27, caption = 23;

std::string text_of(const std::optional<frame_box>& f) {
  if (!f) return "none";
  return std::to_string(f->width) + "x" + std::to_string(f->height) + "+" + std::to_string(f->left) + "+" +
         std::to_string(f->top);
}

// A layout of a 900 x 700 area: the command window at the top left, the
// physical window below it, the panel at the lower right.
const std::vector<neighbour_window> shrunk_layout = {
    {{0, 0, 586, 151}, caption, false},    // the command window
    {{0, 148, 533, 552}, caption, true},   // "Physical"
    {{529, 424, 304, 276}, caption, false},  // the panel
};

struct placement_case {
  const char* name;
  frame_box clone;
  std::vector<neighbour_window> neighbours;
  std::optional<frame_box> expected;
};

TEST(ChildWindowPlacement, TakesTheLargestSquareClearOfCaptionsNearestToItsPlace) {
  const placement_case cases[] = {
      // Clear already: it stays, its size kept.
      {"clear", {600, 60, 208, 227}, shrunk_layout, frame_box{600, 60, 208, 227}},
      // Over the panel's caption: it moves up just clear of it.
      {"over the panel", {600, 300, 208, 227}, shrunk_layout, frame_box{600, 197, 208, 227}},
      // As large as the area: shrunk, still square, into the free corner
      // right of the command window and above the panel.
      {"whole height", {219, 0, 681, 700}, shrunk_layout, frame_box{586, 0, 314, 333}},
      // Its caption on Physical's picture: moved where no frame meets it.
      {"caption on a picture", {100, 300, 208, 227}, shrunk_layout, frame_box{533, 197, 208, 227}},
      // On a picture's client area, below its caption: its own caption
      // would lie on that window, so it moves beside it.
      {"on a picture", {100, 200, 208, 227}, {{{0, 100, 533, 552}, caption, true}},
       frame_box{533, 200, 208, 227}},
      // No room of the least side anywhere: nothing.
      {"no room", {0, 0, 208, 227}, {{{0, 0, 900, 700}, caption, false}}, std::nullopt},
  };
  for (const placement_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::optional<frame_box> place =
        place_clear_of_captions(c.clone, frame_x, frame_y, caption, 1, 1, c.neighbours, 900, 700, 50);
    EXPECT_EQ(text_of(place), text_of(c.expected));
    if (!place) continue;
    EXPECT_EQ(place->width - frame_x, place->height - frame_y) << "not square";
    EXPECT_TRUE(is_clear_of_captions(*place, caption, c.neighbours));
  }
}

// A 640 x 480 area left no room beside the windows: the clone on the right
// end of the command window's caption (its close box) finds no place
// beside them, and raised above the pictures it lies over Physical's
// picture, nearest to where it was, below Physical's caption.
TEST(ChildWindowPlacement, RaisedOverAPictureWhereNoPlaceIsLeftBeside) {
  const std::vector<neighbour_window> layout_640 = {
      {{0, 1, 586, 170}, caption, false},     // the command window
      {{0, 167, 294, 313}, caption, true},    // "Physical"
      {{290, 204, 304, 276}, caption, false},  // the panel
  };
  const frame_box clone{489, 1, 151, 170};
  EXPECT_EQ(text_of(place_clear_of_captions(clone, frame_x, frame_y, caption, 1, 1, layout_640, 640, 480, 50)),
            "none");
  const std::optional<frame_box> raised = place_clear_of_captions(clone, frame_x, frame_y, caption, 1, 1, layout_640,
                                                                  640, 480, 50, over_pictures::raised);
  EXPECT_EQ(text_of(raised), "151x170+139+190");
  ASSERT_TRUE(raised);
  EXPECT_TRUE(is_clear_of_captions(*raised, caption, layout_640, over_pictures::raised));
  EXPECT_FALSE(is_clear_of_captions(*raised, caption, layout_640));
}

TEST(ChildWindowPlacement, ClearOfCaptionsNamesEachWayOfCovering) {
  const neighbour_window physical{{0, 100, 400, 400}, caption, true};
  const neighbour_window panel{{500, 100, 300, 300}, caption, false};
  const struct {
    const char* name;
    frame_box clone;
    bool clear;
  } cases[] = {
      {"beside both", {410, 450, 80, 80}, true},
      {"on Physical's caption", {100, 90, 80, 80}, false},
      {"on Physical's picture, its caption too", {100, 200, 80, 80}, false},
      {"its caption beside Physical, its frame below the panel", {420, 410, 200, 80}, true},
      {"on the panel's buttons", {550, 200, 80, 80}, false},
      {"its caption under Physical's frame", {100, 480, 80, 80}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const neighbour_window others[] = {physical, panel};
    EXPECT_EQ(is_clear_of_captions(c.clone, caption, others), c.clear);
    // Raised above the pictures, only a picture under its own caption no
    // longer matters.
    const bool over_picture_only = std::string(c.name) == "on Physical's picture, its caption too" ||
                                   std::string(c.name) == "its caption under Physical's frame";
    EXPECT_EQ(is_clear_of_captions(c.clone, caption, others, over_pictures::raised), c.clear || over_picture_only);
  }
}

}  // namespace
}  // namespace hf::ui
