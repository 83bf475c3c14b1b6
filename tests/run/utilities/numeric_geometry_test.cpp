/*
 * Checks the small geometry and matrix routines: vector products, angles, quadrilateral normals,
 * axis frames, inverses, matrix products and the closest point of two lines, then the steps and
 * bounds used for edge growth, cell counts and picture scales. Most tests walk a table of inputs
 * and expected results, with a trace that names the failing case. Routines that return a
 * numeric_status are also held to a second rule: when they refuse, the output keeps what it held
 * before. Results that floats hold exactly are compared with equality, and rounded ones within a
 * tolerance.
 */
#include "run/utilities/numeric_geometry.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <limits>
#include <numbers>
#include <vector>

namespace hf::run {
namespace {

// Kept in float so that the expected angles round the same way as the float results they are
// compared with.
constexpr float pi = std::numbers::pi_v<float>;

TEST(VectorProducts, CrossProductsFollowTheRightHand) {
  struct cross_case { vector3 a, b, c; };
  const cross_case cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{1, 2, 3}, {4, 5, 6}, {-3, 6, -3}},
      {{2, 4, 6}, {1, 2, 3}, {0, 0, 0}},  // parallel
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a[0] << " " << c.a[1] << " " << c.a[2]);
    // Small integers multiply and subtract without rounding, so equality is fair here: (1, 2, 3) x
    // (4, 5, 6) gives 12 - 15, 12 - 6 and 5 - 8. A zero of either sign compares equal.
    EXPECT_EQ(cross_product_3(c.a, c.b), c.c);
    const vector3_double ad{c.a[0], c.a[1], c.a[2]}, bd{c.b[0], c.b[1], c.b[2]};
    EXPECT_EQ(cross_product_3_double(ad, bd), (vector3_double{c.c[0], c.c[1], c.c[2]}));
  }
}

TEST(VectorProducts, UnitNormalIsUnitOrNull) {
  EXPECT_EQ(unit_normal({3, 0, 0}, {0, 5, 0}), (vector3{0, 0, 1}));
  // A null or parallel pair has no normal, and dividing by its zero length would give NaN. The
  // zero vector is the agreed answer, and a NaN would fail this comparison because it never equals
  // anything.
  EXPECT_EQ(unit_normal({0, 0, 0}, {0, 5, 0}), (vector3{0, 0, 0}));
  EXPECT_EQ(unit_normal({1, 1, 1}, {2, 2, 2}), (vector3{0, 0, 0}));
  // The cross product is (2, -7, 4) with length sqrt(69), which no float holds exactly, so the
  // unit length is checked within a tolerance.
  const vector3 n = unit_normal({1, 2, 3}, {-2, 0, 1});
  EXPECT_NEAR(std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]), 1.0f, 1e-6f);
}

TEST(Angles, SafeAtan2HandlesZeroAndNegligibleX) {
  struct atan_case { float y, x, angle; };
  // The signed zeros are where this differs from std::atan2, which gives -pi for y = -0 with x =
  // -1 or x = -0; here the results are pi and 0. An x of 1e-20 beside y = -1 counts as zero and
  // gives -pi / 2.
  const atan_case cases[] = {
      {0, 0, 0},   {-0.0f, -0.0f, 0}, {1, 0, pi / 2},   {-1, 1e-20f, -pi / 2},
      {0, -1, pi}, {-0.0f, -1, pi},   {-1, 0, -pi / 2}, {1, 1, pi / 4},
      {1, 1e-17f, std::atan2(1.0f, 1e-17f)},  // x just above negligible
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "y " << c.y << " x " << c.x);
    EXPECT_EQ(safe_atan2(c.y, c.x), c.angle);
    // The expected angle is a float, so the double result can match it only to float precision.
    EXPECT_NEAR(safe_atan2_double(c.y, c.x), c.angle, 1e-6);
  }
  // Here the expected value is a double, so the quarter turns must be exact to the last bit.
  EXPECT_EQ(safe_atan2_double(1.0, 0.0), std::numbers::pi / 2);
  EXPECT_EQ(safe_atan2_double(-1.0, 1e-300), -std::numbers::pi / 2);
}

TEST(Angles, AngleBetween3dLiesInZeroToPi) {
  struct angle_case { vector3 p1, c, p2; float angle; };
  const angle_case cases[] = {
      {{1, 1, 1}, {1, 1, 1}, {2, 0, 0}, 0},           // P1 on C
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 0}, 0},           // P2 on C
      {{2, 0, 0}, {1, 0, 0}, {-3, 0, 0}, pi},         // opposite sides
      {{1, 0, 0}, {0, 0, 0}, {0, 0, 7}, pi / 2},
      {{3, 3, 3}, {0, 0, 0}, {1, 1, 1}, 0},           // the cosine may round above 1
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "angle " << c.angle);
    // The arc cosine is steep near 1: a cosine short by one float step, about 6e-8, already turns
    // the angle by sqrt(2 * 6e-8), or 3.5e-4. The tolerance leaves room for that, while a cosine
    // above 1 passed on unclamped would give NaN and fail.
    EXPECT_NEAR(angle_between_3d(c.p1, c.c, c.p2), c.angle, 4e-4f);
  }
}

TEST(Angles, SignedAngle2dIsNegativeCounterClockwise) {
  struct signed_case { point2 p1, c, p2; float angle; };
  // Turning from P1 to P2 about C counter-clockwise counts as negative, so (1, 0) to (0, 1) is -pi
  // / 2. A half turn has no direction of its own and is reported as +pi.
  const signed_case cases[] = {
      {{1, 0}, {0, 0}, {0, 1}, -pi / 2},
      {{1, 0}, {0, 0}, {0, -1}, pi / 2},
      {{2, 1}, {1, 1}, {1, 2}, -pi / 2},   // the same turn about another centre
      {{1, 0}, {0, 0}, {-1, 0}, pi},
      {{0, 0}, {0, 0}, {1, 0}, 0},         // P1 on C
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "angle " << c.angle);
    EXPECT_FLOAT_EQ(signed_angle_2d(c.p1, c.c, c.p2), c.angle);
  }
}

TEST(QuadNormals, AveragedNormalOfAQuadrilateral) {
  struct quad_case { std::array<float, 4> x, y, z; vector3 normal; };
  // Corner i is (x[i], y[i], z[i]), and the order of the corners sets the side the normal points
  // to. Two coinciding corners leave a triangle that still has a normal; a point or a line has no
  // area and gives the zero vector.
  const quad_case cases[] = {
      {{0, 1, 1, 0}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 1}},   // counter-clockwise in xy
      {{0, 0, 1, 1}, {0, 1, 1, 0}, {0, 0, 0, 0}, {0, 0, -1}},  // clockwise
      {{0, 1, 1, 1}, {0, 0, 1, 1}, {0, 0, 0, 0}, {0, 0, 1}},   // corners 3 and 4 coincide
      {{2, 2, 2, 2}, {1, 1, 1, 1}, {0, 0, 0, 0}, {0, 0, 0}},   // a point
      {{0, 1, 2, 3}, {0, 1, 2, 3}, {0, 1, 2, 3}, {0, 0, 0}},   // a line
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "normal " << c.normal[2]);
    EXPECT_EQ(quad_unit_normal(c.x, c.y, c.z), c.normal);
  }
}

TEST(QuadNormals, CornerNormalsByNodeNumber) {
  // Nodes 2 to 5 form a unit square in the xz plane; node 1 lies apart.
  const std::vector<float> x{9, 0, 1, 1, 0};
  const std::vector<float> y{9, 0, 0, 0, 0};
  const std::vector<float> z{9, 0, 0, 1, 1};
  std::array<vector3, 4> normals{};
  // Node numbers start at 1, so node 2 reads index 1 of each coordinate array. The outlying 9s of
  // node 1 would spoil the normals if the numbers were taken as plain indices. At node 2 the edges
  // to the next and the previous corner are (1, 0, 0) and (0, 0, 1), whose cross product is (0,
  // -1, 0).
  const std::array<int32_t, 4> nodes{2, 3, 4, 5};
  ASSERT_EQ(quad_corner_normals(x, y, z, nodes, normals), numeric_status::done);
  for (const vector3& n : normals) EXPECT_EQ(n, (vector3{0, -1, 0}));

  // A corner with a zero-length edge gets the zero vector without failing the call: the status
  // stays done and the first corner keeps its proper normal.
  const std::array<int32_t, 4> collapsed{2, 3, 3, 5};  // corners 2 and 3 coincide
  ASSERT_EQ(quad_corner_normals(x, y, z, collapsed, normals), numeric_status::done);
  EXPECT_EQ(normals[1], (vector3{0, 0, 0}));
  EXPECT_EQ(normals[0], (vector3{0, -1, 0}));

  // Valid nodes run from 1 to 5, so 0, 6 and -1 are refused. The list ending in 6 has three good
  // nodes first, so the whole list must be checked before a normal is written. The zero vector
  // left at corner 2 would show such an early write.
  const std::array<vector3, 4> before = normals;
  for (const auto& bad : {std::array<int32_t, 4>{0, 3, 4, 5}, std::array<int32_t, 4>{2, 3, 4, 6},
                          std::array<int32_t, 4>{2, -1, 4, 5}}) {
    EXPECT_EQ(quad_corner_normals(x, y, z, bad, normals), numeric_status::degenerate);
    EXPECT_EQ(normals, before);
  }
}

TEST(AxisFrame, FrameOfTheCoordinateAxes) {
  struct frame_case { vector3 axis; std::array<float, 9> m; };
  // The nine values are three unit vectors u, v, w in turn, with w along the axis. For (0, -3, 0)
  // they are (1, 0, 0), (0, 0, 1) and (0, -1, 0). An axis along x cannot start from x, since
  // nothing would remain after removing the part along the axis.
  const frame_case cases[] = {
      {{0, 0, 2}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {{1, 0, 0}, {0, 1, 0, 0, 0, 1, 1, 0, 0}},  // starts from y
      {{0, 0, 0}, {1, 0, 0, 0, 1, 0, 0, 0, 1}},  // null axis: the identity
      {{0, -3, 0}, {1, 0, 0, 0, 0, 1, 0, -1, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.axis[0] << " " << c.axis[1] << " " << c.axis[2]);
    EXPECT_EQ(axis_rotation_matrix(c.axis), c.m);
  }
}

TEST(AxisFrame, FrameIsOrthonormalAndRightHanded) {
  // None of these axes has unit length, and the second lies close to the negative x axis, where a
  // start from x would leave little to normalise.
  for (const vector3& axis :
       {vector3{1, 2, 3}, vector3{-0.96f, 0.1f, 0.2f}, vector3{0.9f, 0.4f, 0}}) {
    SCOPED_TRACE(::testing::Message() << axis[0] << " " << axis[1] << " " << axis[2]);
    const std::array<float, 9> m = axis_rotation_matrix(axis);
    const vector3 u{m[0], m[1], m[2]}, v{m[3], m[4], m[5]}, w{m[6], m[7], m[8]};
    const float length = std::sqrt(axis[0] * axis[0] + axis[1] * axis[1] + axis[2] * axis[2]);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(w[i], axis[i] / length, 1e-6f);
    auto dot = [](const vector3& a, const vector3& b) {
      return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    EXPECT_NEAR(dot(u, u), 1, 1e-6f);
    EXPECT_NEAR(dot(v, v), 1, 1e-6f);
    EXPECT_NEAR(dot(u, w), 0, 1e-6f);
    EXPECT_NEAR(dot(v, w), 0, 1e-6f);
    EXPECT_NEAR(dot(u, v), 0, 1e-6f);
    // The dot products above cannot tell a frame from its mirror image. Only the triple product
    // does: +1 is right-handed, -1 left-handed.
    EXPECT_NEAR(dot(cross_product_3(u, v), w), 1, 1e-6f);
  }
}

TEST(SmallInverses, Invert2x2ReportsSingularAndIllConditioned) {
  struct inverse_case { float a, b, c, d; numeric_status status; std::array<float, 4> inv; };
  constexpr std::array<float, 4> untouched{7, 7, 7, 7};
  // The inverse is (d, -b, -c, a) over the determinant: for 1, 2, 3, 4 that is -2, giving -2, 1,
  // 1.5, -0.5. The last case has a determinant of about 1 and so is not degenerate, but its
  // entries lie sixteen orders of magnitude apart and it gets its own status.
  const inverse_case cases[] = {
      {2, 0, 0, 4, numeric_status::done, {0.5f, 0, 0, 0.25f}},
      {1, 2, 3, 4, numeric_status::done, {-2, 1, 1.5f, -0.5f}},
      {1, 2, 2, 4, numeric_status::degenerate, untouched},
      {0, 0, 0, 0, numeric_status::degenerate, untouched},
      {1, 1, 1, 1.000001f, numeric_status::degenerate, untouched},   // det within 1e-5 of a d
      {1e8f, 0, 0, 1e-8f, numeric_status::ill_conditioned, untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " " << c.b << " " << c.c << " " << c.d);
    // Refilled for each case, so that a refusal which still writes cannot hide behind an earlier
    // result.
    std::array<float, 4> inv = untouched;
    EXPECT_EQ(invert_2x2(c.a, c.b, c.c, c.d, inv), c.status);
    EXPECT_EQ(inv, c.inv);
  }
}

TEST(SmallInverses, Invert2x2DoubleHasFinerTolerances) {
  std::array<double, 4> inv{7, 7, 7, 7};
  // The float version calls this matrix degenerate. In double the determinant of 1e-6 is accepted,
  // and the first entry is 1.000001 / 1e-6. The wider tolerance below allows for the digits lost
  // when 1 is subtracted from 1.000001.
  EXPECT_EQ(invert_2x2_double(1, 1, 1, 1.000001, inv), numeric_status::done);
  EXPECT_NEAR(inv[0], 1.000001e6, 1e-3);
  inv = {7, 7, 7, 7};
  EXPECT_EQ(invert_2x2_double(1, 2, 2, 4, inv), numeric_status::degenerate);
  EXPECT_EQ(invert_2x2_double(1e39, 0, 0, 1e-39, inv), numeric_status::ill_conditioned);
  EXPECT_EQ(inv, (std::array<double, 4>{7, 7, 7, 7}));
}

TEST(SmallInverses, Invert3x3ByCofactors) {
  struct inverse_case { std::array<float, 9> m; numeric_status status; std::array<float, 9> inv; };
  constexpr std::array<float, 9> untouched{7, 7, 7, 7, 7, 7, 7, 7, 7};
  // The entries are chosen so that the inverse is exact in float: for the diagonal 2, 4, 8 the
  // determinant is 64 and the cofactors 32, 16 and 8 give 0.5, 0.25 and 0.125. In the first
  // degenerate case the second triple is twice the first.
  const inverse_case cases[] = {
      {{1, 0, 0, 0, 1, 0, 0, 0, 1}, numeric_status::done, {1, 0, 0, 0, 1, 0, 0, 0, 1}},
      {{2, 0, 0, 0, 4, 0, 0, 0, 8}, numeric_status::done, {0.5f, 0, 0, 0, 0.25f, 0, 0, 0, 0.125f}},
      {{1, 0, 0, 2, 1, 0, 0, 0, 1}, numeric_status::done, {1, 0, 0, -2, 1, 0, 0, 0, 1}},
      {{1, 2, 3, 2, 4, 6, 0, 1, 5}, numeric_status::degenerate, untouched},   // dependent triples
      {{0, 0, 0, 0, 0, 0, 0, 0, 0}, numeric_status::degenerate, untouched},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.m[0] << " " << c.m[3] << " " << c.m[6]);
    std::array<float, 9> inv = untouched;
    EXPECT_EQ(invert_3x3(c.m, inv), c.status);
    EXPECT_EQ(inv, c.inv);
  }
}

TEST(SmallInverses, Invert3x3InPlaceGivesTheInverse) {
  const std::array<float, 9> m{4, 1, 2, 0, 3, 1, 1, 0, 2};
  std::array<float, 9> inv = m;
  // Input and output are the same array, so the cofactors must be worked out before the first
  // entry is overwritten.
  ASSERT_EQ(invert_3x3(inv, inv), numeric_status::done);
  std::array<float, 9> product{};
  ASSERT_EQ(multiply_matrices(m, inv, product, 3, 3, 3), numeric_status::done);
  // Indices 0, 4 and 8 are the diagonal in either storage order, and the inverse gives the
  // identity from either side.
  for (int i = 0; i < 9; ++i) EXPECT_NEAR(product[i], i % 4 == 0 ? 1.0f : 0.0f, 1e-6f) << i;
}

TEST(MatrixProduct, ProductOfColumnStoredMatrices) {
  // a is 2 by 3, b is 2 by 2; c = b a is 2 by 3.
  const std::vector<float> a{1, 4, 2, 5, 3, 6};  // rows (1 2 3), (4 5 6)
  const std::vector<float> b{0, 1, 1, 0};        // swaps the two rows
  std::vector<float> c(6, 9);
  // The sizes n, m, p mean that a is n by m, b is p by n and the result p by m, with b on the
  // left. The first column (1, 4) of a becomes (4, 1).
  ASSERT_EQ(multiply_matrices(a, b, c, 2, 3, 2), numeric_status::done);
  EXPECT_EQ(c, (std::vector<float>{4, 1, 5, 2, 6, 3}));

  // A row times a column: 1 by 3 times 3 by 1.
  const std::vector<float> column{1, 2, 3};
  const std::vector<float> row{4, 5, 6};
  std::vector<float> dot(1, 9);
  ASSERT_EQ(multiply_matrices(column, row, dot, 3, 1, 1), numeric_status::done);
  EXPECT_EQ(dot[0], 32.0f);
}

TEST(MatrixProduct, BadSizesAndOverlapsAreRefused) {
  std::vector<float> a{1, 2, 3, 4};
  const std::vector<float> b{1, 0, 0, 1};
  std::vector<float> c(4, 9);
  struct size_case { int32_t n, m, p; };
  // Each array holds four values. Besides the zero and negative sizes, a single 3 asks for six
  // values from two of the arrays, so sizes must be checked against the spans before anything is
  // written.
  const size_case cases[] = {{0, 2, 2}, {2, 0, 2}, {2, 2, -1}, {3, 2, 2}, {2, 3, 2}, {2, 2, 3}};
  for (const auto& s : cases) {
    SCOPED_TRACE(::testing::Message() << s.n << " " << s.m << " " << s.p);
    EXPECT_EQ(multiply_matrices(a, b, c, s.n, s.m, s.p), numeric_status::degenerate);
  }
  EXPECT_EQ(c, (std::vector<float>(4, 9)));
  // The sizes fit here, so the overlap alone is the reason to refuse: writing the product over a
  // would destroy values still to be read. In-place use is allowed for invert_3x3 but not here.
  EXPECT_EQ(multiply_matrices(a, b, a, 2, 2, 2), numeric_status::degenerate);
  EXPECT_EQ(a, (std::vector<float>{1, 2, 3, 4}));
}

TEST(ClosestPoint, MidpointOfTheShortestSegment) {
  struct line_case { vector3_double p, q, r, s; numeric_status status; vector3_double out; };
  constexpr vector3_double untouched{7, 7, 7};
  // Each line is given by two points, not by a point and a direction. In the second case the
  // nearest points are (1, 0, 0) and (1, 1, 0), with midpoint (1, 0.5, 0). Parallel lines have no
  // single nearest pair, and two equal points define no line, so both are refused.
  const line_case cases[] = {
      {{0, 0, 0}, {1, 0, 0}, {0, 0, 2}, {0, 1, 2}, numeric_status::done, {0, 0, 1}},
      {{5, 0, 0}, {-1, 0, 0}, {1, 1, -1}, {1, 1, 3}, numeric_status::done, {1, 0.5, 0}},
      {{0, 0, 0}, {2, 2, 0}, {2, 0, 0}, {0, 2, 0}, numeric_status::done, {1, 1, 0}},  // crossing
      // Parallel lines, and two lines along one.
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {3, 1, 0}, numeric_status::degenerate, untouched},
      {{0, 0, 0}, {1, 0, 0}, {5, 0, 0}, {3, 0, 0}, numeric_status::degenerate, untouched},
      {{1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 1, 0}, numeric_status::degenerate, untouched},  // P = Q
      {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 1, 0}, numeric_status::degenerate, untouched},  // R = S
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.out[0] << " " << c.out[1] << " " << c.out[2]);
    vector3_double out = untouched;
    EXPECT_EQ(closest_point_of_two_lines(c.p, c.q, c.r, c.s, out), c.status);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(out[i], c.out[i], 1e-12);
  }
}


// Each step grows the edge, by its factor where that changes it, else to the
// next float up; never toward zero, or a loop that grows until it fits would
// run forever (or to zero and stay).
TEST(GrowthStep, EveryStepGrowsTheEdge) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  const float smallest = std::numeric_limits<float>::denorm_min();
  struct growth_case {
    float h, factor, grown;
  };
  // Among the smallest floats the spacing is fixed, so a modest factor can round back to the same
  // value: 3 places times 1.1 is 3.3, which rounds to 3, and the result must be 4. The literal
  // 1.00000001f is itself 1 as a float, so that edge also moves one place.
  const growth_case cases[] = {
      {1.0f, 1.25f, 1.25f},                                    // the factor alone
      {3.0e-40f, 1.1f, 3.0e-40f * 1.1f},                       // subnormal of many bits: still the factor
      {smallest, 1.0001f, 2 * smallest},                       // the product rounds back: one place up
      {3 * smallest, 1.1f, 4 * smallest},                      // a few places: 3.3 rounds back to 3
      {1.0f, 1.00000001f, std::nextafter(1.0f, inf)},         // a factor below one place of a normal edge
      {0.0f, 2.0f, smallest},                                  // zero leaves zero
  };
  for (const growth_case& c : cases) {
    SCOPED_TRACE(c.h);
    EXPECT_EQ(grown_by_at_least_one_place(c.h, c.factor), c.grown);
  }
  float h = smallest;
  int steps = 0;
  // With a factor of 1.0001 the product rounds back until the edge is about 5000 places above
  // zero, so the early steps rely on the one-place rule and the later ones on the factor. The step
  // limit makes an edge that stops growing fail the test instead of hanging it.
  while (h < 1.0e-38f && steps < 100000) {
    h = grown_by_at_least_one_place(h, 1.0001f);
    ++steps;
  }
  EXPECT_GE(h, 1.0e-38f) << "a growth loop from the smallest float must reach the normal range";
}

// A ratio of lengths as a count of cells: truncated, held in its bounds for
// subnormal, tiny, huge and not finite extents and edges.
TEST(BoundedCellCount, RatiosOfAnyExtentStayInTheirBounds) {
  constexpr double inf = std::numeric_limits<double>::infinity();
  constexpr double nan = std::numeric_limits<double>::quiet_NaN();
  constexpr int64_t big = std::numeric_limits<int64_t>::max();
  // Widened to double this value is no longer subnormal, so its reciprocal is a finite number of
  // about 7e44 rather than infinity.
  const double subnormal = std::numeric_limits<float>::denorm_min();
  struct count_case {
    const char* name;
    double cells;
    int64_t least, most, count;
  };
  // Converting a double outside the range of int64_t is undefined, so the bounds must be applied
  // before the conversion: 10 / 1e-18 is 1e19, above the largest int64_t of about 9.2e18. NaN
  // fails every ordered comparison and has to end at the lower bound. Ordinary ratios are
  // truncated, so 4.33 counts as 4.
  const count_case cases[] = {
      {"plain", 10.0 / 3.0 + 1.0, 1, 100, 4},
      {"at the top", 100.0, 1, 100, 100},
      {"subnormal extent", subnormal / 1.0 + 1.0, 1, 100, 1},
      {"subnormal edge", 1.0 / subnormal + 1.0, 1, 100, 100},
      {"tiny edge, above int64", 10.0 / 1e-18 + 1.0, 1, big, big},
      {"huge over tiny", 3.4e38 / 1e-38, 0, 1000, 1000},
      {"huge edge", 1.0 / 3.4e38, 1, 100, 1},
      {"infinite extent", inf, 1, 100, 100},
      {"infinite edge", 1.0 / inf, 1, 100, 1},
      {"not a number", nan, 1, 100, 1},
      {"zero over zero", 0.0 / 0.0 + 1.0, 1, 100, 1},
      {"negative", -1e30, 0, 100, 0},
      {"minus infinity", -inf, -5, 5, -5},
  };
  for (const count_case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(bounded_cell_count(c.cells, c.least, c.most), c.count);
  }
}

// The extent of a picture: the flat axis of an ordinary model keeps its
// width of 3.16e-18 and its scale the float of old; a model smaller than
// that width, or too small or large for its squares in floats, keeps its own
// shape and maps its diagonal to 1.
TEST(PictureExtent, FlatAxesAndScalesAtEverySize) {
  struct width_case {
    float widest, half_width;
  };
  // The half width is a millionth of the widest axis, but no more than 3.16e-18; the two meet at a
  // widest axis of 3.16e-12. A widest axis of zero takes the fixed width, since a millionth of it
  // would leave no width at all.
  const width_case widths[] = {{0.0f, 3.16e-18f}, {5.0f, 3.16e-18f}, {3.16e-12f, 3.16e-18f},
                               {1.0e-19f, 1.0e-25f}, {1.0e-30f, 1.0e-36f}};
  for (const width_case& c : widths) {
    SCOPED_TRACE(c.widest);
    EXPECT_FLOAT_EQ(flat_axis_half_width(c.widest), c.half_width);
  }
  // For ordinary sizes the scale must equal the plain float formula bit for bit, hence equality
  // and not a tolerance.
  EXPECT_EQ(inverse_diagonal_scale({3.0f, 4.0f, 0.0f}), 1.0f / std::sqrt(25.0f));
  EXPECT_EQ(inverse_diagonal_scale({1.0f, 2.0f, 2.0f}), 1.0f / std::sqrt(9.0f));
  // Squared in float these sides fail in different ways: 1e-23 gives 1e-46, which becomes zero,
  // 3e19 gives 9e38, which overflows, and 1e-19 gives a subnormal with fewer digits.
  for (const float side : {1.0e-19f, 1.0e-20f, 1.0e-23f, 1.0e-35f, 3.0e19f, 1.0e30f}) {
    SCOPED_TRACE(side);
    const float scale = inverse_diagonal_scale({side, side, side});
    // The product is formed in double so that the check itself neither overflows nor underflows.
    EXPECT_NEAR(static_cast<double>(scale) * side * std::sqrt(3.0), 1.0, 1e-6);
  }
  // No diagonal, or one whose inverse no float holds: 1.
  EXPECT_EQ(inverse_diagonal_scale({0.0f, 0.0f, 0.0f}), 1.0f);
  // The inverse would be about 1e44, beyond the largest float of 3.4e38.
  EXPECT_EQ(inverse_diagonal_scale({1.0e-44f, 0.0f, 0.0f}), 1.0f);
  // The inverse of an infinite diagonal would be 0 and flatten the whole picture to a point, so 1
  // is returned.
  EXPECT_EQ(inverse_diagonal_scale({std::numeric_limits<float>::infinity(), 1.0f, 0.0f}), 1.0f);
}

}  // namespace
}  // namespace hf::run
