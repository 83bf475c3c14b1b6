// Hostile use of open dialogues: random keys, very long field texts, odd
// event values and presses anywhere on the installed dialogues, then EXEC;
// nothing may crash or read past the tables.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "definition_folder.h"
#include "field_editing_fixture.h"
#include "ui/dialogue/definitions/edit_dialogue.h"
#include "ui/dialogue/dialogue_page.h"
#include "ui/dialogue/dialogue_stow.h"
#include "ui/dialogue/quit_label_actions.h"
#include "ui/dialogue/run_dialogue.h"

namespace hf::ui {
namespace {

namespace script = platform::display::script;

struct hostile_command {
  int32_t phase;
  const char* command;
};

const hostile_command hostile_commands[] = {
    {2, "BLOCK 1 2 3;1 2 3;1 2 3;0 1 2;0 1 2;0 1 2;"},
    {2, "SD 3 cy 0 0 0 0 0 1 2"},
    {2, "PARA a 1;"},
    {3, "SF 1 1 3 3 3 3 sd 6"},
    {3, "MB 1 1 1 3 3 3 xyz 0.1 0 0"},
    {4, "POSTSCRI fam"},
};

class HostileSession : public test_support::FieldEditingTest {
 protected:
  void SetUp() override {
    FieldEditingTest::SetUp();
    wi_.program_folder = HF_DIALOGUE_DATA_DIR;
    wi_.registry.geometry[4] = window_corners{100, 499, 100, 399};
    wi_.dialogue_box.stow.folder = stow_dir_.prefix();
  }
  int32_t random_key(std::mt19937& rng) {
    static const int32_t special[] = {8, 13, 24, 27, 9, 1, 2, 5, 6, 127, 0, 255, 300, -5, 32, 59};
    if (rng() % 3 == 0) return special[rng() % std::size(special)];
    return 33 + static_cast<int32_t>(rng() % 94);
  }
  test_support::definition_folder stow_dir_;
};

TEST_F(HostileSession, RandomKeysPressesAndLongTextsOnInstalledDialogues) {
  namespace pw = platform::window;
  std::mt19937 rng(1217);
  for (const hostile_command& c : hostile_commands) {
    SCOPED_TRACE(c.command);
    wi_.interface_phase_word = c.phase;
    ASSERT_EQ(edit_command_in_dialogue(wi_, c.command), 0);
    wi_.dialogue_has_focus = 1;
    edit().setup_pending = 1;  // the first drawing opens the first field
    draw_dialogue_text(wi_, 0, 1);
    for (int round = 0; round < 40; ++round) {
      if (rng() % 4 == 0) {  // a long typed text
        const std::string text(200 + rng() % 400, static_cast<char>('0' + rng() % 10));
        for (char ch : text) (void)run_character(ch);
      }
      for (int k = 0; k < 20; ++k) (void)run_character(random_key(rng));
      const dialogue_window_state& w = wi_.dialogue_box.window;
      const float x = w.x0 + static_cast<float>(rng() % 1000) / 1000.0f * (w.x1 - w.x0);
      const float y = w.y0 + static_cast<float>(rng() % 1000) / 1000.0f * (w.y1 - w.y0);
      point_at(x, y);
      const int button = 1 + static_cast<int>(rng() % 3);
      script::press_button(button);
      point_at(x + static_cast<float>(rng() % 40), y - static_cast<float>(rng() % 40));
      script::release_button(button);
      (void)run_events();
      static const int32_t codes[] = {pw::event::character, pw::event::expose,         pw::event::pointer_x,
                                      pw::event::pointer_y, pw::event::pointer_entered, 0, 99, -1};
      int32_t code = codes[rng() % std::size(codes)];
      int32_t x2 = static_cast<int32_t>(rng() % 2'000'000'000) - 1'000'000'000, y2 = -x2 / 3;
      int16_t value = static_cast<int16_t>(rng());
      (void)run_dialogue(wi_, code, value, x2, y2);
      if (wi_.dialogue_open == 0) {
        ASSERT_EQ(edit_command_in_dialogue(wi_, c.command), 0);
      }
      wi_.dialogue_has_focus = 1;
    }
    (void)run_character(5);
  }
}

// A stow file spoilt at random (digits changed, bytes changed, cut short,
// runs of blanks or other bytes inserted, most into its last records) is
// either refused, leaving the open dialogue as it was, or gives tables that
// draw, build their command and take keys within their bounds.
TEST_F(HostileSession, CorruptStowFilesAreRefusedOrRestoreSafely) {
  std::mt19937 rng(58);
  wi_.interface_phase_word = 2;
  wi_.dialogue_box.stow.phase_digit = 1;
  for (const char* label : {"one", "two"}) {
    ASSERT_EQ(edit_command_in_dialogue(wi_, label[0] == 'o' ? "SD 3 cy 0 0 0 0 0 1 2"
                                                             : "BLOCK 1 2 3;1 2 3;1 2 3;0 1 2;0 1 2;0 1 2;"),
              0);
    stow_label l = blank_stow_label();
    std::copy_n(label, 3, l.begin());
    int32_t status = 1;
    stow_dialogue(wi_, l, status);
    ASSERT_EQ(status, 0);
  }
  ASSERT_EQ(find_stowed_dialogue(wi_, "two"), 2);
  const std::string path = stow_file_path(wi_, 1);
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  ASSERT_GT(good.size(), 20u * 58);
  int32_t restored = 0;
  for (int k = 0; k < 300; ++k) {
    std::string bad = good;
    const int edits = 1 + static_cast<int>(rng() % 3);
    for (int e = 0; e < edits; ++e) {
      const std::size_t at = rng() % bad.size();
      switch (rng() % 6) {
        case 0: bad[at] = static_cast<char>('0' + rng() % 10); break;
        case 1: bad[at] = static_cast<char>(rng() % 256); break;
        case 2: bad.replace(at, std::min<std::size_t>(6, bad.size() - at), std::string("999999").substr(0, std::min<std::size_t>(6, bad.size() - at))); break;
        case 3: {  // a run of blanks into the last records
          const std::size_t tail = std::min<std::size_t>(bad.size(), 20 * 58);
          bad.insert(bad.size() - rng() % tail, std::string(1 + rng() % 700, ' '));
          break;
        }
        case 4: bad.insert(at, std::string(1 + rng() % 120, static_cast<char>(rng() % 2 ? '0' + rng() % 10 : rng() % 256))); break;
        default: bad.resize(at); break;
      }
      if (bad.empty()) break;
    }
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
    ASSERT_EQ(edit_command_in_dialogue(wi_, "TP 5"), 0);
    open_stow_file(wi_, 1, 1);
    const int32_t entry = std::max(find_stowed_dialogue(wi_, k % 2 ? "one" : "two"), 1 + static_cast<int32_t>(rng() % 3));
    if (restore_stowed_dialogue(wi_, entry) != 0) {
      EXPECT_EQ(tables().keyword(), "TP");
      continue;
    }
    ++restored;
    edit().setup_pending = 1;
    draw_dialogue_text(wi_, 0, 1);
    (void)build_dialogue_command(wi_, 5);
    for (int j = 0; j < 30; ++j) (void)run_character(random_key(rng));
    (void)run_character(5);
    ASSERT_FALSE(io_.run_ended);
  }
  EXPECT_GT(restored, 0);
}

// Each word of the first entry records of a stowed dialogue set to an
// extreme: refused, or restored tables that stay within their bounds.
TEST_F(HostileSession, ExtremeStowedEntryWordsAreRefusedOrRestoreSafely) {
  wi_.interface_phase_word = 2;
  wi_.dialogue_box.stow.phase_digit = 1;
  ASSERT_EQ(edit_command_in_dialogue(wi_, "BLOCK 1 2 3;1 2 3;1 2 3;0 1 2;0 1 2;0 1 2;"), 0);
  stow_label l = blank_stow_label();
  l[0] = 'a';
  int32_t status = 1;
  stow_dialogue(wi_, l, status);
  ASSERT_EQ(status, 0);
  const std::string path = stow_file_path(wi_, 1);
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto word = [&](int32_t record, int32_t col, int32_t width) {
    return std::stoi(good.substr(static_cast<std::size_t>((record - 1) * 58 + col), static_cast<std::size_t>(width)));
  };
  const int32_t h1 = word(9, 0, 6), h2 = word(9, 6, 6), h5 = word(9, 24, 6);
  const int32_t items = 10 + (h1 - 1) / 50 + 1 + (80150 / 50 - std::max(h2 / 50, 1) + 1) + h5 - 1;
  struct target {
    int32_t record, col, width;
  };
  std::vector<target> targets;
  for (int32_t record = items; record < items + 3; ++record)  // the first entry records
    for (const auto& [col, width] : {std::pair{0, 7}, {7, 7}, {14, 9}, {23, 9}, {32, 8}, {40, 8}, {48, 5}, {53, 5}})
      targets.push_back({record, col, width});
  for (int32_t record = items - (h5 - 1); record < items; ++record) {  // the record file's copies: link, used
    targets.push_back({record, 0, 4});
    targets.push_back({record, 4, 4});
  }
  targets.push_back({0, 0, 8});  // every copy empty and linked past the copies
  for (const target& f : targets) {
    const auto width = static_cast<std::size_t>(f.width);
    for (const std::string& value : {std::string(width, '9'), "-" + std::string(width - 1, '9'), std::string(width, '0')}) {
      std::string bad = good;
      if (f.record == 0) {
        for (int32_t record = items - (h5 - 1); record < items; ++record)
          bad.replace(static_cast<std::size_t>((record - 1) * 58), 8, "9999   0");
      } else {
        bad.replace(static_cast<std::size_t>((f.record - 1) * 58 + f.col), width, value);
      }
      SCOPED_TRACE(std::to_string(f.record) + ":" + std::to_string(f.col) + "=" + value);
      std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
      ASSERT_EQ(edit_command_in_dialogue(wi_, "TP 5"), 0);
      open_stow_file(wi_, 1, 1);
      if (restore_stowed_dialogue(wi_, 1) != 0) {
        EXPECT_EQ(tables().keyword(), "TP");
        continue;
      }
      edit().setup_pending = 1;
      draw_dialogue_text(wi_, 0, 1);
      (void)build_dialogue_command(wi_, 5);
      std::mt19937 rng(static_cast<uint32_t>(f.record * 100 + f.col));
      for (int j = 0; j < 30; ++j) (void)run_character(random_key(rng));
      (void)run_character(5);
      ASSERT_FALSE(io_.run_ended);  // a spoilt stow file never ends the run
    }
  }
}

// Runs of blanks or digits inserted into the last records of a stowed
// block dialogue (its state words, shifted into blank or misplaced fields):
// the entry is refused with a message, or restores tables whose EXEC and
// keys keep within the record file; the run goes on.
TEST_F(HostileSession, RunsInsertedIntoTheLastRecordsAreRefusedOrRestoreSafely) {
  wi_.interface_phase_word = 2;
  wi_.dialogue_box.stow.phase_digit = 1;
  ASSERT_EQ(edit_command_in_dialogue(wi_, "BLOCK 1 2 3;1 2 3;1 2 3;0 1 2;0 1 2;0 1 2;"), 0);
  stow_label l = blank_stow_label();
  l[0] = 'a';
  int32_t status = 1;
  stow_dialogue(wi_, l, status);
  ASSERT_EQ(status, 0);
  const std::string path = stow_file_path(wi_, 1);
  std::string good;
  {
    std::ifstream in(path, std::ios::binary);
    good.assign(std::istreambuf_iterator<char>(in), {});
  }
  const auto restore = [&](const std::string& bad) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bad;
    EXPECT_EQ(edit_command_in_dialogue(wi_, "TP 5"), 0);
    open_stow_file(wi_, 1, 1);
    return restore_stowed_dialogue(wi_, 1);
  };
  // 100 blanks 86 characters before the end: the last state words blank.
  {
    std::string bad = good;
    bad.insert(bad.size() - 86, std::string(100, ' '));
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(restore(bad), 1);
    EXPECT_NE(::testing::internal::GetCapturedStdout().find(" Hexforge : Error : stowed dialogue 1 does not read back (47)"),
              std::string::npos);
    EXPECT_EQ(tables().keyword(), "TP");
  }
  std::mt19937 rng(86);
  for (std::size_t back = 1; back < std::min<std::size_t>(good.size(), 24 * 58); back += 11) {
    for (const std::string& run : {std::string(7, ' '), std::string(58, ' '), std::string(100, ' '),
                                   std::string(700, ' '), std::string(11, '0'), std::string(5, '9')}) {
      std::string bad = good;
      bad.insert(bad.size() - back, run);
      SCOPED_TRACE(std::to_string(back) + " back, " + std::to_string(run.size()) + " x '" + run[0] + "'");
      ::testing::internal::CaptureStdout();
      const int32_t refused = restore(bad);
      (void)::testing::internal::GetCapturedStdout();
      if (refused != 0) {
        EXPECT_EQ(tables().keyword(), "TP");
        continue;
      }
      edit().setup_pending = 1;
      draw_dialogue_text(wi_, 0, 1);
      (void)build_dialogue_command(wi_, 5);
      for (int j = 0; j < 10; ++j) (void)run_character(random_key(rng));
      (void)run_character(5);
      ASSERT_FALSE(io_.run_ended);
    }
  }
}

// A stow whose records cannot be written is refused: the directory is
// left as it was.
TEST_F(HostileSession, AStowThatCannotBeWrittenIsRefused) {
  wi_.interface_phase_word = 2;
  wi_.dialogue_box.stow.phase_digit = 1;
  ASSERT_EQ(edit_command_in_dialogue(wi_, "TP 5"), 0);
  const std::string path = stow_file_path(wi_, 1);
  std::error_code ec;
  std::filesystem::create_symlink("/dev/full", path, ec);
  if (ec) GTEST_SKIP() << "no /dev/full";
  stow_label l = blank_stow_label();
  l[0] = 'a';
  int32_t status = 0;
  stow_dialogue(wi_, l, status);
  EXPECT_EQ(status, 1);
  EXPECT_EQ(wi_.dialogue_box.stow.stow_count, 0);
  EXPECT_FALSE(io_.run_ended);
}

}  // namespace
}  // namespace hf::ui
