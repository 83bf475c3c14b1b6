// NASTRAN card reader: the frame, the three card forms, field values,
// replication and increments, the error codes with their report, and three
// real decks read in place.
#include "io/nastran/card_reader.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "run/command_io.h"
#include "run/units/unit_files.h"

namespace hf::io {
namespace {

// A compact picture of a record: its fields joined by ",": texts as they
// are, integers and reals as numbers (reals with a point or an exponent),
// increments after a "*", blank fields "_".
std::string describe(const card_line& line) {
  std::string out;
  for (int k = 1; k <= line.field_count; ++k) {
    const std::size_t j = static_cast<std::size_t>(k - 1);
    if (k > 1) out += ',';
    char number[32];
    switch (line.field_kinds[j]) {
      case field_kind::blank:
        out += '_';
        break;
      case field_kind::text:
        out += line.text(k);
        break;
      case field_kind::integer_increment:
        out += '*';
        [[fallthrough]];
      case field_kind::integer:
        out += std::to_string(line.field_integers[j]);
        break;
      case field_kind::real_increment:
        out += '*';
        [[fallthrough]];
      case field_kind::real: {
        std::snprintf(number, sizeof number, "%g", static_cast<double>(line.field_reals[j]));
        out += number;
        if (std::string_view(number).find_first_of(".e") == std::string_view::npos) out += '.';
        break;
      }
    }
  }
  return out;
}

struct deck_reader {
  card_record_store store;
  int status = -1;

  // Reads the lines of text (split at line feeds) as a whole file.
  explicit deck_reader(const std::string& text) {
    EXPECT_EQ(store.open(), 0);
    std::istringstream in(text);
    status = read_nastran_bulk_data(
        [&in](std::string& line) { return std::getline(in, line) ? 0 : -1; }, store);
  }

  // Every record read back, a continuation marked with a leading "+ ".
  std::vector<std::string> records() {
    std::vector<std::string> out;
    store.rewind();
    card_line line;
    int32_t n = 0;
    for (card_read_result r; (r = store.next_card_record(line, n)) != card_read_result::no_more_cards;) {
      if (r == card_read_result::store_failed) {
        ADD_FAILURE() << "store failed";
        break;
      }
      out.push_back((r == card_read_result::continuation ? "+ " : "") + describe(line));
    }
    return out;
  }
};

std::string bulk(const std::string& cards) { return "BEGIN BULK\n" + cards; }

using lines = std::vector<std::string>;

TEST(NastranCardReader, BulkDataFrame) {
  struct frame_case {
    const char* deck;
    nastran_error code;  // none: status 0
    int records;
  };
  const frame_case cases[] = {
      {"GRID,1\nENDDATA\n", nastran_error::no_bulk_data, 0},
      {"begin bulk\nGRID,1\n", nastran_error::no_bulk_data, 0},
      {"BEGIN BULK DATA\nGRID,1\n", nastran_error::no_bulk_data, 0},
      {" BEGIN BULK\nGRID,1\n", nastran_error::no_bulk_data, 0},
      {"SOL 101\nBEGIN BULK   \nGRID,1\n", nastran_error::none, 1},  // no ENDDATA: the end of the file ends it
      {"BEGIN BULK\nGRID,1\nENDDATA  \nGRID,2\n", nastran_error::none, 1},
      {"BEGIN BULK\n$ GRID,9\n\nGRID,1\nENDDATAX\n", nastran_error::none, 2},  // "ENDDATAX" is a card
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.deck);
    deck_reader r(c.deck);
    EXPECT_EQ(r.status != 0, c.code != nastran_error::none);
    EXPECT_EQ(r.store.state.error_code, c.code);
    EXPECT_EQ(r.store.state.record_count, c.records);
  }
}

TEST(NastranCardReader, LineNumbersCountEveryLineOfTheFile) {
  deck_reader r("ID X\nBEGIN BULK\n$ note\nGRID,1\n\nGRID,2\n");
  card_line line;
  int32_t n = 0;
  ASSERT_EQ(r.store.next_card_record(line, n), card_read_result::next_card);
  EXPECT_EQ(n, 4);
  ASSERT_EQ(r.store.next_card_record(line, n), card_read_result::next_card);
  EXPECT_EQ(n, 6);
}

TEST(NastranCardReader, FieldsOfTheThreeForms) {
  struct form_case {
    const char* card;
    const char* record;
  };
  const form_case cases[] = {
      // Free form: a comma and a blank each open a field; a run of blanks counts once.
      {"GRID,1,,0.,0.,0.", "GRID,1,_,0.,0.,0.,_,_,_,"},
      {"GRID, 1,,0.", "GRID,_,1,_,0.,_,_,_,_,"},
      {"GRID ,1", "GRID,_,1,_,_,_,_,_,_,"},
      {"GRID,1  2.5", "GRID,1,2.5,_,_,_,_,_,_,"},
      {"GRID*,1,,,,,,,,+A $ note", "GRID*,1,_,_,_,_,_,_,_,A"},
      {"GRID,1\t2", "GRID,1\t2,_,_,_,_,_,_,_,"},  // a tab is an ordinary character
      // Small field: blanks inside a field go; column 73 is dropped.
      {"GRID    3       0       300.00003.33E-1420.00000", "GRID,3,0,300.,3.33e-14,20.,_,_,_,"},
      {"GRID    1        1 2 3  1 .5    -7-2", "GRID,1,123,1.5,-0.07,_,_,_,_,"},
      {"CBAR    9                                                               +BR 1", "CBAR,9,_,_,_,_,_,_,_,BR 1"},
      {"SPOINT  1.5-3   1.5+3   -1.-2   1.0D-3  1.0e-3  1.0E39  1.0E-39 .5",
       "SPOINT,0.0015,1500.,-0.01,0.001,0.001,1.0E39,0.,0.5,"},
      // Large field: a "*" in columns 1-8; the name loses its star.
      {"GRID*   1                               1.5             -2.5-1          *G1", "GRID,1,_,1.5,-0.25,_"},
      // Large fields right-justified and filled to all 16 columns: the last
      // character of each stands in column 24, 40, 56 or 72.
      {"GRID*   " "        12345678" "               3" "1.2345678901E+02" "-9.876543210E-01" "*G1",
       "GRID,12345678,3,123.457,-0.987654,_"},
      {"GRID*   " "              17" "               0" "     -6.25000001" "      0.31250007" "*G2\n"
       "*G2     " "           4.125" "              12" "1.00000000000E-3" "               7",
       "GRID,17,0,-6.25,0.3125,4.125,12,0.001,7,"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    deck_reader r(bulk(std::string(c.card) + "\n"));
    ASSERT_EQ(r.status, 0);
    EXPECT_EQ(r.records(), lines{c.record});
  }
}

TEST(NastranCardReader, ContinuationsOfEachForm) {
  deck_reader r(bulk(
      "CHEXA   385     9       1       9       133     10      130     220     +E385\n"
      "CQUAD4  1       2       3       4       5       6\n"
      "+E385   251     249\n"
      "GRID*   7                               1.5             2.5             *G7\n"
      "*G7     3.5\n"
      "PCOMP,6,,,,,,,,+P1\n"
      "+P1,1,.1,0.\n"
      ",2,.2,0.\n"
      "PSHELL  4\n"
      "        1       .25\n"));
  ASSERT_EQ(r.status, 0);
  const lines expected = {"CHEXA,385,9,1,9,133,10,130,220,E385",
                          "+ E385,251,249,_,_,_,_,_,_,",
                          "CQUAD4,1,2,3,4,5,6,_,_,",
                          "GRID,7,_,1.5,2.5,3.5,_,_,_,",
                          "PCOMP,6,_,_,_,_,_,_,_,P1",
                          "+ P1,1,0.1,0.,_,_,_,_,_,",
                          "+ ,2,0.2,0.,_,_,_,_,_,",
                          "PSHELL,4,_,_,_,_,_,_,_,",
                          "+ ,1,0.25,_,_,_,_,_,_,"};
  EXPECT_EQ(r.records(), expected);
}

TEST(NastranCardReader, FieldValueClasses) {
  struct value_case {
    const char* text;
    field_value_class expected;
  };
  using c = field_value_class;
  const value_case cases[] = {
      {"12", c::integer},  {"-7", c::integer},   {"+0", c::integer},    {"1234567890", c::integer},
      {".", c::real},      {".5", c::real},      {"E5", c::real},       {"1.5+3", c::real},
      {"1.0E-39", c::real}, {"2.0D+38", c::real}, {"1e038", c::real},   {"-.5e-2", c::real},
      {"1.0E39", c::character}, {"1.E", c::character}, {"1.0E1234", c::character}, {"+", c::character},
      {"12A", c::character}, {"1.2.3", c::character}, {"THRU", c::character}, {"1.5E+-3", c::character},
  };
  for (const auto& v : cases) {
    SCOPED_TRACE(v.text);
    EXPECT_EQ(classify_field_value(v.text), v.expected);
  }
  EXPECT_EQ(field_text_to_integer("1234567890"), 123456789);
  EXPECT_EQ(field_text_to_integer("-42"), -42);
  EXPECT_FLOAT_EQ(field_text_to_real("1.5-3"), 0.0015f);
  EXPECT_FLOAT_EQ(field_text_to_real("-1.-2"), -0.01f);
  EXPECT_FLOAT_EQ(field_text_to_real("2.0D+8"), 2.0e8f);
  EXPECT_EQ(field_text_to_real("E5"), 0.0f);
  EXPECT_EQ(field_text_to_real("1.0E-39"), 0.0f);
}

TEST(NastranCardReader, LabelIncrements) {
  struct label_case {
    const char* before;
    const char* after;
  };
  const label_case cases[] = {
      {"A9", "AA"}, {"Z9", "ZA"}, {"ZZ", "00"}, {"E385", "E386"}, {"A 9", "A A"}, {"A-Z", "B-0"}, {"1", "2"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.before);
    card_field_text t;
    t.fill(' ');
    std::copy_n(c.before, std::char_traits<char>::length(c.before), t.begin());
    increment_card_label(t);
    EXPECT_EQ(std::string(t.data(), std::char_traits<char>::length(c.after)), c.after);
  }
}

TEST(NastranCardReader, ReplicationAndIncrements) {
  // The count repeats the last card image read, each copy incremented from
  // the copy before; a blank field of the replicated card stays blank.
  deck_reader r(bulk("GRID,1,,0.,0.,0.\n=,*1,,*1.\n$ a comment is not a card\n=3\n"));
  ASSERT_EQ(r.status, 0);
  const lines grids = {"GRID,1,_,0.,0.,0.,_,_,_,", "GRID,2,_,1.,_,_,_,_,_,", "GRID,3,_,2.,_,_,_,_,_,",
                       "GRID,4,_,3.,_,_,_,_,_,", "GRID,5,_,4.,_,_,_,_,_,"};
  EXPECT_EQ(r.records(), grids);

  // "==" copies the rest of the line; an increment on a blank field is an
  // increment kind; "*" in field 10 increments the label; a negative
  // increment keeps its sign.
  deck_reader s(bulk("SPOINT,7,,2.5,abc,,,,,A9\n"
                     "=,*1,*3,*-1.5,==\n"
                     "=,*-2,*1.,=,,*(10),,,,*\n"));
  ASSERT_EQ(s.status, 0);
  const lines spoints = {"SPOINT,7,_,2.5,ABC,_,_,_,_,A9", "SPOINT,8,*3,1.,ABC,_,_,_,_,A9",
                         "SPOINT,6,*4.,1.,_,*10,_,_,_,AA"};
  EXPECT_EQ(s.records(), spoints);

  // A large-field continuation lines up with fields 6 to 10 of the card before.
  // (A "=" in columns 1 to 10 would make the line free-field.)
  deck_reader t(bulk("GRID*   1                               1.5             2.5             *G1\n"
                     "*G1     3.5             7                                               *G2\n"
                     "GRID*   2                               1.5             2.5             *H1\n"
                     "*H1     *1              =\n"));
  ASSERT_EQ(t.status, 0) << static_cast<int>(t.store.state.error_code) << " line " << t.store.state.current_line_number;
  EXPECT_EQ(t.records()[1], "GRID,2,_,1.5,2.5,4.5,7,_,_,");
}

TEST(NastranCardReader, ErrorCodes) {
  struct error_case {
    const char* cards;
    nastran_error code;
    int field;       // -1: not checked
    int line;        // of the bulk data, BEGIN BULK being line 1
  };
  using e = nastran_error;
  const error_case cases[] = {
      {"GRID,1\n+X,1\n", e::no_parent_entry, -1, 3},
      {"        1\n", e::continuation_before_any_card, -1, 2},
      {"A,1,2,3,4,5,6,7,8,9,10\n", e::too_many_fields, -1, 2},
      {"GRID,123456789\n", e::field_too_long, 2, 2},
      {"GRID,1\n=,*()\n", e::empty_parentheses, 2, 3},
      {"GRID,1\n=,*(1\n", e::missing_parenthesis, 2, 3},
      {"GRID,1\n=0\n", e::bad_replication, 1, 3},
      {"GRID,1\n=-2\n", e::bad_replication, 1, 3},
      {"GRID,1\n=A\n", e::bad_replication, 1, 3},
      {"GRID,1\n=1000000\n", e::bad_replication, 1, 3},
      {"=2\n", e::no_previous_record, -1, 2},
      {"GRID,*1\n", e::no_previous_record, -1, 2},
      {"GRID,1,,,,,,,,=\n", e::replicated_continuation_field, 10, 2},
      {"GRID,1\n+=,1\n", e::no_parent_entry, -1, 3},  // the parent is looked for before the "="
      {"GRID,1,,,,,,,,A\n*A,=\n", e::no_parent_entry, -1, 3},
      {"GRID,1,,,,,,,,A\n+A,2,,,,,,,,B\n+B,=\n", e::none, -1, 0},
      {"GRID,1\nGRID,2,=5\n", e::count_not_in_first_field, 3, 3},
      {"GRID,1,abc\n=,*1,*1\n", e::increment_on_character, 3, 3},
      {"GRID,1\n=,*\n", e::bad_increment, 2, 3},
      {"GRID,1\n=,*A\n", e::bad_increment, 2, 3},
      {"GRID,1\n=,*9999999\n=300\n", e::bad_field_format, 2, 4},  // beyond 32 bits
      {"GRID*   1               9999999999E38\n", e::bad_field_format, 3, 2},  // beyond single precision
      {"GRID*   1\n**G1    1\n", e::large_field_label_increment, -1, 3},
      {"GRID*   1                                                               *A\n", e::none, -1, 0},
      {"GRID*   1                                                                *A\n",
       e::large_field_label_increment, -1, 2},
      {"GRID*   1                                                               *G1\n+G1     1\n",
       e::large_field_continued_by_small, -1, 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.cards);
    deck_reader r(bulk(c.cards));
    EXPECT_EQ(r.status != 0, c.code != e::none);
    EXPECT_EQ(r.store.state.error_code, c.code);
    if (c.field >= 0) {
      EXPECT_EQ(r.store.state.error_field_number, c.field);
    }
    if (c.code != e::none) {
      EXPECT_EQ(r.store.state.current_line_number, c.line);
    }
  }
}

TEST(NastranCardReader, ErrorReport) {
  run::command_io io;
  std::vector<std::string> shown;
  io.windows_enabled = 1;
  io.hooks.append_console_text = [&](run::command_io&, std::string_view t) {
    shown.emplace_back(t.substr(0, t.find_last_not_of(' ') + 1));
  };

  deck_reader r(bulk("GRID,1\n=2\nGRID,1,abc\n=,*1,*1\n"));
  report_nastran_error(io, r.store.state);
  const lines field_error = {" error - Increment not supported for default or character type",
                             "    This error occurred on line 5 of the NASTRAN input file:", "=,*1,*1",
                             "    Offending field number: 3"};
  EXPECT_EQ(shown, field_error);

  shown.clear();
  deck_reader s("GRID,1\n");
  report_nastran_error(io, s.store.state);
  EXPECT_EQ(shown, (lines{" error - File does not contain a BULK DATA section",
                          "    put a line BEGIN BULK before the first card"}));

  // The line of a copy that fails is the count line.
  shown.clear();
  deck_reader t(bulk("GRID,1\n=,*9999999\n=300\n"));
  ASSERT_NE(t.status, 0);
  report_nastran_error(io, t.store.state);
  const lines overflow = {" error - Bad field format", "    This error occurred on line 4 of the NASTRAN input file:",
                          "=300", "    Offending field number: 2"};
  EXPECT_EQ(shown, overflow);

  shown.clear();
  card_store_state clean;
  report_nastran_error(io, clean);
  EXPECT_TRUE(shown.empty());
}

// A field whose digits stand apart is read closed up, and noted with its line
// and field; right-justified values, texts and free fields are not.
TEST(NastranCardReader, SpreadDigitFieldsAreNoted) {
  struct spread_case {
    const char* card;
    int field;  // 0: nothing noted
    const char* text;
  };
  const spread_case cases[] = {
      {"GRID    5               1.0     1.2345678 1.0", 6, "81.0"},  // shifted by a column
      {"GRID    5               1 0     0.0     0.0", 4, "10"},
      {"GRID*   5                               1.0             2.  5", 5, "2.5"},
      {"GRID    5                  1.0     0.0     0.0", 0, ""},
      {"CQUAD4  1       1       1       2       3       FO UR", 0, ""},
      {"GRID,5,,1.0,2.0 ,3.0", 0, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.card);
    deck_reader r(bulk(std::string(c.card) + "\n"));
    ASSERT_EQ(r.status, 0);
    const card_store_state& state = r.store.state;
    ASSERT_EQ(state.spread_digit_count, c.field == 0 ? 0 : 1);
    if (c.field == 0) continue;
    EXPECT_EQ(state.spread_digit_fields[0].line_number, 2);
    EXPECT_EQ(state.spread_digit_fields[0].field_number, c.field);
    const auto& t = state.spread_digit_fields[0].text;
    EXPECT_EQ(std::string(t.data(), t.size()).substr(0, std::string_view(c.text).size()), c.text);
  }
}

TEST(NastranCardReader, ErrorReportNamesTheDeck) {
  run::command_io io;
  std::vector<std::string> shown;
  io.windows_enabled = 1;
  io.hooks.append_console_text = [&](run::command_io&, std::string_view t) {
    shown.emplace_back(t.substr(0, t.find_last_not_of(' ') + 1));
  };
  deck_reader r(bulk("GRID,1\nGRID,2,,1.0,0.0,0.0,,,,,,,,,\n"));
  report_nastran_error(io, r.store.state, "wing.bdf");
  const lines named = {" error - Invalid NASTRAN record - too many fields",
                       "    This error occurred on line 3 of the NASTRAN input file wing.bdf:",
                       "GRID,2,,1.0,0.0,0.0,,,,,,,,,"};
  EXPECT_EQ(shown, named);
  shown.clear();
  deck_reader s("GRID,1\n");
  report_nastran_error(io, s.store.state, "wing.bdf");
  EXPECT_EQ(shown, (lines{" error - File does not contain a BULK DATA section", "    NASTRAN input file wing.bdf",
                          "    put a line BEGIN BULK before the first card"}));

  // A name too long for the message line is given whole on a line of its own.
  const std::string long_name = "decks/" + std::string(70, 'w') + "/continuation_name_mismatch.bdf";
  shown.clear();
  report_nastran_error(io, r.store.state, long_name);
  EXPECT_EQ(shown, (lines{" error - Invalid NASTRAN record - too many fields",
                          "    This error occurred on line 3 of the NASTRAN input file:", "    " + long_name,
                          "GRID,2,,1.0,0.0,0.0,,,,,,,,,"}));
  shown.clear();
  report_nastran_error(io, s.store.state, long_name);
  EXPECT_EQ(shown, (lines{" error - File does not contain a BULK DATA section", "    NASTRAN input file",
                          "    " + long_name, "    put a line BEGIN BULK before the first card"}));
}

// INCLUDE lines are passed over, whatever their form, and noted with their
// line and file; a card whose name only begins with INCLUDE is a card.
TEST(NastranCardReader, IncludeLinesAreNotedAndPassedOver) {
  deck_reader r(bulk("GRID,1\nINCLUDE 'rest.bdf'\ninclude   parts/wing, left.bdf  \nINCLUDE\n"
                     "INCLUDED,2\nINCLUDE 'a b.dat' $ the rest\nGRID,3\n"));
  ASSERT_EQ(r.status, 0);
  EXPECT_EQ(r.records(), (lines{"GRID,1,_,_,_,_,_,_,_,", "INCLUDED,2,_,_,_,_,_,_,_,", "GRID,3,_,_,_,_,_,_,_,"}));
  const card_store_state& state = r.store.state;
  ASSERT_EQ(state.include_count, 4);
  ASSERT_EQ(state.include_lines.size(), 4u);
  const std::pair<int32_t, std::string> expected[] = {
      {3, "rest.bdf"}, {4, "parts/wing, left.bdf"}, {5, ""}, {7, "a b.dat"}};
  for (std::size_t k = 0; k < 4; ++k) {
    EXPECT_EQ(state.include_lines[k].line_number, expected[k].first);
    EXPECT_EQ(state.include_lines[k].file_name, expected[k].second);
  }
}

// A quoted INCLUDE name goes on over the lines after it up to the closing
// quote, each line without blanks around it, and the cards after it keep
// their own line numbers. A quote that does not close within 65 lines (the
// INCLUDE's own among them), or before ENDDATA or another INCLUDE, leaves
// the name its own line's; the lines after it that begin with a blank, up to
// one that holds a quote, are lines of that name, which would otherwise
// continue the card before the INCLUDE; the first line that begins a card
// and the lines after it are cards.
TEST(NastranCardReader, QuotedIncludeNamesGoOnUntilTheQuoteCloses) {
  struct include_told {
    std::string name;
    bool is_quote_open = false;
    bool is_past_line_limit = false;
    int32_t passed_over_lines = 0;
  };
  struct include_case {
    const char* name;
    std::string deck;  // after BEGIN BULK (line 1) and GRID,1 (line 2); the INCLUDE on line 3
    std::vector<include_told> includes;
    std::vector<std::pair<std::string, int32_t>> heads;   // field 2 and line of the GRID cards after GRID,1
  };
  std::string many;
  for (int k = 2; k <= 70; ++k) many += "GRID," + std::to_string(k) + "\n";
  std::string name_lines;  // 64 indented lines of a name, which stay open
  std::string joined = "x/";  // the name: the INCLUDE line's, 63 of those lines and end.bdf
  for (int k = 0; k < 64; ++k) {
    name_lines += "        p" + std::to_string(k) + "/\n";
    if (k < 63) joined += "p" + std::to_string(k) + "/";
  }
  joined += "end.bdf";
  const std::string long_name = "decks/" + std::string(290, 'n') + ".bdf";
  const include_case cases[] = {
      {"a name on two lines", "INCLUDE 'dir/\n        sub.bdf'\nGRID,2\n", {{"dir/sub.bdf"}}, {{"2", 5}}},
      {"on three, blanks round each", "INCLUDE  '/a/ \n  b/\nc.bdf'  \nGRID,2\n", {{"/a/b/c.bdf"}}, {{"2", 6}}},
      {"a long name on one line", "INCLUDE '" + long_name + "'\nGRID,2\n", {{long_name}}, {{"2", 4}}},
      {"on 65 lines, the limit",
       "INCLUDE 'x/\n" + name_lines.substr(0, name_lines.rfind("        p")) + "  end.bdf'\nGRID,2\n", {{joined}},
       {{"2", 68}}},
      {"open before ENDDATA", "INCLUDE 'part\nGRID,2\nENDDATA\nGRID,3\n", {{"part", true}}, {{"2", 4}}},
      {"open before an INCLUDE", "include 'a\nGRID,2\nINCLUDE 'b.bdf'\nGRID,3\n", {{"a", true}, {"b.bdf"}},
       {{"2", 4}, {"3", 6}}},
      {"open to the end of the file", "INCLUDE 'part\nGRID,2\n", {{"part", true}}, {{"2", 4}}},
      {"open over 65 lines of cards", "INCLUDE 'x\n" + many, {{"x", true, true}}, {{"2", 4}, {"70", 72}}},
      {"open, an indented line and a card after it", "INCLUDE 'a\n   b/\n\nGRID,2\n", {{"a", true, false, 2}},
       {{"2", 6}}},
      {"closing on line 66", "INCLUDE 'x/\n" + name_lines + "        end.bdf'\nGRID,2\n", {{"x/", true, true, 65}},
       {{"2", 69}}},
      {"open past the limit up to a card", "INCLUDE 'x/\n" + name_lines + "        q/\nGRID,2\n",
       {{"x/", true, true, 65}}, {{"2", 69}}},
  };
  for (const include_case& c : cases) {
    SCOPED_TRACE(c.name);
    deck_reader r(bulk("GRID,1\n" + c.deck));
    const card_store_state& state = r.store.state;
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(state.include_lines.size(), c.includes.size());
    if (r.status != 0 || state.include_lines.size() != c.includes.size()) continue;
    for (std::size_t k = 0; k < c.includes.size(); ++k) {
      const card_store_state::include_line& got = state.include_lines[k];
      const include_told& want = c.includes[k];
      EXPECT_EQ(got.file_name, want.name);
      EXPECT_EQ(got.is_quote_open, want.is_quote_open);
      EXPECT_EQ(got.is_past_line_limit, want.is_past_line_limit);
      EXPECT_EQ(got.passed_over_lines, want.passed_over_lines);
    }
    EXPECT_EQ(state.include_lines[0].line_number, 3);
    std::vector<std::pair<std::string, int32_t>> heads;
    r.store.rewind();
    card_line line;
    int32_t n = 0;
    for (card_read_result got; (got = r.store.next_card_record(line, n)) == card_read_result::next_card;) {
      if (line.text(1) != "GRID") ADD_FAILURE() << describe(line);
      if (line.field_integers[1] != 1) heads.emplace_back(std::to_string(line.field_integers[1]), n);
    }
    if (heads.size() > 2) heads.erase(heads.begin() + 1, heads.end() - 1);  // the first and the last
    EXPECT_EQ(heads, c.heads);
  }
}

// A line without an end within 65536 characters is no line of a deck: the
// read stops there, and the report says so, as of a command file, with the
// line and the deck; also where it would have gone on an INCLUDE's name.
TEST(NastranCardReader, LineTooLongIsRefusedWithItsLine) {
  for (const auto& [text, line] : {std::pair<std::string, int32_t>{"BEGIN BULK\nGRID,1\n", 3},
                                   {"BEGIN BULK\nGRID,1\nINCLUDE 'dir/\n  more/\n", 5},
                                   {"$ a binary file\n", 2}}) {
    SCOPED_TRACE(text);
    card_record_store store;
    ASSERT_EQ(store.open(), 0);
    std::istringstream in(text);
    const int status = read_nastran_bulk_data(
        [&in](std::string& l) { return std::getline(in, l) ? 0 : run::io_line_too_long; }, store);
    EXPECT_EQ(status, 1);
    EXPECT_EQ(store.state.error_code, nastran_error::line_too_long);
    run::command_io io;
    std::vector<std::string> shown;
    io.windows_enabled = 1;
    io.hooks.append_console_text = [&](run::command_io&, std::string_view t) {
      shown.emplace_back(t.substr(0, t.find_last_not_of(' ') + 1));
    };
    report_nastran_error(io, store.state, "wing.op2");
    EXPECT_EQ(shown, (lines{" error - line of more than 65536 characters: not a NASTRAN input file",
                            "    This error occurred on line " + std::to_string(line) +
                                " of the NASTRAN input file wing.op2"}));
  }
}

// ---- Real decks, read in place ------------------------------------------------

std::filesystem::path deck_path(const char* name) { return std::filesystem::path(HF_NASTRAN_TESTDATA) / name; }

struct file_deck {
  run::unit_files units;
  card_record_store store;
  int status = -1;
  std::vector<card_line> heads;
  std::vector<std::vector<card_line>> continuations;

  explicit file_deck(const char* name) {
    const auto path = deck_path(name);
    if (!std::filesystem::exists(path)) return;
    const int32_t unit = static_cast<int32_t>(nastran_unit::bulk_data_file);
    EXPECT_EQ(units.open_input(unit, path.string()), 0);
    EXPECT_EQ(store.open(), 0);
    status = read_nastran_bulk_data(units, unit, store);
    EXPECT_EQ(units.close(unit), 0);
    card_line line;
    int32_t n = 0;
    for (card_read_result r; (r = store.next_card_record(line, n)) != card_read_result::no_more_cards;) {
      if (r == card_read_result::store_failed) break;
      if (r == card_read_result::next_card) {
        heads.push_back(line);
        continuations.emplace_back();
      } else {
        continuations.back().push_back(line);
      }
    }
  }
  bool missing() const { return status == -1; }
  std::size_t count(std::string_view name) const {
    return static_cast<std::size_t>(
        std::count_if(heads.begin(), heads.end(), [&](const card_line& l) { return l.text(1) == name; }));
  }
  int find(std::string_view name, int32_t id) const {
    for (std::size_t i = 0; i < heads.size(); ++i) {
      if (heads[i].text(1) == name && heads[i].field_integers[1] == id) return static_cast<int>(i);
    }
    return -1;
  }
};

TEST(NastranCardReaderDecks, GmshHexahedraWithAbuttingFields) {
  file_deck d("gmsh_MeshHexaLin.bdf");
  if (d.missing()) GTEST_SKIP() << "no deck";
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.heads.size(), 467u);
  EXPECT_EQ(d.count("GRID"), 279u);
  EXPECT_EQ(d.count("CHEXA"), 120u);
  EXPECT_EQ(d.count("CQUAD4"), 68u);
  std::size_t joined = 0;
  for (std::size_t i = 0; i < d.heads.size(); ++i) {
    if (d.heads[i].text(1) != "CHEXA") continue;
    ASSERT_EQ(d.continuations[i].size(), 1u);
    EXPECT_EQ(d.continuations[i][0].text(1), d.heads[i].text(10));  // "+E385" lost its plus on both lines
    ++joined;
  }
  EXPECT_EQ(joined, 120u);
  const int hexa = d.find("CHEXA", 385);
  ASSERT_GE(hexa, 0);
  EXPECT_EQ(describe(d.heads[static_cast<std::size_t>(hexa)]), "CHEXA,385,9,1,9,133,10,130,220,E385");
  EXPECT_EQ(describe(d.continuations[static_cast<std::size_t>(hexa)][0]), "E385,251,249,_,_,_,_,_,_,");
  const int grid = d.find("GRID", 5);
  ASSERT_GE(grid, 0);
  const card_line& g = d.heads[static_cast<std::size_t>(grid)];
  EXPECT_NEAR(g.field_reals[3], 1.11e-15f, 1e-21f);
  EXPECT_FLOAT_EQ(g.field_reals[4], -10.0f);
  EXPECT_FLOAT_EQ(g.field_reals[5], 20.0f);
}

TEST(NastranCardReaderDecks, Nastran95FreeFieldWithDuplication) {
  file_deck d("nastran95_t01301a.inp");
  if (d.missing()) GTEST_SKIP() << "no deck";
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.heads.size(), 14u);
  EXPECT_EQ(d.count("GRID"), 6u);
  const lines grids = {"GRID,1,_,0.,_,_,_,_,_,",   "GRID,2,_,0.,1.,_,_,_,_,", "GRID,3,_,1.,1.,_,_,_,_,",
                       "GRID,4,_,1.,0.,_,_,_,_,", "GRID,5,_,2.,0.,_,_,_,_,", "GRID,6,_,2.,1.,_,_,_,_,"};
  for (int id = 1; id <= 6; ++id) {
    const int i = d.find("GRID", id);
    ASSERT_GE(i, 0);
    EXPECT_EQ(describe(d.heads[static_cast<std::size_t>(i)]), grids[static_cast<std::size_t>(id - 1)]);
  }
  EXPECT_EQ(describe(d.heads[static_cast<std::size_t>(d.find("SPC1", 10)) + 1]), "SPC1,10,6,1,THRU,6,_,_,_,");
  EXPECT_EQ(describe(d.heads.back()), "FORCE,25,4,_,-1.,1.,1.,1.,_,");
}

TEST(NastranCardReaderDecks, PynastranBlankLabelContinuations) {
  file_deck d("pynastran_thermal_elements2.bdf");
  if (d.missing()) GTEST_SKIP() << "no deck";
  ASSERT_EQ(d.status, 0);
  EXPECT_EQ(d.heads.size(), 119u);
  std::size_t joined = 0;
  for (const auto& c : d.continuations) joined += c.size();
  EXPECT_EQ(joined, 35u);
  EXPECT_EQ(d.count("GRID"), 40u);
  EXPECT_EQ(describe(d.heads[1]), "PARAM,SIGMA,1.714e-09,_,_,_,_,_,_,");
  const int hexa = d.find("CHEXA", 1);
  ASSERT_GE(hexa, 0);
  ASSERT_EQ(d.continuations[static_cast<std::size_t>(hexa)].size(), 1u);
  EXPECT_EQ(describe(d.continuations[static_cast<std::size_t>(hexa)][0]), ",6,7,_,_,_,_,_,_,");
  const int pcomp = d.find("PCOMP", 7);
  ASSERT_GE(pcomp, 0);
  EXPECT_EQ(d.continuations[static_cast<std::size_t>(pcomp)].size(), 3u);
}

}  // namespace
}  // namespace hf::io
