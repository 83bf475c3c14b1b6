// The keyword table of the part loops: every keyword a loop compares, in
// the order of comparison, each row naming its handler; a fourth column
// marks the rows that the plate and disk loop lacks. The first group is
// tried first, then the two-dimensional curve commands, the second group, the
// part options, the part and run endings and the common commands.
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "part/options/part_options.h"
#include "part/part_loop/part_command_handlers.h"
#include "part/partitions/partition_commands.h"
#include "part/part_loop/part_loop.h"
#include "part/region_commands/curve_placement_commands.h"
#include "part/quality/part_measure_commands.h"
#include "part/region_commands/element_record_commands.h"
#include "part/region_commands/record_command_handlers.h"
#include "part/region_commands/region_display_commands.h"
#include "part/region_commands/surface_constraint_commands.h"

namespace hf::part {

namespace {

using namespace block_commands;

// The rows the plate and disk loop lacks.
constexpr part_loops only_3d = part_loops::three_d_only;

// The first group, tried before the two-dimensional curve commands.
constexpr part_command_row first_group[] = {
    {"sd", common_command_or_unavailable},
    {"abort", abort_part},
    {"dc", part_desk_calculator},
    {"b", b_command},
    {"bi", b_command},
    {"lb", b_command},
    {"lbi", b_command},
    {"sfb", sfb_command},
    {"sfbi", sfb_command},
    {"ll", ll_command},
    {"de", de_command},
    {"dei", de_command},
    {"q", q_command},
    {"tr", tr_command},
    {"tri", tri_command},
    {"pt", point_command, as_pa},
    {"pa", point_command},
    {"pas", point_command},
    {"pb", point_command},
    {"pbs", point_command},
    {"ma", point_command},
    {"mb", point_command},
    {"dom", dom_command},
    {"mbi", mbi_command},
    {"mt", seqmt_command},
    {"tn", seqmt_command},
    {"th", seqmt_command},
    {"para", part_parameter_loop},
    {"paramete", part_parameter_loop},
    {"nset", nset_command},
    {"nseti", nset_command, with_i},
    {"mti", seqmt_command, with_i},
    {"tni", seqmt_command, with_i},
    {"thi", seqmt_command, with_i},
    {"pr", seqfl_command},
    {"nr", seqfl_command},
    {"si", seqfl_command},
    {"syf", seqfl_command},
    {"fl", seqfl_command},
    {"efl", seqfl_command},
    {"cv", seqfl_command},
    {"cvt", seqfl_command},
    {"rb", seqfl_command},
    {"re", seqfl_command},
    {"iss", seqfl_command},
    {"bv", seqfl_command},
    {"ol", seqfl_command},
    {"il", seqfl_command},
    {"pri", seqfl_command, with_i},
    {"nri", seqfl_command, with_i},
    {"sii", seqfl_command, with_i},
    {"syfi", seqfl_command, with_i},
    {"fli", seqfl_command, with_i},
    {"efli", seqfl_command, with_i},
    {"cvi", seqfl_command, with_i},
    {"cvti", seqfl_command, with_i},
    {"rbi", seqfl_command, with_i},
    {"rei", seqfl_command, with_i},
    {"issi", seqfl_command, with_i},
    {"bvi", seqfl_command, with_i},
    {"oli", seqfl_command, with_i},
    {"ili", seqfl_command, with_i},
    {"sc", sc_command},
    {"sf", sf_command},
    {"sfi", sf_command, with_i},
    {"mom", nodal_load_command},
    {"fd", nodal_load_command},
    {"fdc", nodal_load_command},
    {"fds", nodal_load_command},
    {"fa", nodal_load_command},
    {"fc", nodal_load_command},
    {"fcc", nodal_load_command},
    {"fcs", nodal_load_command},
    {"ft", nodal_load_command},
    {"fv", nodal_load_command},
    {"fvc", nodal_load_command},
    {"fvs", nodal_load_command},
    {"tm", nodal_load_command},
    {"sw", nodal_load_command},
    {"hfl", nodal_load_command},
    {"mp", nodal_load_command},
    {"v", nodal_load_command},
    {"fn", nodal_load_command},
    {"spdp", spdp_command},
    {"acc", nodal_load_command},
    {"accc", nodal_load_command},
    {"accs", nodal_load_command},
    {"te", nodal_load_command},
    {"ve", nodal_load_command},
    {"momi", nodal_load_command},
    {"fdi", nodal_load_command},
    {"fdci", nodal_load_command},
    {"fdsi", nodal_load_command},
    {"fai", nodal_load_command},
    {"fci", nodal_load_command},
    {"fcci", nodal_load_command},
    {"fcsi", nodal_load_command},
    {"fti", nodal_load_command},
    {"fvi", nodal_load_command},
    {"fvci", nodal_load_command},
    {"fvsi", nodal_load_command},
    {"tmi", nodal_load_command},
    {"swi", nodal_load_command},
    {"hfli", nodal_load_command},
    {"mpi", nodal_load_command},
    {"vi", nodal_load_command},
    {"fni", nodal_load_command},
    {"acci", nodal_load_command},
    {"accci", nodal_load_command},
    {"accsi", nodal_load_command},
    {"tei", nodal_load_command},
    {"vei", nodal_load_command},
    {"por", por_command},
    {"reg", por_command},
    {"pori", por_command},
    {"regi", por_command},
    {"csf", csf_command},
    {"n", n_command},
    {"fvv", fvv_command, 0, only_3d},
    {"fvvc", fvv_command, 0, only_3d},
    {"fvvs", fvv_command, 0, only_3d},
    {"vacc", fvv_command, 0, only_3d},
    {"vaccc", fvv_command, 0, only_3d},
    {"vaccs", fvv_command, 0, only_3d},
    {"fvvi", fvv_command, 0, only_3d},
    {"fvvci", fvv_command, 0, only_3d},
    {"fvvsi", fvv_command, 0, only_3d},
    {"vacci", fvv_command, 0, only_3d},
    {"vaccci", fvv_command, 0, only_3d},
    {"vaccsi", fvv_command, 0, only_3d},
    {"tepro", tepro_command, 0, only_3d},
    {"x", coordinate_expression_command},
    {"y", coordinate_expression_command},
    {"z", coordinate_expression_command},
    {"t1", coordinate_expression_command},
    {"t2", coordinate_expression_command},
    {"t3", coordinate_expression_command},
    {"pramp", coordinate_expression_command},
    {"cpl", cpl_command},
    {"ssf", ssf_command},
    {"ssfi", ssf_command, with_i},
    {"jt", jt_command},
    {"or", or_command},
    {"setsor", setsor_command},
    {"setsori", setsor_command},
    {"inizone", setsor_command},
    {"inizonei", setsor_command},
    {"as", as_command},
    {"das", as_command},
    {"ms", ms_command},
    {"res", res_command},
    {"npb", npb_command},
    {"lin", lin_command},
    {"hyr", lin_command},
    {"lini", lin_command, with_i},
    {"tf", tf_command},
    {"tfi", tf_command, with_i},
    {"epb", epb_command},
    {"mdep", mdep_command},
    {"pm", point_mass_command},
    {"npm", point_mass_command},
    {"titl", take_part_title},
    {"title", take_part_title},
    {"relax", relax_command},
    {"relaxi", relax_command, with_i},
    {"cur", curve_assignment_command},
    {"curs", curve_assignment_command},
    {"cure", curve_assignment_command},
    {"curf", curve_assignment_command},
    {"edge", curve_assignment_command},
    {"patch", curve_assignment_command},
    {"splint", splint_command},
    {"vhg", seqmt_command},
    {"vhgi", seqmt_command, with_i},
    {"ndl", ndl_command},
    {"ndli", ndl_command, with_i},
    {"undo", undo_command},
    {"decmd", decmd_command},
    {"actcmd", actcmd_command},
    {"history", history_command},
    {"mseq", mseq_command},
    {"insprt", insprt_command},
    {"clrghl", grid_highlight_command, 0, only_3d},
    {"strghl", grid_highlight_command, 0, only_3d},
    {"strghli", grid_highlight_command, 0, only_3d},
    {"drs", spacing_function_command},
    {"nds", spacing_function_command},
    {"bb", bb_command},
    {"trbb", trbb_command},
    {"supblk", supblk_command},
    {"namreg", namreg_command},
    {"namregi", namreg_command},
    {"flowint", flowint_command},
    {"flowinti", flowint_command},
    {"spring", spring_command},
    {"tme", relax_command},
    {"tmei", relax_command, with_i},
};

// The second group: region pictures, measures, beam lines, pictures and mtv.
constexpr part_command_row second_group[] = {
    {"darg", region_display_command},
    {"darged", region_display_command},
    {"rg", region_display_command},
    {"rgi", region_display_command, with_i},
    {"arg", region_display_command},
    {"argi", region_display_command, with_i},
    {"rrg", region_display_command},
    {"rrgi", region_display_command, with_i},
    {"measure", measure_command},
    {"mea", measure_command},
    {"meai", measure_command},
    {"elm", elm_command},
    {"elmoff", elmoff_command},
    {"ibm", beam_line_command},
    {"jbm", beam_line_command},
    {"kbm", beam_line_command},
    {"ibmi", beam_line_command, with_i},
    {"jbmi", beam_line_command, with_i},
    {"kbmi", beam_line_command, with_i},
    {"set", picture_command},
    {"help", picture_command},
    {"refresh", picture_command},
    {"comp", picture_command},
    {"phys", picture_command},
    {"both", picture_command},
    {"fix", picture_command},
    {"unfix", picture_command},
    {"postscri", picture_command},
    {"cdinfo", common_or_picture_command},
    {"sdinfo", common_or_picture_command},
    {"poor", picture_command},
    {"draw", picture_command},
    {"center", picture_command},
    {"angle", picture_command},
    {"wangle", picture_command},
    {"asds", picture_command},
    {"scal", picture_command},
    {"scale", picture_command},
    {"rsds", picture_command},
    {"xscl", picture_command},
    {"xscale", picture_command},
    {"yscl", picture_command},
    {"yscale", picture_command},
    {"zscl", picture_command},
    {"zscale", picture_command},
    {"rx", picture_command},
    {"ry", picture_command},
    {"rz", picture_command},
    {"u", picture_command},
    {"d", picture_command},
    {"l", picture_command},
    {"trans", picture_command},
    {"asd", picture_command},
    {"dasd", picture_command},
    {"dsd", picture_command},
    {"dap", picture_command},
    {"acd", picture_command},
    {"dacd", picture_command},
    {"dcd", picture_command},
    {"dsds", picture_command},
    {"rasd", picture_command},
    {"rsd", picture_command},
    {"p", picture_command},
    {"dcds", picture_command},
    {"racd", picture_command},
    {"rcd", picture_command},
    {"restore", picture_command},
    {"rest", picture_command},
    {"zf", picture_command},
    {"dps", picture_command},
    {"r", picture_command},
    {"xtrans", picture_command},
    {"ytrans", picture_command},
    {"disp", picture_command},
    {"display", picture_command},
    {"zv", picture_command},
    {"update", picture_command},
    {"labels", picture_command},
    {"ap", picture_command},
    {"rp", picture_command},
    {"ansd", picture_command},
    {"sdint", picture_command},
    {"dp", picture_command},
    {"zb", picture_command},
    {"acds", picture_command},
    {"rcds", picture_command},
    {"aps", picture_command},
    {"rps", picture_command},
    {".", picture_command},
    {"mtv", mtv_command},
};

// The part and run endings, tried after the part options. "endp", "endpart"
// and "control" end the part and return to the control prompt; the part
// keywords and "merge" are left for the control loop to carry out.
constexpr part_command_row endings[] = {
    {"endp", end_part},
    {"endpart", end_part},
    {"control", end_part},
    {"merge", end_part, keeps_keyword},
    {"bloc", end_part, keeps_keyword},
    {"block", end_part, keeps_keyword},
    {"cyli", end_part, keeps_keyword, only_3d},
    {"cylinder", end_part, keeps_keyword, only_3d},
    {"plate", end_part, keeps_keyword},
    {"disk", end_part, keeps_keyword},
    {"trisf", end_part, keeps_keyword},
    {"readmesh", end_part, keeps_keyword},
    {"beam", end_part, keeps_keyword},
    {"sbeam", end_part, keeps_keyword},
    {"cbeam", end_part, keeps_keyword},
    {"sphe", end_part, keeps_keyword},
    {"sphere", end_part, keeps_keyword},
    {"end", end_run_from_part},
    {"stop", end_run_from_part, 0, only_3d},
    {"quit", end_run_from_part},
    {"exit", end_run_from_part},
    {"bye", end_run_from_part, 0, only_3d},
    {"adio", end_run_from_part, 0, only_3d},
    {"adios", end_run_from_part, 0, only_3d},
};

// True when a row of either group carries exactly this keyword. The compare is a plain string_view
// equality, not run::keyword_is, so "res" matches "res" but a blank-padded "res     " would not;
// option keywords have to be spelled as the group rows spell them. The function is constexpr
// because its answer feeds row_count, an array size, which has to be known at compile time.
constexpr bool claimed_by_the_groups(std::string_view keyword) {
    // Only the keyword column counts here, not the loops column. A row marked only_3d, such as
    // "tepro", claims its keyword for the plate and disk loop too, so an option of that name would
    // be left out of the table for both loops.
    for (const part_command_row& row : first_group) {
        if (row.keyword == keyword) return true;
    }
    // The second group claims keywords as well, although the curve commands are tried between the
    // two groups; a new row in either group therefore displaces an option of the same name.
    for (const part_command_row& row : second_group) {
        if (row.keyword == keyword) return true;
    }
    // The endings are not searched. An option that shares a keyword with an ending stays in the
    // table and, standing before it, is tried first.
    return false;
}

// The part options join the table in their order, but for those a row of the
// groups already claims ("res": the spacing command is tried first).
constexpr std::size_t joined_option_count() {
    // Counts the option rows that join_rows will copy. Both functions have to apply the same test:
    // if one of them skipped a row that the other kept, the array length and the number of rows
    // written would differ.
    std::size_t n = 0;
    for (const part_option_row& row : part_option_rows) {
        // With three option rows of which the groups claim one, n ends at 2. Two options with the
        // same unclaimed keyword count twice, as both are copied.
        if (!claimed_by_the_groups(row.keyword)) ++n;
    }
    return n;
}

// One term for each step of join_rows, in the same order: the 1 is the curve command row, the 2
// are the common command row and the refusal. A step added there needs its term here. With a sum
// too small, the write past the array stops the compilation; with a sum too large, default rows
// remain at the end, whose empty keyword accepts everything and whose handler is null.
constexpr std::size_t row_count =
    std::size(first_group) + 1 + std::size(second_group) + joined_option_count() + std::size(endings) + 2;

// Builds the whole table during compilation by appending the pieces one after the other. The order
// of the steps is the order in which the loop tries the rows, and the first row that does not
// answer not_taken settles the keyword, so moving a step changes which command wins a shared
// keyword.
constexpr std::array<part_command_row, row_count> join_rows() {
    std::array<part_command_row, row_count> rows{};
    // The next free slot, and so the number of rows written so far; it has to equal row_count at
    // the return.
    std::size_t n = 0;
    for (const part_command_row& row : first_group) rows[n++] = row;
    // The empty keyword makes offered() true for any input, so the curve commands see what the
    // first group lacks or answered with not_taken. They come before the second group: a curve
    // command spelled like one of its keywords would be taken here, and the row further down would
    // not be reached.
    rows[n++] = {"", offer_curve_commands};
    for (const part_command_row& row : second_group) rows[n++] = row;
    // An index loop rather than a range loop, because the position in part_option_rows is itself
    // stored in the new row.
    for (std::size_t i = 0; i < std::size(part_option_rows); ++i) {
        const std::string_view keyword = part_option_rows[i].keyword;
        // The argument is the row's index in part_option_rows, which offer_part_option uses to
        // find it, not its place among the joined rows. If option 2 of 0 to 4 is claimed, the
        // joined rows carry 0, 1, 3 and 4. A claimed option is dropped altogether, so it is not
        // tried even when the group's handler answers not_taken. The loops column keeps its
        // default, which offers the options in both loops.
        if (!claimed_by_the_groups(keyword)) rows[n++] = {keyword, offer_part_option, static_cast<int32_t>(i)};
    }
    for (const part_command_row& row : endings) rows[n++] = row;
    // Stands after the endings, so "end" or "merge" reaches its ending before the common commands
    // can see it. In the plate and disk loop the only_3d endings are skipped, and a "stop" that no
    // earlier row took arrives here.
    rows[n++] = {"", offer_common_commands};
    // Has to stay last, since it is offered whatever is left. Without it an unknown keyword would
    // leave the loop's answer at not_taken, and run_part_commands would prompt again without a
    // word from the table.
    rows[n++] = {"", refuse_unrecognized};
    return rows;
}

// A constant with static storage: the spans and row pointers handed out below stay valid for the
// whole run, and nothing has to be set up before the first lookup.
constexpr std::array<part_command_row, row_count> rows = join_rows();

}  // namespace

// A view of the one table that both loops share, without a copy. It still holds the only_3d rows,
// so whoever walks it has to test in_loop, as run_part_commands does before offered.
std::span<const part_command_row> part_command_table() { return rows; }

// Finds a row without running it. No dimensions are passed, so a row such as "tepro" can be
// returned for a plate part as well; the caller has to ask in_loop where that matters. A keyword
// known just to the curve or common commands has no row of its own and gives nullptr. For "res"
// the result is the spacing command's row, as the option of that name is not in the table.
const part_command_row* find_part_command(std::string_view keyword) {
    // The std::string is a temporary for the search alone; the pointer returned refers to a row of
    // the static table and outlives it.
    return run::find_keyword_row(part_command_table(), std::string(keyword));
}

}  // namespace hf::part
