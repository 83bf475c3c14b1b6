// Hostile definition files: the installed files mutated at random, long
// lines, deep brackets and many keyword lines go through the parser, EDIT
// and the dialogue reader without a crash or a read past the tables; the
// extreme shapes leave the refusals and the counts of a safe read.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "definition_folder.h"
#include "field_editing_fixture.h"
#include "ui/dialogue/definitions/definition_parser.h"
#include "ui/dialogue/definitions/edit_dialogue.h"
#include "ui/dialogue/dialogue_opening.h"

namespace hf::ui {
namespace {

std::string read_installed(const char* name) {
  std::ifstream in(std::string(HF_DIALOGUE_DATA_DIR) + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

// The first words of the lines that start in column 1 (candidate keywords).
std::vector<std::string> first_words(const std::string& text) {
  std::vector<std::string> out;
  std::size_t p = 0;
  while (p < text.size()) {
    const std::size_t e = std::min(text.find('\n', p), text.size());
    const std::string line = text.substr(p, e - p);
    if (!line.empty() && line[0] != ' ') out.push_back(line.substr(0, line.find(' ')));
    p = e + 1;
  }
  return out;
}

std::string mutate(std::string text, std::mt19937& rng) {
  static const std::string alphabet("[]()|#%$!. \n\n  abK1.9@\0\t\r\xff", 26);
  const int edits = 1 + static_cast<int>(rng() % 6);
  for (int k = 0; k < edits && !text.empty(); ++k) {
    const std::size_t at = rng() % text.size();
    switch (rng() % 5) {
      case 0: text.erase(at, 1 + rng() % 4); break;
      case 1: text.insert(at, 1, alphabet[rng() % alphabet.size()]); break;
      case 2: text[at] = alphabet[rng() % alphabet.size()]; break;
      case 3: text.insert(at, std::string(rng() % 80, alphabet[rng() % alphabet.size()])); break;
      default: {  // a line copied elsewhere
        const std::size_t from = text.rfind('\n', at);
        const std::size_t b = from == std::string::npos ? 0 : from + 1;
        const std::size_t e = std::min(text.find('\n', at), text.size());
        text.insert(rng() % text.size(), text.substr(b, e - b) + "\n");
      }
    }
  }
  return text;
}

class HostileDefinitions : public test_support::FieldEditingTest {
 protected:
  void SetUp() override {
    FieldEditingTest::SetUp();
    wi_.program_folder = dir_.prefix();
    wi_.interface_phase_word = 4;
    wi_.registry.geometry[4] = window_corners{100, 499, 100, 399};
  }
  // Every way in for the file's keywords: the parser, EDIT with a command,
  // and the dialogue reader. Nothing checked but that they return.
  void try_all(const std::string& text) {
    const std::string path = dir_.file("box.data3");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
    std::vector<std::string> words = first_words(text);
    if (words.size() > 6) words.resize(6);
    words.push_back(std::string(25, 'K'));
    for (const std::string& k : words) {
      definition_reader reader(path);
      (void)parse_dialogue_definition(reader, k, *tree_, ix_);
      (void)open_edit_dialogue(wi_, k + " 1 2 3; 4 x plan 5", *tree_, ix_);
      int32_t status = 0;
      read_dialogue_definition(wi_, k, static_cast<int32_t>(k.size()), status);
      if (status == 0) press_around();
    }
  }
  // Presses all over the page (choices read their suboptions from the file).
  void press_around() {
    namespace script = platform::display::script;
    edit().setup_pending = 1;
    draw_dialogue_text(wi_, 0, 1);
    const dialogue_window_state& w = wi_.dialogue_box.window;
    for (int k = 0; k < 12; ++k) {
      const float x = w.x0 + (w.x1 - w.x0) * static_cast<float>((k * 7) % 12) / 12.0f;
      const float y = w.y0 + (w.y1 - w.y0) * static_cast<float>(k) / 12.0f;
      point_at(x, y);
      script::press_button(1);
      script::release_button(1);
      (void)run_events();
    }
  }
  test_support::definition_folder dir_;
  std::unique_ptr<definition_tree> tree_ = std::make_unique<definition_tree>();
  definition_indexes ix_;
};

TEST_F(HostileDefinitions, MutatedInstalledFilesAreReadSafely) {
  std::mt19937 rng(20261217);
  for (const char* name : {"box.data1", "box.data2", "box.data3"}) {
    const std::string good = read_installed(name);
    ASSERT_FALSE(good.empty()) << name;
    for (int k = 0; k < 100; ++k) try_all(mutate(good, rng));
  }
}

// What a read of an extreme file leaves: the parser's status and the line
// (or text position) it names, EDIT's status for the command "KW 1 2 3; 4 x
// plan 5", and the dialogue reader's status with the entries and lines of
// the dialogue it opened. Then every way in runs on the file as above.
struct extreme_case {
  std::string name, text, keyword;
  int32_t parse_status, failure_place, edit_status, read_status, entries, lines;
};

TEST_F(HostileDefinitions, ExtremeShapesAreReadSafely) {
  namespace st = definition_status;
  std::string many;  // 3000 keyword lines, each naming one item
  for (int k = 0; k < 3000; ++k) many += "K" + std::to_string(k) + " a" + std::to_string(k) + "\n";
  std::string wide = "K";  // a keyword line of 24 long names
  for (int k = 0; k < 24; ++k) wide += " n" + std::string(20, static_cast<char>('a' + k));
  // Undefined names and unclosed texts are refused by the parser and EDIT
  // (the dialogue reader refuses undefined names too, and opens what it can
  // of an unclosed text: a choice for each "[" of the 50 columns it reads);
  // a cycle of suboptions and a name given 15 times are read once each.
  const std::vector<extreme_case> cases{
      {"many keywords, the first", many, "K0", st::undefined_name, 1, st::undefined_name, 1, 0, 0},
      {"many keywords, the last", many, "K2999", st::undefined_name, 1, st::undefined_name, 1, 0, 0},
      {"many keywords, none of them", many, "K", st::no_dialogue, 1, st::no_dialogue, 1, 0, 0},
      {"deep brackets", "K a\na $" + std::string(48, '[') + "\n" + std::string(20, ' ') + "]]]\n", "K",
       st::choice_unclosed, 3, st::choice_unclosed, 0, 47, 47},
      {"deep parentheses", "K a\na #(" + std::string(40, '(') + "\n  " + std::string(48, ')') + "x|\n", "K",
       st::prompt_unclosed, 3, st::prompt_unclosed, 0, 1, 1},
      {"suboptions naming each other", "K a\na $[x]X\na.1 b\nb $[y]Y\nb.1 a\n", "K", st::ok, 0, st::mismatch, 0, 1,
       1},
      {"choice 99 of two", "K a\na $[x]X\na.99 b\na.1 " + std::string(46, 'c') + "\n", "K", st::no_such_choice, 3,
       st::no_such_choice, 0, 1, 1},
      {"24 long names", wide + "\n", "K", st::undefined_name, 45, st::undefined_name, 1, 0, 0},
      {"200 markers", "K a\na " + std::string(200, '#') + "\n", "K", st::ok, 0, st::ok, 0, 0, 0},
      {"301 literal marks", "K a\na !" + std::string(300, '!') + "\n", "K", st::ok, 0, st::mismatch, 0, 1, 1},
      {"one name 15 times", "K a a a a a a a a a a a a a a a\na $[x]X[y]Y\na.1 a\na.2 a a a\n", "K", st::ok, 0,
       st::mismatch, 0, 30, 30},
      {"a keyword alone", "K\n", "K", st::ok, 0, st::ok, 0, 0, 0},
      {"blanks, a tab, a return and a NUL", std::string("K \t\r\n\0a\n", 7), "K", st::ok, 0, st::ok, 0, 0, 0},
  };
  for (const extreme_case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string path = dir_.file("box.data3");
    std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
    {
      definition_reader reader(path);
      auto tree = std::make_unique<definition_tree>();
      definition_indexes ix;
      EXPECT_EQ(parse_dialogue_definition(reader, c.keyword, *tree, ix), c.parse_status);
      EXPECT_EQ(tree->status, c.parse_status);
      if (c.parse_status != st::ok) {
        EXPECT_EQ(tree->failure_place, c.failure_place);
      }
    }
    {
      auto tree = std::make_unique<definition_tree>();
      definition_indexes ix;
      EXPECT_EQ(open_edit_dialogue(wi_, c.keyword + " 1 2 3; 4 x plan 5", *tree, ix), c.edit_status);
    }
    fresh_dialogue();
    int32_t status = 0;
    read_dialogue_definition(wi_, c.keyword, static_cast<int32_t>(c.keyword.size()), status);
    EXPECT_EQ(status, c.read_status);
    EXPECT_EQ(tables().entry_count, c.entries);
    EXPECT_EQ(tables().line_count, c.lines);
    try_all(c.text);
  }
}

}  // namespace
}  // namespace hf::ui
