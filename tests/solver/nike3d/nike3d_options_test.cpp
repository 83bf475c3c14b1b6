// The NIKE3D and LS-NIKE3D option commands: one row per keyword storing its
// value in its word, the refusals and what they leave, the answers with
// their text words, and the keywords one command has and the other lacks.
#include <gtest/gtest.h>

#include <bit>
#include <memory>
#include <string>
#include <string_view>

#include "../command_text_source.h"
#include "run/run_context.h"
#include "solver/option_readers.h"
#include "solver/options/option_tables.h"

namespace hf::solver::nike3d_options_test {
namespace {

using hf::testing_support::command_text_source;
using hf::testing_support::text_input;

// Gives a real value the form in which word() returns it, so that one integer column can describe
// both sorts of option. It also tells the sorts apart: necho 3 expects the integer 3, but dtroc 2
// expects the bits of 2.0f.
constexpr int32_t bits(float v) { return std::bit_cast<int32_t>(v); }

// Within option_run this only chooses the reader; no solver code or command keyword is set for the
// option commands.
enum class solver { nike3d, lsnike3d };

// One run, one option state and the text that the values are read from. Several keywords can be
// offered in turn: each reads on from where the one before stopped, and the options keep what was
// stored.
class option_run {
 public:
  explicit option_run(std::string_view text, text_input input = text_input::file)
      : rc_(std::make_unique<run::run_context>()) {
    // EXPECT is used because GoogleTest's ASSERT macros return from the function and cannot be
    // used in a constructor.
    EXPECT_TRUE(rc_->ws.allocate(100'000, 1'000'000));
    source_ = std::make_unique<command_text_source>(rc_->io, text, input, ";");
  }
  // The first word of the text is the keyword.
  bool offer(solver s, std::string_view keyword) {
    // The keyword comes as an argument and is not read from the text, which holds only the values.
    // It is padded to eight characters, the form in which find_analysis_option is given its words
    // too.
    const std::string word = run::pad_right(keyword, 8);
    ::testing::internal::CaptureStdout();
    const bool taken = s == solver::nike3d ? read_nike3d_options(*rc_, options, word) : read_lsnike3d_options(*rc_, options, word);
    // The output is replaced at each offer, so it must be looked at before the next one.
    output = ::testing::internal::GetCapturedStdout();
    return taken;
  }
  // Reads the word as an integer whatever it holds; a real option comes back as its bit pattern,
  // to be compared with bits().
  int32_t word(int w) const { return options.integer(option_block::analysis, w); }

  // Public so that a test can put a known value in a word or a text before the keyword is offered.
  analysis_option_state options;
  std::string output;

 private:
  // Declared before source_, which is built on its io member. Members are destroyed in reverse
  // order, so the source goes first; keep this order.
  std::unique_ptr<run::run_context> rc_;
  std::unique_ptr<command_text_source> source_;
};

// One keyword, the values that follow it, and the analysis word it must fill.
struct keyword_case {
  std::string_view keyword;
  std::string_view values;
  int word;
  int32_t expected;  // the word's bits
};

// Keywords with an answer store a number for it: dyns gives 2 in word 57, eige gives 0, and ramm
// gives 1 in word 21. Aliases share a word, as nste and nsteps do in word 1 or smd and nsmd in
// word 37. The last number after grav and zvel is a load curve, 0 for no curve; grav has two rows,
// one for its third component in word 75 and one for the curve in word 62.
constexpr keyword_case nike3d_cases[] = {
    {"nste", "0", 1, 0},           {"nsteps", "10", 1, 10},       {"delt", "0.5", 76, bits(0.5f)},
    {"dctol", "-1", 78, bits(-1.0f)}, {"ecto", "0.1", 79, bits(0.1f)}, {"maxmem", "100", 33, 100},
    {"iprt", "-4", 35, -4},        {"iplt", "3", 36, 3},          {"nip1", "0.6", 93, bits(0.6f)},
    {"nip2", "0.3", 94, bits(0.3f)}, {"teo", "-3", 40, -3},       {"nbsr", "2", 41, 2},
    {"nbei", "3", 42, 3},          {"nibsr", "4", 43, 4},         {"msrf", "5", 44, 5},
    {"neig", "6", 34, 6},          {"shift", "1.5", 102, bits(1.5f)}, {"mxnre", "7", 58, 7},
    {"opnit", "8", 59, 8},         {"mnss", "0.5", 82, bits(0.5f)}, {"mxss", "2.5", 83, bits(2.5f)},
    {"nrest", "9", 30, 9},         {"itewin", "7", 145, 7},       {"lstol", "0.9", 80, bits(0.9f)},
    {"sfor", "2", 51, 2},          {"bfor", "1", 32, 1},          {"iobuf", "64", 13, 64},
    {"stifcore", "1", 14, 1},      {"nunload", "3", 17, 3},       {"dispnode", "12", 19, 12},
    {"dispdir", "0", 20, 0},       {"arcl", "0.2", 84, bits(0.2f)}, {"mxitls", "50", 24, 50},
    {"ictol", "0.01", 92, bits(0.01f)}, {"ilsbuf", "9", 25, 9},  {"prlis", "4", 26, 4},
    {"segs", "1", 68, 1},          {"bef", "2", 69, 2},           {"begs", "1", 39, 1},
    {"nsbrr", "5", 47, 5},         {"accflg", "1", 46, 1},        {"maxaug", "10", 109, 10},
    {"igapfg", "1", 110, 1},       {"altol", "0.02", 85, bits(0.02f)}, {"retol", "0.03", 86, bits(0.03f)},
    {"islvdt", "7", 111, 7},       {"itpro", "-2", 107, -2},
    {"anal", "dyns", 57, 2},       {"analysis", "eige", 57, 0},   {"bwmo", "on", 38, 2},
    {"bwm", "read", 38, 3},        {"smd", "newtls", 37, 14},     {"nsmd", "mabroy", 37, 9},
    {"munload", "dav", 18, 4},     {"arclcm", "ramm", 21, 1},     {"lsolver", "cholesky", 23, 4},
    {"auto", "", 52, 1},           {"ratl", "", 52, 2},           {"cost", "", 52, 3},
    {"sw3", "", 53, 3},            {"sw6", "", 54, 6},            {"sw7", "", 55, 7},
    {"ssdm", "", 48, 1},           {"bfgscore", "", 15, 2},       {"brstif", "", 16, 2},
    {"arcldamp", "", 22, 1},
    {"grav", "0 0 -9.8 0", 75, bits(-9.8f)}, {"grav", "1 2 3 0", 62, 0}, {"zvel", "4 0", 97, bits(4.0f)},
};

// Some values are stored with their sign turned: imass 5 becomes -5, idynrst -1 becomes 1 and
// idynrst 3 becomes -3. The echo words do not follow the digits in the keywords: n1decho is word
// 120, n2decho 119 and n3decho 118. For lsto, the accepted 0.5 and 0.95 are the nearest neighbours
// of the refused 0.4 and 0.96 in refusal_cases.
constexpr keyword_case lsnike3d_cases[] = {
    {"imass", "5", 57, -5},        {"imass", "0", 57, 0},         {"anal", "3", 57, 3},
    {"nste", "20", 1, 20},         {"dcto", "0.1", 78, bits(0.1f)}, {"auto", "2", 52, 2},
    {"lsto", "0.5", 80, bits(0.5f)}, {"lstol", "0.95", 80, bits(0.95f)}, {"memsol", "50", 112, 50},
    {"ioro", "1", 113, 1},         {"npsd", "2", 114, 2},         {"icnvrg", "2", 116, 2},
    {"necho", "3", 117, 3},        {"n3decho", "2", 118, 2},      {"n1decho", "2", 120, 2},
    {"n2decho", "2", 119, 2},      {"ifpri", "4", 121, 4},        {"frqsht", "2.5", 102, bits(2.5f)},
    {"icnt1", "1", 122, 1},        {"icnt2", "2", 123, 2},        {"idynrst", "-1", 124, 1},
    {"idynrst", "3", 124, -3},     {"penstab", "2", 125, 2},      {"lauto", "7", 126, 7},
    {"islvdt", "3", 111, 3},       {"nusrldp", "4", 127, 4},      {"dtroc", "2", 130, bits(2.0f)},
    {"ndpt", "9", 131, 9},         {"ifdof", "6", 132, 6},        {"dsfct", "0.5", 133, bits(0.5f)},
    {"fsfct", "1.5", 134, bits(1.5f)}, {"infnm1", "3", 136, 3},  {"infnm2", "4", 138, 4},
    {"target", "0.1", 139, bits(0.1f)}, {"sprcnt1", "5", 140, bits(5.0f)}, {"sprcnt2", "6", 141, bits(6.0f)},
    {"sclmin", "0.5", 142, bits(0.5f)}, {"sclmax", "2", 143, bits(2.0f)}, {"ncycsp", "2.5", 144, bits(2.5f)},
    {"bwmo", "on", 38, 1},         {"nsmd", "dfp", 37, 3},        {"munload", "broy", 18, 2},
    {"arclcm", "crisfiel", 21, 0}, {"brstif", "", 16, 1},         {"initstr", "", 115, 1},
    {"ifb", "", 128, 1},           {"iffd", "", 129, 1},          {"penldc", "0", 125, 0},
    {"lclod1", "0", 135, 0},       {"lclod2", "0", 137, 0},       {"nunload", "2", 17, 2},
};

void expect_cases(solver s, std::span<const keyword_case> cases) {
  for (const keyword_case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::string(c.values));
    // A fresh run for each row, because rows share words; anal and analysis, for example, both
    // store in word 57, and an earlier row must not supply the value for a later one.
    option_run r(c.values);
    EXPECT_TRUE(r.offer(s, c.keyword));
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.word(c.word), c.expected);
  }
}

TEST(Nike3dOptions, EveryKeywordStoresItsWord) { expect_cases(solver::nike3d, nike3d_cases); }
// The commands need separate tables because a keyword they share may store something else: "bwmo
// on" gives 2 for NIKE3D and 1 here, brstif gives 2 there and 1 here, and auto stores 1 by itself
// there but reads a number here.
TEST(LsNike3dOptions, EveryKeywordStoresItsWord) { expect_cases(solver::lsnike3d, lsnike3d_cases); }

// A refusal does not always leave the word alone, so each row states both the message and the
// value left behind.
struct refusal_case {
  solver s;
  std::string_view keyword;
  std::string_view value;  // typed
  std::string_view message;
  int word;
  int32_t after;           // the word afterwards; it held 77 before
};

// Three outcomes occur. NIKE3D puts 0 in the word for many bad numbers where LS-NIKE3D keeps the
// old value; the two mxnre rows show this side by side. A few keywords store the value and
// complain about it: dispdir 4, prlis 5 and dispnode -2. Bad answers to anal and smd keep the
// number, but one to munload puts 0 there for NIKE3D and keeps it for LS-NIKE3D. Check the
// solver's own row before merging two checks. Messages are matched letter by letter, spelling
// included.
constexpr refusal_case refusal_cases[] = {
    {solver::nike3d, "nste", "-5", " error - number of time steps       -5 must be postive", 1, 0},
    {solver::nike3d, "maxmem", "101", " error - maximum memory      101 must be from 0 to 100", 33, 0},
    {solver::nike3d, "teo", "-4", " error - thermal effects option       -4 does not exist", 40, 0},
    {solver::nike3d, "delt", "-1", " error - time step-0.100E+01 must be non-negative", 76, 0},
    {solver::nike3d, "itewin", "-1", " error - size of the iteration window       -1 must be non-negative", 145, 0},
    {solver::nike3d, "iobuf", "-1", " error - illegal IO buffer size       -1", 13, 0},
    {solver::nike3d, "dispdir", "4", " error - direction at node must 1, 2, or 3", 20, 4},
    {solver::nike3d, "prlis", "5", " error - print options range from 0 to 4", 26, 5},
    {solver::nike3d, "anal", "quasi", " error - quasi    is an illegal NIKE3D analysis option", 57, 77},
    {solver::nike3d, "smd", "fast", " error - fast     is an illegal nonlinear solution method", 37, 77},
    {solver::nike3d, "munload", "x", " error - x        is an illegal arc length unloading method", 18, 0},
    {solver::nike3d, "grav", "0 0 1 -1", " error - load curve number must be non-negative", 62, 77},
    {solver::lsnike3d, "imass", "-1", " error - number of steps must be positive", 57, 77},
    {solver::lsnike3d, "anal", "4", " error -        4 is an illegal LS-NIKE3D analysis option", 57, 77},
    {solver::lsnike3d, "nste", "-5", " error - number of time steps       -5 must be postive", 1, 77},
    {solver::lsnike3d, "lsto", "0.96", " error - illegal line search convergence tolerance  0.960E+00", 80, 77},
    {solver::lsnike3d, "lsto", "0.4", " error - illegal line search convergence tolerance  0.400E+00", 80, 77},
    {solver::lsnike3d, "iobuf", "-1", " error - illegal IO buffer size       -1", 13, 77},
    {solver::lsnike3d, "n1decho", "3", " error - illegal echo option", 120, 77},
    {solver::lsnike3d, "memsol", "0", " error - percentage must be positive", 112, 77},
    {solver::lsnike3d, "dsfct", "0.0", " error - factor must be positive", 133, 77},
    {solver::lsnike3d, "ioro", "2", " error - illegal Quasi-Newton update vectors storage option", 113, 77},
    {solver::lsnike3d, "penstab", "-1", " error - Penalty stiffness multiplier must be non-negative", 125, 77},
    {solver::lsnike3d, "arclcm", "x", " error - x        is an illegal arc length constraint method", 21, 77},
    {solver::lsnike3d, "dispnode", "-2", " error - node # for arc length method       -2 must be non-negative", 19, -2},
    {solver::nike3d, "mxnre", "-1", " error - number of retries       -1 must be non-negative", 58, 0},
    {solver::lsnike3d, "mxnre", "-1", " error - number of retries       -1 must be non-negative", 58, 77},
    {solver::lsnike3d, "dcto", "-1", " error - displacement convergence tolerance -0.100E+01 must be non-negative", 78, 77},
    {solver::lsnike3d, "munload", "x", " error - x        is an illegal arc length unloading method", 18, 77},
};

TEST(Nike3dOptions, RefusalsLeaveTheWordAsTheirRowSays) {
  for (const refusal_case& c : refusal_cases) {
    SCOPED_TRACE(std::string(c.keyword) + " " + std::string(c.value));
    // The value counts as typed input, so the run goes on after the error and the word can still
    // be examined.
    option_run r(c.value, text_input::typed);
    // No row has 77 as its refused value, so a word that was kept, one that was cleared and one
    // that took the bad value can be told apart.
    r.options.set_integer(option_block::analysis, c.word, 77);
    // Refused values still return true. False is the answer for a keyword that the command does
    // not have.
    EXPECT_TRUE(r.offer(c.s, c.keyword));
    EXPECT_NE(r.output.find(std::string(c.message) + "\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.word(c.word), c.after);
  }
}

TEST(Nike3dOptions, AnswersAndTimeStepWordsKeepTheirText) {
  // The three lines are used up in order by anal, mnss and bwmo; fixed reads no value and so takes
  // no line. Moving one of the offers would hand it another's answer.
  option_run r("quasi\n0.5\nsideways\n", text_input::typed);
  EXPECT_EQ(r.options.texts.analysis_type, "stat    ");
  EXPECT_EQ(r.options.texts.bandwidth_option, "on      ");
  // Set to something other than the initial "stat", so that the fall back to "stat" can be seen.
  r.options.texts.analysis_type = "dyn     ";
  EXPECT_TRUE(r.offer(solver::nike3d, "anal"));
  EXPECT_EQ(r.options.texts.analysis_type, "stat    ");  // back to "stat" after an illegal answer
  // A value that neither auto nor fixed stores, to show which of the two later keywords touches
  // word 52.
  r.options.set_integer(option_block::analysis, 52, 5);
  EXPECT_TRUE(r.offer(solver::nike3d, "mnss"));
  EXPECT_EQ(r.options.texts.time_step_mode, "auto");
  // A step limit such as mnss marks the mode as auto in the text only; the number in word 52 stays
  // 5, unlike with the keyword auto, which stores 1 there.
  EXPECT_EQ(r.word(52), 5);
  EXPECT_TRUE(r.offer(solver::nike3d, "fixed"));
  EXPECT_EQ(r.options.texts.time_step_mode, "    ");
  // fixed resets both: the text goes back to blanks and the number to 0.
  EXPECT_EQ(r.word(52), 0);
  EXPECT_TRUE(r.offer(solver::nike3d, "bwmo"));
  // An unknown answer ends as "off", not as the "on" that the state started with. This differs
  // from anal, which falls back to its initial text.
  EXPECT_EQ(r.options.texts.bandwidth_option, "off     ");
}

// The rows both commands share set the text words each command has: the
// step limits mark NIKE3D's time step "auto" only, and each command's arc
// length answers go to its own word.
TEST(Nike3dOptions, SharedRowsSetTheirOwnCommandsTextWords) {
  // Each row lists all three texts, so a value that lands in the other command's word fails the
  // row as well as one that is not stored. The mode is four characters wide and the two choices
  // are eight.
  struct text_case {
    solver s;
    std::string_view keyword;
    std::string_view value;
    std::string_view time_step_mode;
    std::string_view nike3d_choice;
    std::string_view lsnike3d_choice;
  };
  constexpr text_case cases[] = {
      {solver::nike3d, "opnit", "8", "auto", "        ", "        "},
      {solver::lsnike3d, "opnit", "8", "    ", "        ", "        "},
      {solver::nike3d, "munload", "dav", "    ", "dav     ", "        "},
      {solver::lsnike3d, "munload", "dav", "    ", "        ", "dav     "},
      {solver::nike3d, "arclcm", "ramm", "    ", "ramm    ", "        "},
      {solver::lsnike3d, "arclcm", "ramm", "    ", "        ", "ramm    "},
  };
  for (const text_case& c : cases) {
    SCOPED_TRACE(std::string(c.keyword) + (c.s == solver::nike3d ? " NIKE3D" : " LS-NIKE3D"));
    // The state is new for each row; otherwise the "auto" left by the first row would hide whether
    // a later keyword set it.
    option_run r(c.value);
    EXPECT_TRUE(r.offer(c.s, c.keyword));
    EXPECT_EQ(r.output, "");
    EXPECT_EQ(r.options.texts.time_step_mode, c.time_step_mode);
    EXPECT_EQ(r.options.texts.nike3d_choice, c.nike3d_choice);
    EXPECT_EQ(r.options.texts.lsnike3d_choice, c.lsnike3d_choice);
  }
}

TEST(Nike3dOptions, EachCommandTakesOnlyItsOwnKeywords) {
  option_run r("");
  // These keywords are taken by the NIKE3D command in the tests above, so false here means that
  // they belong to the other command, not that they are unknown everywhere. The second list does
  // the same with keywords of LS-NIKE3D.
  for (std::string_view k : {"smd", "itewin", "lsolver", "maxmem", "fixed", "sw3", "altol", "itpro"}) {
    EXPECT_FALSE(r.offer(solver::lsnike3d, k)) << k;
  }
  for (std::string_view k : {"imass", "memsol", "penldc", "initstr", "frqsht", "ncycsp"}) {
    EXPECT_FALSE(r.offer(solver::nike3d, k)) << k;
  }
}

// No table claims a keyword twice.
TEST(Nike3dOptions, NoKeywordIsClaimedTwice) {
  // The lookup gives back a single row for a word. If two rows claimed the same keyword, at least
  // one of them would get the other's address here and fail.
  for (auto rows : {nike3d_option_rows(), lsnike3d_option_rows()}) {
    for (std::size_t i = 0; i < rows.size(); ++i) {
      for (std::string_view k : rows[i].keywords) {
        // A row may leave some of its keyword places blank; these are not keywords and would only
        // look up eight blanks.
        if (k.empty()) continue;
        EXPECT_EQ(find_analysis_option(rows, run::pad_right(k, 8)), &rows[i]) << k;
      }
    }
  }
}

}  // namespace
}  // namespace hf::solver::nike3d_options_test
