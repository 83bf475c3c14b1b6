// The sub-region walk of the part-phase measures: layers of the measured
// regions, live sub-blocks and face sub-regions, their elements and values.
#include "part/quality/part_element_walk.h"

#include <bit>
#include <cmath>
#include <span>
#include <utility>
#include <vector>

#include "part/elements/region_properties.h"
#include "part/index_space/region_lists.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/node_arrays/live_tests.h"
#include "run/work_space/material_records.h"

namespace hf::part {
namespace {

// Visits the elements of the measured regions and hands those that yield values to the caller's
// function. Each region is a box of reduced indices, which is cut into layers per direction; a
// triple of layers then makes a solid block, a face, or nothing to measure. Liveness and
// attributes are tested in reduced indices, after which the walker goes through the full-index
// bounds, builds the corners from the coordinate arrays and computes the values. The region list's
// position is shared state that the walk rewinds and advances, so the visiting function must not
// move it.
struct layer {
  int32_t lo, hi;
  bool flat() const { return lo == hi; }
};

// The layers of one direction over reduced bounds r1..r2.
std::vector<layer> layers_of(const index_map& map, int32_t count, int32_t r1, int32_t r2) {
  std::vector<layer> out;
  const auto at = [&map](int32_t r) { return map[static_cast<std::size_t>(r - 1)]; };
  for (int32_t r = std::max(r1, 1); r <= std::min(r2, count); ++r) {
    // A zero entry separates parts of the map, and no layer may touch it. With map 1, 5, 0, 9 and
    // bounds 1 to 4, the layers are 1-2 and the flat 4-4; index 2 adds none, because its cell was
    // already made from index 1.
    if (at(r) == 0) continue;
    const bool below = r > 1 && at(r - 1) != 0;
    const bool above = r < count && at(r + 1) != 0;
    // A region fixed in this direction gives a flat layer even where the index has neighbours;
    // that is how a face of a solid is picked out.
    if (r1 == r2 || (!below && !above)) {
      out.push_back({r, r});
    } else if (r < r2 && above) {
      out.push_back({r, r + 1});
    }
  }
  return out;
}

bool is_isolated(const index_map& map, int32_t count, int32_t r) {
  const auto at = [&map](int32_t q) { return map[static_cast<std::size_t>(q - 1)]; };
  // The whole map is consulted, not the region's bounds. In map 1, 5, 9 a region fixed at index 2
  // gives a flat layer that is not isolated, so it is a face of a solid and not a shell.
  return !(r > 1 && at(r - 1) != 0) && !(r < count && at(r + 1) != 0);
}

// Serves a single walk: it refers to the caller's context and function without owning them. The
// counts and coordinate spans must be set, and their sizes checked, before any corner is built,
// because node and point check nothing.
struct walker {
  part_loop_context& ctx;
  measure_code code;
  part_change_values change;
  const std::function<void(const part_item&)>& visit;
  std::span<const int32_t> x, y, z, status;
  int32_t ni = 1, nj = 1, nk = 1;
  bool cylindrical = false;
  float degrees_to_radians = 0.017453292f;

  // Node numbers start at 1 and run fastest in i, then j, then k: with ni = 4 and nj = 3, node(2,
  // 3, 2) is 2 + (1 * 3 + 2) * 4 = 22.
  int32_t node(int32_t i, int32_t j, int32_t k) const { return i + ((k - 1) * nj + (j - 1)) * ni; }
  std::array<float, 3> point(int32_t n) const {
    const auto at = static_cast<std::size_t>(n - 1);
    // The work arrays hold 32-bit integer words, so the coordinates are recovered from their bits,
    // not converted by value.
    const float a = std::bit_cast<float>(x[at]), b = std::bit_cast<float>(y[at]), c = std::bit_cast<float>(z[at]);
    if (!cylindrical) return {a, b, c};
    // Here the first coordinate is a radius and the second an angle in degrees; radius 2 at 90
    // degrees gives about (0, 2). Lengths and volumes need the Cartesian point.
    return {a * std::cos(b * degrees_to_radians), a * std::sin(b * degrees_to_radians), c};
  }
  hex_corners brick(int32_t i, int32_t j, int32_t k) const {
    const int32_t p = node(i, j, k), s = ni * nj;
    // The corners go round the lower k face and then round the upper one in the same sense. With
    // ni = 4, nj = 3 and p = 1 they are 1, 2, 6, 5, 13, 14, 18, 17.
    const std::array<int32_t, 8> n{p, p + 1, p + ni + 1, p + ni, p + s, p + s + 1, p + s + ni + 1, p + s + ni};
    hex_corners e;
    for (std::size_t c = 0; c < 8; ++c) {
      const auto q = point(n[c]);
      e.x[c] = q[0];
      e.y[c] = q[1];
      e.z[c] = q[2];
      e.nodes[c] = n[c];
    }
    return e;
  }
  // The quadrilateral of a face fixed in direction d with first corner (i, j, k).
  quad_corners quad(int d, int32_t i, int32_t j, int32_t k) const {
    // The corners follow the perimeter, which the side lengths summed in faces rely on. A
    // direction other than 0, 1 or 2 would leave node numbers of 0, which point cannot index.
    std::array<int32_t, 4> n{};
    if (d == 0) n = {node(i, j, k), node(i, j + 1, k), node(i, j + 1, k + 1), node(i, j, k + 1)};
    if (d == 1) n = {node(i, j, k), node(i + 1, j, k), node(i + 1, j, k + 1), node(i, j, k + 1)};
    if (d == 2) n = {node(i, j, k), node(i + 1, j, k), node(i + 1, j + 1, k), node(i, j + 1, k)};
    quad_corners q;
    for (std::size_t c = 0; c < 4; ++c) {
      const auto p = point(n[c]);
      q.x[c] = p[0];
      q.y[c] = p[1];
      q.z[c] = p[2];
      q.nodes[c] = n[c];
    }
    return q;
  }

  // Thickness of a shell sub-region over its full box.
  float shell_half_thickness(const region_bound_block& full) {
    // The phase options are the starting values, which the region lookup may replace; the material
    // fallback below uses the number that comes out of the lookup.
    element_properties props{.material = ctx.state.options.part_material_number,
                             .third = ctx.state.options.default_tn_value,
                             .thickness = ctx.state.options.part_thickness};
    lookup_region_properties({ctx.rc.ws, ctx.state.lists, ctx.state.space}, full, props);
    float t = props.thickness;
    const int32_t format = ctx.rc.state.get_state_word(run::state_word::output_format);
    const bool section_format = format == 4 || format == 5 || format == 6 || format == 12 || format == 14 ||
                                format == 17;
    const int32_t m = props.material;
    // Without a positive thickness, the mean of four material words stands in for it: 0.2, 0.2,
    // 0.4 and 0.4 give 0.3, and so a half thickness of 0.15. Words beyond the end of the array
    // count as 0 in that mean.
    if (!(t > 0.0f) && ctx.state.options.part_material_number > 0 && section_format && m >= 1 &&
        m <= ctx.rc.counts.highest_material) {
      float sum = 0.0f;
      const std::span<const int32_t> p = std::as_const(ctx.rc.ws).array(run::ws_slot::material_properties);
      for (int w = 10; w <= 13; ++w) {
        const int64_t at = run::material_word_position(run::material_property_words, m, w);
        if (at <= static_cast<int64_t>(p.size())) sum += std::bit_cast<float>(p[static_cast<std::size_t>(at - 1)]);
      }
      t = 0.25f * sum;
    }
    // The negated test also replaces a NaN thickness, so the result is positive in every case.
    if (!(t > 0.0f)) t = 1.0f;
    return 0.5f * t;
  }

  float length(int32_t a, int32_t b) const {
    const auto p = point(a), q = point(b);
    return segment_length(p[0], p[1], p[2], q[0], q[1], q[2]);
  }

  // Change values of an element with first corner `at` in a sub-region of
  // full bounds lo..hi; volume_of(shift) is the volume of the element
  // shifted by -1, 0 or +1 along the direction.
  template <typename Volume>
  void change_values(part_item& item, const std::array<int32_t, 3>& at, const std::array<int32_t, 3>& lo,
                     const std::array<int32_t, 3>& hi, Volume volume_of) {
    const int d = change_direction(code);
    const int32_t c = at[d];
    // Bounds are node indices, so the last element starts at hi - 1. With bounds 1 to 4 the
    // elements start at 1, 2 and 3; the first two have a next one and the last two a previous one.
    // Ratios therefore never cross into another sub-region.
    const bool has_next = c < hi[d] - 1, has_previous = c > lo[d];
    const bool selection = change == part_change_values::selection_order;
    std::array<int32_t, 3> step{0, 0, 0};
    step[d] = 1;
    const auto shifted = [&](int s) { return node(at[0] + s * step[0], at[1] + s * step[1], at[2] + s * step[2]); };
    item.segment = {shifted(0), shifted(1)};
    if (is_volume_change(code)) {
      // Ratios are the later element over the earlier one. For volumes 2, 3 and 6 the middle
      // element gives 3 / 2 = 1.5 in selection order, then 6 / 3 = 2; otherwise only the 2, so
      // each neighbouring pair is counted once. A ratio that guarded_ratio refuses is left out.
      const float v = volume_of(0);
      if (selection && has_previous) {
        if (const auto r = guarded_ratio(v, volume_of(-1))) item.values.add(*r);
      }
      if (has_next) {
        if (const auto r = guarded_ratio(volume_of(1), v)) item.values.add(*r);
      }
    } else {
      if (has_next) {
        // Only the edge leaving the first corner is compared with its successor. shifted(2) stays
        // within the bounds because has_next means c + 2 <= hi. In selection order the next ratio
        // comes first here, unlike for volumes.
        if (const auto r = guarded_ratio(length(shifted(1), shifted(2)), length(shifted(0), shifted(1)))) {
          item.values.add(*r);
        }
      }
      if (selection && has_previous) {
        if (const auto r = guarded_ratio(length(shifted(0), shifted(1)), length(shifted(-1), shifted(0)))) {
          item.values.add(*r);
        }
      }
    }
  }

  void bricks(const region_bound_block& f) {
    const std::array<int32_t, 3> lo{f[0], f[1], f[2]}, hi{f[3], f[4], f[5]};
    for (int32_t k = f[2]; k < f[5]; ++k) {
      for (int32_t j = f[1]; j < f[4]; ++j) {
        for (int32_t i = f[0]; i < f[3]; ++i) {
          part_item item;
          const hex_corners e = brick(i, j, k);
          item.nodes = e.nodes;
          if (is_volume_change(code) || is_length_change(code)) {
            const int d = change_direction(code);
            // The shift is applied only where change_values has found a neighbour, so the shifted
            // brick stays inside this block.
            change_values(item, {i, j, k}, lo, hi, [&](int s) {
              std::array<int32_t, 3> a{i, j, k};
              a[d] += s;
              return brick_volume(brick(a[0], a[1], a[2]));
            });
          } else {
            item.values = brick_measure_values(code, e);
          }
          if (item.values.count > 0) visit(item);
        }
      }
    }
  }

  void faces(const region_bound_block& f, int d, bool shell) {
    const std::array<int32_t, 3> lo{f[0], f[1], f[2]}, hi{f[3], f[4], f[5]};
    const float shell_h = shell ? shell_half_thickness(f) : 0.0f;
    // The fixed direction has equal bounds and must run once; the others stop one short of the
    // last node, as for bricks.
    const auto upper = [&](int a) { return a == d ? lo[a] : hi[a] - 1; };
    const auto face_values = [&](measure_code c, int32_t i, int32_t j, int32_t k) {
      const quad_corners q = quad(d, i, j, k);
      if (shell) return quad_measure_values(c, q, shell_h, false);
      // The face of a solid: a pseudo thickness from its perimeter.
      const float h = 0.04f * (length(q.nodes[0], q.nodes[1]) + length(q.nodes[1], q.nodes[2]) +
                               length(q.nodes[2], q.nodes[3]) + length(q.nodes[3], q.nodes[0]));
      return quad_measure_values(c, q, h, true);
    };
    for (int32_t k = lo[2]; k <= upper(2); ++k) {
      for (int32_t j = lo[1]; j <= upper(1); ++j) {
        for (int32_t i = lo[0]; i <= upper(0); ++i) {
          part_item item;
          item.kind = part_item_kind::face;
          const quad_corners q = quad(d, i, j, k);
          // A face fills only the first four node entries, and the kind set above tells the
          // visitor so.
          std::copy(q.nodes.begin(), q.nodes.end(), item.nodes.begin());
          if (is_volume_change(code) || is_length_change(code)) {
            const int dc = change_direction(code);
            if (dc == d) continue;  // no change along the face's own normal
            change_values(item, {i, j, k}, lo, hi, [&](int s) {
              std::array<int32_t, 3> a{i, j, k};
              a[dc] += s;
              const element_values v = face_values(measure_code::volume, a[0], a[1], a[2]);
              // A face without a volume counts as 0, and as a denominator that makes guarded_ratio
              // give no value.
              return v.count > 0 ? v.values[0] : 0.0f;
            });
          } else {
            item.values = face_values(code, i, j, k);
          }
          if (item.values.count > 0) visit(item);
        }
      }
    }
  }
};

}  // namespace

bool walk_part_items(part_loop_context& ctx, measure_code code, part_change_values change,
                     const std::function<void(const part_item&)>& visit) {
  run::work_space& ws = ctx.rc.ws;
  part_phase_state& st = ctx.state;
  walker w{.ctx = ctx, .code = code, .change = change, .visit = visit, .x = {}, .y = {}, .z = {}, .status = {}};
  w.ni = st.sizes.full_index_counts[0];
  w.nj = st.sizes.full_index_counts[1];
  w.nk = st.sizes.full_index_counts[2];
  w.cylindrical = ctx.coordinate_kind == 2;
  if (ctx.rc.constants.degrees_to_radians != 0.0f) w.degrees_to_radians = ctx.rc.constants.degrees_to_radians;
  // The product is formed in 64 bits so that large index counts cannot overflow before the size
  // check.
  const int64_t n = int64_t{w.ni} * w.nj * w.nk;
  w.x = std::as_const(ws).array(run::ws_slot::part_x);
  w.y = std::as_const(ws).array(run::ws_slot::part_y);
  w.z = std::as_const(ws).array(run::ws_slot::part_z);
  w.status = std::as_const(ws).array(run::ws_slot::part_status);
  // This check covers the unchecked reads of the walk; on false nothing has been visited.
  for (const auto a : {w.x, w.y, w.z, w.status}) {
    if (static_cast<int64_t>(a.size()) < n) return false;
  }
  const live_test_context live{.status = w.status, .ni = w.ni, .nj = w.nj, .nk = w.nk, .space = st.space};
  const attribute_reader attributes(ws, st.space, st.sizes.attribute_sections);
  const part_index_space& space = st.space;
  const region_list_context lists{ws, st.lists, st.space};
  rewind_region_list(st.lists, region_list::measured_regions);
  for (;;) {
    int32_t end = 0;
    if (next_region(lists, region_list::measured_regions, end) != region_list_status::ok || end != 0) break;
    // space refers to the object that next_region updates, so the bounds are copied out for the
    // work on this region.
    const region_bound_block r{space.current_region[0], space.current_region[1], space.current_region[2],
                               space.current_region[3], space.current_region[4], space.current_region[5]};
    std::array<std::vector<layer>, 3> layers;
    for (std::size_t d = 0; d < 3; ++d) {
      layers[d] = layers_of(space.reduced_index_maps[d], space.reduced_index_counts[d], r[d], r[d + 3]);
    }
    for (const layer& lk : layers[2]) {
      for (const layer& lj : layers[1]) {
        for (const layer& li : layers[0]) {
          const std::array<layer, 3> l{li, lj, lk};
          int flats = 0, flat = -1;
          for (int d = 0; d < 3; ++d) {
            if (l[d].flat()) {
              ++flats;
              flat = d;
            }
          }
          // Two or three flat directions leave a line or a point, which has no element. With
          // exactly one, flat holds the direction of the face normal.
          if (flats >= 2) continue;
          const auto full = [&](int d, int32_t rr) { return space.reduced_index_maps[static_cast<std::size_t>(d)][static_cast<std::size_t>(rr - 1)]; };
          // Reduced layers become full node indices here: map 1, 5 with layer 1-2 gives 1 to 5,
          // which is four elements in that direction.
          const region_bound_block f{full(0, li.lo), full(1, lj.lo), full(2, lk.lo),
                                     full(0, li.hi), full(1, lj.hi), full(2, lk.hi)};
          if (flats == 0) {
            if (block_is_live(live, li.lo, lj.lo, lk.lo, li.hi, lj.hi, lk.hi) != 0 &&
                attributes.block_attribute_bit(li.lo, lj.lo, lk.lo) != 0) {
              w.bricks(f);
            }
            continue;
          }
          int32_t attribute = 0;
          (void)attributes.face_attribute_code(flat + 1, li.lo, lj.lo, lk.lo, attribute);
          // The code starts at 0, so a face for which the lookup stores nothing is skipped before
          // the live tests.
          if (attribute == 0) continue;
          int32_t is_live = 0;
          // Each live test takes the fixed index first, then the lower and the upper bounds of the
          // other two directions.
          if (flat == 0) is_live = i_face_is_live(live, li.lo, lj.lo, lk.lo, lj.hi, lk.hi);
          if (flat == 1) is_live = j_face_is_live(live, lj.lo, li.lo, lk.lo, li.hi, lk.hi);
          if (flat == 2) is_live = k_face_is_live(live, lk.lo, li.lo, lj.lo, li.hi, lj.hi);
          if (is_live == 0) continue;
          // Decides how the thickness is found: an isolated index has no solid beside it and is
          // measured as a shell, another as the face of a solid.
          const bool shell = is_isolated(space.reduced_index_maps[static_cast<std::size_t>(flat)],
                                         space.reduced_index_counts[static_cast<std::size_t>(flat)], l[flat].lo);
          w.faces(f, flat, shell);
        }
      }
    }
  }
  return true;
}

}  // namespace hf::part
