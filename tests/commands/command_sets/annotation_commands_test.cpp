// Picture annotations: the kinds "ad" defines, the number checks, the choice
// of those drawn, and the placing by typed coordinates or by a pick that is
// written back into the command line.
#include "commands/command_sets/annotation_commands.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/command_sets/common_commands.h"
#include "run/text/number_text.h"

namespace hf::commands::annotation_commands_test {
namespace {

using run::testing_support::captured_output;

// A run whose annotation commands write the given table.
struct annotation_run {
  annotation_run(std::string_view text, text_input input, graphics::annotation_table& table) : r(text, input) {
    r.cc().annotations.table = &table;
  }
  handled_code next() { return run_common_commands_b(r.cc(), r.next_keyword()); }
  command_text_run r;
};

std::vector<int32_t> active_words(const graphics::annotation_table& t, int n) {
  std::vector<int32_t> words;
  for (int k = 0; k < n; ++k) words.push_back(t[static_cast<std::size_t>(k)].active);
  return words;
}

TEST(AnnotationCommands, DefinesEachKind) {
  graphics::annotation_table table = graphics::initial_annotation_table();
  annotation_run run("ad 1 cap  Hello (world)\nad 2 arrow 0.1 0.2\nad 3 circle 0.25\nad 4 line 1 2\n"
                     "ad 5 dline 3 4\nad 6 mark\nad 7 cap\n",
                     text_input::file, table);
  for (int k = 0; k < 7; ++k) EXPECT_EQ(run.next(), handled_code::picture_changed);
  EXPECT_EQ(table[0].kind, 14);  // the caption keeps the blank after the one that follows "cap"
  EXPECT_EQ(table[0].text.substr(0, 14), " Hello (world)");
  const int32_t kinds[] = {-2, -3, -4, -5, -1, 0};
  for (int k = 1; k < 7; ++k) EXPECT_EQ(table[static_cast<std::size_t>(k)].kind, kinds[k - 1]) << k + 1;
  EXPECT_EQ(table[1].position, (std::array<float, 4>{0.5f, 0.5f, 0.1f, 0.2f}));
  EXPECT_EQ(table[2].position[2], 0.25f);
  EXPECT_EQ(table[4].position, (std::array<float, 4>{0.5f, 0.5f, 3.0f, 4.0f}));
  EXPECT_EQ(active_words(table, 8), (std::vector<int32_t>{1, 1, 1, 1, 1, 1, 1, 0}));
  EXPECT_EQ(run.r.rc().pictures.picture_update_word, 2);
  // Annotations 26 to 50 start at 0, 1 to 25 at 0.5.
  EXPECT_EQ(table[25].position, (std::array<float, 4>{}));
  EXPECT_EQ(table[24].position[0], 0.5f);
}

TEST(AnnotationCommands, RefusedNumbersAndOptions) {
  struct row {
    const char* command;
    const char* message;  // "": none
  };
  const row rows[] = {
      {"dad 0", " error - annotation number must be positive"},
      {"aad 51", " error - annotation number can not exceed       50"},
      {"dad 8", " error - annotation number        8 not defined"},
      {"aad 8", " error - annotation number        8 not defined"},
      {"rad 8", ""},  // rad checks the range only
      {"ad 2 wave", " error - wave     an illegal annotation option"},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.command);
    graphics::annotation_table table = graphics::initial_annotation_table();
    table[0].kind = -1;
    table[0].active = 1;
    annotation_run run(std::string(c.command) + "\n", text_input::typed, table);
    captured_output out;
    EXPECT_EQ(run.next(), handled_code::picture_changed);
    if (*c.message == '\0') {
      EXPECT_EQ(out.text(), "");
    } else {
      EXPECT_TRUE(out.text().starts_with(std::string(c.message) + "\n")) << out.text();
      EXPECT_EQ(table[0].active, 1);
      EXPECT_EQ(table[1].kind, 0);
    }
  }
}

TEST(AnnotationCommands, ChoosesTheDrawnAnnotations) {
  struct row {
    const char* command;
    std::vector<int32_t> active;  // 1..6 afterwards; 1..5 defined, 1 and 6 active before
  };
  const row rows[] = {
      {"dads 3 60 4 ;", {0, 0, 1, 1, 0, 0}},  // 60 reported and skipped
      {"dad 2", {0, 1, 0, 0, 0, 0}},
      {"aad 5", {1, 0, 0, 0, 1, 1}},
      {"rad 1", {0, 0, 0, 0, 0, 1}},
      {"daad", {1, 1, 1, 1, 1, 1}},  // the undefined 6 keeps its word
      {"raad", {0, 0, 0, 0, 0, 0}},
  };
  for (const row& c : rows) {
    SCOPED_TRACE(c.command);
    graphics::annotation_table table = graphics::initial_annotation_table();
    for (int k = 0; k < 5; ++k) table[static_cast<std::size_t>(k)].kind = -1;
    table[0].active = 1;
    table[5].active = 1;
    annotation_run run(std::string(c.command) + "\n", text_input::typed, table);
    captured_output out;
    EXPECT_EQ(run.next(), handled_code::picture_changed);
    EXPECT_EQ(active_words(table, 6), c.active);
  }
}

TEST(AnnotationCommands, PlacesByTypedCoordinatesOrByAPick) {
  graphics::annotation_table table = graphics::initial_annotation_table();
  {
    // Typed in the control phase: the coordinates are read, even at the console.
    annotation_run run("pad 2 0.3 0.4\n", text_input::typed, table);
    EXPECT_EQ(run.next(), handled_code::picture_changed);
    EXPECT_EQ(table[1].position[0], 0.3f);
    EXPECT_EQ(table[1].position[1], 0.4f);
    EXPECT_EQ(run.r.rc().pictures.picture_update_word, 0);
  }
  {
    // Typed in the merge phase: a pick, written into the line after the number.
    annotation_run run("pad 3 xyz\n", text_input::typed, table);
    run.r.rc().io.phase_word = 3;
    run.r.cc().annotations.pick_screen_point = [](std::string_view, float& u, float& v) {
      u = 0.25f;
      v = 0.75f;
      return 1;
    };
    EXPECT_EQ(run.next(), handled_code::picture_changed);
    EXPECT_EQ(table[2].position[0], 0.25f);
    EXPECT_EQ(table[2].position[1], 0.75f);
    const std::string line(run.r.rc().io.input.line.data(), 31);
    EXPECT_EQ(line, "pad 3 " + run::pad_right(run::format_real_text(0.25f), 11) +
                        run::pad_right(run::format_real_text(0.75f), 11) + "xyz");
    EXPECT_EQ(run.r.rc().io.input.next_column, 28);
  }
  {
    // A line filled up to column 59 has no room: the position is stored, the line kept.
    const std::string filled = "pad 4 " + std::string(53, 'a') + "\n";
    annotation_run run(filled, text_input::typed, table);
    run.r.rc().io.phase_word = 3;
    run.r.cc().annotations.pick_screen_point = [](std::string_view, float& u, float& v) {
      u = 0.125f;
      v = 0.5f;
      return 1;
    };
    EXPECT_EQ(run.next(), handled_code::picture_changed);
    EXPECT_EQ(table[3].position[0], 0.125f);
    EXPECT_EQ(std::string(run.r.rc().io.input.line.data(), 59), filled.substr(0, 59));
  }
  {
    // No physical window: nothing placed, and said so.
    annotation_run run("pad 5\n", text_input::typed, table);
    run.r.rc().io.phase_word = 3;
    captured_output out;
    EXPECT_EQ(run.next(), handled_code::picture_changed);
    EXPECT_NE(out.text().find("not placed"), std::string::npos);
    EXPECT_EQ(table[4].position[0], 0.5f);
  }
}

}  // namespace
}  // namespace hf::commands::annotation_commands_test
