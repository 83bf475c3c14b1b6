// The option commands of the explicit solvers: every keyword of the Brode,
// DYNA3D, LS-DYNA3D and output-file tables storing its value in its word,
// the initial values, the checks and what a refusal leaves, the group and
// given flags, the entity-table bits and the gravity stress pairs.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "../command_text_source.h"
#include "run/run_context.h"
#include "solver/option_readers.h"
#include "solver/options/option_table_reader.h"

namespace hf::solver::option_tables_test {
namespace {

using hf::testing_support::command_text_source;
using hf::testing_support::text_input;

// Word numbers count within a block, so a number means nothing without its block. Related keywords
// of the two solvers may lie far apart: q1 is word 5 of the hourglass block for DYNA3D and word 13
// of the real block for LS-DYNA3D.
constexpr option_block analysis = option_block::analysis;
constexpr option_block hourglass = option_block::hourglass;
constexpr option_block brode = option_block::brode;
constexpr option_block gravity = option_block::gravity_stress;
constexpr option_block ls_integers = option_block::lsdyna_integers;
constexpr option_block ls_reals = option_block::lsdyna_reals;
constexpr option_block ls_output = option_block::lsdyna_output;

// The tables keep expected values as integers; a real option is written as the bits of its float,
// which is what word() returns for it.
constexpr int32_t real_bits(float v) { return std::bit_cast<int32_t>(v); }

// Chooses the reader in offer. For lsdyna, expect_keyword_cases tests the group flags too.
enum class solver_kind { dyna3d, lsdyna };

// A run with the load-curve store as the set-up leaves it, the option blocks
// of a fresh program, and its commands read from the text.
class option_run {
 public:
  explicit option_run(std::string_view text, text_input input = text_input::file)
      : rc_(std::make_unique<run::run_context>()), options_(std::make_unique<analysis_option_state>()) {
    // A failed allocation is only reported, because GoogleTest's ASSERT macros cannot be used in a
    // constructor.
    EXPECT_TRUE(rc_->ws.allocate(100'000, 1'000'000));
    // The limit is raised to the full length of the work space before any array is resized, so the
    // curve array below and the pairs that gvst adds later have that whole length to claim from.
    rc_->ws.set_claim_limit(rc_->ws.length());
    // One word is the starting length that the gravity stress tests count from: a refusal must
    // leave it at 1, and 2000 pairs must bring it to 4001.
    EXPECT_TRUE(rc_->ws.resize_ws_array(run::ws_slot::load_curve_points, 1));
    source_ = std::make_unique<command_text_source>(rc_->io, text, input, ";");
  }

  // Offers the keyword to the solver's option command, as the command sets do.
  bool offer(solver_kind s, std::string_view keyword) {
    // The keyword must have at most eight characters. The subtraction is unsigned, so a longer one
    // would ask for an enormous number of blanks.
    const std::string word = std::string(keyword) + std::string(8 - keyword.size(), ' ');
    ::testing::internal::CaptureStdout();
    const bool taken = s == solver_kind::dyna3d ? read_dyna3d_options(*rc_, *options_, word)
                                                : read_lsdyna_options(*rc_, *options_, word);
    // Holds the output of the latest offer only, since each call replaces it.
    output = ::testing::internal::GetCapturedStdout();
    return taken;
  }
  // The command word is the first word of the text.
  bool offer_text(solver_kind s, std::string_view text) {
    // If the text has no blank, find gives npos and substr returns the whole text, so a lone
    // keyword such as "gsam" works too.
    const std::size_t blank = text.find(' ');
    const std::string_view keyword = text.substr(0, blank);
    // Only the keyword is passed on. The values must already have been given to the constructor,
    // as the callers here do by cutting the same text after its first blank.
    return offer(s, keyword);
  }

  run::run_context& rc() { return *rc_; }
  analysis_option_state& options() { return *options_; }
  // Returns the stored word as an integer, so for a real option it gives the bits; real() reads
  // the same blocks as float values.
  int32_t word(option_block b, int w) const { return options_->integer(b, w); }
  float real(option_block b, int w) const { return options_->real(b, w); }

  std::string output;

 private:
  // The order of these members matters: source_ is built on the io member of the context and,
  // being declared last, is destroyed first.
  std::unique_ptr<run::run_context> rc_;
  std::unique_ptr<analysis_option_state> options_;
  std::unique_ptr<command_text_source> source_;
};

// One keyword with its values and one place to look at afterwards. Keywords that fill several
// words have several rows, as d3plot has.
struct keyword_case {
  std::string_view text;  // the keyword and its values
  option_block block;
  // With 0, the row tests only that the keyword is taken quietly and which group flag it raises,
  // as for usaco and superpl.
  int word;               // 0: none
  int32_t expected;       // the word's bits
  // The DYNA3D rows carry 0 too, but for that solver the column is not looked at.
  int group;              // the LS-DYNA3D group flag raised; 0 none
};

// Runs each case in a fresh program and reads its word back.
void expect_keyword_cases(solver_kind s, std::span<const keyword_case> cases) {
  for (const keyword_case& c : cases) {
    SCOPED_TRACE(c.text);
    const std::size_t blank = c.text.find(' ');
    // The part after the first blank becomes the input: "grav 0 0 -386 0" gives a run that reads
    // "0 0 -386 0" and is then offered grav.
    option_run r(blank == std::string_view::npos ? std::string_view{} : c.text.substr(blank + 1));
    EXPECT_TRUE(r.offer_text(s, c.text));
    EXPECT_EQ(r.output, "");
    if (c.word != 0) {
      EXPECT_EQ(r.word(c.block, c.word), c.expected);
    }
    if (s == solver_kind::lsdyna) {
      // All the flags are read, not just the expected one, so a keyword that raises a second group
      // fails. Group g is integer word 48 + g: group 1 is word 49 and group 20 is word 68, right
      // below the word of ibq. A row with group 0 requires every flag to stay down.
      for (int g = 1; g <= lsdyna_option_groups; ++g) {
        EXPECT_EQ(r.word(ls_integers, 48 + g), g == c.group ? 1 : 0) << "group " << g;
      }
    }
  }
}

// The two curve numbers are stored as integers, so 7.9 leaves 7, while a whole number given to the
// other keywords, such as 20 for yldb, is stored as a real.
constexpr keyword_case brode_cases[] = {
    {"yldb 20", brode, 1, real_bits(20.0f), 0},
    {"hiteb 2.5", brode, 2, real_bits(2.5f), 0},
    {"xb0 1", brode, 3, real_bits(1.0f), 0},
    {"yb0 2", brode, 4, real_bits(2.0f), 0},
    {"zb0 3", brode, 5, real_bits(3.0f), 0},
    {"tb0 0.5", brode, 6, real_bits(0.5f), 0},
    {"clb 4", brode, 7, real_bits(4.0f), 0},
    {"ctb 5", brode, 8, real_bits(5.0f), 0},
    {"cpb 6", brode, 9, real_bits(6.0f), 0},
    {"lcb1 7.9", brode, 10, 7, 0},  // the integer result; no curve test
    {"lcb2 8", brode, 11, 8, 0},
};

TEST(BrodeOptions, EveryKeywordStoresItsFieldAndSetsTheBrodeWord) {
  // Both commands accept these keywords, so each row runs once for either solver. The loop is
  // separate from expect_keyword_cases because the Brode word has to be tested as well.
  for (solver_kind s : {solver_kind::dyna3d, solver_kind::lsdyna}) {
    for (const keyword_case& c : brode_cases) {
      SCOPED_TRACE(c.text);
      // Each row must have a value after a blank. Without one, npos + 1 would wrap to 0 and the
      // keyword itself would be read as the value.
      option_run r(c.text.substr(c.text.find(' ') + 1));
      EXPECT_TRUE(r.offer_text(s, c.text));
      EXPECT_EQ(r.word(brode, c.word), c.expected);
      // The flag that a Brode option was given lives in the analysis block, away from the values
      // in the Brode block.
      EXPECT_EQ(r.word(analysis, brode_word), 1);
    }
  }
}

TEST(BrodeOptions, AnAbandonedReadLeavesTheBrodeWord) {
  // The word "escape" in place of the number gives up the command. The keyword still counts as
  // taken, but neither the value nor the flag may change, so the flag must not be raised before
  // the value has been read.
  option_run r("escape", text_input::typed);
  EXPECT_TRUE(r.offer(solver_kind::dyna3d, "tb0"));
  EXPECT_EQ(r.word(analysis, brode_word), 0);
  EXPECT_EQ(r.word(brode, 6), 0);
  // The flag can also be raised without any of these keywords, and it must be the same word that
  // they set.
  r.options().set_brode_flag();  // the pressure command's Brode pressure
  EXPECT_EQ(r.word(analysis, brode_word), 1);
}

// Keywords such as ssdm, stup and drdb read nothing and store 1. sfor turns a name into a number:
// yase gives 6 and membrane gives 5. "edsdf 0" is a real test of storing, since that word starts
// at 1. In the gvst row the direction letter x is stored as 1 in word 2 of the gravity block.
constexpr keyword_case dyna3d_cases[] = {
    {"stat 10", analysis, 2, 10, 0},
    {"itrx 300", analysis, 11, 300, 0},
    {"stss 1", analysis, 12, 1, 0},
    {"prtflg 1", analysis, 27, 1, 0},
    {"lcmax 3", analysis, 29, 3, 0},
    {"nrest 100", analysis, 30, 100, 0},
    {"nrunr 50", analysis, 31, 50, 0},
    {"teo -2", analysis, 40, -2, 0},
    {"ssdm", analysis, 48, 1, 0},
    {"snrs 2", analysis, 49, 2, 0},
    {"stup", analysis, 50, 1, 0},
    {"sfor yase", analysis, 51, 6, 0},
    {"sfor membrane", analysis, 51, 5, 0},
    {"grav 0 0 -386 0", analysis, 75, real_bits(-386.0f), 0},  // curve 0: no curve, no warning
    {"xvel 10 0", analysis, 95, real_bits(10.0f), 0},
    {"yvel 20 0", analysis, 96, real_bits(20.0f), 0},
    {"zvel 30 0", analysis, 97, real_bits(30.0f), 0},
    {"plas 1", analysis, 66, 1, 0},
    {"drdb", analysis, 67, 1, 0},
    {"rfpf 1", analysis, 70, 1, 0},
    {"defpf 1", analysis, 71, 1, 0},
    {"edsdf 0", analysis, 72, 0, 0},
    {"term 0.01", analysis, 77, real_bits(0.01f), 0},
    {"tsmin 0.1", analysis, 81, real_bits(0.1f), 0},
    {"tolrx 0.002", analysis, 87, real_bits(0.002f), 0},
    {"facrx 0.9", analysis, 88, real_bits(0.9f), 0},
    {"scftrx 0.8", analysis, 89, real_bits(0.8f), 0},
    {"iif 0.001", analysis, 90, real_bits(0.001f), 0},
    {"pnlt 0.1", analysis, 91, real_bits(0.1f), 0},
    {"prti 0.003", analysis, 98, real_bits(0.003f), 0},
    {"plti 0.004", analysis, 99, real_bits(0.004f), 0},
    {"tssf 0.67", analysis, 100, real_bits(0.67f), 0},
    {"itss 1e-6", analysis, 101, real_bits(1e-6f), 0},
    {"stsm 0.5", analysis, 103, real_bits(0.5f), 0},
    {"ticsf 0.002", analysis, 104, real_bits(0.002f), 0},
    {"rayl 0.01", analysis, 105, real_bits(0.01f), 0},
    {"ihq 2", hourglass, 2, 2, 0},
    {"qh 0.05", hourglass, 3, real_bits(0.05f), 0},
    {"ibq 1", hourglass, 4, 1, 0},
    {"q1 1.2", hourglass, 5, real_bits(1.2f), 0},
    {"q2 0.05", hourglass, 6, real_bits(0.05f), 0},
    {"gvst 9.81 x 1 ; 1 0 ;", gravity, 2, 1, 0},
};

TEST(Dyna3dOptions, EveryKeywordStoresItsWord) { expect_keyword_cases(solver_kind::dyna3d, dyna3d_cases); }

TEST(Dyna3dOptions, LoadOptionsStoreTheCurveInEveryWordOfIt) {
  // Two commands share this text: grav takes three components and a curve from the first line, and
  // xvel takes a velocity and a curve from the second.
  option_run r("1 2 3 0\n5 0");
  EXPECT_TRUE(r.offer(solver_kind::dyna3d, "grav"));
  EXPECT_EQ(r.real(analysis, 73), 1.0f);
  EXPECT_EQ(r.real(analysis, 74), 2.0f);
  EXPECT_TRUE(r.offer(solver_kind::dyna3d, "xvel"));
  // The curve of xvel has a word of its own, 63, next to the words 60 to 62 that grav uses for its
  // three components.
  EXPECT_EQ(r.word(analysis, 63), 0);
}

TEST(Dyna3dOptions, StartsWithTheInitialValues) {
  // No command has run on this object, so these are the values that an option keeps when the user
  // never mentions it.
  const analysis_option_state o;
  EXPECT_EQ(o.integer(analysis, 72), 1);      // edsdf
  EXPECT_EQ(o.integer(analysis, 11), 250);    // itrx
  EXPECT_EQ(o.real(analysis, 87), 0.001f);    // tolrx
  EXPECT_EQ(o.real(analysis, 88), 0.995f);    // facrx
  EXPECT_EQ(o.integer(analysis, 37), 1);
  EXPECT_EQ(o.real(analysis, 93), 0.5f);
  EXPECT_EQ(o.real(analysis, 94), 0.25f);
  // These are the words in which LS-NIKE3D stores its four echo options, so an untouched echo
  // option counts as 1 and not 0.
  for (int w = 117; w <= 120; ++w) EXPECT_EQ(o.integer(analysis, w), 1) << w;
  EXPECT_EQ(o.integer(analysis, brode_word), 0);
  EXPECT_EQ(o.integer(hourglass, hourglass_given_word), 0);
  EXPECT_EQ(o.real(hourglass, 3), 0.1f);      // qh
  EXPECT_EQ(o.real(hourglass, 5), 1.5f);      // q1
  EXPECT_EQ(o.real(hourglass, 6), 0.06f);     // q2
  // The word later holds a position in the curve store, and -1 marks that no pairs have been
  // stored.
  EXPECT_EQ(o.integer(gravity, 17), -1);      // no pairs
  // Starts at -1, unlike ibq next to it, so that an option that was never given differs from any
  // value that was stored.
  EXPECT_EQ(o.integer(ls_integers, 70), -1);  // anprc not given
  EXPECT_EQ(o.integer(ls_integers, 69), 0);   // ibq
  // The two solvers keep separate words for the same keyword with different starting values: 0.1
  // in the hourglass block for DYNA3D and 0 here.
  EXPECT_EQ(o.real(ls_reals, 27), 0.0f);      // the LS-DYNA3D qh
}

// xvel and grav have two rows each, one for a load value and one for a curve word. Together they
// show that a negative curve number is found before either is stored.
struct refusal_case {
  std::string_view keyword;
  std::string_view values;  // typed: the error drops the rest of the line
  option_block block;
  int word;
  int32_t before;
  // Equal to `before` in all rows but one: an unknown name given to sfor changes the word from 6
  // to 2 instead of keeping it.
  int32_t after;
  std::string_view message;
};

// What a refused value leaves. Typed, so that the run goes on after the
// error; each word starts at `before`.
constexpr refusal_case refusal_cases[] = {
    {"rfpf", "2", analysis, 70, 1, 1, " error - illegal flag"},
    {"edsdf", "-1", analysis, 72, 1, 1, " error - illegal flag"},
    {"sfor", "xyz", analysis, 51, 6, 2, " error - illegal shell element formulation xyz"},
    {"xvel", "10 -2", analysis, 95, real_bits(3.0f), real_bits(3.0f), " error - load curve number must be non-negative"},
    {"xvel", "10 -2", analysis, 63, 7, 7, " error - load curve number must be non-negative"},
    {"grav", "1 2 3 -1", analysis, 73, real_bits(5.0f), real_bits(5.0f),
     " error - load curve number must be non-negative"},
    {"grav", "1 2 3 -1", analysis, 60, 9, 9, " error - load curve number must be non-negative"},
};

TEST(Dyna3dOptions, ARefusedValueLeavesItsWord) {
  for (const refusal_case& c : refusal_cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::string(c.values));
    option_run r(c.values, text_input::typed);
    // Set before the offer, so a word that was kept can be told from one that still has its
    // initial value.
    r.options().set_integer(c.block, c.word, c.before);
    // The refusal is reported through the output; the keyword itself is still taken.
    EXPECT_TRUE(r.offer(solver_kind::dyna3d, c.keyword));
    EXPECT_EQ(r.word(c.block, c.word), c.after);
    EXPECT_NE(r.output.find(std::string(c.message) + "\n"), std::string::npos) << r.output;
  }
}

TEST(Dyna3dOptions, TheHourglassWordsRaiseTheirGivenFlag) {
  // Only qh is given. The flag must go up for this one value, while q1 and q2 keep their initial
  // 1.5 and 0.06.
  option_run r("0.05");
  EXPECT_TRUE(r.offer(solver_kind::dyna3d, "qh"));
  EXPECT_EQ(r.real(hourglass, 3), 0.05f);
  EXPECT_EQ(r.word(hourglass, hourglass_given_word), 1);
  EXPECT_EQ(r.real(hourglass, 5), 1.5f);
  EXPECT_EQ(r.real(hourglass, 6), 0.06f);
}

TEST(Dyna3dOptions, AnAbandonedLoadStoresNothing) {
  // The read is given up at the curve number, after three components have been read. They must be
  // held back until all four values are there, or word 73 would now be 1.
  option_run r("1 2 3 escape", text_input::typed);
  EXPECT_TRUE(r.offer(solver_kind::dyna3d, "grav"));
  // Giving up a command is not a mistake by the user, so no error may be printed.
  EXPECT_EQ(r.output.find("error"), std::string::npos);
  EXPECT_EQ(r.real(analysis, 73), 0.0f);
}

// A curve number for grav and whether the user is warned about it.
struct curve_case {
  int32_t curve;
  bool warns;
};

// Curves 1 and 2 exist, 2 without points: 0 means no curve.
TEST(Dyna3dOptions, LoadCurvesAreTestedAgainstTheCurveTable) {
  // The cases are no curve, a usable curve, a curve that exists but has no points, and a number
  // past the last curve. The last two give the same warning.
  constexpr curve_case cases[] = {{0, false}, {1, false}, {2, true}, {3, true}};
  for (const curve_case& c : cases) {
    SCOPED_TRACE(c.curve);
    option_run r("0 0 -386 " + std::to_string(c.curve));
    // The two services are replaced, so the test needs no real curve table: the count is 2, and
    // curve 1 is the only one reported to have points.
    r.options().services.load_curve_count = [] { return 2; };
    r.options().services.load_curve_is_empty = [](int32_t n) { return n != 1; };
    EXPECT_TRUE(r.offer(solver_kind::dyna3d, "grav"));
    // The number is printed right-aligned in eight columns. Seven blanks are written out here,
    // which fits only as long as the curve numbers have one digit.
    EXPECT_EQ(r.output, c.warns ? " warning - load curve " + std::string(7, ' ') + std::to_string(c.curve) +
                                      " not defined\n"
                                : "");
    // A warning does not stop the command: curve 3 is stored in all three words and the load is
    // kept, whereas a negative number leaves the words as they were.
    for (int w = 60; w <= 62; ++w) EXPECT_EQ(r.word(analysis, w), c.curve);
    EXPECT_EQ(r.real(analysis, 75), -386.0f);
  }
}

TEST(Dyna3dOptions, AWordOfNoTableIsLeftWithNothingRead) {
  // A single value, which three declined keywords must leave in the input for stat to read at the
  // end.
  option_run r("5");
  // A keyword of LS-DYNA3D, offered to the wrong command; the term below is the same test the
  // other way round.
  EXPECT_FALSE(r.offer(solver_kind::dyna3d, "anprc"));
  EXPECT_FALSE(r.offer(solver_kind::dyna3d, "bogus"));
  EXPECT_FALSE(r.offer(solver_kind::lsdyna, "term"));
  EXPECT_TRUE(r.offer(solver_kind::dyna3d, "stat"));  // the 5 is still there
  EXPECT_EQ(r.word(analysis, 2), 5);
}

// ------------------------------------------------------------ gravity stress

TEST(GravityStress, AppendsThePairsAtTheStoresFormerLength) {
  // The parts are the gravity value, the direction, a list of materials and then a list of number
  // pairs. Each list ends with its own semicolon.
  option_run r("9.81 z 1 2 ; 1.0 0.0 2.0 10.0 ;");
  run::work_space& ws = r.rc().ws;
  // The store is lengthened first, so that the recorded position must follow the present length
  // and cannot pass by always being the initial 1.
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::load_curve_points, 5));
  EXPECT_TRUE(r.offer(solver_kind::dyna3d, "gvst"));
  EXPECT_EQ(r.real(gravity, 1), 9.81f);
  // The direction z is stored as 3. Word 3 then holds the number of materials, and the materials
  // themselves follow from word 4.
  EXPECT_EQ(r.word(gravity, 2), 3);
  EXPECT_EQ(r.word(gravity, 3), 2);
  EXPECT_EQ(r.word(gravity, 4), 1);
  EXPECT_EQ(r.word(gravity, 5), 2);
  // The position counts from one: 5 is the fifth word, index 4 below, which was the last word of
  // the store before the command.
  EXPECT_EQ(r.word(gravity, 17), 5);
  // Counts pairs, not numbers: the four values make 2.
  EXPECT_EQ(r.word(gravity, 18), 2);
  // Naming material 2 in the list is enough to raise the highest material number; no definition of
  // it has been read.
  EXPECT_EQ(r.rc().counts.highest_material, 2);
  const std::span<const int32_t> store = ws.array(run::ws_slot::load_curve_points);
  // Four values are added to a length of 5. They fill indexes 4 to 7 and leave one word after
  // them, which the next addition can start in. The assertion protects the indexing that follows.
  ASSERT_EQ(store.size(), 9u);
  // The store is an array of integers, so the pairs lie in it as the bits of their floats.
  const std::vector<float> pairs{std::bit_cast<float>(store[4]), std::bit_cast<float>(store[5]),
                                 std::bit_cast<float>(store[6]), std::bit_cast<float>(store[7])};
  EXPECT_EQ(pairs, (std::vector<float>{1.0f, 0.0f, 2.0f, 10.0f}));
}

TEST(GravityStress, ManyPairsGrowTheStoreAndTheOutputCommandTakesItToo) {
  // The direction may also be given as a number, here 2, and the only material is 7.
  std::string text = "1 2 7 ;";
  // Each pair stands on its own line, so the list has to be read across 2000 lines and the store
  // has to grow far beyond its first word.
  for (int k = 0; k < 2000; ++k) text += "\n" + std::to_string(k) + " " + std::to_string(k + 1);
  text += " ;";
  option_run r(text);
  EXPECT_TRUE(r.offer(solver_kind::lsdyna, "gvst"));
  EXPECT_EQ(r.word(gravity, 18), 2000);
  // One word from the set-up and two for each of the 2000 pairs make 4001.
  EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::load_curve_points), 4001);
  EXPECT_EQ(r.rc().counts.highest_material, 7);
}

// A faulty gvst command with the direction and the highest material number that it leaves.
struct gravity_refusal_case {
  std::string_view text;
  std::string_view message;
  int32_t direction;
  int32_t highest;
};

TEST(GravityStress, ARefusalKeepsWhatCameBefore) {
  // The command stores as it reads. With "w" only the gravity value gets in. In the second row
  // material 4 has been accepted before -1 is refused, so the highest number is 4 and the 6 after
  // it no longer counts. In the third row a colon closes the list of pairs, and the direction and
  // material stay.
  constexpr gravity_refusal_case cases[] = {
      {"9.81 w", " error - illegal load direction", 0, 1},
      {"9.81 2 4 -1 6 ; 1 0 ;", " error - illegal material number", 2, 4},
      {"9.81 y 1 ; 1 0 :", " illegal termination of the 2D list", 2, 1},
  };
  for (const gravity_refusal_case& c : cases) {
    SCOPED_TRACE(c.text);
    option_run r(c.text, text_input::typed);
    EXPECT_TRUE(r.offer(solver_kind::dyna3d, "gvst"));
    EXPECT_NE(r.output.find(std::string(c.message) + "\n"), std::string::npos) << r.output;
    // The gravity value comes first in the text, so it has been stored in each of the three rows.
    EXPECT_EQ(r.real(gravity, 1), 9.81f);
    EXPECT_EQ(r.word(gravity, 2), c.direction);
    EXPECT_EQ(r.rc().counts.highest_material, c.highest);
    // The pairs are different from the other parts: they are stored only once their list has ended
    // properly. Until then the position stays at -1 and the curve store keeps its length, so no
    // half-read list is left behind.
    EXPECT_EQ(r.word(gravity, 17), -1);
    EXPECT_EQ(r.rc().ws.get_ws_array_length(run::ws_slot::load_curve_points), 1);
  }
}

// ------------------------------------------------------------------ LS-DYNA3D

constexpr keyword_case lsdyna_cases[] = {
    {"adpfreq 0.25", ls_reals, 1, real_bits(0.25f), 1},
    {"adptol 0.25", ls_reals, 2, real_bits(0.25f), 1},
    {"adpopt 2", ls_integers, 1, 2, 1},
    {"maxlvl 2", ls_integers, 2, 2, 1},
    {"tbirth 0.25", ls_reals, 3, real_bits(0.25f), 1},
    {"tdeath 0.25", ls_reals, 4, real_bits(0.25f), 1},
    {"lcadp 2", ls_integers, 3, 2, 1},
    {"gsam", ls_integers, 77, 1, 1},
    {"mnelsz 0.25", ls_reals, 47, real_bits(0.25f), 1},
    {"npss 2", ls_integers, 78, 2, 1},
    {"dct 2", ls_integers, 4, 2, 2},
    {"nadv 2", ls_integers, 5, 2, 2},
    {"meth 2", ls_integers, 6, 2, 2},
    {"afac 0.25", ls_reals, 5, real_bits(0.25f), 2},
    {"bfac 0.25", ls_reals, 6, real_bits(0.25f), 2},
    {"cfac 0.25", ls_reals, 7, real_bits(0.25f), 2},
    {"dfac 0.25", ls_reals, 8, real_bits(0.25f), 2},
    {"tbeg 0.25", ls_reals, 9, real_bits(0.25f), 2},
    {"tend 0.25", ls_reals, 10, real_bits(0.25f), 2},
    {"aafac 0.25", ls_reals, 11, real_bits(0.25f), 2},
    {"q2 0.25", ls_reals, 12, real_bits(0.25f), 3},
    {"q1 0.25", ls_reals, 13, real_bits(0.25f), 3},
    {"ibq 2", ls_integers, 69, 2, 3},
    {"slsfac 0.25", ls_reals, 14, real_bits(0.25f), 4},
    {"rwpnal 0.25", ls_reals, 15, real_bits(0.25f), 4},
    {"islchk 2", ls_integers, 7, 2, 4},
    {"shlthk 2", ls_integers, 8, 2, 4},
    {"penopt 2", ls_integers, 9, 2, 4},
    {"thkchg 2", ls_integers, 10, 2, 4},
    {"orien 2", ls_integers, 11, 2, 4},
    {"usrstr 2", ls_integers, 12, 2, 4},
    {"usrfrc 2", ls_integers, 13, 2, 4},
    {"nsbcs 2", ls_integers, 14, 2, 4},
    {"interm 2", ls_integers, 15, 2, 4},
    {"xpene 0.25", ls_reals, 16, real_bits(0.25f), 4},
    {"tfst", ls_integers, 79, 1, 4},
    {"itftss", ls_integers, 85, 1, 4},
    {"itfpsn", ls_integers, 80, 1, 4},
    {"unleng 0.25", ls_reals, 17, real_bits(0.25f), 5},
    {"untime 0.25", ls_reals, 18, real_bits(0.25f), 5},
    {"unforc 0.25", ls_reals, 19, real_bits(0.25f), 5},
    {"timidl 0.25", ls_reals, 20, real_bits(0.25f), 5},
    {"flipx 2", ls_integers, 16, 2, 5},
    {"flipy 2", ls_integers, 17, 2, 5},
    {"flipz 2", ls_integers, 18, 2, 5},
    {"sybcyl 2", ls_integers, 19, 2, 5},
    {"mrpc 2", ls_integers, 81, 2, 5},
    {"icsc 2", ls_integers, 82, 2, 5},
    {"usaco", ls_integers, 0, 0, 5},
    {"nsmcol 2", ls_integers, 83, 2, 5},
    {"cputim 0.25", ls_reals, 21, real_bits(0.25f), 6},
    {"nrcyck 2", ls_integers, 20, 2, 7},
    {"drtol 0.25", ls_reals, 22, real_bits(0.25f), 7},
    {"drfctr 0.25", ls_reals, 23, real_bits(0.25f), 7},
    {"drterm 0.25", ls_reals, 24, real_bits(0.25f), 7},
    {"tssfdr 0.25", ls_reals, 25, real_bits(0.25f), 7},
    {"irelal 2", ls_integers, 21, 2, 7},
    {"edttl 0.25", ls_reals, 26, real_bits(0.25f), 7},
    {"idrflg 2", ls_integers, 22, 2, 7},
    {"hgen 2", ls_integers, 23, 2, 8},
    {"rwen 2", ls_integers, 24, 2, 8},
    {"slnten 2", ls_integers, 25, 2, 8},
    {"rylen 2", ls_integers, 26, 2, 8},
    {"ihq 2", ls_integers, 27, 2, 9},
    {"qh 0.25", ls_reals, 27, real_bits(0.25f), 9},
    {"npopt 2", ls_integers, 28, 2, 10},
    {"neecho 2", ls_integers, 29, 2, 10},
    {"nrefup 2", ls_integers, 30, 2, 10},
    {"iaccop 2", ls_integers, 31, 2, 10},
    {"opifs 0.25", ls_reals, 28, real_bits(0.25f), 10},
    {"ipnint 2", ls_integers, 32, 2, 10},
    {"ikedit 2", ls_integers, 33, 2, 10},
    {"ncpu 2", ls_integers, 34, 2, 11},
    {"numrhs 2", ls_integers, 35, 2, 11},
    {"ipllacc 2", ls_integers, 84, 2, 11},
    {"wrpang 0.25", ls_reals, 29, real_bits(0.25f), 12},
    {"itrist 2", ls_integers, 36, 2, 12},
    {"irnxx 2", ls_integers, 37, 2, 12},
    {"istupd 2", ls_integers, 38, 2, 12},
    {"theory 2", ls_integers, 39, 2, 12},
    {"bwc 2", ls_integers, 40, 2, 12},
    {"miter 2", ls_integers, 41, 2, 12},
    {"subcyl 2", ls_integers, 42, 2, 13},
    {"struct 2", ls_integers, 43, 2, 14},
    {"endtim 0.25", ls_reals, 30, real_bits(0.25f), 15},
    {"endcyc 2", ls_integers, 44, 2, 15},
    {"dtmin 0.25", ls_reals, 31, real_bits(0.25f), 15},
    {"endeng 0.25", ls_reals, 32, real_bits(0.25f), 15},
    {"endmas 0.25", ls_reals, 33, real_bits(0.25f), 15},
    {"dtinit 0.25", ls_reals, 34, real_bits(0.25f), 16},
    {"scft 0.25", ls_reals, 35, real_bits(0.25f), 16},
    {"isdo 2", ls_integers, 45, 2, 16},
    {"tslimt 0.25", ls_reals, 36, real_bits(0.25f), 16},
    {"dt2ms 0.25", ls_reals, 37, real_bits(0.25f), 16},
    {"lctm 2", ls_integers, 46, 2, 16},
    {"erode 2", ls_integers, 47, 2, 16},
    {"ms1st 2", ls_integers, 48, 2, 16},
    {"anprc 2", ls_integers, 70, 2, 17},
    {"mxmrts 2", ls_integers, 71, 2, 18},
    {"ctolt 0.25", ls_reals, 38, real_bits(0.25f), 18},
    {"divcp 0.25", ls_reals, 39, real_bits(0.25f), 18},
    {"atype 2", ls_integers, 72, 2, 19},
    {"ptype 2", ls_integers, 73, 2, 19},
    {"thslvr 2", ls_integers, 74, 2, 19},
    {"cgtol 0.25", ls_reals, 40, real_bits(0.25f), 19},
    {"gpt 2", ls_integers, 75, 2, 19},
    {"ktst 2", ls_integers, 76, 2, 20},
    {"tipt 0.25", ls_reals, 41, real_bits(0.25f), 20},
    {"itst 0.25", ls_reals, 42, real_bits(0.25f), 20},
    {"tmint 0.25", ls_reals, 43, real_bits(0.25f), 20},
    {"tmaxt 0.25", ls_reals, 44, real_bits(0.25f), 20},
    {"dtempt 0.25", ls_reals, 45, real_bits(0.25f), 20},
    {"tscpt 0.25", ls_reals, 46, real_bits(0.25f), 20},
    {"tprint 0.25", ls_reals, 48, real_bits(0.25f), 0},
};

TEST(LsdynaOptions, EveryKeywordStoresItsWordAndRaisesItsGroup) {
  // Integer options are given 2 and real ones 0.25, so a value stored as the wrong sort shows up
  // in its bits. Keywords without a value, such as gsam and tfst, store 1. usaco has no word and
  // only raises group 5, while tprint stores its value and raises no group.
  expect_keyword_cases(solver_kind::lsdyna, lsdyna_cases);
}

TEST(LsdynaOptions, AnIllegalAnalysisOptionKeepsTheWordAndTheFlag) {
  // The first offer reads 2, which is accepted, and the second reads 3, which is not.
  option_run r("2\n3", text_input::typed);
  EXPECT_TRUE(r.offer(solver_kind::lsdyna, "anprc"));
  EXPECT_EQ(r.word(ls_integers, 70), 2);
  // The first offer has raised group 17. It is lowered by hand, as only then can the test see
  // whether the refused value raises it again.
  r.options().set_integer(ls_integers, 48 + 17, 0);
  EXPECT_TRUE(r.offer(solver_kind::lsdyna, "anprc"));
  // Position 0 means that the message is the first thing printed, which is stricter than finding
  // it somewhere in the output.
  EXPECT_EQ(r.output.find(" error - illegal LS-DYNA3D analysis option\n"), 0u) << r.output;
  EXPECT_EQ(r.word(ls_integers, 70), 2);
  EXPECT_EQ(r.word(ls_integers, 48 + 17), 0);
}

TEST(LsdynaOptions, TheDyna3dWordsAreNotItsOwn) {
  option_run r("");
  // DYNA3D has rfpf and this command does not; bogus belongs to neither.
  EXPECT_FALSE(r.offer(solver_kind::lsdyna, "rfpf"));
  EXPECT_FALSE(r.offer(solver_kind::lsdyna, "bogus"));
}

// Flags are not always stored as typed: strflg 7 becomes 1, sigflg 0 becomes 2 and rltflg 5
// becomes 2. The plot files take an interval by dtcycl, stored as a real, or by npltc, stored as
// an integer, and some also take a curve by lcdt. A file keyword marks its file even when no known
// option follows, as "d3plot other" shows. strflg has a second row because it also sets word 29.
constexpr keyword_case output_cases[] = {
    {"secforc 0.25", ls_reals, 49, real_bits(0.25f), 0},
    {"rwforc 0.25", ls_reals, 50, real_bits(0.25f), 0},
    {"nodout 0.25", ls_reals, 51, real_bits(0.25f), 0},
    {"elout 0.25", ls_reals, 52, real_bits(0.25f), 0},
    {"glstat 0.25", ls_reals, 53, real_bits(0.25f), 0},
    {"deforc 0.25", ls_reals, 54, real_bits(0.25f), 0},
    {"matsum 0.25", ls_reals, 55, real_bits(0.25f), 0},
    {"ncforc 0.25", ls_reals, 56, real_bits(0.25f), 0},
    {"rcforc 0.25", ls_reals, 57, real_bits(0.25f), 0},
    {"defgeo 0.25", ls_reals, 58, real_bits(0.25f), 0},
    {"spcforc 0.25", ls_reals, 59, real_bits(0.25f), 0},
    {"swforc 0.25", ls_reals, 60, real_bits(0.25f), 0},
    {"abstat 0.25", ls_reals, 61, real_bits(0.25f), 0},
    {"nodfor 0.25", ls_reals, 62, real_bits(0.25f), 0},
    {"bndout 0.25", ls_reals, 63, real_bits(0.25f), 0},
    {"rbout 0.25", ls_reals, 64, real_bits(0.25f), 0},
    {"gceout 0.25", ls_reals, 65, real_bits(0.25f), 0},
    {"sleout 0.25", ls_reals, 66, real_bits(0.25f), 0},
    {"jntforc 0.25", ls_reals, 67, real_bits(0.25f), 0},
    {"sbtout 0.25", ls_reals, 68, real_bits(0.25f), 0},
    {"avsflt 0.25", ls_reals, 69, real_bits(0.25f), 0},
    {"movie 0.25", ls_reals, 70, real_bits(0.25f), 0},
    {"mpgs 0.25", ls_reals, 71, real_bits(0.25f), 0},
    {"d3plot dtcycl 0.01 ;", ls_reals, 72, real_bits(0.01f), 0},
    {"d3plot npltc 100 lcdt 5 ;", ls_output, 8, 100, 0},
    {"d3plot npltc 100 lcdt 5 ;", ls_output, 12, 5, 0},
    {"d3plot other ;", ls_output, 1, 1, 0},
    {"d3thdt dtcycl 0.02 lcdt 6 ;", ls_output, 13, 6, 0},
    {"d3thdt npltc 7 ;", ls_output, 9, 7, 0},
    {"d3rdfl dtcycl 10", ls_reals, 74, real_bits(10.0f), 0},
    {"d3rdfl npltc 3", ls_output, 10, 3, 0},
    {"d3dump dtcycl 5000", ls_reals, 75, real_bits(5000.0f), 0},
    {"d3dump npltc", ls_output, 4, 1, 0},  // nothing more read
    {"runrsf dtcycl 100", ls_reals, 76, real_bits(100.0f), 0},
    {"intfor dtcycl 0.5 next", ls_reals, 77, real_bits(0.5f), 0},  // a word other than lcdt ends it
    {"intfor npltc 4 lcdt 8 ;", ls_output, 14, 8, 0},
    {"intfor npltc 4 lcdt 8 ;", ls_output, 11, 4, 0},
    {"xtfile", ls_output, 7, 1, 0},
    {"neiph 3", ls_output, 15, 3, 0},
    {"neips 4", ls_output, 16, 4, 0},
    {"maxint 5", ls_output, 17, 5, 0},
    {"strflg 7", ls_output, 18, 1, 0},
    {"strflg 0", ls_output, 18, 0, 0},
    {"sigflg 0", ls_output, 19, 2, 0},
    {"epsflg 1", ls_output, 20, 1, 0},
    {"rltflg 5", ls_output, 21, 2, 0},
    {"engflg 2", ls_output, 22, 2, 0},
    {"cmpflg 3", ls_output, 23, 1, 0},
    {"ieverp 0", ls_output, 24, 0, 0},
    {"beamip 4", ls_output, 25, 4, 0},
    {"dcomp 1", ls_output, 26, 1, 0},
    {"shge 0", ls_output, 27, 2, 0},
    {"stssz 2", ls_output, 28, 2, 0},
    {"strflg 7", ls_output, 29, 1, 0},  // the extent given flag
    {"lsavs 1 0 1 ; 2 3 ; ;", ls_output, 30, 1, 0},
    {"lsmpgs 0 0 ; ;", ls_output, 31, 1, 0},
    {"lsmovie ;", ls_output, 32, 1, 0},
    {"superpl 2.0", ls_output, 0, 0, 0},
    {"gvst 1 x 1 ; 1 0 ;", gravity, 2, 1, 0},
};

// The rows all have group 0, so this also requires that the output keywords leave the group flags
// of the option command down.
TEST(LsdynaOutputFiles, EveryKeywordStoresItsWord) { expect_keyword_cases(solver_kind::lsdyna, output_cases); }

TEST(LsdynaOutputFiles, GivenFlagsAreSetFirstAndTheOthersKeepTheirValues) {
  // Only the interval is given, so the words of npltc and lcdt must keep their 0 while the mark of
  // the file in word 1 goes up.
  option_run r("dtcycl 0.01 ;");
  EXPECT_TRUE(r.offer(solver_kind::lsdyna, "d3plot"));
  EXPECT_EQ(r.word(ls_output, 1), 1);
  EXPECT_EQ(r.word(ls_output, 8), 0);
  EXPECT_EQ(r.word(ls_output, 12), 0);
  EXPECT_EQ(r.word(ls_output, 29), 0);  // no extent value
}

// Bit t of an entity type's word, counted from the most significant bit.
constexpr int32_t table_bits(std::initializer_list<int> tables) {
  // Unsigned, because shifting a negative signed number to the right would copy its sign bit into
  // the places below.
  uint32_t bits = 0;
  // Table 0 is the top bit, 0x80000000, and table 3 is 0x10000000, so tables 0 and 1 together give
  // 0xC0000000. Table numbers must stay below 32, since a larger shift is undefined.
  for (int t : tables) bits |= 0x8000'0000u >> t;
  // With table 0 marked the result is negative; the cast keeps the bits, which is what the stored
  // word is compared with.
  return static_cast<int32_t>(bits);
}

TEST(LsdynaOutputFiles, EntityTablesMarkTheirBitsAndAccumulate) {
  // Each group is an entity type, its table numbers and a semicolon, and a semicolon alone ends
  // the command. The first line marks tables 0 and 1 of type 1 and table 3 of type 2; the second
  // line is left for the second offer.
  option_run r("1 0 1 ; 2 3 ; ;\n1 3 ; ;");
  EXPECT_TRUE(r.offer(solver_kind::lsdyna, "lsavs"));
  // The words of lsavs start at 33, one for each entity type counted from 0. Those of lsmpgs start
  // at 38 and those of lsmovie at 43.
  EXPECT_EQ(r.word(ls_output, 33 + 1), table_bits({0, 1}));
  EXPECT_EQ(r.word(ls_output, 33 + 2), table_bits({3}));
  EXPECT_EQ(r.word(ls_output, 33), 0);
  EXPECT_TRUE(r.offer(solver_kind::lsdyna, "lsavs"));
  // The second command adds table 3 to type 1 and does not start afresh, so the marks for 0 and 1
  // remain.
  EXPECT_EQ(r.word(ls_output, 33 + 1), table_bits({0, 1, 3}));
  EXPECT_EQ(r.word(ls_output, 38 + 1), 0);  // lsmpgs untouched
}

// A faulty list and the word it leaves.
struct entity_error_case {
  std::string_view keyword;
  std::string_view text;
  std::string_view message;
  int word;
  // A pattern of table marks for the entity rows; in the d3plot row it is the plain number of the
  // curve.
  int32_t bits;
};

TEST(LsdynaOutputFiles, EntityTableErrorsKeepTheMarksBefore) {
  // Entity type 5 is already too high. Which tables are legal depends on the type: 2 is refused
  // for type 0, while 3 is accepted for types 1 and 2 in the test above. A colon does not stand in
  // for a semicolon. Whatever was read before the fault stays: table 1 keeps its mark, and d3plot
  // keeps curve 5 although the closing semicolon is missing.
  constexpr entity_error_case cases[] = {
      {"lsmovie", "5", " error - invalid entity type", 43, 0},
      {"lsmovie", ": ;", " error - invalid entity type", 43, 0},
      {"lsmpgs", "0 2", " error - invalid table number", 38, 0},
      {"lsmpgs", "0 1 : ;", " error - invalid table number", 38, table_bits({1})},
      {"d3plot", "npltc 100 lcdt 5 x", " error - expecting a semicolon", 12, 5},
  };
  for (const entity_error_case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::string(c.text));
    option_run r(c.text, text_input::typed);
    EXPECT_TRUE(r.offer(solver_kind::lsdyna, c.keyword));
    // The message must be the first output, so a different error printed ahead of it would fail
    // the row.
    EXPECT_EQ(r.output.find(std::string(c.message) + "\n"), 0u) << r.output;
    EXPECT_EQ(r.word(ls_output, c.word), c.bits);
  }
}

}  // namespace
}  // namespace hf::solver::option_tables_test
