// The LS-DYNA3D common material options: density, viscosities, element
// kind, sections and thicknesses, integration, formulations, ALE smoothing
// and the heading. Every type and form hands the words it does not know here.
#include <string>

#include "run/input/keyword_reader.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "solver/lsdyna/lsdyna_material_types.h"

namespace hf::solver {
namespace {

constexpr choice_code brick_formulations[] = {
    {"csb", 1}, {"i8b", 2}, {"i14b", 3}, {"aleb", 5}, {"e1b", 6}, {"ea1b", 7}, {"apb", 8}, {"crfm", 9}, {"alemm", 11}, {"1wvoid", 12},
};
constexpr choice_code beam_formulations[] = {
    {"hl", 1}, {"bs", 2}, {"truss", 3}, {"bsi", 4}, {"bst", 5}, {"dis1", 6}, {"spw", 9},
};
constexpr choice_code shell_formulations[] = {
    {"hl", 1}, {"bt", 2}, {"bciz", 3}, {"c0", 4}, {"membrane", 5}, {"srhl", 6}, {"srcr", 7},
    {"ew", 8}, {"blev", 8}, {"fibt", 9}, {"bwc", 10}, {"chl", 11}, {"fast", 16},
};
constexpr choice_code thick_shell_formulations[] = {{"spp", 1}, {"r22", 2}};

constexpr int formulation_word = 120;

// The element kind of the material: header word 3.
constexpr parameter_row element_kind(std::array<std::string_view, 3> keywords, int32_t kind) {
  return mark(keywords).first_header(run::material_element_kind_word, kind);
}

// The options in the order they are tried.
constexpr parameter_row common_rows[] = {
    value("rho", " density:", 4),
    value("hgq", " hourglass viscosity:", 3),
    end_row(";"),
    value("bqq", " quadratic bulk viscosity:", 1),
    value("bql", " linear bulk viscosity:", 2),
    value("hgqt", " hourglass viscosity type:", 2).integer().into_header(),
    value("bqt", " bulk viscosity type:", 1).integer().into_header(),
    heading_row(keyword_set("head", "heading", "titl")),
    element_kind(keyword_set("tshe", "tshell"), 1),
    element_kind(keyword_set("brick"), 0),
    element_kind(keyword_set("beam", "beams"), 2),
    element_kind(keyword_set("shel", "shell", "shells"), 3),
    value("userrl", " integration rule or cross section number:", 16)
        .with_form(value_form::minus_magnitude)
        .checked(integer_not_zero(" error - illegal integration rule or cross section number")),
    value(keyword_set("quad", "quadratu"), " quadrature rule:", 16),
    value("shear", " shear factor:", 17),
    value("sthi", " beam thickness in s-direction:", 10, 11),
    value("shth", " shell thickness:", 10, 11, 12, 13),
    value(keyword_set("sthi1", "shth1"), " thickness:", 10),
    value(keyword_set("sthi2", "shth2"), " thickness:", 11),
    value("tthi", " thickness:", 12, 13),
    value(keyword_set("tthi1", "shth3"), " thickness:", 12),
    value(keyword_set("tthi2", "shth4"), " thickness:", 13),
    value(keyword_set("sloc", "shloc"), " reference in s-direction:", 14),
    value("tloc", " reference in t-direction:", 15),
    value(keyword_set("thic", "thick"), " thickness:", 10, 11, 12, 13),
    value("tsti", " # through shell integrations:", 18).integer(),
    value("propt", " print out option:", 19),
    value("migl", " material initialization for gravity loading:", 69)
        .integer()
        .checked(integer_between(0, 1, " error - illegal material initialization for gravity loading flag")),
    value("aet", " ambient element type:", 20)
        .integer()
        .checked(integer_between(1, 4, " error - illegal ambient element type")),
    value("bmcross", " beam cross section:", 19),
    choice("elfob", " brick formulation:", formulation_word, brick_formulations,
           " error - illegal brick element formulation ", true),
    choice("elfom", " beam formulation:", formulation_word, beam_formulations,
           " error - illegal beam element formulation ", true),
    choice("elfor", " shell formulation:", formulation_word, shell_formulations,
           " error - illegal shell element formulation ", true),
    choice("elfot", " thick shell formulation:", formulation_word, thick_shell_formulations,
           " error - illegal thick shell element formulation ", true),
    value("afac", " Simple Average Smoothing Factor:", 10),
    value("bfac", " Volume Weighting Smoothing Factor:", 11),
    value("cfac", " Isoparametric Smoothing Factor:", 12),
    value("dfac", " Equipotential Smoothing Factor:", 13),
    value("sts", " Start Time for Smoothing:", 14),
    value("ets", " End Time for Smoothing:", 15),
    value("aaf", " ALE Advection Factor:", 170),
    value("carea", " Cross-sectional area:", 10),
    value("iss", " Area moment of inertia about s-axis:", 11),
    value("itt", " Area moment of inertia about t-axis:", 12),
    value("irr", " Polar moment of inertia about r-axis:", 13),
    value("sarea", " Shear area:", 14),
    ignored_row(keyword_set("c", " ")),  // a comment word, or a blank keyword
};

}  // namespace

std::span<const parameter_row> lsdyna_common_option_rows() { return common_rows; }

bool read_lsdyna_common_option(material_reader_context& ctx, run::material_heading* heading) {
  const std::string& keyword = ctx.rc.settings.current_command_keyword;
  reader_state state;
  row_outcome outcome = row_outcome::next_keyword;
  if (run_named_row(ctx, common_rows, keyword, state, heading, outcome)) return outcome == row_outcome::end_reader;
  run::report_input_error(ctx.rc.io, " error - keyword " + run::pad_right(keyword, 8) + " not a recognized material option");
  return false;
}

}  // namespace hf::solver
