// Beam section command: the option lists of bsd after the section number.
// The main list takes the generic options and the family keywords; each
// family keyword sets the section type and runs that family's list, whose
// ";" comes back to the main list (the LS-DYNA list's ";" ends the command).
// The option rows of every list are one table (beam_section_options.cpp),
// read by the one list reader of beam_section_command.cpp.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string_view>

#include "run/run_context.h"
#include "solver/model/beam_section_store.h"

namespace hf::solver {

// bsd  n  options ;
//
// Edits section n, which the caller has created (1 <= n and the record held
// in ws_slot::beam_section_records). Values are stored as they are read; the
// ";" of the main list (or of the LS-DYNA list) closes the edit, writing the
// releases and words 20 to 23. An error writes its message and reports an
// input error; the command then ends without closing, as it does on a
// reader's status 1. A number whose record is not held does nothing.
void define_beam_section(run::run_context& rc, int32_t n);

// ---- The option lists and their rows ------------------------------------

// Every list of the command. The family lists are one a family keyword (or
// ABAQUS shape), so "the lists that take a row" also says for which element
// a row is accepted.
enum class section_list : uint8_t {
  main, lsdyna,
  abaqus_pipe, abaqus_box, abaqus_circle, abaqus_i_beam, abaqus_rectangle,
  abaqus_hexagon, abaqus_elbow, abaqus_trapezoid, abaqus_l_section, abaqus_arbitrary,
  ban4, ban8, ban10, ban24, ban33, ban44,
  bna1, bna2, bna3, bna4, bna5, bna6, bna7,
  cross_section,  // the offset rods' lumped-area list (cstype under bna2)
  station,        // a stress station of the NASTRAN beam (spcsd)
  marc13, marc14, marc25, marc76, marc79, marc31, marc52, marc98,
};
inline constexpr int section_list_count = static_cast<int>(section_list::marc98) + 1;

using list_set = uint64_t;
constexpr list_set list_bit(section_list l) { return list_set{1} << static_cast<int>(l); }
template <typename... L>
constexpr list_set lists_of(L... l) { return (list_bit(l) | ...); }

// What a row reads and where it stores.
enum class row_shape : uint8_t {
  values,         // the prompts in turn; value k goes to every word j with j % prompts == k
  pair_end,       // one value into words[0], and into words[1] while that is undefined
  release,        // no value: release flag words[0] (0-5 end 1, 6-11 end 2) becomes 1
  point_list,     // read_point_list: an entry's value k to every block offset j % prompts == k
  station,        // spcsd: a stress station and its list
  family,         // word 57 = words[0], then the list words[1]
  abaqus_shape,   // cstype: an ABAQUS shape 7 to 16 and its list
  cross_section,  // cstype of the offset rods: type 0 to 5 and the lumped-area list
  temperature,    // abtemp: V or G into word 99
  lsdyna,         // lsd: the fixed questions, then the LS-DYNA list
};

enum class value_rule : uint8_t {
  real,       // the REAL read
  integer,    // the INTEGER read, held as REAL
  doubled,    // twice the REAL read
  thickness,  // the REAL read, refused when negative
};

enum class section_word_target : uint8_t {
  record,   // words of the section record
  station,  // words +0 to +14 of the station being edited
};

struct option_row {
  std::string_view keyword;
  row_shape shape = row_shape::values;
  list_set lists = 0;
  std::array<std::string_view, 4> prompts{};
  uint8_t prompt_count = 0;
  std::array<int16_t, 4> words{};
  uint8_t word_count = 0;
  value_rule rule = value_rule::real;
  section_word_target target = section_word_target::record;
  bool sets_point_count = false;  // cscrv: the entries read are the curve's points
};

// The message of a keyword that a list does not know.
enum class list_refusal : uint8_t {
  property_option,  // " error - illegal beam section property option"
  cross_section,    // " error - illegal option <keyword> in a cross section"
  lsdyna,           // " error - illegal LSDYNA3D beam cross section type"
};

// What the list's ";" does besides leaving the list.
enum class list_close : uint8_t {
  back,                // nothing more
  close_command,       // close the edit: the command ends (main and LS-DYNA lists)
  abaqus_type,         // word 100 = the shape, word 57 = 1.0
  cross_section_type,  // word 100 = the cross-section type + 1
  station,             // the station edited goes back to its block
  station_zero,        // bna3, bna5: station 0 at 0.0 with its recovery points; one station
};

struct option_list {
  std::string_view prompt;
  list_refusal refusal = list_refusal::cross_section;
  list_close close = list_close::back;
};

// The station being edited: its index in the block and its 15 words.
struct station_edit {
  int32_t index = -1;
  std::array<float, station_words> words{};
};

// One bsd command in progress.
struct section_command {
  run::run_context& rc;
  section_edit edit;
};

// The rows of every list, in the order they are tried, and the lists.
[[nodiscard]] std::span<const option_row> section_option_rows();
[[nodiscard]] const option_list& section_option_list(section_list l);
// The first row of the list that names the keyword (8 characters, padded).
[[nodiscard]] const option_row* find_option_row(section_list l, std::string_view keyword);

// Reads and stores the values of a values, pair_end or release row; a
// station row target needs the station. False when the command ends (a
// reader's status 1, or a refused value, reported).
[[nodiscard]] bool read_row_values(section_command& cmd, const option_row& row, station_edit* station);

// lsd's fixed questions: the type (1 to 7, else refused before word 57
// changes), area, flange width, flange thickness (not for type 7: 0.0),
// height and web thickness. False when the command ends.
[[nodiscard]] bool read_lsdyna_questions(section_command& cmd);

// read_point_list: one list of entries of the row into the curve block,
// from entry 0 until ";". More than curve_list_entries entries, or an end
// other than ";", is refused. False when the command ends.
[[nodiscard]] bool read_point_list(section_command& cmd, const option_row& row);

}  // namespace hf::solver
