// The trimming loops of a trimmed surface as its constructor gathers them:
// a loop far longer than any fixed loop area keeps all its points, loops
// are mapped into the widened box of the outer loop within the range, and
// a loop that cannot be built gives the surface up with the domain warning.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "../surfaces/surface_session.h"
#include "geometry/nurbs/trimmed_iges_surface.h"

namespace hf::geometry {
namespace {

void circle(double cu, double cv, double r, int32_t n, trimmed::trim_loop_samples& loop) {
  for (int32_t k = 0; k <= n; ++k) {
    const double a = 2 * std::numbers::pi * (k % n) / n;
    loop.u.push_back(cu + r * std::cos(a));
    loop.v.push_back(cv + r * std::sin(a));
  }
  loop.member_starts = {1, n + 1};
  loop.extent = {cu - r, cu + r, cv - r, cv + r};
}

TEST(TrimmedSurfaceLoops, LongLoopsKeepEveryPointAndShareTheOuterBox) {
  surface_session s;
  s.ctx.state = &s.state;
  trimmed_definition_call call;
  const trimmed_detail::trim_loop_build build = [](int32_t curve, trimmed::trim_loop_samples& loop) {
    if (curve == 1) circle(0.5, 0.5, 0.45, 30'000, loop);
    else circle(0.5, 0.5, 0.1, 200, loop);
    return trim_loop_built;
  };
  trimmed::trimmed_surface_loops loops;
  trimmed_detail::trimmed_loop_box box;
  const std::vector<int32_t> curves{1, 2};
  ASSERT_TRUE(trimmed_detail::assemble_trim_loops(s.ctx, call, 1, curves, {0.0, 1.0, 0.0, 0.9}, build, true, loops, box));
  EXPECT_EQ(loops.starts, (std::vector<int32_t>{1, 30'002, 30'203}));
  EXPECT_EQ(loops.piece_bounds, (std::vector<int32_t>{1, 30'001, 30'002, 30'202}));
  // The outer box widened by 1 %, clamped at the range's v end.
  EXPECT_NEAR(box.umin, 0.041, 1e-12);
  EXPECT_DOUBLE_EQ(box.vmax, 0.9);
  EXPECT_FLOAT_EQ(loops.u[0], static_cast<float>((0.95 - box.umin) * box.su));
  EXPECT_EQ(call.status, trimmed_definition_status::not_read);  // nothing given up
}

TEST(TrimmedSurfaceLoops, LoopOutsideTheDomainGivesTheSurfaceUp) {
  surface_session s;
  trimmed_definition_call call;
  s.ctx.current.word(1) = 3.0f;  // a parameter word handed back
  const trimmed_detail::trim_loop_build build = [](int32_t curve, trimmed::trim_loop_samples& loop) {
    if (curve == 1) {
      circle(0.5, 0.5, 0.4, 40, loop);
      return trim_loop_built;
    }
    return trim_loop_outside_domain;
  };
  trimmed::trimmed_surface_loops loops;
  trimmed_detail::trimmed_loop_box box;
  const std::vector<int32_t> curves{1, 2};
  EXPECT_FALSE(trimmed_detail::assemble_trim_loops(s.ctx, call, 1, curves, {0.0, 1.0, 0.0, 1.0}, build, true, loops, box));
  EXPECT_EQ(call.status, trimmed_definition_status::substitute);
  EXPECT_EQ(call.block[0], 3.0f);
}

}  // namespace
}  // namespace hf::geometry
