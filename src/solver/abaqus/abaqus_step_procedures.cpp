// The thirteen procedures of an ABAQUS step, one row each: the procedure's
// code, its required values with their tests, and its own options (flags,
// tested values, answers). Buckle, dynamic, the frequency ranges and the
// response spectra open with a step of their own before or instead of the
// common pattern.
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "solver/abaqus/abaqus_steps.h"

namespace hf::solver {
namespace {

using sv = std::string_view;

// above_zero refuses 0, at_least_zero accepts it, and damping takes the closed range -0.333 to 0.
// passes() turns these names into comparisons, so a new test needs its case there.
enum class step_test : uint8_t { none, above_zero, at_least_zero, damping };

// A value of the step: an INTEGER into I(index) or a REAL into R(index).
struct step_value {
  sv prompt;
  bool integer = false;
  int8_t index = 0;  // from 1; 0 ends a list of values
  step_test test = step_test::none;
  // Reported when the test fails. It may stay empty with step_test::none, which passes() cannot
  // fail.
  sv message;
};

// Both spellings lead to the one code, since answer_is() accepts either of them.
struct step_answer {
  sv word;
  sv short_word;
  int32_t code = 0;
};

// A flag stores 1 and reads nothing more, a value reads one number through read_step_value, and an
// answer reads a second word and stores the code of the spelling it matches.
enum class procedure_option_kind : uint8_t { flag, value, answer };

struct procedure_option {
  sv keyword;
  procedure_option_kind kind = procedure_option_kind::flag;
  step_value value{};                // value; answer: prompt and the I index
  std::array<step_answer, 2> answers{};
  sv answer_error;                   // an answer outside both: the error, the command ends
};

// Buckle and dynamic can go on to the row's values and options. The other two openings return
// their own result, so rows that use them leave values and options empty.
enum class procedure_opening : uint8_t { none, buckle, dynamic, frequency_ranges, response_spectra };

// The values are asked for in array order, which need not be index order: ctd prompts for R1, R2,
// R6 and then R7, leaving R3 to R5 to its options.
struct step_procedure {
  sv word;
  int32_t code = 0;
  procedure_opening opening = procedure_opening::none;
  // A shorter list ends at the first entry with index 0. ctd and heat fill all four places and
  // have no such entry, so the loop over them must stop at the end of the array as well.
  std::array<step_value, 4> values{};
  // A view of one of the option arrays below. They are at namespace scope, so the view stays valid
  // for the whole run; an array local to a function would not do.
  std::span<const procedure_option> options{};
  bool ranges_all_real = false;      // ssdyn: every range value a REAL
};

constexpr sv tolerance_error = " error - tolerance must be positive";
constexpr sv time_error = " error - time must be positive";
constexpr sv eigenvalues_error = " error - number of eigenvalues must be positive";
constexpr sv vectors_error = " error - number of vectors must be positive";
constexpr sv iterations_error = " error - maximum number of iterations must be positive";
constexpr sv change_error = " error - maximum change must be positive";
constexpr sv modes_error = " error - number of modes must be positive";
constexpr sv damping_error = " error - damping parameter must be between -.333 and 0";
constexpr sv frequency_error = " error - maximum frequency must be positive";
constexpr sv squared_error = " error - squared frequency must be positive";
constexpr sv temperature_error = " error - temperature must be positive";
constexpr sv pore_error = " error - pore pressure rate must be positive";

// The index must be 1 to 10 for an INTEGER and 1 to 20 for a REAL, the sizes of the arrays in
// abaqus_step, because read_step_value makes it a subscript by taking off 1.
constexpr step_value step_word(sv prompt, bool integer, int index, step_test test = step_test::none, sv message = {}) {
  step_value v;
  v.prompt = prompt;
  v.integer = integer;
  v.index = static_cast<int8_t>(index);
  v.test = test;
  v.message = message;
  return v;
}
constexpr step_value above(sv prompt, int r, sv message) { return step_word(prompt, false, r, step_test::above_zero, message); }
constexpr step_value at_least(sv prompt, int r, sv message) {
  return step_word(prompt, false, r, step_test::at_least_zero, message);
}
// The integer mark does two things: it sends the value to I(i) rather than R(i), and it makes
// passes() compare the INTEGER that was read.
constexpr step_value count_above(sv prompt, int i, sv message) {
  return step_word(prompt, true, i, step_test::above_zero, message);
}
// With no test, zero and negative numbers are stored as they come; buckle's maximum eigenvalue is
// read this way.
constexpr step_value plain_real(sv prompt, int r) { return step_word(prompt, false, r); }

constexpr procedure_option step_option(sv keyword, procedure_option_kind kind, step_value v) {
  procedure_option o;
  o.keyword = keyword;
  o.kind = kind;
  o.value = v;
  return o;
}
// The prompt is empty because a flag is complete once its keyword is read; the option loop takes
// nothing from this step_value but the index.
constexpr procedure_option flag_option(sv keyword, int i) {
  return step_option(keyword, procedure_option_kind::flag, step_word({}, true, i));
}
constexpr procedure_option value_option(sv keyword, step_value v) { return step_option(keyword, procedure_option_kind::value, v); }
constexpr procedure_option answer_option(sv keyword, sv prompt, int i, step_answer a, step_answer b, sv error) {
  procedure_option o = step_option(keyword, procedure_option_kind::answer, step_word(prompt, true, i));
  o.answers = {a, b};
  o.answer_error = error;
  return o;
}
// The index is a parameter because heat keeps its end condition in I1 and soils in I2. PERIOD
// stores 0, the value a fresh step already holds, so leaving endcon out means the same as PERIOD.
constexpr procedure_option end_condition(int i) {
  return answer_option("endcon", " PERIOD or SS:", i, {"period", "p", 0}, {"ss", "ss", 1}, " error - illegal end condition");
}

// Starts at I3, since open_buckle puts the live or dead choice in I1 and the number of eigenvalues
// goes to I2.
constexpr procedure_option buckle_options[] = {
    value_option("nvecs", count_above(" Number Of Vectors:", 3, vectors_error)),
    value_option("maxit", count_above(" Maximum Number Of Iterations:", 4, iterations_error)),
};
// The gap between R5 and R8 belongs to the required time increment and period in R6 and R7. The
// same keyword can have another place in another procedure: mtol is R3 here, R4 in static and R5
// in visco.
constexpr procedure_option ctd_options[] = {
    flag_option("explicit", 1),
    flag_option("nocreep", 2),
    flag_option("steady", 3),
    value_option("mtol", above(" Moments Tolerance:", 3, tolerance_error)),
    value_option("cetol", above(" Creep Tolerance:", 4, tolerance_error)),
    value_option("deltmx", above(" Maximum Change In Temperature:", 5, change_error)),
    value_option("timemin", above(" Minimum Time Increment:", 8, time_error)),
    value_option("timemax", above(" Maximum Time Increment:", 9, time_error)),
};
// I1 is left out because open_dynamic stores the analysis method there, and R1 because the
// implicit method reads its tolerance into it. Giving alpha replaces the -0.05 that open_dynamic
// has put in R2.
constexpr procedure_option dynamic_options[] = {
    flag_option("direct", 2),
    flag_option("initial", 4),
    flag_option("nohaf", 5),
    value_option("vectors", count_above(" Number Of Modes:", 3, modes_error)),
    value_option("alpha", step_word(" Damping Parameter:", false, 2, step_test::damping, damping_error)),
    value_option("haftol", above(" Half-Step Residual Tolerance:", 3, tolerance_error)),
    value_option("mtol", above(" Moments Tolerance:", 4, tolerance_error)),
    value_option("timemin", above(" Minimum Time Increment:", 7, time_error)),
    value_option("timemax", above(" Maximum Time Increment:", 8, time_error)),
};
// Shift and nvecs both carry index 2 without a clash: one is R2, the other I2, and the two arrays
// are numbered separately.
constexpr procedure_option frequency_options[] = {
    value_option("shift", at_least(" Frequency Shift Squared:", 2, squared_error)),
    value_option("nvecs", count_above(" Number Of Vectors:", 2, vectors_error)),
    value_option("maxit", count_above(" Maximum Number Of Iterations:", 3, iterations_error)),
};
constexpr procedure_option geostatic_options[] = {
    value_option("mtol", at_least(" Moments Tolerance:", 2, tolerance_error)),
};
// The maximum temperature change and the maximum time increment keep
// separate words (R5 and R6).
constexpr procedure_option heat_options[] = {
    flag_option("steady", 2),
    end_condition(1),
    value_option("deltmx", at_least(" Maximum Temperature Change:", 5, temperature_error)),
    value_option("timmxinc", at_least(" Maximum Time Increment:", 6, time_error)),
    value_option("temprate", at_least(" Temperature Change Rate:", 7, temperature_error)),
};
// Here initial asks for YES or NO, while in dynamic the same keyword is a plain flag. That works
// because the option loop searches the table of the current procedure alone.
constexpr procedure_option moddyn_options[] = {
    answer_option("initial", " YES or NO:", 1, {"yes", "y", 1}, {"no", "n", 0}, " error - illegal initial option"),
};
constexpr procedure_option soils_options[] = {
    flag_option("consolid", 1),
    end_condition(2),
    value_option("mtol", at_least(" Moments Tolerance:", 4, tolerance_error)),
    value_option("utol", at_least(" Maximum Pore Pressure Change:", 5, tolerance_error)),
    value_option("tmmninc", above(" Minimum Time Increment:", 6, time_error)),
    value_option("tmmxinc", above(" Maximum Time Increment:", 7, time_error)),
    value_option("presrate", above(" Pore Pressure Rate:", 8, pore_error)),
};
// The increment limits are tmmninc and tmmxinc here and in soils and visco, but timemin and
// timemax in ctd and dynamic. A word from the other pair is an illegal option.
constexpr procedure_option static_options[] = {
    value_option("mtol", at_least(" Moments Tolerance:", 4, tolerance_error)),
    value_option("tmmninc", above(" Minimum Time Increment:", 5, time_error)),
    value_option("tmmxinc", above(" Maximum Time Increment:", 6, time_error)),
};
// The creep tolerance takes R4, which moves the moments tolerance and the two increment limits one
// place up from where static has them: R5, R6 and R7 instead of R4, R5 and R6.
constexpr procedure_option visco_options[] = {
    flag_option("explicit", 1),
    value_option("cetol", above(" Creep Tolerance:", 4, tolerance_error)),
    value_option("mtol", at_least(" Moments Tolerance:", 5, tolerance_error)),
    value_option("tmmninc", above(" Minimum Time Increment:", 6, time_error)),
    value_option("tmmxinc", above(" Maximum Time Increment:", 7, time_error)),
};

// The R1 tolerance shared by five rows of the table. open_dynamic reads it too, outside the table,
// because dynamic needs it for the implicit method alone.
constexpr step_value tolerance_1 = above(" Tolerance:", 1, tolerance_error);

// The code is written out in each row and not taken from the position, so rows can be moved
// without changing what is stored. The places and codes used here are the record layout given in
// the header; changing one changes the meaning of stored records.
constexpr step_procedure procedures[] = {
    {"buckle", 1, procedure_opening::buckle,
     {count_above(" Number Of Eigenvalues:", 2, eigenvalues_error), plain_real(" Maximum Eigenvalue:", 1)}, buckle_options},
    {"ctd", 2, procedure_opening::none,
     {tolerance_1, above(" Temperature Tolerance:", 2, tolerance_error), above(" Suggested Time Increment:", 6, time_error),
      above(" Time Period:", 7, time_error)},
     ctd_options},
    {"dynamic", 3, procedure_opening::dynamic,
     {above(" Suggested Time Increment:", 5, time_error), above(" Time Period:", 6, time_error)}, dynamic_options},
    {"frequenc", 4, procedure_opening::none,
     {count_above(" Number Of Eigenvalues:", 1, eigenvalues_error), above(" Maximum Frequency:", 1, frequency_error)},
     frequency_options},
    {"geostati", 5, procedure_opening::none, {tolerance_1}, geostatic_options},
    {"heat", 6, procedure_opening::none,
     {above(" Temperature Tolerance:", 1, tolerance_error), above(" Time Step:", 2, time_error),
      above(" Time Period:", 3, time_error), above(" Minimum Time Increment:", 4, time_error)},
     heat_options},
    {"moddyn", 7, procedure_opening::none, {above(" Time Step:", 1, time_error), above(" Total Time:", 2, time_error)},
     moddyn_options},
    {"random", 8, procedure_opening::frequency_ranges},
    {"response", 9, procedure_opening::response_spectra},
    {"soils", 10, procedure_opening::none,
     {tolerance_1, above(" Time Step:", 2, time_error), above(" Total Time:", 3, time_error)}, soils_options},
    {"static", 11, procedure_opening::none,
     {tolerance_1, above(" Time Step:", 2, time_error), above(" Total Time:", 3, time_error)}, static_options},
    {"ssdyn", 12, procedure_opening::frequency_ranges, {}, {}, true},
    {"visco", 13, procedure_opening::none,
     {tolerance_1, above(" Time Step:", 2, time_error), above(" Total Time:", 3, time_error)}, visco_options},
};

// Abandoned means that no number was obtained and the step is unchanged; refused means that the
// number failed its test and the error has been reported. The option loop treats the two
// differently.
enum class read_outcome : uint8_t { stored, abandoned, refused };

// INTEGER values are compared as integers, so a large count is not rounded first. A REAL that is
// not a number fails the three real tests, as comparisons with it are false, but passes `none`.
bool passes(step_test test, float real, int32_t integer, bool is_integer) {
  const float v = is_integer ? static_cast<float>(integer) : real;
  switch (test) {
    case step_test::none: return true;
    case step_test::above_zero: return is_integer ? integer > 0 : real > 0.0f;
    case step_test::at_least_zero: return is_integer ? integer >= 0 : real >= 0.0f;
    case step_test::damping: return v >= -0.333f && v <= 0.0f;
  }
  return true;
}

read_outcome read_step_value(option_context& ctx, const step_value& v, abaqus_step& step) {
  float real = 0;
  int32_t integer = 0;
  if (run::read_number(ctx.rc.io, v.prompt, real, integer) != 0) return read_outcome::abandoned;
  // The tables count from 1 and the arrays from 0: R7 is reals[6]. An entry with index 0 must not
  // get here, which is why the caller stops at it.
  const auto k = static_cast<std::size_t>(v.index - 1);
  if (v.integer) {
    step.integers[k] = integer;
  } else {
    step.reals[k] = real;
  }
  // The test comes after the store, so a refused value stays in the step. This does no harm as
  // long as the step is dropped when the command ends.
  if (passes(v.test, real, integer, v.integer)) return read_outcome::stored;
  report_option_error(ctx, v.message);
  return read_outcome::refused;
}

void report_illegal_word(option_context& ctx, const std::string& word, sv tail) {
  report_option_error(ctx, " error - " + run::pad_right(word, run::keyword_length) + std::string(tail));
}

bool answer_is(const std::string& word, const step_answer& a) {
  return run::keyword_is(word, a.word) || run::keyword_is(word, a.short_word);
}

// The procedure's option loop, up to its ";".
procedure_end read_procedure_options(option_context& ctx, const step_procedure& p, abaqus_step& step) {
  std::string word(run::keyword_length, ' ');
  for (;;) {
    if (run::read_keyword(ctx.rc.io, " Procedure Option or ; :", word) != 0) return procedure_end::command_ends;
    if (run::keyword_is(word, ";")) return procedure_end::step_options;
    const procedure_option* found = nullptr;
    for (const procedure_option& o : p.options) {
      // The search does not stop at a match, so the later of two matching rows would be taken.
      // Keep the keywords of one table distinct.
      if (run::keyword_is(word, o.keyword)) found = &o;
    }
    if (found == nullptr) {
      report_illegal_word(ctx, word, " is an illegal procedure option");
      return procedure_end::command_ends;
    }
    const auto k = static_cast<std::size_t>(found->value.index - 1);
    switch (found->kind) {
      // Repeating a flag changes nothing, and no option sets it back to 0. Repeating a value or an
      // answer replaces the earlier one.
      case procedure_option_kind::flag: step.integers[k] = 1; break;
      case procedure_option_kind::value:
        // Refused ends the command, but abandoned goes back to the option prompt with the old
        // value kept. Required values are stricter: there abandoned ends the command as well.
        if (read_step_value(ctx, found->value, step) == read_outcome::refused) return procedure_end::command_ends;
        break;
      case procedure_option_kind::answer: {
        std::string answer(run::keyword_length, ' ');
        if (run::read_keyword(ctx.rc.io, found->value.prompt, answer) != 0) break;  // back to the option prompt
        if (answer_is(answer, found->answers[0])) {
          step.integers[k] = found->answers[0].code;
        } else if (answer_is(answer, found->answers[1])) {
          step.integers[k] = found->answers[1].code;
        } else {
          report_option_error(ctx, found->answer_error);
          return procedure_end::command_ends;
        }
        break;
      }
    }
  }
}

// random | ssdyn: ranges of five values until ";".
procedure_end read_frequency_ranges(option_context& ctx, const step_procedure& p, abaqus_step& step) {
  constexpr sv prompts[] = {" Lowest Frequency:", " Highest Frequency:", " Number Of Points:", " Bais:", " Frequency Scale:"};
  // I2 keeps the position in the step list where the ranges begin, so it must be taken before the
  // first push_back. With an empty list it is 0.
  step.integers[1] = static_cast<int32_t>(step.list.size());
  for (;;) {
    // I1 counts the ranges and has to be 0 on entry. Two ranges leave I1 = 2 and ten more words in
    // the list.
    step.integers[0] += 1;
    for (std::size_t i = 0; i < std::size(prompts); ++i) {
      float real = 0;
      int32_t integer = 0;
      if (run::read_number(ctx.rc.io, prompts[i], real, integer) != 0) return procedure_end::command_ends;
      // For random, the number of points and the frequency scale (i = 2 and 4) are kept as INTEGER
      // words; the other three are REAL. ssdyn keeps all five as REAL, so a reader of the list
      // must know the procedure to decode it.
      const bool stored_as_integer = !p.ranges_all_real && (i == 2 || i == 4);
      // The list holds 32-bit integers, so a REAL goes in as its bit pattern: 1.0 becomes
      // 1065353216, not 1. Reading it back takes the reverse bit_cast.
      step.list.push_back(stored_as_integer ? integer : std::bit_cast<int32_t>(real));
    }
    std::string word(run::keyword_length, ' ');
    int32_t integer = 0;
    float real = 0;
    int kind = run::decode_look_ahead;
    if (run::decode_number(ctx.rc.io, " Next Lowest Frequency or ; :", word, integer, real, kind) != 0) {
      return procedure_end::command_ends;
    }
    // More input than a list end means another range. The next pass prompts for the lowest
    // frequency again, so it counts on the look-ahead leaving that number unread.
    if (kind != run::decode_list_end) continue;
    if (run::read_keyword(ctx.rc.io, " ; :", word) != 0) return procedure_end::command_ends;
    if (run::keyword_is(word, ";")) return procedure_end::step_options;
    report_illegal_word(ctx, word, " is an illegal list terminator");
    return procedure_end::command_ends;
  }
}

// response: up to three named spectra with their direction and magnitude.
// No command defines spectrum names (the table of 100 names stays blank),
// so every name is undefined and no spectrum reaches the step.
procedure_end read_response_spectra(option_context& ctx) {
  for (int k = 1; k <= 3; ++k) {
    std::string word(run::keyword_length, ' ');
    if (run::read_keyword(ctx.rc.io, " Name Of Response Spectrum or ; :", word) != 0) return procedure_end::command_ends;
    if (run::keyword_is(word, ";")) {
      if (k > 1) return procedure_end::step_options;
      report_option_error(ctx, " error - missing first response spectrum");
      return procedure_end::command_ends;
    }
    report_illegal_word(ctx, word, " is an undefined Response Spectrum");
    return procedure_end::command_ends;
  }
  return procedure_end::step_options;
}

// buckle: live reads its values and options; dead only its ";".
procedure_end open_buckle(option_context& ctx, abaqus_step& step, bool& go_on) {
  // go_on tells the caller whether the common values and options follow. The return value alone
  // cannot say so, because a finished dead step also returns step_options.
  go_on = false;
  std::string word(run::keyword_length, ' ');
  if (run::read_keyword(ctx.rc.io, " LIVE or DEAD:", word) != 0) return procedure_end::command_ends;
  if (run::keyword_is(word, "live") || run::keyword_is(word, "l")) {
    step.integers[0] = 1;
    go_on = true;
    return procedure_end::step_options;
  }
  if (!run::keyword_is(word, "dead") && !run::keyword_is(word, "d")) {
    report_option_error(ctx, " error - illegal buckle procedure option");
    return procedure_end::command_ends;
  }
  // A dead step is complete after its ";". go_on stays false, so the caller returns before asking
  // for the number of eigenvalues.
  step.integers[0] = 2;
  if (run::read_keyword(ctx.rc.io, " no options - must use ; :", word) != 0) return procedure_end::command_ends;
  if (run::keyword_is(word, ";")) return procedure_end::step_options;
  report_illegal_word(ctx, word, " is an illegal procedure option");
  return procedure_end::command_ends;
}

// dynamic: the damping parameter starts at -0.05; the method comes first.
procedure_end open_dynamic(option_context& ctx, abaqus_step& step, bool& go_on) {
  go_on = false;
  // Set before the options are read, so that alpha can overwrite it; setting it later would wipe
  // out the user's value.
  step.reals[1] = -0.05f;
  std::string word(run::keyword_length, ' ');
  if (run::read_keyword(ctx.rc.io, " Analysis Method:", word) != 0) return procedure_end::command_ends;
  if (run::keyword_is(word, "explicit")) {
    step.integers[0] = 1;
  } else if (run::keyword_is(word, "subspace")) {
    step.integers[0] = 2;
  } else if (run::keyword_is(word, "implicit")) {
    step.integers[0] = 0;
    // The one value read ahead of the common ones, and for this method alone. Explicit and
    // subspace leave R1 as it was.
    if (read_step_value(ctx, tolerance_1, step) != read_outcome::stored) return procedure_end::command_ends;
  } else {
    report_illegal_word(ctx, word, " is an illegal procedure option");
    return procedure_end::command_ends;
  }
  go_on = true;
  return procedure_end::step_options;
}

}  // namespace

// The step is filled in place as the input is read. After command_ends it may hold the code and
// some of the values, so it is fit to be stored only after step_options.
procedure_end read_abaqus_procedure(option_context& ctx, const std::string& word, abaqus_step& step) {
  const step_procedure* p = nullptr;
  for (const step_procedure& row : procedures) {
    if (run::keyword_is(word, row.word)) p = &row;
  }
  if (p == nullptr) {
    report_option_error(ctx, " error - illegal step procedure");
    return procedure_end::command_ends;
  }
  step.procedure = p->code;
  bool go_on = true;
  switch (p->opening) {
    case procedure_opening::none: break;
    case procedure_opening::buckle: {
      const procedure_end e = open_buckle(ctx, step, go_on);
      // Covers both a failed opening and a dead buckle step; in either case the opening's own
      // result is the final one.
      if (!go_on) return e;
      break;
    }
    case procedure_opening::dynamic: {
      const procedure_end e = open_dynamic(ctx, step, go_on);
      if (!go_on) return e;
      break;
    }
    case procedure_opening::frequency_ranges: return read_frequency_ranges(ctx, *p, step);
    case procedure_opening::response_spectra: return read_response_spectra(ctx);
  }
  for (const step_value& v : p->values) {
    if (v.index == 0) break;
    // Required values must be read and pass their tests before the option loop starts, so options
    // cannot stand in for them or come between them.
    if (read_step_value(ctx, v, step) != read_outcome::stored) return procedure_end::command_ends;
  }
  return read_procedure_options(ctx, *p, step);
}

}  // namespace hf::solver
