// The DYNA3D analysis options: the run controls of an explicit analysis,
// each keyword a command of its own while DYNA3D is the solver. Values go to
// the analysis option block and the hourglass and bulk viscosity block;
// "gvst" to the gravity stress block.
#include "solver/options/option_tables.h"

namespace hf::solver {
namespace {

// Builds the constant table that drives the DYNA3D option commands: a row ties a keyword to its
// prompt, its block and the word that takes the answer. The small helpers fix the block and value
// type for the common row shapes. read_dyna3d_options offers a keyword to the Brode rows first and
// to these rows only if none of those took it.
constexpr option_block d3_analysis = option_block::analysis;
// Words 3, 5 and 6 of this block start with nonzero defaults, so their values alone do not show
// whether the user set them; this flag does.
constexpr option_mark hourglass_given{option_block::hourglass, hourglass_given_word};

// The word number must be one whose type is INTEGER, since the block keeps raw 32-bit words
// without a type.
constexpr analysis_option_row analysis_integer(std::string_view keyword, std::string_view prompt, int w) {
  return option(keyword, d3_analysis, option_integer(prompt, w));
}
// The word holds the bits of the float. Read back as an integer, 0.5 would appear as 1056964608,
// so readers must use real() for these words.
constexpr analysis_option_row analysis_real(std::string_view keyword, std::string_view prompt, int w) {
  return option(keyword, d3_analysis, option_real(prompt, w));
}
// Kind F: 0 or 1; another value is refused and the word keeps its value.
constexpr analysis_option_row analysis_flag(std::string_view keyword, std::string_view prompt, int w) {
  // For example, answering 2 to "edsdf" leaves word 72 at its starting 1.
  return analysis_integer(keyword, prompt, w).checked(integer_range(0, 1, " error - illegal flag"));
}

// Maps the answer word of "sfor" to the number kept in word 51: "bciz" stores 3.
constexpr option_answer shell_formulations[] = {
    {"hl", 1}, {"bt", 2}, {"bciz", 3}, {"c0", 4}, {"membrane", 5}, {"yase", 6},
};

// A load option: its load first, the load curve number last.
constexpr analysis_option_row angular_velocity(std::string_view keyword, std::string_view prompt, int load_word,
                                      int curve_word) {
  // For "xvel" the load goes to word 95 as a REAL and the curve number to word 63 as an INTEGER; y
  // and z use the next word of each run.
  return load_option(keyword, d3_analysis, {option_real(prompt, load_word), option_integer(" load curve #:", curve_word)});
}

// No word is the target of two rows, and a new row must keep it so, or one command would overwrite
// another's answer. Word 45 is also taken, by the Brode mark. "grav" stores its single curve
// number in words 60, 61 and 62, one for each gravity component in 73 to 75. A keyword that also
// stood in the Brode table would never reach its row here. "gvst" has no word of its own: its
// handler asks for several answers and stores them itself.
constexpr analysis_option_row dyna3d_rows[] = {
    analysis_integer("stat", " report interval:", 2),
    analysis_integer("itrx", " iterations to check for relax:", 11),
    analysis_integer("stss", " shell step size option:", 12),
    analysis_integer("prtflg", " print element step size flag:", 27),
    analysis_integer("lcmax", " limiting load curve number:", 29),
    analysis_integer("nrest", " # steps between restarts:", 30),
    analysis_integer("nrunr", " # steps between running restarts:", 31),
    analysis_integer("teo", " thermal effects option:", 40),
    switch_option("ssdm", d3_analysis, 48),
    analysis_integer("snrs", " Hughes-Liu shell normal update option:", 49),
    switch_option("stup", d3_analysis, 50),
    answer_option("sfor", d3_analysis, " default shell element formulation:", 51, shell_formulations,
                  " error - illegal shell element formulation ", 2),
    load_option("grav", d3_analysis,
                {option_real(" x-component of gravity:", 73), option_real(" y-component of gravity:", 74),
                 option_real(" z-component of gravity:", 75), option_integer(" load curve #:", 60, 61, 62)}),
    angular_velocity("xvel", " load due to x-angular velocity:", 95, 63),
    angular_velocity("yvel", " load due to y-angular velocity:", 96, 64),
    angular_velocity("zvel", " load due to z-angular velocity:", 97, 65),
    analysis_integer("plas", " plasticty option:", 66),
    switch_option("drdb", d3_analysis, 67),
    analysis_flag("rfpf", " reaction forces print flag:", 70),
    analysis_flag("defpf", " descrete element forces print flag:", 71),
    analysis_flag("edsdf", " element deletion/SAND database flag:", 72),
    analysis_real("term", " termination time:", 77),
    analysis_real("tsmin", " minimum step size factor:", 81),
    analysis_real("tolrx", " tolerance for relax:", 87),
    analysis_real("facrx", " factor for relax:", 88),
    analysis_real("scftrx", " factor for time step for relax:", 89),
    analysis_real("iif", " output interval for interface file:", 90),
    analysis_real("pnlt", " penalty factor:", 91),
    analysis_real("prti", " print dump interval:", 98),
    analysis_real("plti", " plot dump interval:", 99),
    analysis_real("tssf", " time step scale factor:", 100),
    analysis_real("itss", " initial time step:", 101),
    analysis_real("stsm", " minimum shell element time step factor:", 103),
    analysis_real("ticsf", " Cross section forces output tine interval:", 104),
    analysis_real("rayl", " Rayleigh damping coefficient:", 105),
    option("ihq", option_block::hourglass, option_integer(" hourglass stabilization method:", 2)).marks(hourglass_given),
    option("qh", option_block::hourglass, option_real(" hourglass stabilization coefficient:", 3)).marks(hourglass_given),
    option("ibq", option_block::hourglass, option_integer(" bulk viscosity type:", 4)).marks(hourglass_given),
    option("q1", option_block::hourglass, option_real(" quadratic bulk viscosity coefficient:", 5)).marks(hourglass_given),
    option("q2", option_block::hourglass, option_real(" linear bulk viscosity coefficient:", 6)).marks(hourglass_given),
    handled_option(option_keywords("gvst"), read_gravity_stress_options),
};

}  // namespace

// The span refers to a constant array with static lifetime, so it stays valid for the whole
// program.
std::span<const analysis_option_row> dyna3d_option_rows() { return dyna3d_rows; }

}  // namespace hf::solver
