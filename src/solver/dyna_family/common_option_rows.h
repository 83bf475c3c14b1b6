// The rows of the common material options that DYNA3D, LS-DYNA3D, NIKE3D and
// LS-NIKE3D share: viscosities and density, element kinds, shell and beam
// sections, the heading line, and the loop step that runs a solver's rows.
// Each solver lists these blocks among its own rows in its own order.
#pragma once

#include <array>
#include <span>
#include <string_view>

#include "run/work_space/material_records.h"
#include "solver/parameters/parameter_reader.h"

namespace hf::solver {

// The viscosities, the density and ";" of the explicit solvers.
inline constexpr std::array<parameter_row, 7> viscosity_rows = {
    value("rho", " density:", 4),
    value("hgq", " hourglass viscosity:", 3),
    end_row(";"),
    value("bqq", " quadratic bulk viscosity:", 1),
    value("bql", " linear bulk viscosity:", 2),
    value("hgqt", " hourglass viscosity type:", 2).integer().into_header(),
    value("bqt", " bulk viscosity type:", 1).integer().into_header(),
};

// The element kind of the material: header word 3.
constexpr parameter_row element_kind(std::array<std::string_view, 3> keywords, int32_t kind) {
  return mark(keywords).first_header(run::material_element_kind_word, kind);
}
inline constexpr parameter_row thick_shell_kind = element_kind(keyword_set("tshe", "tshell"), 1);
inline constexpr parameter_row beam_kind = element_kind(keyword_set("beam", "beams"), 2);
inline constexpr parameter_row shell_kind = element_kind(keyword_set("shel", "shell", "shells"), 3);

inline constexpr parameter_row integration_rule_row =
    value("userrl", " integration rule or cross section number:", 16)
        .with_form(value_form::minus_magnitude)
        .checked(integer_not_zero(" error - illegal integration rule or cross section number"));

inline constexpr parameter_row quadrature_row = value(keyword_set("quad", "quadratu"), " quadrature rule:", 16);

// Shear factor, thicknesses and their references, integration points and
// the print-out option.
inline constexpr std::array<parameter_row, 13> section_rows = {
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
};

// The resultant beam section of the explicit solvers.
inline constexpr std::array<parameter_row, 5> beam_section_rows = {
    value("carea", " Cross-sectional area:", 10),
    value("iss", " Area moment of inertia about s-axis:", 11),
    value("itt", " Area moment of inertia about t-axis:", 12),
    value("irr", " Polar moment of inertia about r-axis:", 13),
    value("sarea", " Shear area:", 14),
};

inline constexpr parameter_row comment_row = ignored_row(keyword_set("c", " "));  // a comment word, or a blank keyword

// The next input line, whole and as typed, becomes the heading of materials
// 1 to 200 (prompted with `prompt`): nothing on it is read as commands, and
// the rest of the current line is read on afterwards. A line that cannot be
// read gives a blank heading; the end of the run ends the reader.
[[nodiscard]] row_outcome read_heading_line(material_reader_context& ctx, std::string_view prompt);

// Runs the row of `rows` that names the command keyword; a keyword that no
// row names is reported as not a recognized material option. True when the
// reader's loop must end.
[[nodiscard]] bool run_common_option_rows(material_reader_context& ctx, std::span<const parameter_row> rows,
                                          run::material_heading* heading);

}  // namespace hf::solver
