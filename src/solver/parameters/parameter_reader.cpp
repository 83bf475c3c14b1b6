// The material parameter reader: the one keyword loop of every material type
// and equation-of-state form, and the rows it runs.
#include "solver/parameters/parameter_reader.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "run/input/input_line.h"
#include "run/input/keyword_reader.h"
#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"

namespace hf::solver {
namespace {

constexpr std::string_view shared_prompt = " parameter or ; :";
constexpr std::string_view own_prompt = " next option or ; :";

// Header words take the integer reading and property words the real one, so callers must pass both
// readings in agreement. Word 0 means that the slot names no word.
void store_header_or_property(run::material_record_view& record, word_target target, int w, float real, int32_t integer) {
  if (w == 0) return;
  if (target == word_target::header) {
    record.set_header(w, integer);
  } else {
    record.set_real(w, real);
  }
}

// The preset already holds a bit pattern. It is copied unconverted into either kind of word, so a
// real preset has to be given as the bits of its float. Entries with word 0 are padding.
void apply_preset(material_reader_context& ctx, const preset& p) {
  if (p.word == 0) return;
  run::material_record_view record = material_record(ctx);
  if (p.target == word_target::header) {
    record.set_header(p.word, p.bits);
  } else {
    record.set_bits(p.word, p.bits);
  }
}

void write_heading(material_reader_context& ctx, std::string_view text) {
  run::material_heading* h = material_heading_entry(ctx);
  if (h == nullptr) return;
  // The entry is blanked first, so a shorter heading leaves no tail of an earlier one. A text
  // longer than the entry is cut.
  h->fill(' ');
  std::copy_n(text.begin(), std::min(text.size(), h->size()), h->begin());
}

// The value that a row of the given form stores.
void form_value(value_form form, float& real, int32_t& integer) {
  // Real and integer are changed together in most forms, because the target word decides only
  // later which of the two is stored.
  switch (form) {
    case value_form::real: break;
    case value_form::integer: real = static_cast<float>(integer); break;
    case value_form::negated: real = -real; integer = -integer; break;
    case value_form::negated_integer: integer = -integer; real = static_cast<float>(integer); break;
    case value_form::minus_magnitude:
      // The typed sign does not matter: 5 and -5 both store -5.
      integer = integer < 0 ? integer : -integer;
      real = static_cast<float>(integer);
      break;
    case value_form::flag:
      // Only the real reading is reduced to 0 or 1. The integer keeps what was read.
      if (real != 0.0f) real = 1.0f;
      break;
  }
}

bool passes(const value_check& c, float real, int32_t integer) {
  using kind = value_check::kind;
  // The "between" tests include both limits, while real_above excludes its limit. Integers are
  // compared as floats because the limits are floats.
  switch (c.test) {
    case kind::none: return true;
    case kind::integer_between: return static_cast<float>(integer) >= c.low && static_cast<float>(integer) <= c.high;
    case kind::real_between: return real >= c.low && real <= c.high;
    case kind::real_not_above: return real <= c.high;
    case kind::real_above: return real > c.low;
    case kind::integer_not_zero: return integer != 0;
  }
  return true;
}

std::string check_message(const value_check& c, float real, int32_t integer) {
  std::string text(c.message);
  if (c.shows == shown_value::exponent_10_3) text += run::format_e10_3(real);
  if (c.shows == shown_value::integer_8) text += run::format_integer(integer, 8);
  text += c.message_tail;
  return text;
}

// One number may fill several words, for example a value that the record holds twice. The words
// all lie in the row's one target, header or property.
void store_in_words(material_reader_context& ctx, const parameter_row& row, float real, int32_t integer) {
  run::material_record_view record = material_record(ctx);
  for (int16_t w : row.words) store_header_or_property(record, row.target, w, real, integer);
}

// One number of a value row: read, checked, stored. False: the reader ends.
bool read_value(material_reader_context& ctx, const parameter_row& row, reader_state& state) {
  float real = 0;
  int32_t integer = 0;
  if (!read_reader_number(ctx, row.prompt, real, integer)) return false;
  // form_value may change the integer, but the follow-up condition below compares the number as it
  // was typed, so the reading is kept here.
  const int32_t integer_read = integer;
  // The check sees the typed number before the row's form is applied. With a negated form, a typed
  // 5 is tested as 5 and stored as -5, so the limits must be written for the typed value.
  if (!passes(row.check, real, integer)) {
    const value_check& c = row.check;
    const std::string text = check_message(c, real, integer);
    if (c.reports_input_error) {
      report_reader_error(ctx, text);
    } else {
      run::write_message(ctx.rc.io, text);
    }
    // A refused number either clears the words, is stored in its converted form all the same, or,
    // for any other failure setting, leaves the words as they were.
    if (c.failure == on_failure::zero) store_in_words(ctx, row, 0.0f, 0);
    if (c.failure == on_failure::store) {
      form_value(row.form, real, integer);
      store_in_words(ctx, row, real, integer);
    }
    // Returning here skips the follow-up word, even when the refused number was stored.
    return !c.ends_reader;
  }
  form_value(row.form, real, integer);
  // A reader_mode row changes only the state of this run of the reader. Nothing goes into the
  // record.
  if (row.target == word_target::reader_mode) {
    state.mode = integer;
  } else {
    store_in_words(ctx, row, real, integer);
  }
  // Some rows set a second word as a consequence, either after each accepted number or only after
  // one particular typed integer.
  if (row.then_word != 0 && (!row.then_only_if || integer_read == row.then_if_integer)) {
    material_record(ctx).set_real(row.then_word, row.then_value);
  }
  return true;
}

// Several prompts in turn, or one prompt repeated into consecutive words.
bool read_values(material_reader_context& ctx, const parameter_row& row) {
  // The header word is set before the first prompt, so it stays set even if the reading is
  // abandoned.
  if (row.then_header_first != 0) material_record(ctx).set_header(row.then_header_first, row.then_header_value);
  float real = 0;
  int32_t integer = 0;
  // With repeat 3 and first word 41, the same prompt is asked three times and fills words 41, 42
  // and 43.
  if (row.repeat > 0) {
    for (int i = 0; i < row.repeat; ++i) {
      if (!read_reader_number(ctx, row.prompt, real, integer)) return false;
      material_record(ctx).set_real(row.words[0] + i, real);
    }
  } else {
    // The first empty prompt ends the series. Each number is stored at once as a plain real,
    // without the row's check or form, so an abandoned read keeps the numbers before it.
    for (std::size_t i = 0; i < row.prompts.size() && !row.prompts[i].empty(); ++i) {
      if (!read_reader_number(ctx, row.prompts[i], real, integer)) return false;
      material_record(ctx).set_real(row.words[i], real);
    }
  }
  if (row.then_word != 0) material_record(ctx).set_real(row.then_word, row.then_value);
  return true;
}

// read_list into a buffer of the list's capacity; the values read are kept
// whatever the status.
int read_into(material_reader_context& ctx, const list_spec& spec, std::vector<float>& values, int32_t& count) {
  // At least one element is allocated, so the reader is never handed an empty buffer, even for a
  // capacity of 0.
  values.assign(static_cast<std::size_t>(std::max<int16_t>(spec.capacity, 1)), 0.0f);
  count = 0;
  const int status = run::read_list(ctx.rc.io, spec.name, values, count);
  // Callers use the count to index the buffer, so it is held between 0 and the capacity.
  count = std::clamp<int32_t>(count, 0, spec.capacity);
  return status;
}

// The count handling after a list. Runs only for a list that is kept.
void count_list(material_reader_context& ctx, const list_spec& spec, reader_state& state, int32_t count) {
  switch (spec.count) {
    case list_count::none: break;
    case list_count::running: count_list_points(ctx, state, count); break;
    case list_count::in_word: material_record(ctx).set_real(spec.count_word, static_cast<float>(count)); break;
    case list_count::flags_counted: {
      run::material_record_view record = material_record(ctx);
      // This works on the words already stored in the record, so the list must be stored before it
      // is counted. The flags 0, 5, 2 become 0, 1, 1, and the count word receives 3.
      for (int i = 0; i < count; ++i) {
        const int w = spec.first_word + i;
        if (record.real(w) != 0.0f) record.set_real(w, 1.0f);
      }
      record.set_real(spec.count_word, static_cast<float>(count));
      break;
    }
  }
}

// A list into consecutive property words (or spread as pairs). False: the
// reader ends.
bool read_one_list(material_reader_context& ctx, const parameter_row& row, const list_spec& spec, reader_state& state,
                   bool paired) {
  std::vector<float> values;
  int32_t count = 0;
  const int status = read_into(ctx, spec, values, count);
  run::material_record_view record = material_record(ctx);
  for (int i = 0; i < count; ++i) {
    // Paired values take two of every four words, then skip to the next group of eight. With
    // pair_position 0, four values go to words 29, 31, 37 and 39; a second list with position 1
    // fills 30, 32, 38 and 40 between them.
    const int w = paired ? 29 + 8 * (i / 2) + 2 * (i % 2) + row.pair_position : spec.first_word + i;
    record.set_real(w, values[static_cast<std::size_t>(i)]);
  }
  // The values are already stored at this point, so a cancelled or faulty list leaves them in the
  // record but uncounted. Cancelling always ends the reader. Other errors end it only if the row
  // says so; otherwise the values that were read are counted as a normal list.
  if (status == run::list_cancelled) return false;
  if (status != run::list_ok && row.list_errors_end) return false;
  count_list(ctx, spec, state, count);
  return true;
}

bool read_choice(material_reader_context& ctx, const parameter_row& row) {
  std::string word(8, ' ');
  // Some rows put the answer into the shared command keyword instead of a local word, so the
  // answer remains visible there after the row is done.
  std::string& into = row.choice_into_current_keyword ? ctx.rc.settings.current_command_keyword : word;
  if (!read_reader_keyword(ctx, row.prompt, into)) return false;
  for (const choice_code& c : row.choices) {
    if (!run::keyword_is(into, c.word)) continue;
    material_record(ctx).set_real(row.words[0], c.code);
    return true;
  }
  std::string text(row.choice_error);
  if (row.choice_error_shows_word) text += run::pad_right(into, 8);
  text += row.choice_error_tail;
  report_reader_error(ctx, text);
  if (row.choice_failure == on_failure::zero) material_record(ctx).set_real(row.words[0], 0.0f);
  // An unknown word is reported but does not end the reader; the next keyword prompt follows.
  // Unless the row asks for zero, the property word keeps its value.
  return true;
}

bool read_constant_or_curve(material_reader_context& ctx, const parameter_row& row) {
  float real = 0;
  int32_t flag = 0;
  if (!read_reader_number(ctx, row.prompt, real, flag)) return false;
  // Only 0 (constant) and 1 (curve) are accepted. Any other flag ends the reader before a value is
  // asked for, and the property word is untouched.
  if (flag != 0 && flag != 1) {
    report_reader_error(ctx, row.choice_error);
    return false;
  }
  int32_t integer = 0;
  if (!read_reader_number(ctx, flag == 0 ? row.prompts[0] : row.prompts[1], real, integer)) return false;
  // The sign tells the two cases apart in one word: a constant is stored as typed, curve 7 as
  // -7.0.
  material_record(ctx).set_real(row.words[0], flag == 0 ? real : -static_cast<float>(integer));
  return true;
}

// The material angles of the types whose record the command appends: only
// the last list is kept.
bool read_angle_list(material_reader_context& ctx, const parameter_row& row) {
  int32_t count = 0;
  const std::span<float> buffer(ctx.extra_buffer.data(), static_cast<std::size_t>(row.lists[0].capacity));
  const int status = run::read_list(ctx.rc.io, row.lists[0].name, buffer, count);
  // The count is recorded before the status is tested, so it describes the buffer even after a
  // failed read. Each new list replaces the count of the one before.
  ctx.extra_count = std::clamp<int32_t>(count, 0, row.lists[0].capacity);
  if (status != run::list_ok) return false;
  if (ctx.extra_count > 0) {
    // Nothing is appended here. The present length of the store is noted as the position of the
    // record to come, so nothing else may be appended to the store before that record.
    const int32_t length = ctx.rc.ws.get_ws_array_length(run::ws_slot::material_extra);
    material_record(ctx).set_real(run::material_extra_position_word, static_cast<float>(length));
  }
  return true;
}

// Card k of the user-defined types: eight values and their count in the
// buffer's group of nine words.
bool read_buffer_card(material_reader_context& ctx, const parameter_row& row) {
  // For these rows, repeat holds the card number, counted from 1. Card 3 starts at 9 * 2 = 18: its
  // values take elements 18 to 25 and its count element 26.
  const auto group = static_cast<std::size_t>(9 * (row.repeat - 1));
  int32_t count = 0;
  const int status = run::read_list(ctx.rc.io, row.lists[0].name, std::span<float>(ctx.extra_buffer).subspan(group, 8), count);
  if (status != run::list_ok) return false;
  ctx.extra_buffer[group + 8] = static_cast<float>(count);
  // The total runs over all cards of the material, which is why it is reset when the reader starts
  // and not here.
  ctx.card_total += count;
  const int32_t length = ctx.rc.ws.get_ws_array_length(run::ws_slot::material_extra);
  material_record(ctx).set_real(run::material_extra_position_word, static_cast<float>(length));
  return true;
}

void take_heading_text(material_reader_context& ctx, run::material_heading* heading) {
  std::array<char, run::material_heading_columns> text{};
  text.fill(' ');
  // The rest of the line is taken even when there is no heading entry. Otherwise the heading's
  // words would be read as the next keywords.
  run::take_rest_of_line(ctx.rc.io, text, 1, run::material_heading_columns);
  if (heading != nullptr) *heading = text;
}

row_outcome run_row(material_reader_context& ctx, const parameter_row& row, reader_state& state,
                    run::material_heading* heading) {
  // Clearing comes before the row runs, so it cannot wipe what the row reads. The words stay
  // cleared if the read is then abandoned. Both ends of the range are included.
  if (row.clear_words[0] != 0) {
    run::material_record_view record = material_record(ctx);
    for (int w = row.clear_words[0]; w <= row.clear_words[1]; ++w) record.set_real(w, 0.0f);
  }
  bool go_on = true;
  switch (row.kind) {
    case row_kind::value: go_on = read_value(ctx, row, state); break;
    case row_kind::values: go_on = read_values(ctx, row); break;
    case row_kind::list: go_on = read_one_list(ctx, row, row.lists[0], state, false); break;
    case row_kind::paired_list: go_on = read_one_list(ctx, row, row.lists[0], state, true); break;
    case row_kind::list_pair:
      // The second list is asked for only if the first did not end the reader.
      go_on = read_one_list(ctx, row, row.lists[0], state, false) && read_one_list(ctx, row, row.lists[1], state, false);
      break;
    case row_kind::choice: go_on = read_choice(ctx, row); break;
    case row_kind::constant_or_curve: go_on = read_constant_or_curve(ctx, row); break;
    case row_kind::angle_list: go_on = read_angle_list(ctx, row); break;
    case row_kind::buffer_card: go_on = read_buffer_card(ctx, row); break;
    case row_kind::mark:
      if (row.then_header_first != 0) material_record(ctx).set_header(row.then_header_first, row.then_header_value);
      // A mark row reads nothing. A negative mode_value means that the row leaves the mode alone,
      // since 0 is itself a mode that can be set.
      if (row.mode_value >= 0) state.mode = row.mode_value;
      if (row.then_word != 0) material_record(ctx).set_real(row.then_word, row.then_value);
      break;
    case row_kind::heading: take_heading_text(ctx, heading); break;
    case row_kind::end: return row_outcome::end_reader;
    case row_kind::ignored: break;
    // A handler decides the outcome itself and bypasses the follow-up below.
    case row_kind::handler: return row.handler(ctx, row, state);
  }
  // The value, values and mark kinds set their follow-up word themselves, so only the list kinds
  // are served here, and only when the reader goes on.
  if (go_on && (row.kind == row_kind::list || row.kind == row_kind::paired_list || row.kind == row_kind::list_pair) &&
      row.then_word != 0) {
    material_record(ctx).set_real(row.then_word, row.then_value);
  }
  return go_on ? row_outcome::next_keyword : row_outcome::end_reader;
}

// The form question: true when the reader goes on.
bool ask_form_question(material_reader_context& ctx, const form_question& q, reader_state& state) {
  std::string answer(8, ' ');
  if (!read_reader_keyword(ctx, q.prompt, answer)) return false;
  for (const form_answer& a : q.answers) {
    // Unused answer slots have an empty word and must be passed over before the comparison.
    if (a.word.empty() || !run::keyword_is(answer, a.word)) continue;
    state.form = a.form;
    // The presets of the chosen form are written only after a match, so an abandoned or refused
    // answer changes nothing in the record.
    for (const preset& p : a.presets) apply_preset(ctx, p);
    return true;
  }
  report_reader_error(ctx, q.error);
  return false;
}

// The element-kind test at ";" (see element_kind_check).
void check_element_kind(material_reader_context& ctx, const parameter_table& table) {
  using check = element_kind_check;
  constexpr int brick = 0;
  constexpr int shell = 3;
  constexpr int formulation_word = 120;
  if (table.kind_check == check::none) return;
  run::material_record_view record = material_record(ctx);
  const int32_t kind = record.header(run::material_element_kind_word);
  const std::string lead = " warning - material type " + std::to_string(table.kind_type) + " can only be used for ";
  run::command_io& io = ctx.rc.io;
  switch (table.kind_check) {
    case check::none: return;
    case check::bricks:
      if (kind == brick) return;
      record.set_header(run::material_element_kind_word, brick);
      run::write_message(io, lead + "bricks");
      run::write_message(io, "   automatically set to brick type");
      return;
    case check::bricks_or_shells:
    // These two checks accept and correct the same kinds. They differ only in the wording of the
    // warning.
    case check::bricks_else_brick:
      if (kind == brick || kind == shell) return;
      record.set_header(run::material_element_kind_word, brick);
      if (table.kind_check == check::bricks_or_shells) {
        run::write_message(io, lead + "bricks or shells");
        run::write_message(io, "   automatically set to brick type");
      } else {
        run::write_message(io, lead + "bricks");
        run::write_message(io, "   or shells; setting type to brick");
      }
      return;
    case check::shells:
    case check::shells_one_line:
      if (kind == shell) return;
      record.set_header(run::material_element_kind_word, shell);
      run::write_message(io, lead + "shells");
      if (table.kind_check == check::shells) run::write_message(io, "   automatically set to shell type");
      return;
    case check::hughes_liu_shell:
      // The shell kind alone is not enough here: the formulation word must be 0 as well. A shell
      // with another formulation is therefore reset and warned about like a brick.
      if (kind == shell && record.real(formulation_word) == 0.0f) return;
      record.set_header(run::material_element_kind_word, shell);
      record.set_real(formulation_word, 0.0f);
      run::write_message(io, lead + "Hughes/Liu Shell");
      run::write_message(io, "   automatically set to Hughes/Liu Shell");
      return;
  }
}

bool row_serves(const parameter_row& row, const reader_state& state) {
  // Form 0 on a row means that it serves in every form. Rows for different forms can thus share a
  // keyword and store into different words.
  return row.only_in_form == 0 || row.only_in_form == state.form;
}

}  // namespace

bool row_names(const parameter_row& row, const std::string& keyword) {
  for (std::string_view word : row.keywords) {
    if (word.empty()) continue;
    // A row keyword of one blank stands for an empty answer, which is recognised by its trimmed
    // length.
    if (word == " " ? run::trimmed_length(keyword) == 0 : run::keyword_is(keyword, word)) return true;
  }
  return false;
}

bool run_named_row(material_reader_context& ctx, std::span<const parameter_row> rows, const std::string& keyword,
                   reader_state& state, run::material_heading* heading, row_outcome& outcome) {
  for (const parameter_row& row : rows) {
    // The first row that serves the form and has the keyword wins, so order matters when two rows
    // share a word. When no row matches, outcome is left as the caller set it.
    if (!row_serves(row, state) || !row_names(row, keyword)) continue;
    outcome = run_row(ctx, row, state, heading);
    return true;
  }
  return false;
}

void read_material_parameters(material_reader_context& ctx, const parameter_table& table) {
  // The table must be set before anything else: the heading entry is chosen through it, and list
  // counting takes its count word from it. An equation-of-state heading would otherwise go to the
  // wrong heading table.
  ctx.table = &table;
  reader_state state;
  // A question asked before the heading leaves the old heading in place when it is abandoned. One
  // asked after it leaves the new heading.
  if (table.question != nullptr && !table.question->after_heading && !ask_form_question(ctx, *table.question, state)) return;
  write_heading(ctx, table.heading);
  if (table.question != nullptr && table.question->after_heading && !ask_form_question(ctx, *table.question, state)) return;
  // These follow the presets of the chosen form in both cases, so where the two name the same
  // word, the table's preset prevails.
  for (const preset& p : table.presets) apply_preset(ctx, p);
  if (table.reserves_lamina_block) {
    material_record(ctx).set_real(run::material_lamina_block_word, static_cast<float>(ctx.lamina_block_start));
  }
  // The buffer belongs to the context and outlives one run of the reader, so it is cleared here to
  // keep earlier contents out of this material's record.
  if (table.extra == extra_record::angle_list) {
    ctx.extra_buffer.fill(0.0f);
    ctx.extra_count = 0;
  }
  if (table.extra == extra_record::user_cards) {
    std::fill_n(ctx.extra_buffer.begin(), user_card_words, 0.0f);
    ctx.card_total = 0;
  }

  const bool own = table.rule == keyword_rule::own_keyword;
  std::string& command_keyword = ctx.rc.settings.current_command_keyword;
  for (;;) {
    // With the own-keyword rule, words are read into a separate string, and the shared command
    // keyword changes only when a word is passed on to the common options.
    std::string& keyword = own ? ctx.own_keyword : command_keyword;
    // An abandoned keyword read leaves at once, without the element-kind check or the at_end step.
    // Those run only at ";".
    if (!read_reader_keyword(ctx, own ? own_prompt : shared_prompt, keyword)) return;
    row_outcome outcome = row_outcome::next_keyword;
    // The table's rows come before the test for ";", so a table may give ";" a row of its own,
    // which then replaces the normal ending.
    if (run_named_row(ctx, table.rows, keyword, state, material_heading_entry(ctx), outcome)) {
      if (outcome == row_outcome::end_reader) return;
      continue;
    }
    if (run::keyword_is(keyword, ";")) {
      // The element kind is corrected first, so the at_end step already sees the final kind in the
      // record.
      check_element_kind(ctx, table);
      if (table.at_end != nullptr) table.at_end(ctx, state);
      return;
    }
    // common_options is not passed the word, so it has to be placed in the shared command keyword
    // before the call.
    if (own) command_keyword = keyword;
    // The reader ends when there are no common options to fall back on or when they return true.
    // False brings the next prompt.
    if (ctx.common_options == nullptr || ctx.common_options(ctx, material_heading_entry(ctx))) return;
  }
}

// ------------------------------------------------------------ services

run::material_record_view material_record(material_reader_context& ctx) {
  return run::material_record_view(ctx.rc.ws, ctx.material);
}

run::material_heading* material_heading_entry(material_reader_context& ctx) {
  // With no table set, the material headings are used.
  const bool eos = ctx.table != nullptr && ctx.table->headings == heading_table::eos;
  return run::heading_of(eos ? ctx.rc.headings.eos : ctx.rc.headings.material, ctx.material);
}

bool read_reader_number(material_reader_context& ctx, std::string_view prompt, float& real, int32_t& integer) {
  // The number is read into locals and copied only on success, so the caller's variables keep
  // their values when the read fails.
  float r = 0;
  int32_t i = 0;
  if (run::read_number(ctx.rc.io, prompt, r, i) != 0) return false;
  real = r;
  integer = i;
  return true;
}

bool read_reader_keyword(material_reader_context& ctx, std::string_view prompt, std::string& keyword) {
  // An escape and a read error both come back as false; callers do not tell them apart.
  return run::read_keyword(ctx.rc.io, prompt, keyword) == 0;
}

void report_reader_error(material_reader_context& ctx, std::string_view text) {
  run::report_input_error(ctx.rc.io, text);
}

namespace {
void write_material_line(material_reader_context& ctx) {
  run::write_message(ctx.rc.io, "   in LS-DYNA3D material number " + run::format_integer(ctx.material, 8));
}
}  // namespace

void warn_curve_too_short(material_reader_context& ctx) {
  run::write_message(ctx.rc.io, " warning - curve requires at least 2 points");
  write_material_line(ctx);
}

void warn_curves_differ(material_reader_context& ctx) {
  run::write_message(ctx.rc.io, " warning - curves are of different lengths");
  write_material_line(ctx);
}

void count_list_points(material_reader_context& ctx, reader_state& state, int32_t count) {
  if (count < 2) warn_curve_too_short(ctx);
  // Each list is compared with the longest one so far, and the first has nothing to be compared
  // with. For lists of 5, 4 and 5 points, only the second brings the warning, and the count stays
  // 5.
  if (state.running_count > 0 && count != state.running_count) warn_curves_differ(ctx);
  state.running_count = std::max(state.running_count, count);
  const int w = ctx.table != nullptr ? ctx.table->count_word : run::material_curve_points_word;
  // The warnings do not stop the count from being stored. The word is rewritten after each list,
  // so it is current whenever the reader ends.
  material_record(ctx).set_real(w, static_cast<float>(state.running_count));
}

}  // namespace hf::solver
