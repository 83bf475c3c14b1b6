// The definition parser: statuses of malformed definitions, the shape of
// the tree for each item form, passes, copies of names referred to twice
// and the capacities it refuses to pass.
#include <gtest/gtest.h>

#include <memory>

#include "definitions_test_support.h"
#include "ui/dialogue/definitions/definition_parser.h"

namespace hf::ui {
namespace {

using test_support::dump_definition_chain;
using test_support::temp_definition_file;

// The result of one parse, kept together so that a test can look at the tree and the indexes after
// the reader is gone.
struct parsed_definition {
  std::unique_ptr<definition_tree> tree = std::make_unique<definition_tree>();
  definition_indexes indexes;
  int32_t status = 0;
};

// The file and its reader end with this call, so what the tests read from the tree later must be
// held by the tree itself.
parsed_definition parse_text(std::string_view text, std::string_view keyword) {
  temp_definition_file file(text);
  definition_reader reader(file.path());
  parsed_definition p;
  p.status = parse_dialogue_definition(reader, keyword, *p.tree, p.indexes);
  return p;
}

// A definition text with the status and the failure place its parse must leave.
struct status_case {
  const char* what;
  const char* text;
  int32_t status;
  int32_t place;  // line number (codes 1 to 8), -1: not checked
};

const status_case status_cases[] = {
    {"no keyword line", "OTHER a\na #x|\n", -1, 1},
    {"keyword after a blank line", "\nK a\na #x|\n", -1, 1},
    {"title without ')'", "K a\na #(Title\nb #x|\n", 1, 3},
    {"title over a continuation", "K a\na #(Ti\n  tle)x|\n", 0, -1},
    {"prompt without bar", "K a\na #first\n", 2, 2},
    {"list ends after its title", "K a\na $(Kind)\nb #x|\n", 3, 3},
    {"list without '['", "K a\na $(Kind) x[y]Y\n", 4, 2},
    {"choice without ']'", "K a\na $[x\n", 5, 2},
    {"literal without closing '!'", "K a\na !text\n", 6, 2},
    {"suboption of choice 2 of one", "K a\na $[x]X\na.2 b\nb #v|\n", 7, 3},
    {"suboption of choice 0", "K a\na $[x]X[y]Y\na.0 b\nb #v|\n", 7, 3},
    {"suboption without names", "K a\na $[x]X\na.1\n", 8, 3},
    {"definition after a blank line", "K a\n\na #x|\n", 9, -1},
    {"name in another case", "K a\nA #x|\n", 9, -1},
    {"definition before the keyword line", "a #x|\nK a\n", 0, -1},
    {"keyword typed in lower case", "K a\na #x|\n", 0, -1},
};

TEST(DefinitionParser, StatusOfEachMalformedForm) {
  for (const auto& c : status_cases) {
    SCOPED_TRACE(c.what);
    // The row is found by its description, so rewording that text in the table would make this
    // case ask for "K" and no longer test lower case.
    parsed_definition p = parse_text(c.text, c.what == std::string_view("keyword typed in lower case") ? "k" : "K");
    EXPECT_EQ(p.status, c.status);
    EXPECT_EQ(p.tree->status, c.status);
    if (c.place >= 0) {
      EXPECT_EQ(p.tree->failure_place, c.place);
    }
  }
}

// For an undefined name, failure_place is a position in the tree's text and not a line number, so
// it has to be read through text_at.
TEST(DefinitionParser, UndefinedNameReportsItsTextPosition) {
  parsed_definition p = parse_text("K a bb\na #x|\n", "K");
  ASSERT_EQ(p.status, definition_status::undefined_name);
  EXPECT_EQ(p.tree->text_at(p.tree->failure_place), "bb");
}

// A definition text and the dump its tree must give, in the notation of dump_definition_chain.
struct shape_case {
  const char* what;
  const char* text;
  const char* tree;
};

// The number after a name is the item's kind, and -1 marks a name left undefined, as where a list
// names itself. At a line cut, the leading blanks of the continuation go and trailing blanks
// before it shrink to one, so "long  " and "   title" join as "long title". In the two-digit row
// a.11 belongs to the eleventh choice, [b], and not to choice 1.
const shape_case shape_cases[] = {
    {"number with a title and three prompts", "K a\na #(Point)x |y |z |\n", "a:1(Point)<x |y |z |>"},
    {"title only: a comment", "K a\na #(Just a heading)\n", "a:0(Just a heading)"},
    {"number list, then a number of the same name", "K a\na ##(List)i|j|#(One)k|\n",
     "a:2(List)<i|j|> a:1(One)<k|>"},
    {"string and literal", "K s l\ns #%(Name)text|\nl !fixed words!\n", "s:3(Name)<text|> l:4(fixed words)"},
    {"title cut over two lines", "K a\na #(long  \n   title)v|\n", "a:1(long title)<v|>"},
    {"title cut without a blank", "K a\na #(long\n  title)v|\n", "a:1(longtitle)<v|>"},
    {"nested parentheses kept", "K a\na #(f(x) of y)v|\n", "a:1(f(x) of y)<v|>"},
    {"prompts over continuations", "K a\na #(P)first|\n  second|\n", "a:1(P)<first|second|>"},
    {"list with suboptions of choice 2", "K a\na $(Axis)[x]X axis[y]Y axis\na.2 b c\nb #v|\nc !c!\n",
     "a:6(Axis)[x]X axis[y]Y axis{b:1<v|> c:4(c)}"},
    {"list markers", "K p q r s\np %[a]A\nq %%[a]A\nr $$[a]A\ns $[a]A\n", "p:7[a]A q:8[a]A r:5[a]A s:6[a]A"},
    {"choice words with brackets, description over a line", "K a\na $[f[1]]Fir\n  st[ ]None\n",
     "a:6[f[1]]First[ ]None"},
    {"two-digit choice number", "K a\na $[1][2][3][4][5][6][7][8][9][a][b]\na.11 c\nc #v|\n",
     "a:6[1][2][3][4][5][6][7][8][9][a][b]{c:1<v|>}"},
    {"definitions interleaved with another keyword's", "L z\nK a\nz #no|\na #yes|\n", "a:1<yes|>"},
    {"name referred to twice gets a copy", "K a b\na $[x]X\na.1 b\nb #(B)v|\n", "a:6[x]X{b:1(B)<v|>} b:1(B)<v|>"},
    {"list naming itself stays undefined", "K a\na $[x]X[y]Y\na.1 a\n", "a:6[x]X{a:-1}[y]Y"},
    {"recursive list through another list", "K a\na $[x]X\na.1 b\nb $[y]Y\nb.1 a\n",
     "a:6[x]X{b:6[y]Y{a:-1}}"},
};

TEST(DefinitionParser, TreeOfEachItemForm) {
  for (const auto& c : shape_cases) {
    SCOPED_TRACE(c.what);
    parsed_definition p = parse_text(c.text, "K");
    ASSERT_EQ(p.status, 0);
    EXPECT_EQ(dump_definition_chain(*p.tree, 1), c.tree);
    EXPECT_EQ(p.tree->keyword(), "K");
    // After a successful parse failure_place holds the next free node, so it says something about
    // a failure only when the status is not 0.
    EXPECT_EQ(p.tree->failure_place, p.tree->next_node);
  }
}

TEST(DefinitionParser, CopiedDefinitionCarriesItsSuboptionsAtTheirLevel) {
  // b is defined under a's choice; the keyword line's second b gets a copy
  // whose suboption item is a new node one level below it.
  parsed_definition p = parse_text("K a b\na $[x]X\na.1 b\nb $[u]U\nb.1 c\nc #v|\n", "K");
  ASSERT_EQ(p.status, 0);
  definition_tree& t = *p.tree;
  // Node 1 is the first item of the keyword line, here a, and its next item is the second b.
  const int32_t b_top = t.item_next(1);
  const int32_t b_sub = t.choice_suboptions(t.item_child(1));
  EXPECT_EQ(t.item_level(b_top), 1);
  EXPECT_EQ(t.item_level(b_sub), 2);
  const int32_t c_of_top = t.choice_suboptions(t.item_child(b_top));
  const int32_t c_of_sub = t.choice_suboptions(t.item_child(b_sub));
  // One shared node could not serve both, since c lies at level 2 below the top b and at level 3
  // below the b inside a's choice.
  EXPECT_NE(c_of_top, c_of_sub);
  EXPECT_EQ(t.item_level(c_of_top), 2);
  EXPECT_EQ(t.item_level(c_of_sub), 3);
  EXPECT_EQ(t.choice_words(t.item_child(b_top)), t.choice_words(t.item_child(b_sub)));  // texts shared
}

// None of the referred names is defined in either text, so the capacity must be reported before
// the parser gets to complain of undefined names.
TEST(DefinitionParser, RefusesMoreNamesThanItsIndexesHold) {
  // Distinct names fill the name tree; one name referred to over and over
  // fills the index of pending references.
  std::string distinct = "K a\na $[x]X\n";
  // The inner loop advances name as it fills a line, so this loop has no step of its own and may
  // pass its bound by a few names.
  for (int32_t name = 0; name < max_name_tree_nodes + 5;) {
    std::string line = "a.1";
    while (line.size() < 44) line += " n" + std::to_string(name++);
    distinct += line + "\n";
  }
  std::string twenty_three = "a.1";
  for (int i = 0; i < 23; ++i) twenty_three += " c";
  std::string repeated = "K a\na $[x]X\n";
  // Each added line holds 23 references to c, hence the step. The total passes the pending limit
  // by at least 30 while the name tree gains only one new name.
  for (int32_t refs = 0; refs < max_pending_names + 30; refs += 23) repeated += twenty_three + "\n";
  for (const std::string& text : {distinct, repeated}) {
    parsed_definition p = parse_text(text, "K");
    EXPECT_EQ(p.status, definition_status::over_capacity);
    // The sizes show that the parser stopped at the limits and did not first grow past them and
    // then report it.
    EXPECT_LE(static_cast<int32_t>(p.indexes.names.size()), max_name_tree_nodes);
    EXPECT_LE(static_cast<int32_t>(p.indexes.pending.size()), max_pending_names);
  }
}

// The same tree and indexes serve two parses without being cleared in between. The second must
// start again at node 1 and keep nothing of K, or the dump would show its item a.
TEST(DefinitionParser, SecondParseStartsFromEmptyIndexes) {
  temp_definition_file file("K a\na #x|\nL b\nb $[y]Y\n");
  definition_reader reader(file.path());
  auto tree = std::make_unique<definition_tree>();
  definition_indexes ix;
  ASSERT_EQ(parse_dialogue_definition(reader, "K", *tree, ix), 0);
  ASSERT_EQ(parse_dialogue_definition(reader, "l", *tree, ix), 0);
  EXPECT_EQ(dump_definition_chain(*tree, 1), "b:6[y]Y");
  EXPECT_EQ(tree->keyword(), "L");
}

}  // namespace
}  // namespace hf::ui
