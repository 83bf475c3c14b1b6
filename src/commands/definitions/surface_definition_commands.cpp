// Surface definition commands: the number check and table sizing of "sd",
// the emptying of the surface and 3D curve tables by "purge", and the hand-
// over of "wrvpsd", "pvpn" and "mvpn" to the surface routines.
#include "commands/definitions/surface_definition_commands.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string_view>

#include "commands/command_context.h"
#include "geometry/surfaces/surface_records.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"

namespace hf::commands {
namespace {


int32_t current_surface_count(const surface_services& s) { return s.surface_count ? s.surface_count() : 0; }

// The length in words of a surface table that holds n surfaces of
// words_per_surface words; never shorter than it is now.
int64_t surface_table_length(const run::work_space& ws, run::ws_slot slot, int words_per_surface, int32_t n) {
  return std::max<int64_t>(int64_t{words_per_surface} * n, ws.get_ws_array_length(slot));
}

// Whether the work space can still give the words that tables of n
// surfaces would add, so that a number far beyond it is refused before
// anything is allocated instead of exhausting the work space.
bool work_space_can_hold_surfaces(const run::work_space& ws, int32_t n) {
  const int64_t parameters = surface_table_length(ws, run::ws_slot::surface_parameters, geometry::surface_parameter_words, n);
  const int64_t headers = surface_table_length(ws, run::ws_slot::surface_table, geometry::surface_header_words, n);
  if (parameters > std::numeric_limits<int32_t>::max()) return false;
  const int64_t added = parameters - ws.get_ws_array_length(run::ws_slot::surface_parameters) + headers -
                        ws.get_ws_array_length(run::ws_slot::surface_table);
  const int64_t limit = std::max(ws.length(), ws.reserved_length());
  return added <= limit - ws.ws_used_end();
}

// Lengthens the tables to n surfaces and raises the count. False when the
// work space failed to give the words (it reported that; nothing is raised).
bool make_room_for_surface(run::work_space& ws, const surface_services& s, int32_t n) {
  if (n <= current_surface_count(s)) return true;
  const int64_t parameters = surface_table_length(ws, run::ws_slot::surface_parameters, geometry::surface_parameter_words, n);
  const int64_t headers = surface_table_length(ws, run::ws_slot::surface_table, geometry::surface_header_words, n);
  if (!ws.set_ws_array_length(run::ws_slot::surface_parameters, parameters) ||
      !ws.set_ws_array_length(run::ws_slot::surface_table, headers) || !ws.grow_ws_arrays()) {
    return false;
  }
  if (s.set_surface_count) s.set_surface_count(n);
  return true;
}

void clear_array(run::work_space& ws, run::ws_slot slot) {
  const std::span<int32_t> words = ws.array(slot);
  std::fill(words.begin(), words.end(), 0);
}

std::string_view polygon_node_message(polygon_node_status status) {
  switch (status) {
    case polygon_node_status::illegal_identifier: return " error - illegal node point identifier";
    case polygon_node_status::wrong_surface: return " error - surface is the wrong type or does not exist";
    case polygon_node_status::illegal_polygon: return " error - illegal polygon number in the node identifier";
    case polygon_node_status::illegal_node: return " error - illegal node number in the node identifier";
    case polygon_node_status::illegal_coordinate_flag: return " error - illegal coordinate flag identifier";
    case polygon_node_status::done: break;
  }
  return {};
}

}  // namespace

handled_code refuse_unavailable_command(run::command_io& io, const std::string& keyword) {
  run::report_input_error(io, run::not_available_message(keyword));
  return handled_code::taken;
}

namespace {

// The part loops ask again for a number that could not be read or is not
// positive. The run's end stops the asking, and so does a long run of
// refusals, so that input which never gives a number cannot hold the loop.
bool read_part_surface_number(run::command_io& io, int32_t& n) {
  constexpr int max_refusals = 1000;
  for (int refusals = 0; refusals < max_refusals && !io.run_ended; ++refusals) {
    float real = 0.0f;
    if (run::read_integer_number(io, " surface definition number:", real, n) != 0) continue;
    if (n > 0) return true;
    run::write_message(io, " error - surface definition number must be positive");
  }
  return false;
}

}  // namespace

handled_code define_surface_command(command_context& cc, surface_command_state& state, const std::string& keyword) {
  const surface_services& s = state.services;
  run::command_io& io = cc.run.io;
  if (!s.define_surface) return refuse_unavailable_command(io, keyword);
  float real = 0.0f;
  int32_t n = 0;
  if (io.phase_word == 2) {
    if (!read_part_surface_number(io, n)) return handled_code::taken;
  } else {
    if (run::read_integer_number(io, " surface definition number:", real, n) != 0) return handled_code::taken;
    if (n <= 0) {
      run::report_input_error(io, " error - surface definition number must be positive");
      return handled_code::taken;
    }
  }
  if (!work_space_can_hold_surfaces(cc.run.ws, n)) {
    run::report_input_error(io, " error - surface definition number is too large for the work space");
    return handled_code::taken;
  }
  if (!make_room_for_surface(cc.run.ws, s, n)) return handled_code::taken;
  s.define_surface(n, state.surface_use);
  return handled_code::picture_changed;
}

handled_code purge_command(command_context& cc, surface_command_state& state, const std::string&) {
  run::work_space& ws = cc.run.ws;
  clear_array(ws, run::ws_slot::surface_table);
  clear_array(ws, run::ws_slot::curve3d_records);
  const surface_services& s = state.services;
  if (s.set_surface_count) s.set_surface_count(0);
  if (s.forget_3d_curves) s.forget_3d_curves();
  // Shortening never needs words, and the one-word arrays only fail when
  // the work space is exhausted, which the work space reports itself.
  (void)ws.resize_ws_array(run::ws_slot::surface_parameters, 0);
  (void)ws.resize_ws_array(run::ws_slot::surface_table, 0);
  (void)ws.resize_ws_array(run::ws_slot::surface_index, 1);
  (void)ws.resize_ws_array(run::ws_slot::curve3d_records, 1);
  (void)ws.resize_ws_array(run::ws_slot::curve3d_points, 1);
  (void)ws.resize_ws_array(run::ws_slot::curve3d_segments, 1);
  return handled_code::picture_changed;
}

handled_code write_viewpoint_surface_command(command_context& cc, surface_command_state& state,
                                             const std::string& keyword) {
  if (!state.services.write_viewpoint_surface) return refuse_unavailable_command(cc.run.io, keyword);
  state.services.write_viewpoint_surface();
  return handled_code::taken;
}

handled_code viewpoint_surfaces_command(command_context& cc, surface_command_state& state, const std::string& keyword) {
  run::command_io& io = cc.run.io;
  if (!state.services.define_viewpoint_surfaces) return refuse_unavailable_command(io, keyword);
  float real = 0.0f;
  int32_t first = 0;
  if (run::read_integer_number(io, " first surface definition number:", real, first) != 0) return handled_code::taken;
  if (first < 1) {
    run::report_input_error(io, " error - surface definition number must be positive");
    return handled_code::taken;
  }
  if (!work_space_can_hold_surfaces(cc.run.ws, first)) {
    run::report_input_error(io, " error - surface definition number is too large for the work space");
    return handled_code::taken;
  }
  state.services.define_viewpoint_surfaces(first, state.surface_use);
  return handled_code::picture_changed;
}

handled_code polygon_node_command(command_context& cc, surface_command_state& state, const std::string& keyword) {
  run::command_io& io = cc.run.io;
  if (!state.services.edit_polygon_surface_node) return refuse_unavailable_command(io, keyword);
  const polygon_node_edit mode = run::keyword_is(keyword, "mvpn") ? polygon_node_edit::add : polygon_node_edit::set;
  surface_identifier_text identifier = run::blank_text<surface_identifier_columns>();
  const polygon_node_status status = state.services.edit_polygon_surface_node(identifier, mode);
  const std::string_view message = polygon_node_message(status);
  // A refused coordinate keyword has been reported by its reader already:
  // the line is dropped once, and only the message is added.
  if (status == polygon_node_status::illegal_coordinate_flag) run::write_message(io, message);
  else if (!message.empty()) run::report_input_error(io, message);
  return handled_code::picture_changed;
}

}  // namespace hf::commands
