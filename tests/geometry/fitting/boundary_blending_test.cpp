// Initial net by boundary blending.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "geometry/fitting/boundary_blending.h"
#include "fit_record_fixtures.h"

namespace hf::geometry {
namespace {

using blend_point = std::array<float, 3>;

// A net of m1 x m2 points (3 values a point) from f(i, j).
template <class F>
std::vector<float> blend_net_from(int32_t m1, int32_t m2, F f) {
  std::vector<float> net(3 * size_t(m1) * size_t(m2));
  for (int32_t j = 1; j <= m2; ++j)
    for (int32_t i = 1; i <= m1; ++i) {
      const blend_point p = f(i, j);
      for (size_t c = 0; c < 3; ++c) net[3 * (static_cast<size_t>(j - 1) * size_t(m1) + size_t(i - 1)) + c] = p[c];
    }
  return net;
}

blend_point blend_net_point(const std::vector<float>& net, int32_t m1, int32_t i, int32_t j) {
  const size_t q = 3 * (static_cast<size_t>(j - 1) * size_t(m1) + size_t(i - 1));
  return {net[q], net[q + 1], net[q + 2]};
}

// The plain Coons patch of the boundary points (index weights).
blend_point plain_coons_point(const std::vector<float>& net, int32_t m1, int32_t m2, int32_t i, int32_t j) {
  const float s = float(m1 - i) / float(m1 - 1), t = float(m2 - j) / float(m2 - 1);
  blend_point p{};
  for (size_t c = 0; c < 3; ++c)
    p[c] = s * blend_net_point(net, m1, 1, j)[c] + (1 - s) * blend_net_point(net, m1, m1, j)[c] +
           t * blend_net_point(net, m1, i, 1)[c] + (1 - t) * blend_net_point(net, m1, i, m2)[c] -
           t * (s * blend_net_point(net, m1, 1, 1)[c] + (1 - s) * blend_net_point(net, m1, m1, 1)[c]) -
           (1 - t) * (s * blend_net_point(net, m1, 1, m2)[c] + (1 - s) * blend_net_point(net, m1, m1, m2)[c]);
  return p;
}

void expect_near_blend_point(const blend_point& a, const blend_point& b, float tol, int32_t i, int32_t j) {
  for (size_t c = 0; c < 3; ++c) EXPECT_NEAR(a[c], b[c], tol) << i << " " << j << " " << c;
}

TEST(BoundaryBlending, StraightBoundariesGiveTheBilinearNet) {
  // A skewed, non-planar quadrilateral; evenly spaced boundary points.
  const blend_point c11 = {0.1f, -0.2f, 0.3f}, cm1 = {2.3f, 0.4f, -0.1f}, c1m = {-0.4f, 1.9f, 0.8f},
                    cmm = {1.7f, 2.6f, 1.4f};
  const int32_t m1 = 6, m2 = 5;
  const auto bilinear = [&](int32_t i, int32_t j) {
    const float s = float(m1 - i) / float(m1 - 1), t = float(m2 - j) / float(m2 - 1);
    blend_point p{};
    for (size_t c = 0; c < 3; ++c)
      p[c] = s * t * c11[c] + (1 - s) * t * cm1[c] + s * (1 - t) * c1m[c] + (1 - s) * (1 - t) * cmm[c];
    return p;
  };
  std::vector<float> net = blend_net_from(m1, m2, [&](int32_t i, int32_t j) {
    const bool boundary = i == 1 || i == m1 || j == 1 || j == m2;
    return boundary ? bilinear(i, j) : blend_point{99, 99, 99};
  });
  std::vector<float> s(static_cast<size_t>(m1)), t(static_cast<size_t>(m2));
  blend_net(net, m1, m2, s, t);
  for (int32_t j = 1; j <= m2; ++j)
    for (int32_t i = 1; i <= m1; ++i)
      expect_near_blend_point(blend_net_point(net, m1, i, j), bilinear(i, j), 2e-6f, i, j);
}

TEST(BoundaryBlending, TwoRowsHaveNoInterior) {
  for (const auto& [m1, m2] : {std::pair{2, 5}, std::pair{4, 2}}) {
    std::vector<float> net = blend_net_from(m1, m2, [](int32_t i, int32_t j) {
      return blend_point{float(i) + fit_fixtures::jitter(i + 7 * j), float(j), fit_fixtures::jitter(i * j)};
    });
    const std::vector<float> before = net;
    std::vector<float> s(static_cast<size_t>(m1)), t(static_cast<size_t>(m2));
    blend_net(net, m1, m2, s, t);
    EXPECT_EQ(net, before);
    EXPECT_EQ(s.front(), 1.0f);
    EXPECT_EQ(s.back(), 0.0f);
    EXPECT_EQ(t.front(), 1.0f);
    EXPECT_EQ(t.back(), 0.0f);
  }
}

TEST(BoundaryBlending, WidePatchAndClosedEdgesGiveThePlainCoonsPatch) {
  const int32_t m1 = 7, m2 = 6;
  const float pi = 3.1415927f;
  // Wide: opposite boundaries bulge apart, so every width exceeds the
  // chords it is compared with.
  const auto wide = [&](int32_t i, int32_t j) {
    const float x = float(i - 1) / float(m1 - 1), y = float(j - 1) / float(m2 - 1);
    return blend_point{x + 0.2f * y, y, 0.3f * std::sin(pi * x) * (1 - 2 * y) + 0.2f * std::sin(pi * y) * (1 - 2 * x)};
  };
  // Closed: a tube whose first and last columns are the same seam, so the
  // chords of the first and last rows are 0; the seam is its shortest line.
  const auto closed = [&](int32_t i, int32_t j) {
    const float x = float(i - 1) / float(m1 - 1);
    const float phi = j == m2 ? 0.0f : 2 * pi * float(j - 1) / float(m2 - 1);
    const float radius = 1 + x * (0.3f + 0.4f * std::sin(phi / 2) * std::sin(phi / 2));
    return blend_point{radius * std::cos(phi) + 0.1f * std::sin(pi * x), radius * std::sin(phi), x};
  };
  for (int shape = 0; shape < 2; ++shape) {
    const std::vector<float> boundary = shape == 0 ? blend_net_from(m1, m2, wide) : blend_net_from(m1, m2, closed);
    std::vector<float> net = boundary;
    std::vector<float> s(static_cast<size_t>(m1)), t(static_cast<size_t>(m2));
    blend_net(net, m1, m2, s, t);
    for (int32_t j = 2; j < m2; ++j)
      for (int32_t i = 2; i < m1; ++i)
        expect_near_blend_point(blend_net_point(net, m1, i, j), plain_coons_point(boundary, m1, m2, i, j), 2e-6f, i, j);
  }
}

TEST(BoundaryBlending, NarrowPatchDampsACurvedBoundary) {
  // A tapering patch whose long first row bulges: at row 2 the patch is
  // 0.775 times as wide as that row's chord, so its bulge enters scaled by
  // 0.775 and the rest of the point comes from the chord.
  const int32_t m1 = 5, m2 = 9;
  std::vector<float> net = blend_net_from(m1, m2, [&](int32_t i, int32_t j) {
    const float x = float(i - 1) / float(m1 - 1), y = float(j - 1) / float(m2 - 1);
    const float bend = i == 1 ? 0.8f * std::sin(3.1415927f * y) : 0.0f;
    return blend_point{x - bend, (1 - 0.9f * x) * (2 * y - 1), 0.0f};
  });
  const std::vector<float> boundary = net;
  std::vector<float> s(static_cast<size_t>(m1)), t(static_cast<size_t>(m2));
  blend_net(net, m1, m2, s, t);
  const blend_point damped = blend_net_point(net, m1, 2, 5), plain = plain_coons_point(boundary, m1, m2, 2, 5);
  // s(2) (1 - r) times the bulge 0.8: 0.75 * 0.225 * 0.8.
  EXPECT_NEAR(damped[0] - plain[0], 0.135f, 1e-5f);
  EXPECT_NEAR(damped[1], plain[1], 1e-6f);
}

TEST(BoundaryBlending, RecordAndGridFormsAgreeWithTheNetForm) {
  std::vector<int32_t> words =
      fit_fixtures::make_record({0, 0, 0, 0, 0.3f, 0.6f, 1, 1, 1, 1}, {0, 0, 0, 0, 0.5f, 1, 1, 1, 1}, 3, 3);
  fit_surface_record r{words};
  const int32_t m1 = r.m1(), m2 = r.m2();
  // Bend one boundary so that damping takes part.
  for (int32_t j = 1; j <= m2; ++j) r.set_point(3, 1, j, 2.0f * fit_fixtures::jitter(j));
  std::vector<float> net = r.net();
  std::vector<float> x(static_cast<size_t>(m1 * m2)), y(x.size()), z(x.size());
  for (size_t q = 0; q < x.size(); ++q) {
    x[q] = net[3 * q];
    y[q] = net[3 * q + 1];
    z[q] = net[3 * q + 2];
  }
  std::vector<float> s(static_cast<size_t>(m1)), t(static_cast<size_t>(m2)),
      scratch(static_cast<size_t>(blend_net_work_words(r)));
  blend_net(net, m1, m2, s, t);
  blend_interior_net(r, scratch);
  blend_interior_grid(x, y, z, m1, m2, s, t);
  EXPECT_EQ(r.net(), net);
  for (size_t q = 0; q < x.size(); ++q) {
    EXPECT_EQ(x[q], net[3 * q]);
    EXPECT_EQ(y[q], net[3 * q + 1]);
    EXPECT_EQ(z[q], net[3 * q + 2]);
  }
}

}  // namespace
}  // namespace hf::geometry
