// The LS-DYNA3D common material options: density, viscosities, element
// kind, sections and thicknesses, integration, formulations, ALE smoothing
// and the heading. Every type and form hands the words it does not know here.
#include "solver/dyna_family/common_option_rows.h"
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

// The options in the order they are tried.
constexpr auto common_rows = joined(
    viscosity_rows,
    std::to_array<parameter_row>({
        heading_row(keyword_set("head", "heading", "titl")),
        thick_shell_kind,
        element_kind(keyword_set("brick"), 0),
        beam_kind,
        shell_kind,
        integration_rule_row,
        quadrature_row,
    }),
    section_rows,
    std::to_array<parameter_row>({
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
    }),
    beam_section_rows, std::array<parameter_row, 1>{comment_row});

}  // namespace

std::span<const parameter_row> lsdyna_common_option_rows() { return common_rows; }

bool read_lsdyna_common_option(material_reader_context& ctx, run::material_heading* heading) {
  return run_common_option_rows(ctx, common_rows, heading);
}

}  // namespace hf::solver
