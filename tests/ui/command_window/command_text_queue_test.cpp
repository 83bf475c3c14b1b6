// The command text queue through the reader: segments become lines echoed
// as typed, long ones are cut at a blank, markers switch windows and reach
// the reader as blanks, a reset drops unread text; and the picture window
// switch, close and redraw requests that go through it.
#include "ui/command_window/command_text_queue.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "command_window/command_window_fixture.h"
#include "platform/display/input_script.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"
#include "ui/command_window/command_window_layout.h"
#include "ui/event_loop/command_line_reader.h"
#include "ui/mouse/graphics_window_events.h"
#include "ui/phase/window_startup.h"
#include "ui/windows/picture_window_switching.h"

namespace hf::ui {
namespace {

using test_support::CommandWindow;
namespace script = platform::display::script;

TEST_F(CommandWindow, QueuedSegmentsAreDeliveredAsTyped) {
  (void)next_line(" control>");
  append_history_text(wi_, "para a 1 ;\npara b 2", 0, 0, 0);
  EXPECT_EQ(next_line(" control>"), "para a 1 ;");
  EXPECT_EQ(next_line(" control>"), "para b 2");
  EXPECT_EQ(wi_.command.source, line_source::history_text);
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_EQ(wi_.command.source, line_source::none);
  // The queue keeps growing after the read text until a reset drops it.
  append_history_text(wi_, "dropped", 0, 1, 0);
  append_history_text(wi_, "kept", 1, 1, 0);
  EXPECT_EQ(next_line(" control>"), "kept");
}

// Line k (from 1) of the transcript.
std::string transcript_line(const console_text_ring& r, int32_t k) {
  std::string s;
  for (int32_t p = r.console_line_end[ring_line_slot(k - 1)]; p < r.console_line_end[ring_line_slot(k)]; ++p)
    s.push_back(r.console_text[ring_char_index(p)]);
  return s;
}

// A segment that is echoed (plain or a shown group) stands at its prompt
// with its control characters in caret form, while the reader gets them
// as they are; each segment's prompt follows it once, also when a window
// action's text is appended after the queue ran out.
TEST_F(CommandWindow, EchoedSegmentsShowControlCharactersAndOnePrompt) {
  (void)next_line(" merge>");
  append_history_text(wi_, "NSET a\x11 = L ", 1, 1, queue_shown_group_text);
  append_history_text(wi_, " 1:3;", 0, 1, queue_shown_group_text);
  EXPECT_EQ(next_line(" merge>"), "NSET a\x11 = L ");
  EXPECT_EQ(transcript_line(wi_.console, wi_.console.console_line_count - 1), " merge>NSET a^Q = L ");
  EXPECT_EQ(next_line(" node number, ;, or :"), " 1:3;");
  EXPECT_EQ(transcript_line(wi_.console, wi_.console.console_line_count - 1), " node number, ;, or : 1:3;");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(open_line(), " merge>");
  // A redraw request of a window action, not echoed, after the queue ran out.
  append_history_text(wi_, "poor", 0, 1, queue_group_text);
  EXPECT_EQ(next_line(" merge>"), "poor");
  EXPECT_EQ(next_line(" merge>"), "<none>");
  EXPECT_EQ(open_line(), " merge>");
}

// Text typed at the prompt and not entered never joins a line that the
// window queues (a panel button's shown group, a drag's marker line and
// its window action, several lines in a row): the queued line stands alone
// after the prompt, as it runs and as standard output shows it, and the
// typed text is back at the next prompt, where Enter runs it.
TEST_F(CommandWindow, TypedTextWaitsWhileQueuedLinesRunAlone) {
  struct queued_case {
    const char* name;
    std::vector<std::pair<std::string, int>> segments;  // text, group
    std::vector<std::string> lines;                     // delivered in turn
    std::vector<std::string> shown;                     // the transcript lines they left
  };
  const std::string marker(1, queue_marker);
  const std::vector<queued_case> cases = {
      {"panel button", {{marker + "11POOR ", queue_shown_group_text}}, {"   POOR "}, {" block>   POOR "}},
      {"drag", {{marker + "01", queue_plain_text}, {marker + "01poor", queue_group_text}}, {"   ", "   poor"},
       {" block>   "}},
      {"two lines", {{"sf 1 1 1 2 2 2 ds 1", queue_plain_text}, {"poor", queue_plain_text}},
       {"sf 1 1 1 2 2 2 ds 1", "poor"}, {" block>sf 1 1 1 2 2 2 ds 1", " block>poor"}},
  };
  for (const queued_case& c : cases) {
    SCOPED_TRACE(c.name);
    (void)next_line(" block>");
    script::type_text("endpart");
    EXPECT_EQ(next_line(" block>"), "<none>");
    ASSERT_EQ(open_line(), " block>endpart");
    const int32_t first_line = wi_.console.console_line_count;
    for (std::size_t k = 0; k < c.segments.size(); ++k)
      append_history_text(wi_, c.segments[k].first, k == 0 ? 1 : 0, 1, c.segments[k].second);
    for (const std::string& line : c.lines) EXPECT_EQ(next_line(" block>"), line);
    EXPECT_EQ(next_line(" block>"), "<none>");
    for (std::size_t k = 0; k < c.shown.size(); ++k)
      EXPECT_EQ(transcript_line(wi_.console, first_line + static_cast<int32_t>(k)), c.shown[k]);
    EXPECT_EQ(open_line(), " block>endpart");
    script::type_text("\r");
    EXPECT_EQ(next_line(" block>"), "endpart");
  }
}

// Typed text that wraps onto a second row of the command window is taken
// off and typed back whole, and Enter runs it as typed.
TEST_F(CommandWindow, WrappedTypedTextComesBackWhole) {
  (void)next_line(" block>");
  std::string typed;
  for (int k = 0; typed.size() < 150; ++k) typed += "de 1 1 " + std::to_string(k) + " 2 2 2 ; ";
  ASSERT_GT(static_cast<int32_t>(typed.size()), wi_.console.console_segment_width + 70);
  script::type_text(typed);
  EXPECT_EQ(next_line(" block>"), "<none>");
  const int32_t row = wi_.console.console_row;
  append_history_text(wi_, "poor", 1, 1, queue_plain_text);
  EXPECT_EQ(next_line(" block>"), "poor");
  EXPECT_EQ(next_line(" block>"), "<none>");
  EXPECT_EQ(open_line(), " block>" + typed);
  EXPECT_EQ(wi_.console.console_row, row + 1) << "the same rows, one line further down";
  script::type_text("\r");
  std::string ran;
  for (std::string piece = next_line(" block>"); piece != "<none>"; piece = next_line(" block>")) ran += piece;
  EXPECT_EQ(ran, typed);
}

// Text held while a queued line runs belongs to its run: a run that ends
// meanwhile (the demonstration's next problem starts) leaves the next run's
// prompt empty.
TEST_F(CommandWindow, ANewRunForgetsTheTextHeldInTheLast) {
  (void)next_line(" block>");
  script::type_text("endpart");
  EXPECT_EQ(next_line(" block>"), "<none>");
  append_history_text(wi_, "poor", 1, 1, queue_plain_text);
  EXPECT_EQ(next_line(" block>"), "poor");
  reset_command_text_state(wi_);
  EXPECT_EQ(next_line(" control>"), "<none>");
  EXPECT_EQ(open_line(), " control>");
}

TEST_F(CommandWindow, LongSegmentsAreCutAtTheirLastBlank) {
  (void)next_line(" control>");
  const std::string words = std::string(70, 'a') + " " + std::string(20, 'b');  // 91 characters
  const std::string exact(80, 'c');
  append_history_text(wi_, words, 1, 1, 0);
  append_history_text(wi_, exact, 0, 1, 0);
  EXPECT_EQ(next_line(" control>"), std::string(70, 'a') + " ");
  EXPECT_EQ(next_line(" control>"), std::string(20, 'b'));
  EXPECT_EQ(next_line(" control>"), exact);
}

// The cut of a segment echoed as typed is told to the reader (the column
// of the segment it was cut after), a window action's is not; a refusal
// drops the rest of the segment and the next segment runs as it stands.
TEST_F(CommandWindow, CutsAreToldAndARefusalDropsTheRestOfTheSegment) {
  (void)next_line(" block>");
  const std::string refused =
      "res 1 1 1 2 2 2 q 1.2 ; res 1 1 1 2 2 2 j 1.15000 ; res 1 1 1 2 2 2 k 0.95000 ; de 1 1 1 2 2 2 ; draw";
  append_history_text(wi_, refused, 1, 1, 0);
  append_history_text(wi_, "endpart", 0, 1, 0);
  EXPECT_EQ(next_line(" block>"), refused.substr(0, 80));
  EXPECT_EQ(wi_.command.cut_after_column, 80);
  drop_rest_of_queued_segment(wi_.queue);
  EXPECT_EQ(next_line(" block>"), "endpart");
  EXPECT_EQ(wi_.command.cut_after_column, 0);
  // Not refused: the piece after the cut is read; a window action's cut is
  // not told.
  append_history_text(wi_, refused, 1, 1, queue_group_text);
  EXPECT_EQ(next_line(" block>"), refused.substr(0, 80));
  EXPECT_EQ(wi_.command.cut_after_column, 0);
  EXPECT_EQ(next_line(" block>"), refused.substr(80));
}

TEST_F(CommandWindow, MarkersSwitchWindowsAndBecomeBlanks) {
  (void)next_line(" control>");
  wi_.physical_window_on = 1;
  const std::string text = std::string(1, queue_marker) + "10disp";
  append_history_text(wi_, text, 1, 1, 1);
  EXPECT_EQ(next_line(" control>"), "   disp");
  EXPECT_EQ(wi_.computational_window_on, 1);
  EXPECT_EQ(wi_.physical_window_on, 0);
  // A window number naming no window: the switch fails, physical is off.
  append_history_text(wi_, std::string(1, queue_marker) + "x5poor", 1, 1, 1);
  EXPECT_EQ(next_line(" control>"), "   poor");
  EXPECT_EQ(wi_.computational_window_on, 1);
  EXPECT_EQ(wi_.physical_window_on, 0);
}

TEST_F(CommandWindow, PictureWindowsSwitchCloseAndRedrawByMask) {
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  ASSERT_EQ(activate_window_kind(wi_, 8), 1);
  const int32_t physical = wi_.registry.kind_window_id[9];
  const int32_t child = wi_.registry.kind_window_id[8];
  wi_.pictures.records[2].window_id = child;  // a second picture window
  wi_.pictures.records[1].linked_window = 2;
  int32_t status = -1;
  update_window_view(wi_, 1, status);
  EXPECT_EQ(status, 0);
  update_window_view(wi_, 5, status);
  EXPECT_EQ(status, 1);
  update_window_view(wi_, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get_current_window(wi_), 2);
  EXPECT_EQ(wi_.registry.kind_window_id[9], child);
  EXPECT_EQ(wi_.registry.kind_window_id[8], physical);
  EXPECT_EQ(is_linked_window(wi_), 1);
  EXPECT_EQ(find_picture_window(wi_, child), 2);

  (void)next_line(" control>");
  wi_.pictures.records[3].window_id = physical;  // the mask counts open windows only
  redraw_windows_by_mask(wi_, 5 | 16);
  EXPECT_EQ(next_line(" control>"), "rx 0");
  EXPECT_EQ(next_line(" control>"), "rx 0");
  EXPECT_EQ(next_line(" control>"), "<none>");
  wi_.pictures.records[3].window_id = 0;

  close_child_window(wi_, 2, status);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get_current_window(wi_), 1);
  EXPECT_EQ(wi_.registry.kind_window_id[9], physical);
  EXPECT_EQ(wi_.pictures.records[2].window_id, 0);
  EXPECT_EQ(wi_.pictures.records[1].linked_window, 0);
  close_child_window(wi_, 1, status);  // the last one stays
  EXPECT_EQ(status, 1);
}

TEST_F(CommandWindow, ChildPictureWindowsOpenLinkAndRunOut) {
  int32_t status = -1;
  EXPECT_EQ(create_child_window(wi_, 100, 100, 200, 200, 1, status), 0);
  EXPECT_EQ(status, 1);  // no physical window yet
  ASSERT_EQ(activate_window_kind(wi_, 9), 1);
  const int32_t physical = wi_.registry.kind_window_id[9];
  const int32_t second = create_child_window(wi_, 100, 100, 200, 200, 1, status);
  ASSERT_NE(second, 0);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(get_current_window(wi_), 2);
  EXPECT_EQ(wi_.registry.kind_window_id[9], second);
  EXPECT_EQ(wi_.pictures.records[1].linked_window, 2);
  // A click in window 1 makes it current again; a child of it with link set
  // leaves its link at 2.
  EXPECT_EQ(handle_child_window_event(wi_, platform::window::event::left_button, 1, 1), 1);
  EXPECT_EQ(get_current_window(wi_), 1);
  EXPECT_EQ(wi_.registry.kind_window_id[9], physical);
  ASSERT_NE(create_child_window(wi_, 150, 150, 200, 200, 1, status), 0);
  EXPECT_EQ(wi_.pictures.records[1].linked_window, 2);
  for (int k = 4; k <= 8; ++k) ASSERT_NE(create_child_window(wi_, 10 * k, 10 * k, 100, 100, 0, status), 0) << k;
  EXPECT_EQ(create_child_window(wi_, 10, 10, 100, 100, 0, status), 0);
  EXPECT_EQ(status, 2);
  // An exposed child becomes current and is drawn as the physical window.
  std::vector<int32_t> redrawn;
  wi_.redraw_picture_window = [&](int32_t kind) { redrawn.push_back(kind); };
  EXPECT_EQ(get_current_window(wi_), 8);
  platform::window::post_event(*platform::window::find_window_record(second), platform::window::event::expose, second,
                               0, 0);
  for (int step = 0; step < 200 && redrawn.empty(); ++step) {
    command_line_text line;
    int32_t length = 0;
    (void)read_command_line(wi_, line, length, 1, " control>");
  }
  EXPECT_EQ(get_current_window(wi_), 2);
  ASSERT_FALSE(redrawn.empty());
  EXPECT_EQ(redrawn.back(), 9);
  // A close request of a child closes it.
  EXPECT_EQ(handle_child_window_event(wi_, platform::window::event::close_requested, 0, 8), 0);
  EXPECT_EQ(wi_.pictures.records[8].window_id, 0);
}

}  // namespace
}  // namespace hf::ui
