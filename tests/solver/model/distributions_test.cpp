// Distributions and arrival-time definitions: the records of dist and arri,
// their refusals, the decay types, and the value of a distribution.
#include "solver/model/distributions.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "model_run_fixture.h"
#include "run/text/number_text.h"

namespace hf::solver::distributions_test {
namespace {

using testing_support::model_run;
using testing_support::text_input;
// Defines distributions and arrival times from command text and checks the raw words they leave in
// the work space. A distribution has a five-word record that starts with its kind (1 gauss, 2
// table), the one-based start of its data and a count; the data sit in a second array shared by
// all distributions. An arrival time is split over an integer and a real array. The arrays must be
// sized before a definition runs, which the small helpers below do, and evaluate_distribution then
// works on the two distribution arrays alone.
constexpr auto records_slot = run::ws_slot::distributions;
constexpr auto data_slot = run::ws_slot::distribution_entries;
constexpr auto integer_slot = run::ws_slot::arrival_times;
constexpr auto real_slot = run::ws_slot::arrival_time_data;

// The arrays as the dist front end leaves them for n distributions.
void size_distributions(model_run& r, int32_t n) {
  r.size(records_slot, int64_t{distribution_record_words} * n);
  // A definition starts its data on the last word of the array, so the array needs one word to
  // begin with. Data already there are left as they are.
  if (r.rc().ws.get_ws_array_length(data_slot) == 0) r.size(data_slot, 1);
}

// Fetch this after the definitions: each one lengthens the data array, and a span taken earlier
// would end before the new data.
distribution_tables tables_of(model_run& r) { return {r.rc().ws.array(records_slot), r.rc().ws.array(data_slot)}; }

TEST(Distribution, DataFollowTheArrayLengthAndRedefinitionsAddNewData) {
  model_run r("gauss 2 0 1\ntable 0 1 10 0 ;\ngaus 4 1 2\n");
  size_distributions(r, 3);
  define_distribution(r.rc(), 3);
  define_distribution(r.rc(), 1);
  define_distribution(r.rc(), 3);
  // The start is the array length before the definition: the first gauss starts at 1 and makes the
  // length 4, the table starts at 4 and makes it 8, the second gauss starts at 8. Record 3 now
  // points there, and its old words 1-3 are simply no longer used. The count is 2 pairs for the
  // table but 3 words for the gauss; record 2 stays zero.
  EXPECT_EQ(r.words(records_slot), (std::vector<int32_t>{2, 4, 2, 0, 0, 0, 0, 0, 0, 0, 1, 8, 3, 0, 0}));
  EXPECT_EQ(r.rc().ws.get_ws_array_length(data_slot), 11);  // 1 + 3 + 4 + 3: the last word stays unused
  EXPECT_EQ(r.real(data_slot, 4), 0.0f);
  EXPECT_EQ(r.real(data_slot, 10), 2.0f);
}

struct value_case {
  const char* definition;
  float r;
  float value;
};

TEST(Distribution, ValueOfTablesAndGaussCurves) {
  // A table is linear between its pairs and keeps its end values outside them: at 15, halfway from
  // (10, 0) to (20, 4), it gives 2. A gauss a b c is worth a / c * exp(-((r - b) / c)^2 / 2), so 2
  // 1 1 at 2 gives 2 * exp(-0.5), and a width of 1e-30 gives 2e30 at the centre. That width
  // squared is 0 in float, so dividing by its square would fail there.
  const value_case cases[] = {
      {"table 0 1 10 0 ;", -5, 1},  {"table 0 1 10 0 ;", 5, 0.5f}, {"table 0 1 10 0 ;", 20, 0},
      {"table 0 1 10 0 20 4 ;", 15, 2},
      {"table ;", 3, 0},                                  // no pairs
      {"gauss 2 0 1", 0, 2},  {"gauss 2 1 1", 2, 2.0f * 0.60653066f},
      {"gauss 2 0 0", 0, 0},                              // no width: worth 0
      {"gauss 2 0 1e-30", 0, 2e30f},                      // very narrow: no 0/0
  };
  for (const value_case& c : cases) {
    SCOPED_TRACE(std::string(c.definition) + " at " + std::to_string(c.r));
    model_run r(std::string(c.definition) + "\n");
    size_distributions(r, 1);
    define_distribution(r.rc(), 1);
    const std::optional<float> v = evaluate_distribution(tables_of(r), 1, c.r);
    // Must stop the test here, because reading an empty optional in the next line is undefined.
    ASSERT_TRUE(v.has_value());
    EXPECT_FLOAT_EQ(*v, c.value);
  }
}

TEST(Distribution, UndefinedNumbersHaveNoValue) {
  model_run r("gauss 1 0 1\n");
  size_distributions(r, 2);
  define_distribution(r.rc(), 1);
  const distribution_tables t = tables_of(r);
  EXPECT_FALSE(evaluate_distribution(t, 2, 0).has_value());   // sized, never defined
  EXPECT_FALSE(evaluate_distribution(t, 3, 0).has_value());   // beyond the table
  EXPECT_FALSE(evaluate_distribution(t, 0, 0).has_value());
  // A record whose data lie beyond the data array.
  r.rc().ws.array(records_slot)[1] = 1000;
  // Word 1 of the record is the start of its data; 1000 lies far past the 4 words that one gauss
  // leaves.
  EXPECT_FALSE(evaluate_distribution(tables_of(r), 1, 0).has_value());
}

TEST(Distribution, RefusedDefinitionKeepsTheEarlierOne) {
  const std::pair<const char*, const char*> cases[] = {
      {"table 1 2 3 ;", " error - table entries must be paired"},
      {"spline 1 2", " error - illegal dist option"},
  };
  for (const auto& [text, message] : cases) {
    SCOPED_TRACE(text);
    model_run r(std::string("gauss 1 0 1\n") + text + "\n", text_input::typed);
    size_distributions(r, 1);
    define_distribution(r.rc(), 1);
    // The record holds the kind, start and count, so an unchanged record still leads to the first
    // gauss. The data array is not compared.
    const std::vector<int32_t> before = r.words(records_slot);
    const std::string out = r.captured([&] { define_distribution(r.rc(), 1); });
    EXPECT_EQ(out.rfind(std::string(message) + "\n", 0), 0u) << out;
    EXPECT_EQ(r.words(records_slot), before);
  }
}

// Runs arri text into definition 1 and returns its records.
struct arrival_words {
  // Word 0 is the number the command starts with, word 1 the source kind (0 none, 1 point, 2 line,
  // 3 plane, 4 laser), word 2 the cosine flag, word 3 the decay type and word 5 the number that
  // follows laser.
  std::vector<int32_t> integers;
  // Words 0-2 are the source point, 3-5 its unit vector, then velo, toff, the decay scale, cl, the
  // value of an exp or linear decay, and cg.
  std::vector<float> reals;
};

arrival_words arrival_of(model_run& r) {
  arrival_words a;
  a.integers = r.words(integer_slot);
  for (int32_t w : r.words(real_slot)) a.reals.push_back(std::bit_cast<float>(w));
  return a;
}

// Makes room for a single definition, so the tests can only define number 1. It hands back its
// argument so that the sizing fits inside the call of the command.
model_run& with_arrival_arrays(model_run& r) {
  r.size(integer_slot, arrival_integer_words);
  r.size(real_slot, arrival_real_words);
  return r;
}

TEST(ArrivalTime, OptionsFillTheirWords) {
  model_run r("5 velo 2 toff 0.5 laser 3 1 2 3 0 0 4 cl 0.1 cosine cg 9 decay 2 exp 1.5 ;\n");
  define_arrival_time(with_arrival_arrays(r).rc(), 1);
  const arrival_words a = arrival_of(r);
  EXPECT_EQ(a.integers, (std::vector<int32_t>{5, 4, 1, 4, 0, 3, 0, 0, 0, 0}));
  const std::vector<float> reals{1, 2, 3, 0, 0, 1, 2, 0.5f, 2, 0.1f, 1.5f, 9, 0, 0, 0, 0, 0, 0, 0, 0};
  EXPECT_EQ(a.reals, reals);  // cl before cosine stays
  EXPECT_EQ(r.errors(), 0);
}

struct source_case {
  const char* text;
  int32_t kind;
  std::array<float, 6> qm;
};

TEST(ArrivalTime, SourcesStorePointAndUnitVector) {
  const source_case cases[] = {
      {"1 point 1 2 3 ;", 1, {1, 2, 3, 0, 0, 0}},
      {"1 line 1 2 3 0 3 4 ;", 2, {1, 2, 3, 0, 0.6f, 0.8f}},
      {"1 plane 0 0 1 0 0 -2 ;", 3, {0, 0, 1, 0, 0, -1}},
      // A zero vector refuses the source: the point source stays.
      {"1 poin 1 2 3 plan 7 7 7 0 0 0 ;", 1, {1, 2, 3, 0, 0, 0}},
  };
  for (const source_case& c : cases) {
    SCOPED_TRACE(c.text);
    model_run r(std::string(c.text) + "\n", text_input::typed);
    define_arrival_time(with_arrival_arrays(r).rc(), 1);
    const arrival_words a = arrival_of(r);
    EXPECT_EQ(a.integers[1], c.kind);
    // The vector is scaled to length 1 and keeps its direction: 0 3 4 becomes 0 0.6 0.8, and 0 0
    // -2 becomes 0 0 -1. A point source leaves these three words zero.
    for (std::size_t k = 0; k < 6; ++k) EXPECT_FLOAT_EQ(a.reals[k], c.qm[k]);
    // The default clamps: cl's undefined marker and cg's upper bound.
    EXPECT_TRUE(run::is_undefined_real(a.reals[9]));
    EXPECT_EQ(a.reals[11], 3.16e18f);
  }
}

TEST(ArrivalTime, ErrorsAreReportedAndTheOptionsGoOn) {
  // A typed error drops the rest of its line.
  model_run r("1 velo 2 bogus 3\nplane 0 0 0 0 0 0 toff 8\nvelo 4 ;\n", text_input::typed);
  const std::string out = r.captured([&] { define_arrival_time(with_arrival_arrays(r).rc(), 1); });
  // Both messages are looked for anywhere in the output, since one command writes the two of them.
  EXPECT_NE(out.find(" error - illegal arrival time command\n"), std::string::npos);
  EXPECT_NE(out.find(" error - vector must have positive length\n"), std::string::npos);
  EXPECT_EQ(r.errors(), 0);  // typed errors are not counted
  const arrival_words a = arrival_of(r);
  EXPECT_EQ(a.integers[1], 0);      // the refused plane is not a source
  // The first line stored 2 before bogus was refused; only reading on to the third line turns it
  // into 4.
  EXPECT_EQ(a.reals[6], 4.0f);      // the options after it were read
}

struct decay_case {
  const char* text;
  int32_t decay;
  float scale;
  float value;
};

TEST(ArrivalTime, DecayTypes) {
  // The types r, r2 and r3 store their power as the code, constant is 0, exp 4 and linear 5. In
  // the last case r4 is not known, yet its scale 3 replaces the earlier 2 while the code stays 2,
  // so scale and type can come from different decay options.
  const decay_case cases[] = {
      {"decay 2 constant", 0, 2, 0}, {"deca 2 cons", 0, 2, 0}, {"decay 2 r", 1, 2, 0},
      {"decay 2 r2", 2, 2, 0},       {"decay 2 r3", 3, 2, 0},   {"decay 2 exp 1.5", 4, 2, 1.5f},
      {"decay 2 line 0.3", 5, 2, 0.3f}, {"decay 2 linear 0.3", 5, 2, 0.3f},
      // An unknown decay type leaves the earlier one in force.
      {"decay 2 r2 decay 3 r4", 2, 3, 0},
  };
  for (const decay_case& c : cases) {
    SCOPED_TRACE(c.text);
    model_run r("1 " + std::string(c.text) + " ;\n");
    define_arrival_time(with_arrival_arrays(r).rc(), 1);
    const arrival_words a = arrival_of(r);
    EXPECT_EQ(a.integers[3], c.decay);
    EXPECT_EQ(a.reals[8], c.scale);
    EXPECT_EQ(a.reals[10], c.value);
  }
}

TEST(ArrivalTime, UnknownDecayTypeIsWarnedAbout) {
  model_run r("1 decay 3 r4 ;\n");
  const std::string out = r.captured([&] { define_arrival_time(with_arrival_arrays(r).rc(), 1); });
  // The whole output is compared, so the warning must come alone. The type name fills eight
  // columns, which puts seven blanks between r4 and the next word.
  EXPECT_EQ(out, " warning - decay type r4       ignored\n");
  EXPECT_EQ(r.warnings(), 1);
}

}  // namespace
}  // namespace hf::solver::distributions_test
