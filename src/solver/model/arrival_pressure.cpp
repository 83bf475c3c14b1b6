// Arrival-time pressure of a face: the face's centroid and node normals, and
// per definition of the load curve the distances, cosines, laser profile,
// decay and clamps, the earliest arrival deciding.
#include "solver/model/arrival_pressure.h"

#include <algorithm>
#include <bit>
#include <cmath>

namespace hf::solver {
namespace {
namespace arrival_face {

// Stands for "never": the time before any definition has reached the face.
constexpr float never = 3.16e18f;
// Keeps the travel time d0 / |v| below 1 / 3.16e-18, about 3.16e17, a tenth of the value that
// stands for no arrival, so the division can neither overflow nor run into that value.
constexpr float velocity_floor = 3.16e-18f;  // |v| must exceed d0 times this

struct vec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
};
vec3 operator-(vec3 a, vec3 b) { return {a.x - b.x, a.y - b.y, a.z - b.z}; }
vec3 operator+(vec3 a, vec3 b) { return {a.x + b.x, a.y + b.y, a.z + b.z}; }
vec3 operator*(float s, vec3 a) { return {s * a.x, s * a.y, s * a.z}; }
float dot(vec3 a, vec3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
vec3 cross(vec3 a, vec3 b) { return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x}; }

// The root of a positive value; any other value stands for itself.
float root(float s) { return s > 0.0f ? std::sqrt(s) : s; }

// -c / |c|, or zero for a zero c.
vec3 inward(vec3 c) {
  const float s = dot(c, c);
  // The negated test also catches a NaN length, which then gives the zero vector like a corner
  // without area does.
  if (!(s > 0.0f)) return {};
  return (-1.0f / std::sqrt(s)) * c;
}

// The words of one definition.
struct definition {
  // Words count from 1 and are not range checked, so both spans must hold a full record. Real
  // words travel as the bit pattern in an int32_t, which is why they are bit-cast and not
  // converted.
  std::span<const int32_t> integers;
  std::span<const int32_t> reals;
  int32_t integer(int word) const { return integers[static_cast<std::size_t>(word - 1)]; }
  float real(int word) const { return std::bit_cast<float>(reals[static_cast<std::size_t>(word - 1)]); }
  vec3 reals_at(int word) const { return {real(word), real(word + 1), real(word + 2)}; }
};

struct face {
  std::array<vec3, 4> p;
  std::array<vec3, 4> n;  // node normals
  vec3 centroid;
};

// The distances and cosines of one definition.
struct reach {
  float d0 = 0.0f;
  std::array<float, 4> d{};
  std::array<float, 4> cosine{};
};

// Measures the face from source point q and direction m. m is used as it is given, so the line,
// plane and laser distances are true lengths when m has length 1. Point and line cosines compare
// the inward node normal with the ray that runs from the source to the node.
reach reach_of(const face& f, arrival_source kind, vec3 q, vec3 m) {
  reach r;
  switch (kind) {
    case arrival_source::point:
      r.d0 = root(dot(f.centroid - q, f.centroid - q));
      for (std::size_t k = 0; k < 4; ++k) {
        const vec3 to = f.p[k] - q;
        r.d[k] = root(dot(to, to));
        r.cosine[k] = r.d[k] != 0.0f ? dot(f.n[k], to) / r.d[k] : 1.0f;
      }
      break;
    case arrival_source::line: {
      const vec3 w = f.centroid - q;
      // Taking away the part of w along m leaves the perpendicular offset from the line. With w =
      // (3, 4, 5) and m = (0, 0, 1), off is (3, 4, 0) and d0 is 5.
      const vec3 off = w - dot(w, m) * m;
      r.d0 = root(dot(off, off));
      for (std::size_t k = 0; k < 4; ++k) {
        const vec3 foot = q + dot(f.p[k] - q, m) * m;
        const vec3 to = f.p[k] - foot;
        r.d[k] = root(dot(to, to));
        r.cosine[k] = r.d[k] != 0.0f ? dot(f.n[k], to) / r.d[k] : 1.0f;
      }
      break;
    }
    case arrival_source::plane:
      r.d0 = std::fabs(dot(f.centroid - q, m));
      for (std::size_t k = 0; k < 4; ++k) {
        const float side = dot(f.p[k] - q, m);
        r.d[k] = std::fabs(side);
        // The distance has lost its sign, so the cosine takes it over: for a node on the negative
        // side the ray runs against m, and the cosine is turned to match.
        r.cosine[k] = side < 0.0f ? -dot(f.n[k], m) : dot(f.n[k], m);
      }
      break;
    case arrival_source::laser:
      // Unlike the plane, the laser keeps signed distances, because the caller uses the sign to
      // find nodes and faces behind the laser's origin.
      r.d0 = dot(f.centroid - q, m);
      for (std::size_t k = 0; k < 4; ++k) {
        r.d[k] = dot(f.p[k] - q, m);
        r.cosine[k] = dot(f.n[k], m);
      }
      break;
    case arrival_source::none:
      break;
  }
  return r;
}

// Scales a factor by distance. With factor 8, scale 2 and d = 4, r gives 4, r2 gives 2 and r3
// gives 1; exp with e = 2 agrees with r2. The inverse laws leave the factor alone at d <= 0, which
// avoids a division by zero and a power of a negative base.
float decayed(float factor, arrival_decay decay, float scale, float e, float d) {
  switch (decay) {
    case arrival_decay::constant: return factor;
    case arrival_decay::linear: return factor * (scale * d + e);
    case arrival_decay::r2:
      return d > 0.0f ? factor * (scale / d) * (scale / d) : factor;
    case arrival_decay::r3:
      return d > 0.0f ? factor * (scale / d) * (scale / d) * (scale / d) : factor;
    case arrival_decay::exp:
      return d > 0.0f ? factor * std::pow(scale / d, e) : factor;
    case arrival_decay::r:
    default:  // a type outside the list acts as r
      return d > 0.0f ? factor * (scale / d) : factor;
  }
}

// The face of the four positions; false when a position lies outside the
// coordinates. degenerate: a triangle of zero area.
bool face_of(const node_coordinates& c, const std::array<int32_t, 4>& nodes, face& f, bool& degenerate) {
  degenerate = false;
  // The shortest of the three arrays sets the limit, so that one index is valid in x, y and z
  // alike.
  const std::size_t size = std::min({c.x.size(), c.y.size(), c.z.size()});
  for (std::size_t k = 0; k < 4; ++k) {
    if (nodes[k] < 1 || static_cast<std::size_t>(nodes[k]) > size) return false;
    const auto i = static_cast<std::size_t>(nodes[k] - 1);
    f.p[k] = {c.x[i], c.y[i], c.z[i]};
  }
  if (nodes[2] == nodes[3]) {
    // The repeated node is left out, since counting it twice would pull the centroid towards it.
    f.centroid = (1.0f / 3.0f) * (f.p[0] + f.p[1] + f.p[2]);
    const vec3 normal = cross(f.p[1] - f.p[0], f.p[2] - f.p[0]);
    if (dot(normal, normal) == 0.0f) {
      degenerate = true;
      return true;
    }
    // One normal serves all four entries, the repeated fourth node included, so later loops can
    // run over four nodes for triangles too.
    f.n.fill(inward(normal));
    return true;
  }
  f.centroid = 0.25f * (f.p[0] + f.p[1] + f.p[2] + f.p[3]);
  for (std::size_t k = 0; k < 4; ++k) {
    // Each corner of a quadrilateral has its own normal, from the edges to its two neighbours; (k
    // + 3) % 4 is the node before k. For a unit square numbered counterclockwise in the xy plane,
    // node 0 has edges (1, 0, 0) and (0, 1, 0), and its inward normal is (0, 0, -1).
    const vec3 next = f.p[(k + 1) % 4] - f.p[k];
    const vec3 previous = f.p[(k + 3) % 4] - f.p[k];
    f.n[k] = inward(cross(next, previous));
  }
  return true;
}

}  // namespace arrival_face
}  // namespace

float evaluate_arrival_pressure(const arrival_tables& tables, const node_coordinates& coordinates,
                                const std::array<int32_t, 4>& nodes, int32_t load_curve, std::array<float, 4>& factors,
                                bool two_sided) {
  using namespace arrival_face;
  if (tables.highest <= 0) return 0.0f;
  face f;
  bool degenerate = false;
  if (!face_of(coordinates, nodes, f, degenerate)) return 0.0f;
  if (degenerate) return never;

  // Limits the loop to complete records in both arrays. If highest is 5 but one array holds 3
  // records, definitions 1 to 3 are looked at.
  const int64_t held = std::min<int64_t>({tables.highest,
                                          static_cast<int64_t>(tables.integer_records.size() / arrival_integer_words),
                                          static_cast<int64_t>(tables.real_records.size() / arrival_real_words)});
  float time = never;
  std::array<float, 4> result = factors;
  for (int64_t a = 0; a < held; ++a) {
    const definition def{
        tables.integer_records.subspan(static_cast<std::size_t>(a) * arrival_integer_words, arrival_integer_words),
        tables.real_records.subspan(static_cast<std::size_t>(a) * arrival_real_words, arrival_real_words)};
    if (def.integer(1) != load_curve) continue;
    const int32_t kind_code = def.integer(2);
    if (kind_code < 1 || kind_code > 4) continue;
    const auto kind = static_cast<arrival_source>(kind_code);
    const vec3 q = def.reals_at(1);
    const reach r = reach_of(f, kind, q, def.reals_at(4));
    // Starts again from the caller's factors, so that one definition's shaping does not carry over
    // into the next.
    std::array<float, 4> F = factors;
    if (kind == arrival_source::laser) {
      for (std::size_t k = 0; k < 4; ++k) {
        const vec3 to = f.p[k] - q;
        // Pythagoras: the squared distance to q less the squared distance along the axis leaves
        // the distance from the axis. An offset of (3, 4, 12) along m = (0, 0, 1) gives sqrt(169 -
        // 144) = 5.
        const float rho = root(dot(to, to) - r.d[k] * r.d[k]);
        F[k] *= evaluate_distribution(tables.distributions, def.integer(6), rho).value_or(1.0f);
        if (r.d[k] <= 0.0f || r.d0 < 0.0f) F[k] = 0.0f;
      }
    }
    if (def.integer(3) == 1) {
      for (std::size_t k = 0; k < 4; ++k) F[k] *= two_sided ? std::fabs(r.cosine[k]) : r.cosine[k];
    }
    const auto decay = static_cast<arrival_decay>(def.integer(4));
    for (std::size_t k = 0; k < 4; ++k) {
      F[k] = decayed(F[k], decay, def.real(9), def.real(11), r.d[k]);
      // The lower limit, real word 10, goes first, so the upper limit, word 12, wins if they
      // cross: limits 5 and 3 give 3. Clamping comes after shaping, cosine and decay, so it bounds
      // the final factor.
      F[k] = std::min(std::max(F[k], def.real(10)), def.real(12));
    }
    const float v = def.real(7);
    // Both tests are negated so that a NaN skips the definition. A zero velocity fails even at d0
    // = 0, and a negative d0, a face behind the laser, is passed over.
    if (!(std::fabs(v) > r.d0 * velocity_floor) || !(r.d0 >= 0.0f)) continue;
    const float t = r.d0 / v + def.real(8);
    // The strict comparison lets the lower-numbered definition win a tie. Factors are taken over
    // together with the time, so the two belong to the same definition.
    if (t >= 0.0f && t < time) {
      time = t;
      result = F;
    }
  }
  if (time == never) return 0.0f;
  factors = result;
  return time;
}

}  // namespace hf::solver
