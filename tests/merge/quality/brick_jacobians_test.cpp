// Tests of the eight-point relative Jacobians of the merged-model walk
// against the general integration loop of the element measures.
#include "merge/quality/brick_jacobians.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>
#include <string>
#include <vector>

namespace hf::merge {
namespace {

part::hex_corners unit_cube() {
  part::hex_corners e;
  e.x = {0, 1, 1, 0, 0, 1, 1, 0};
  e.y = {0, 0, 1, 1, 0, 0, 1, 1};
  e.z = {0, 0, 0, 0, 1, 1, 1, 1};
  return e;
}

part::hex_corners moved(part::hex_corners e, float scale, float dx, float dy, float dz) {
  for (std::size_t c = 0; c < 8; ++c) {
    e.x[c] = scale * e.x[c] + dx;
    e.y[c] = scale * e.y[c] + dy;
    e.z[c] = scale * e.z[c] + dz;
  }
  return e;
}

// Turned about z and about x, so that no term of the tangents vanishes.
part::hex_corners turned(part::hex_corners e, float about_z, float about_x) {
  for (std::size_t c = 0; c < 8; ++c) {
    const float x = std::cos(about_z) * e.x[c] - std::sin(about_z) * e.y[c];
    const float y = std::sin(about_z) * e.x[c] + std::cos(about_z) * e.y[c];
    e.x[c] = x;
    e.y[c] = std::cos(about_x) * y - std::sin(about_x) * e.z[c];
    e.z[c] = std::sin(about_x) * y + std::cos(about_x) * e.z[c];
  }
  return e;
}

struct named_brick {
  std::string name;
  part::hex_corners corners;
};

std::vector<named_brick> awkward_bricks() {
  std::vector<named_brick> b;
  b.push_back({"unit cube", unit_cube()});
  b.push_back({"turned cube", turned(unit_cube(), 0.5235988f, 0.3f)});
  b.push_back({"far and small", moved(turned(unit_cube(), 1.1f, -0.7f), 1e-3f, 1e4f, -2e3f, 7.5f)});
  part::hex_corners sheared = unit_cube();
  for (std::size_t c = 4; c < 8; ++c) sheared.x[c] += 0.8f;
  b.push_back({"sheared", turned(sheared, 0.2f, 0.1f)});
  part::hex_corners mirrored = unit_cube();
  for (float& x : mirrored.x) x = -x;
  b.push_back({"mirrored: every point negative", mirrored});
  part::hex_corners folded = turned(unit_cube(), 0.4f, 0.0f);
  folded.z[6] = -1.5f;
  b.push_back({"folded corner: some points negative", folded});
  part::hex_corners flat = unit_cube();
  for (std::size_t c = 4; c < 8; ++c) flat.z[c] = 0.0f;
  b.push_back({"flat: no Jacobian formed", flat});
  part::hex_corners wedge = turned(unit_cube(), 0.3f, 0.9f);
  wedge.x[6] = wedge.x[5];
  wedge.y[6] = wedge.y[5];
  wedge.z[6] = wedge.z[5];
  b.push_back({"collapsed edge", wedge});
  b.push_back({"a point", moved(unit_cube(), 0.0f, 2.0f, 3.0f, 4.0f)});
  b.push_back({"large: brought to unit size", moved(sheared, 150.0f, 2e4f, -3e4f, 10.0f)});
  b.push_back({"tiny: brought to unit size", moved(turned(unit_cube(), 0.7f, 0.2f), 1e-9f, 0.0f, 0.0f, 0.0f)});
  return b;
}

void expect_same_bits(const part::element_values& got, const part::element_values& want) {
  ASSERT_EQ(got.count, want.count);
  EXPECT_EQ(got.bad, want.bad);
  for (int v = 0; v < want.count; ++v) {
    const auto i = static_cast<std::size_t>(v);
    EXPECT_EQ(std::bit_cast<uint32_t>(got.values[i]), std::bit_cast<uint32_t>(want.values[i]))
        << "point " << v << ": " << got.values[i] << " against " << want.values[i];
  }
}

TEST(BrickJacobians, AwkwardBricksKeepTheIntegrationLoopToTheBit) {
  jacobian_scratch scratch;
  for (int pass = 0; pass < 2; ++pass) {  // the second pass through the memo's entries
    for (const named_brick& b : awkward_bricks()) {
      SCOPED_TRACE(b.name);
      part::element_values got;
      brick_relative_jacobians(b.corners, scratch, got);
      expect_same_bits(got, part::brick_measure_values(part::measure_code::jacobian, b.corners));
    }
  }
}

// Random bricks near a cube (the Gram matrix's eigenvalue nearly triple),
// each turned and then met again among others, so that the memo and the
// last cubic give their remembered values; their 24,000 cubics overfill
// some of the memo's sets, which then forget entries met again later.
TEST(BrickJacobians, RandomBricksKeepTheIntegrationLoopToTheBit) {
  std::mt19937 random(20261219);
  std::uniform_real_distribution<float> nudge(-0.05f, 0.05f), wide(-0.6f, 0.6f), angle(0.0f, 6.2831853f);
  std::vector<part::hex_corners> bricks;
  for (int n = 0; n < 3000; ++n) {
    std::uniform_real_distribution<float>& d = n % 3 == 0 ? wide : nudge;
    part::hex_corners e = unit_cube();
    for (std::size_t c = 0; c < 8; ++c) {
      e.x[c] += d(random);
      e.y[c] += d(random);
      e.z[c] += d(random);
    }
    bricks.push_back(turned(e, angle(random), angle(random)));
  }
  jacobian_scratch scratch;
  std::uniform_int_distribution<std::size_t> pick(0, bricks.size() - 1);
  for (int n = 0; n < 6000; ++n) {
    const std::size_t b = n < 3000 ? static_cast<std::size_t>(n) : pick(random);
    SCOPED_TRACE("brick " + std::to_string(b));
    part::element_values got;
    brick_relative_jacobians(bricks[b], scratch, got);
    expect_same_bits(got, part::brick_measure_values(part::measure_code::jacobian, bricks[b]));
    if (::testing::Test::HasFailure()) return;
  }
}

}  // namespace
}  // namespace hf::merge
