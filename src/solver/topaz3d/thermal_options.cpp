// The thermal analysis options of TOPAZ3D and its electrostatic variant: each
// keyword is a command of its own while either is the active solver.
//
// thermal_option_block (option_block::thermal), 38 words, all 0 at start
// (INTEGER unless REAL):
//   WORD  CONTENT                       WORD  CONTENT
//    1    temperature units (iunit)      20    time step (delt, REAL)
//    2    bandwidth minimization (bwmo)  21    minimum time step (dtmin, REAL)
//    3    flux flag                      22    maximum time step (dtmax, REAL)
//    4    phase flag                     23    maximum temperature step (dcmx, REAL)
//   5-8   boundary-record counters       24    time step factor (mfts, REAL)
//    9    wavelength break point count   25    nonlinear flag (linear 0, nonlinea 1)
//   10    highest emissivity curve       26    nibsr   27 nbei   28 msrf
//   11    radiation type (1 view,        29    dctol (REAL)   30 tzrelax (REAL)
//         2 exchange)                    31    nbsr    32 nssd
//   12    analysis kind (0 steady)       33    fifth boundary-record counter
//   13    time step code (1 variable)    34    sbc (REAL)   35 rctol (REAL)
//   14    iprt  15 iplt  16 sbrf         36    mrdi
//   17    tipar (REAL)                   37    sixth boundary-record counter
//   18    timin (REAL) 19 timend (REAL)  38    solver type (0 or 1)
// wavelength_break_points: 8 REAL. emissivity_table: curve n (1 to 10) in
// words 8 (n - 1) + 1 to 8 n, up to 8 REAL values.
#include <algorithm>
#include <array>
#include <bit>
#include <climits>

#include "run/input/list_readers.h"
#include "run/input/number_readers.h"
#include "run/state/state_table.h"
#include "solver/options/option_tables.h"
#include "solver/options/stepwise_option_rows.h"
#include "solver/output_format.h"

namespace hf::solver {
namespace {

constexpr option_block thermal_block = option_block::thermal;
constexpr int thermal_break_point_count_word = 9;
constexpr int thermal_highest_emissivity_word = 10;
constexpr int32_t thermal_no_limit = INT32_MAX;

constexpr option_answer thermal_unit_answers[] = {
    {"dimensio", 1}, {"centigra", 2}, {"fahrenhe", 3}, {"kelvin", 4}, {"rankine", 5}};
constexpr option_answer thermal_step_answers[] = {{"fixed", 0}, {"variable", 1}};
constexpr option_answer thermal_radiation_answers[] = {{"exchange", 2}, {"view", 1}};

void select_topaz3d_thermal(option_context& ctx, const analysis_option_row&) {
  ctx.rc.state.set_state_word(run::state_word::solver_code, static_cast<int32_t>(output_format::topaz3d));
}
void select_topaz3d_electrostatic(option_context& ctx, const analysis_option_row&) {
  ctx.rc.state.set_state_word(run::state_word::solver_code, static_cast<int32_t>(output_format::es3d));
}

// A list of at most 8 reals into words from `first` of the block; the count
// of values read (they stay whatever the list's status).
int32_t read_thermal_list(option_context& ctx, std::string_view name, option_block b, int first) {
  std::array<float, 8> values{};
  int32_t count = 0;
  (void)run::read_list(ctx.rc.io, name, values, count);  // list errors are reported by the reader
  count = std::clamp<int32_t>(count, 0, static_cast<int32_t>(values.size()));
  for (int32_t k = 0; k < count; ++k) ctx.options.set_real(b, first + k, values[static_cast<std::size_t>(k)]);
  return count;
}

// rband  values ;
void read_wavelength_break_points(option_context& ctx, const analysis_option_row&) {
  const int32_t count = read_thermal_list(ctx, "wavelength break point", option_block::wavelength_break_points, 1);
  ctx.options.set_integer(thermal_block, thermal_break_point_count_word, count);
}

// emissivi  n  values ;   (n from 1 to 10, the curves of the table)
void read_emissivity_curve(option_context& ctx, const analysis_option_row&) {
  float real = 0;
  int32_t n = 0;
  if (run::read_number(ctx.rc.io, " emissivity curve number:", real, n) != 0) return;
  if (n < 1 || n > emissivity_curves) {
    return report_option_error(ctx, " error - emissivity curve number must be between 1 and 10");
  }
  (void)read_thermal_list(ctx, "emissivity", option_block::emissivity_table, emissivity_curve_words * (n - 1) + 1);
  const int32_t highest = ctx.options.integer(thermal_block, thermal_highest_emissivity_word);
  ctx.options.set_integer(thermal_block, thermal_highest_emissivity_word, std::max(highest, n));
}

constexpr analysis_option_row thermal_count(std::string_view keyword, std::string_view prompt, int w,
                                            std::string_view message) {
  return option(keyword, thermal_block, option_integer(prompt, w))
      .checked(integer_range(0, thermal_no_limit, message, refusal::kept));
}

constexpr std::string_view negative_steps = " error - number of steps must not be negative";
constexpr std::string_view negative_time_step = " error - time step cannot be negative";
constexpr std::string_view negative_iterations = " error - number of iterations must not be negative";

constexpr std::array thermal_rows = {
    handled_option(option_keywords("tz3dopts"), select_topaz3d_thermal),
    handled_option(option_keywords("es3dopts"), select_topaz3d_electrostatic),
    option("timin", thermal_block, option_real(" initial time:", 18)),
    plain_answer("iunit", thermal_block, " temperature units:", 1, thermal_unit_answers,
                 " error - illegal temperature units option"),
    option("solver", thermal_block, option_integer(" Solver type:", 38))
        .checked(integer_range(0, 1, " error - illegal solver option")),
    constant_option("flux", thermal_block, 3, 1),
    constant_option("phase", thermal_block, 4, 1),
    option("bwmo", thermal_block, option_integer(" bandwidth minimization:", 2))
        .checked(integer_range(0, 2, " error - illegal bandwidth minimization option", refusal::kept)),
    option("timend", thermal_block, option_real(" termination time:", 19)),
    non_negative_real("delt", thermal_block, " time step:", 20, negative_time_step),
    plain_answer("step", thermal_block, " time step code:", 13, thermal_step_answers,
                 " error - illegal time step code"),
    option("dctol", thermal_block, option_real(" equilibrium convergence tolerance:", 29)),
    thermal_count("iprt", " steps between print dumps:", 14, negative_steps),
    thermal_count("iplt", " steps between TAURUS dumps:", 15, negative_steps),
    option("tipar", thermal_block, option_real(" time integration parameter:", 17)),
    thermal_count("nbsr", " #steps between conductance reform.:", 31, negative_steps),
    thermal_count("nbei", " #steps between equilibrium iter.:", 27, negative_steps),
    thermal_count("nibsr", " max. equilibriums/conductance:", 26, negative_iterations),
    thermal_count("msrf", " max. conductance/step:", 28, " error - number of reformations must not be negative"),
    thermal_count("sbrf", " #steps between restart dumps:", 16, negative_steps),
    plain_answer("radiatio", thermal_block, " radiation type:", 11, thermal_radiation_answers,
                 " error - illegal radiation type"),
    constant_option("transien", thermal_block, 12, 1),
    non_negative_real("dtmin", thermal_block, " minimum time step:", 21, negative_time_step),
    non_negative_real("dtmax", thermal_block, " maximum time step:", 22, negative_time_step),
    option("dcmx", thermal_block, option_real(" maximum temperature step:", 23)),
    non_negative_real("mfts", thermal_block, " time step factor:", 24, " error - factor must not be negative"),
    constant_option("linear", thermal_block, 25, 0),
    option("tzrelax", thermal_block, option_real(" relaxation parameter:", 30)),
    constant_option("nonlinea", thermal_block, 25, 1),
    constant_option("steady", thermal_block, 12, 0),
    option("nssd", thermal_block, option_integer(" #viewfactor subsurfaces:", 32)),
    option("sbc", thermal_block, option_real(" Stefan-Boltzmann constant:", 34)),
    option("rctol", thermal_block, option_real(" radiosity convergence tolerance:", 35)),
    thermal_count("mrdi", " max. radiosity iterations:", 36, negative_iterations),
    handled_option(option_keywords("rband"), read_wavelength_break_points),
    handled_option(option_keywords("emissivi"), read_emissivity_curve),
};

}  // namespace

std::span<const analysis_option_row> thermal_option_rows() { return thermal_rows; }

}  // namespace hf::solver
