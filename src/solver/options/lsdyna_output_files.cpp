// The LS-DYNA3D output files: the intervals of the ASCII files, the binary
// plot, time-history, restart and interface files with their plot counts and
// load curves, the extent of the binary database and the entity tables of
// the AVS, MPGS and movie files. "gvst" is taken here as well.
#include <cstdint>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/utilities/bit_fields.h"
#include "solver/options/lsdyna_option_words.h"
#include "solver/options/option_tables.h"

namespace hf::solver {
namespace {

// Turns each output keyword into a table row whose numbers land in two blocks: output intervals
// among the reals, and plot counts, load curves, flags and entity bits in the output block. ASCII
// files and extent values are plain number rows that the shared reader runs by itself. Binary
// files and entity tables name a handler and pass it their words in handler_words. Their given
// flag is raised before the handler reads, so it stands even when the command is then abandoned or
// refused; the extent rows raise theirs only after a value is stored.
constexpr option_block output_block = option_block::lsdyna_output;
// Words 49-71 of this block are the ASCII files and 72-77 the binary ones, after the 48 option
// values.
constexpr option_block interval_block = option_block::lsdyna_reals;

constexpr int output_word(std::string_view name) {
  // Words count from 1, so "given:d3plot" is 1 and "neiph" 15. A name that is not in the list
  // gives 0, which marks and values treat as no word.
  const int w = lsdyna_output_word(name);
  return w;
}

// Word indexes of a binary file's handler_words.
constexpr int file_interval = 0;  // of lsdyna_option_reals
// Holds 0 for the dump files, which take no plot count.
constexpr int file_plots = 1;     // of lsdyna_output_switches
// Holds 0 unless the file accepts "lcdt". The row of "d3thdt" carries 73, 9 and 13, that of
// "d3rdfl" 74, 10 and 0.
constexpr int file_curve = 2;     // of lsdyna_output_switches

bool read_spec_word(option_context& ctx, std::string_view prompt, std::string& word) {
  // Blanked to full keyword width each time, because the handlers reuse one string for several
  // reads.
  word.assign(run::keyword_length, ' ');
  return run::read_keyword(ctx.rc.io, prompt, word) == 0;
}

// The value after "dtcycl" or "npltc"; false when the read was abandoned.
bool read_into(option_context& ctx, std::string_view prompt, option_block b, int w, value_type type) {
  float real = 0;
  int32_t integer = 0;
  // The reader delivers a REAL and an INTEGER result together; the type given by the caller
  // decides below which one is stored.
  if (run::read_number(ctx.rc.io, prompt, real, integer) != 0) return false;
  // Tested after the read, so the number is taken from the input even when there is no word to
  // keep it.
  if (w == 0) return true;
  switch (type) {
    case value_type::integer: ctx.options.set_integer(b, w, integer); break;
    case value_type::real: ctx.options.set_real(b, w, real); break;
    // Dump intervals are cycle counts kept in a block of reals: 5000 is stored as 5000.0. A float
    // holds whole numbers exactly up to 16777216; beyond that the count may be rounded.
    case value_type::integer_as_real: ctx.options.set_real(b, w, static_cast<float>(integer)); break;
    // The smallest INTEGER has no positive counterpart and negating it would overflow, so it is
    // stored unchanged.
    case value_type::negated_integer: ctx.options.set_integer(b, w, integer == INT32_MIN ? integer : -integer); break;
  }
  return true;
}

// d3plot | d3thdt | intfor  dtcycl t | npltc n  [lcdt c ;] ;
void read_plot_file(option_context& ctx, const analysis_option_row& row) {
  // Each value is stored as soon as it is read, so one that was accepted stays when a later read
  // is abandoned. "d3thdt npltc 50 lcdt 3 ;" puts 50 in output word 9 and 3 in word 13 and leaves
  // the interval, real word 73, as it was.
  std::string word;
  if (!read_spec_word(ctx, " specification type:", word)) return;
  if (run::keyword_is(word, "dtcycl")) {
    if (!read_into(ctx, " time between output:", interval_block, row.handler_words[file_interval], value_type::real)) return;
  } else if (run::keyword_is(word, "npltc")) {
    if (!read_into(ctx, " total number of plots:", output_block, row.handler_words[file_plots], value_type::integer)) return;
  }
  // Also reached when the specification was neither "dtcycl" nor "npltc"; nothing has been stored
  // then, but a load curve may still follow.
  if (!read_spec_word(ctx, " next option or ; :", word)) return;
  if (!run::keyword_is(word, "lcdt")) return;  // ";" or any other word ends the command
  if (!read_into(ctx, " load curve:", output_block, row.handler_words[file_curve], value_type::integer)) return;
  if (!read_spec_word(ctx, " ; :", word)) return;
  // Reported after the fact: the interval or count and the load curve are already stored and
  // remain so.
  if (!run::keyword_is(word, ";")) report_option_error(ctx, " error - expecting a semicolon");
}

// d3rdfl  dtcycl t | npltc n
void read_restart_file(option_context& ctx, const analysis_option_row& row) {
  // Unlike the plot files, this command ends with its number and looks for no semicolon. The
  // result of read_into can be dropped because nothing follows that an abandoned read would have
  // to prevent.
  std::string word;
  if (!read_spec_word(ctx, " specification type:", word)) return;
  if (run::keyword_is(word, "dtcycl")) {
    (void)read_into(ctx, " cycles between output:", interval_block, row.handler_words[file_interval], value_type::real);
  } else if (run::keyword_is(word, "npltc")) {
    (void)read_into(ctx, " total number of plots:", output_block, row.handler_words[file_plots], value_type::integer);
  }
}

// d3dump | runrsf  dtcycl cycles
void read_dump_file(option_context& ctx, const analysis_option_row& row) {
  std::string word;
  if (!read_spec_word(ctx, " specification type:", word)) return;
  // Any other word ends the command with no interval read, though the given flag is already up.
  if (run::keyword_is(word, "dtcycl")) {
    (void)read_into(ctx, " cycles between output:", interval_block, row.handler_words[file_interval],
                    value_type::integer_as_real);
  }
}

// The next item of an entity table: a number (true, nothing taken), or the
// ";" that ends a list (true with ended set); any other word writes the
// error and ends the command (false), as does an abandoned read.
bool next_table_item(option_context& ctx, std::string_view prompt, std::string_view error, bool& ended) {
  // Cleared on entry because the caller passes the same variable for every list; a value left from
  // the list before would end the next one.
  ended = false;
  std::string word(run::keyword_length, ' ');
  int32_t integer = 0;
  float real = 0;
  // Goes in as the request to look ahead and comes back as the kind of item found. A number is
  // left in the input, which is why the caller reads it again with read_number.
  int kind = run::decode_look_ahead;
  if (run::decode_number(ctx.rc.io, prompt, word, integer, real, kind) != 0) return false;
  if (kind != run::decode_list_end) return true;
  if (!read_spec_word(ctx, " ; :", word)) return false;
  if (run::keyword_is(word, ";")) {
    ended = true;
    return true;
  }
  report_option_error(ctx, error);
  return false;
}

// lsavs | lsmpgs | lsmovie  e t t ... ;  e t ... ;  ;
//
// Entity types 0 to 4, each with tables 0, 1 or 3; a table marks its bit in
// the word of the entity type (bit t from the most significant one).
void read_entity_tables(option_context& ctx, const analysis_option_row& row) {
  constexpr std::string_view bad_entity = " error - invalid entity type";
  constexpr std::string_view bad_table = " error - invalid table number";
  // One round per entity type. "lsavs 2 0 3 ; ;" marks tables 0 and 3 for entity 2: the first
  // semicolon closes its table list, the second the command. Bits marked before an error stay
  // marked.
  for (;;) {
    bool ended = false;
    if (!next_table_item(ctx, " next entity type or ; :", bad_entity, ended) || ended) return;
    float real = 0;
    int32_t entity = 0;
    if (run::read_number(ctx.rc.io, " next entity type:", real, entity) != 0) return;
    // Must come before the word is computed: the entity is an offset from the file's first word,
    // and entity 5 of "lsavs" would reach word 38, which is "lsmpgs:0".
    if (entity < 0 || entity > 4) {
      report_option_error(ctx, bad_entity);
      return;
    }
    for (;;) {
      if (!next_table_item(ctx, " next table number or ; :", bad_table, ended)) return;
      if (ended) break;
      int32_t table = 0;
      if (run::read_number(ctx.rc.io, " next table number:", real, table) != 0) return;
      if (table != 0 && table != 1 && table != 3) {
        report_option_error(ctx, bad_table);
        return;
      }
      // Words count from 1 and the span from 0, hence the - 1. For "lsavs", whose first word is
      // 33, entity 2 gives index 34, that is word 35.
      const std::span<int32_t> word = ctx.options.words(output_block).subspan(
          static_cast<std::size_t>(row.handler_words[0] + entity - 1), 1);
      run::set_packed_bit(word, table, 1);
    }
  }
}

// The keyword names its own word in the reals, "nodout" being word 51. These rows carry no given
// flag, so the stored interval is the only trace of the command.
constexpr analysis_option_row ascii_file(std::string_view keyword) {
  return option(keyword, interval_block, option_real(" time between output:", lsdyna_real_word(keyword)));
}

constexpr option_mark given_flag(std::string_view name) {
  return {output_block, static_cast<int16_t>(output_word(name))};
}

// The interval word comes from the keyword itself, the other two from names in the output list. An
// empty name becomes 0, so read_into would store nothing for it.
constexpr analysis_option_row binary_file(std::string_view keyword, option_handler h, std::string_view given, std::string_view plots,
                                 std::string_view curve) {
  return handled_option(option_keywords(keyword), h,
                        {static_cast<int16_t>(lsdyna_real_word(keyword)),
                         static_cast<int16_t>(plots.empty() ? 0 : output_word(plots)),
                         static_cast<int16_t>(curve.empty() ? 0 : output_word(curve)), 0})
      .marks_first(given_flag(given));
}

// One flag, word 29, shared by all extent rows: it tells that some extent value was stored, not
// which one.
constexpr option_mark extent_given = {output_block, static_cast<int16_t>(output_word("extent given"))};

// The normal form is applied just before storing, so out-of-range input is folded, not refused:
// "strflg" with 7 stores 1 and "dcomp" with 5 stores 2.
constexpr analysis_option_row extent(std::string_view keyword, std::string_view prompt, normal_form f = normal_form::as_read) {
  return option(keyword, output_block, option_integer(prompt, output_word(keyword))).normalised(f).marks(extent_given);
}

// Only the word of entity type 0 is passed on. The names of types 1 to 4 must follow it directly
// in the list, since read_entity_tables adds the entity number to it.
constexpr analysis_option_row entity_file(std::string_view keyword, std::string_view given, std::string_view first_word) {
  return handled_option(option_keywords(keyword), read_entity_tables, {static_cast<int16_t>(output_word(first_word))})
      .marks_first(given_flag(given));
}

constexpr std::string_view sign_prompt = " 1(include) or 2(exclude):";
// With one_or_two, anything but 1 counts as on, so an answer of 0 is stored as 2.
constexpr std::string_view switch_prompt = " 1(off) or 2(on):";

constexpr analysis_option_row output_file_rows[] = {
    ascii_file("secforc"), ascii_file("rwforc"), ascii_file("nodout"), ascii_file("elout"),
    ascii_file("glstat"),  ascii_file("deforc"), ascii_file("matsum"), ascii_file("ncforc"),
    ascii_file("rcforc"),  ascii_file("defgeo"), ascii_file("spcforc"), ascii_file("swforc"),
    ascii_file("abstat"),  ascii_file("nodfor"), ascii_file("bndout"), ascii_file("rbout"),
    ascii_file("gceout"),  ascii_file("sleout"), ascii_file("jntforc"), ascii_file("sbtout"),
    ascii_file("avsflt"),  ascii_file("movie"),  ascii_file("mpgs"),
    binary_file("d3plot", read_plot_file, "given:d3plot", "plots:d3plot", "curve:d3plot"),
    binary_file("d3thdt", read_plot_file, "given:d3thdt", "plots:d3thdt", "curve:d3thdt"),
    binary_file("d3rdfl", read_restart_file, "given:d3rdfl", "plots:d3rdfl", {}),
    binary_file("d3dump", read_dump_file, "given:d3dump", {}, {}),
    binary_file("runrsf", read_dump_file, "given:runrsf", {}, {}),
    binary_file("intfor", read_plot_file, "given:intfor", "plots:intfor", "curve:intfor"),
    group_option("xtfile").marks(given_flag("given:xtfile")),
    extent("neiph", " number of variables:"),
    extent("neips", " number of variables:"),
    extent("maxint", " shell integration pts:"),
    extent("strflg", " off or on (0 or 1):", normal_form::zero_or_one),
    extent("sigflg", sign_prompt, normal_form::one_or_two),
    extent("epsflg", sign_prompt, normal_form::one_or_two),
    extent("rltflg", sign_prompt, normal_form::one_or_two),
    extent("engflg", sign_prompt, normal_form::one_or_two),
    extent("cmpflg", " 0(global) or 1(local):", normal_form::zero_or_one),
    extent("ieverp", " 0(more than 1) or 1:", normal_form::zero_or_one),
    extent("beamip", " beam integration points:"),
    extent("dcomp", switch_prompt, normal_form::one_or_two),
    extent("shge", switch_prompt, normal_form::one_or_two),
    extent("stssz", switch_prompt, normal_form::one_or_two),
    entity_file("lsavs", "given:lsavs", "lsavs:0"),
    entity_file("lsmpgs", "given:lsmpgs", "lsmpgs:0"),
    entity_file("lsmovie", "given:lsmovie", "lsmovie:0"),
    option("superpl", interval_block, option_real(" output time interval:", 0)),  // read, not kept
    handled_option(option_keywords("gvst"), read_gravity_stress_options),
};

// 23 ASCII files, 7 binary file keywords including "xtfile", 14 extent values, 3 entity tables,
// "superpl" and "gvst".
static_assert(std::size(output_file_rows) == 49);

}  // namespace

// A view of the constant table, valid for the whole run, in the form read_option expects.
std::span<const analysis_option_row> lsdyna_output_file_rows() { return output_file_rows; }

}  // namespace hf::solver
