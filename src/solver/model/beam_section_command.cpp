// Beam section command: the one reader of the option lists of bsd, the
// family dispatch (LS-DYNA, ABAQUS shapes, ANSYS, NASTRAN, MARC), the stress
// stations, and the point-list reader that the cross-section lists share.
#include "solver/model/beam_section_command.h"

#include <algorithm>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::solver {
namespace {

namespace w = section_words;

constexpr int32_t first_abaqus_shape = 7;
constexpr int32_t last_abaqus_shape = 16;
constexpr int32_t last_cross_section_type = 5;

enum class list_result : uint8_t {
  ended,           // the list's ";": back to the list that opened it
  command_closed,  // the edit is closed: the command ends
  stopped,         // an error (reported) or a reader's status 1
};

// Declared ahead because the lists nest: the keyword handlers below open inner lists through this
// function, which in turn calls those handlers.
list_result run_option_list(section_command& cmd, section_list id, int32_t argument, station_edit* station);

void refuse_keyword(run::command_io& io, list_refusal refusal, const std::string& keyword) {
  switch (refusal) {
    case list_refusal::property_option:
      run::report_input_error(io, " error - illegal beam section property option");
      return;
    case list_refusal::cross_section:
      run::report_input_error(io, " error - illegal option " + keyword + " in a cross section");
      return;
    case list_refusal::lsdyna:
      run::report_input_error(io, " error - illegal LSDYNA3D beam cross section type");
      return;
  }
}

// Stations lie one after another in the block. With 15 words a station and a start of 100, word 3
// of station 2 is at 100 + 30 + 3 = 133.
int32_t station_word_index(const section_edit& edit, int32_t station, int16_t word) {
  return edit.station_start + station * station_words + word;
}

// Works on a copy of the station's words. Options that are not given keep their stored values when
// the list's end writes the copy back.
void load_station(section_command& cmd, station_edit& station, int32_t index) {
  station.index = index;
  for (int16_t k = 0; k < station_words; ++k) {
    station.words[static_cast<std::size_t>(k)] = block_real(cmd.rc.ws, station_word_index(cmd.edit, index, k));
  }
}

// spcsd  x  station options ;
//
// The station at x (within the match tolerance) or a new one; an eleventh
// station is refused before anything is read into it.
list_result read_stress_station(section_command& cmd, const option_row& row) {
  run::command_io& io = cmd.rc.io;
  // The block must exist before the search, because station_start and the stored positions are
  // read from it.
  if (ensure_station_block(cmd.rc.ws, cmd.edit) < 0) return list_result::stopped;
  float x = 0.0f;
  if (!run::read_real_value(io, row.prompts[0], x)) return list_result::stopped;
  const int32_t j = find_station(cmd.rc.ws, cmd.edit.station_start, cmd.edit.station_count, x);
  if (j >= max_stress_stations) {
    run::report_input_error(io, " error - too many stress stations");
    return list_result::stopped;
  }
  station_edit station;
  load_station(cmd, station, j);
  // A station matched within the tolerance takes the newly entered x as its position. The change
  // reaches the block with the list's ";", so a list that stops early leaves the stored station as
  // it was.
  station.words[station_word::position] = x;
  return run_option_list(cmd, section_list::station, 0, &station);
}

// A family keyword: word 57 at once, then the family's list. bna3 and bna5
// edit the recovery points of station 0.
list_result open_family(section_command& cmd, const option_row& row) {
  // Stored before the inner list runs, so the type stays set even if that list stops with an
  // error.
  set_section_real(cmd.rc.ws, cmd.edit.section, w::type_code, static_cast<float>(row.words[0]));
  const auto list = static_cast<section_list>(row.words[1]);
  station_edit station;
  // Other families pass on a station whose index is still -1, which close_list treats as no
  // station.
  if (section_option_list(list).close == list_close::station_zero) {
    if (ensure_station_block(cmd.rc.ws, cmd.edit) < 0) return list_result::stopped;
    load_station(cmd, station, 0);
  }
  return run_option_list(cmd, list, 0, &station);
}

// cstype (main list): an ABAQUS shape and its list.
list_result open_abaqus_shape(section_command& cmd, const option_row& row) {
  run::command_io& io = cmd.rc.io;
  int32_t t = 0;
  if (!run::read_integer_value(io, row.prompts[0], t)) return list_result::stopped;
  if (t < first_abaqus_shape || t > last_abaqus_shape) {
    run::report_input_error(io, " error - illegal cross section option " + run::format_integer(t, 6));
    return list_result::stopped;
  }
  // Relies on the ABAQUS lists standing in section_list in the order of their shape numbers,
  // starting at 7. Shape 9 is two after abaqus_pipe, which is abaqus_circle. Reordering the
  // enumeration would open the wrong list.
  const auto list = static_cast<section_list>(static_cast<int>(section_list::abaqus_pipe) + t - first_abaqus_shape);
  // The shape travels along as the argument, and both type words are written at the list's ";". A
  // list that stops early therefore leaves the former type in place.
  return run_option_list(cmd, list, t, nullptr);
}

// cstype (offset rods): the cross-section type 0 to 5 and the lumped-area list.
list_result open_cross_section(section_command& cmd, const option_row& row) {
  run::command_io& io = cmd.rc.io;
  int32_t t = 0;
  if (!run::read_integer_value(io, row.prompts[0], t)) return list_result::stopped;
  if (t < 0 || t > last_cross_section_type) {
    run::report_input_error(io, " error - " + run::format_integer(t, 6) + " an illegal cross section type");
    return list_result::stopped;
  }
  return run_option_list(cmd, section_list::cross_section, t, nullptr);
}

// abtemp  v | g
bool read_temperature_mode(section_command& cmd, const option_row& row) {
  run::command_io& io = cmd.rc.io;
  std::string mode;
  if (run::read_keyword(io, row.prompts[0], mode) != 0) return false;
  float value = 0.0f;
  if (run::keyword_is(mode, "v")) {
    value = 0.0f;
  } else if (run::keyword_is(mode, "g")) {
    value = 1.0f;
  } else {
    refuse_keyword(io, list_refusal::cross_section, mode);
    return false;
  }
  set_section_real(cmd.rc.ws, cmd.edit.section, w::temperature_mode, value);
  return true;
}

// The list's ";".
list_result close_list(section_command& cmd, const option_list& list, int32_t argument, station_edit* station) {
  run::work_space& ws = cmd.rc.ws;
  const int32_t n = cmd.edit.section;
  const bool has_station = station != nullptr && station->index >= 0;
  switch (list.close) {
    case list_close::back:
      return list_result::ended;
    case list_close::close_command:
      close_section_edit(ws, cmd.edit);
      return list_result::command_closed;
    case list_close::abaqus_type:
      set_section_real(ws, n, w::family_type, static_cast<float>(argument));
      set_section_real(ws, n, w::type_code, static_cast<float>(section_type_code::abaqus));
      return list_result::ended;
    case list_close::cross_section_type:
      // The stored type is one above the entered one: type 0 is held as 1 and type 5 as 6, the
      // numbering that the listing reads back.
      set_section_real(ws, n, w::family_type, static_cast<float>(argument + 1));
      return list_result::ended;
    case list_close::station:
      if (!has_station) return list_result::ended;
      for (int16_t k = 0; k < station_words; ++k) {
        set_block_real(ws, station_word_index(cmd.edit, station->index, k),
                       station->words[static_cast<std::size_t>(k)]);
      }
      // The maximum keeps later stations when an earlier one is edited: with 3 stations, closing
      // index 1 leaves 3, while closing the new index 3 gives 4.
      cmd.edit.station_count = std::max(station->index + 1, cmd.edit.station_count);
      return list_result::ended;
    case list_close::station_zero:
      if (!has_station) return list_result::ended;
      set_block_real(ws, station_word_index(cmd.edit, 0, station_word::position), 0.0f);
      // Just the position and the recovery words go back; the words between them stay as the block
      // holds them. The count then becomes 1, so further stations no longer count.
      for (int16_t k = station_word::recovery_first; k < station_words; ++k) {
        set_block_real(ws, station_word_index(cmd.edit, 0, k), station->words[static_cast<std::size_t>(k)]);
      }
      cmd.edit.station_count = 1;
      return list_result::ended;
  }
  return list_result::ended;
}

// Reads keywords until the list ends or the command does. Rows that read plain values loop
// straight back with continue; rows that open an inner list leave its result in nested, which is
// judged after the switch.
list_result run_option_list(section_command& cmd, section_list id, int32_t argument, station_edit* station) {
  run::command_io& io = cmd.rc.io;
  const option_list& list = section_option_list(id);
  for (;;) {
    std::string keyword;
    if (run::read_keyword(io, list.prompt, keyword) != 0) return list_result::stopped;
    if (run::keyword_is(keyword, ";")) return close_list(cmd, list, argument, station);
    const option_row* row = find_option_row(id, keyword);
    if (row == nullptr) {
      refuse_keyword(io, list.refusal, keyword);
      return list_result::stopped;
    }
    list_result nested = list_result::ended;
    switch (row->shape) {
      case row_shape::values:
      case row_shape::pair_end:
      case row_shape::release:
        if (!read_row_values(cmd, *row, station)) return list_result::stopped;
        continue;
      case row_shape::point_list:
        if (!read_point_list(cmd, *row)) return list_result::stopped;
        continue;
      case row_shape::temperature:
        if (!read_temperature_mode(cmd, *row)) return list_result::stopped;
        continue;
      case row_shape::station:
        nested = read_stress_station(cmd, *row);
        break;
      case row_shape::family:
        nested = open_family(cmd, *row);
        break;
      case row_shape::abaqus_shape:
        nested = open_abaqus_shape(cmd, *row);
        break;
      case row_shape::cross_section:
        nested = open_cross_section(cmd, *row);
        break;
      case row_shape::lsdyna:
        if (!read_lsdyna_questions(cmd)) return list_result::stopped;
        // The LS-DYNA list closes the edit itself, so its ";" comes back as command_closed and
        // ends the main list too.
        nested = run_option_list(cmd, section_list::lsdyna, 0, nullptr);
        break;
    }
    // A finished inner list lets this one go on reading. The other two results are handed up
    // unchanged, so an error or a closed edit unwinds through every open list.
    if (nested != list_result::ended) return nested;
  }
}

}  // namespace

void define_beam_section(run::run_context& rc, int32_t n) {
  if (section_record(rc.ws, n).empty()) return;
  section_command cmd{.rc = rc, .edit = open_section_edit(rc.ws, n)};
  (void)run_option_list(cmd, section_list::main, 0, nullptr);
}

// Entries are stored as they are read, so a list that fails part way leaves its earlier entries in
// the block, while the point count stays as it was.
bool read_point_list(section_command& cmd, const option_row& row) {
  run::command_io& io = cmd.rc.io;
  const int32_t start = ensure_curve_block(cmd.rc.ws, cmd.edit);
  if (start < 0) return false;
  for (int32_t i = 0;; ++i) {
    std::string terminator;
    switch (run::read_list_end(io, row.prompts[0], terminator)) {
      case run::list_end::failed:
        return false;
      case run::list_end::bad_terminator:
        run::report_input_error(io, " error - illegal option " + terminator + " in a polygon curve");
        return false;
      case run::list_end::ended:
        // i is the number of complete entries read, so a bare ";" sets the count to 0.
        if (row.sets_point_count) cmd.edit.curve_points = i;
        return true;
      case run::list_end::more:
        break;
    }
    // Tested after the terminator, so a list with exactly curve_list_entries entries is accepted
    // and the next one is refused before it can spill into the neighbouring column.
    if (i >= curve_list_entries) {
      run::report_input_error(io, " error - too many entries in a cross section list");
      return false;
    }
    for (int k = 0; k < row.prompt_count; ++k) {
      float value = 0.0f;
      const std::string_view prompt = row.prompts[static_cast<std::size_t>(k)];
      if (row.rule == value_rule::integer) {
        int32_t whole = 0;
        if (!run::read_integer_value(io, prompt, whole)) return false;
        value = static_cast<float>(whole);
      } else if (!run::read_real_value(io, prompt, value)) {
        return false;
      }
      // One value may fill several columns. With 2 prompts and 4 words, the first value goes to
      // words 0 and 2 and the second to words 1 and 3, in each case i places into the column.
      for (int j = k; j < row.word_count; j += row.prompt_count) {
        set_block_real(cmd.rc.ws, start + row.words[static_cast<std::size_t>(j)] + i, value);
      }
    }
  }
}

}  // namespace hf::solver
