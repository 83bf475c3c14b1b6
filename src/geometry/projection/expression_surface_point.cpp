// The point of a function surface nearest to a point: the nearest stored
// grid point gives the start parameters, then steps along the parameter
// derivatives (in double precision, by differences of the surface's own
// expressions) refine them within the parameter ranges.
#include "geometry/projection/expression_surface_point.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "expr/node_expression.h"
#include "expr/node_expression_evaluator.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry {
namespace {

using run::dot;
using run::scale;
using run::sub;

using dvec = std::array<double, 3>;

// Holds one coordinate's program; the constants are copied because the block stores them as
// integer words and the evaluator takes floats.
struct compiled_program {
  std::vector<int32_t> codes;
  std::vector<float> constants;
  expr::node_program_view view() const {
    return {codes, constants, static_cast<int32_t>(codes.size())};
  }
};

// What the refinement reads from the surface's stored block.
struct function_surface {
  // The spans point into the work space, so they hold only while the surface index stays in place;
  // the programs are copies.
  int32_t n1 = 0, n2 = 0;
  std::array<float, 6> box{};
  std::array<float, 3> translation{};
  std::array<float, 9> matrix{};  // by rows
  std::span<const int32_t> x, y, z, u, v;  // grid planes and parameter lists (reals as words)
  std::array<compiled_program, 3> programs;
};

// The block of surface n, checked word by word against slot 46.
bool read_function_surface(const run::work_space& ws, int32_t n, function_surface& f) {
  const std::span<const int32_t> header = ws.array(run::ws_slot::surface_table);
  if (n < 1 || int64_t{n} * surface_header_words > static_cast<int64_t>(header.size())) return false;
  // base is the offset before word 1 of the block counted from 1: with base = 100, word 1 is
  // index[100].
  const int64_t base = header[static_cast<std::size_t>(n - 1) * surface_header_words + 2];
  const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
  // The sums are 64-bit, so a damaged count cannot wrap round and pass. With base 100, three words
  // from word 1 need an index of at least 103.
  const auto inside = [&](int64_t word, int64_t count) {
    return base >= 0 && word >= 1 && count >= 0 && base + word - 1 + count <= static_cast<int64_t>(index.size());
  };
  const auto words = [&](int64_t word, int64_t count) {
    return index.subspan(static_cast<std::size_t>(base + word - 1), static_cast<std::size_t>(count));
  };
  const auto real = [&](int64_t word) { return real_of(index[static_cast<std::size_t>(base + word - 1)]); };
  // The header must be known to fit before real() reads from it, as real() has no check of its
  // own.
  if (!inside(1, grid_record_word::header_words)) return false;
  f.n1 = whole_number(real(grid_record_word::n1));
  f.n2 = whole_number(real(grid_record_word::n2));
  if (f.n1 < 1 || f.n2 < 1) return false;
  for (int w = 0; w < 6; ++w) f.box[static_cast<std::size_t>(w)] = real(grid_record_word::box + w);
  for (int w = 0; w < 3; ++w) f.translation[static_cast<std::size_t>(w)] = real(grid_record_word::translation + w);
  for (int w = 0; w < 9; ++w) f.matrix[static_cast<std::size_t>(w)] = real(grid_record_word::matrix + w);
  const int64_t points = int64_t{f.n1} * f.n2;
  int64_t cells = 1;
  for (int w = 0; w < 3; ++w) cells *= whole_number(real(grid_record_word::cell_counts + w));
  const int64_t list = whole_number(real(grid_record_word::list_or_cell_count));
  // The tail's place depends on the point, cell and list counts, all stored as reals, so nothing
  // past the header has a fixed position.
  const int64_t tail = grid_tail_word(points, cells, list);
  if (cells < 0 || list < 0 || !inside(grid_record_word::points, 3 * points) || !inside(tail, 3)) return false;
  f.x = words(grid_x_word(points), points);
  f.y = words(grid_y_word(points), points);
  f.z = words(grid_z_word(points), points);
  std::array<int64_t, 3> lengths{};
  int64_t total = 0;
  for (int c = 0; c < 3; ++c) {
    lengths[static_cast<std::size_t>(c)] = whole_number(real(tail + c));
    // Each length is bounded before it enters total, which sizes the reads that follow.
    if (lengths[static_cast<std::size_t>(c)] < 0 || lengths[static_cast<std::size_t>(c)] > expr::max_node_program_items) {
      return false;
    }
    total += lengths[static_cast<std::size_t>(c)];
  }
  // After the three lengths come n1 u values, n2 v values, the codes of all three programs, then
  // their constants. With n1 = 3, n2 = 4 and total = 10 these start at tail + 3, + 6, + 10 and +
  // 20.
  const int64_t u_word = tail + 3, v_word = u_word + f.n1, codes_word = v_word + f.n2;
  const int64_t constants_word = codes_word + total;
  if (!inside(u_word, f.n1 + f.n2 + 2 * total)) return false;
  f.u = words(u_word, f.n1);
  f.v = words(v_word, f.n2);
  int64_t offset = 0;
  for (int c = 0; c < 3; ++c) {
    const int64_t length = lengths[static_cast<std::size_t>(c)];
    compiled_program& p = f.programs[static_cast<std::size_t>(c)];
    const std::span<const int32_t> codes = words(codes_word + offset, length);
    // Each program has as many constant words as codes, so one offset serves both lists.
    const std::span<const int32_t> constants = words(constants_word + offset, length);
    p.codes.assign(codes.begin(), codes.end());
    for (const int32_t w : constants) p.constants.push_back(real_of(w));
    offset += length;
  }
  return true;
}

// The surface at (u, v): the expressions placed as the stored grid is,
// M E + T with M by rows.
struct surface_evaluator {
  const projection_context& ctx;
  expr::expression_state& st;
  const function_surface& f;

  dvec at(double u, double v) const {
    dvec e{};
    for (std::size_t c = 0; c < 3; ++c) {
      (void)expr::evaluate_uv_expression_64(ctx.io, st, u, v, f.programs[c].view(), e[c]);
    }
    dvec x{};
    for (std::size_t r = 0; r < 3; ++r) {
      // The stored floats are widened before multiplying: the derivative steps are 1e-10 of a
      // range, a change that float arithmetic would lose.
      x[r] = static_cast<double>(f.matrix[3 * r]) * e[0] + static_cast<double>(f.matrix[3 * r + 1]) * e[1] +
             static_cast<double>(f.matrix[3 * r + 2]) * e[2] + static_cast<double>(f.translation[r]);
    }
    return x;
  }
};

// The derivative along one parameter at value s of [low, high] with step h:
// central inside, one-sided at the ends; 0 for an empty range.
template <class Eval>
dvec parameter_derivative(const Eval& eval, double s, double low, double high, double h, const dvec& here) {
  // here must be the surface point at s, since the one-sided forms use it in place of a second
  // evaluation. On [0, 1] a value of 0 takes the forward difference and 1 the backward one, so the
  // expressions are not evaluated outside the range.
  if (!(h > 0)) return {0, 0, 0};
  if (s - h > low && s + h < high) return scale(sub(eval(s + h), eval(s - h)), 0.5 / h);
  if (s - h > low) return scale(sub(here, eval(s - h)), 1 / h);
  return scale(sub(eval(s + h), here), 1 / h);
}

float real_at(std::span<const int32_t> words, int64_t i) { return real_of(words[static_cast<std::size_t>(i)]); }

}  // namespace

int32_t locate_point_on_function_surface(const projection_context& ctx, expr::expression_state& st, int32_t n,
                                         expression_surface_frame& frame) {
  if (type_of_surface(ctx.ws, n) != surface_type::function) {
    run::write_message(ctx.io, " error - pjdir works only on function surfaces");
    run::report_input_error(ctx.io);
    return projection_failed;
  }
  function_surface f;
  if (!read_function_surface(ctx.ws, n, f)) return projection_failed;
  // Start from the nearest stored grid point (the first of equal ones).
  const point3& p = frame.point;
  int64_t nearest = 0;
  float best = 0;
  for (int64_t k = 0; k < int64_t{f.n1} * f.n2; ++k) {
    const float dx = real_at(f.x, k) - p[0], dy = real_at(f.y, k) - p[1], dz = real_at(f.z, k) - p[2];
    const float d2 = dx * dx + dy * dy + dz * dz;
    // The strict comparison keeps the first of equal points, and k == 0 gives best its first
    // value.
    if (k == 0 || d2 < best) best = d2, nearest = k;
  }
  // u runs fastest in the grid: with n1 = 5, point 13 has u index 3 and v index 2.
  double u = real_at(f.u, nearest % f.n1), v = real_at(f.v, nearest / f.n1);
  // The ends of the lists serve as limits for std::clamp, which needs the first value to be no
  // greater than the last.
  const double u_min = real_at(f.u, 0), u_max = real_at(f.u, f.n1 - 1);
  const double v_min = real_at(f.v, 0), v_max = real_at(f.v, f.n2 - 1);
  const dvec diagonal{static_cast<double>(f.box[1]) - f.box[0], static_cast<double>(f.box[3]) - f.box[2],
                      static_cast<double>(f.box[5]) - f.box[4]};
  // A squared length, compared with the squared step: a box diagonal of 1000 gives 1e-6, so the
  // point must move by no more than 1e-3.
  const double tol = 1e-12 * dot(diagonal, diagonal);
  const dvec target{p[0], p[1], p[2]};
  const surface_evaluator surface{ctx, st, f};
  const double hu = 1e-10 * (u_max - u_min), hv = 1e-10 * (v_max - v_min);
  // Both lambdas read u and v by reference and so follow each update, but here has to be the
  // surface point at the current pair.
  const auto u_derivative = [&](const dvec& here) {
    return parameter_derivative([&](double s) { return surface.at(s, v); }, u, u_min, u_max, hu, here);
  };
  const auto v_derivative = [&](const dvec& here) {
    return parameter_derivative([&](double s) { return surface.at(u, s); }, v, v_min, v_max, hv, here);
  };
  dvec x = surface.at(u, v);
  double moved = 0;
  for (int count = 1;; ++count) {
    // The step takes the difference itself, not its unit vector: a unit
    // vector overshoots by 1/distance, so points near the surface diverged.
    const dvec d = sub(target, x);
    const dvec xu = u_derivative(x), xv = v_derivative(x);
    const double a = dot(xu, xu), b = dot(xv, xv);
    double du = 0, dv = 0;
    // Each parameter takes its own projection of d, without the cross term of xu and xv, so skewed
    // derivatives need more rounds. a and b are squared lengths: when xv is over 1e12 times
    // shorter than xu, only u moves.
    if (a * 1e-24 > b) {
      du = dot(xu, d) / a;
    } else if (b > 0) {
      dv = dot(xv, d) / b;
      // u stays put when xu is over a million times shorter than xv, which also keeps a zero a out
      // of the division. With both derivatives zero, neither parameter moves.
      if (b * 1e-12 <= a) du = dot(xu, d) / a;
    }
    // At an edge of the range the clamp can cancel the step; the point then stands still and the
    // test on moved ends the loop.
    u = std::clamp(u + du, u_min, u_max);
    v = std::clamp(v + dv, v_min, v_max);
    const dvec next = surface.at(u, v);
    const dvec step = sub(next, x);
    moved = dot(step, step);
    x = next;
    // At least five rounds are made, so one short early step does not pass for convergence.
    if (count < 5) continue;
    if (du == 0 && dv == 0) break;
    if (!(moved > tol) || count >= 60) break;
  }
  // Reached with a long last step only after 60 rounds; frame is then left as it came in.
  if (moved > tol) return projection_failed;
  // Taken again because the loop's derivatives belong to the point before the last step.
  const dvec xu = u_derivative(x), xv = v_derivative(x);
  dvec normal{xu[1] * xv[2] - xu[2] * xv[1], xu[2] * xv[0] - xu[0] * xv[2], xu[0] * xv[1] - xu[1] * xv[0]};
  const double nl = std::sqrt(dot(normal, normal));
  // Where the derivatives are parallel or one vanishes there is no normal, and a zero vector is
  // returned.
  if (nl != 0) normal = scale(normal, 1 / nl);
  const auto to_float = [](const dvec& w) {
    return point3{static_cast<float>(w[0]), static_cast<float>(w[1]), static_cast<float>(w[2])};
  };
  // This overwrites frame.point, the input that p refers to. The derivatives keep their full
  // length; only the normal is a unit vector.
  frame = {to_float(x), to_float(xu), to_float(xv), to_float(normal)};
  return 0;
}

}  // namespace hf::geometry
