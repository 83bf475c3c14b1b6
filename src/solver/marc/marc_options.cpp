// The MARC analysis options: each keyword is a command of its own while MARC
// is the active solver; flags, counts and choices go into the MARC option
// block, "maxall" into the work-space size word.
//
// marc_option_block (option_block::marc), 44 INTEGER words; flags hold 1
// once their keyword is given. Every word starts at 0 except:
//   1 number of CPUs (1), 2 vector length (32), 6 linear option (-1),
//   12 Fourier expansion stations (24).
//   WORD  KEYWORD        WORD  KEYWORD          WORD   KEYWORD
//    3    bmpar           15   dyop choice       27-31  rpfl ldisp uplgr fspl folf
//    4    nolist          16   mxmo              32-35  buck: flag, modes, positive
//    5    elastic         17   lancz                    modes, recovery (1 yes)
//    7    fourier         18   msrec             36-39  creep: flag, type, Kelvin,
//    8    nfexp           19   harm                     implicit Maxwell
//    9    mxharm          20   cxdp              40     visco
//   10    nldff           21   xcit              41     couple
//   11    frsy (-2..2)    22   xdll              42-44  pore: flag, type, stress
//   13    imfss           23   nelx                     option
//   14    dyop flag       24   inrt
//                         25   spra; 26 sdpf
// marc_work_space_words (option_block::marc_work_space word 1): 20000.
#include <array>
#include <climits>
#include <string>

#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "solver/options/option_tables.h"
#include "solver/options/stepwise_option_rows.h"

namespace hf::solver {
namespace {

constexpr option_block marc_block = option_block::marc;
constexpr int32_t marc_no_limit = INT32_MAX;

constexpr option_answer marc_linear_answers[] = {{"w", 1}, {"wo", 0}};
constexpr option_answer marc_dynamic_answers[] = {{"modal", 1}, {"newmark", 2}, {"houbolt", 3}, {"central", 4}};

// A yes/no answer: 1 yes, 0 no, -1 any other word; -2 abandoned.
int32_t read_marc_yes_no(option_context& ctx, std::string_view prompt) {
  std::string answer(run::keyword_length, ' ');
  if (run::read_keyword(ctx.rc.io, prompt, answer) != 0) return -2;
  if (run::keyword_is(answer, "y") || run::keyword_is(answer, "yes")) return 1;
  if (run::keyword_is(answer, "n") || run::keyword_is(answer, "no")) return 0;
  return -1;
}

bool read_marc_integer(option_context& ctx, std::string_view prompt, int32_t& value) {
  float real = 0;
  return run::read_number(ctx.rc.io, prompt, real, value) == 0;
}

// sdpf  n: a negative count also clears the spectrum flag.
void read_marc_data_points(option_context& ctx, const analysis_option_row&) {
  int32_t n = 0;
  if (!read_marc_integer(ctx, " number of data points:", n)) return;
  if (n < 0) {
    ctx.options.set_integer(marc_block, 25, 0);
    return report_option_error(ctx, " error - number of data points must be non-negative");
  }
  ctx.options.set_integer(marc_block, 26, n);
}

// buck  modes  positive-modes  y|n
void read_marc_buckling(option_context& ctx, const analysis_option_row&) {
  ctx.options.set_integer(marc_block, 32, 1);
  const std::array<std::string_view, 2> prompts = {" maximum number of buckling modes:",
                                                   " number of positive buckling modes:"};
  for (int k = 0; k < 2; ++k) {
    int32_t n = 0;
    if (!read_marc_integer(ctx, prompts[static_cast<std::size_t>(k)], n)) return;
    if (n < 0) {
      ctx.options.set_integer(marc_block, 32, 0);
      return report_option_error(ctx, " error - number of modes must be positive");
    }
    ctx.options.set_integer(marc_block, 33 + k, n);
  }
  const int32_t yes = read_marc_yes_no(ctx, " recovery or storing option (Y or N):");
  if (yes == -2) return;
  if (yes < 0) {
    ctx.options.set_integer(marc_block, 32, 0);
    return report_option_error(ctx, " error - illegal recovery or store option");
  }
  ctx.options.set_integer(marc_block, 35, yes);
}

// creep  type  y|n  y|n
void read_marc_creep(option_context& ctx, const analysis_option_row&) {
  ctx.options.set_integer(marc_block, 36, 1);
  int32_t type = 0;
  if (!read_marc_integer(ctx, " creep type:", type)) return;
  if (type < 0 || type > 2) return report_option_error(ctx, " error - illegal creep type");
  ctx.options.set_integer(marc_block, 37, type);
  struct yes_no_question {
    std::string_view prompt;
    int word;
    std::string_view error;
  };
  constexpr std::array<yes_no_question, 2> questions = {{
      {" Creep Kelvin Model (Y or N):", 38, " error illegal Creep Kelvin Model option"},
      {" Implicit Maxwell Creep (Y or N):", 39, " error - illegal Implicit Maxwell Creep option"},
  }};
  for (const yes_no_question& q : questions) {
    const int32_t yes = read_marc_yes_no(ctx, q.prompt);
    if (yes == -2) return;
    if (yes < 0) return report_option_error(ctx, q.error);
    ctx.options.set_integer(marc_block, q.word, yes);
  }
}

// pore  type  y|n: the soil flag is set once both answers are accepted.
void read_marc_soil(option_context& ctx, const analysis_option_row&) {
  int32_t type = 0;
  if (!read_marc_integer(ctx, " type of soil analysis:", type)) return;
  if (type < 0 || type > 2) return report_option_error(ctx, " error - illegal soil analysis option");
  ctx.options.set_integer(marc_block, 43, type);
  const int32_t yes = read_marc_yes_no(ctx, " soil stress analysis option (Y or N):");
  if (yes == -2) return;
  if (yes < 0) return report_option_error(ctx, " error - illegal soil stress analysis option");
  ctx.options.set_integer(marc_block, 44, yes);
  ctx.options.set_integer(marc_block, 42, 1);
}

constexpr analysis_option_row marc_count(std::string_view keyword, std::string_view prompt, int w, int32_t low,
                                         int32_t high, std::string_view message) {
  return option(keyword, marc_block, option_integer(prompt, w)).checked(integer_range(low, high, message));
}

constexpr std::array marc_rows = {
    // flags
    switch_option("bmpar", marc_block, 3),
    switch_option("nolist", marc_block, 4),
    switch_option("elastic", marc_block, 5),
    switch_option("fourier", marc_block, 7),
    switch_option("imfss", marc_block, 13),
    switch_option("lancz", marc_block, 17),
    switch_option("msrec", marc_block, 18),
    switch_option("harm", marc_block, 19),
    switch_option("cxdp", marc_block, 20),
    switch_option("inrt", marc_block, 24),
    switch_option("spra", marc_block, 25),
    switch_option("rpfl", marc_block, 27),
    switch_option("ldisp", marc_block, 28),
    switch_option("uplgr", marc_block, 29),
    switch_option("fspl", marc_block, 30),
    switch_option("folf", marc_block, 31),
    switch_option("visco", marc_block, 40),
    switch_option("couple", marc_block, 41),
    // counts
    option("maxall", option_block::marc_work_space, option_integer(" number of words in work space:", 1))
        .checked(integer_range(20000, marc_no_limit, " error - work space must be at least 20000")),
    marc_count("cpu", " number of CPUs:", 1, 1, marc_no_limit, " error - number of CPUs must be positive"),
    marc_count("vlength", " optimal vector length:", 2, 1, marc_no_limit, " error - vector length must be positive"),
    marc_count("nfexp", " number of Fourier expansions:", 8, 1, marc_no_limit,
               " error - number of Fourier expansions must be positive"),
    marc_count("mxharm", " maximum number of harmonics:", 9, 1, marc_no_limit,
               " error - number of harmonics must be positive"),
    marc_count("nldff", " number of degrees of freedoms:", 10, 1, marc_no_limit,
               " error - degrees of freedoms must be positive"),
    marc_count("frsy", " symmetry flag:", 11, -2, 2, " error - illegal Fourier expansion symmetry option"),
    marc_count("mxst", " maximum Fourier expansion stations:", 12, 1, marc_no_limit,
               " error - number of Fourier expansion stations must be positive"),
    marc_count("mxmo", " maximum number of modes:", 16, 1, marc_no_limit, " error - number of modes must be positive"),
    marc_count("xcit", " maximum number excitations:", 21, 0, marc_no_limit,
               " error - maximum number excitations must be non-negative"),
    marc_count("xdll", " maximum number excitation load lists:", 22, 0, marc_no_limit,
               " error - maximum number of lists must be non-negative"),
    marc_count("nelx", " maximum number of elements:", 23, 0, marc_no_limit,
               " error - maximum number of elements must be non-negative"),
    handled_option(option_keywords("sdpf"), read_marc_data_points),
    // choices and groups
    plain_answer("linear", marc_block, " save beta W or WO stress-strain law:", 6, marc_linear_answers,
                 " error - illegal linear option"),
    plain_answer("dyop", marc_block, " dynamic analysis option:", 15, marc_dynamic_answers,
                 " error - illegal dynamic analysis option")
        .marks_first({marc_block, 14}),
    handled_option(option_keywords("buck"), read_marc_buckling),
    handled_option(option_keywords("creep"), read_marc_creep),
    handled_option(option_keywords("pore"), read_marc_soil),
};

}  // namespace

std::span<const analysis_option_row> marc_option_rows() { return marc_rows; }

void set_marc_option_defaults(analysis_option_state& s) {
  s.set_integer(marc_block, 1, 1);    // CPUs
  s.set_integer(marc_block, 2, 32);   // vector length
  s.set_integer(marc_block, 6, -1);   // linear option not given
  s.set_integer(marc_block, 12, 24);  // Fourier expansion stations
  s.set_integer(option_block::marc_work_space, 1, 20000);
}

}  // namespace hf::solver
