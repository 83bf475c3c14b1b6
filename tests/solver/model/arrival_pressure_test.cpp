// Arrival-time pressure of a face: which definition decides, the cosine and
// its clamp, the laser's profile and the nodes behind it, the decay types,
// and the faces and definitions that reach nothing.
#include "solver/model/arrival_pressure.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <vector>

#include "run/text/number_text.h"

namespace hf::solver::arrival_pressure_test {
namespace {

struct vec {
  float x, y, z;
};

// One arrival-time definition as arri leaves it.
struct definition_spec {
  int32_t curve = 1;
  arrival_source kind = arrival_source::point;
  vec q{0, 0, 0};
  vec m{0, 0, 0};
  float velocity = 1;
  float offset = 0;
  bool cosine = false;
  arrival_decay decay = arrival_decay::constant;
  float scale = 0;
  float e = 0;
  float low = run::undefined_real_marker;
  int32_t distribution = 0;
};

class arrival_fixture {
 public:
  void add(const definition_spec& d) {
    std::array<int32_t, arrival_integer_words> i{};
    i[0] = d.curve;
    i[1] = static_cast<int32_t>(d.kind);
    i[2] = d.cosine ? 1 : 0;
    i[3] = static_cast<int32_t>(d.decay);
    i[5] = d.distribution;
    integers_.insert(integers_.end(), i.begin(), i.end());
    std::array<float, arrival_real_words> r{};
    r = {d.q.x, d.q.y, d.q.z, d.m.x, d.m.y, d.m.z, d.velocity, d.offset, d.scale, d.low, d.e, arrival_unset_bound};
    for (float w : r) reals_.push_back(std::bit_cast<int32_t>(w));
    ++highest_;
  }
  // A Gauss distribution (c1, c2, c3) as distribution 1.
  void add_gauss(float c1, float c2, float c3) {
    distributions_ = {1, 2, 3, 0, 0};
    data_ = {0, std::bit_cast<int32_t>(c1), std::bit_cast<int32_t>(c2), std::bit_cast<int32_t>(c3), 0};
  }
  arrival_tables tables() const { return {integers_, reals_, highest_, {distributions_, data_}}; }

 private:
  std::vector<int32_t> integers_;
  std::vector<int32_t> reals_;
  std::vector<int32_t> distributions_;
  std::vector<int32_t> data_;
  int32_t highest_ = 0;
};

// The unit square in z = 0, nodes 1-4 counter-clockwise seen from +z; its
// node normals point to -z.
struct square {
  std::vector<float> x{0, 1, 1, 0};
  std::vector<float> y{0, 0, 1, 1};
  std::vector<float> z{0, 0, 0, 0};
  node_coordinates coordinates() const { return {x, y, z}; }
};
constexpr std::array<int32_t, 4> quad{1, 2, 3, 4};

float evaluate(const arrival_fixture& f, const node_coordinates& c, std::array<float, 4>& factors,
               const std::array<int32_t, 4>& nodes = quad, bool two_sided = false) {
  return evaluate_arrival_pressure(f.tables(), c, nodes, 1, factors, two_sided);
}

TEST(ArrivalPressure, EarliestDefinitionOfTheCurveDecides) {
  arrival_fixture f;
  f.add({.q = {0.5f, 0.5f, -3}});                                                   // t = 3
  f.add({.curve = 2, .q = {0.5f, 0.5f, -1}});                                      // another curve
  f.add({.q = {0.5f, 0.5f, -2}, .decay = arrival_decay::r, .scale = 1});           // t = 2, decides
  f.add({.q = {0.5f, 0.5f, -2}, .offset = 0.5f, .decay = arrival_decay::r2, .scale = 1});  // later
  const square s;
  std::array<float, 4> factors{1, 1, 1, 1};
  EXPECT_FLOAT_EQ(evaluate(f, s.coordinates(), factors), 2.0f);
  for (float F : factors) EXPECT_FLOAT_EQ(F, 1.0f / std::sqrt(4.5f));  // L / dk, dk = sqrt(0.5 + 4)
}

TEST(ArrivalPressure, NothingReachesTheFace) {
  const square s;
  std::array<float, 4> factors{1, 2, 3, 4};
  arrival_fixture none;
  EXPECT_EQ(evaluate(none, s.coordinates(), factors), 0.0f);
  arrival_fixture still;  // no velocity: never arrives
  still.add({.q = {0, 0, 1}, .velocity = 0, .decay = arrival_decay::r, .scale = 5});
  EXPECT_EQ(evaluate(still, s.coordinates(), factors), 0.0f);
  arrival_fixture behind;  // a laser whose centroid lies behind it
  behind.add({.kind = arrival_source::laser, .q = {0, 0, -1}, .m = {0, 0, -1}});
  EXPECT_EQ(evaluate(behind, s.coordinates(), factors), 0.0f);
  EXPECT_EQ(factors, (std::array<float, 4>{1, 2, 3, 4}));
  std::array<int32_t, 4> outside{1, 2, 3, 9};
  EXPECT_EQ(evaluate(still, s.coordinates(), factors, outside), 0.0f);
}

TEST(ArrivalPressure, DegenerateFaces) {
  arrival_fixture f;
  f.add({.q = {0, 0, 1}});
  // Three collinear nodes: a triangle of zero area.
  const std::vector<float> x{0, 1, 2};
  const std::vector<float> zero{0, 0, 0};
  std::array<float, 4> factors{1, 2, 3, 4};
  EXPECT_EQ(evaluate(f, {x, zero, zero}, factors, {1, 2, 3, 3}), 3.16e18f);
  EXPECT_EQ(factors, (std::array<float, 4>{1, 2, 3, 4}));
  // A quadrilateral collapsed to a point still has a centroid distance.
  const std::vector<float> same{0, 0, 0, 0};
  EXPECT_FLOAT_EQ(evaluate(f, {same, same, same}, factors), 1.0f);
}

struct cosine_case {
  const char* name;
  float source_z;
  float low;
  bool two_sided;
  float factor;  // at every node of the square, source above its centre
};

TEST(ArrivalPressure, CosineAndItsClamp) {
  // Source at height h over the centre: each node at distance sqrt(0.5 + h^2),
  // cosine h / d (the load travels along -h, as the -z node normals point).
  const float d = std::sqrt(0.5f + 4.0f);
  const cosine_case cases[] = {
      {"turned away, clamped at 0", -2, 0, false, 0},
      {"turned away, cl below", -2, -5, false, -2 / d},
      {"turned away, two-sided", -2, 0, true, 2 / d},
      {"facing", 2, 0, false, 2 / d},
  };
  for (const cosine_case& c : cases) {
    SCOPED_TRACE(c.name);
    arrival_fixture f;
    f.add({.q = {0.5f, 0.5f, c.source_z}, .cosine = true, .low = c.low});
    const square s;
    std::array<float, 4> factors{1, 1, 1, 1};
    EXPECT_FLOAT_EQ(evaluate(f, s.coordinates(), factors, quad, c.two_sided), 2.0f);
    for (float F : factors) EXPECT_NEAR(F, c.factor, 1e-6f);
  }
}

TEST(ArrivalPressure, NodeOnItsSourceTakesCosineOne) {
  // A triangle in z = 0 with node 1 on the source: a point source at that
  // node, and a line source along z through it.
  const std::vector<float> x{0, 1, 0};
  const std::vector<float> y{0, 0, 1};
  const std::vector<float> z{0, 0, 0};
  for (arrival_source kind : {arrival_source::point, arrival_source::line}) {
    SCOPED_TRACE(static_cast<int>(kind));
    arrival_fixture f;
    f.add({.kind = kind, .q = {0, 0, 0}, .m = {0, 0, 1}, .cosine = true, .decay = arrival_decay::r,
           .scale = 1, .low = -5});
    std::array<float, 4> factors{1, 1, 1, 1};
    (void)evaluate(f, {x, y, z}, factors, {1, 2, 3, 3});
    EXPECT_EQ(factors[0], 1.0f);
    // The other nodes lie in the face's plane: cosine 0.
    EXPECT_NEAR(factors[1], 0.0f, 1e-6f);
  }
}

TEST(ArrivalPressure, LaserProfileAndNodesBehindItsOrigin) {
  // A laser along -z onto the square, from above node 1.
  arrival_fixture shaped;
  shaped.add_gauss(2, 0, 1);
  shaped.add({.kind = arrival_source::laser, .q = {0, 0, 5}, .m = {0, 0, -1}, .distribution = 1});
  const square s;
  std::array<float, 4> factors{1, 1, 1, 1};
  EXPECT_FLOAT_EQ(evaluate(shaped, s.coordinates(), factors), 5.0f);
  EXPECT_FLOAT_EQ(factors[0], 2.0f);                         // on the beam's axis
  EXPECT_FLOAT_EQ(factors[1], 2.0f * std::exp(-0.5f));       // one from it
  EXPECT_FLOAT_EQ(factors[2], 2.0f * std::exp(-1.0f));       // sqrt 2 from it

  // An undefined distribution leaves the laser unshaped.
  arrival_fixture unshaped;
  unshaped.add({.kind = arrival_source::laser, .q = {0, 0, 5}, .m = {0, 0, -1}, .distribution = 4});
  factors = {1, 1, 1, 1};
  (void)evaluate(unshaped, s.coordinates(), factors);
  EXPECT_EQ(factors, (std::array<float, 4>{1, 1, 1, 1}));

  // A laser along x from x = 0.5: nodes 1 and 4 lie behind its origin.
  arrival_fixture across;
  across.add({.kind = arrival_source::laser, .q = {0.25f, 0, 0}, .m = {1, 0, 0}});
  factors = {1, 1, 1, 1};
  EXPECT_FLOAT_EQ(evaluate(across, s.coordinates(), factors), 0.25f);
  EXPECT_EQ(factors, (std::array<float, 4>{0, 1, 1, 0}));
}

struct decay_case {
  arrival_decay decay;
  float factor;
};

TEST(ArrivalPressure, DecayTypes) {
  // A plane source 2 above the square: every node at distance 2; L = 4.
  const decay_case cases[] = {
      {arrival_decay::constant, 1}, {arrival_decay::r, 2},   {arrival_decay::r2, 4},
      {arrival_decay::r3, 8},       {arrival_decay::exp, std::sqrt(2.0f)},
      {arrival_decay::linear, 9},   {static_cast<arrival_decay>(7), 2},  // outside the list: as r
  };
  for (const decay_case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.decay));
    arrival_fixture f;
    f.add({.kind = arrival_source::plane, .q = {0, 0, 2}, .m = {0, 0, 1}, .decay = c.decay, .scale = 4,
           .e = c.decay == arrival_decay::exp ? 0.5f : 1.0f});
    const square s;
    std::array<float, 4> factors{1, 1, 1, 1};
    EXPECT_FLOAT_EQ(evaluate(f, s.coordinates(), factors), 2.0f);
    for (float F : factors) EXPECT_FLOAT_EQ(F, c.factor);
  }
}

}  // namespace
}  // namespace hf::solver::arrival_pressure_test
