// The curve placement pass: cur, curs, curf, cure, edge and patch records of
// region list 32, taken in command order. Each edge is checked (deleted
// element edges, frozen interior nodes, dead ends), laid on its polyline with
// the spacing of its index-space edge (curvilinear parts in Cartesian form),
// written back and flagged; curf freezes its nodes.
#include "part/curve_placement/curve_placement_pass.h"

#include <algorithm>
#include <utility>
#include <array>
#include <bit>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "geometry/curves_3d/curve_3d_records.h"
#include "part/completion/later_subsystem_passes.h"
#include "part/curve_placement/edge_node_placement.h"
#include "part/curve_placement/edge_placement_steps.h"
#include "part/node_arrays/coordinate_systems.h"
#include "part/index_space/region_readers.h"
#include "part/node_arrays/attribute_bits.h"
#include "part/spacing/distribution_functions.h"
#include "part/spacing/spacing_laws.h"
#include "run/messages/messages.h"
#include "run/text/number_text.h"

namespace hf::part {
namespace {

using bounds6 = std::array<int32_t, 6>;

// Works on the space's current region itself: the conversion to full indices replaces the reduced
// bounds held there. Callers therefore read whatever else they need from the record first, or put
// the bounds there on purpose, as place_edge does.
bounds6 full_bounds_of_current(part_index_space& space) {
  region_to_full_indices(space);
  bounds6 b{};
  std::copy_n(space.current_region.begin(), 6, b.begin());
  return b;
}

// The region words are integers, and a real field is the same 32 bits read as a float. f counts
// from 0, so field 7 of a record is f = 6.
float real_field(const part_index_space& space, std::size_t f) { return std::bit_cast<float>(space.current_region[f]); }


// The fixed width of 5 matters: for a planar job place_edge cuts the k part off the end by its
// length.
std::string indices_text(int32_t i, int32_t j, int32_t k) {
  return "i=" + run::format_integer(i, 5) + ", j=" + run::format_integer(j, 5) + ", k=" + run::format_integer(k, 5);
}

// The ratio of the reduced interval that starts at reduced node r along d,
// from the edge-ratio arrays; 1.0 when not above 0 or not held.
float default_ratio(const run::work_space& ws, const part_index_space& space, int d, const bounds6& r) {
  // A part without a k count still has one layer, so nk is at least 1 and the section size is
  // never zeroed by it.
  const int64_t ni = space.reduced_index_counts[0], nj = space.reduced_index_counts[1],
                nk = std::max(1, space.reduced_index_counts[2]);
  const int64_t section = ni * nj * nk;
  // One section of ni * nj * nk ratios per direction, i running fastest. With ni = 4, nj = 3, nk =
  // 1, d = 1 and r starting at (2, 3, 1), the word is 12 + 1 + 4 * 2 = 21.
  const int64_t at = int64_t(d) * section + (r[0] - 1) + ni * ((r[1] - 1) + nj * (r[2] - 1));
  std::span<const int32_t> words = ws.array(run::ws_slot::edge_ratios);
  if (at < 0 || at >= int64_t(words.size())) return 1.0f;
  const float ratio = std::bit_cast<float>(words[std::size_t(at)]);
  return ratio > 0 ? ratio : 1.0f;
}

}  // namespace

// Only the start corner of reduced is used, so the result belongs to the interval that begins
// there, however far the region extends.
float interval_ratio(const end_of_part_pass_context& ctx, int d, const bounds6& reduced) {
  return default_ratio(ctx.rc.ws, ctx.st.space, d, reduced);
}

// A stored value other than 2 or 3 counts as Cartesian.
part_coordinate_kind part_kind_of(const end_of_part_pass_context& ctx) {
  if (ctx.st.copy.part_coordinate_kind == 2) return part_coordinate_kind::cylindrical;
  if (ctx.st.copy.part_coordinate_kind == 3) return part_coordinate_kind::spherical;
  return part_coordinate_kind::cartesian;
}

// Every early return comes before the first write to the nodes, so an edge that is refused or
// passed over keeps its coordinates and statuses. The space's current region, however, is
// overwritten once a polyline has been found, and again by the spacing lookup.
edge_outcome place_edge(const edge_pass_context& ec, const edge_job& job, const polyline_source& polyline) {
  const end_of_part_pass_context& ctx = ec.pass;
  run::command_io& io = ctx.rc.io;
  part_node_arrays nodes = ctx.nodes;
  part_index_space& space = ctx.st.space;
  // Interior nodes marked fixed stop later records: the frozen check below then passes over any
  // edge that has such a node inside it.
  const int32_t mark = job.code == curf_code ? node_status::fixed : node_status::on_curve;
  const bounds6& reduced = job.reduced;
  // The direction of the edge is the first axis on which its two corners differ: 2,1,1 to 2,5,1
  // gives d = 1. A region of one node gives d = 3, which has no element edges and no spacing to
  // look up.
  int d = 0;
  while (d < 3 && reduced[std::size_t(d)] == reduced[std::size_t(d + 3)]) ++d;

  // Every element edge along the region must exist.
  if (d < 3) {
    std::array<int32_t, 3> at{reduced[0], reduced[1], reduced[2]};
    // An element edge is named by its lower node, so the end node is left out: a run from 1 to 4
    // tests the edges at 1, 2 and 3.
    for (int32_t a = reduced[std::size_t(d)]; a < reduced[std::size_t(d + 3)]; ++a) {
      at[std::size_t(d)] = a;
      if (job.planar) at[2] = 1;
      int32_t code = 0;
      if (ec.attributes.edge_attribute_set(d + 1, at[0], at[1], at[2], code) != 0) continue;
      std::array<int32_t, 3> full{};
      // The test runs on reduced indices, but the message gives full ones, so both ends of the
      // missing edge are converted.
      for (int e = 0; e < 3; ++e) full[std::size_t(e)] = full_index_of_reduced(space, e, at[std::size_t(e)]);
      const int32_t next = full_index_of_reduced(space, d, a + 1);
      constexpr std::array<const char*, 3> names{"i", "j", "k"};
      std::string text = std::string(" warning - cannot cur deleted ") + names[std::size_t(d)] + "-edge from " +
                         run::format_integer(full[std::size_t(d)], 5) + " to " + run::format_integer(next, 5);
      for (int e = 0; e < (job.planar ? 2 : 3); ++e) {
        if (e != d) text += std::string(", ") + names[std::size_t(e)] + "= " + run::format_integer(full[std::size_t(e)], 5);
      }
      run::write_message(io, text);
      return edge_outcome::passed_over;
    }
  }

  std::vector<float> points;
  // The source is asked only after the element edges have been found to exist. False means
  // refused; true with less than one x y z point means there is nothing to place.
  if (!polyline(points)) return edge_outcome::refused;
  if (points.size() < 3) return edge_outcome::passed_over;

  // full_bounds_of_current converts the region held in the space, so the reduced bounds are put
  // there first.
  std::copy(reduced.begin(), reduced.end(), space.current_region.begin());
  // The region as the spacing records name it; a plane has one k node.
  const bounds6 region_full = full_bounds_of_current(space);
  bounds6 full = region_full;
  // Only this copy is set to k = 1. region_full keeps its own k, because the spacing lookup wants
  // all six bounds equal to those of the record.
  if (job.planar) full[2] = full[5] = 1;
  const node_run run{full[0], full[1], full[2], full[3], full[4], full[5]};
  const int32_t n = run.count();
  // Must come before the first use of position(), which indexes the node arrays without a check of
  // its own here.
  if (n < 1 || full[0] < 1 || full[1] < 1 || full[2] < 1 || full[3] > nodes.ni || full[4] > nodes.nj ||
      full[5] > nodes.nk) {
    return edge_outcome::passed_over;
  }
  // A unit step along d, or all zeros when d is 3, so that the only node is the start node.
  const std::array<int32_t, 3> step{d == 0, d == 1, d == 2};
  // m counts the edge's nodes from 1: with full starting at (3, 2, 1) and d = 0, m = 4 is node (6,
  // 2, 1).
  const auto position = [&](int32_t m) {
    return nodes.node_position(full[0] + (m - 1) * step[0], full[1] + (m - 1) * step[1], full[2] + (m - 1) * step[2]);
  };
  const auto warn_node = [&](int32_t m, std::string_view tail) {
    std::string at = indices_text(full[0] + (m - 1) * step[0], full[1] + (m - 1) * step[1],
                                  full[2] + (m - 1) * step[2]);
    // Matches the text of indices_text exactly, since a planar job has k = 1 and the number is
    // padded to five places.
    if (job.planar) at.resize(at.size() - std::string_view(", k=    1").size());
    run::write_message(io, " warning - node " + at + std::string(tail));
  };
  // Only interior nodes block the edge. A frozen end is allowed, and its position is put back at
  // the end.
  for (int32_t m = 2; m <= n - 1; ++m) {
    if (nodes.status[position(m)] != node_status::fixed) continue;
    if (!job.silent_frozen) warn_node(m, " is frozen - cur ignored");
    return edge_outcome::passed_over;
  }
  struct saved_end {
    bool frozen = false;
    float x = 0, y = 0, z = 0;
  };
  // Saved before the statuses are overwritten and before a curvilinear line is turned into
  // Cartesian form, so these are the part's own coordinates.
  std::array<saved_end, 2> ends{};
  const std::array<int32_t, 2> end_nodes{1, n};
  for (std::size_t e = 0; e < 2; ++e) {
    const std::size_t at = position(end_nodes[e]);
    if (nodes.status[at] == node_status::fixed) ends[e] = {true, nodes.x[at], nodes.y[at], nodes.z[at]};
  }
  // Both ends are tested before either status is changed, so a dead second end doesn't leave the
  // first one marked.
  for (std::size_t e = 0; e < 2; ++e) {
    if (!status_is_dead(nodes.status[position(end_nodes[e])])) continue;
    warn_node(end_nodes[e], " not initialized - cur ignored");
    return edge_outcome::refused;
  }
  for (std::size_t e = 0; e < 2; ++e) nodes.status[position(end_nodes[e])] = node_status::on_curve;

  // Curvilinear parts are placed in Cartesian form; the store keeps each
  // node's angles for the way back.
  const part_coordinate_kind kind = part_kind_of(ctx);
  const grid_line line{full[0], full[1], full[2], step[0], step[1], step[2], n};
  const std::size_t words = std::size_t(line_store_words_per_node(kind));
  std::vector<float> store(words * std::size_t(n), 0.0f);
  // The flag also records that the conversion succeeded; without that, the conversion back below
  // is not run.
  const bool curvilinear = words > 0 && line_to_cartesian(kind, nodes, line, store) == coordinate_status::ok;

  const int32_t order = std::max(1, ctx.rc.settings.element_order);
  std::vector<float> positions(std::size_t(n), 0.0f);
  thickness_request thickness;
  if (d < 3 && job.code != splint_code) {
    // Quadratic elements have a corner at every second node: n = 9 with order 2 gives 5 corners.
    // The spacing laws know only corners, so they fill the front of the array.
    const int32_t corners = (n - 1) / order + 1;
    thickness = edge_spacing_positions(ec.lists, region_full, corners, default_ratio(ctx.rc.ws, space, d, reduced),
                                       std::span<float>(positions).first(std::size_t(corners)));
    // Spreads the corner positions over all nodes, with each mid-side node halfway. For n = 5,
    // corners 0, 0.3, 1 become 0, 0.15, 0.3, 0.65, 1. The loop runs from the end because a corner
    // moves to a higher or equal index; going forward would overwrite corners not yet read.
    if (order == 2) {
      positions[std::size_t(n - 1)] = positions[std::size_t(corners - 1)];
      for (int32_t m = n - 2; m >= 1; m -= 2) {
        positions[std::size_t(m - 1)] = positions[std::size_t((m - 1) / 2)];
        positions[std::size_t(m)] = 0.5f * (positions[std::size_t(m - 1)] + positions[std::size_t(m + 1)]);
      }
    }
  }
  std::vector<float> lx(static_cast<std::size_t>(n)), ly(static_cast<std::size_t>(n)), lz(static_cast<std::size_t>(n));
  placement_result placed;
  if (job.code == splint_code) {
    placed = place_splint_runs(ec, reduced, full, d, points, lx, ly, lz);
  } else {
    placement_request rq;
    rq.code = job.code;
    rq.curve_number = job.number;
    rq.t1 = thickness.t1;
    rq.t2 = thickness.t2;
    rq.mode = thickness.mode;
    rq.element_order = order;
    rq.accuracy_level = ctx.rc.settings.import_options.accuracy_level;
    if (job.planar) {
      // The 2D placement takes x y pairs, so z is dropped. lz is not passed to it and stays 0,
      // which is the z the interior nodes then receive.
      std::vector<float> plane(2 * (points.size() / 3));
      for (std::size_t p = 0; p < plane.size() / 2; ++p) {
        plane[2 * p] = points[3 * p];
        plane[2 * p + 1] = points[3 * p + 1];
      }
      placed = place_edge_nodes_on_polyline_2d(io, nodes, plane, run, lx, ly, positions, rq);
    } else {
      placed = place_edge_nodes_on_polyline(io, nodes, points, run, lx, ly, lz, positions, rq);
    }
  }
  // An idle placement has no coordinates to give, so the interior nodes keep both position and
  // status. The end nodes are never written here.
  if (!placed.idle) {
    for (int32_t m = 2; m <= n - 1; ++m) {
      // A reversed placement lists the nodes from the far end. With n = 5, node m = 2 is read from
      // index 3 instead of index 1.
      const std::size_t from = std::size_t(placed.reversed ? n - m : m - 1);
      const std::size_t at = position(m);
      nodes.x.set(at, lx[from]);
      nodes.y.set(at, ly[from]);
      nodes.z.set(at, lz[from]);
      // With order 2 the even nodes are mid-side nodes and are marked as such whatever the
      // command; the mark goes to the corners.
      nodes.status[at] = order == 2 && m % 2 == 0 ? node_status::mid_side : mark;
    }
  }
  if (curvilinear) {
    // The interior nodes' reference angle runs evenly from the start node's
    // to the end node's (theta, the second word of three, in a sphere).
    const std::size_t angle = is_spherical(kind) ? 1 : 0;
    if (!placed.idle && n > 2) {
      // Angles of 0 and 90 at the ends of 4 nodes give a rise of 30, hence 30 and 60 between. Each
      // value builds on the one before it, so the loop must run forward.
      const float rise = (store[words * std::size_t(n - 1) + angle] - store[angle]) / float(n - 1);
      for (int32_t m = 2; m <= n - 1; ++m) {
        store[words * std::size_t(m - 1) + angle] = store[words * std::size_t(m - 2) + angle] + rise;
      }
    }
    (void)line_from_cartesian(kind, nodes, line, store, ctx.rc.settings.zero_tolerance);
  }
  // Has to follow the conversion back, which would otherwise replace the saved coordinates. A
  // frozen end gets exactly its old values, free of rounding from the round trip, and its fixed
  // status again.
  for (std::size_t e = 0; e < 2; ++e) {
    const std::size_t at = position(end_nodes[e]);
    if (ends[e].frozen) {
      nodes.x.set(at, ends[e].x);
      nodes.y.set(at, ends[e].y);
      nodes.z.set(at, ends[e].z);
      nodes.status[at] = node_status::fixed;
    }
    if (job.code == curf_code) nodes.status[at] = node_status::fixed;
  }
  // Also the result of an idle placement, so it doesn't prove that interior nodes moved.
  return edge_outcome::placed;
}

namespace {

// Which members count depends on code: surface and edge for an edge record, surface alone for a
// patch, d1 and d2 for a splint, and curve for the others.
struct curve_record {
  bounds6 reduced{};
  int32_t curve = 0;
  int32_t code = 0;
  int32_t surface = 0;  // field 9
  int32_t edge = 0;     // field 10
  std::array<float, 3> d1{}, d2{};  // splint: fields 11-13 and 14-16
};

// The points of 3D curve n where they lie in the curve table.
bool curve_table_polyline(const run::work_space& ws, int32_t n, std::vector<float>& points) {
  // Each failed check returns true with points left as they came, which is empty from place_edge.
  // An unknown curve is thus passed over, not refused.
  geometry::curve3d_reader curve;
  if (!geometry::curve3d_record_of(ws, n, curve) || curve.point_count() < 1) return true;
  std::span<const int32_t> words = ws.array(run::ws_slot::curve3d_points);
  const int64_t start = curve.point_position();
  const int64_t count = 3 * int64_t{curve.point_count()};
  // The start is an offset from 0 here, while the 2D table below counts its first word from 1.
  if (start < 0 || start + count > int64_t(words.size())) return true;
  points.resize(std::size_t(count));
  for (std::size_t w = 0; w < points.size(); ++w) points[w] = std::bit_cast<float>(words[std::size_t(start) + w]);
  return true;
}

// The points of 2D curve n as x, y, 0 triples.
bool curve_2d_table_polyline(const run::work_space& ws, int32_t n, std::vector<float>& points) {
  const std::span<const int32_t> records = ws.array(run::ws_slot::curve2d_records);
  // Five words per curve, of which the first two are read: curve 3 has its start in word 10 and
  // its point count in word 11.
  const int64_t at = 5 * (int64_t{n} - 1);
  if (n < 1 || at + 2 > int64_t(records.size())) return true;
  const int64_t first = records[std::size_t(at)], count = records[std::size_t(at + 1)];
  std::span<const int32_t> words = ws.array(run::ws_slot::curve2d_data);
  // Two words a point: a start of 11 and 4 points cover words 10 to 17, so the data must hold at
  // least 18.
  if (first < 1 || count < 1 || first - 1 + 2 * count > int64_t(words.size())) return true;
  points.resize(std::size_t(3 * count));
  for (int64_t k = 0; k < count; ++k) {
    points[std::size_t(3 * k)] = std::bit_cast<float>(words[std::size_t(first - 1 + 2 * k)]);
    points[std::size_t(3 * k + 1)] = std::bit_cast<float>(words[std::size_t(first + 2 * k)]);
    points[std::size_t(3 * k + 2)] = 0.0f;
  }
  return true;
}

// The records of region list 32 that the pass takes, copied first: the
// spacing lookups overwrite the current region.
std::vector<curve_record> curve_records_of(const region_list_context& lists, part_phase_state& st) {
  std::vector<curve_record> records;
  rewind_region_list(st.lists, region_list::curve_regions);
  for (;;) {
    int32_t end = 0;
    // A read that isn't ok ends the list just as its end mark does; the records gathered so far
    // are still used.
    if (next_region(lists, region_list::curve_regions, end) != region_list_status::ok || end == 1) break;
    curve_record rec;
    std::copy_n(st.space.current_region.begin(), 6, rec.reduced.begin());
    rec.curve = st.space.current_region[6];
    rec.code = st.space.current_region[7];
    rec.surface = st.space.current_region[8];
    rec.edge = st.space.current_region[9];
    for (std::size_t c = 0; c < 3; ++c) {
      rec.d1[c] = real_field(st.space, 10 + c);
      rec.d2[c] = real_field(st.space, 13 + c);
    }
    // A range test, so it depends on the codes of the pass lying between cur_code and splint_code.
    if (rec.code >= cur_code && rec.code <= splint_code) records.push_back(rec);
  }
  return records;
}

}  // namespace

spacing_function_record current_spacing_function(const part_index_space& space) {
  return {space.current_region[8], real_field(space, 6), real_field(space, 7), space.current_region[9]};
}

// False tells the caller to look elsewhere. The positions may already have been overwritten by
// then, so they must be filled again.
bool spacing_function_positions(const run::work_space& ws, const spacing_function_record& record,
                                std::span<float> positions) {
  const int32_t n = int32_t(positions.size());
  if (record.kind == drs_record) {
    return double_ratio_spacing(positions, n, record.ratio_1, record.ratio_2) == double_ratio_status::done;
  }
  if (record.kind != nds_record || n < 2) return false;
  // The density function starts from even spacing: 0, 0.25, 0.5, 0.75, 1 for n = 5. The test above
  // keeps n - 1 from being zero.
  for (int32_t m = 0; m < n; ++m) positions[std::size_t(m)] = float(m) / float(n - 1);
  // The functions defined so far: ndd lengthens the header table to the
  // highest number it has defined.
  const distribution_function_table functions = distribution_functions_of(ws, std::numeric_limits<int32_t>::max());
  return density_function_positions(functions, record.function, positions, n, density_mode::positions) ==
         density_status::done;
}

// Measures the same spacing from the other end and keeps the values ascending: 0, 0.1, 0.4, 1
// becomes 0, 0.6, 0.9, 1.
void mirror_positions(std::span<float> positions) {
  std::reverse(positions.begin(), positions.end());
  for (float& p : positions) p = 1.0f - p;
}

// Three sources in order of rank: a node spacing record for this edge, then a spacing function,
// then the given ratio. The search rewinds the lists it reads and overwrites the current region,
// so a caller walking one of them must copy its records first.
thickness_request edge_spacing_positions(region_list_context ctx, const bounds6& edge, int32_t n, float ratio,
                                         std::span<float> positions) {
  thickness_request request;
  if (n <= 1 || int64_t(positions.size()) < n) return request;
  int32_t found = 0;
  bool decided = false;
  rewind_region_list(ctx.lists, region_list::node_spacing);
  for (;;) {
    int32_t end = 0;
    if (next_region(ctx, region_list::node_spacing, end) != region_list_status::ok || end == 1) break;
    // Read before full_bounds_of_current, which rewrites the current region in place.
    const int32_t kind = ctx.space.current_region[8];
    const float field_7 = real_field(ctx.space, 6), field_10 = real_field(ctx.space, 9);
    // All six bounds must agree; a record for a longer or shorter stretch of the same line doesn't
    // count.
    if (full_bounds_of_current(ctx.space) != edge) continue;
    decided = true;
    if (kind == 1) {
      progression_position(positions, 1, n, field_7, found);
      // A direction of -1 means the progression was laid from the far end, so it is turned round
      // to start at the edge's first node.
      if (found == -1) mirror_positions(positions.first(std::size_t(n)));
      return request;
    }
    // Kinds 2 and 3 ask for element sizes, not positions. Those depend on the length of the curve,
    // which isn't known here, so the sizes travel in the request.
    if (kind == 2) request = {field_7, 0.0f, 1};
    if (kind == 3) request = {field_7, field_10, 2};
    break;
  }
  if (!decided) {
    rewind_region_list(ctx.lists, region_list::spacing_functions);
    for (;;) {
      int32_t end = 0;
      if (next_region(ctx, region_list::spacing_functions, end) != region_list_status::ok || end == 1) break;
      const spacing_function_record record = current_spacing_function(ctx.space);
      if (full_bounds_of_current(ctx.space) != edge) continue;
      // Unlike a node spacing record, a matching function that fails doesn't end the search; a
      // later record for the same edge may still serve.
      if (spacing_function_positions(ctx.ws, record, positions.first(std::size_t(n)))) return request;
    }
  }
  // Size requests come through here too and leave with both their mode and the positions of the
  // default ratio.
  progression_position(positions, 1, n, ratio, found);
  if (found == -1) mirror_positions(positions.first(std::size_t(n)));
  return request;
}

void patch_regions_to_surfaces(const end_of_part_pass_context& ctx) {
  part_phase_state& st = ctx.st;
  const region_list_context lists{ctx.rc.ws, st.lists, st.space};
  const attribute_reader attributes(ctx.rc.ws, st.space, st.sizes.attribute_sections);
  const std::vector<curve_record> records = curve_records_of(lists, st);
  const edge_pass_context ec{ctx, lists, attributes};
  // Later records work on the nodes as earlier ones left them. The outcome of place_edge is
  // ignored, so one edge that can't be placed doesn't stop the rest.
  for (const curve_record& rec : records) {
    if (rec.code == edge_code) {
      place_surface_edge_record(ec, rec.reduced, rec.surface, rec.edge);
    } else if (rec.code == patch_code) {
      patch_face_record(ec, rec.reduced, rec.surface);
    } else if (rec.code == splint_code) {
      const edge_job job{rec.reduced, rec.code, 0, false};
      (void)place_edge(ec, job, [&](std::vector<float>& points) {
        // Computed only when place_edge asks for it, after the deleted-edge check has passed.
        points = splint_polyline(ctx, rec.reduced, rec.d1, rec.d2);
        return true;
      });
    } else {
      const edge_job job{rec.reduced, rec.code, rec.curve, false};
      (void)place_edge(ec, job, [&](std::vector<float>& points) {
        return curve_table_polyline(std::as_const(ctx.rc.ws), rec.curve, points);
      });
    }
  }
}

void place_curve_regions_2d(const end_of_part_pass_context& ctx) {
  part_phase_state& st = ctx.st;
  const region_list_context lists{ctx.rc.ws, st.lists, st.space};
  const attribute_reader attributes(ctx.rc.ws, st.space, st.sizes.attribute_sections);
  const std::vector<curve_record> records = curve_records_of(lists, st);
  const edge_pass_context ec{ctx, lists, attributes};
  for (const curve_record& rec : records) {
    if (rec.code == edge_code || rec.code == patch_code) continue;  // no surfaces in the plane
    // The job is planar, so place_edge tests element edges at k = 1, leaves k out of its messages
    // and uses the 2D placement for curves.
    const edge_job job{rec.reduced, rec.code, rec.code == splint_code ? 0 : rec.curve, false, true};
    (void)place_edge(ec, job, [&](std::vector<float>& points) {
      if (rec.code == splint_code) {
        points = splint_polyline(ctx, rec.reduced, rec.d1, rec.d2);
        // place_edge gives a splint's points whole to place_splint_runs instead of dropping z, so
        // z is cleared here.
        for (std::size_t z = 2; z < points.size(); z += 3) points[z] = 0.0f;
        return true;
      }
      return curve_2d_table_polyline(std::as_const(ctx.rc.ws), rec.curve, points);
    });
  }
}

}  // namespace hf::part
