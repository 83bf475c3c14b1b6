// The common material options of NIKE3D and LS-NIKE3D: density, damping or
// element formulations, element kind, shell and beam sections and the
// heading. Every type of the two solvers hands the words it does not know here.
#include <algorithm>
#include <array>
#include <string>

#include "run/input/input_line.h"
#include "run/input/number_readers.h"
#include "run/messages/messages.h"
#include "run/text/text_utilities.h"
#include "solver/nike3d/nike3d_material_types.h"

namespace hf::solver {
namespace {

constexpr int nike3d_formulation_word = 120;

// head | heading | titl
//
// The next input line, whole, becomes the heading of materials 1 to 200:
// nothing on it is read as commands. Typed, " type desired heading" asks for
// it first. A line that cannot be read gives a blank heading.
row_outcome read_nike3d_heading_line(material_reader_context& ctx, const parameter_row&, reader_state&) {
  run::command_io& io = ctx.rc.io;
  const run::input_line current = io.input;
  run::material_heading text{};
  text.fill(' ');
  if (run::read_input_line(io, " type desired heading") == 0) {
    std::copy_n(io.input.shadow_line.begin(), text.size(), text.begin());
  }
  if (run::material_heading* h = material_heading_entry(ctx)) *h = text;
  if (io.run_ended) return row_outcome::end_reader;
  const int32_t line_number = io.input.line_number;
  io.input = current;
  io.input.line_number = line_number;
  return row_outcome::next_keyword;
}

// shfor k | brfor k: a formulation in its range sets property word 120 and
// the element kind; any other value is refused and changes nothing.
row_outcome read_element_formulation(material_reader_context& ctx, const parameter_row& row, reader_state&) {
  float real = 0;
  int32_t k = 0;
  if (!read_reader_number(ctx, row.prompt, real, k)) return row_outcome::next_keyword;
  if (static_cast<float>(k) < row.check.low || static_cast<float>(k) > row.check.high) {
    report_reader_error(ctx, " error - illegal element formulation");
    return row_outcome::next_keyword;
  }
  run::material_record_view record = material_record(ctx);
  record.set_real(nike3d_formulation_word, static_cast<float>(k));
  record.set_header(run::material_element_kind_word, row.then_header_value);
  return row_outcome::next_keyword;
}

constexpr parameter_row formulation_row(std::string_view keyword, std::string_view prompt, int high, int32_t kind) {
  parameter_row r = handled(keyword, read_element_formulation, prompt);
  r.check = integer_between(0, high, {});
  r.then_header_value = kind;
  return r;
}

constexpr parameter_row element_kind(std::array<std::string_view, 3> keywords, int32_t kind) {
  return mark(keywords).first_header(run::material_element_kind_word, kind);
}

// The section rows that both solvers share.
constexpr std::array<parameter_row, 15> nike3d_section_rows = {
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
    value("bmcross", " beam cross section:", 19),
    value("sarea", " Shear area:", 14),
};

constexpr std::array<parameter_row, 9> nike3d_own_rows = {
    value("rho", " density:", 4),
    end_row(";"),
    handled(keyword_set("head", "heading", "titl"), read_nike3d_heading_line),
    element_kind(keyword_set("beam", "beams"), 2),
    element_kind(keyword_set("shel", "shell", "shells"), 3),
    value(keyword_set("quad", "quadratu"), " quadrature rule:", 16),
    value("rda", " Rayleigh Damping Constant a:", 2),
    value("rdb", " Rayleigh Damping Constant b:", 3),
    value("mrt", " Material Reference Temperature:", 8),
};

constexpr std::array<parameter_row, 11> lsnike3d_own_rows = {
    value("rho", " density:", 4),
    end_row(";"),
    handled(keyword_set("head", "heading", "titl"), read_nike3d_heading_line),
    element_kind(keyword_set("beam", "beams"), 2).then_set(nike3d_formulation_word, 0.0f),
    element_kind(keyword_set("shel", "shell", "shells"), 3),
    value("userrl", " integration rule or cross section number:", 16)
        .with_form(value_form::minus_magnitude)
        .checked(integer_not_zero(" error - illegal integration rule or cross section number")),
    value(keyword_set("quad", "quadratu"), " quadrature rule:", 16),
    formulation_row("shfor", " Shell formulation:", 4, 3),
    formulation_row("brfor", " Brick formulation:", 1, 0),
    value("reftemp", " Reference temperature:", 2),
    value("besr", " Brick element stress rate:", 3)
        .integer()
        .checked(integer_between(1, 2, " error - illegal brick element stress rate option")),
};

constexpr std::array<parameter_row, 2> lsnike3d_last_rows = {
    value("gsf", " Geometric stiffness flag:", 20)
        .integer()
        .checked(integer_between(-1, 1, " error - illegal Geometric stiffness flag")),
    ignored_row(keyword_set("c", " ")),  // a comment word, or a blank keyword
};

constexpr std::array<parameter_row, 1> nike3d_last_rows = {ignored_row(keyword_set("c", " "))};

constexpr auto nike3d_common_rows = joined(nike3d_own_rows, nike3d_section_rows, nike3d_last_rows);
constexpr auto lsnike3d_common_rows = joined(lsnike3d_own_rows, nike3d_section_rows, lsnike3d_last_rows);

bool run_nike3d_common_rows(material_reader_context& ctx, std::span<const parameter_row> rows,
                            run::material_heading* heading) {
  const std::string& keyword = ctx.rc.settings.current_command_keyword;
  reader_state state;
  row_outcome outcome = row_outcome::next_keyword;
  if (run_named_row(ctx, rows, keyword, state, heading, outcome)) return outcome == row_outcome::end_reader;
  run::report_input_error(ctx.rc.io, " error - keyword " + run::pad_right(keyword, 8) + " not a recognized material option");
  return false;
}

}  // namespace

bool read_nike3d_common_option(material_reader_context& ctx, run::material_heading* heading) {
  return run_nike3d_common_rows(ctx, nike3d_common_rows, heading);
}

bool read_lsnike3d_common_option(material_reader_context& ctx, run::material_heading* heading) {
  return run_nike3d_common_rows(ctx, lsnike3d_common_rows, heading);
}

}  // namespace hf::solver
