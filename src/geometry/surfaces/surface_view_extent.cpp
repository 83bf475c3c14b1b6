// Surface view extent: the picture extent is widened to hold the shown
// unbounded surfaces, and their display grids are laid across a square of
// the extent's diagonal centred on the surface point nearest its centre.
#include "geometry/surfaces/surface_view_extent.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "geometry/surfaces/surface_records.h"
#include "run/utilities/numeric_geometry.h"
#include "run/utilities/vector_arithmetic.h"

namespace hf::geometry {
namespace {

using run::add;
using run::cross;
using run::dot;
using run::scale;
using run::sub;

using vec = std::array<float, 3>;

// Works from the inverted default box, where the first point sets both bounds. A NaN coordinate
// fails both comparisons and leaves the bounds as they were.
void widen(surface_view_box& e, const vec& p) {
  for (std::size_t k = 0; k < 3; ++k) {
    e.low[k] = std::min(e.low[k], p[k]);
    e.high[k] = std::max(e.high[k], p[k]);
  }
}

// An empty extent gives the origin, so planes known only by coefficients still have a reference
// point when no other surface supplied one.
vec centre_of(const surface_view_box& e) {
  if (e.is_empty()) return {0, 0, 0};
  return {0.5f * (e.low[0] + e.high[0]), 0.5f * (e.low[1] + e.high[1]), 0.5f * (e.low[2] + e.high[2])};
}

// A copy of both records rather than views, so the values stay usable after work-space arrays
// move. Element 0 of p is left unused so that indices match the parameter words.
struct surface_words {
  int32_t type = 0;
  int32_t display = 0;
  int32_t position = -1;
  std::array<float, 21> p{};  // p[1] .. p[20]
  vec point() const { return {p[1], p[2], p[3]}; }
  vec axis() const { return {p[4], p[5], p[6]}; }
};

bool read_surface(run::work_space& ws, int32_t s, surface_words& out) {
  surface_header_view h;
  surface_parameter_view w;
  if (!surface_header_of(ws, s, h) || !surface_parameters_of(ws, s, w)) return false;
  out.type = h.words[0];
  out.display = h.words[1];
  out.position = h.words[2];
  for (int k = 1; k <= 20; ++k) out.p[static_cast<std::size_t>(k)] = w.real(k);
  return true;
}

// The nearest point to c of the plane N.x = d.
bool plane_point_nearest(const vec& n, float d, const vec& c, vec& q) {
  // Dividing by n.n lets the normal have any length: n = (0,0,2), d = 6, c = (1,1,0) gives the
  // factor 6/4 = 1.5 and q = (1,1,3). A zero or NaN normal has no nearest point and returns false.
  const float nn = dot(n, n);
  if (!(nn > 0.0f)) return false;
  q = add(c, scale(n, (d - dot(n, c)) / nn));
  return true;
}

// The first n points of the placed curve of s, in space, about the point b.
template <class Visit>
void visit_placed_curve(run::work_space& ws, curve_2d_state& curves, const surface_words& s, const vec& b, int32_t n,
                        Visit visit) {
  const curve_2d_store store(ws, curves);
  const int32_t curve = whole_number(s.p[13]);
  // A curve number outside the store gives 0 points, so visit is then not called.
  const int32_t count = std::min(n, curve >= 1 && curve <= curves.curve2d_count ? store.point_count(curve) : 0);
  for (int32_t k = 1; k <= count; ++k) {
    const point_2d q = store.point(curve, k);
    visit(add(add(b, scale(s.axis(), q.x)), scale(vec{s.p[10], s.p[11], s.p[12]}, q.z)));
  }
}

// The display block of s when it lies whole inside slot 46.
struct display_block {
  int64_t base = 0;
  int32_t nu = 0;
  int32_t nv = 0;
};
// The position is the slot length before the record, so record word k has index base + k - 1. The
// header must fit before the sizes are read from it, then the three point blocks: a 9 x 9 grid
// needs 26 + 243 = 269 words. Sizes below 2 are refused because the grid steps divide by nu - 1
// and nv - 1.
bool block_of(run::work_space& ws, const surface_words& s, display_block& b) {
  const std::span<const int32_t> index = std::as_const(ws).array(run::ws_slot::surface_index);
  if (s.position < 0 || int64_t{s.position} + 26 > static_cast<int64_t>(index.size())) return false;
  b.base = s.position;
  b.nu = whole_number(real_of(index[static_cast<std::size_t>(b.base)]));
  b.nv = whole_number(real_of(index[static_cast<std::size_t>(b.base + 1)]));
  return b.nu >= 2 && b.nv >= 2 &&
         b.base + 26 + 3 * int64_t{b.nu} * b.nv <= static_cast<int64_t>(index.size());
}

}  // namespace

// Reference points of the fitted surfaces enter the extent first, then flat axes are opened, and
// only then are grids laid. Centre and diagonal are fixed before the laying loop, so the grids of
// one call share the same size whatever the surface order.
bool compute_surface_view_extent(run::work_space& ws, curve_2d_state& curves, surface_view_box& extent,
                                 const std::array<float, 3>& axis_scale, int32_t surface_count, int32_t option,
                                 surface_view_words& view) {
  using t = surface_type;
  bool changed = false;
  // Surfaces still in state 2 add no reference point here; they can reach the extent only through
  // their grid box under option 1.
  const auto counting = [&](int32_t s, surface_words& w) { return read_surface(ws, s, w) && w.display == 1; };
  // Without an extent there is no centre to project, so the points stored in the definitions are
  // used.
  if (extent.is_empty()) {
    for (int32_t s = 1; s <= surface_count; ++s) {
      surface_words w;
      if (!counting(s, w)) continue;
      const t type{w.type};
      if (type == t::plane || type == t::cone || type == t::parabola) {
        widen(extent, w.point());
      } else if (type == t::cylinder) {
        // The radius is applied along all three axes, whatever the direction of the cylinder.
        widen(extent, sub(w.point(), vec{w.p[7], w.p[7], w.p[7]}));
        widen(extent, add(w.point(), vec{w.p[7], w.p[7], w.p[7]}));
      } else if (type == t::placed_curve) {
        display_block b;
        const int32_t n = block_of(ws, w, b) ? b.nv : 0;
        visit_placed_curve(ws, curves, w, w.point(), n, [&extent](const vec& p) { widen(extent, p); });
      } else {
        continue;
      }
      changed = true;
    }
    // Types 19 and 20 store no point, so they wait for a second pass that has the centre of what
    // the first pass collected.
    const vec c = centre_of(extent);
    for (int32_t s = 1; s <= surface_count; ++s) {
      surface_words w;
      if (!counting(s, w) || (w.type != 19 && w.type != 20)) continue;
      vec q{};
      if (plane_point_nearest(w.axis(), w.p[7], c, q)) {
        widen(extent, q);
        changed = true;
      }
    }
  } else {
    for (int32_t s = 1; s <= surface_count; ++s) {
      surface_words w;
      if (!counting(s, w)) continue;
      // Taken anew for each surface, as earlier surfaces may already have moved the centre.
      const vec c = centre_of(extent);
      const t type{w.type};
      // For a unit axis this is the part of c - point along it. With point (0,0,1), axis (0,0,1)
      // and c = (5,5,4), along is (0,0,3): a = (0,0,4) lies on the axis, and c - along = (5,5,1)
      // is the foot on a plane.
      const vec along = scale(w.axis(), dot(sub(c, w.point()), w.axis()));
      const vec a = add(w.point(), along);
      if (type == t::plane) {
        widen(extent, sub(c, along));
      } else if (type == t::cylinder) {
        widen(extent, sub(a, vec{w.p[7], w.p[7], w.p[7]}));
        widen(extent, add(a, vec{w.p[7], w.p[7], w.p[7]}));
      } else if (type == t::cone) {
        widen(extent, a);
      } else if (type == t::placed_curve) {
        display_block b;
        const int32_t n = block_of(ws, w, b) ? b.nv : 0;
        visit_placed_curve(ws, curves, w, a, n, [&extent](const vec& p) { widen(extent, p); });
      } else if (type == t::parabola) {
        widen(extent, w.point());
        widen(extent, a);
      } else {
        continue;
      }
      // Set for a counted surface even when its points already lay inside the extent, so the view
      // words are reset then too.
      changed = true;
    }
  }
  // Leaves before the laying loop, so surfaces in state 2 keep that state for a later call.
  if (extent.is_empty()) return false;

  // Flat axes get the largest scaled extent (2 when all are 0).
  vec e = sub(extent.high, extent.low);
  float m = std::max({axis_scale[0] * e[0], axis_scale[1] * e[1], axis_scale[2] * e[2]});
  // A single point has no size to borrow: h becomes 2 and each axis opens by 1 to both sides. A
  // box of 10 x 4 x 0 with unit scales instead opens z by 5 each way.
  if (m == 0.0f) m = 2.0f;
  const float h = m > relative_zero_guard ? m : relative_zero_guard;
  for (std::size_t k = 0; k < 3; ++k) {
    if (extent.low[k] != extent.high[k]) continue;
    extent.low[k] -= h / 2.0f;
    extent.high[k] += h / 2.0f;
    changed = true;
  }
  e = sub(extent.high, extent.low);
  float diagonal = std::sqrt(dot(e, e));
  // Still 0 when h / 2 is rounded away at very large coordinates; the grid steps need a positive
  // length.
  if (diagonal == 0.0f) diagonal = 1.0f;
  const vec c = centre_of(extent);
  const float pi = 4.0f * std::atan(1.0f);

  for (int32_t s = 1; s <= surface_count; ++s) {
    surface_words w;
    if (!read_surface(ws, s, w) || w.display == 0 || (w.display != 2 && option == 0)) continue;
    surface_header_view header;
    // Set before the type and block tests, so a surface that has no grid laid here also leaves
    // state 2.
    if (surface_header_of(ws, s, header)) header.words[1] = 1;
    const t type{w.type};
    const bool laid = type == t::plane || type == t::coefficient_plane || type == t::iges_plane ||
                      type == t::cylinder || type == t::cone || type == t::placed_curve || type == t::parabola;
    display_block b;
    if (!laid || !block_of(ws, w, b)) continue;
    const int64_t points = int64_t{b.nu} * b.nv;
    std::span<int32_t> index = ws.array(run::ws_slot::surface_index);
    surface_view_box box;
    // Row j, column i, both from 0; x, y and z lie one block of points apart. In a 9 x 9 grid, i =
    // 2 and j = 1 give x at base + 37, y at base + 118 and z at base + 199.
    const auto put = [&](int32_t i, int32_t j, const vec& p) {
      const int64_t k = b.base + 26 + int64_t{j} * b.nu + i;
      for (int a = 0; a < 3; ++a) index[static_cast<std::size_t>(k + a * points)] = word_of(p[static_cast<std::size_t>(a)]);
      widen(box, p);
    };
    const float du = diagonal / static_cast<float>(b.nu - 1), dv = diagonal / static_cast<float>(b.nv - 1);
    if (type == t::plane || type == t::coefficient_plane || type == t::iges_plane) {
      vec p = w.point(), n = w.axis();
      // The coefficient types need a point on the plane and a unit normal, because the projections
      // below do not divide by n.n.
      if (type != t::plane) {
        if (!plane_point_nearest(n, w.p[7], c, p)) continue;
        n = scale(n, 1.0f / std::sqrt(dot(n, n)));
      }
      const vec q = sub(c, scale(n, dot(sub(c, p), n)));
      const auto onto = [&](const vec& l) { return sub(l, scale(n, dot(sub(l, q), n))); };
      const vec a = onto(extent.low);
      const vec d[3] = {sub(onto({extent.high[0], extent.low[1], extent.low[2]}), a),
                        sub(onto({extent.low[0], extent.high[1], extent.low[2]}), a),
                        sub(onto({extent.low[0], extent.low[1], extent.high[2]}), a)};
      // The projected box edge that stays longest gives the grid direction u, keeping the square
      // aligned with the extent. For n = (0,0,1) and a 10 x 4 x 6 box the lengths are 10, 4 and 0,
      // so u is x and v is y.
      std::size_t longest = 0;
      for (std::size_t k = 1; k < 3; ++k) {
        if (dot(d[k], d[k]) > dot(d[longest], d[longest])) longest = k;
      }
      const float ul = std::sqrt(dot(d[longest], d[longest]));
      if (!(ul > 0.0f)) continue;
      const vec u = scale(d[longest], 1.0f / ul);
      const vec v = cross(n, u);
      const vec corner = sub(q, scale(add(u, v), diagonal / 2.0f));
      for (int32_t j = 0; j < b.nv; ++j) {
        for (int32_t i = 0; i < b.nu; ++i) {
          put(i, j, add(corner, add(scale(u, du * static_cast<float>(i)), scale(v, dv * static_cast<float>(j)))));
        }
      }
    } else if (type == t::cylinder || type == t::cone || type == t::parabola) {
      const std::array<float, 9> f = run::axis_rotation_matrix(w.axis());
      const vec e1{f[0], f[1], f[2]}, e2{f[3], f[4], f[5]}, n{f[6], f[7], f[8]};
      // Start of the range along the axis, measured from the stored point and centred on the foot
      // of c: a foot at 4 with diagonal 10 runs from -1 to 9.
      const float s0 = dot(sub(c, w.point()), n) - diagonal / 2.0f;
      for (int32_t j = 0; j < b.nv; ++j) {
        for (int32_t i = 0; i < b.nu; ++i) {
          float r = 0.0f, along = 0.0f, angle = 0.0f;
          if (type == t::parabola) {
            float t1 = s0, t2 = s0 + diagonal;
            // In this mode the surface ends at its roots instead of spanning the diagonal; min and
            // max put them in order however they were stored.
            if (whole_number(w.p[10]) == 2) {
              t1 = std::min(w.p[11], w.p[12]);
              t2 = std::max(w.p[11], w.p[12]);
            }
            // The last column repeats the first at a full turn, which closes the seam. Here
            // columns run around the axis, while cylinders and cones run them along it.
            angle = static_cast<float>(i) * 2.0f * pi / static_cast<float>(b.nu - 1);
            along = t1 + static_cast<float>(j) * (t2 - t1) / static_cast<float>(b.nv - 1);
            r = (w.p[7] * along + w.p[8]) * along + w.p[9];
          } else {
            angle = static_cast<float>(j) * 2.0f * pi / static_cast<float>(b.nv - 1);
            along = s0 + static_cast<float>(i) * du;
            if (type == t::cone) {
              // The apex lies on the grid: the step that crosses 0 stops there.
              const float next = s0 + static_cast<float>(i + 1) * du;
              // With s0 = -1 and du = 0.4, column 2 would be at -0.2 and column 3 at 0.2; column 2
              // moves to 0, so the two halves meet in a point.
              if (along < 0.0f && next > 0.0f) along = 0.0f;
              r = std::fabs(std::tan(w.p[8]) * along);
            } else {
              r = w.p[7];
            }
          }
          put(i, j, add(w.point(), add(add(scale(e1, r * std::cos(angle)), scale(e2, r * std::sin(angle))), scale(n, along))));
        }
      }
    } else {  // placed curve
      // The second matrix column is the image of the local y axis, the direction of the sweep.
      const vec column{w.p[5], w.p[8], w.p[11]};
      const float s0 = dot(sub(c, w.point()), column) - diagonal / 2.0f;
      const curve_2d_store store(ws, curves);
      const int32_t curve = whole_number(w.p[13]);
      const int32_t count = curve >= 1 && curve <= curves.curve2d_count ? store.point_count(curve) : 0;
      // Rows past the last curve point are not written and do not enter the box.
      for (int32_t j = 0; j < std::min(b.nv, count); ++j) {
        const point_2d q = store.point(curve, j + 1);
        for (int32_t i = 0; i < b.nu; ++i) {
          const float sv = s0 + static_cast<float>(i) * du;
          put(i, j, {w.p[1] + w.p[4] * q.x + w.p[5] * sv + w.p[6] * q.z,
                     w.p[2] + w.p[7] * q.x + w.p[8] * sv + w.p[9] * q.z,
                     w.p[3] + w.p[10] * q.x + w.p[11] * sv + w.p[12] * q.z});
        }
      }
    }
    // Nothing was placed, as for a curve without points, so the stored box is kept.
    if (box.is_empty()) continue;
    for (int k = 0; k < 3; ++k) {
      index[static_cast<std::size_t>(b.base + 2 + 2 * k)] = word_of(box.low[static_cast<std::size_t>(k)]);
      index[static_cast<std::size_t>(b.base + 3 + 2 * k)] = word_of(box.high[static_cast<std::size_t>(k)]);
    }
    // The current loop keeps its centre and diagonal; a further call starts from the widened
    // extent and can lay larger grids.
    if (option == 1) {
      widen(extent, box.low);
      widen(extent, box.high);
      changed = true;
    }
  }
  if (changed) {
    // Measured again because the grid boxes may have widened the extent since the diagonal was
    // taken.
    e = sub(extent.high, extent.low);
    const float d = std::sqrt(dot(e, e));
    view.scale = d > 0.0f ? 1.0f / d : 1.0f;
    view.centre = centre_of(extent);
  }
  return changed;
}

}  // namespace hf::geometry
