// The Brode blast options: the yield, height, origin and time of a blast and
// its load curves and conversion factors. Any value stored sets the Brode
// word of the analysis options.
#include "solver/options/option_tables.h"

namespace hf::solver {
namespace {

constexpr option_mark brode_in_use{option_block::analysis, brode_word};

constexpr analysis_option_row brode_real(std::string_view keyword, std::string_view prompt, int w) {
  return option(keyword, option_block::brode, option_real(prompt, w)).marks(brode_in_use);
}
constexpr analysis_option_row brode_curve(std::string_view keyword, std::string_view prompt, int w) {
  return option(keyword, option_block::brode, option_integer(prompt, w)).marks(brode_in_use);
}

constexpr analysis_option_row brode_rows[] = {
    brode_real("yldb", " yield (Ktons):", 1),
    brode_real("hiteb", " height of burst:", 2),
    brode_real("xb0", " x-coordinate of brode origin:", 3),
    brode_real("yb0", " y-coordinate of brode origin:", 4),
    brode_real("zb0", " z-coordinate of brode origin:", 5),
    brode_real("tb0", " time of brode:", 6),
    brode_real("clb", " conversion factor in length:", 7),
    brode_real("ctb", " conversion factor in time:", 8),
    brode_real("cpb", " conversion factor in pressure:", 9),
    brode_curve("lcb1", " arrival vs range load curve:", 10),
    brode_curve("lcb2", " yield vs time load curve:", 11),
};

}  // namespace

std::span<const analysis_option_row> brode_option_rows() { return brode_rows; }

}  // namespace hf::solver
