// The LS-DYNA3D analysis options: the control settings of an LS-DYNA3D run,
// each keyword a command of its own while LS-DYNA3D is the solver. The
// keywords fall into 20 option groups; a value stored raises its group's
// flag. A word's place in the blocks is the place of its keyword's name
// (lsdyna_option_words.h).
#include <stdexcept>

#include "solver/options/lsdyna_option_words.h"
#include "solver/options/option_tables.h"

namespace hf::solver {
namespace {

// A keyword whose name has no word stops the build here.
constexpr int named_word(int w) {
  // The throw stops the build because lsdyna_rows is constexpr: reaching it while the table is
  // evaluated is not a constant expression. Called with a run-time value, the same line would be
  // an ordinary exception.
  if (w == 0) throw std::logic_error("an LS-DYNA3D option keyword without a word");
  return w;
}

// Maps a group number to its flag among words 49-68 of the integer block: group 1 is word 49,
// group 17 word 65, group 20 word 68. Keep g within 0 to 20, because word 69 already belongs to
// "ibq". Group 0 gives an empty mark with word 0, which raise_mark skips.
constexpr option_mark group_flag(int g) {
  // The cast is required: g is a parameter, so the sum is no constant expression, and braces
  // refuse to narrow an int to int16_t.
  return g == 0 ? option_mark{} : option_mark{option_block::lsdyna_integers, static_cast<int16_t>(lsdyna_group_flag_first - 1 + g)};
}

// Kinds I, R, S and G of group g (0: no group).
constexpr analysis_option_row ls_integer(int g, std::string_view keyword, std::string_view prompt) {
  // The keyword serves twice, as the command the user types and as the name that finds the word.
  // "maxlvl" is second in the head list and takes word 2; "gsam" is ninth in the tail list and
  // takes 68 + 9 = 77.
  return option(keyword, option_block::lsdyna_integers, option_integer(prompt, named_word(lsdyna_integer_word(keyword))))
      .marks(group_flag(g));
}
// The value goes to the real block but the group flag stays in the integer block, which is why a
// mark carries a block of its own. "q1" stores word 13 of the reals and raises word 51 of the
// integers, the flag of group 3.
constexpr analysis_option_row ls_real(int g, std::string_view keyword, std::string_view prompt) {
  // The name is looked up among the reals only, so an integer keyword passed here by mistake finds
  // no word and fails in named_word. That ties the kind of a row to the list its name stands in.
  return option(keyword, option_block::lsdyna_reals, option_real(prompt, named_word(lsdyna_real_word(keyword))))
      .marks(group_flag(g));
}
// Takes no number from the input: the reader stores the row's switch_value, 1 by default, and then
// raises the group flag. "gsam" thus sets words 77 and 49 to 1. No row of this table sets a switch
// back to 0.
constexpr analysis_option_row ls_switch(int g, std::string_view keyword) {
  return switch_option(keyword, option_block::lsdyna_integers, named_word(lsdyna_integer_word(keyword))).marks(group_flag(g));
}
// Has no word of its own, so its keyword need not stand in the name lists and named_word is not
// called. "usaco" only raises word 53, the flag of group 5.
constexpr analysis_option_row ls_group(int g, std::string_view keyword) { return group_option(keyword).marks(group_flag(g)); }

// The order of the rows has no effect on where a value is stored, since both words come from the
// name and the group number. Lookup stops at the first row that matches, so a keyword must appear
// only once or its later row is never reached. To add an option, put its name in the list of its
// type in lsdyna_option_words.h, add a row here and adjust the counts asserted in both places. A
// name inserted in the middle of a list moves the words of all names after it.
constexpr analysis_option_row lsdyna_rows[] = {
    // 1 adaptivity
    ls_real(1, "adpfreq", " time interval:"),
    ls_real(1, "adptol", " error in degrees:"),
    ls_integer(1, "adpopt", " adaptive option (1 or 2):"),
    ls_integer(1, "maxlvl", " # refinement levels:"),
    ls_real(1, "tbirth", " birth time:"),
    ls_real(1, "tdeath", " death time:"),
    ls_integer(1, "lcadp", " load curve:"),
    ls_switch(1, "gsam"),
    ls_real(1, "mnelsz", " Minimum element size:"),
    ls_integer(1, "npss", " Number of passes:"),
    // 2 advection
    ls_integer(2, "dct", " continuum option (1-4):"),
    ls_integer(2, "nadv", " no. of cyles:"),
    ls_integer(2, "meth", " advection type (1-3):"),
    ls_real(2, "afac", " smoothing weight:"),
    ls_real(2, "bfac", " smoothing weight:"),
    ls_real(2, "cfac", " isoparametric weight:"),
    ls_real(2, "dfac", " equipotential weight:"),
    ls_real(2, "tbeg", " start time:"),
    ls_real(2, "tend", " end time:"),
    ls_real(2, "aafac", " ALE advection factor:"),
    // 3 bulk viscosity
    ls_real(3, "q2", " quadratic viscosity:"),
    ls_real(3, "q1", " linear viscosity:"),
    ls_integer(3, "ibq", " bulk viscosity type:"),
    // 4 contact
    ls_real(4, "slsfac", " sliding penalty factor:"),
    ls_real(4, "rwpnal", " rigid wall penalty factor:"),
    ls_integer(4, "islchk", " initial penetration option:"),
    ls_integer(4, "shlthk", " shell thickness for contact:"),
    ls_integer(4, "penopt", " penalty stiffness option:"),
    ls_integer(4, "thkchg", " shell thickness changes:"),
    ls_integer(4, "orien", " orientation option:"),
    ls_integer(4, "usrstr", " storage per contact:"),
    ls_integer(4, "usrfrc", " storage per frictional contact:"),
    ls_integer(4, "nsbcs", " steps between searching:"),
    ls_integer(4, "interm", " intermittent searching flag:"),
    ls_real(4, "xpene", " max. penetration multiplier:"),
    ls_switch(4, "tfst"),
    ls_switch(4, "itftss"),
    ls_switch(4, "itfpsn"),
    // 5 units and other settings
    ls_real(5, "unleng", " factor for length:"),
    ls_real(5, "untime", " factor for time:"),
    ls_real(5, "unforc", " factor for force:"),
    ls_real(5, "timidl", " idle time:"),
    ls_integer(5, "flipx", " x-flipping:"),
    ls_integer(5, "flipy", " y-flipping:"),
    ls_integer(5, "flipz", " z-flipping:"),
    ls_integer(5, "sybcyl", " subcycling interval:"),
    ls_integer(5, "mrpc", " Material repositioning flag:"),
    ls_integer(5, "icsc", " Implicit coupling for springback:"),
    ls_group(5, "usaco"),
    ls_integer(5, "nsmcol", " Number of ships in MCOL coupling:"),
    // 6 CPU time
    ls_real(6, "cputim", " seconds:"),
    // 7 dynamic relaxation
    ls_integer(7, "nrcyck", " iterations between check:"),
    ls_real(7, "drtol", " convergence tolerance:"),
    ls_real(7, "drfctr", " dynamic relaxation factor:"),
    ls_real(7, "drterm", " termination time:"),
    ls_real(7, "tssfdr", " time step scaling:"),
    ls_integer(7, "irelal", " automatic control:"),
    ls_real(7, "edttl", " automatic tolerance:"),
    ls_integer(7, "idrflg", " stress initializtion type:"),
    // 8 energy
    ls_integer(8, "hgen", " energy calculation option:"),
    ls_integer(8, "rwen", " stonewall dissipation option:"),
    ls_integer(8, "slnten", " sliding dissipation option:"),
    ls_integer(8, "rylen", " rayleigh dissipation option:"),
    // 9 hourglass
    ls_integer(9, "ihq", " hourglass viscosity type:"),
    ls_real(9, "qh", " hourglass coefficient:"),
    // 10 output
    ls_integer(10, "npopt", " print suppression (input):"),
    ls_integer(10, "neecho", " print suppression for echo:"),
    ls_integer(10, "nrefup", " beam reference node update:"),
    ls_integer(10, "iaccop", " averaged velocities:"),
    ls_real(10, "opifs", " output interval:"),
    ls_integer(10, "ipnint", " initial printing:"),
    ls_integer(10, "ikedit", " status report interval:"),
    // 11 parallel
    ls_integer(11, "ncpu", " number of CPU's:"),
    ls_integer(11, "numrhs", " number of rhs's:"),
    ls_integer(11, "ipllacc", " Parallel solution accuracy flag:"),
    // 12 shells
    ls_real(12, "wrpang", " warning angle:"),
    ls_integer(12, "itrist", " triangular shell sorting:"),
    ls_integer(12, "irnxx", " Hughes-Liu normal update:"),
    ls_integer(12, "istupd", " shell thickness changes:"),
    ls_integer(12, "theory", " shell theory type:"),
    ls_integer(12, "bwc", " warping stiffness:"),
    ls_integer(12, "miter", " plane stress plasticity flag:"),
    // 13 and 14
    ls_integer(13, "subcyl", " on or off (1 or 0):"),
    ls_integer(14, "struct", " on or off (1 or 0):"),
    // 15 termination
    ls_real(15, "endtim", " termination time:"),
    ls_integer(15, "endcyc", " termination cycle:"),
    ls_real(15, "dtmin", " scale for min. time step:"),
    ls_real(15, "endeng", " terminating change in energy:"),
    ls_real(15, "endmas", " terminating change in mass:"),
    // 16 time step
    ls_real(16, "dtinit", " initial time step:"),
    ls_real(16, "scft", " scale for computed time:"),
    ls_integer(16, "isdo", " time size calculation type:"),
    ls_real(16, "tslimt", " shell min. time step:"),
    ls_real(16, "dt2ms", " time step for mass-scaled sol.:"),
    ls_integer(16, "lctm", " load curve for max. step:"),
    ls_integer(16, "erode", " erosion flag:"),
    ls_integer(16, "ms1st", " limit mass scaling:"),
    // 17 analysis option: 0 to 2, another value refused with the word unchanged
    ls_integer(17, "anprc", " analysis option:")
        .checked(integer_range(0, 2, " error - illegal LS-DYNA3D analysis option")),
    // 18
    ls_integer(18, "mxmrts", " number of time steps:"),
    ls_real(18, "ctolt", " tolerance:"),
    ls_real(18, "divcp", " value:"),
    // 19 thermal solver
    ls_integer(19, "atype", " Thermal analysis type:"),
    ls_integer(19, "ptype", " Thermal problem type:"),
    ls_integer(19, "thslvr", " Thermal analysis solver type:"),
    ls_real(19, "cgtol", " Convergence tolerance:"),
    ls_integer(19, "gpt", " Number of Gauss points:"),
    // 20 thermal time step
    ls_integer(20, "ktst", " Time step control:"),
    ls_real(20, "tipt", " Time integration parameter:"),
    ls_real(20, "itst", " Initial thermal time step:"),
    ls_real(20, "tmint", " Minimum thermal time step:"),
    ls_real(20, "tmaxt", " Maximum thermal time step:"),
    ls_real(20, "dtempt", " Maximum temperature change:"),
    ls_real(20, "tscpt", " Time step control parameter:"),
    // no group
    ls_real(0, "tprint", " output time interval:"),
};

// 114 is the 48 + 17 integer names, the first 48 real names and "usaco", which has no word. The
// count notices a row that was dropped or added, but not one keyword replaced by another or a row
// given the wrong group.
static_assert(std::size(lsdyna_rows) == 114);

}  // namespace

// Hands out a view of the constant table, not a copy; the rows live as long as the program, so
// pointers to them stay valid. The real names after "tprint", words 49-77, have no row here: they
// belong to the table of lsdyna_output_file_rows.
std::span<const analysis_option_row> lsdyna_option_rows() { return lsdyna_rows; }

}  // namespace hf::solver
