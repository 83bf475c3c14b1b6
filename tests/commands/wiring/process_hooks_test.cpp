// The process hooks reach the tables the commands keep: a built-in parameter
// counts the load curves sized so far, and the part phase's tf reads its
// points with the coordinate options of the point queries.
#include "commands/wiring/process_hooks.h"

#include <gtest/gtest.h>

#include <array>

#include "../command_context_fixture.h"
#include "expr/parameters.h"
#include "commands/driver/run_driver.h"
#include "part/transformations/coordinate_transformations.h"

namespace hf::commands {
namespace {

// wire_process_hooks ends the process at the end of a run; a test keeps it.
void wire_for_test(command_context& cc) {
  wire_process_hooks(cc);
  cc.run.io.hooks.on_run_end = [](int) {};
}

TEST(ProcessHooks, NextLoadCurveFollowsTheSizedCount) {
  command_text_run r("");
  wire_for_test(r.cc());
  r.cc().model_data.counts.load_curve_count = 5;
  float real = 0.0f;
  int32_t integer = 0;
  ASSERT_EQ(expr::get_parameter(r.rc().io, r.cc().expressions, "nextlc", real, integer), 0);
  EXPECT_EQ(integer, 6);
  EXPECT_EQ(real, 6.0f);
}

TEST(ProcessHooks, ThreePointTransformationReadsItsPointsByCoordinateOption) {
  // p1 by rt, p2 by cy (radius 2 at 90 degrees: (0, 2, 0)), p3 by rt.
  command_text_run r("tf rt 1 0 0 cy 2 90 0 rt 0 0 5 ;\n");
  wire_for_test(r.cc());
  std::array<float, 9> rotation{};
  std::array<float, 3> translation{};
  std::array<float, part::normal_offset_words> normal{};
  int32_t count = 1;
  const part::transformation_read_status status = part::read_transformation_sequence(
      r.rc().io, r.cc().part->services, rotation, translation, count, part::normal_offset_span(normal));
  EXPECT_EQ(status, part::transformation_read_status::complete);
  EXPECT_EQ(count, 1);
  EXPECT_EQ(translation, (std::array<float, 3>{1, 0, 0}));
  EXPECT_EQ(r.rc().io.messages.error_count, 0);
}

TEST(ProcessHooks, PlaneKindNamesFollowThePlaneTableForTheRun) {
  command_text_run r("1 0 0 0 0 0 5 0.001 syf\n");
  wire_for_test(r.cc());
  r.cc().model_data.services.define_plane(r.rc());
  const auto& kind_name = r.cc().part->face_conditions.plane_kind_name;
  EXPECT_EQ(kind_name(1), "syf     ");
  // The next run starts without planes.
  restore_run_start_state(r.cc());
  EXPECT_EQ(kind_name(1), "        ");
  EXPECT_EQ(r.cc().boundary_planes.highest, 0);
}

}  // namespace
}  // namespace hf::commands
