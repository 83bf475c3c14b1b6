// Bilinear inversion of a quadrilateral: first estimate from a corner frame,
// Newton refinement, and the nearest boundary point for targets outside.
#include "geometry/services/bilinear_inversion.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hf::geometry {
namespace {

// Relative conditioning of the first estimate (single-precision 1.0e-5).
constexpr double estimate_tolerance = double{1.0e-5F};
// Guard and value of the bounding-box measure of a box without width.
constexpr double box_width_guard = 1.0e-10;
constexpr double box_measure_no_width = 1.0e10;
// Largest bounding-box measure still answered with the centroid.
constexpr double centroid_measure_limit = 2.0;
constexpr double far_point_offset = 100000.0;
// Relative size below which the Newton determinant counts as zero.
constexpr double singular_tolerance = double{3.16e-18F};
// Evaluations of the map in the Newton refinement: at most six steps.
constexpr int newton_evaluations = 7;
constexpr double degenerate_edge_tolerance = 1.0e-36;
constexpr double degenerate_edge_distance = double{3.16e18F};

struct plane_point {
    double x = 0.0, y = 0.0;
};
using corner_set = std::array<plane_point, 4>;

plane_point map_point(const corner_set& c, double s, double t) {
    const double w1 = (1.0 - s) * (1.0 - t);
    const double w2 = s * (1.0 - t);
    const double w3 = s * t;
    const double w4 = (1.0 - s) * t;
    return {w1 * c[0].x + w2 * c[1].x + w3 * c[2].x + w4 * c[3].x,
            w1 * c[0].y + w2 * c[1].y + w3 * c[2].y + w4 * c[3].y};
}

// The first estimate with corner c0 (from 0) as origin: false when the
// frame is too ill-conditioned to give one.
bool estimate_from_corner(const corner_set& c, plane_point target, int c0, double& s, double& t) {
    const plane_point o = c[static_cast<std::size_t>(c0)];
    const plane_point p1 = c[static_cast<std::size_t>((c0 + 1) % 4)];
    const plane_point p2 = c[static_cast<std::size_t>((c0 + 2) % 4)];
    const plane_point p3 = c[static_cast<std::size_t>((c0 + 3) % 4)];
    const double ex = p1.x - o.x;
    const double ey = p1.y - o.y;
    const double length2 = ex * ex + ey * ey;
    if (length2 == 0.0) return false;
    const double length = std::sqrt(length2);
    const double cx = ex / length;
    const double cy = ey / length;
    const auto along = [&](plane_point q) { return (q.x - o.x) * cx + (q.y - o.y) * cy; };
    const auto across = [&](plane_point q) { return (q.y - o.y) * cx - (q.x - o.x) * cy; };
    const double u2 = along(p2), w2 = across(p2);
    const double u3 = along(p3), w3 = across(p3);
    const double ut = along(target), wt = across(target);
    if (std::fabs(length) <= estimate_tolerance * std::fabs(ut)) return false;
    const double d = u2 - u3;
    const double num = wt * d;
    const double den = (w2 - w3) * ut + u2 * w3 - u3 * w2;
    if (std::fabs(den) <= estimate_tolerance * std::fabs(num)) return false;
    if (std::fabs(d) <= estimate_tolerance * std::fabs(ut - u3)) return false;
    const double tl = num / den;
    const double sl = (1.0 - tl) * (ut / length) + tl * (ut - u3) / d;
    switch (c0) {
        case 0: s = sl; t = tl; break;
        case 1: s = 1.0 - tl; t = sl; break;
        case 2: s = 1.0 - sl; t = 1.0 - tl; break;
        default: s = tl; t = 1.0 - sl; break;
    }
    return true;
}

// How far one coordinate lies outside [lo, hi], relative to the width.
double box_excess(double v, double lo, double hi) {
    double e = 0.0;
    if (v > hi) {
        e = v - hi;
    } else if (v < lo) {
        e = lo - v;
    }
    if (e == 0.0) return 0.0;
    if (hi - lo <= box_width_guard * e) return box_measure_no_width;
    return e / (hi - lo);
}

void degenerate_answer(const corner_set& c, plane_point target, double& s, double& t, double& xb, double& yb) {
    double xmin = c[0].x, xmax = c[0].x, ymin = c[0].y, ymax = c[0].y;
    for (const plane_point& p : c) {
        xmin = std::min(xmin, p.x);
        xmax = std::max(xmax, p.x);
        ymin = std::min(ymin, p.y);
        ymax = std::max(ymax, p.y);
    }
    const double g = std::max(box_excess(target.x, xmin, xmax), box_excess(target.y, ymin, ymax));
    s = g;
    t = g;
    if (g <= centroid_measure_limit) {
        xb = (c[0].x + c[1].x + c[2].x + c[3].x) / 4.0;
        yb = (c[0].y + c[1].y + c[2].y + c[3].y) / 4.0;
        return;
    }
    xb = (std::fabs(c[0].x) + std::fabs(c[1].x) + std::fabs(c[2].x) + std::fabs(c[3].x)) * g + far_point_offset;
    yb = (std::fabs(c[0].y) + std::fabs(c[1].y) + std::fabs(c[2].y) + std::fabs(c[3].y)) * g + far_point_offset;
}

// Newton steps on B(s, t) = target; leaves (xb, yb) = B(s, t).
void refine(const corner_set& c, plane_point target, double& s, double& t, plane_point& at) {
    const double ax = c[0].x - c[1].x + c[2].x - c[3].x;
    const double ay = c[0].y - c[1].y + c[2].y - c[3].y;
    for (int evaluation = 1;; ++evaluation) {
        at = map_point(c, s, t);
        const double rx = at.x - target.x;
        const double ry = at.y - target.y;
        if (evaluation == newton_evaluations || (rx == 0.0 && ry == 0.0)) return;
        const double xs = t * ax - c[0].x + c[1].x;
        const double ys = t * ay - c[0].y + c[1].y;
        const double xt = s * ax - c[0].x + c[3].x;
        const double yt = s * ay - c[0].y + c[3].y;
        const double det = xs * yt - ys * xt;
        const double ns = yt * rx - xt * ry;
        const double nt = xs * ry - ys * rx;
        if (std::fabs(det) <= singular_tolerance * std::fabs(ns) ||
            std::fabs(det) <= singular_tolerance * std::fabs(nt)) {
            return;
        }
        s -= ns / det;
        t -= nt / det;
    }
}

struct edge_foot {
    double distance2 = degenerate_edge_distance;
    double lambda = 0.0;
    plane_point foot;
};

// The nearest point of the segment a..b to the target. A segment of no
// length keeps the degenerate distance, with its first end as foot point.
edge_foot project_to_edge(plane_point a, plane_point b, plane_point target) {
    edge_foot r;
    r.foot = a;
    const double bx = b.x - a.x;
    const double by = b.y - a.y;
    const double den = bx * bx + by * by;
    const double num = (target.x - a.x) * bx + (target.y - a.y) * by;
    if (std::fabs(den) <= degenerate_edge_tolerance * std::fabs(num) || den == 0.0) return r;
    r.lambda = std::max(std::min(num / den, 1.0), 0.0);
    r.foot = {a.x + r.lambda * bx, a.y + r.lambda * by};
    const double dx = r.foot.x - target.x;
    const double dy = r.foot.y - target.y;
    r.distance2 = dx * dx + dy * dy;
    return r;
}

}  // namespace

bilinear_inversion_status invert_bilinear_map(double x, double y, double x1, double y1, double x2, double y2,
                                              double x3, double y3, double x4, double y4, double& s, double& t,
                                              double& xb, double& yb) {
    const corner_set c{{{x1, y1}, {x2, y2}, {x3, y3}, {x4, y4}}};
    const plane_point target{x, y};

    double es = 0.0, et = 0.0;
    bool estimated = false;
    for (int c0 = 0; c0 < 4 && !estimated; ++c0) estimated = estimate_from_corner(c, target, c0, es, et);
    if (!estimated) {
        degenerate_answer(c, target, s, t, xb, yb);
        return bilinear_inversion_status::degenerate;
    }

    plane_point at{};
    if (std::fabs(es - 0.5) < 1.0 && std::fabs(et - 0.5) < 1.0) {
        refine(c, target, es, et, at);
        if (std::fabs(es - 0.5) <= 0.5 && std::fabs(et - 0.5) <= 0.5) {
            s = es;
            t = et;
            xb = at.x;
            yb = at.y;
            return bilinear_inversion_status::inside;
        }
    }

    // Outside the unit square: the nearest point of the boundary, ties to
    // the first edge in the order P1P2, P2P3, P3P4, P4P1.
    const std::array<edge_foot, 4> edges{project_to_edge(c[0], c[1], target), project_to_edge(c[1], c[2], target),
                                         project_to_edge(c[2], c[3], target), project_to_edge(c[3], c[0], target)};
    double nearest = edges[0].distance2;
    for (const edge_foot& e : edges) nearest = std::min(nearest, e.distance2);
    int chosen = 3;
    for (int e = 0; e < 3; ++e) {
        if (edges[static_cast<std::size_t>(e)].distance2 == nearest) {
            chosen = e;
            break;
        }
    }
    const edge_foot& e = edges[static_cast<std::size_t>(chosen)];
    switch (chosen) {
        case 0: s = e.lambda; t = 0.0; break;
        case 1: s = 1.0; t = e.lambda; break;
        case 2: s = 1.0 - e.lambda; t = 1.0; break;
        default: s = 0.0; t = 1.0 - e.lambda; break;
    }
    xb = e.foot.x;
    yb = e.foot.y;
    return bilinear_inversion_status::on_boundary;
}

}  // namespace hf::geometry
