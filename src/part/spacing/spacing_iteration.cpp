// Spacing iteration along an edge line: projection onto the surfaces of
// each reduced interval, arc-length redistribution while the line is off
// its target, then tridiagonal corrections of the element lengths.
#include "part/spacing/spacing_iteration.h"

#include <algorithm>
#include <cmath>

#include "part/spacing/spacing_laws.h"
#include "run/utilities/word_conversions.h"

namespace hf::part {
namespace {

using run::from_one;

// Passes of arc-length redistribution before the corrections begin.
constexpr int32_t redistribution_passes = 4;

// The line's points and the arrays the iteration works in.
class line_points {
 public:
    line_points(edge_line_work& work, bool two_dimensional)
        : x_(work.x()), y_(work.y()), z_(work.z()), flat_(two_dimensional) {}

    float x(int32_t q) const { return x_[from_one(q)]; }
    float y(int32_t q) const { return y_[from_one(q)]; }
    // A flat line reads z as 0 and never writes it, so the three-coordinate formulas below serve
    // both kinds of line.
    float z(int32_t q) const { return flat_ ? 0.0F : z_[from_one(q)]; }
    void set(int32_t q, float x, float y, float z) {
        x_.set(from_one(q), x);
        y_.set(from_one(q), y);
        if (!flat_) z_.set(from_one(q), z);
    }
    bool is_flat() const { return flat_; }

    // Length of the chord from point q to point q + 1; 0 unless its square is above 0.
    float chord(int32_t q) const {
        const float dx = x(q + 1) - x(q);
        const float dy = y(q + 1) - y(q);
        const float dz = z(q + 1) - z(q);
        const float square = flat_ ? dx * dx + dy * dy : dx * dx + dy * dy + dz * dz;
        return square > 0.0F ? std::sqrt(square) : 0.0F;
    }
    // Summed in double so that rounding does not build up over a line of many short chords.
    double length(int32_t n) const {
        double total = 0.0;
        for (int32_t q = 1; q <= n - 1; ++q) total += chord(q);
        return total;
    }

 private:
    real_words x_, y_, z_;
    bool flat_;
};

// The inner points of each reduced interval onto the surfaces that
// hold both end nodes of the interval.
void project_intervals(line_points& points, const spacing_line& line, line_surface_projector& surfaces) {
    const auto nred = static_cast<int32_t>(line.reduced_positions.size());
    const auto d = static_cast<std::size_t>(line.direction);
    for (int32_t m = 2; m <= nred; ++m) {
        const int32_t first = line.reduced_positions[from_one(m - 1)];
        const int32_t last = line.reduced_positions[from_one(m)];
        // An interval of one element has no inner point to move. Its end nodes are not touched
        // here in any case, only the points strictly between them.
        if (last - first < 2) continue;
        full_node a = line.first_node;
        full_node b = line.first_node;
        a[d] = line.reduced_full_indices[from_one(m - 1)];
        b[d] = line.reduced_full_indices[from_one(m)];
        // Passing b twice asks for surfaces that hold both ends of the interval; a surface
        // touching just one end must not pull the inner points.
        if (surfaces.collect(a, b, b) < 1) continue;
        for (int32_t q = first + 1; q <= last - 1; ++q) {
            full_node node = a;
            // Line points count vertices while full indices also count mid-side nodes: with a[d] =
            // 5, first = 3 and element order 2, point 4 is full index 5 + 1 * 2 = 7.
            node[d] = a[d] + (q - first) * line.element_order;
            float x = points.x(q), y = points.y(q), z = points.z(q);
            surfaces.project(x, y, z, projection_stage::settle, node);
            points.set(q, x, y, z);
        }
    }
}

// True when some pair of successive elements departs from the
// wanted ratio by more than the tolerance.
bool is_off_target(const line_points& points, std::span<const double> P, int32_t n, int32_t direction,
                   float tolerance) {
    // The wanted length of element k - 1, as a fraction of the line. With direction -1, P is
    // measured from the last point, so the steps are read backwards: for n = 5 the first element
    // (k = 2) takes P(5) - P(4).
    auto a = [&](int32_t k) {
        return direction == -1 ? P[from_one(n - k + 2)] - P[from_one(n - k + 1)] : P[from_one(k)] - P[from_one(k - 1)];
    };
    for (int32_t k = 3; k <= n; ++k) {
        const float d_prev = points.chord(k - 2);
        const float d = points.chord(k - 1);
        const auto a_prev = static_cast<float>(a(k - 1));
        const auto a_here = static_cast<float>(a(k));
        // This compares a_here / a_prev with d / d_prev, multiplied out so that a zero length
        // needs no division. Wanted steps 0.1 and 0.2 against chords 1 and 2.1 give ratios 2 and
        // 2.1, which is off target at a tolerance of 0.001.
        if (std::fabs(a_here * d_prev - d * a_prev) > tolerance * std::fabs(d_prev * a_prev)) return true;
    }
    return false;
}

// The interior points by arc length along the present polyline,
// measured from the first point (direction 1) or the last (direction -1).
// The walk and each point are taken in double and rounded once.
void place_by_arc_length(line_points& points, edge_line_work& work, std::span<const double> P, int32_t n,
                         int32_t direction, double length) {
    // Walk points are numbered from the end where P is measured, so one loop serves both
    // directions; actual turns a walk number back into a line point.
    auto actual = [&](int32_t w) { return direction == -1 ? n + 1 - w : w; };
    // Chord w of the walk joins walk points w and w + 1.
    auto walk_chord = [&](int32_t w) { return direction == -1 ? points.chord(n - w) : points.chord(w); };
    double s = 0.0;
    int32_t next = 1;     // next chord to add
    int32_t current = 0;  // last chord added; 0 before any
    for (int32_t q = 2; q <= n - 1; ++q) {
        const double target = length * P[from_one(q)];
        // The sum s and the next chord carry over from one point to the next, so the polyline is
        // walked only once. This relies on P not falling along the walk.
        while (s < target && next <= n - 1) {
            const float l = walk_chord(next);
            // Chords of no length are never taken as current, so the division by
            // walk_chord(current) below cannot be by zero.
            if (l > 0.0F) {
                s += l;
                current = next;
            }
            ++next;
        }
        // These defaults put the point on the first walk point; they hold when the target is 0 or
        // less before any chord has been added.
        int32_t from = 1;
        int32_t to = 1;
        double f = 1.0;
        // The chords ran out before the target was reached, as rounding can cause near the end, so
        // the point goes onto the last walk point.
        if (s < target) {
            from = to = n;
        } else if (current > 0) {
            from = current;
            to = current + 1;
            // The weight of the chord's starting point. With chords 1 and 3 and a target of 2, s
            // is 4 and f is (4 - 2) / 3 = 2/3, which puts the point at 2/3 * 1 + 1/3 * 4 = 2.
            f = (s - target) / walk_chord(current);
        }
        const int32_t A = actual(from);
        const int32_t B = actual(to);
        const int32_t placed = actual(q);
        auto between = [f](float a, float b) { return static_cast<float>(f * a + (1.0 - f) * b); };
        work.new_x[from_one(placed)] = between(points.x(A), points.x(B));
        work.new_y[from_one(placed)] = between(points.y(A), points.y(B));
        work.new_z[from_one(placed)] = between(points.z(A), points.z(B));
    }
    // Written back only after the loop, because the walk still measures chords between the old
    // points while new ones are being found.
    for (int32_t q = 2; q <= n - 1; ++q) points.set(q, work.new_x[from_one(q)], work.new_y[from_one(q)], work.new_z[from_one(q)]);
}

// A difference of two points that counts as none: in every coordinate
// |u - v| <= 5e-6 (|u| + |v|).
bool difference_vanishes(const line_points& points, int32_t from, int32_t to) {
    // The tolerance is relative to the coordinates, not to the element length, so it detects
    // differences that are mostly rounding. Two zeros count as equal.
    auto close = [](float u, float v) { return std::fabs(u - v) <= 5e-6F * (std::fabs(u) + std::fabs(v)); };
    return close(points.x(to), points.x(from)) && close(points.y(to), points.y(from)) &&
           (points.is_flat() || close(points.z(to), points.z(from)));
}

struct difference {
    float x = 0.0F, y = 0.0F, z = 0.0F;
    float length() const {
        const float square = x * x + y * y + z * z;
        return square > 0.0F ? std::sqrt(square) : 0.0F;
    }
};

difference between(const line_points& points, int32_t from, int32_t to) {
    return {points.x(to) - points.x(from), points.y(to) - points.y(from), points.z(to) - points.z(from)};
}

// Solves the tridiagonal system for the shifts, applies the
// thickness overrides and moves the interior points along their tangents.
// Returns the largest shift.
float correct_element_lengths(line_points& points, edge_line_work& work, const line_spacing& spacing, int32_t n,
                              double as_ratio, double r1, double r2, const distribution_function_table& functions) {
    // R(k) is the wanted length of element k + 1 divided by that of element k, whatever law it
    // comes from. It is always taken from the first point to the last, even when P is measured
    // from the other end.
    std::span<double> R(work.ratios);
    switch (spacing.law) {
    case spacing_law::ratio:
        std::fill_n(R.begin(), n, spacing.ratio);
        break;
    case spacing_law::first_or_last_thickness:
        std::fill_n(R.begin(), n, as_ratio);
        break;
    case spacing_law::both_thicknesses:
        double_ratio_list(R, n, r1, r2);
        break;
    case spacing_law::double_ratio:
        double_ratio_list(R, n, spacing.first_ratio, spacing.second_ratio);
        break;
    case spacing_law::density_function:
        // Uniform positions first, so that a function that shapes nothing gives ratios of 1.
        for (int32_t k = 1; k <= n; ++k) R[from_one(k)] = static_cast<double>(k - 1) / static_cast<double>(n - 1);
        (void)density_function_positions(functions, spacing.function_number, R, n, density_mode::ratios);
        break;
    }
    // Only interior points may shift. A line of two points has none, and returning 0 lets the
    // iteration stop.
    const int32_t unknowns = n - 2;
    if (unknowns < 1) return 0.0F;

    std::span<double> d(work.chords);
    for (int32_t k = 1; k <= n - 1; ++k) d[from_one(k)] = points.chord(k);
    const double first_chord = d[0];
    const double last_chord = d[from_one(n - 1)];

    // Rows k = 1..n-2: R(k) s(k-1) - (1 + R(k)) s(k) + s(k+1) = R(k) d(k) - d(k+1).
    std::span<double> c(work.factors);
    std::span<double> s(work.shifts);
    for (int32_t k = 1; k <= unknowns; ++k) {
        // With both ends fixed, element k becomes d(k) + s(k) - s(k-1), and asking that element k
        // + 1 be R(k) times element k gives the row above. For n = 3, R = 1 and chords 3 and 1,
        // the residual is 2 and the pivot -2, so the shift is -1 and both elements become 2.
        const double residual = R[from_one(k)] * d[from_one(k)] - d[from_one(k + 1)];
        double pivot = -1.0 - R[from_one(k)];
        double rhs = residual;
        if (k > 1) {
            // Forward elimination of s(k-1). The factor c(k-1) is the reduced coefficient of s(k),
            // which is 1 before it is divided by the pivot.
            pivot = pivot - R[from_one(k)] * c[from_one(k - 1)];
            rhs = rhs - R[from_one(k)] * s[from_one(k - 1)];
        }
        c[from_one(k)] = pivot != 0.0 ? 1.0 / pivot : 0.0;
        s[from_one(k)] = pivot != 0.0 ? rhs / pivot : 0.0;
    }
    // Back substitution. The last unknown needs none, since the shift after it belongs to the
    // fixed end point and is 0.
    for (int32_t k = unknowns - 1; k >= 1; --k) s[from_one(k)] = s[from_one(k)] - c[from_one(k)] * s[from_one(k + 1)];

    // The prescribed thicknesses replace the solved shifts next to the ends, so those elements are
    // set directly and do not depend on the ratios.
    if (spacing.law == spacing_law::first_or_last_thickness) {
        if (spacing.thickness > 0.0F) {
            s[0] = spacing.thickness - first_chord;
        } else {
            // The thickness is negative here and means the last element. With a last chord of 0.5
            // and a thickness of -0.2, the point moves 0.3 towards the end and leaves 0.2.
            s[from_one(unknowns)] = last_chord + spacing.thickness;
        }
    } else if (spacing.law == spacing_law::both_thicknesses) {
        s[0] = spacing.thickness - first_chord;
        // On a line of three points both assignments address the same shift, and the last
        // thickness is the one that stands.
        s[from_one(unknowns)] = last_chord - spacing.last_thickness;
    }

    float largest = 0.0F;
    for (int32_t q = 2; q <= n - 1; ++q) {
        difference b = between(points, q - 1, q);
        // A neighbour that coincides with the point gives no usable direction, so the one beyond
        // it is used. The tests on q keep that index within the line.
        if (q > 2 && difference_vanishes(points, q - 1, q)) b = between(points, q - 2, q);
        difference f = between(points, q, q + 1);
        if (q < n - 1 && difference_vanishes(points, q, q + 1)) f = between(points, q, q + 2);
        const float bl = b.length();
        const float fl = f.length();
        // Weighting each side by the other side's length gives the direction of a parabola through
        // the three points, in which the nearer neighbour counts more: lengths 1 and 2 give
        // weights 2 and 0.5. A negligible side gets weight 1 to avoid dividing by almost nothing.
        const float wb = bl <= negligible_fraction * fl ? 1.0F : fl / bl;
        const float wf = fl <= negligible_fraction * bl ? 1.0F : bl / fl;
        difference t{wb * b.x + wf * f.x, wb * b.y + wf * f.y, wb * b.z + wf * f.z};
        const float tl = t.length();
        // A tangent of zero length stays zero, and the point then keeps its place whatever its
        // shift.
        if (tl > 0.0F) t = {t.x / tl, t.y / tl, t.z / tl};
        const double shift = s[from_one(q - 1)];
        auto moved = [shift](float v, float along) { return static_cast<float>(v + along * shift); };
        work.new_x[from_one(q)] = moved(points.x(q), t.x);
        work.new_y[from_one(q)] = moved(points.y(q), t.y);
        work.new_z[from_one(q)] = moved(points.z(q), t.z);
        largest = std::max(largest, static_cast<float>(std::fabs(shift)));
    }
    // Held back until each interior point is computed, so that every tangent is taken from the
    // positions for which the shifts were solved.
    for (int32_t q = 2; q <= n - 1; ++q) points.set(q, work.new_x[from_one(q)], work.new_y[from_one(q)], work.new_z[from_one(q)]);
    return largest;
}

}  // namespace

spacing_limits spacing_limits_for(float accuracy_level) {
    spacing_limits limits;
    // A level that is zero, negative, infinite or not a number falls back to 1.
    const float a = accuracy_level > 0.0F && std::isfinite(accuracy_level) ? accuracy_level : 1.0F;
    // Capped before the conversion, because a float beyond the integer range has no defined
    // int32_t value. Level 1 gives 15 passes and level 2 gives 30; level 0.2 would give 3 and is
    // raised to 5, enough for the four redistributions and one correction.
    const float passes = std::min(15.0F * a, 1.0e6F);
    limits.max_passes = std::max(static_cast<int32_t>(passes), 5);
    limits.ratio_tolerance = 0.001F / a;
    limits.movement_tolerance = 1e-4F / a;
    return limits;
}

// Sizes the arrays for the longest line to come and clears them, so nothing from an earlier line
// survives. Views made earlier by as_node_arrays must be made again afterwards, as the storage may
// have moved.
void edge_line_work::reserve(int32_t points, int32_t nodes) {
    const auto p = static_cast<std::size_t>(std::max(points, 1));
    const auto n = static_cast<std::size_t>(std::max(nodes, 1));
    for (auto* words : {&x_words, &y_words, &z_words, &status_words}) words->assign(p, 0);
    for (auto* values : {&targets, &ratios, &chords, &factors, &shifts}) values->assign(p, 0.0);
    for (auto* values : {&new_x, &new_y, &new_z}) values->assign(p, 0.0F);
    line_store.assign(3 * n, 0.0F);
}

part_node_arrays edge_line_work::as_node_arrays(int32_t point_count) {
    // The view is limited to the reserved capacity, so a larger count gives a shorter line, not an
    // access past the arrays. Writes through the view land in this work area.
    const auto n = static_cast<std::size_t>(std::clamp(point_count, 0, point_capacity()));
    part_node_arrays line;
    line.x = real_words(std::span<int32_t>(x_words).first(n));
    line.y = real_words(std::span<int32_t>(y_words).first(n));
    line.z = real_words(std::span<int32_t>(z_words).first(n));
    line.status = std::span<int32_t>(status_words).first(n);
    line.ni = static_cast<int32_t>(n);
    line.nj = 1;
    line.nk = 1;
    return line;
}

// Each pass projects the points, then either redistributes them by arc length or corrects the
// element lengths. The targets P are computed here only for the thickness laws; for the others the
// caller must have filled work.targets and set direction. End points are never moved.
spacing_result spacing_iteration(edge_line_work& work, const spacing_line& line, const line_spacing& spacing,
                                 int32_t& direction, const spacing_limits& limits, line_surface_projector& surfaces,
                                 const distribution_function_table& functions) {
    const int32_t n = line.point_count;
    // An unusable line is left as it is and reported as done, so the caller sees zoning_failure
    // only for thicknesses that do not fit.
    if (n < 2 || n > work.point_capacity() || line.reduced_positions.size() != line.reduced_full_indices.size() ||
        line.direction < 0 || line.direction > 2) {
        return spacing_result::done;
    }
    line_points points(work, line.two_dimensional);
    std::span<double> P(work.targets);
    const bool as_line = spacing.law == spacing_law::first_or_last_thickness;
    const bool das_line = spacing.law == spacing_law::both_thicknesses;
    const bool projects = !line.two_dimensional && surfaces.is_active();
    double as_ratio = 1.0;
    double r1 = 1.0;
    double r2 = 1.0;

    for (int32_t c = 0;;) {
        if (projects) project_intervals(points, line, surfaces);

        if (as_line || das_line) {
            // Measured anew in each pass, since projection and the previous move change the length
            // and with it the ratio that fits the thickness.
            const double length = points.length(n);
            const double limit = as_line ? std::fabs(spacing.thickness) : spacing.thickness + spacing.last_thickness;
            // The prescribed elements must leave some length for the rest: thicknesses 0.4 and 0.6
            // on a line of length 1 already fail. Points projected so far keep their new
            // positions.
            if (length <= limit) return spacing_result::zoning_failure;
            if (as_line) {
                as_ratio = spacing.thickness > 0.0F
                               ? ratio_from_first_spacing(spacing.thickness, length, n - 1)
                               : 1.0 / ratio_from_first_spacing(-spacing.thickness, length, n - 1);
                progression_position(P, 1, n, as_ratio, direction);
            } else {
                (void)double_ratio_from_spacings(spacing.thickness, spacing.last_thickness, length, n - 1, r1, r2);
                if (double_ratio_spacing(P, n, r1, r2) != double_ratio_status::done) {
                    return spacing_result::zoning_failure;
                }
                // These positions count from the first point. The caller's variable changes too,
                // as direction is a reference.
                direction = 1;
            }
        }

        bool on_target = false;
        float largest_shift = 0.0F;
        if (c < redistribution_passes) {
            const double length = points.length(n);
            const bool off = is_off_target(points, P, n, direction, limits.ratio_tolerance);
            on_target = !off;
            // A two-dimensional line is redistributed even when it is on target. A line of no
            // length is left alone because its points cannot be told apart by arc length.
            if ((off || line.two_dimensional) && length > 0.0F) {
                place_by_arc_length(points, work, P, n, direction, length);
            }
        } else {
            largest_shift = correct_element_lengths(points, work, spacing, n, as_ratio, r1, r2, functions);
        }

        ++c;
        if (c < redistribution_passes + 1) {
            // A line on target skips the remaining redistributions: c jumps to 4 and the next pass
            // makes the first correction. At least one correction is therefore made before the
            // loop can end normally.
            if (on_target) c = redistribution_passes;
            continue;
        }
        // Reached only after a correction. At accuracy level 1 the limit of 15 allows up to 11
        // corrections, for c from 5 to 15. Points moved by the last one are not projected again
        // here.
        if (c >= limits.max_passes || largest_shift <= limits.movement_tolerance) break;
    }
    return spacing_result::done;
}

}  // namespace hf::part
