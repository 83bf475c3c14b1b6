/*
 * Checks copying and pasting between the window layer and the display's clipboard. A paste names
 * its window, loads the text with paste_from_clipboard, which posts an event, and is then read
 * piece by piece with read_paste_line until that returns 0. A copy names its window, sets and
 * extends the text, then sends it with copy_to_clipboard. Codes 13 and 14 each have an owner
 * window, which can get a selection_lost event when its text is replaced. Texts, owners and events
 * are shared state, so the fixture resets them before and after each test.
 */
#include "platform/window/clipboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/display/display.h"
#include "platform/display/input_script.h"
#include "platform/window/event_ring.h"
#include "platform/window/window_record.h"

namespace hf::platform::window {
namespace {

// Stands in for the program's window procedure: the clipboard's owner is told
// when another program empties the clipboard.
std::intptr_t clipboard_test_procedure(display::window_handle w, std::uint32_t message,
                                       std::uintptr_t wparam, std::intptr_t lparam) {
  if (message == display::msg::destroy_clipboard) {
    // The message carries a handle while clipboard_destroyed wants the window's number, so a
    // handle without a record is passed over.
    if (const window_record* r = find_window_by_handle(w)) clipboard_destroyed(r->number);
    return 0;
  }
  return display::def_window_proc(w, message, wparam, lparam);
}

struct event_seen {
  std::int32_t type;
  std::int32_t value;
  bool operator==(const event_seen&) const = default;
};

class Clipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(display::open_display({}));
    reset_window_state();
    reset_event_ring();
    reset_clipboard_state();
    // The class has to exist before open_record creates windows of it. Window 4 is left closed for
    // a refused paste below.
    ASSERT_TRUE(display::register_window_class({"HfClipboardTest", 0, clipboard_test_procedure, 0, 0}));
    for (const int n : {0, 5, 6, 7}) open_record(n);
  }
  void TearDown() override {
    reset_clipboard_state();
    reset_event_ring();
    reset_window_state();
    display::script::clear();
  }

  void open_record(int n) {
    window_record& r = windows().table[static_cast<std::size_t>(n)];
    r.number = n;
    r.handle = display::create_window("HfClipboardTest", "w", display::ws::overlapped_window,
                                      10 * n, 10 * n, 200, 150, 0, 0);
    ASSERT_NE(r.handle, 0u);
  }

  // Puts text on the clipboard as another window of ours would.
  static void put_clipboard(const std::string& text) {
    ASSERT_TRUE(display::open_clipboard(windows().table[0].handle));
    ASSERT_TRUE(display::empty_clipboard());
    ASSERT_TRUE(display::set_clipboard_text(text));
    ASSERT_TRUE(display::close_clipboard());
  }
  static std::optional<std::string> clipboard_text() {
    if (!display::open_clipboard(windows().table[0].handle)) return std::nullopt;
    std::optional<std::string> text = display::get_clipboard_text();
    (void)display::close_clipboard();
    return text;
  }
  // Every event waiting in the ring.
  static std::vector<event_seen> events() {
    std::vector<event_seen> seen;
    while (test_event() > 0) {
      std::int16_t value = 0;
      std::int32_t x = 0, y = 0;
      const std::int32_t type = read_event(value, x, y);
      seen.push_back({type, value});
    }
    return seen;
  }
};

// A result of 1 means the line's end was found, -1 that the room or the text ran out first, 0 that
// nothing is left.
struct paste_chunk {
  int result;
  std::string text;
};

TEST_F(Clipboard, PastedTextComesLineByLine) {
  const struct {
    const char* what;
    std::string clipboard;
    int capacity;
    std::vector<paste_chunk> chunks;  // the read ending with 0 follows
  } cases[] = {
      {"CR LF ends a line, the rest is a chunk", "ab\r\ncd", 10, {{1, "ab"}, {-1, "cd"}}},
      {"a CR needs room for one more byte", "abcd\r", 2, {{-1, "ab"}, {-1, "cd"}, {1, ""}}},
      {"a lone LF is a character", "a\nb\rc", 10, {{1, "a\nb"}, {-1, "c"}}},
      {"CR without LF, then CR LF", "\r\r\n", 10, {{1, ""}, {1, ""}}},
  };
  // In the second case cd fills the room of 2 and the CR is still unread, so a further read
  // returns 1 with no characters.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    put_clipboard(c.clipboard);
    set_paste_window(5);
    paste_from_clipboard(14);
    EXPECT_EQ(events(), (std::vector<event_seen>{{event::clipboard_pasted, 5}}));
    for (const paste_chunk& p : c.chunks) {
      char line[16] = {};
      // The length goes in as the room and comes back as the count, so it is set anew for each
      // read.
      int length = c.capacity;
      EXPECT_EQ(read_paste_line(line, length), p.result);
      EXPECT_EQ(std::string(line, static_cast<std::size_t>(length)), p.text);
    }
    char line[16];
    int length = c.capacity;
    EXPECT_EQ(read_paste_line(line, length), 0);
    EXPECT_EQ(length, 0);
  }
}

TEST_F(Clipboard, PasteTakesAtMost8192Bytes) {
  put_clipboard(std::string(10'000, 'q'));
  set_paste_window(6);
  paste_from_clipboard(13);
  std::vector<char> line(10'000, '\0');
  int length = 10'000;
  EXPECT_EQ(read_paste_line(line.data(), length), -1);
  EXPECT_EQ(length, paste_buffer_bytes);
  // The other 1,808 bytes were not taken over, so this read finds nothing.
  EXPECT_EQ(read_paste_line(line.data(), length), 0);
}

TEST_F(Clipboard, PasteDoesNothingWithoutCodeWindowOrText) {
  // This line is fetched but left unread, so that the final read can show that no refused paste
  // replaced it.
  put_clipboard("kept\r");
  set_paste_window(5);
  paste_from_clipboard(14);
  (void)events();

  const struct {
    const char* what;
    int window;
    int code;
  } refused[] = {{"code 15", 5, 15}, {"no paste window", 0, 14}, {"window 4 not open", 4, 14}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    put_clipboard("other");
    set_paste_window(c.window);
    paste_from_clipboard(c.code);
    EXPECT_TRUE(events().empty());
  }
  // A clipboard without text: no event, and the lines fetched before stay.
  ASSERT_TRUE(display::open_clipboard(windows().table[0].handle));
  ASSERT_TRUE(display::empty_clipboard());
  ASSERT_TRUE(display::close_clipboard());
  set_paste_window(5);
  paste_from_clipboard(14);
  EXPECT_TRUE(events().empty());
  char line[8];
  int length = 8;
  EXPECT_EQ(read_paste_line(line, length), 1);
  EXPECT_EQ(std::string(line, static_cast<std::size_t>(length)), "kept");
}

TEST_F(Clipboard, CopyPutsCrLfLineEnds) {
  set_copy_window(5);
  set_copy_text("x\ny");
  append_copy_text("\nz");
  EXPECT_EQ(copy_to_clipboard(14), 1);
  EXPECT_EQ(clipboard_text(), "x\r\ny\r\nz");

  set_copy_text("new");  // starts again
  EXPECT_EQ(copy_to_clipboard(14), 1);
  EXPECT_EQ(clipboard_text(), "new");
}

TEST_F(Clipboard, EmptyCopyTextEmptiesTheClipboard) {
  put_clipboard("old");
  set_copy_window(5);
  set_copy_text("");
  EXPECT_EQ(copy_to_clipboard(14), 1);
  // The copy counts as done, yet what is left is a clipboard without text, not one holding an
  // empty string.
  EXPECT_FALSE(clipboard_text().has_value());
}

TEST_F(Clipboard, OverlongCopyTextIsCutInsideTheBuffer) {
  set_copy_window(5);
  set_copy_text(std::string(paste_buffer_bytes - 2, 'a'));
  append_copy_text("\nb");  // CR LF no longer fits with the NUL: cut here
  // One more byte would fit after the 8,190, but a text once cut takes no more, so c must not
  // follow a gap.
  append_copy_text("c");
  EXPECT_EQ(copy_to_clipboard(14), 1);
  EXPECT_EQ(clipboard_text(), std::string(paste_buffer_bytes - 2, 'a'));

  // Setting the text lifts the cut. Of 9,000 characters 8,191 stay, as the last byte is for the
  // NUL.
  set_copy_text(std::string(9'000, 'c'));
  EXPECT_EQ(copy_to_clipboard(14), 1);
  EXPECT_EQ(clipboard_text(), std::string(paste_buffer_bytes - 1, 'c'));
}

TEST_F(Clipboard, PreviousOwnerLosesTheSelection) {
  set_copy_text("t");
  set_copy_window(5);
  EXPECT_EQ(copy_to_clipboard(14), 1);
  EXPECT_EQ(copy_to_clipboard(14), 1);  // the same window again: nobody told
  EXPECT_TRUE(events().empty());

  set_copy_window(6);
  EXPECT_EQ(copy_to_clipboard(14), 1);
  EXPECT_EQ(events(), (std::vector<event_seen>{{event::selection_lost, 5}}));

  // Code 13 had no owner; 6 still hears of it, since its text left the clipboard.
  set_copy_window(7);
  EXPECT_EQ(copy_to_clipboard(13), 1);
  EXPECT_EQ(events(), (std::vector<event_seen>{{event::selection_lost, 6}}));
  set_copy_window(5);
  EXPECT_EQ(copy_to_clipboard(13), 1);  // 7 owned 13: the copy itself tells it
  // Window 6 is missing here because it was told at the copy before and owns nothing now.
  EXPECT_EQ(events(), (std::vector<event_seen>{{event::selection_lost, 7}}));
}

TEST_F(Clipboard, CodeNotAcceptedChangesNothing) {
  set_copy_window(5);
  set_copy_text("five");
  EXPECT_EQ(copy_to_clipboard(14), 1);
  set_copy_window(6);
  set_copy_text("six");
  EXPECT_EQ(copy_to_clipboard(15), 0);
  EXPECT_EQ(clipboard_text(), "five");
  EXPECT_TRUE(events().empty());
  // This shows that the refused copy left the owner alone: had it made 6 the owner of 14, nobody
  // would be told now.
  EXPECT_EQ(copy_to_clipboard(14), 1);  // window 5 still owned code 14
  EXPECT_EQ(events(), (std::vector<event_seen>{{event::selection_lost, 5}}));
}

TEST_F(Clipboard, AnotherProgramTakingTheClipboardTellsTheOwnerOf14Only) {
  set_copy_text("t");
  set_copy_window(5);
  EXPECT_EQ(copy_to_clipboard(13), 1);
  set_copy_window(6);
  EXPECT_EQ(copy_to_clipboard(14), 1);

  display::script::clipboard_from_other_program("theirs");
  // Pending messages are dispatched so that destroy_clipboard reaches the test procedure, which
  // passes it on to clipboard_destroyed.
  display::message_record m;
  while (display::peek_message(m, display::pm::remove)) (void)display::dispatch_message(m);
  // The ring was not emptied after the copies, so this also shows that window 5, owner of 13,
  // heard nothing from either the copy for 14 or the other program.
  EXPECT_EQ(events(), (std::vector<event_seen>{{event::selection_lost, 6}}));

  // Told once: the owner of 14 is none now.
  clipboard_destroyed(6);
  EXPECT_TRUE(events().empty());
}

}  // namespace
}  // namespace hf::platform::window
