// The quit box, the label prompt, EXEC's check and command line, and the
// stow file: records written, the 21st entry refused, a restore that gives
// back the dialogue whole.
#include "ui/dialogue/quit_label_actions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iterator>
#include <string>

#include "dialogue/dialogue_window_fixture.h"
#include "dialogue/field_editing_fixture.h"
#include "run/command_io.h"
#include "ui/dialogue/dialogue_records.h"
#include "ui/dialogue/dialogue_stow.h"
#include "ui/dialogue/field_text_storage.h"

namespace hf::ui {
namespace {

namespace fs = std::filesystem;

// Builds a dialogue in the tables the way the readers lay it out.
class DialogueBuilder {
 public:
  // Entry and line counts live in the session's tables, while the text position belongs to the
  // builder and starts again at 1. A second builder on tables already filled therefore overwrites
  // their template text but numbers its entries onwards, which is why tests that build again
  // replace the tables first.
  explicit DialogueBuilder(dialogue_session& s) : s_(s), t_(s.tables) {}

  // The header is blanked first so that a longer keyword from an earlier case leaves no tail. The
  // stored word start is the 1-based position after the keyword and one blank: "BLOCK" has 5
  // characters, which gives 7.
  void keyword(std::string_view k) {
    t_.header.fill(' ');
    std::copy(k.begin(), k.end(), t_.header.begin());
    t_.word_starts[1] = static_cast<int32_t>(k.size()) + 2;
    t_.header_word_count = 1;
  }
  // A choice "[words]description" of list `list` (kind 1 "$", 2 "%", 3 "$$", 4 "%%") on a line of its own.
  int32_t choice(int32_t kind, int32_t list, std::string_view words, bool selected, bool hidden = false) {
    const int32_t start = put("[" + std::string(words) + "]" + "choice");
    const int32_t e = new_entry();
    t_.entry_text_start(e) = start;
    // The end position shares its word with the kind and the list number. After put, pos_ stands
    // one past the closing blank, so pos_ - 2 is the last character of "choice".
    t_.entry_text_end(e) = kind * choice_kind_factor + list * choice_list_factor + pos_ - 2;
    // For a choice the value length serves as the selection mark, 1 for chosen and 0 for not
    // chosen.
    t_.field_value_length(e) = selected ? 1 : 0;
    line(e, e, hidden);
    return e;
  }
  // A field whose text lies in a number slot.
  int32_t slot_field(std::string_view value, bool filled = true) {
    const int32_t e = prompt("Value");
    if (value.empty()) {
      // A field without a value takes no slot, and `filled` has no effect on it.
      t_.field_value_locator(e) = empty_number_locator;
    } else {
      // Slots are handed out downwards from free_slot, one step of number_slot_chars for each
      // value.
      const int32_t slot = t_.free_slot;
      t_.free_slot -= number_slot_chars;
      std::copy(value.begin(), value.end(), t_.store.begin() + slot);
      // The filled mark is added to the slot's position, so one number tells both where the value
      // lies and whether it counts as answered.
      t_.field_value_locator(e) = slot + (filled ? locator_filled_step : 0);
    }
    t_.field_value_length(e) = static_cast<int32_t>(value.size());
    line(e, e, false);
    return e;
  }
  // A field kept in records (form 0 list, 1 number, 2 text); length may be
  // shorter than the chain to stand for a chain left longer than its text.
  int32_t record_field(int32_t form, std::string_view chain, int32_t length = -1, bool hidden = false) {
    // The prompt comes before the chain because it creates the entry whose locator and length are
    // set below.
    const int32_t e = prompt("Items");
    int32_t first = 0;
    EXPECT_EQ(write_new_text_chain(s_, chain, first), 0);
    // The negative sign sets a record locator apart from a slot position. Under the sign lie the
    // form, the filled mark and the chain's first record plus one; form 2 with first record r
    // gives -(2 * locator_form_step + locator_filled_step + r + 1).
    t_.field_value_locator(e) = -(form * locator_form_step + locator_filled_step + first + 1);
    // The default of -1 means the whole chain. With the chain "0 1 7 9" and length 3, the value
    // that counts is "0 1".
    t_.field_value_length(e) = length < 0 ? static_cast<int32_t>(chain.size()) : length;
    line(e, e, hidden);
    return e;
  }
  int32_t unfilled_list_field(bool hidden = false) {
    const int32_t e = prompt("Items");
    // The value length is left alone, so it stays at what the tables hold for a new entry.
    t_.field_value_locator(e) = empty_list_locator;
    line(e, e, hidden);
    return e;
  }
  // A literal "!text!": its line shows nothing.
  void literal(std::string_view text) {
    // The + 1 steps over the opening "!", and the end below stops before the closing one, so the
    // entry covers the bare text.
    const int32_t start = put("!" + std::string(text) + "!") + 1;
    const int32_t e = new_entry();
    t_.entry_text_start(e) = start;
    t_.entry_text_end(e) = start + static_cast<int32_t>(text.size()) - 1;
    // A last entry one below the first makes the line's range empty, while the entry itself still
    // exists for the command line.
    line(e, e - 1, false);
  }

 private:
  // Writes the text and one blank, and keeps template_fill level with pos_, so that the tables
  // know the end of the text after each piece. Returns the first position.
  int32_t put(const std::string& text) {
    const int32_t start = pos_;
    for (char c : text) t_.at(pos_++) = c;
    t_.at(pos_++) = ' ';
    t_.template_fill = pos_;
    return start;
  }
  int32_t prompt(std::string_view text) {
    // The "|" closes the prompt in the template but stays outside the entry's range.
    const int32_t start = put(std::string(text) + "|");
    const int32_t e = new_entry();
    t_.entry_text_start(e) = start;
    t_.entry_text_end(e) = start + static_cast<int32_t>(text.size()) - 1;
    return e;
  }
  int32_t new_entry() { return ++t_.entry_count; }
  void line(int32_t first, int32_t last, bool hidden) {
    const int32_t l = ++t_.line_count;
    t_.line_first_entry(l) = first;
    // A hidden line keeps its last entry with the sign turned round, so its range can still be
    // read from the absolute value.
    t_.line_last_entry(l) = hidden ? -last : last;
  }

  dialogue_session& s_;
  dialogue_item_tables& t_;
  int32_t pos_ = 1;
};

// Drives the quit box, label prompt, EXEC and stow through their mode numbers, on a dialogue with
// its record file open and a stow folder of its own. Tests fill the tables with DialogueBuilder,
// act on them, then look at the status, the window state, the command text or the raw bytes of the
// stow file.
class QuitLabelActions : public test_support::DialogueWindowTest {
 protected:
  void SetUp() override {
    DialogueWindowTest::SetUp();
    open_dialogue_with_records();
    // No field is being typed at the start; tests that need an edit line set one up themselves.
    t().edit.current_field = 0;
    t().edit.typing_closed = 1;
    // The process number keeps test programs running side by side out of each other's folder. The
    // closing slash belongs to the name, since the folder is handed over as a string.
    folder_ = fs::temp_directory_path() / ("hf_stow_" + std::to_string(::getpid()) + "/");
    fs::remove_all(folder_);
    s().stow.folder = folder_.string();
    // Phase word 2 goes with digit 1, and the digit is the name of the stow file that stow_bytes
    // reads.
    wi_.interface_phase_word = 2;
    s().stow.phase_digit = 1;
  }
  void TearDown() override {
    fs::remove_all(folder_);
    DialogueWindowTest::TearDown();
  }
  dialogue_session& s() { return wi_.dialogue_box; }
  dialogue_item_tables& t() { return wi_.dialogue_box.tables; }
  int32_t act(int32_t mode, int32_t value = 0, float x = 0, float y = 0) {
    // Neither output starts at a value the tests expect, so one that the call leaves unwritten
    // shows up as -7.
    int32_t status = -7, result = -7;
    run_quit_label_dialogue(wi_, mode, status, static_cast<int32_t>(x), static_cast<int32_t>(y), value, result);
    last_status_ = status;
    return result;
  }
  std::string stow_bytes() {
    std::ifstream in(folder_ / "1", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  // Records are 58 bytes and counted from 1, so record 4 starts at byte 174.
  std::string stow_record(int32_t n) { return stow_bytes().substr(static_cast<std::size_t>(n - 1) * 58, 58); }
  int32_t stow(std::string_view label_text) {
    stow_label label = blank_stow_label();
    std::copy(label_text.begin(), label_text.end(), label.begin());
    int32_t status = -1;
    stow_dialogue(wi_, label, status);
    // The label is read back after the call because stow_dialogue may replace it, as it does when
    // the file is full.
    last_label_ = std::string(label.data(), label.size());
    return status;
  }
  // BLOCK with two number lists, a single number, a text, a literal and lists.
  void block_dialogue() {
    DialogueBuilder b(s());
    b.keyword("BLOCK");
    b.record_field(0, "1 3");
    b.record_field(0, "0 1 7 9", 3);  // a chain left longer than its text
    b.slot_field("2.5");
    b.record_field(2, "c:\\new");      // a field's backslash-n stays as typed
    b.literal("a\\nb");                // a template's makes a line break
    b.choice(2, 1, "$lev", true);
    b.choice(2, 1, "fine", false);
    b.choice(1, 2, " ", true);         // command words that begin with a blank add nothing
    b.choice(3, 3, "tvx", false);
  }

  fs::path folder_;
  int32_t last_status_ = 0;
  std::string last_label_;
};

TEST_F(QuitLabelActions, ExecBuildsTheLineFromTheTablesInLineOrder) {
  block_dialogue();
  EXPECT_EQ(act(execute_dialogue), action_none);
  EXPECT_EQ(last_status_, 0);
  // The second list is cut at its length of 3, so "0 1" goes out without "7 9". The template's
  // backslash-n has become a line break while the one in "c:\new" is still two characters, and the
  // chosen "$lev" joins the text before it as "lev", without a blank.
  EXPECT_EQ(s().stow.command_text, "BLOCK 1 3;0 1;2.5 c:\\new a\nblev ;");
}

// The field has no slot, so its value can come only from the edit line. With typing still open the
// value is checked first: "1e" lacks its exponent digits and is refused, "1e3" passes.
TEST_F(QuitLabelActions, ExecOfTheCurrentFieldTakesTheEditLine) {
  DialogueBuilder b(s());
  b.keyword("TP");
  const int32_t f = b.slot_field("");
  t().edit.current_field = f;
  t().edit.typing_closed = 0;
  struct typed_case {
    std::string text;
    int32_t status;
    std::string command;
  };
  for (const typed_case& c : {typed_case{"1e", 1, ""}, typed_case{"1e3", 0, "TP 1e3"}}) {
    SCOPED_TRACE(c.text);
    // A refused EXEC leaves the command text as it was, so it is emptied here to make the expected
    // "" meaningful.
    s().stow.command_text.clear();
    std::copy(c.text.begin(), c.text.end(), t().store.begin() + field_edit_line_start);
    // The field's length and the edit line's length are kept equal, and the cursor stands one past
    // the last character.
    t().edit.line_length = t().field_value_length(f) = static_cast<int32_t>(c.text.size());
    t().edit.cursor = t().edit.line_length + 1;
    t().edit.window_end = t().edit.line_length;
    (void)act(execute_dialogue);
    EXPECT_EQ(last_status_, c.status);
    EXPECT_EQ(s().stow.command_text, c.command);
  }
}

// Enter in the last field to fill closes typing and leaves the number in
// the edit line alone: no slot yet, or a slot with the value before it was
// edited again.
TEST_F(QuitLabelActions, TheCurrentFieldGoesOutFromTheEditLineWithTypingClosed) {
  struct closed_case {
    std::string slot, edited, command;
  };
  for (const closed_case& c : {closed_case{"", "0.5", "TP 0.5"}, closed_case{"0.5", "0.75", "TP 0.75"}}) {
    SCOPED_TRACE(c.edited);
    // Without fresh tables the second case would add a second entry and line, and current_line = 1
    // would no longer be the line of field f.
    t() = dialogue_item_tables{};
    DialogueBuilder b(s());
    b.keyword("TP");
    const int32_t f = b.slot_field(c.slot);
    // Marks even the field without a slot as filled, so that it passes as answered although its
    // number stands in the edit line alone. The second case is filled already; there the slot's
    // "0.5" must lose to the edited "0.75".
    t().field_value_locator(f) = locator_with_filled(t().field_value_locator(f), true);
    std::copy(c.edited.begin(), c.edited.end(), t().store.begin() + field_edit_line_start);
    t().edit.current_field = f;
    t().edit.current_line = 1;
    t().edit.typing_closed = 1;
    t().edit.line_length = t().field_value_length(f) = static_cast<int32_t>(c.edited.size());
    t().edit.cursor = t().edit.line_length + 1;
    (void)act(execute_dialogue);
    EXPECT_EQ(last_status_, 0);
    EXPECT_EQ(s().stow.command_text, c.command);
  }
}

TEST_F(QuitLabelActions, TheRedrawCommandFollowsOnlyANegativeModeOutsideTheControlPhase) {
  struct redraw_case {
    int32_t phase, mode, choice, hardware;
    std::string command;
  };
  // The first two cases differ in the mode's sign alone, and the positive mode adds no second
  // line. The first and sixth differ in the hardware word alone, which turns "tvv" into "zzz". The
  // last has a negative mode but phase 2, and gets no redraw command.
  const redraw_case cases[] = {
      {4, -5, 9, 0, "TP 2\ntvv"}, {4, 5, 9, 0, "TP 2"},    {3, -5, 7, 0, "TP 2\npoor"},
      {3, -5, 8, 0, "TP 2\ndisp"}, {4, -5, 7, 1, "TP 2\nzzzz"}, {4, -5, 9, 1, "TP 2\nzzz"},
      {2, -5, 9, 0, "TP 2"},
  };
  DialogueBuilder b(s());
  b.keyword("TP");
  // The dialogue is built once: each call has to start its line anew, or "TP 2" would pile up from
  // case to case.
  b.slot_field("2");
  for (const redraw_case& c : cases) {
    SCOPED_TRACE(c.command);
    wi_.interface_phase_word = c.phase;
    s().services.query_graphics_option = [&c](int32_t code) { return code == 7 ? c.choice : 0; };
    s().services.hardware_graphics_word = [&c] { return c.hardware; };
    EXPECT_EQ(build_dialogue_command(wi_, c.mode), c.command);
  }
}

TEST_F(QuitLabelActions, TheFirstRequiredItemWithoutAnAnswerIsFoundAndFlagged) {
  struct missing_case {
    const char* name;
    std::function<void(DialogueBuilder&)> build;
    int32_t entry;  // 0: none missing
  };
  // Entries are numbered in the order they are built, and a list is reported by its first choice.
  // In the first case the field is entry 1 and the choices are 2 and 3, so the answer is 2. Kinds
  // 1 and 4 need an answer, kinds 2 and 3 do not.
  const missing_case cases[] = {
      {"one-of list with nothing chosen",
       [](DialogueBuilder& b) {
         b.slot_field("1");
         b.choice(1, 1, "a", false);
         b.choice(1, 1, "b", false);
       },
       2},
      {"required any-of list", [](DialogueBuilder& b) {
         b.choice(4, 1, "a", false);
         b.choice(4, 1, "b", false);
       }, 1},
      {"optional lists", [](DialogueBuilder& b) {
         b.choice(3, 1, "a", false);
         b.choice(2, 2, "b", false);
       }, 0},
      {"chosen second choice", [](DialogueBuilder& b) {
         // One chosen entry answers the whole list, wherever it stands in it.
         b.choice(1, 1, "a", false);
         b.choice(1, 1, "b", true);
       }, 0},
      {"unfilled field", [](DialogueBuilder& b) {
         b.slot_field("1");
         b.slot_field("", false);
       }, 2},
      {"unfilled field of a hidden line", [](DialogueBuilder& b) {
         b.slot_field("1");
         // A field on a hidden line is not asked for, even when it is empty.
         b.unfilled_list_field(true);
       }, 0},
  };
  for (const missing_case& c : cases) {
    SCOPED_TRACE(c.name);
    t() = dialogue_item_tables{};
    // Replacing the tables also discards the edit state from SetUp, so typing is closed again
    // here.
    t().edit.typing_closed = 1;
    DialogueBuilder b(s());
    b.keyword("SD");
    c.build(b);
    EXPECT_EQ(find_unanswered_item(t()).entry, c.entry);
    // A marker text shows whether a refused EXEC wrote anything to the command line.
    s().stow.command_text = "untouched";
    (void)act(-execute_dialogue);
    EXPECT_EQ(last_status_, c.entry != 0 ? 1 : 0);
    if (c.entry != 0) {
      EXPECT_EQ(s().stow.command_text, "untouched");
      // The page drawing clears the flags once it has shown them.
      EXPECT_EQ(t().field_to_flag + t().list_to_flag, 0);
    }
  }
}

TEST_F(QuitLabelActions, QuitBoxAsksAndYesClosesTheDialogue) {
  fill_lines(3);
  const dialogue_window_state& w = s().window;
  // The button centres are worked out from the window's own measures. YES and NO lie at equal
  // distances left and right of the window's centre, at the same height.
  const float cx = (w.x0 + w.x1) / 2, by = (w.yb + w.y1) / 2 - 2.25f * w.ch - w.by + 12 * w.sy;
  const float yes_x = cx - 4 * w.cw - w.bx / 2, no_x = cx + 4 * w.cw + w.bx / 2;
  EXPECT_EQ(act(quit_box_open), action_none);
  EXPECT_EQ(w.quit_state, 1);
  // The value passed with the event tells motion (0) from a press (1); motion changes the
  // highlight and leaves the box open.
  EXPECT_EQ(act(quit_box_event, 0, yes_x, by), action_none);  // motion highlights YES
  EXPECT_EQ(s().stow.quit_button_hover, 1);
  EXPECT_EQ(act(quit_box_event, 1, no_x, by), action_none);   // NO: back to the page
  EXPECT_EQ(w.quit_state, 0);
  EXPECT_EQ(wi_.dialogue_open, 1);
  EXPECT_EQ(act(quit_box_event, 1, yes_x, by), action_none);  // no box shown: nothing
  (void)act(quit_box_open);
  // The box had to be opened again, because the press on NO had closed it.
  EXPECT_EQ(act(quit_box_event, 1, yes_x, by), action_quit_confirmed);
  EXPECT_EQ(w.quit_state, 0);
  EXPECT_EQ(wi_.dialogue_open, 0);
}

TEST_F(QuitLabelActions, LabelPromptTakesAtMostTenCharactersAndStows) {
  fill_lines(2);
  (void)act(label_prompt_open);
  // One state word serves both boxes: 1 is the quit question, 2 the label prompt.
  EXPECT_EQ(s().window.quit_state, 2);
  (void)act(label_prompt_key, 8);  // nothing to erase
  EXPECT_EQ(beeps_, 1);
  (void)act(label_prompt_key, ' ');  // a leading blank is dropped
  for (char c : std::string("abcdefghijk")) (void)act(label_prompt_key, c);
  EXPECT_EQ(beeps_, 2);  // the eleventh
  (void)act(label_prompt_key, 8);
  // The ten letters "a" to "j" filled the label and "k" was refused with a beep; the erase then
  // took away "j". The dropped leading blank made no beep.
  EXPECT_EQ(std::string(s().stow.label.data(), 10), "abcdefghi ");
  EXPECT_EQ(act(label_prompt_key, 13), action_stowed);
  EXPECT_EQ(last_status_, 0);
  EXPECT_EQ(wi_.dialogue_open, 0);
  EXPECT_EQ(s().window.quit_state, 0);
  // Record 4 begins with the first entry's label, 10 characters wide.
  EXPECT_EQ(stow_record(4).substr(0, 10), "abcdefghi ");
}

TEST_F(QuitLabelActions, AnEmptyLabelIsMadeFromTheKeywordAndTheEntryNumber) {
  struct label_case {
    std::string keyword;
    int32_t stowed_before;
    std::string label;  // empty: refused
  };
  // The keyword gives all but its last two letters, followed by the entry number: "block" with 2
  // stowed gives "blo" and 3. Entry 12 has no single digit and shows "*". "tp" leaves no letters,
  // just the number, and "t" is too short and is refused.
  const label_case cases[] = {{"block", 2, "blo3      "}, {"block", 11, "blo*      "},
                              {"postscript", 0, "postscri1 "}, {"tp", 0, "1         "}, {"t", 0, ""}};
  for (const label_case& c : cases) {
    SCOPED_TRACE(c.keyword);
    open_stow_file(wi_, 1, 1);
    DialogueBuilder b(s());
    t().header.fill(' ');
    b.keyword(c.keyword);
    for (int32_t k = 0; k < c.stowed_before; ++k) ASSERT_EQ(stow("x"), 0);
    // The beep count runs on through the cases, so the difference is compared.
    const int before = beeps_;
    (void)act(label_prompt_open);
    // The action is the same for a refused label; the status and the beep tell the two apart.
    EXPECT_EQ(act(label_prompt_key, 13), action_stowed);
    EXPECT_EQ(last_status_, c.label.empty() ? 1 : 0);
    EXPECT_EQ(beeps_ - before, c.label.empty() ? 1 : 0);
    if (!c.label.empty()) {
      // Labels are indexed from 0 here, so entry 3 is found at index 2.
      EXPECT_EQ(std::string(s().stow.labels[static_cast<std::size_t>(c.stowed_before)].data(), 10), c.label);
    }
  }
}

TEST_F(QuitLabelActions, FirstStowStartsAtRecordEightAndTheTwentyFirstFindsNoSpace) {
  block_dialogue();
  ASSERT_EQ(stow("one"), 0);
  EXPECT_TRUE(fs::exists(folder_ / "1"));
  // A stowed dialogue opens with a marker record of five asterisks and its label. The records
  // before 8 are left to the file's index.
  EXPECT_EQ(stow_record(8).substr(0, 15), "*****one       ");
  const std::string first = stow_record(1);
  // Three numbers, each right-aligned in six columns: the count of stowed dialogues, the next stow
  // record and the first record of entry 1. The padding is worked out from the digits, so the test
  // does not fix how long a stow is.
  EXPECT_EQ(first.substr(0, 18), "     1" + std::string(6 - std::to_string(s().stow.next_stow_record).size(), ' ') +
                                      std::to_string(s().stow.next_stow_record) + "     8");
  EXPECT_EQ(stow_record(4).substr(0, 10), "one       ");
  EXPECT_EQ(io_.store_files.name, (folder_ / "1").string());
  for (int k = 2; k <= 20; ++k) ASSERT_EQ(stow("e" + std::to_string(k)), 0);
  // The whole file is kept for comparison, since a refused stow must leave index and data as they
  // were.
  const std::string full = stow_bytes();
  EXPECT_EQ(stow("late"), 1);
  // The caller's label comes back with the message in place of the name.
  EXPECT_EQ(last_label_, "NO SPACE  ");
  EXPECT_EQ(s().stow.stow_count, 20);
  EXPECT_EQ(stow_bytes(), full);
}

TEST_F(QuitLabelActions, AnEmptyDialogueStillWritesOneTextAndOneItemRecord) {
  DialogueBuilder b(s());
  b.keyword("END");
  // Leaves the template without text, so that the smallest stow is written: a keyword without
  // entries or lines.
  t().template_fill = 1;
  ASSERT_EQ(stow("empty"), 0);
  // marker, header words, one text record, the slots and edit line (4
  // records), one item record, one line record, the keyword length and
  // line, and the state words.
  EXPECT_EQ(stow_record(9).substr(0, 18), "     0 80000     0");
  // The sum comes to 42. A change to the stow layout that adds or drops a record has to be
  // followed here.
  EXPECT_EQ(s().stow.next_stow_record, 8 + 1 + 1 + 1 + 4 + 1 + 1 + 2 + 24 - 1);
}

TEST_F(QuitLabelActions, ARestoredStowGivesBackTablesEditStateAndRecords) {
  block_dialogue();
  // Entry 3 is the number field "2.5". These values differ from those of fresh tables, so a
  // restore that skipped one of them would be noticed.
  t().edit.current_field = 3;
  t().edit.typing_closed = 0;
  t().edit.cursor = 2;
  t().scroll_offset = 1;
  t().left = 1.25f;
  std::copy_n("2.5", 3, t().store.begin() + field_edit_line_start);
  // Chain texts live in the record file on unit 46, outside the tables, so records 1 up to the one
  // before next_free_record are copied separately.
  std::string records;
  for (int32_t r = 1; r < t().next_free_record; ++r) {
    std::array<char, 58> c{};
    ASSERT_EQ(io_.units.read_record(46, r, std::as_writable_bytes(std::span(c))), 0);
    records.append(c.data(), c.size());
  }
  const dialogue_item_tables saved = t();
  ASSERT_EQ(stow("Blo1"), 0);
  // A second stow makes sure that the first is found by its label and not merely because it is the
  // last one written.
  ASSERT_EQ(stow("other"), 0);

  // Another dialogue takes the tables and the record file's first records.
  t() = dialogue_item_tables{};
  DialogueBuilder b(s());
  b.keyword("TP");
  // 120 characters need more than two records of 58, so the first dialogue's chains are
  // overwritten and the restore must bring them back from the stow file.
  b.record_field(0, std::string(120, '9'));
  open_stow_file(wi_, 1, 1);  // a new phase: the file's own index is read

  // The label was stowed as "Blo1" and is looked up as "BLO1": letter case does not matter. An
  // entry counts from 1, and 0 means not found.
  const int32_t entry = find_stowed_dialogue(wi_, "BLO1");
  ASSERT_EQ(entry, 1);
  EXPECT_EQ(find_stowed_dialogue(wi_, "nosuch"), 0);
  ASSERT_EQ(restore_stowed_dialogue(wi_, entry), 0);
  EXPECT_EQ(t().store, saved.store);
  EXPECT_EQ(t().value_locator, saved.value_locator);
  EXPECT_EQ(t().value_length, saved.value_length);
  EXPECT_EQ(t().text_start, saved.text_start);
  EXPECT_EQ(t().text_end, saved.text_end);
  EXPECT_EQ(t().first_entry_words, saved.first_entry_words);
  EXPECT_EQ(t().last_entry_words, saved.last_entry_words);
  EXPECT_EQ(t().header, saved.header);
  EXPECT_EQ(t().word_starts, saved.word_starts);
  // The edit state is compared byte by byte, which covers its members without naming them.
  EXPECT_EQ(std::memcmp(&t().edit, &saved.edit, sizeof(field_edit_state)), 0);
  EXPECT_EQ(t().left, 1.25f);
  EXPECT_EQ(t().scroll_offset, 1);
  EXPECT_EQ(t().free_slot, saved.free_slot);
  EXPECT_EQ(t().next_free_record, saved.next_free_record);
  std::string restored;
  for (int32_t r = 1; r < t().next_free_record; ++r) {
    std::array<char, 58> c{};
    ASSERT_EQ(io_.units.read_record(46, r, std::as_writable_bytes(std::span(c))), 0);
    restored.append(c.data(), c.size());
  }
  EXPECT_EQ(restored, records);
  s().stow.command_text.clear();
  // The command is the one EXEC built from the same dialogue before any stow, which shows that
  // tables and chains fit together again.
  EXPECT_EQ(build_dialogue_command(wi_, 5), "BLOCK 1 3;0 1;2.5 c:\\new a\nblev ;");
}

TEST_F(QuitLabelActions, StowFilesLiveInTheStowFolderOfHome) {
  const char* home = std::getenv("HOME");
  // A null result from getenv cannot go into a string, so it is replaced by an empty text. The
  // value is kept because the environment is shared by the whole process, and it is put back at
  // the end.
  const std::string saved_home = home != nullptr ? home : "";
  // The home folder lies inside the test's own folder, so TearDown removes it too.
  const fs::path home_dir = folder_ / "home";
  ::setenv("HOME", home_dir.string().c_str(), 1);
  // Drops the folder given in SetUp, so that the default one below HOME is used.
  s().stow.folder.clear();
  EXPECT_EQ(default_stow_folder(), home_dir.string() + "/.hexforge/stow/");
  wi_.interface_phase_word = 4;
  follow_stow_phase(wi_);
  // Phase word 4 gives digit 3, which then names the file.
  EXPECT_EQ(s().stow.phase_digit, 3);
  DialogueBuilder b(s());
  b.keyword("TP");
  ASSERT_EQ(stow("m"), 0);
  EXPECT_TRUE(fs::exists(home_dir / ".hexforge/stow/3"));
  EXPECT_EQ(io_.store_files.name, (home_dir / ".hexforge/stow/3").string());
  // The file must not land in the working directory under its bare name.
  EXPECT_FALSE(fs::exists("3"));
  ::setenv("HOME", saved_home.c_str(), 1);
}


// EXEC over typed fields, Ctrl+E as the dialogue run takes it.
class ExecOverFields : public test_support::FieldEditingTest {
 protected:
  // Ctrl+E; the console lines it wrote.
  std::string exec(int32_t& result) {
    // The refusal messages go to standard output, so they are captured around the one key;
    // character 5 is Ctrl+E. The dialogue's result comes back through the parameter.
    testing::internal::CaptureStdout();
    result = run_character(5);
    return testing::internal::GetCapturedStdout();
  }
};

// A list typed without Return and a number left empty: EXEC names the
// number, keeps the list's text and opens the number for typing; the number
// typed there, EXEC runs the whole line.
TEST_F(ExecOverFields, ARefusedExecNamesTheMissingFieldAndOpensIt) {
  const int32_t list = add_field("k", field_storage_kind::number_list);
  const int32_t number = add_field("number", field_storage_kind::slot_number);
  open_fields();
  ASSERT_EQ(edit().current_field, list);
  type("2");
  int32_t result = -1;
  // The message shows the prompt of the missing field, and the current field moves from the list
  // to that number.
  EXPECT_EQ(exec(result), "* ANSWER MISSING - number\n");
  EXPECT_EQ(result, dialogue_no_command);
  EXPECT_EQ(edit().current_field, number);
  EXPECT_EQ(edit().typing_closed, 0);
  EXPECT_EQ(stored(list), "2");
  EXPECT_TRUE(filled(list));
  // Emptied so that the line checked at the end must come from the second EXEC.
  wi_.dialogue_box.stow.command_text.clear();
  type("1");
  EXPECT_EQ(exec(result), "");
  EXPECT_EQ(result, dialogue_command_ready);
  // The list is closed by ";" before the number, as in the BLOCK line.
  EXPECT_EQ(wi_.dialogue_box.stow.command_text, "TP 2;1");
}

// A current value that its check refuses is named as not correct; it stays
// current, and nothing runs.
TEST_F(ExecOverFields, ARefusedCurrentValueIsNamedAsNotCorrect) {
  (void)add_field("tolerance", field_storage_kind::slot_number);
  open_fields();
  type("1e");
  int32_t result = -1;
  // The value is there but incomplete, so the wording differs from that for a missing answer, and
  // the field stays open with its text to be corrected.
  EXPECT_EQ(exec(result), "* ANSWER NOT CORRECT - tolerance\n");
  EXPECT_EQ(result, dialogue_no_command);
  EXPECT_EQ(edit().current_field, 1);
  EXPECT_EQ(edit().typing_closed, 0);
}

}  // namespace
}  // namespace hf::ui
