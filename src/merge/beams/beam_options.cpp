// The option reader of bm: one table of rows, each naming its option, the
// reader that takes its values and the word or point it fills.
#include "merge/beams/beam_options.h"

#include <algorithm>
#include <bit>
#include <limits>
#include <string>
#include <string_view>
#include <utility>

#include "geometry/curves_3d/curve_3d_records.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/spacing/distribution_functions.h"
#include "run/input/keyword_reader.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "run/utilities/bit_fields.h"

namespace hf::merge {
namespace {

// Reads the options of bm into a beam_command_data until a ; ends the list. Each word is looked up
// in one table, whose row gives the reader to call, a number for it and its prompt. Readers share
// the command data through option_reader_state and answer false once the command is dropped, which
// ends the reading. Limits that need no more than the option itself, or the curve and distribution
// tables, are checked here; node and point mass numbers are stored as typed and resolved by
// generate_merge_beams. Options may come in any order, and a later one overwrites what an earlier
// one put in the same place.
constexpr int32_t density_list_kind = 2;
// Highest value geom accepts; the lowest is 1.
constexpr int max_geometry_option = 4;

// Bundles the two references that the readers need, so that one function pointer type fits every
// row. It lives for one call of read_beam_options.
struct option_reader_state {
  run::run_context& rc;
  beam_command_data& data;
};

// A reader answers false when the command is dropped (its error reported).
using option_reader = bool (*)(option_reader_state&, int32_t argument, std::string_view prompt);

// What argument means depends on the reader beside it: a word number, a thickness pair with a
// digit for the end, or a form and point number. A new row must use the coding its reader unpacks.
struct beam_option_row {
  std::string_view option;
  option_reader read;
  int32_t argument;
  std::string_view prompt;
};

// The constant false lets a reader report and drop the command in one return statement.
bool refuse_beam_option(run::command_io& io, const std::string& text) {
  run::write_message(io, text);
  run::report_input_error(io);
  return false;
}

// Words count from 1, as in the option table, so word 8 is reals[7]. generate_beams indexes the
// same array from 0.
float& real_word(beam_command_data& d, int32_t w) { return d.reals[static_cast<std::size_t>(w - 1)]; }
int32_t& integer_word(beam_command_data& d, int32_t w) { return d.integers[static_cast<std::size_t>(w - 1)]; }

bool read_real_word_option(option_reader_state& s, int32_t word, std::string_view prompt) {
  return run::read_real_value(s.rc.io, prompt, real_word(s.data, word));
}

bool read_inertia(option_reader_state& s, int32_t word, std::string_view) {
  // The three moments fill consecutive words from the row's 20, so 20, 21 and 22. A failed read
  // stops the chain, and the later prompts do not appear.
  return read_real_word_option(s, word, " Iss moment:") && read_real_word_option(s, word + 1, " Itt moment:") &&
         read_real_word_option(s, word + 2, " Irr moment:");
}

bool read_orientation(option_reader_state& s, int32_t, std::string_view) {
  static constexpr std::string_view prompts[3] = {" x-component:", " y-component:", " z-component:"};
  const run::common_settings& settings = s.rc.settings;
  for (std::size_t a = 0; a < 3; ++a) {
    float v = 0.0f;
    if (!run::read_real_value(s.rc.io, prompts[a], v)) return false;
    real_word(s.data, 8 + static_cast<int32_t>(a)) = v * settings.scaling.scale[a] + settings.scaling.offset[a];
  }
  // The third point is now given by orientation, which replaces an earlier n3, pm3 or rt3; a later
  // one of those replaces this in turn.
  s.data.end_kind[2] = third_by_orientation;
  return true;
}

bool read_angle(option_reader_state& s, int32_t word, std::string_view prompt) {
  if (!read_real_word_option(s, word, prompt)) return false;
  // Marks the third point as orient does. The angle has its own word 11, apart from the components
  // in 8 to 10, so both options can be given together.
  s.data.end_kind[2] = third_by_orientation;
  return true;
}

// Thicknesses: argument = the first word of the pair times 10, plus 0 for
// both, 1 for the first, 2 for the second.
bool read_thickness(option_reader_state& s, int32_t argument, std::string_view prompt) {
  // For example 142 splits into first = 14 and which = 2: the second thickness of the pair in
  // words 14 and 15.
  const int32_t first = argument / 10, which = argument % 10;
  float v = 0.0f;
  if (!run::read_real_value(s.rc.io, prompt, v)) return false;
  if (v < 0.0f) return refuse_beam_option(s.rc.io, " error - beam thickness must be positive");
  float& a = real_word(s.data, first);
  float& b = real_word(s.data, first + 1);
  const auto undefined = [](float t) { return t == run::undefined_real; };
  // One value serves both ends, replacing whatever either end had before.
  if (which == 0) a = b = v;
  if (which == 1) {
    a = v;
    // An end given alone also fills its partner while that is undefined, so sthi1 2 by itself
    // gives 2 and 2. With sthi2 3 as well the pair is 2 and 3 in either order, since a defined
    // partner is left alone. The pair is thus complete for interpolation.
    if (undefined(b)) b = v;
  }
  if (which == 2) {
    b = v;
    if (undefined(a)) a = v;
  }
  return true;
}

bool read_warpage(option_reader_state& s, int32_t, std::string_view) {
  int32_t first = 0, last = 0;
  if (!run::read_integer_value(s.rc.io, " first warpage node:", first) ||
      !run::read_integer_value(s.rc.io, " last warpage node:", last)) {
    return false;
  }
  // Both numbers are read before either is stored. They are kept as reals because they sit among
  // the real words; generate_beams rounds them back to integers.
  real_word(s.data, 16) = static_cast<float>(first);
  real_word(s.data, 17) = static_cast<float>(last);
  return true;
}

bool set_flag(option_reader_state& s, int32_t word, std::string_view) {
  // The words follow the table: 1 to 6 for end 1, 7 to 12 for end 2, 13 to 18 for the interior
  // nodes and 20 for noint. Repeating a flag changes nothing.
  integer_word(s.data, word) = 1;
  return true;
}

bool read_geometry_option(option_reader_state& s, int32_t word, std::string_view prompt) {
  int32_t v = 0;
  if (!run::read_integer_value(s.rc.io, prompt, v)) return false;
  // Tested in a local first, so the word keeps its old value when the number is refused.
  if (v < 1 || v > max_geometry_option) return refuse_beam_option(s.rc.io, " error - illegal geometry option");
  integer_word(s.data, word) = v;
  return true;
}

bool read_positive(run::command_io& io, std::string_view prompt, float& v, std::string_view message) {
  if (!run::read_real_value(io, prompt, v)) return false;
  // Zero is refused along with negative values. The target has been written by then, which does no
  // harm because the caller drops the whole command.
  if (v <= 0.0f) return refuse_beam_option(io, std::string(message));
  return true;
}

constexpr std::string_view dimension_error = " error - dimension must be positive";
constexpr std::string_view ratio_error = " error - ratio must be positive";

bool read_absolute_spacing(option_reader_state& s, int32_t, std::string_view) {
  int32_t end = 0;
  if (!run::read_integer_value(s.rc.io, " first (0) or last (1) element:", end)) return false;
  if (end != 0 && end != 1) return refuse_beam_option(s.rc.io, " error - illegal absolute spacing option");
  // Both choices put their size in spacing_first; the spacing kind records which end it belongs
  // to, and run_positions lays the progression from there.
  s.data.spacing = end == 0 ? beam_spacing::first_size : beam_spacing::last_size;
  return read_positive(s.rc.io, end == 0 ? " size of the first element:" : " size of the last element:",
                       s.data.spacing_first, dimension_error);
}

bool read_ratio_spacing(option_reader_state& s, int32_t, std::string_view) {
  s.data.spacing = beam_spacing::ratio;
  return read_positive(s.rc.io, " ratio:", s.data.spacing_first, ratio_error);
}

bool read_two_ratios(option_reader_state& s, int32_t, std::string_view) {
  s.data.spacing = beam_spacing::two_ratios;
  // The chain keeps the prompts in order: the second ratio is asked for only after the first was
  // read and found positive.
  return read_positive(s.rc.io, " first ratio:", s.data.spacing_first, ratio_error) &&
         read_positive(s.rc.io, " second ratio:", s.data.spacing_second, ratio_error);
}

bool read_two_sizes(option_reader_state& s, int32_t, std::string_view) {
  s.data.spacing = beam_spacing::both_sizes;
  return read_positive(s.rc.io, " size of the first element:", s.data.spacing_first, dimension_error) &&
         read_positive(s.rc.io, " size of the last element:", s.data.spacing_second, dimension_error);
}

bool read_distribution(option_reader_state& s, int32_t, std::string_view prompt) {
  int32_t f = 0;
  if (!run::read_integer_value(s.rc.io, prompt, f)) return false;
  const part::distribution_function_table table =
      part::distribution_functions_of(s.rc.ws, std::numeric_limits<int32_t>::max());
  constexpr int header_words = 5;
  // Each function has five header words: function 3 starts at index 10. The product is taken in 64
  // bits so that a large number typed in cannot wrap round.
  const int64_t at = int64_t{header_words} * (f - 1);
  // The order of the tests matters: number and length are checked before the headers are indexed.
  // The words used are the first, which must show the expected kind, and the third, which must be
  // above 1.
  const bool usable = f >= 1 && f <= table.function_count && at + 3 <= static_cast<int64_t>(table.headers.size()) &&
                      table.headers[static_cast<std::size_t>(at)] == density_list_kind &&
                      table.headers[static_cast<std::size_t>(at + 2)] > 1;
  if (!usable) return refuse_beam_option(s.rc.io, " error - illegal nodal distribution function number");
  s.data.spacing = beam_spacing::distribution;
  // The function number borrows the real that otherwise holds a size or ratio; run_positions casts
  // it back. A float holds whole numbers exactly up to 16777216.
  s.data.spacing_first = static_cast<float>(f);
  return true;
}

bool read_curve(option_reader_state& s, int32_t, std::string_view prompt) {
  int32_t c = 0;
  if (!run::read_integer_value(s.rc.io, prompt, c)) return false;
  if (c < 1) return refuse_beam_option(s.rc.io, " error - 3D curve number must be positive");
  geometry::curve3d_reader curve;
  // The count is tested before the record is opened, and a curve without points is refused as
  // missing. A failure here comes before any node has been added.
  if (c > geometry::curve3d_table_count(s.rc.ws) || !geometry::curve3d_record_of(std::as_const(s.rc.ws), c, curve) ||
      curve.point_count() <= 0) {
    return refuse_beam_option(s.rc.io, " error - 3D curve does not exist");
  }
  s.data.curve = c;
  return true;
}

// n1-n3 (argument 1-3), pm1-pm3 (11-13).
bool read_point_number(option_reader_state& s, int32_t argument, std::string_view prompt) {
  // The last digit gives the point: 1 and 11 both mean index 0, 3 and 13 index 2. Numbers above 10
  // are point masses.
  const auto i = static_cast<std::size_t>(argument % 10 - 1);
  if (!run::read_integer_value(s.rc.io, prompt, s.data.point[i])) return false;
  // The kind decides how the number is looked up later, so n1 after pm1 turns the first end back
  // into a node.
  s.data.end_kind[i] = argument > 10 ? end_by_point_mass : end_by_node;
  return true;
}

// rt, cy, sp: argument = 10 x form (0 rt, 1 cy, 2 sp) + point (1-3).
bool read_new_point(option_reader_state& s, int32_t argument, std::string_view) {
  static constexpr std::string_view prompts[3][3] = {
      {" x-coordinate:", " y-coordinate:", " z-coordinate:"},
      {" radius:", " angle:", " z-coordinate:"},
      {" radius:", " first angle:", " second angle:"}};
  // For example 12 is form 1, point index 1: the second end in cylindrical coordinates.
  const int form = argument / 10;
  const auto i = static_cast<std::size_t>(argument % 10 - 1);
  std::array<float, 3> p{};
  for (std::size_t a = 0; a < 3; ++a) {
    if (!run::read_real_value(s.rc.io, prompts[form][a], p[a])) return false;
  }
  // Conversion comes before the scaling below, so that scale and offset act on x, y and z and
  // never on a radius or an angle.
  if (form == 1) part::cylindrical_to_cartesian(p[0], p[1]);
  if (form == 2) part::spherical_to_cartesian(p[0], p[1], p[2]);
  const run::common_settings& settings = s.rc.settings;
  for (std::size_t a = 0; a < 3; ++a) p[a] = p[a] * settings.scaling.scale[a] + settings.scaling.offset[a];
  int32_t code = 0;
  // The constraint flags follow the coordinates directly and have their own closing ;. The point
  // is stored only once they are read, so a failed read leaves its earlier data as they were.
  if (read_beam_constraint_flags(s.rc.io, code) != 0) return false;
  s.data.x[i] = p[0];
  s.data.y[i] = p[1];
  s.data.z[i] = p[2];
  // The constraint code doubles as the kind of the end: generate_merge_beams tests for node and
  // point mass first and takes 0 and up as a new point with this code.
  s.data.end_kind[i] = code;
  return true;
}

bool read_interior_code(option_reader_state& s, int32_t, std::string_view) {
  // The fourth slot of end_kind belongs to no end: it holds the code that the interior nodes are
  // given.
  return read_beam_constraint_flags(s.rc.io, s.data.end_kind[3]) == 0;
}

// Stores the number without a range check. For the number of beams and material 0 the test comes
// in generate_merge_beams; a section number outside the table is caught in generate_beams.
bool read_integer_into(run::command_io& io, std::string_view prompt, int32_t& target) {
  return run::read_integer_value(io, prompt, target);
}

bool read_material(option_reader_state& s, int32_t, std::string_view p) { return read_integer_into(s.rc.io, p, s.data.material); }
bool read_section(option_reader_state& s, int32_t, std::string_view p) { return read_integer_into(s.rc.io, p, s.data.section); }
bool read_beam_total(option_reader_state& s, int32_t, std::string_view p) { return read_integer_into(s.rc.io, p, s.data.beam_count); }

// The search takes the first row that matches, so a new name must not be caught by an earlier row.
// A word number here must agree with the index generate_beams reads: csarea is word 18 here and
// reals[17] there.
constexpr beam_option_row beam_options[] = {
    // option    reader                 argument  prompt
    {"roff1", read_real_word_option, 1, " r-component:"},
    {"soff1", read_real_word_option, 2, " s-component:"},
    {"toff1", read_real_word_option, 3, " t-component:"},
    {"roff2", read_real_word_option, 4, " r-component:"},
    {"soff2", read_real_word_option, 5, " s-component:"},
    {"toff2", read_real_word_option, 6, " t-component:"},
    {"ldp", read_real_word_option, 7, " longitudinal displacement:"},
    {"orient", read_orientation, 8, ""},
    {"theta", read_angle, 11, " orientation angle:"},
    {"sthi", read_thickness, 120, " thickness in s-direction:"},
    {"sthi1", read_thickness, 121, " first thickness in s-direction:"},
    {"sthi2", read_thickness, 122, " second thickness in s-direction:"},
    {"tthi", read_thickness, 140, " thickness in t-direction:"},
    {"tthi1", read_thickness, 141, " first thickness in t-direction:"},
    {"tthi2", read_thickness, 142, " second thickness in t-direction:"},
    {"csarea", read_real_word_option, 18, " beam cross section area:"},
    {"sharea", read_real_word_option, 19, " shear area:"},
    {"inertia", read_inertia, 20, ""},
    {"warpage", read_warpage, 16, ""},
    {"ldr1", set_flag, 1, ""},  {"lds1", set_flag, 2, ""},  {"ldt1", set_flag, 3, ""},
    {"lrr1", set_flag, 4, ""},  {"lrs1", set_flag, 5, ""},  {"lrt1", set_flag, 6, ""},
    {"ldr2", set_flag, 7, ""},  {"lds2", set_flag, 8, ""},  {"ldt2", set_flag, 9, ""},
    {"lrr2", set_flag, 10, ""}, {"lrs2", set_flag, 11, ""}, {"lrt2", set_flag, 12, ""},
    {"ldr3", set_flag, 13, ""}, {"lds3", set_flag, 14, ""}, {"ldt3", set_flag, 15, ""},
    {"lrr3", set_flag, 16, ""}, {"lrs3", set_flag, 17, ""}, {"lrt3", set_flag, 18, ""},
    {"geom", read_geometry_option, 19, " geometry option:"},
    {"noint", set_flag, 20, ""},
    {"as", read_absolute_spacing, 0, ""},
    {"res", read_ratio_spacing, 0, ""},
    {"drs", read_two_ratios, 0, ""},
    {"nds", read_distribution, 0, " nodal distribution function:"},
    {"das", read_two_sizes, 0, ""},
    {"cur", read_curve, 0, " 3D curve number:"},
    {"n1", read_point_number, 1, " node number:"},
    {"n2", read_point_number, 2, " node number:"},
    {"n3", read_point_number, 3, " node number:"},
    {"pm1", read_point_number, 11, " point mass number:"},
    {"pm2", read_point_number, 12, " point mass number:"},
    {"pm3", read_point_number, 13, " point mass number:"},
    {"rt1", read_new_point, 1, ""},
    {"rt2", read_new_point, 2, ""},
    {"rt3", read_new_point, 3, ""},
    {"cy1", read_new_point, 11, ""},
    {"cy2", read_new_point, 12, ""},
    {"cy3", read_new_point, 13, ""},
    {"sp1", read_new_point, 21, ""},
    {"sp2", read_new_point, 22, ""},
    {"sp3", read_new_point, 23, ""},
    {"indc", read_interior_code, 0, ""},
    {"mate", read_material, 0, " material number:"},
    {"cs", read_section, 0, " cross section number:"},
    {"nbms", read_beam_total, 0, " number of beams to generate:"},
};

}  // namespace

// Collects flags until a ; and packs them into one code. The code is written at the end only, so
// after a failed read the caller's value is unchanged. A ; at once gives a code with no flag set.
int read_beam_constraint_flags(run::command_io& io, int32_t& code) {
  static constexpr std::string_view names[6] = {"dx", "dy", "dz", "rx", "ry", "rz"};
  std::array<int32_t, 6> flags{};
  for (;;) {
    std::string word;
    if (run::read_keyword(io, " boundary constraint option or ; :", word) != 0) return 1;
    if (run::keyword_is(word, ";")) break;
    const auto* hit = std::find_if(std::begin(names), std::end(names),
                                   [&word](std::string_view n) { return run::keyword_is(word, n); });
    if (hit == std::end(names)) {
      run::write_message(io, " error - " + word + " is an illegal boundary condition flag");
      run::report_input_error(io);
      // An illegal flag is reported and the prompt comes again, with the flags so far kept;
      // reading stops here only when the error has ended the run. An illegal beam option, by
      // contrast, drops the command.
      if (io.run_ended) return 1;
      continue;
    }
    // The position in names is the place in the code, so the list must keep the order that
    // pack_dof_code expects.
    flags[static_cast<std::size_t>(hit - std::begin(names))] = 1;
  }
  code = run::pack_dof_code(flags);
  return 0;
}

int read_beam_options(run::run_context& rc, beam_command_data& data) {
  // Starts from the defaults, so nothing from an earlier command in the same structure carries
  // over.
  data = beam_command_data{};
  option_reader_state state{rc, data};
  for (;;) {
    std::string word;
    if (run::read_keyword(rc.io, " next beam option:", word) != 0) return 1;
    // Only a ; read here ends the command; the one closing a list of constraint flags is taken by
    // the inner reader. A new point without flags therefore needs a ; of its own before the next
    // option.
    if (run::keyword_is(word, ";")) break;
    const auto* row = std::find_if(std::begin(beam_options), std::end(beam_options),
                                   [&word](const beam_option_row& r) { return run::keyword_is(word, r.option); });
    if (row == std::end(beam_options)) {
      (void)refuse_beam_option(rc.io, " error - " + run::pad_right(word, 8) + " is an illegal beam option");
      return 1;
    }
    // The reader has dealt with its own error, so nothing more is reported here.
    if (!row->read(state, row->argument, row->prompt)) return 1;
  }
  // The test waits for the end of the list because the ends may be given anywhere in it. The third
  // point is optional and is not tested.
  if (data.end_kind[0] == end_not_given || data.end_kind[1] == end_not_given) {
    (void)refuse_beam_option(rc.io, " error - incomplete beam definition");
    return 1;
  }
  return 0;
}

}  // namespace hf::merge
