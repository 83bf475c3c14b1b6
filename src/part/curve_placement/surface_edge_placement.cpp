// The curve commands that take their polylines from surfaces: edge lays an
// edge on one boundary curve of a surface, patch turns a face so that its
// corners meet the nearest corners of a grid surface, moves them there and
// lays its four boundary edges on the four surface edges.
#include <algorithm>
#include <bit>
#include <string>
#include <utility>

#include "geometry/surfaces/surface_records.h"
#include "part/curve_placement/edge_placement_steps.h"
#include "part/index_space/region_readers.h"
#include "part/interfaces/interface_orientation.h"
#include "part/node_arrays/coordinate_systems.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

using bounds6 = std::array<int32_t, 6>;

constexpr int32_t no_edge_types[] = {1, 4, 9, 10, 11, 12};
constexpr int32_t patch_types[] = {2, 7, 13, 16, 17, 18, 21, 22, 26, 29};
constexpr int64_t grid_data_header_words = 26;
constexpr int64_t trimmed_data_header_words = 34;

bool is_one_of(int32_t type, std::span<const int32_t> types) {
  return std::find(types.begin(), types.end(), type) != types.end();
}

// Words of the surface's data block (position 0 its first word) in ws_slot::surface_index.
class surface_block {
 public:
  surface_block(const run::work_space& ws, int64_t p) : slot_(ws.array(run::ws_slot::surface_index)), p_(p) {}
  // Element e (from 1) of the slot; false outside it.
  bool element(int64_t e, int32_t& value) const {
    if (e < 1 || e > int64_t(slot_.size())) return false;
    value = slot_[std::size_t(e - 1)];
    return true;
  }
  bool word(int64_t w, int32_t& value) const { return element(p_ + w + 1, value); }
  bool real(int64_t w, float& value) const {
    int32_t raw = 0;
    if (!word(w, raw)) return false;
    value = std::bit_cast<float>(raw);
    return true;
  }
  bool element_real(int64_t e, float& value) const {
    int32_t raw = 0;
    if (!element(e, raw)) return false;
    value = std::bit_cast<float>(raw);
    return true;
  }
  int64_t count(int64_t w) const {
    float v = 0;
    return real(w, v) ? int64_t(v + 0.5f) : 0;
  }

 private:
  std::span<const int32_t> slot_;
  int64_t p_;
};

std::string command_name(int32_t code) { return code == patch_code ? "patch" : "edge "; }

bool warn(run::command_io& io, const std::string& text) {
  run::write_message(io, text);
  return false;
}

// The grid point (u, v) (from 1) of a grid block.
bool grid_point(const surface_block& b, int64_t nu, int64_t nv, int64_t u, int64_t v, std::array<float, 3>& p) {
  const int64_t at = grid_data_header_words + (v - 1) * nu + (u - 1);
  return b.real(at, p[0]) && b.real(at + nu * nv, p[1]) && b.real(at + 2 * nu * nv, p[2]);
}

// The points of boundary curve e of a polygon or trimmed surface.
bool boundary_curve_points(run::command_io& io, const surface_block& b, int32_t type, int32_t e, int32_t code,
                           std::vector<float>& points) {
  const bool polygon = geometry::is_polygon_surface(type);
  // Where the list starts: an element of ws_slot::surface_index, or (negative) a block position.
  int64_t list = 0;
  int64_t nv = 0, vertex_base = 0, nu_nv = 0, total = 0;
  if (polygon) {
    const int64_t n0 = b.count(0);
    nv = b.count(8);
    int32_t v = 0, k = 0;
    if (!b.word(9, v) || !b.word(26 + 4 * n0 + nv, k)) return true;
    vertex_base = v;
    list = -(30 + 4 * n0 + nv + k);  // a position of the block, marked negative
  } else {
    const int64_t nu = b.count(0), nvv = b.count(1);
    nu_nv = nu * nvv;
    total = nu_nv + b.count(20);
    int32_t offset = 0;
    if (!b.word(22, offset)) return true;
    list = int64_t{offset} + 1;
  }
  const auto entry = [&](int64_t k, int32_t& value) {
    return list < 0 ? b.word(-list + k, value) : b.element(list + k, value);
  };
  int64_t at = 0;
  for (int32_t curve = 1;; ++curve) {
    int32_t c = 0;
    if (!entry(at, c) || c <= 0) {
      return warn(io, " warning - " + command_name(code) + " command exceeding number of boundary curves");
    }
    if (curve < e) {
      at += 1 + c;
      continue;
    }
    for (int32_t q = 1; q <= c; ++q) {
      int32_t number = 0;
      if (!entry(at + q, number)) return true;
      std::array<float, 3> p{};
      bool ok = false;
      if (polygon) {
        ok = b.element_real(vertex_base + number, p[0]) && b.element_real(vertex_base + nv + number, p[1]) &&
             b.element_real(vertex_base + 2 * nv + number, p[2]);
      } else {
        const int64_t m = nu_nv + number;
        ok = b.real(trimmed_data_header_words + m - 1, p[0]) && b.real(trimmed_data_header_words + total + m - 1, p[1]) &&
             b.real(trimmed_data_header_words + 2 * total + m - 1, p[2]);
      }
      if (!ok) return true;
      points.insert(points.end(), p.begin(), p.end());
    }
    return true;
  }
}

// The polyline of edge e of surface s; false after the command's warning.
bool surface_edge_polyline(run::command_io& io, const run::work_space& ws, int32_t s, int32_t e, int32_t code,
                           std::vector<float>& points) {
  geometry::surface_header_reader header;
  if (!geometry::surface_header_of(ws, s, header) || !header.is_defined()) {
    return warn(io, " warning - " + command_name(code) + " command with undefined surface");
  }
  const int32_t type = header.type_code();
  if (is_one_of(type, no_edge_types)) {
    return warn(io, " warning - " + command_name(code) + " command with illegal surface type with no edges");
  }
  if (header.grid_position() < 0) return true;
  const surface_block b(ws, header.grid_position());
  if (geometry::is_polygon_surface(type) || type == 27 || type == 28) {
    return boundary_curve_points(io, b, type, e, code, points);
  }
  if (e < 1 || e > 4) return warn(io, " warning - " + command_name(code) + " command with illegal edge identifier");
  const int64_t nu = b.count(0), nv = b.count(1);
  const bool along_u = e == 1 || e == 3;
  const int64_t count = along_u ? nu : nv;
  for (int64_t q = 1; q <= count; ++q) {
    const int64_t u = along_u ? q : (e == 2 ? nu : 1);
    const int64_t v = along_u ? (e == 1 ? 1 : nv) : q;
    std::array<float, 3> p{};
    if (!grid_point(b, nu, nv, u, v, p)) {
      points.clear();
      return true;
    }
    points.insert(points.end(), p.begin(), p.end());
  }
  return true;
}

// The surface edge of each pass (rows) for orientations 1 to 8 (columns).
constexpr int32_t pass_surface_edges[4][8] = {
    {1, 4, 4, 1, 3, 2, 2, 3}, {2, 3, 1, 4, 4, 1, 3, 2}, {3, 2, 2, 3, 1, 4, 4, 1}, {4, 1, 3, 2, 2, 3, 1, 4}};

// The face edge of pass p (0 to 3) of the face with reduced bounds r: F1-F2,
// F2-F3, F4-F3, F1-F4, each from the lower to the higher index.
bounds6 face_edge(const bounds6& r, int p) {
  // The face's two directions with extent, first and second.
  int a = 0, b = 0;
  for (int d = 0, found = 0; d < 3; ++d) {
    if (r[std::size_t(d)] == r[std::size_t(d + 3)]) continue;
    (found++ == 0 ? a : b) = d;
  }
  bounds6 e = r;
  const auto fix = [&](int d, bool high) {
    const int32_t v = high ? r[std::size_t(d + 3)] : r[std::size_t(d)];
    e[std::size_t(d)] = v;
    e[std::size_t(d + 3)] = v;
  };
  if (p == 0) fix(b, false);  // F1-F2: the second direction at its minimum
  if (p == 1) fix(a, true);   // F2-F3: the first direction at its maximum
  if (p == 2) fix(b, true);   // F4-F3
  if (p == 3) fix(a, false);  // F1-F4
  return e;
}

}  // namespace

void place_surface_edge_record(const edge_pass_context& ctx, const bounds6& reduced, int32_t surface, int32_t edge) {
  const edge_job job{reduced, edge_code, edge, false};
  (void)place_edge(ctx, job, [&](std::vector<float>& points) {
    return surface_edge_polyline(ctx.pass.rc.io, std::as_const(ctx.pass.rc.ws), surface, edge, edge_code, points);
  });
}

void patch_face_record(const edge_pass_context& ctx, const bounds6& reduced, int32_t surface) {
  const end_of_part_pass_context& pass = ctx.pass;
  run::command_io& io = pass.rc.io;
  const run::work_space& ws = pass.rc.ws;
  part_index_space& space = pass.st.space;
  const auto accepted = [&] {
    geometry::surface_header_reader header;
    if (geometry::surface_header_of(ws, surface, header) && is_one_of(header.type_code(), patch_types) &&
        header.grid_position() >= 0) {
      return true;
    }
    run::write_message(io, " warning - cannot patch region to surface " + run::format_integer(surface, 4));
    return false;
  };
  int32_t orientation = 1;
  for (int p = 0; p < 4; ++p) {
    if (!accepted()) return;
    if (p == 0) {
      geometry::surface_header_reader header;
      (void)geometry::surface_header_of(ws, surface, header);
      const surface_block b(ws, header.grid_position());
      const int64_t nu = b.count(0), nv = b.count(1);
      std::array<float, 12> corners{};
      const int64_t uv[4][2] = {{1, 1}, {nu, 1}, {nu, nv}, {1, nv}};
      for (int c = 0; c < 4; ++c) {
        std::array<float, 3> q{};
        if (!grid_point(b, nu, nv, uv[c][0], uv[c][1], q)) return;
        std::copy(q.begin(), q.end(), corners.begin() + 3 * c);
      }
      std::copy(reduced.begin(), reduced.end(), space.current_region.begin());
      region_to_full_indices(space);
      bounds6 full{};
      std::copy_n(space.current_region.begin(), 6, full.begin());
      const part_coordinate_kind kind = part_kind_of(pass);
      const coordinate_frame frame{kind, pass.rc.constants.degrees_to_radians};
      const orientation_result best = transform_part_point(corners, full, 2, frame, pass.nodes, interface_transform{});
      orientation = best.orientation;
      // The face corner nodes F1..F4 as transform_part_point numbers them.
      std::array<std::array<int32_t, 3>, 4> f{};
      f[0] = {full[0], full[1], full[2]};
      f[2] = {full[3], full[4], full[5]};
      if (full[0] == full[3]) {
        f[1] = {full[0], full[4], full[2]};
        f[3] = {full[0], full[1], full[5]};
      } else if (full[1] == full[4]) {
        f[1] = {full[3], full[1], full[2]};
        f[3] = {full[0], full[1], full[5]};
      } else {
        f[1] = {full[3], full[1], full[2]};
        f[3] = {full[0], full[4], full[2]};
      }
      part_node_arrays nodes = pass.nodes;
      for (int c = 0; c < 4; ++c) {
        // Surface corner c + 1 goes to the face corner of the orientation's row.
        const int fc = face_orientation_table[std::size_t(orientation - 1)][std::size_t(c)] - 1;
        const std::size_t at = nodes.node_position(f[std::size_t(fc)][0], f[std::size_t(fc)][1], f[std::size_t(fc)][2]);
        if (nodes.status[at] == node_status::fixed) continue;
        float x = corners[std::size_t(3 * c)], y = corners[std::size_t(3 * c + 1)], z = corners[std::size_t(3 * c + 2)];
        // In the part's own coordinates, as every node of the part is kept.
        if (is_cylindrical(kind)) cartesian_to_cylindrical(x, y);
        if (is_spherical(kind)) cartesian_to_spherical(x, y, z);
        nodes.x.set(at, x);
        nodes.y.set(at, y);
        nodes.z.set(at, z);
      }
    }
    const int32_t edge = pass_surface_edges[p][orientation - 1];
    const edge_job job{face_edge(reduced, p), patch_code, edge, true};
    const edge_outcome outcome = place_edge(ctx, job, [&](std::vector<float>& points) {
      return surface_edge_polyline(io, ws, surface, edge, patch_code, points);
    });
    if (outcome == edge_outcome::refused) return;
  }
}

}  // namespace hf::part
