// Graphics Environment actions: the generated command lines byte for byte,
// Remove and Show Only by highlighted label and selection, their errors, the
// refusal while the reader asks in mode -1, and the settings of the window
// and picture-mode buttons.
#include "ui/graphics_panel/panel_actions.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "open_panel_fixture.h"
#include "ruler_table_fixture.h"

namespace hf::ui {
namespace {

using namespace std::string_literals;
namespace pc = panel_code;

// Calls panel_action_to_command directly, without pointer events, and reads the result from the
// queue, the console or the readout. What is highlighted or selected is supplied through hooks, so
// no picture has to be drawn or picked from.
class PanelActions : public test_support::OpenPanelTest {
 protected:
  // The lambdas keep their own copies of kind and label, so the arguments may be temporaries. A
  // later call replaces both hooks, and an empty label gives length 0.
  void highlight(int32_t kind, std::string label) {
    wi_.panel_actions.hooks.highlighted_label_kind = [kind] { return kind; };
    wi_.mouse_actions.get_highlighted_label_text = [label](std::string& text) {
      text = label;
      return static_cast<int32_t>(label.size());
    };
  }
  // Reports a selection of exactly one kind and records the mode of each marking request instead
  // of carrying it out.
  void select(int32_t kind) {
    wi_.panel_actions.hooks.index_selection_has_kind = [kind](int32_t k) { return k == kind ? 1 : 0; };
    wi_.panel_actions.hooks.mark_selected_index_items = [this](int32_t mode) { marked_.push_back(mode); };
  }
  // Modes passed to the marking hook, in order of the calls.
  std::vector<int32_t> marked_;
};

// The window and mode buttons are chosen before the action code runs, since the line is built from
// their state.
struct line_case {
  const char* name;
  bool merge;
  int32_t window, mode, code;
  std::string line;
};

TEST_F(PanelActions, ButtonsGenerateOneLineEach) {
  // The merge phase (Comp disabled, Fill enabled) comes last: the cases
  // share the panel.
  const line_case cases[] = {
      {"part Draw, Phys, Wire", false, pc::phys, pc::wire, pc::draw, "\2\x01"s "01POOR \n"},
      {"Rest, Both, Hide", false, pc::both, pc::hide, pc::rest, "\2\x01"s "11REST DISP \n"},
      {"Draw, Comp", false, pc::comp, pc::wire, pc::draw, "\2\x01"s "10POOR \n"},
      {"Labels Off", false, pc::phys, pc::wire, pc::labels_off, "\2\x01"s "01LABELS OFF POOR \n"},
      {"Undo", false, pc::phys, pc::wire, pc::undo, "\2UNDO \n\0\x01"s "11POOR \n"},
      {"History", false, pc::phys, pc::wire, pc::history, "\2HISTORY \n"s},
      {"Labels Material", false, pc::phys, pc::wire, pc::labels_material, ""},
      {"merge Draw, Fill", true, pc::phys, pc::fill, pc::draw, "\2 TVV \n"s},
      {"merge Cent, Fill", true, pc::phys, pc::fill, pc::cent, "\2 CENTER TVV \n"s},
      {"merge Labels 3Q", true, pc::phys, pc::fill, pc::labels_q_bricks, "\2 LABELS 3Q TVV \n"s},
  };
  for (const line_case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh queue for each case keeps an empty result from being confused with text left by the
    // case before.
    wi_.queue = {};
    if (c.merge) enter_merge_phase();
    choose(c.window);
    choose(c.mode);
    panel_action_to_command(wi_, c.code);
    EXPECT_EQ(queued(), c.line);
  }
}

// Nothing reads the queue between the two actions, so the Draw line is still waiting when Rest
// comes and must be gone afterwards.
TEST_F(PanelActions, EachActionReplacesUnreadText) {
  panel_action_to_command(wi_, pc::draw);
  panel_action_to_command(wi_, pc::rest);
  EXPECT_EQ(queued(), "\2\x01"s "01REST POOR \n");
  EXPECT_EQ(wi_.command.source, line_source::history_text);
}

// kind and label are what the highlight hooks will report; line is the whole text expected in the
// queue.
struct label_case {
  int32_t kind;
  const char* label;
  int32_t code;
  std::string line;
};

TEST_F(PanelActions, RemoveAndShowOnlyOfAHighlightedLabel) {
  const label_case cases[] = {
      {1, "12", pc::remove, "\2RSD 12\x01"s "01POOR \n"},
      {1, "12", pc::show_only, "\2DSD 12\x01"s "01POOR \n"},
      {3, "12.3", pc::remove, "\2RSD 12\x01"s "01POOR \n"},      // the edge's surface only
      {3, "12.3", pc::show_only, "\2DSD 12 \x01"s "01POOR \n"},  // the dot becomes a blank
      {4, "7", pc::remove, "\2RCD 7\x01"s "01POOR \n"},
      {4, "7", pc::show_only, "\2DCD 7\x01"s "01POOR \n"},
      {7, "5", pc::remove, "\2RPD 5\x01"s "01POOR \n"},
      {9, "2", pc::remove, "\2RP 2\x01"s "01POOR \n"},
      {9, "2", pc::show_only, "\2P 2\x01"s "01POOR \n"},
      {1, "", pc::remove, ""},  // no label text: nothing
  };
  for (const label_case& c : cases) {
    SCOPED_TRACE(std::to_string(c.kind) + " " + c.label + " " + std::to_string(c.code));
    wi_.queue = {};
    highlight(c.kind, c.label);
    panel_action_to_command(wi_, c.code);
    EXPECT_EQ(queued(), c.line);
  }
}

// The selected items are not named in the line. They are marked through the hook, and the line
// only carries a blank before the window prefix and the display keyword.
TEST_F(PanelActions, RemoveAndShowOnlyOfTheComputationalSelection) {
  select(selected_surface_edges);
  panel_action_to_command(wi_, pc::remove);
  EXPECT_EQ(queued(), "\2 \x01"s "01POOR \n");
  select(selected_parts);
  panel_action_to_command(wi_, pc::show_only);
  EXPECT_EQ(queued(), "\2 \x01"s "01POOR \n");
  EXPECT_EQ(marked_, (std::vector<int32_t>{0, 1}));  // hidden, then shown alone
}

TEST_F(PanelActions, ErrorsGoToTheConsoleAndAppendNothing) {
  struct error_case {
    int32_t kind;
    int32_t code;
    const char* message;
  };
  const error_case cases[] = {
      {0, pc::remove, "Error : No highlighted objects to remove"},
      {0, pc::show_only, "Error : No highlighted object to isolate"},
      {10, pc::remove, "Error : No highlighted material to remove"},
      {10, pc::show_only, "Error : No highlighted material to show"},
      {2, pc::remove, "Error : Selected object cannot be removed"},
      {5, pc::show_only, "Error : Selected object cannot be isolated"},
  };
  // printed() returns all output since the start of the test, so the expected text grows with each
  // case. This also checks the order and that no message appears twice.
  std::string expected;
  for (const error_case& c : cases) {
    SCOPED_TRACE(c.message);
    highlight(c.kind, "3");
    panel_action_to_command(wi_, c.code);
    EXPECT_EQ(queued(), "");
    expected += std::string(c.message) + "\n";
  }
  EXPECT_EQ(printed(), expected);
}

TEST_F(PanelActions, TheDisplayListRegionWinsOverAHighlightedLabel) {
  wi_.mouse_actions.part_index_counts = [] { return ruler_triple{4, 5, 6}; };
  test_support::ruler_table table;  // the part's highlight, nothing marked
  table.attach(wi_);
  // The label would give "RSD 12" by itself; none of the lines below contains it, because the
  // Display List tab with Region chosen is looked at first.
  highlight(1, "12");
  choose(pc::display_list_tab);
  choose(pc::object_region);
  panel_action_to_command(wi_, pc::remove);
  EXPECT_EQ(queued(), "\2RRGI  ;;;\x01"s "11POOR \n");
  panel_action_to_command(wi_, pc::show_all);
  EXPECT_EQ(queued(), "\2DARG \x01"s "11POOR \n");
  panel_action_to_command(wi_, pc::show_none);
  EXPECT_EQ(queued(), "\2RRGI ;;; POOR \n"s);
  // Cleared while the table still exists, because wi_ belongs to the fixture and outlives this
  // local.
  wi_.index_highlight.current_part_flags = {};
}

TEST_F(PanelActions, ActionsThatProduceTextOnlyBeepWhileBlocked) {
  wi_.dialogue_box.exec_blocked = 1;
  // With a label highlighted, Remove and Show Only would have text to produce. Without it they
  // would end in their error message and the block would not be tested.
  highlight(1, "12");
  for (const int32_t code : {pc::draw, pc::cent, pc::remove, pc::show_only, pc::undo, pc::labels_off}) {
    SCOPED_TRACE(code);
    const int before = beeps_;
    panel_action_to_command(wi_, code);
    EXPECT_EQ(beeps_, before + 1);
    EXPECT_EQ(queued(), "");
  }
}

// The actions are called directly, so Fill sets its word even though its button is disabled in the
// part phase in which the fixture opens the panel.
TEST_F(PanelActions, WindowAndPictureButtonsChangeTheSettings) {
  panel_action_to_command(wi_, pc::both);
  EXPECT_EQ(wi_.computational_window_on, 1);
  EXPECT_EQ(wi_.physical_window_on, 1);
  panel_action_to_command(wi_, pc::comp);
  EXPECT_EQ(wi_.physical_window_on, 0);
  panel_action_to_command(wi_, pc::fill);
  EXPECT_EQ(std::string(io_.default_picture_word.data(), 8), "tvv     ");
  panel_action_to_command(wi_, pc::hide);
  EXPECT_EQ(std::string(get_default_display_word(wi_).data(), 8), "disp    ");
  EXPECT_EQ(queued(), "");
}

TEST_F(PanelActions, ProjectionTargetAndModeTextsGoToTheReadout) {
  const auto readout = [this] { return wi_.panel_actions.readout.text; };
  int erased = 0;
  wi_.mouse_actions.erase_window_highlight = [&erased] { ++erased; };
  highlight(3, "12.3");
  panel_action_to_command(wi_, pc::pick_projection);
  EXPECT_EQ(readout(), "Project to Surface Edge 12.3");
  int32_t number = 0, second = 0, kind = 0;
  keep_projection_target(wi_, number, second, kind, -1);
  // Packs three results into one comparison: surface 12, edge 3 and kind 3 give 1200 + 30 + 3 =
  // 1233.
  EXPECT_EQ(number * 100 + second * 10 + kind, 1233);
  EXPECT_EQ(erased, 1);

  // Two selected items, then one selected surface edge (running number 6 of
  // two four-edge surfaces).
  highlight(0, "");
  select(selected_surface_edges);
  std::vector<int32_t> selected{6, 9};
  // Answers the first selected number above n and 0 at the end: with {6, 9} it gives 6 for 0, 9
  // for 6 and 0 for 9. The list must ascend, and it is held by reference so that the assignments
  // below change the selection.
  wi_.mouse_actions.next_selected_index_item = [&selected](int32_t n) {
    for (int32_t s : selected)
      if (s > n) return s;
    return 0;
  };
  const int before = beeps_;
  panel_action_to_command(wi_, pc::pick_projection);
  EXPECT_EQ(readout(), "Too Many Selected Objects");
  EXPECT_EQ(beeps_, before + 1);
  selected = {6};
  // With four edges to a surface, numbers 1 to 4 belong to surface 1, so running number 6 is the
  // second edge of surface 2, shown as 2.2.
  wi_.panel_actions.surface_edges.source.surface_count = [] { return 2; };
  wi_.panel_actions.surface_edges.source.edge_count = [](int32_t) { return 4; };
  panel_action_to_command(wi_, pc::pick_projection);
  EXPECT_EQ(readout(), "Project to Surface Edge 2.2");
  selected = {};
  panel_action_to_command(wi_, pc::pick_projection);
  EXPECT_EQ(readout(), "Choose A Surface, Curve, or Edge");

  panel_action_to_command(wi_, pc::front_view);
  EXPECT_EQ(readout(), "Left Mouse Set to Move Regions");
  choose(pc::pick_tab);
  panel_action_to_command(wi_, pc::object_curve);
  EXPECT_EQ(readout(), "Left Mouse Selects Curves");
  panel_action_to_command(wi_, pc::object_part);
  EXPECT_EQ(readout(), "Left Mouse Selects Surfaces");
  EXPECT_EQ(queued(), "");
}

TEST_F(PanelActions, PrefixCharactersAndSlotKeywords) {
  struct prefix_case {
    int32_t a, b;
    std::string text;
  };
  // A negative second value gives 0 and one more than its size: -1 becomes "02" and -3 becomes
  // "04". Otherwise each value gives its own character, where 2 in the second place and -1 in the
  // first give a blank, and 3 in the first gives 1.
  const prefix_case cases[] = {
      {0, -1, "\x01" "02"}, {1, 2, "\x01" "1 "}, {-1, 1, "\x01" " 1"}, {3, 0, "\x01" "10"}, {0, -3, "\x01" "04"},
  };
  for (const prefix_case& c : cases) {
    SCOPED_TRACE(c.text);
    append_window_prefix(wi_, c.a, c.b, 1, 0, 0);
    EXPECT_EQ(queued(), c.text);
  }
  enter_merge_phase();
  // In the merge phase the ordinary pair shrinks to one blank, but a negative second value still
  // writes the full prefix.
  append_window_prefix(wi_, 1, 1, 1, 0, 0);
  EXPECT_EQ(queued(), " ");
  append_window_prefix(wi_, 1, -1, 1, 0, 0);
  EXPECT_EQ(queued(), "\x01" "02");

  // The keyword comes from the setting kept for picture 2, here Hide, and not from the default
  // word.
  wi_.pictures.records[2].option_7_to_9 = pc::hide;
  append_window_display_keyword(wi_, 2, 1, 1, 0);
  EXPECT_EQ(queued(), "DISP \n");
}

}  // namespace
}  // namespace hf::ui
