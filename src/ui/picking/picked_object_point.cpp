// Coordinates of a picked object named by a label: part nodes, merged
// nodes, nodes of earlier parts, 3D curve points and surface grid points.
#include "ui/picking/picked_object_point.h"

#include <bit>
#include <cmath>

#include "geometry/curves_3d/curve_3d_records.h"
#include "geometry/surfaces/surface_records.h"
#include "merge/merge_state.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/node_arrays/part_node_arrays.h"
#include "part/part_loop/part_loop.h"
#include "run/run_context.h"
#include "run/work_space/part_records.h"
#include "ui/picking/merged_node_move.h"
#include "ui/picking/pick_context.h"

namespace hf::ui {

namespace picked_object_detail {

constexpr int32_t part_command_phase = 2;

// The words of ws_slot::surface_index, positions from 0 as the surface
// records give them; a position outside reads as missing.
struct surface_words {
  std::span<const int32_t> store;
  bool integer(int64_t at, int32_t& v) const {
    if (at < 0 || at >= static_cast<int64_t>(store.size())) return false;
    v = store[static_cast<std::size_t>(at)];
    return true;
  }
  bool real(int64_t at, float& v) const {
    int32_t w = 0;
    if (!integer(at, w)) return false;
    v = std::bit_cast<float>(w);
    return std::isfinite(v);
  }
  // A count stored as a real: rounded by adding 0.5 and cutting.
  bool count(int64_t at, int32_t& n) const {
    // The upper limit keeps v + 0.5 inside int32_t, and real has already refused NaN and infinity.
    // A stored 11.9999 gives 12 where a plain cast would give 11.
    float v = 0;
    if (!real(at, v) || v < 0.0f || v > 2.0e9f) return false;
    n = static_cast<int32_t>(v + 0.5f);
    return true;
  }
  // The coordinates lie as three runs of per_array words, x, y, then z, and number counts from 0:
  // with first 100, per_array 12 and number 5 the words read are 105, 117 and 129. p is written
  // after all three are read, so a failure leaves it as it was.
  bool point(int64_t first, int64_t per_array, int64_t number, model_point& p) const {
    model_point q{};
    for (int64_t a = 0; a < 3; ++a)
      if (!real(first + a * per_array + number, q[static_cast<std::size_t>(a)])) return false;
    p = q;
    return true;
  }
};

int32_t surface_grid_point(const pick_context& pc, int32_t surface, int32_t b, int32_t c, model_point& p) {
  geometry::surface_header_reader header;
  if (!geometry::surface_header_of(pc.run.ws, surface, header) || header.type_code() <= 0) return 0;
  const int64_t s = header.grid_position();
  // A surface without grid data has no point to give.
  if (s < 0) return 0;
  const surface_words d{pc.run.ws.array(run::ws_slot::surface_index)};
  const int32_t type = header.type_code();
  // These two types hold nu * nv grid points followed by ne further points, t in all, in one set
  // of coordinate arrays from s + 34. A b above nu selects one of the m records behind those
  // arrays.
  if (type == 27 || type == 28) {
    int32_t nu = 0, nv = 0, ne = 0, m = 0;
    if (!d.count(s, nu) || !d.count(s + 1, nv) || !d.count(s + 20, ne) || !d.count(s + 21, m)) return 0;
    const int64_t nn = int64_t{nu} * nv, t = nn + ne, g = s + 34;
    if (b == 0) b = nu;
    if (c == 0) c = nv;
    int64_t number = 0;
    if (b >= 1 && b <= nu) {
      if (c < 1 || c > nv) return 0;
      number = int64_t{b - 1} + int64_t{c - 1} * nu;
    } else if (b > nu && b <= int64_t{nu} + m) {
      if (c < 1 || c > 3 || nn < 1) return 0;
      int32_t w = 0;
      // Behind the 3 t coordinate words lies one word per started 32 grid points (12 points take 1
      // word, 33 take 2), then nine words a record, of which c picks one of the first three. The
      // word found counts from 1 behind the grid points, so w = 1 becomes number nn.
      if (!d.integer(g + 3 * t + (nn - 1) / 32 + 1 + 9 * int64_t{b - nu - 1} + (c - 1), w)) return 0;
      number = nn + w - 1;
    } else {
      return 0;
    }
    // w comes from the record unchecked. Without this test against t, point could read a word of a
    // neighbouring array, as it checks no more than the bounds of the whole store.
    if (number < 0 || number >= t) return 0;
    return d.point(g, t, number, p) ? 1 : 0;
  }
  if (geometry::is_polygon_surface(type)) {
    // q polygons have four corner words each from s + 26, and base is where the coordinate arrays
    // of the t points start. Corner 2 of polygon 3 is word s + 26 + 8 + 1 = s + 35; it holds a
    // point number from 1, hence w - 1.
    int32_t q = 0, t = 0, base = 0;
    if (!d.count(s, q) || !d.count(s + 8, t) || !d.integer(s + 9, base)) return 0;
    if (b == 0) b = q;
    if (c == 0) c = 4;
    if (b < 1 || b > q || c < 1 || c > 4) return 0;
    int32_t w = 0;
    if (!d.integer(s + 26 + 4 * int64_t{b - 1} + (c - 1), w) || w < 1 || w > t) return 0;
    return d.point(base, t, w - 1, p) ? 1 : 0;
  }
  int32_t nu = 0, nv = 0;
  if (!d.count(s, nu) || !d.count(s + 1, nv)) return 0;
  if (b == 0) b = nu;
  if (c == 0) c = nv;
  if (b < 1 || b > nu || c < 1 || c > nv) return 0;
  return d.point(s + 26, int64_t{nu} * nv, int64_t{b - 1} + int64_t{c - 1} * nu, p) ? 1 : 0;
}

// Unlike the surface grids, curve points lie interleaved, three words a point: point 3 starts 6
// words after the record's point position. An empty curve gives 0 even for b = 0, because m is
// tested too.
int32_t curve_point(const pick_context& pc, int32_t curve, int32_t b, model_point& p) {
  geometry::curve3d_reader record;
  if (!geometry::curve3d_record_of(pc.run.ws, curve, record)) return 0;
  const int32_t m = record.point_count();
  if (b == 0) b = m;
  if (m <= 0 || b < 1 || b > m) return 0;
  const std::span<const int32_t> points = pc.run.ws.array(run::ws_slot::curve3d_points);
  const int64_t at = int64_t{record.point_position()} + 3 * int64_t{b - 1};
  if (at < 0 || at + 3 > static_cast<int64_t>(points.size())) return 0;
  for (std::size_t a = 0; a < 3; ++a) p[a] = std::bit_cast<float>(points[static_cast<std::size_t>(at) + a]);
  return 1;
}

}  // namespace picked_object_detail

float fetch_full_node_coordinate(const pick_context& pc, int32_t component, int32_t i, int32_t j, int32_t k,
                                 int32_t& undefined) {
  // Set before the tests, so that each early return reports a missing node and its value 0 is not
  // taken for a coordinate.
  undefined = 1;
  if (!pc.part || pc.run.io.phase_word != picked_object_detail::part_command_phase) return 0;
  if (component < 1 || component > 3) return 0;
  const std::array<int32_t, 3>& n = pc.part->sizes.full_index_counts;
  if (i < 1 || j < 1 || k < 1 || i > n[0] || j > n[1] || k > n[2]) return 0;
  const part::part_node_arrays nodes = part::node_arrays_of(pc.run.ws, n[0], n[1], n[2]);
  const std::size_t at = nodes.node_position(i, j, k);
  const part::real_words& array = component == 1 ? nodes.x : component == 2 ? nodes.y : nodes.z;
  if (at >= array.size() || at >= nodes.status.size() || part::status_is_dead(nodes.status[at])) return 0;
  undefined = 0;
  return array[at];
}

// The list holds one block a part: a length, then that many words made of groups, each a count
// followed by its node numbers. In 5, 2, 7, 8, 1, 9 the block of part 1 has the groups (7, 8) and
// (9). Parts are counted from 1 by stepping over whole blocks.
int32_t find_node_in_part_block(const pick_context& pc, int32_t n, int32_t p) {
  const std::span<const int32_t> list = pc.run.ws.array(run::ws_slot::boundary_face_nodes);
  std::size_t at = 0;
  for (int32_t part = 1; at < list.size(); ++part) {
    const int32_t length = list[at];
    // A length that is not positive or runs past the list ends the search; without this the walk
    // could stand still or read outside the list.
    if (length <= 0 || static_cast<std::size_t>(length) > list.size() - at - 1) return 0;
    const std::size_t end = at + 1 + static_cast<std::size_t>(length);
    if (part == p) {
      const std::span<const int32_t> record = run::part_range_record(pc.run.ws, p);
      // A record too short to hold the display word counts as shown; the answer -1 needs the word
      // present and zero.
      if (record.size() >= static_cast<std::size_t>(run::part_display_word) &&
          record[static_cast<std::size_t>(run::part_display_word - 1)] == 0) {
        return -1;
      }
      for (std::size_t g = at + 1; g < end;) {
        const int32_t c = list[g];
        if (c <= 0 || static_cast<std::size_t>(c) > end - g - 1) break;
        for (std::size_t e = g + 1; e <= g + static_cast<std::size_t>(c); ++e)
          if (list[e] == n) return n;
        g += 1 + static_cast<std::size_t>(c);
      }
      return 0;
    }
    at = end;
  }
  return 0;
}

void earlier_part_node_point(const pick_context& pc, int32_t p, int32_t n, model_point& point, int32_t& status) {
  const int32_t found = find_node_in_part_block(pc, n, p);
  if (found == -1) {
    status = 2;
    return;
  }
  const merge::node_table_view nodes = merge::global_node_table(pc.run);
  // Being listed in the block is not enough: the global node table must hold the node too, since
  // the coordinates come from there.
  if (found == 0 || !nodes.has_node(n)) {
    status = 1;
    return;
  }
  status = 0;
  point = {nodes.x(n), nodes.y(n), nodes.z(n)};
}

int32_t get_pick_object_point(pick_context& pc, int32_t a, int32_t b, int32_t c, int32_t kind, model_point& p) {
  switch (static_cast<pick_object_kind>(kind)) {
    case pick_object_kind::reduced_part_node: {
      if (!pc.part) return 0;
      const std::array<int32_t, 3>& n = pc.part->sizes.full_index_counts;
      const part::part_node_arrays nodes = part::node_arrays_of(pc.run.ws, n[0], n[1], n[2]);
      model_point q{};
      // The components are gathered in q and copied once all three exist, so a node that fails at
      // the second or third leaves p untouched.
      for (int32_t comp = 1; comp <= 3; ++comp) {
        int32_t status = 1;
        q[static_cast<std::size_t>(comp - 1)] =
            part::fetch_node_coordinates(nodes, pc.part->space, pc.run.io.phase_word, comp, a, b, c, status);
        if (status != 0) return 0;
      }
      p = q;
      return 1;
    }
    case pick_object_kind::full_part_node: {
      model_point q{};
      for (int32_t comp = 1; comp <= 3; ++comp) {
        int32_t undefined = 1;
        q[static_cast<std::size_t>(comp - 1)] = fetch_full_node_coordinate(pc, comp, a, b, c, undefined);
        if (undefined != 0) return 0;
      }
      p = q;
      return 1;
    }
    case pick_object_kind::merged_node: {
      mouse_point q{};
      if (!merged_node_coordinates(pc, a, q)) return 0;
      p = q;
      return 1;
    }
    case pick_object_kind::earlier_part_node: {
      int32_t status = 1;
      model_point q{};
      earlier_part_node_point(pc, a, b, q, status);
      if (status != 0) return 0;
      p = q;
      return 1;
    }
    case pick_object_kind::curve_point:
      return picked_object_detail::curve_point(pc, a, b, p);
    case pick_object_kind::surface_grid_point:
      return picked_object_detail::surface_grid_point(pc, a, b, c, p);
    default:
      // Nothing is known of other kinds: no point.
      return 0;
  }
}

}  // namespace hf::ui
