// The expression piece 3dfunc: a parametric curve x(u), y(u), z(u) over
// [umin, umax], sampled with more points only where it bends away from the
// chords between its samples.
#include <algorithm>

#include "expr/argument_expression.h"
#include "expr/node_expression.h"
#include "expr/node_expression_evaluator.h"
#include "geometry/curves_3d/curve_segment_support.h"
#include "geometry/services/space_curve_numerics.h"
#include "run/messages/messages.h"

namespace hf::geometry {

namespace {
constexpr int expression_curve_start_samples = 9;
constexpr float expression_curve_tolerance = 1e-5f;
}  // namespace

std::vector<float> sample_expression_curve(const std::function<std::array<float, 3>(float)>& at, float umin,
                                           float umax) {
  std::vector<curve_sample> samples;
  for (int i = 0; i < expression_curve_start_samples; ++i) {
    samples.push_back({umin + float(i) * (umax - umin) / 8.0f, {}, curve_sample_status::fresh});
  }
  const auto evaluate = [&](std::vector<curve_sample>& all) {
    for (curve_sample& s : all)
      if (s.status == curve_sample_status::fresh) s.s = at(s.t);
  };
  return refine_curve_samples(std::move(samples), evaluate, expression_curve_tolerance, chord_test::plain,
                              max_expression_curve_samples);
}

// 3dfunc  umin umax  x(u) ;  y(u) ;  z(u) ;
bool expression_piece(piece_command& c) {
  float umin = 0, umax = 0;
  if (!read_real(c, " minimum u:", umin) || !read_real(c, " maximum u:", umax)) return false;
  expr::node_expression_program<expr::max_node_program_items> programs[3];
  for (auto& program : programs) {
    int position = 0;
    const int status =
        expr::compile_node_expression(c.io(), c.expressions, expr::curve_formula_variables, program, position);
    if (status == 0) continue;
    expr::write_compile_status(c.io(), c.expressions, status);
    run::show_input_caret(c.io(), position);
    // The rest of the line belongs to the refused formulas, not to the
    // transformation sequence: no piece is stored and the run goes on.
    c.io().input.next_column = run::input_line_columns + 1;
    return false;
  }
  const auto view = [](const auto& program) {
    return expr::node_program_view{program.codes, program.constants, program.count};
  };
  const expr::node_program_view xv = view(programs[0]), yv = view(programs[1]), zv = view(programs[2]);
  const auto at = [&](float u) {
    std::array<float, 3> p{};
    (void)expr::evaluate_uv_expression(c.io(), c.expressions, u, 0.0f, xv, p[0]);
    (void)expr::evaluate_uv_expression(c.io(), c.expressions, u, 0.0f, yv, p[1]);
    (void)expr::evaluate_uv_expression(c.io(), c.expressions, u, 0.0f, zv, p[2]);
    return p;
  };
  if (!check_piece_room(c, 5 * int64_t(max_expression_curve_samples))) return false;
  c.points = sample_expression_curve(at, umin, umax);
  return true;
}

}  // namespace hf::geometry
