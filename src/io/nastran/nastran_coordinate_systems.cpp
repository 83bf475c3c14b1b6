// NASTRAN coordinate systems: the resolution of the CORD records into basic
// axes and origins by repeated sweeps, the move of the grids into basic and
// the transform of one point or vector.
#include "io/nastran/nastran_coordinate_systems.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "part/node_arrays/coordinate_systems.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::io {
namespace {

using vec3 = std::array<double, 3>;

vec3 widen(const std::array<float, 3>& v) { return {v[0], v[1], v[2]}; }
std::array<float, 3> narrow(const vec3& v) {
  return {static_cast<float>(v[0]), static_cast<float>(v[1]), static_cast<float>(v[2])};
}
vec3 minus(const vec3& a, const vec3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
double dot(const vec3& a, const vec3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
vec3 cross(const vec3& a, const vec3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
vec3 scaled(const vec3& a, double s) { return {a[0] * s, a[1] * s, a[2] * s}; }

// o + v1 e1 + v2 e2 + v3 e3 with the axes of a record (o zero for a vector).
vec3 combine(const coordinate_system_record& s, const vec3& v, const vec3& o) {
  const vec3 ex = widen(s.ex), ey = widen(s.ey), ez = widen(s.ez);
  vec3 r{};
  for (std::size_t k = 0; k < 3; ++k) r[k] = o[k] + v[0] * ex[k] + v[1] * ey[k] + v[2] * ez[k];
  return r;
}

// Unit axes and origin of the system through A (origin), B (on local z) and
// C (in the local x-z plane). False when a length vanishes.
bool construct_axes(coordinate_system_record& s, const vec3& a, const vec3& b, const vec3& c) {
  const vec3 z = minus(b, a);
  const double zz = dot(z, z);
  if (!(zz > 0)) return false;
  const vec3 ez = scaled(z, 1 / std::sqrt(zz));
  const vec3 ac = minus(c, a);
  const vec3 v = minus(ac, scaled(ez, dot(ac, ez)));
  const double vv = dot(v, v);
  if (!(vv > 0)) return false;
  const vec3 ex = scaled(v, 1 / std::sqrt(vv));
  const vec3 y = cross(ez, ex);
  const double yy = dot(y, y);
  if (!(yy > 0)) return false;
  s.ex = narrow(ex);
  s.ey = narrow(scaled(y, 1 / std::sqrt(yy)));
  s.ez = narrow(ez);
  s.origin = narrow(a);
  s.is_resolved = true;
  return true;
}

// Carries the axes and origin of s, given in system j (in basic), into basic.
void carry_into_basic(coordinate_system_record& s, const coordinate_system_record& j) {
  s.ex = narrow(combine(j, widen(s.ex), {}));
  s.ey = narrow(combine(j, widen(s.ey), {}));
  s.ez = narrow(combine(j, widen(s.ez), {}));
  s.origin = narrow(combine(j, widen(s.origin), widen(j.origin)));
  s.reference = 0;
}

struct sweep_state {
  nastran_node_view& nodes;
  nastran_coordinate_systems& systems;
  std::vector<int32_t> passed_over;  // CIDs of CORD1 records naming an undefined grid
  bool failed = false;
  int32_t failed_cid = 0;  // the degenerate system
};

// The node of a grid id (from 0) when the grid is defined.
std::optional<std::size_t> node_of(const nastran_node_view& nodes, int32_t grid_id) {
  const std::optional<int32_t> n = lookup_sorted_id(nodes.grid_map, grid_id);
  if (!n || *n < 1 || static_cast<std::size_t>(*n) > nodes.cp.size()) return std::nullopt;
  return static_cast<std::size_t>(*n - 1);
}

// One try at building record s; true when it changed.
bool try_construct(sweep_state& st, int32_t cid, coordinate_system_record& s) {
  vec3 a{}, b{}, c{};
  if (is_grid_defined(s.kind)) {
    if (std::find(st.passed_over.begin(), st.passed_over.end(), cid) != st.passed_over.end()) return false;
    std::array<std::size_t, 3> g{};
    for (std::size_t k = 0; k < 3; ++k) {
      const std::optional<std::size_t> n = node_of(st.nodes, s.grid_ids[k]);
      if (!n || st.nodes.cp[*n] != 0) return false;
      g[k] = *n;
    }
    const auto at = [&](std::size_t n) { return vec3{st.nodes.x[n], st.nodes.y[n], st.nodes.z[n]}; };
    a = at(g[0]);
    b = at(g[1]);
    c = at(g[2]);
  } else {
    a = widen(s.a);
    b = widen(s.b);
    c = widen(s.c);
  }
  if (!construct_axes(s, a, b, c)) {
    st.failed = true;
    st.failed_cid = cid;
  }
  return true;
}

// One sweep over the systems and the nodes; true when anything changed.
bool sweep(sweep_state& st) {
  bool changed = false;
  for (auto& [cid, s] : st.systems.records) {
    if (s.kind == coordinate_system_kind::undefined) continue;
    if (!s.is_resolved) {
      if (try_construct(st, cid, s)) changed = true;
      if (st.failed) return true;
    }
    if (s.is_resolved && s.reference != 0) {
      const coordinate_system_record* j = st.systems.find_basic(s.reference);
      if (j != nullptr && j != &s) {
        carry_into_basic(s, *j);
        changed = true;
      }
    }
  }
  nastran_node_view& nodes = st.nodes;
  for (std::size_t n = 0; n < nodes.cp.size(); ++n) {
    if (nodes.cp[n] == 0) continue;
    const coordinate_system_record* s = st.systems.find(nodes.cp[n]);
    if (s == nullptr || s->kind == coordinate_system_kind::undefined) {
      nodes.cp[n] = 0;
      changed = true;
      continue;
    }
    if (!s->is_basic()) continue;
    const std::array<float, 3> p = transform_to_basic(*s, {nodes.x[n], nodes.y[n], nodes.z[n]}, false);
    nodes.x.set(n, p[0]);
    nodes.y.set(n, p[1]);
    nodes.z.set(n, p[2]);
    nodes.cp[n] = 0;
    changed = true;
  }
  return changed;
}

}  // namespace

std::string_view coordinate_card_name(coordinate_system_kind k) {
  switch (k) {
    case coordinate_system_kind::cord1r: return "CORD1R ";
    case coordinate_system_kind::cord1s: return "CORD1S ";
    case coordinate_system_kind::cord1c: return "CORD1C ";
    case coordinate_system_kind::cord2r: return "CORD2R ";
    case coordinate_system_kind::cord2s: return "CORD2S ";
    case coordinate_system_kind::cord2c: return "CORD2C ";
    case coordinate_system_kind::undefined: break;
  }
  return "CORD   ";
}

const coordinate_system_record* nastran_coordinate_systems::find(int32_t cid) const {
  const auto it = records.find(cid);
  return it == records.end() ? nullptr : &it->second;
}

const coordinate_system_record* nastran_coordinate_systems::find_basic(int32_t cid) const {
  const coordinate_system_record* s = find(cid);
  return s != nullptr && s->is_basic() ? s : nullptr;
}

std::array<float, 3> transform_to_basic(const coordinate_system_record& s, std::array<float, 3> c, bool is_vector) {
  if (!is_vector) {
    if (is_spherical_system(s.kind)) {
      float elevation = 90.0f - c[1];
      part::spherical_to_cartesian(c[0], c[2], elevation);
      c = {c[0], c[2], elevation};
    } else if (is_cylindrical_system(s.kind)) {
      part::cylindrical_to_cartesian(c[0], c[1]);
    }
  }
  return narrow(combine(s, widen(c), is_vector ? vec3{} : widen(s.origin)));
}

std::array<float, 3> transform_to_basic(const nastran_coordinate_systems& systems, int32_t cid,
                                        std::array<float, 3> c, bool is_vector) {
  const coordinate_system_record* s = systems.find_basic(cid);
  return s == nullptr ? c : transform_to_basic(*s, c, is_vector);
}

resolve_status resolve_coordinate_systems(nastran_node_view nodes, nastran_coordinate_systems& systems,
                                          run::command_io& io, nastran_message_tally& warnings) {
  const std::size_t count = std::min({nodes.x.size(), nodes.y.size(), nodes.z.size(), nodes.cp.size()});
  nodes.cp = nodes.cp.first(count);
  sweep_state st{nodes, systems, {}, false};
  // A CORD1 naming a grid that no GRID defines is passed over once, here,
  // so that the sweeps never try it and the warning comes once.
  for (const auto& [cid, s] : systems.records) {
    if (!is_grid_defined(s.kind) || s.is_resolved) continue;
    for (int32_t g : s.grid_ids) {
      if (node_of(nodes, g)) continue;
      warnings.report(io, " warning - node " + run::format_integer(g, 8) + " in " +
                              std::string(coordinate_card_name(s.kind)) + " card does not exist");
      st.passed_over.push_back(cid);
      break;
    }
  }
  while (sweep(st)) {
    if (!st.failed) continue;
    systems.degenerate_cid = st.failed_cid;
    if (const coordinate_system_record* s = systems.find(st.failed_cid)) {
      run::write_message(io, " error - NASTRAN " + std::string(coordinate_card_name(s->kind)) +
                                 run::format_integer(st.failed_cid, 8) + " at line " +
                                 run::format_integer(s->line_number, 8) + " has its points on one line");
    }
    return resolve_status::failed;
  }
  for (int32_t cp : nodes.cp) {
    if (cp != 0) return resolve_status::failed;
  }
  return resolve_status::resolved;
}

}  // namespace hf::io
