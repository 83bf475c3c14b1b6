// Surfaces stored as the adaptive grid of a B-spline: csps (the bicubic
// interpolant of a typed point table, with optional derivatives along its
// sides) and bsps/nrbs (typed degrees, knot lists, weights and control
// points). Both keep a bucketed grid record of type 29.
#include <algorithm>
#include <cmath>
#include <limits>

#include "geometry/surfaces/adaptive_bspline_grid.h"
#include "geometry/surfaces/bicubic_interpolation.h"
#include "geometry/surfaces/surface_definition.h"
#include "run/input/keyword_reader.h"
#include "run/input/number_readers.h"
#include "run/input/prompted_readers.h"

namespace hf::geometry {
namespace {

constexpr float grid_tolerance = 2.5e-5f;
constexpr int32_t grid_start_count = 3;
constexpr int32_t max_degree = 49;
// Points one B-spline grid may take: doubles while it is refined, words
// once stored.
constexpr int64_t max_grid_points = 4'000'000;

// Room for count values of `words_each` words beyond what is in use, within
// what the work space can still give.
bool work_space_can_hold(const run::work_space& ws, int64_t count, int64_t words_each) {
  return count <= std::numeric_limits<int32_t>::max() / words_each && ws.has_room_for(words_each * count + 64);
}

bool read_vector(surface_reader_context& ctx, vector3& v) {
  float x = 0, y = 0, z = 0;
  if (!read_surface_value(ctx, " next x-coordinate:", x) || !read_surface_value(ctx, " next y-coordinate:", y) ||
      !read_surface_value(ctx, " next z-coordinate:", z)) {
    return false;
  }
  v = {x, y, z};
  return true;
}

// The grid of s, bucketed and appended as the surface's block.
void store_bspline_grid(surface_reader_context& ctx, surface_reader_call& call, const bspline_surface& s,
                        const surface_transformation& t, bool points_only) {
  bspline_grid_limits limits;
  bspline_point_grid grid;
  if (!evaluate_nurbs_surface_grid_growing(s, grid_tolerance, grid_start_count, limits, max_grid_points, grid) ||
      !work_space_can_hold(ctx.ws, static_cast<int64_t>(grid.points.size()), 5)) {
    refuse_surface(ctx, call, " error - surface grid is too large for the work space", reader_status::invalid_input);
    return;
  }
  const surface_grid_points points = copy_double_grid_to_real(grid);
  const std::vector<int32_t> reserved(static_cast<std::size_t>(points.n1 + points.n2 + 3), 0);
  bucketed_grid_request request;
  request.grid = &points;
  request.transformation = t;
  request.word12 = grid_word12::cell_count;
  request.option = 0;
  request.tail = reserved;
  request.collapse_tolerance = ctx.services.small_gap_tolerance ? ctx.services.small_gap_tolerance() : 1.0e-6f;
  request.points_only = points_only;
  if (!store_surface_grid(ctx, call, request)) return;
  call.status = reader_status::complete;
}

// One knot list: values until ";" with the multiplicity rules of a clamped
// list of the given degree. Empty optional on an error (written) or the end
// of input (status left input_ended).
enum class knot_list_result { read, refused, ended };

knot_list_result read_knot_list(surface_reader_context& ctx, surface_reader_call& call, int32_t degree, char axis,
                                std::vector<double>& knots) {
  const std::string a(1, axis);
  const std::string first_prompt = " position of next " + a + "-knot point or ; :";
  const std::string value_prompt = " s-coordinate of next " + a + "-knot:";
  const auto refuse = [&](const std::string& message) {
    refuse_surface(ctx, call, message, reader_status::invalid_input);
    return knot_list_result::refused;
  };
  knots.clear();
  int32_t run = 0;  // length of the run of equal values the last knot belongs to
  bool starting_run = true;
  for (;;) {
    std::string terminator;
    const run::list_end end = run::read_list_end(ctx.io, first_prompt, terminator);
    if (end == run::list_end::failed) return knot_list_result::ended;
    if (end == run::list_end::bad_terminator) return refuse(" error - improper delimiter for knot data");
    if (end == run::list_end::ended) break;
    float value = 0;
    if (!run::read_real_value(ctx.io, value_prompt, value)) return knot_list_result::ended;
    const double t = value;
    const std::size_t k = knots.size();  // knots before this one
    if (k == 0) {
      run = 1;
    } else if (k <= static_cast<std::size_t>(degree)) {
      if (t != knots.front()) return refuse(" error - bad multiplicity of " + a + "-knots at first endpoint");
      ++run;
    } else if (t < knots.back()) {
      return refuse(" error - knot sequence must be monotone non-decreasing");
    } else if (t > knots.back()) {
      const bool allowed_start = starting_run && k == static_cast<std::size_t>(degree) + 1;
      if (run >= degree + 1 && !allowed_start) return refuse(" error - multiplicity greater than degree not supported");
      starting_run = false;
      run = 1;
    } else {
      ++run;
    }
    knots.push_back(t);
  }
  const std::size_t n = knots.size(), p1 = static_cast<std::size_t>(degree) + 1;
  if (n < 2 * p1) return refuse(" error - too few " + a + "-knots specified");
  for (std::size_t i = n - p1; i < n; ++i) {
    if (knots[i] != knots[n - 1]) return refuse(" error - bad multiplicity of " + a + "-knots at last endpoint");
  }
  if (knots[n - p1 - 1] == knots[n - 1]) return refuse(" error - multiplicity greater than degree not supported");
  return knot_list_result::read;
}

bool read_degree(surface_reader_context& ctx, surface_reader_call& call, std::string_view prompt, int32_t& degree) {
  if (!run::read_integer_value(ctx.io, prompt, degree)) return false;
  if (degree < 1 || degree > max_degree) {
    refuse_surface(ctx, call, " error - degree must be positive and < 50", reader_status::invalid_input);
    return false;
  }
  return true;
}

// The word ";" after a list of numbers; false (refused) otherwise.
bool read_semicolon(surface_reader_context& ctx, surface_reader_call& call, std::string_view message) {
  std::string word;
  if (run::read_keyword(ctx.io, " ; required:", word) != 0) return false;
  if (!run::keyword_is(word, ";")) {
    refuse_surface(ctx, call, message, reader_status::invalid_input);
    return false;
  }
  return true;
}

}  // namespace

// csps: rows, columns, the boundary flag, the derivative vectors of the
// flagged sides, the table column by column, a transformation.
void read_sd_csps(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  ctx.current.set_type(surface_type::bspline);
  int32_t rows = 0, columns = 0;
  if (!run::read_integer_value(ctx.io, " number of rows in the surface:", rows)) return;
  if (rows < 2) return refuse_surface(ctx, call, " error - must have more than 1 row of data", reader_status::invalid_input);
  if (!run::read_integer_value(ctx.io, " number of columns in the surface:", columns)) return;
  if (columns < 2) {
    return refuse_surface(ctx, call, " error - must have more than 1 column of data", reader_status::invalid_input);
  }
  std::string flag;
  if (run::read_keyword(ctx.io, " Boundary Flag:", flag) != 0) return;
  flag.resize(8, ' ');
  bool sides[4] = {};
  for (std::size_t k = 0; k < 4; ++k) {
    if (flag[k] != '0' && flag[k] != '1') {
      return refuse_surface(ctx, call, " error - illegal boundary flag", reader_status::invalid_input);
    }
    sides[k] = flag[k] == '1';
  }
  const int64_t points = int64_t{rows} * columns;
  // The table, its net and the grid's first lines, as doubles.
  if (!work_space_can_hold(ctx.ws, points + 2 * (rows + columns) + 8, 12)) {
    return refuse_surface(ctx, call, " error - point table is too large for the work space",
                          reader_status::out_of_range);
  }
  boundary_set sets[4];
  for (std::size_t k = 0; k < 4; ++k) {
    if (!sides[k]) continue;
    sets[k].vectors.resize(static_cast<std::size_t>(k < 2 ? columns : rows));
    for (vector3& v : sets[k].vectors) {
      if (!read_vector(ctx, v)) return;
    }
  }
  // The table grows as its points are read: the counts alone claim nothing.
  std::vector<vector3> table;
  for (int64_t k = 0; k < points; ++k) {
    vector3 p{};
    if (!read_vector(ctx, p)) return;
    table.push_back(p);
  }
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;

  std::vector<double> u(static_cast<std::size_t>(rows)), v(static_cast<std::size_t>(columns));
  for (int32_t i = 0; i < rows; ++i) u[static_cast<std::size_t>(i)] = static_cast<double>(i) / (rows - 1);
  for (int32_t j = 0; j < columns; ++j) v[static_cast<std::size_t>(j)] = static_cast<double>(j) / (columns - 1);
  bspline_surface s;
  if (!fit_bicubic_surface(table, u, v, sets[0], sets[1], sets[2], sets[3], s.points)) {
    return refuse_surface(ctx, call, " error - point table cannot be interpolated", reader_status::invalid_input);
  }
  s.ord1 = s.ord2 = 4;
  s.m1 = rows + 2;
  s.m2 = columns + 2;
  const std::vector<double> uk = clamped_cubic_knots(u), vk = clamped_cubic_knots(v);
  s.knots = uk;
  s.knots.insert(s.knots.end(), vk.begin(), vk.end());
  s.polynomial = true;
  store_bspline_grid(ctx, call, s, t, false);
}

// bsps (call.kind 0) and nrbs (1): degrees, knot lists, the weights of
// nrbs, the control points, a transformation.
void read_sd_bspline(surface_reader_context& ctx, surface_reader_call& call) {
  call.status = reader_status::input_ended;
  ctx.current.set_type(surface_type::bspline);
  const bool rational = call.kind == 1;
  int32_t p = 0, q = 0;
  if (!read_degree(ctx, call, " degree in the i-direction:", p)) return;
  if (!read_degree(ctx, call, " degree in the j-direction:", q)) return;
  std::vector<double> ik, jk;
  if (read_knot_list(ctx, call, p, 'i', ik) != knot_list_result::read) return;
  if (read_knot_list(ctx, call, q, 'j', jk) != knot_list_result::read) return;
  const int64_t m1 = static_cast<int64_t>(ik.size()) - p - 1, m2 = static_cast<int64_t>(jk.size()) - q - 1;
  const int64_t count = m1 * m2;
  if (!work_space_can_hold(ctx.ws, count, 8)) {
    return refuse_surface(ctx, call, " error - B-spline surface is too large for the work space",
                          reader_status::out_of_range);
  }
  bspline_surface s;
  s.ord1 = p + 1;
  s.ord2 = q + 1;
  s.m1 = static_cast<int32_t>(m1);
  s.m2 = static_cast<int32_t>(m2);
  s.polynomial = !rational;
  // Weights and control points grow as they are read.
  if (rational) {
    for (int64_t k = 0; k < count; ++k) {
      float value = 0;
      if (!run::read_real_value(ctx.io, " next weight:", value)) return;
      if (!(value > 0.0f)) {
        return refuse_surface(ctx, call, " error - weights must be non-negative", reader_status::invalid_input);
      }
      s.weights.push_back(value);
    }
    if (!read_semicolon(ctx, call, " error - wrong number of weights")) return;
  }
  for (int64_t k = 0; k < count; ++k) {
    float x = 0, y = 0, z = 0;
    if (!run::read_real_value(ctx.io, " next control pt. x-coordinate:", x) ||
        !run::read_real_value(ctx.io, " next control pt. y-coordinate:", y) ||
        !run::read_real_value(ctx.io, " next control pt. z-coordinate:", z)) {
      return;
    }
    s.points.push_back({x, y, z});
  }
  if (!rational) s.weights.assign(s.points.size(), 1.0);
  if (!read_semicolon(ctx, call, " error - wrong number of control points")) return;
  surface_transformation t = identity_transformation;
  if (!ctx.services.read_transformation || !ctx.services.read_transformation(ctx.io, t)) return;
  s.knots = ik;
  s.knots.insert(s.knots.end(), jk.begin(), jk.end());
  s.ua = ik[static_cast<std::size_t>(p)];
  s.ub = ik[static_cast<std::size_t>(m1)];
  s.va = jk[static_cast<std::size_t>(q)];
  s.vb = jk[static_cast<std::size_t>(m2)];
  store_bspline_grid(ctx, call, s, t, true);
}

}  // namespace hf::geometry
