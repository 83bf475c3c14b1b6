// Trimming loops of trimmed IGES surfaces on NURBS and IGES base surfaces
// (see the header).
#include "geometry/nurbs/trim_loop_builder.h"

#include <algorithm>
#include <cmath>

#include "geometry/nurbs/iges_curve_evaluation.h"
#include "geometry/nurbs/iges_entity_selection.h"
#include "geometry/nurbs/iges_surface_evaluation.h"

namespace hf::geometry {

int32_t build_trim_loops_from_composites(const iges_evaluation_context&, int32_t, const std::array<float, 9>&,
                                         const std::array<float, 3>&, float, loaded_nurbs_surface&, trim_loop_extent&,
                                         trim_loop_output&) {
  return trim_loop_outside_domain;
}

int32_t build_trim_loops_on_iges_surface(const iges_evaluation_context&, int32_t, int32_t, const std::array<float, 9>&,
                                         const std::array<float, 3>&, float, double, double, double, double, bool,
                                         trim_loop_extent&, trim_loop_output&) {
  return trim_loop_outside_domain;
}

void copy_doubles(std::span<double> a, std::span<const double> b, std::size_t n) {
  n = std::min({n, a.size(), b.size()});
  std::copy_n(b.begin(), n, a.begin());
}

int32_t clamp_to_parameter_domain(double& u, double& v, double ulo, double uhi, double vlo, double vhi, double tol) {
  const auto clamp = [tol](double& t, double lo, double hi) {
    if (t < lo) {
      if (t <= lo - tol) return false;
      t = lo;
    }
    if (t > hi) {
      if (t >= hi + tol) return false;
      t = hi;
    }
    return true;
  };
  return clamp(u, ulo, uhi) && clamp(v, vlo, vhi) ? 0 : 1;
}

surface_knot_breaks find_surface_knot_breaks(const nurbs_surface_data& s) {
  surface_knot_breaks out;
  // Runs of equal knots from knot order + 1 to knot count + 1; a run as long
  // as the order records its value, except the last run.
  const auto scan = [](std::span<const double> knots, int32_t order, int32_t count, std::vector<double>& breaks) {
    if (order < 1 || count < 1 || knots.size() < static_cast<std::size_t>(count + 1)) return;
    double current = knots[0];
    int32_t run = 0;
    for (int32_t p = order + 1; p <= count + 1; ++p) {
      const double k = knots[static_cast<std::size_t>(p - 1)];
      if (!(k > current)) {
        ++run;
        continue;
      }
      if (run >= order) breaks.push_back(current);
      current = k;
      run = 1;
    }
  };
  const std::size_t nu_knots = static_cast<std::size_t>(std::max(0, s.nu + s.ou));
  if (s.knots.size() >= nu_knots) scan(s.knots.first(nu_knots), s.ou, s.nu, out.u);
  scan(s.v_knots(), s.ov, s.nv, out.v);
  return out;
}

}  // namespace hf::geometry
