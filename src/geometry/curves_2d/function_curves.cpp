// Parametric function curves: compilation of the two coordinate expressions
// and the adaptive sampling of the curve.
#include "geometry/curves_2d/function_curves.h"

#include <algorithm>
#include <cmath>

#include "expr/argument_expression.h"
#include "expr/node_expression.h"
#include "expr/node_expression_evaluator.h"
#include "geometry/services/polyline_services.h"
#include "run/input/prompted_readers.h"
#include "run/messages/messages.h"

namespace hf::geometry {
namespace {

// A new sample goes from reserved to fresh and is then judged split or dropped. A split one gets
// new neighbours in the next pass and moves on to refined, then settled. Only dropped samples are
// left out of the result.
enum class sample_code : int32_t {
  reserved = 0,  // new sample, place reserved during insertion
  settled = 1,
  refined = 2,   // refined in the last pass
  dropped = 3,   // close enough to its chord
  fresh = 4,     // placed in this pass, not yet judged
  split = 5,     // its neighbourhood needs more samples
};

constexpr float starting_fractions[7] = {0.0f, 0.04691f, 0.23077f, 0.5f, 0.76923f, 0.95308f, 1.0f};

}  // namespace

// The seven starting samples are never judged, so they are always returned, even for a straight
// line or for umin equal to umax.
std::vector<point_2d> sample_function_curve_2d(const std::function<point_2d(float u)>& at, float umin, float umax,
                                               float tol) {
  // Columns u, x, z and the codes, spread in place as samples are inserted.
  std::vector<float> u(7), x(7), z(7);
  std::vector<int32_t> code(7);
  float lo_x = 3.16e18f, hi_x = -3.16e18f, lo_z = 3.16e18f, hi_z = -3.16e18f;
  // The box grows with every sample evaluated, including those dropped later, so the permitted
  // deviation scales with the whole curve seen so far.
  const auto widen = [&](float px, float pz) {
    lo_x = std::min(lo_x, px), hi_x = std::max(hi_x, px);
    lo_z = std::min(lo_z, pz), hi_z = std::max(hi_z, pz);
  };
  for (int i = 0; i < 7; ++i) {
    u[i] = umin + (umax - umin) * starting_fractions[i];
    const point_2d p = at(u[i]);
    x[i] = p.x, z[i] = p.z;
    widen(p.x, p.z);
    // Samples 1, 3 and 5 start as split, which halves all six starting intervals in the first
    // pass: 7 samples become 13.
    code[i] = static_cast<int32_t>(i % 2 == 0 ? sample_code::settled : sample_code::split);
  }
  int32_t n = 7;
  while (n < function_curve_max_samples) {
    float diagonal = std::sqrt((hi_x - lo_x) * (hi_x - lo_x) + (hi_z - lo_z) * (hi_z - lo_z));
    // With all samples on one point the diagonal is 0, and tol then acts as an absolute distance.
    if (diagonal == 0) diagonal = 1;
    int32_t m = 0;
    for (int32_t k = 1; k < n - 1; ++k)
      if (code[k] == static_cast<int32_t>(sample_code::split)) m += 2;
    if (m == 0) break;
    const int32_t grown = n + m;
    // The mask holds 1 where an existing sample lands and 0 where a place opens. In the first pass
    // it alternates 1, 0, 1 and so on over 13 places.
    std::vector<int32_t> mask(static_cast<std::size_t>(grown), 1);
    std::vector<int32_t> new_code(static_cast<std::size_t>(grown));
    for (int32_t k = 0, t = 0; k < n; ++k) {
      const bool split = code[k] == static_cast<int32_t>(sample_code::split) && k > 0 && k < n - 1;
      if (split) mask[t] = 0, new_code[t++] = static_cast<int32_t>(sample_code::reserved);
      new_code[t++] = code[k];
      if (split) mask[t] = 0, new_code[t++] = static_cast<int32_t>(sample_code::reserved);
    }
    for (std::vector<float>* column : {&u, &x, &z}) {
      column->resize(static_cast<std::size_t>(grown));
      expand_columns_by_mask(*column, n, *column, grown, 1, mask);
    }
    code.swap(new_code);
    n = grown;
    for (int32_t k = 0; k < n; ++k) {
      if (code[k] == static_cast<int32_t>(sample_code::reserved)) {
        // Both neighbours are existing samples with a valid u: only fresh samples become split,
        // and no two fresh ones are adjacent, so two reserved places never meet.
        u[k] = (u[k - 1] + u[k + 1]) * 0.5f;
        code[k] = static_cast<int32_t>(sample_code::fresh);
      } else if (code[k] == static_cast<int32_t>(sample_code::split)) {
        code[k] = static_cast<int32_t>(sample_code::refined);
      } else if (code[k] == static_cast<int32_t>(sample_code::refined)) {
        // The else-if chain moves each sample one step per pass; separate tests would carry a
        // split sample straight on to settled.
        code[k] = static_cast<int32_t>(sample_code::settled);
      }
    }
    for (int32_t k = 0; k < n; ++k) {
      if (code[k] != static_cast<int32_t>(sample_code::fresh)) continue;
      const point_2d p = at(u[k]);
      x[k] = p.x, z[k] = p.z;
      widen(p.x, p.z);
    }
    for (int32_t k = 1; k < n - 1; ++k) {
      if (code[k] != static_cast<int32_t>(sample_code::fresh)) continue;
      const float mx = (x[k - 1] + x[k + 1]) * 0.5f, mz = (z[k - 1] + z[k + 1]) * 0.5f;
      // Distance of the sample from the middle of its neighbours' chord. It is compared with the
      // diagonal taken at the start of the pass, before this pass's samples widened the box.
      const float delta = std::sqrt((x[k] - mx) * (x[k] - mx) + (z[k] - mz) * (z[k] - mz));
      const float ax = x[k - 1] - x[k], az = z[k - 1] - z[k];
      const float bx = x[k + 1] - x[k], bz = z[k + 1] - z[k];
      const float la = std::sqrt(ax * ax + az * az), lb = std::sqrt(bx * bx + bz * bz);
      // The cosine is -1 where the curve runs straight through the sample and rises as it bends.
      // With tol = 5.0e-5 the limit is -0.9999, a turn of about 0.8 degrees. A side of zero length
      // has no direction and counts as straight.
      const float cosine = la == 0 || lb == 0 ? -1.0f : (ax * bx + az * bz) / (la * lb);
      const bool split = delta > tol * diagonal || cosine > 2 * tol - 1;
      code[k] = static_cast<int32_t>(split ? sample_code::split : sample_code::dropped);
    }
  }
  std::vector<point_2d> out;
  for (int32_t k = 0; k < n; ++k) {
    // Dropped samples stay in the columns until here because later passes still use them as
    // neighbours. Samples still marked split when the size limit ends the loop are kept.
    if (code[k] == static_cast<int32_t>(sample_code::dropped)) continue;
    out.push_back({x[k], z[k]});
  }
  return out;
}

std::vector<point_2d> define_function_curve_2d(run::command_io& io, expr::expression_state& expressions) {
  float umin = 0, umax = 0;
  if (!run::read_real_value(io, " minimum u:", umin)) return {};
  if (!run::read_real_value(io, " maximum u:", umax)) return {};
  expr::node_expression_program<expr::max_node_program_items> programs[2];
  // X is compiled before Z, and a failure in X returns before Z is compiled. position receives the
  // place for the caret.
  for (auto& program : programs) {
    int position = 0;
    const int status = expr::compile_node_expression(io, expressions, expr::curve_formula_variables, program, position);
    if (status != 0) {
      expr::write_compile_status(io, expressions, status);
      run::show_input_caret(io, position);
      return {};
    }
  }
  const auto view = [](const auto& program) {
    return expr::node_program_view{program.codes, program.constants, program.count};
  };
  const expr::node_program_view xv = view(programs[0]), zv = view(programs[1]);
  // Refers to the views and the expression state by reference, so it is usable only during this
  // call. The evaluation status is discarded, so an error at one u does not end the sampling.
  const auto at = [&](float value) {
    point_2d p;
    (void)expr::evaluate_uv_expression(io, expressions, value, 0.0f, xv, p.x);
    (void)expr::evaluate_uv_expression(io, expressions, value, 0.0f, zv, p.z);
    return p;
  };
  return sample_function_curve_2d(at, umin, umax, function_curve_tolerance);
}

}  // namespace hf::geometry
