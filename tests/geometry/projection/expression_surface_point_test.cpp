// The nearest point of a function surface: a stored block built by hand for
// x = 2u, y = v, z = 0.25 over [0, 1] x [0, 1] on a 3 x 3 grid.
#include <gtest/gtest.h>

#include <bit>
#include <vector>

#include "../../expr/expression_fixture.h"
#include "expr/node_expression.h"
#include "geometry/projection/expression_surface_point.h"
#include "point_expectations.h"

namespace hf::geometry {
namespace {

using testing::expect_near;
using testing::word;

using expr::testing_support::captured_output;
using expr::testing_support::expression_run;

// Builds a work space by hand in the order the block is read: header, grid points, cell table,
// program lengths, parameter values, then codes and constants. Each test makes its own.
struct function_fixture {
  expression_run run{"2*u ; v ; 0.25 ;\n"};
  // Members initialise in declaration order, so run must stay ahead of ws, which refers into it,
  // and of ctx, which uses both.
  run::work_space& ws = run.rc->ws;
  projection_context ctx{ws, run.io()};

  // Surface 1 the function surface (its block after `offset` unused words),
  // surface 2 a sphere.
  explicit function_fixture(int32_t offset = 5) {
    // Five words a surface, so 10 hold exactly two: surface 1 starts at headers[0] and surface 2
    // at headers[5].
    EXPECT_TRUE(ws.allocate(100000));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_table, 10));
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_parameters, 40));
    std::array<expr::node_expression_program<expr::max_node_program_items>, 3> programs;
    // The formula line must be read before compiling; the three programs then come out in the
    // order x, y, z.
    run.next_line();
    for (auto& p : programs) {
      int position = 0;
      EXPECT_EQ(expr::compile_node_expression(run.io(), *run.st, expr::surface_formula_variables, p, position), 0);
    }
    const float values[3] = {0, 0.5f, 1};
    std::vector<int32_t> block(26, 0);
    block[0] = word(3), block[1] = word(3);
    // Low and high per axis, widened by 0.005 of the extent: 0.01 for x (0 to 2), 0.005 for y,
    // nothing for the flat z.
    const float box[6] = {-0.01f, 2.01f, -0.005f, 1.005f, 0.25f, 0.25f};
    for (int w = 0; w < 6; ++w) block[static_cast<std::size_t>(2 + w)] = word(box[w]);
    block[8] = block[9] = block[10] = word(1);
    block[11] = word(0);  // no cell list entries
    // Read as 3 x 3, words 17 to 25 form the identity.
    block[17] = block[21] = block[25] = word(1);
    for (int c = 0; c < 3; ++c) {
      for (int b = 0; b < 3; ++b) {
        for (int a = 0; a < 3; ++a) {
          // All x come first, then all y, then all z, with u running fastest: the x words go 0, 1,
          // 2, 0, 1, 2 and so on.
          const float xyz[3] = {2 * values[a], values[b], 0.25f};
          block.push_back(word(xyz[c]));
        }
      }
    }
    block.insert(block.end(), {1, 1, 1});  // cell start table of one empty cell
    for (const auto& p : programs) block.push_back(word(static_cast<float>(p.count)));
    for (int list = 0; list < 2; ++list) {
      for (float v : values) block.push_back(word(v));
    }
    // Codes of all three programs precede any constants, and both parts take p.count words a
    // program, so the stored counts locate each one.
    for (const auto& p : programs) block.insert(block.end(), p.codes.begin(), p.codes.begin() + p.count);
    for (const auto& p : programs) {
      for (int k = 0; k < p.count; ++k) block.push_back(word(p.constants[static_cast<std::size_t>(k)]));
    }
    EXPECT_TRUE(ws.resize_ws_array(run::ws_slot::surface_index, offset + static_cast<int64_t>(block.size())));
    std::copy(block.begin(), block.end(), ws.array(run::ws_slot::surface_index).begin() + offset);
    std::span<int32_t> headers = ws.array(run::ws_slot::surface_table);
    headers[0] = static_cast<int32_t>(surface_type::function);
    headers[2] = offset;
    headers[5] = static_cast<int32_t>(surface_type::sphere);
  }
};

TEST(FunctionSurfacePoint, FindsThePointDerivativesAndNormal) {
  function_fixture f;
  // Straight above the grid point u = v = 0.5, so the foot needs no step between grid points.
  expression_surface_frame frame{{1, 0.5f, 3}, {}, {}, {}};
  ASSERT_EQ(locate_point_on_function_surface(f.ctx, *f.run.st, 1, frame), 0);
  expect_near(frame.point, {1, 0.5f, 0.25f});
  expect_near(frame.u_derivative, {2, 0, 0}, 1e-4f);
  expect_near(frame.v_derivative, {0, 1, 0}, 1e-4f);
  expect_near(frame.normal, {0, 0, 1});
  // Off the grid points: the refinement reaches the foot between them.
  frame.point = {0.3f, 0.8f, -2};
  // Here u = 0.15 and v = 0.8, both between grid values.
  ASSERT_EQ(locate_point_on_function_surface(f.ctx, *f.run.st, 1, frame), 0);
  expect_near(frame.point, {0.3f, 0.8f, 0.25f}, 1e-4f);
}

TEST(FunctionSurfacePoint, ClampsToTheParameterRange) {
  function_fixture f(0);
  // x = -1 would need u = -0.5; held at u = 0, the foot has x = 0.
  expression_surface_frame frame{{-1, 0.5f, 0}, {}, {}, {}};
  ASSERT_EQ(locate_point_on_function_surface(f.ctx, *f.run.st, 1, frame), 0);
  expect_near(frame.point, {0, 0.5f, 0.25f});
  expect_near(frame.u_derivative, {2, 0, 0}, 1e-4f);  // the forward difference at u = 0
}

TEST(FunctionSurfacePoint, RefusesOtherSurfaces) {
  function_fixture f;
  run::command_io typed;  // typed input: the refusal does not end the run
  const projection_context ctx{f.ws, typed};
  // A sphere, a number past the two-surface table, and zero.
  for (const int32_t n : {2, 3, 0}) {
    expression_surface_frame frame{{1, 2, 3}, {}, {}, {}};
    captured_output out;
    EXPECT_NE(locate_point_on_function_surface(ctx, *f.run.st, n, frame), 0);
    EXPECT_NE(out.text().find(" error - pjdir works only on function surfaces"), std::string::npos);
    // A refusal must leave the caller's point as it was.
    expect_near(frame.point, {1, 2, 3});
  }
}

}  // namespace
}  // namespace hf::geometry
