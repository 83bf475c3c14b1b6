// Part coordinate systems: point, array and grid-line conversions between
// Cartesian, cylindrical and spherical coordinates, the fetch of a node's
// coordinate by reduced indices, and unit axes from three points.
#include "part/node_arrays/coordinate_systems.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <type_traits>

namespace hf::part {
namespace {

// Converts between Cartesian, cylindrical and spherical forms with angles in degrees, computing in
// double and storing 32-bit reals. Small point3 functions hold the formulas; convert_points runs
// them over float spans or node-array words. The line functions overwrite the node arrays in place
// and put what they replace in a caller's store, which the way back reads to choose among
// equivalent angles, so both directions need the same line, store and node statuses. Sizes and
// line bounds are tested before the first write, so a status other than ok means nothing was
// changed.
constexpr double full_turn = 360.0;
constexpr double half_turn = 180.0;
// Theta from Cartesian lies in (-90, 270]: a value at or below -90 gets a turn.
constexpr float theta_lower_bound = -90.0F;
// Status codes at or below this have no position to convert (dead, deleted, marked).
constexpr int32_t last_unconverted_status = node_status::dead_last;
// Squared length of the part of P2 - P0 across axis 1, against its whole
// squared length, below which the plane point counts as on the axis.
constexpr double collinear_fraction = 1.0e-12;

// Compares after rounding to 32 bits, so an angle that rounds to exactly -90 also gets the turn.
// For example y = -1, x = 0 gives -90 and returns 270; y = -1, x = -1 gives -135 and returns 225;
// y = -1, x = 1 stays at -45.
float angle_in_degrees(double y, double x) {
    const float theta = static_cast<float>(run::safe_atan2_double(y, x) * degrees_per_radian);
    return theta <= theta_lower_bound ? static_cast<float>(static_cast<double>(theta) + full_turn) : theta;
}

// A NaN sum fails the comparison and gives 0 rather than spreading through the square root.
double radius_of(double sum_of_squares) { return sum_of_squares > 0.0 ? std::sqrt(sum_of_squares) : 0.0; }

// Point conversions on doubles; the public forms round to 32-bit reals.
struct point3 {
    double a = 0.0, b = 0.0, c = 0.0;
};

// Phi is the elevation above the xy-plane, not the angle from the z axis: (0, 0, 2) gives rho 2
// and phi 90. At the origin phi is set to 0, which avoids dividing by a zero rho.
point3 spherical_from_cartesian(double x, double y, double z) {
    const double rho = radius_of(x * x + y * y + z * z);
    double phi = 0.0;
    // Rounding can push z / rho just past 1 in magnitude, where asin returns NaN; the clamp keeps
    // a point on the pole at 90 or -90.
    if (rho > 0.0) phi = std::asin(std::clamp(z / rho, -1.0, 1.0)) * degrees_per_radian;
    return {rho, angle_in_degrees(y, x), phi};
}

// Phi is again the elevation, so rho cos(phi) is the distance from the z axis: rho 2, theta 90,
// phi 0 gives (0, 2, 0) up to rounding.
point3 cartesian_from_spherical(double rho, double theta, double phi) {
    const double a = phi * radians_per_degree;
    const double b = theta * radians_per_degree;
    return {rho * std::cos(a) * std::cos(b), rho * std::cos(a) * std::sin(b), rho * std::sin(a)};
}

// Element access shared by the float-span and node-array forms.
struct float_access {
    // The span is a view, so puts through a copied accessor still reach the caller's floats.
    std::span<float> a;
    std::size_t size() const { return a.size(); }
    double get(std::size_t n) const { return a[n]; }
    void put(std::size_t n, double v) { a[n] = static_cast<float>(v); }
};
// Offers the same size, get and put as float_access, so convert_points serves both storages with
// one loop.
struct word_access {
    real_words a;
    std::size_t size() const { return a.size(); }
    double get(std::size_t n) const { return a[n]; }
    void put(std::size_t n, double v) { a.set(n, static_cast<float>(v)); }
};

// Applies f to points 0..n-1 of two or three arrays.
template <typename Access, typename Convert>
coordinate_status convert_points(Access p, Access q, std::type_identity_t<Access>* r, int32_t n, Convert f) {
    // Tested ahead of the sizes, so a zero or negative count succeeds even with empty arrays.
    if (n <= 0) return coordinate_status::ok;
    const auto count = static_cast<std::size_t>(n);
    // Checks all arrays before the loop, so a short one leaves no half-converted points. Longer
    // arrays are accepted and their tail is left alone.
    if (p.size() < count || q.size() < count || (r != nullptr && r->size() < count)) {
        return coordinate_status::count_too_large;
    }
    for (std::size_t m = 0; m < count; ++m) {
        // Reads the whole point before the first put, since each result may depend on coordinates
        // that the puts overwrite. Without a third array the conversion sees 0 there and its third
        // result is dropped.
        point3 v{p.get(m), q.get(m), r != nullptr ? r->get(m) : 0.0};
        v = f(v);
        p.put(m, v.a);
        q.put(m, v.b);
        if (r != nullptr) r->put(m, v.c);
    }
    return coordinate_status::ok;
}

point3 to_cylindrical(point3 v) { return {radius_of(v.a * v.a + v.b * v.b), angle_in_degrees(v.b, v.a), v.c}; }
point3 to_spherical(point3 v) { return spherical_from_cartesian(v.a, v.b, v.c); }
point3 from_cylindrical(point3 v) {
    const double t = v.b * radians_per_degree;
    return {v.a * std::cos(t), v.a * std::sin(t), v.c};
}
// (r, theta, z) to (rho, theta, phi); phi is the angle of (r, z), so a
// negative radius keeps its point.
point3 cylindrical_to_spherical_point(point3 v) {
    // Keeps the sign of r in phi instead of in rho: r = -1, z = 1 gives rho 1.414 and phi 135, and
    // spherical_to_cylindrical_point turns that back into r = -1, z = 1. Theta passes through
    // without a turn being added.
    const double rho = radius_of(v.a * v.a + v.c * v.c);
    const double phi = rho > 0.0 ? run::safe_atan2_double(v.c, v.a) * degrees_per_radian : 0.0;
    return {rho, v.b, phi};
}
point3 from_spherical(point3 v) { return cartesian_from_spherical(v.a, v.b, v.c); }
// (rho, theta, phi) to (r, theta, z); r = rho cos(phi) keeps its sign, so a
// phi beyond 90 degrees (a point past the pole) keeps its point.
point3 spherical_to_cylindrical_point(point3 v) {
    // With rho = 2 and phi = 120 this gives r = -1 and z = 1.732; theta is not moved by 180 to
    // make r positive.
    const double a = v.c * radians_per_degree;
    return {v.a * std::cos(a), v.b, v.a * std::sin(a)};
}

// The node positions of a grid line, checked against the part's counts and
// arrays; false when a node of the line leaves them.
bool line_inside(const part_node_arrays& nodes, const grid_line& line) {
    // The callers return early on a count of 0 or less, so last is at least 0 here.
    const int64_t last = line.count - 1;
    // An index changes by a constant step along the line, so testing both ends covers the nodes
    // between them, for negative and zero steps too. Start 5, step -2 and three nodes end at 5 - 4
    // = 1, which is still inside. The 64-bit product keeps a large step from wrapping into the
    // valid range.
    const auto inside = [last](int64_t start, int64_t step, int64_t n) {
        const int64_t end = start + step * last;
        return start >= 1 && start <= n && end >= 1 && end <= n;
    };
    if (!inside(line.i0, line.di, nodes.ni) || !inside(line.j0, line.dj, nodes.nj) ||
        !inside(line.k0, line.dk, nodes.nk)) {
        return false;
    }
    // Asks for arrays that hold the whole ni by nj by nk block, even when the line touches only a
    // few nodes.
    const int64_t words = int64_t{nodes.ni} * nodes.nj * nodes.nk;
    const auto holds = [words](std::size_t size) { return static_cast<int64_t>(size) >= words; };
    return holds(nodes.x.size()) && holds(nodes.y.size()) && holds(nodes.z.size()) && holds(nodes.status.size());
}

coordinate_status check_line(const part_node_arrays& nodes, const grid_line& line, std::size_t store_words,
                             int32_t words_per_node) {
    if (!line_inside(nodes, line)) return coordinate_status::line_outside_arrays;
    // The store is measured in words: 1 per node for a cylindrical line, 3 for a spherical one, so
    // ten spherical nodes need 30. Unconverted nodes count too, because they keep their slots.
    if (static_cast<int64_t>(store_words) < int64_t{words_per_node} * line.count) {
        return coordinate_status::store_too_small;
    }
    return coordinate_status::ok;
}

// Calls f(node position, line position) for every node of the line.
template <typename Visit>
void for_each_line_node(const part_node_arrays& nodes, const grid_line& line, Visit f) {
    // The line position n advances for every node, whatever its status, so slot n of a store
    // belongs to the same node in both directions.
    for (int32_t n = 0; n < line.count; ++n) {
        const std::size_t p = nodes.node_position(line.i0 + n * line.di, line.j0 + n * line.dj, line.k0 + n * line.dk);
        f(p, static_cast<std::size_t>(n));
    }
}

// The angle nearest `stored` among a + period * m.
double on_turn_of(double a, double stored, double period) { return a - period * std::round((a - stored) / period); }

}  // namespace

void cartesian_to_cylindrical(float& x, float& y) {
    // The 0 only fills the third place of point3; z is the same in both systems, so the caller's z
    // needs no change.
    const point3 v = to_cylindrical({x, y, 0.0});
    x = static_cast<float>(v.a);
    y = static_cast<float>(v.b);
}

void cartesian_to_spherical(float& x, float& y, float& z) {
    const point3 v = spherical_from_cartesian(x, y, z);
    x = static_cast<float>(v.a);
    y = static_cast<float>(v.b);
    z = static_cast<float>(v.c);
}

void cylindrical_to_cartesian(float& r, float& t) {
    const point3 v = from_cylindrical({r, t, 0.0});
    r = static_cast<float>(v.a);
    t = static_cast<float>(v.b);
}

void spherical_to_cartesian(float& a, float& b, float& c) {
    const point3 v = cartesian_from_spherical(a, b, c);
    a = static_cast<float>(v.a);
    b = static_cast<float>(v.b);
    c = static_cast<float>(v.c);
}

coordinate_status cartesian_to_cylindrical_array(std::span<float> x, std::span<float> y, int32_t n) {
    // The third parameter of convert_points is a non-deduced type, so Access comes from the first
    // two arguments and a plain nullptr can stand for the absent z array.
    return convert_points(float_access{x}, float_access{y}, nullptr, n, to_cylindrical);
}
coordinate_status cartesian_to_spherical_array(std::span<float> x, std::span<float> y, std::span<float> z,
                                               int32_t n) {
    // Named so that its address can be passed; it needs to live only until convert_points returns.
    float_access c{z};
    return convert_points(float_access{x}, float_access{y}, &c, n, to_spherical);
}
coordinate_status cylindrical_to_cartesian_array(std::span<float> r, std::span<float> t, int32_t n) {
    return convert_points(float_access{r}, float_access{t}, nullptr, n, from_cylindrical);
}
coordinate_status cylindrical_to_spherical_array(std::span<float> r, std::span<float> t, std::span<float> z,
                                                 int32_t n) {
    float_access c{z};
    return convert_points(float_access{r}, float_access{t}, &c, n, cylindrical_to_spherical_point);
}
coordinate_status spherical_to_cartesian_array(std::span<float> a, std::span<float> b, std::span<float> c,
                                               int32_t n) {
    float_access r{c};
    return convert_points(float_access{a}, float_access{b}, &r, n, from_spherical);
}
coordinate_status spherical_to_cylindrical_array(std::span<float> a, std::span<float> b, std::span<float> c,
                                                 int32_t n) {
    float_access r{c};
    return convert_points(float_access{a}, float_access{b}, &r, n, spherical_to_cylindrical_point);
}

coordinate_status cartesian_to_cylindrical_array(real_words x, real_words y, int32_t n) {
    return convert_points(word_access{x}, word_access{y}, nullptr, n, to_cylindrical);
}
coordinate_status cartesian_to_spherical_array(real_words x, real_words y, real_words z, int32_t n) {
    word_access c{z};
    return convert_points(word_access{x}, word_access{y}, &c, n, to_spherical);
}
coordinate_status cylindrical_to_cartesian_array(real_words r, real_words t, int32_t n) {
    return convert_points(word_access{r}, word_access{t}, nullptr, n, from_cylindrical);
}
coordinate_status cylindrical_to_spherical_array(real_words r, real_words t, real_words z, int32_t n) {
    word_access c{z};
    return convert_points(word_access{r}, word_access{t}, &c, n, cylindrical_to_spherical_point);
}
coordinate_status spherical_to_cartesian_array(real_words a, real_words b, real_words c, int32_t n) {
    word_access r{c};
    return convert_points(word_access{a}, word_access{b}, &r, n, from_spherical);
}
coordinate_status spherical_to_cylindrical_array(real_words a, real_words b, real_words c, int32_t n) {
    word_access r{c};
    return convert_points(word_access{a}, word_access{b}, &r, n, spherical_to_cylindrical_point);
}

coordinate_status cylindrical_line_to_cartesian(part_node_arrays& nodes, const grid_line& line,
                                                std::span<float> angle_store) {
    if (line.count <= 0) return coordinate_status::ok;
    if (const coordinate_status s = check_line(nodes, line, angle_store.size(), 1); s != coordinate_status::ok) {
        return s;
    }
    // Saves only the angle, since the radius can be computed again from x and y while the turn of
    // theta cannot.
    for_each_line_node(nodes, line, [&](std::size_t p, std::size_t n) {
        // An unconverted node keeps its coordinates and gets a 0 in its slot, so the store holds
        // no leftover values from an earlier line.
        if (nodes.status[p] <= last_unconverted_status) {
            angle_store[n] = 0.0F;
            return;
        }
        angle_store[n] = nodes.y[p];
        // Works on copies because both Cartesian values need both r and theta; writing x first
        // would spoil the radius used for y.
        float r = nodes.x[p], t = nodes.y[p];
        cylindrical_to_cartesian(r, t);
        nodes.x.set(p, r);
        nodes.y.set(p, t);
    });
    return coordinate_status::ok;
}

coordinate_status spherical_line_to_cartesian(part_node_arrays& nodes, const grid_line& line,
                                              std::span<float> store) {
    if (line.count <= 0) return coordinate_status::ok;
    if (const coordinate_status s = check_line(nodes, line, store.size(), 3); s != coordinate_status::ok) return s;
    for_each_line_node(nodes, line, [&](std::size_t p, std::size_t n) {
        // Node n owns words 3n to 3n + 2, in the order rho, theta, phi;
        // cartesian_line_to_spherical reads them in that same order.
        const std::span<float> saved = store.subspan(3 * n, 3);
        if (nodes.status[p] <= last_unconverted_status) {
            std::fill(saved.begin(), saved.end(), 0.0F);
            return;
        }
        float a = nodes.x[p], b = nodes.y[p], c = nodes.z[p];
        // Saves all three values before the conversion overwrites the locals. The signs and turns
        // of the triple cannot be recovered from the Cartesian point alone.
        saved[0] = a;
        saved[1] = b;
        saved[2] = c;
        spherical_to_cartesian(a, b, c);
        nodes.x.set(p, a);
        nodes.y.set(p, b);
        nodes.z.set(p, c);
    });
    return coordinate_status::ok;
}

coordinate_status cartesian_line_to_cylindrical(part_node_arrays& nodes, const grid_line& line,
                                                std::span<const float> angle_store, float zero_tolerance) {
    if (line.count <= 0) return coordinate_status::ok;
    if (const coordinate_status s = check_line(nodes, line, angle_store.size(), 1); s != coordinate_status::ok) {
        return s;
    }
    for_each_line_node(nodes, line, [&](std::size_t p, std::size_t n) {
        // The same status test as on the way out. A node whose status crossed the limit in between
        // would be converted in one direction only.
        if (nodes.status[p] <= last_unconverted_status) return;
        const double x = nodes.x[p], y = nodes.y[p];
        const double stored = angle_store[n];
        const double r = std::sqrt(x * x + y * y);
        // Within zero_tolerance of the axis the angle has no meaning, so the node keeps its stored
        // theta and its radius becomes exactly 0. The tolerance is an absolute length, in the
        // units of the coordinates.
        double theta = stored;
        double radius = 0.0;
        if (r > zero_tolerance) {
            radius = r;
            // Keeps theta continuous with the stored angle. With 350 stored, a node moved to 10
            // degrees comes back as 370, not 10, so neighbours on the line do not jump by a turn.
            theta = on_turn_of(run::safe_atan2_double(y, x) * degrees_per_radian, stored, full_turn);
        }
        nodes.x.set(p, static_cast<float>(radius));
        nodes.y.set(p, static_cast<float>(theta));
    });
    return coordinate_status::ok;
}

coordinate_status cartesian_line_to_spherical(part_node_arrays& nodes, const grid_line& line,
                                              std::span<const float> store) {
    if (line.count <= 0) return coordinate_status::ok;
    if (const coordinate_status s = check_line(nodes, line, store.size(), 3); s != coordinate_status::ok) return s;
    for_each_line_node(nodes, line, [&](std::size_t p, std::size_t n) {
        if (nodes.status[p] <= last_unconverted_status) return;
        const double rho_s = store[3 * n], theta_s = store[3 * n + 1], phi_s = store[3 * n + 2];
        const point3 v = spherical_from_cartesian(nodes.x[p], nodes.y[p], nodes.z[p]);
        double rho = v.a, theta = v.b, phi = v.c;
        // Only an exact zero counts as the origin here; no tolerance is applied. Both angles are
        // undefined there, so the stored ones are kept.
        if (rho == 0.0) {
            theta = theta_s;
            phi = phi_s;
        } else {
            // Equivalent forms of a point (phi the elevation): (rho, theta + 180,
            // 180 - phi) and (-rho, theta, phi + 180). Theta is brought within a
            // quarter turn of the stored one, phi follows, then takes the turn
            // of the stored phi.
            const double g = rho_s < 0.0 ? 1.0 : 0.0;
            // A node stored with a negative rho gets a negative rho back; the half turn this needs
            // goes into phi through g.
            if (g != 0.0) rho = -rho;
            // Counts half turns, not whole ones, so m may be odd. An odd m means the point is
            // described from the opposite side, and phi has to be mirrored to match.
            const double m = std::round((theta - theta_s) / half_turn);
            theta -= half_turn * m;
            // Example: stored (2, 0, 120) comes back from Cartesian as (2, 180, 60). Then m = 1,
            // theta becomes 0, q = -1 and the odd branch gives -180 - 60 = -240, which on_turn_of
            // moves to 120. With stored (-2, 0, 30) the point reads (2, 180, -30); g = 1 makes q =
            // -2 and phi -330, which becomes 30.
            const double q = -m - g;
            // For a negative odd m fmod returns -1, so comparing with 0 tells even from odd for
            // both signs.
            const double p_angle = std::fmod(m, 2.0) == 0.0 ? phi + half_turn * q : half_turn * q - phi;
            phi = on_turn_of(p_angle, phi_s, full_turn);
        }
        nodes.x.set(p, static_cast<float>(rho));
        nodes.y.set(p, static_cast<float>(theta));
        nodes.z.set(p, static_cast<float>(phi));
    });
    return coordinate_status::ok;
}

coordinate_status line_to_cartesian(part_coordinate_kind kind, part_node_arrays& nodes, const grid_line& line,
                                    std::span<float> store) {
    // The store must hold count words for a cylindrical kind and 3 * count for a spherical one.
    // Any other kind returns ok without touching nodes or store.
    if (is_cylindrical(kind)) return cylindrical_line_to_cartesian(nodes, line, store);
    if (is_spherical(kind)) return spherical_line_to_cartesian(nodes, line, store);
    return coordinate_status::ok;
}

coordinate_status line_from_cartesian(part_coordinate_kind kind, part_node_arrays& nodes, const grid_line& line,
                                      std::span<const float> store, float zero_tolerance) {
    // Only the cylindrical way back uses zero_tolerance.
    if (is_cylindrical(kind)) return cartesian_line_to_cylindrical(nodes, line, store, zero_tolerance);
    if (is_spherical(kind)) return cartesian_line_to_spherical(nodes, line, store);
    return coordinate_status::ok;
}

float fetch_node_coordinates(const part_node_arrays& nodes, const part_index_space& space, int32_t part_phase_word,
                             int32_t c, int32_t i, int32_t j, int32_t k, int32_t& status) {
    constexpr int32_t part_phase = 2;
    // Starts as failure and is cleared only just before the value is returned. Callers must test
    // status, because a returned 0 can also be a real coordinate.
    status = 1;
    if (c < 1 || c > 3 || part_phase_word != part_phase) return 0.0F;
    const std::array<int32_t, 3> reduced = {i, j, k};
    std::array<int32_t, 3> full{};
    for (std::size_t d = 0; d < 3; ++d) {
        const int32_t r = reduced[d];
        // Bounds r by the part's reduced count and by the per-direction limit before it is used as
        // a 1-based index into the map.
        if (r < 1 || r > space.reduced_index_counts[d] || r > max_indices_per_direction) return 0.0F;
        // The sign of a map entry is ignored: -7 reads full index 7. An entry of 0 names no node
        // and ends the fetch with status 1.
        full[d] = std::abs(space.reduced_index_maps[d][static_cast<std::size_t>(r - 1)]);
        if (full[d] == 0) return 0.0F;
    }
    if (full[0] > nodes.ni || full[1] > nodes.nj || full[2] > nodes.nk) return 0.0F;
    const std::size_t p = nodes.node_position(full[0], full[1], full[2]);
    const real_words& values = c == 1 ? nodes.x : c == 2 ? nodes.y : nodes.z;
    // The size tests come first, so the status word is read only once p is known to be inside its
    // array. The value is returned in the system the arrays hold at that moment, with no
    // conversion.
    if (p >= nodes.status.size() || p >= values.size() || status_is_dead(nodes.status[p])) return 0.0F;
    status = 0;
    return values[p];
}

// Axis 1 points from p0 to p1, axis 2 is the part of p2 - p0 perpendicular to it, and axis 3 is
// their cross product. With p0 at the origin, p1 = (2, 0, 0) and p2 = (1, 3, 0), d1 becomes (1, 0,
// 0), along is 1, and d2 is reduced to (0, 3, 0) before scaling to (0, 1, 0).
local_axes_status local_axes_from_points(const run::vector3& p0, const run::vector3& p1, const run::vector3& p2,
                                         run::vector3& axis1, run::vector3& axis2, run::vector3& axis3) {
    const auto difference = [](const run::vector3& a, const run::vector3& b) {
        return run::vector3_double{double{a[0]} - b[0], double{a[1]} - b[1], double{a[2]} - b[2]};
    };
    const auto dot = [](const run::vector3_double& a, const run::vector3_double& b) {
        return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
    };
    run::vector3_double d1 = difference(p1, p0);
    const double l1 = dot(d1, d1);
    // Written as a negated comparison so that NaN coordinates are rejected along with coincident
    // points.
    if (!(l1 > 0.0)) return local_axes_status::coincident_points;
    for (double& v : d1) v /= std::sqrt(l1);
    run::vector3_double d2 = difference(p2, p0);
    const double before = dot(d2, d2);
    const double along = dot(d2, d1);
    // Needs d1 at unit length already; otherwise along would not be the projected length and a
    // part along axis 1 would remain.
    for (std::size_t n = 0; n < 3; ++n) d2[n] -= along * d1[n];
    // The limit is relative: 1e-12 of the squared length is 1e-6 of the length, so a p2 1000 away
    // from p0 must lie more than 0.001 off the axis. When p2 equals p0 both sides are 0 and the
    // strict comparison rejects it.
    const double l2 = dot(d2, d2);
    // What is left of d2 must stand above the rounding of 32-bit points, or
    // its direction is noise.
    if (!(l2 > collinear_fraction * before)) return local_axes_status::collinear_points;
    for (double& v : d2) v /= std::sqrt(l2);
    const run::vector3_double d3 = run::cross_product_3_double(d1, d2);
    // The outputs are written only after both tests have passed, so a failure leaves the caller's
    // axes as they were.
    for (std::size_t n = 0; n < 3; ++n) {
        axis1[n] = static_cast<float>(d1[n]);
        axis2[n] = static_cast<float>(d2[n]);
        axis3[n] = static_cast<float>(d3[n]);
    }
    return local_axes_status::done;
}

void point_to_cartesian(part_coordinate_kind kind, std::array<float, 3>& p) {
    // Cylindrical needs only the first two values; p[2] is z and stays. A Cartesian kind passes
    // through unchanged.
    if (is_cylindrical(kind)) cylindrical_to_cartesian(p[0], p[1]);
    if (is_spherical(kind)) spherical_to_cartesian(p[0], p[1], p[2]);
}

void point_into_system(part_coordinate_kind from, part_coordinate_kind to, std::array<float, 3>& p) {
    if (from == to) return;
    // One-element views let the array conversions work on a single point. With a count of 1 their
    // size check cannot fail, so the status is discarded.
    std::span<float> a(&p[0], 1), b(&p[1], 1), c(&p[2], 1);
    if (from == part_coordinate_kind::cartesian) {
        if (is_cylindrical(to)) cartesian_to_cylindrical(p[0], p[1]);
        else cartesian_to_spherical(p[0], p[1], p[2]);
    } else if (is_spherical(from)) {
        (void)spherical_to_cylindrical_array(a, b, c, 1);
    } else {
        (void)cylindrical_to_spherical_array(a, b, c, 1);
    }
}

}  // namespace hf::part
