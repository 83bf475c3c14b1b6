// The DYNA3D common material options: viscosities, density, element kind,
// shell and beam sections, integration, formulations, the gravity flag and
// the heading. Every DYNA3D type and form hands the words it does not know
// here.
#include "solver/dyna3d/dyna3d_material_types.h"
#include "solver/dyna_family/common_option_rows.h"

namespace hf::solver {
namespace {

constexpr choice_code dyna3d_beam_formulations[] = {{"hl", 1}, {"bs", 2}, {"truss", 3}};
constexpr choice_code dyna3d_shell_formulations[] = {
    {"hl", 1}, {"bt", 2}, {"bciz", 3}, {"c0", 4}, {"membrane", 5}, {"yase", 6},
};

constexpr int dyna3d_formulation_word = 120;
constexpr int dyna3d_gravity_word = 119;

// head | heading | titl
//
// From a command file the next line becomes the heading (read_heading_line).
// Typed at the keyboard the word does nothing.
row_outcome read_dyna3d_heading_line(material_reader_context& ctx, const parameter_row&, reader_state&) {
  if (!ctx.rc.io.reads_from_file()) return row_outcome::next_keyword;
  return read_heading_line(ctx, " parameter or ; :");
}

// The options in the order they are tried.
constexpr auto dyna3d_common_rows = joined(
    viscosity_rows,
    std::to_array<parameter_row>({
        handled(keyword_set("head", "heading", "titl"), read_dyna3d_heading_line),
        thick_shell_kind,
        mark("ltmn").first_header(4, 1),
        mark("ltmx").first_header(4, 2),
        beam_kind,
        shell_kind,
        quadrature_row,
    }),
    section_rows,
    std::to_array<parameter_row>({
        mark(keyword_set("gravity", "grav")).then_set(dyna3d_gravity_word, 1.0f),
        value("bmcross", " beam cross section:", 19),
        choice("elfom", " beam formulation:", dyna3d_formulation_word, dyna3d_beam_formulations,
               " error - illegal beam element formulation ", true),
        choice("elfor", " shell formulation:", dyna3d_formulation_word, dyna3d_shell_formulations,
               " error - illegal shell element formulation ", true),
    }),
    beam_section_rows, std::array<parameter_row, 1>{comment_row});

}  // namespace

std::span<const parameter_row> dyna3d_common_option_rows() { return dyna3d_common_rows; }

bool read_dyna3d_common_option(material_reader_context& ctx, run::material_heading* heading) {
  return run_common_option_rows(ctx, dyna3d_common_rows, heading);
}

}  // namespace hf::solver
