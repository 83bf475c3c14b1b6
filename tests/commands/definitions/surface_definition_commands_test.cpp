// Surface definition commands: the number check and table sizing of sd,
// the emptying of the tables by purge, and the statuses of the polygon node
// edits, with the surface routines played by small stand-ins.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../command_context_fixture.h"
#include "commands/definitions/surface_definition_commands.h"
#include "part/surface_candidates/surface_curve_tables.h"

namespace hf::commands {
namespace {

using run::testing_support::captured_output;

// The surface count and the definitions asked for, as the surface
// subsystem would keep them.
struct surface_stand_in {
  // Starts at zero surfaces. A test that needs earlier surfaces sets it before running a command.
  int32_t count = 0;
  std::vector<int32_t> defined;
  // Written to the output argument of define_surface, so a test can follow the value into the
  // command state.
  int32_t use_to_report = 0;
  bool curves_forgotten = false;

  surface_command_state state() {
    surface_command_state s;
    s.services.surface_count = [this] { return count; };
    s.services.set_surface_count = [this](int32_t n) { count = n; };
    s.services.define_surface = [this](int32_t n, int32_t& use) {
      defined.push_back(n);
      use = use_to_report;
    };
    s.services.forget_3d_curves = [this] { curves_forgotten = true; };
    return s;
  }
};

int32_t length_of(command_text_run& r, run::ws_slot slot) { return r.rc().ws.get_ws_array_length(slot); }

TEST(SurfaceDefinitionCommands, SdSizesTheTablesForTheNewHighestNumber) {
  command_text_run r("sd 10\nsd 4\n", text_input::typed);
  surface_stand_in surfaces;
  // Three surfaces are already counted, so number 10 raises the count while number 4 does not.
  surfaces.count = 3;
  surfaces.use_to_report = 1;
  surface_command_state state = surfaces.state();
  EXPECT_EQ(define_surface_command(r.cc(), state, r.next_keyword()), handled_code::picture_changed);
  EXPECT_EQ(surfaces.count, 10);
  // The tables hold 20 and 5 words a surface, so 10 surfaces need 200 and 50.
  EXPECT_EQ(length_of(r, run::ws_slot::surface_parameters), 200);
  EXPECT_EQ(length_of(r, run::ws_slot::surface_table), 50);
  // The value the surface routine reported has been carried into the state.
  EXPECT_EQ(state.surface_use, 1);
  // A lower number neither shortens the tables nor lowers the count.
  EXPECT_EQ(define_surface_command(r.cc(), state, r.next_keyword()), handled_code::picture_changed);
  EXPECT_EQ(surfaces.count, 10);
  EXPECT_EQ(length_of(r, run::ws_slot::surface_parameters), 200);
  // Both numbers reach the surface routine in order, although just the first made the tables grow.
  EXPECT_EQ(surfaces.defined, (std::vector<int32_t>{10, 4}));
}

struct refused_number_case {
  std::string_view line;
  std::string_view message;
};

TEST(SurfaceDefinitionCommands, SdRefusesNumbersThatNameNoSurface) {
  // At 20 + 5 words a surface, 50,000,000 surfaces need 1,250,000,000 words, which a 32-bit
  // integer can still hold. 90,000,000 need 2,250,000,000, which is above its limit of
  // 2,147,483,647. Both must end in the same message.
  constexpr refused_number_case cases[] = {
      {"sd 0 sp 0 0 0 1", " error - surface definition number must be positive\n"},
      {"sd -4 sp 0 0 0 1", " error - surface definition number must be positive\n"},
      {"sd 50000000 sp 0 0 0 1", " error - surface definition number is too large for the work space\n"},
      {"sd 90000000 sp 0 0 0 1", " error - surface definition number is too large for the work space\n"},
  };
  for (const refused_number_case& c : cases) {
    SCOPED_TRACE(c.line);
    command_text_run r(std::string(c.line) + "\n", text_input::typed);
    surface_stand_in surfaces;
    surface_command_state state = surfaces.state();
    captured_output out;
    // A refused number returns taken and not picture_changed, because no surface was altered.
    EXPECT_EQ(define_surface_command(r.cc(), state, r.next_keyword()), handled_code::taken);
    // Compares just the start of the output, so text printed after the message does not matter.
    EXPECT_EQ(out.text().substr(0, c.message.size()), c.message);
    EXPECT_TRUE(surfaces.defined.empty());
    EXPECT_EQ(surfaces.count, 0);
    EXPECT_EQ(length_of(r, run::ws_slot::surface_parameters), 0);
    // With typed input an error leaves the run going.
    EXPECT_FALSE(r.rc().io.run_ended);
  }
}

TEST(SurfaceDefinitionCommands, CommandsWithoutTheirRoutineAreRefusedByName) {
  // The input is not marked as typed here, and the error for the missing routine ends the run.
  command_text_run r("sd 1 sp 0 0 0 1\n");
  surface_command_state state;  // nothing wired
  captured_output out;
  EXPECT_EQ(define_surface_command(r.cc(), state, r.next_keyword()), handled_code::taken);
  const std::string message = " error - command sd       is not available in this version\n";
  EXPECT_EQ(out.text().substr(0, message.size()), message);
  EXPECT_TRUE(r.rc().io.run_ended);
  // The table is still empty, so the refusal left no space taken for a surface that could not be
  // defined.
  EXPECT_EQ(length_of(r, run::ws_slot::surface_table), 0);
}

TEST(SurfaceDefinitionCommands, PurgeEmptiesTheSurfaceAndCurveTables) {
  command_text_run r("purge\n", text_input::typed);
  run::work_space& ws = r.rc().ws;
  // The lengths 60 and 15 are those of three surfaces at 20 and 5 words each. All six lengths are
  // set first and grow_ws_arrays is called once, before any array is written.
  ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::surface_parameters, 60));
  ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::surface_table, 15));
  ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::surface_index, 500));
  ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::curve3d_records, 26));
  ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::curve3d_points, 90));
  ASSERT_TRUE(ws.set_ws_array_length(run::ws_slot::curve3d_segments, 20));
  ASSERT_TRUE(ws.grow_ws_arrays());
  // Nonzero marks, so that words left over from before the purge would be noticed at the end.
  for (int32_t& w : ws.array(run::ws_slot::surface_table)) w = 7;
  for (int32_t& w : ws.array(run::ws_slot::curve3d_records)) w = 9;
  surface_stand_in surfaces;
  surfaces.count = 3;
  surface_command_state state = surfaces.state();
  EXPECT_EQ(purge_command(r.cc(), state, r.next_keyword()), handled_code::picture_changed);
  EXPECT_EQ(surfaces.count, 0);
  EXPECT_TRUE(surfaces.curves_forgotten);
  struct slot_length {
    run::ws_slot slot;
    int32_t length;
  };
  // The two tables sized by surface number go to zero length, while the index and the curve arrays
  // keep one word each.
  constexpr slot_length after[] = {{run::ws_slot::surface_parameters, 0}, {run::ws_slot::surface_table, 0},
                                   {run::ws_slot::surface_index, 1},      {run::ws_slot::curve3d_records, 1},
                                   {run::ws_slot::curve3d_points, 1},    {run::ws_slot::curve3d_segments, 1}};
  for (const slot_length& s : after) {
    SCOPED_TRACE(run::slot_number(s.slot));
    EXPECT_EQ(length_of(r, s.slot), s.length);
  }
  // The records come back cleared when the tables grow again.
  ASSERT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 15));
  // The table is back at its old length, but its words read 0 and not the earlier 7.
  for (int32_t w : ws.array(run::ws_slot::surface_table)) EXPECT_EQ(w, 0);
  // The single word that this array keeps was cleared too, from 9 to 0.
  EXPECT_EQ(ws.array(run::ws_slot::curve3d_records)[0], 0);
}

struct polygon_status_case {
  polygon_node_status status;
  std::string_view message;  // "": none
};

TEST(SurfaceDefinitionCommands, PolygonNodeEditsReportTheirStatus) {
  constexpr polygon_status_case cases[] = {
      {polygon_node_status::done, ""},
      {polygon_node_status::illegal_identifier, " error - illegal node point identifier\n"},
      {polygon_node_status::wrong_surface, " error - surface is the wrong type or does not exist\n"},
      {polygon_node_status::illegal_polygon, " error - illegal polygon number in the node identifier\n"},
      {polygon_node_status::illegal_node, " error - illegal node number in the node identifier\n"},
      {polygon_node_status::illegal_coordinate_flag, " error - illegal coordinate flag identifier\n"},
  };
  // Each status is tried with both commands, pvpn and then mvpn, through one routine that notes
  // the mode and returns the status of the case.
  for (const polygon_status_case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.status));
    command_text_run r("pvpn\nmvpn\n", text_input::typed);
    std::vector<polygon_node_edit> modes;
    surface_command_state state;
    state.services.edit_polygon_surface_node = [&](surface_identifier_text&, polygon_node_edit mode) {
      modes.push_back(mode);
      return c.status;
    };
    for (int i = 0; i < 2; ++i) {
      // A fresh capture for each command keeps the message of the first from satisfying the check
      // on the second.
      captured_output out;
      // The result is picture_changed for each status, including those that print an error.
      EXPECT_EQ(polygon_node_command(r.cc(), state, r.next_keyword()), handled_code::picture_changed);
      EXPECT_EQ(out.text().substr(0, c.message.size()), c.message);
      // Comparing zero characters succeeds whatever was printed, so the case without a message
      // needs this check for empty output.
      if (c.message.empty()) {
        EXPECT_EQ(out.text(), "");
      }
    }
    // The command word decides the mode: pvpn sets the node and mvpn adds to it.
    EXPECT_EQ(modes, (std::vector<polygon_node_edit>{polygon_node_edit::set, polygon_node_edit::add}));
  }
}

TEST(SurfaceDefinitionCommands, WrvpsdHandsTheCommandToTheWriter) {
  command_text_run r("wrvpsd\n", text_input::typed);
  int calls = 0;
  surface_command_state state;
  // The writer takes no arguments and returns nothing, so the call count is what shows that it
  // ran, and ran once.
  state.services.write_viewpoint_surface = [&] { ++calls; };
  EXPECT_EQ(write_viewpoint_surface_command(r.cc(), state, r.next_keyword()), handled_code::taken);
  EXPECT_EQ(calls, 1);
}

}  // namespace
}  // namespace hf::commands
