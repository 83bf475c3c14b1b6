// Prints the results of the fitting numerics for fixed inputs, one JSON
// object a line with its inputs, for fit_reference_check.py to compare with
// numpy and scipy. Every line names its "kind"; the script has one checker a
// kind. Add a case here and (for a new kind) a checker there.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "geometry/fitting/fit_numerics.h"
#include "geometry/fitting/fit_surface_record.h"
#include "geometry/fitting/surface_knot_insertion.h"
#include "reference_json.h"

namespace {

using namespace hf::geometry;

// A deterministic value in [-1, 1) for fixture i.
float fixture_value(int i) {
  // The fraction s - floor(s) is in [0, 1) for negative s too: s = -0.3 gives 0.7, and the result
  // is 2 * 0.7 - 1 = 0.4. Every fixture below is drawn from this function, so changing it changes
  // all the dumped inputs.
  const double s = std::sin(i * 12.9898 + 0.5) * 43758.5453;
  return static_cast<float>(2.0 * (s - std::floor(s)) - 1.0);
}

// Builds one JSON object as text. The constructor writes the kind first, so each later member can
// start with a comma, and print adds the closing brace and must therefore come last. Keys are not
// escaped and have to be plain text.
class json_line {
 public:
  explicit json_line(const char* kind) { text_ = std::string("{\"kind\": \"") + kind + "\""; }
  // Nine significant digits bring a float back exactly, and print integers of up to nine digits in
  // full. The buffer holds key and value together, so a key much past 40 characters would be cut.
  json_line& number(const char* key, double v) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, ", \"%s\": %.9g", key, v);
    text_ += buffer;
    return *this;
  }
  // An empty span gives [], which is how a polynomial basis case shows that it has no weights.
  json_line& array(const char* key, std::span<const float> v) {
    text_ += std::string(", \"") + key + "\": [";
    for (size_t i = 0; i < v.size(); ++i) {
      char buffer[32];
      std::snprintf(buffer, sizeof buffer, "%s%.9g", i ? ", " : "", double(v[i]));
      text_ += buffer;
    }
    text_ += "]";
    return *this;
  }
  // The record is a nested object, so two of them can stand in one line under different keys.
  json_line& record(const char* key, const_fit_surface_record r) {
    text_ += std::string(", \"") + key + "\": {\"N1\": " + std::to_string(r.N1()) +
             ", \"N2\": " + std::to_string(r.N2()) + ", \"k1\": " + std::to_string(r.k1()) +
             ", \"k2\": " + std::to_string(r.k2()) + ", \"t1\": " + list(r.knot_vector(1)) +
             ", \"t2\": " + list(r.knot_vector(2)) + ", \"net\": " + list(r.net()) + "}";
    return *this;
  }
  void print() { std::printf("%s}\n", text_.c_str()); }

 private:
  static std::string list(const std::vector<float>& v) { return hf::geometry::fit_test::json_real_list(v); }
  std::string text_;
};

void dump_gauss_legendre() {
  // The sizes mix odd counts, which have a node at the midpoint, with even ones, which have none.
  // The last case leaves [0, 1] to cover the mapping onto another interval.
  const struct {
    float a, b;
    int32_t n;
  } cases[] = {{0, 1, 1},  {0, 1, 2},  {0, 1, 3},  {0, 1, 4},  {0, 1, 5},        {0, 1, 8},
               {0, 1, 13}, {0, 1, 20}, {0, 1, 32}, {0, 1, 49}, {0.25f, 0.75f, 7}};
  for (const auto& c : cases) {
    std::vector<float> nodes(static_cast<size_t>(c.n)), weights(static_cast<size_t>(c.n));
    gauss_legendre_rule(c.a, c.b, nodes, weights, c.n);
    json_line("gauss_legendre")
        .number("a", c.a)
        .number("b", c.b)
        .number("n", c.n)
        .array("nodes", nodes)
        .array("weights", weights)
        .print();
  }
}

void dump_basis_rows() {
  // The degree is not stored but follows as knots - nb - 1: 13 knots with nb 9 are cubic, 8 with
  // nb 5 quadratic, 7 with nb 5 linear.
  struct basis_case {
    std::vector<float> knots;
    int32_t nb;
    int32_t stride;
    std::vector<float> weights;  // empty: polynomial
    std::vector<float> xs;
  };
  const std::vector<float> cubic = {0, 0, 0, 0, 0.13f, 0.37f, 0.37f, 0.61f, 0.9f, 1, 1, 1, 1};
  // Takes in both ends of the domain, the double knot 0.37, the single knots and a value just
  // short of the end.
  const std::vector<float> cubic_x = {0, 1, 0.37f, 0.05f, 0.2f, 0.5f, 0.61f, 0.95f, 0.9999f, 0.13f, 0.9f};
  const basis_case cases[] = {
      {cubic, 9, 1, {}, cubic_x},
      {cubic, 9, 3, {1.0f, 0.5f, 2.0f, 1.5f, 0.8f, 1.2f, 3.0f, 0.7f, 1.0f}, cubic_x},
      {{-1.5f, -1.5f, -1.5f, -0.2f, 0.7f, 2.1f, 2.1f, 2.1f}, 5, 2, {}, {-1.5f, 2.1f, -0.2f, -1.0f, 0.3f, 1.9f}},
      {{0.5f, 0.5f, 0.8f, 1.1f, 1.1f, 1.7f, 1.7f}, 5, 1, {}, {0.5f, 1.7f, 1.1f, 0.6f, 1.4f}},
  };
  for (const auto& c : cases) {
    for (const float x : c.xs) {
      // The row ends at its last strided value: nb 9 with stride 3 needs 8 * 3 + 1 = 25 words. A
      // value the call failed to write would show up as -7.
      std::vector<float> values(static_cast<size_t>(c.nb - 1) * size_t(c.stride) + 1, -7.0f);
      const int32_t span = bspline_basis_row(c.knots, c.weights, c.nb, x, c.stride, values);
      std::vector<float> row;
      // Dropping the gaps makes the output independent of the stride, which is not printed.
      for (int32_t i = 0; i < c.nb; ++i) row.push_back(values[size_t(i) * size_t(c.stride)]);
      json_line("bspline_basis_row")
          .array("knots", c.knots)
          .number("nb", c.nb)
          .array("weights", c.weights)
          .number("x", x)
          .number("span", span)
          .array("values", row)
          .print();
    }
  }
}

// An m x n matrix with leading dimension lda.
struct matrix_case {
  // Storage is column-major: entry (i, j) of a is at j * lda + i. lda and ldv are the column
  // distances in a and v, and may exceed the row counts m and n.
  int32_t m, n, lda, ldv;
  std::vector<float> a;
};

matrix_case skewed_matrix(int32_t m, int32_t n, int32_t lda, int32_t ldv, int seed) {
  // Rows m to lda - 1 keep the filler 99: a 7 x 4 matrix with lda 9 has two such words a column.
  // If the numerics read them, the results would no longer fit the printed matrix.
  matrix_case c{m, n, lda, ldv, std::vector<float>(static_cast<size_t>(lda) * size_t(n), 99.0f)};
  for (int32_t j = 0; j < n; ++j)
    for (int32_t i = 0; i < m; ++i) c.a[size_t(j) * size_t(lda) + size_t(i)] = fixture_value(seed + 131 * j + i);
  return c;
}

// Rank r: a sum of r outer products.
matrix_case low_rank_matrix(int32_t m, int32_t n, int32_t r, int seed) {
  // The outer products draw on separate fixture values while m is at most 17 and n at most 23. For
  // 6 rows, q = 0 uses seed to seed + 5 and q = 1 starts at seed + 17. Float rounding leaves the
  // surplus singular values tiny, not exactly 0.
  matrix_case c{m, n, m, n, std::vector<float>(static_cast<size_t>(m) * size_t(n), 0.0f)};
  for (int32_t q = 0; q < r; ++q)
    for (int32_t j = 0; j < n; ++j)
      for (int32_t i = 0; i < m; ++i)
        c.a[size_t(j) * size_t(m) + size_t(i)] +=
            fixture_value(seed + 17 * q + i) * fixture_value(seed + 1000 + 23 * q + j);
  return c;
}

// Copies the rows x cols part column by column and leaves the padding out, so 7 x 4 with ld 9
// gives 28 values. The reader needs only the row count to rebuild the matrix.
std::vector<float> packed(const matrix_case& c, std::span<const float> a, int32_t rows, int32_t cols, int32_t ld) {
  std::vector<float> out;
  for (int32_t j = 0; j < cols; ++j)
    for (int32_t i = 0; i < rows; ++i) out.push_back(a[size_t(j) * size_t(ld) + size_t(i)]);
  (void)c;
  return out;
}

void dump_decompositions() {
  // Singular values are not negative, so the sign of -3 has to go into one of the factors.
  matrix_case one{1, 1, 1, 1, {-3.0f}};
  matrix_case zero_column = skewed_matrix(8, 3, 8, 3, 40);
  // Words 8 to 15 are the whole second column, as lda is 8.
  for (int i = 0; i < 8; ++i) zero_column.a[size_t(8 + i)] = 0;
  const matrix_case cases[] = {
      skewed_matrix(7, 4, 9, 6, 1),    skewed_matrix(5, 5, 5, 5, 2), low_rank_matrix(6, 4, 2, 3), one, zero_column,
      skewed_matrix(40, 30, 40, 30, 4)};
  for (const auto& c : cases) {
    // u enters as a copy of the matrix and comes back as the factor U; c.a stays as it was for the
    // output.
    std::vector<float> u = c.a, w(static_cast<size_t>(c.n)), v(static_cast<size_t>(c.ldv) * size_t(c.n));
    const int32_t status = singular_value_decomposition(u, c.m, c.n, c.lda, w, v, c.ldv);
    json_line("singular_value_decomposition")
        .number("m", c.m)
        .number("n", c.n)
        .number("status", status)
        .array("a", packed(c, c.a, c.m, c.n, c.lda))
        .array("u", packed(c, u, c.m, c.n, c.lda))
        .array("w", w)
        .array("v", packed(c, v, c.n, c.n, c.ldv))
        .print();
  }
}

void dump_solves() {
  struct solve_case {
    matrix_case matrix;
    float tol;
  };
  // The cases cover full rank, rank 3 of 5, a cutoff of 0, a coarse cutoff of 0.3, and a zero
  // matrix, which must leave x at x0.
  const solve_case cases[] = {{skewed_matrix(7, 4, 8, 5, 11), 1e-6f},
                              {low_rank_matrix(5, 5, 3, 12), 0.00025f},
                              {skewed_matrix(6, 4, 6, 4, 13), 0.0f},
                              {skewed_matrix(9, 6, 9, 6, 14), 0.3f},
                              {matrix_case{3, 3, 3, 3, std::vector<float>(9, 0.0f)}, 0.00025f}};
  int seed = 500;
  // The seed runs on across the cases, so no two share a right-hand side: the first takes 21
  // values for b and 12 for x0, and the second starts at 533.
  for (const auto& c : cases) {
    const matrix_case& mc = c.matrix;
    std::vector<float> u = mc.a, w(static_cast<size_t>(mc.n)), v(static_cast<size_t>(mc.ldv) * size_t(mc.n));
    const int32_t status = singular_value_decomposition(u, mc.m, mc.n, mc.lda, w, v, mc.ldv);
    std::vector<float> b(3 * size_t(mc.m)), x0(3 * size_t(mc.n));
    for (auto& value : b) value = fixture_value(seed++);
    for (auto& value : x0) value = 0.25f * fixture_value(seed++);
    // The solve adds to x, so it starts from a non-zero x0 and both are printed; the solution
    // proper is their difference.
    std::vector<float> x = x0;
    solve_by_singular_values(u, mc.m, mc.n, mc.lda, mc.ldv, w, v, c.tol, b, x);
    json_line("solve_by_singular_values")
        .number("m", mc.m)
        .number("n", mc.n)
        .number("status", status)
        .number("tol", c.tol)
        .array("a", packed(mc, mc.a, mc.m, mc.n, mc.lda))
        .array("b", b)
        .array("x0", x0)
        .array("x", x)
        .print();
  }
}

// A skewed bicubic-by-biquadratic record with room for one insertion.
std::vector<int32_t> knot_insertion_fixture() {
  const std::vector<float> t1 = {0, 0, 0, 0, 0.35f, 0.6f, 1, 1, 1, 1};
  const std::vector<float> t2 = {-0.5f, -0.5f, -0.5f, -0.25f, 0.5f, 0.8f, 1.5f, 1.5f, 1.5f};
  // Ten knots of degree 3 and nine of degree 2 both give 6 control points. The record uses 4 + 19
  // + 3 * 36 = 131 of 171 words; one insertion in either direction takes it to 150.
  const int32_t m1 = int32_t(t1.size()) - 4, m2 = int32_t(t2.size()) - 3;
  std::vector<int32_t> words(static_cast<size_t>(4 + t1.size() + t2.size() + 3 * size_t(m1 + 1) * size_t(m2 + 1) + 1),
                             0);
  fit_surface_record r{words};
  // The counts go in first, because the places of the second knot vector and of the net depend on
  // them.
  r.set_counts(int32_t(t1.size()), int32_t(t2.size()), 3, 2);
  r.set_knot_vector(1, t1);
  r.set_knot_vector(2, t2);
  int q = 900;
  for (int32_t j = 1; j <= m2; ++j)
    for (int32_t i = 1; i <= m1; ++i) {
      r.set_point(1, i, j, 0.8f * float(i) + 0.3f * float(j) + 0.1f * fixture_value(q++));
      r.set_point(2, i, j, -0.2f * float(i) + 0.9f * float(j) + 0.1f * fixture_value(q++));
      r.set_point(3, i, j, 0.5f * fixture_value(q++));
    }
  return words;
}

void dump_knot_insertions() {
  // Besides values inside a span there are existing knots, 0.35 in direction 1 and 0.5 in
  // direction 2, and domain ends, 1.0 and -0.5. Whether a knot went in is printed as a result.
  const struct {
    int direction;
    float u;
  } cases[] = {{1, 0.5f}, {1, 0.35f}, {1, 0.97f}, {2, 0.1f}, {2, 0.5f}, {2, -0.4f}, {1, 1.0f}, {2, -0.5f}};
  for (const auto& c : cases) {
    // Each case starts from a fresh record, so insertions do not add up. The insertion works in
    // place, hence the copy taken before it.
    std::vector<int32_t> words = knot_insertion_fixture();
    const std::vector<int32_t> before = words;
    std::vector<float> scratch;
    fit_surface_record r{words};
    const bool done =
        c.direction == 1 ? insert_knot_direction_1(r, c.u, scratch) : insert_knot_direction_2(r, c.u, scratch);
    json_line("surface_knot_insertion")
        .number("direction", c.direction)
        .number("u", c.u)
        .number("inserted", done ? 1 : 0)
        .record("before", const_fit_surface_record{before})
        .record("after", const_fit_surface_record{words})
        .print();
  }
}

}  // namespace

// The dumps share no state, so their order only sets the order of the lines. A failed
// decomposition shows as a status in its line and does not change the exit code.
int main() {
  dump_gauss_legendre();
  dump_basis_rows();
  dump_decompositions();
  dump_solves();
  dump_knot_insertions();
  return 0;
}
