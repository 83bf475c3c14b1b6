// The DYNA3D common material options: viscosities, density, element kind,
// shell and beam sections, integration, formulations, the gravity flag and
// the heading. Every DYNA3D type and form hands the words it does not know
// here.
#include <algorithm>
#include <string>

#include "run/input/input_line.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "solver/dyna3d/dyna3d_material_types.h"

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
// From a command file the next line, whole and as typed, becomes the
// heading of materials 1 to 200: nothing on it is read as commands, and the
// rest of the current line is read on afterwards. A line that cannot be read
// gives a blank heading. Typed at the keyboard the word does nothing.
row_outcome read_dyna3d_heading_line(material_reader_context& ctx, const parameter_row&, reader_state&) {
  run::command_io& io = ctx.rc.io;
  if (!io.reads_from_file()) return row_outcome::next_keyword;
  const run::input_line current = io.input;
  run::material_heading text{};
  text.fill(' ');
  if (run::read_input_line(io, " parameter or ; :") == 0) {
    std::copy_n(io.input.shadow_line.begin(), text.size(), text.begin());
  }
  if (run::material_heading* h = material_heading_entry(ctx)) *h = text;
  if (io.run_ended) return row_outcome::end_reader;
  const int32_t line_number = io.input.line_number;
  io.input = current;
  io.input.line_number = line_number;
  return row_outcome::next_keyword;
}

constexpr parameter_row dyna3d_element_kind(std::array<std::string_view, 3> keywords, int32_t kind) {
  return mark(keywords).first_header(run::material_element_kind_word, kind);
}

// The options in the order they are tried.
constexpr parameter_row dyna3d_common_rows[] = {
    value("rho", " density:", 4),
    value("hgq", " hourglass viscosity:", 3),
    end_row(";"),
    value("bqq", " quadratic bulk viscosity:", 1),
    value("bql", " linear bulk viscosity:", 2),
    value("hgqt", " hourglass viscosity type:", 2).integer().into_header(),
    value("bqt", " bulk viscosity type:", 1).integer().into_header(),
    handled(keyword_set("head", "heading", "titl"), read_dyna3d_heading_line),
    dyna3d_element_kind(keyword_set("tshe", "tshell"), 1),
    mark("ltmn").first_header(4, 1),
    mark("ltmx").first_header(4, 2),
    dyna3d_element_kind(keyword_set("beam", "beams"), 2),
    dyna3d_element_kind(keyword_set("shel", "shell", "shells"), 3),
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
    mark(keyword_set("gravity", "grav")).then_set(dyna3d_gravity_word, 1.0f),
    value("bmcross", " beam cross section:", 19),
    choice("elfom", " beam formulation:", dyna3d_formulation_word, dyna3d_beam_formulations,
           " error - illegal beam element formulation ", true),
    choice("elfor", " shell formulation:", dyna3d_formulation_word, dyna3d_shell_formulations,
           " error - illegal shell element formulation ", true),
    value("carea", " Cross-sectional area:", 10),
    value("iss", " Area moment of inertia about s-axis:", 11),
    value("itt", " Area moment of inertia about t-axis:", 12),
    value("irr", " Polar moment of inertia about r-axis:", 13),
    value("sarea", " Shear area:", 14),
    ignored_row(keyword_set("c", " ")),  // a comment word, or a blank keyword
};

}  // namespace

bool read_dyna3d_common_option(material_reader_context& ctx, run::material_heading* heading) {
  const std::string& keyword = ctx.rc.settings.current_command_keyword;
  reader_state state;
  row_outcome outcome = row_outcome::next_keyword;
  if (run_named_row(ctx, dyna3d_common_rows, keyword, state, heading, outcome)) return outcome == row_outcome::end_reader;
  run::report_input_error(ctx.rc.io, " error - keyword " + run::pad_right(keyword, 8) + " not a recognized material option");
  return false;
}

}  // namespace hf::solver
