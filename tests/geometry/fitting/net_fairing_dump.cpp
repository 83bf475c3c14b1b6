// Prints the fairing kernels' results for fixed skewed nets, one JSON object
// a line (kind "net_fairing": the kernel, flags, c, the record before, the
// free directions and the net after), for net_fairing_check.py to compare
// with the least-squares optimum that numpy and scipy build on their own.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "geometry/fitting/fit_sizes.h"
#include "geometry/fitting/fit_surface_record.h"
#include "geometry/fitting/net_fairing.h"
#include "reference_json.h"

namespace {

using namespace hf::geometry;

// Runs one fairing kernel per table entry on a net made from a fixed formula, so that the input is
// repeatable without a random generator. The values are fractional parts of a scaled sine,
// stretched to the range -1 to 1, and depend on the index alone. Each case numbers its draws from
// its own seed, builds a record, lets the kernel change the net in place and prints both states.
float fairing_dump_value(int i) {
  const double s = std::sin(i * 78.233 + 0.25) * 43758.5453;
  return static_cast<float>(2.0 * (s - std::floor(s)) - 1.0);
}

std::string fairing_dump_list(std::span<const float> v) { return hf::geometry::fit_test::json_real_list(v); }

struct fairing_dump_case {
  int kernel;  // 1 first, 2 second derivatives, 3 knot removal
  // Bits 1 and 2 select the directions for kernels 1 and 2, which change nothing at 0; kernel 3
  // still fairs with 0.
  int32_t flags;
  std::vector<float> t1, t2;
  int32_t k1, k2, c;
};

void dump_fairing(const fairing_dump_case& fc, int seed) {
  const int32_t N1 = int32_t(fc.t1.size()), N2 = int32_t(fc.t2.size());
  const int32_t m1 = N1 - fc.k1 - 1, m2 = N2 - fc.k2 - 1;
  // With 10 cubic knots each way there are 6 x 6 net points, so 4 + 10 + 10 + 108 = 132 words.
  std::vector<int32_t> words(size_t(4 + N1 + N2 + 3 * m1 * m2));
  fit_surface_record r{words};
  r.set_counts(N1, N2, fc.k1, fc.k2);
  r.set_knot_vector(1, fc.t1);
  r.set_knot_vector(2, fc.t2);
  // The thousand indices per seed keep the cases' values apart: the largest case here draws 126
  // for the net and 60 for X. The order of the draws is part of the input, so an added draw
  // changes all later values of that case.
  int n = seed * 1000;
  for (int32_t j = 1; j <= m2; ++j) {
    for (int32_t i = 1; i <= m1; ++i) {
      const float a = float(i - 1) / float(m1 - 1), b = float(j - 1) / float(m2 - 1);
      r.set_point(1, i, j, a + 0.25f * b + 0.04f * fairing_dump_value(++n));
      r.set_point(2, i, j, -0.15f * a + b + 0.04f * fairing_dump_value(++n));
      r.set_point(3, i, j, 0.3f * std::cos(1.1f * float(i) - 0.8f * float(j)) + 0.2f * fairing_dump_value(++n));
    }
  }
  // One value per interior net point for each of the c directions; the outer rows and columns have
  // none. The subtraction needs at least 2 points each way, and the smallest net here has 4.
  std::vector<float> X(size_t(m1 - 2) * size_t(m2 - 2) * size_t(fc.c));
  for (float& x : X) x = fairing_dump_value(++n);
  // Copied now because the kernel overwrites the net.
  const std::vector<float> before = r.net();
  const int64_t words_needed = fc.kernel == 1   ? first_derivative_fairing_work_words(r, fc.c)
                               : fc.kernel == 2 ? second_derivative_fairing_work_words(r, fc.c)
                                                : knot_removal_fairing_work_words(fc.c);
  std::vector<float> work(static_cast<size_t>(words_needed));
  // A refused call returns false and keeps the net, so the line then shows faired 0 and equal
  // nets.
  const bool faired = fc.kernel == 1   ? fair_net_first_derivatives(fc.flags, r, X, fc.c, work)
                      : fc.kernel == 2 ? fair_net_second_derivatives(fc.flags, r, X, fc.c, work)
                                       : fair_net_knot_removal(fc.flags, r, X, fc.c, work);
  std::printf(
      "{\"kind\": \"net_fairing\", \"kernel\": %d, \"flags\": %d, \"c\": %d, \"faired\": %d, \"k1\": %d, "
      "\"k2\": %d, \"t1\": %s, \"t2\": %s, \"before\": %s, \"X\": %s, \"after\": %s}\n",
      fc.kernel, fc.flags, fc.c, faired ? 1 : 0, fc.k1, fc.k2, fairing_dump_list(fc.t1).c_str(),
      fairing_dump_list(fc.t2).c_str(), fairing_dump_list(before).c_str(), fairing_dump_list(X).c_str(),
      fairing_dump_list(r.net()).c_str());
}

}  // namespace

int main() {
  const std::vector<float> cubic1 = {0, 0, 0, 0, 0.25f, 0.6f, 1, 1, 1, 1};
  const std::vector<float> cubic2 = {0, 0, 0, 0, 0.45f, 0.8f, 1, 1, 1, 1};
  const std::vector<float> quadratic = {0, 0, 0, 0.3f, 0.65f, 1, 1, 1};
  const std::vector<float> linear = {0, 0, 0.3f, 0.55f, 1, 1};
  // The repeated 0.35 makes an empty span, and the 11 knots give 7 net points.
  const std::vector<float> double_knot = {0, 0, 0, 0, 0.35f, 0.35f, 0.7f, 1, 1, 1, 1};
  const std::vector<fairing_dump_case> cases = {
      {1, 3, cubic1, cubic2, 3, 3, 4},          {1, 1, cubic1, quadratic, 3, 2, 3},
      {1, 2, double_knot, cubic2, 3, 3, 3},     {1, 3, linear, cubic2, 1, 3, 2},
      {1, 3, cubic1, cubic2, 3, 3, 1},          {2, 1, cubic1, cubic2, 3, 3, 3},
      {2, 2, cubic1, quadratic, 3, 2, 3},       {2, 3, cubic1, cubic2, 3, 3, 4},
      {2, 3, quadratic, quadratic, 2, 2, 3},    {2, 3, linear, linear, 1, 1, 2},
      {2, 3, double_knot, cubic2, 3, 3, 3},     {3, 0, cubic1, cubic2, 3, 3, 3},
      {3, 3, double_knot, quadratic, 3, 2, 4},  {3, 0, linear, cubic2, 1, 3, 2},
  };
  // Seeds follow table order from 1, so a case inserted in the middle changes the nets of those
  // after it.
  int seed = 0;
  for (const fairing_dump_case& fc : cases) dump_fairing(fc, ++seed);
  return 0;
}
