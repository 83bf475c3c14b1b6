/*
 * Checks the registry that ties window kinds to window ids, against real windows on the headless
 * screen. Opening a window enters it under its kind; later calls find it, select it, collect its
 * exposes, track the pointer over it, and on closing clear the entry and usually save its corners.
 * Corners are written x first, low then high and both inclusive, so {10, 509, 20, 419} is 500 by
 * 400.
 */
#include "ui/window_system/window_registry.h"

#include <gtest/gtest.h>

#include "../../platform/window/ring_events.h"
#include "headless_screen.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"

namespace hf::ui {
namespace {

namespace pw = platform::window;

class WindowRegistry : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    // With this flag at 0 a handle lookup answers 0 even for an open window.
    reg_.gui_flag = 1;
    for (int k = 1; k <= standard_window_kinds; ++k) reg_.min_size[static_cast<std::size_t>(k)] = {100, 100};
  }
  window_registry reg_;
};

TEST_F(WindowRegistry, DynamicKindsAreHandedOutInOrderAndNeverShared) {
  int32_t k = 0;
  // Kind 0 asks for a free dynamic kind, which is written back into k; the first is 14.
  assign_window_kind(reg_, k, 40);
  EXPECT_EQ(k, 14);
  k = 0;
  assign_window_kind(reg_, k, 41);
  EXPECT_EQ(k, 15);
  k = 0;
  assign_window_kind(reg_, k, 42);
  EXPECT_EQ(k, 16);
  // Ids 43 to 58 take kinds 17 to 32; id 59 finds none free, gets kind 0 and ends the loop.
  for (int32_t id = 43; k != 0; ++id) {
    k = 0;
    assign_window_kind(reg_, k, id);
    // Bounds the loop, which would otherwise not end if kinds kept being handed out.
    if (id > 80) FAIL() << "dynamic kinds never ran out";
  }
  // All 19 taken: kind 0 and no entry, the overflow entry stays empty.
  EXPECT_EQ(reg_.kind_window_id[0], 0);
  EXPECT_EQ(reg_.kind_window_id[32], 58);
}

TEST_F(WindowRegistry, KindsOutsideTheTableChangeNothing) {
  // A marker value: any write to the current id by a rejected kind would replace the 7.
  reg_.current_kind_window_id = 7;
  for (int32_t kind : {-3, 33, 1000}) {
    SCOPED_TRACE(kind);
    int32_t k = kind;
    assign_window_kind(reg_, k, 99);
    EXPECT_EQ(k, kind);
    EXPECT_EQ(reg_.current_kind_window_id, 7);
  }
  // -1 means that no kind holds id 99, so none of the three calls stored it anywhere.
  EXPECT_EQ(find_window_kind(reg_, 99), -1);
  EXPECT_EQ(get_window_handle(reg_, 33), 0);
  EXPECT_EQ(get_window_handle(reg_, -33), 0);
}

TEST_F(WindowRegistry, HandleLookupSelectsOnlyForNegativeKinds) {
  const int32_t id = open_standard_window(reg_, {10, 509, 20, 419}, "Physical", 9);
  ASSERT_NE(id, 0);
  const int32_t other = open_standard_window(reg_, {600, 799, 20, 219}, "Computational", 8);
  ASSERT_NE(other, 0);
  // Opening a window also makes it the current one, which the lookups below start from.
  EXPECT_EQ(pw::get_current_window_number(), other);
  EXPECT_EQ(get_window_handle(reg_, 9), id);
  EXPECT_EQ(pw::get_current_window_number(), other);
  // The sign only asks for selection: -9 finds the same entry as 9, then makes that window
  // current.
  EXPECT_EQ(get_window_handle(reg_, -9), id);
  EXPECT_EQ(pw::get_current_window_number(), id);
  EXPECT_EQ(get_window_handle(reg_, 3), 0);
  reg_.gui_flag = 0;
  EXPECT_EQ(get_window_handle(reg_, -9), 0);
}

TEST_F(WindowRegistry, ClosingSavesCornersExceptForThePanel) {
  const int32_t phys = open_standard_window(reg_, {10, 509, 20, 419}, "Physical", 9);
  const int32_t panel = open_standard_window(reg_, {600, 939, 20, 345}, "Environment", 5);
  // Recognisable corners for the panel and empty ones for kind 9 show which entry closing writes.
  reg_.geometry[5] = {1, 2, 3, 4};
  reg_.geometry[9] = {};
  close_window_of_kind(reg_, phys);
  EXPECT_EQ(reg_.kind_window_id[9], 0);
  EXPECT_EQ(reg_.geometry[9], (window_corners{10, 509, 20, 419}));
  close_window_of_kind(reg_, panel);
  EXPECT_EQ(reg_.kind_window_id[5], 0);
  EXPECT_EQ(reg_.geometry[5], (window_corners{1, 2, 3, 4}));
}

// A window the program moved, sized and laid out again (as the windows follow
// a smaller main window) closes with the corners it has then, not its opening
// size at its new origin; one sized without a new layout (by another
// program) closes at the size it was laid out at.
TEST_F(WindowRegistry, ClosingAfterTheProgramSizedAWindowSavesItsNewCorners) {
  for (const bool laid_out : {true, false}) {
    SCOPED_TRACE(laid_out);
    const int32_t comp = open_standard_window(reg_, {600, 999, 300, 699}, "Computational", 8);
    ASSERT_NE(comp, 0);
    pw::select_window(comp);
    // The second corner is exclusive here: 520 to 820 is 300 pixels wide, saved as 520 to 819.
    pw::move_resize_window(520, 330, 820, 630);
    record_window_resize(reg_, comp);
    if (laid_out) record_window_laid_out(reg_, comp);
    close_window_of_kind(reg_, comp);
    // Without the layout record the opening size of 400 by 400 is kept at the new origin, so x
    // ends at 520 + 399 = 919.
    EXPECT_EQ(reg_.geometry[8], laid_out ? (window_corners{520, 819, 330, 629}) : (window_corners{520, 919, 330, 729}));
  }
}

TEST_F(WindowRegistry, ExposesCollapseToOneFlagAKindAndStopAtOtherEvents) {
  const int32_t phys = open_standard_window(reg_, {10, 509, 20, 419}, "Physical", 9);
  const int32_t comp = open_standard_window(reg_, {600, 799, 20, 219}, "Computational", 8);
  (void)pw::test_support::drain();
  // Exposes are posted on the main window's ring, with the id of the exposed window as their
  // value.
  pw::window_record& main = pw::windows().table[0];
  pw::post_event(main, pw::event::expose, phys, 0, 0);
  pw::post_event(main, pw::event::expose, phys, 0, 0);
  pw::post_event(main, pw::event::expose, comp, 0, 0);
  pw::post_event(main, pw::event::character, 'a', 0, 0);
  int32_t id = 0;
  flush_pending_events(reg_, id);
  // The id handed back is that of the last expose consumed; the character that stopped the flush
  // is still queued.
  EXPECT_EQ(id, comp);
  EXPECT_EQ(pw::test_event(), pw::event::character);
  // Taking an expose clears its flag, so the two posted for the physical window yield a single
  // answer and the third call finds nothing.
  EXPECT_EQ(take_any_pending_expose(reg_), comp);  // kind 8 before kind 9
  EXPECT_EQ(take_any_pending_expose(reg_), phys);
  EXPECT_EQ(take_any_pending_expose(reg_), 0);
}

TEST_F(WindowRegistry, FlushWhenPendingFlushesOnce) {
  // Mode 0 only counts a drawing as pending; mode -1 flushes if the count is above zero and resets
  // it, so repeating it leaves 0.
  flush_drawing(reg_, 0);
  EXPECT_EQ(reg_.pending_drawing_count, 1);
  flush_drawing(reg_, -1);
  EXPECT_EQ(reg_.pending_drawing_count, 0);
  flush_drawing(reg_, -1);
  EXPECT_EQ(reg_.pending_drawing_count, 0);
}

TEST_F(WindowRegistry, HelpWindowIsNeverReportedAsLeft) {
  const int32_t cmd = open_standard_window(reg_, {4, 623, 628, 743}, "Hexforge", 2);
  int32_t one = 1;
  // The command window is entered under kind 1 as well as kind 2, and kind 1 needs its own copy of
  // the placement.
  assign_window_kind(reg_, one, cmd);
  reg_.placement[1] = reg_.placement[2];
  const int32_t help = open_standard_window(reg_, {628, 1013, 9, 329}, "Help", 3);
  const int32_t phys = open_standard_window(reg_, {4, 623, 4, 623}, "Physical", 9);
  reg_.text_left = 5;
  reg_.text_right = 600;
  reg_.text_bottom = 5;
  reg_.text_top = 100;
  int32_t left = 0;
  EXPECT_EQ(set_pointer_window(reg_, cmd), 0);
  // The point lies 96 right of and 22 above the window's low corner, inside the text area of 5 to
  // 600 by 5 to 100, so the answer is kind 1 rather than 2.
  EXPECT_EQ(locate_pointer_region(reg_, 100, 650, left), 1);
  // The answer is the region the pointer was in before this call, here the text area located
  // above.
  EXPECT_EQ(set_pointer_window(reg_, help), 1);
  EXPECT_EQ(locate_pointer_region(reg_, 700, 100, left), 3);
  EXPECT_EQ(left, 1);
  EXPECT_EQ(set_pointer_window(reg_, phys), 3);
  EXPECT_EQ(locate_pointer_region(reg_, 100, 100, left), 9);
  // Moving from the text area into help reported 1 as left, but moving out of help reports 0
  // instead of 3.
  EXPECT_EQ(left, 0);
}

}  // namespace
}  // namespace hf::ui
