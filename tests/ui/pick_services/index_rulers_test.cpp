// Index rulers: the picked-region text in both forms, the counts of the
// selection, and hover, click and drag on a headless computational window
// with the user's pointer scripted.
#include "ui/pick_services/index_rulers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "headless_screen.h"
#include "platform/display/input_script.h"
#include "platform/window/event_ring.h"
#include "ruler_table_fixture.h"
#include "ui/pick_services/computational_window_layout.h"
#include "ui/windows/picture_window_layout.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;
using test_support::ruler_table;

struct selection_case {
  std::vector<std::pair<int, int32_t>> marked;     // direction, position
  std::vector<std::pair<int, int32_t>> intervals;  // direction, first position
};

void apply(ruler_table& t, const selection_case& s) {
  t.clear();
  for (auto [d, p] : s.marked) t.mark(d, p);
  for (auto [d, p] : s.intervals) t.mark_interval(d, p);
}

struct text_case {
  const char* name;
  ruler_triple counts;
  selection_case selection;
  int32_t mode;
  std::string_view line;  // the typed line, for mode 0
  std::string_view text;  // "" : refused
};

const text_case text_cases[] = {
    {"empty region", {4, 5, 6}, {}, 1, "", " 1 1 1 4 5 6 "},
    {"empty progression", {4, 5, 6}, {}, 2, "", " ;;;"},
    {"one i position", {1, 5, 6}, {{}, {{1, 1}}}, 2, "", " -1; 1 2;;"},
    {"one i position, nothing else", {1, 5, 6}, {}, 2, "", " -1;;;"},
    {"one k position", {4, 5, 1}, {{{0, 2}}, {}}, 2, "", " -2;; -1; "},
    {"ranges and a marked position", {6, 3, 3}, {{{0, 5}}, {{0, 1}, {0, 2}}}, 2, "", " 1 3 0 -5;;;"},
    {"marks in every list", {4, 4, 4}, {{{0, 1}, {1, 4}, {2, 2}}, {{1, 1}, {2, 3}}}, 2, "",
     " -1; 1 2 0 -4; -2 0 3 4;"},
    {"a run to the last position", {4, 5, 6}, {{}, {{0, 2}, {0, 3}}}, 1, "", " 2 1 1 4 5 6 "},
    {"a marked position pins its range", {4, 5, 6}, {{{1, 3}}, {}}, 1, "", " 1 3 1 4 3 6 "},
    {"two runs in one direction", {6, 5, 6}, {{}, {{0, 1}, {0, 4}}}, 1, "", ""},
    {"a mark outside the run", {6, 5, 6}, {{{0, 5}}, {{0, 1}}}, 1, "", ""},
    {"two marks in one direction", {6, 5, 6}, {{{0, 2}, {0, 4}}, {}}, 1, "", ""},
    {"a thin selection pinned on its run", {6, 5, 6}, {{{0, 2}, {1, 3}, {2, 4}}, {{0, 2}}}, 1, "", ""},
    {"after a command ending in i", {4, 5, 6}, {}, 0, "tri", " ;;;"},
    {"after a region command", {4, 5, 6}, {}, 0, "de  ", " 1 1 1 4 5 6 "},
    {"on a blank line", {4, 5, 6}, {}, 0, "   ", " ;;;"},
};

TEST(PickedRegionText, BothFormsAndTheRefusedRegions) {
  for (const text_case& c : text_cases) {
    SCOPED_TRACE(c.name);
    ruler_table t;
    apply(t, c.selection);
    std::string text = "old";
    const int32_t length = build_picked_region_text(t.selection(), c.counts, c.line, c.mode, text);
    EXPECT_EQ(text, c.text);
    EXPECT_EQ(length, static_cast<int32_t>(c.text.size()));
  }
}

TEST(PickedRegionText, FullDirectionsFitTheText) {
  ruler_table t;
  for (int d = 0; d < 3; ++d) {
    for (int32_t p = 1; p <= max_ruler_positions; p += 2) t.mark(d, p);
  }
  std::string text;
  const int32_t length = build_picked_region_text(t.selection(), {200, 103, 103}, "", 2, text);
  EXPECT_LE(static_cast<std::size_t>(length), picked_region_capacity);
  EXPECT_EQ(text.substr(0, 12), " -1 0 -3 0 -");
  EXPECT_NE(text.find("-103;"), std::string::npos);  // the count is cut to 103
}

struct runs_case {
  const char* name;
  int32_t n;
  selection_case selection;  // direction 0 only
  int32_t marked, runs, unmarked;
};
const runs_case runs_cases[] = {
    {"nothing", 5, {}, 0, 1, 1},
    {"nothing, one position", 1, {}, 1, 0, 0},
    {"a run with a mark inside", 6, {{{0, 2}}, {{0, 1}, {0, 2}}}, 1, 1, 0},
    {"a run ending on a mark", 6, {{{0, 3}}, {{0, 1}, {0, 2}}}, 1, 1, 0},
    {"two runs, one open to the end", 6, {{}, {{0, 1}, {0, 4}, {0, 5}}}, 0, 2, 2},
    {"marks only", 6, {{{0, 1}, {0, 6}}, {}}, 2, 0, 0},
};

TEST(IndexRulerCounts, RunsOfOneDirection) {
  for (const runs_case& c : runs_cases) {
    SCOPED_TRACE(c.name);
    ruler_table t;
    apply(t, c.selection);
    int32_t m = -1, r = -1, u = -1;
    count_ruler_runs(t.selection(), 0, c.n, m, r, u);
    EXPECT_EQ((std::array{m, r, u}), (std::array{c.marked, c.runs, c.unmarked}));
  }
}

struct items_case {
  const char* name;
  ruler_triple counts;
  selection_case selection;
  std::array<int32_t, 4> items;  // points, lines, faces, blocks; points -1: not written
};
const items_case items_cases[] = {
    {"nothing selected", {4, 5, 6}, {}, {-1, 0, 0, 1}},
    {"a single k index", {4, 5, 1}, {}, {-1, 0, 1, 0}},
    {"a mark in each direction", {4, 5, 6}, {{{0, 1}, {1, 2}, {2, 3}}, {}}, {1, 0, 0, 0}},
    {"a line along i", {4, 5, 6}, {{{1, 2}, {2, 3}}, {{0, 1}}}, {-1, 1, 0, 0}},
    {"a face at one k", {4, 5, 6}, {{{2, 3}}, {}}, {-1, 0, 1, 0}},
    {"two runs in i, marks in j", {6, 5, 6}, {{{1, 2}, {1, 4}}, {{0, 1}, {0, 4}}}, {-1, 0, 4, 0}},
};

TEST(IndexRulerCounts, WhatTheSelectionDesignates) {
  for (const items_case& c : items_cases) {
    SCOPED_TRACE(c.name);
    window_interface wi;
    wi.mouse_actions.part_index_counts = [&c] { return c.counts; };
    ruler_table t;
    t.attach(wi);
    apply(t, c.selection);
    std::array<int32_t, 4> got{-1, -1, -1, -1};
    count_selection_items(wi, got[0], got[1], got[2], got[3]);
    EXPECT_EQ(got, c.items);
  }
  window_interface wi;
  wi.mouse_actions.part_index_counts = [] { return ruler_triple{4, 5, 6}; };
  ruler_table t;
  t.attach(wi);
  EXPECT_EQ(first_marked_positions(wi), (ruler_triple{1, 1, 1}));
  apply(t, {{{1, 4}, {1, 2}, {2, 6}}, {}});
  EXPECT_EQ(first_marked_positions(wi), (ruler_triple{1, 2, 6}));
}

TEST(IndexRulerCounts, WithoutAPartNothingIsSelectedOrWritten) {
  window_interface wi;  // no table: as between parts
  wi.mouse_actions.part_index_counts = [] { return ruler_triple{4, 5, 6}; };
  const ruler_selection none = current_ruler_selection(wi);
  EXPECT_FALSE(none.present);
  none.set_position(0, 1, 1);
  none.set_interval(0, 1, 1);
  EXPECT_EQ(none.position(0, 1) + none.interval(0, 1), 0);
  std::string text = "old";
  EXPECT_EQ(build_picked_region_text(none, {4, 5, 6}, "", 2, text), 0);
  EXPECT_TRUE(text.empty());
  std::array<int32_t, 4> items{-1, -1, -1, -1};
  count_selection_items(wi, items[0], items[1], items[2], items[3]);
  EXPECT_EQ(items, (std::array<int32_t, 4>{}));
  EXPECT_EQ(first_marked_positions(wi), (ruler_triple{1, 1, 1}));
  draw_index_rulers(wi, 1);
  forget_index_ruler_selection(wi);

  // A table too short for the counts: positions beyond it read as unmarked.
  part::highlight_marks marks;
  wi.index_highlight.current_part_flags = [&marks](index_highlight_view& v) {
    v.node[0] = std::span<int32_t>(marks.index[0]).first(2);
    v.interval[0] = std::span<int32_t>(marks.interval[0]).first(1);
    return true;
  };
  const ruler_selection short_table = current_ruler_selection(wi);
  short_table.set_position(0, 3, 1);
  short_table.set_interval(0, 2, 1);
  short_table.set_position(0, 2, 1);
  EXPECT_EQ(short_table.position(0, 3) + short_table.interval(0, 2), 0);
  EXPECT_EQ(marks.index[0][1], 1);
  EXPECT_EQ(short_table.position(0, 0) + short_table.position(-1, 1) + short_table.position(3, 1), 0);
}

// A 400 x 400 computational window, counts 6, 5, 4, with the part marks
// that the rulers ask for recorded.
class IndexRulerPointer : public test_support::HeadlessScreen {
 protected:
  void SetUp() override {
    HeadlessScreen::SetUp();
    wi_.windows_exist = true;
    wi_.registry.gui_flag = 1;
    for (int k = 1; k <= standard_window_kinds; ++k) wi_.registry.min_size[static_cast<std::size_t>(k)] = {50, 50};
    wi_.mouse_actions.part_index_counts = [] { return ruler_triple{6, 5, 4}; };
    table_.attach(wi_);
    wi_.mouse_actions.draw_current_part = [this](int32_t i, int32_t j, int32_t k) { marks_.push_back({i, j, k}); };
    layout_computational_window(wi_, {600, 999, 300, 699}, 1);
    ASSERT_NE(wi_.registry.kind_window_id[8], 0);
    draw_index_rulers(wi_, 1);
  }

  // Pane point of position p on the i ruler (y just above the frame).
  std::array<float, 2> on_i(int32_t p) const {
    const picture_window_geometry& g = wi_.picture_layout.computational;
    const float xl = g.frame[2][0], xr = g.frame[0][0], b = g.border_x;
    return {xl + b + static_cast<float>(p) * ((xr - xl) - 2 * b) / 7.0f, g.frame[2][1] + 10};
  }
  // The user moves the pointer to a pane point.
  void move_to(const std::array<float, 2>& p) const {
    const picture_window_geometry& g = wi_.picture_layout.computational;
    const int x = g.origin_x + static_cast<int>(std::lround(p[0] / g.scale_x));
    const int y = g.origin_y + static_cast<int>(std::lround(p[1] / g.scale_y));
    script::move_pointer(x, test_support::screen_height - 1 - y);
  }
  int32_t press(const std::array<float, 2>& p) {
    int32_t hit = -1;
    index_ruler_interaction(wi_, 0, p[0], p[1], hit);
    return hit;
  }
  // The flags of direction d by ruler position (element 0 unused).
  std::array<int32_t, max_ruler_positions + 1> positions(int d) const {
    std::array<int32_t, max_ruler_positions + 1> f{};
    for (int32_t p = 1; p <= max_ruler_positions; ++p) f[static_cast<std::size_t>(p)] = table_.position(d, p);
    return f;
  }
  std::array<int32_t, max_ruler_positions> intervals(int d) const {
    std::array<int32_t, max_ruler_positions> f{};
    for (int32_t p = 1; p < max_ruler_positions; ++p) f[static_cast<std::size_t>(p)] = table_.interval(d, p);
    return f;
  }
  int32_t selected_intervals(int d) const {
    int32_t n = 0;
    for (int32_t f : intervals(d)) n += f;
    return n;
  }

  window_interface wi_;
  ruler_table table_;
  std::vector<ruler_triple> marks_;
};

TEST_F(IndexRulerPointer, HoverMarksThePositionInThePicture) {
  int32_t hit = -1;
  index_ruler_interaction(wi_, 1, on_i(2)[0], on_i(2)[1], hit);
  EXPECT_EQ(wi_.index_rulers.hover.hovered, (ruler_triple{2, 0, 0}));
  EXPECT_EQ(wi_.index_rulers.hover.shown, (ruler_triple{2, 0, 0}));
  index_ruler_interaction(wi_, 1, on_i(2)[0] + 1, on_i(2)[1], hit);  // the same position: no new mark
  ASSERT_EQ(marks_, (std::vector<ruler_triple>{{2, 0, 0}}));

  wi_.index_hover_off = 1;  // the hover still moves, the picture is left alone
  index_ruler_interaction(wi_, 1, on_i(4)[0], on_i(4)[1], hit);
  EXPECT_EQ(wi_.index_rulers.hover.hovered, (ruler_triple{4, 0, 0}));
  EXPECT_EQ(marks_.size(), 1u);
  wi_.index_hover_off = 0;

  index_ruler_interaction(wi_, 1, 200, 200, hit);  // off the rulers: the mark goes
  EXPECT_EQ(wi_.index_rulers.hover.hovered, (ruler_triple{}));
  EXPECT_EQ(wi_.index_rulers.hover.shown, (ruler_triple{}));
  EXPECT_EQ(marks_.back(), (ruler_triple{-1, -1, -1}));
  index_ruler_interaction(wi_, 1, on_i(3)[0], on_i(3)[1], hit);
  index_ruler_interaction(wi_, 2, 0, 0, hit);  // leaving keeps what is shown
  EXPECT_EQ(wi_.index_rulers.hover.hovered, (ruler_triple{}));
  EXPECT_EQ(wi_.index_rulers.hover.shown, (ruler_triple{3, 0, 0}));
  EXPECT_EQ(marks_.back(), (ruler_triple{-1, -1, -1}));
}

TEST_F(IndexRulerPointer, NearTheCornerTheCloserEdgeWins) {
  const picture_window_geometry& g = wi_.picture_layout.computational;
  const float xr = g.frame[0][0], yb = g.frame[2][1], yt = g.frame[0][1];
  struct corner_case {
    float px, py;
    int32_t ruler;
  };
  for (const corner_case& c : {corner_case{xr - 10, yb + 10, 2}, corner_case{xr - 11, yb + 10, 1},
                               corner_case{xr - 10, yt - 10, 2}, corner_case{xr - 11, yt - 10, 3},
                               corner_case{200, 200, 0}, corner_case{5, 5, 1}}) {
    SCOPED_TRACE(c.px);
    ruler_triple at{};
    int32_t ruler = 0, changed = 0;
    index_ruler_hit_test(wi_, c.px, c.py, at, ruler, changed);
    EXPECT_EQ(ruler, c.ruler);
  }
}

TEST_F(IndexRulerPointer, AClickTogglesOnePosition) {
  move_to(on_i(3));
  script::release_button(1);
  EXPECT_EQ(press(on_i(3)), 0);
  EXPECT_EQ(positions(0)[3], 1);
  EXPECT_EQ(selected_intervals(0), 0);
  EXPECT_EQ(marks_, (std::vector<ruler_triple>{{0, 0, 0}, {3, 0, 0}}));
  move_to(on_i(3));
  script::release_button(1);
  EXPECT_EQ(press(on_i(3)), 0);
  EXPECT_EQ(positions(0)[3], 0);

  EXPECT_EQ(press({200, 200}), 1);  // off the rulers: the caller picks
}

TEST_F(IndexRulerPointer, ADragSelectsTheIntervalsPassed) {
  move_to(on_i(5));
  script::type_text("x");  // keys between the moves keep them apart; the drag drops them
  move_to(on_i(4));
  script::release_button(1);
  EXPECT_EQ(press(on_i(2)), 0);
  EXPECT_EQ((std::array{intervals(0)[1], intervals(0)[2], intervals(0)[3], intervals(0)[4]}),
            (std::array{0, 1, 1, 0}));  // 2 to 5 then back to 4
  EXPECT_EQ(positions(0)[2], 0);       // a drag toggles no position
  EXPECT_EQ(wi_.index_rulers.hover.hovered, (ruler_triple{4, 0, 0}));
  EXPECT_EQ(marks_, (std::vector<ruler_triple>{{0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {4, 0, 0}}));
  EXPECT_EQ(marks_, (std::vector<ruler_triple>{{0, 0, 0}, {5, 0, 0}, {0, 0, 0}, {4, 0, 0}}));

  // Out and back to the start: the intervals return to their state.
  move_to(on_i(6));
  script::type_text("x");
  move_to(on_i(4));
  script::release_button(1);
  EXPECT_EQ(press(on_i(4)), 0);
  EXPECT_EQ((std::array{intervals(0)[2], intervals(0)[3], intervals(0)[4], intervals(0)[5]}),
            (std::array{1, 1, 0, 0}));
  EXPECT_EQ(positions(0)[4], 0);
}

TEST_F(IndexRulerPointer, EventsEndingMidDragCancelIt) {
  move_to(on_i(5));  // then nothing more: the button is never released
  EXPECT_EQ(press(on_i(1)), 0);
  EXPECT_EQ(selected_intervals(0), 0);
  EXPECT_EQ(positions(0)[1], 0);
}

TEST_F(IndexRulerPointer, OpeningTheWindowClearsTheSelectionALayoutKeepsIt) {
  table_.mark(1, 2);
  layout_computational_window(wi_, {600, 999, 300, 699}, 0);
  EXPECT_EQ(positions(1)[2], 1);
  layout_computational_window(wi_, {600, 999, 300, 699}, 1);
  EXPECT_EQ(positions(1)[2], 0);
  for (int32_t mode : {0, 3, 4, 2}) draw_index_rulers(wi_, mode);  // erase, clear the bands, draw

  table_.mark_interval(2, 1);
  wi_.index_rulers.hover.shown = {0, 2, 0};
  forget_index_ruler_selection(wi_);  // a new part
  EXPECT_EQ(selected_intervals(2), 0);
  EXPECT_EQ(wi_.index_rulers.hover.shown, (ruler_triple{}));
}

// Control+A in the part phase: the text follows the command typed so far,
// and a selection that makes no region beeps and types nothing.
class PickedRegionTyping : public test_support::CommandWindow {};

TEST_F(PickedRegionTyping, TheTypedCommandChoosesTheForm) {
  wi_.mouse_actions.part_index_counts = [] { return ruler_triple{4, 5, 6}; };
  ruler_table table;
  table.attach(wi_);
  wi_.interface_phase_word = 3;
  EXPECT_EQ(next_line(" block>"), "<none>");
  script::type_text("tri");
  EXPECT_EQ(next_line(" block>"), "<none>");
  EXPECT_EQ(write_picked_region_text(wi_, 0), 4);
  EXPECT_EQ(wi_.index_rulers.picked_region_text, " ;;;");
  script::type_text(" ;;; de");
  EXPECT_EQ(next_line(" block>"), "<none>");
  EXPECT_EQ(write_picked_region_text(wi_, 0), 13);
  EXPECT_EQ(wi_.index_rulers.picked_region_text, " 1 1 1 4 5 6 ");

  const int32_t beeps = wi_.beep_count;
  table.mark_interval(0, 1);
  table.mark_interval(0, 3);  // two runs in i
  EXPECT_EQ(write_picked_region_text(wi_, 0), 0);
  EXPECT_EQ(wi_.beep_count, beeps + 1);
  EXPECT_TRUE(wi_.index_rulers.picked_region_text.empty());
  wi_.index_highlight.current_part_flags = {};  // the table goes with the test
}

}  // namespace
}  // namespace hf::ui
