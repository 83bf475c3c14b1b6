// Function surfaces: three expressions x(u, v), y(u, v), z(u, v) over a
// rectangle of (u, v) and a transformation. The surface is stored as an
// adaptively refined, bucketed grid with the compiled expressions and the
// parameter values of its lines after the cell list, so that it can be
// evaluated anywhere without compiling again.
#include <vector>

#include "expr/argument_expression.h"
#include "expr/node_expression.h"
#include "expr/node_expression_evaluator.h"
#include "geometry/surfaces/expression_surface_grid.h"
#include "geometry/surfaces/surface_definition.h"
#include "run/messages/messages.h"

namespace hf::geometry {
namespace {

constexpr int function_program_items = 80;
constexpr int32_t starting_lines = 3;
constexpr float function_grid_tolerance = 1.0e-5f;

using function_program = expr::node_expression_program<function_program_items>;

expr::node_program_view view_of(const function_program& p) { return {p.codes, p.constants, p.count}; }

// The words after the cell list: program lengths, u and v values, the three
// instruction blocks, then the three constant blocks.
std::vector<int32_t> function_tail(const expression_surface_grid& g, const function_program (&programs)[3]) {
  std::vector<int32_t> tail;
  for (const function_program& p : programs) tail.push_back(word_of(static_cast<float>(p.count)));
  for (const float u : g.u) tail.push_back(word_of(u));
  for (const float v : g.v) tail.push_back(word_of(v));
  for (const function_program& p : programs) {
    tail.insert(tail.end(), p.codes.begin(), p.codes.begin() + p.count);
  }
  for (const function_program& p : programs) {
    for (int32_t k = 0; k < p.count; ++k) tail.push_back(word_of(p.constants[static_cast<std::size_t>(k)]));
  }
  return tail;
}

}  // namespace

// function: u and v ranges, the x, y and z expressions (each ended by ";"),
// a transformation. Expression errors are written with a caret line and end
// the reader without an input error, so a command file goes on.
void read_sd_function(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  ctx.current.set_type(surface_type::function);
  float range[4] = {};
  static constexpr std::string_view prompts[4] = {" minimum u:", " maximum u:", " minimum v:", " maximum v:"};
  for (int k = 0; k < 4; ++k) {
    if (!read_surface_value(ctx, prompts[k], range[k])) return;
  }
  function_program programs[3];
  for (function_program& p : programs) {
    int position = 0;
    const int status =
        expr::compile_node_expression(ctx.io, ctx.expressions, expr::surface_formula_variables, p, position);
    if (status != 0) {
      expr::write_compile_status(ctx.io, ctx.expressions, status);
      run::show_input_caret(ctx.io, position);
      call.status = reader_status::invalid_input;
      return;
    }
  }
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;

  const auto point = [&ctx, &programs](float u, float v, float& x, float& y, float& z) {
    x = y = z = 0.0f;
    (void)expr::evaluate_uv_expression(ctx.io, ctx.expressions, u, v, view_of(programs[0]), x);
    (void)expr::evaluate_uv_expression(ctx.io, ctx.expressions, u, v, view_of(programs[1]), y);
    (void)expr::evaluate_uv_expression(ctx.io, ctx.expressions, u, v, view_of(programs[2]), z);
  };
  const expression_surface_grid g = evaluate_function_surface_grid(point, range[0], range[1], range[2], range[3],
                                                                   function_grid_tolerance, starting_lines,
                                                                   starting_lines);
  // Rows follow v, points along a row follow u.
  surface_grid_points grid;
  grid.resize(g.nu, g.nv);
  for (int32_t j = 0; j < g.nv; ++j) {
    for (int32_t i = 0; i < g.nu; ++i) {
      const std::size_t from = static_cast<std::size_t>(i) * static_cast<std::size_t>(g.nv) + static_cast<std::size_t>(j);
      const std::size_t to = static_cast<std::size_t>(j) * static_cast<std::size_t>(g.nu) + static_cast<std::size_t>(i);
      grid.x[to] = g.x[from];
      grid.y[to] = g.y[from];
      grid.z[to] = g.z[from];
    }
  }
  const std::vector<int32_t> tail = function_tail(g, programs);
  bucketed_grid_request request;
  request.grid = &grid;
  request.transformation = t;
  request.word12 = grid_word12::list_length;
  request.tail = tail;
  if (!store_surface_grid(ctx, call, request)) return;
  call.status = reader_status::complete;
}

}  // namespace hf::geometry
