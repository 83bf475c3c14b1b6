// The ABAQUS step command: the step number, the procedure (abaqus_step_
// procedures.cpp), the step options and loads, and the store at ";". The
// step list is gathered in a buffer of its own, so no number of loads
// outruns it; a step that does not reach its ";" stores nothing.
#include <bit>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"
#include "run/text/text_utilities.h"
#include "solver/abaqus/abaqus_steps.h"
#include "solver/option_readers.h"

namespace hf::solver {
namespace {

// Step option words of the record (from 1).
constexpr int amplitude_word = 2;
// The option words are numbered from 1, as in the stored record; set_option turns them into array
// positions. Word 1 is not in this list because store_abaqus_step puts the procedure there.
constexpr int cycle_word = 3;
constexpr int increments_word = 4;
// One word for three choices: "linear new" gives 1, "linear old" gives 2 and "nlgeom" gives 3, so
// the last one entered replaces the others.
constexpr int geometry_word = 5;
constexpr int monotonic_word = 6;
constexpr int rotation_word = 7;
constexpr int submax_word = 8;

struct load_type {
  std::string_view word;
  int32_t code = 0;
};
// The code becomes the second word of a load's entry in the step list, so stored steps depend on
// these numbers.
constexpr load_type concentrated_loads[] = {{"fc", 0}, {"fd", 1}, {"fv", 2}, {"ft", 3}, {"acc", 20}, {"mom", 25}};
constexpr load_type distributed_loads[] = {{"pr", -1}};

// next_option returns to the option prompt, also after an escape inside an option. command_ends
// drops the step, which lives only in define_abaqus_step until it is stored.
enum class option_outcome : uint8_t { next_option, store, command_ends };

void set_option(abaqus_step& step, int w, int32_t value) { step.options[static_cast<std::size_t>(w - 1)] = value; }

// abcload | abdload  blc  c  type
option_outcome read_step_load(option_context& ctx, abaqus_step& step, std::span<const load_type> types) {
  run::command_io& io = ctx.rc.io;
  std::string word(run::keyword_length, ' ');
  if (run::read_keyword(io, " By Load Curve (blc):", word) != 0) return option_outcome::next_option;
  if (!run::keyword_is(word, "blc")) {
    report_option_error(ctx, " error - illegal option to select a set");
    return option_outcome::command_ends;
  }
  float real = 0;
  int32_t c = 0;
  if (run::read_number(io, " Load Curve Number:", real, c) != 0) return option_outcome::next_option;
  const option_services& s = ctx.options.services;
  if (c < 1) {
    run::write_message(io, " error - load curve number " + run::format_integer(c, 8) + " out of range");
  } else if (c > (s.load_curve_count ? s.load_curve_count() : 0) || !s.load_curve_is_empty || s.load_curve_is_empty(c)) {
    run::write_message(io, " warning - load curve number " + run::format_integer(c, 8) + " is not defined");
  }
  if (run::read_keyword(io, " type of load:", word) != 0) return option_outcome::next_option;
  for (const load_type& t : types) {
    if (!run::keyword_is(word, t.word)) continue;
    step.list.push_back(c);
    step.list.push_back(t.code);
    // Pads the entry with zeros to the fixed load length, so loads can be found by stepping. Curve
    // 4 with type "acc" is stored as 4, 20 and then zeros.
    step.list.resize(step.list.size() + abaqus_step_load_words - 2, 0);
    step.integers[9] += 1;
    return option_outcome::next_option;
  }
  report_option_error(ctx, " error - illegal ABAQUS LOAD option");
  return option_outcome::command_ends;
}

// A two-way answer; false after an escape.
bool read_step_answer(option_context& ctx, std::string_view prompt, std::string& word) {
  return run::read_keyword(ctx.rc.io, prompt, word) == 0;
}

// Mistakes are handled in two ways. A wrong answer to "amplitud" or "linear" is reported, the
// option keeps its value and the prompt returns; an unknown option word ends the command, and the
// step with it.
option_outcome read_step_option(option_context& ctx, const std::string& word, abaqus_step& step) {
  run::command_io& io = ctx.rc.io;
  std::string answer(run::keyword_length, ' ');
  float real = 0;
  int32_t integer = 0;
  if (run::keyword_is(word, ";")) return option_outcome::store;
  if (run::keyword_is(word, "amplitud")) {
    if (!read_step_answer(ctx, " STEP or RAMP:", answer)) return option_outcome::next_option;
    if (run::keyword_is(answer, "step") || run::keyword_is(answer, "s")) {
      set_option(step, amplitude_word, 1);
    } else if (run::keyword_is(answer, "ramp") || run::keyword_is(answer, "r")) {
      set_option(step, amplitude_word, 2);
    } else {
      report_option_error(ctx, " error - " + run::pad_right(answer, 8) + " is an illegal AMPLITUDE option");
    }
  } else if (run::keyword_is(word, "cycle") || run::keyword_is(word, "inc")) {
    const bool cycle = run::keyword_is(word, "cycle");
    const std::string_view prompt =
        cycle ? " Maximum Number Of Iterations In An Increment:" : " Maximum Number Of Increments In A Step:";
    if (run::read_number(io, prompt, real, integer) != 0) return option_outcome::next_option;
    if (integer < 0) {
      report_option_error(ctx, cycle ? " error - maximum iterations must be non-negative"
                                     : " error - maximum increments must be non-negative");
      // After the report the value is replaced by 0, so a negative limit does not reach the
      // record.
      integer = 0;
    }
    set_option(step, cycle ? cycle_word : increments_word, integer);
  } else if (run::keyword_is(word, "linear")) {
    if (!read_step_answer(ctx, " NEW or OLD:", answer)) return option_outcome::next_option;
    if (run::keyword_is(answer, "new") || run::keyword_is(answer, "n")) {
      set_option(step, geometry_word, 1);
    } else if (run::keyword_is(answer, "old") || run::keyword_is(answer, "o")) {
      set_option(step, geometry_word, 2);
    } else {
      report_option_error(ctx, " error - " + run::pad_right(answer, 8) + " is an illegal linear option");
    }
  } else if (run::keyword_is(word, "monotoni")) {
    set_option(step, monotonic_word, 1);
  } else if (run::keyword_is(word, "nlgeom")) {
    set_option(step, geometry_word, 3);
  } else if (run::keyword_is(word, "submax")) {
    set_option(step, submax_word, 1);
  } else if (run::keyword_is(word, "rottol")) {
    if (run::read_number(io, " Maximum Rotational Increment (degrees):", real, integer) != 0) return option_outcome::next_option;
    // The option words are integers, so the angle is kept as the bits of a float; a reader must
    // cast it back rather than convert it.
    set_option(step, rotation_word, std::bit_cast<int32_t>(real));
    if (!(real > 0.0f)) report_option_error(ctx, " error - rotation must be positive");
  } else if (run::keyword_is(word, "abcload")) {
    return read_step_load(ctx, step, concentrated_loads);
  } else if (run::keyword_is(word, "abdload")) {
    return read_step_load(ctx, step, distributed_loads);
  } else {
    report_option_error(ctx, " error - " + run::pad_right(word, 8) + " is an illegal ABAQUS step option");
    return option_outcome::command_ends;
  }
  return option_outcome::next_option;
}

// The record and its index entry; false when the work space ran out.
bool store_abaqus_step(run::work_space& ws, abaqus_step& step) {
  const int32_t highest = ws.get_ws_array_length(run::ws_slot::abaqus_step_index);
  if (step.number > highest) {
    if (!ws.resize_ws_array(run::ws_slot::abaqus_step_index, step.number)) return false;
    const std::span<int32_t> index = ws.array(run::ws_slot::abaqus_step_index);
    // Marks the numbers skipped when the index grows. With 2 entries and step 5 stored, entries 3
    // and 4 become -1 and entry 5 gets the start below. Zero could not serve as the mark, because
    // the first record starts at 0.
    for (int32_t n = highest + 1; n < step.number; ++n) index[static_cast<std::size_t>(n - 1)] = -1;
  }
  const int32_t start = ws.get_ws_array_length(run::ws_slot::abaqus_step_records);
  // Added in 64 bits so that a long list cannot overflow the sum before the resize checks it.
  const int64_t length = int64_t{start} + abaqus_step_record_words + static_cast<int64_t>(step.list.size());
  if (!ws.resize_ws_array(run::ws_slot::abaqus_step_records, length)) return false;
  ws.array(run::ws_slot::abaqus_step_index)[static_cast<std::size_t>(step.number - 1)] = start;
  const std::span<int32_t> record =
      ws.array(run::ws_slot::abaqus_step_records).subspan(static_cast<std::size_t>(start));
  // Cleared first, so that any word of the fixed part not covered by the options, integers or
  // reals is zero instead of whatever the store held.
  std::fill_n(record.begin(), abaqus_step_record_words, 0);
  step.options[0] = step.procedure;
  std::copy(step.options.begin(), step.options.end(), record.begin());
  std::copy(step.integers.begin(), step.integers.end(), record.begin() + (abaqus_step_first_integer_word - 1));
  for (std::size_t i = 0; i < step.reals.size(); ++i) {
    record[abaqus_step_first_real_word - 1 + i] = std::bit_cast<int32_t>(step.reals[i]);
  }
  // The list follows the fixed part, so a record's length varies with its loads.
  std::copy(step.list.begin(), step.list.end(), record.begin() + abaqus_step_record_words);
  return true;
}

void define_abaqus_step(option_context& ctx) {
  run::command_io& io = ctx.rc.io;
  abaqus_step step;
  float real = 0;
  if (run::read_number(io, " Step Sequence Number:", real, step.number) != 0) return;
  if (step.number < 1) {
    report_option_error(ctx, " error - step sequence number must be positive");
    return;
  }
  std::string word(run::keyword_length, ' ');
  if (run::read_keyword(io, " ABAQUS STEP PROCEDURE:", word) != 0) return;
  if (read_abaqus_procedure(ctx, word, step) == procedure_end::command_ends) return;
  // The options start from zero here, after the procedure has been read, so nothing it may have
  // left in them reaches the record. Its code is kept in step.procedure and copied into option
  // word 1 when the step is stored.
  step.options.fill(0);
  // The list length at this point is where the loads begin, after anything the procedure put
  // there. It must be taken before the loop, since each load makes the list longer; integers[9]
  // counts the loads.
  step.integers[8] = static_cast<int32_t>(step.list.size());
  for (;;) {
    // An escape at this prompt leaves without storing, unlike an escape inside an option, which
    // only comes back here.
    if (run::read_keyword(io, " ABAQUS STEP option or ; :", word) != 0) return;
    switch (read_step_option(ctx, word, step)) {
      case option_outcome::next_option: break;
      case option_outcome::command_ends: return;
      case option_outcome::store: (void)store_abaqus_step(ctx.rc.ws, step); return;
    }
  }
}

}  // namespace

// abstep  N  procedure values [options] ;  [step options and loads] ;
bool read_abaqus_step(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  // False tells the caller that the keyword is not this command. True means it was handled,
  // including when the step ended in an error and nothing was stored.
  if (!run::keyword_is(keyword, "abstep")) return false;
  option_context ctx{rc, options};
  define_abaqus_step(ctx);
  return true;
}

}  // namespace hf::solver
