// Matching a command to its definition: tokens, values stored with their
// prompts, choices chosen, backtracking, recursive lists and mismatches.
#include <gtest/gtest.h>

#include <memory>

#include "definitions_test_support.h"
#include "ui/dialogue/definitions/command_matching.h"

namespace hf::ui {
namespace {

using test_support::dump_definition_chain;
using test_support::temp_definition_file;

// One scan from offset 0 of text: kind picks the scanner's rule, and next and token are what it
// must return and store.
struct token_case {
  char kind;
  const char* text;
  // The offset just past the token, counted from the start of text: "  12.5e3 x" has two blanks
  // and six characters, so 8.
  int32_t next;  // -1: no token
  const char* token;
};

// Kinds n, l and o give lower case, while s keeps the case as typed. Blanks inside brackets go,
// but between list numbers a run of blanks or line breaks becomes one blank. A list must end in
// ';', which is consumed but left out of the token: in "1  2\n3 ; 4" it stands at 7, so next is 8.
const token_case token_cases[] = {
    {'n', "  12.5e3 x", 8, "12.5e3"},
    {'n', "1E3;", 3, "1e3"},
    {'n', "1-2 ", 3, "1-2"},
    {'n', "[ a + B ]x", 9, "[a+b]"},
    {'n', "[a + b", -1, ""},
    {'n', "x1", -1, ""},
    {'n', "   ", -1, ""},
    {'l', "1  2\n3 ; 4", 8, "1 2 3"},
    {'l', "1 [a + B] 2;", 12, "1 [a+b] 2"},
    {'l', "1:3 E;", 6, "1:3 e"},
    {'l', "1 x;", -1, ""},
    {'l', "1 2", -1, ""},
    {'o', "  BLOCK 1", 7, "block"},
    {'o', "=x", 1, "="},
    {'o', "a=b", 1, "a"},
    {'s', " My;File", 3, "My"},
    {'s', ";x", 1, ";"},
};

TEST(CommandTokens, ScanEachKind) {
  for (const auto& c : token_cases) {
    SCOPED_TRACE(std::string(1, c.kind) + " '" + c.text + "'");
    std::string out;
    EXPECT_EQ(scan_command_token(c.kind, c.text, 0, out), c.next);
    // After a failed scan the content of out is not checked, so the empty token in those rows
    // states nothing about it.
    if (c.next >= 0) {
      EXPECT_EQ(out, c.token);
    }
  }
}

// A match returns the offset after the matched text, so "SET axis" gives 8 and the blank before 3
// stays unread. An empty template matches without using text and returns the start it was given,
// here 2. Text that ends before the template does is a mismatch.
TEST(CommandTokens, TemplateIgnoresCaseAndBlanks) {
  EXPECT_EQ(match_template_text("set  Axis", "SET axis 3", 0), 8);
  EXPECT_EQ(match_template_text("", "abc", 2), 2);
  EXPECT_EQ(match_template_text("set x", "set y", 0), -1);
  EXPECT_EQ(match_template_text("set x", "set", 0), -1);
}

struct match_case {
  const char* what;
  const char* definitions;
  const char* command;
  int32_t status;
  const char* tree;  // after a match
};

// A list takes the first choice that fits and is not tried again when a later item fails: "k x y
// 5" takes [x], then b meets y instead of a number, and [x y] is never reached. Unread text is no
// failure, which is why "k q p" still gives 0 with only q chosen.
const match_case match_cases[] = {
    {"values of every field in order", "K a b c\na #(P)x|y|\nb ##l|\nc #%s|\n", "k 1 2.5 1  3\n5 ; MyName",
     0, "a:1(P)<x=1|y=2.5|> b:2<l=1 3 5|> c:3<s=MyName|>"},
    {"keyword and words in any case", "K a\na $[Set X]X\n", "K SET x", 0, "a:6*[Set X]X"},
    {"bracketed number is one token", "K a\na #x|y|\n", "k [a + b] 2", 0, "a:1<x=[a+b]|y=2|>"},
    {"empty command words only when nothing matched", "K a\na $[x]X[ ]None\n", "k x", 0, "a:6*[x]X[ ]None"},
    {"empty command words taken alone", "K a\na $[x]X[ ]None\n", "k", 0, "a:6[x]X*[ ]None"},
    {"non-exclusive choices in their order", "K a\na %[p]P[q]Q\n", "k p q", 0, "a:7*[p]P*[q]Q"},
    {"a choice out of order is not taken", "K a\na %[p]P[q]Q\n", "k q p", 0, "a:7[p]P*[q]Q"},
    {"choice brings its items", "K a b\na $[x]X[y]Y\na.2 v\nv #n|\nb #m|\n", "k y 4 5", 0,
     "a:6[x]X*[y]Y{v:1<n=4|>} b:1<m=5|>"},
    {"literal words", "K a b\na !fixed Word!\nb #v|\n", "k FIXED word 3", 0, "a:4(fixed Word) b:1<v=3|>"},
    {"recursive list repeats while text lasts", "K a\na $$[r]R[s]S\na.1 v a\nv #n|\n", "k r 1 r 2 s", 0,
     "a:5*[r]R{v:1<n=1|> a:5*[r]R{v:1<n=2|> a:5[r]R{v:1<n|> a:-1}*[s]S}[s]S}[s]S"},
    {"recursion that uses no text is refused", "K a\na $$[ ]More[x]X\na.1 a\n", "k", 0, "a:5[ ]More{a:-1}[x]X"},
    {"text after the last item is not read", "K a\na #v|\n", "k 1 extra words", 0, "a:1<v=1|>"},
    {"number of the wrong kind", "K a\na #v|\n", "k abc", 102, ""},
    {"missing literal", "K a b\na !fixed!\nb #v|\n", "k 3", 102, ""},
    {"required choice absent", "K a\na $[x]X[y]Y\n", "k z", 102, ""},
    {"one of several required", "K a\na %%[x]X[y]Y\n", "k", 102, ""},
    {"trailing item without text", "K a b\na #v|\nb #w|\n", "k 1", 102, ""},
    {"no backtracking into an earlier list of the chain", "K a b\na $[x]X[x y]XY\nb #v|\n", "k x y 5", 102,
     ""},
    {"no first word", "K a\na #v|\n", "   ", 101, ""},
    {"no dialogue for the keyword", "K a\na #v|\n", "other 1", -1, ""},
    {"malformed definition", "K a\na #(v|\n", "k 1", 1, ""},
};

// Each row gets its own file, tree and indexes, so no row depends on the one before. The tree is
// compared for status 0 alone, and the other rows leave it empty.
TEST(CommandMatching, MatchesEachForm) {
  for (const auto& c : match_cases) {
    SCOPED_TRACE(c.what);
    temp_definition_file file(c.definitions);
    definition_reader reader(file.path());
    auto tree = std::make_unique<definition_tree>();
    definition_indexes ix;
    EXPECT_EQ(match_command_to_definition(reader, c.command, *tree, ix), c.status);
    if (c.status == 0) {
      EXPECT_EQ(dump_definition_chain(*tree, 1), c.tree);
    }
  }
}

// The list names itself as its last suboption, so each r in the command opens one more level of
// the tree.
TEST(CommandMatching, DeepRecursionIsRefusedNotOverrun) {
  // Every repetition stacks 21 items and grows the tree by 130 words: the
  // stack or the tree is full long before the text ends.
  std::string command = "k";
  for (int i = 0; i < 1000; ++i) command += " r";
  std::string subs = "a.1";
  // The c items are titles without prompts and use no command text, so the next r can follow
  // directly while they still take up room.
  for (int i = 0; i < 20; ++i) subs += " c";
  temp_definition_file file("K a\na $$[r]R[s]S\n" + subs + " a\nc #(c)\n");
  definition_reader reader(file.path());
  auto tree = std::make_unique<definition_tree>();
  definition_indexes ix;
  // Running out of room is reported as an ordinary mismatch, so a caller cannot tell it from a
  // command that does not fit.
  EXPECT_EQ(match_command_to_definition(reader, command, *tree, ix), definition_status::mismatch);
}

}  // namespace
}  // namespace hf::ui
