// Rational B-spline surface evaluation (IGES type 128 and offset surfaces over
// one) in double precision: knot spans, the basis recurrence, points, the
// derivative control nets and the first partial derivatives. Knot and net
// indices count from 1 as the stored records do.
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

namespace hf::geometry {

// One surface as its callers hand it over: orders (degree + 1), control point
// counts, PROP3 (1 polynomial: the weights are not used; 0 rational), the
// parameter rectangle, the nu + ou u knots followed by the nv + ov v knots,
// and the net: nu nv weights, then nu nv points x y z, the u index fastest.
struct nurbs_surface_data {
  int32_t ou = 0, ov = 0, nu = 0, nv = 0, prop3 = 1;
  double u0 = 0, u1 = 1, v0 = 0, v1 = 1;
  std::span<const double> knots;
  std::span<const double> net;

  std::span<const double> v_knots() const {
    const std::size_t at = static_cast<std::size_t>(nu + ou);
    return at <= knots.size() ? knots.subspan(at) : std::span<const double>{};
  }
  bool is_rational() const { return prop3 == 0; }
};

// The largest index in [lo, hi - 1] whose knot does not exceed t (lo below
// knot(lo), hi - 1 at or beyond knot(hi)).
int32_t knot_span_search(std::span<const double> knots, int32_t lo, int32_t hi, double t);

// The k basis functions of order k nonzero on span s (functions s - k + 1 ..
// s) into row[0 .. k - 1]; row needs k + 1 values. A knot interval of length
// 0 gives a factor 0 instead of a division.
void bspline_basis(std::span<double> row, std::span<const double> knots, double t, int32_t span, int32_t k);

// The span of a sample in one direction: the last span n at the far end when
// t equals the end of the rectangle and that end is knot(n + 1), else the
// search from lo.
int32_t sample_span(std::span<const double> knots, int32_t n, double t, double t_end, int32_t lo);

// The point at spans (su, sv) with basis rows nu_row (order ou) and nv_row
// (order ov); returns the weight sum (1 for a polynomial surface).
double evaluate_nurbs_point(const nurbs_surface_data& s, int32_t su, int32_t sv, std::span<const double> nu_row,
                            std::span<const double> nv_row, std::array<double, 3>& p);

// The derivative control points of the homogeneous surface, each array nu nv
// values laid out like the weights: derivative point i pairs with control
// points i - 1 and i; the first column (row) and any column over a zero knot
// interval are 0. A polynomial surface (rational_flag not 0) takes its
// weights as 1 and leaves du_w and dv_w as they are.
void nurbs_derivative_control_points(std::span<const double> knots, std::span<const double> weights,
                                     std::span<const double> points, std::span<double> du_x, std::span<double> dv_x,
                                     std::span<double> du_y, std::span<double> dv_y, std::span<double> du_z,
                                     std::span<double> dv_z, std::span<double> du_w, std::span<double> dv_w, int32_t ku,
                                     int32_t kv, int32_t nu, int32_t nv, int32_t rational_flag);

// The derivative nets of one surface, built once and reused.
struct nurbs_derivative_nets {
  std::vector<double> xu, xv, yu, yv, zu, zv, wu, wv;
};
void build_nurbs_derivative_nets(const nurbs_surface_data& s, nurbs_derivative_nets& nets);

// Point and both first partial derivatives at (u, v).
void nurbs_point_and_derivatives(const nurbs_surface_data& s, const nurbs_derivative_nets& nets, double u, double v,
                                 std::array<double, 3>& p, std::array<double, 3>& su, std::array<double, 3>& sv);

// An offset surface over the surface: distance, indicator and the reference
// point of the orientation test; sign 0 until determined, then +1 or -1.
struct nurbs_offset {
  double distance = 0;
  std::array<double, 3> indicator{};
  double u_ref = 0, v_ref = 0;
  int32_t sign = 0;
};

// Determines the sign once (Su x Sv at the reference point against the
// indicator: -1 when they point apart, else +1).
void determine_offset_sign(const nurbs_surface_data& s, const nurbs_derivative_nets& nets, nurbs_offset& offset);

// The points at the pairs of u and v values (one list holds one value, both
// ascending): u sample j, v sample i at (j - 1) nv' + i. With an offset (its
// sign determined first) each point moves by sign d N / |N|, N = Su x Sv; a
// point with N = 0 is not moved.
void load_nurbs_object(const nurbs_surface_data& s, std::span<const double> u, std::span<const double> v,
                       std::span<double> x, std::span<double> y, std::span<double> z,
                       const nurbs_derivative_nets* nets = nullptr, nurbs_offset* offset = nullptr);

// The knot spans and basis rows of the values across the lines, kept
// between calls to save their room.
struct nurbs_line_scratch {
  std::vector<int32_t> spans;
  std::vector<double> rows, line;
};

// The points of whole grid lines without offset, each line as
// load_nurbs_object gives it alone: line k at lines[k] (a u value when
// lines_at_u, else a v value) over all values of across, point i of line k
// into out[k * across.size() + i]. The basis rows across are worked out once
// for all the lines.
void load_nurbs_lines(const nurbs_surface_data& s, std::span<const double> lines, std::span<const double> across,
                      bool lines_at_u, std::span<std::array<double, 3>> out, nurbs_line_scratch& scratch);

}  // namespace hf::geometry
