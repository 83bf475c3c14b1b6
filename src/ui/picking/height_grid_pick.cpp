// Ray pick on height-grid surfaces: clipping the ray's projection to the
// grid, sampling it cell by cell, and finding the cell where the ray's z
// crosses the bilinear surface z.
#include "ui/picking/height_grid_pick.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "geometry/surfaces/surface_records.h"
#include "run/run_context.h"
#include "run/work_space/ws_slots.h"
#include "ui/picking/pick_context.h"
#include "ui/picking/picked_object_point.h"
#include "ui/picking/picking_state.h"
#include "ui/windows/window_interface.h"

namespace hf::ui {

namespace height_grid_detail {

constexpr double pi = 3.14159265358979323846;
constexpr double two_pi = 2.0 * pi;
constexpr int32_t height_grid_type = 60;
constexpr int32_t grid_present = 1;
constexpr int32_t physical_window_kind = 9;

template <class Levels>
int32_t locate(const Levels& levels, int32_t n, double value) {
  if (n < 1) return 0;
  const double first = levels(1), last = levels(n);
  if (value < first) return 0;
  if (value > last) return n;
  if (value == first) return 1;
  if (value == last) return n - 1;
  int32_t lo = 1, hi = n;
  while (hi - lo > 1) {
    const int32_t mid = (lo + hi) / 2;
    if (levels(mid) <= value)
      lo = mid;
    else
      hi = mid;
  }
  return lo;
}

// Local cell coordinate of value between two levels; 0 for a zero width.
double local_coordinate(double value, double low, double high) {
  const double w = high - low;
  return w != 0.0 ? (value - low) / w : 0.0;
}

// One node range of a grid: local indices from 1, local node 1 at grid node
// (i0, j0); the levels of its cells and the position of ray points in the
// grid plane ((x, y), or (r, theta) for a polar grid).
struct range_search {
  const height_grid& g;
  int32_t i0 = 1, j0 = 1, ni = 0, nj = 0;
  model_point a{}, b{};
  double theta_ref = 0;  // polar: sample angles are kept above theta_ref - pi

  double level_i(int32_t k) const { return g.polar() ? g.radius_level(i0 + k - 1) : g.x(i0 + k - 1, j0); }
  double level_j(int32_t k) const { return g.polar() ? g.angle_level(j0 + k - 1) : g.y(i0, j0 + k - 1); }
  double ray_z(double t) const { return (1.0 - t) * a[2] + t * b[2]; }

  void plane_position(double t, double& c1, double& c2) const {
    const double x = a[0] + t * (double{b[0]} - a[0]), y = a[1] + t * (double{b[1]} - a[1]);
    if (!g.polar()) {
      c1 = x;
      c2 = y;
      return;
    }
    c1 = std::sqrt(x * x + y * y);
    c2 = c1 > 0.0 ? std::atan2(y, x) : theta_ref;
    while (c2 < theta_ref - pi) c2 += two_pi;
  }
  height_grid_sample sample(double t) const {
    double c1 = 0, c2 = 0;
    plane_position(t, c1, c2);
    return {t, locate([this](int32_t k) { return level_i(k); }, ni, c1),
            locate([this](int32_t k) { return level_j(k); }, nj, c2)};
  }
  bool inside(const height_grid_sample& s) const { return s.i >= 1 && s.i < ni && s.j >= 1 && s.j < nj; }

  // The surface z over the plane position at t in local cell (i, j), with
  // local coordinates that may lie outside 0 .. 1.
  double surface_z(double t, int32_t i, int32_t j) const {
    double c1 = 0, c2 = 0;
    plane_position(t, c1, c2);
    const int32_t gi = i0 + i - 1, gj = j0 + j - 1;
    double p = 0, q = 0;
    if (g.polar()) {
      p = local_coordinate(c1, g.radius_level(gi), g.radius_level(gi + 1));
      q = local_coordinate(c2, g.angle_level(gj), g.angle_level(gj + 1));
    } else {
      p = local_coordinate(c1, g.x(gi, gj), g.x(gi + 1, gj));
      q = local_coordinate(c2, g.y(gi, gj), g.y(gi, gj + 1));
    }
    return bilinear_cell_value(g, gi, gj, static_cast<float>(p), static_cast<float>(q));
  }

  // The end angles of a polar segment as the search takes them: a point on
  // the axis takes the other's angle, angles more than pi apart lift the
  // smaller by 2 pi, and a segment missing the range's angles is tried once
  // more 2 pi higher. False when both lie on the axis or the range is missed.
  bool end_angles(double ta, double tb) {
    theta_ref = -1.0e30;  // raw angles
    double ra = 0, aa = 0, rb = 0, ab = 0;
    plane_position(ta, ra, aa);
    plane_position(tb, rb, ab);
    if (ra == 0.0 && rb == 0.0) return false;
    if (ra == 0.0) aa = ab;
    if (rb == 0.0) ab = aa;
    if (std::abs(aa - ab) > pi) (aa < ab ? aa : ab) += two_pi;
    const double first = level_j(1), last = level_j(nj);
    const auto misses = [&] { return std::max(aa, ab) < first || std::min(aa, ab) > last; };
    if (misses()) {
      aa += two_pi;
      ab += two_pi;
      if (misses()) return false;
    }
    theta_ref = std::min(aa, ab);
    return true;
  }
};

struct found_cell {
  bool found = false;
  int32_t i = 0, j = 0;
};

// dj of two samples; on a polar grid taken modulo nj - 2 so that the cells
// on the two sides of the angle seam count as neighbours.
int32_t j_distance(const range_search& r, int32_t j1, int32_t j2) {
  int32_t dj = std::abs(j1 - j2);
  const int32_t seam = r.g.nj - 2;
  if (r.g.polar() && seam > 1) dj %= seam;
  return dj;
}

// Fills the sample list of the interval [t0, t1]: its first sample, then one
// sample a cell reached, neighbours differing by at most one cell.
void sample_interval(const range_search& r, double t0, double t1, height_grid_scratch& s) {
  s.list.clear();
  s.stack.clear();
  const std::size_t capacity = static_cast<std::size_t>(std::max(s.capacity, 2));
  s.list.push_back(r.sample(t0));
  s.stack.push_back(r.sample(t1));
  while (!s.stack.empty()) {
    if (s.list.size() + s.stack.size() >= capacity) {
      // The slots are full: the top pending sample ends the list.
      s.list.push_back(s.stack.back());
      s.stack.clear();
      break;
    }
    const height_grid_sample& last = s.list.back();
    const height_grid_sample top = s.stack.back();
    const int32_t di = std::abs(last.i - top.i), dj = j_distance(r, last.j, top.j);
    if (di > 1 || dj > 1) {
      s.stack.push_back(r.sample((last.t + top.t) * 0.5));
    } else if (di == 0 && dj == 0 && s.list.size() > 1) {
      s.list.back() = top;
      s.stack.pop_back();
    } else {
      s.list.push_back(top);
      s.stack.pop_back();
    }
  }
}

// The sample nearest to the outside one that still lies inside the range,
// between an inside and an outside sample of the list.
height_grid_sample range_border_sample(const range_search& r, const height_grid_sample& inside,
                                       const height_grid_sample& outside) {
  constexpr int32_t border_halvings = 30;
  double in = inside.t, out = outside.t;
  for (int32_t n = 0; n < border_halvings; ++n) {
    const double mid = (in + out) * 0.5;
    if (r.inside(r.sample(mid)))
      in = mid;
    else
      out = mid;
  }
  return r.sample(in);
}

// One evaluated sample of the walk: sets the side, or ends the walk at an
// equal z or a change of side (before: the sample compared before it).
bool evaluate_sample(const range_search& r, const height_grid_sample& at, const height_grid_sample& before,
                     int32_t& side, found_cell& out) {
  const double zr = r.ray_z(at.t), zs = r.surface_z(at.t, at.i, at.j);
  if (zs == zr) {
    out = {true, at.i, at.j};
    return true;
  }
  const int32_t here = zs > zr ? -1 : 1;
  if (side == 0 || here == side) {
    side = here;
    return false;
  }
  if (before.j == at.j) {
    out = {true, at.i, at.j};
    return true;
  }
  // Bisection on t with the patch of the cell that ended the walk.
  height_grid_sample e = before;
  double tf = at.t;
  int32_t jf = at.j;
  for (int32_t step = 0; step < height_grid_bisection_steps; ++step) {
    if (e.j == jf) {
      out = {true, e.i, e.j};
      return true;
    }
    const height_grid_sample mid = r.sample((e.t + tf) * 0.5);
    const double zm = r.surface_z(mid.t, at.i, at.j), zrm = r.ray_z(mid.t);
    if (zm == zrm) {
      out = {true, mid.i, mid.j};
      return true;
    }
    if ((zm > zrm ? -1 : 1) == side) {
      e = mid;
    } else {
      tf = mid.t;
      jf = mid.j;
    }
  }
  out = {true, e.i, std::max(e.j, jf)};
  return true;
}

// Walks the sample list for the crossing of the ray's z and the surface z.
// Where the walk enters or leaves the range between two listed samples (a
// polar range is not clipped in angle), the border point is evaluated too,
// so that a crossing in the range's first or last cell is not missed.
found_cell find_crossing(const range_search& r, const height_grid_scratch& s) {
  int32_t side = 0;
  found_cell out;
  const std::size_t count = s.list.size();
  for (std::size_t n = 0; n < count; ++n) {
    const height_grid_sample& at = s.list[n];
    if (!r.inside(at)) continue;
    height_grid_sample before = n > 0 ? s.list[n - 1] : at;
    if (n > 0 && !r.inside(before)) {
      const height_grid_sample entry = range_border_sample(r, at, before);
      if (entry.t != at.t) {
        if (evaluate_sample(r, entry, before, side, out)) return out;
        before = entry;
      }
    }
    if (evaluate_sample(r, at, before, side, out)) return out;
    if (n + 1 < count && !r.inside(s.list[n + 1])) {
      const height_grid_sample exit = range_border_sample(r, at, s.list[n + 1]);
      if (exit.t != at.t && evaluate_sample(r, exit, at, side, out)) return out;
    }
  }
  return out;
}

struct t_interval {
  double from = 0, to = 0;
};

// The parts of the segment's parameter range 0 .. 1 over the grid domain;
// none when the projection misses it.
int32_t clip_to_domain(const range_search& r, const height_grid_sample& sa, const height_grid_sample& sb,
                       std::array<t_interval, 2>& out) {
  const double ax = r.a[0], ay = r.a[1];
  const double dx = double{r.b[0]} - ax, dy = double{r.b[1]} - ay;
  if (r.g.polar()) {
    const double inner = r.level_i(1), outer = r.level_i(r.ni);
    if (inner == outer) return 0;
    const double qa = dx * dx + dy * dy, qb = 2.0 * (ax * dx + ay * dy), qc0 = ax * ax + ay * ay;
    const auto roots = [&](double radius, double& t1, double& t2) {
      if (!(qa > 0.0)) return false;
      const double disc = qb * qb - 4.0 * qa * (qc0 - radius * radius);
      if (!(disc > 0.0)) return false;
      const double w = std::sqrt(disc);
      t1 = (-qb - w) / (2.0 * qa);
      t2 = (-qb + w) / (2.0 * qa);
      return true;
    };
    double to1 = 0, to2 = 0;
    if (!roots(outer, to1, to2)) {
      // The line misses or only touches the outer circle.
      const auto ring = [&](const height_grid_sample& s) { return s.i >= 1 && s.i < r.ni; };
      if (!ring(sa) && !ring(sb)) return 0;
      out[0] = {0.0, 1.0};
      return 1;
    }
    double ti1 = 0, ti2 = 0;
    if (inner > 0.0 && roots(inner, ti1, ti2)) {
      int32_t n = 0;
      const t_interval first{std::max(0.0, to1), std::min(1.0, ti1)};
      const t_interval second{std::max(0.0, ti2), std::min(1.0, to2)};
      if (first.from < first.to) out[static_cast<std::size_t>(n++)] = first;
      if (second.from < second.to) out[static_cast<std::size_t>(n++)] = second;
      return n;
    }
    const t_interval whole{std::max(0.0, to1), std::min(1.0, to2)};
    if (whole.from > whole.to) return 0;
    out[0] = whole;
    return 1;
  }
  double from = 0.0, to = 1.0;
  const auto slab = [&](double start, double delta, double low, double high) {
    if (delta == 0.0) return;  // no extent in this direction: the whole range
    double t1 = (low - start) / delta, t2 = (high - start) / delta;
    if (t1 > t2) std::swap(t1, t2);
    from = std::max(from, t1);
    to = std::min(to, t2);
  };
  slab(ax, dx, r.level_i(1), r.level_i(r.ni));
  slab(ay, dy, r.level_j(1), r.level_j(r.nj));
  if (from > to) return 0;
  out[0] = {from, to};
  return 1;
}

}  // namespace height_grid_detail

int32_t locate_level(const std::function<float(int32_t)>& levels, int32_t n, float value) {
  return height_grid_detail::locate([&levels](int32_t k) { return double{levels(k)}; }, n, value);
}

float bilinear_cell_value(const height_grid& g, int32_t i, int32_t j, float p, float q) {
  return (1.0f - q) * ((1.0f - p) * g.z(i, j) + p * g.z(i + 1, j)) +
         q * ((1.0f - p) * g.z(i, j + 1) + p * g.z(i + 1, j + 1));
}

void intersect_ray_with_grid_range(const height_grid& g, int32_t i_first, int32_t i_last, int32_t j_first,
                                   int32_t j_last, const model_point& a, const model_point& b,
                                   height_grid_scratch& scratch, int32_t& i, int32_t& j, int32_t& status) {
  namespace d = height_grid_detail;
  status = 1;
  d::range_search r{g, i_first, j_first, i_last - i_first + 1, j_last - j_first + 1, a, b};
  if (r.ni < 2 || r.nj < 2) return;
  const auto report = [&](int32_t ci, int32_t cj) {
    // A crossing found beside the grid keeps to its border cells.
    i = std::clamp(ci, 1, r.ni - 1) + i_first - 1;
    j = std::clamp(cj, 1, r.nj - 1) + j_first - 1;
    status = 0;
  };
  if (g.polar() && !r.end_angles(0.0, 1.0)) return;
  const height_grid_sample sa = r.sample(0.0), sb = r.sample(1.0);
  if (sa.i == sb.i && sa.j == sb.j && r.inside(sa)) {
    report(sa.i, sa.j);
    return;
  }
  std::array<d::t_interval, 2> intervals{};
  const int32_t count = d::clip_to_domain(r, sa, sb, intervals);
  for (int32_t n = 0; n < count; ++n) {
    const d::t_interval& span = intervals[static_cast<std::size_t>(n)];
    if (g.polar() && !r.end_angles(span.from, span.to)) continue;
    d::sample_interval(r, span.from, span.to, scratch);
    const d::found_cell c = d::find_crossing(r, scratch);
    if (c.found) {
      report(c.i, c.j);
      return;
    }
  }
}

void intersect_ray_with_height_grid(const height_grid& g, const model_point& a, const model_point& b,
                                    bool in_picture_window, height_grid_scratch& scratch, int32_t& i, int32_t& j,
                                    int32_t& status) {
  namespace d = height_grid_detail;
  status = 1;
  if (g.ni < 2 || g.nj < 2) return;
  int32_t i0 = 1, i1 = g.ni, j0 = 1, j1 = g.nj;
  // A first i of 0 is the range the radius surfaces lay down: no zoom box
  // narrowed the grid yet, and the picture shows the whole of it.
  if (in_picture_window && g.shown_range[0] != 0) {
    i0 = g.shown_range[0];
    j0 = g.shown_range[1];
    i1 = g.shown_range[2];
    j1 = g.shown_range[3];
    if (!(i0 < i1 && j0 < j1)) return;
    // A range beyond the grid keeps to it (the angle direction may run over
    // its end once).
    i0 = std::max(i0, 1);
    i1 = std::min(i1, g.ni);
    j0 = std::max(j0, 1);
    j1 = static_cast<int32_t>(std::min<int64_t>(j1, 2 * int64_t{g.nj} - 1));
    if (i0 >= i1 || j0 >= std::min(j1, g.nj)) return;
  }
  const auto search = [&](int32_t ja, int32_t jb) {
    if (ja >= jb) return false;
    if (!g.polar()) {
      intersect_ray_with_grid_range(g, i0, i1, ja, jb, a, b, scratch, i, j, status);
      return status == 0;
    }
    // Pieces of at most pi of angle, each starting where the last ended.
    for (int32_t start = ja;;) {
      const double first = g.angle_level(start);
      int32_t end = start;
      while (end < jb && g.angle_level(end + 1) - first <= d::pi) ++end;
      if (end == start) end = start + 1;
      intersect_ray_with_grid_range(g, i0, i1, start, end, a, b, scratch, i, j, status);
      if (status == 0) return true;
      if (end >= jb) return false;
      start = end;
    }
  };
  if (j1 > g.nj) {
    if (!search(j0, g.nj)) (void)search(1, j1 - g.nj);
  } else {
    (void)search(j0, j1);
  }
}

void pick_height_grid_node(pick_context& pc, const model_point& a, const model_point& b, float& x, float& y,
                           float& z, int32_t& status) {
  namespace d = height_grid_detail;
  namespace geo = geometry;
  run::work_space& ws = pc.run.ws;
  const mouse_action_services& m = pc.wi.mouse_actions;
  const int32_t count = m.surface_count ? m.surface_count()
                                        : static_cast<int32_t>(ws.array(run::ws_slot::surface_table).size() /
                                                               geo::surface_header_words);
  const window_registry& reg = pc.wi.registry;
  const int32_t physical = reg.kind_window_id[static_cast<std::size_t>(d::physical_window_kind)];
  const bool in_picture_window = physical != 0 && reg.current_kind_window_id == physical;
  height_grid_scratch& scratch = pc.picks.index.height_grid;
  for (int32_t s = 1; s <= count; ++s) {
    const std::span<const int32_t> headers = ws.array(run::ws_slot::surface_table);
    const std::span<const int32_t> parameters = ws.array(run::ws_slot::surface_parameters);
    std::span<const int32_t> hw, pw;
    if (!geo::bind_record(headers, s, geo::surface_header_words, hw) ||
        !geo::bind_record(parameters, s, geo::surface_parameter_words, pw)) {
      break;
    }
    if (hw[0] <= 0 || hw[1] != d::grid_present || hw[0] != d::height_grid_type || hw[2] < 0) continue;
    const std::span<const int32_t> index = ws.array(run::ws_slot::surface_index);
    const int64_t base = hw[2];
    if (base + geo::grid_record_word::header_words > static_cast<int64_t>(index.size())) continue;
    const auto real_at = [index](int64_t w) { return geo::real_of(index[static_cast<std::size_t>(w)]); };
    height_grid g;
    g.ni = geo::whole_number(real_at(base));
    g.nj = geo::whole_number(real_at(base + 1));
    const geo::surface_parameter_reader par{pw};
    g.kind = geo::whole_number(par.real(10));
    g.shown_range = {geo::whole_number(par.real(6)), geo::whole_number(par.real(7)), geo::whole_number(par.real(8)),
                     geo::whole_number(par.real(9))};
    if (g.ni < 2 || g.nj < 2) continue;
    const int64_t points = int64_t{g.ni} * g.nj;
    const int64_t xw = base + geo::grid_record_word::header_words;
    if (xw + 3 * points > static_cast<int64_t>(index.size())) continue;
    const int32_t ni = g.ni;
    const auto node = [ni](int32_t i, int32_t j) { return (i - 1) + int64_t{ni} * (j - 1); };
    g.x = [=](int32_t i, int32_t j) { return real_at(xw + node(i, j)); };
    g.y = [=](int32_t i, int32_t j) { return real_at(xw + points + node(i, j)); };
    g.z = [=](int32_t i, int32_t j) { return real_at(xw + 2 * points + node(i, j)); };
    if (g.polar()) {
      const int64_t levels = base + par.raw(5);
      if (par.raw(5) < 0 || levels + g.ni + g.nj > static_cast<int64_t>(index.size())) continue;
      g.radius_level = [=](int32_t i) { return real_at(levels + i - 1); };
      g.angle_level = [=, n = g.ni](int32_t j) { return real_at(levels + n + j - 1); };
    }
    int32_t i = 0, j = 0, found = 1;
    intersect_ray_with_height_grid(g, a, b, in_picture_window, scratch, i, j, found);
    if (found != 0) continue;
    model_point p{};
    if (get_pick_object_point(pc, s, i, j, static_cast<int32_t>(pick_object_kind::surface_grid_point), p) == 1) {
      x = p[0];
      y = p[1];
      z = p[2];
      status = 0;
    }
    return;
  }
}

}  // namespace hf::ui
