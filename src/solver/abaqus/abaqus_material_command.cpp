// The ABAQUS material command: "abaqmats" clears the material's record,
// runs the option loop up to ";" and appends the tables it assembled to
// ws_slot::abaqus_table_store, also when an option stopped on an error.
// The single values and flags are rows here; the table options are the
// families' handlers, each running the one row-table routine below.
#include <algorithm>
#include <bit>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "run/work_space/material_records.h"
#include "solver/abaqus/abaqus_material_tables.h"
#include "solver/material_readers.h"

namespace hf::solver {
namespace {

// A value option prompts for one number and stores it; a flag option reads nothing more and stores
// 1.0.
enum class simple_option_kind : uint8_t { value, flag };

// One option that fills a single word of the material record. The option loop handles it without a
// handler, so a new one needs only a row in simple_options.
struct abaqus_simple_option {
  std::string_view keyword;
  simple_option_kind kind = simple_option_kind::value;
  std::string_view prompt;
  // Index of the record word that set_abaqus_word writes for this option.
  int16_t word = 0;
};

// Searched before the families' handlers, so a keyword listed here never reaches them. Flags leave
// the prompt empty because nothing is asked.
constexpr abaqus_simple_option simple_options[] = {
    {"aqdens", simple_option_kind::value, " Mass Density:", 1},
    {"aqdepv", simple_option_kind::value, " Number Of Dependent Variables:", 13},
    {"aqheat", simple_option_kind::flag, {}, 118},
    {"aqmpmf", simple_option_kind::value, " Mass Proportional Damping Factor:", 10},
    {"aqspdf", simple_option_kind::value, " Stiffness Proportional Damping Factor:", 11},
    {"aqfcdf", simple_option_kind::value, " Fraction For Composite Damping Factor:", 12},
    {"aqnocs", simple_option_kind::flag, {}, 61},
    {"aqnots", simple_option_kind::flag, {}, 62},
    {"aqwater", simple_option_kind::flag, {}, 138},
    {"aqinelst", simple_option_kind::value, " heat flux per volume:", 134},
};

// The row room of a table row k, written into the scratch buffer.
std::size_t cell_index(const abaqus_material_context& ctx, int room, int32_t k, int column) {
  // Rows count from 0 and columns from 1, both relative to the first scratch cell not yet taken by
  // a finished table. With position 10, room 5, k 2 and column 3 the index is 10 + 10 + 2 = 22.
  return static_cast<std::size_t>(ctx.position) + static_cast<std::size_t>(room) * static_cast<std::size_t>(k) +
         static_cast<std::size_t>(column - 1);
}

// Writes the row's full room before anything is read, so a column the input leaves out holds a
// defined value, either the undefined marker or zero. It also grows the scratch buffer to cover
// the row.
void prefill_row(abaqus_material_context& ctx, const abaqus_table& t, int32_t k) {
  for (int c = 1; c <= t.room; ++c) set_abaqus_cell(ctx, t.room, k, c, t.prefilled ? run::undefined_real : 0.0f);
}

// Outcome of the look-ahead. table_ends lets the table be packed and the option loop go on;
// command_ends abandons the table and leaves the loop.
enum class row_end : uint8_t { next_row, table_ends, command_ends };


// The look-ahead: a number is the next row's first value; ";" ends the table.
row_end look_ahead(abaqus_material_context& ctx, const abaqus_table& t) {
  // These locals are only receivers. A number found here is dropped, and read_table_row reads the
  // row's values itself.
  std::string word(run::keyword_length, ' ');
  int32_t integer = 0;
  float real = 0;
  if (t.look_ahead_by_name) {
    int kind = 0;
    if (run::read_number_or_name(ctx.rc.io, t.look_ahead, integer, real, word, kind) != 0) return row_end::command_ends;
    if (kind == abaqus_number_next) return row_end::next_row;
  } else {
    int kind = run::decode_look_ahead;
    if (run::decode_number(ctx.rc.io, t.look_ahead, word, integer, real, kind) != 0) return row_end::command_ends;
    if (kind != run::decode_list_end) return row_end::next_row;
  }
  // Whatever was not taken as a number is now read as a keyword. Only ";" closes the table
  // properly; another word is reported as illegal and ends the whole command.
  if (!read_abaqus_word(ctx, " ; :", ctx.end_word)) return row_end::command_ends;
  if (run::keyword_is(ctx.end_word, ";")) return row_end::table_ends;
  (void)illegal_abaqus_option(ctx, ctx.end_word);
  return row_end::command_ends;
}

// One row: its fixed values, then its row words up to ";". False: the command ends.
bool read_table_row(abaqus_material_context& ctx, const abaqus_table& t, int32_t k, int32_t& fields, int& highest) {
  prefill_row(ctx, t, k);
  // Fixed values go to consecutive columns: with value_column 2 and three prompts they fill
  // columns 2, 3 and 4. A failed read leaves the row at once.
  for (std::size_t i = 0; i < t.values.size(); ++i) {
    float real = 0;
    int32_t integer = 0;
    if (run::read_number(ctx.rc.io, t.values[i], real, integer) != 0) return false;
    const int column = t.value_column + static_cast<int>(i);
    set_abaqus_cell(ctx, t.room, k, column, real);
    highest = std::max(highest, column);
  }
  // Without a row prompt the row consists of its fixed values alone, and no closing word is
  // expected.
  if (t.row_prompt.empty()) return true;
  for (;;) {
    std::string& word = ctx.option_word;
    if (!read_abaqus_word(ctx, t.row_prompt, word)) return false;
    const abaqus_row_word* found = nullptr;
    // The scan does not stop at a hit, so if several entries match, the last one counts.
    for (const abaqus_row_word& w : t.row_words) {
      if (run::keyword_is(word, w.word)) found = &w;
    }
    if (found == nullptr) {
      // A table may bring its own error text; otherwise the general message names the rejected
      // word. The command ends in both cases.
      if (t.row_error.empty()) (void)illegal_abaqus_option(ctx, word);
      if (!t.row_error.empty()) (void)abaqus_error(ctx, t.row_error);
      return false;
    }
    switch (found->kind) {
      case row_word_kind::end: return true;
      case row_word_kind::number: {
        float real = 0;
        int32_t integer = 0;
        if (run::read_number(ctx.rc.io, found->prompt, real, integer) != 0) return false;
        set_abaqus_cell(ctx, t.room, k, found->column, real);
        highest = std::max(highest, static_cast<int>(found->column));
        break;
      }
      case row_word_kind::fields: {
        std::array<float, 16> values{};
        // The list may fill at most field_room values, and never more than the 16 of the local
        // buffer.
        const auto room = static_cast<std::size_t>(std::clamp<int>(t.field_room, 0, static_cast<int>(values.size())));
        int32_t count = 0;
        const int status = run::read_list(ctx.rc.io, found->prompt, std::span<float>(values.data(), room), count);
        // The count is bounded before it drives the copy, so neither a negative nor an oversized
        // count can index outside the buffer.
        count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(room));
        for (int32_t i = 0; i < count; ++i) {
          set_abaqus_cell(ctx, t.room, k, found->column + i, values[static_cast<std::size_t>(i)]);
        }
        if (status == run::list_cancelled) return false;
        // Keeps the longest list of all rows, since every row of the packed table has the same
        // width. A list of 4 starting at column 3 fills columns 3 to 6, so highest becomes at
        // least 3 - 1 + 4 = 6.
        fields = std::max(fields, count);
        highest = std::max(highest, found->column - 1 + count);
        break;
      }
    }
  }
}

}  // namespace

// ------------------------------------------------------------ services

void set_abaqus_word(abaqus_material_context& ctx, int w, float value) {
  run::material_record_view(ctx.rc.ws, ctx.material).set_real(w, value);
}

// Returns command_ends so that a handler can report and stop in a single return statement.
abaqus_outcome abaqus_error(abaqus_material_context& ctx, std::string_view text) {
  run::report_input_error(ctx.rc.io, text);
  return abaqus_outcome::command_ends;
}

abaqus_outcome illegal_abaqus_option(abaqus_material_context& ctx, const std::string& word) {
  return abaqus_error(ctx, " error - illegal option - " + run::pad_right(word, 8));
}

// Stores the real result of the read; the integer one is discarded. On failure the record word
// keeps what it had.
bool read_abaqus_value(abaqus_material_context& ctx, std::string_view prompt, int w) {
  float real = 0;
  int32_t integer = 0;
  if (run::read_number(ctx.rc.io, prompt, real, integer) != 0) return false;
  set_abaqus_word(ctx, w, real);
  return true;
}

bool read_abaqus_word(abaqus_material_context& ctx, std::string_view prompt, std::string& word) {
  return run::read_keyword(ctx.rc.io, prompt, word) == 0;
}

// Scratch holds int32_t words like the table store, so the float's bit pattern is kept, not its
// rounded value. The buffer grows on demand, with zeros in any gap.
void set_abaqus_cell(abaqus_material_context& ctx, int room, int32_t k, int column, float value) {
  const std::size_t at = cell_index(ctx, room, k, column);
  if (at >= ctx.scratch.size()) ctx.scratch.resize(at + 1, 0);
  ctx.scratch[at] = std::bit_cast<int32_t>(value);
}

// Closes a table of the given length. Position and store_length move by the same amount, so
// store_length stays the store offset at which the next table will begin. The resize cuts off
// scratch cells beyond the finished tables.
void advance_abaqus_tables(abaqus_material_context& ctx, int32_t words) {
  ctx.position += words;
  ctx.store_length += words;
  ctx.scratch.resize(static_cast<std::size_t>(ctx.position), 0);
}

// Rows are first laid out at the table's full room, because the final width may depend on the
// longest row, and are packed once the last is read. If the command ends midway, position has not
// moved, so this table's cells never reach the store, though its start word is already set.
abaqus_outcome read_abaqus_table(abaqus_material_context& ctx, const abaqus_table& t) {
  set_abaqus_word(ctx, t.start_word, static_cast<float>(ctx.store_length));
  int32_t k = 0;
  int32_t fields = 0;
  int highest = t.width_base;
  // Looking ahead first allows an empty table with 0 rows; the other branch demands at least one
  // row.
  if (t.look_ahead_first) {
    for (;;) {
      const row_end e = look_ahead(ctx, t);
      if (e == row_end::command_ends) return abaqus_outcome::command_ends;
      if (e == row_end::table_ends) break;
      if (!read_table_row(ctx, t, k, fields, highest)) return abaqus_outcome::command_ends;
      ++k;
    }
  } else {
    for (;;) {
      if (!read_table_row(ctx, t, k, fields, highest)) return abaqus_outcome::command_ends;
      ++k;
      const row_end e = look_ahead(ctx, t);
      if (e == row_end::command_ends) return abaqus_outcome::command_ends;
      if (e == row_end::table_ends) break;
    }
  }
  // The default is the fixed base width. With base 2 and a longest list of 3, base_plus_fields
  // gives 5; highest_column gives the last column any row filled, but not less than the base.
  int width = t.width_base;
  if (t.width == table_width::base_plus_fields) width = t.width_base + fields;
  if (t.width == table_width::highest_column) width = highest;
  width = std::clamp<int>(width, 0, t.room);
  set_abaqus_word(ctx, t.rows_word, static_cast<float>(k));
  if (t.fields_word != 0) set_abaqus_word(ctx, t.fields_word, static_cast<float>(fields));
  if (t.width_word != 0) set_abaqus_word(ctx, t.width_word, static_cast<float>(width));
  pack_abaqus_rows(ctx, t.room, k, width);
  return abaqus_outcome::next_option;
}

// Closes the gaps between rows in place, then counts the table as finished. With room 8 and width
// 3, row 2 moves from offset 16 to offset 6, and three rows end up taking 9 words instead of 24.
void pack_abaqus_rows(abaqus_material_context& ctx, int room, int32_t k, int width) {
  width = std::clamp(width, 0, room);
  const std::size_t needed = static_cast<std::size_t>(ctx.position) + static_cast<std::size_t>(room) * static_cast<std::size_t>(k);
  if (ctx.scratch.size() < needed) ctx.scratch.resize(needed, 0);
  // Row 0 already lies in place. Going upwards matters: a row's target ends no later than the next
  // row's source begins, so no row is overwritten before it has been moved.
  for (int32_t r = 1; r < k; ++r) {
    const std::size_t from = cell_index(ctx, room, r, 1);
    const std::size_t to = static_cast<std::size_t>(ctx.position) + static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
    std::copy_n(ctx.scratch.begin() + static_cast<std::ptrdiff_t>(from), width,
                ctx.scratch.begin() + static_cast<std::ptrdiff_t>(to));
  }
  advance_abaqus_tables(ctx, k * width);
}

namespace {

// The option loop up to ";", or until an option ends the command.
void read_abaqus_material_options(abaqus_material_context& ctx) {
  run::material_record_view(ctx.rc.ws, ctx.material).set_header(1, ctx.material);
  // A reference, not a copy: each option word read here also becomes the current command keyword
  // in the run settings.
  std::string& keyword = ctx.rc.settings.current_command_keyword;
  for (;;) {
    if (!read_abaqus_word(ctx, " parameter or ; :", keyword)) return;
    if (run::keyword_is(keyword, ";")) return;
    const abaqus_simple_option* simple = nullptr;
    for (const abaqus_simple_option& o : simple_options) {
      if (run::keyword_is(keyword, o.keyword)) simple = &o;
    }
    if (simple != nullptr) {
      if (simple->kind == simple_option_kind::flag) {
        set_abaqus_word(ctx, simple->word, 1.0f);
      } else if (!read_abaqus_value(ctx, simple->prompt, simple->word)) {
        return;
      }
      continue;
    }
    // The second family is asked only when the first does not know the keyword. A null from both
    // means the option is unknown.
    abaqus_option_handler h = find_abaqus_thermal_elastic_option(keyword);
    if (h == nullptr) h = find_abaqus_plastic_creep_option(keyword);
    if (h == nullptr) {
      (void)abaqus_error(ctx, " error - illegal ABAQUS material/element option");
      return;
    }
    if (h(ctx) == abaqus_outcome::command_ends) return;
  }
}

}  // namespace

// abaqmats  n  options ... ;
//
// A number below 1 is refused before the table is touched. The tables
// finished before an error still reach the store.
bool read_abaqus_material(run::run_context& rc, const std::string& keyword) {
  // False means only that the keyword belongs to another command. Every later exit returns true,
  // errors included, because the command has been recognised.
  if (!run::keyword_is(keyword, "abaqmats")) return false;
  float real = 0;
  int32_t n = 0;
  if (run::read_number(rc.io, " Material Number:", real, n) != 0) return true;
  if (n < 1) {
    run::report_input_error(rc.io, " error - material number must be positive");
    return true;
  }
  if (!run::make_room_for_material(rc.ws, rc.counts.highest_material, n)) return true;
  run::init_material_record(rc.ws, n);
  abaqus_material_context ctx{.rc = rc, .material = n};
  // Tables are appended, so the first one starts at the store's present length. Start words
  // written during the loop are therefore final offsets, although the store itself grows only
  // afterwards.
  const int32_t start = rc.ws.get_ws_array_length(run::ws_slot::abaqus_table_store);
  ctx.store_length = start;
  read_abaqus_material_options(ctx);
  // Position counts the words of finished tables only. It is zero when the command gave just
  // single values and flags, and the store is then left alone.
  const int32_t d = ctx.position;
  if (d <= 0) return true;
  if (!rc.ws.resize_ws_array(run::ws_slot::abaqus_table_store, int64_t{start} + d)) return true;
  // Taken after the resize so that the span covers the added words.
  const std::span<int32_t> store = rc.ws.array(run::ws_slot::abaqus_table_store);
  std::copy_n(ctx.scratch.begin(), d, store.begin() + start);
  return true;
}

}  // namespace hf::solver
