// Detonation points and tracer particles: the records of point and lnpt,
// the time in force, appending after earlier points, and the refusals.
#include "solver/model/discrete_points.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "model_run_fixture.h"
#include "run/text/text_utilities.h"

namespace hf::solver::discrete_points_test {
namespace {

using testing_support::model_run;
using testing_support::text_input;
using record = std::array<float, discrete_point_words>;

// Runs the point commands and reads their result back from the work space, where both commands
// append six-word records to one shared array. The first word tells the two apart, 1 for detp and
// 2 for trp; then come the three coordinates, the value read ahead of the options (0 for free, 1
// for fixed) and the time. The tests compare whole records, so the order of appending counts as
// well.
std::vector<record> points_of(model_run& r) {
  std::vector<record> out;
  const std::vector<int32_t> w = r.words(run::ws_slot::discrete_points);
  // Only whole records are taken: 14 words would give the records at 0 and 6, and the last two
  // words would be passed over.
  for (std::size_t k = 0; k + discrete_point_words <= w.size(); k += discrete_point_words) {
    record rec{};
    // The work space keeps reals as their bit patterns in integer words. A plain conversion would
    // turn the stored 1.0f into 1065353216.
    for (std::size_t i = 0; i < rec.size(); ++i) rec[i] = std::bit_cast<float>(w[k + i]);
    out.push_back(rec);
  }
  return out;
}

void define(model_run& r, std::string_view keyword) {
  define_tracer_or_detonation(r.rc(), run::pad_right(keyword, run::keyword_length));
}

struct points_case {
  const char* keyword;
  const char* text;
  std::vector<record> records;
};

TEST(DiscretePoints, OptionsAppendTheirRecords) {
  // A time holds for the points after it, so the first detp point keeps 0 and the second gets 2.5.
  // The count of lnpt includes both ends: 5 points from 10 to 0 lie 10 / 4 = 2.5 apart. A count of
  // 1 leaves no interval to divide by, and 0 or -4 append nothing and raise no error.
  const points_case cases[] = {
      {"detp", "3 point 1 2 3 time 2.5 poin 4 5 6 ;", {{1, 1, 2, 3, 3, 0}, {1, 4, 5, 6, 3, 2.5f}}},
      {"trp", "free lnpt 0 0 0 1 0 0 3 ;", {{2, 0, 0, 0, 0, 0}, {2, 0.5f, 0, 0, 0, 0}, {2, 1, 0, 0, 0, 0}}},
      {"trp", "fixed time 1 lnpt 1 2 3 9 9 9 1 ;", {{2, 1, 2, 3, 1, 1}}},  // one point: the first
      {"trp", "fixed lnpt 1 2 3 9 9 9 0 lnpt 1 2 3 9 9 9 -4 ;", {}},
      {"detp", "7 lnpt 0 10 0 0 0 0 5 ;",
       {{1, 0, 10, 0, 7, 0}, {1, 0, 7.5f, 0, 7, 0}, {1, 0, 5, 0, 7, 0}, {1, 0, 2.5f, 0, 7, 0}, {1, 0, 0, 0, 7, 0}}},
  };
  for (const points_case& c : cases) {
    SCOPED_TRACE(c.text);
    model_run r(std::string(c.text) + "\n");
    define(r, c.keyword);
    EXPECT_EQ(r.errors(), 0);
    EXPECT_EQ(points_of(r), c.records);
  }
}

TEST(DiscretePoints, LaterCommandsAppendAfterEarlierPoints) {
  model_run r("2 point 1 1 1 ;\nfree point 2 2 2 ;\n");
  define(r, "detp");
  define(r, "trp");
  EXPECT_EQ(points_of(r), (std::vector<record>{{1, 1, 1, 1, 2, 0}, {2, 2, 2, 2, 0, 0}}));
}

TEST(DiscretePoints, RefusalsKeepThePointsAppendedBefore) {
  struct refused_case {
    const char* keyword;
    const char* text;
    const char* message;
    // Records left after the refusal. The word loose is refused before a point is read, so 0
    // remain; pnt comes after a stored point, and that one is not taken back.
    std::size_t kept;
  };
  const refused_case cases[] = {
      {"trp", "loose point 1 1 1 ;", " error - illegal tracer particles option", 0},
      {"detp", "1 point 1 1 1 pnt 2 2 2 ;", " error - illegal option in discrete point input", 1},
  };
  for (const refused_case& c : cases) {
    SCOPED_TRACE(c.text);
    model_run r(std::string(c.text) + "\n", text_input::typed);
    const std::string out = r.captured([&] { define(r, c.keyword); });
    EXPECT_EQ(out.rfind(std::string(c.message) + "\n", 0), 0u) << out;
    EXPECT_EQ(points_of(r).size(), c.kept);
  }
}

}  // namespace
}  // namespace hf::solver::discrete_points_test
