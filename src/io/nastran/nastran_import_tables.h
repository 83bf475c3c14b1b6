// NASTRAN import tables: the counts the first pass leaves for the second, the
// property table that turns (property, material, element family) into one
// material of the mesh, the pair tables of the second pass with their
// look-ups, and the tally of counted messages. Every table grows as it fills;
// none has a fixed bound. The tables live for one import.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "run/command_io.h"
#include "run/work_space/work_space.h"

namespace hf::io {

// Element family of a property-table row; the value is the stored code.
enum class element_kind : int32_t {
  material_only = 0,  // a row made by a material met on its own
  cbeam = 1,          // also PBEAM and PBCOMP
  cbar = 2,           // also PBAR
  ctube = 3,          // also PTUBE
  crod = 4,           // also PROD
  cbend = 5,          // also PBEND
  shell = 6,          // CQUAD4, CQUADR, CTRIA3, CTRIAR, CQUAD8, CTRIA6, PSHELL, PCOMP
  shear_panel = 7,    // CSHEAR, PSHEAR
  solid = 8,          // CHEXA, CPENTA, CTETRA, PSOLID
};

// What the first pass counts and keeps for the second. Cleared when the
// first pass starts. The number of property-table rows is not kept here:
// nastran_property_table::row_count() is the one count.
struct nastran_import_counts {
  int32_t grid_count = 0;             // accepted GRID cards
  int32_t default_cp = 0;             // CP of the last GRDSET that gave one
  int32_t default_cd = 0;             // CD of the last GRDSET that gave one
  int32_t default_ps = 0;             // PS of the last GRDSET that gave one, packed (digits_to_dof_flags)
  int32_t line_element_count = 0;     // CBEAM, CBAR, CBEND, CROD, CTUBE
  int32_t linear_shell_count = 0;     // CQUAD4, CQUADR, CTRIA3, CTRIAR, CSHEAR
  int32_t quadratic_shell_count = 0;  // CQUAD8, CTRIA6
  int32_t linear_solid_count = 0;     // CHEXA, CPENTA, CTETRA without all their mid-side nodes
  int32_t quadratic_solid_count = 0;  // CHEXA with 12, CPENTA with 9, CTETRA with 6 mid-side nodes
  int32_t line_property_count = 0;    // PBEAM, PBAR, PTUBE, PROD, PBCOMP, PBEND
  int32_t composite_entry_count = 0;  // one a PCOMP and one a non-blank half of a ply line
  int32_t existing_material_count = 0;  // highest material in use before the import (0: none)
};

// One row of the property table: row r (from 1) becomes material
// existing_material_count + r of the mesh.
struct property_row {
  int32_t property_id = 0;  // 0: a row made by a material on its own
  int32_t material_id = 0;  // 0 while not yet known
  element_kind kind = element_kind::material_only;
  friend bool operator==(const property_row&, const property_row&) = default;
};

// Rows are never removed or reordered while an import runs, so row numbers
// stay valid; the table is emptied when an import starts.
struct nastran_property_table {
  std::vector<property_row> rows;

  [[nodiscard]] int32_t row_count() const { return static_cast<int32_t>(rows.size()); }
  // Row r, from 1; nullptr outside 1 to row_count().
  [[nodiscard]] const property_row* row(int32_t r) const;
  void clear() { rows.clear(); }
};

// register_property_material (P, M, K)
//
// The row of the combination, found by one scan in table order, the first
// match winning:
//   M = 0:  a row (P, *, K);
//   M != 0: a row (*, M, *) when P = 0; a material-only row (0, M, 0) is
//           taken over as (P, M, K); a row (P, 0, K) is completed to
//           (P, M, K); a row (P, M, K) is itself.
// Otherwise (P, M, K) is appended. Returns the row number (from 1).
int32_t register_property_material(nastran_property_table& table, element_kind kind, int32_t property_id,
                                   int32_t material_id);

// A row of two integers of the pair tables: (grid id, node number) sorted on
// the grid id for the grid map; (property id, element kind) for the beam
// property list of the second pass, which is a table of its own, apart from
// the property table.
struct id_pair {
  int32_t first = 0;
  int32_t second = 0;
  friend bool operator==(const id_pair&, const id_pair&) = default;
};
using id_pair_table = std::vector<id_pair>;

// The row number (from 1) of the first row (a, b), else 0. Linear.
[[nodiscard]] int32_t find_id_pair(std::span<const id_pair> table, int32_t a, int32_t b);

// lookup_sorted_id: the second word of a row whose first word is key, or
// nothing. The rows must be sorted on the first word, ascending; the first
// and the last row are tried before the bisection, so among duplicate keys
// the one met first wins. An empty table finds nothing.
//
// A grid id that no GRID defines finds nothing: the caller must not add
// global_node_count to an absent node, which would name a node of an
// earlier part.
[[nodiscard]] std::optional<int32_t> lookup_sorted_id(std::span<const id_pair> table, int32_t key);
// The same over words of a work-space slot, two words a row.
[[nodiscard]] std::optional<int32_t> lookup_sorted_id(std::span<const int32_t> pair_words, int32_t key);

// add_unique_value: appends value when the list does not hold it yet (the
// load-set list of the second pass; it grows without bound). True when added.
bool add_unique_value(std::vector<int32_t>& list, int32_t value);

// A property word and its value for set_nastran_material_values.
struct material_word_value {
  int word = 0;  // 1 to 175
  float value = 0;
};

// set_nastran_material_values: for every material m from first to last whose
// header word 6 equals nastran_id, header word 7 becomes type_value and each
// listed property word its value. False ("not found") when no material
// matched; then nothing changed. Materials beyond the tables are passed over.
bool set_nastran_material_values(run::work_space& ws, int32_t first, int32_t last, int32_t nastran_id,
                                 int32_t type_value, std::span<const material_word_value> values);
// Header word 6 of a NASTRAN material: the NASTRAN material id it was made for.
inline constexpr int material_nastran_id_word = 6;

// Messages of a counted kind (card errors of the first pass, warning
// conditions of the second): every condition is counted, the first ten are
// written.
inline constexpr int32_t max_counted_messages = 10;
struct nastran_message_tally {
  int32_t count = 0;
  // Counts one condition and writes text while the count is at most ten.
  void report(run::command_io& io, std::string_view text);
  // The same for a condition told in two lines.
  void report(run::command_io& io, std::string_view first, std::string_view second);
};

}  // namespace hf::io
