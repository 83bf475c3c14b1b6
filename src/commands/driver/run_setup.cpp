// Run set-up: what every run does before its control phase.
#include "commands/driver/run_setup.h"

#include <bit>
#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "commands/command_context.h"
#include "platform/command_line.h"
#include "platform/demo_file_store.h"
#include "platform/window/popup_menu_definitions.h"
#include "run/messages/end_of_run.h"
#include "run/messages/file_error_reports.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/units/unit_files.h"
#include "run/work_space/work_space.h"

namespace hf::commands {
namespace {

// The name an input error reports for commands read from standard input.
constexpr std::string_view standard_input_name = "standard input";

// The error text of the last failure, indented; empty when there is none.
std::string error_text_line() {
  std::string text;
  run::get_last_error_text(text);
  const int n = run::trimmed_length(text);
  return n > 0 ? std::string(20, ' ') + text.substr(0, static_cast<std::size_t>(n)) : std::string{};
}

// After a scratch file could not be created: the folder and why, indented
// as the error text.
std::string scratch_failure_line(int status) {
  return std::string(20, ' ') + run::name_and_reason(run::scratch_folder(), status);
}

// A start-up error: its lines (an empty one is left out) on standard output,
// kept as the run's last error, so that the box and standard error of the
// error end show them as they show an error inside a command file; then the
// error end of the run.
void end_run_on_start_error(run::command_io& io, std::initializer_list<std::string> lines) {
  std::string kept;
  for (const std::string& line : lines) {
    if (line.empty()) continue;
    print_line(line);
    if (!kept.empty()) kept += '\n';
    kept += line;
  }
  io.messages.last_error = kept;
  io.messages.last_error_place.clear();
  run::end_run(io, 2);
}

// The scratch files of a run, opened in this order.
struct scratch_unit {
  int unit;
  run::unit_access access;
  int record_length;  // bytes, direct access only
};
constexpr scratch_unit run_scratch_units[] = {
    {14, run::unit_access::direct, 68},    // quadratic shells, 17 words
    {15, run::unit_access::direct, 120},   // beams, 30 words
    {16, run::unit_access::direct, 88},    // 20-node solids, 22 words
    {17, run::unit_access::sequential, 0}, // part snapshots, 512-word records
    {18, run::unit_access::direct, 40},    // boundary and load records, 10 words
    {28, run::unit_access::direct, 16},    // block-interface records, 4 words
    {7, run::unit_access::direct, 2052},   // the global point file
    {8, run::unit_access::direct, 68},     // shells, 17 words
    {9, run::unit_access::direct, 40},     // solid elements, 10 words
};

// 8-bit reversal of i.
int32_t reverse8(int32_t i) {
  int32_t r = 0;
  for (int b = 0; b < 8; ++b) {
    if (i & (1 << b)) r |= 1 << (7 - b);
  }
  return r;
}

}  // namespace

void print_line(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fputc('\n', stdout);
}

std::string version_line() {
  return " HEXFORGE VERSION" + run::pad_right(" 1.3.19 ", 8) + " DATE " + run::pad_right("09/08/97", 8);
}

std::string_view notice_line() {
  return " Hexforge mesh generator - Quorvel Numerical Solutions, Inc.";
}

void open_run_files(run::run_context& rc, std::string_view command_file) {
  run::command_io& io = rc.io;
  io.input_unit = io.console_input_unit;
  io.output_file_name = platform::output_file_argument();

  print_line("");
  print_line("");
  print_line(version_line());
  print_line(notice_line());

  for (int unit : {87, 88, 89}) {
    if (const int status = io.units.open_scratch(unit, run::unit_form::unformatted, run::unit_access::sequential);
        status != run::io_ok) {
      end_run_on_start_error(io, {" Hexforge : Error : Cannot create temporary file",
                                  "                    (unit = " + std::to_string(unit) + ")",
                                  scratch_failure_line(status)});
      return;
    }
  }

  const std::string name = command_file.empty() ? std::string{}
                                                : std::string(command_file.substr(0, run::trimmed_length(command_file)));
  if (!name.empty()) {
    // The store first; a name it does not hold is a file of the file system.
    std::string temp_path;
    bool opened = false;
    if (platform::extract_demo_file(name, temp_path) > 0) {
      opened = io.units.open_input(12, temp_path, name, /*delete_on_close=*/true) == run::io_ok;
    } else {
      opened = io.units.open_input(12, name, name) == run::io_ok;
    }
    if (!opened) {
      end_run_on_start_error(io, {" Hexforge : Error : Cannot open specified input file",
                                  "                    (file = " + name + ")", error_text_line()});
      return;
    }
    io.input_unit = 12;
  } else if (!platform::standard_input_is_terminal()) {
    // Commands piped in or redirected from a file are a command file, with
    // windows and without: an input error ends the run, as it would with
    // "i=", and what the file does not end is typed in the command window.
    if (io.units.open_standard_input(12, standard_input_name) != run::io_ok) {
      end_run_on_start_error(io, {" Hexforge : Error : Cannot open specified input file", error_text_line()});
      return;
    }
    io.input_unit = 12;
  }

  (void)open_scratch_units(rc);
}

bool open_scratch_units(run::run_context& rc) {
  run::command_io& io = rc.io;
  for (const scratch_unit& s : run_scratch_units) {
    if (const int status = io.units.open_scratch(s.unit, run::unit_form::unformatted, s.access, s.record_length);
        status != run::io_ok) {
      end_run_on_start_error(io, {" Hexforge : Error : Cannot create temporary file",
                                  "                    (unit = " + run::format_integer(s.unit, 2) + ")",
                                  scratch_failure_line(status)});
      return false;
    }
  }
  return true;
}

bool set_up_run(run::run_context& rc) {
  rc.io.escape_character = '\x1b';
  rc.io.tab_character = '\t';
  rc.bit_reversal_table[0] = 0;
  for (int32_t i = 1; i < 256; ++i) rc.bit_reversal_table[i] = reverse8(i) * (1 << 20);
  // Popup menus are made afresh in each run.
  platform::window::mark_popup_menus_uninitialised();
  return set_up_run_state(rc);
}

bool set_up_run_state(run::run_context& rc) {
  // Every sizing below can exhaust the work space, which ends the run: stop
  // at the first failure.
  run::work_space& ws = rc.ws;
  rc.raster = run::raster_size{};
  const int32_t surface_store_length = rc.raster.buffer_length + 8'192;
  if (!ws.set_ws_array_length(run::ws_slot::surface_store, surface_store_length)) return false;
  if (!ws.set_ws_array_length(run::ws_slot::global_nodes, rc.raster.buffer_length)) return false;
  if (!ws.set_ws_array_length(run::ws_slot::part_picture_raster, 3 * (rc.raster.pixel_count / 32) + rc.raster.pixel_count / 2 + 1)) {
    return false;
  }
  if (!ws.grow_ws_arrays()) return false;

  rc.model_extent = run::extent_box{};
  run::reset_point_buffer(rc.points);
  rc.points.point_record_number = 0;
  run::reset_scratch_record_files(rc.scratch);
  run::math_constants& c = rc.constants;
  c.degrees_to_radians = std::atan(1.0f) / 45.0f;
  c.pi = c.degrees_to_radians * 180.0f;
  c.one_sixth = 1.0f / 6.0f;
  c.one_27th = 1.0f / 27.0f;
  c.four_pi_over_3 = 4.0f * c.pi / 3.0f;
  c.two_pi_over_3 = 2.0f * c.pi / 3.0f;
  c.one_third = 1.0 / 3.0;
  c.max_exp_argument = 128.0f * std::log(2.0f);

  if (!ws.claim_work_space_words(1, 200)) return false;
  rc.state.set_up_for_run();

  // The start arrays, in the order of their creation (slot, length).
  struct start_array {
    run::ws_slot slot;
    int32_t length;
  };
  static constexpr start_array start_arrays[] = {
      {run::ws_slot::curve2d_data, 3},
      {run::ws_slot::reserved_11, 1},
      {run::ws_slot::part_ranges, 1},
      {run::ws_slot::part_values, 1},
      {run::ws_slot::global_matrices, 1},
      {run::ws_slot::global_translations, 1},
      {run::ws_slot::local_matrices, 1},
      {run::ws_slot::local_translations, 1},
      {run::ws_slot::discrete_points, 1},
      {run::ws_slot::reserved_36, 1},
      {run::ws_slot::part_picture_faces, 1},
      {run::ws_slot::load_curves, 1},
      {run::ws_slot::load_curve_points, 1},
      {run::ws_slot::slide_material_lists, 1},
      {run::ws_slot::material_headers, 1},
      {run::ws_slot::material_properties, 1},
      {run::ws_slot::display_points, 1},
      {run::ws_slot::material_extra, 1},
      {run::ws_slot::eos_curves, 1},
      {run::ws_slot::node_display_bits, 1},
      {run::ws_slot::part_node_records, 1},
      {run::ws_slot::composite_surface_members, 1},
      {run::ws_slot::block_interfaces, 1},
      {run::ws_slot::surface_index, 1},
      {run::ws_slot::iges_parameters, 2},
      {run::ws_slot::iges_entities, 1},
      {run::ws_slot::nurbs_scratch, 1},
      {run::ws_slot::nurbs_evaluation_cache, 1},
      {run::ws_slot::lamina_blocks, 1},
      {run::ws_slot::lamina_blocks, 0},
      {run::ws_slot::curve3d_records, 1},
      {run::ws_slot::curve3d_points, 1},
      {run::ws_slot::curve3d_segments, 1},
      {run::ws_slot::picture_items, 1},
      {run::ws_slot::beam_integration_rules, 1},
      {run::ws_slot::shell_integration_rules, 1},
      {run::ws_slot::iges_cache_index, 1},
      {run::ws_slot::boundary_face_nodes, 1},
      {run::ws_slot::part_history, 1},
      {run::ws_slot::reserved_133, 100},
      {run::ws_slot::buoyancy_material_lists, 1},
      {run::ws_slot::iges_cache_index, 0},
      {run::ws_slot::reserved_138, 13},
      {run::ws_slot::reserved_139, 13},
      {run::ws_slot::reserved_140, 13},
      {run::ws_slot::reserved_141, 13},
      {run::ws_slot::reserved_142, 13},
      {run::ws_slot::reserved_143, 13},
      {run::ws_slot::reserved_144, 13},
      {run::ws_slot::reserved_145, 13},
      {run::ws_slot::point_sets, 1},
      {run::ws_slot::point_sets, 0},
  };
  for (const start_array& a : start_arrays) {
    if (!ws.resize_ws_array(a.slot, a.length)) return false;
  }
  for (run::ws_slot slot : {run::ws_slot::slide_material_lists, run::ws_slot::material_extra,
                            run::ws_slot::beam_integration_rules, run::ws_slot::shell_integration_rules}) ws.set_real_word(ws.get_ws_array_offset(slot), -1.0f);
  ws.word(ws.get_ws_array_offset(run::ws_slot::part_node_records)) = 0;

  // The node-set arrays: from here on they are the last arrays of the work
  // space, and the node-set headers start as the free list 0, 0, -1, 0.
  if (!ws.resize_ws_array(run::ws_slot::node_set_descriptions, 1) || !ws.resize_ws_array(run::ws_slot::node_set_descriptions, 0)) return false;
  if (!ws.resize_ws_array(run::ws_slot::node_set_headers, 4)) return false;
  const int64_t sets = ws.get_ws_array_offset(run::ws_slot::node_set_headers);
  ws.word(sets) = 0;
  ws.word(sets + 1) = 0;
  ws.word(sets + 2) = -1;
  ws.word(sets + 3) = 0;
  if (!ws.resize_ws_array(run::ws_slot::node_set_cells, 1) || !ws.resize_ws_array(run::ws_slot::node_set_cells, 0)) return false;
  return ws.resize_ws_array(run::ws_slot::reserved_133, 0);
}

}  // namespace hf::commands
