// The NIKE3D and LS-NIKE3D analysis options: every option keyword is a
// command of its own, one row of its solver's table, read by the one option
// reader into analysis_option_block and the text words beside it. Most
// keywords set the same words in both: those blocks are built once, and an
// implicit_dialect holds where the LS-NIKE3D rows differ (leaving a refused
// word unchanged, codes, keywords and text words).
#include <array>
#include <cstddef>
#include <span>
#include <string>

#include "solver/option_readers.h"
#include "solver/options/option_table_reader.h"
#include "solver/parameters/joined_rows.h"

namespace hf::solver {
namespace {

using sv = std::string_view;
// All rows of both tables write into this block, so a word number means the same place for either
// solver. Some words are read differently: 52 is set by switches in NIKE3D and by a number in
// LS-NIKE3D, and such rows stay out of the shared blocks.
constexpr option_block ab = option_block::analysis;
constexpr refusal zero = refusal::set_zero;
// The three refusals differ in what the word holds afterwards. If it held 5 and -3 is refused,
// zero leaves 0, kept leaves the refused -3 and same leaves the 5.
constexpr refusal kept = refusal::kept;
constexpr refusal same = refusal::unchanged;
// The leading blank separates this text from the value shown before it in the message.
constexpr sv non_negative = " must be non-negative";

// One integer option stored in one word. The array holds up to three spellings of the keyword, all
// leading to the same word. Without a later checked() call the value has no range test.
constexpr analysis_option_row whole(std::array<sv, 3> keywords, sv prompt, int w) {
  return option(keywords, ab, option_integer(prompt, w));
}
// The form for an option with a single spelling.
constexpr analysis_option_row whole(sv keyword, sv prompt, int w) { return whole(option_keywords(keyword), prompt, w); }
// The real-valued counterpart of whole; the choice between them decides how the word is stored, so
// it must fit what later reads the word.
constexpr analysis_option_row real(std::array<sv, 3> keywords, sv prompt, int w) {
  return option(keywords, ab, option_real(prompt, w));
}
constexpr analysis_option_row real(sv keyword, sv prompt, int w) { return real(option_keywords(keyword), prompt, w); }

// 0 or more, the value in the message.
constexpr option_check counted(sv message, sv tail, refusal left) {
  // Zero passes and there is no upper limit. For neig, -2 is refused, with the value shown between
  // message and tail, and left decides what the word then holds.
  return integer_range_shown(0, no_integer_bound, message, tail, left);
}
constexpr option_check measured(sv message, sv tail, refusal left) {
  // The same rule as counted for real values: 0.0 passes and anything below it is refused.
  return real_range(0.0f, no_real_bound, message, true, tail, left);
}
// Stricter than measured: 0.0 itself is refused, which suits factors and percentages that may not
// vanish.
constexpr option_check positive(sv message) { return real_above_bound(0.0f, message); }

constexpr analysis_option_row answer(std::array<sv, 3> keywords, sv prompt, int w, std::span<const option_answer> answers,
                                     sv tail, option_text into) {
  // answer_option takes a single keyword, so the row is first built with the first spelling.
  analysis_option_row r = answer_option(keywords[0], ab, prompt, w, answers, " error - ", 0);
  // Puts in the full set of spellings; without this step "analysis" would not be known as another
  // form of "anal".
  r.keywords = keywords;
  r.answer_error_tail = tail;
  // The text word belonging to the option, kept beside the numeric code that goes into word w.
  r.text = into;
  return r;
}

// Reads no value: the keyword itself stores v. Several flags may share a word, as auto, fixed,
// ratl and cost do with word 52, and then the last one given holds.
constexpr analysis_option_row flag(sv keyword, int w, int32_t v) { return switch_option(keyword, ab, w).stores(v); }

// Reads three components and then one load curve number, which goes into words 60, 61 and 62, so a
// single curve serves all three directions.
constexpr analysis_option_row gravity_load(sv keyword = "grav") {
  return load_option(keyword, ab,
                     {option_real(" x-component of gravity:", 73), option_real(" y-component of gravity:", 74),
                      option_real(" z-component of gravity:", 75), option_integer(" load curve #:", 60, 61, 62)});
}
// One angular velocity with a curve word of its own, unlike gravity: xvel fills words 95 and 63,
// yvel 96 and 64, so the axes can follow different curves.
constexpr analysis_option_row spin_load(sv keyword, sv prompt, int load_word, int curve_word) {
  return load_option(keyword, ab, {option_real(prompt, load_word), option_integer(" load curve #:", curve_word)});
}

// stat and eige both store 0, so the numeric word alone does not tell these two apart.
constexpr option_answer analysis_types[] = {{"stat", 0}, {"dyn", 1}, {"dyns", 2}, {"eige", 0}};
// "on" is 2 here but 1 for LS-NIKE3D, which is why the two solvers need separate answer lists for
// the same word.
constexpr option_answer nike3d_bandwidth_options[] = {{"on", 2}, {"off", 0}, {"new", 1}, {"read", 3}};
constexpr option_answer lsnike3d_bandwidth_options[] = {{"on", 1}, {"off", 0}};
// Codes 1 to 14, used by both solvers; the dialects differ in the keywords that lead here, not in
// the methods.
constexpr option_answer solution_methods[] = {
    {"bfgs", 1},   {"broy", 2},    {"dfp", 3},    {"mdav", 4},     {"mnewt", 5},  {"marc", 6},  {"mcls", 7},
    {"mabfgs", 8}, {"mabroy", 9}, {"madfp", 10}, {"mambfgs", 11}, {"madav", 12}, {"newt", 13}, {"newtls", 14},
};
// A separate numbering for the unloading word. Some names match the list above, but code 4 is
// spelled dav here and mdav there, so the lists cannot stand in for each other.
constexpr option_answer unloading_methods[] = {{"bfgs", 1}, {"broy", 2}, {"dfp", 3}, {"dav", 4}, {"mnewt", 5}};
// Code 0 is a real choice, so a 0 in the word cannot be read as "not given".
constexpr option_answer constraint_methods[] = {{"crisfiel", 0}, {"ramm", 1}};
// Used by NIKE3D's lsolver. LS-NIKE3D chooses its solver by number, through islvdt with the range
// 1 to 3.
constexpr option_answer linear_solvers[] = {{"fissle", 0}, {"scaling", 1}, {"crout", 2}, {"gs", 3}, {"cholesky", 4}};

// What tells the LS-NIKE3D rows of the blocks below from the NIKE3D ones.
struct implicit_dialect {
  // Applies to the shared rows that pass d.left to their check. The arc length rows that name kept
  // behave alike in both dialects.
  refusal left = zero;                  // what a refused count or measure leaves in its word
  bool checks_displacement_tolerance = false;
  // Concerns the text word alone; the four limits are stored in their own words in either dialect.
  bool step_limits_set_auto = false;    // mxnre to mxss set the time-step mode to "auto"
  std::span<const option_answer> bandwidth_answers{};
  std::array<sv, 3> solution_method_keywords{};
  option_text choice_text = option_text::none;  // the text word of the arc-length answers
  // Covers the two arc length answers only; the bandwidth and solution method rows keep their word
  // on refusal in both dialects.
  bool choice_refusal_keeps_word = false;
};

// The values are matched to the members by position. Two neighbouring bools could be exchanged
// without a compile error, so a new member needs its place checked in both dialects.
constexpr implicit_dialect nike3d_dialect{zero, false, true, nike3d_bandwidth_options, option_keywords("smd", "nsmd"),
                                          option_text::nike3d_choice, false};
// A refused count leaves the earlier value in place here, where NIKE3D puts 0. "smd" is not
// accepted as a spelling, only "nsmd".
constexpr implicit_dialect lsnike3d_dialect{same, true, false, lsnike3d_bandwidth_options, option_keywords("nsmd"),
                                            option_text::lsnike3d_choice, true};

// The time steps and the convergence tolerances.
constexpr std::array<analysis_option_row, 4> step_rows(implicit_dialect d) {
  // Built once without a test; the dialect then decides whether one is added. For dcto -0.1,
  // NIKE3D stores the value, while LS-NIKE3D refuses it and keeps the earlier one.
  const analysis_option_row dcto = real(option_keywords("dcto", "dctol"), " displacement convergence tolerance:", 78);
  return {
      whole(option_keywords("nste", "nstep", "nsteps"), " number of time steps:", 1)
          .checked(counted(" error - number of time steps ", " must be postive", d.left)),
      real("delt", " time step:", 76).checked(measured(" error - time step", non_negative, d.left)),
      d.checks_displacement_tolerance
          ? dcto.checked(measured(" error - displacement convergence tolerance ", non_negative, d.left))
          : dcto,
      real(option_keywords("ecto", "ectol"), " energy convergence tolerance:", 79)
          .checked(measured(" error - energy convergence tolerance ", non_negative, d.left)),
  };
}

// The dump intervals, the Newmark parameters and the thermal effects.
constexpr std::array<analysis_option_row, 5> dump_rows(implicit_dialect d) {
  // iprt and the two Newmark parameters are stored untested. The thermal option has a lower bound
  // of -3: -3 is accepted, and -4 is refused, leaving 0 for NIKE3D and the earlier value for
  // LS-NIKE3D.
  return {
      whole("iprt", " print dump interval:", 35),
      whole("iplt", " TUARUS dump interval:", 36).checked(counted(" error - TUARUS dump interval ", non_negative, d.left)),
      real("nip1", " first Newmark integration parameter:", 93),
      real("nip2", " second Newmark integration parameter:", 94),
      whole("teo", " thermal effects option:", 40)
          .checked(integer_range_shown(-3, no_integer_bound, " error - thermal effects option ", " does not exist", d.left)),
  };
}

constexpr std::array<analysis_option_row, 3> equilibrium_rows(implicit_dialect d) {
  // All three are counts for which 0 is a valid entry. After a refused neig -2, word 34 holds 0
  // for NIKE3D and its former value for LS-NIKE3D.
  return {
      whole(option_keywords("nibs", "nibsr"), " max. # equilibrium iter./maxtrix reform.:", 43)
          .checked(counted(" error - max. # equilibrium iter./maxtrix reform. ", non_negative, d.left)),
      whole("msrf", " max. # reform/time step:", 44)
          .checked(counted(" error - max. # reform/time step ", non_negative, d.left)),
      whole("neig", " number of eigenvectors:", 34)
          .checked(counted(" error - number of eigenvectors ", non_negative, d.left)),
  };
}

// The limits of the automatic time step, then the restart interval.
constexpr std::array<analysis_option_row, 5> step_limit_rows(implicit_dialect d) {
  // Not const, since the rows may still be altered below before they are returned.
  std::array<analysis_option_row, 5> rows = {
      whole("mxnre", " maximum number of retries:", 58)
          .checked(counted(" error - number of retries ", non_negative, d.left)),
      whole("opnit", " optimal number of iterations per step:", 59)
          .checked(counted(" error - optimal number of iterations ", non_negative, d.left)),
      real("mnss", " minimum allowable step:", 82)
          .checked(measured(" error - minimum allowable step ", non_negative, d.left)),
      real("mxss", " maximum allowable step size:", 83)
          .checked(measured(" error - maximum allowable step ", non_negative, d.left)),
      whole("nrest", " # steps between restarts:", 30)
          .checked(counted(" error - number of steps between restarts ", non_negative, d.left)),
  };
  if (d.step_limits_set_auto) {
    // Works by position: the first four rows are the step limits, and the fifth, nrest, must not
    // change the mode. A row added or moved above needs this bound checked. In NIKE3D, mxnre 5
    // thus stores 5 in word 58 and also sets the mode text to "auto".
    for (std::size_t i = 0; i < 4; ++i) rows[i] = rows[i].sets_text(option_text::time_step_mode, "auto");
  }
  return rows;
}

// The buffers and the arc length method; a refused arc length value stays.
constexpr std::array<analysis_option_row, 6> arc_length_rows(implicit_dialect d) {
  // The buffer size follows the dialect on refusal, but the arc length rows name kept themselves.
  // iobuf -1 leaves 0 or the earlier value depending on the solver, while nunload -1 leaves -1 in
  // word 17 for both. stifcore has no test.
  return {
      whole("iobuf", " IO buffer size:", 13).checked(counted(" error - illegal IO buffer size ", {}, d.left)),
      whole("stifcore", " Stiffness Matrix Storage Option:", 14),
      whole("nunload", " # unloading steps in mod. arc length:", 17)
          .checked(counted(" error - # unloading steps in mod. arc length ", non_negative, kept)),
      whole("dispnode", " node # for arc length method:", 19)
          .checked(counted(" error - node # for arc length method ", non_negative, kept)),
      whole("dispdir", " direction at node for arc length control:", 20)
          .checked(integer_range(0, 3, " error - direction at node must 1, 2, or 3", kept)),
      real("arcl", " desired arc length:", 84).checked(measured(" error - arc length ", non_negative, kept)),
  };
}

// The bandwidth, the nonlinear solution method and the arc length methods.
constexpr std::array<analysis_option_row, 4> answer_rows(implicit_dialect d) {
  // The order counts, because the last two rows are changed by index below. The bandwidth codes,
  // the method keywords and the text word come from the dialect; the remaining prompts, words and
  // answer lists are common to both solvers.
  std::array<analysis_option_row, 4> rows = {
      answer(option_keywords("bwm", "bwmo"), " bandwidth min. option (on or off):", 38, d.bandwidth_answers,
             " is an illegal bwmo option", option_text::bandwidth_option)
          .refusal_keeps_word()
          .answer_into(option_text::bandwidth_option, "off"),
      answer(d.solution_method_keywords, " nonlinear solution method:", 37, solution_methods,
             " is an illegal nonlinear solution method", option_text::solution_method)
          .refusal_keeps_word(),
      answer(option_keywords("munload"), " arc length unloading method:", 18, unloading_methods,
             " is an illegal arc length unloading method", d.choice_text),
      answer(option_keywords("arclcm"), " arc length constraint method:", 21, constraint_methods,
             " is an illegal arc length constraint method", d.choice_text),
  };
  if (d.choice_refusal_keeps_word) {
    // Indexes 2 and 3 are munload and arclcm. A row inserted before them would shift the setting
    // onto the wrong keyword.
    rows[2] = rows[2].refusal_keeps_word();
    rows[3] = rows[3].refusal_keeps_word();
  }
  return rows;
}

// Needs no dialect: keywords, prompts and words are the same for both solvers, so one array serves
// both tables.
constexpr std::array<analysis_option_row, 4> body_load_rows = {
    gravity_load(),
    spin_load("xvel", " load due to x-angular velocity:", 95, 63),
    spin_load("yvel", " load due to y-angular velocity:", 96, 64),
    spin_load("zvel", " load due to z-angular velocity:", 97, 65),
};

// Shared blocks alternate with rows for NIKE3D alone, joined into one constant array at compile
// time. An option whose test differs stands in each solver's own list: lsto 0.3 is accepted here,
// but LS-NIKE3D asks for 0.5 to 0.95. The step mode flags write both word 52 and the mode text;
// "fixed" stores 0 and four blanks, so that an earlier "auto" does not remain in the text.
constexpr auto nike3d_rows = joined(
    step_rows(nike3d_dialect),
    std::to_array<analysis_option_row>({
        whole("maxmem", " maximum memory:", 33)
            .checked(integer_range_shown(0, 100, " error - maximum memory ", " must be from 0 to 100", zero)),
    }),
    dump_rows(nike3d_dialect),
    std::to_array<analysis_option_row>({
        whole("nbsr", " # steps between matrix reformations:", 41)
            .checked(counted(" error - # steps between matrix reformations ", non_negative, zero)),
        whole("nbei", " # steps between equilibrium iterations:", 42)
            .checked(counted(" error - # steps between equilibrium iterations ", non_negative, zero)),
    }),
    equilibrium_rows(nike3d_dialect),
    std::to_array<analysis_option_row>({real("shift", " freqency shift:", 102)}),
    step_limit_rows(nike3d_dialect),
    std::to_array<analysis_option_row>({
        whole("itewin", " Size of the iteration window:", 145)
            .checked(counted(" error - size of the iteration window ", non_negative, zero)),
        real(option_keywords("lsto", "lstol"), " line search convergence tolerance:", 80)
            .checked(measured(" error - line search convergence tolerance ", non_negative, zero)),
        whole("sfor", " Shell Element Formulation:", 51),
        whole("bfor", " Brick Element Formulation:", 32),
    }),
    arc_length_rows(nike3d_dialect),
    std::to_array<analysis_option_row>({
        whole("mxitls", " iteration limit for linear solver:", 24)
            .checked(counted(" error - iteration limit for linear solver", non_negative, kept)),
        real("ictol", " iteration convergence tolerance:", 92)
            .checked(measured(" error - iteration convergence tolerance", non_negative, kept)),
        whole("ilsbuf", " out of core linear solver buffer:", 25)
            .checked(counted(" error - out of core linear solver buffer ", non_negative, kept)),
        whole("prlis", " linear iterative solver print-out:", 26)
            .checked(integer_range(0, 4, " error - print options range from 0 to 4", kept)),
        whole("segs", " Shell element geometric stiffness:", 68),
        whole("bef", " Beam element formulation:", 69),
        whole("begs", " Beam element geometric stiffness:", 39),
        whole("nsbrr", " number of steps between running restarts:", 47),
        whole("accflg", " Acceleration data dump option:", 46),
        whole("maxaug", " Maximum augmented Lagrangian iterations:", 109),
        whole("igapfg", " Interface gap flag:", 110),
        real("altol", " Global Augmented Lagrangian Tolerance:", 85),
        real("retol", " Residual Norm Convergence Tolerance:", 86),
        whole("islvdt", " Solver data storage option:", 111),
        whole("itpro", " load curve number:", 107),
        // Answers.
        answer(option_keywords("anal", "analysis"), " analysis type:", 57, analysis_types,
               " is an illegal NIKE3D analysis option", option_text::analysis_type)
            .refusal_keeps_word()
            .answer_into(option_text::analysis_type, "stat"),
    }),
    answer_rows(nike3d_dialect),
    std::to_array<analysis_option_row>({
        answer(option_keywords("lsolver"), " linear equation solver:", 23, linear_solvers,
               " is an illegal linear equation solver option", option_text::nike3d_choice),
        // Flags.
        flag("auto", 52, 1).sets_text(option_text::time_step_mode, "auto"),
        flag("fixed", 52, 0).sets_text(option_text::time_step_mode, "    "),
        flag("ratl", 52, 2).sets_text(option_text::time_step_mode, "ratl"),
        flag("cost", 52, 3).sets_text(option_text::time_step_mode, "cost"),
        flag("sw3", 53, 3),
        flag("sw6", 54, 6),
        flag("sw7", 55, 7),
        flag("ssdm", 48, 1),
        flag("bfgscore", 15, 2),
        flag("brstif", 16, 2),
        flag("arcldamp", 22, 1),
        flag("noarclda", 22, 0),
    }),
    body_load_rows);

// Some words are shared by two keywords and told apart by sign. anal stores 0 to 3 in word 57,
// while imass stores its count negated, so 10 steps become -10; penstab and penldc use word 125 in
// the same way, for a multiplier and a negated curve number. In each pair the later keyword
// replaces the earlier one. "auto" reads a number from 0 to 2 here instead of being a switch, and
// brstif stores 1 where NIKE3D stores 2.
constexpr auto lsnike3d_rows = joined(
    std::to_array<analysis_option_row>({
        option("imass", ab, {" number of steps:", value_type::negated_integer, {57}})
            .checked(integer_range(0, no_integer_bound, " error - number of steps must be positive")),
        whole(option_keywords("anal", "analysis"), " analysis type:", 57)
            .checked(integer_range_shown(0, 3, " error - ", " is an illegal LS-NIKE3D analysis option", same)),
    }),
    step_rows(lsnike3d_dialect), dump_rows(lsnike3d_dialect), equilibrium_rows(lsnike3d_dialect),
    std::to_array<analysis_option_row>({
        whole("auto", " auto time step control flag:", 52)
            .checked(integer_range(0, 2, " error - illegal auto time step control flag")),
    }),
    step_limit_rows(lsnike3d_dialect),
    std::to_array<analysis_option_row>({
        real(option_keywords("lsto", "lstol"), " line search convergence tolerance:", 80)
            .checked(real_range(0.5f, 0.95f, " error - illegal line search convergence tolerance ", true)),
    }),
    arc_length_rows(lsnike3d_dialect),
    std::to_array<analysis_option_row>({
        whole("memsol", " percentage of memory:", 112)
            .checked(integer_range(1, no_integer_bound, " error - percentage must be positive")),
        whole("ioro", " storage option:", 113)
            .checked(integer_range(0, 1, " error - illegal Quasi-Newton update vectors storage option")),
        whole("npsd", " Discrete element input flag:", 114)
            .checked(integer_range(0, 2, " error - illegal discrete element input flag")),
        whole("icnvrg", " Displacement criteria:", 116).checked(integer_range(1, 2, " error - illegal displacement criteria")),
        whole("necho", " Nodal input data echo flag:", 117).checked(integer_range(1, 3, " error - illegal echo option")),
        whole("n3decho", " Solid element input data echo flag:", 118).checked(integer_range(1, 2, " error - illegal echo option")),
        whole("n1decho", " Beam element input data echo flag:", 120).checked(integer_range(1, 2, " error - illegal echo option")),
        whole("n2decho", " Shell element input data echo flag:", 119).checked(integer_range(1, 2, " error - illegal echo option")),
        whole("ifpri", " number of time steps:", 121)
            .checked(integer_range(0, no_integer_bound, " error - number of time steps must be non-negative")),
        real("frqsht", " eigenvalue shift:", 102),
        whole("icnt1", " number of steps:", 122)
            .checked(integer_range(0, no_integer_bound, " error - number of time steps must be non-negative")),
        whole("icnt2", " number of steps:", 123)
            .checked(integer_range(0, no_integer_bound, " error - number of time steps must be non-negative")),
        option("idynrst", ab, {" Number of materials to initialize stresses:", value_type::negated_integer, {124}})
            .checked(integer_range(-1, no_integer_bound, " error - illegal material initialization option")),
        whole("penstab", " Penalty stiffness multiplier:", 125)
            .checked(integer_range(0, no_integer_bound, " error - Penalty stiffness multiplier must be non-negative")),
        whole("lauto", " parameter value:", 126),
        whole("islvdt", " Linear equation solver option:", 111)
            .checked(integer_range(1, 3, " error - illegal linear equation solver option")),
        whole("nusrldp", " Number of user loading subroutine parameters:", 127)
            .checked(integer_range(0, no_integer_bound, " error - number of parameters must be non-negative")),
        option("dtroc", ab, option_counted(" Type of force recovery:", 130))
            .checked(integer_range(0, 3, " error - illegal force recovery type")),
        whole("ndpt", " node number:", 131).checked(integer_range(1, no_integer_bound, " error - node number must be positive")),
        whole("ifdof", " Degree-of-Freedom:", 132).checked(integer_range(1, 6, " error - illegal Degree-of-Freedom")),
        real("dsfct", " factor:", 133).checked(positive(" error - factor must be positive")),
        real("fsfct", " factor:", 134).checked(positive(" error - factor must be positive")),
        whole("infnm1", " interface number:", 136),
        whole("infnm2", " interface number:", 138),
        real("target", " strain rate:", 139),
        real("sprcnt1", " percentage:", 140).checked(positive(" error - percentage must be positive")),
        real("sprcnt2", " percentage:", 141).checked(positive(" error - percentage must be positive")),
        real("sclmin", " factor:", 142).checked(positive(" error - factor must be positive")),
        real("sclmax", " factor:", 143).checked(positive(" error - factor must be positive")),
        real("ncycsp", " Number of cycles:", 144)
            .checked(integer_range(0, no_integer_bound, " error - number of cycles must be non-negative")),
    }),
    answer_rows(lsnike3d_dialect),
    std::to_array<analysis_option_row>({
        // Flags.
        flag("ssdm", 48, 1),
        flag("brstif", 16, 1),
        flag("arcldamp", 22, 1),
        flag("initstr", 115, 1),
        flag("ifb", 128, 1),
        flag("iffd", 129, 1),
    }),
    body_load_rows,
    std::to_array<analysis_option_row>({
        load_option("penldc", ab, {option_value{" Load curve number:", value_type::negated_integer, {125}}}),
        load_option("lclod1", ab, {option_integer(" Load curve number:", 135)}),
        load_option("lclod2", ab, {option_integer(" Load curve number:", 137)}),
    }));

}  // namespace

// The span views the constant table itself, which lives as long as the program, so callers may
// hold on to it. The rows come in table order, with shared blocks already expanded.
std::span<const analysis_option_row> nike3d_option_rows() { return nike3d_rows; }
// The counterpart for LS-NIKE3D; its rows include the shared blocks as built for that dialect, not
// references to NIKE3D's.
std::span<const analysis_option_row> lsnike3d_option_rows() { return lsnike3d_rows; }

bool read_nike3d_options(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  // Ties the run and the option state together for this one call; what lasts is what the reader
  // writes through them.
  option_context ctx{rc, options};
  // The result is handed on unchanged, so read_option alone decides what the caller learns about
  // the keyword.
  return read_option(ctx, nike3d_rows, keyword);
}

// Differs from the NIKE3D command in the table alone. The option state has the same layout for
// both, so a word such as 76 for delt is overwritten whichever solver's command set it before.
bool read_lsnike3d_options(run::run_context& rc, analysis_option_state& options, const std::string& keyword) {
  option_context ctx{rc, options};
  return read_option(ctx, lsnike3d_rows, keyword);
}

}  // namespace hf::solver
