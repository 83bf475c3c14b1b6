// Spacing laws: geometric progressions, the ratio that gives a wanted first
// element, the two ratios that give wanted end elements, double relative
// spacing and the equidistribution of a nodal density function.
#include "part/spacing/spacing_laws.h"
#include "run/utilities/word_conversions.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <algorithm>
#include <utility>

namespace hf::part {
namespace {

using run::as_real;

// A difference at most this many times a comparison value counts as zero.

std::size_t at(int64_t k) { return static_cast<std::size_t>(k - 1); }  // entry k of a list from 1

template <typename Real>
bool holds(std::span<Real> list, int64_t entries) {
    return entries >= 1 && entries <= static_cast<int64_t>(list.size());
}

// Positions in place to the ratio list R(1..n-2); entries n-1 and n stay.
// Equal neighbouring positions (a zero-length element) give the ratio 1.0
// instead of an infinite one.
template <typename Real>
void positions_to_ratios(std::span<Real> p, int32_t n) {
    for (int32_t i = 1; i <= n - 2; ++i) {
        const Real below = p[at(i + 1)] - p[at(i)];
        const Real above = p[at(i + 2)] - p[at(i + 1)];
        p[at(i)] = below != 0 ? above / below : Real{1};
    }
}

template <typename Real>
void place_progression(std::span<Real> positions, int32_t stride, int32_t n, double ratio, int32_t& direction) {
    if (n < 1 || stride < 1) return;
    const int64_t last = 1 + int64_t{stride} * (n - 1);
    if (!holds(positions, last)) return;
    auto entry = [&](int32_t k) -> Real& { return positions[at(1 + int64_t{stride} * (k - 1))]; };
    positions[0] = 0;
    positions[at(last)] = 1;
    if (n <= 2) return;

    // A ratio that is not a positive number cannot shape anything, and one
    // whose powers overflow would give NaN or collapsed positions: uniform.
    double log_q = 0.0;
    direction = 1;
    if (progression_fits_reals(static_cast<float>(ratio), n - 1) && std::fabs(1.0 - ratio) > 2.5e-5) {
        log_q = std::log(ratio);
        if (ratio < 1.0) {
            direction = -1;
            log_q = -log_q;
        }
    }
    for (int32_t k = 2; k <= n - 1; ++k) entry(k) = static_cast<Real>(progression_fraction(log_q, k - 1, n - 1));
}

template <typename Real>
double_ratio_status space_double_ratio(std::span<Real> positions, int32_t n, double r1, double r2) {
    if (!(r1 > 0.0) || !(r2 > 0.0) || n <= 1 || !holds(positions, n)) return double_ratio_status::refused;
    auto P = [&](int32_t k) -> Real& { return positions[at(k)]; };
    if (n == 2) {
        P(1) = 0;
        P(2) = 1;
        return double_ratio_status::done;
    }
    const bool odd = n % 2 == 1;
    const int32_t h = odd ? (n - 1) / 2 : (n - 2) / 2;
    const int32_t m = odd ? h - 1 : h;
    if (std::fabs(m * std::log10(r1)) > 38.0 || std::fabs(m * std::log10(r2)) > 38.0) {
        return double_ratio_status::refused;
    }
    const double p1 = std::pow(r1, m);
    const double p2 = std::pow(r2, m);
    auto sum_of_powers = [h](double r) { return std::fabs(1.0 - r) < 1e-5 ? h : (1.0 - std::pow(r, h)) / (1.0 - r); };
    const double s1 = sum_of_powers(r1);
    const double s2 = sum_of_powers(r2);

    // Length of the middle element(s); the line's length is 1. Refused before
    // anything is written when the powers overflow into no usable length.
    const double c = odd ? p1 * p2 / (p2 * s1 + p1 * s2) : p1 * p2 / (p1 * p2 + p2 * s1 + p1 * s2);
    if (!(c > 0.0) || !std::isfinite(c) || !(c <= FLT_MAX)) return double_ratio_status::refused;

    // Element e (1..n-1) lies between nodes e and e+1. The middle ones run
    // from mid_first to mid_last; each other element is the middle length
    // over a power of its side's ratio, found from its own index. The
    // positions are their sum in double, taken over the sum of all so that
    // the last is 1.
    const int32_t mid_first = odd ? h : h + 1;
    const int32_t mid_last = h + 1;
    const double l1 = std::log(r1);
    const double l2 = std::log(r2);
    auto element = [&](int32_t e) {
        if (e < mid_first) return c * std::exp(-l1 * (mid_first - e));
        if (e > mid_last) return c * std::exp(-l2 * (e - mid_last));
        return c;
    };
    double total = 0.0;
    bool too_small = false;
    for (int32_t e = 1; e <= n - 1; ++e) {
        const double length = element(e);
        if (e < mid_first && length < 5e-8) too_small = true;
        total += length;
    }
    double_ratio_status status = too_small ? double_ratio_status::degenerate : double_ratio_status::done;
    double sum = 0.0;
    P(1) = 0;
    for (int32_t k = 2; k <= n - 1; ++k) {
        sum += element(k - 1);
        P(k) = static_cast<Real>(sum / total);
        if (P(k) <= P(k - 1)) status = double_ratio_status::degenerate;
    }
    P(n) = 1;
    if (P(n) <= P(n - 1)) status = double_ratio_status::degenerate;
    return status;
}

template <typename Real>
void list_double_ratios(std::span<Real> ratios, int32_t n, Real r1, Real r2) {
    if (!(r1 > 0) || !(r2 > 0) || n <= 1 || !holds(ratios, n - 1)) return;
    auto R = [&](int32_t k) -> Real& { return ratios[at(k)]; };
    if (n == 2) {
        R(1) = r1;
        return;
    }
    if (n % 2 == 1) {
        const int32_t h = (n - 1) / 2;
        for (int32_t k = 1; k <= h - 1; ++k) R(k) = r1;
        R(h) = 1;
        for (int32_t k = h + 1; k <= n - 1; ++k) R(k) = 1 / r2;
    } else {
        const int32_t h = (n - 2) / 2;
        for (int32_t k = 1; k <= h; ++k) R(k) = r1;
        for (int32_t k = h + 1; k <= n - 1; ++k) R(k) = 1 / r2;
    }
}

template <typename Real>
density_status density_positions(const distribution_function_table& functions, int32_t function_number,
                                 std::span<Real> positions, int32_t n, density_mode mode) {
    if (function_number < 1 || function_number > functions.function_count) return density_status::refused;
    if (n < 2 || !holds(positions, n)) return density_status::refused;
    const int64_t header = int64_t{distribution_function_header_words} * (function_number - 1);
    if (header + 3 > static_cast<int64_t>(functions.headers.size())) return density_status::refused;
    auto P = [&](int32_t k) -> Real& { return positions[at(k)]; };
    auto finish = [&] {
        P(1) = 0;
        P(n) = 1;
        if (mode == density_mode::ratios) positions_to_ratios(positions, n);
        return density_status::done;
    };

    const int32_t kind = functions.headers[static_cast<std::size_t>(header)];
    if (kind != static_cast<int32_t>(distribution_function_kind::point_pairs)) return finish();
    const int64_t offset = functions.headers[static_cast<std::size_t>(header + 1)];
    const int32_t m = functions.headers[static_cast<std::size_t>(header + 2)];
    if (m <= 1) return density_status::refused;
    if (offset < 0 || offset + 2 * int64_t{m} > static_cast<int64_t>(functions.points.size())) {
        return density_status::refused;
    }
    auto x = [&](int32_t p) -> double { return as_real(functions.points[static_cast<std::size_t>(offset + 2 * p - 2)]); };
    auto y = [&](int32_t p) -> double { return as_real(functions.points[static_cast<std::size_t>(offset + 2 * p - 1)]); };

    // Area under the density, linear between points.
    double area = 0.0;
    for (int32_t p = 2; p <= m; ++p) area += 0.5 * (x(p) - x(p - 1)) * (y(p) + y(p - 1));
    if (!(area > 0.0)) return finish();
    const double span = x(m) - x(1);
    if (span == 0.0) return density_status::refused;

    double F = 0.0;        // normalised cumulative area up to point j
    double F_prior = 0.0;  // the same up to point j - 1
    int32_t j = 1;
    for (int32_t i = 1; i <= n - 1; ++i) {
        double tau = static_cast<double>(i - 1) / static_cast<double>(n - 1);
        while (tau > F) {
            if (j == m) {
                F_prior = F;
                F = 1.0;
                tau = 1.0;
                break;
            }
            F_prior = F;
            ++j;
            F += 0.5 * (x(j) - x(j - 1)) * (y(j) + y(j - 1)) / area;
        }
        if (!(tau > 0.0) || j < 2) {
            P(i) = 0;
            continue;
        }
        // The parameter u in the segment from point j-1 to point j whose
        // cumulative area is the target: qa u^2 + qb u + qc = 0.
        double u = 0.5;
        if (std::fabs(F_prior - F) > negligible_fraction * std::fabs(F - tau)) {
            const double dx = x(j) - x(j - 1);
            const double qa = 0.5 * dx * (y(j) - y(j - 1));
            const double qb = y(j - 1) * dx;
            const double qc = (F_prior - tau) * area;
            double D = qb * qb - 4.0 * qa * qc;
            if (D > 0.0) D = std::sqrt(D);
            if (qa == 0.0 || std::fabs(qa) <= negligible_fraction * std::fabs(qb) ||
                std::fabs(qa) <= negligible_fraction * std::fabs(D)) {
                if (qb != 0.0) u = -qc / qb;
            } else if (D > 0.0) {
                u = (-qb - D) / (2.0 * qa);
                if (u < 0.0 || u > 1.0) u = (D - qb) / (2.0 * qa);
            } else {
                u = -qb / (2.0 * qa);
            }
        }
        P(i) = static_cast<Real>(((1.0 - u) * x(j - 1) + u * x(j) - x(1)) / span);
    }
    return finish();
}

}  // namespace

double progression_fraction(double log_ratio, int64_t m, int64_t intervals) {
    const double n = static_cast<double>(std::max<int64_t>(intervals, 1));
    const double k = static_cast<double>(m);
    const double L = log_ratio;
    if (L == 0.0 || !std::isfinite(L)) return k / n;
    // r^(m - n) (1 - r^-m) / (1 - r^-n) for a growing progression.
    if (L > 0.0) return std::exp((k - n) * L) * (std::expm1(-k * L) / std::expm1(-n * L));
    return std::expm1(k * L) / std::expm1(n * L);
}

bool progression_fits_reals(float ratio, int64_t elements) {
    if (!(ratio > 0.0F) || !std::isfinite(ratio) || elements < 1) return false;
    return static_cast<double>(elements) * std::fabs(std::log10(static_cast<double>(ratio))) <= 38.0;
}

double shortest_progression_element(float ratio, int64_t elements) {
    const double n = static_cast<double>(std::max<int64_t>(elements, 1));
    double q = ratio;
    if (q < 1.0) q = 1.0 / q;
    if (!(q > 1.0 + 2.5e-5)) return 1.0 / n;
    return (q - 1.0) / (std::pow(q, n) - 1.0);
}

double ratio_from_first_spacing(double first, double total, int32_t intervals) {
    if (!std::isfinite(first) || !std::isfinite(total)) return 1.0;
    if (total <= 0.0 || first >= total || first <= 0.0 || intervals < 2) return 1.0;
    const double a = first / total;
    const double n = intervals;
    if (std::fabs(1.0 / n - a) <= 1e-6) return 1.0;

    // g(r) = a r^n - r + 1 - a vanishes at r = 1 and at the ratio wanted; b1
    // is the minimum of g, b2 a bound whose power stays inside the reals.
    // Halved until the bounds meet in double.
    auto g = [&](double r) { return a * std::pow(r, n) - r + 1.0 - a; };
    double b1 = std::pow(1.0 / (a * n), 1.0 / (n - 1.0));
    double b2 = a < 1.0 / n ? std::exp(74.0 / n) : std::exp(-74.0 / n);
    double r = 1.0;
    for (int step = 0; step < 200; ++step) {
        r = (b1 + b2) / 2.0;
        if (r == b1 || r == b2) break;
        const double value = g(r);
        if (value == 0.0) break;
        if (value < 0.0) {
            b1 = r;
        } else {
            b2 = r;
        }
    }
    return r;
}

bool double_ratio_from_spacings(double first, double last, double total, int32_t intervals, double& r1, double& r2) {
    const double f = first;
    const double l = last;
    const double t_total = total;
    if (!(t_total > 0.0) || !(f > 0.0) || !(l > 0.0) || !std::isfinite(t_total) || f + l >= t_total) return false;
    if (intervals < 3) return false;

    // The first p elements grow from `first` by x, the last q (from the far
    // end) from `last` by s x; s makes the two innermost elements equal.
    const int32_t p = intervals % 2 == 0 ? intervals / 2 : (intervals + 1) / 2;
    const int32_t q = intervals % 2 == 0 ? intervals / 2 : (intervals - 1) / 2;
    const double s = std::pow(f / l, 1.0 / static_cast<double>(p - 1));
    const double t = std::pow(s, static_cast<double>(q));
    auto F = [&](double x) {
        return l * (1.0 - t * std::pow(x, q)) / (1.0 - s * x) + f * (1.0 - std::pow(x, p)) / (1.0 - x) - t_total;
    };
    double b1 = std::exp(74.0 / static_cast<double>(p));
    double b2 = std::exp(-74.0 / static_cast<double>(p));
    if (F(b1) > F(b2)) std::swap(b1, b2);
    double x = 1.0;
    for (int step = 0; step < 200; ++step) {
        x = (b1 + b2) / 2.0;
        const double value = F(x);
        if (value < 0.0) {
            b1 = x;
        } else {
            b2 = x;
        }
        if (std::fabs(value) <= 1e-14) break;
    }
    const double second = x * s;
    if (!(std::fabs(x) <= FLT_MAX) || !(std::fabs(second) <= FLT_MAX)) return false;
    r1 = x;
    r2 = second;
    return true;
}

void progression_position(std::span<float> positions, int32_t stride, int32_t n, double ratio, int32_t& direction) {
    place_progression(positions, stride, n, ratio, direction);
}

void progression_position(std::span<double> positions, int32_t stride, int32_t n, double ratio, int32_t& direction) {
    place_progression(positions, stride, n, ratio, direction);
}

double_ratio_status double_ratio_spacing(std::span<float> positions, int32_t n, double r1, double r2) {
    return space_double_ratio(positions, n, r1, r2);
}

double_ratio_status double_ratio_spacing(std::span<double> positions, int32_t n, double r1, double r2) {
    return space_double_ratio(positions, n, r1, r2);
}

void double_ratio_list(std::span<float> ratios, int32_t n, float r1, float r2) {
    list_double_ratios(ratios, n, r1, r2);
}

void double_ratio_list(std::span<double> ratios, int32_t n, double r1, double r2) {
    list_double_ratios(ratios, n, r1, r2);
}

density_status density_function_positions(const distribution_function_table& functions, int32_t function_number,
                                          std::span<float> positions, int32_t n, density_mode mode) {
    return density_positions(functions, function_number, positions, n, mode);
}

density_status density_function_positions(const distribution_function_table& functions, int32_t function_number,
                                          std::span<double> positions, int32_t n, density_mode mode) {
    return density_positions(functions, function_number, positions, n, mode);
}

}  // namespace hf::part
