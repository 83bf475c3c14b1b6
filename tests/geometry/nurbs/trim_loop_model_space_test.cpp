// The model-space polylines of IGES curves share the sampling engine of the
// trimming loops: their points stay bit for bit what the model-space
// sampling gave before the surface rules joined it.
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>

#include "geometry/nurbs/iges_curve_polyline.h"
#include "geometry/nurbs/iges_entity_preparation.h"
#include "iges_table_fixture.h"

namespace hf::geometry {
namespace {

using testing::iges_table_fixture;
using testing::words;

constexpr std::array<float, 9> tilted{0.8f, 0.6f, 0, -0.6f, 0.8f, 0, 0, 0, 1};

int32_t add_arc(iges_table_fixture& f, std::array<double, 7> values, std::vector<int32_t>* list) {
  std::array<double, 10> a{};
  std::copy(values.begin(), values.end(), a.begin());
  EXPECT_TRUE(prepare_arc(a));
  words w;
  for (double v : a) w.d(v);
  return f.add(iges_circular_arc, w, list);
}

// FNV-1a over the bits of the points and the box.
uint64_t hash_of(const std::vector<float>& x, const std::vector<float>& y, const std::vector<float>& z,
                 const real_box& box) {
  uint64_t h = 1469598103934665603ull;
  const auto add = [&](float v) {
    uint32_t bits;
    std::memcpy(&bits, &v, sizeof bits);
    for (int i = 0; i < 4; ++i) h = (h ^ ((bits >> (8 * i)) & 0xffu)) * 1099511628211ull;
  };
  for (const auto* c : {&x, &y, &z}) {
    for (float v : *c) add(v);
  }
  for (float v : box.lo) add(v);
  for (float v : box.hi) add(v);
  return h;
}

TEST(TrimLoopModelSpace, PolylinesOfArcsSplinesAndCompositesAreUnchanged) {
  iges_table_fixture f;
  add_arc(f, {1, 0, 0, 3, 0, 0, 3}, &f.curves);  // a quarter circle
  // A cubic B-spline with an inner knot run of two.
  words b;
  b.i(6).i(4).i(1).i(0).ds({0, 0, 0, 0, 0.3, 0.3, 1, 1, 1, 1}).ds({1, 1, 1, 1, 1, 1});
  b.ds({0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 1, 0, 4, 3, 2, 5, 0, 0}).ds({0, 1}).ds({0, 0, 1});
  f.add(iges_bspline_curve, b, &f.curves);
  // A composite of a line, a half circle and a line, weighted by length.
  const int32_t l1 = f.add(iges_line, words().ds({0, 0, 0, 4, 0, 0}), nullptr);
  const int32_t arc = add_arc(f, {0, 4, 1, 4, 0, 4, 2}, nullptr);
  const int32_t l2 = f.add(iges_line, words().ds({4, 2, 0, 0, 2.5, 0}), nullptr);
  f.add(iges_composite_curve, words().i(3).i(l1).i(arc).i(l2).i(0).ds({4, std::numbers::pi, 4.03}), &f.curves);
  const iges_evaluation_context ctx = f.context();
  const std::array<int32_t, 3> types{iges_circular_arc, iges_bspline_curve, iges_composite_curve};
  // Hashes of the points the model-space sampling gave before it shared its
  // engine (129, 272 and 139 points).
  const std::array<uint64_t, 3> expected{0x58ca06df3d9e066aull, 0x0fa9d572e6034541ull, 0x01e525e9718c8ac4ull};
  for (int32_t n = 1; n <= 3; ++n) {
    std::vector<float> x, y, z;
    real_box box;
    ASSERT_EQ(iges_curve_extent(ctx, n, types[static_cast<std::size_t>(n - 1)], tilted, {1, 2, 3}, x, y, z, box), 0);
    EXPECT_GT(x.size(), 8u);
    EXPECT_EQ(hash_of(x, y, z, box), expected[static_cast<std::size_t>(n - 1)]) << n;
  }
}

}  // namespace
}  // namespace hf::geometry
