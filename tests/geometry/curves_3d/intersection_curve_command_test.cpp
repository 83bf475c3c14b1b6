// twsurf through the 3D curve command: the surface store grows before the
// trace so that the typed points and the tracer's rows fit, and a trace the
// work space cannot hold is refused with nothing stored.
#include <gtest/gtest.h>

#include <bit>
#include <string>

#include "../../run/input/command_text_fixture.h"
#include "../../solver/command_text_source.h"
#include "geometry/curves_3d/curve_3d_commands.h"
#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/curves_3d/intersection_curve_command.h"
#include "geometry/surfaces/surface_records.h"
#include "run/input/keyword_reader.h"

namespace hf::geometry {
namespace {

using run::testing_support::captured_output;

constexpr int64_t block_words = 400'000;
constexpr int32_t store_words = 6000;

// A run whose work space cannot grow beyond block_words, with the planes
// z = 1 and y = 2 as surfaces 1 and 2 and a surface store of store_words.
struct twsurf_run {
  run::run_context rc;
  curve_3d_definitions defs;
  expr::expression_state expressions;
  curve_2d_state curves_2d;
  std::unique_ptr<hf::testing_support::command_text_source> source;

  explicit twsurf_run(const std::string& text) {
    EXPECT_TRUE(rc.ws.allocate(block_words, block_words));
    rc.ws.set_memory_ceiling(block_words);
    rc.ws.set_claim_limit(rc.ws.length());
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::surface_store, store_words));
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::surface_table, 5 * 2));
    EXPECT_TRUE(rc.ws.resize_ws_array(run::ws_slot::surface_parameters, 20 * 2));
    define(1, {0, 0, 1, 0, 0, 1});
    define(2, {0, 2, 0, 0, 1, 0});
    source = std::make_unique<hf::testing_support::command_text_source>(rc.io, text, hf::testing_support::text_input::typed);
  }
  void define(int32_t n, std::array<float, 6> plane) {
    rc.ws.array(run::ws_slot::surface_table)[static_cast<std::size_t>(5 * (n - 1))] =
        static_cast<int32_t>(surface_type::plane);
    for (std::size_t w = 0; w < 6; ++w) {
      rc.ws.array(run::ws_slot::surface_parameters)[static_cast<std::size_t>(20 * (n - 1)) + w] =
          std::bit_cast<int32_t>(plane[w]);
    }
  }
  // Runs the next command of the text.
  void next() {
    std::string keyword;
    ASSERT_EQ(run::read_keyword(rc.io, " control>", keyword), 0);
    EXPECT_TRUE(define_3d_curve(rc, defs, expressions, curves_2d, keyword, 0, 0));
  }
  int32_t curve_points() {
    curve3d_reader curve;
    return curve3d_record_of(rc.ws, 1, curve) ? curve.point_count() : -1;
  }
};

// n points alternating between x = 0 and x = 1 near the line y = 2, z = 1:
// every one is further than the thinning scale from the one before, so all
// are kept.
std::string alternating_points(int32_t n) {
  std::string text;
  for (int32_t i = 0; i < n; ++i) text += (i % 2 == 0 ? "0 2.1 1.1\n" : "1 2.1 1.1\n");
  return text;
}

TEST(IntersectionCurveCommand, SurfaceStoreGrowsBeforeTheTrace) {
  // 100 kept points need 5000 + 300 + 5 (16 x 100 - 15) words.
  twsurf_run r("curd 1\ntwsurf 1 2\n" + alternating_points(100) + "; ;\n");
  captured_output out;
  r.next();
  r.next();
  EXPECT_EQ(out.text().find(" error"), std::string::npos) << out.text();
  EXPECT_GE(r.rc.ws.get_ws_array_length(run::ws_slot::surface_store), 5000 + 300 + 5 * (1600 - 15));
  // Back and forth along one line: the thinning leaves the two ends.
  EXPECT_EQ(r.curve_points(), 2);
}

TEST(IntersectionCurveCommand, DenseTypedPointsAllFindARow) {
  // 3000 points 1/3000 apart: the thinning keeps about 40, but all 3000
  // are first copied into the tracer's rows.
  std::string points;
  for (int32_t i = 0; i < 3000; ++i) points += std::to_string(i / 3000.0) + " 2.1 1.1\n";
  twsurf_run r("curd 1\ntwsurf 1 2\n" + points + "; ;\n");
  captured_output out;
  r.next();
  r.next();
  EXPECT_EQ(out.text().find(" error"), std::string::npos) << out.text();
  EXPECT_EQ(r.curve_points(), 2);
}

TEST(IntersectionCurveCommand, TraceBeyondTheWorkSpaceIsRefused) {
  twsurf_run r("curd 1\ntwsurf 1 2\n" + alternating_points(6000) + "; ;\n");
  captured_output out;
  r.next();
  r.next();
  EXPECT_NE(out.text().find(" error - intersection curve does not fit in the work space"), std::string::npos)
      << out.text();
  EXPECT_EQ(out.text().find("too much memory"), std::string::npos);
  EXPECT_EQ(r.rc.ws.get_ws_array_length(run::ws_slot::surface_store), store_words);
  EXPECT_EQ(r.curve_points(), 0);
}

TEST(IntersectionCurveCommand, SurfaceStoreRoomFollowsTheBlock) {
  twsurf_run r("");
  EXPECT_TRUE(surface_store_can_hold(r.rc.ws, store_words));
  EXPECT_TRUE(surface_store_can_hold(r.rc.ws, 100'000));
  EXPECT_FALSE(surface_store_can_hold(r.rc.ws, block_words));
}

}  // namespace
}  // namespace hf::geometry
