// Grid database library control: initialisation, file registration and
// closing, the state tests, and the error report of TGPERR with its routine
// table and the I/O error texts.
#include <algorithm>
#include <array>
#include <cerrno>
#include <string>
#include <vector>

#include "io/tasclib/library_internals.h"
#include "io/tasclib/tasclib.h"
#include "run/messages/file_error_reports.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "run/units/unit_files.h"

namespace hf::io::tasclib {

namespace {

// Routine names by section (1-3) and routine number (1-12).
constexpr std::array<std::array<std::string_view, 12>, 3> routine_table = {{
    {"TGPERR", "TGUNIT", "TGFILE", "TGINIT", "TGCLOS", "", "", "", "", "", "", ""},
    {"TRNGBL", "TRGDIM", "TRREAD", "TRSCAL", "TRBLOF", "TRSLST", "TRNXTS", "TRGNUM", "", "TRREGN", "TRREGS",
     "TRNXTR"},
    {"TWGDIM", "TWSCAL", "TWNGBL", "", "TWBLOF", "TWSSCL", "", "TWINT1", "TWINTF", "TWREGN", "", ""},
}};

// Texts of the library's I/O error codes 1 to 20.
constexpr std::array<std::string_view, 20> io_error_texts = {
    "Too many file descriptions: MXFILE exceeded in STDESC.",
    "Too many fields in Description file - STDESC",
    "Read error in STDESC - reading file descriptors.",
    "Not enough fields in Description file - STDESC",
    "Open error in STDESC - reading file descriptors.",
    "Close error in STDESC - on file descriptor file.",
    "Too many units automatically assigned - STDESC.",
    "",
    "",
    "File Description not found.",
    "OPEN statement failed.",
    "CLOSE statement failed.",
    "REWIND statement failed.",
    "INQUIRE statement failed.",
    "CLOSE of ANYUNIT file failed - invalid unit #",
    "WRITE statement failed.",
    "",
    "",
    "",
    "",
};

// Counts from 1, as io_error_texts does: code 12 reads element 11, "CLOSE statement failed."
constexpr int32_t close_failed = 12;

// Writes a heading and the text of the code. A code outside 1 to 20 writes nothing, since code - 1
// is the table index.
void report_tasclib_io_error(tasclib& t, int32_t code) {
  if (code < 1 || code > 20) return;
  run::write_message(*t.io, " ERROR detected in TASCLIB I/O system ");
  const std::string_view text = io_error_texts[static_cast<std::size_t>(code - 1)];
  run::write_message(*t.io, " " + std::string(text.substr(0, static_cast<std::size_t>(run::trimmed_length_min1(text)))));
}

// Closes a library unit (keep: the file put in place; else removed); 0 or
// close_failed, reported.
int32_t close_tasclib_unit(tasclib& t, int32_t unit, bool keep) {
  const int status = t.io->units.close(unit, keep ? run::close_disposition::keep : run::close_disposition::remove);
  // A failed removal counts as success: the caller has to act only when a file to be kept was not
  // put in place.
  if (status == run::io_ok || !keep) return 0;
  report_tasclib_io_error(t, close_failed);
  return close_failed;
}

}  // namespace

// Replaces the lines of the previous failure and hands the code back, so a caller can return or
// assign the result at once. Lines beyond max_message_lines are dropped and an empty list just
// clears. TGPERR prints the lines later.
int32_t set_failure(tasclib& t, int32_t code, std::initializer_list<std::string> lines) {
  t.message_line_count = 0;
  for (const std::string& line : lines) {
    if (t.message_line_count == max_message_lines) break;
    t.message_lines[static_cast<std::size_t>(t.message_line_count++)] = line;
  }
  return code;
}

// Passes code 0 to set_failure because the test does not know which routine asks: the caller adds
// its own code (10301 in TGFILE, 31001 in twregn) and the lines wait in t for TGPERR.
bool check_library_state(tasclib& t, std::string_view what) {
  if (what == "INIT") {
    if (t.marker == initialised_marker) return true;
    set_failure(t, 0, {"General initialization routine TGINIT was not called.",
                       "TGINIT must be called before any other routine."});
    return false;
  }
  if (what == "DIMS") {
    if (t.dimensions_complete) return true;
    set_failure(t, 0, {"Grid dimensions have not yet been fully initialized."});
    return false;
  }
  // Whatever is neither INIT nor DIMS is tested as READ.
  if (t.read_complete) return true;
  set_failure(t, 0, {"TRREAD not called, or read was not successful.", "Unable to access database information."});
  return false;
}

void write_to_message_units(tasclib& t, std::string_view text) {
  if (t.message_unit >= 0 || t.second_message_unit >= 0) run::write_message(*t.io, text);
}

void report_grid_file_access(tasclib& t, char mode, std::string_view ftype, std::string_view fname) {
  const std::string type = trimmed(ftype);
  const std::string name = trimmed(fname);
  std::string text = mode == 'W' ? " Writing " + type + " file" : " Reading " + type + " file";
  if (name.empty()) {
    text += ".";
  } else {
    text += mode == 'W' ? " to: " + name : " from: " + name;
  }
  run::write_message(*t.io, text.substr(0, std::min<std::size_t>(text.size(), 128)));
}

// Takes unit and name from the library state, settles the form, then opens. A type other than GRD
// and BCF returns 1 with unit, form and name untouched. After a 2 the name carries the reason as
// well, so it serves for the message and no longer as a file name.
int open_library_file(tasclib& t, std::string_view ftype, int32_t& unit, int32_t& form, std::string& name) {
  // The host's answer: the kept unit, formatted, a default name.
  if (ftype == "GRD") {
    unit = t.grd_unit_kept;
    name = t.grd_name;
  } else if (ftype == "BCF") {
    unit = t.bcf_unit_kept;
    name = t.bcf_name;
  } else {
    return 1;
  }
  // Formatted is the default: file_format_code changes form only when a parameter decides.
  form = 1;
  if (run::trimmed_length(name) == 0) name = ftype == "GRD" ? "grd" : "bcf";
  name = trimmed(name);
  file_format_code(t.parameters, form, ftype);
  // A unit still open from earlier is given up and its file removed, since the unit is about to be
  // opened again.
  if (t.io->units.is_open(unit)) (void)t.io->units.close(unit, run::close_disposition::remove);
  const run::unit_form uf = form == 1 ? run::unit_form::formatted : run::unit_form::unformatted;
  const int status = t.io->units.open_replacement(unit, name, uf);
  if (status == run::io_ok) return 0;
  // The caller's "Could not open file: NAME" says why.
  name = run::name_and_reason(name, status);
  return 2;
}

std::string write_failure_line(const tasclib& t, std::string_view ftype) {
  const bool grd = ftype == "GRD", bcf = ftype == "BCF";
  const int32_t unit = grd ? t.grd.unit : bcf ? t.bcf_unit_kept : t.rso.unit;
  const std::string& name = grd ? t.grd_name : bcf ? t.bcf_name : t.rso_name;
  const run::unit_inquiry q = t.io->units.inquire(unit);
  // A unit that kept no error still needs a reason to print, so EIO stands in.
  const int error = q.write_error != 0 ? q.write_error : EIO;
  // A file written in place is whole until its close.
  return "Could not write file: " +
         run::name_and_reason(trimmed(name),
                              q.written_in_place || q.replaces_old_file ? run::io_old_file_whole + error : error);
}

// Sets the unit for 0 or more; a negative value only asks for the present one.
int32_t grd_file_unit(tasclib& t, int32_t value) {
  if (value >= 0) t.grd_unit_kept = value;
  return t.grd_unit_kept;
}

// Works as grd_file_unit does, but the BCF file is also closed and inquired by this kept number,
// so it must not change while bcf_open holds.
int32_t bcf_file_unit(tasclib& t, int32_t value) {
  if (value >= 0) t.bcf_unit_kept = value;
  return t.bcf_unit_kept;
}

// Resets the library state over the caller's work spaces. The kept unit numbers of GRD and BCF are
// not assigned here, and ierr comes back 0.
void TGINIT(tasclib& t, work_spaces ws, int32_t nopt, int32_t& ierr) {
  ierr = 0;
  t.real_length = static_cast<int32_t>(std::min<std::size_t>(ws.reals.size(), INT32_MAX));
  t.integer_length = static_cast<int32_t>(std::min<std::size_t>(ws.integers.size(), INT32_MAX));
  t.option = nopt;
  t.ws = ws;
  t.marker = initialised_marker;
  t.routine_names_filled = true;
  t.read_complete = false;
  t.dimensions_complete = false;
  t.further_flags = {};
  t.grd.open = false;
  t.rso.open = false;
  t.grd_name.clear();
  t.bcf_name.clear();
  t.rso_name.clear();
  t.subgrid_count = -1;
  t.interface_count = 0;
  for (auto& table : t.switch_tables) table.fill(0);
  GRDREG_reset(t);
  t.dimensions.clear();
  t.blocks_dimensioned = 0;
  // Clears the permanent entries too, so _MXPART has to be defined after this; the emptied table
  // has room for it, so the result can be ignored.
  reset_parameter_table(t.parameters, 1);
  reset_work_arrays(t.arrays, t.real_length, t.integer_length);
  (void)define_integer_parameter(t.parameters, "_MXPART", max_work_arrays);
  GRDREG_reset(t);
  t.message_unit = 6;
  t.second_message_unit = -1;
}

// Stores name and format for a later open; no file is touched. The format goes into the parameter
// table, where file_format_code reads its first letter: "unformatted" is stored as UNFORMATTED and
// gives form 2. For BCF fform is ignored.
void TGFILE(tasclib& t, std::string_view ftype, std::string_view fname, std::string_view fform, int32_t& ierr) {
  ierr = 0;
  if (!check_library_state(t, "INIT")) {
    ierr = 10301;
  } else {
    std::string type(ftype), form(fform);
    run::uppercase_letters(type);
    run::uppercase_letters(form);
    type = trimmed(type);
    int full = 0;
    if (type == "GRD") {
      t.grd_name = std::string(fname);
      full = define_tasclib_parameter(t.parameters, "GRDFMT", form);
    } else if (type == "BCF") {
      t.bcf_name = std::string(fname);
    } else if (type == "RSO") {
      t.rso_name = std::string(fname);
      full = define_tasclib_parameter(t.parameters, "RSOFMT", form);
    } else {
      ierr = set_failure(t, 10302, {"Incorrect FTYPE specifier.", "FTYPE must be set to one of: GRD, BCF or RSO."});
    }
    // Happens only when the table is full and lacks this entry, as redefining takes no room.
    // Number 00 makes TGPERR call it an internal error.
    if (full != 0) {
      ierr = set_failure(t, 10300, {"Internal limit on number of parameters has been exceeded.",
                                    "Parameter " + type + "FMT cannot be defined."});
    }
  }
  TGPERR(t, 0, ierr);
}

// Closes GRD and RSO but not BCF. The RSO close stands before failed.empty() in its condition, so
// it is tried even after GRD failed, and the first failing name is the one reported.
void TGCLOS(tasclib& t, int32_t& ierr) {
  ierr = 0;
  std::string failed;
  if (t.grd.open && close_tasclib_unit(t, t.grd.unit, true) != 0) failed = t.grd_name;
  if (t.rso.open && close_tasclib_unit(t, t.rso.unit, true) != 0 && failed.empty()) failed = t.rso_name;
  t.grd.open = false;
  t.rso.open = false;
  t.subgrid_count = -1;
  // A file that could not be put in place is a failed write: said once, as
  // the library's error.
  if (!failed.empty()) ierr = set_failure(t, 10502, {"Could not close file: " + trimmed(failed)});
  TGPERR(t, 0, ierr);
}

// Gives up all three files without a report, as close_tasclib_unit returns 0 for a removal. The
// stored names stay.
void discard_tasclib_files(tasclib& t) {
  if (t.grd.open) (void)close_tasclib_unit(t, t.grd.unit, false);
  if (t.rso.open) (void)close_tasclib_unit(t, t.rso.unit, false);
  if (t.bcf_open) (void)close_tasclib_unit(t, t.bcf_unit_kept, false);
  t.grd.open = t.rso.open = t.bcf_open = false;
}

// Puts GRD and BCF in place as a pair: both are closed without renaming, they are renamed only if
// neither close failed, and both streams are then handed over for discarding. A failure is
// reported here through TGPERR, so the caller needs only the bool.
bool close_grid_pair(tasclib& t) {
  run::unit_files& units = t.io->units;
  run::replacement_stream grd, bcf;
  std::string failed;
  int status = run::io_ok;
  // fail_with(name, s): the first failure is the one said.
  const auto fail_with = [&](const std::string& name, int s) {
    if (s == run::io_ok || !failed.empty()) return;
    failed = name;
    status = s;
  };
  // Whether each replaces an old file, which a failure before the renames
  // (or one whose renames are put back) leaves whole.
  const bool old_bcf = t.bcf_open && units.inquire(t.bcf_unit_kept).replaces_old_file;
  const bool old_grd = t.grd.open && units.inquire(t.grd.unit).replaces_old_file;
  // Both on the disk, unnamed, before either is named.
  if (t.bcf_open) fail_with(t.bcf_name, units.close_unit_before_rename(t.bcf_unit_kept, bcf));
  // GRD is closed even when BCF failed; fail_with then keeps the BCF failure.
  if (t.grd.open) fail_with(t.grd_name, units.close_unit_before_rename(t.grd.unit, grd));
  t.bcf_open = false;
  t.grd.open = false;
  // Where a copy into a file written in place stopped, when one did, and
  // what else the failed file's save tells (a lack of room).
  int64_t cut_at = -1;
  std::vector<std::string> notes = grd.notes.empty() ? bcf.notes : grd.notes;
  if (failed.empty()) {
    int which = 0;
    // which tells the failing file: 2 is BCF, another value but 0 is GRD, and 0 keeps the notes of
    // the closes.
    const int renamed = run::unit_files::rename_pair_into_place(grd, bcf, which);
    fail_with(which == 2 ? t.bcf_name : t.grd_name, renamed);
    cut_at = run::in_place_code(renamed) != run::io_file_cut ? -1 : which == 2 ? bcf.cut_at : grd.cut_at;
    if (which != 0) notes = which == 2 ? bcf.notes : grd.notes;
  }
  run::unit_files::discard_closed_replacement(grd);
  run::unit_files::discard_closed_replacement(bcf);
  if (failed.empty()) return true;
  report_tasclib_io_error(t, close_failed);
  if (failed == t.bcf_name ? old_bcf : old_grd) status = run::with_old_file_whole(status);
  // A sync that failed after a whole copy is told on a line of its own.
  const bool not_synced = run::in_place_code(status) == run::io_content_not_synced;
  std::vector<std::string> lines{"Could not close file: " +
                                 run::name_and_reason(trimmed(failed), not_synced ? run::in_place_cause(status) : status)};
  if (not_synced) lines.emplace_back("Its new content is in place but may not be on the disk.");
  if (cut_at >= 0) lines.push_back("It ends at byte " + std::to_string(cut_at) + ", where the copy into it stopped.");
  for (const std::string& note : notes) {
    const std::size_t from = note.find_first_not_of(' ');
    if (from != std::string::npos) lines.push_back(trimmed(note.substr(from)));
  }
  // The library keeps the first max_message_lines of a failure.
  const int32_t code = set_failure(t, 10502, {});
  for (const std::string& line : lines) {
    if (t.message_line_count == max_message_lines) break;
    t.message_lines[static_cast<std::size_t>(t.message_line_count++)] = line;
  }
  TGPERR(t, 0, code);
  return false;
}

// Splits the code into section, routine and number: 10502 gives 1, 5 and 2, so error 2 in TGCLOS;
// 31000 gives 3, 10 and 0, an internal error in TWREGN. Codes of 0 or less print nothing, so entry
// points can call it unconditionally. icode is not read.
void TGPERR(tasclib& t, int32_t /*icode*/, int32_t ierr) {
  if (ierr <= 0) return;
  const int32_t s = ierr / 10000;
  const int32_t r = (ierr / 100) % 100;
  const int32_t n = ierr % 100;
  run::write_message(*t.io, " error - originating in TASCLIB");
  std::string name;
  if (s < 1 || s > 3 || r < 1 || r > 12) {
    run::write_message(*t.io, " Error in TASCLIB TGPERR: invalid error code" + run::format_integer(ierr, 10));
    // The report goes on under this name; the bounds test above also guards the table index below.
    name = "???";
  } else if (t.routine_names_filled) {
    name = std::string(routine_table[static_cast<std::size_t>(s - 1)][static_cast<std::size_t>(r - 1)]);
  }
  if (name.empty()) name = " ";
  if (n > 0) {
    run::write_message(*t.io, " TASCflow Database Interface Error " + run::format_integer(n, 2) + " in routine " +
                                  name + ".");
  } else {
    run::write_message(*t.io, " TASCflow Database Interface Internal Error in routine " + name + ".");
  }
  // Prints what the last set_failure left. The lines are not cleared here, so a new code needs its
  // own lines set before the call.
  for (int k = 0; k < t.message_line_count; ++k) {
    run::write_message(*t.io, " " + trimmed(t.message_lines[static_cast<std::size_t>(k)]));
  }
}

}  // namespace hf::io::tasclib
