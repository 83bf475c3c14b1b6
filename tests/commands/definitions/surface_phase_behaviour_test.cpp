// The phase-dependent parts of sd: the part loops ask again for a number
// that is not positive, and a surface typed in the merge phase asks for the
// model extent again when the last one was empty.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/wiring/run_hooks.h"
#include "commands/definitions/surface_definition_commands.h"
#include "merge/merge_context.h"
#include "merge/merge_loop.h"
#include "merge/merge_state.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

TEST(SurfacePhaseBehaviour, PartPhaseAsksAgainForAPositiveNumber) {
  command_text_run r("sd 0 -3 2\n");
  r.rc().io.phase_word = 2;
  std::vector<int32_t> defined;
  int32_t count = 0;
  surface_command_state state;
  state.services.surface_count = [&] { return count; };
  state.services.set_surface_count = [&](int32_t n) { count = n; };
  state.services.define_surface = [&](int32_t n, int32_t&) { defined.push_back(n); };
  captured_output out;
  EXPECT_EQ(define_surface_command(r.cc(), state, r.next_keyword()), handled_code::picture_changed);
  EXPECT_EQ(defined, std::vector<int32_t>{2});
  const std::string message = " error - surface definition number must be positive\n";
  EXPECT_EQ(out.text().substr(0, 2 * message.size()), message + message);
  EXPECT_FALSE(r.rc().io.run_ended);
}

TEST(SurfacePhaseBehaviour, MergePhaseSurfaceRecomputesAnEmptyExtent) {
  for (const int32_t phase : {2, 3}) {
    SCOPED_TRACE(phase);
    command_text_run r("sd 1 sp 0 0 0 1\n", text_input::typed);
    merge::merge_session session;
    merge::merge_hooks hooks;
    wire_run_hooks(r.cc(), session, hooks);
    r.rc().io.phase_word = phase;
    session.phase().picture.empty_extent_flag = 1;
    captured_output out;
    (void)define_surface_command(r.cc(), r.cc().surfaces, r.next_keyword());
    EXPECT_EQ(session.phase().picture.empty_extent_flag, phase == 3 ? 2 : 1);
  }
}

}  // namespace
}  // namespace hf::commands
