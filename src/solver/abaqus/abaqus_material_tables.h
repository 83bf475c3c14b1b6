// The ABAQUS material command's shared machinery: the command's context
// (material, scratch rows, the store position and the three word
// variables), the one row-table routine that every table option runs with a
// description of its table, and the option families' handlers.
//
// Tables are assembled in the command's own scratch buffer (it grows as rows
// come) and appended to ws_slot::abaqus_table_store when the command ends.
// A table's record words hold its start (the store length before it, as a
// REAL), its rows and, where it varies, its width or field-variable count.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "run/run_context.h"

namespace hf::solver {

struct abaqus_material_context {
  run::run_context& rc;
  int32_t material = 0;
  std::vector<int32_t> scratch{};   // the command's tables, REAL bits
  int32_t position = 0;           // words of finished tables in scratch
  int32_t store_length = 0;       // the store's length once they are appended
  std::string option_word = std::string(8, ' ');
  std::string level_word = std::string(8, ' ');
  std::string end_word = std::string(8, ' ');
};

// What an option handler answers: back to the option prompt, or the command
// ends (an error was reported, or a read was abandoned).
enum class abaqus_outcome : uint8_t { next_option, command_ends };

// A word of a table row: a number into its column, field variables from its
// column on, or the end of the row.
enum class row_word_kind : uint8_t { number, fields, end };
struct abaqus_row_word {
  std::string_view word{};
  row_word_kind kind = row_word_kind::end;
  std::string_view prompt{};  // number: its prompt; fields: the list's item name
  int8_t column = 0;
};

enum class table_width : uint8_t {
  fixed,             // width_base words a row
  base_plus_fields,  // width_base + the largest field-variable count
  highest_column,    // the highest column any row gave, at least width_base
};

// The description of one table.
struct abaqus_table {
  int16_t room = 0;                      // scratch words a row while it is read
  bool prefilled = false;                // the room starts undefined_real
  std::span<const std::string_view> values{};  // the row's fixed values, in order
  int8_t value_column = 1;               // the column of the first value
  std::string_view row_prompt{};           // "": no row words
  std::span<const abaqus_row_word> row_words{};
  int8_t field_room = 0;                 // at most this many field variables
  std::string_view row_error{};            // a wrong row word; "": " error - illegal option - " + the word
  std::string_view look_ahead{};           // the prompt of the look-ahead
  bool look_ahead_first = false;         // before every row, so a table may be empty
  bool look_ahead_by_name = false;       // any word (not only ";" or ":") is read as the table's end
  int16_t start_word = 0;
  int16_t rows_word = 0;
  int16_t fields_word = 0;               // 0: not kept
  int16_t width_word = 0;                // 0: not kept
  table_width width = table_width::fixed;
  int8_t width_base = 0;
};

// Reads the table by the row-table procedure: start word, rows, look-ahead,
// record words, packing, and the scratch and store positions advanced.
[[nodiscard]] abaqus_outcome read_abaqus_table(abaqus_material_context& ctx, const abaqus_table& table);

// Services of the handlers.
void set_abaqus_word(abaqus_material_context& ctx, int w, float value);  // property word w of the material
// The error, then the error exit.
[[nodiscard]] abaqus_outcome abaqus_error(abaqus_material_context& ctx, std::string_view text);
[[nodiscard]] abaqus_outcome illegal_abaqus_option(abaqus_material_context& ctx, const std::string& word);
// One number into property word w; false when the read was abandoned.
[[nodiscard]] bool read_abaqus_value(abaqus_material_context& ctx, std::string_view prompt, int w);
[[nodiscard]] bool read_abaqus_word(abaqus_material_context& ctx, std::string_view prompt, std::string& word);
// Scratch word `column` (from 1) of row k (from 0) of a table of the given room.
void set_abaqus_cell(abaqus_material_context& ctx, int room, int32_t k, int column, float value);
// The finished table: scratch and store advance by its words.
void advance_abaqus_tables(abaqus_material_context& ctx, int32_t words);
// The k rows of the given room packed to the width (row 1 stays), then advanced.
void pack_abaqus_rows(abaqus_material_context& ctx, int room, int32_t k, int width);

inline constexpr int abaqus_number_next = 2;  // read_number_or_name: a number is next

using abaqus_option_handler = abaqus_outcome (*)(abaqus_material_context& ctx);

// The option families (abaqus_thermal_elastic_options.cpp,
// abaqus_plastic_creep_options.cpp): the handler of an option keyword;
// nullptr for a keyword they lack.
[[nodiscard]] abaqus_option_handler find_abaqus_thermal_elastic_option(const std::string& keyword);
[[nodiscard]] abaqus_option_handler find_abaqus_plastic_creep_option(const std::string& keyword);

}  // namespace hf::solver
