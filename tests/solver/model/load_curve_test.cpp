// Load curves: the point lists of lcd and their pair reader, the segments of
// flcd, what a refused or abandoned definition leaves, the bound of the work
// space, and the lcinfo listing.
#include "solver/model/load_curves.h"

#include <gtest/gtest.h>

#include <bit>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "model_run_fixture.h"

namespace hf::solver::load_curve_test {
namespace {

using testing_support::captured;
using testing_support::model_run;
using testing_support::text_input;
using points = std::vector<std::pair<float, float>>;

void expect_points(const points& actual, const points& expected) {
  ASSERT_EQ(actual.size(), expected.size());
  for (std::size_t k = 0; k < expected.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_NEAR(actual[k].first, expected[k].first, 1e-6f);
    EXPECT_NEAR(actual[k].second, expected[k].second, 2e-6f);
  }
}

TEST(PointListLoadCurve, AppendsEachDefinitionOnTheLastWord) {
  model_run r("0 0 1 1 ;\n2.5 -4 ;\n0 0\n1 2 2 4 ;\n");
  r.reserve_curve(1);
  define_load_curve(r.rc(), 1);
  EXPECT_EQ(r.curve_record(1), std::make_pair(2, 1));
  expect_points(r.curve_points(1), {{0, 0}, {1, 1}});
  EXPECT_EQ(r.points_length(), 5);

  r.reserve_curve(4);
  define_load_curve(r.rc(), 4);  // one pair is a curve
  EXPECT_EQ(r.curve_record(4), std::make_pair(1, 5));
  expect_points(r.curve_points(4), {{2.5f, -4}});

  // A redefinition points at new points behind the others; a list may run
  // over several lines.
  define_load_curve(r.rc(), 1);
  EXPECT_EQ(r.curve_record(1), std::make_pair(3, 7));
  expect_points(r.curve_points(1), {{0, 0}, {1, 2}, {2, 4}});
  EXPECT_EQ(r.points_length(), 13);
  EXPECT_EQ(r.curve_record(2), std::make_pair(0, 0));
  EXPECT_FALSE(r.run_ended());
}

TEST(PointListLoadCurve, PromptsWithTheLabelsOfItsList) {
  model_run r("0\n0\n1\n1\n;\n", text_input::typed);
  r.reserve_curve(1);
  define_load_curve(r.rc(), 1);
  EXPECT_EQ(r.prompts, (std::vector<std::string>{" first time coordinate:", " first function value:",
                                                  " ; or next time coordinate:", " next function value:",
                                                  " ; or next time coordinate:"}));
  EXPECT_EQ(r.curve_record(1).first, 2);
}

// Lists that do not end with ";": the message, and the store as it was,
// an earlier definition of the curve included.
TEST(PointListLoadCurve, AnAbandonedListLeavesTheStore) {
  struct abandoned_case {
    std::string_view text;
    std::string_view message;
  };
  constexpr abandoned_case cases[] = {
      {"0 0 1 1 :\n", " illegal termination of the 2D list\n"},
      {"0 0 1 q ;\n", ""},  // the number reader's own report
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    model_run r("5 6 ;\n" + std::string(c.text));
    r.reserve_curve(3);
    define_load_curve(r.rc(), 3);
    const int32_t length = r.points_length();
    r.reserve_curve(4);
    const std::string out = captured([&] {
      define_load_curve(r.rc(), 3);
      define_load_curve(r.rc(), 4);
    });
    if (!c.message.empty()) {
      EXPECT_NE(out.find(c.message), std::string::npos) << out;
      EXPECT_TRUE(r.run_ended());
    }
    expect_points(r.curve_points(3), {{5, 6}});
    EXPECT_EQ(r.curve_record(4).first, 0);
    EXPECT_EQ(r.points_length(), length);
  }
}

// The list is read into a buffer of its own, so it is not bounded by the
// scratch array: 100,000 pairs are more than its 163,845 words hold.
TEST(PointListLoadCurve, ListsLongerThanTheScratchArray) {
  std::string text;
  constexpr int pairs = 100'000;
  for (int k = 0; k < pairs; ++k) text += std::to_string(k) + " " + std::to_string(k % 7) + "\n";
  text += ";\n";
  model_run r(text, text_input::file, 400'000);
  r.reserve_curve(1);
  define_load_curve(r.rc(), 1);
  ASSERT_EQ(r.curve_record(1).first, pairs);
  const points p = r.curve_points(1);
  EXPECT_EQ(p.back(), std::make_pair(99'999.0f, 99'999.0f - 7 * 14'285));
  EXPECT_FALSE(r.run_ended());
}

// A curve the work space cannot hold is refused with its message, before
// anything is stored: a point list, an lp list and a wave segment.
TEST(LoadCurveStore, ACurveTooLongForTheWorkSpaceIsRefused) {
  struct long_case {
    std::string_view kind;
    bool function_curve;
    int pairs;  // of the list; 0: the text as it stands
    std::string_view text;
  };
  constexpr long_case cases[] = {
      {"lcd", false, 3'000, ""},
      {"flcd lp", true, 3'000, "lp "},
      {"flcd sine", true, 0, "lp 0 1 ; sine 5000 1 1 ;\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.kind);
    std::string text = "0 3 ;\n" + std::string(c.text);
    for (int k = 0; k < c.pairs; ++k) text += "1 2\n";
    if (c.pairs > 0) text += ";\n";
    model_run r(text, text_input::file, 50'000);
    r.ws().set_memory_ceiling(r.ws().length());
    r.reserve_curve(2);
    define_load_curve(r.rc(), 2);
    // The room left for points: about 4,000 words.
    ASSERT_TRUE(r.ws().resize_ws_array(run::ws_slot::surface_store,
                                       r.ws().room_left() - run::ws_claim_step_words - 4'000));
    ASSERT_LT(load_curve_room_points(r.ws()), 2'500);
    const int32_t length = r.points_length();
    const std::string out = captured([&] {
      if (c.function_curve) {
        define_function_load_curve(r.rc(), 2);
      } else {
        define_load_curve(r.rc(), 2);
      }
    });
    EXPECT_NE(out.find(" error - load curve too long for the work space\n"), std::string::npos) << out;
    EXPECT_TRUE(r.run_ended());
    if (c.pairs > 0) {
      expect_points(r.curve_points(2), {{0, 3}});
      EXPECT_LE(r.points_length(), length + 2);
    } else {
      expect_points(r.curve_points(2), {{0, 1}});  // the lp segment before the sine
    }
  }
}

struct function_case {
  std::string_view text;
  points expected;
};

// flcd option lists and the points they store. The settings are given
// uneven values so that each one shows in the result.
const function_case function_cases[] = {
    {"sine 4 1 1 ;", {{0.25f, 1}, {0.5f, 0}, {0.75f, -1}, {1, 0}}},
    {"lp 0 0 1 5 ; sine 2 1 1 ;", {{0, 0}, {1, 5}, {1.5f, 0}, {2, 0}}},
    {"lp 0 0 1 1 ; finit 10 ;", {{0, 10}, {1, 11}}},
    {"finit 10 lp 0 0 1 1 ; ;", {{0, 10}, {1, 11}}},
    {"tsca 2 toff 1 lp 0 0 1 1 ; ;", {{1, 0}, {3, 1}}},
    {"phase 90 cosine 2 0 1 ;", {{0.5f, 0}, {1, 0}}},
    {"phas 90 sin 2 0 1 ;", {{0.5f, 1}, {1, 1}}},
    {"fsca 2 foff 1 cosi 1 0 2 ;", {{2, 3}}},
    {"tsca 2 toff 1 tinit 0.5 fsca 3 foff 1 finit 2 lp 1 1 2 2 ; ;", {{3.5f, 6}, {5.5f, 9}}},
    // Later segments start where the earlier ones ended: a wave at its
    // length, a list at its last raw time.
    {"sine 2 0 1 lp 0 4 0.5 6 ; cosine 1 0 0.25 ;", {{0.5f, 0}, {1, 0}, {1, 4}, {1.5f, 6}, {1.75f, 1}}},
    // The initial values move the points stored so far by their change.
    {"tinit 5 lp 0 0 1 1 ; tinit 2 finit -1 ;", {{2, -1}, {3, 0}}},
};

TEST(FunctionLoadCurve, StoresTheSegmentsOfItsOptions) {
  for (const function_case& c : function_cases) {
    SCOPED_TRACE(c.text);
    model_run r(std::string(c.text) + "\n");
    r.reserve_curve(1);
    define_function_load_curve(r.rc(), 1);
    EXPECT_FALSE(r.run_ended());
    // The command grows the points by two words when it starts.
    EXPECT_EQ(r.curve_record(1).second, 1);
    EXPECT_EQ(r.points_length(), 3 + 2 * static_cast<int32_t>(c.expected.size()));
    expect_points(r.curve_points(1), c.expected);
  }
}

// Typed, a refused option or an lp list ended by ":" drops only itself; the
// list still moves the start of the next segment by its last raw time.
TEST(FunctionLoadCurve, TypedErrorsDropOnlyTheirOption) {
  model_run r("foo 1\nlp 0 0 2 1 :\nlp 0 7 ;\n;\n", text_input::typed);
  r.reserve_curve(7);
  const std::string out = captured([&] { define_function_load_curve(r.rc(), 7); });
  EXPECT_NE(out.find(" error - foo      illegal option in the flcd command\n"), std::string::npos) << out;
  EXPECT_NE(out.find(" illegal termination of the lp option of the flcd command\n"), std::string::npos) << out;
  expect_points(r.curve_points(7), {{2, 7}});
}

// A refused flcd keeps the earlier definition of its curve; the new
// definition takes its place at the first point it stores.
TEST(FunctionLoadCurve, TheEarlierCurveStaysUntilTheFirstPoint) {
  struct refusal_case {
    std::string_view text;
    text_input input;
    points expected;
  };
  const refusal_case cases[] = {
      {"sine 0 1 1\n", text_input::file, {{0, 0}, {1, 1}}},
      {"toff 3 phase 10 ;\n", text_input::file, {{0, 0}, {1, 1}}},
      {"lp 0 9 2 q ;\n", text_input::file, {{0, 0}, {1, 1}}},
      {"foo\n;\n", text_input::typed, {{0, 0}, {1, 1}}},
      {"lp 0 9 :\n;\n", text_input::typed, {{0, 0}, {1, 1}}},
      {"foo\nlp 0 9 ;\nsine 0 1 1\n", text_input::typed, {{0, 9}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    model_run r(c.text, c.input);
    r.reserve_curve(3);
    // The earlier curve 3: (0, 0), (1, 1) at element 1.
    ASSERT_TRUE(r.ws().resize_ws_array(run::ws_slot::load_curve_points, 5));
    const std::span<int32_t> p = r.ws().array(run::ws_slot::load_curve_points);
    p[2] = p[3] = std::bit_cast<int32_t>(1.0f);
    r.ws().array(run::ws_slot::load_curves)[4] = 2;
    r.ws().array(run::ws_slot::load_curves)[5] = 1;
    (void)captured([&] { define_function_load_curve(r.rc(), 3); });
    expect_points(r.curve_points(3), c.expected);
  }
}

TEST(FunctionLoadCurve, ANewCurveWithoutPointsStaysUndefined) {
  model_run r("sine -2 1 1\n");
  r.reserve_curve(6);
  const std::string out = captured([&] { define_function_load_curve(r.rc(), 6); });
  EXPECT_NE(out.find(" error - number of points must be positive\n"), std::string::npos) << out;
  EXPECT_EQ(r.curve_record(6).first, 0);
  EXPECT_EQ(r.points_length(), 3);
}

TEST(LoadCurveListing, ListsTheDefinedCurves) {
  model_run r("");
  const auto defined = [&r](int32_t n) { return r.curve_record(n).first > 0; };
  EXPECT_EQ(captured([&] { list_load_curves(r.rc(), 0, defined); }), " There Are No Load Curves\n");
  r.reserve_curve(12);
  r.ws().array(run::ws_slot::load_curves)[0] = 2;
  r.ws().array(run::ws_slot::load_curves)[8] = 100'000;
  r.ws().array(run::ws_slot::load_curves)[22] = 1;
  r.ws().array(run::ws_slot::load_curves)[4] = -1;  // not defined
  EXPECT_EQ(captured([&] { list_load_curves(r.rc(), 12, defined); }),
            " LOAD CURVE DEFINITIONS\n"
            "   load curve number      1 has        2 points\n"
            "   load curve number      5 has   100000 points\n"
            "   load curve number     12 has        1 points\n");
  // A count beyond the directory lists what the directory holds.
  EXPECT_EQ(captured([&] { list_load_curves(r.rc(), 40, defined); }).size(), 23 + 1 + 3 * 48);
}

}  // namespace
}  // namespace hf::solver::load_curve_test
