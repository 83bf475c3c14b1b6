// The command text of the fit results: number format, the passes of 50
// control point lines, knot lines of five and the closing lines.
#include "geometry/fitting/fit_command_text.h"

#include <gtest/gtest.h>

#include <bit>
#include <string>
#include <vector>

#include "geometry/fitting/fit_sizes.h"
#include "geometry/fitting/point_set_record.h"

namespace hf::geometry {
namespace fit_text_test {

struct written_line {
  std::string text;
  bool first = false;
  bool separator = false;
};

struct recorded_passes {
  std::vector<std::vector<written_line>> passes;
  std::vector<bool> more;
};

void push_real(std::vector<int32_t>& w, float v) { w.push_back(std::bit_cast<int32_t>(v)); }

// Clamped knots of count n and degree k, interior knots evenly spaced.
std::vector<float> clamped_knots(int32_t n, int32_t k) {
  std::vector<float> t;
  const int32_t inner = n - 2 * (k + 1);
  for (int32_t i = 0; i <= k; ++i) t.push_back(0.0f);
  for (int32_t i = 1; i <= inner; ++i) t.push_back(float(i) / float(inner + 1));
  for (int32_t i = 0; i <= k; ++i) t.push_back(1.0f);
  return t;
}

void push_surface(std::vector<int32_t>& w, int32_t n1, int32_t n2) {
  w.insert(w.end(), {n1, n2, 3, 3});
  for (float t : clamped_knots(n1, 3)) push_real(w, t);
  for (float t : clamped_knots(n2, 3)) push_real(w, t);
  const int64_t points = int64_t{n1 - 4} * (n2 - 4);
  for (int64_t p = 0; p < 3 * points; ++p) push_real(w, float(p));
}

// Slot 128 with no points and a tail of cubic curves of knot counts M, a
// 4 x 4 boundary-fit surface and, when fitted_n1 > 0, a fitted surface with
// no interior point and a 2 x 2 grid. Control point q of the curve loop
// holds (q, q + 0.5, -q).
std::vector<int32_t> make_tail(std::array<int32_t, 4> M, int32_t fitted_n1 = 0, int32_t fitted_n2 = 0) {
  std::vector<int32_t> w{0, 0};
  w.push_back(3);
  const size_t curves = w.size();
  w.insert(w.end(), M.begin(), M.end());
  for (int32_t m : M)
    for (float t : clamped_knots(m, 3)) push_real(w, t);
  const int32_t loop = M[0] + M[1] + M[2] + M[3] - 16 - 3;
  for (int32_t q = 0; q < loop; ++q) {
    push_real(w, float(q));
    push_real(w, float(q) + 0.5f);
    push_real(w, -float(q));
  }
  w.resize(curves + static_cast<size_t>(boundary_curves_words(M, 3)), 0);
  push_surface(w, 8, 8);
  if (fitted_n1 > 0) {
    push_surface(w, fitted_n1, fitted_n2);
    w.push_back(0);
    const size_t grid = w.size();
    w.resize(grid + static_cast<size_t>(fit_point_grid_words(2, 2)), 0);
    w[grid] = std::bit_cast<int32_t>(2.0f);
    w[grid + 1] = std::bit_cast<int32_t>(2.0f);
  }
  w[0] = static_cast<int32_t>(w.size() - 2);
  return w;
}

template <class Writer>
recorded_passes run_passes(Writer write, const std::vector<int32_t>& words, int32_t number, int max_passes = 100) {
  recorded_passes r;
  fit_command_writer_state state;
  for (int p = 0; p < max_passes; ++p) {
    r.passes.emplace_back();
    auto& lines = r.passes.back();
    const bool more = write(state, words, number, [&lines](std::string_view t, bool first, bool sep) {
      lines.push_back({std::string(t), first, sep});
    });
    r.more.push_back(more);
    number = 0;
    if (!more) break;
  }
  return r;
}

const auto surface_writer = [](fit_command_writer_state& s, const std::vector<int32_t>& w, int32_t n,
                               const fit_command_line_sink& sink) { return write_surface_commands(s, w, n, sink); };
const auto curve_writer = [](fit_command_writer_state& s, const std::vector<int32_t>& w, int32_t n,
                             const fit_command_line_sink& sink) {
  return write_boundary_curve_commands(s, w, n, sink);
};

TEST(FitCommandText, FormatsScaledExponentNumbers) {
  const struct {
    float value;
    const char* text;
  } cases[] = {{1.25f, "1.250000E+00"}, {-0.25f, "-2.500000E-01"}, {0.0f, "0.000000E+00"},
               {12345.5f, "1.234550E+04"}, {-1.0e-12f, "-1.000000E-12"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(format_fit_number(c.value), c.text);
  }
}

TEST(FitCommandText, SurfaceOfFortyByFortyPointsTakesThirtyFourPasses) {
  const std::vector<int32_t> words = make_tail({8, 8, 8, 8}, 44, 44);
  const recorded_passes r = run_passes(surface_writer, words, 7);
  ASSERT_EQ(r.passes.size(), 34u);
  const auto& first = r.passes[0];
  // Header, 44 knots in 9 lines, ";", 9 lines, ";".
  ASSERT_EQ(first.size(), 21u);
  EXPECT_EQ(first[0].text, "sd 7 bsps 3 3");
  EXPECT_EQ(first[1].text, "0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 2.702703E-02");
  EXPECT_EQ(first[9].text, "1.000000E+00 1.000000E+00 1.000000E+00 1.000000E+00");
  EXPECT_EQ(first[10].text, ";");
  EXPECT_EQ(first[20].text, ";");
  EXPECT_TRUE(first[0].first);
  EXPECT_FALSE(first[1].first);
  for (size_t p = 1; p <= 32; ++p) {
    SCOPED_TRACE(p);
    ASSERT_EQ(r.passes[p].size(), 50u);
    EXPECT_TRUE(r.passes[p][0].first);
    EXPECT_FALSE(r.passes[p][1].first);
    EXPECT_TRUE(r.more[p]);
  }
  EXPECT_EQ(r.passes[1][0].text, "0.000000E+00 1.000000E+00 2.000000E+00");
  EXPECT_EQ(r.passes[32][49].text, "4.797000E+03 4.798000E+03 4.799000E+03");
  ASSERT_EQ(r.passes[33].size(), 1u);
  EXPECT_EQ(r.passes[33][0].text, ";;");
  EXPECT_TRUE(r.passes[33][0].first);
  EXPECT_FALSE(r.passes[33][0].separator);  // the only line without one
  EXPECT_TRUE(r.passes[32][0].separator);
  EXPECT_FALSE(r.more[33]);
}

TEST(FitCommandText, WritesNothingWithoutTheResults) {
  std::vector<int32_t> no_tail{0, 0};
  EXPECT_TRUE(run_passes(surface_writer, no_tail, 7).passes[0].empty());
  EXPECT_TRUE(run_passes(curve_writer, no_tail, 12).passes[0].empty());
  // A boundary fit alone: curves, but no surface text.
  const std::vector<int32_t> boundary_only = make_tail({8, 8, 8, 8});
  const recorded_passes r = run_passes(surface_writer, boundary_only, 7);
  EXPECT_TRUE(r.passes[0].empty());
  EXPECT_FALSE(r.more[0]);
  EXPECT_FALSE(run_passes(curve_writer, boundary_only, 12).passes[0].empty());
  // A tail whose counts run past its words reads as no result.
  std::vector<int32_t> cut = make_tail({8, 8, 8, 8}, 8, 8);
  cut[0] += 40;
  cut.resize(cut.size() + 10);
  EXPECT_TRUE(run_passes(surface_writer, cut, 7).passes[0].empty());
}

TEST(FitCommandText, CurvesPassByPass) {
  // Curve 1 has exactly 50 points; the others 8 knots (4 points).
  const std::vector<int32_t> words = make_tail({54, 8, 8, 8});
  const recorded_passes r = run_passes(curve_writer, words, 12);
  ASSERT_EQ(r.passes.size(), 5u);
  const auto& p1 = r.passes[0];
  // curd, bsp3, 54 knots in 11 lines, ";", 50 points.
  ASSERT_EQ(p1.size(), 64u);
  EXPECT_EQ(p1[0].text, "curd 12");
  EXPECT_EQ(p1[1].text, "bsp3");
  EXPECT_EQ(p1[13].text, ";");
  EXPECT_EQ(p1[14].text, "0.000000E+00 5.000000E-01 0.000000E+00");
  EXPECT_EQ(p1[63].text, "4.900000E+01 4.950000E+01 -4.900000E+01");
  EXPECT_TRUE(r.more[0]);
  ASSERT_EQ(r.passes[1].size(), 1u);  // only the closing line of curve 1
  EXPECT_EQ(r.passes[1][0].text, ";;;");
  EXPECT_TRUE(r.passes[1][0].separator);
  const auto& p3 = r.passes[2];
  // bsp3, 8 knots as five and three, ";", 4 points starting at the corner, ";;;".
  ASSERT_EQ(p3.size(), 9u);
  EXPECT_EQ(p3[0].text, "bsp3");
  EXPECT_EQ(p3[1].text, "0.000000E+00 0.000000E+00 0.000000E+00 0.000000E+00 1.000000E+00");
  EXPECT_EQ(p3[2].text, "1.000000E+00 1.000000E+00 1.000000E+00");
  EXPECT_EQ(p3[4].text, p1[63].text);  // curve 2 starts at the last point of curve 1
  EXPECT_EQ(p3[8].text, ";;;");
  const auto& p5 = r.passes[4];
  EXPECT_EQ(p5[7].text, "5.800000E+01 5.850000E+01 -5.800000E+01");  // the loop's last point
  EXPECT_FALSE(r.more[4]);
  for (const auto& pass : r.passes) {
    EXPECT_TRUE(pass[0].first);
    for (size_t l = 1; l < pass.size(); ++l) EXPECT_FALSE(pass[l].first);
  }
}

TEST(FitCommandText, BusyWriterContinuesWithoutTheNewNumber) {
  const std::vector<int32_t> words = make_tail({8, 8, 8, 8}, 8, 8);
  fit_command_writer_state state;
  std::vector<std::string> lines;
  const fit_command_line_sink sink = [&lines](std::string_view t, bool, bool) { lines.emplace_back(t); };
  EXPECT_TRUE(write_surface_commands(state, words, 7, sink));
  lines.clear();
  // A second Save while busy: the 16 points and the closing line, no header.
  EXPECT_FALSE(write_surface_commands(state, words, 9, sink));
  ASSERT_EQ(lines.size(), 17u);
  EXPECT_EQ(lines[0], "0.000000E+00 1.000000E+00 2.000000E+00");
  EXPECT_EQ(lines[16], ";;");
  lines.clear();
  EXPECT_TRUE(write_surface_commands(state, words, 9, sink));
  EXPECT_EQ(lines[0], "sd 9 bsps 3 3");
}

}  // namespace fit_text_test
}  // namespace hf::geometry
