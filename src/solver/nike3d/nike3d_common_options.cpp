// The common material options of NIKE3D and LS-NIKE3D: density, damping or
// element formulations, element kind, shell and beam sections and the
// heading. Every type of the two solvers hands the words it does not know here.
#include <array>

#include "solver/dyna_family/common_option_rows.h"
#include "solver/nike3d/nike3d_material_types.h"

namespace hf::solver {
namespace {

constexpr int nike3d_formulation_word = 120;

// head | heading | titl
//
// The next input line becomes the heading (read_heading_line); typed,
// " type desired heading" asks for it first.
row_outcome read_nike3d_heading_line(material_reader_context& ctx, const parameter_row&, reader_state&) {
  return read_heading_line(ctx, " type desired heading");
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

// The section rows that both solvers share.
constexpr auto nike3d_section_rows = joined(section_rows, std::to_array<parameter_row>({
                                                              value("bmcross", " beam cross section:", 19),
                                                              value("sarea", " Shear area:", 14),
                                                          }));

// The rows both solvers try first.
constexpr std::array<parameter_row, 3> nike3d_first_rows = {
    value("rho", " density:", 4),
    end_row(";"),
    handled(keyword_set("head", "heading", "titl"), read_nike3d_heading_line),
};

constexpr auto nike3d_own_rows = joined(nike3d_first_rows, std::to_array<parameter_row>({
    beam_kind,
    shell_kind,
    quadrature_row,
    value("rda", " Rayleigh Damping Constant a:", 2),
    value("rdb", " Rayleigh Damping Constant b:", 3),
    value("mrt", " Material Reference Temperature:", 8),
}));

constexpr auto lsnike3d_own_rows = joined(nike3d_first_rows, std::to_array<parameter_row>({
    beam_kind.then_set(nike3d_formulation_word, 0.0f),
    shell_kind,
    integration_rule_row,
    quadrature_row,
    formulation_row("shfor", " Shell formulation:", 4, 3),
    formulation_row("brfor", " Brick formulation:", 1, 0),
    value("reftemp", " Reference temperature:", 2),
    value("besr", " Brick element stress rate:", 3)
        .integer()
        .checked(integer_between(1, 2, " error - illegal brick element stress rate option")),
}));

constexpr std::array<parameter_row, 2> lsnike3d_last_rows = {
    value("gsf", " Geometric stiffness flag:", 20)
        .integer()
        .checked(integer_between(-1, 1, " error - illegal Geometric stiffness flag")),
    comment_row,
};

constexpr std::array<parameter_row, 1> nike3d_last_rows = {comment_row};

constexpr auto nike3d_common_rows = joined(nike3d_own_rows, nike3d_section_rows, nike3d_last_rows);
constexpr auto lsnike3d_common_rows = joined(lsnike3d_own_rows, nike3d_section_rows, lsnike3d_last_rows);

}  // namespace

std::span<const parameter_row> nike3d_common_option_rows() { return nike3d_common_rows; }
std::span<const parameter_row> lsnike3d_common_option_rows() { return lsnike3d_common_rows; }

bool read_nike3d_common_option(material_reader_context& ctx, run::material_heading* heading) {
  return run_common_option_rows(ctx, nike3d_common_rows, heading);
}

bool read_lsnike3d_common_option(material_reader_context& ctx, run::material_heading* heading) {
  return run_common_option_rows(ctx, lsnike3d_common_rows, heading);
}

}  // namespace hf::solver
