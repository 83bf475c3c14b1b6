// The curve builder's drawing: the chord-length spline against a
// double-precision reference, its corners at repeated points, the polygon's
// ranks and widening, and the batches sent to the drawing layer.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "ui/picking/curve_builder_drawing.h"

namespace hf::ui {
namespace {

using spline_ref_point = std::array<double, 3>;

// A cubic spline by chord length in double precision, solved as a
// tridiagonal system for the second derivatives (natural or clamped ends).
struct reference_spline {
  std::vector<double> t;
  std::vector<spline_ref_point> p, m;  // points, second derivatives

  reference_spline(const std::vector<spline_ref_point>& pts, const spline_ref_point* d1, const spline_ref_point* d2) : p(pts) {
    const std::size_t n = p.size();
    t.assign(n, 0.0);
    for (std::size_t i = 1; i < n; ++i) {
      double d = 0;
      for (int c = 0; c < 3; ++c) d += (p[i][c] - p[i - 1][c]) * (p[i][c] - p[i - 1][c]);
      t[i] = t[i - 1] + std::sqrt(d);
    }
    m.assign(n, spline_ref_point{});
    for (int c = 0; c < 3; ++c) {
      std::vector<double> a(n), b(n), cc(n), r(n);
      for (std::size_t i = 1; i + 1 < n; ++i) {
        const double h0 = t[i] - t[i - 1], h1 = t[i + 1] - t[i];
        a[i] = h0 / 6;
        b[i] = (h0 + h1) / 3;
        cc[i] = h1 / 6;
        r[i] = (p[i + 1][c] - p[i][c]) / h1 - (p[i][c] - p[i - 1][c]) / h0;
      }
      const double hf = t[1] - t[0], hl = t[n - 1] - t[n - 2];
      if (d1) {
        b[0] = hf / 3, cc[0] = hf / 6, r[0] = (p[1][c] - p[0][c]) / hf - (*d1)[c];
      } else {
        b[0] = 1, cc[0] = 0, r[0] = 0;
      }
      if (d2) {
        a[n - 1] = hl / 6, b[n - 1] = hl / 3, r[n - 1] = (*d2)[c] - (p[n - 1][c] - p[n - 2][c]) / hl;
      } else {
        a[n - 1] = 0, b[n - 1] = 1, r[n - 1] = 0;
      }
      for (std::size_t i = 1; i < n; ++i) {
        const double f = a[i] / b[i - 1];
        b[i] -= f * cc[i - 1];
        r[i] -= f * r[i - 1];
      }
      m[n - 1][c] = r[n - 1] / b[n - 1];
      for (std::size_t i = n - 1; i-- > 0;) m[i][c] = (r[i] - cc[i] * m[i + 1][c]) / b[i];
    }
  }
};

std::vector<float> flat_points(const std::vector<spline_ref_point>& pts) {
  std::vector<float> f;
  for (const spline_ref_point& q : pts)
    for (double v : q) f.push_back(static_cast<float>(v));
  return f;
}

// A pen that records every polyline in model x, y (the identity projection
// on x, y; pixel scale 50).
struct curve_recording_pen {
  std::vector<std::vector<float>> lines;
  curve_pen pen;
  curve_recording_pen() {
    pen.to_pixel = [](float x, float y, float) { return std::array<float, 2>{x, y}; };
    pen.polyline = [this](std::span<const float> xy) { lines.emplace_back(xy.begin(), xy.end()); };
    pen.pixel_scale = 50;
  }
  std::size_t vertices() const {
    std::size_t n = 0;
    for (const auto& l : lines) n += l.size() / 2;
    return n;
  }
};

struct curve_spline_arrays {
  explicit curve_spline_arrays(std::size_t n) : t(n, undefined_word), s(3 * n, 0.0f), w(3 * n, 0.0f) {}
  std::vector<int32_t> t;
  std::vector<float> s, w;
};

const std::array<float, 3> spline_free_end{1.0e30f, 1.0e30f, 1.0e30f};

TEST(CurveBuilderSpline, SecondDerivativesMatchDoublePrecisionSpline) {
  // A skewed, unevenly spaced space curve.
  const std::vector<spline_ref_point> pts{{0, 0, 0}, {1.3, 0.4, 0.2}, {2.1, 1.7, -0.3}, {2.4, 3.2, 0.9}, {4.0, 3.6, 1.1}};
  const std::vector<float> p = flat_points(pts);
  const spline_ref_point d1{1.0, 0.5, -0.25}, d2{0.2, -1.0, 0.7};
  struct ends {
    bool first, last;
  };
  for (const ends e : {ends{false, false}, ends{true, false}, ends{true, true}}) {
    curve_spline_arrays a(pts.size());
    const std::array<float, 3> f1 = e.first ? std::array<float, 3>{1.0f, 0.5f, -0.25f} : spline_free_end;
    const std::array<float, 3> f2 = e.last ? std::array<float, 3>{0.2f, -1.0f, 0.7f} : spline_free_end;
    curve_recording_pen rec;
    draw_spline_through_points(rec.pen, 2, a.t, p, a.s, a.w, 5, f1, f2);
    EXPECT_TRUE(rec.lines.empty());  // mode 2 only recomputes
    const reference_spline ref(pts, e.first ? &d1 : nullptr, e.last ? &d2 : nullptr);
    for (std::size_t i = 0; i < pts.size(); ++i) {
      EXPECT_NEAR(std::bit_cast<float>(a.t[i]), ref.t[i], 1e-5);
      for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(a.s[3 * i + c], ref.m[i][c], 2e-4) << i << " " << c;
    }
  }
}

TEST(CurveBuilderSpline, DrawnPointsLieOnTheSpline) {
  const std::vector<spline_ref_point> pts{{0, 0, 0}, {1, 2, 0}, {3, 1, 0}, {4, 4, 0}};
  const std::vector<float> p = flat_points(pts);
  curve_spline_arrays a(4);
  curve_recording_pen rec;
  draw_spline_through_points(rec.pen, 1, a.t, p, a.s, a.w, 4, spline_free_end, spline_free_end);
  ASSERT_EQ(rec.lines.size(), 1u);
  const reference_spline ref(pts, nullptr, nullptr);
  const std::vector<float>& xy = rec.lines[0];
  // Every drawn vertex solves the reference piece it falls in.
  std::size_t v = 0;
  for (std::size_t seg = 0; seg + 1 < pts.size(); ++seg) {
    const double h = ref.t[seg + 1] - ref.t[seg];
    std::size_t pieces = 0;
    while (v + pieces * 2 < xy.size()) {
      ++pieces;
      const float x = xy[v + 2 * pieces], y = xy[v + 2 * pieces + 1];
      if (x == static_cast<float>(pts[seg + 1][0]) && y == static_cast<float>(pts[seg + 1][1])) break;
    }
    for (std::size_t i = 1; i < pieces; ++i) {
      const double b = double(i) / double(pieces), aa = 1 - b;
      for (int c = 0; c < 2; ++c) {
        const double want = aa * pts[seg][c] + b * pts[seg + 1][c] +
                            ((aa * aa * aa - aa) * ref.m[seg][c] + (b * b * b - b) * ref.m[seg + 1][c]) * h * h / 6;
        EXPECT_NEAR(xy[v + 2 * i + c], want, 1e-4);
      }
    }
    EXPECT_GT(pieces, 1u);  // curved pieces are split
    v += 2 * pieces;
  }
  EXPECT_EQ(v + 2, xy.size());
}

TEST(CurveBuilderSpline, RepeatedPointsMakeCornersAndUndefinedPointsAreSkipped) {
  const float u = std::bit_cast<float>(undefined_word);
  // A, B, B, B, undefined, C: three equal points give two corners; the
  // undefined row between is skipped.
  const std::vector<float> p{0, 0, 0, 1, 1, 0, 1, 1, 0, 1, 1, 0, u, 5, 5, 2, 0, 0};
  curve_spline_arrays a(6);
  curve_recording_pen rec;
  draw_spline_through_points(rec.pen, 1, a.t, p, a.s, a.w, 6, spline_free_end, spline_free_end);
  EXPECT_EQ(a.t[4], undefined_word);
  EXPECT_EQ(a.t[1], a.t[2]);
  // Two two-point runs: natural ends everywhere make them straight, one piece each.
  EXPECT_FLOAT_EQ(a.s[3 * 0], 0.0f);
  EXPECT_FLOAT_EQ(a.s[3 * 1], 0.0f);
  EXPECT_TRUE(is_undefined_word(a.s[3 * 2]));  // the middle run is not solved
  EXPECT_FLOAT_EQ(a.s[3 * 3], 0.0f);
  ASSERT_EQ(rec.lines.size(), 1u);
  EXPECT_EQ(rec.lines[0], (std::vector<float>{0, 0, 1, 1, 2, 0}));  // no zero-length piece
}

TEST(CurveBuilderSpline, FewerThanTwoDistinctPointsDrawNothing) {
  const std::vector<float> p{1, 2, 3, 1, 2, 3, 1, 2, 3};
  curve_spline_arrays a(3);
  curve_recording_pen rec;
  draw_spline_through_points(rec.pen, 1, a.t, p, a.s, a.w, 3, spline_free_end, spline_free_end);
  draw_spline_through_points(rec.pen, 0, a.t, p, a.s, a.w, 3, spline_free_end, spline_free_end);
  EXPECT_TRUE(rec.lines.empty());
  draw_curve_point_polygon(rec.pen, 1, a.t, std::span<const float>(p).first(3), 1, 1, 1);
  EXPECT_TRUE(rec.lines.empty());
}

TEST(CurveBuilderSpline, EndVectorPresenceFollowsTheSignedWordOfItsFirstComponent) {
  EXPECT_FALSE(end_derivative_present({1.0e30f, 0, 0}));
  EXPECT_TRUE(end_derivative_present({-1.0e30f, 0, 0}));
  EXPECT_TRUE(end_derivative_present({0.98e30f, 0, 0}));
  // A given first-end derivative bends the first piece.
  const std::vector<float> p{0, 0, 0, 1, 0, 0, 2, 0, 0};
  curve_spline_arrays a(3), b(3);
  curve_recording_pen rec;
  draw_spline_through_points(rec.pen, 2, a.t, p, a.s, a.w, 3, {1.0e30f, 5, 5}, spline_free_end);
  draw_spline_through_points(rec.pen, 2, b.t, p, b.s, b.w, 3, {-1.0e30f, 5, 5}, spline_free_end);
  EXPECT_FLOAT_EQ(a.s[1], 0.0f);
  EXPECT_NE(b.s[0], 0.0f);
}

TEST(CurveBuilderSpline, RedrawWithoutRecomputationRepeatsThePictureInBatches) {
  // A tight curve over many points: batches of at most the capacity, each
  // starting where the last one ended.
  std::vector<float> p;
  for (int i = 0; i < 40; ++i) {
    p.push_back(std::cos(0.7f * i) * 3);
    p.push_back(std::sin(0.7f * i) * 3);
    p.push_back(0.1f * i);
  }
  curve_spline_arrays a(40);
  curve_recording_pen first, again;
  draw_spline_through_points(first.pen, 1, a.t, p, a.s, a.w, 40, spline_free_end, spline_free_end);
  draw_spline_through_points(again.pen, 0, a.t, p, a.s, a.w, 40, spline_free_end, spline_free_end);
  EXPECT_EQ(first.lines, again.lines);  // in exclusive-or the second erases the first
  ASSERT_GT(first.lines.size(), 1u);
  for (std::size_t k = 0; k < first.lines.size(); ++k) {
    EXPECT_LE(first.lines[k].size(), 200u);
    if (k > 0) {
      const auto& prev = first.lines[k - 1];
      EXPECT_EQ(first.lines[k][0], prev[prev.size() - 2]);
      EXPECT_EQ(first.lines[k][1], prev[prev.size() - 1]);
    }
  }
}

TEST(CurveBuilderPolygon, RanksJoinDefinedNeighboursAndTheRangeWidens) {
  const float u = std::bit_cast<float>(undefined_word);
  const std::vector<float> p{0, 0, 0, u, u, u, 2, 0, 0, 3, 1, 0, u, 0, 0};
  std::vector<int32_t> t(5, 0);
  curve_recording_pen rec;
  draw_curve_point_polygon(rec.pen, 1, t, p, 5, 1, 5);
  EXPECT_EQ(t, (std::vector<int32_t>{1, -2, 2, 3, -4}));
  ASSERT_EQ(rec.lines.size(), 2u);
  EXPECT_EQ(rec.lines[0], (std::vector<float>{0, 0, 2, 0}));
  EXPECT_EQ(rec.lines[1], (std::vector<float>{2, 0, 3, 1}));
  // Range 2..2 (an undefined row) widens to 1..3 and draws its one segment.
  rec.lines.clear();
  int32_t lo = 2, hi = 2;
  redraw_polygon_near_point(rec.pen, t, p, 5, lo, hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 3);
  EXPECT_EQ(rec.lines.size(), 1u);
  // At the very start of a list both ends come out as 1: hi becomes 2.
  const std::vector<float> q{0, 0, 0, u, 0, 0, u, 0, 0};
  std::vector<int32_t> tq(3, 0);
  draw_curve_point_polygon(rec.pen, 1, tq, q, 3, 1, 1);
  lo = 1, hi = 1;
  redraw_polygon_near_point(rec.pen, tq, q, 3, lo, hi);
  EXPECT_EQ(lo, 1);
  EXPECT_EQ(hi, 2);
}

TEST(CurveBuilderMarkers, CrossesAndTheMovingBox) {
  const float u = std::bit_cast<float>(undefined_word);
  curve_recording_pen rec;
  std::vector<int32_t> colours;
  rec.pen.colour = [&colours](int32_t c) { colours.push_back(c); };
  draw_point_crosses(rec.pen, std::vector<float>{10, 20, 0, u, 1, 1}, 2);
  ASSERT_EQ(rec.lines.size(), 2u);
  EXPECT_EQ(rec.lines[0], (std::vector<float>{8, 22, 12, 18}));
  EXPECT_EQ(rec.lines[1], (std::vector<float>{12, 22, 8, 18}));
  rec.lines.clear();
  std::array<float, 3> held{u, u, u};
  draw_current_point_box(rec.pen, {10, 10, 0}, held, 1);
  draw_current_point_box(rec.pen, {20, 10, 0}, held, 1);
  EXPECT_EQ(held, (std::array<float, 3>{20, 10, 0}));
  ASSERT_EQ(rec.lines.size(), 3u);  // drawn, erased, drawn at the new place
  EXPECT_EQ(rec.lines[0], rec.lines[1]);
  EXPECT_EQ(rec.lines[2][0], 15.0f);
  EXPECT_EQ(colours, (std::vector<int32_t>{1, -1, 1}));
}

}  // namespace
}  // namespace hf::ui
