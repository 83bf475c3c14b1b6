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

bool holds(std::span<float> list, int64_t entries) {
    return entries >= 1 && entries <= static_cast<int64_t>(list.size());
}

// Positions in place to the ratio list R(1..n-2); entries n-1 and n stay.
// Equal neighbouring positions (a zero-length element) give the ratio 1.0
// instead of an infinite one.
void positions_to_ratios(std::span<float> p, int32_t n) {
    for (int32_t i = 1; i <= n - 2; ++i) {
        const float below = p[at(i + 1)] - p[at(i)];
        const float above = p[at(i + 2)] - p[at(i + 1)];
        p[at(i)] = below != 0.0F ? above / below : 1.0F;
    }
}

}  // namespace

void progression_position(std::span<float> positions, int32_t stride, int32_t n, float ratio, int32_t& direction) {
    if (n < 1 || stride < 1) return;
    const int64_t last = 1 + int64_t{stride} * (n - 1);
    if (!holds(positions, last)) return;
    auto entry = [&](int32_t k) -> float& { return positions[at(1 + int64_t{stride} * (k - 1))]; };
    positions[0] = 0.0F;
    positions[at(last)] = 1.0F;
    if (n <= 2) return;

    // A ratio that is not a positive number cannot shape anything, and one
    // whose powers overflow would give NaN or collapsed positions: uniform.
    if (!progression_fits_reals(ratio, n - 1) || std::fabs(1.0F - ratio) <= 2.5e-5F) {
        direction = 1;
        for (int32_t k = 2; k <= n - 1; ++k) entry(k) = static_cast<float>(k - 1) / static_cast<float>(n - 1);
        return;
    }
    float q = ratio;
    direction = 1;
    if (ratio < 1.0F) {
        direction = -1;
        q = 1.0F / ratio;
    }
    const float c = 1.0F / (1.0F - std::pow(q, static_cast<float>(n - 1)));
    float w = 1.0F;
    for (int32_t k = 2; k <= n - 1; ++k) {
        w = w * q;
        entry(k) = (1.0F - w) * c;
    }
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

float ratio_from_first_spacing(float first, float total, int32_t intervals) {
    if (!std::isfinite(first) || !std::isfinite(total)) return 1.0F;
    if (total <= 0.0F || first >= total || first <= 0.0F || intervals < 2) return 1.0F;
    const float a = first / total;
    const float n = static_cast<float>(intervals);
    if (std::fabs(1.0F / n - a) <= 1e-6F) return 1.0F;

    // g(r) = a r^n - r + 1 - a vanishes at r = 1 and at the ratio wanted; b1
    // is the minimum of g, b2 a bound whose power stays inside the reals.
    auto g = [&](float r) { return a * std::pow(r, n) - r + 1.0F - a; };
    float b1 = std::pow(1.0F / (a * n), 1.0F / (n - 1.0F));
    float b2 = a < 1.0F / n ? std::exp(74.0F / n) : std::exp(-74.0F / n);
    float r = 1.0F;
    for (int step = 0; step < 100; ++step) {
        r = (b1 + b2) / 2.0F;
        const float value = g(r);
        if (value < 0.0F) {
            b1 = r;
        } else {
            b2 = r;
        }
        if (std::fabs(value) <= 1e-7F) break;
    }
    return r;
}

bool double_ratio_from_spacings(float first, float last, float total, int32_t intervals, float& r1, float& r2) {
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
    r1 = static_cast<float>(x);
    r2 = static_cast<float>(second);
    return true;
}

double_ratio_status double_ratio_spacing(std::span<float> positions, int32_t n, float r1, float r2) {
    if (!(r1 > 0.0F) || !(r2 > 0.0F) || n <= 1 || !holds(positions, n)) return double_ratio_status::refused;
    auto P = [&](int32_t k) -> float& { return positions[at(k)]; };
    if (n == 2) {
        P(1) = 0.0F;
        P(2) = 1.0F;
        return double_ratio_status::done;
    }
    const bool odd = n % 2 == 1;
    const int32_t h = odd ? (n - 1) / 2 : (n - 2) / 2;
    const int32_t m = odd ? h - 1 : h;
    const float fm = static_cast<float>(m);
    if (std::fabs(fm * std::log10(r1)) > 38.0F || std::fabs(fm * std::log10(r2)) > 38.0F) {
        return double_ratio_status::refused;
    }
    const float p1 = std::pow(r1, fm);
    const float p2 = std::pow(r2, fm);
    const float fh = static_cast<float>(h);
    const float s1 = std::fabs(1.0F - r1) < 1e-5F ? fh : (1.0F - std::pow(r1, fh)) / (1.0F - r1);
    const float s2 = std::fabs(1.0F - r2) < 1e-5F ? fh : (1.0F - std::pow(r2, fh)) / (1.0F - r2);

    // Length of the middle element(s); the line's length is 1. Refused before
    // anything is written when the powers overflow into no usable length.
    const float c = odd ? p1 * p2 / (p2 * s1 + p1 * s2) : p1 * p2 / (p1 * p2 + p2 * s1 + p1 * s2);
    if (!(c > 0.0F) || !std::isfinite(c)) return double_ratio_status::refused;

    // Element lengths first: entry k+1 holds the length of element k.
    double_ratio_status status = double_ratio_status::refused;  // "not yet judged"
    if (odd) {
        P(h + 1) = c;
        P(h + 2) = c;
    } else {
        P(h + 2) = c;
    }
    for (int32_t k = odd ? h : h + 1; k >= 2; --k) {
        P(k) = P(k + 1) / r1;
        if (P(k) < 5e-8F) status = double_ratio_status::degenerate;
    }
    for (int32_t k = h + 3; k <= n; ++k) P(k) = P(k - 1) / r2;

    P(1) = 0.0F;
    for (int32_t k = 2; k <= n; ++k) {
        P(k) = P(k) + P(k - 1);
        if (P(k) <= P(k - 1)) status = double_ratio_status::degenerate;
    }
    return status == double_ratio_status::refused ? double_ratio_status::done : status;
}

void double_ratio_list(std::span<float> ratios, int32_t n, float r1, float r2) {
    if (!(r1 > 0.0F) || !(r2 > 0.0F) || n <= 1 || !holds(ratios, n - 1)) return;
    auto R = [&](int32_t k) -> float& { return ratios[at(k)]; };
    if (n == 2) {
        R(1) = r1;
        return;
    }
    if (n % 2 == 1) {
        const int32_t h = (n - 1) / 2;
        for (int32_t k = 1; k <= h - 1; ++k) R(k) = r1;
        R(h) = 1.0F;
        for (int32_t k = h + 1; k <= n - 1; ++k) R(k) = 1.0F / r2;
    } else {
        const int32_t h = (n - 2) / 2;
        for (int32_t k = 1; k <= h; ++k) R(k) = r1;
        for (int32_t k = h + 1; k <= n - 1; ++k) R(k) = 1.0F / r2;
    }
}

density_status density_function_positions(const distribution_function_table& functions, int32_t function_number,
                                          std::span<float> positions, int32_t n, density_mode mode) {
    if (function_number < 1 || function_number > functions.function_count) return density_status::refused;
    if (n < 2 || !holds(positions, n)) return density_status::refused;
    const int64_t header = int64_t{distribution_function_header_words} * (function_number - 1);
    if (header + 3 > static_cast<int64_t>(functions.headers.size())) return density_status::refused;
    auto P = [&](int32_t k) -> float& { return positions[at(k)]; };
    auto finish = [&] {
        P(1) = 0.0F;
        P(n) = 1.0F;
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
    auto x = [&](int32_t p) { return as_real(functions.points[static_cast<std::size_t>(offset + 2 * p - 2)]); };
    auto y = [&](int32_t p) { return as_real(functions.points[static_cast<std::size_t>(offset + 2 * p - 1)]); };

    // Area under the density, linear between points.
    float area = 0.0F;
    for (int32_t p = 2; p <= m; ++p) area = area + 0.5F * (x(p) - x(p - 1)) * (y(p) + y(p - 1));
    if (!(area > 0.0F)) return finish();
    const float span = x(m) - x(1);
    if (span == 0.0F) return density_status::refused;

    float F = 0.0F;       // normalised cumulative area up to point j
    float F_prior = 0.0F;  // the same up to point j - 1
    int32_t j = 1;
    for (int32_t i = 1; i <= n - 1; ++i) {
        float tau = static_cast<float>(i - 1) / static_cast<float>(n - 1);
        while (tau > F) {
            if (j == m) {
                F_prior = F;
                F = 1.0F;
                tau = 1.0F;
                break;
            }
            F_prior = F;
            ++j;
            F = F + 0.5F * (x(j) - x(j - 1)) * (y(j) + y(j - 1)) / area;
        }
        if (!(tau > 0.0F) || j < 2) {
            P(i) = 0.0F;
            continue;
        }
        // The parameter u in the segment from point j-1 to point j whose
        // cumulative area is the target: qa u^2 + qb u + qc = 0.
        float u = 0.5F;
        if (std::fabs(F_prior - F) > negligible_fraction * std::fabs(F - tau)) {
            const float dx = x(j) - x(j - 1);
            const float qa = 0.5F * dx * (y(j) - y(j - 1));
            const float qb = y(j - 1) * dx;
            const float qc = (F_prior - tau) * area;
            float D = qb * qb - 4.0F * qa * qc;
            if (D > 0.0F) D = std::sqrt(D);
            if (qa == 0.0F || std::fabs(qa) <= negligible_fraction * std::fabs(qb) ||
                std::fabs(qa) <= negligible_fraction * std::fabs(D)) {
                if (qb != 0.0F) u = -qc / qb;
            } else if (D > 0.0F) {
                u = (-qb - D) / (2.0F * qa);
                if (u < 0.0F || u > 1.0F) u = (D - qb) / (2.0F * qa);
            } else {
                u = -qb / (2.0F * qa);
            }
        }
        P(i) = ((1.0F - u) * x(j - 1) + u * x(j) - x(1)) / span;
    }
    return finish();
}

}  // namespace hf::part
