// Picture extents of the current part, the merged model and the exploded
// model, from the part's index space, the model's records and the shown
// surfaces, point sets and curves.
#include "graphics/view/picture_extents.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>

#include "expr/expression_functions.h"
#include "merge/face_tables/face_tables.h"
#include "run/work_space/material_records.h"
#include "run/work_space/part_records.h"
#include "graphics/view/view_projection.h"

namespace hf::graphics {
namespace {

// Measures boxes around the model, in model coordinates and on the screen, by offering points one
// at a time to a running minimum and maximum. The compute functions reset their box and then add
// nodes, parts, surfaces, point sets and curves; the screen and lattice functions only widen the
// box they are given, so the caller has to start it. The walks of part_region_walk.h choose the
// reduced faces, edges and corners, and the helpers here turn those into full nodes or lattice
// entries. Numbers of nodes, parts, surfaces and materials count from 1 while array positions
// count from 0, which is why 1 is subtracted throughout.
constexpr int surface_words = 5;
// Word 4 is the shown flag and words 7 to 12 hold the box, which ends exactly with the record.
constexpr int curve_words = 13;
// A linear record has its nodes in words 0 to 3 and the packed part and material in word 4; a
// quadratic one has eight nodes in words 0 to 7 and the packed word in word 8.
constexpr int linear_face_words = 6;
constexpr int quadratic_face_words = 10;

// The order of the arguments matters: std::min and std::max return the first one when a comparison
// fails, so a NaN coordinate leaves the box as it is.
void add(run::extent_box& box, float x, float y, float z) {
  const std::array<float, 3> p{x, y, z};
  for (std::size_t d = 0; d < 3; ++d) {
    box.min[d] = std::min(box.min[d], p[d]);
    box.max[d] = std::max(box.max[d], p[d]);
  }
}

// Reinterprets the bits of the word without a bounds test; callers test the position first.
float real_at(std::span<const int32_t> words, std::size_t at) { return std::bit_cast<float>(words[at]); }

// Six reals xmin, xmax, ymin, ymax, zmin, zmax from position at; false when
// they do not all lie in words.
bool add_interleaved_box(run::extent_box& box, std::span<const int32_t> words, int64_t at) {
  // Callers ignore the result: a box that does not fit in the words simply adds nothing.
  if (at < 0 || at + 6 > static_cast<int64_t>(words.size())) return false;
  const auto s = static_cast<std::size_t>(at);
  // Two opposite corners are enough, the lows from the even offsets and the highs from the odd
  // ones.
  add(box, real_at(words, s), real_at(words, s + 2), real_at(words, s + 4));
  add(box, real_at(words, s + 1), real_at(words, s + 3), real_at(words, s + 5));
  return true;
}

// Surfaces of these types have no bounded box of their own.
bool unbounded_type(int32_t type) {
  switch (type) {
    case 1: case 4: case 9: case 10: case 11: case 12: case 19: case 20: return true;
    default: return false;
  }
}

// The shown bounded surfaces; with type_60_apart, a surface of type 60 goes
// through the surface-record hook.
void add_surfaces(const extent_items& items, run::extent_box& box, bool type_60_apart) {
  // The division drops an incomplete record at the end of the table. Surfaces are counted from 1
  // because the hook is given the surface number.
  const auto n = static_cast<int32_t>(items.surface_table.size() / surface_words);
  for (int32_t s = 1; s <= n; ++s) {
    const auto h = items.surface_table.subspan(static_cast<std::size_t>(s - 1) * surface_words, surface_words);
    const int32_t type = h[0];
    if (type <= 0 || h[1] != 1 || unbounded_type(type)) continue;
    const int32_t start = h[2];
    if (type_60_apart && type == 60) {
      // A start equal to the size is accepted and gives an empty span; beyond it subspan would be
      // undefined. Without a hook a type 60 surface adds nothing, as the stored box is not used in
      // its place.
      if (items.extend_by_surface_record && start >= 0 && static_cast<std::size_t>(start) <= items.surface_index.size()) {
        items.extend_by_surface_record(s, items.surface_index.subspan(static_cast<std::size_t>(start)), box);
      }
      continue;
    }
    // The stored box takes words 2 to 7 of the surface's record. The sum is made in 64 bits so
    // that a large start cannot overflow before the range test.
    if (start >= 0) add_interleaved_box(box, items.surface_index, int64_t{start} + 2);
  }
}

void add_point_sets_and_curves(const extent_items& items, run::extent_box& box) {
  // The hook is optional; an empty one means that no point sets are added.
  if (items.extend_by_point_sets) items.extend_by_point_sets(box);
  const auto n = static_cast<int32_t>(items.curve_records.size() / curve_words);
  for (int32_t c = 1; c <= n; ++c) {
    const auto r = items.curve_records.subspan(static_cast<std::size_t>(c - 1) * curve_words, curve_words);
    if (r[4] == 1) add_interleaved_box(box, r, 7);
  }
}

bool part_shown(const extent_items& items, int32_t p) {
  // The product is made in 64 bits because p may come straight from a packed word. For p below 1
  // the position is negative, so p is tested ahead of the read.
  const int64_t at = int64_t{p - 1} * run::part_range_words + run::part_display_word - 1;
  return p >= 1 && at < static_cast<int64_t>(items.part_ranges.size()) && items.part_ranges[static_cast<std::size_t>(at)] != 0;
}

// The boxes of the shown parts 1 to last, from their value records.
void add_parts(const extent_items& items, int32_t last, run::extent_box& box) {
  for (int32_t p = 1; p <= last; ++p) {
    if (!part_shown(items, p)) continue;
    // This box is stored as three lows followed by three highs, unlike the interleaved boxes of
    // surfaces and curves.
    const int64_t at = int64_t{p - 1} * run::part_value_words + run::part_box_low_word - 1;
    if (at + 6 > static_cast<int64_t>(items.part_values.size())) continue;
    const auto s = static_cast<std::size_t>(at);
    const auto& w = items.part_values;
    add(box, real_at(w, s), real_at(w, s + 1), real_at(w, s + 2));
    add(box, real_at(w, s + 3), real_at(w, s + 4), real_at(w, s + 5));
  }
}

// The model point of full node (I, J, K) by the coordinate kind; false for
// a node outside the arrays. flat: only the cylindrical kind converts.
bool model_point(const part_region& part, const part_extent_nodes& nodes, int32_t i, int32_t j, int32_t k, bool flat,
                 std::array<float, 3>& out) {
  const int64_t e = part.node(i, j, k);
  // The shortest array sets the limit. In the flat case the size of b stands in for that of c, so
  // an empty c does not shut out every node.
  const auto n = static_cast<int64_t>(std::min({nodes.a.size(), nodes.b.size(), flat ? nodes.b.size() : nodes.c.size()}));
  if (e < 0 || e >= n) return false;
  const auto s = static_cast<std::size_t>(e);
  const float a = nodes.a[s], b = nodes.b[s], c = flat ? 0.0f : nodes.c[s];
  constexpr float r = expr::degrees_to_radians;
  if (nodes.coordinate_kind == 2) {
    // Radius, angle in degrees and height: (2, 90, 5) gives about (0, 2, 5).
    out = {a * std::cos(b * r), a * std::sin(b * r), c};
  } else if (nodes.coordinate_kind == 3 && !flat) {
    // Radius, angle about the third axis and elevation from the plane, both in degrees: (2, 0, 90)
    // gives about (0, 0, 2).
    out = {a * std::cos(b * r) * std::cos(c * r), a * std::sin(b * r) * std::cos(c * r), a * std::sin(c * r)};
  } else {
    out = {a, b, c};
  }
  return true;
}

// Steps 4 to 8: the interior nodes of the shown faces and edges, and the
// shown corners, in steps of the element order.
void add_part_nodes(const part_region& part, const part_extent_nodes& nodes, bool flat, run::extent_box& box) {
  // At least 1, since a step of 0 would keep the loops below from ending.
  const int32_t s = std::max(part.element_order, 1);
  std::array<float, 3> p{};
  const auto take = [&](int32_t i, int32_t j, int32_t k) {
    if (!model_point(part, nodes, i, j, k, flat, p)) return;
    // The flat case leaves the third direction of the box untouched, matching
    // compute_part_extent_2d, which resets only the first two.
    if (flat) {
      for (std::size_t d = 0; d < 2; ++d) {
        box.min[d] = std::min(box.min[d], p[d]);
        box.max[d] = std::max(box.max[d], p[d]);
      }
    } else {
      add(box, p[0], p[1], p[2]);
    }
  };
  // Full-index ranges of a reduced item: the line itself along a direction
  // the item does not span, its interior along one it spans.
  const auto range = [&](int d, int32_t r, bool spans, int32_t& lo, int32_t& hi) {
    if (!spans) {
      lo = hi = part.full(d, r);
    } else {
      lo = part.full(d, r) + s;
      hi = part.full(d, r + 1) - s;
    }
  };
  // The three flags say which directions the item spans: two for a face, one for an edge.
  const auto item = [&](int32_t ii, int32_t jj, int32_t kk, bool si, bool sj, bool sk) {
    int32_t i0 = 0, i1 = 0, j0 = 0, j1 = 0, k0 = 0, k1 = 0;
    range(0, ii, si, i0, i1);
    range(1, jj, sj, j0, j1);
    range(2, kk, sk, k0, k1);
    // A direction that is not spanned has equal ends and is passed once, at its index line.
    for (int32_t k = k0; k <= k1; k += sk ? s : 1) {
      for (int32_t j = j0; j <= j1; j += sj ? s : 1) {
        for (int32_t i = i0; i <= i1; i += si ? s : 1) take(i, j, k);
      }
    }
  };
  for (int32_t n = 1; n <= 3; ++n) {
    // A face spans the two directions other than its normal; an edge, in the next loop, spans only
    // its own.
    for_each_shown_face(part, n, [&](int32_t ii, int32_t jj, int32_t kk) { item(ii, jj, kk, n != 1, n != 2, n != 3); });
  }
  for (int32_t n = 1; n <= 3; ++n) {
    for_each_shown_edge(part, n, [&](int32_t ii, int32_t jj, int32_t kk) { item(ii, jj, kk, n == 1, n == 2, n == 3); });
  }
  // Corners need no range and are taken directly at their three index lines.
  for_each_shown_corner(part, [&](int32_t ii, int32_t jj, int32_t kk) {
    take(part.full(0, ii), part.full(1, jj), part.full(2, kk));
  });
}

// The corners of one face record moved by its offset; a record whose part is
// hidden, or whose node, part or material lies outside its table, adds nothing.
void add_exploded_record(const exploded_extent_tables& t, const extent_items& items, std::span<const int32_t> r,
                         int32_t nodes, int32_t packed, run::extent_box& box) {
  const int32_t part = merge::packed_part(packed);
  const int32_t material = merge::packed_material(packed);
  if (!part_shown(items, part)) return;
  // The whole property record of the material has to lie in the table, so the explode words can be
  // read below without a further test.
  if (material < 1 || int64_t{material} * run::material_property_words > static_cast<int64_t>(t.material_properties.size())) {
    return;
  }
  std::array<float, 3> d{};
  for (std::size_t a = 0; a < 3; ++a) {
    // Word numbers count from 1 and the three explode words follow one another, so a picks the
    // direction.
    const int64_t pw = int64_t{part - 1} * run::part_value_words + run::part_explode_word - 1 + static_cast<int64_t>(a);
    const int64_t mw = int64_t{material - 1} * run::material_property_words + run::material_explode_word - 1 +
                       static_cast<int64_t>(a);
    // A part offset beyond the value table counts as 0, whereas the material offset was covered by
    // the test above.
    const float pv = pw < static_cast<int64_t>(items.part_values.size()) ? real_at(items.part_values, static_cast<std::size_t>(pw)) : 0.0f;
    const float mv = real_at(t.material_properties, static_cast<std::size_t>(mw));
    // Part and material offsets add up before scaling: 1 and 0.5 at scale 2 move the corners by 3.
    d[a] = (pv + mv) * t.explode_scale;
  }
  const auto count = static_cast<int64_t>(std::min({t.x.size(), t.y.size(), t.z.size()}));
  // Every node is tested before the first one is added, so a record with one bad node leaves no
  // partial corners in the box.
  for (int32_t c = 0; c < nodes; ++c) {
    const int32_t n = r[static_cast<std::size_t>(c)];
    if (n < 1 || n > count) return;
  }
  for (int32_t c = 0; c < nodes; ++c) {
    const auto s = static_cast<std::size_t>(r[static_cast<std::size_t>(c)] - 1);
    add(box, t.x[s] + d[0], t.y[s] + d[1], t.z[s] + d[2]);
  }
}

}  // namespace

// The current part is measured from its nodes, so the stored part boxes stop at the part before
// it. Type 60 surfaces use their stored box here.
void compute_part_extent(const part_region& part, const part_extent_nodes& nodes, const extent_items& items,
                         run::extent_box& box) {
  box = {};
  if (nodes.part_shown == 1) add_part_nodes(part, nodes, false, box);
  add_surfaces(items, box, false);
  add_point_sets_and_curves(items, box);
  add_parts(items, items.current_part - 1, box);
}

// Only the first two directions are reset. A part that is not shown, or has no node to take,
// leaves each minimum above its maximum, which marks the box as empty.
void compute_part_extent_2d(const part_region& part, const part_extent_nodes& nodes, run::extent_box& box) {
  for (std::size_t d = 0; d < 2; ++d) {
    box.min[d] = run::huge_real;
    box.max[d] = -run::huge_real;
  }
  if (nodes.part_shown == 1) add_part_nodes(part, nodes, true, box);
}

// Here the stored boxes run up to and including the current part, as no node walk covers it, and
// type 60 surfaces go through the hook.
void compute_merge_view_extent(const extent_items& items, run::extent_box& box) {
  box = {};
  add_parts(items, items.current_part, box);
  add_surfaces(items, box, true);
  add_point_sets_and_curves(items, box);
}

void compute_exploded_view_extent(const exploded_extent_tables& t, const extent_items& items, run::extent_box& box) {
  box = {};
  const auto linear = static_cast<int32_t>(t.faces.size() / linear_face_words);
  // Both limits are needed: the count may be smaller than the table, and the table may be shorter
  // than the count says.
  for (int32_t e = 1; e <= std::min(t.face_count, linear); ++e) {
    const auto r = t.faces.subspan(static_cast<std::size_t>(e - 1) * linear_face_words, linear_face_words);
    // The first area_count records have four nodes and the rest two: with 10 faces and an area
    // count of 7, records 8 to 10 give two nodes each.
    add_exploded_record(t, items, r, e <= t.area_count ? 4 : 2, r[4], box);
  }
  const auto quadratic = static_cast<int32_t>(t.quadratic_faces.size() / quadratic_face_words);
  for (int32_t e = 1; e <= std::min(t.quadratic_count, quadratic); ++e) {
    const auto r = t.quadratic_faces.subspan(static_cast<std::size_t>(e - 1) * quadratic_face_words,
                                             quadratic_face_words);
    add_exploded_record(t, items, r, 8, r[8], box);
  }
  // Surfaces, point sets and curves are added without any explode offset.
  add_surfaces(items, box, false);
  add_point_sets_and_curves(items, box);
}

namespace part_screen_detail {

std::array<int32_t, 3> reduced_counts(const part_region& p) { return {p.count(0), p.count(1), p.count(2)}; }

// Takes node entry e (from 0); no depths: every node counts.
void take_node(const part_screen_nodes& n, int64_t e, screen_box& box) {
  // The -1 that part_region::node gives outside the full counts ends here, as does an entry past
  // the shorter coordinate array.
  if (e < 0 || e >= static_cast<int64_t>(std::min(n.x.size(), n.y.size()))) return;
  const auto s = static_cast<std::size_t>(e);
  if (n.depth.empty()) {
    box.take(n.x[s], n.y[s], 0.0f);
  } else if (s < n.depth.size()) {
    // Where depths are given, a node without one is passed over and does not count as depth 0.
    box.take(n.x[s], n.y[s], n.depth[s]);
  }
}

// The full nodes of reduced item (ii, jj, kk): along a spanned direction
// from map(r) to map(r + 1) in steps of s, else the line map(r) itself.
void take_item_nodes(const part_region& p, const part_screen_nodes& n, std::array<int32_t, 3> r,
                     std::array<bool, 3> spans, screen_box& box) {
  // As in add_part_nodes, a step below 1 would keep the loops from ending.
  const int32_t s = std::max(p.element_order, 1);
  std::array<int32_t, 3> lo{}, hi{};
  for (int d = 0; d < 3; ++d) {
    const auto u = static_cast<std::size_t>(d);
    lo[u] = p.full(d, r[u]);
    hi[u] = spans[u] ? p.full(d, r[u] + 1) : lo[u];
  }
  for (int32_t k = lo[2]; k <= hi[2]; k += s) {
    for (int32_t j = lo[1]; j <= hi[1]; j += s) {
      for (int32_t i = lo[0]; i <= hi[0]; i += s) take_node(n, p.node(i, j, k), box);
    }
  }
}

void part_extent_walk(const part_region& p, const part_screen_nodes& n, const region_masks& m, bool flat,
                      screen_box& box) {
  const std::array<int32_t, 3> r = reduced_counts(p);
  // In the flat case the faces of normal 3 and the edges along directions 1 and 2 are left, the
  // items lying in the plane.
  for (int32_t d = flat ? 3 : 1; d <= 3; ++d) {
    for_each_shown_face(p, d, [&](int32_t i, int32_t j, int32_t k) {
      // The mask works in opposite ways for faces and edges: a set bit keeps a face out, while an
      // edge needs its bit set to be taken. With empty masks every bit reads 0, so all shown faces
      // count and no edge does.
      if (m.face_bit(d, d, i, j, k, r) == 0) take_item_nodes(p, n, {i, j, k}, {d != 1, d != 2, d != 3}, box);
    });
  }
  for (int32_t d = 1; d <= (flat ? 2 : 3); ++d) {
    for_each_shown_edge(p, d, [&](int32_t i, int32_t j, int32_t k) {
      if (m.edge_bit(d, d, i, j, k, r) != 0) take_item_nodes(p, n, {i, j, k}, {d == 1, d == 2, d == 3}, box);
    });
  }
}

// Lattice point (i, j, k) of the reduced counts, i fastest; -1 outside size.
int64_t lattice_point(const std::array<int32_t, 3>& r, int32_t i, int32_t j, int32_t k, std::size_t size) {
  // With counts 4, 3, 2 the point (2, 3, 1) is entry 1 + 4 * 2 = 9.
  const int64_t e = (i - 1) + int64_t{r[0]} * ((j - 1) + int64_t{r[1]} * (k - 1));
  return e >= 0 && static_cast<std::size_t>(e) < size ? e : -1;
}

// visit(entry) for the corners of the shown faces, then the ends of the
// taken edges, of the lattice.
template <class Visit>
void lattice_extent_walk(const part_region& p, const region_masks& m, bool flat, std::size_t size,
                         const Visit& visit) {
  // The lattice has one entry per reduced point, so no map to full nodes is needed. The mapped
  // walks are used, which ask that an item exists but make no live test.
  const std::array<int32_t, 3> r = reduced_counts(p);
  const auto corner = [&](int32_t i, int32_t j, int32_t k) {
    const int64_t e = lattice_point(r, i, j, k, size);
    if (e >= 0) visit(static_cast<std::size_t>(e));
  };
  for (int32_t d = flat ? 3 : 1; d <= 3; ++d) {
    for_each_mapped_face(p, d, [&](int32_t i, int32_t j, int32_t k) {
      if (m.face_bit(d, d, i, j, k, r) != 0) return;
      corner(i, j, k);
      // The step is 0 along the normal and 1 in the plane, so the last corner below can add all
      // three steps and still stay on the face.
      const int32_t di = d == 1 ? 0 : 1, dj = d == 2 ? 0 : 1, dk = d == 3 ? 0 : 1;
      // The three other corners: one step in each in-plane direction and both.
      if (d == 1) {
        corner(i, j + dj, k);
        corner(i, j, k + dk);
      } else if (d == 2) {
        corner(i + di, j, k);
        corner(i, j, k + dk);
      } else {
        corner(i + di, j, k);
        corner(i, j + dj, k);
      }
      corner(i + di, j + dj, k + dk);
    });
  }
  for (int32_t d = 1; d <= (flat ? 2 : 3); ++d) {
    for_each_mapped_edge(p, d, [&](int32_t i, int32_t j, int32_t k) {
      if (m.edge_bit(d, d, i, j, k, r) == 0) return;
      corner(i, j, k);
      // The far end is one reduced step along the edge's own direction.
      corner(i + (d == 1 ? 1 : 0), j + (d == 2 ? 1 : 0), k + (d == 3 ? 1 : 0));
    });
  }
}

void take_quads(const part_screen_nodes& n, std::span<const int32_t> quads, int32_t count, screen_box& box) {
  // The smaller of the count and the whole records in the span; a count of 0 or less gives no
  // pass.
  const int64_t records = std::min<int64_t>(count, static_cast<int64_t>(quads.size() / 4));
  for (int64_t q = 0; q < records; ++q) {
    // A node number of 0 becomes entry -1, which take_node drops, while the other corners of the
    // quad still count.
    for (std::size_t c = 0; c < 4; ++c) take_node(n, int64_t{quads[static_cast<std::size_t>(q) * 4 + c]} - 1, box);
  }
}

}  // namespace part_screen_detail

void screen_extent_of_part(const part_region& part, const part_screen_nodes& nodes, const region_masks& masks,
                           int32_t current_part_shown, screen_box& box) {
  // Any flag other than 1 leaves the box as it was given.
  if (current_part_shown == 1) part_screen_detail::part_extent_walk(part, nodes, masks, false, box);
}

void screen_extent_of_part_2d(const part_region& part, const part_screen_nodes& nodes, const region_masks& masks,
                              int32_t current_part_shown, screen_box& box) {
  // The depths are dropped on purpose: with an empty depth span take_node gives each node depth 0,
  // and none is left out for lack of one.
  const part_screen_nodes flat{nodes.x, nodes.y, {}};
  if (current_part_shown == 1) part_screen_detail::part_extent_walk(part, flat, masks, true, box);
}

void index_lattice_extent(const part_region& part, std::span<const float> x, std::span<const float> y,
                          std::span<const float> depth, const region_masks& masks, run::extent_box& box) {
  // Depth is stored as the third direction of the box here, so an entry needs all three arrays.
  const std::size_t size = std::min({x.size(), y.size(), depth.size()});
  part_screen_detail::lattice_extent_walk(part, masks, false, size, [&](std::size_t e) {
    add(box, x[e], y[e], depth[e]);
  });
}

void index_lattice_extent_2d(const part_region& part, std::span<const float> x, std::span<const float> y,
                             const region_masks& masks, screen_box& box) {
  // No depth array takes part, so the size follows x and y alone and each point is taken at depth
  // 0.
  const std::size_t size = std::min(x.size(), y.size());
  part_screen_detail::lattice_extent_walk(part, masks, true, size, [&](std::size_t e) { box.take(x[e], y[e], 0.0f); });
}

void screen_extent_of_part_outlines(std::span<const float> x, std::span<const float> y, std::span<const float> z,
                                    std::span<const int32_t> outlines, std::span<const int32_t> part_display,
                                    const physical_view_state& view, const physical_view_matrix& matrix,
                                    screen_box& box) {
  const std::size_t size = std::min({x.size(), y.size(), z.size()});
  for_each_shown_outline(outlines, part_display, [&](std::span<const int32_t> line) {
    for (const int32_t node : line) {
      // A node number outside the arrays is skipped by itself; the rest of the polyline still
      // counts.
      if (node < 1 || static_cast<std::size_t>(node) > size) continue;
      const auto s = static_cast<std::size_t>(node - 1);
      // The perspective argument is 0, so the outlines are measured in parallel projection
      // whatever angle the view has.
      const screen_point p = project_point_to_screen(view, matrix, x[s], y[s], z[s], 0.0f, view.zoom_factor);
      box.take(p.u, p.v, p.depth);
    }
  });
}

void screen_extent_of_part_outlines_2d(std::span<const float> x, std::span<const float> y,
                                       std::span<const int32_t> outlines, std::span<const int32_t> part_display,
                                       const physical_view_state& view, const physical_view_matrix& matrix,
                                       screen_box& box) {
  const std::size_t size = std::min(x.size(), y.size());
  for_each_shown_outline(outlines, part_display, [&](std::span<const int32_t> line) {
    for (const int32_t node : line) {
      if (node < 1 || static_cast<std::size_t>(node) > size) continue;
      const auto s = static_cast<std::size_t>(node - 1);
      // The plane projection is given no depth, so the point is taken at depth 0.
      const screen_point p = project_point_2d_to_screen(view, matrix, x[s], y[s], view.zoom_factor);
      box.take(p.u, p.v, 0.0f);
    }
  });
}

void screen_extent_of_part_quads(const part_screen_nodes& nodes, std::span<const int32_t> quads, int32_t count,
                                 screen_box& box) {
  part_screen_detail::take_quads(nodes, quads, count, box);
}

void screen_extent_of_part_quads_2d(const part_screen_nodes& nodes, std::span<const int32_t> quads, int32_t count,
                                    screen_box& box) {
  // Passes on the coordinates with an empty depth span, as the flat part walk does.
  part_screen_detail::take_quads({nodes.x, nodes.y, {}}, quads, count, box);
}

}  // namespace hf::graphics
