// NASTRAN import tables: registration of property-table rows, the pair-table
// look-ups, the growing value list, the material fill by NASTRAN id and the
// tally of counted messages.
#include "io/nastran/nastran_import_tables.h"

#include <algorithm>

#include "run/messages/messages.h"
#include "run/work_space/material_records.h"

namespace hf::io {

// The pointer leads into the rows vector, so it holds only until register_property_material
// appends a row, which may move them all.
const property_row* nastran_property_table::row(int32_t r) const {
  if (r < 1 || r > row_count()) return nullptr;
  return &rows[static_cast<std::size_t>(r - 1)];
}

// All the tests run on one row before the next is looked at, so an earlier row that can be taken
// over or completed wins over a later exact match. With the single row (5, 0, shell), registering
// material 7 for shell property 5 completes row 1 to (5, 7, shell); registering material 9 for it
// afterwards matches nothing and appends row 2.
int32_t register_property_material(nastran_property_table& table, element_kind kind, int32_t property_id,
                                   int32_t material_id) {
  const auto number_of = [&](std::size_t i) { return static_cast<int32_t>(i + 1); };
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    property_row& row = table.rows[i];
    // The continue keeps an unknown material from reaching the tests below, where 0 would equal
    // the 0 of rows still waiting for theirs.
    if (material_id == 0) {
      if (row.property_id == property_id && row.kind == kind) return number_of(i);
      continue;
    }
    if (property_id == 0 && row.material_id == material_id) return number_of(i);
    // Property 0 has already returned above, so a row taken over here gains a property id other
    // than 0.
    if (row.property_id == 0 && row.material_id == material_id) {
      row.property_id = property_id;
      row.kind = kind;
      return number_of(i);
    }
    if (row.property_id == property_id && row.kind == kind) {
      if (row.material_id == 0) {
        row.material_id = material_id;
        return number_of(i);
      }
      if (row.material_id == material_id) return number_of(i);
    }
  }
  table.rows.push_back({property_id, material_id, kind});
  return table.row_count();
}

int32_t find_id_pair(std::span<const id_pair> table, int32_t a, int32_t b) {
  const auto it = std::find(table.begin(), table.end(), id_pair{a, b});
  return it == table.end() ? 0 : static_cast<int32_t>(it - table.begin() + 1);
}

namespace {

// The bisection of lookup_sorted_id over any table whose row r (from 0) has
// the first word first(r) and the second second(r).
template <typename First, typename Second>
std::optional<int32_t> bisect(std::size_t rows, int32_t key, First first, Second second) {
  // Must come first: rows - 1 would wrap round on an empty table.
  if (rows == 0) return std::nullopt;
  if (first(0) == key) return second(0);
  if (first(rows - 1) == key) return second(rows - 1);
  // Both bounds are rows already compared with the key, and they stay so as the interval shrinks.
  std::size_t low = 0, high = rows - 1;
  for (;;) {
    const std::size_t middle = low + (high - low) / 2;
    if (first(middle) == key) return second(middle);
    // The middle rounds down, so it meets low once the bounds are neighbours and no row is left to
    // try. Keys 10, 20, 30, 40 and key 25: middle 1 raises low to 1, middle 2 lowers high to 2,
    // middle 1 is low again, and nothing is found.
    if (middle == low || middle == high) return std::nullopt;
    if (key > first(middle)) low = middle;
    else high = middle;
  }
}

}  // namespace

std::optional<int32_t> lookup_sorted_id(std::span<const id_pair> table, int32_t key) {
  return bisect(table.size(), key, [&](std::size_t r) { return table[r].first; },
                [&](std::size_t r) { return table[r].second; });
}

std::optional<int32_t> lookup_sorted_id(std::span<const int32_t> pair_words, int32_t key) {
  return bisect(pair_words.size() / 2, key, [&](std::size_t r) { return pair_words[2 * r]; },
                [&](std::size_t r) { return pair_words[2 * r + 1]; });
}

bool add_unique_value(std::vector<int32_t>& list, int32_t value) {
  if (std::find(list.begin(), list.end(), value) != list.end()) return false;
  list.push_back(value);
  return true;
}

bool set_nastran_material_values(run::work_space& ws, int32_t first, int32_t last, int32_t nastran_id,
                                 int32_t type_value, std::span<const material_word_value> values) {
  bool found = false;
  for (int32_t m = std::max(first, 1); m <= last; ++m) {
    run::material_record_view material(ws, m);
    if (!material.is_valid()) break;  // the tables end here; so do all later materials
    if (material.header(material_nastran_id_word) != nastran_id) continue;
    // Word 6 stays as it is, so a later call with the same id finds this material again and
    // overwrites the values it lists.
    material.set_header(run::material_type_word, type_value);
    for (const material_word_value& v : values) material.set_real(v.word, v.value);
    found = true;
  }
  return found;
}

void nastran_message_tally::report(run::command_io& io, std::string_view text) {
  // The count stops at INT32_MAX; a signed overflow would be undefined.
  if (count < INT32_MAX) ++count;
  if (count <= max_counted_messages) run::write_message(io, text);
}

void nastran_message_tally::report(run::command_io& io, std::string_view first, std::string_view second) {
  if (count < INT32_MAX) ++count;
  if (count > max_counted_messages) return;
  run::write_message(io, first);
  run::write_message(io, second);
}

}  // namespace hf::io
