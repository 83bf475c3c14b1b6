// NASTRAN import, second pass: builds the current part from the cards the
// first pass stored. Four scans over the store, each from its first card,
// each for one family: grids and properties, materials, elements, loads.
// Between the first two the coordinate systems are resolved and the nodes
// written, so elements find their nodes and materials, and loads their
// nodes, whatever the order of the cards in the file.
//
// The pass is run once a part copy. Its element and boundary records are
// held in a nastran_part_output until the part is complete, and the part
// start takes a nastran_part_snapshot before the first copy: a copy that
// fails rolls the model back to the snapshot, so a dropped part leaves no
// node, record, material, section or local system behind.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "io/nastran/card_record_store.h"
#include "io/nastran/nastran_first_pass.h"
#include "run/run_context.h"

namespace hf::io {

// The run counters the import raises that run::mesh_counts does not hold.
// Their owners live in higher libraries; the part start hands their values
// in and takes them back.
struct nastran_model_counters {
  int32_t beam_section_count = 0;      // sections of ws_slot::beam_section_records defined
  int32_t local_system_count = 0;      // records of ws_slot::local_systems
  int32_t local_constraint_count = 0;  // nodes constrained in a local system
  int32_t quadratic_face_count = 0;    // 6 a 20-node brick, 1 an 8-node shell
  int32_t load_record_count = 0;       // nodal load records
  int32_t load_component_count = 0;    // their non-zero components
  int32_t part_material = 0;           // the material of the last beam written
  int32_t part_shell_word = 1;         // word 6 of every four-node shell
};

// The records of the part, in the order made, written to the scratch files
// once the part is complete (commit_nastran_part).
struct nastran_part_output {
  std::vector<run::element_record> bricks;
  std::vector<run::quadratic_element_record> quadratic_bricks;
  std::vector<run::shell_record> shells;
  std::vector<run::quadratic_shell_fields> quadratic_shells;
  std::vector<run::beam_record> beams;
  std::vector<run::boundary_record> boundary_records;
};

// What a NASTRAN part may change, as it stood before the part.
struct nastran_part_snapshot {
  run::mesh_counts counts;
  nastran_model_counters model;
  run::point_buffer points;
  int64_t material_header_length = 0;
  int64_t material_property_length = 0;
  int64_t material_extra_length = 0;
  int64_t section_record_length = 0;
  int64_t section_data_length = 0;
  int64_t local_system_length = 0;
};

[[nodiscard]] nastran_part_snapshot take_nastran_part_snapshot(const run::run_context& rc,
                                                               const nastran_model_counters& model);
// Rolls the model back: counts, the point buffer and its record number (so
// the point records of the part are overwritten by the next part), and the
// lengths of the tables the part appended to. The held records are dropped.
void roll_back_nastran_part(run::run_context& rc, nastran_model_counters& model,
                            const nastran_part_snapshot& snapshot, nastran_part_output& output);
// Appends the held records to their scratch files; 0 or the I/O status of a
// failed write (reported, the run ended).
[[nodiscard]] int commit_nastran_part(run::run_context& rc, nastran_part_output& output);

// Status of the second pass.
inline constexpr int nastran_part_made = 0;
inline constexpr int nastran_part_failed = 1;

// nastran_import_second_pass (part number, status)
//
// Builds one copy of the part: nodes to the point buffer (flushed to the
// part's extent row part_number whenever it fills), materials, sections,
// local systems and held records, then the import summary, and raises the
// node count, the highest material and the section count. Failed when the
// deck has no grid (" warning - nothing made from the NASTRAN deck"), when
// the coordinate systems do not resolve (" error - NASTRAN Input file") or
// when the store cannot be read (" error - read error on temporary file");
// the caller then rolls the part back.
[[nodiscard]] int nastran_import_second_pass(run::run_context& rc, nastran_import& import,
                                             nastran_model_counters& model, nastran_part_output& output,
                                             int32_t part_number);

// ---- The scans, shared by the card handlers ---------------------------------

// The card buffer with the read-ahead of the scans: a handler that reads its
// continuations stops at the first record that is not one, which the scan
// then dispatches without reading again.
class card_cursor {
 public:
  explicit card_cursor(card_record_store& store) : store_(store) {}

  // The next record for the scan: the one a handler left, or a new one.
  card_read_result next_for_scan();
  // The next continuation of the card at hand; false (and the record left
  // for the scan) when the next record is not one.
  bool next_continuation();

  // Cards named as the card at hand (field 1 as stored) are passed over,
  // with their continuations, until forget_passed_names: the scan's handler
  // takes no card of that name.
  void pass_over_this_name();
  void forget_passed_names() { passed_names_.clear(); }

  const card_line& line() const { return line_; }
  int32_t line_number() const { return line_number_; }
  // The store's number of the first record of the card at hand (a card
  // held for the scan is the last the store delivered).
  int32_t card_record() const { return store_.last_card_record(); }
  bool has_failed() const { return failed_; }

  // Field k (1 to 10) of the record at hand.
  field_kind kind(int k) const { return line_.field_kinds[static_cast<std::size_t>(k - 1)]; }
  bool is_blank(int k) const { return kind(k) == field_kind::blank; }
  bool is_integer(int k) const { return kind(k) == field_kind::integer; }
  bool is_real(int k) const { return kind(k) == field_kind::real; }
  bool is_text(int k) const { return kind(k) == field_kind::text; }
  bool is_real_or_blank(int k) const { return is_real(k) || is_blank(k); }
  bool is_integer_or_blank(int k) const { return is_integer(k) || is_blank(k); }
  bool is_positive_integer(int k) const { return is_integer(k) && integer(k) > 0; }
  int32_t integer(int k) const { return line_.field_integers[static_cast<std::size_t>(k - 1)]; }
  float real(int k) const { return line_.field_reals[static_cast<std::size_t>(k - 1)]; }
  // The field's text without trailing blanks (only meaningful for texts).
  std::string_view text(int k) const { return line_.text(k); }

  // For tests: the buffer as a handler would see it.
  card_line& buffer() { return line_; }

 private:
  card_record_store& store_;
  card_line line_;
  int32_t line_number_ = 0;
  card_read_result held_ = card_read_result::no_more_cards;
  std::vector<uint64_t> passed_names_;
  bool is_held_ = false;
  bool failed_ = false;
};

// What the handlers of one copy share.
struct second_pass_state {
  second_pass_state(run::run_context& run, nastran_import& deck, nastran_model_counters& counters,
                    nastran_part_output& records)
      : rc(run), import(deck), model(counters), output(records), cards(deck.store) {}

  run::run_context& rc;
  nastran_import& import;
  nastran_model_counters& model;
  nastran_part_output& output;
  card_cursor cards;

  int32_t first_node = 0;          // global node number of node 0 (node_count before the part)
  int32_t existing_materials = 0;  // E: material E + r is row r of the property table
  int32_t highest_material = 0;    // of the import, from E
  int32_t first_section = 0;       // bsd_count: section first_section + k is beam property k
  id_pair_table grid_map;          // (grid id, node n from 1), sorted on the id and n after scan 1
  std::vector<int32_t> grid_lines; // the deck line of node n + 1's GRID
  // Node n (from 1) by grid id, 0 for none, made once grid_map is sorted; of
  // a repeated id the later GRID.
  std::vector<int32_t> node_by_grid_id;
  void index_grid_ids();
  std::vector<int32_t> cp, cd;     // the systems of node n + 1's coordinates and constraints
  id_pair_table beam_properties;   // (property id, element kind), one a beam property card
  std::vector<int32_t> load_sets;  // distinct load-set ids, first met first
  nastran_message_tally warnings;  // of the element scan
  int32_t dropped_element_count = 0;  // element cards read and not made
  int32_t dropped_load_count = 0;     // load cards warned of and not made
  bool has_failed = false;         // the work space ran out or a record could not be held

  // The global node of a grid id; nothing when no GRID defines it.
  [[nodiscard]] std::optional<int32_t> node_of(int32_t grid_id) const;
  // Material E + row of the combination, the tables grown to it (its new
  // properties undefined); 0 when the work space ran out.
  [[nodiscard]] int32_t material_of(element_kind kind, int32_t property_id, int32_t material_id);
  // The number in ws_slot::local_systems of a system resolved into basic,
  // added when no system there has its origin and axes; -1 when the work
  // space ran out.
  [[nodiscard]] int32_t local_system_of(const coordinate_system_record& s);
  // Makes materials up to m exist: records grown, new property words undefined.
  [[nodiscard]] bool reach_material(int32_t m);
};

}  // namespace hf::io
