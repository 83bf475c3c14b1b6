// The NEKTON options: while NEKTON (3D or 2D) is the output format, each of
// the solver's switches and parameters is a command of its own, its keyword
// followed by its value ("ifheat t", "anedt 0.01"). The values live in two
// blocks with the solver's defaults, set when the program starts.
//
// nekton_switches (option_block::nekton_switches): 44 logical words, 0 false
// and 1 true, in the order of the switch rows below.
// nekton_parameters (option_block::nekton_parameters): 49 REAL words, in the
// order of the parameter rows below.
#include <array>

#include "run/state/state_table.h"
#include "solver/options/option_tables.h"
#include "solver/options/stepwise_option_rows.h"
#include "solver/output_format.h"

namespace hf::solver {
namespace {

constexpr option_block nekton_switch_block = option_block::nekton_switches;
constexpr option_block nekton_parameter_block = option_block::nekton_parameters;

constexpr option_answer nekton_logical_answers[] = {{"t", 1}, {"true", 1}, {"f", 0}, {"false", 0}};

// nekopts: NEKTON 3D becomes the active solver; nothing is read.
void select_nekton_options(option_context& ctx, const analysis_option_row&) {
  ctx.rc.state.set_state_word(run::state_word::solver_code, static_cast<int32_t>(output_format::nekton3d));
}

constexpr analysis_option_row nekton_switch(std::string_view keyword, int w) {
  return plain_answer(keyword, nekton_switch_block, " True (T) or False (F):", w, nekton_logical_answers,
                      " error - illegal logical value");
}

constexpr analysis_option_row nekton_parameter(std::string_view keyword, std::string_view prompt, int w) {
  return option(keyword, nekton_parameter_block, option_real(prompt, w));
}

struct nekton_default {
  int word;
  float value;
};

constexpr std::array nekton_rows = {
    handled_option(option_keywords("nekopts"), select_nekton_options),
    // switch          word  (default)
    nekton_switch("ifflow", 1),  // true
    nekton_switch("ifheat", 2),
    nekton_switch("iftran", 3),
    nekton_switch("ifnav1", 4),
    nekton_switch("ifnav2", 5),
    nekton_switch("ifnav3", 6),
    nekton_switch("ifnav4", 7),
    nekton_switch("ifnav5", 8),
    nekton_switch("ifnav6", 9),
    nekton_switch("ifnav7", 10),
    nekton_switch("ifnav8", 11),
    nekton_switch("ifnav9", 12),
    nekton_switch("ifnav10", 13),
    nekton_switch("ifnav11", 14),
    nekton_switch("iftmsh1", 15),
    nekton_switch("iftmsh2", 16),
    nekton_switch("iftmsh3", 17),  // true
    nekton_switch("iftmsh4", 18),  // true
    nekton_switch("iftmsh5", 19),  // true
    nekton_switch("iftmsh6", 20),  // true
    nekton_switch("iftmsh7", 21),  // true
    nekton_switch("iftmsh8", 22),  // true
    nekton_switch("iftmsh9", 23),  // true
    nekton_switch("iftmsh10", 24),  // true
    nekton_switch("iftmsh11", 25),  // true
    nekton_switch("iftmsh12", 26),  // true
    nekton_switch("ifaxis", 27),
    nekton_switch("ifstrs", 28),  // true
    nekton_switch("ifsplit", 29),
    nekton_switch("ifmgrid", 30),
    nekton_switch("ifmodel", 31),
    nekton_switch("ifkeps", 32),
    nekton_switch("ifmvbd", 33),
    nekton_switch("ifchar", 34),
    nekton_switch("ifvsht", 35),
    nekton_switch("iftlog", 36),
    nekton_switch("ifdirs", 37),  // true
    nekton_switch("ifptbg", 38),
    nekton_switch("ifcomp", 39),
    nekton_switch("ifxyo", 40),  // true
    nekton_switch("ifvo", 41),
    nekton_switch("ifpo", 42),
    nekton_switch("ifto", 43),
    nekton_switch("iftgo", 44),
    // parameter       prompt        word
    nekton_parameter("aneden", " DENSITY:", 1),
    nekton_parameter("anevis", " VISCOS:", 2),
    nekton_parameter("anebet", " BETAG:", 3),
    nekton_parameter("anegth", " GTHETA:", 4),
    nekton_parameter("anepgr", " PGRADX:", 5),
    nekton_parameter("aneflo", " FLOWRATE:", 6),
    nekton_parameter("anerho", " RHOCP:", 7),
    nekton_parameter("anecon", " CONDUCT:", 8),
    nekton_parameter("aneqvo", " QVOL:", 9),
    nekton_parameter("anefin", " FINTIME:", 10),
    nekton_parameter("anenst", " NSTEPS:", 11),
    nekton_parameter("anedt", " DT:", 12),
    nekton_parameter("aneioc", " IOCOMM:", 13),
    nekton_parameter("aneiot", " IOTIME:", 14),
    nekton_parameter("aneios", " IOSTEP:", 15),
    nekton_parameter("anemxh", " MAXHIS:", 16),
    nekton_parameter("aneaxi", " AXIS:", 17),
    nekton_parameter("anegri", " GRID:", 18),
    nekton_parameter("aneint", " INTYPE:", 19),
    nekton_parameter("anenor", " NORDER:", 20),
    nekton_parameter("anediv", " DIVERGENCE:", 21),
    nekton_parameter("anehel", " HELMHOLTZ:", 22),
    nekton_parameter("anenps", " NPSCAL:", 23),
    nekton_parameter("anetlr", " TOLREL:", 24),
    nekton_parameter("anetla", " TOLABS:", 25),
    nekton_parameter("anecou", " COURANT:", 26),
    nekton_parameter("anetor", " TORDER:", 27),
    nekton_parameter("anetme", " TMESH:", 28),
    nekton_parameter("anepop", " PoPRESSURE:", 29),
    nekton_parameter("anegas", " GAS CONS R:", 30),
    nekton_parameter("anelom", " Lo Ma GRAV:", 31),
    nekton_parameter("anemxg", " MXGEOM:", 32),
    nekton_parameter("anemxn", " MAXNEW:", 33),
    nekton_parameter("anetld", " TOLDIR:", 34),
    nekton_parameter("anetln", " TOLNEW:", 35),
    nekton_parameter("anengr", " NGRIDS:", 36),
    nekton_parameter("anenr2", " NORDER2:", 37),
    nekton_parameter("anenr3", " NORDER3:", 38),
    nekton_parameter("anenr4", " NORDER4:", 39),
    nekton_parameter("anenr5", " NORDER5:", 40),
    nekton_parameter("anevhs", " VHScalefac:", 41),
    nekton_parameter("anepoi", " POISSONRA:", 42),
    nekton_parameter("anefsd", " FSDTFAC:", 43),
    nekton_parameter("aneirs", " IRSTART:", 44),
    nekton_parameter("anecnf", " CNFAC:", 45),
    nekton_parameter("anepge", " PGEOM:", 46),
    nekton_parameter("anemix", " MIXLFAC:", 47),
    nekton_parameter("anehip", " HISTEP:", 48),
    nekton_parameter("anehim", " HISTIME:", 49),
};

// The switches that start true, and the parameters that do not start at 0.
constexpr int nekton_true_switches[] = {1, 17, 18, 19, 20, 21, 22, 23, 24, 25, 26, 28, 37, 40};
constexpr nekton_default nekton_parameter_defaults[] = {
    {1, 1.0f}, {2, 1.0f}, {7, 1.0f}, {8, 1.0f}, {11, 1.0f}, {18, 0.05f},
    {19, -1.0f}, {20, 5.0f}, {22, 0.0001f}, {24, 0.01f}, {25, 1.0f}, {26, 0.25f},
    {27, 2.0f}, {32, 100.0f}, {33, 100.0f}, {34, 0.0001f}, {35, 0.0001f}, {41, 1.0f},
    {47, 0.14f},
};

}  // namespace

std::span<const analysis_option_row> nekton_option_rows() { return nekton_rows; }

void set_nekton_option_defaults(analysis_option_state& s) {
  for (int w : nekton_true_switches) s.set_integer(nekton_switch_block, w, 1);
  for (const nekton_default& d : nekton_parameter_defaults) s.set_real(nekton_parameter_block, d.word, d.value);
}

}  // namespace hf::solver
