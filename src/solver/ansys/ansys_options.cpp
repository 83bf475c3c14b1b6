// The ANSYS analysis options: each keyword is a command of its own while
// ANSYS is the active solver, its values kept in the ANSYS option block.
//
// ansys_option_block (option_block::ansys), 24 words:
//   WORD   CONTENT                                        KEYWORD   START
//    1     analysis type (-1 to 6)                         kan       0
//   2-11   element options 1-10                            kay       -2000000000
//  12-14   centre of gravity x, y, z (REAL)                cgloc     0.0
//  15-17   global angular acceleration x, y, z (REAL)      domega    0.0
//  18-20   global angular velocity x, y, z (REAL)          omega     0.0
//  21-23   global acceleration x, y, z (REAL)              acel      0.0
//   24     heat generation option                          ktemp     0
#include <array>
#include <string>

#include "run/input/number_readers.h"
#include "run/text/number_text.h"
#include "solver/options/option_tables.h"
#include "solver/options/stepwise_option_rows.h"

namespace hf::solver {
namespace {

constexpr option_block ansys_block = option_block::ansys;
constexpr int ansys_element_option_first = 2;  // element option k in word 1 + k
constexpr int32_t ansys_option_not_given = -2000000000;

void refuse_ansys_option(option_context& ctx, int32_t n) {
  report_option_error(ctx, " error - ANSYS option " + run::format_integer(n, 8) + " invalid");
}

// kan  type
void read_ansys_analysis_type(option_context& ctx, const analysis_option_row&) {
  float real = 0;
  int32_t type = 0;
  if (run::read_number(ctx.rc.io, " Analysis option:", real, type) != 0) return;
  if (type < -1 || type > 6) return refuse_ansys_option(ctx, type);
  ctx.options.set_integer(ansys_block, 1, type);
}

// kay  k  value
void read_ansys_element_option(option_context& ctx, const analysis_option_row&) {
  float real = 0;
  int32_t k = 0;
  if (run::read_number(ctx.rc.io, " Analysis option:", real, k) != 0) return;
  if (k < 1 || k > 10) return refuse_ansys_option(ctx, k);
  int32_t value = 0;
  if (run::read_number(ctx.rc.io, " Option value:", real, value) != 0) return;
  ctx.options.set_integer(ansys_block, ansys_element_option_first - 1 + k, value);
}

constexpr std::array ansys_rows = {
    handled_option(option_keywords("kan"), read_ansys_analysis_type),
    handled_option(option_keywords("kay"), read_ansys_element_option),
    values_in_turn("cgloc", ansys_block,
                   {option_real(" x-coordinate:", 12), option_real(" y-coordinate:", 13),
                    option_real(" z-coordinate:", 14)}),
    values_in_turn("domega", ansys_block,
                   {option_real(" global angular acceleration (x) :", 15),
                    option_real(" global angular acceleration (y) :", 16),
                    option_real(" global angular acceleration (z) :", 17)}),
    values_in_turn("omega", ansys_block,
                   {option_real(" global angular velocity (x) :", 18), option_real(" global angular velocity (y) :", 19),
                    option_real(" global angular velocity (z) :", 20)}),
    values_in_turn("acel", ansys_block,
                   {option_real(" global x-acceleration:", 21), option_real(" global y-acceleration:", 22),
                    option_real(" global z-acceleration:", 23)}),
    option("ktemp", ansys_block, option_integer(" heat generation option:", 24)),
};

}  // namespace

std::span<const analysis_option_row> ansys_option_rows() { return ansys_rows; }

void set_ansys_option_defaults(analysis_option_state& s) {
  for (int k = 1; k <= 10; ++k) s.set_integer(ansys_block, ansys_element_option_first - 1 + k, ansys_option_not_given);
}

}  // namespace hf::solver
