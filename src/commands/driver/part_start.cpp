// Part start: opens the part's range and value records, resets the state a
// part starts from, runs the set-up of the part's kind, generates the part
// once for every combination of the replication levels and the part's own
// repeat lists, then releases the part's arrays and closes its range record.
// Block, cylinder, plate, disk and beam parts are built here, trisf parts
// through trisf_part.cpp, and the parts read from another program's mesh
// (readmesh, viewpoin; a NASTRAN deck is generated once a copy like a block).
// A sphere part matches no set-up and goes through its copies empty; any
// other keyword is refused, and a refused or abandoned part gives its number
// back.
#include "commands/driver/part_start.h"
#include "commands/driver/trisf_part.h"

#include <algorithm>
#include <array>
#include <functional>
#include <optional>
#include <utility>

#include "commands/command_context.h"
#include "commands/definitions/node_set_regions.h"
#include "commands/wiring/part_hooks.h"
#include "io/cfd/super_blocks/super_block_records.h"
#include "io/mesh_readers/dyna3d_deck_reader.h"
#include "io/mesh_readers/neutral_part_reader.h"
#include "io/mesh_readers/part_mesh_reset.h"
#include "io/mesh_readers/viewpoint_part_reader.h"
#include "io/nastran/nastran_first_pass.h"
#include "io/nastran/nastran_second_pass.h"
#include "merge/node_sets/node_set_store.h"
#include "part/completion/block_copy.h"
#include "part/completion/element_output.h"
#include "part/completion/end_of_part.h"
#include "part/beams/beam_part.h"
#include "part/index_space/part_history.h"
#include "part/index_space/partition_regions.h"
#include "part/options/part_options.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/block_part_setup.h"
#include "part/part_loop/part_loop.h"
#include "part/plate_parts/plate_parts.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/work_space/part_records.h"
#include "run/text/text_utilities.h"

namespace hf::commands {
namespace {

enum class part_kind { block, plate, beam, sphere, readmesh, viewpoint, trisf, unavailable };

part_kind kind_of(const std::string& keyword) {
  for (std::string_view word : {"bloc", "block", "cyli", "cylinder"}) {
    if (run::keyword_is(keyword, word)) return part_kind::block;
  }
  if (run::keyword_is(keyword, "plate") || run::keyword_is(keyword, "disk")) return part_kind::plate;
  for (std::string_view word : {"beam", "cbeam", "sbeam"}) {
    if (run::keyword_is(keyword, word)) return part_kind::beam;
  }
  if (run::keyword_is(keyword, "sphe") || run::keyword_is(keyword, "sphere")) return part_kind::sphere;
  if (run::keyword_is(keyword, "readmesh")) return part_kind::readmesh;
  if (run::keyword_is(keyword, "viewpoin")) return part_kind::viewpoint;
  if (run::keyword_is(keyword, "trisf")) return part_kind::trisf;
  return part_kind::unavailable;
}

// The readers of readmesh's " type of file:", and the viewpoin part.
enum class mesh_source { neutral, viewpoint, nastran, dyna3d, empty };

mesh_source source_of(const std::string& type) {
  if (run::keyword_is(type, "neutral")) return mesh_source::neutral;
  if (run::keyword_is(type, "viewpoin")) return mesh_source::viewpoint;
  if (run::keyword_is(type, "nastran")) return mesh_source::nastran;
  if (run::keyword_is(type, "dyna3d")) return mesh_source::dyna3d;
  return mesh_source::empty;
}

void give_back_part_number(run::run_context& rc) {
  rc.state.set_state_word(run::state_word::parts_started,
                          rc.state.get_state_word(run::state_word::parts_started) - 1);
}

// The first number of every kind of object the part will create.
void open_part_records(run::run_context& rc, int32_t p) {
  std::span<int32_t> values = run::part_value_record(rc.ws, p);
  std::span<int32_t> ranges = run::part_range_record(rc.ws, p);
  if (values.empty() || ranges.empty()) return;
  run::part_range_view range(ranges);
  run::set_real_word(values, run::part_temperature_word, rc.settings.global_temperature);
  const run::initial_velocity_block& v = rc.settings.initial_velocity;
  if (v.record_flag == 1) {
    for (int n = 0; n < 3; ++n) {
      run::set_real_word(values, run::part_velocity_word + n, v.velocity[static_cast<std::size_t>(n)]);
      run::set_real_word(values, run::part_rotation_centre_word + n, v.rotation_centre[static_cast<std::size_t>(n)]);
      run::set_real_word(values, run::part_rotation_axis_word + n, v.rotation_axis[static_cast<std::size_t>(n)]);
    }
  } else {
    range.mark_opened_without_velocity();
  }
  for (int n = 0; n < 3; ++n) {
    run::set_real_word(values, run::part_box_low_word + n, run::huge_real);
    run::set_real_word(values, run::part_box_high_word + n, -run::huge_real);
  }
  run::write_part_ranges(range, rc.counts, run::range_end::first);
}

// The last number of every kind of object the part created.
void fill_part_range_ends(run::run_context& rc, int32_t p) {
  std::span<int32_t> ranges = run::part_range_record(rc.ws, p);
  if (ranges.empty()) return;
  run::write_part_ranges(run::part_range_view(ranges), rc.counts, run::range_end::last);
}

// Makes every super block from sub-grid p to the model's last a part of its
// own: its node and brick ranges follow from its block record (the blocks'
// nodes and bricks were written block after block), its other ranges are
// empty, and its extent is left to be found again. The part count becomes
// the sub-grid count; the part's first sub-grid is kept, so that messages
// name the part the user made.
void split_part_into_grids(run::run_context& rc, int32_t p) {
  const int32_t grids = io::super_block_count(rc.comments);
  rc.comments.part_first_sub_grids.push_back(p);
  rc.comments.part_last_sub_grids.push_back(std::max(p, grids));
  for (auto [slot, words] : {std::pair{run::ws_slot::part_ranges, run::part_range_words},
                             std::pair{run::ws_slot::part_values, run::part_value_words}}) {
    const int64_t needed = int64_t{words} * grids;
    if (rc.ws.get_ws_array_length(slot) < needed && !rc.ws.resize_ws_array(slot, needed)) return;
  }
  for (int32_t g = p + 1; g <= grids; ++g) {
    const std::span<int32_t> r = run::part_range_record(rc.ws, g);
    const std::span<int32_t> v = run::part_value_record(rc.ws, g);
    std::fill(r.begin(), r.end(), 0);
    std::fill(v.begin(), v.end(), 0);
  }
  using run::part_range;
  for (int32_t g = p; g <= grids; ++g) {
    const std::optional<io::super_block_bounds> b = io::find_sub_grid_record(rc.comments, g);
    if (!b) continue;
    const auto n = static_cast<int32_t>(b->node_count());
    const auto e = static_cast<int32_t>(b->hexahedron_count());
    run::part_range_view range(run::part_range_record(rc.ws, g));
    if (g == p) {
      range.set_last(part_range::nodes, range.first(part_range::nodes) - 1 + n);
      range.set_last(part_range::bricks, range.first(part_range::bricks) - 1 + e);
      range.set_last(part_range::active_nodes, range.first(part_range::nodes) - 1 + n);
      range.set_last(part_range::beams, rc.counts.beam_count);
      range.set_last(part_range::shell_records, rc.counts.shell_record_count);
      range.set_last(part_range::boundary_records, rc.counts.boundary_record_count);
      range.set_last(part_range::shells, rc.counts.shell_count);
      range.set_last(part_range::quadratic_bricks, rc.counts.quadratic_brick_count);
      range.set_last(part_range::quadratic_shells, rc.counts.quadratic_shell_count);
    } else {
      const run::part_range_view before(run::part_range_record(rc.ws, g - 1));
      range.set_first(part_range::nodes, before.last(part_range::nodes) + 1);
      range.set_first(part_range::active_nodes, before.last(part_range::nodes) + 1);
      range.set_last(part_range::nodes, before.last(part_range::nodes) + n);
      range.set_last(part_range::active_nodes, before.last(part_range::nodes) + n);
      range.set_first(part_range::bricks, before.last(part_range::bricks) + 1);
      range.set_last(part_range::bricks, before.last(part_range::bricks) + e);
      for (auto [pair, count] : {std::pair{part_range::beams, rc.counts.beam_count},
                                 {part_range::shell_records, rc.counts.shell_record_count},
                                 {part_range::boundary_records, rc.counts.boundary_record_count},
                                 {part_range::shells, rc.counts.shell_count},
                                 {part_range::quadratic_bricks, rc.counts.quadratic_brick_count},
                                 {part_range::quadratic_shells, rc.counts.quadratic_shell_count}}) {
        range.set_first(pair, count + 1);
        range.set_last(pair, count);
      }
    }
    if (p < grids) {
      const std::span<int32_t> values = run::part_value_record(rc.ws, g);
      for (int c = 0; c < 3; ++c) {
        run::set_real_word(values, run::part_box_low_word + c, run::huge_real);
        run::set_real_word(values, run::part_box_high_word + c, -run::huge_real);
      }
    }
  }
  rc.state.set_state_word(run::state_word::parts_started, grids);
}

// The state every part starts from.
void reset_part_state(run::run_context& rc, part::part_phase_state& st) {
  st.lists.region_skip_threshold = 0;
  rc.state.set_state_word(run::state_word::pramp_used, 0);
  rc.state.set_state_word(run::state_word::tepro_used, 0);
  part::reset_part_option_words(st.options, rc.settings.default_material_number);
  st.copy = part::part_copy_state{};
}

// The arrays of a block part are given back once its copies are made.
void release_block_arrays(run::run_context& rc, part::part_phase_state& st) {
  (void)part::release_part_work_arrays(rc.ws);  // shrinking never needs new words
  part::release_copy_scratch(st);
}

// What a copy of a part read from a file generates; false drops the part.
using copy_generator = std::function<bool()>;

enum class copies_result { done, run_ended, dropped };

// Generates the part once for every combination of the active levels and
// the part's repeat lists: a block part by its index space, another by its
// generator (which may drop the part).
copies_result generate_copies(run::run_context& rc, part::part_phase_state& st, part_kind kind, int32_t p,
                              int32_t& nb, const copy_generator& generate = {}) {
  using part::odometer_status;
  part::replication_stack& stack = st.stack;
  if (!part::reset_level_odometer(rc, st.active_levels, stack)) return copies_result::done;  // refused: nothing generated
  const int32_t start_material = st.options.part_material_number;
  const part::part_definition_counts defined{};
  int32_t copy = 0;
  for (;;) {
    const odometer_status c1 = part::advance_level_odometer(rc.ws, stack);
    if (c1 == odometer_status::exhausted) return copies_result::done;
    const part::part_repeat_lists repeats{
        .global_list = st.options.global_repeats(),
        .local_list = st.options.local_repeats(),
        .global_material_increment = st.increments.global_material_increment,
        .local_material_increment = st.increments.local_material_increment,
        .coordinate_kind = st.copy.part_coordinate_kind,
    };
    if (!part::start_repeat_entries(rc, repeats, stack)) return copies_result::done;
    for (;;) {
      const odometer_status c2 = part::advance_repeat_odometer(rc, repeats, stack);
      if (c2 == odometer_status::exhausted) {
        if (c1 == odometer_status::last) return copies_result::done;
        break;
      }
      part::apply_copy_transformation(rc, stack);
      st.options.copy_mirror_sign = stack.handedness_factor;
      st.options.part_material_number = start_material + part::copy_material_offset(stack);
      if (kind == part_kind::block) {
        if (!part::generate_block_copy(rc, st, defined, copy, nb)) return copies_result::run_ended;
        gather_node_set_regions(rc, st, {});
      } else if (generate) {
        if (kind != part_kind::beam) nb = -1;  // a beam part records an empty boundary-face list
        if (!generate()) return rc.io.run_ended ? copies_result::run_ended : copies_result::dropped;
      }
      if (run::transform_buffered_points(rc, rc.ws.array(run::ws_slot::part_values), p) != 0) {
        return copies_result::run_ended;
      }
      st.options.part_material_number = start_material;
      ++copy;
      ++st.copy.copy_number;
      if (c2 != odometer_status::last) {
        st.copy.copy_interface_offset += st.increments.local_slide_increment;
        continue;
      }
      if (c1 == odometer_status::last) return copies_result::done;
      st.copy.outer_interface_base += st.increments.global_slide_increment;
      st.copy.copy_interface_offset = st.copy.outer_interface_base;
      break;
    }
  }
}

// The name read at the prompt without its trailing blanks; false when none
// came.
bool read_file_name(run::command_io& io, std::string_view prompt, std::string& name) {
  if (run::read_word(io, prompt, name) != 0) return false;
  name.resize(static_cast<std::size_t>(std::max(run::trimmed_length(name), 0)));
  return true;
}

// The display bits of the model's nodes, one a node, grown to cover every
// node written so far. False when the work space ran out (reported).
bool grow_node_display_bits(run::run_context& rc) {
  const int64_t bits = (int64_t{rc.counts.node_count} - 1) / 32 + 1;
  return rc.ws.get_ws_array_length(run::ws_slot::node_display_bits) >= bits ||
         rc.ws.resize_ws_array(run::ws_slot::node_display_bits, bits);
}

// The end of a part read from another program's mesh: the display bits
// cover its nodes, the unnamed node sets and the part arrays are emptied and
// the part's ranges recorded. False when the work space ran out (reported).
bool finish_read_mesh_part(run::run_context& rc, int32_t p) {
  if (!grow_node_display_bits(rc)) {
    return false;
  }
  merge::clear_unnamed_node_sets(rc.ws);
  (void)io::reset_part_mesh_arrays(rc.ws);
  fill_part_range_ends(rc, p);
  return true;
}

// Reads the part from another program's mesh files. A part that is refused
// or given up before any of it was written takes its number back (an
// unanswered prompt too, so that no part record is left half open); a part
// whose nodes were written is completed. The part's arrays are emptied
// either way.
void read_nastran_part(command_context& cc, int32_t p, int& leave);

void read_mesh_part(command_context& cc, part_kind kind, int32_t p, int& leave) {
  run::run_context& rc = cc.run;
  run::command_io& io = rc.io;
  const auto give_up = [&] {
    (void)io::reset_part_mesh_arrays(rc.ws);  // shrinking never needs new words
    give_back_part_number(rc);
    if (io.run_ended) leave = 1;
  };
  // A read part is not replicated: its points take the global scaling only,
  // never the transformations of the last copy of an earlier part.
  run::clear_global_transformations(rc.global_transforms);
  mesh_source source = mesh_source::viewpoint;
  if (kind == part_kind::readmesh) {
    std::string type;
    if (run::read_keyword(io, " type of file:", type) != 0) return give_up();
    source = source_of(type);
    if (source == mesh_source::nastran) return read_nastran_part(cc, p, leave);
  }
  switch (source) {
    case mesh_source::neutral:
      if (io::read_neutral_part(rc) != io::neutral_read) return give_up();
      break;
    case mesh_source::dyna3d:
      if (io::read_dyna3d_part(rc) != io::dyna3d_read) return give_up();
      break;
    case mesh_source::viewpoint: {
      std::string nodes, elements;
      if (!read_file_name(io, " Viewpoint node file:", nodes) ||
          !read_file_name(io, " Viewpoint element file:", elements)) {
        return give_up();
      }
      const io::viewpoint_read_status status = io::read_viewpoint_part(rc, nodes, elements);
      if (status == io::viewpoint_read_status::node_file_missing) return give_up();
      if (status == io::viewpoint_read_status::failed) {
        leave = 1;
        return;
      }
      break;
    }
    case mesh_source::nastran:
    case mesh_source::empty:
      break;
  }
  if (io.run_ended) {
    leave = 1;
    return;
  }
  if (rc.points.point_count != 0 &&
      run::transform_buffered_points(rc, rc.ws.array(run::ws_slot::part_values), p) != 0) {
    leave = 1;
    return;
  }
  if (!finish_read_mesh_part(rc, p)) leave = 1;
}

// readmesh nastran: the first pass reads and checks the deck; then every
// copy of the part is generated by the second pass, through the copies'
// transformations. The records of all copies are held and written once the
// part is complete; a copy that fails rolls the model back to where it stood
// before the part, which gives its number back.
void read_nastran_part(command_context& cc, int32_t p, int& leave) {
  run::run_context& rc = cc.run;
  part::part_phase_state& st = *cc.part;
  io::nastran_import import;
  if (io::nastran_import_first_pass(rc, import) != io::nastran_first_pass_done) {
    (void)io::reset_part_mesh_arrays(rc.ws);  // shrinking never needs new words
    give_back_part_number(rc);
    if (rc.io.run_ended) leave = 1;
    return;
  }
  io::nastran_model_counters model{
      .beam_section_count = cc.definitions.counts.beam_section_count,
      .local_system_count = cc.definitions.counts.local_system_count,
      .local_constraint_count = st.records.counts.local_constraint_count,
  };
  const io::nastran_part_snapshot before = io::take_nastran_part_snapshot(rc, model);
  io::nastran_part_output output;
  const copy_generator generate = [&] {
    return io::nastran_import_second_pass(rc, import, model, output, p) == io::nastran_part_made;
  };
  int32_t nb = -1;
  const copies_result result = generate_copies(rc, st, part_kind::readmesh, p, nb, generate);
  if (result == copies_result::run_ended) {
    leave = 1;
    return;
  }
  if (result == copies_result::dropped || rc.io.run_ended) {
    io::roll_back_nastran_part(rc, model, before, output);
    (void)io::reset_part_mesh_arrays(rc.ws);
    give_back_part_number(rc);
    if (rc.io.run_ended) leave = 1;
    return;
  }
  if (io::commit_nastran_part(rc, output) != run::io_ok) {
    leave = 1;
    return;
  }
  cc.definitions.counts.beam_section_count = model.beam_section_count;
  cc.definitions.counts.local_system_count = model.local_system_count;
  st.records.counts.local_constraint_count = model.local_constraint_count;
  if (!finish_read_mesh_part(rc, p)) leave = 1;
}

// After the part loop of a block or plate part: an abandoned part gives its
// arrays and number back; a run that ended leaves. True when the caller
// makes no copies.
bool part_loop_stopped(command_context& cc, part::part_loop_result result, int& leave) {
  run::run_context& rc = cc.run;
  if (result == part::part_loop_result::aborted) {
    release_block_arrays(rc, *cc.part);
    give_back_part_number(rc);
    rc.io.phase_word = 1;
    if (rc.io.run_ended) leave = 1;
    return true;
  }
  if (result == part::part_loop_result::run_ended || rc.io.run_ended) {
    leave = 1;
    return true;
  }
  return false;
}

// A plate or disk part: its part loop, then one copy for every combination
// of the levels and repeat lists, each writing the layer's nodes and shells.
void make_plate_part(command_context& cc, const std::string& keyword, int32_t p, int& leave) {
  run::run_context& rc = cc.run;
  part::part_phase_state& st = *cc.part;
  part::part_loop_context loop = make_part_loop_context(cc);
  if (part_loop_stopped(cc, part::set_up_plate_part(loop, keyword), leave)) return;
  part::plate_preview_request preview;
  preview.expressions = &cc.expressions;
  int32_t copy = 0;
  const copy_generator generate = [&] { return part::generate_plate_copy(rc, st, copy++, preview); };
  int32_t nb = -1;
  if (generate_copies(rc, st, part_kind::plate, p, nb, generate) != copies_result::done || rc.io.run_ended) {
    leave = 1;
    return;
  }
  if (!grow_node_display_bits(rc)) {
    leave = 1;
    return;
  }
  part::warn_unwritten_plate_records(rc, st);
  merge::clear_unnamed_node_sets(rc.ws);
  st.copy.part_coordinate_kind = 0;
  st.lists.region_skip_threshold = 0;
  release_block_arrays(rc, st);
  rc.io.phase_word = 1;
  rc.comments.plate_part_records.push_back(p);
  fill_part_range_ends(rc, p);
}

// The options of a beam part, read into data in the part's coordinate
// system; false when the part was abandoned.
bool read_beam_part(command_context& cc, const std::string& keyword, part::beam_part_data& data) {
  part::part_phase_state& st = *cc.part;
  data.system = part::beam_part_system(keyword);
  st.copy.part_coordinate_kind = static_cast<int32_t>(data.system);
  return part::read_beam_part_options(cc.run, st.options, st.services, data) == part::beam_part_status::read &&
         !cc.run.io.run_ended;
}

// One copy of a beam part, from the data its options left.
bool generate_beam_copy(command_context& cc, part::beam_part_data& data) {
  part::part_phase_state& st = *cc.part;
  const part::beam_copy_context copy{.rc = cc.run,
                                     .options = st.options,
                                     .joints = st.records.joints,
                                     .copy = st.copy.copy_number,
                                     .slide_interface_offset = st.copy.copy_interface_offset};
  // A copy stopped for too many nodes keeps what it wrote; the part goes on.
  return part::generate_beam_part(copy, data) || !cc.run.io.run_ended;
}

}  // namespace

// The copies of a trisf part: each is written by copy (false drops the
// part, which then gives its number back at the caller).
bool run_trisf_copies(command_context& cc, int32_t p, const std::function<bool()>& copy) {
  run::run_context& rc = cc.run;
  part::part_phase_state& st = *cc.part;
  int32_t nb = -1;
  const copies_result result = generate_copies(rc, st, part_kind::trisf, p, nb, copy);
  if (result != copies_result::done) return false;
  merge::clear_unnamed_node_sets(rc.ws);
  fill_part_range_ends(rc, p);
  return true;
}

namespace {

void run_part(command_context& cc, const std::string& keyword, int& leave) {
  run::run_context& rc = cc.run;
  part::part_phase_state& st = *cc.part;
  const int32_t p = rc.state.get_state_word(run::state_word::parts_started);
  reset_part_state(rc, st);
  open_part_records(rc, p);

  const part_kind kind = kind_of(keyword);
  if (kind == part_kind::readmesh || kind == part_kind::viewpoint) {
    read_mesh_part(cc, kind, p, leave);
    return;
  }
  if (kind == part_kind::trisf) {
    make_trisf_part(cc, p, leave);
    rc.io.phase_word = 1;
    return;
  }
  if (kind == part_kind::unavailable) {
    give_back_part_number(rc);
    run::write_message(rc.io, run::not_available_message(keyword, "part keyword"));
    run::report_input_error(rc.io);
    if (rc.io.run_ended) leave = 1;
    return;
  }

  if (kind == part_kind::plate) {
    make_plate_part(cc, keyword, p, leave);
    return;
  }
  if (kind == part_kind::block) {
    part::part_loop_context loop = make_part_loop_context(cc);
    if (part_loop_stopped(cc, part::set_up_block_part(loop, keyword), leave)) return;
  }

  part::beam_part_data beams;
  copy_generator generate;
  if (kind == part_kind::beam) {
    if (!read_beam_part(cc, keyword, beams)) {
      give_back_part_number(rc);
      if (rc.io.run_ended) leave = 1;
      return;
    }
    generate = [&] { return generate_beam_copy(cc, beams); };
  }

  int32_t nb = 0;
  const int32_t first_sub_grid = io::super_block_count(rc.comments) + 1;
  const int64_t length102 = rc.ws.get_ws_array_length(run::ws_slot::boundary_face_nodes);
  if (generate_copies(rc, st, kind, p, nb, generate) != copies_result::done || rc.io.run_ended) {
    leave = 1;
    return;
  }
  if (!grow_node_display_bits(rc)) {
    leave = 1;
    return;
  }
  part::write_line_beams(rc, st);
  if (kind == part_kind::block) combine_node_sets(rc, st);
  merge::clear_unnamed_node_sets(rc.ws);
  st.copy.part_coordinate_kind = 0;
  release_block_arrays(rc, st);
  rc.io.phase_word = 1;
  if (kind == part_kind::block && rc.settings.element_order != 2 &&
      part::is_super_block_output_format(rc.state.get_state_word(run::state_word::output_format))) {
    // The super blocks recorded their own boundary faces. A model that holds
    // parts made another way (a quadratic part among them) keeps its part
    // numbers (its grid files are refused).
    rc.comments.cut_part_records.push_back(p);
    if (run::keyword_is(keyword, "cyli") || run::keyword_is(keyword, "cylinder")) {
      rc.comments.cut_cylinder_part_records.push_back(p);
    }
    if (first_sub_grid == p) {
      split_part_into_grids(rc, p);
    } else {
      fill_part_range_ends(rc, p);
    }
    return;
  }
  if (nb >= 0) {
    std::span<int32_t> faces = rc.ws.array(run::ws_slot::boundary_face_nodes);
    if (length102 >= 1 && length102 <= static_cast<int64_t>(faces.size())) {
      faces[static_cast<std::size_t>(length102 - 1)] = nb + 1;
    }
    if (!rc.ws.change_ws_array_length(run::ws_slot::boundary_face_nodes, 2)) {
      leave = 1;
      return;
    }
    std::span<int32_t> grown = rc.ws.array(run::ws_slot::boundary_face_nodes);
    std::fill(grown.end() - 2, grown.end(), 0);
  }
  fill_part_range_ends(rc, p);
}

}  // namespace

void start_part(command_context& cc, const std::string& keyword, int& leave) {
  run_part(cc, keyword, leave);
  // "linear" or "quadrati" given inside the part holds from the next part on.
  run::common_settings& settings = cc.run.settings;
  if (settings.pending_element_order != 0) {
    settings.element_order = settings.pending_element_order;
    settings.pending_element_order = 0;
  }
}

}  // namespace hf::commands
