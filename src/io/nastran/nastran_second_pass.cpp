// NASTRAN import, second pass: the four scans, the grids and their nodes,
// the constraints in local systems, the import summary, and the snapshot and
// roll-back that let a failed part leave nothing behind.
#include "io/nastran/nastran_second_pass.h"

#include <algorithm>
#include <array>
#include <bit>
#include <string>

#include "io/mesh_readers/part_mesh_reset.h"
#include "io/nastran/card_reader.h"
#include "io/nastran/nastran_elements.h"
#include "io/nastran/nastran_loads.h"
#include "io/nastran/nastran_properties.h"
#include "part/transformations/local_systems.h"
#include "run/messages/messages.h"
#include "run/scratch/point_buffer.h"
#include "run/text/number_text.h"
#include "run/work_space/material_records.h"
#include "solver/model/beam_section_store.h"

namespace hf::io {

// ---- Card cursor ---------------------------------------------------------------

card_read_result card_cursor::next_for_scan() {
  if (is_held_) {
    is_held_ = false;
    return held_;
  }
  const card_read_result r = store_.next_card_record(line_, line_number_, passed_names_);
  if (r == card_read_result::store_failed) failed_ = true;
  return r;
}

void card_cursor::pass_over_this_name() {
  const uint64_t name = store_.last_card_name();
  if (name != 0 && std::find(passed_names_.begin(), passed_names_.end(), name) == passed_names_.end()) {
    passed_names_.push_back(name);
  }
}

bool card_cursor::next_continuation() {
  if (is_held_) return false;
  const card_read_result r = store_.next_card_record(line_, line_number_, passed_names_);
  if (r == card_read_result::continuation) return true;
  if (r == card_read_result::store_failed) failed_ = true;
  held_ = r;
  is_held_ = true;
  return false;
}

// ---- Shared state ----------------------------------------------------------------

std::optional<int32_t> second_pass_state::node_of(int32_t grid_id) const {
  if (!node_by_grid_id.empty()) {
    if (grid_id < 0 || static_cast<std::size_t>(grid_id) >= node_by_grid_id.size()) return std::nullopt;
    const int32_t n = node_by_grid_id[static_cast<std::size_t>(grid_id)];
    if (n == 0) return std::nullopt;
    return first_node + n;
  }
  const std::optional<int32_t> n = lookup_sorted_id(grid_map, grid_id);
  if (!n) return std::nullopt;
  return first_node + *n;
}

// Grid ids run from 1 to 999,999 (handle_grid refuses others), so the table
// has at most a million words. grid_map is sorted on the id and then the
// node, so of a repeated id the later GRID is the one kept.
void second_pass_state::index_grid_ids() {
  node_by_grid_id.clear();
  if (grid_map.empty() || grid_map.front().first < 1) return;
  node_by_grid_id.assign(static_cast<std::size_t>(grid_map.back().first) + 1, 0);
  for (const id_pair& p : grid_map) node_by_grid_id[static_cast<std::size_t>(p.first)] = p.second;
}

bool second_pass_state::reach_material(int32_t m) {
  if (m <= highest_material) return true;
  if (m > run::max_material_number) {
    has_failed = true;
    return false;
  }
  run::work_space& ws = rc.ws;
  const int32_t old_highest = highest_material;
  // Sized to cover m, never below what the tables hold (a later copy of the
  // part finds them grown by the one before).
  const int64_t held = std::min(ws.get_ws_array_length(run::ws_slot::material_headers) / run::material_header_words,
                                ws.get_ws_array_length(run::ws_slot::material_properties) /
                                    run::material_property_words);
  auto highest = static_cast<int32_t>(std::max<int64_t>(held, old_highest));
  if (!run::make_room_for_material(ws, highest, m)) {
    has_failed = true;
    return false;
  }
  // The property words of the new materials: undefined; their other header
  // words keep what the table held.
  for (int32_t k = old_highest + 1; k <= m; ++k) {
    run::material_record_view v(ws, k);
    run::fill_undefined_reals(v.property_words(1, run::material_property_words), run::material_property_words);
  }
  highest_material = m;
  return true;
}

int32_t second_pass_state::material_of(element_kind kind, int32_t property_id, int32_t material_id) {
  const int32_t row = register_property_material(import.properties, kind, property_id, material_id);
  const int32_t m = existing_materials + row;
  return reach_material(m) ? m : 0;
}

int32_t second_pass_state::local_system_of(const coordinate_system_record& s) {
  const part::local_system_definition d{s.origin, part::matrix_of_axes(s.ex, s.ey, s.ez)};
  const int32_t found = part::find_local_system(rc.ws, model.local_system_count, d);
  if (found > 0) return found;
  const int32_t added = part::add_local_system(rc.ws, model.local_system_count, d);
  if (added < 0) has_failed = true;
  return added;
}

namespace {

// ---- The scans -------------------------------------------------------------------

enum class scan_end { done, store_failed, work_space_full };

// One scan over the store: the handler takes the cards of its family. A
// continuation where a card's first record is expected follows a card of
// the family that did not read it: it is warned of in stray (the first ten
// written); the continuations of other cards are passed over in silence.
scan_end scan_cards(second_pass_state& pass, bool (*handle)(second_pass_state&), nastran_message_tally& stray) {
  card_cursor& c = pass.cards;
  pass.import.store.rewind();
  c.forget_passed_names();
  bool after_handled = false;
  for (;;) {
    const card_read_result r = c.next_for_scan();
    if (r == card_read_result::store_failed) return scan_end::store_failed;
    if (r == card_read_result::no_more_cards) return c.has_failed() ? scan_end::store_failed : scan_end::done;
    if (r == card_read_result::continuation) {
      if (after_handled) stray.report(pass.rc.io, " warning - during disassembly of NASTRAN file");
      continue;
    }
    after_handled = handle(pass);
    // A handler takes or leaves a card by its name alone: the cards of a
    // name it left are passed over in the store for the rest of the scan,
    // as it would leave them and their continuations in silence.
    if (!after_handled) c.pass_over_this_name();
    if (c.has_failed()) return scan_end::store_failed;
    if (pass.has_failed) return scan_end::work_space_full;
  }
}

// A scan, and the count of its disassembly warnings when more came than
// were written: a deck of many stray continuation lines keeps its
// transcript short.
scan_end run_scan(second_pass_state& pass, bool (*handle)(second_pass_state&)) {
  nastran_message_tally stray;
  const scan_end end = scan_cards(pass, handle, stray);
  if (stray.count > max_counted_messages) {
    run::write_message(pass.rc.io, " There were " + run::format_integer(stray.count, 8) +
                                       " warnings during disassembly, the first " +
                                       std::to_string(max_counted_messages) + " of them written");
  }
  return end;
}

// GRID: node n is the n-th accepted card. CP, CD and PS are read only when
// their fields hold integers, else they take the GRDSET defaults; a PS
// whose digits are refused gives no constraint.
bool handle_grid(second_pass_state& pass) {
  card_cursor& c = pass.cards;
  if (c.text(1) != "GRID") return handle_property_card(pass);
  // A large-field GRID without its second line has no Z: the first pass
  // has warned of it and not counted it.
  if (!c.is_integer(2) || c.integer(2) < 1 || c.integer(2) > 999'999 || !c.is_real_or_blank(4) ||
      !c.is_real_or_blank(5) || !c.is_real_or_blank(6) || lacks_named_second_half(c.line())) {
    return true;
  }
  const nastran_import_counts& counts = pass.import.counts;
  const auto n = static_cast<std::size_t>(pass.grid_map.size());
  if (n >= pass.cp.size()) return true;  // more grids than the first pass counted
  run::work_space& ws = pass.rc.ws;
  const std::array<run::ws_slot, 3> axes{run::ws_slot::part_x, run::ws_slot::part_y, run::ws_slot::part_z};
  for (std::size_t k = 0; k < 3; ++k) {
    const float v = c.is_real(4 + static_cast<int>(k)) ? c.real(4 + static_cast<int>(k)) : 0.0f;
    ws.array(axes[k])[n] = std::bit_cast<int32_t>(v);
  }
  pass.cp[n] = c.is_integer(3) ? c.integer(3) : counts.default_cp;
  pass.cd[n] = c.is_integer(7) ? c.integer(7) : counts.default_cd;
  int32_t code = counts.default_ps;
  if (c.is_integer(8) && !digits_to_dof_flags(c.integer(8), code)) code = 0;
  ws.array(run::ws_slot::part_boundary)[n] = code;
  pass.grid_map.push_back({c.integer(2), static_cast<int32_t>(n + 1)});
  pass.grid_lines.push_back(c.line_number());
  return true;
}

// The six freedom flags of a packed code, freedom 1 first.
std::array<int32_t, 6> unpack_dof_code(int32_t code) {
  std::array<int32_t, 6> flags{};
  for (std::size_t k = 0; k < 6; ++k) flags[k] = (code >> (3 * k)) & 7;
  return flags;
}

// Step 8: every node to the point buffer; a constrained node whose CD names
// a system resolved into basic is constrained in that local system by a
// record of its own, every other keeps its code in the point's tag.
bool write_nodes(second_pass_state& pass, int32_t part_number) {
  run::run_context& rc = pass.rc;
  const auto count = static_cast<std::size_t>(pass.grid_map.size());
  for (std::size_t n = 0; n < count; ++n) {
    const std::array<float, 3> xyz{std::bit_cast<float>(rc.ws.array(run::ws_slot::part_x)[n]),
                                   std::bit_cast<float>(rc.ws.array(run::ws_slot::part_y)[n]),
                                   std::bit_cast<float>(rc.ws.array(run::ws_slot::part_z)[n])};
    const std::array<float, 3> p = run::exchanged_point(rc, xyz);
    const int32_t code = rc.ws.array(run::ws_slot::part_boundary)[n];
    int32_t tag = code;
    const coordinate_system_record* s = code != 0 && pass.cd[n] != 0 ? pass.import.systems.find_basic(pass.cd[n]) : nullptr;
    if (s != nullptr) {
      const int32_t k = pass.local_system_of(*s);
      if (pass.has_failed) return false;
      if (k > 0) {
        tag = 0;
        const std::array<int32_t, 6> f = unpack_dof_code(code);
        pass.output.boundary_records.push_back({pass.first_node + static_cast<int32_t>(n) + 1, k, f[0], f[1], f[2],
                                                f[3], 26, f[4], f[5], 0});
        rc.counts.boundary_record_count += 1;
        pass.model.local_constraint_count += 1;
      }
    }
    if (run::append_buffered_point(rc, p[0], p[1], p[2], tag, rc.ws.array(run::ws_slot::part_values), part_number) !=
        run::io_ok) {
      return false;
    }
  }
  return true;
}

// The element records held in an output, a count a kind.
struct nastran_made_counts {
  int64_t bricks = 0, quadratic_bricks = 0, shells = 0, quadratic_shells = 0, beams = 0;

  static nastran_made_counts of(const nastran_part_output& o) {
    const auto size = [](const auto& v) { return static_cast<int64_t>(v.size()); };
    return {size(o.bricks), size(o.quadratic_bricks), size(o.shells), size(o.quadratic_shells), size(o.beams)};
  }
  nastran_made_counts operator-(const nastran_made_counts& b) const {
    return {bricks - b.bricks, quadratic_bricks - b.quadratic_bricks, shells - b.shells,
            quadratic_shells - b.quadratic_shells, beams - b.beams};
  }
};

// A GRID whose id an earlier GRID gave (the later one is kept), and a GRID
// whose CP names no system of the deck (its coordinates taken as basic),
// are read as written but can hardly be what the deck meant: each is a
// warning condition with the deck line. grid_map must be sorted.
void warn_doubtful_grids(second_pass_state& pass) {
  run::command_io& io = pass.rc.io;
  const auto line_of = [&](int32_t node) { return pass.grid_lines[static_cast<std::size_t>(node - 1)]; };
  for (std::size_t r = 1; r < pass.grid_map.size(); ++r) {
    const id_pair& before = pass.grid_map[r - 1];
    const id_pair& later = pass.grid_map[r];
    if (later.first != before.first) continue;
    pass.warnings.report(io, " warning - GRID id " + run::format_integer(later.first, 8) + " at line " +
                                 run::format_integer(line_of(later.second), 8) + " replaces line " +
                                 run::format_integer(line_of(before.second), 8));
  }
  for (std::size_t n = 0; n < pass.grid_lines.size(); ++n) {
    const int32_t cp = pass.cp[n];
    if (cp == 0 || pass.import.systems.find(cp) != nullptr) continue;
    pass.warnings.report(io,
                   " warning - GRID at line " + run::format_integer(pass.grid_lines[n], 8) + " has CP " +
                       run::format_integer(cp, 8),
                   "           which no CORD card defines: its coordinates are taken as basic");
  }
}

void write_count_line(run::command_io& io, int64_t count, std::string_view what) {
  if (count > 0) run::write_message(io, run::format_integer(count, 10) + std::string(what));
}

// The summary counts what this copy made: the records it added to output
// since made_before, not the cards the first pass counted.
void write_summary(second_pass_state& pass, int32_t systems_before, const nastran_made_counts& made_before) {
  run::command_io& io = pass.rc.io;
  const nastran_made_counts made = nastran_made_counts::of(pass.output) - made_before;
  run::write_message(io, " NASTRAN objects included in the HEXFORGE data base:");
  write_count_line(io, static_cast<int64_t>(pass.grid_map.size()), " node points");
  write_count_line(io, made.beams, " beam elements");
  write_count_line(io, made.shells, " linear shell elements");
  write_count_line(io, made.quadratic_shells, " quadratic shell elements");
  write_count_line(io, made.bricks, " linear brick elements - including tets and wedges");
  write_count_line(io, made.quadratic_bricks, " quadratic brick elements - including tets and wedges");
  write_count_line(io, static_cast<int64_t>(pass.beam_properties.size()), " beam element cross section definitions");
  write_count_line(io, pass.import.properties.row_count(), " material models");
  const int32_t added = pass.model.local_system_count - systems_before;
  if (added > 0) {
    write_count_line(io, added, " local coordinate systems defined");
    run::write_message(io, "           from " + run::format_integer(systems_before + 1, 6) + " to " +
                               run::format_integer(pass.model.local_system_count, 6));
  }
  if (!pass.load_sets.empty()) {
    write_count_line(io, static_cast<int64_t>(pass.load_sets.size()), " load sets");
    for (std::size_t first = 0; first < pass.load_sets.size(); first += 6) {
      std::string line(10, ' ');
      for (std::size_t k = first; k < std::min(first + 6, pass.load_sets.size()); ++k) {
        line += " " + run::format_integer(pass.load_sets[k], 8);
      }
      run::write_message(io, line);
    }
  }
  if (pass.warnings.count > 0) {
    run::write_message(io, " There were " + run::format_integer(pass.warnings.count, 8) +
                               " warning conditions from the NASTRAN deck");
  }
  if (pass.dropped_element_count > 0) {
    run::write_message(io, " There were " + run::format_integer(pass.dropped_element_count, 8) +
                               " element cards dropped from the NASTRAN deck");
  }
  if (pass.dropped_load_count > 0) {
    run::write_message(io, " There were " + run::format_integer(pass.dropped_load_count, 8) +
                               " load cards dropped from the NASTRAN deck");
  }
  // A deck read as nodes alone is most often one whose elements are of
  // kinds not read, or in a file not read: it does not pass without a word.
  if (made.beams + made.shells + made.quadratic_shells + made.bricks + made.quadratic_bricks == 0) {
    run::write_message(io, " warning - no element made from the NASTRAN deck: the part holds its nodes only");
  }
}

// The beam sections of this copy: all undefined but the release words 0 and
// word 57 the no-block marker.
bool prepare_sections(run::work_space& ws, int32_t first, int32_t count) {
  if (count <= 0) return true;
  const int64_t length = int64_t{solver::section_record_words} * (int64_t{first} + count);
  if (length > run::max_work_space_words || !ws.resize_ws_array(run::ws_slot::beam_section_records, length)) return false;
  for (int32_t k = first + 1; k <= first + count; ++k) {
    const std::span<int32_t> r = solver::section_record(ws, k);
    std::fill(r.begin(), r.end(), std::bit_cast<int32_t>(run::undefined_real));
    r[solver::section_words::releases_1 - 1] = 0;
    r[solver::section_words::releases_2 - 1] = 0;
    run::set_real_word(r, solver::section_words::type_code, solver::no_block_marker);
  }
  return true;
}

bool size_node_arrays(run::work_space& ws, int32_t n) {
  for (run::ws_slot s : {run::ws_slot::part_x, run::ws_slot::part_y, run::ws_slot::part_z, run::ws_slot::part_boundary}) {
    if (!ws.resize_ws_array(s, n)) return false;
    std::span<int32_t> a = ws.array(s);
    std::fill(a.begin(), a.end(), 0);
  }
  return true;
}

int fail_read(run::run_context& rc) {
  run::report_input_error(rc.io, " error - read error on temporary file");
  return nastran_part_failed;
}

}  // namespace

int nastran_import_second_pass(run::run_context& rc, nastran_import& import, nastran_model_counters& model,
                               nastran_part_output& output, int32_t part_number) {
  const int32_t n = import.counts.grid_count;
  if (n < 1) {
    // Without nodes nothing can be made: the part is dropped, with a word.
    run::write_message(rc.io, " warning - nothing made from the NASTRAN deck: the part is dropped");
    run::write_message(rc.io, "           it holds no GRID card that could be read");
    return nastran_part_failed;
  }
  second_pass_state pass(rc, import, model, output);
  const nastran_made_counts made_before = nastran_made_counts::of(output);
  pass.first_node = rc.counts.node_count;
  pass.existing_materials = import.counts.existing_material_count;
  pass.highest_material = pass.existing_materials;
  pass.first_section = model.beam_section_count;
  pass.cp.assign(static_cast<std::size_t>(n), 0);
  pass.cd.assign(static_cast<std::size_t>(n), 0);
  if (int64_t{pass.first_node} + n > INT32_MAX || !size_node_arrays(rc.ws, n) ||
      !prepare_sections(rc.ws, pass.first_section, import.counts.line_property_count)) {
    return nastran_part_failed;
  }
  import.properties.clear();
  // The tables sized once from the first pass's counts (a copy adds to the
  // held records of the copies before it).
  pass.grid_map.reserve(static_cast<std::size_t>(n));
  pass.grid_lines.reserve(static_cast<std::size_t>(n));
  const auto room = [](auto& records, int32_t more) {
    const std::size_t need = records.size() + static_cast<std::size_t>(std::max(more, 0));
    if (need > records.capacity()) records.reserve(std::max(need, 2 * records.capacity()));
  };
  const nastran_import_counts& counts = import.counts;
  room(output.bricks, counts.linear_solid_count);
  room(output.quadratic_bricks, counts.quadratic_solid_count);
  room(output.shells, counts.linear_shell_count);
  room(output.quadratic_shells, counts.quadratic_shell_count);
  room(output.beams, counts.line_element_count);

  // Scan 1: grids and properties.
  scan_end end = run_scan(pass, handle_grid);
  if (end == scan_end::store_failed) return fail_read(rc);
  if (end == scan_end::work_space_full) return nastran_part_failed;

  // The grids into basic, the nodes out.
  std::sort(pass.grid_map.begin(), pass.grid_map.end(), [](const id_pair& a, const id_pair& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
  });
  pass.index_grid_ids();
  warn_doubtful_grids(pass);
  const int32_t systems_before = model.local_system_count;
  const auto nodes = static_cast<std::size_t>(pass.grid_map.size());
  nastran_node_view view{part::real_words(rc.ws.array(run::ws_slot::part_x).first(nodes)),
                         part::real_words(rc.ws.array(run::ws_slot::part_y).first(nodes)),
                         part::real_words(rc.ws.array(run::ws_slot::part_z).first(nodes)),
                         std::span<int32_t>(pass.cp).first(nodes), pass.grid_map};
  if (resolve_coordinate_systems(view, import.systems, rc.io, pass.warnings) != resolve_status::resolved) {
    // Nodes left in a system that never reached basic: the first one names it.
    const auto left = std::find_if(pass.cp.begin(), pass.cp.begin() + static_cast<std::ptrdiff_t>(nodes),
                                   [](int32_t cp) { return cp != 0; });
    if (import.systems.degenerate_cid == 0 && left != pass.cp.begin() + static_cast<std::ptrdiff_t>(nodes)) {
      const auto n = static_cast<std::size_t>(left - pass.cp.begin());
      run::write_message(rc.io, " error - GRID at line " + run::format_integer(pass.grid_lines[n], 8) +
                                    " in system " + run::format_integer(*left, 8) +
                                    ", which does not resolve");
    }
    run::write_message(rc.io, " error - NASTRAN Input file");
    if (!import.deck_name.empty()) write_message_naming(rc.io, "    NASTRAN input file ", import.deck_name, "");
    report_deck_error(rc.io, import);
    return nastran_part_failed;
  }
  convert_solid_property_systems(pass);
  if (!write_nodes(pass, part_number)) return nastran_part_failed;

  // Scans 2 to 4: materials, elements, loads.
  for (bool (*handle)(second_pass_state&) : {handle_material_card, handle_element_card, handle_load_card}) {
    if (handle == handle_element_card) {
      // The materials' own numbers replace their NASTRAN ids.
      for (int32_t m = pass.existing_materials + 1; m <= pass.highest_material; ++m) {
        run::material_record_view(rc.ws, m).set_header(material_nastran_id_word, m);
      }
    }
    end = run_scan(pass, handle);
    if (end == scan_end::store_failed) return fail_read(rc);
    if (end == scan_end::work_space_full) return nastran_part_failed;
  }

  write_summary(pass, systems_before, made_before);
  model.beam_section_count += static_cast<int32_t>(pass.beam_properties.size());
  rc.counts.highest_material =
      std::max({rc.counts.highest_material, pass.highest_material, pass.existing_materials + import.properties.row_count()});
  rc.counts.node_count += static_cast<int32_t>(nodes);
  return nastran_part_made;
}

// ---- Snapshot and commit ---------------------------------------------------------

nastran_part_snapshot take_nastran_part_snapshot(const run::run_context& rc, const nastran_model_counters& model) {
  const run::work_space& ws = rc.ws;
  return {rc.counts,
          model,
          rc.points,
          ws.get_ws_array_length(run::ws_slot::material_headers),
          ws.get_ws_array_length(run::ws_slot::material_properties),
          ws.get_ws_array_length(run::ws_slot::material_extra),
          ws.get_ws_array_length(run::ws_slot::beam_section_records),
          ws.get_ws_array_length(run::ws_slot::beam_section_data),
          ws.get_ws_array_length(run::ws_slot::local_systems)};
}

void roll_back_nastran_part(run::run_context& rc, nastran_model_counters& model,
                            const nastran_part_snapshot& snapshot, nastran_part_output& output) {
  rc.counts = snapshot.counts;
  model = snapshot.model;
  rc.points = snapshot.points;
  run::work_space& ws = rc.ws;
  // Shrinking never needs new words.
  (void)ws.resize_ws_array(run::ws_slot::material_headers, snapshot.material_header_length);
  (void)ws.resize_ws_array(run::ws_slot::material_properties, snapshot.material_property_length);
  (void)ws.resize_ws_array(run::ws_slot::beam_section_records, snapshot.section_record_length);
  (void)ws.resize_ws_array(run::ws_slot::beam_section_data, snapshot.section_data_length);
  (void)ws.resize_ws_array(run::ws_slot::local_systems, snapshot.local_system_length);
  // The chain of extra material words ends again where it ended: its old
  // last word becomes the end mark once more.
  const int64_t extra = snapshot.material_extra_length;
  if (ws.get_ws_array_length(run::ws_slot::material_extra) > extra && extra >= 1) {
    (void)ws.resize_ws_array(run::ws_slot::material_extra, extra);
    run::set_real_word(ws.array(run::ws_slot::material_extra), extra, -1.0f);
  }
  output = nastran_part_output{};
}

int commit_nastran_part(run::run_context& rc, nastran_part_output& output) {
  run::scratch_record_files& files = rc.scratch;
  for (const auto& r : output.bricks) {
    if (const int s = files.bricks.append(r); s != run::io_ok) return s;
  }
  for (const auto& r : output.quadratic_bricks) {
    if (const int s = files.quadratic_bricks.append(r); s != run::io_ok) return s;
  }
  for (const auto& r : output.shells) {
    if (const int s = files.shells.append(r); s != run::io_ok) return s;
  }
  for (const auto& r : output.quadratic_shells) {
    if (const int s = files.quadratic_shells.append(r); s != run::io_ok) return s;
  }
  for (const auto& r : output.beams) {
    if (const int s = files.beams.append(r); s != run::io_ok) return s;
  }
  for (const auto& r : output.boundary_records) {
    if (const int s = files.boundary_records.append(r); s != run::io_ok) return s;
  }
  output = nastran_part_output{};
  return run::io_ok;
}

}  // namespace hf::io
