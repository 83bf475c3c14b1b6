// IGES file reader: opens the file (a demonstration store copy first, else the
// named file), walks its start, global, directory, parameter and terminate
// sections, reports what it contained and rolls the tables back when
// anything fails.
#include "io/iges/iges_file_reader.h"

#include <algorithm>
#include <map>
#include <unordered_map>
#include <vector>

#include "io/iges/iges_record_reader.h"
#include "io/iges/iges_table_room.h"
#include "platform/demo_file_store.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::io {
namespace {

using geometry::iges_directory_words;

// Returning false every time lets a caller hand the result straight back. Once the run has ended,
// no further message is written, but the scanner is still marked failed.
bool refuse_unless_stopped(iges_scanner& sc, std::string_view message) {
  if (!sc.stopped()) run::write_message(sc.io, message);
  sc.fail();
  return false;
}

// On true the new line and its section letter are current. On false the failure is already told
// and flagged, so the caller only has to return.
bool next_line_or(iges_scanner& sc, std::string_view message) {
  if (read_iges_line(sc) != 0) return refuse_unless_stopped(sc, message);
  return true;
}

// The DE pointer of a parameter line (columns 66-72); blank reads as 0.
bool parameter_de_pointer(iges_scanner& sc, int32_t& pointer) {
  pointer = 0;
  // Column 66 is offset 65, and seven characters reach column 72. The line is kept padded to 80
  // columns, so the view stays inside it even for a short line.
  const std::string_view field(sc.line.data() + 65, 7);
  if (field.find_first_not_of(' ') == std::string_view::npos) return true;
  return parse_iges_integer(field, pointer);
}

// The two delimiter definitions at the head of the global section.
bool read_delimiters(iges_scanner& sc, int& column) {
  column = 1;
  if (!read_iges_delimiter(sc, column, sc.parameter_delimiter)) return false;
  // The first definition used up data columns 1 to 72, so the second one starts in column 1 of the
  // next line.
  if (column == 73) {
    if (read_iges_line(sc) != 0) return false;
    column = 1;
  }
  return read_iges_delimiter(sc, column, sc.record_delimiter);
}

// The counted back pointers that may close a parameter record, appended to
// the block; false when the file fails.
bool read_back_pointers(run::run_context& run, iges_reader_state& st, iges_scanner& sc) {
  auto& p = st.model.positions;
  // The address is looked up again at each call. No reference is held across the calls that make
  // room in the parameter array.
  auto word = [&](int32_t w) -> int32_t& { return run.ws.word(p.next_parameter_word + w - 1); };
  const int32_t length = word(1);
  bool ended = false;
  int32_t na = 0;
  if (!read_iges_integer(sc, na, ended)) return false;
  if (na < 0) return refuse_unless_stopped(sc, " error - illegal pointer count in an IGES parameter record");
  // The count is checked against what the rest of the file can hold before any room is asked for,
  // so a wild count cannot drive the size of the table.
  if (!file_bears_values(sc, na)) return refuse_unless_stopped(sc, iges_count_beyond_file);
  // Room for the na pointers and two count words, rounded up to an even number: na = 3 gives 5 + 1
  // = 6, na = 2 gives 4.
  const int64_t room_a = na + 2 + ((na + 2) & 1);
  if (!ensure_iges_parameter_room(run, p, length + room_a))
    return refuse_unless_stopped(sc, " error - IGES parameter record too large for the work space");
  // Writing starts just after the block's present last word. Word 1 keeps the old length until
  // both groups are in, so the block does not yet include what is written here.
  int32_t w = length + 1;
  word(w++) = na;
  // Reads n pointers to the words from w on. It gives false when the record delimiter came before
  // the nth pointer or when a field could not be read; only the second sets the failure flag by
  // itself.
  auto read_group = [&](int32_t n) {
    for (int32_t i = 0; i < n; ++i) {
      if (ended) {
        report_iges_error(sc, 15);
        return false;
      }
      int32_t v = 0;
      if (!read_iges_integer(sc, v, ended)) return false;
      // Zero, which is also what an empty field reads as, is stored as -1, so a stored pointer is
      // never 0.
      word(w++) = v == 0 ? -1 : v;
    }
    return true;
  };
  if (na > 0 && ended) report_iges_error(sc, 15);
  // A group cut short by the record delimiter does not by itself fail the file. If neither flag is
  // set the result is true, and as word 1 is unchanged the pointers written so far stay outside
  // the block.
  if (!read_group(na) || sc.stopped()) return !sc.failed && !sc.stopped();
  int32_t np = 0;
  // The second group is optional: when the record delimiter followed the first one, np stays 0 and
  // nothing more is read.
  if (!ended) {
    if (!read_iges_integer(sc, np, ended)) return false;
    if (np < 0) return refuse_unless_stopped(sc, " error - illegal pointer count in an IGES parameter record");
    if (!file_bears_values(sc, np)) return refuse_unless_stopped(sc, iges_count_beyond_file);
    // The same sum as the final length stored in word 1 below; the two must be kept in step.
    const int64_t total = length + na + 2 + np + ((na + 2 + np) & 1);
    if (!ensure_iges_parameter_room(run, p, total))
      return refuse_unless_stopped(sc, " error - IGES parameter record too large for the work space");
    word(w++) = np;
    if (np > 0 && ended) report_iges_error(sc, 15);
    if (!read_group(np) || sc.stopped()) return !sc.failed && !sc.stopped();
    // All np pointers are in, so a missing record delimiter only earns a warning and the record is
    // kept.
    if (np > 0 && !ended) run::write_message(sc.io, " warning - Missing a delimiter in an IGES parameter record");
  }
  const int32_t added = na + 2 + np;
  // Both count words belong to the added part, which is padded to an even size. With length 10, na
  // = 1 and np = 2, added is 5 and the new length is 16.
  word(1) = length + added + (added & 1);
  return true;
}

// An entity of the file whose parameter data pointer names no record's first
// line (past the parameter section, inside a record, or a record another entry
// took) would be dropped without its data: the file fails at the entry's first
// directory line. first_directory_line: the file line of the file's first
// entry; last_parameter_line: the sequence number of the last P line.
bool check_parameter_pointers(run::run_context& run, iges_reader_state& st, iges_scanner& sc, int32_t before,
                              const std::vector<char>& found, int64_t first_directory_line,
                              int64_t last_parameter_line) {
  auto& p = st.model.positions;
  geometry::refresh_iges_pointers(run.ws, p);
  // Index 0 of found is unused: k counts the file's own entities from 1, and e is the same
  // entity's number in the whole table, after those of earlier files.
  for (std::size_t k = 1; k < found.size(); ++k) {
    const int32_t e = before / iges_directory_words + static_cast<int32_t>(k);
    // Passes over entities whose record was met and entries whose type word is 0.
    if (found[k] != 0 || run.ws.word(geometry::iges_directory_word(p, e, 1)) == 0) continue;
    const int32_t pointer = run.ws.word(geometry::iges_directory_word(p, e, 10));
    run::write_message(sc.io, pointer > last_parameter_line
                                  ? " error - PARAMETER DATA POINTER past the parameter section"
                                  : " error - PARAMETER DATA POINTER names no parameter record of its own");
    const int64_t line = first_directory_line + 2 * (static_cast<int64_t>(k) - 1);
    run::write_message(sc.io, "       - line " + std::to_string(line) + " of the IGES file");
    run::write_message(sc.io, "         pointer " + std::to_string(pointer) + "; the parameter section has " +
                                  std::to_string(last_parameter_line) + " lines");
    // Marks the current line as already told. The caller's write_iges_location would otherwise add
    // the line where reading stopped, which is not where this fault lies.
    sc.location_told_line = sc.file_line;
    sc.fail();
    return false;
  }
  return true;
}

// Each pass of the main loop takes one record: its first line's sequence number finds the
// directory entry, the record is read into a block at the next free word, back pointers are
// appended, and the block is then committed by raising used_parameter_words. The first line of the
// section must already be current on entry; on success the first line after it is.
bool read_parameter_section(run::run_context& run, iges_reader_state& st, iges_scanner& sc, int32_t before,
                            int64_t first_directory_line) {
  auto& p = st.model.positions;
  // Parameter data stops at column 64 here, since columns 66 to 72 carry the DE pointer.
  sc.last_column = 64;
  sc.expected_letter = 'p';
  // The first parameter line has already been read, so counting restarts at 1 and line_count
  // serves as the sequence number of the current line.
  sc.line_count = 1;
  // Entities of this file by their parameter data pointer.
  std::unordered_map<int32_t, int32_t> by_pointer;
  const int32_t count = (p.used_directory_words - before) / iges_directory_words;
  by_pointer.reserve(static_cast<std::size_t>(count));
  for (int32_t k = 1; k <= count; ++k) {
    const int32_t e = before / iges_directory_words + k;
    // emplace keeps the first entity for a given pointer. A second entry with the same pointer is
    // not entered, so its found flag stays 0 and the closing check reports it.
    by_pointer.emplace(run.ws.word(geometry::iges_directory_word(p, e, 10)), e);
  }
  // The entities (from 1 in the file) whose record has been met.
  std::vector<char> found(static_cast<std::size_t>(count) + 1, 0);
  while (sc.letter == 'p') {
    int32_t de = 0;
    if (!parameter_de_pointer(sc, de)) {
      report_iges_error(sc, 2);
      sc.fail();
      return false;
    }
    // The match is made on the line's position in the section, not on its DE pointer. Without a
    // match, entity, type and form stay 0.
    const auto found_entity = by_pointer.find(static_cast<int32_t>(sc.line_count));
    int32_t entity = 0, type = 0, form = 0;
    if (found_entity != by_pointer.end()) {
      entity = found_entity->second;
      found[static_cast<std::size_t>(entity - before / iges_directory_words)] = 1;
      geometry::refresh_iges_pointers(run.ws, p);
      // Directory word 2 now holds the number of parameter words in use before this block. It must
      // be set before the commit below raises that number.
      run.ws.word(geometry::iges_directory_word(p, entity, 2)) = p.used_parameter_words;
      type = run.ws.word(geometry::iges_directory_word(p, entity, 1));
      form = run.ws.word(geometry::iges_directory_word(p, entity, 9));
    }
    geometry::refresh_iges_pointers(run.ws, p);
    sc.entity_de = de;
    sc.entity_type = type;
    const iges_record_result r = read_iges_parameter_record(run, st, sc, form, type);
    if (sc.stopped()) return false;
    if (r.status == 11) {
      report_iges_error(sc, 11);
      sc.fail();
      return false;
    }
    if (sc.failed) return false;
    // A record stepped over commits nothing, so used_parameter_words stays put and the next record
    // uses the same place. The entry's word 4 is cleared, and the type is counted for the closing
    // report.
    if (r.skipped) {
      if (entity > 0) run.ws.word(geometry::iges_directory_word(p, entity, 4)) = 0;
      if (type != 0) ++st.passed_over[type];
    } else {
      // Back pointers can follow only while the record delimiter has not been read.
      if (!r.ended && !read_back_pointers(run, st, sc)) return false;
      if (sc.failed || sc.stopped()) return false;
      geometry::refresh_iges_pointers(run.ws, p);
      // This is the commit: the block's own length, in its first word, is added to the words in
      // use. It has to come after read_back_pointers, which may raise that length.
      p.used_parameter_words += run.ws.word(p.next_parameter_word);
      run.ws.word(geometry::iges_directory_word(p, entity, 14)) = 1;
      geometry::refresh_iges_pointers(run.ws, p);
    }
    // Left-over lines of the same record are passed over.
    sc.entity_de = 0;
    sc.entity_type = 0;
    while (true) {
      if (!next_line_or(sc, " error - IGES file prematurely ended")) return false;
      int32_t next = 0;
      // An unreadable DE pointer also ends the skip; the outer loop then parses the same line
      // again and reports it. With pointers 7, 7, 9 the skip stops at the line with 9.
      if (sc.letter != 'p' || !parameter_de_pointer(sc, next) || next != de) break;
    }
  }
  // The current line is the first one past the section and is already counted, hence the 1 taken
  // off: five parameter lines leave line_count at 6.
  return check_parameter_pointers(run, st, sc, before, found, first_directory_line, sc.line_count - 1);
}

// The section walk; the outcome is sc.failed.
void read_iges_sections(run::run_context& run, iges_reader_state& st, iges_scanner& sc) {
  sc.parameter_delimiter = ',';
  sc.record_delimiter = ';';
  st.level_set.fill(0);
  st.highest_level = 0;
  // Words used by files read earlier. This file's entities are those appended after this mark,
  // which is how their number is worked out later.
  const int32_t before = st.model.positions.used_directory_words;
  if (read_iges_line(sc) != 0) {
    refuse_unless_stopped(sc, " error - cannot read first line of IGES file");
    return;
  }
  if (sc.letter == 'c') {
    refuse_unless_stopped(sc, " error - Compressed IGES format not supported");
    return;
  }
  constexpr std::string_view no_entities = " error - no entities found in IGES file";
  while (sc.letter == 's') {
    if (!next_line_or(sc, no_entities)) return;
  }
  // A file without global lines skips this block and keeps the default comma and semicolon.
  if (sc.letter == 'g') {
    sc.expected_letter = 'g';
    sc.last_column = 72;
    int column = 1;
    if (!read_delimiters(sc, column)) {
      refuse_unless_stopped(sc, " error - Bad delimiter specification in IGES global section");
      return;
    }
    // column carries on from the delimiter definitions, so the global fields are read from just
    // behind them.
    if (!read_iges_global_section(sc, st, column)) return;
    if (!next_line_or(sc, no_entities)) return;
    while (sc.letter == 'g') {
      if (!next_line_or(sc, no_entities)) return;
    }
  }
  sc.last_column = 72;
  sc.expected_letter = 'd';
  // If the file has directory entries, the current line is the first of them; the pointer check
  // counts file lines from here.
  const int64_t first_directory_line = sc.file_line;
  while (sc.letter == 'd') {
    if (!read_iges_directory_entry(run, st, sc)) return;
    if (!next_line_or(sc, no_entities)) return;
  }
  if (sc.letter == 'p' && !read_parameter_section(run, st, sc, before, first_directory_line)) {
    sc.fail();
    return;
  }
  // The sections are taken in one fixed order, so a section out of place ends up here as well as
  // an unknown letter.
  if (sc.letter != 't') {
    refuse_unless_stopped(sc, " error - unrecognized record in IGES file");
    return;
  }
  const int32_t count = (st.model.positions.used_directory_words - before) / iges_directory_words;
  // References are resolved only now, when the file's whole directory and all its parameter blocks
  // are in the tables.
  resolve_iges_references(run, st, sc, before / iges_directory_words, count);
  if (sc.failed || sc.stopped()) return;
  list_iges_levels(sc.io, st);
}

// Does its work once per reader state. The work arrays are only ever enlarged to their starting
// sizes; one that is already longer keeps its length.
void set_up_first_use(run::run_context& run, iges_reader_state& st) {
  if (st.model.in_use) return;
  st.model = {};
  st.model.in_use = true;
  if (run.ws.get_ws_array_length(run::ws_slot::iges_entities) < 450) {
    (void)run.ws.resize_ws_array(run::ws_slot::iges_entities, 450);
  }
  if (run.ws.get_ws_array_length(run::ws_slot::iges_parameters) < 10'000) {
    (void)run.ws.resize_ws_array(run::ws_slot::iges_parameters, 10'000);
  }
  st.model.positions.directory_capacity = run.ws.get_ws_array_length(run::ws_slot::iges_entities);
  st.model.positions.parameter_capacity = run.ws.get_ws_array_length(run::ws_slot::iges_parameters) - 1;
}

// The census line of one kind; trimmed, when above 0, adds how many of them
// are trimmed surfaces, the count under the kind's.
void report_kind(run::command_io& io, std::string_view what, int32_t before, int32_t after, int32_t trimmed = 0) {
  // Serial numbers run on from file to file, so before = 4 and after = 7 is told as 3 items, from
  // 5 to 7. A kind with nothing new prints no line.
  if (after <= before) return;
  run::write_message(io, " IGES file contained " + run::format_integer(after - before, 5) + std::string(what) +
                             run::format_integer(before + 1, 5) + " to " + run::format_integer(after, 5));
  // The 21 blanks match the width of " IGES file contained ", which puts this count right under
  // the one above.
  if (trimmed > 0) run::write_message(io, std::string(21, ' ') + run::format_integer(trimmed, 5) + " of them trimmed");
}

// The entities stepped over, by type, four types a line; B-rep topology
// among them is warned of, its faces' surfaces coming in without their loops.
void report_passed_over(run::command_io& io, const std::map<int32_t, int32_t>& passed_over) {
  if (passed_over.empty()) return;
  int64_t total = 0;
  for (const auto& [type, n] : passed_over) total += n;
  run::write_message(io, " IGES file passed over " + run::format_integer(total, 5) + " entities of types not read:");
  std::string line;
  int in_line = 0;
  for (const auto& [type, n] : passed_over) {
    line += "  type " + run::format_integer(type, 4) + ":" + run::format_integer(n, 6);
    if (++in_line == 4) {
      run::write_message(io, line);
      line.clear();
      in_line = 0;
    }
  }
  // Writes the last, partly filled line: six types give one line of four and one of two.
  if (in_line > 0) run::write_message(io, line);
  constexpr int32_t brep_types[] = {186, 502, 504, 508, 510, 514};
  if (std::any_of(std::begin(brep_types), std::end(brep_types), [&](int32_t t) { return passed_over.contains(t); })) {
    run::write_message(io, " warning - IGES B-rep faces not read: their surfaces come in untrimmed");
  }
}

}  // namespace

void list_iges_levels(run::command_io& io, const iges_reader_state& st) {
  std::string line;
  int in_line = 0;
  bool any = false;
  for (int32_t level = 1; level <= st.highest_level; ++level) {
    // Levels are bits counted from level 1: level 1 is bit 0 of word 0, level 33 is bit 0 of word
    // 1.
    if ((st.level_set[static_cast<std::size_t>((level - 1) / 32)] & (1u << ((level - 1) % 32))) == 0) continue;
    if (!any) run::write_message(io, " The following IGES levels were found:");
    any = true;
    line += run::format_integer(level, 5);
    if (++in_line == 10) {
      run::write_message(io, line);
      line.clear();
      in_line = 0;
    }
  }
  if (in_line > 0) run::write_message(io, line);
}

// Everything that a failed read must put back is saved before the section walk starts. Entities
// are appended behind those of earlier files, so undoing them means lowering the used word counts
// again.
int read_iges_file(run::run_context& run, iges_reader_state& st, std::string_view name, iges_read_ranges& ranges) {
  ranges = {};
  set_up_first_use(run, st);
  auto& units = run.io.units;
  if (units.is_open(iges_unit)) (void)units.close(iges_unit);
  // For a name of blanks only, find_last_not_of gives npos, and adding 1 wraps to 0, which leaves
  // an empty name. That is treated below as a missing file without an attempt to open it.
  const std::string trimmed(name.substr(0, name.find_last_not_of(' ') + 1));
  std::string copy;
  int status = 0;
  if (platform::extract_demo_file(trimmed, copy) > 0) {
    status = units.open_input(iges_unit, copy, trimmed, true);
  } else {
    status = trimmed.empty() ? run::io_file_missing : units.open_input(iges_unit, trimmed);
  }
  // Only a regular file is read: the counts of its records are bounded by
  // the bytes it has left (a FIFO's are not known).
  if (status == run::io_ok && units.bytes_left(iges_unit) < 0) {
    (void)units.close(iges_unit);
    // The unit is closed first, and the new status then takes the same error path as a failed
    // open.
    status = run::io_not_a_file;
  }
  if (status != run::io_ok) {
    run::write_message(run.io, " error - cannot open IGES file");
    run::write_open_failure(run.io, trimmed, status);
    run::report_input_error(run.io);
    return 1;
  }
  st.file_key = iges_file_key(trimmed);
  st.running_number = 0;
  st.trimmed_nurbs_surfaces = 0;
  st.trimmed_surfaces = 0;
  st.passed_over.clear();
  auto& p = st.model.positions;
  const int32_t saved_directory = p.used_directory_words;
  const int32_t saved_parameters = p.used_parameter_words;
  const geometry::iges_entity_serials saved = st.model.serials;
  geometry::refresh_iges_pointers(run.ws, p);
  iges_scanner sc(run.io);
  sc.unit = iges_unit;
  read_iges_sections(run, st, sc);
  if (sc.failed || sc.stopped()) {
    // The words written past these counts are not erased; they simply no longer count as used.
    p.used_directory_words = saved_directory;
    p.used_parameter_words = saved_parameters;
    auto& s = st.model.serials;
    s.nurbs_surfaces = saved.nurbs_surfaces;
    s.curves = saved.curves;
    s.surfaces = saved.surfaces;
    s.planes = saved.planes;
    geometry::refresh_iges_pointers(run.ws, p);
    // When the run itself has ended, the tables are still rolled back, but no location or abort
    // message is added.
    if (!sc.stopped()) {
      write_iges_location(sc);
      run::write_message(run.io, "       - IGES command aborted");
    }
    (void)units.close(iges_unit);
    return 1;
  }
  const auto& s = st.model.serials;
  if (st.hooks.size_nurbs_object_table) st.hooks.size_nurbs_object_table(run, s.nurbs_surfaces);
  st.model.selections.nurbs_object_a = -1;
  st.model.selections.nurbs_object_b = -1;
  // The model's file is the run's to read: no cache written later replaces it.
  if (!units.is_temporary_copy(iges_unit)) units.hold_as_read(iges_unit);
  (void)units.close(iges_unit);
  report_kind(run.io, " NURBS surfaces from ", saved.nurbs_surfaces, s.nurbs_surfaces, st.trimmed_nurbs_surfaces);
  report_kind(run.io, " surfaces from ", saved.surfaces, s.surfaces, st.trimmed_surfaces);
  report_kind(run.io, " planes from ", saved.planes, s.planes);
  report_kind(run.io, " curves from ", saved.curves, s.curves);
  report_kind(run.io, " groups from ", saved.groups, s.groups);
  // Groups do not count here: a file holding nothing but groups still gets this message.
  if (s.nurbs_surfaces == saved.nurbs_surfaces && s.surfaces == saved.surfaces && s.planes == saved.planes &&
      s.curves == saved.curves) {
    run::write_message(run.io, " IGES file contained no surfaces or curves");
  }
  report_passed_over(run.io, st.passed_over);
  // Each pair is first and last serial number. A kind with nothing new has its first one above its
  // last, for example 5 and 4.
  ranges = {saved.nurbs_surfaces + 1, s.nurbs_surfaces, saved.surfaces + 1, s.surfaces,
            saved.planes + 1,         s.planes,         saved.curves + 1,   s.curves};
  return 0;
}

}  // namespace hf::io
