// The material parameter reader: one loop for every material type and
// equation-of-state form, driven by a parameter_table (parameter_rows.h).
//
//   1. the form question, when the table asks it before the heading;
//   2. the heading, for materials 1 to 200: the entry is blanked and the
//      table's heading copied in;
//   3. the form question asked after the heading, then the entry presets;
//   4. the keyword prompt; an abandoned read ends the reader;
//   5. the first row that names the keyword (and serves the reader's form)
//      runs; a row may end the reader;
//   6. ";" runs the action at ";" and ends the reader;
//   7. any other word goes to the solver's common options (the fall-back),
//      which may end the reader.
//
// Every value read that is abandoned or cannot be decoded (already reported
// by the number reader) ends the reader; what was stored before stays.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "run/run_context.h"
#include "solver/options/analysis_option_blocks.h"
#include "solver/parameters/parameter_rows.h"

namespace hf::solver {

// What one run of the reader keeps while it reads.
struct reader_state {
  int form = 0;               // the answer of the form question (1 or 2), 0 without one
  int mode = 0;               // set by mode rows, applied by the action at ";"
  int32_t running_count = 0;  // the largest point count of the lists so far
};

// The solver's common options: handles the word in the command keyword
// (rc.settings.current_command_keyword) with the material's heading entry
// (nullptr for materials above 200). True when the reader's loop must end.
using common_option_reader = bool (*)(material_reader_context& ctx, run::material_heading* heading);

inline constexpr int material_extra_buffer_words = 400;
inline constexpr int user_card_words = 90;  // ten cards of eight values and a count

struct material_reader_context {
  run::run_context& rc;
  int32_t material = 0;                     // the material being defined (1 or more)
  common_option_reader common_options = nullptr;
  const parameter_table* table = nullptr;   // the table being read (set by the reader)
  // The extra buffer of the types whose record the command appends after the
  // reader, and the count of its words in use.
  std::array<float, material_extra_buffer_words> extra_buffer{};
  int32_t extra_count = 0;
  int32_t card_total = 0;                   // the values of the user-defined cards
  // The length of ws_slot::lamina_blocks before this material's 624 words.
  int32_t lamina_block_start = 0;
  std::string own_keyword = std::string(8, ' ');  // the keyword of the own-keyword rule
  // The program's option blocks, for the types that also set an analysis
  // option; nullptr where the command has none.
  analysis_option_state* options = nullptr;
};

// Runs the table's reader on ctx.material. The material's records must
// exist (make_room_for_material).
void read_material_parameters(material_reader_context& ctx, const parameter_table& table);

// Runs the row of `rows` that names `keyword`, as the reader does. False when
// no row names it (nothing read). outcome is set when a row ran; a row of
// kind `end` gives end_reader.
[[nodiscard]] bool run_named_row(material_reader_context& ctx, std::span<const parameter_row> rows,
                                 const std::string& keyword, reader_state& state, run::material_heading* heading,
                                 row_outcome& outcome);

// True when the keyword (8 characters, blank-padded) is one of the row's.
[[nodiscard]] bool row_names(const parameter_row& row, const std::string& keyword);

// ------------------------------------------------ services for row handlers

// The material's records; refetch after every work-space change.
[[nodiscard]] run::material_record_view material_record(material_reader_context& ctx);
// The material's heading entry in the table's heading table; nullptr above 200.
[[nodiscard]] run::material_heading* material_heading_entry(material_reader_context& ctx);

// Prompted reads: true when a value came (else the reader must end).
[[nodiscard]] bool read_reader_number(material_reader_context& ctx, std::string_view prompt, float& real, int32_t& integer);
[[nodiscard]] bool read_reader_keyword(material_reader_context& ctx, std::string_view prompt, std::string& keyword);

// The error text, then an input error (a command file ends).
void report_reader_error(material_reader_context& ctx, std::string_view text);

// The two warnings of curve lists, each followed by the material line
// "   in LS-DYNA3D material number " with the number in 8 columns.
void warn_curve_too_short(material_reader_context& ctx);
void warn_curves_differ(material_reader_context& ctx);

// The count steps after a list of `count` points: the warnings, the running
// count, and the table's count word.
void count_list_points(material_reader_context& ctx, reader_state& state, int32_t count);

}  // namespace hf::solver
