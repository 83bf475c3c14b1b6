// The bm command: end points resolved, positions along the run, new nodes
// appended and entered in the node table, then the beams generated.
#include "merge/beams/beam_command.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <vector>

#include "geometry/curves_3d/curve_3d_table.h"
#include "geometry/projection/polyline_projection.h"
#include "merge/beams/beam_generation.h"
#include "merge/commands/display_state.h"
#include "merge/face_tables/displayed_nodes.h"
#include "merge/merge_nodes.h"
#include "merge/merge_state.h"
#include "merge/point_masses/node_table_growth.h"
#include "merge/point_masses/point_mass_commands.h"
#include "part/curve_placement/curve_placement_pass.h"
#include "part/spacing/spacing_laws.h"
#include "run/messages/messages.h"
#include "run/utilities/polyline_geometry.h"

namespace hf::merge {
namespace {

// Turns one bm command into new nodes and a run of beams. The options are read first, the ends are
// resolved to existing nodes or new places, and a run_path with a list of relative positions fixes
// where the interior nodes fall. New nodes then go to the part first and to the node table second,
// and generate_beams gets their numbers. The order matters: the node table is viewed for lookups
// before the appends and viewed afresh after it has grown, and the numbering relies on nodes being
// appended one at a time.
constexpr int32_t beam_node_code_factor = 3;  // node-table code of a new node: three times its code
constexpr int32_t beam_picture_min_records = 200;
constexpr int64_t words_per_new_node = 5;
constexpr int64_t words_per_new_beam = 6 + run::beam_record_words;

using point = std::array<float, 3>;

// Answers taken, since a refused command has still been consumed. run_positions drops this answer
// and returns false instead.
merge_command_result refuse_beam_run(run::command_io& io, std::string_view text) {
  run::write_message(io, text);
  run::report_input_error(io);
  return merge_command_result::taken;
}

// The run's path: a straight line between the ends, or the stretch of a 3D
// curve between the ends' nearest points.
struct run_path {
  point start{}, end{};
  std::vector<float> curve;       // x, y, z triples; empty: a straight line
  std::vector<float> arclength;   // of the curve's points
  float from = 0.0f, to = 0.0f;   // arclengths of the ends' feet

  float length() const {
    if (curve.empty()) {
      float sum = 0.0f;
      for (std::size_t a = 0; a < 3; ++a) sum += (end[a] - start[a]) * (end[a] - start[a]);
      return std::sqrt(sum);
    }
    // Absolute value, as to lies below from when the run goes against the curve's own direction.
    return std::fabs(to - from);
  }

  float foot_arclength(point p) const {
    const geometry::polyline_foot foot = geometry::nearest_point_on_polyline(p, curve);
    // The foot's segment counts from 1 and is clamped before it becomes an index. With arclengths
    // 0, 2, 5, segment 2 and fraction 0.5, k is 1 and the result is 2 + 0.5 * 3 = 3.5. At the last
    // point next equals the point's own arclength, so the fraction adds nothing.
    const std::size_t k = static_cast<std::size_t>(std::clamp<int32_t>(foot.segment, 1, static_cast<int32_t>(arclength.size())) - 1);
    const float next = k + 1 < arclength.size() ? arclength[k + 1] : arclength[k];
    return arclength[k] + foot.fraction * (next - arclength[k]);
  }

  // The point at relative position u (0 at the start, 1 at the end).
  point at(float u) const {
    point p{};
    if (curve.empty()) {
      for (std::size_t a = 0; a < 3; ++a) p[a] = start[a] + u * (end[a] - start[a]);
      return p;
    }
    // When to is below from, s falls as u rises, so the points still come in run order.
    const float s = from + u * (to - from);
    const auto it = std::upper_bound(arclength.begin(), arclength.end(), s);
    std::size_t k = it == arclength.begin() ? 0 : static_cast<std::size_t>(it - arclength.begin()) - 1;
    // The cap keeps a point k + 1 to interpolate towards. With arclengths 0, 2, 5 and s = 5 the
    // search runs off the end and gives k = 2; capped to 1, the fraction is (5 - 2) / 3 = 1, which
    // is the last point.
    k = std::min(k, arclength.size() >= 2 ? arclength.size() - 2 : 0);
    const float span = arclength.size() >= 2 ? arclength[k + 1] - arclength[k] : 0.0f;
    // Repeated curve points give a segment of length 0; the fraction is then 0 instead of a
    // division by zero.
    const float f = span > 0.0f ? (s - arclength[k]) / span : 0.0f;
    for (std::size_t a = 0; a < 3; ++a) {
      const float lo = curve[3 * k + a];
      const float hi = arclength.size() >= 2 ? curve[3 * (k + 1) + a] : lo;
      p[a] = lo + f * (hi - lo);
    }
    return p;
  }
};

// The relative positions of the n + 1 nodes of the run; false with the
// error reported.
bool run_positions(run::run_context& rc, const beam_command_data& d, float length, std::vector<float>& positions) {
  const int32_t n = d.beam_count;
  positions.assign(static_cast<std::size_t>(n) + 1, 0.0f);
  positions.back() = 1.0f;
  // A single beam has no interior node, so the positions 0 and 1 set above are the whole answer.
  if (n <= 1) return true;
  const int32_t count = n + 1;
  int32_t direction = 1;
  const auto progression = [&](double ratio, bool from_last) {
    direction = 1;
    part::progression_position(positions, 1, count, ratio, direction);
    // The call leaves in direction which way it laid the positions. They are mirrored when that
    // disagrees with the end asked for: direction 1 with from_last true, or -1 with from_last
    // false.
    if ((direction == -1) != from_last) part::mirror_positions(positions);
  };
  const auto two_ratios = [&](double r1, double r2) {
    if (part::double_ratio_spacing(positions, count, r1, r2) == part::double_ratio_status::refused) {
      (void)refuse_beam_run(rc.io, " error - nodal spacing ratios incompatiable");
      return false;
    }
    return true;
  };
  switch (d.spacing) {
    case beam_spacing::uniform:
      progression(1.0f, false);
      return true;
    case beam_spacing::first_size:
      progression(part::ratio_from_first_spacing(d.spacing_first, length, n), false);
      return true;
    case beam_spacing::last_size:
      // The size of the last element also arrives in spacing_first; from_last alone tells this
      // case from first_size.
      progression(part::ratio_from_first_spacing(d.spacing_first, length, n), true);
      return true;
    case beam_spacing::ratio:
      progression(d.spacing_first, false);
      return true;
    case beam_spacing::two_ratios:
      return two_ratios(d.spacing_first, d.spacing_second);
    case beam_spacing::both_sizes: {
      double r1 = 0.0, r2 = 0.0;
      if (!part::double_ratio_from_spacings(d.spacing_first, d.spacing_second, length, n, r1, r2)) {
        (void)refuse_beam_run(rc.io, " error - nodal spacing ratios incompatiable");
        return false;
      }
      // The two sizes have become two ratios, so they can still be refused here by the same test
      // as ratios typed in.
      return two_ratios(r1, r2);
    }
    case beam_spacing::distribution: {
      const part::distribution_function_table table =
          part::distribution_functions_of(rc.ws, std::numeric_limits<int32_t>::max());
      // spacing_first holds the function number here, not a size, and is cast back to an integer.
      if (part::density_function_positions(table, static_cast<int32_t>(d.spacing_first), positions, count,
                                           part::density_mode::positions) != part::density_status::done) {
        (void)refuse_beam_run(rc.io, " error - unusable density distribution function");
        return false;
      }
      return true;
    }
  }
  return true;
}

// A point of the command resolved to a node (0: none yet) and its place.
struct resolved_point {
  int32_t node = 0;
  point xyz{};
  bool is_new = false;
  int32_t code = 0;
};

}  // namespace

merge_command_result generate_merge_beams(merge_context& mc) {
  run::run_context& rc = mc.rc;
  beam_command_data d;
  if (read_beam_options(rc, d) != 0) return merge_command_result::taken;
  if (d.material == 0) {
    run::write_message(rc.io, " material 0: no beams generated");
    return merge_command_result::taken;
  }
  const int32_t n = d.beam_count;
  if (n < 1) return refuse_beam_run(rc.io, " error - number of beams must be positive");
  // Worked in 64 bits so that a huge beam count cannot wrap round, and tested before the positions
  // are sized from that count. The 3 allows for three new end points. With 100 nodes and 10 beams,
  // at 30 words a beam record, it is 5 * 113 + 36 * 10 = 925 words.
  const int64_t need = words_per_new_node * (int64_t{rc.counts.node_count} + n + 3) + words_per_new_beam * n;
  if (need > rc.ws.length()) return refuse_beam_run(rc.io, " error - number of beams exceeds the work space");

  std::array<resolved_point, 3> p{};
  {
    const node_table_view nodes = global_node_table(rc);
    const std::span<const int32_t> masses = rc.ws.array(run::ws_slot::new_point_masses);
    const auto take_node = [&](resolved_point& r, int32_t node) {
      r.node = node;
      r.xyz = {nodes.x(node), nodes.y(node), nodes.z(node)};
    };
    for (std::size_t i = 0; i < 3; ++i) {
      const int32_t kind = d.end_kind[i], number = d.point[i];
      if (kind == end_by_node) {
        int32_t found = 0;
        // The number typed is a merged number, while the beams need the table's own node number,
        // hence the search. A number of 0 or less skips the loop and is refused below.
        for (int32_t j = 1; j <= nodes.node_count && number > 0; ++j) {
          if (nodes.merged_number(j) == number) {
            found = j;
            break;
          }
        }
        if (found == 0) return refuse_beam_run(rc.io, " error - illegal node number");
        take_node(p[i], found);
      } else if (kind == end_by_point_mass) {
        const int64_t records = static_cast<int64_t>(masses.size()) / merge_point_mass_record_words;
        // A number outside the records becomes node 0 and goes through the same has_node check as
        // a stored node.
        const int32_t node =
            number >= 1 && number <= records ? masses[static_cast<std::size_t>(merge_point_mass_record_words * (number - 1))] : 0;
        if (!nodes.has_node(node)) return refuse_beam_run(rc.io, " error - undefined point mass");
        take_node(p[i], node);
      } else if (kind >= 0) {
        // For a new point the kind is itself the constraint code. A negative kind that is neither
        // of the two above fills nothing and leaves the node at 0.
        p[i].is_new = true;
        p[i].code = kind;
        p[i].xyz = {d.x[i], d.y[i], d.z[i]};
      }
    }
  }

  run_path path;
  path.start = p[0].xyz;
  path.end = p[1].xyz;
  if (d.curve > 0) {
    path.curve = geometry::curve3d_points_of(rc.ws, d.curve);
    path.arclength = run::running_lengths_3d(path.curve);
    // An empty curve leaves run_path on its straight line. The end nodes keep their own
    // coordinates even when they lie off the curve; interior nodes are placed on it.
    if (!path.curve.empty()) {
      path.from = path.foot_arclength(path.start);
      path.to = path.foot_arclength(path.end);
    }
  }
  std::vector<float> positions;
  if (!run_positions(rc, d, path.length(), positions)) return merge_command_result::taken;

  // From here on nothing is refused for the input: the nodes go in.
  const int32_t old_n = rc.counts.node_count;
  int32_t part = rc.state.get_state_word(run::state_word::parts_started);
  std::vector<point> added;
  std::vector<int32_t> added_codes;
  const auto append = [&](const point& q, int32_t code) {
    const std::array<float, 1> x{q[0]}, y{q[1]}, z{q[2]};
    // The lists grow only after a successful append, so added[k] belongs to node old_n + 1 + k,
    // which the table loop below relies on.
    if (append_nodes_to_part(rc, x, y, z, code, part) != 0) return false;
    added.push_back(q);
    added_codes.push_back(code);
    return true;
  };
  for (resolved_point& r : p) {
    if (!r.is_new) continue;
    if (!append(r.xyz, r.code)) return merge_command_result::taken;
    // The append has just raised the count, so the count is the new node's number.
    r.node = rc.counts.node_count;
  }
  // Taken after the end points went in and before the interior ones. With one beam it names no
  // node, and generate_beams does not use it.
  const int32_t first_interior = rc.counts.node_count + 1;
  for (int32_t k = 1; k < n; ++k) {
    if (!append(path.at(positions[static_cast<std::size_t>(k)]), d.end_kind[3])) return merge_command_result::taken;
  }

  if (!added.empty()) {
    if (!grow_node_table(mc, static_cast<int32_t>(added.size()), n)) return merge_command_result::taken;
    const int32_t big_n = rc.counts.node_count;
    // The picture sizes follow the node count: 50 nodes give max(50, 200) + 3 = 203 and 202.
    mc.phase.picture.picture_record_size = std::max(big_n, beam_picture_min_records) + 3;
    mc.phase.picture.picture_second_size = mc.phase.picture.picture_record_size - 1;
    int32_t merged = rc.state.get_state_word(run::state_word::merged_node_count);
    node_table_view nodes = global_node_table(rc);
    for (std::size_t k = 0; k < added.size(); ++k) {
      const int32_t node = old_n + 1 + static_cast<int32_t>(k);
      for (int a = 0; a < 3; ++a) nodes.set_coordinate(a, node, added[k][static_cast<std::size_t>(a)]);
      // Merged numbers run on from their own counter, apart from the node number: with 10 nodes
      // and a merged count of 8, the first new node is 11 with merged number 9.
      nodes.merged_number(node) = ++merged;
      nodes.constraint_code(node) = beam_node_code_factor * added_codes[k];
    }
    rc.state.set_state_word(run::state_word::merged_node_count, merged);
  }

  const beam_run_nodes ends{.end_1 = p[0].node, .end_2 = p[1].node, .third = p[2].node,
                            .first_interior = first_interior};
  if (!generate_beams(mc, d, ends)) return merge_command_result::taken;
  (void)mark_displayed_nodes(rc, mc.faces, mc.display.element_type_display_flags, rc.counts.node_count);
  // The picture layer computes the extent before the next picture.
  if (mc.phase.picture.empty_extent_flag == 1) mc.phase.picture.empty_extent_flag = 2;
  return merge_command_result::taken_redraw;
}

}  // namespace hf::merge
